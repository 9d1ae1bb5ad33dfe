#pragma once
// The demonstration projects the project list offers first, one per model that has block
// coding, each named "obstacle avoidance": a green-flag script at (40, 30) that drives the robot
// away from what its obstacle sensor sees. The Quillet's is written in the Quillet's own blocks.
// Texts are in the project form, laid out as the project writer lays them out.

#include <QList>

#include "program/ProjectRow.h"

class DemoProjects {
public:
    static inline const QString NAME = QStringLiteral("obstacle avoidance");
    // The demonstration project id the coding screen shows them under.
    static constexpr int kDemoId = -2;

    // The model's demonstrations (empty for a model without block coding).
    static QList<ProjectRow> forModel(const QString& model);
    // The store's number of a model: 1 Pimlo, 2 Tarvik, 3 Quillet, 0 for the others.
    static int modelIdOf(const QString& model);
};
