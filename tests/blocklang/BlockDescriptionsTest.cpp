// The manual's descriptions: one for every block the manual shows, in table order, worded per
// model where the models differ, and shown through the catalogue of the current language.
#include <gtest/gtest.h>

#include "program/BlockDescriptions.h"
#include "program/Specs.h"
#include "display/Globals.h"
#include "text/Translator.h"
#include "support/AppTest.h"

namespace {
// The models that have descriptions. Wendal is left out and serves below as the model without any.
const char* const kModels[] = {"Pimlo", "Tarvik", "Quillet"};

// Ops of the rows the manual can show, first row of an op only, in table order.
QStringList shownOps(const QList<BlockSpec>& table) {
    QStringList ops;
    // Three filters apply: separators, hidden categories and an op already taken. The contains
    // check keeps the first row's position, so the result can be compared directly with the
    // description list.
    for (const BlockSpec& s : table)
        if (!s.isSeparator() && !Specs::isHiddenCategory(s.category) && !ops.contains(s.op)) ops << s.op;
    return ops;
}
}  // namespace

TEST(BlockDescriptionsTest, EveryShownBlockHasADescriptionInTableOrder) {
    for (const char* model : kModels) {
        SCOPED_TRACE(model);
        const QList<BlockDescription>& list = BlockDescriptions::forModel(model);
        QStringList ops;
        for (const BlockDescription& d : list) {
            ops << d.op;
            // The start block has an entry, but its text is blank. That differs from having no
            // entry, which would make the op list below too short.
            if (d.op == "whenGreenFlag") {
                EXPECT_TRUE(d.text.isEmpty());
            } else {
                EXPECT_FALSE(d.text.isEmpty()) << d.op.toStdString();
            }
        }
        // Comparing whole lists catches a missing, extra, repeated or misplaced description at
        // once, so a new visible table row needs its description at the matching place.
        EXPECT_EQ(ops, shownOps(Specs::commandsFor(model)));
        EXPECT_FALSE(ops.contains("doWhile")) << "hidden rows have no description";
    }
    // Addresses are compared, not contents: forModel must hand out the model's own list, not an
    // equal copy.
    EXPECT_EQ(&BlockDescriptions::forModel("Pimlo"), &BlockDescriptions::PimloIntroObj());
    EXPECT_EQ(&BlockDescriptions::forModel("Tarvik"), &BlockDescriptions::TarvikIntroObj());
    EXPECT_EQ(&BlockDescriptions::forModel("Quillet"), &BlockDescriptions::quillet_introObj());
    // An unknown model gives an empty list that callers can still loop over.
    EXPECT_TRUE(BlockDescriptions::forModel("Wendal").isEmpty());
}

