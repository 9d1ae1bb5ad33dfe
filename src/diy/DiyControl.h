#pragma once
// The DIY screen: pages of the user's message buttons. (First form: the backdrop.)

#include "shell/Scene.h"

class DiyControl : public Scene {
    Q_OBJECT
    Q_PROPERTY(bool haveConnect MEMBER haveConnect)
public:
    bool haveConnect = true;

    void init(qreal width, qreal height) override;
};
