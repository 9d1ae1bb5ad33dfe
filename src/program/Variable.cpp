/*
 * Emits three members through the passed writer; no object start or end is written here.
 */
#include "program/Variable.h"

#include "text/JsonUtil.h"

void Variable::writeJSON(JsonUtil& json) const {
    json.writeKeyValue(QStringLiteral("name"), name);
    json.writeKeyValue(QStringLiteral("value"), JsonValue::fromVariant(value));
    json.writeKeyValue(QStringLiteral("isPersistent"), isPersistent);
}
