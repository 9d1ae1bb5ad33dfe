// Keeps the seven catalogues whole: every text the code hands to the translator has a
// translation in each, every catalogue has the same texts, and block texts keep their slots.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "text/PoReader.h"
#include "text/Translator.h"

namespace {
// Each code is also the base name of a .po file in the locale folder.
const QStringList kLanguages{"de", "es", "fr", "it", "ja", "ru", "zh-CN"};

// A file that cannot be opened gives the same empty bytes as an empty file, so callers have to
// check for an empty result themselves.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QHash<QString, QString> catalogue(const QString& lang) {
    return PoReader::read(readFile(QStringLiteral(BRIVEL_BIN_DIR "/assets/locale/") + lang + ".po"));
}

// The source with comments blanked out, string and character literals kept.
QString withoutComments(const QString& src) {
    // Characters are read from `src` and blanked at the same index in the copy, so the length
    // stays the same and no later position shifts.
    QString out = src;
    const qsizetype n = src.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = src[i];
        if (c == '"' || c == '\'') {
            // Skips to the closing quote, so that a "//" inside a string does not start a comment.
            // A backslash takes the next character with it, so an escaped quote does not end the
            // literal.
            for (++i; i < n && src[i] != c; ++i)
                if (src[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < n && src[i + 1] == '/') {
            for (; i < n && src[i] != '\n'; ++i) out[i] = ' ';
        } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
            for (; i < n && !(src[i] == '*' && i + 1 < n && src[i + 1] == '/'); ++i) out[i] = ' ';
            // An unclosed comment leaves `i` at the end of the text, so the closing pair is
            // blanked only when it is there.
            if (i + 1 < n) out[i] = out[i + 1] = ' ';
            ++i;
        }
    }
    return out;
}

// Reads one C++ string literal at `i` (just after its opening quote), escapes decoded.
QString readLiteral(const QString& s, qsizetype& i) {
    // Collected as bytes because one character may be written as several \x escapes: \xC3\xA9
    // becomes a single "é" only when both bytes are decoded together at the end.
    QByteArray bytes;
    for (; i < s.size() && s[i] != '"'; ++i) {
        if (s[i] != '\\') {
            bytes += QString(s[i]).toUtf8();
            continue;
        }
        const QChar e = s[++i];
        if (e == 'n') bytes += '\n';
        else if (e == 't') bytes += '\t';
        else if (e == 'r') bytes += '\r';
        else if (e == 'x') {
            // Takes the whole run of hex digits, as C++ does. `i` then stops on the last digit,
            // because the loop itself moves one further.
            qsizetype j = i + 1;
            while (j < s.size() && QStringLiteral("0123456789abcdefABCDEF").contains(s[j])) ++j;
            bytes += char(s.mid(i + 1, j - i - 1).toInt(nullptr, 16));
            i = j - 1;
        } else bytes += QString(e).toUtf8();
    }
    // Leaves `i` behind the literal, where the caller looks for an adjacent one.
    ++i;  // the closing quote
    return QString::fromUtf8(bytes);
}

