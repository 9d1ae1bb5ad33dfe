#include "program/DemoProjects.h"

#include "text/JsonUtil.h"
#include "base/GlobalState.h"

namespace {

using L = JsonList;

JsonValue var(const char* name) { return L{"readVariable", name}; }

QString projectText(const JsonValue& stack, const QStringList& variables = {}) {
    JsonObject obj;
    obj.insert(QStringLiteral("objName"), DemoProjects::NAME);
    if (!variables.isEmpty()) {
        JsonList vars;
        for (const QString& name : variables) {
            JsonObject v;
            v.insert(QStringLiteral("name"), name);
            v.insert(QStringLiteral("value"), 0);
            v.insert(QStringLiteral("isPersistent"), false);
            vars.push_back(std::move(v));
        }
        obj.insert(QStringLiteral("variables"), std::move(vars));
    }
    obj.insert(QStringLiteral("scripts"), L{L{40, 30, stack}});
    return JsonUtil::stringify(JsonValue(std::move(obj)));
}

// forever: if an obstacle is ahead, light every lamp red and turn right, else light them green
// and go forward.
QString pimloDemo() {
    const JsonValue seen = L{L{"showLight:color:", "all", "red"}, L{"movingDirection", "to the right"}};
    const JsonValue clear = L{L{"showLight:color:", "all", "green"}, L{"movingDirection", "forward"}};
    const JsonValue choice = L{"doIfElse", L{"ObstaclesFind"}, seen, clear};
    return projectText(L{L{"whenGreenFlag"}, L{"doForever", L{choice}}});
}

// forever: if an obstacle is ahead, stop, look left and right with the ultrasonic sensor on
// the servo, and turn towards the farther side; else go forward.
QString tarvikDemo() {
    const JsonValue turn = L{"doIfElse", L{"<", var("Variable1"), var("Variable2")},
                             L{L{"movingDirection", "to the left", "200"}}, L{L{"movingDirection", "to the right", "200"}}};
    const JsonValue seen = L{L{"stopMove"},
                             L{"ServoAngle", "30"},
                             L{"setVar:to:", "Variable1", L{"ValueOfUltrasonic"}},
                             L{"ServoAngle", "150"},
                             L{"setVar:to:", "Variable2", L{"ValueOfUltrasonic"}},
                             L{"ServoAngle", "90"},
                             turn};
    const JsonValue choice = L{"doIfElse", L{"ObstaclesFind"}, seen, L{L{"movingDirection", "forward", "200"}}};
    return projectText(L{L{"whenGreenFlag"}, L{"doForever", L{choice}}}, {"Variable1", "Variable2"});
}

// forever: if an obstacle is ahead, stop and show red, back off and turn right for a second
// each; else show green and go forward.
QString quilletDemo() {
    const JsonValue seen = L{L{"stopMove"}, L{"setRGB:color:", "255", "0", "0"},
                             L{"moveForSec", "backward", "medium", "1"}, L{"moveForSec", "turn right", "medium", "1"}};
    const JsonValue clear = L{L{"setRGB:color:", "0", "255", "0"}, L{"move", "forward", "medium"}};
    const JsonValue choice = L{"doIfElse", L{"ObstaclesFind"}, seen, clear};
    return projectText(L{L{"whenGreenFlag"}, L{"doForever", L{choice}}});
}

}  // namespace

int DemoProjects::modelIdOf(const QString& model) {
    if (model == GlobalState::pimlo) return 1;
    if (model == GlobalState::tarvik) return 2;
    if (model == GlobalState::Quillet) return 3;
    return 0;
}

QList<ProjectRow> DemoProjects::forModel(const QString& model) {
    QString json;
    if (model == GlobalState::pimlo) json = pimloDemo();
    else if (model == GlobalState::tarvik) json = tarvikDemo();
    else if (model == GlobalState::Quillet) json = quilletDemo();
    if (json.isEmpty()) return {};
    return {ProjectRow{kDemoId, modelIdOf(model), json, NAME}};
}
