// Programs to project texts and back: the exact layout of real blocks, round trips of programs
// built from every model's table, the earlier block forms, and damaged texts.
#include <gtest/gtest.h>

#include "JsonTestValues.h"
#include "program/Specs.h"
#include "program/Block.h"
#include "program/BlockArg.h"
#include "program/ProgramObj.h"
#include "program/Variable.h"
#include "program/BlockIO.h"

namespace {

// The op must be in the model's table, since the block is built from its row. The new block
// belongs to the caller until it is linked into a script that deleteScripts removes.
Block* make(const QString& model, const QString& op) {
    const BlockSpec* row = Specs::specForOp(Specs::commandsFor(model), op);
    EXPECT_TRUE(row) << op.toStdString();
    return new Block(*row, Specs::blockColor(row->category));
}

// Each block is hung under the one before it, and the first is returned as the top of the stack;
// an empty list gives null.
Block* chain(std::initializer_list<Block*> blocks) {
    Block* top = nullptr;
    Block* last = nullptr;
    for (Block* b : blocks) {
        if (last) last->insertBlock(b);
        else top = b;
        last = b;
    }
    return top;
}

// Returns its argument so that a script can be built, placed and added to a program in one
// expression.
Block* place(Block* top, double x, double y) {
    top->x = x;
    top->y = y;
    return top;
}

// A program read from a text with the blocks of a model.
struct Reading {
    ProgramObj program;
    QString error;
    QStringList problems;
    bool ok = false;
    // Reading has three stages, and each needs the one before. The text is parsed, readJSON checks
    // the project's shape and takes it over, and only then are blocks built from the model's
    // table. A failure in the first two leaves `ok` false and a message in `error`; damaged blocks
    // do not clear `ok` but are listed in `problems`.
    Reading(const QString& text, const QString& model) {
        const JsonUtil::Parsed parsed = JsonUtil::parse(text);
        if (!parsed.ok()) {
            error = parsed.error;
            return;
        }
        ok = program.readJSON(parsed.value, &error);
        if (ok) problems = program.instantiateFromJSON(Specs::commandsFor(model));
    }
    // Removes the blocks that instantiateFromJSON built. Tests that fill a bare ProgramObj with
    // blocks call deleteScripts themselves.
    ~Reading() { program.deleteScripts(); }
    // Uses the formatted layout, so the result can be compared byte for byte with the text that
    // was read.
    QString written() const { return JsonUtil::stringify(program); }
};

// One script of a program: its entry list, written as a one-line value.
std::string stackOf(const QString& text, const QString& model) {
    Reading r(text, model);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    // first() needs a script to be there, so a missing one gives a marker that shows up in the
    // comparison.
    if (r.program.scripts.isEmpty()) return "(no script)";
    // Without formatting the entry stays on one line however many elements it has, so the tables
    // of cases can hold it as one short text.
    return JsonUtil::stringify(BlockIO::stackToArray(r.program.scripts.first()), false).toStdString();
}

// The one arg() call replaces only the template's own %1, so a "%n" or "%s" inside the stack text
// comes through untouched.
QString projectWith(const QString& stack) {
    return QStringLiteral("{\"objName\": \"p\", \"scripts\": [[0, 0, %1]]}").arg(stack);
}

// A program that uses every block of a model's table that the palette or an earlier project
// may hold: each row once, with reporters and Boolean reporters in slots and C blocks holding
// stacks, plus variables of every kind, a procedure and its call.
void buildEveryBlock(ProgramObj& program, const QString& model) {
    const QList<BlockSpec>& table = Specs::commandsFor(model);
    // Both pointers point into the table. They supply the reporters for fillSlots, so the table
    // needs a Boolean row and a reporter row with an op wherever a block has a slot for one.
    const BlockSpec* firstBoolean = nullptr;
    const BlockSpec* firstReporter = nullptr;
    for (const BlockSpec& row : table) {
        if (!firstBoolean && row.type == "b") firstBoolean = &row;
        if (!firstReporter && row.type == "r" && !row.op.isEmpty()) firstReporter = &row;
    }
    auto block = [&](const BlockSpec& row) { return new Block(row, Specs::blockColor(row.category)); };
    auto fillSlots = [&](Block* b) {
        // The loop runs over its own copy of the arguments, because setArg changes those of the
        // block.
        const QList<Block::Arg> args = b->args();
        for (int i = 0; i < args.size(); ++i) {
            BlockArg* slot = args[i].slot;
            if (!slot) continue;
            // Boolean slots get a Boolean reporter. Number slots get a reporter at odd positions
            // only: with numbers at 0 and 1, the first takes the text "-1.5e3" and the second a
            // reporter. The nested reporters are not filled in turn, so nesting ends after one
            // level.
            if (slot->type == "b") b->setArg(i, block(*firstBoolean));
            else if (slot->type == "n" && i % 2 == 1) b->setArg(i, block(*firstReporter));
            else if (slot->hasInput()) b->setArg(i, QStringLiteral("-1.5e3"));
        }
    };
    int k = 0;
    for (const BlockSpec& row : table) {
        // A "stopAll" block is read back as "stopScripts", so its text would not survive the round
        // trip; it has its own test below. Separators are rows without a block.
        if (row.isSeparator() || row.category == Specs::obsoleteCategory || row.op == "stopAll") continue;
        Block* b = block(row);
        fillSlots(b);
        Block* top = nullptr;
        if (row.type == "h") {
            top = b;
        } else if (row.type == "r" || row.type == "b") {
            // A reporter is a value and not a step of a stack, so it is put into the second slot
            // of a "set" block under a hat.
            auto* set = new Block(QStringLiteral("set %m.var to %s"), " ", Specs::variableColor, Specs::SET_VAR);
            set->setArg(0, QStringLiteral("Variable1"));
            set->setArg(1, b);
            top = chain({make(model, "whenGreenFlag"), set});
        } else {
            // The mouth gets two blocks, so the nested stack is a real chain, and its last block
            // has an empty mouth of its own.
            if (b->canHaveSubstack1()) b->insertBlockSub1(chain({make(model, "wait:elapsed:from:"), make(model, "doForever")}));
            top = chain({make(model, "whenGreenFlag"), b});
        }
        // Every script gets its own place: the first stands at 40, 30.25 and the third at 60,
        // 44.25. Quarters are exact in binary, so y is written with few digits.
        program.scripts << place(top, 40 + 10 * k, 30.25 + 7 * k);
        ++k;
    }
    // An if-else with both mouths empty, and a loose stack without a hat.
    program.scripts << place(make(model, "doIfElse"), -5, 0);
    auto* readVar = new Block(QStringLiteral("Variable2"), "r", Specs::variableColor, Specs::GET_VAR);
    Block* wait = make(model, "wait:elapsed:from:");
    wait->setArg(0, readVar);
    // These positions are written with an exponent, as "1e+21" and "1e-7", so a script's place is
    // tried in that number form too.
    program.scripts << place(wait, 1e21, 1e-7);

    // A procedure with a number and a Boolean parameter, and a call of it.
    auto* def = new Block(QStringLiteral("jump %n %b"), "p", Specs::procedureColor, Specs::PROCEDURE_DEF);
    def->parameterNames = QStringList{"height", "twice"};
    // One default for each parameter, in the order of the names: 1 for "height" and false for
    // "twice".
    def->defaultArgValues = QVariantList{1.0, false};
    def->warpProcFlag = true;
    // The constructor saw the spec before the names and defaults were there, so it is set once
    // more after them.
    def->setSpec(QStringLiteral("jump %n %b"));
    Block* body = make(model, "wait:elapsed:from:");
    body->setArg(0, new Block(QStringLiteral("height"), "r", Specs::parameterColor, Specs::GET_PARAM));
    def->insertBlock(body);
    program.scripts << place(def, 300, 30);
    auto* call = new Block(QStringLiteral("jump %n %b"), "", Specs::procedureColor, Specs::CALL);
    // Only the number is given; the Boolean slot stays empty, so a call with an open slot is
    // covered as well.
    call->setArg(0, QStringLiteral("3"));
    program.scripts << place(chain({make(model, "whenGreenFlag"), call}), 300, 200);

    // The four values cover a number, a text with quotes, a Boolean, and a sum that needs 17
    // digits, 0.30000000000000004, to read back exactly.
    program.addVariable("Variable1", 0.0);
    program.addVariable("Variable2", QStringLiteral("a \"text\""));
    program.addVariable("flag", true);
    program.addVariable("ratio", 0.1 + 0.2);
    program.objName = QStringLiteral("every block of ") + model;
}

}  // namespace

