// Each model's encoder table, row by row: the message every robot block turns into, with the
// menu codes, the number conversions and the run-start and stop texts.
#include <QSet>
#include <gtest/gtest.h>
#include <limits>

#include "protocol/EncoderArgList.h"
#include "protocol/PrimObjectFactor.h"

namespace {
// A typed slot or menu item holds text; a reporter hands over a number, text or Boolean.
QVariant t(const char* text) { return QString::fromUtf8(text); }

// One block and its message: the arguments stand in slot order, and the serial is the one passed
// to the encoder.
struct Row {
    const char* op;
    QVariantList args;
    quint32 serial;
    const char* message;
};

// Every case's message, and that the cases between them reach every row of the table.
void expectTable(const QString& model, const std::vector<Row>& rows) {
    // Stops here for a model without a table, as the rest of the function uses it.
    const auto table = PrimObjectFactor::forModel(model);
    ASSERT_TRUE(table);
    QSet<QString> covered;
    for (const Row& r : rows) {
        const EncoderArgList block(QString::fromUtf8(r.op), r.args);
        // Checked apart from the message, because an unknown op gives an empty text and not an
        // error.
        EXPECT_TRUE(table->cheakOpExist(block.op())) << r.op;
        EXPECT_EQ(table->creatObj(block, r.serial).toStdString(), r.message) << r.op;
        covered << block.op();
    }
    // The set has no fixed order, so the ops are sorted to compare with the table's own list. Both
    // directions count: a new table row without a case here fails the test too.
    QStringList ops(covered.begin(), covered.end());
    ops.sort();
    EXPECT_EQ(ops, table->ops()) << "rows without a case, or cases without a row";
}

// Stands for a reporter that hands over a number that is not one.
const double noNumber = std::numeric_limits<double>::quiet_NaN();
}  // namespace

