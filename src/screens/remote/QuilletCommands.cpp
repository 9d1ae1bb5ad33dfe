/*
 * Builds the Quillet's JSON command texts, without state and without sending. Each text is a
 * command number followed by its data in call order, so the order of the data() calls fixes which
 * of D1 to D4 a value lands in.
 */
#include "screens/remote/QuilletCommands.h"

#include "protocol/CommandObject.h"
#include "screens/remote/RemoteSectors.h"

int QuilletCommands::directionCode(int angle) {
    using F = RemoteSectors::Four;
    switch (RemoteSectors::fourWay(angle)) {
    case F::Right: return 2;
    case F::Below: return 4;
    case F::Left: return 1;
    case F::Above: return 3;
    }
    // Reached only by a value outside the four enumerators; it counts as right.
    return 2;
}

QString QuilletCommands::drive(int angle) { return CommandObject(102).data(directionCode(angle)).toJson(); }
QString QuilletCommands::stop() { return CommandObject(100).toJson(); }
QString QuilletCommands::avoid() { return CommandObject(101).data(2).toJson(); }
QString QuilletCommands::tracking() { return CommandObject(101).data(1).toJson(); }
QString QuilletCommands::follow() { return CommandObject(101).data(3).toJson(); }

QString QuilletCommands::light(const QColor& colour) {
    // Orange (255, 128, 0) gives D1 0, D2 255, D3 128 and D4 0; alpha is not sent.
    return CommandObject(8).data(0).data(colour.red()).data(colour.green()).data(colour.blue()).toJson();
}

QString QuilletCommands::lightMinus() { return CommandObject(105).data(2).toJson(); }
QString QuilletCommands::lightPlus() { return CommandObject(105).data(1).toJson(); }
QString QuilletCommands::threshold(const QString& value) { return CommandObject(104).data(value).toJson(); }
