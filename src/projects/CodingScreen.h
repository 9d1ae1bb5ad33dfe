#pragma once
// The coding screen, where block programs are built and run. (First form: the backdrop.)

#include "shell/Scene.h"

class CodingScreen : public Scene {
    Q_OBJECT
public:
    void init(qreal width, qreal height) override;
};