// The same text as in the writer's test, this time from real blocks. No value is set here: "10",
// "forward", "200" and "1" come with the blocks from their rows in the table.
TEST(ProjectFormatTest, TheRepeatExampleOfRealBlocksIsSixLines) {
    ProgramObj program;
    Block* repeat = make("Tarvik", "doRepeat");
    Block* move = make("Tarvik", "movingDirection");
    // The stack for the mouth is linked first and then inserted by its top block, which brings the
    // rest along.
    move->insertBlock(make("Tarvik", "wait:elapsed:from:"));
    repeat->insertBlockSub1(move);
    program.scripts << place(chain({make("Tarvik", "whenGreenFlag"), repeat}), 40, 30);
    EXPECT_EQ(JsonUtil::stringify(program).toStdString(),
              "{\n"
              "\t\"objName\": \"unnamed\",\n"
              "\t\"scripts\": [[40,\n"
              "\t\t\t30,\n"
              "\t\t\t[[\"whenGreenFlag\"], [\"doRepeat\", \"10\", [[\"movingDirection\", \"forward\", \"200\"], "
              "[\"wait:elapsed:from:\", \"1\"]]]]]]\n"
              "}");
    program.deleteScripts();
}

TEST(ProjectFormatTest, VariablesAreObjectsInTheirOrderAndAnEmptyProgramHasOnlyItsName) {
    ProgramObj program;
    // With no variables and no scripts both keys are left out, so the name is the only line
    // between the braces.
    EXPECT_EQ(JsonUtil::stringify(program).toStdString(), "{\n\t\"objName\": \"unnamed\"\n}");
    program.addVariable("b", QStringLiteral("x"));
    program.addVariable("a", 0.0);
    // An invalid QVariant means no value; the variable is still written, with null.
    program.addVariable("none", QVariant());
    EXPECT_EQ(JsonUtil::stringify(program).toStdString(),
              "{\n"
              "\t\"objName\": \"unnamed\",\n"
              "\t\"variables\": [{\n"
              "\t\t\t\"name\": \"b\",\n"
              "\t\t\t\"value\": \"x\",\n"
              "\t\t\t\"isPersistent\": false\n"
              "\t\t},\n"
              "\t\t{\n"
              "\t\t\t\"name\": \"a\",\n"
              "\t\t\t\"value\": 0,\n"
              "\t\t\t\"isPersistent\": false\n"
              "\t\t},\n"
              "\t\t{\n"
              "\t\t\t\"name\": \"none\",\n"
              "\t\t\t\"value\": null,\n"
              "\t\t\t\"isPersistent\": false\n"
              "\t\t}]\n"
              "}");
}

