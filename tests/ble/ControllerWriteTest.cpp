// Chunked writes: 16 characters a chunk, chunk i 60 ms x i after the write on the frame clock,
// texts queued whole.
#include "LinkFixture.h"

namespace {
QList<QByteArray> bytesOf(const QList<ScriptedCentral::Write>& writes) {
    QList<QByteArray> out;
    for (const auto& w : writes) out << w.bytes;
    return out;
}
}  // namespace

TEST_F(LinkTest, TextsAreCutIntoSixteenCharacterChunksSixtyMillisecondsApart) {
    const struct {
        QString text;
        QList<QByteArray> chunks;
    } cases[] = {
        {"", {}},
        {"s", {"s"}},
        {"0123456789abcdef", {"0123456789abcdef"}},
        {"0123456789abcdefg", {"0123456789abcdef", "g"}},
        {R"({"H":7,"N":21,"D1":2,"T":1000,"D2":150})", {R"({"H":7,"N":21,"D)", R"(1":2,"T":1000,"D)", R"(2":150})"}},
        // A character outside the basic plane is never cut in two.
        {QString(15, 'a') + QString::fromUtf8("\xF0\x9F\x98\x80") + "b", {(QString(15, 'a') + QString::fromUtf8("\xF0\x9F\x98\x80")).toUtf8(), "b"}},
    };
    connectDevice(kHc);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        central->writes.clear();
        link->writeCharacteristic(c.text);
        EXPECT_TRUE(central->writes.isEmpty()) << "the first chunk goes in the next frame";
        const qint64 start = FrameClock::shared().now();
        stepSeconds(0.5);
        EXPECT_EQ(bytesOf(central->writes), c.chunks);
        // Chunk i in the first frame at least 60 ms x i after the write.
        for (int i = 0; i < central->writes.size(); ++i) {
            EXPECT_GE(central->writes[i].at - start, std::max(16, 60 * i)) << "chunk " << i;
            EXPECT_LE(central->writes[i].at - start, 60 * i + 16) << "chunk " << i;
        }
    }
}

TEST_F(LinkTest, AChunkOfMoreThanTwentyBytesGoesAsSeveralWritesInItsFrame) {
    const QString cjk = QString::fromUtf8("\xE4\xBD\xA0");                      // 3 bytes
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");                // 4 bytes, 2 UTF-16 units
    const QString e = QString(QChar(0xE9));                                    // 2 bytes
    const struct {
        QString text;
        QList<QStringList> chunks;  // the writes of each chunk
    } cases[] = {
        // Still sixteen characters a chunk, cut at character boundaries into writes of at most 20 bytes.
        {e.repeated(16), {{e.repeated(10), e.repeated(6)}}},
        {cjk.repeated(17), {{cjk.repeated(6), cjk.repeated(6), cjk.repeated(4)}, {cjk}}},
        {"a" + cjk.repeated(15), {{"a" + cjk.repeated(6), cjk.repeated(6), cjk.repeated(3)}}},
        {grin.repeated(5), {{grin.repeated(5)}}},
        {grin.repeated(6), {{grin.repeated(5), grin}}},
        {"abc" + e + grin + QString(12, 'x'), {{"abc" + e + grin + QString(11, 'x')}, {"x"}}},  // exactly 20 bytes
    };
    connectDevice(kHc);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        central->writes.clear();
        const qint64 start = FrameClock::shared().now();
        link->writeCharacteristic(c.text);
        stepSeconds(0.5);
        QList<QStringList> chunks;
        QList<qint64> times;
        for (const auto& w : central->writes) {
            EXPECT_LE(w.bytes.size(), 20);
            if (times.isEmpty() || times.last() != w.at) {
                times << w.at;
                chunks << QStringList();
            }
            chunks.last() << QString::fromUtf8(w.bytes);
        }
        EXPECT_EQ(chunks, c.chunks);
        for (int i = 0; i < times.size(); ++i) EXPECT_EQ(times[i] - start, i == 0 ? 16 : 64) << "chunk " << i;
    }
}

