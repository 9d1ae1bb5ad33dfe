/*
 * Checks how accelerometer readings reach their handlers, and how the app copes with or without
 * the module that holds Qt Sensors. Readings are fed through a static call, which hands them to
 * every sensor started at that moment, so no hardware is needed. The module tests choose a file,
 * ask for support, which triggers the load, and then compare the result with the lines logged.
 * Feeding works in both situations.
 */
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "ModuleLoadTest.h"
#include "display/Accelerometer.h"
#include "display/SensorsModule.h"

// The two sensors overlap: a is started for the first two readings, b for the last two. Only the
// middle one, {0, 0.25}, reaches both.
TEST(AccelerometerTest, FedReadingsReachOnlyStartedSensors) {
    Accelerometer a, b;
    QList<QPair<double, double>> gotA, gotB;
    a.start([&](double x, double y) { gotA.append({x, y}); });
    Accelerometer::feedForTests(0.5, -1);
    b.start([&](double x, double y) { gotB.append({x, y}); });
    Accelerometer::feedForTests(0, 0.25);
    a.stop();
    Accelerometer::feedForTests(1, 1);
    EXPECT_EQ(gotA, (QList<QPair<double, double>>{{0.5, -1}, {0, 0.25}}));
    EXPECT_EQ(gotB, (QList<QPair<double, double>>{{0, 0.25}, {1, 1}}));
    EXPECT_FALSE(a.active());
    EXPECT_TRUE(b.active());
}

// The sensor is destroyed without a stop(), so its destructor has to take it out of the delivery;
// otherwise the reading would go to a dead object.
TEST(AccelerometerTest, ASensorGoneBeforeAReadingIsNotCalled) {
    int calls = 0;
    {
        Accelerometer a;
        a.start([&](double, double) { ++calls; });
    }
    Accelerometer::feedForTests(1, 0);
    EXPECT_EQ(calls, 0);
}

// Here the set of started sensors changes while a reading is being delivered. The delivery must
// survive that, and the second reading must find the sensor stopped.
TEST(AccelerometerTest, AHandlerMayStopItsOwnSensor) {
    Accelerometer a;
    int calls = 0;
    a.start([&](double, double) {
        ++calls;
        a.stop();
    });
    Accelerometer::feedForTests(1, 0);
    Accelerometer::feedForTests(1, 0);
    EXPECT_EQ(calls, 1);
}

// Qt Sensors comes from the sensors module, loaded on first use; the app goes on without it.
class AccelerometerModuleTest : public ModuleLoadTest {
protected:
    void SetUp() override {
        // An empty name selects the default place beside the program. It is set before the base
        // fixture starts and again after it has ended, so a file chosen by one test does not stay
        // in use for the next.
        SensorsModule::useFileForTests({});
        ModuleLoadTest::SetUp();
    }
    void TearDown() override {
        ModuleLoadTest::TearDown();
        SensorsModule::useFileForTests({});
    }
};

TEST_F(AccelerometerModuleTest, TheModuleBesideTheProgramLoadsOnFirstUse) {
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/brivel-sensors.so");
    EXPECT_TRUE(log_.isEmpty());
    // This first question loads the module. The load() below returns the outcome already reached,
    // which is why the log holds one line and not two.
    const bool supported = Accelerometer::isSupported();
    const SensorsModule* sensors = SensorsModule::load();
    ASSERT_NE(sensors, nullptr) << SensorsModule::problem().toStdString();
    EXPECT_EQ(SensorsModule::problem(), "");
    ASSERT_EQ(log_.size(), 1) << log_.join('\n').toStdString();
    EXPECT_TRUE(log_[0].contains("the sensors module is loaded from " + beside)) << log_[0].toStdString();
    // Whatever Qt Sensors lists here, a started sensor runs through the module without a crash,
    // and fed readings still reach it.
    EXPECT_EQ(sensors->accelerometerSupported(), supported);
    Accelerometer a;
    int calls = 0;
    a.start([&](double, double) { ++calls; });
    a.stop();
    // Starting again replaces the first handler: both raise the same counter, yet the single
    // reading below must count once.
    a.start([&](double, double) { ++calls; });
    Accelerometer::feedForTests(0, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log_.size(), 1);
}

TEST_F(AccelerometerModuleTest, WithoutTheModuleTheSensorIsUnsupportedAndSaysWhyOnce) {
    // Four ways to fail: no file, a file that is no library, a library of another kind, and the
    // right kind from another build.
    const struct {
        QString file;
        const char* logged;  // a part of the logged reason
    } cases[] = {
        {missing(), "gone.so is there"},
        {notALibrary(QStringLiteral("brivel-sensors.so")), "brivel-sensors.so"},
        // A module of the app's, but another one.
        {QCoreApplication::applicationDirPath() + QStringLiteral("/brivel-radio.so"), "brivel-radio.so is not the sensors module"},
        {QCoreApplication::applicationDirPath() + QStringLiteral("/test-modules/brivel-other-build.so"),
         "brivel-other-build.so is of version 0.0.0-other, the app of " BRIVEL_VERSION},
    };
    for (const auto& c : cases) {
        log_.clear();
        // Choosing a file discards the previous outcome, so each case makes a fresh attempt. With
        // the log cleared just before, the single line expected below belongs to this case alone.
        SensorsModule::useFileForTests(c.file);
        EXPECT_FALSE(Accelerometer::isSupported()) << c.logged;
        // Fed readings still reach a started accelerometer: the tests of the tilt control need no module.
        Accelerometer a;
        QList<QPair<double, double>> got;
        a.start([&](double x, double y) { got.append({x, y}); });
        Accelerometer::feedForTests(0.5, -0.25);
        EXPECT_EQ(got, (QList<QPair<double, double>>{{0.5, -0.25}})) << c.logged;
        // Asking again, here and through load(), gives the same answer without logging the reason
        // a second time.
        EXPECT_FALSE(Accelerometer::isSupported());
        EXPECT_EQ(SensorsModule::load(), nullptr);
        EXPECT_FALSE(SensorsModule::problem().isEmpty());
        ASSERT_EQ(log_.size(), 1) << log_.join('\n').toStdString();
        EXPECT_TRUE(log_[0].contains("the sensors module could not be loaded: ")) << log_[0].toStdString();
        EXPECT_TRUE(log_[0].contains(c.logged)) << log_[0].toStdString();
    }
}
