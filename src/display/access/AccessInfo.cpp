/*
 * Keeps a node's spoken value in a named child object of that node, so a lookup needs no table.
 */
#include "display/access/AccessInfo.h"

#include "display/stage/Node.h"

namespace {
const QString kObjectName = QStringLiteral("accessInfo");
}

AccessInfo::AccessInfo(Node* node) : QObject(node) { setObjectName(kObjectName); }

AccessInfo* AccessInfo::on(Node* node) {
    if (!node) return nullptr;
    if (AccessInfo* info = of(node)) return info;
    return new AccessInfo(node);
}

AccessInfo* AccessInfo::of(const Node* node) {
    return node ? node->findChild<AccessInfo*>(kObjectName, Qt::FindDirectChildrenOnly) : nullptr;
}

QString AccessInfo::valueOf(const Node* node) {
    // The function runs on each query, so the text follows the node's present state; without one
    // the result is empty.
    const AccessInfo* info = of(node);
    return info && info->value_ ? info->value_() : QString();
}
