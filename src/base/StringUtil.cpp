/*
 * Fills placeholders and trims text, working on copies.
 */
#include "base/StringUtil.h"

#include <algorithm>

QString StringUtil::substitute(const QString& str, const QStringList& values) {
    if (str.isEmpty()) return QString();
    QString out = str;
    for (int i = 0; i < values.size(); ++i) out.replace(QStringLiteral("{%1}").arg(i), values[i]);
    return out;
}

namespace {
bool isBlank(QChar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }
}  // namespace

QString StringUtil::trim(const QString& str, bool left, bool right) {
    // Without this early return, a text of blanks would come back unchanged when both sides are
    // switched off.
    if (str.isEmpty() || std::all_of(str.begin(), str.end(), isBlank)) return QString();
    qsizetype from = 0, to = str.size();
    if (left)
        while (from < to && isBlank(str[from])) ++from;
    if (right)
        while (to > from && isBlank(str[to - 1])) --to;
    // For " ab " with only left set, from is 1 and to stays 4, giving "ab ".
    return str.mid(from, to - from);
}
