/*
 * Turns one-character texts into changes of the shared robot state: wheel speeds, volume, action,
 * mode and servo angles. The base class collects the written bytes and passes a finished text to
 * handleMessage, which either changes the state and logs it through understood, or logs the text
 * as not understood. Nothing goes back to the phone.
 */
#include "link/robots/VirtualGosmer.h"

#include <algorithm>

void VirtualGosmer::handleMessage(const QString& text) {
    const int s = driveSpeed;
    static const QString servoUp = QStringLiteral("9078"), servoDown = QStringLiteral("deac");
    if (text.size() != 1) {
        notUnderstood(text);
        return;
    }
    const QChar c = text.at(0);
    switch (c.toLatin1()) {
    case 'f': state_.setWheels(s, s, now()); break;
    case 'b': state_.setWheels(-s, -s, now()); break;
    case 'l': state_.setWheels(-s / 2, s / 2, now()); break;
    case 'i': state_.setWheels(s / 2, -s / 2, now()); break;
    case 's': state_.setWheels(0, 0, now()); break;
    case '4': state_.volume = std::min(state_.volume + 1, 9); break;
    case '5': state_.volume = std::max(state_.volume - 1, 0); break;
    case '2': state_.action = QStringLiteral("dance"); break;
    case '1': state_.action = QStringLiteral("sing"); break;
    case '3': state_.mode = QStringLiteral("avoid"); break;
    case '6': state_.mode = QStringLiteral("follow"); break;
    default: {
        // The position of the character in either string is the servo index: '7' is at 2 in
        // servoUp, so servo 3 rises by 10 degrees, and 'a' at 2 in servoDown lowers it.
        const qsizetype up = servoUp.indexOf(c), down = servoDown.indexOf(c);
        if (up < 0 && down < 0) {
            notUnderstood(text);
            return;
        }
        const int servo = int(up >= 0 ? up : down);
        state_.servo[servo] = std::clamp(state_.servo[servo] + (up >= 0 ? servoStep : -servoStep), 0, 180);
        understood(QStringLiteral("servo %1 at %2 degrees").arg(servo + 1).arg(state_.servo[servo]));
        return;
    }
    }
    understood(QStringLiteral("%1 (volume %2, action %3)").arg(text).arg(state_.volume).arg(state_.action));
}
