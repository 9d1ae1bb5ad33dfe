/*
 * Gives each test its own storage folder with a driver on it, and destroys the driver before the
 * folder it uses.
 */
#include "AppTest.h"

void CleanStateTest::SetUp() {
    storage_ = std::make_unique<QTemporaryDir>();
    app_ = std::make_unique<AppDriver>(storage_->path());
}

void CleanStateTest::TearDown() {
    app_.reset();
    storage_.reset();
}

void AppTest::SetUp() { CleanStateTest::SetUp(); }

void AppTest::startApp(QSize pixels, double dpi) { ASSERT_TRUE(app_->start(pixels, dpi)) << "the app never started"; }
