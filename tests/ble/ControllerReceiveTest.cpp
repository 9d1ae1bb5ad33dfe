// Reply frames out of notification bytes: split frames, several frames at once, stray bytes.
#include "LinkFixture.h"
#include "link/ble/ReplyFrames.h"

// Plays notification bytes into a connected link through the scripted central and checks which
// replies come out and which bytes stay behind in BleData. A reply is the text between an opening
// and a closing brace, with no regard to how the bytes were spread over notifications. An opening
// brace starts afresh, so a torn "{1_" is lost when "{2_1}" follows. Every test needs
// connectDevice first, and bytes held back can complete with a later notification.
TEST_F(LinkTest, EachCompleteFrameIsDeliveredOnItsOwnInOrder) {
    const struct {
        const char* what;
        QList<QByteArray> notifications;
        QStringList delivered;
        QByteArray left;
    } cases[] = {
        {"one frame", {"{7_35}"}, {"7_35"}, ""},
        {"split over two", {"{5_", "12}"}, {"5_12"}, ""},
        {"split over many", {"{", "1", "_tr", "ue", "}"}, {"1_true"}, ""},
        {"two in one", {"{1_0}{2_1}"}, {"1_0", "2_1"}, ""},
        {"two and a start", {"{1_0}{2_1}{3_"}, {"1_0", "2_1"}, "{3_"},
        {"empty frame", {"{}"}, {""}, ""},
        {"bare Pimlo values", {"{true}{fal", "se}"}, {"true", "false"}, ""},
        {"stray bytes in front", {"xx\r\n{3_1}"}, {"3_1"}, ""},
        {"a closing brace first", {"}{4_ok}"}, {"4_ok"}, ""},
        {"noise, then a frame", {"noise without braces", "{6_1}"}, {"6_1"}, ""},
        {"torn frame then a whole one", {"{1_", "{2_1}"}, {"2_1"}, ""},
        {"unfinished", {"{7_35"}, {}, "{7_35"},
        {"UTF-8 split inside a letter", {"{1_\xC3", "\xA9}"}, {QString::fromUtf8("1_\xC3\xA9")}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        connectDevice(kHc);
        // Link and log serve all cases, and "two and a start" ends with "{3_" still held. Emptying
        // both keeps one case's rest out of the next comparison.
        link->BleData.clear();
        log->clearEvents();
        for (const QByteArray& n : c.notifications) central->notify(kHc, n);
        EXPECT_EQ(log->received(), c.delivered);
        EXPECT_EQ(link->BleData, c.left);
        central->reportDisconnected(kHc);
    }
}

TEST_F(LinkTest, AFrameThatNeverClosesIsGivenUpAtTheBound) {
    connectDevice(kHc);
    // The brace and maxPending - 1 letters make exactly maxPending bytes, which are still kept.
    // One more byte empties the whole buffer, and the next complete frame is read normally.
    central->notify(kHc, "{" + QByteArray(ReplyFrames::maxPending - 1, 'a'));
    EXPECT_EQ(link->BleData.size(), ReplyFrames::maxPending);
    central->notify(kHc, "a");
    EXPECT_TRUE(link->BleData.isEmpty());
    central->notify(kHc, "{9_1}");
    EXPECT_EQ(log->received(), QStringList{"9_1"});
}

TEST_F(LinkTest, NotificationsOfOtherDevicesAreIgnored) {
    connectDevice(kHc);
    central->notify(kOther, "{1_1}");
    EXPECT_TRUE(log->received().isEmpty());
    EXPECT_TRUE(link->BleData.isEmpty());
}

TEST_F(LinkTest, AListenerMayWriteOrEmptyTheBufferWhileFramesAreDelivered) {
    connectDevice(kHc);
    // The listener runs in the middle of delivery: it empties BleData at "1_0" while "2_1" is
    // still to come, and "2_1" must arrive all the same.
    QObject::connect(link, &Controller::replyReceived, [this](const QString&) {
        link->BleData.clear();
        link->writeCharacteristic("next");
    });
    central->notify(kHc, "{1_0}{2_1}{3_");
    EXPECT_EQ(log->received(), QStringList({"1_0", "2_1"}));
    stepSeconds(0.3);
    EXPECT_EQ(central->writes.size(), 2);
}
