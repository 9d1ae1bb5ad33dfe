#pragma once
// The function menu of the chosen model. (First form: the backdrop and the model's title.)

#include "shell/Scene.h"

class FunMenu : public Scene {
    Q_OBJECT
    Q_PROPERTY(bool haveConnect MEMBER haveConnect)
public:
    bool haveConnect = true;

    void init(qreal width, qreal height) override;
};
