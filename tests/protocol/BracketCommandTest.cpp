/*
 * Checks the text of a bracket command, which is its name followed by the fields in the order they
 * were added, each in square brackets, all within braces.
 */
#include <gtest/gtest.h>
#include <limits>

#include "protocol/BracketCommand.h"

// Whole reals lose their point (1.0 gives 1), small ones take the short exponent form 1e-7, and
// NaN and Infinity are written as words.
TEST(BracketCommandTest, FieldsAreWrittenInTheAppsNumberText) {
    const struct {
        BracketCommand command;
        const char* text;
    } cases[] = {
        {BracketCommand("TURNS").field(1u).field(255u).field(2u), "{TURNS[1][255][2]}"},
        {BracketCommand("BEEPS").field(440u).field(0.25), "{BEEPS[440][0.25]}"},
        {BracketCommand("RGB").field(1.0).field(1.5).field(1e-7), "{RGB[1][1.5][1e-7]}"},
        {BracketCommand("BEEPS").field(262u).field(std::numeric_limits<double>::quiet_NaN()), "{BEEPS[262][NaN]}"},
        {BracketCommand("BEEPS").field(262u).field(std::numeric_limits<double>::infinity()), "{BEEPS[262][Infinity]}"},
        {BracketCommand("OA").field(QStringLiteral("?")), "{OA[?]}"},
        {BracketCommand("RGBS").field(QStringLiteral("FF0000")).field(0u), "{RGBS[FF0000][0]}"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.command.text().toStdString(), c.text);
}
