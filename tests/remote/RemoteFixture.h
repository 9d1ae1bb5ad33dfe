#pragma once
// Starts the app, opens the remote scene of one model the way the function menu does, and
// records every text the screens hand to the link, with the frame time it was handed over.

#include <QObject>
#include <ostream>

#include "AppTest.h"
#include "link/ble/Controller.h"
#include "base/FrameClock.h"
#include "display/ui/Button.h"
#include "screens/remote/JoyStick.h"
#include "screens/remote/RemoteControl.h"
#include "screens/remote/RemoteScreen.h"
#include "display/Globals.h"
#include "display/Notify.h"
#include "app/Root.h"

// Readable failures for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class RemoteFixture : public AppTest {
protected:
    struct Write {
        QString text;
        qint64 at;
    };

    void TearDown() override {
        QObject::disconnect(recorder_);
        AppTest::TearDown();
    }

    // Opens the model's remote with the link up or down; the connect prompt (if any) stays.
    template <class S = RemoteScreen>
    S* open(const QString& model, bool linkUp) {
        startApp();
        recorder_ = QObject::connect(Globals::bleControl, &Controller::writeRequested, [this](const QString& t) {
            writes.push_back({t, FrameClock::shared().now()});
        });
        Globals::bleIsConnect = linkUp;
        scene = qobject_cast<RemoteControl*>(app().openScene(model, "RemoteControl"));
        return scene ? qobject_cast<S*>(scene->screen()) : nullptr;
    }

    bool promptShown() const {
        return Notify::canShow() && Notify::getInstance().isShown() &&
               Notify::getInstance().messageText() == "Connect your device now?";
    }
    void dismissPrompt() {
        if (promptShown()) app().tap(Notify::getInstance().cancelButton());
    }

    QStringList texts() const {
        QStringList out;
        for (const Write& w : writes) out << w.text;
        return out;
    }
    QList<qint64> timesOf(const QString& text) const {
        QList<qint64> out;
        for (const Write& w : writes)
            if (w.text == text) out << w.at;
        return out;
    }

    void tapButton(RemoteScreen* screen, const QString& name) {
        Button* b = screen->button(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        app().tap(b);
    }

    // Finger on the knob, then moved by `offset` in `steps` moves `msPerStep` apart; stays down.
    QPointF pressKnob(RemoteScreen* screen) {
        knobHome_ = AppDriver::centreOf(screen->joyStick()->stick());
        app().press(knobHome_);
        return knobHome_;
    }
    void moveKnob(QPointF offset, int steps = 1, int msPerStep = 16) {
        for (int i = 1; i <= steps; ++i) {
            step(1, msPerStep);
            app().move(knobHome_ + offset * (double(i) / steps));
        }
    }
    void releaseKnob() { app().release(knobHome_); }

    // Back as the user presses it, then the slide to the function menu.
    void pressBack(RemoteScreen* screen) {
        tapButton(screen, "backBtn");
        backAt = FrameClock::shared().now();
    }
    QStringList textsAfter(qint64 t) const {
        QStringList out;
        for (const Write& w : writes)
            if (w.at > t) out << w.text;
        return out;
    }

    std::vector<Write> writes;
    RemoteControl* scene = nullptr;
    qint64 backAt = 0;

private:
    QMetaObject::Connection recorder_;
    QPointF knobHome_;
};