// Directions are left 1, right 2, forward 3 and backward 4, and an unknown word such as "sideways"
// gives 0. Wheels are all 0, left 1 and right 2, but the tracking sensors count left 0, middle 1
// and right 2. A motor block without a direction slot sends 1, the same as clockwise. Stopping
// sends zeros after the wheel code.
TEST(EncoderTablesTest, Tarvik) {
    // Speeds and times become unsigned whole numbers: 99.9 gives 99, " 1e2 " gives 100, "0x10"
    // gives 16, true gives 1, and "abc", an empty text or a missing slot gives 0. -1 wraps to
    // 4294967295, which is 2^32 - 1. Times are cut as well, so half a second is sent as T 0. Only
    // the servo angle keeps its sign: -30.5 gives -30.
    expectTable("Tarvik", {
        {"ObstaclesFind", {}, 1, R"({"H":1,"N":21,"D1":1})"},
        {"TrackingFind", {t("left")}, 2, R"({"H":2,"N":22,"D1":0})"},
        {"TrackingFind", {t("middle")}, 2, R"({"H":2,"N":22,"D1":1})"},
        {"TrackingFind", {t("right")}, 2, R"({"H":2,"N":22,"D1":2})"},
        {"ValueOfUltrasonic", {}, 7, R"({"H":7,"N":21,"D1":2})"},
        {"movingDirection", {t("forward"), t("200")}, 3, R"({"H":3,"N":40,"D1":3,"D2":200})"},
        {"movingDirection", {t("backward"), t("abc")}, 3, R"({"H":3,"N":40,"D1":4,"D2":0})"},
        {"movingDirection", {t("to the right"), t("-1")}, 3, R"({"H":3,"N":40,"D1":2,"D2":4294967295})"},
        {"movingDirection", {t("to the left"), 99.9}, 3, R"({"H":3,"N":40,"D1":1,"D2":99})"},
        {"movingDirection", {t("sideways"), t(" 1e2 ")}, 3, R"({"H":3,"N":40,"D1":0,"D2":100})"},
        {"movingDirection", {t("forward")}, 3, R"({"H":3,"N":40,"D1":3,"D2":0})"},  // a slot missing
        {"movingDirectionForSec", {t("to the left"), t("150"), t("2.7")}, 4, R"({"H":4,"N":4,"D1":1,"D2":150,"T":2})"},
        {"movingDirectionForSec", {t("forward"), t("200"), t("1.5")}, 4, R"({"H":4,"N":4,"D1":3,"D2":200,"T":1})"},
        {"movingDirectionForSec", {t("backward"), t("200"), t("0.5")}, 4, R"({"H":4,"N":4,"D1":4,"D2":200,"T":0})"},
        {"movingDirectionForSec", {t("to the right"), t("0x10"), t("-1")}, 4,
         R"({"H":4,"N":4,"D1":2,"D2":16,"T":4294967295})"},
        {"motorRotateAtSpeed", {t("all"), t("80")}, 5, R"({"H":5,"N":1,"D1":0,"D2":1,"D3":80})"},
        {"motorRotateAtSpeed", {t("left"), t("")}, 5, R"({"H":5,"N":1,"D1":1,"D2":1,"D3":0})"},
        {"motorRotateAtSpeedByDir", {t("right"), t("anticlockwise"), t("100")}, 6, R"({"H":6,"N":1,"D1":2,"D2":2,"D3":100})"},
        {"motorRotateAtSpeedByDir", {t("left"), t("clockwise"), true}, 6, R"({"H":6,"N":1,"D1":1,"D2":1,"D3":1})"},
        {"ServoAngle", {t("90")}, 8, R"({"H":8,"N":6,"D1":90})"},
        {"ServoAngle", {t("180")}, 8, R"({"H":8,"N":6,"D1":180})"},
        {"ServoAngle", {-30.5}, 8, R"({"H":8,"N":6,"D1":-30})"},  // signed: a reporter's -30.5
        {"ServoAngle", {t("-1")}, 8, R"({"H":8,"N":6,"D1":-1})"},
        {"stopMove", {}, 9, R"({"H":9,"N":1,"D1":0,"D2":0,"D3":0})"},
        {"wheelStop", {t("left")}, 4294967295u, R"({"H":4294967295,"N":1,"D1":1,"D2":0,"D3":0})"},
        {"wheelStop", {t("all")}, 10, R"({"H":10,"N":1,"D1":0,"D2":0,"D3":0})"},
    });
}