TEST_F(LinkTest, ChunkTimesCountFromTheWriteNotFromTheChunkBefore) {
    // Chunk i is due 60 ms x i after the write and goes in the first frame at or after that, so
    // the rounding to frames never adds up.
    const struct {
        int frameMs;
        QList<qint64> offsets;
    } cases[] = {
        {16, {16, 64, 128, 192}},
        {20, {20, 60, 120, 180}},
        {33, {33, 66, 132, 198}},
    };
    connectDevice(kHc);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frameMs);
        central->writes.clear();
        const qint64 start = FrameClock::shared().now();
        link->writeCharacteristic(QString(64, 'x'));
        step(300 / c.frameMs, c.frameMs);
        QList<qint64> offsets;
        for (const auto& w : central->writes) offsets << w.at - start;
        EXPECT_EQ(offsets, c.offsets);
    }

    // A text queued behind another keeps the same grid, 60 ms after the last chunk before it.
    central->writes.clear();
    const qint64 start = FrameClock::shared().now();
    link->writeCharacteristic(QString(17, 'a'));
    step(2);
    link->writeCharacteristic(QString(17, 'b'));
    step(20);
    QList<qint64> offsets;
    for (const auto& w : central->writes) offsets << w.at - start;
    EXPECT_EQ(offsets, (QList<qint64>{16, 64, 128, 192}));
}

TEST_F(LinkTest, TextsGivenBeforeTheCharacteristicsAreKnownWaitForThem) {
    // A screen that writes as soon as it hears of the link, as the remotes and DIY pages may.
    Globals::dispatcher.addEventListener("blueTConnected", [this](Event&) { link->writeCharacteristic(QString(20, 'a')); });
    link->setup();
    link->connect_peripheral(kHc);
    central->acceptWrites = false;  // as the radio refuses them until the service is discovered
    central->reportConnected(kHc);
    link->writeCharacteristic("b");
    stepSeconds(0.3);
    central->reportServices(kHc, {"ffe0"});
    stepSeconds(0.3);
    EXPECT_TRUE(central->writes.isEmpty());
    EXPECT_EQ(link->pendingChunks(), 3);

    central->acceptWrites = true;
    central->reportCharacteristics(kHc, "ffe0", {"ffe1"});
    const qint64 ready = FrameClock::shared().now();
    stepSeconds(0.5);
    EXPECT_EQ(bytesOf(central->writes), (QList<QByteArray>{QByteArray(16, 'a'), "aaaa", "b"}));
    QList<qint64> offsets;
    for (const auto& w : central->writes) offsets << w.at - ready;
    EXPECT_EQ(offsets, (QList<qint64>{16, 64, 128})) << "paced from the moment the link can write";
}

TEST_F(LinkTest, WritesGoToTheWriteCharacteristicOfTheModuleType) {
    connectDevice(kQx);
    link->writeCharacteristic("x");
    step(2);
    ASSERT_EQ(central->writes.size(), 1);
    EXPECT_EQ(central->writes[0].characteristic, "0000ffe2-0000-1000-8000-00805f9b34fb");
}

TEST_F(LinkTest, TextsGivenTogetherNeverInterleave) {
    connectDevice(kHc);
    const QString a = QString(20, 'a'), b = QString(17, 'b'), c = "c";
    link->writeCharacteristic(a);
    link->writeCharacteristic(b);
    link->writeCharacteristic(c);
    const qint64 start = FrameClock::shared().now();
    stepSeconds(1);
    EXPECT_EQ(bytesOf(central->writes),
              (QList<QByteArray>{QByteArray(16, 'a'), "aaaa", QByteArray(16, 'b'), "b", "c"}));
    for (int i = 0; i < central->writes.size(); ++i)
        EXPECT_GE(central->writes[i].at - start, 60 * i) << "chunk " << i;
}

