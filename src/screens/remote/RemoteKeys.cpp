/*
 * Turns key presses into a push on a joystick or a single press of a direction pad. The held keys
 * are kept in a list ordered by press, and a press or release on a joystick remote works out the
 * direction afresh from that list. The result is a hold, or a release once the list is empty.
 */
#include "screens/remote/RemoteKeys.h"

#include "screens/remote/JoyStick.h"

QPointF RemoteKeys::directionOf(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_W: return {0, -1};
    case Qt::Key_Down:
    case Qt::Key_S: return {0, 1};
    case Qt::Key_Left:
    case Qt::Key_A: return {-1, 0};
    case Qt::Key_Right:
    case Qt::Key_D: return {1, 0};
    default: return {};
    }
}

RemoteKeys::RemoteKeys(std::function<JoyStick*()> joystick, bool diagonals)
    : joystick_(std::move(joystick)), diagonals_(diagonals) {}

RemoteKeys::RemoteKeys(std::function<void(QPointF)> pad) : pad_(std::move(pad)) {}

bool RemoteKeys::key(const KeyPress& press) {
    const QPointF dir = directionOf(press.key);
    if (dir.isNull()) return false;
    if (press.modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    // A repeat is consumed without effect, so a held key presses the pad once.
    if (press.autoRepeat) return true;
    if (press.release) {
        // The release of a key whose press did not arrive here is not consumed.
        if (!held_.removeAll(press.key)) return false;
    } else {
        // Removing it first keeps a key in the list once and makes it the newest.
        held_.removeAll(press.key);
        held_ << press.key;
        if (pad_) {
            pad_(dir);
            return true;
        }
    }
    apply();
    return true;
}

void RemoteKeys::apply() {
    if (pad_) return;
    JoyStick* stick = joystick_ ? joystick_() : nullptr;
    if (!stick) return;
    QPointF dir;
    if (!held_.isEmpty()) {
        dir = directionOf(held_.last());
        if (diagonals_) {
            // Each way counts once (W and Up together are still up); opposite keys cancel, and
            // then the last one pressed drives.
            QPointF sum;
            QList<QPointF> ways;
            for (int k : std::as_const(held_)) {
                const QPointF d = directionOf(k);
                if (!ways.contains(d)) ways << d;
            }
            // W, Up and D leave two ways, (0,-1) and (1,0), which sum to (1,-1). Left and Right
            // sum to null, so dir stays that of the newest key.
            for (const QPointF& d : std::as_const(ways)) sum += d;
            if (!sum.isNull()) dir = sum;
        }
    }
    if (dir.isNull()) stick->keyRelease();
    else stick->keyHold(dir);
}

void RemoteKeys::releaseAll() {
    held_.clear();
    apply();
}
