/*
 * Turns a joystick angle and speed level, or a button's choice, into JSON text by chaining values
 * onto a CommandObject.
 */
#include "screens/remote/TarvikCommands.h"

#include <algorithm>

#include "protocol/CommandObject.h"
#include "screens/remote/RemoteSectors.h"

int TarvikCommands::directionCode(int angle) {
    using E = RemoteSectors::Eight;
    switch (RemoteSectors::eightWay(angle)) {
    case E::Right: return 2;
    case E::BelowRight: return 9;
    case E::Below: return 4;
    case E::BelowLeft: return 7;
    case E::Left: return 1;
    case E::AboveLeft: return 6;
    case E::Above: return 3;
    case E::AboveRight: return 8;
    }
    // Each of the eight sectors returns above, so this only closes the remaining path, with the
    // code for right.
    return 2;
}

// Level 0 gives 115 and level 9 gives 250; level 10 would give 265 and is held at 255.
int TarvikCommands::speedValue(unsigned level) { return int(std::min<unsigned>(100 + 15 * (level + 1), 255)); }

QString TarvikCommands::drive(int angle, unsigned level) {
    return CommandObject(2).data(directionCode(angle)).data(speedValue(level)).toJson();
}

QString TarvikCommands::release() { return CommandObject(2).data(5).data(0).toJson(); }
QString TarvikCommands::avoid() { return CommandObject(3).data(2).toJson(); }
QString TarvikCommands::tracking() { return CommandObject(3).data(1).toJson(); }
QString TarvikCommands::stop() { return CommandObject(5).toJson(); }