TEST(BlockDescriptionsTest, ModelsWordTheirOwnBlocks) {
    const struct {
        const char* model;
        const char* op;
        const char* text;  // null: none
    } cases[] = {
        {"Tarvik", "wheelStop", "Let the specified motor stop rotating."},
        {"Pimlo", "wheelStop", "Let the specified wheel stop turning."},
        {"Quillet", "wheelStop", nullptr},
        {"Pimlo", "movingDirection", "Let the pimlo go in a certain direction."},
        {"Tarvik", "movingDirection", "Let the Car go in a certain direction."},
        {"Pimlo", "wheelSpeedLevel", "Sets the speed of the specified wheel (low, medium, high)."},
        {"Quillet", "wheelSpeedLevel", "Sets the rotation speed of the specified motor."},
        {"Pimlo", "allWheelSpeedLevel", "Set the speed of left and right wheels respectively (low, medium ,high)."},
        {"Quillet", "allWheelSpeedLevel", "Set the speed of left and right wheels respectively (slow, medium ,fast)."},
        {"Pimlo", "showLight:color:ForSec:", "Set the color of the specified LED light for the specified time."},
        {"Quillet", "showLight:color:ForSec:", "Lights up the selected color for a while."},
        {"Pimlo", "setRGB:color:", "Set the RGB value of the specified led light."},
        {"Quillet", "setRGB:color:", "Light up the selected light and set RGB for the color of the light."},
        {"Pimlo", "ObstaclesFind", "Determine if there are obstacles in front of the car."},
        {"Tarvik", "ObstaclesFind", "Determine if there are obstacles in front of the car."},
        {"Quillet", "ObstaclesFind", "Determine if there are obstacles in front of the device."},
        {"Tarvik", "stopMove", "Let the car stop move."},
        {"Quillet", "stopMove", "Stop move"},
        {"Pimlo", "stopMove", nullptr},
        {"Quillet", "stopAll", "Stop all instructions being executed."},
        {"Tarvik", "|", "Logical OR: Returns true if one of the two conditions one and B is true, otherwise returns false."},
        {"Tarvik", "COUNT", nullptr},
        {"Wendal", "doRepeat", nullptr},
    };
    // A null text expects no value at all, not an empty string. Tarvik's COUNT has none because
    // its row is hidden, Quillet's wheelStop has none although other models describe that op, and
    // Wendal has no descriptions.
    for (const auto& c : cases) {
        const std::optional<QString> text = BlockDescriptions::descriptionOf(c.model, c.op);
        if (!c.text) {
            EXPECT_FALSE(text.has_value()) << c.model << " " << c.op;
        } else {
            EXPECT_EQ(text.value_or("(none)"), c.text) << c.model << " " << c.op;
        }
    }
}

TEST(BlockDescriptionsTest, QuilletSensingReadsInTableOrder) {
    QStringList texts;
    // Category 5 is Sensing. A row without a description would add a blank entry, so a gap shows
    // at its place in the list instead of shortening it.
    for (const BlockSpec& s : Specs::commands_quillet())
        if (!s.isSeparator() && s.category == 5) texts << BlockDescriptions::descriptionOf("Quillet", s.op).value_or("");
    EXPECT_EQ(texts, QStringList({"Determine if there are obstacles in front of the device.", "Distance from obstacles",
                                  "Determine if the device is picked up from the ground",
                                  "Determine if a black line is detected"}));
}

class ShownDescriptionTest : public CleanStateTest {};

TEST_F(ShownDescriptionTest, ShownInTheCurrentLanguageForTheCurrentModel) {
    Globals::currentDevive = "Tarvik";
    EXPECT_EQ(BlockDescriptions::shown("wheelStop"), "Let the specified motor stop rotating.");
    EXPECT_EQ(BlockDescriptions::shown("whenGreenFlag"), "");
    // shown gives an empty string in two different cases: whenGreenFlag has a blank description,
    // while doWhile sits in a hidden category and has none. Callers can't tell them apart from
    // this result.
    EXPECT_EQ(BlockDescriptions::shown("doWhile"), "");

    bool loaded = false;
    Translator::setLanguageValue("de", [&] { loaded = true; });
    // The language reports through the callback, which may come on a later step, so up to five
    // steps are run and the loop ends once the flag is set.
    for (int i = 0; i < 5 && !loaded; ++i) step();
    ASSERT_TRUE(loaded);
    const QString german = BlockDescriptions::shown("wheelStop");
    EXPECT_FALSE(german.isEmpty());
    // Equality with Translator::map alone would also hold if both returned the English text, so
    // the result must differ from the English as well.
    EXPECT_NE(german, "Let the specified motor stop rotating.");
    EXPECT_EQ(german, Translator::map("Let the specified motor stop rotating."));
    // Only the model changes here and German stays loaded, so the next call must pick up the new
    // model's wording by itself.
    Globals::currentDevive = "Pimlo";
    EXPECT_EQ(BlockDescriptions::shown("wheelStop"), Translator::map("Let the specified wheel stop turning."));
    // In a PO catalogue the empty msgid holds the file's header, so a blank description has to
    // stay blank and not come back as that header.
    EXPECT_EQ(BlockDescriptions::shown("whenGreenFlag"), "");
}
