#pragma once
// Fixtures: CleanStateTest gives each test fresh globals, clock and preferences in a storage
// directory of its own; AppTest also starts the whole app headless (see AppDriver).

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "tools/driver/AppDriver.h"

class CleanStateTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void step(int frames = 1, int ms = 16) { AppDriver::step(frames, ms); }
    static void stepSeconds(double seconds) { AppDriver::stepSeconds(seconds); }

    std::unique_ptr<QTemporaryDir> storage_;
    std::unique_ptr<AppDriver> app_;
};

class AppTest : public CleanStateTest {
protected:
    void SetUp() override;
    // Starts the app on a screen of that size (device pixels) and steps until "startApp".
    void startApp(QSize pixels = QSize(1334, 750), double dpi = 326);

    AppDriver& app() { return *app_; }
};
