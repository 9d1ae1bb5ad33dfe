// A link on QtBluetooth's BlueZ backend: connection, discovery and subscription for both module
// layouts, texts in chunks on the frame clock, and reply frames however the notifications cut them.
#include "BluezFixture.h"

namespace {
const QString kCjk = QString::fromUtf8("\xE5\x89\x8D\xE8\xBF\x9B");  // two characters, three bytes each
}

TEST_F(BluezTest, BothModuleLayoutsAreWrittenAndAnsweredOnTheirCharacteristics) {
    const struct {
        const char* name;
        const char* address;
        const char* kind;
        const char* written;  // the characteristic texts go to
    } modules[] = {
        {"HC-08", "20:00:00:00:00:21", "HC", "ffe1"},
        {"QX27-A", "20:00:00:00:00:22", "QX27", "ffe2"},
    };
    for (const auto& m : modules) mock.addModule(m.name, m.address, -70, m.kind);
    makeLink();
    hearModules();
    for (const auto& m : modules) {
        SCOPED_TRACE(m.name);
        const QString address = QString::fromLatin1(m.address);
        mock.forgetRecords();
        log->clearEvents();
        link->connect_peripheral({address, QString::fromLatin1(m.name)});
        mock.settle();
        EXPECT_EQ(mock.journalTexts(), QStringList({"Connect " + address, "StartNotify " + address + " ffe1"}));
        EXPECT_EQ(log->events, QStringList({"hideConnecting", "blueTConnected"}));
        ASSERT_TRUE(Globals::bleIsConnect);

        mock.setAnswer(address, "{7_35}");
        link->writeCharacteristic(R"({"H":7,"N":21})");
        stepSeconds(0.2);
        ASSERT_EQ(mock.writes().size(), 1);
        EXPECT_EQ(mock.writes()[0].characteristic, m.written);
        EXPECT_EQ(log->received(), QStringList{"7_35"});

        // Nothing at the check two seconds on: the device is connected.
        stepSeconds(2);
        EXPECT_TRUE(Globals::bleIsConnect);
        link->disable();
        mock.settle();
        EXPECT_EQ(mock.journalTexts().mid(2),
                  QStringList({"StopNotify " + address + " ffe1", "Disconnect " + address}));
        EXPECT_EQ(log->events.last(), "BleDisconnect");
        EXPECT_FALSE(Globals::bleIsConnect);
    }
}

TEST_F(BluezTest, TextsWrittenAsTheLinkComesUpArriveWholeOnceTheCharacteristicsAreKnown) {
    mock.addModule("HC-08", kHcAddress, -70);
    makeLink();
    // The remote screens write as soon as they hear of the link.
    const QString first = R"({"N":2,"D1":3,"D2":250})", second = R"({"N":5})";
    Globals::dispatcher.addEventListener("blueTConnected", [&](Event&) {
        link->writeCharacteristic(first);
        link->writeCharacteristic(second);
    });
    hearModules();
    // Over the air, reading the module's characteristics takes a few frames.
    mock.setHoldReads(kHcAddress, true);
    link->connect_peripheral({kHcAddress, "HC-08"});
    mock.settle();
    ASSERT_TRUE(Globals::bleIsConnect);
    stepSeconds(0.3);
    EXPECT_TRUE(mock.writes().isEmpty()) << "nothing to write to yet";
    for (int i = 0; i < 5 && !mock.isNotifying(kHcAddress); ++i) {
        mock.releaseReads(kHcAddress);
        step();
    }
    stepSeconds(0.5);
    EXPECT_EQ(QString::fromUtf8(mock.received(kHcAddress)), first + second);
    for (const MockBluez::Write& w : mock.writes()) EXPECT_TRUE(w.taken) << w.bytes.toStdString();
}

