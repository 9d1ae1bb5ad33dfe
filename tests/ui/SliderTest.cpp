// A slider of 200 units, the threshold slider of the remotes: 1 … 20 in steps of 1.
#include "KitTest.h"
#include "display/ui/Slider.h"

namespace {
class SliderTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        slider = add(new Slider(200), 100, 150);
        slider->setRange(1, 20);
        slider->setStep(1);
        slider->setValue(3);
        changes = record(*slider, Slider::CHANGE);
    }
    void listenValues() {
        slider->addEventListener(Slider::CHANGE, [this](Event&) { reported << slider->value(); });
    }

    Slider* slider = nullptr;
    std::shared_ptr<EventRecord> changes;
    QList<double> reported;
};

struct SnapCase {
    double minimum, maximum, step, input, expected;
};

TEST_F(SliderTest, SetValueClampsAndSnaps) {
    const SnapCase cases[] = {
        {1, 20, 1, 0, 1},          {1, 20, 1, 25, 20},          {1, 20, 1, 3.4, 3},   {1, 20, 1, 3.6, 4},
        {50, 1000, 50, 130, 150},  {50, 1000, 50, 1024, 1000},  {50, 1000, 50, -7, 50},
        {0, 10, 3, 10, 9},  // the last whole step below the maximum
        {0, 1, 0, 0.37, 0.37},      // no step: any value
    };
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " step " << c.step << " <- " << c.input);
        slider->setRange(c.minimum, c.maximum);
        slider->setStep(c.step);
        slider->setValue(c.input);
        EXPECT_DOUBLE_EQ(slider->value(), c.expected);
    }
    EXPECT_TRUE(changes->allData(false));
    const int before = changes->count();
    slider->setValue(slider->value());
    EXPECT_EQ(changes->count(), before) << "an unchanged value sends nothing";
}

TEST_F(SliderTest, DragAcrossSeveralStepsSendsOnePerStep) {
    listenValues();
    // Two big moves of the finger still report every value on the way, in order.
    app().press(slider->thumbPositionFor(3));
    app().move(slider->thumbPositionFor(7));
    app().move(slider->thumbPositionFor(10));
    app().release(slider->thumbPositionFor(10));
    EXPECT_EQ(reported, (QList<double>{4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(changes->allData(true));
    // And back down again.
    reported.clear();
    app().drag(slider->thumbPositionFor(10), slider->thumbPositionFor(8), 1);
    EXPECT_EQ(reported, (QList<double>{9, 8}));
}

TEST_F(SliderTest, DragBeyondTheEndsStopsAtTheLimits) {
    app().drag(slider->thumbPositionFor(3), slider->thumbPositionFor(20) + QPointF(300, 40), 4);
    EXPECT_DOUBLE_EQ(slider->value(), 20);
    EXPECT_EQ(changes->count(), 17);
    app().drag(slider->thumbPositionFor(20), slider->thumbPositionFor(1) - QPointF(300, 0), 4);
    EXPECT_DOUBLE_EQ(slider->value(), 1);
    EXPECT_EQ(changes->count(), 17 + 19);
}

TEST_F(SliderTest, TapOnTheTrackJumpsThereWithOneChange) {
    listenValues();
    app().tap(slider->thumbPositionFor(15));
    EXPECT_DOUBLE_EQ(slider->value(), 15);
    EXPECT_EQ(reported, QList<double>{15});
    EXPECT_TRUE(changes->allData(true));
    // The thumb's picture (on top of track and fill) follows the value.
    EXPECT_NEAR(AppDriver::centreOf(slider->getChildAt(2)).x(), slider->thumbPositionFor(15).x(), 0.5);
}

TEST_F(SliderTest, TakingHoldOfTheThumbOffCentreDoesNotJump) {
    const QPointF grip = slider->thumbPositionFor(3) + QPointF(7, 4);
    app().press(grip);
    app().release(grip);
    EXPECT_DOUBLE_EQ(slider->value(), 3);
    EXPECT_EQ(changes->count(), 0);
    // Held off centre, it moves by the finger's travel, not to the finger.
    const qreal stepWidth = slider->thumbPositionFor(4).x() - slider->thumbPositionFor(3).x();
    app().drag(grip, grip + QPointF(2 * stepWidth, 0), 2);
    EXPECT_DOUBLE_EQ(slider->value(), 5);
}

TEST_F(SliderTest, NarrowedRangeClampsTheValue) {
    slider->setValue(18);
    slider->setRange(1, 10);
    EXPECT_DOUBLE_EQ(slider->value(), 10);
    slider->setRange(5, 2);  // a maximum below the minimum is raised to it
    EXPECT_DOUBLE_EQ(slider->maximum(), 5);
    EXPECT_DOUBLE_EQ(slider->value(), 5);
}
}  // namespace
