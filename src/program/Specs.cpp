/*
 * Builds the block tables of the three models and answers lookups by op, category and icon name.
 * Each table is joined from groups of rows, some shared by all models and some its own, on the
 * first call of its function, and then kept for the life of the program. commandsFor() picks a
 * table by model name, and specForOp() searches the one it is given from the top. Row order
 * therefore matters twice: it is the order of the table, and it decides which of two rows with the
 * same op is found.
 */
#include "program/Specs.h"

#include <QHash>

#include "base/GlobalState.h"

namespace {
QVariant value(const char* text) { return QString::fromUtf8(text); }
// Only texts and whole numbers have an overload. A fractional default such as 1.5 would be
// converted to int and arrive as 1.0, so it needs an overload of its own.
QVariant value(int number) { return double(number); }

// Defaults as the tables give them: texts stay texts ("90"), numbers become doubles.
template <class... A>
QVariantList defaults(A... a) {
    // The order of the arguments is kept: defaults("left", 255, 0, 0) gives the text "left" and
    // the doubles 255, 0 and 0.
    return QVariantList{value(a)...};
}

// Rows without slots, and rows whose slots get no default here, leave out `args` and carry an
// empty list.
BlockSpec row(const char* spec, const char* type, int category, const char* op, QVariantList args = {}) {
    return BlockSpec{QString::fromUtf8(spec), QString::fromUtf8(type), category, QString::fromUtf8(op), std::move(args)};
}

// One value copied into the tables wherever a gap belongs. It is set up with this unit's other
// globals, so a table must not be asked for while another unit's globals are still being
// initialised.
const BlockSpec kSeparator = BlockSpec::separator();

// Goes first in every model's table and holds the only row of category 1.
QList<BlockSpec> greenFlagRows() { return {row("when @greenFlag clicked", "h", 1, "whenGreenFlag")}; }

// Defaults stand in slot order, one for each slot of the text: "set %m.lamp light RGB color: R %n
// G %n B %n" has four slots and takes "left", 255, 0, 0. A menu slot (%m) takes a text even where
// it shows a number, so the beats default is "1", while the seconds of the next row, a %n slot,
// default to the number 1.
QList<BlockSpec> pimloRows() {
    return {
        row("Move %m.direction", " ", 2, "movingDirection", defaults("forward")),
        row("Set the %m.wheel wheel %m.reversal rotation", " ", 2, "wheelRotation", defaults("left", "clockwise")),
        row("Set the %m.wheel wheel speed to %m.speedLevel", " ", 2, "wheelSpeedLevel", defaults("left", "high")),
        row("Set the %m.wheel wheel speed to %n", " ", 2, "wheelSpeedNumber", defaults("left", 100)),
        row("Set the Left wheel %m.reversal rotation,Right wheel %m.reversal rotation", " ", 2, "allWheelRotate",
            defaults("clockwise", "clockwise")),
        row("Set the Left wheel to speed %m.speedLevel ,Right wheel speed to %m.speedLevel", " ", 2, "allWheelSpeedLevel",
            defaults("high", "high")),
        row("Set the Left wheel speed to %n ,Right wheel speed to %n", " ", 2, "allWheelSpeedNumber", defaults(100, 100)),
        row("%m.wheel wheel stop rotation", " ", 2, "wheelStop", defaults("left")),
        row("Buzzer play note %m.note for %m.beats beats", " ", 3, "playNoteForBeats:", defaults("Do", "1")),
        row("Buzzer play note %m.note for %n sec", " ", 3, "playNoteForSec:", defaults("Do", 1)),
        row("Buzzer play frequency %n for %n sec", " ", 3, "playFrequencyForSec", defaults(0, 1)),
        row("Turn off the Buzzer", " ", 3, "TurnOffSound"),
        kSeparator,
        row("%m.lamp light show color to %m.rgbColor", " ", 3, "showLight:color:", defaults("left", "red")),
        row("%m.lamp light show color %m.rgbColor for %n sec", " ", 3, "showLight:color:ForSec:", defaults("left", "red", 1)),
        row("set %m.lamp light RGB color: R %n G %n B %n", " ", 3, "setRGB:color:", defaults("left", 255, 0, 0)),
        row("set %m.lamp light RGB color: R %n G %n B %n for %n sec", " ", 3, "setRGB:colorForSec",
            defaults("left", 255, 0, 0, 1)),
        row("Left light show color %m.rgbColor ,right light show color %m.rgbColor", " ", 3, "showAllLightByColor",
            defaults("red", "red")),
        row("All RGB lights off", " ", 3, "RGBLightOff"),
    };
}

// Some ops also occur in pimloRows() with other slots: "movingDirection" has a direction and a
// speed here, but only a direction there. An op therefore has to be looked up in the table of the
// model the project belongs to.
QList<BlockSpec> tarvikRows() {
    return {
        row("Move %m.direction ,speed %n", " ", 2, "movingDirection", defaults("forward", 200)),
        row("Move %m.direction ,speed %n ,for %n sec", " ", 2, "movingDirectionForSec", defaults("forward", 200, 1)),
        row("motor %m.motor rotate at speed %n", " ", 2, "motorRotateAtSpeed", defaults("left", 200)),
        row("motor %m.motor rotates %m.reversal at speed %n", " ", 2, "motorRotateAtSpeedByDir",
            defaults("left", "clockwise", 200)),
        row("Servo angle %m.angle degrees", " ", 2, "ServoAngle", defaults("90")),
        row("Stop move", " ", 2, "stopMove"),
        row("motor %m.motor stop rotate", " ", 2, "wheelStop", defaults("left")),
    };
}

// The light ops leave out the lamp slot that pimloRows() gives them: "setRGB:color:" takes three
// numbers here, and a lamp and three numbers there. Changing the slots of one model's row does not
// carry over to the other.
QList<BlockSpec> quilletRows() {
    return {
        row("%m.direction , speed %m.speedLevel ,for %n sec", " ", 2, "moveForSec", defaults("forward", "medium", 1)),
        row("%m.direction , speed %m.speedLevel", " ", 2, "move", defaults("forward", "medium")),
        row("Set the Left wheel to speed %m.speedLevel ,Right wheel speed to %m.speedLevel", " ", 2, "allWheelSpeedLevel",
            defaults("medium", "medium")),
        row("stop move", " ", 2, "stopMove"),
        row("Dc motor %m.motor rotates at speed %m.speedLevel", " ", 2, "wheelSpeedLevel", defaults("M1", "fast")),
        row("lights up color %m.rgbColor %n secs", " ", 3, "showLight:color:ForSec:", defaults("red", 1)),
        row("lights up red %n green %n blue %n", " ", 3, "setRGB:color:", defaults(255, 0, 0)),
        row("turn off the lights", " ", 3, "turnOffLight"),
    };
}

// Both "if %b then" rows have the same text, and only the type ("c" or "e") and the op tell them
// apart, so the text cannot serve as a key. The separator at the end divides this group from the
// sensing rows that joined() puts after it.
QList<BlockSpec> controlRows() {
    return {
        row("wait %n secs", " ", 4, "wait:elapsed:from:", defaults(1)),
        kSeparator,
        row("repeat %n", "c", 4, "doRepeat", defaults(10)),
        row("forever", "cf", 4, "doForever"),
        kSeparator,
        row("if %b then", "c", 4, "doIf"),
        row("if %b then", "e", 4, "doIfElse"),
        row("wait until %b", " ", 4, "doWaitUntil"),
        row("repeat until %b", "c", 4, "doUntil"),
        kSeparator,
        row("stop all scripts", "f", 4, "stopAll"),
        kSeparator,
    };
}

// Left and right are two ops without slots here, where tarvikSensingRows() has the single op
// "TrackingFind" with a menu slot for the side.
QList<BlockSpec> pimloSensingRows() {
    return {
        row("Have detected obstacles ahead?", "b", 5, "ObstaclesFind"),
        row("The left tracking module detected a black line?", "b", 5, "LeftTrackingFind"),
        row("The right tracking module detected a black line?", "b", 5, "RightTrackingFind"),
    };
}

QList<BlockSpec> tarvikSensingRows() {
    return {
        row("Have detected obstacles ahead?", "b", 5, "ObstaclesFind"),
        row("The %m.infrared tracking module detected a black line?", "b", 5, "TrackingFind", defaults("left")),
        row("Value of ultrasonic sensor", "r", 5, "ValueOfUltrasonic"),
    };
}

// Only "ObstaclesFind" is shared with the other two sensing groups, and its text differs from
// theirs.
QList<BlockSpec> quilletSensingRows() {
    return {
        row("obstacle ahead?", "b", 5, "ObstaclesFind"),
        row("distance to obstacle", "r", 5, "DisToObs"),
        row("quillet is picked up", "b", 5, "isPickUp"),
        row("black line detected", "b", 5, "DetectedLine"),
    };
}

// Unlike controlRows(), this group ends without a separator, so the variable rows follow it
// directly. The rows made of %b slots carry no defaults.
QList<BlockSpec> mathRows() {
    return {
        row("%n + %n", "r", 6, "+", defaults("", "")),
        row("%n - %n", "r", 6, "-", defaults("", "")),
        row("%n * %n", "r", 6, "*", defaults("", "")),
        row("%n / %n", "r", 6, "/", defaults("", "")),
        kSeparator,
        row("pick random %n to %n", "r", 6, "randomFrom:to:", defaults(1, 10)),
        kSeparator,
        row("%s < %s", "b", 6, "<", defaults("", "")),
        row("%s = %s", "b", 6, "=", defaults("", "")),
        row("%s > %s", "b", 6, ">", defaults("", "")),
        kSeparator,
        row("%b and %b", "b", 6, "&"),
        row("%b or %b", "b", 6, "|"),
        row("not %b", "b", 6, "not"),
        kSeparator,
        row("%n mod %n", "r", 6, "%", defaults("", "")),
        row("round %n", "r", 6, "rounded", defaults("")),
        kSeparator,
        row("%m.mathOp of %n", "r", 6, "computeFunction:of:", defaults("sqrt", 9)),
    };
}

// "set" has no defaults: its text slot keeps the content a new slot starts with.
QList<BlockSpec> variableRows() {
    return {
        row("set %m.var to %s", " ", 7, "setVar:to:"),
        row("change %m.var by %n", " ", 7, "changeVar:by:"),
    };
}

// Ops of earlier forms: never offered, still valid when a project holds them. "stop all" and
// the first "COUNT" row stand behind earlier rows with the same op, which lookups find first.
QList<BlockSpec> hiddenRows() {
    // Categories 98 and 99 are not in categories(), so blockColor() gives unknownCategoryColor for
    // these rows and nameForCategory() gives "Unknown".
    return {
        row("abs %n", "r", 98, "abs"),
        row("sqrt %n", "r", 98, "sqrt"),
        row("stop script", "f", 98, "doReturn"),
        row("stop all", "f", 98, "stopAll"),
        row("forever if %b", "cf", 98, "doForeverIf"),
        row("noop", "r", 99, "COUNT"),
        row("counter", "r", 99, "COUNT"),
        row("clear counter", " ", 99, "CLR_COUNT"),
        row("incr counter", " ", 99, "INCR_COUNT"),
        row("for each %m.varName in %s", "c", 99, "doForLoop", defaults("v", 10)),
        row("while %b", "c", 99, "doWhile"),
        row("all at once", "c", 99, "warpSpeed"),
    };
}

QList<BlockSpec> joined(std::initializer_list<QList<BlockSpec>> groups) {
    QList<BlockSpec> all;
    // Groups are appended as given, so a row in an earlier group wins in specForOp() over a later
    // one with the same op. That is why hiddenRows() goes last.
    for (const auto& g : groups) all += g;
    return all;
}

// A category ID with the offset of 100 that some callers add.
int reduced(int categoryID) { return categoryID > 100 ? categoryID - 100 : categoryID; }

// The pointer leads into the static table of categories() and stays valid; null means there is no
// such id.
const CategoryEntry* categoryById(int id) {
    for (const CategoryEntry& c : Specs::categories())
        if (c.id == id) return &c;
    return nullptr;
}

// Icon names and the sheet symbols that draw them.
const QHash<QString, QString>& iconSymbols() {
    static const QHash<QString, QString> symbols{
        {QStringLiteral("greenFlag"), QStringLiteral("BlockIconGreenFlag")},
        {QStringLiteral("stop"), QStringLiteral("BlockIconStop")},
        {QStringLiteral("turnLeft"), QStringLiteral("BlockIconTurnLeft")},
        {QStringLiteral("turnRight"), QStringLiteral("BlockIconTurnRight")},
    };
    return symbols;
}
}  // namespace

