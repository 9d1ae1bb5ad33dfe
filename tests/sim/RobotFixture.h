#pragma once
// The link controller on the virtual robots, connected to one model's robot, with the replies
// it hands on recorded.

#include "link/ble/Controller.h"
#include "display/Globals.h"
#include "link/robots/VirtualCentral.h"
#include "link/robots/VirtualRobot.h"
#include "support/AppTest.h"

class RobotTest : public CleanStateTest {
protected:
    void SetUp() override {
        CleanStateTest::SetUp();
        robots = new VirtualCentral;
        Globals::bleControl = link = new Controller(robots);
        QObject::connect(link, &Controller::replyReceived, [this](const QString& t) { replies << t; });
    }
    // Connects the model's robot through the automatic scan.
    VirtualRobot* connect(const QString& model) {
        Globals::currentDevive = model;
        VirtualRobot* robot = robots->robot(model);
        link->setup();
        link->refreshScan();
        for (int i = 0; i < 300 && !robot->subscribed(); ++i) step();
        link->stopRefreshScan();
        EXPECT_TRUE(robot->subscribed()) << model.toStdString();
        return robot;
    }
    // Writes a text and lets it and its reply arrive.
    void send(const QString& text, double seconds = 0.5) {
        link->writeCharacteristic(text);
        stepSeconds(seconds);
    }

    VirtualCentral* robots = nullptr;
    Controller* link = nullptr;
    QStringList replies;
};
