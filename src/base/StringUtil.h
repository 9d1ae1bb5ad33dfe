#pragma once
// Text helpers: numbered placeholders and trimming.

#include <QString>
#include <QStringList>

class StringUtil {
public:
    // Replaces every "{i}" by values[i], for i = 0, 1, ... in order, so a value inserted for
    // {0} that itself holds "{1}" is replaced in the next round. Placeholders without a value
    // stay. An empty text gives the empty text.
    static QString substitute(const QString& str, const QStringList& values);

    template <class... A>
    static QString substitute(const QString& str, const A&... values) {
        return substitute(str, QStringList{toText(values)...});
    }

    // Drops leading (left) and trailing (right) blanks: space, tab, CR, LF and form feed. A text
    // of blanks only gives the empty text, whichever sides are trimmed.
    static QString trim(const QString& str, bool left = true, bool right = true);

    static QString toText(const QString& v) { return v; }
    static QString toText(const char* v) { return QString::fromUtf8(v); }
    static QString toText(const QByteArray& v) { return QString::fromUtf8(v); }
    static QString toText(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
    static QString toText(double v) { return QString::number(v, 'g', 15); }
    static QString toText(float v) { return QString::number(double(v), 'g', 7); }
    template <class T>
    static std::enable_if_t<std::is_integral_v<T>, QString> toText(T v) { return QString::number(v); }
};
