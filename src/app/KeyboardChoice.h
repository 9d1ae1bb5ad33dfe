#pragma once
// Chooses, before the application object exists, whether text fields get Qt's own on-screen
// keyboard: Qt reads its input method once, while the application object is made. The input
// method a session has of its own always wins (one named in QT_IM_MODULE, an IBus or fcitx
// session, a Wayland compositor's text input, which drives its own on-screen keyboard); where
// there is none, Qt's keyboard comes up on a device with a touch screen and no keyboard talk
// of its own, or whenever the command line asks for it.

#include <QByteArray>
#include <functional>

class KeyboardChoice final {
public:
    enum class Ask { Automatic, OnScreen };
    using Environment = std::function<QByteArray(const char* name)>;

    static inline const QByteArray MODULE = QByteArrayLiteral("qtvirtualkeyboard");

    using Probe = std::function<bool()>;

    // Whether Qt's keyboard is to be used, from the session's environment, whether a touch
    // screen is attached and whether the keyboard's plugin is installed. The probes are asked
    // only when the environment leaves the choice open.
    static bool useOnScreen(Ask ask, const Environment& env, const Probe& touchScreen, const Probe& pluginInstalled);

    // Whether the kernel's input device list (as /proc/bus/input/devices reads) holds a touch
    // screen: a device of direct input (INPUT_PROP_DIRECT, bit 1 of PROP) that reports absolute
    // positions (ABS_X and ABS_Y).
    static bool listsTouchScreen(const QByteArray& devices);

    // Decides for this process and sets QT_IM_MODULE where Qt's keyboard is chosen.
    static void apply(Ask ask);
};
