/*
 * Fills primTable with one function per op, each turning a block's arguments into the text of a
 * bracket command. Small menu translators, made first in the constructor, are shared by the rows.
 * The rows outlive the constructor, so they capture these translators by copy. None of the rows
 * uses its second parameter. Starting and stopping a run send the same command.
 */
#include "protocol/PimloPrimtFactor.h"

#include "protocol/BracketCommand.h"
#include "text/NumberText.h"

namespace {
// One colour in the two forms the commands need: three numbers for RGB, six hex digits for RGBS.
// Orange is 255, 165, 0 and FFA500. The hex text is stored, not computed, so a new colour needs
// both.
struct Colour {
    unsigned r, g, b;
    const char* hex;
};
}  // namespace

PimloPrimtFactor::PimloPrimtFactor() {
    const auto wheel = [](const QVariant& item) { return codeOf<unsigned>(item, {{"left", 1}, {"right", 2}, {"all", 0}}); };
    const auto lamp = [](const QVariant& item) { return codeOf<unsigned>(item, {{"all", 0}, {"left", 1}, {"right", 2}}); };
    const auto reversal = [](const QVariant& item) { return codeOf<unsigned>(item, {{"clockwise", 1}, {"anticlockwise", 2}}); };
    // Kept apart from twoWheelLevel because "high" differs: 250 for the single-wheel command, 255
    // for the two-wheel one.
    const auto oneWheelLevel = [](const QVariant& item) {
        return codeOf<unsigned>(item, {{"low", 100}, {"medium", 175}, {"high", 250}});
    };
    const auto twoWheelLevel = [](const QVariant& item) {
        return codeOf<unsigned>(item, {{"low", 100}, {"medium", 175}, {"high", 255}});
    };
    // Whole-number frequencies in hertz, with La at 440; playFrequencyForSec puts its typed
    // frequency in the same field.
    const auto note = [](const QVariant& item) {
        return codeOf<unsigned>(item, {{"Do", 262}, {"Re", 294}, {"Mi", 330}, {"Fa", 349}, {"Sol", 392}, {"La", 440}, {"Si", 494}});
    };
    // The double type picks the field overload that writes number text, so "1/8" goes out as 0.125
    // and "2" as 2.
    const auto beats = [](const QVariant& item) {
        return codeOf<double>(item, {{"1/8", 0.125}, {"1/4", 0.25}, {"1/2", 0.5}, {"1", 1}, {"2", 2}});
    };
    const auto colour = [](const QVariant& item) {
        return codeOf<Colour>(item,
                              {{"red", {255, 0, 0, "FF0000"}},
                               {"orange", {255, 165, 0, "FFA500"}},
                               {"yellow", {255, 255, 0, "FFFF00"}},
                               {"green", {0, 255, 0, "00FF00"}},
                               {"cyan", {0, 127, 255, "00FFFF"}},
                               {"blue", {0, 0, 255, "0000FF"}},
                               {"purple", {139, 0, 255, "A020F0"}}},
                              {0, 0, 0, "000000"});
    };
    // Passes a slot's value on as text, without turning it into an unsigned or a real first.
    const auto text = [](const EncoderArgs& b, int i) { return NumberText::toText(b.arg(i)); };
    // RGB: R, G, B, lamp, seconds, 0.
    const auto rgb = [](const Colour& c) { return BracketCommand(QStringLiteral("RGB")).field(c.r).field(c.g).field(c.b); };

    primTable[QStringLiteral("ObstaclesFind")] = [](const EncoderArgs&, quint32) { return QStringLiteral("{OA[?]}"); };
    primTable[QStringLiteral("LeftTrackingFind")] = [](const EncoderArgs&, quint32) { return QStringLiteral("{LT[0][?]}"); };
    primTable[QStringLiteral("RightTrackingFind")] = [](const EncoderArgs&, quint32) { return QStringLiteral("{LT[1][?]}"); };
    // Code and value are looked up together because the value depends on the direction: 200 for
    // stop, forward and backward, 130 for the turns. "to the left" gives {TURN[3][130]}.
    primTable[QStringLiteral("movingDirection")] = [](const EncoderArgs& b, quint32) {
        struct Turn {
            unsigned code, value;
        };
        const Turn t = codeOf<Turn>(b.arg(0),
                                    {{"stop", {0, 200}},
                                     {"forward", {1, 200}},
                                     {"backward", {2, 200}},
                                     {"to the left", {3, 130}},
                                     {"to the right", {4, 130}}},
                                    {0, 200});
        return BracketCommand(QStringLiteral("TURN")).field(t.code).field(t.value).text();
    };
    // The second field is the direction of rotation: right wheel, clockwise gives
    // {MOVE[2][1][300]}.
    primTable[QStringLiteral("wheelRotation")] = [=](const EncoderArgs& b, quint32) {
        return BracketCommand(QStringLiteral("MOVE")).field(wheel(b.arg(0))).field(reversal(b.arg(1))).field(300u).text();
    };
    // A 3 in the direction field makes the last field a speed, so left wheel at medium gives
    // {MOVE[1][3][175]}.
    primTable[QStringLiteral("wheelSpeedLevel")] = [=](const EncoderArgs& b, quint32) {
        return BracketCommand(QStringLiteral("MOVE")).field(wheel(b.arg(0))).field(3u).field(oneWheelLevel(b.arg(1))).text();
    };
    // The cast picks the unsigned overload of field, which writes plain digits.
    primTable[QStringLiteral("wheelSpeedNumber")] = [=](const EncoderArgs& b, quint32) {
        return BracketCommand(QStringLiteral("MOVE")).field(wheel(b.arg(0))).field(3u).field(unsigned(unsignedArg(b, 1))).text();
    };
    primTable[QStringLiteral("allWheelRotate")] = [=](const EncoderArgs& b, quint32) {
        return BracketCommand(QStringLiteral("MOVES")).field(reversal(b.arg(0))).field(250u).field(reversal(b.arg(1))).field(250u).text();
    };
    // MOVES takes two fields per wheel, here 3 and the speed, in slot order: low and high give
    // {MOVES[3][100][3][255]}.
    primTable[QStringLiteral("allWheelSpeedLevel")] = [=](const EncoderArgs& b, quint32) {
        return BracketCommand(QStringLiteral("MOVES"))
            .field(3u).field(twoWheelLevel(b.arg(0)))
            .field(3u).field(twoWheelLevel(b.arg(1)))
            .text();
    };
    primTable[QStringLiteral("allWheelSpeedNumber")] = [=](const EncoderArgs& b, quint32) {
        return BracketCommand(QStringLiteral("MOVES"))
            .field(3u).field(unsigned(unsignedArg(b, 0)))
            .field(3u).field(unsigned(unsignedArg(b, 1)))
            .text();
    };
    // Direction 0 is the stop: for all wheels the text is {MOVE[0][0][300]}.
    primTable[QStringLiteral("wheelStop")] = [=](const EncoderArgs& b, quint32) {
        return BracketCommand(QStringLiteral("MOVE")).field(wheel(b.arg(0))).field(0u).field(300u).text();
    };
    // Beats fill the same field as the seconds of playNoteForSec:, so one beat lasts one second:
    // La for "1/4" gives {BEEPS[440][0.25]}.
    primTable[QStringLiteral("playNoteForBeats:")] = [=](const EncoderArgs& b, quint32) {
        return BracketCommand(QStringLiteral("BEEPS")).field(note(b.arg(0))).field(beats(b.arg(1))).text();
    };
    primTable[QStringLiteral("playNoteForSec:")] = [=](const EncoderArgs& b, quint32) {
        return BracketCommand(QStringLiteral("BEEPS")).field(note(b.arg(0))).field(realArg(b, 1)).text();
    };
    // The frequency goes out as a whole number, while the duration may have a fraction.
    primTable[QStringLiteral("playFrequencyForSec")] = [=](const EncoderArgs& b, quint32) {
        return BracketCommand(QStringLiteral("BEEPS")).field(unsigned(unsignedArg(b, 0))).field(realArg(b, 1)).text();
    };
    primTable[QStringLiteral("TurnOffSound")] = [](const EncoderArgs&, quint32) { return QStringLiteral("{BEEP[0]}"); };
    // The lamp is slot 0 but follows the colour in the command, so the slots are read in reverse:
    // left and red give {RGB[255][0][0][1][0][0]}. The seconds field is 0 here, as this block has
    // no duration slot.
    primTable[QStringLiteral("showLight:color:")] = [=](const EncoderArgs& b, quint32) {
        return rgb(colour(b.arg(1))).field(lamp(b.arg(0))).field(0u).field(0u).text();
    };
    // Seconds go out as a whole number here; setRGB:colorForSec sends a real.
    primTable[QStringLiteral("showLight:color:ForSec:")] = [=](const EncoderArgs& b, quint32) {
        return rgb(colour(b.arg(1))).field(lamp(b.arg(0))).field(unsigned(unsignedArg(b, 2))).field(0u).text();
    };
    // Slots 1 to 3 are red, green and blue: 10, 20, 30 for all lamps give
    // {RGB[10][20][30][0][0][0]}.
    primTable[QStringLiteral("setRGB:color:")] = [=](const EncoderArgs& b, quint32) {
        return BracketCommand(QStringLiteral("RGB"))
            .field(text(b, 1)).field(text(b, 2)).field(text(b, 3))
            .field(lamp(b.arg(0))).field(0u).field(0u)
            .text();
    };
    primTable[QStringLiteral("setRGB:colorForSec")] = [=](const EncoderArgs& b, quint32) {
        return BracketCommand(QStringLiteral("RGB"))
            .field(text(b, 1)).field(text(b, 2)).field(text(b, 3))
            .field(lamp(b.arg(0))).field(realArg(b, 4)).field(0u)
            .text();
    };
    // Each colour is one hex field followed by a 0: red and blue give
    // {RGBS[FF0000][0][0000FF][0]}.
    primTable[QStringLiteral("showAllLightByColor")] = [=](const EncoderArgs& b, quint32) {
        return BracketCommand(QStringLiteral("RGBS"))
            .field(QString::fromLatin1(colour(b.arg(0)).hex)).field(0u)
            .field(QString::fromLatin1(colour(b.arg(1)).hex)).field(0u)
            .text();
    };
    // Black with lamp code 0, which is "all" in the lamp menu.
    primTable[QStringLiteral("RGBLightOff")] = [](const EncoderArgs&, quint32) { return QStringLiteral("{RGB[0][0][0][0][0][0]}"); };
}

QString PimloPrimtFactor::runStartCommand() const { return BracketCommand(QStringLiteral("CLEAR")).field(0u).text(); }

// Delegates to the start command, so a change to {CLEAR[0]} there changes the stop as well.
QString PimloPrimtFactor::stopCommand() const { return runStartCommand(); }