const QList<CategoryEntry>& Specs::categories() {
    // Built on the first call and not changed afterwards, which lets categoryById() hand out
    // pointers into it.
    static const QList<CategoryEntry> table{
        {0, QStringLiteral("undefined"), 0xD42828}, {1, QStringLiteral("Events"), 0x006666},
        {2, QStringLiteral("Motion"), 0xF6AA4F},    {3, QStringLiteral("Voice&Light"), 0xDFCA57},
        {4, QStringLiteral("Control"), 0x73BE6A},   {5, QStringLiteral("Sensing"), 0x4B9FCE},
        {6, QStringLiteral("Math"), 0x3F5482},      {7, QStringLiteral("Variate"), 0x666697},
    };
    return table;
}

const QList<BlockSpec>& Specs::commands_pimlo() {
    static const QList<BlockSpec> table =
        joined({greenFlagRows(), pimloRows(), controlRows(), pimloSensingRows(), mathRows(), variableRows(), hiddenRows()});
    return table;
}

const QList<BlockSpec>& Specs::commands_Tarvik() {
    static const QList<BlockSpec> table =
        joined({greenFlagRows(), tarvikRows(), controlRows(), tarvikSensingRows(), mathRows(), variableRows(), hiddenRows()});
    return table;
}

const QList<BlockSpec>& Specs::commands_quillet() {
    // hiddenRows() is not joined here, so an op such as "doWhile", valid in the other two tables,
    // is not found in this one.
    static const QList<BlockSpec> table =
        joined({greenFlagRows(), quilletRows(), controlRows(), quilletSensingRows(), mathRows(), variableRows()});
    return table;
}

