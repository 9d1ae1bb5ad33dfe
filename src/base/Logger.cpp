/*
 * Turns class names and times into readable text and sends finished log lines to one replaceable
 * sink. The sink lives in a function-local static, so it is ready on first use, even during
 * another file's static initialisation. setSink() returns the sink it replaces so that a caller
 * can put it back, and an empty sink drops the lines.
 */
#include "base/Logger.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>

QString Klass::demangle(const char* mangled) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence free as the deleter; on failure the
    // raw name is returned.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && out ? out.get() : mangled);
}

QString name(const Klass* klass) {
    if (!klass) return QString();
    QString s = klass->printed;
    // "[class Root]" becomes "Root"; text without these brackets passes through unchanged.
    if (s.startsWith(QLatin1String("[class "))) s.remove(0, 7);
    if (s.endsWith(QLatin1Char(']'))) s.chop(1);
    return s;
}

namespace {
DebugLog::Sink& sink() {
    static DebugLog::Sink s = [](const QString& line) {
        std::fprintf(stderr, "%s\n", line.toUtf8().constData());
        std::fflush(stderr);
    };
    return s;
}

QString two(int v) { return QString::number(v).rightJustified(2, '0'); }
}  // namespace

void DebugLog::write(const QString& line) {
    if (sink()) sink()(line);
}

DebugLog::Sink DebugLog::setSink(Sink s) {
    Sink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

QString DebugLog::formatLine(const QDateTime& time, const QString& className, const QString& message) {
    const QDate d = time.date();
    const QTime t = time.time();
    return StringUtil::substitute(QStringLiteral("{0}/{1}/{2} {3}:{4}:{5}.{6} [{7}] - {8}"),
                                  QStringList{QString::number(d.year()), two(d.month()), two(d.day()), two(t.hour()),
                                              two(t.minute()), two(t.second()),
                                              QString::number(t.msec()).rightJustified(3, '0'), className, message});
}
