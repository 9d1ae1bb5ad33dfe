/*
 * Fills the Tarvik's table with one lambda per block op and gives the texts for Play and Stop.
 * Menu items pass through the code lambdas, numbers through the inherited unsignedArg() and
 * signedArg(), and each row returns a finished JSON text carrying the block's serial. Several ops
 * share command number 1 and differ only in the three values they send: motor, direction of
 * rotation and speed.
 */
#include "protocol/TarvikPrimFactor.h"

#include "protocol/CommandObject.h"

TarvikPrimFactor::TarvikPrimFactor() {
    const auto direction = [](const QVariant& item) {
        return codeOf<int>(item, {{"forward", 3}, {"backward", 4}, {"to the left", 1}, {"to the right", 2}});
    };
    const auto motor = [](const QVariant& item) { return codeOf<int>(item, {{"left", 1}, {"right", 2}, {"all", 0}}); };
    const auto reversal = [](const QVariant& item) { return codeOf<int>(item, {{"clockwise", 1}, {"anticlockwise", 2}}); };
    // "left" has the same code as the fallback, so an item not in this menu reads as the left
    // sensor.
    const auto sensor = [](const QVariant& item) { return codeOf<int>(item, {{"left", 0}, {"middle", 1}, {"right", 2}}); };
    const auto object = [](int n, quint32 serial) { return CommandObject(n).serial(serial); };

    primTable[QStringLiteral("ObstaclesFind")] = [=](const EncoderArgs&, quint32 h) { return object(21, h).data(1).toJson(); };
    primTable[QStringLiteral("TrackingFind")] = [=](const EncoderArgs& b, quint32 h) {
        return object(22, h).data(sensor(b.arg(0))).toJson();
    };
    primTable[QStringLiteral("ValueOfUltrasonic")] = [=](const EncoderArgs&, quint32 h) { return object(21, h).data(2).toJson(); };
    primTable[QStringLiteral("movingDirection")] = [=](const EncoderArgs& b, quint32 h) {
        return object(40, h).data(direction(b.arg(0))).data(unsignedArg(b, 1)).toJson();
    };
    primTable[QStringLiteral("movingDirectionForSec")] = [=](const EncoderArgs& b, quint32 h) {
        // The seconds go out as whole seconds, not as milliseconds like the Quillet's: "2.7" gives
        // 2. The cast to qint64 holds the full unsigned range, so 4294967295 does not turn
        // negative.
        return object(4, h).data(direction(b.arg(0))).data(unsignedArg(b, 1)).duration(qint64(unsignedArg(b, 2))).toJson();
    };
    primTable[QStringLiteral("motorRotateAtSpeed")] = [=](const EncoderArgs& b, quint32 h) {
        // This block has no direction slot, so the row sends 1, the code that reversal gives for
        // "clockwise".
        return object(1, h).data(motor(b.arg(0))).data(1).data(unsignedArg(b, 1)).toJson();
    };
    primTable[QStringLiteral("motorRotateAtSpeedByDir")] = [=](const EncoderArgs& b, quint32 h) {
        return object(1, h).data(motor(b.arg(0))).data(reversal(b.arg(1))).data(unsignedArg(b, 2)).toJson();
    };
    // Signed, so that -30 stays -30; unsignedArg() would send 4294967266.
    primTable[QStringLiteral("ServoAngle")] = [=](const EncoderArgs& b, quint32 h) { return object(6, h).data(signedArg(b, 0)).toJson(); };
    // The first 0 is the motor code for "all"; wheelStop sends the same zeros for one chosen
    // motor.
    primTable[QStringLiteral("stopMove")] = [=](const EncoderArgs&, quint32 h) { return object(1, h).data(0).data(0).data(0).toJson(); };
    primTable[QStringLiteral("wheelStop")] = [=](const EncoderArgs& b, quint32 h) {
        return object(1, h).data(motor(b.arg(0))).data(0).data(0).toJson();
    };
}

QString TarvikPrimFactor::runStartCommand() const { return CommandObject(5).serial(0).toJson(); }

QString TarvikPrimFactor::stopCommand() const { return CommandObject(5).serial(0).toJson(); }
