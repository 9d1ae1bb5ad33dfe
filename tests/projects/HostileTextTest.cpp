// Texts with codes that UTF-8 cannot carry as they are (a surrogate without its partner, U+FFFE,
// U+FFFF) or that look like the end of a text (NUL): the writer escapes them, the reader reads
// the escapes back to the same codes, and a project holding them comes back from a real store
// exactly as it was saved.
#include <gtest/gtest.h>

#include "JsonTestValues.h"
#include "StoreFixture.h"
#include "program/Block.h"
#include "program/ProgramObj.h"
#include "program/Specs.h"
#include "program/Variable.h"

namespace {

QString units(std::initializer_list<char16_t> codes) {
    QString s;
    for (char16_t c : codes) s += QChar(c);
    return s;
}

struct Hostile {
    const char* what;
    QString value;
    QString written;  // the writer's text of the value, quotes included
};

const QList<Hostile>& hostileTexts() {
    static const QList<Hostile> cases = {
        {"a lone high surrogate before a letter", units({u'b', 0xD800, u'x'}), R"("b\ud800x")"},
        {"a lone high surrogate at the end", units({u'b', 0xDBFF}), R"("b\udbff")"},
        {"a lone low surrogate", units({u'a', 0xDC00, u'b'}), R"("a\udc00b")"},
        {"a reversed pair", units({0xDE00, 0xD83D}), R"("\ude00\ud83d")"},
        {"a high surrogate before a whole pair", units({0xD800, 0xD83D, 0xDE00}), QString::fromUtf8("\"\\ud800😀\"")},
        {"a whole pair", QString::fromUtf8("a😀b"), QString::fromUtf8("\"a😀b\"")},
        {"a NUL", units({u'a', 0, u'b'}), R"("a\u0000b")"},
        {"U+FFFF and U+FFFE", units({0xFFFF, 0xFFFE}), R"("\uffff\ufffe")"},
        {"U+FFFD and other codes kept as they are", units({0xFFFD, 0xFDD0, 0xE000}),
         QString::fromUtf8("\"\xEF\xBF\xBD\xEF\xB7\x90\xEE\x80\x80\"")},
    };
    return cases;
}

}  // namespace

TEST(HostileTextTest, TheWriterEscapesWhatUtf8CannotCarryAndTheReaderGetsTheSameCodesBack) {
    for (const Hostile& c : hostileTexts()) {
        SCOPED_TRACE(c.what);
        const QString written = JsonUtil::stringify(JsonValue(c.value));
        EXPECT_EQ(written, c.written);
        const JsonUtil::Parsed back = JsonUtil::parse(written);
        ASSERT_TRUE(back.ok()) << back.error.toStdString();
        EXPECT_EQ(back.value.toString(), c.value);
        // As a key's value and inside a list too, the text reads back and writes the same.
        const QString nested = JsonUtil::stringify(O({{"k", L(c.value, c.value)}}));
        EXPECT_EQ(JsonUtil::stringify(readOk(nested)), nested);
    }
}

TEST(HostileTextTest, EscapesOfLoneSurrogatesReadInEitherCase) {
    EXPECT_EQ(readOk(R"("\uD800")").toString(), units({0xD800}));
    EXPECT_EQ(readOk(R"("x\uDC00y")").toString(), units({u'x', 0xDC00, u'y'}));
    EXPECT_EQ(readOk(R"("\uDFFF\uD800")").toString(), units({0xDFFF, 0xD800}));
    EXPECT_EQ(readOk(R"("\uFFFF")").toString(), units({0xFFFF}));
}

TEST_F(StoreTest, AProjectWithHostileNamesAndValuesComesBackFromTheStoreAsSaved) {
    for (const Hostile& c : hostileTexts()) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("p") + c.value;
        ProgramObj saved;
        saved.objName = name;
        saved.addVariable(c.value, c.value);
        auto* set = new Block(*Specs::specForOp(Specs::commands_Tarvik(), "setVar:to:"), Specs::variableColor);
        set->setArg(0, c.value);
        set->setArg(1, c.value);
        auto* hat = new Block(*Specs::specForOp(Specs::commands_Tarvik(), "whenGreenFlag"), 0x006666);
        hat->insertBlock(set);
        saved.scripts << hat;
        const QString text = JsonUtil::stringify(saved);
        saved.deleteScripts();

        const int id = store().addProject(project(2, text), name);
        ASSERT_GT(id, 0) << log_.join('\n').toStdString();
        EXPECT_TRUE(store().haveProjectName(name, 2, -1)) << "the name is found as it was given";
        restart();
        const std::optional<ProjectRow> row = store().getProjectByProjectId(id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->json, text);

        ProgramObj opened;
        ASSERT_TRUE(opened.readJSON(JsonUtil::parse(row->json).value));
        EXPECT_TRUE(opened.instantiateFromJSON(Specs::commands_Tarvik()).isEmpty());
        EXPECT_EQ(opened.objName, name);
        ASSERT_NE(opened.lookupVar(c.value), nullptr);
        EXPECT_EQ(opened.lookupVar(c.value)->value, QVariant(c.value));
        EXPECT_EQ(opened.scripts[0]->nextBlock()->argValue(1), QVariant(c.value));
        EXPECT_EQ(JsonUtil::stringify(opened), text);
        opened.deleteScripts();
    }
}
