/*
 * Looks up angle texts by servo number, entry n - 1 for servo n: servo 3 gives "7" up and "a"
 * down.
 */
#include "screens/remote/GosmerCommands.h"

namespace {
const char* const kUp[] = {"9", "0", "7", "8"};
const char* const kDown[] = {"d", "e", "a", "c"};
}  // namespace

QString GosmerCommands::angleUp(unsigned servo) {
    return servo >= 1 && servo <= kServos ? QString::fromLatin1(kUp[servo - 1]) : QString();
}

QString GosmerCommands::angleDown(unsigned servo) {
    return servo >= 1 && servo <= kServos ? QString::fromLatin1(kDown[servo - 1]) : QString();
}
