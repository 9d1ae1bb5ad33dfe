#pragma once
// The debug log. `logger(klass, message, values...)` writes one line
//   "{year}/{MM}/{dd} {hh}:{mm}:{ss}.{zzz} [{class}] - {message}"
// where the message's "{0}", "{1}", ... take the further values. Nothing reaches the user.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <typeinfo>

#include "base/StringUtil.h"

// A class as the runtime prints it ("[class Root]"); `name` strips the wrapping.
struct Klass {
    QString printed;

    template <class T>
    static Klass of() {
        return Klass{QStringLiteral("[class %1]").arg(demangle(typeid(T).name()))};
    }
    static QString demangle(const char* mangled);
};

// The class's name without "[class " and "]"; empty for no class.
QString name(const Klass* klass);

class DebugLog {
public:
    using Sink = std::function<void(const QString& line)>;
    static void write(const QString& line);
    // Replaces where lines go (stderr by default); returns the previous sink.
    static Sink setSink(Sink sink);
    static QString formatLine(const QDateTime& time, const QString& className, const QString& message);
};

template <class... A>
void logger(const Klass& klass, const QString& message, const A&... values) {
    DebugLog::write(DebugLog::formatLine(QDateTime::currentDateTime(), name(&klass),
                                         StringUtil::substitute(message, values...)));
}

// In a member function: logger(this, "message", values...).
template <class T, class... A>
void logger(const T*, const QString& message, const A&... values) {
    logger(Klass::of<T>(), message, values...);
}
