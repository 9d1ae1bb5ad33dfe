/*
 * Builds the manual's list of block descriptions for each model from that model's block table.
 * listFor walks the rows and takes a text from the model's own table or, failing that, from the
 * shared one. The lists are made on first use and kept, in English; translation waits until shown
 * looks up an op for the current device. A lookup goes from shown through descriptionOf to
 * forModel, which picks the list by model name.
 */
#include "program/BlockDescriptions.h"

#include <QHash>
#include <algorithm>

#include "program/Specs.h"
#include "base/GlobalState.h"
#include "text/Translator.h"

namespace {
using Texts = QHash<QString, QString>;

// Descriptions that read the same in every model whose table has the op.
const Texts& sharedTexts() {
    // Keys are matched to the op of a table row character for character, colons included:
    // "showLight:color:" and "showLight:color:ForSec:" are two different ops, and a misspelt key
    // simply finds no row. The values double as translation keys, so changing a sentence here also
    // needs the same change in the translations.
    static const Texts texts{
        {"wheelRotation", "Sets the rotation direction of the specified wheel."},
        {"wheelSpeedNumber", "Sets the speed of the specified wheel (0-255)."},
        {"allWheelRotate", "Set rotation directions of left and right wheels respectively."},
        {"allWheelSpeedNumber", "Sets the speed of the specified wheel (0-255)."},
        {"playNoteForBeats:", "Let the buzzer play a note at the specified beat."},
        {"playNoteForSec:", "Let the buzzer play a note for the specified number of seconds."},
        {"playFrequencyForSec", "Let the buzzer play the specified frequency for the specified number of seconds."},
        {"TurnOffSound", "Turn off the sound of the buzzer."},
        {"showLight:color:", "Sets the color of the specified LED light."},
        {"setRGB:colorForSec", "Sets the RGB value of the specified LED for the specified time."},
        {"showAllLightByColor", "Set the color of left and right LED lights respectively."},
        {"RGBLightOff", "Turn off all LED lights."},
        {"wait:elapsed:from:", "Sets the amount of time the program must wait from instruction A to B."},
        {"doRepeat", "Let the program repeat a specified number of times."},
        {"doForever", "Let the program repeat execution."},
        {"doIf", "If condition A is true, execute B command."},
        {"doIfElse",
         "If condition A is true, then the B command is executed. If condition A is not established, the thief "
         "executes instruction C."},
        {"doWaitUntil", "Let the program wait, know that condition A is satisfied, execute the next instruction B."},
        {"doUntil", "Execute instruction A repeatedly before condition B is satisfied."},
        {"stopAll", "Stop all instructions being executed."},
        {"LeftTrackingFind", "Determine if the left tracking module detects a black line."},
        {"RightTrackingFind", "Determine if the right tracking module detects a black line."},
        {"+", "Adding two values."},
        {"-", "Subtracting two values."},
        {"*", "Multiply two values."},
        {"/", "Dividing two values."},
        {"randomFrom:to:", "Randomly choose a number between two numbers."},
        {"<", "Returns true if the number A is less than the number B, otherwise returns false."},
        {"=", "Returns true if the number A is equal to the number B, otherwise returns false."},
        {">", "Returns true if the number A is greater than the number B, otherwise returns false."},
        {"&", "Logic AND: If both conditions A and B are true, return true, otherwise return false."},
        {"|", "Logical OR: Returns true if one of the two conditions one and B is true, otherwise returns false."},
        {"not", "Logical NOT: Returns false if condition A is true. Otherwise it returns true."},
        {"%", "Returns the remainder of a two integer."},
        {"rounded", "Round the input decimals."},
        {"computeFunction:of:", "Perform specific mathematical operations on the specified number."},
        {"setVar:to:", "Assign a value to the specified variable."},
        {"changeVar:by:", "The specified variable is incremented by the specified value."},
        {"movingDirectionForSec", "Let the Car move in the specified direction for a certain time"},
        {"motorRotateAtSpeed", "Sets the speed of the specified motor."},
        {"motorRotateAtSpeedByDir", "Set the speed and direction of rotation of the specified motor."},
        {"ServoAngle", "Set servo angle"},
        {"TrackingFind", "Determine if the tracking module detects a black line."},
        {"ValueOfUltrasonic", "Return the value of the ultrasonic sensor."},
        {"moveForSec", "Move the device in the selected direction for a period of time"},
        {"move", "Move the device in the selected direction"},
        {"turnOffLight", "Extinguish all lights."},
        {"DisToObs", "Distance from obstacles"},
        {"isPickUp", "Determine if the device is picked up from the ground"},
        {"DetectedLine", "Determine if a black line is detected"},
    };
    return texts;
}

// Descriptions that one model words its own way; they take precedence over the shared ones.
const Texts& pimloTexts() {
    // None of these ops has a shared text at present. Giving one a shared text would leave the
    // wording here in force for Pimlo and reach only models without their own entry: a shared
    // "wheelStop" would serve Quillet, since Pimlo and Tarvik both word it themselves.
    static const Texts texts{
        {"movingDirection", "Let the pimlo go in a certain direction."},
        {"wheelSpeedLevel", "Sets the speed of the specified wheel (low, medium, high)."},
        {"allWheelSpeedLevel", "Set the speed of left and right wheels respectively (low, medium ,high)."},
        {"wheelStop", "Let the specified wheel stop turning."},
        {"showLight:color:ForSec:", "Set the color of the specified LED light for the specified time."},
        {"setRGB:color:", "Set the RGB value of the specified led light."},
        {"ObstaclesFind", "Determine if there are obstacles in front of the car."},
    };
    return texts;
}

const Texts& tarvikTexts() {
    // "ObstaclesFind" reads the same here as for Pimlo but is not shared, because Quillet speaks
    // of a device instead of a car.
    static const Texts texts{
        {"movingDirection", "Let the Car go in a certain direction."},
        {"wheelStop", "Let the specified motor stop rotating."},
        {"ObstaclesFind", "Determine if there are obstacles in front of the car."},
        {"stopMove", "Let the car stop move."},
    };
    return texts;
}

const Texts& quilletTexts() {
    // The same op may describe different hardware: "wheelSpeedLevel" speaks of a motor here and of
    // a wheel for Pimlo.
    static const Texts texts{
        {"wheelSpeedLevel", "Sets the rotation speed of the specified motor."},
        {"allWheelSpeedLevel", "Set the speed of left and right wheels respectively (slow, medium ,fast)."},
        {"showLight:color:ForSec:", "Lights up the selected color for a while."},
        {"setRGB:color:", "Light up the selected light and set RGB for the color of the light."},
        {"ObstaclesFind", "Determine if there are obstacles in front of the device."},
        {"stopMove", "Stop move"},
    };
    return texts;
}

// One entry per row the manual can show, in table order; the first row of an op decides.
QList<BlockDescription> listFor(const QList<BlockSpec>& table, const Texts& own) {
    QList<BlockDescription> list;
    for (const BlockSpec& s : table) {
        // Hidden rows are dropped before the duplicate test, so a hidden row cannot take the place
        // of a later visible row with the same op.
        if (s.isSeparator() || Specs::isHiddenCategory(s.category)) continue;
        // The scan covers the entries made so far, which keeps the table's order without a second
        // container. Its cost grows with the square of the row count, but each model's list is
        // built once.
        if (std::any_of(list.begin(), list.end(), [&](const BlockDescription& d) { return d.op == s.op; })) continue;
        // The model's text wins and the shared text is the fallback: for Pimlo, "wheelStop" comes
        // from its own table and "doRepeat" from the shared one. An op found in neither still gets
        // an entry, with an empty text. Rows of the events category get an empty text whatever the
        // tables say.
        const QString text = s.category == Specs::eventsCategory ? QString("") : own.value(s.op, sharedTexts().value(s.op));
        list.append({s.op, text});
    }
    return list;
}
}  // namespace

