/*
 * Builds the Pimlo's bracket texts as pure string functions that keep no state and send nothing. A
 * drive goes from angle to sector through RemoteSectors and from there to the robot's own
 * direction number; the other texts are fixed or carry a single value.
 */
#include "screens/remote/PimloCommands.h"

#include "protocol/BracketCommand.h"
#include "screens/remote/RemoteSectors.h"

unsigned PimloCommands::directionCode(int angle) {
    using F = RemoteSectors::Four;
    switch (RemoteSectors::fourWay(angle)) {
    case F::Right: return 4;
    case F::Below: return 2;
    case F::Left: return 3;
    case F::Above: return 1;
    }
    // Only a value outside the four enumerators gets here; it counts as right.
    return 4;
}

QString PimloCommands::drive(int angle, Source source) {
    // An angle in the left sector steered by tilt gives {TURNS[3][255][1]}.
    return BracketCommand("TURNS")
        .field(directionCode(angle))
        .field(255u)
        .field(source == Source::Accelerometer ? 1u : 2u)
        .text();
}

QString PimloCommands::stop() { return BracketCommand("TURNS").field(0u).field(255u).field(0u).text(); }
QString PimloCommands::tiltOff() { return BracketCommand("TURN").field(0u).field(255u).text(); }
QString PimloCommands::avoid() { return BracketCommand("KEY").field(2u).text(); }
QString PimloCommands::tracking() { return BracketCommand("KEY").field(1u).text(); }
QString PimloCommands::follow() { return BracketCommand("KEY").field(3u).text(); }
QString PimloCommands::explore() { return BracketCommand("KEY").field(4u).text(); }
QString PimloCommands::horn() { return BracketCommand("BEEPS").field(661u).field(0.25).text(); }
QString PimloCommands::clear() { return BracketCommand("CLEAR").field(0u).text(); }
QString PimloCommands::threshold(unsigned value) { return BracketCommand("Tvalue").field(value).text(); }
