// A program saved as the coding screen saves it (its text into the store under its name) and
// opened again: awkward names and values come back unchanged, through the blocks and the store.
#include "StoreFixture.h"
#include "program/Specs.h"
#include "program/Block.h"
#include "program/ProgramObj.h"
#include "program/Variable.h"
#include "text/JsonUtil.h"

TEST_F(StoreTest, AwkwardProjectsGoThroughTheBlocksAndTheStoreUnchanged) {
    // Each text serves as project name, variable name, variable value and both arguments of the
    // set block, so one round trip tests its escaping in all of those places.
    const QString names[] = {
        QStringLiteral("quote \" apostrophe ' backslash \\ slash /"),
        QStringLiteral("line\nbreak\r\ttab"),
        QString::fromUtf8("避障 Über ёж 🤖"),
        QString(10000, QChar(u'名')),
    };
    for (const QString& name : names) {
        // Cut to 40 characters, or the 10000-character name would flood the failure message.
        SCOPED_TRACE(name.left(40).toStdString());
        ProgramObj saved;
        saved.objName = name;
        saved.addVariable(name, name);
        const BlockSpec* row = Specs::specForOp(Specs::commands_Tarvik(), "setVar:to:");
        auto* set = new Block(*row, Specs::variableColor);
        set->setArg(0, name);
        set->setArg(1, name);
        auto* hat = new Block(*Specs::specForOp(Specs::commands_Tarvik(), "whenGreenFlag"), 0x006666);
        hat->insertBlock(set);
        saved.scripts << hat;
        const QString text = JsonUtil::stringify(saved);
        saved.deleteScripts();

        // The row goes in with id -1 and an empty name; the id comes from the store and the name
        // from the second argument.
        const int id = store().addProject(ProjectRow{-1, 2, text, {}}, name);
        ASSERT_GT(id, 0);
        // Closing the store makes the next read open the file again instead of using the live
        // connection.
        restart();
        const std::optional<ProjectRow> row2 = store().getProjectByProjectId(id);
        ASSERT_TRUE(row2);
        EXPECT_EQ(row2->json, text);
        EXPECT_EQ(row2->name, name);

        ProgramObj opened;
        ASSERT_TRUE(opened.readJSON(JsonUtil::parse(row2->json).value));
        EXPECT_TRUE(opened.instantiateFromJSON(Specs::commands_Tarvik()).isEmpty());
        EXPECT_EQ(opened.objName, name);
        EXPECT_EQ(opened.lookupVar(name)->value, QVariant(name));
        EXPECT_EQ(opened.scripts[0]->nextBlock()->argValue(1), QVariant(name));
        // Writing the opened program again must give the same text, which catches losses that the
        // single checks above do not look for.
        EXPECT_EQ(JsonUtil::stringify(opened), text);
        opened.deleteScripts();
    }
}