const QList<BlockDescription>& BlockDescriptions::PimloIntroObj() {
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // Since it stores the English text, a change of language does not make it stale.
    static const QList<BlockDescription> list = listFor(Specs::commands_pimlo(), pimloTexts());
    return list;
}

const QList<BlockDescription>& BlockDescriptions::TarvikIntroObj() {
    static const QList<BlockDescription> list = listFor(Specs::commands_Tarvik(), tarvikTexts());
    return list;
}

const QList<BlockDescription>& BlockDescriptions::quillet_introObj() {
    static const QList<BlockDescription> list = listFor(Specs::commands_quillet(), quilletTexts());
    return list;
}

// The name must equal one of the three GlobalState constants exactly. Any other name gets a static
// empty list rather than a temporary, so the returned reference stays valid.
const QList<BlockDescription>& BlockDescriptions::forModel(const QString& model) {
    if (model == GlobalState::tarvik) return TarvikIntroObj();
    if (model == GlobalState::pimlo) return PimloIntroObj();
    if (model == GlobalState::Quillet) return quillet_introObj();
    static const QList<BlockDescription> none;
    return none;
}

// An empty text and no result mean different things: an events row yields an empty string, an op
// missing from the model's list yields nullopt. shown treats both alike.
std::optional<QString> BlockDescriptions::descriptionOf(const QString& model, const QString& op) {
    for (const BlockDescription& d : forModel(model))
        if (d.op == op) return d.text;
    return std::nullopt;
}

QString BlockDescriptions::shown(const QString& op) {
    const std::optional<QString> text = descriptionOf(GlobalState::currentDevive, op);
    // An op with no entry and an op with an empty description both give an empty string, and the
    // translator is not asked about either.
    return text && !text->isEmpty() ? Translator::map(*text) : QString();
}
