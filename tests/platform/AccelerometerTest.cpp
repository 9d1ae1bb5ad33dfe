#include <gtest/gtest.h>

#include "display/Accelerometer.h"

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

TEST(AccelerometerTest, ASensorGoneBeforeAReadingIsNotCalled) {
    int calls = 0;
    {
        Accelerometer a;
        a.start([&](double, double) { ++calls; });
    }
    Accelerometer::feedForTests(1, 0);
    EXPECT_EQ(calls, 0);
}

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
