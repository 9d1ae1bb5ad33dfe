// The words a screen reader says for a block and for the joystick's place.

#include <gtest/gtest.h>

#include "display/access/BlockReading.h"
#include "display/access/DirectionWords.h"
#include "program/Block.h"
#include "text/Translator.h"

namespace {
// Converted so that gtest prints readable text when a comparison fails.
std::string s(const QString& t) { return t.toStdString(); }
}  // namespace

// A comma is read the same whether it is joined to the next word (",speed") or stands alone (" ,
// speed"): it closes up to the word before and a space follows. An icon leaves no word, and
// defaults may be numbers or texts.
TEST(BlockReadingTest, ReadsLabelsWithSlotValuesAndTheRowsCommasAsBreaks) {
    const struct {
        QString row;  // the block's label template
        QVariantList defaults;
        QString reading;
    } cases[] = {
        {"Move %m.direction ,speed %n ,for %n sec", {"forward", 200, 1}, "Move forward, speed 200, for 1 sec"},
        {"Set the %m.wheel wheel speed to %n", {"left", 100}, "Set the left wheel speed to 100"},
        {"%m.direction , speed %m.speedLevel", {"forward", "medium"}, "forward, speed medium"},
        {"when @greenFlag clicked", {}, "when clicked"},
        {"wait %n secs", {"0.5"}, "wait 0.5 secs"},
    };
    for (const auto& c : cases) {
        Block block(c.row, " ", Block::kDefaultColor, "op", c.defaults);
        EXPECT_EQ(s(BlockReading::of(&block)), s(c.reading)) << s(c.row);
    }
}

TEST(BlockReadingTest, AReporterIsReadInItsSlotsPlace) {
    Block outer("wait %n secs", " ", Block::kDefaultColor, "wait:elapsed:from:", {1});
    // The inner block takes the place of the default 1, and its own slots are filled first: "2 +
    // 3" is then read inside "wait %n secs".
    auto* inner = new Block("%n + %n", "r", Block::kDefaultColor, "+", {2, 3});
    outer.setArg(0, inner);
    EXPECT_EQ(s(BlockReading::of(&outer)), "wait 2 + 3 secs");
}

// A sector reaches 22.5 degrees to either side of its direction, so 22 is still Right and 23 is
// Down right, while -158 is Left and -157 is Up left. Positive angles turn towards Down. Angles
// wrap: 180 and -180 are both Left, and 359 is Right. When the stick is not away from home the
// angle does not count, so 90 gives Centre.
TEST(DirectionWordsTest, EightSectorsCentredOnTheirDirectionAndHomeIsTheCentre) {
    const struct {
        int angle;
        bool away;
        const char* words;
    } cases[] = {
        {0, true, "Right"},     {22, true, "Right"},    {23, true, "Down right"}, {45, true, "Down right"},
        {90, true, "Down"},     {135, true, "Down left"}, {180, true, "Left"},    {-180, true, "Left"},
        {-158, true, "Left"},   {-157, true, "Up left"}, {-135, true, "Up left"}, {-90, true, "Up"},      {-45, true, "Up right"},
        {-22, true, "Right"},   {-23, true, "Up right"}, {359, true, "Right"},   {0, false, "Centre"},
        {90, false, "Centre"},
    };
    for (const auto& c : cases) EXPECT_EQ(s(DirectionWords::of(c.angle, c.away)), c.words) << c.angle;
}
