/*
 * Gathers the members through chainable setters and turns them into one JSON text in toJson. Each
 * data or duration value goes through writeValue, where the type held in the variant picks the
 * number, Boolean or string form. The setters may come in any order, but the order of the data
 * calls decides the D numbers.
 */
#include "protocol/CommandObject.h"

#include <cmath>

#include "text/NumberText.h"

CommandObject& CommandObject::serial(quint32 h) {
    H = h;
    return *this;
}

CommandObject& CommandObject::data(qint64 value) {
    D.emplace_back(value);
    return *this;
}

CommandObject& CommandObject::data(double value) {
    D.emplace_back(value);
    return *this;
}

CommandObject& CommandObject::data(const QString& value) {
    D.emplace_back(value);
    return *this;
}

// The const char* overload in the header keeps string literals from converting to bool and landing
// here.
CommandObject& CommandObject::data(bool value) {
    D.emplace_back(value);
    return *this;
}

CommandObject& CommandObject::duration(const Value& t) {
    T = t;
    return *this;
}

QString CommandObject::writeNumber(double value) {
    // JSON has no NaN or infinity; every other number is written as the app writes numbers.
    if (!std::isfinite(value)) return QStringLiteral("null");
    return NumberText::fromNumber(value);
}

QString CommandObject::writeString(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        case '\b': out += QLatin1String("\\b"); break;
        case '\f': out += QLatin1String("\\f"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20) {
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            } else {
                out += c;
            }
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString CommandObject::writeValue(const Value& value) {
    if (const auto* i = std::get_if<qint64>(&value)) return QString::number(*i);
    if (const auto* d = std::get_if<double>(&value)) return writeNumber(*d);
    if (const auto* b = std::get_if<bool>(&value)) return *b ? QStringLiteral("true") : QStringLiteral("false");
    return writeString(std::get<QString>(value));
}

QString CommandObject::toJson() const {
    QString out = QStringLiteral("{");
    // H can carry its own trailing comma because N always follows.
    if (H) out += QStringLiteral("\"H\":%1,").arg(*H);
    out += QStringLiteral("\"N\":%1").arg(N);
    // The value is appended after arg() has run, so a "%1" inside a text is not taken for a
    // placeholder.
    for (size_t i = 0; i < D.size(); ++i) out += QStringLiteral(",\"D%1\":").arg(i + 1) + writeValue(D[i]);
    if (T) out += QStringLiteral(",\"T\":") + writeValue(*T);
    out += QLatin1Char('}');
    return out;
}
