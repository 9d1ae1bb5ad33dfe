/*
 * Checks the functions that turn knob angles and button actions into command texts, without
 * starting the app or a screen. Angles are whole degrees from -180 to 180, with 0 to the right, 90
 * down and -90 up. The tables probe both sides of each sector's bounds, where an off-by-one would
 * show, and compare complete texts character for character.
 */
#include <gtest/gtest.h>

#include "protocol/BracketCommand.h"
#include "screens/remote/BalanceCommands.h"
#include "screens/remote/GosmerCommands.h"
#include "screens/remote/PimloCommands.h"
#include "screens/remote/QuilletCommands.h"
#include "screens/remote/TarvikCommands.h"

namespace {
// One row of a table whose sectors are numbered.
struct AngleCode {
    int angle;
    int code;
};
// The same for sectors that are named by letters.
struct AngleText {
    int angle;
    const char* text;
};
}  // namespace

TEST(RemoteCommandsTest, TarvikEightSectorsAtEveryBound) {
    // Eight sectors of 45 whole degrees, each centred on a multiple of 45: -22 to 22 gives 2, 23
    // to 67 gives 9, 68 to 112 gives 4. The left sector spans the wrap, so 158 to 180 and -180 to
    // -158 have to agree on 1.
    const AngleCode cases[] = {
        {0, 2},    {22, 2},   {23, 9},    {67, 9},    {68, 4},    {112, 4},   {113, 7},  {157, 7},
        {158, 1},  {179, 1},  {180, 1},   {-180, 1},  {-158, 1},  {-157, 6},  {-113, 6}, {-112, 3},
        {-90, 3},  {-68, 3},  {-67, 8},   {-23, 8},   {-22, 2},   {90, 4},    {135, 7},  {-135, 6},
    };
    for (const auto& c : cases) EXPECT_EQ(TarvikCommands::directionCode(c.angle), c.code) << "angle " << c.angle;
}

TEST(RemoteCommandsTest, TarvikSpeedValuesGrowBy15AndCapAt255) {
    // The value is 115 + 15 * level up to level 9, which gives 250. Level 10 would be 265 and is
    // cut to 255.
    const int expected[] = {115, 130, 145, 160, 175, 190, 205, 220, 235, 250, 255};
    for (unsigned level = 0; level <= 10; ++level)
        EXPECT_EQ(TarvikCommands::speedValue(level), expected[level]) << "level " << level;
}

TEST(RemoteCommandsTest, TarvikTextsAndTheirLengths) {
    // The drive texts combine both rules: -90 is code 3 and level 9 is 250, hence D1 3 and D2 250.
    const struct {
        QString text;
        const char* expected;
    } cases[] = {
        {TarvikCommands::drive(-90, 9), R"({"N":2,"D1":3,"D2":250})"},
        {TarvikCommands::drive(-90, 0), R"({"N":2,"D1":3,"D2":115})"},
        {TarvikCommands::drive(0, 10), R"({"N":2,"D1":2,"D2":255})"},
        {TarvikCommands::release(), R"({"N":2,"D1":5,"D2":0})"},
        {TarvikCommands::avoid(), R"({"N":3,"D1":2})"},
        {TarvikCommands::tracking(), R"({"N":3,"D1":1})"},
        {TarvikCommands::stop(), R"({"N":5})"},
    };
    // Compared as std::string so that a mismatch prints readable text.
    for (const auto& c : cases) EXPECT_EQ(c.text.toStdString(), c.expected);
    // Counts the compact form without spaces: drive(45, 3) has code 9 and speed 160, and is 7 + 7
    // + 9 = 23 characters.
    EXPECT_EQ(TarvikCommands::drive(45, 3).size(), 23);
    EXPECT_EQ(TarvikCommands::release().size(), 21);
    EXPECT_EQ(TarvikCommands::avoid().size(), 14);
    EXPECT_EQ(TarvikCommands::stop().size(), 7);
}

TEST(RemoteCommandsTest, BalanceEightSectorsAtEveryBound) {
    // The bounds are those of the Tarvik sectors. A diagonal joins the letters of its two
    // neighbours, but not in one fixed order: 45 is ib, between i and b, while -45 is fi, between
    // i and f.
    const AngleText cases[] = {
        {-23, "fi"}, {-22, "i"}, {0, "i"},    {22, "i"},    {23, "ib"},  {67, "ib"},  {68, "b"},
        {112, "b"},  {113, "lb"}, {157, "lb"}, {158, "l"},   {179, "l"},  {180, "l"},  {-180, "l"},
        {-158, "l"}, {-157, "fl"}, {-113, "fl"}, {-112, "f"}, {-68, "f"}, {-67, "fi"},
    };
    for (const auto& c : cases) EXPECT_EQ(BalanceCommands::direction(c.angle).toStdString(), c.text) << c.angle;
    EXPECT_EQ(BalanceCommands::release(), "s");
}

TEST(RemoteCommandsTest, BalanceLightLevelStaysWithin0To9) {
    EXPECT_EQ(BalanceCommands::stepLight(0, 1), 1);
    // At either end the step is dropped and does not wrap: 9 + 1 stays 9 and 0 - 1 stays 0.
    EXPECT_EQ(BalanceCommands::stepLight(9, 1), 9);
    EXPECT_EQ(BalanceCommands::stepLight(0, -1), 0);
    EXPECT_EQ(BalanceCommands::stepLight(5, -1), 4);
}