TEST(ProjectFormatTest, EveryModelsProgramsReadBackToTheSameText) {
    for (const QString model : {"Tarvik", "Pimlo", "Quillet"}) {
        SCOPED_TRACE(model.toStdString());
        ProgramObj program;
        buildEveryBlock(program, model);
        // This first text is the measure for everything after it: the program is read from it and
        // must write exactly the same again.
        const QString text = JsonUtil::stringify(program);
        Reading again(text, model);
        ASSERT_TRUE(again.ok) << again.error.toStdString();
        // Any message would mean that an entry was not built as it stood, even if the texts
        // happened to agree.
        EXPECT_EQ(again.problems, QStringList());
        EXPECT_EQ(again.program.objName, program.objName);
        // The counts of scripts and blocks look at the program that was built, not only at the
        // text it writes.
        EXPECT_EQ(again.program.scripts.size(), program.scripts.size());
        EXPECT_EQ(again.program.allBlocks().size(), program.allBlocks().size());
        EXPECT_EQ(again.written().toStdString(), text.toStdString());
        program.deleteScripts();
    }
}

TEST(ProjectFormatTest, ReadingPlacesScriptsAndBuildsSlotsMouthsAndSpecialBlocks) {
    // The elements after "doIfElse" are the condition, the first mouth and the second. The null is
    // an empty first mouth, and the stack after it must land in the second. The replace() gives
    // the script a place other than 0, 0.
    Reading r(projectWith(R"([["whenGreenFlag"], ["doIfElse", ["<", ["readVariable", "v"], 7], null, [["stopMove"]]],
                              ["call", "jump %n", ["getParam", "h", "r"]]])")
                  .replace("[[0, 0,", "[[12.5, -3,"),
              "Tarvik");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.program.scripts.size(), 1);
    Block* hat = r.program.scripts[0];
    EXPECT_EQ(hat->x, 12.5);
    EXPECT_EQ(hat->y, -3);
    Block* ifElse = hat->nextBlock();
    // The checks that follow go through this pointer, so a missing block has to end the test here;
    // the other ASSERTs on blocks do the same.
    ASSERT_TRUE(ifElse && ifElse->op == "doIfElse");
    EXPECT_EQ(ifElse->subStack1(), nullptr);
    ASSERT_TRUE(ifElse->subStack2());
    EXPECT_EQ(ifElse->subStack2()->op, "stopMove");
    Block* less = ifElse->args()[0].block;
    ASSERT_TRUE(less && less->op == "<");
    ASSERT_TRUE(less->args()[0].block);
    // A "readVariable" block carries the variable's name as its spec, just as the call further
    // down carries the procedure's.
    EXPECT_EQ(less->args()[0].block->spec, "v");
    EXPECT_EQ(less->argValue(1), "7");  // a number read into a text slot is its text
    Block* call = ifElse->nextBlock();
    ASSERT_TRUE(call && call->op == "call");
    EXPECT_EQ(call->spec, "jump %n");
    ASSERT_TRUE(call->args()[0].block);
    EXPECT_EQ(call->args()[0].block->op, "getParam");
}