TEST_F(BluezTest, ChunksGoSixtyMillisecondsApartInWritesOfAtMostTwentyBytes) {
    const struct {
        QString text;
        int chunks;
    } cases[] = {
        {"s", 1},
        {QString(16, 'a'), 1},
        {QString(17, 'a'), 2},
        {R"({"H":7,"N":21,"D1":2,"T":1000,"D2":150})", 3},
        // A DIY text in Chinese: sixteen characters are 48 bytes, more than a module takes at once.
        {kCjk.repeated(8) + "ok" + kCjk.repeated(9), 3},
        {QString(160, 'x'), 10},
    };
    mock.addModule("HC-08", kHcAddress, -40);
    makeLink();
    ASSERT_TRUE(connectAutomatically(kHcAddress));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        mock.forgetRecords();
        const qint64 start = FrameClock::shared().now();
        link->writeCharacteristic(c.text);
        stepSeconds(0.1 + 0.06 * c.chunks);
        EXPECT_EQ(QString::fromUtf8(mock.received(kHcAddress)), c.text);
        QList<qint64> frames;
        for (const MockBluez::Write& w : mock.writes()) {
            EXPECT_TRUE(w.taken);
            EXPECT_LE(w.bytes.size(), 20);
            if (frames.isEmpty() || frames.last() != w.at) frames << w.at;
        }
        ASSERT_EQ(frames.size(), c.chunks);
        // Chunk i in the first frame at least 60 ms x i after the call, however many chunks.
        for (int i = 0; i < frames.size(); ++i) {
            EXPECT_GE(frames[i] - start, std::max(16, 60 * i)) << "chunk " << i;
            EXPECT_LE(frames[i] - start, 60 * i + 16) << "chunk " << i;
        }
    }
}

TEST_F(BluezTest, TextsGivenInOneFrameArriveWholeAndInOrder) {
    mock.addModule("HC-08", kHcAddress, -40);
    makeLink();
    ASSERT_TRUE(connectAutomatically(kHcAddress));
    // Two program threads asking in the same frame.
    const QString a = R"({"H":3,"N":21,"D1":1,"T":500})", b = R"({"H":4,"N":7,"D1":2})" + kCjk.repeated(10);
    link->writeCharacteristic(a);
    link->writeCharacteristic(b);
    stepSeconds(1);
    EXPECT_EQ(QString::fromUtf8(mock.received(kHcAddress)), a + b);
    QList<qint64> frames;
    for (const MockBluez::Write& w : mock.writes())
        if (frames.isEmpty() || frames.last() != w.at) frames << w.at;
    for (int i = 1; i < frames.size(); ++i) EXPECT_GE(frames[i] - frames[i - 1], 48) << "chunk " << i;
}

TEST_F(BluezTest, ReplyFramesComeWholeHoweverTheNotificationsCutThem) {
    const struct {
        QList<QByteArray> notifications;
        QStringList delivered;
    } cases[] = {
        {{"{5_", "12}"}, {"5_12"}},
        {{"{", "1", "_", "0", "}"}, {"1_0"}},
        // Two frames in one notification, and a frame cut where the next begins.
        {{"{1_0}{2_1}"}, {"1_0", "2_1"}},
        {{"{3_1}{4", "_2}"}, {"3_1", "4_2"}},
        // Longer than one notification: the module cuts it into 20-byte pieces.
        {{"{9_" + QByteArray(40, '7') + "}"}, {"9_" + QString(40, '7')}},
        // Noise before a frame is dropped so the frame is still found.
        {{"\r\nOK", "{6_1}"}, {"6_1"}},
        {{"{}"}, {""}},
        // A reply in Chinese cut inside a character.
        {{"{8_\xE5\x89", "\x8D}"}, {QString::fromUtf8("8_\xE5\x89\x8D")}},
    };
    mock.addModule("HC-08", kHcAddress, -40);
    makeLink();
    ASSERT_TRUE(connectAutomatically(kHcAddress));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delivered.join('|').toStdString());
        log->clearEvents();
        for (const QByteArray& n : c.notifications) {
            ASSERT_TRUE(mock.notify(kHcAddress, n));
            step();
        }
        EXPECT_EQ(log->received(), c.delivered);
        EXPECT_TRUE(link->BleData.isEmpty());
    }
}
