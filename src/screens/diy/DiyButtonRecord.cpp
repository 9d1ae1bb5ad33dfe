/*
 * Makes a blank record that knows only its place in the list, and packs a record into the map for
 * storage.
 */
#include "screens/diy/DiyButtonRecord.h"

DiyButtonRecord DiyButtonRecord::empty(int index) {
    DiyButtonRecord r;
    r.index = index;
    return r;
}

QVariantMap DiyButtonRecord::toMap() const {
    return {{QStringLiteral("name"), name},
            {QStringLiteral("message"), message},
            {QStringLiteral("type"), type},
            {QStringLiteral("color"), color},
            {QStringLiteral("index"), index}};
}