// These messages are bracket texts and carry no serial, so the serials in the rows leave no trace.
// Directions differ from Tarvik: stop 0, forward 1, backward 2, left 3, right 4, with speed 130
// for turns and 200 otherwise; an unknown word gets the stop code. In MOVE, the second field is 0
// to stop, 1 or 2 to rotate and 3 to set a speed. "high" is 250 for one wheel but 255 in the block
// for both.
TEST(EncoderTablesTest, Pimlo) {
    // Notes become whole frequencies (1000.9 gives 1000), while their lengths stay real: "1/4"
    // gives 0.25, an empty text 0 and "abc" NaN. setRGB:color: passes its values on untouched, so
    // " 7 " keeps its spaces and an invalid value leaves empty brackets. The timed colour menu
    // cuts 1.5 seconds to 1, but setRGB:colorForSec keeps 1.5. Colours are looked up separately
    // for RGB and RGBS: purple is 139, 0, 255 in one and A020F0 in the other. An unknown colour
    // gives black in both.
    expectTable("Pimlo", {
        {"ObstaclesFind", {}, 1, "{OA[?]}"},
        {"LeftTrackingFind", {}, 2, "{LT[0][?]}"},
        {"RightTrackingFind", {}, 3, "{LT[1][?]}"},
        {"movingDirection", {t("stop")}, 4, "{TURN[0][200]}"},
        {"movingDirection", {t("forward")}, 4, "{TURN[1][200]}"},
        {"movingDirection", {t("backward")}, 4, "{TURN[2][200]}"},
        {"movingDirection", {t("to the left")}, 4, "{TURN[3][130]}"},
        {"movingDirection", {t("to the right")}, 4, "{TURN[4][130]}"},
        {"movingDirection", {t("up")}, 4, "{TURN[0][200]}"},
        {"wheelRotation", {t("left"), t("clockwise")}, 5, "{MOVE[1][1][300]}"},
        {"wheelRotation", {t("all"), t("anticlockwise")}, 5, "{MOVE[0][2][300]}"},
        {"wheelSpeedLevel", {t("right"), t("high")}, 6, "{MOVE[2][3][250]}"},
        {"wheelSpeedLevel", {t("left"), t("medium")}, 6, "{MOVE[1][3][175]}"},
        {"wheelSpeedLevel", {t("all"), t("low")}, 6, "{MOVE[0][3][100]}"},
        {"wheelSpeedNumber", {t("left"), t("100")}, 7, "{MOVE[1][3][100]}"},
        {"wheelSpeedNumber", {t("all"), t("2.9")}, 7, "{MOVE[0][3][2]}"},
        {"wheelSpeedNumber", {t("right"), t("-1")}, 7, "{MOVE[2][3][4294967295]}"},
        {"allWheelRotate", {t("clockwise"), t("anticlockwise")}, 8, "{MOVES[1][250][2][250]}"},
        {"allWheelSpeedLevel", {t("high"), t("low")}, 9, "{MOVES[3][255][3][100]}"},
        {"allWheelSpeedLevel", {t("medium"), t("high")}, 9, "{MOVES[3][175][3][255]}"},
        {"allWheelSpeedNumber", {t("100"), 55.5}, 10, "{MOVES[3][100][3][55]}"},
        {"allWheelSpeedNumber", {t("abc"), t("")}, 10, "{MOVES[3][0][3][0]}"},
        {"wheelStop", {t("right")}, 11, "{MOVE[2][0][300]}"},
        {"playNoteForBeats:", {t("La"), t("1/4")}, 12, "{BEEPS[440][0.25]}"},
        {"playNoteForBeats:", {t("Do"), t("1/8")}, 12, "{BEEPS[262][0.125]}"},
        {"playNoteForBeats:", {t("Re"), t("1/2")}, 12, "{BEEPS[294][0.5]}"},
        {"playNoteForBeats:", {t("Mi"), t("1")}, 12, "{BEEPS[330][1]}"},
        {"playNoteForBeats:", {t("Fa"), t("2")}, 12, "{BEEPS[349][2]}"},
        {"playNoteForSec:", {t("Sol"), t("1.5")}, 13, "{BEEPS[392][1.5]}"},
        {"playNoteForSec:", {t("Si"), t("abc")}, 13, "{BEEPS[494][NaN]}"},
        {"playNoteForSec:", {t("Si"), 1e-7}, 13, "{BEEPS[494][1e-7]}"},
        {"playFrequencyForSec", {t("1000.9"), t("0.25")}, 14, "{BEEPS[1000][0.25]}"},
        {"playFrequencyForSec", {t("0"), t("")}, 14, "{BEEPS[0][0]}"},
        {"TurnOffSound", {}, 15, "{BEEP[0]}"},
        {"showLight:color:", {t("left"), t("red")}, 16, "{RGB[255][0][0][1][0][0]}"},
        {"showLight:color:", {t("all"), t("orange")}, 16, "{RGB[255][165][0][0][0][0]}"},
        {"showLight:color:", {t("right"), t("yellow")}, 16, "{RGB[255][255][0][2][0][0]}"},
        {"showLight:color:", {t("left"), t("green")}, 16, "{RGB[0][255][0][1][0][0]}"},
        {"showLight:color:", {t("left"), t("blue")}, 16, "{RGB[0][0][255][1][0][0]}"},
        {"showLight:color:", {t("left"), t("purple")}, 16, "{RGB[139][0][255][1][0][0]}"},
        {"showLight:color:", {t("left"), t("pink")}, 16, "{RGB[0][0][0][1][0][0]}"},
        {"showLight:color:ForSec:", {t("left"), t("cyan"), t("1.5")}, 17, "{RGB[0][127][255][1][1][0]}"},
        {"setRGB:color:", {t("right"), t("255"), t("0"), t("0")}, 18, "{RGB[255][0][0][2][0][0]}"},
        {"setRGB:color:", {t("all"), t(" 7 "), 12.5, QVariant()}, 18, "{RGB[ 7 ][12.5][][0][0][0]}"},  // as given
        {"setRGB:colorForSec", {t("all"), t("10"), t("20"), t("30"), t("1.5")}, 19, "{RGB[10][20][30][0][1.5][0]}"},
        {"setRGB:colorForSec", {t("left"), t("1"), t("2"), t("3"), t("x")}, 19, "{RGB[1][2][3][1][NaN][0]}"},
        {"showAllLightByColor", {t("red"), t("purple")}, 20, "{RGBS[FF0000][0][A020F0][0]}"},
        {"showAllLightByColor", {t("orange"), t("yellow")}, 20, "{RGBS[FFA500][0][FFFF00][0]}"},
        {"showAllLightByColor", {t("green"), t("cyan")}, 20, "{RGBS[00FF00][0][00FFFF][0]}"},
        {"showAllLightByColor", {t("blue"), t("grey")}, 20, "{RGBS[0000FF][0][000000][0]}"},
        {"RGBLightOff", {}, 21, "{RGB[0][0][0][0][0][0]}"},
    });
}

