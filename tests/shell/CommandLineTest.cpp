// The command line is read and checked in full before the application object is made: what it
// refuses never reaches Qt's platform plugin, and Qt's own options are left for Qt.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {
// The program name comes first, as in argv. Arguments are split at single blanks, so a value
// containing a blank cannot be written in these tables.
QStringList line(const QString& args) {
    QStringList out{QStringLiteral("brivel-ble-tool")};
    if (!args.isEmpty()) out << args.split(QLatin1Char(' '));
    return out;
}
}  // namespace

TEST(CommandLineTest, EachArgumentIsCheckedBeforeTheAppStarts) {
    using O = CommandLine::Outcome;
    // An empty `error` is contained in every message and so proves nothing by itself. The last
    // check in the loop covers those rows: a message must be present exactly when the outcome is
    // Wrong.
    const struct {
        const char* args;
        O outcome;
        const char* error;  // a part of the message
    } cases[] = {
        {"", O::Run, ""},
        {"--quit-after-start --virtual-robot --screen 2340x1080 --dpi 400.5", O::Run, ""},
        {"--fullscreen --on-screen-keyboard --screen 800x480 --dpi 133", O::Run, ""},
        {"--fullscreen=yes", O::Wrong, "Unexpected value after '--fullscreen'"},
        {"--help", O::Text, ""},
        {"-h", O::Text, ""},
        {"--help-all", O::Text, ""},
        {"--version", O::Text, ""},
        {"--bogus", O::Wrong, "Unknown option 'bogus'"},
        {"--help --bogus", O::Wrong, "Unknown option 'bogus'"},
        {"-x", O::Wrong, "Unknown option 'x'"},
        {"--screen", O::Wrong, "Missing value after '--screen'"},
        {"--quit-after-start=yes", O::Wrong, "Unexpected value after '--quit-after-start'"},
        {"--screen abc", O::Wrong, "--screen wants WxH"},
        {"--screen 0x750", O::Wrong, "--screen wants WxH"},
        {"--dpi nan", O::Wrong, "--dpi wants a positive number"},
        {"--dpi -326", O::Wrong, "--dpi wants a positive number"},
        {"--virtual-robot --real-ble", O::Wrong, "exclude each other"},
        // Qt's own, with their values, in either form: the application object takes them.
        {"-platform offscreen --virtual-robot", O::Run, ""},
        {"--platform=offscreen -style Fusion -reverse --screen 800x600", O::Run, ""},
        {"-platform offscreen --bogus", O::Wrong, "Unknown option 'bogus'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // A new object for each row, so no value or message carries over from the row before.
        CommandLine cli;
        EXPECT_EQ(cli.read(line(QString::fromLatin1(c.args))), c.outcome);
        EXPECT_TRUE(cli.error().contains(QLatin1String(c.error))) << cli.error().toStdString();
        EXPECT_EQ(cli.error().isEmpty(), c.outcome != O::Wrong) << cli.error().toStdString();
    }
}

TEST(CommandLineTest, TheValuesComeFromTheArgumentsOrTheDefaults) {
    CommandLine plain;
    ASSERT_EQ(plain.read(line({})), CommandLine::Outcome::Run);
    EXPECT_EQ(plain.screen(), QSize(1334, 750));
    EXPECT_EQ(plain.dpi(), 326);
    EXPECT_EQ(plain.backend(), BleBackend::Kind::Automatic);
    EXPECT_FALSE(plain.quitAfterStart());
    // Joined with "or", so a single flag set without its argument is enough to fail.
    EXPECT_FALSE(plain.fullScreen() || plain.onScreenKeyboard() || plain.screenGiven() || plain.dpiGiven());

    CommandLine chosen;
    ASSERT_EQ(chosen.read(line("--real-ble --screen 2340x1080 --dpi 400.5 --quit-after-start")),
              CommandLine::Outcome::Run);
    EXPECT_EQ(chosen.screen(), QSize(2340, 1080));
    // 400.5 has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(chosen.dpi(), 400.5);
    // The backend has three outcomes: Automatic without an option, Radio for --real-ble and
    // Virtual for --virtual-robot.
    EXPECT_EQ(chosen.backend(), BleBackend::Kind::Radio);
    EXPECT_TRUE(chosen.quitAfterStart());
    EXPECT_TRUE(chosen.screenGiven() && chosen.dpiGiven());

    // A kiosk: the screen's own size and density, unless given.
    CommandLine kiosk;
    ASSERT_EQ(kiosk.read(line("--fullscreen --on-screen-keyboard --dpi 133")), CommandLine::Outcome::Run);
    EXPECT_TRUE(kiosk.fullScreen());
    EXPECT_TRUE(kiosk.onScreenKeyboard());
    // Size and density are tracked separately: here only the density was given, so the size still
    // counts as not given.
    EXPECT_FALSE(kiosk.screenGiven());
    EXPECT_TRUE(kiosk.dpiGiven());

    CommandLine virtualRobot;
    ASSERT_EQ(virtualRobot.read(line("--virtual-robot")), CommandLine::Outcome::Run);
    EXPECT_EQ(virtualRobot.backend(), BleBackend::Kind::Virtual);
}

TEST(CommandLineTest, QtsOwnOptionsAndTheirValuesAreLeftOut) {
    // An option that takes a value goes together with the next argument, so "-platform offscreen"
    // removes two entries. The form with "=" is a single entry, and -reverse takes no value, so
    // what follows it is judged by itself.
    const struct {
        const char* args;
        const char* left;
    } cases[] = {
        {"-platform offscreen --dpi 300", "--dpi 300"},
        {"--platform=offscreen --dpi 300", "--dpi 300"},
        {"-reverse -widgetcount --virtual-robot", "--virtual-robot"},
        {"-style Fusion -stylesheet a.qss -qwindowtitle T", ""},
        // After "--" nothing is an option, so nothing there is Qt's either.
        {"--dpi 300 -- -platform x", "--dpi 300 -- -platform x"},
        // Only whole names count.
        {"--platforms --styles", "--platforms --styles"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        // Both sides are built with the program name in front, so it has to survive the filtering.
        // An empty `left` means that it alone remains.
        EXPECT_EQ(CommandLine::withoutQtOptions(line(QString::fromLatin1(c.args))), line(QString::fromLatin1(c.left)));
    }
}