TEST_F(LinkTest, TextsWithoutALinkAreDropped) {
    link->writeCharacteristic("not set up");
    link->setup();
    link->writeCharacteristic("no device");
    stepSeconds(0.5);
    EXPECT_TRUE(central->writes.isEmpty());

    // A chunk whose time comes after the link went is dropped too.
    connectDevice(kHc);
    link->writeCharacteristic(QString(40, 'x'));
    step(2);
    ASSERT_EQ(central->writes.size(), 1);
    central->reportDisconnected(kHc);
    stepSeconds(0.5);
    EXPECT_EQ(central->writes.size(), 1);
    EXPECT_EQ(link->pendingChunks(), 0);
}

TEST_F(LinkTest, ARefusedWriteIsNotRetried) {
    connectDevice(kHc);
    central->acceptWrites = false;
    link->writeCharacteristic(QString(20, 'x'));
    stepSeconds(0.5);
    EXPECT_EQ(central->writes.size(), 2);
}

TEST_F(LinkTest, AnOwnerDropsItsWaitingTextsAndATextWrittenNextJumpsTheQueueWithoutCuttingOne) {
    const int mine = 0, other = 0;
    const QString a = QString(20, 'a'), b = QString(17, 'b');
    enum Op { Write, Next, Drop };
    struct Step {
        Op op;
        QString text;
        const void* owner;
    };
    const struct {
        const char* what;
        QList<Step> queued;  // given together
        int frames;          // before the second steps
        QList<Step> then;
        QList<QByteArray> wire;
    } cases[] = {
        {"nothing written yet",
         {{Write, a, &mine}, {Write, b, &other}, {Write, "c", &mine}},
         0,
         {{Drop, {}, &mine}, {Next, "S", &mine}},
         {"S", QByteArray(16, 'b'), "b"}},
        {"a text of the owner half written finishes",
         {{Write, a, &mine}, {Write, b, &other}, {Write, "c", &mine}},
         1,
         {{Drop, {}, &mine}, {Next, "S", &mine}},
         {QByteArray(16, 'a'), "aaaa", "S", QByteArray(16, 'b'), "b"}},
        {"a text of another half written finishes",
         {{Write, a, &mine}, {Write, b, &other}, {Write, "c", &mine}},
         9,
         {{Drop, {}, &mine}, {Next, "S", &mine}},
         {QByteArray(16, 'a'), "aaaa", QByteArray(16, 'b'), "b", "S"}},
        {"texts written next keep their order",
         {{Write, a, &mine}},
         0,
         {{Next, "S1", &mine}, {Next, "S2", &other}},
         {"S1", "S2", QByteArray(16, 'a'), "aaaa"}},
        {"a drop alone lets the others move up",
         {{Write, a, &mine}, {Write, b, &other}},
         0,
         {{Drop, {}, &mine}},
         {QByteArray(16, 'b'), "b"}},
        {"a drop of an owner with nothing waiting changes nothing",
         {{Write, a, &other}, {Write, "c", nullptr}},
         0,
         {{Drop, {}, &mine}},
         {QByteArray(16, 'a'), "aaaa", "c"}},
    };
    connectDevice(kHc);
    auto run = [this](const QList<Step>& steps) {
        for (const Step& s : steps) {
            if (s.op == Write) link->writeCharacteristic(s.text, s.owner);
            else if (s.op == Next) link->writeNext(s.text, s.owner);
            else link->dropQueued(s.owner);
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        central->writes.clear();
        const qint64 start = FrameClock::shared().now();
        run(c.queued);
        step(c.frames);
        run(c.then);
        stepSeconds(1);
        EXPECT_EQ(bytesOf(central->writes), c.wire);
        EXPECT_EQ(link->pendingChunks(), 0);
        // The pace holds across the change: the first chunk in the next frame, each other one
        // in the first frame at least 60 ms after the one before it.
        ASSERT_FALSE(central->writes.isEmpty());
        EXPECT_EQ(central->writes[0].at - start, 16);
        for (int i = 1; i < central->writes.size(); ++i) {
            const qint64 gap = central->writes[i].at - central->writes[i - 1].at;
            EXPECT_GE(gap, 48) << "chunk " << i;
            EXPECT_LE(gap, 64) << "chunk " << i << ": no time is left empty";
        }
    }
}
