// Which on-screen keyboard text fields get: the session's input method wins, Qt's own comes up
// on a touch screen without one, or when asked for; and how a touch screen is found.
#include <QMap>
#include <gtest/gtest.h>

#include "app/KeyboardChoice.h"

namespace {
using Ask = KeyboardChoice::Ask;

// Each row supplies a whole environment and two answers to probe for. The order of precedence
// shows in the rows that conflict: QT_IM_MODULE beats even Ask::OnScreen, while a Wayland display
// stops only Ask::Automatic. Asking cannot conjure up a missing plugin either, so the last row
// expects false after probing.
TEST(KeyboardChoiceTest, TheSessionsInputMethodWinsAndQtsKeyboardComesUpOnTouchScreensWithoutOne) {
    const struct {
        const char* what;
        QMap<QByteArray, QByteArray> env;
        Ask ask;
        bool touchScreen, plugin, expected;
        bool probed;  // whether the device list or the plugin folders had to be read
    } cases[] = {
        {"a bare touch screen session", {{"DISPLAY", ":0"}}, Ask::Automatic, true, true, true, true},
        {"a desktop without a touch screen", {{"DISPLAY", ":0"}}, Ask::Automatic, false, true, false, true},
        {"asked for on the command line", {{"DISPLAY", ":0"}}, Ask::OnScreen, false, true, true, true},
        {"an input method named for Qt", {{"QT_IM_MODULE", "ibus"}}, Ask::OnScreen, true, true, false, false},
        {"an IBus session", {{"GTK_IM_MODULE", "ibus"}}, Ask::Automatic, true, true, false, false},
        {"an X input method", {{"XMODIFIERS", "@im=fcitx"}}, Ask::Automatic, true, true, false, false},
        {"a Wayland compositor", {{"WAYLAND_DISPLAY", "wayland-0"}}, Ask::Automatic, true, true, false, false},
        {"asked for under a Wayland compositor", {{"WAYLAND_DISPLAY", "wayland-0"}}, Ask::OnScreen, true, true, true, true},
        {"the keyboard is not installed", {}, Ask::OnScreen, true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A variable missing from the row's map comes back as a null QByteArray, so the real
        // environment of the machine running the test has no influence.
        const auto env = [&](const char* name) { return c.env.value(name); };
        int probes = 0;
        // The comma operator counts the call and then returns the row's answer. The counter is
        // shared with the plugin probe and starts at 0 for each row, so it tells whether either
        // was asked, not which one.
        const auto touchScreen = [&] { return ++probes, c.touchScreen; };
        const auto plugin = [&] { return ++probes, c.plugin; };
        EXPECT_EQ(KeyboardChoice::useOnScreen(c.ask, env, touchScreen, plugin), c.expected);
        EXPECT_EQ(probes > 0, c.probed);
    }
}

// A device counts when bit 1 of PROP (value 2) and the two lowest bits of ABS (value 3, the X and
// Y axes) are set together. The pad has the axes but PROP=5, which is 4 + 1 and lacks the 2.
TEST(KeyboardChoiceTest, ATouchScreenIsADirectDeviceWithAbsolutePositions) {
    const QByteArray mouse = "I: Bus=0003 Vendor=046d Product=c077 Version=0111\n"
                             "N: Name=\"Logitech USB Optical Mouse\"\n"
                             "B: PROP=0\n"
                             "B: REL=903\n\n";
    const QByteArray pad = "N: Name=\"SynPS/2 Synaptics TouchPad\"\n"
                           "B: PROP=5\n"  // a pointer and a button pad: not direct
                           "B: ABS=660800011000003\n\n";
    // The ABS mask is printed in words with the highest first, so the axes are in the last word,
    // here 3. The text ends after one line end to show that the last device counts without a blank
    // line after it.
    const QByteArray display = "I: Bus=0018 Vendor=0000 Product=0000 Version=0000\n"
                               "N: Name=\"generic ft5x06 (00)\"\n"
                               "B: PROP=2\n"
                               "B: ABS=2608000 3\n";
    // KEY carries the same value 3 that would mean positions under ABS, so the name of the mask
    // matters as well as its bits.
    const QByteArray directButNoPosition = "N: Name=\"pen buttons\"\nB: PROP=2\nB: KEY=3\n\n";
    const QByteArray pointerWithPositions = "N: Name=\"graphics tablet\"\nB: PROP=1\nB: ABS=3\n\n";
    const struct {
        const char* what;
        QByteArray devices;
        bool expected;
    } cases[] = {
        {"a mouse and a touch pad", mouse + pad, false},
        {"the Raspberry Pi display last, without a closing blank line", mouse + pad + display, true},
        {"the Raspberry Pi display first", display + "\n" + mouse, true},
        {"a direct device without positions", directButNoPosition + mouse, false},
        {"an indirect device with positions", pointerWithPositions, false},
        {"nothing", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(KeyboardChoice::listsTouchScreen(c.devices), c.expected);
    }
}
}  // namespace