// Entries of earlier forms and special entries become today's blocks; the table gives the
// entry as it is written afterwards.
TEST(ProjectFormatTest, EarlierAndSpecialFormsAreWrittenInTodaysForm) {
    const struct {
        const char* entry;
        const char* written;
    } cases[] = {
        {R"(["abs", 5])", R"([["computeFunction:of:", "abs", "5"]])"},
        {R"(["sqrt", ["readVariable", "v"]])", R"([["computeFunction:of:", "sqrt", ["readVariable", "v"]]])"},
        {R"(["doReturn"])", R"([["stopScripts", "this script"]])"},
        {R"(["stopAll"])", R"([["stopScripts", "all"]])"},
        {R"(["stopScripts", "other scripts"])", R"([["stopScripts", "other scripts in sprite"]])"},
        {R"(["showBackground:", "stage"])", R"([["startScene", "stage"]])"},
        {R"(["nextBackground"])", R"([["nextScene"]])"},
        {R"(["doForeverIf", ["ObstaclesFind"], [["stopMove"]]])",
         R"([["doForever", [["doIf", ["ObstaclesFind"], [["stopMove"]]]]]])"},
        {R"(["doForeverIf"])", R"([["doForever", [["doIf", false, null]]]])"},
        {R"(["changeVariable", "v", "setVar:to:", 5])", R"([["setVar:to:", "v", "5"]])"},
        {R"(["changeVariable", "v", "changeVar:by:", ["+", 1, 2]])", R"([["changeVar:by:", "v", ["+", "1", "2"]]])"},
        // Any name that ends with "-StartClicked" is the green flag; the bare word is a message.
        {R"(["EventHatMorph", "Old-StartClicked"])", R"([["whenGreenFlag"]])"},
        {R"(["EventHatMorph", "StartClicked"])", R"([["whenIReceive", "StartClicked"]])"},
        {R"(["EventHatMorph", "go"])", R"([["whenIReceive", "go"]])"},
        {R"(["MouseClickEventHatMorph"])", R"([["whenClicked"]])"},
        {R"(["KeyEventHatMorph", "space"])", R"([["whenKeyPressed", "space"]])"},
        // No model has these hats, so they read back as "undefined" blocks, which hold texts:
        // their values are texts from the first reading on.
        {R"(["EventHatMorph", null])", R"([["whenIReceive", ""]])"},
        {R"(["KeyEventHatMorph", 5])", R"([["whenKeyPressed", "5"]])"},
        {R"(["showBackground:", true])", R"([["startScene", "true"]])"},
        {R"(["\\\\", 7, 2])", R"([["%", "7", "2"]])"},
        {R"(["contentsOfList:", "my list"])", R"([["contentsOfList:", "my list"]])"},
        {R"(["procDef", "go %s", ["where"], [""]])", R"([["procDef", "go %s", ["where"], [""], false]])"},
        {R"(["getParam", "where"])", R"([["getParam", "where", "r"]])"},
        // Missing values: an empty text, an empty Boolean slot; values of other kinds kept.
        {R"(["movingDirection"])", R"([["movingDirection", null, ""]])"},
        {R"(["doIf"])", R"([["doIf", false, null]])"},
        {R"(["movingDirection", 1, true])", R"([["movingDirection", 1, "true"]])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // The entry is wrapped in brackets to make a stack of one block before it goes into the
        // project text.
        EXPECT_EQ(stackOf(projectWith(QStringLiteral("[%1]").arg(c.entry)), "Tarvik"), c.written);
        // Today's form must read back to itself, so a project that was converted once does not
        // change at later savings.
        EXPECT_EQ(stackOf(projectWith(QString::fromUtf8(c.written)), "Tarvik"), c.written);
    }
}

TEST(ProjectFormatTest, AStopAllBlockIsSavedOnceAsStopScriptsAndThenStaysSo) {
    ProgramObj program;
    // The block is made straight from the table, so the first text still has the old op; only
    // reading turns it into "stopScripts" with "all".
    program.scripts << place(chain({make("Pimlo", "whenGreenFlag"), make("Pimlo", "stopAll")}), 40, 30);
    const QString first = JsonUtil::stringify(program);
    program.deleteScripts();
    EXPECT_TRUE(first.contains(R"([["whenGreenFlag"], ["stopAll"]])")) << first.toStdString();
    Reading once(first, "Pimlo");
    const QString second = once.written();
    EXPECT_TRUE(second.contains(R"([["whenGreenFlag"], ["stopScripts", "all"]])")) << second.toStdString();
    // From the second text on nothing changes any more. The temporary Reading lives until the
    // comparison is done and then removes its blocks.
    EXPECT_EQ(Reading(second, "Pimlo").written(), second);
}

// Entries that cannot be built as they stand: the project still opens, the entry becomes an
// "undefined" block (an unknown op keeps its op and values), and a message names it.
TEST(ProjectFormatTest, DamagedEntriesBecomeUndefinedBlocksWithAMessage) {
    // An entry without a usable op is written as ["0"]. An unknown op keeps its name, with numbers
    // turned into texts: 5 becomes "5". Elements that the block cannot take are dropped or
    // replaced by an empty value, and `message` need only be part of the real message.
    const struct {
        const char* entry;
        const char* written;
        const char* message;
    } cases[] = {
        {R"(["fly", 5, "high", ["readVariable", "v"]])", R"([["fly", "5", "high", ["readVariable", "v"]]])",
         "script 1: an op this model does not know: \"fly\""},
        {R"(["isPickUp"])", R"([["isPickUp"]])", "an op this model does not know: \"isPickUp\""},  // a Quillet op
        {R"(5)", R"([["0"]])", "a block entry that is not a list: 5"},
        {R"("stopMove")", R"([["0"]])", "a block entry that is not a list: \"stopMove\""},
        {R"([])", R"([["0"]])", "a block entry without an op: []"},
        {R"([7, "x"])", R"([["0"]])", "a block entry without an op: [7, \"x\"]"},
        {R"(["readVariable"])", R"([["0"]])", "a \"readVariable\" entry of the wrong shape"},
        {R"(["procDef", 1])", R"([["0"]])", "a \"procDef\" entry of the wrong shape"},
        {R"(["call"])", R"([["0"]])", "a procedure call without a name"},
        {R"(["stopMove", [["stopMove"]]])", R"([["stopMove"]])", "\"stopMove\" takes no element 1"},
        {R"(["doRepeat", "3", "body"])", R"([["doRepeat", "3", null]])", "a substack of \"doRepeat\" that is not a list"},
        {R"(["wait:elapsed:from:", {"a": 1}])", R"([["wait:elapsed:from:", ""]])", "an object where a value"},
        {R"(["wait:elapsed:from:", [1]])", R"([["wait:elapsed:from:", ["0"]]])", "a block entry without an op: [1]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        Reading r(projectWith(QStringLiteral("[%1]").arg(c.entry)), "Tarvik");
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        // Exactly one message for each damaged entry: none would hide the damage, and more would
        // report it twice.
        ASSERT_EQ(r.problems.size(), 1) << r.problems.join('\n').toStdString();
        EXPECT_TRUE(r.problems[0].contains(QString::fromUtf8(c.message))) << r.problems[0].toStdString();
        // value(0) gives null when there is no script, where first() would need one.
        EXPECT_EQ(JsonUtil::stringify(BlockIO::stackToArray(r.program.scripts.value(0)), false).toStdString(), c.written);
        // The written form reads back to itself.
        const QString once = r.written();
        EXPECT_EQ(Reading(once, "Tarvik").written(), once);
    }
}

// Values that are no project leave the program as it was, with a message.
TEST(ProjectFormatTest, TextsThatAreNoProjectAreRefused) {
    // The faults run from the outside in: the kind of the whole value, the name, the variables,
    // then the scripts. Messages count from 1, so in the case with two scripts the second is named
    // "script 2".
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"([1, 2])", "not an object"},
        {R"("project")", "not an object"},
        {R"({})", "no \"objName\""},
        {R"({"objName": 5})", "no \"objName\""},
        {R"({"objName": "a", "variables": {}})", "\"variables\" is not a list"},
        {R"({"objName": "a", "variables": [{"value": 1}]})", "variable 1 is not an object"},
        {R"({"objName": "a", "variables": ["v"]})", "variable 1 is not an object"},
        {R"({"objName": "a", "scripts": "none"})", "\"scripts\" is not a list"},
        {R"({"objName": "a", "scripts": [[0, 0, []], [1, 2]]})", "script 2 is not a list of x, y and a stack"},
        {R"({"objName": "a", "scripts": [["0", 0, []]]})", "script 1 is not"},
        {R"({"objName": "a", "scripts": [[0, 0, {}]]})", "script 1 is not"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ProgramObj program;
        // The name and variable are set beforehand so that a reading that stops halfway would
        // show. Several cases have a good "objName" and fail only later, and even then "a" must
        // not replace "kept".
        program.objName = "kept";
        program.addVariable("kept", 1.0);
        QString error;
        // The text itself must be sound JSON, so that the refusal comes from readJSON and not from
        // the parser.
        ASSERT_TRUE(JsonUtil::parse(c.text).ok());
        EXPECT_FALSE(program.readJSON(JsonUtil::parse(c.text).value, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << error.toStdString();
        EXPECT_EQ(program.objName, "kept");
        EXPECT_EQ(program.varNames(), QStringList{"kept"});
    }
}

TEST(ProjectFormatTest, ReadingReplacesTheVariablesAndAVariableWithoutValueHasNone) {
    ProgramObj program;
    program.addVariable("Variable1", 99.0);
    // The variables are replaced and not merged: the old 99 gives way to 3, and two variables
    // remain.
    ASSERT_TRUE(program.readJSON(JsonUtil::parse(R"({"objName": "B", "variables": [{"name": "Variable1", "value": 3},
                                                     {"name": "v"}]})")
                                     .value));
    ASSERT_EQ(program.variables().size(), 2u);
    EXPECT_EQ(program.lookupVar("Variable1")->value, QVariant(3.0));
    // A missing "value" leaves an invalid QVariant, the same state that is written as null.
    EXPECT_FALSE(program.lookupVar("v")->value.isValid());
    EXPECT_EQ(program.objName, "B");
}

// Texts of every awkward kind reach the blocks and the variables and come back unchanged.
TEST(ProjectFormatTest, AwkwardTextsComeBackUnchanged) {
    const QString awkward = QStringLiteral("quote \" apostrophe ' backslash \\ slash / line\nbreak\ttab\r ü 中文 😀");
    const QString longName = QStringLiteral("n").repeated(10000);
    for (const QString& name : {awkward, longName}) {
        ProgramObj program;
        program.objName = name;
        // The same text is used as project name, variable name, variable value and both arguments,
        // so each place where a project holds text is tried with it.
        program.addVariable(name, name);
        auto* set = new Block(QStringLiteral("set %m.var to %s"), " ", Specs::variableColor, Specs::SET_VAR);
        set->setArg(0, name);
        set->setArg(1, name);
        program.scripts << place(chain({make("Tarvik", "whenGreenFlag"), set}), 40, 30);
        const QString text = JsonUtil::stringify(program);
        // The text is complete by now, so the first program's blocks can go before the second is
        // read.
        program.deleteScripts();
        Reading again(text, "Tarvik");
        ASSERT_TRUE(again.ok);
        EXPECT_EQ(again.program.objName, name);
        EXPECT_EQ(again.program.lookupVar(name)->value, QVariant(name));
        Block* readSet = again.program.scripts[0]->nextBlock();
        // The comparison is between QVariants, so the argument must come back as a text and not
        // merely look the same.
        EXPECT_EQ(readSet->argValue(0), QVariant(name));
        EXPECT_EQ(readSet->argValue(1), QVariant(name));
        EXPECT_EQ(again.written(), text);
    }
}

// A stack is a chain as deep as it is long: reading, numbering, writing and deleting one of
// 200,000 blocks must not recurse down it.
TEST(ProjectFormatTest, AVeryLongStackOpensWritesAndGoesWithoutExhaustingTheStack) {
    constexpr int kBlocks = 200000;
    QString stack = QStringLiteral(R"([["whenGreenFlag"])");
    // One repeated entry, with its comma and space, is 14 characters long, so the buffer is sized
    // once for the whole loop.
    stack.reserve(kBlocks * 14);
    for (int i = 0; i < kBlocks; ++i) stack += QStringLiteral(R"(, ["stopMove"])");
    stack += QLatin1Char(']');
    // Held by pointer so that the delete at the end is a step of the test: it runs deleteScripts
    // over the whole chain.
    auto* r = new Reading(projectWith(stack), "Tarvik");
    ASSERT_TRUE(r->ok);
    r->program.numberBlocks();
    // Numbering starts with 1 at the hat, so the last of the 200,000 blocks below it has the
    // number 200,001.
    EXPECT_EQ(r->program.scripts[0]->bottomBlock()->ID, quint32(kBlocks + 1));
    // Every block must be in the written text; a writer that stopped at some depth would give a
    // lower count.
    EXPECT_EQ(r->written().count(QLatin1String("stopMove")), kBlocks);
    delete r;
}
