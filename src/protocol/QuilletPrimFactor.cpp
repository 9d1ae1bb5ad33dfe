/*
 * Fills the Quillet's table with one lambda per block op and gives the texts for Play and Stop.
 * The small lambdas at the top of the constructor turn menu items into codes and seconds into
 * milliseconds. Each row then starts a CommandObject with a fixed number and the serial, adds its
 * values in order and returns the JSON text. The rows capture those helpers by value, because the
 * table outlives the constructor and references to its locals would dangle.
 */
#include "protocol/QuilletPrimFactor.h"

#include <cmath>

#include "protocol/CommandObject.h"
#include "text/NumberText.h"

namespace {
// Three channels in one value, so that codeOf() can look a colour up in a single pass.
struct Colour {
    int r, g, b;
};

// A slot's value as it stands: a number stays a number, no value is null, anything else is
// written as its text.
void addUnconverted(CommandObject& o, const QVariant& v) {
    // The order of the tests matters: the bool case stands before the text case, because
    // toString() would turn true into the text "true". An empty QVariant goes in as NaN.
    if (NumberText::isNumber(v)) o.data(v.toDouble());
    else if (!v.isValid()) o.data(std::nan(""));
    else if (v.typeId() == QMetaType::Bool) o.data(v.toBool());
    else o.data(v.toString());
}
}  // namespace

QuilletPrimFactor::QuilletPrimFactor() {
    const auto direction = [](const QVariant& item) {
        return codeOf<int>(item, {{"forward", 3}, {"backward", 4}, {"turn left", 1}, {"turn right", 2}});
    };
    // The words must match exactly: "high", which the Pimlo uses, is not in this menu and gives 0.
    const auto speed = [](const QVariant& item) { return codeOf<int>(item, {{"low", 100}, {"medium", 150}, {"fast", 250}}); };
    const auto motor = [](const QVariant& item) { return codeOf<int>(item, {{"M1", 1}, {"M2", 2}}); };
    const auto colour = [](const QVariant& item) {
        return codeOf<Colour>(item, {{"red", {255, 0, 0}},
                                     {"orange", {255, 165, 0}},
                                     {"yellow", {255, 255, 0}},
                                     {"green", {0, 255, 0}},
                                     {"cyan", {255, 192, 203}},
                                     {"blue", {0, 0, 255}},
                                     {"purple", {128, 0, 128}}},
                              {0, 0, 0});
    };
    // The product stays a real number, so "1.5" gives 1500 and "0.0004" gives 0.4. A slot that is
    // no number gives NaN, which the multiplication keeps.
    const auto millis = [](const EncoderArgs& b, int i) { return realArg(b, i) * 1000; };
    const auto object = [](int n, quint32 serial) { return CommandObject(n).serial(serial); };

    primTable[QStringLiteral("moveForSec")] = [=](const EncoderArgs& b, quint32 h) {
        // "forward", "low" and "2" give the values 3 and 100 and a duration of 2000.
        return object(2, h).data(direction(b.arg(0))).data(speed(b.arg(1))).duration(millis(b, 2)).toJson();
    };
    primTable[QStringLiteral("move")] = [=](const EncoderArgs& b, quint32 h) {
        return object(3, h).data(direction(b.arg(0))).data(speed(b.arg(1))).toJson();
    };
    primTable[QStringLiteral("allWheelSpeedLevel")] = [=](const EncoderArgs& b, quint32 h) {
        return object(4, h).data(speed(b.arg(0))).data(speed(b.arg(1))).toJson();
    };
    // The same command number as wheelSpeedLevel below, with 0 for both the motor and the speed.
    primTable[QStringLiteral("stopMove")] = [=](const EncoderArgs&, quint32 h) { return object(1, h).data(0).data(0).toJson(); };
    primTable[QStringLiteral("wheelSpeedLevel")] = [=](const EncoderArgs& b, quint32 h) {
        return object(1, h).data(motor(b.arg(0))).data(speed(b.arg(1))).toJson();
    };
    primTable[QStringLiteral("showLight:color:ForSec:")] = [=](const EncoderArgs& b, quint32 h) {
        const Colour c = colour(b.arg(0));
        // A 0 goes ahead of the three channels here, as in the two light rows below, so "orange"
        // for 1 second gives 0, 255, 165, 0 and a duration of 1000.
        return object(7, h).data(0).data(c.r).data(c.g).data(c.b).duration(millis(b, 1)).toJson();
    };
    primTable[QStringLiteral("setRGB:color:")] = [=](const EncoderArgs& b, quint32 h) {
        CommandObject o = object(8, h);
        o.data(0);
        // The channels skip realArg() on purpose: a typed "200" must stay text, and the conversion
        // would make it a number.
        for (int i = 0; i < 3; ++i) addUnconverted(o, b.arg(i));
        return o.toJson();
    };
    primTable[QStringLiteral("turnOffLight")] = [=](const EncoderArgs&, quint32 h) {
        return object(8, h).data(0).data(0).data(0).data(0).toJson();
    };
    // This row and DisToObs share command 21, and only the value, 1 or 2, tells the two questions
    // apart.
    primTable[QStringLiteral("ObstaclesFind")] = [=](const EncoderArgs&, quint32 h) { return object(21, h).data(1).toJson(); };
    primTable[QStringLiteral("DisToObs")] = [=](const EncoderArgs&, quint32 h) { return object(21, h).data(2).toJson(); };
    primTable[QStringLiteral("isPickUp")] = [=](const EncoderArgs&, quint32 h) { return object(23, h).toJson(); };
    primTable[QStringLiteral("DetectedLine")] = [=](const EncoderArgs&, quint32 h) { return object(22, h).data(0).toJson(); };
}

QString QuilletPrimFactor::runStartCommand() const { return CommandObject(5).serial(0).toJson(); }

QString QuilletPrimFactor::stopCommand() const { return CommandObject(110).toJson(); }
