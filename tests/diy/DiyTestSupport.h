/*
 * GoogleTest finds these PrintTo overloads through argument-dependent lookup, so a failed
 * comparison shows quoted text and a record's fields instead of raw bytes.
 */
#pragma once
// Readable failure output for texts and DIY records.

#include <ostream>

#include "screens/diy/DiyButtonRecord.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline void PrintTo(const DiyButtonRecord& r, std::ostream* os) {
    *os << "{name \"" << r.name.toStdString() << "\", message \"" << r.message.toStdString() << "\", type "
        << r.type.toStdString() << ", color " << r.color << ", index " << r.index << "}";
}