const QList<BlockSpec>& Specs::commandsFor(const QString& model) {
    if (model == GlobalState::tarvik) return commands_Tarvik();
    if (model == GlobalState::pimlo) return commands_pimlo();
    if (model == GlobalState::Quillet) return commands_quillet();
    // An unknown model gets an empty table, in which specForOp() finds nothing. It is static
    // because a reference to it is returned.
    static const QList<BlockSpec> none;
    return none;
}

// The model is read on each call. A reference kept from before a change of model still leads to
// the earlier model's table.
const QList<BlockSpec>& Specs::currentCommands() { return commandsFor(GlobalState::currentDevive); }

// The result points into `table`, so the table must outlive it; null means no row has this op.
// With "stopAll" in a table that has both rows, the search ends at "stop all scripts" and does not
// reach "stop all".
const BlockSpec* Specs::specForOp(const QList<BlockSpec>& table, const QString& op) {
    for (const BlockSpec& spec : table)
        if (!spec.isSeparator() && spec.op == op) return &spec;
    return nullptr;
}

int Specs::blockColor(int categoryID) {
    // Only ids above 100 are reduced: 105 is looked up as 5, while 100 stays 100, matches no
    // category and gets the fallback color.
    const CategoryEntry* c = categoryById(reduced(categoryID));
    return c ? c->color : unknownCategoryColor;
}

CategoryEntry Specs::entryForCategory(const QString& name) {
    // Names are compared exactly, case included. A name not in the table gets an entry made on the
    // spot, hence the return by value. It carries id 1, the id of "Events", so the id alone does
    // not tell the two apart.
    for (const CategoryEntry& c : categories())
        if (c.name == name) return c;
    return CategoryEntry{1, name, madeUpCategoryColor};
}

QString Specs::nameForCategory(int categoryID) {
    // Takes ids with or without the offset: 7 and 107 both give "Variate".
    const CategoryEntry* c = categoryById(reduced(categoryID));
    return c ? c->name : QStringLiteral("Unknown");
}

bool Specs::hasIcon(const QString& name) { return iconSymbols().contains(name); }

// A name without a symbol gives an empty string; hasIcon() tells beforehand whether there is one.
QString Specs::iconSymbol(const QString& name) { return iconSymbols().value(name); }