// Directions use the same codes as Tarvik under other words: "turn left" 1, "turn right" 2,
// forward 3, backward 4. The speeds are low 100, medium 150 and fast 250, and a word outside the
// menu, such as "slow", gives 0. Times are sent in milliseconds and not rounded, so "0.0015"
// seconds gives 1.5, and "abc" gives null.
TEST(EncoderTablesTest, Quillet) {
    // setRGB:color: keeps the type of each value: a typed "255" is sent as a string, a reporter's
    // 128.0 as a number and true as a Boolean. An invalid value and NaN both become null, but an
    // empty text stays an empty string. The colour menu sends numbers instead, after a leading 0
    // in D1.
    expectTable("Quillet", {
        {"moveForSec", {t("forward"), t("medium"), t("1")}, 4, R"({"H":4,"N":2,"D1":3,"D2":150,"T":1000})"},
        {"moveForSec", {t("backward"), t("low"), t("1.5")}, 4, R"({"H":4,"N":2,"D1":4,"D2":100,"T":1500})"},
        {"moveForSec", {t("turn left"), t("fast"), t("0.0015")}, 4, R"({"H":4,"N":2,"D1":1,"D2":250,"T":1.5})"},
        {"moveForSec", {t("turn right"), t("slow"), t("abc")}, 4, R"({"H":4,"N":2,"D1":2,"D2":0,"T":null})"},
        {"move", {t("turn left"), t("fast")}, 5, R"({"H":5,"N":3,"D1":1,"D2":250})"},
        {"allWheelSpeedLevel", {t("low"), t("fast")}, 6, R"({"H":6,"N":4,"D1":100,"D2":250})"},
        {"stopMove", {}, 7, R"({"H":7,"N":1,"D1":0,"D2":0})"},
        {"wheelSpeedLevel", {t("M2"), t("medium")}, 8, R"({"H":8,"N":1,"D1":2,"D2":150})"},
        {"wheelSpeedLevel", {t("M1"), t("fast")}, 8, R"({"H":8,"N":1,"D1":1,"D2":250})"},
        {"showLight:color:ForSec:", {t("purple"), t("0.5")}, 9, R"({"H":9,"N":7,"D1":0,"D2":128,"D3":0,"D4":128,"T":500})"},
        {"showLight:color:ForSec:", {t("cyan"), 2.0}, 9, R"({"H":9,"N":7,"D1":0,"D2":255,"D3":192,"D4":203,"T":2000})"},
        {"showLight:color:ForSec:", {t("red"), t("1")}, 9, R"({"H":9,"N":7,"D1":0,"D2":255,"D3":0,"D4":0,"T":1000})"},
        {"showLight:color:ForSec:", {t("orange"), t("1")}, 9, R"({"H":9,"N":7,"D1":0,"D2":255,"D3":165,"D4":0,"T":1000})"},
        {"showLight:color:ForSec:", {t("yellow"), t("1")}, 9, R"({"H":9,"N":7,"D1":0,"D2":255,"D3":255,"D4":0,"T":1000})"},
        {"showLight:color:ForSec:", {t("green"), t("1")}, 9, R"({"H":9,"N":7,"D1":0,"D2":0,"D3":255,"D4":0,"T":1000})"},
        {"showLight:color:ForSec:", {t("blue"), t("1")}, 9, R"({"H":9,"N":7,"D1":0,"D2":0,"D3":0,"D4":255,"T":1000})"},
        {"setRGB:color:", {t("255"), t("0"), t("0")}, 6, R"({"H":6,"N":8,"D1":0,"D2":"255","D3":"0","D4":"0"})"},
        {"setRGB:color:", {128.0, t("a\"b"), true}, 6, R"({"H":6,"N":8,"D1":0,"D2":128,"D3":"a\"b","D4":true})"},
        {"setRGB:color:", {QVariant(), noNumber, t("")}, 6, R"({"H":6,"N":8,"D1":0,"D2":null,"D3":null,"D4":""})"},
        {"turnOffLight", {}, 10, R"({"H":10,"N":8,"D1":0,"D2":0,"D3":0,"D4":0})"},
        {"ObstaclesFind", {}, 11, R"({"H":11,"N":21,"D1":1})"},
        {"DisToObs", {}, 12, R"({"H":12,"N":21,"D1":2})"},
        {"isPickUp", {}, 9, R"({"H":9,"N":23})"},
        {"DetectedLine", {}, 13, R"({"H":13,"N":22,"D1":0})"},
    });
}

