/*
 * Makes a file name in a fixed order: refused characters are replaced and the length cut in one
 * pass, the ends are trimmed, and only then is the result tested as a device name. The order
 * matters because trimming can uncover one: " .CON" is trimmed to "CON" and comes out as
 * "_CON.json".
 */
#include "link/store/ProjectFileName.h"

#include <QStringList>

namespace {

bool refused(char32_t c) {
    if (c < 32 || c == 0x7F) return true;
    switch (c) {
    case '/':
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|': return true;
    default: return false;
    }
}

// Only the part before the first dot counts, since Windows reserves a device name whatever its
// extension: "con.v2" is tested as "CON".
bool isDeviceName(const QString& stem) {
    static const QStringList devices = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                        QStringLiteral("NUL")};
    const QString upper = stem.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    if (devices.contains(upper)) return true;
    return upper.size() == 4 && (upper.startsWith(QLatin1String("COM")) || upper.startsWith(QLatin1String("LPT"))) &&
           upper[3] >= QLatin1Char('1') && upper[3] <= QLatin1Char('9');
}

}  // namespace

QString ProjectFileName::forProject(const QString& projectName) {
    QString safe;
    int bytes = 0;
    const QList<uint> codes = projectName.toUcs4();
    for (const uint code : codes) {
        char32_t c = code;
        if (refused(c) || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = U'_';
        const int width = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        // The first character that does not fit ends the name: after 149 bytes a two-byte "é" is
        // dropped along with everything behind it.
        if (bytes + width > kMaxNameBytes) break;
        bytes += width;
        safe += QString::fromUcs4(&c, 1);
    }
    auto trimmable = [](QChar ch) { return ch == QLatin1Char('.') || ch == QLatin1Char(' '); };
    qsizetype from = 0, to = safe.size();
    while (from < to && trimmable(safe[from])) ++from;
    while (to > from && trimmable(safe[to - 1])) --to;
    safe = safe.mid(from, to - from);
    if (safe.isEmpty()) safe = QStringLiteral("project");
    if (isDeviceName(safe)) safe.prepend(QLatin1Char('_'));
    return safe + QStringLiteral(".json");
}

QString ProjectFileName::numbered(const QString& fileName, int n) {
    QString stem = fileName;
    if (stem.endsWith(QLatin1String(".json"))) stem.chop(5);
    return QStringLiteral("%1 (%2).json").arg(stem).arg(n);
}
