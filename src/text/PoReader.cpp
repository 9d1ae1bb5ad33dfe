/*
 * Collects translations with a small state machine over the trimmed lines: the state tells whether
 * a line's quoted text extends the key or the value. A pair is stored only when the next key
 * starts or the data ends, so continuation lines are complete by then. Text before the first
 * keyword is ignored.
 */
#include "text/PoReader.h"

#include "base/StringUtil.h"
#include "text/TextLines.h"

namespace {
bool startsWithKeyword(const QString& line, QLatin1String keyword) {
    return line.size() >= keyword.size() && QStringView(line).left(keyword.size()).compare(keyword, Qt::CaseInsensitive) == 0;
}
}  // namespace

QString PoReader::quotedText(const QString& line) {
    const qsizetype n = line.size();
    qsizetype i = line.indexOf(QLatin1Char('"'));
    if (i >= 0) {
        ++i;
    } else {
        i = 0;
        while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\f') ++i;
        i = i < n ? i + 1 : 0;
    }
    QString out;
    out.reserve(n - i);
    for (; i < n; ++i) {
        const QChar c = line[i];
        if (c == '"') break;
        if (c != '\\') {
            out += c;
        } else if (i + 1 == n) {
            out += c;
        } else {
            // Stepping onto the escaped character keeps an escaped quote from ending the loop.
            const QChar e = line[++i];
            out += e == 'n' ? QChar('\n') : e == 'r' ? QChar('\r') : e == 't' ? QChar('\t') : e;
        }
    }
    return out;
}

QHash<QString, QString> PoReader::read(const QByteArray& data) {
    enum class State { None, Key, Val };
    QHash<QString, QString> dictionary;
    State state = State::None;
    QString key, value;
    const QStringList lines = TextLines::split(data);
    for (const QString& raw : lines) {
        const QString line = StringUtil::trim(raw);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (startsWithKeyword(line, QLatin1String("msgid"))) {
            if (state == State::Val) dictionary.insert(key, value);
            state = State::Key;
            key.clear();
        } else if (startsWithKeyword(line, QLatin1String("msgstr"))) {
            state = State::Val;
            // Only the value restarts, the key stays. With "msgid_plural" and several "msgstr[n]"
            // lines, the plural text is therefore stored with the last form.
            value.clear();
        }
        if (state == State::Key) key += quotedText(line);
        else if (state == State::Val) value += quotedText(line);
    }
    if (state == State::Val) dictionary.insert(key, value);
    dictionary.remove(QString());
    return dictionary;
}
