// Long presses on a DIY-button-like target with a picture inside it.
#include "KitTest.h"
#include "display/stage/Quad.h"
#include "display/stage/Touch.h"
#include "display/ui/LongPress.h"

namespace {
// The middle of the face, which spans 100 to 200 on both axes.
const QPointF kOn(150, 150);

class LongPressTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        holder = add(new Node);
        target = new Node(holder);
        auto* face = new Quad(100, 100, QColor("#38c98a"), target);
        face->setXY(100, 100);
        detector = new LongPress(target);
        // Recording on the holder keeps the record usable after a test removes and disposes the
        // target.
        presses = record(*holder, LongPress::LONG_PRESS);  // it bubbles
    }
    Node* holder = nullptr;
    Node* target = nullptr;
    LongPress* detector = nullptr;
    std::shared_ptr<EventRecord> presses;
};

TEST_F(LongPressTest, HoldingFiresOnceWhileTheFingerIsStillDown) {
    bool firedAtRelease = false;
    // The flag is read during the Ended phase itself, as the next press resets it.
    target->addEventListener(Touch::EVENT, [&](Event& e) {
        if (Touch::of(e)->phase == TouchPhase::Ended) firedAtRelease = detector->fired();
    });
    app().press(kOn);
    stepSeconds(0.45);
    EXPECT_EQ(presses->count(), 0);
    // 0.45 s was too short and 0.55 s in all is enough, so the hold time lies between them.
    stepSeconds(0.1);
    ASSERT_EQ(presses->count(), 1);
    EXPECT_EQ(presses->data[0].toPointF(), kOn);
    stepSeconds(2);
    EXPECT_EQ(presses->count(), 1);
    app().release(kOn);
    EXPECT_TRUE(firedAtRelease) << "a tap handler at the release can tell";
    // The next touch starts afresh.
    app().press(kOn);
    EXPECT_FALSE(detector->fired());
    app().release(kOn);
    // Waiting past the hold time shows that the short touch left nothing pending.
    stepSeconds(1);
    EXPECT_EQ(presses->count(), 1);
}

TEST_F(LongPressTest, ReleaseOrTravelCancelsIt) {
    struct Case {
        const char* what;
        QPointF moveTo;
        bool releaseEarly;
        bool fires;
    } cases[] = {
        {"released after 0.3 s", kOn, true, false},
        {"moved 11 units", kOn + QPointF(11, 0), false, false},
        {"moved 8 units diagonally", kOn + QPointF(6, 5), false, true},
        {"moved away and back", kOn + QPointF(0, 30), false, false},
    };
    // All cases share one record and one detector, so the record is cleared here and the press
    // must reset fired(), which the third case leaves true.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        presses->data.clear();
        app().press(kOn);
        stepSeconds(0.3);
        if (c.releaseEarly) app().release(kOn);
        app().move(c.moveTo);
        // The finger is back on the start point before the hold time is up, so a cancelled press
        // must stay cancelled. The diagonal move reaches sqrt(36 + 25), about 7.8 units, and is
        // tolerated; 11 is not.
        app().move(kOn);
        stepSeconds(0.5);
        EXPECT_EQ(presses->count(), c.fires ? 1 : 0);
        EXPECT_EQ(detector->fired(), c.fires);
        app().release(kOn);
    }
}

TEST_F(LongPressTest, TargetTakenOffTheStageMeanwhileDoesNotFire) {
    app().press(kOn);
    stepSeconds(0.2);
    // Removal only detaches the target, so the detector can still be asked below, before dispose()
    // takes it away.
    holder->removeChild(target);
    stepSeconds(0.5);
    app().release(kOn);
    EXPECT_FALSE(detector->fired());
    target->dispose();  // the detector goes with it
    AppDriver::flushDeletes();
    // Time runs on after the deletion to show that nothing still calls the deleted detector.
    stepSeconds(1);
}

TEST_F(LongPressTest, DisabledDetectorStaysQuiet) {
    detector->setEnabled(false);
    app().press(kOn);
    stepSeconds(1);
    app().release(kOn);
    EXPECT_EQ(presses->count(), 0);
    // Enabled again before the new press, which then counts its full hold time.
    detector->setEnabled(true);
    app().press(kOn);
    stepSeconds(0.6);
    EXPECT_EQ(presses->count(), 1);
    app().release(kOn);
}
}  // namespace