// The literal first argument of a call whose "(" ends just before `i`: plain literals, joined
// when adjacent, or one QStringLiteral. Empty when the argument is no literal.
QString literalArgument(const QString& s, qsizetype i) {
    // \G ties the match to position `i`. Without it the search would run on and pick up a literal
    // from a later argument or another call.
    static const QRegularExpression wrapped(QStringLiteral(R"(\G\s*QStringLiteral\s*\(\s*(u8|u)?")"));
    static const QRegularExpression plain(QStringLiteral(R"(\G\s*(u8|u)?")"));
    QString text;
    bool any = false;
    for (;;) {
        const auto w = wrapped.match(s, i);
        if (w.hasMatch()) {
            i = w.capturedEnd();
            text += readLiteral(s, i);
            any = true;
            continue;
        }
        // Also joins further pieces inside a QStringLiteral. The closing bracket matches neither
        // pattern and ends the loop.
        const auto p = plain.match(s, i);
        if (!p.hasMatch()) break;
        i = p.capturedEnd();
        text += readLiteral(s, i);
        any = true;
    }
    return any ? text : QString();
}

struct Use {
    QString text;
    QString where;
};

// Every text the app's code passes to Translator::map, Translator::noop or as the message of
// showNotify, as a literal.
QList<Use> textsOfTheCode() {
    // The \b keeps longer names that merely end in showNotify from matching.
    static const QRegularExpression call(QStringLiteral(R"((Translator::map|Translator::noop|\bshowNotify)\s*\()"));
    QList<Use> uses;
    QDirIterator it(QStringLiteral(BRIVEL_SOURCE_DIR "/src"), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString src = withoutComments(QString::fromUtf8(readFile(path)));
        for (auto m = call.globalMatch(src); m.hasNext();) {
            const auto match = m.next();
            const QString text = literalArgument(src, match.capturedEnd());
            // Drops calls whose argument is a variable or expression, and also declarations of
            // these functions, since a parameter list does not begin with a literal.
            if (text.isEmpty()) continue;
            const int line = int(src.left(match.capturedStart()).count('\n')) + 1;
            // sizeof counts the terminating zero, which makes up for the slash after the folder:
            // for "/a/b" it is 5, so "/a/b/src/x.cpp" is cut to "src/x.cpp".
            uses.append({text, path.mid(int(sizeof(BRIVEL_SOURCE_DIR))) + ":" + QString::number(line)});
        }
    }
    return uses;
}

// The slot and icon tokens of a block text, in order, by the block template rules: blanks
// separate tokens, "%" starts a token, and a "%" token ends before "?" or "-".
QStringList slotTokens(const QString& spec) {
    QStringList tokens;
    QString token;
    auto flush = [&] {
        if (!token.isEmpty()) tokens << token;
        token.clear();
    };
    for (qsizetype i = 0; i < spec.size(); ++i) {
        const QChar c = spec[i];
        if (c.unicode() <= 32) {
            flush();
        } else if (c == '\\' && i + 1 < spec.size()) {
            // The escaped character joins the token unexamined, so "50\%" stays one label and its
            // "%" starts no slot.
            token += c;
            token += spec[++i];
        } else if (c == '%' && !token.isEmpty()) {
            // A "%" in the middle of a word ends the label before it, as in "移动%m.direction",
            // where no blank separates the two.
            flush();
            token += c;
        } else if ((c == '?' || c == '-') && token.startsWith('%')) {
            // "%n?" becomes "%n" and "?", so the slot is still recognised.
            flush();
            token += c;
        } else {
            token += c;
        }
    }
    // The last token has no blank after it to end it.
    flush();
    // The whole token has to match. "%n," therefore counts as a label, while %d., %m. and %p.
    // accept whatever follows the dot.
    static const QRegularExpression slot(QStringLiteral(R"(^(%[bcns]|%[dmp]\..*|@.+)$)"));
    QStringList slots;
    for (const QString& t : std::as_const(tokens))
        if (slot.match(t).hasMatch()) slots << t;
    return slots;
}
}  // namespace

TEST(CatalogueTest, EveryTextOfTheCodeHasATranslationInEveryCatalogue) {
    const QList<Use> uses = textsOfTheCode();
    // With an empty list the loops below would check nothing and the test would pass.
    ASSERT_FALSE(uses.isEmpty()) << "the code hands texts to the translator";
    for (const QString& lang : kLanguages) {
        const auto dict = catalogue(lang);
        ASSERT_FALSE(dict.isEmpty()) << lang.toStdString();
        // A missing key also gives an empty value, so this catches both an absent text and an
        // untranslated one.
        for (const Use& use : uses)
            EXPECT_FALSE(dict.value(use.text).isEmpty())
                << "the " << lang.toStdString() << " catalogue lacks \"" << use.text.toStdString() << "\" ("
                << use.where.toStdString() << ")";
    }
}

TEST(CatalogueTest, AllCataloguesHoldTheSameTextsEachTranslated) {
    // One catalogue can serve as the reference because the texts are compared in both directions:
    // what it has and another lacks fails in the first loop, what another has alone fails in the
    // second.
    const auto reference = catalogue("de");
    for (const QString& lang : kLanguages) {
        const auto dict = catalogue(lang);
        for (auto it = reference.begin(); it != reference.end(); ++it)
            EXPECT_TRUE(dict.contains(it.key())) << lang.toStdString() << " lacks \"" << it.key().toStdString() << "\"";
        for (auto it = dict.begin(); it != dict.end(); ++it) {
            EXPECT_TRUE(reference.contains(it.key())) << lang.toStdString() << " alone has \"" << it.key().toStdString() << "\"";
            EXPECT_FALSE(it.value().isEmpty()) << lang.toStdString() << ": \"" << it.key().toStdString() << "\"";
        }
    }
}

// The key is the source text and the value its translation. Number and order of the slots must
// agree; labels may differ freely, and texts without slots compare as two empty lists.
TEST(CatalogueTest, TranslatedBlockTextsKeepTheirSlotsInOrder) {
    for (const QString& lang : kLanguages) {
        const auto dict = catalogue(lang);
        for (auto it = dict.begin(); it != dict.end(); ++it)
            EXPECT_EQ(slotTokens(it.value()), slotTokens(it.key()))
                << lang.toStdString() << ": \"" << it.key().toStdString() << "\" -> \"" << it.value().toStdString() << "\"";
    }
}

TEST(CatalogueTest, SlotTokensFollowTheTemplateRules) {
    EXPECT_EQ(slotTokens("Move %m.direction ,speed %n"), QStringList({"%m.direction", "%n"}));
    EXPECT_EQ(slotTokens("when @greenFlag clicked"), QStringList({"@greenFlag"}));
    EXPECT_EQ(slotTokens("%n?"), QStringList({"%n"}));
    EXPECT_EQ(slotTokens(QString::fromUtf8("移动%m.direction速度 %n")), QStringList({"%m.direction速度", "%n"}))
        << "a slot token runs up to the next blank";
    EXPECT_EQ(slotTokens("%n, %b"), QStringList({"%b"})) << "\"%n,\" is a label";
    EXPECT_EQ(slotTokens("50\\% done"), QStringList());
}

TEST(CatalogueTest, TheLanguageListShipsInItsOrder) {
    const auto list = Translator::readLanguageList(readFile(QStringLiteral(BRIVEL_SOURCE_DIR "/assets/locale/lang_list.txt")));
    const QList<QPair<QString, QString>> expected{{"zh-CN", QString::fromUtf8("中文")}, {"en", "English"},
                                                  {"de", "Deutsch"},  {"fr", QString::fromUtf8("Français")},
                                                  {"it", "Italiano"}, {"ja", QString::fromUtf8("日本語")},
                                                  {"es", QString::fromUtf8("España")}};
    // The lists are compared element by element, so a changed order fails as well as a changed
    // name.
    EXPECT_EQ(list, expected);
    for (const auto& [code, name] : list) {
        // English is not among the catalogues checked here, so no file is asked for.
        if (code == "en") continue;
        EXPECT_FALSE(catalogue(code).isEmpty()) << "a catalogue for " << code.toStdString();
    }
}
