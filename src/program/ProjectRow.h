#pragma once
// One stored project as the store hands it out: its number, the model it belongs to (1 Pimlo,
// 2 Tarvik, 3 Quillet), the project text and the name it was first saved under.

#include <QString>

struct ProjectRow {
    int projectId = -1;
    int modelId = 0;
    QString json;
    QString name;

    bool operator==(const ProjectRow&) const = default;
};
