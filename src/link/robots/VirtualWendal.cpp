/*
 * Matches each incoming text as a whole, first against a table of drives and then against the
 * single digits. A drive sets both wheels and returns at once; a digit changes the mode, action or
 * light and leaves the wheel speeds alone. Any other text is reported as not understood and
 * changes nothing.
 */
#include "link/robots/VirtualWendal.h"

#include <QHash>
#include <algorithm>

namespace {
struct Drive {
    // Scaled by driveSpeed, 180: "l" gives -90 and 90, a turn on the spot, and "fl" gives 90 and
    // 180, a forward curve.
    double left, right;  // fractions of the drive speed
    const char* what;
};
}  // namespace

void VirtualWendal::handleMessage(const QString& text) {
    static const QHash<QString, Drive> drives = {
        {"f", {1, 1, "forward"}},           {"b", {-1, -1, "backward"}},
        {"l", {-0.5, 0.5, "left"}},         {"i", {0.5, -0.5, "right"}},
        {"fl", {0.5, 1, "forward left"}},   {"fi", {1, 0.5, "forward right"}},
        {"lb", {-0.5, -1, "backward left"}}, {"ib", {-1, -0.5, "backward right"}},
        {"s", {0, 0, "stay"}},
    };
    const auto d = drives.constFind(text);
    if (d != drives.constEnd()) {
        state_.setWheels(int(d->left * driveSpeed), int(d->right * driveSpeed), now());
        understood(QString::fromLatin1(d->what));
        return;
    }
    // The light level stays within 0 to 9, so a further "8" at 9 changes nothing but is still
    // understood.
    if (text == QLatin1String("2")) state_.mode = QStringLiteral("avoid");
    else if (text == QLatin1String("1")) state_.mode = QStringLiteral("follow");
    else if (text == QLatin1String("0")) state_.mode = QStringLiteral("second follow");
    else if (text == QLatin1String("5")) state_.action = QStringLiteral("up");
    else if (text == QLatin1String("4")) state_.action = QStringLiteral("down");
    else if (text == QLatin1String("3")) state_.lightMode = !state_.lightMode;
    else if (text == QLatin1String("8")) state_.lightLevel = std::min(state_.lightLevel + 1, 9);
    else if (text == QLatin1String("7")) state_.lightLevel = std::max(state_.lightLevel - 1, 0);
    else {
        notUnderstood(text);
        return;
    }
    understood(QStringLiteral("%1 (action %2, light mode %3, light level %4)")
                   .arg(text, state_.action.isEmpty() ? QStringLiteral("none") : state_.action,
                        state_.lightMode ? QStringLiteral("on") : QStringLiteral("off"))
                   .arg(state_.lightLevel));
}
