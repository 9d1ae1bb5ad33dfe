/*
 * Checks how hexadecimal texts and channel numbers become a lamp colour, and which texts give
 * none.
 */
#include <gtest/gtest.h>

#include "link/robots/LampColor.h"

// The lamp colours the commands carry as hexadecimal text, read as the robots read them.
TEST(LampColorTest, HexTextsGiveTheirColourOrNone) {
    struct Case {
        const char* hex;
        bool valid;
        quint32 argb;
    };
    // The length decides the layout: F0A doubles each digit to ff00aa, eight digits start with
    // alpha, and nine or twelve give three or four digits to a channel, so FFF shrinks to ff.
    // Other lengths, blanks and the full-width letter are refused.
    const Case cases[] = {
        {"FF0000", true, 0xffff0000u},   {"a020f0", true, 0xffa020f0u},  {"F0A", true, 0xffff00aau},
        {"80112233", true, 0x80112233u}, {"FFF000000", true, 0xffff0000u}, {"FFFF00000000", true, 0xffff0000u},
        {"", false, 0},                  {"FF00", false, 0},              {"GG0000", false, 0},
        {"FF 000", false, 0},            {"ＦF0000", false, 0},
    };
    for (const Case& c : cases) {
        const LampColor colour = LampColor::fromHex(QString::fromUtf8(c.hex));
        EXPECT_EQ(colour.isValid(), c.valid) << c.hex;
        if (c.valid) {
            EXPECT_EQ(colour.argb(), c.argb) << c.hex;
        }
    }
}

TEST(LampColorTest, ChannelsAreClampedAndNamedAsTheLogShowsThem) {
    // 300 is cut to 255 (ff), -5 is raised to 0, and 16 is written as 10.
    EXPECT_EQ(LampColor(300, -5, 16).name(), QStringLiteral("#ff0010"));
    EXPECT_EQ(LampColor().name(), QStringLiteral("#000000"));
    EXPECT_EQ(LampColor::fromHex("80112233").rgb(), 0xff112233u);
    EXPECT_EQ(LampColor(1, 2, 3), LampColor::fromHex("010203"));
    // An invalid colour is not equal to the default one, although that is named as black.
    EXPECT_FALSE(LampColor::fromHex("xyz") == LampColor());
}
