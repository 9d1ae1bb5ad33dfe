#pragma once
// The coding screen, where block programs are built and run. (First form: the backdrop, the
// model's title and the way back to the function menu.)

#include "shell/Scene.h"

class CodingScreen : public Scene {
    Q_OBJECT
public:
    void init(qreal width, qreal height) override;
};
