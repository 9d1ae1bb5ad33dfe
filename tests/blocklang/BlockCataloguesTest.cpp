// Every text of the block language reaches the user through the catalogues: block texts,
// category names, the choice menus' items and the manual's descriptions of all three models
// have a translation in every language, and a translated block text keeps its slot and icon
// tokens standing apart, in the order of the English text.
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "program/BlockDescriptions.h"
#include "program/Specs.h"
#include "text/PoReader.h"

namespace {
const QStringList kLanguages{"de", "es", "fr", "it", "ja", "ru", "zh-CN"};

QHash<QString, QString> catalogue(const QString& lang) {
    QFile f(QStringLiteral(BRIVEL_BIN_DIR "/assets/locale/") + lang + ".po");
    return f.open(QIODevice::ReadOnly) ? PoReader::read(f.readAll()) : QHash<QString, QString>();
}

// The items of the blocks' choice menus, all models together ("var" lists the program's own
// names). Numbers and fractions read the same in every language and need no entry.
const QStringList kMenuItems{
    "forward", "backward", "to the left", "to the right", "stop", "turn left", "turn right",  // direction
    "left", "right", "all", "middle", "M1", "M2", "L1", "L2",                                 // wheel, motor, lamp, infrared
    "low", "medium", "high", "fast",                                                          // speedLevel
    "clockwise", "anticlockwise",                                                             // reversal
    "Do", "Re", "Mi", "Fa", "Sol", "La", "Si",                                                // note
    "red", "orange", "yellow", "green", "cyan", "blue", "purple",                             // rgbColor
    "abs", "floor", "ceiling", "sqrt", "sin", "cos", "tan", "asin", "acos", "atan", "ln", "log", "e ^", "10 ^",
};

struct Text {
    QString text;
    bool isBlockText;
};

QList<Text> textsOfTheBlockLanguage() {
    QList<Text> texts;
    auto add = [&](const QString& s, bool block) {
        if (!s.isEmpty() && std::none_of(texts.begin(), texts.end(), [&](const Text& t) { return t.text == s; }))
            texts.append({s, block});
    };
    for (const auto* table : {&Specs::commands_pimlo(), &Specs::commands_Tarvik(), &Specs::commands_quillet()})
        for (const BlockSpec& s : *table)
            if (!s.isSeparator()) add(s.spec, true);
    for (const CategoryEntry& c : Specs::categories()) add(c.name, false);
    add(Specs::nameForCategory(42), false);
    for (const char* model : {"Pimlo", "Tarvik", "Quillet"})
        for (const BlockDescription& d : BlockDescriptions::forModel(model)) add(d.text, false);
    for (const QString& item : kMenuItems) add(item, false);
    return texts;
}

// The slot and icon tokens of a block text in order: words that start with "%" or "@".
QStringList slotTokens(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList tokens;
    for (const QString& word : text.split(blanks, Qt::SkipEmptyParts))
        if (word.startsWith('%') || word.startsWith('@')) tokens << word;
    return tokens;
}
}  // namespace

TEST(BlockCataloguesTest, EveryTextOfTheBlockLanguageIsTranslatedInEveryLanguage) {
    const QList<Text> texts = textsOfTheBlockLanguage();
    for (const QString& lang : kLanguages) {
        const auto dict = catalogue(lang);
        ASSERT_FALSE(dict.isEmpty()) << lang.toStdString();
        for (const Text& t : texts)
            EXPECT_FALSE(dict.value(t.text).isEmpty())
                << "the " << lang.toStdString() << " catalogue lacks \"" << t.text.toStdString() << "\"";
    }
}

TEST(BlockCataloguesTest, TranslatedBlockTextsKeepTheirSlotsApartAndInOrder) {
    const QList<Text> texts = textsOfTheBlockLanguage();
    for (const QString& lang : kLanguages) {
        const auto dict = catalogue(lang);
        for (const Text& t : texts) {
            if (!t.isBlockText || !dict.contains(t.text)) continue;
            EXPECT_EQ(slotTokens(dict.value(t.text)), slotTokens(t.text))
                << lang.toStdString() << ": \"" << t.text.toStdString() << "\" -> \""
                << dict.value(t.text).toStdString() << "\"";
        }
    }
}

TEST(BlockCataloguesTest, SlotTokensAreTheWordsThatStartASlotOrIcon) {
    EXPECT_EQ(slotTokens("Move %m.direction ,speed %n"), QStringList({"%m.direction", "%n"}));
    EXPECT_EQ(slotTokens("when @greenFlag clicked"), QStringList({"@greenFlag"}));
    // A slot glued to a word no longer stands apart, so it reads differently from the English.
    EXPECT_EQ(slotTokens(QString::fromUtf8("移动%m.direction")), QStringList());
    EXPECT_EQ(slotTokens(QString::fromUtf8("%m.direction、速度 %n")), QStringList({QString::fromUtf8("%m.direction、速度"), "%n"}));
}