// Tarvik and Pimlo use one text for both moments. Quillet stops with a different command, which
// has no H member at all, while its start text carries serial 0.
TEST(EncoderTablesTest, EachModelHasItsRunStartAndStopTexts) {
    const struct {
        const char* model;
        const char* start;
        const char* stop;
    } cases[] = {
        {"Tarvik", R"({"H":0,"N":5})", R"({"H":0,"N":5})"},
        {"Pimlo", "{CLEAR[0]}", "{CLEAR[0]}"},
        {"Quillet", R"({"H":0,"N":5})", R"({"N":110})"},
    };
    for (const auto& c : cases) {
        const auto table = PrimObjectFactor::forModel(c.model);
        ASSERT_TRUE(table) << c.model;
        EXPECT_EQ(table->runStartCommand().toStdString(), c.start);
        EXPECT_EQ(table->stopCommand().toStdString(), c.stop);
    }
}

// Model names are matched exactly, so "tarvik" in lower case finds nothing, and neither does an
// empty name.
TEST(EncoderTablesTest, OnlyTheBlockCodingModelsHaveTables) {
    for (const char* model : {"Wendal", "Gosmer", "Dovrel", "tarvik", ""}) EXPECT_FALSE(PrimObjectFactor::forModel(model)) << model;
}

// An op belongs to a single model's table even when another model has a block of that name, and
// built-in blocks have no row.
TEST(EncoderTablesTest, OpsWithoutARowAreNoRobotCommands) {
    const struct {
        const char* model;
        const char* op;
    } cases[] = {
        {"Tarvik", "wait:elapsed:from:"},  // a built-in
        {"Tarvik", "TurnOffSound"},        // a Pimlo block
        {"Pimlo", "ValueOfUltrasonic"},
        {"Quillet", "TrackingFind"},
        {"Quillet", "obstaclesfind"},      // ops are matched exactly
    };
    for (const auto& c : cases) {
        // List only models that have a table here, since the result is used without a check.
        const auto table = PrimObjectFactor::forModel(c.model);
        EXPECT_FALSE(table->cheakOpExist(c.op)) << c.model << " " << c.op;
        // An unknown op gives an empty text, even with a serial and without arguments.
        EXPECT_EQ(table->creatObj(EncoderArgList(c.op, {}), 1), QString()) << c.model << " " << c.op;
    }
}
