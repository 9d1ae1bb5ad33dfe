// Every block command of a model, as its encoder table writes it, is understood by that model's
// virtual robot and answered once in the model's reply form.
#include <QMap>
#include <QRegularExpression>

#include "RobotFixture.h"
#include "protocol/EncoderArgList.h"
#include "protocol/PrimObjectFactor.h"
#include "base/Logger.h"

namespace {
// The slots as a new block of each op fills them; ops without slots are left out.
const QMap<QString, QStringList> defaults = {
    {"Tarvik/TrackingFind", {"left"}},
    {"Tarvik/movingDirection", {"forward", "200"}},
    {"Tarvik/movingDirectionForSec", {"forward", "200", "1"}},
    {"Tarvik/motorRotateAtSpeed", {"left", "200"}},
    {"Tarvik/motorRotateAtSpeedByDir", {"left", "clockwise", "200"}},
    {"Tarvik/ServoAngle", {"90"}},
    {"Tarvik/wheelStop", {"left"}},
    {"Pimlo/movingDirection", {"forward"}},
    {"Pimlo/wheelRotation", {"left", "clockwise"}},
    {"Pimlo/wheelSpeedLevel", {"left", "high"}},
    {"Pimlo/wheelSpeedNumber", {"left", "100"}},
    {"Pimlo/allWheelRotate", {"clockwise", "clockwise"}},
    {"Pimlo/allWheelSpeedLevel", {"high", "high"}},
    {"Pimlo/allWheelSpeedNumber", {"100", "100"}},
    {"Pimlo/wheelStop", {"left"}},
    {"Pimlo/playNoteForBeats:", {"Do", "1"}},
    {"Pimlo/playNoteForSec:", {"Do", "1"}},
    {"Pimlo/playFrequencyForSec", {"0", "1"}},
    {"Pimlo/showLight:color:", {"left", "red"}},
    {"Pimlo/showLight:color:ForSec:", {"left", "red", "1"}},
    {"Pimlo/setRGB:color:", {"left", "255", "0", "0"}},
    {"Pimlo/setRGB:colorForSec", {"left", "255", "0", "0", "1"}},
    {"Pimlo/showAllLightByColor", {"red", "red"}},
    {"Quillet/moveForSec", {"forward", "medium", "1"}},
    {"Quillet/move", {"forward", "medium"}},
    {"Quillet/allWheelSpeedLevel", {"medium", "medium"}},
    {"Quillet/wheelSpeedLevel", {"M1", "fast"}},
    {"Quillet/showLight:color:ForSec:", {"red", "1"}},
    {"Quillet/setRGB:color:", {"255", "0", "0"}},
};

// Gives the pattern for the value part of a reply: a yes or no for detectors, digits for
// distances, "ok" for commands that only act.
QString expectedValue(const QString& op) {
    static const QStringList yesNo = {"ObstaclesFind", "TrackingFind", "LeftTrackingFind", "RightTrackingFind", "DetectedLine", "isPickUp"};
    // The brackets keep both words inside the ^ and $ that the caller adds; without them
    // "^true|false$" would also accept longer texts.
    if (yesNo.contains(op)) return QStringLiteral("(true|false)");
    if (op == "ValueOfUltrasonic" || op == "DisToObs") return QStringLiteral("[0-9]+");
    return QStringLiteral("ok");
}
}  // namespace

TEST_F(RobotTest, EveryBlockCommandIsUnderstoodAndAnsweredOnce) {
    // Declared before the listener, so it is destroyed after the sink that writes to it has been
    // taken out.
    QStringList puzzled;
    // Restores the log's sink however the test ends.
    struct Listen {
        // Holds the sink that setSink returned while installing the new one; the destructor runs
        // even when an ASSERT leaves the test early.
        DebugLog::Sink before;
        ~Listen() { DebugLog::setSink(before); }
    } listen{DebugLog::setSink([&](const QString& line) {
        // Collected rather than failed on the spot, so the end of the test can show the puzzling
        // commands together.
        if (line.contains("does not understand")) puzzled << line;
    })};
    for (const QString model : {"Tarvik", "Pimlo", "Quillet"}) {
        const auto table = PrimObjectFactor::forModel(model);
        connect(model);
        const quint32 serial = 5;
        // The ops come from the model's own encoder table, so a command added there is tested
        // without a change here.
        for (const QString& op : table->ops()) {
            QVariantList args;
            // An op that is not in the map gives an empty list and is encoded without arguments.
            // One that does have slots therefore needs an entry above.
            for (const QString& a : defaults.value(model + "/" + op)) args << a;
            const QString message = table->creatObj(EncoderArgList(op, args), serial);
            replies.clear();
            send(message, 1.5);  // longer than the longest default duration
            // A Pimlo answers with the bare value, such as "ok"; the others put the serial in
            // front, as in "5_ok" or "5_[0-9]+".
            const QString form = model == "Pimlo" ? expectedValue(op) : QString::number(serial) + "_" + expectedValue(op);
            ASSERT_EQ(replies.size(), 1) << model.toStdString() << " " << message.toStdString();
            EXPECT_TRUE(QRegularExpression("^" + form + "$").match(replies.first()).hasMatch())
                << message.toStdString() << " got " << replies.first().toStdString();
        }
        // Ends this connection and lets 2.5 seconds pass before the next model is connected.
        link->disable();
        stepSeconds(2.5);
    }
    EXPECT_TRUE(puzzled.isEmpty()) << puzzled.join("\n").toStdString();
}
