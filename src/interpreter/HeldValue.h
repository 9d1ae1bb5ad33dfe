#pragma once
// What a value (a QVariant) holds, read and written in place. The interpreter asks this of every
// slot and variable a block touches, so the kind is told from the value's own type entry,
// without a call into the library, and a value that holds a number takes a new number in its
// own storage rather than being made anew. A value of any other kind goes through the number
// rules of NumberText.

#include <QMetaType>
#include <QString>
#include <QVariant>

#include "text/NumberText.h"

class HeldValue final {
public:
    static bool isNumber(const QVariant& v) { return holds(v, QMetaType::fromType<double>()); }
    static bool isText(const QVariant& v) { return holds(v, QMetaType::fromType<QString>()); }
    // The text of a value that isText.
    static const QString& text(const QVariant& v) { return *static_cast<const QString*>(v.constData()); }

    // ToNumber of the value (NaN for what is no number).
    static double toNumber(const QVariant& v) {
        return isNumber(v) ? v.data_ptr().get<double>() : NumberText::toNumber(v);
    }

    // The value becomes the number x.
    static void setNumber(QVariant& v, double x) {
        if (isNumber(v))
            v.data_ptr().set(x);
        else
            v = x;
    }

private:
    // A type entry other than the library's own for the type only means the slower road.
    static bool holds(const QVariant& v, QMetaType type) { return v.data_ptr().typeInterface() == type.iface(); }
};
