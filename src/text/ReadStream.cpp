/*
 * Reads a text through a position that is clamped rather than failing, and offers splitting and
 * unescaping that do not touch that position. Splitting keeps backslashes in its tokens, so
 * unescaping can be applied to each token afterwards.
 */
#include "text/ReadStream.h"

#include <limits>

QString ReadStream::next() {
    if (atEnd()) return QString();
    return QString(src.at(i++));
}

QString ReadStream::peekString(qsizetype n) const {
    if (n <= 0 || atEnd()) return QString();
    return src.mid(i, n);
}

QString ReadStream::nextString(qsizetype n) {
    QString s = peekString(n);
    // Moves by the full n even when fewer characters were left; a negative n returns nothing and
    // steps back.
    skip(n);
    return s;
}

void ReadStream::skip(qsizetype n) {
    constexpr qsizetype top = std::numeric_limits<qsizetype>::max();
    if (n > 0) {
        // Compares against the remaining room first, as adding directly could overflow.
        i = n > top - i ? top : i + n;
    } else {
        i = -n > i ? 0 : i + n;
    }
}

void ReadStream::skipWhiteSpace() {
    while (i < src.size() && src.at(i).unicode() <= 32) ++i;
}

QStringList ReadStream::tokenize(const QString& s) {
    QStringList tokens;
    QString token;
    const auto flush = [&] {
        if (!token.isEmpty()) tokens.append(token);
        token.clear();
    };
    for (qsizetype k = 0; k < s.size(); ++k) {
        const QChar c = s.at(k);
        if (c.unicode() <= 32) {
            flush();
        } else if (c == QLatin1Char('\\')) {
            token += c;
            // The escaped character is copied untested, so an escaped blank or "%" does not split
            // the token.
            if (k + 1 < s.size()) token += s.at(++k);
        } else if (c == QLatin1Char('%') && !token.isEmpty()) {
            flush();
            token += c;
        } else if ((c == QLatin1Char('?') || c == QLatin1Char('-')) && token.startsWith(QLatin1Char('%'))) {
            // "go%n-5" becomes "go", "%n" and "-5", while "a-b" stays whole because it does not
            // start with "%".
            flush();
            token += c;
        } else {
            token += c;
        }
    }
    flush();
    return tokens;
}

QString ReadStream::unescape(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype k = 0; k < s.size(); ++k) {
        if (s.at(k) == QLatin1Char('\\')) {
            // The character is taken literally, so "\n" gives "n"; a lone backslash at the end is
            // dropped.
            if (++k < s.size()) out += s.at(k);
        } else {
            out += s.at(k);
        }
    }
    return out;
}