// Pimlo and Quillet share the four sectors; -45 goes with "above".
TEST(RemoteCommandsTest, FourSectorsAtEveryBound) {
    const struct {
        // Both 45 and -45 leave the right-hand sector, which is therefore -44 to 44, while 135 and
        // -135 both belong to the left. The two robots split the circle alike but number it
        // differently: up is 1 for Pimlo and 3 for Quillet.
        int angle;
        unsigned pimlo;
        int quillet;
    } cases[] = {
        {0, 4, 2},    {44, 4, 2},   {45, 2, 4},    {90, 2, 4},    {134, 2, 4},  {135, 3, 1},  {180, 3, 1},
        {-180, 3, 1}, {-135, 3, 1}, {-134, 1, 3},  {-90, 1, 3},   {-46, 1, 3},  {-45, 1, 3},  {-44, 4, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PimloCommands::directionCode(c.angle), c.pimlo) << "angle " << c.angle;
        EXPECT_EQ(QuilletCommands::directionCode(c.angle), c.quillet) << "angle " << c.angle;
    }
}

TEST(RemoteCommandsTest, PimloBracketTexts) {
    // The source only changes the last field of a drive, 2 for the joystick and 1 for the
    // accelerometer. The stop and the tilt-off look alike but are separate commands: TURNS with
    // three fields and TURN with two.
    const struct {
        QString text;
        const char* expected;
    } cases[] = {
        {PimloCommands::drive(-90, PimloCommands::Source::Joystick), "{TURNS[1][255][2]}"},
        {PimloCommands::drive(-90, PimloCommands::Source::Accelerometer), "{TURNS[1][255][1]}"},
        {PimloCommands::drive(90, PimloCommands::Source::Joystick), "{TURNS[2][255][2]}"},
        {PimloCommands::drive(180, PimloCommands::Source::Joystick), "{TURNS[3][255][2]}"},
        {PimloCommands::drive(0, PimloCommands::Source::Accelerometer), "{TURNS[4][255][1]}"},
        {PimloCommands::stop(), "{TURNS[0][255][0]}"},
        {PimloCommands::tiltOff(), "{TURN[0][255]}"},
        {PimloCommands::avoid(), "{KEY[2]}"},
        {PimloCommands::tracking(), "{KEY[1]}"},
        {PimloCommands::follow(), "{KEY[3]}"},
        {PimloCommands::explore(), "{KEY[4]}"},
        {PimloCommands::horn(), "{BEEPS[661][0.25]}"},
        {PimloCommands::clear(), "{CLEAR[0]}"},
        {PimloCommands::threshold(1000), "{Tvalue[1000]}"},
        {PimloCommands::threshold(50), "{Tvalue[50]}"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text.toStdString(), c.expected);
}

TEST(RemoteCommandsTest, BracketValuesArePlainDecimals) {
    // Each field adds its own pair of brackets in the order of the calls. A whole double prints
    // without a decimal point, 255.0 as 255, and a string goes in without quotes.
    EXPECT_EQ(BracketCommand("X").field(0u).field(255.0).field(0.5).field(QStringLiteral("?")).text(), "{X[0][255][0.5][?]}");
}

TEST(RemoteCommandsTest, QuilletTexts) {
    // The light command puts red, green and blue in D2, D3 and D4 behind a D1 of 0, so (255, 128,
    // 0) shows a swapped channel at once. The threshold takes text and keeps it quoted.
    const struct {
        QString text;
        const char* expected;
    } cases[] = {
        {QuilletCommands::drive(-90), R"({"N":102,"D1":3})"},
        {QuilletCommands::drive(90), R"({"N":102,"D1":4})"},
        {QuilletCommands::stop(), R"({"N":100})"},
        {QuilletCommands::avoid(), R"({"N":101,"D1":2})"},
        {QuilletCommands::tracking(), R"({"N":101,"D1":1})"},
        {QuilletCommands::follow(), R"({"N":101,"D1":3})"},
        {QuilletCommands::light(QColor(255, 128, 0)), R"({"N":8,"D1":0,"D2":255,"D3":128,"D4":0})"},
        {QuilletCommands::lightMinus(), R"({"N":105,"D1":2})"},
        {QuilletCommands::lightPlus(), R"({"N":105,"D1":1})"},
        {QuilletCommands::threshold("150"), R"({"N":104,"D1":"150"})"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.text.toStdString(), c.expected);
}

TEST(RemoteCommandsTest, GosmerServoTable) {
    // The letters and digits follow no rule that could be computed, so the table lists them all.
    // Servos run from 1 to 4; 0 and 5, just outside, give an empty text.
    const struct {
        unsigned servo;
        const char* up;
        const char* down;
    } cases[] = {{1, "9", "d"}, {2, "0", "e"}, {3, "7", "a"}, {4, "8", "c"}, {0, "", ""}, {5, "", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(GosmerCommands::angleUp(c.servo).toStdString(), c.up) << c.servo;
        EXPECT_EQ(GosmerCommands::angleDown(c.servo).toStdString(), c.down) << c.servo;
    }
}
