/*
 * Turns the program's arguments into checked settings in one pass. read() strips what Qt takes for
 * itself, lets the parser judge the rest, then tests the values in turn; the first failure fills
 * error_ and ends the pass. The caller acts on the returned Outcome: the settings count only after
 * Run, and after Text answerWithText() goes through the same stripped list again, so read() has to
 * come first.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// "WxH" with two positive whole numbers; an invalid size otherwise.
QSize parseScreen(const QString& text) {
    // "1334x750" gives two parts; "1334x" fails in toInt on its empty second part, and "1334X750"
    // stays one part because the separator is a lower-case x.
    const QStringList wh = text.split(QLatin1Char('x'));
    if (wh.size() != 2) return {};
    bool wide = false, high = false;
    const QSize pixels(wh[0].toInt(&wide), wh[1].toInt(&high));
    // Zero is refused here because QSize counts 0 by 0 as valid; QSize() is -1 by -1, which read()
    // recognises with isValid().
    return wide && high && pixels.width() > 0 && pixels.height() > 0 ? pixels : QSize();
}

// The options QGuiApplication and QApplication take from the command line (with one dash or
// two), and whether a value follows them.
struct QtOption {
    const char* name;
    bool takesValue;
};
// Names stand without dashes, as withoutQtOptions() compares them. A wrong takesValue would either
// swallow the next argument or leave the option's value behind as a stray one.
constexpr QtOption kQtOptions[] = {
    {"platform", true},   {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},  {"qwindowtitle", true},  {"session", true},
    {"display", true},    {"geometry", true},           {"title", true},         {"icon", true},
    {"style", true},      {"stylesheet", true},         {"qmljsdebugger", true}, {"dialogs", true},
    {"fontengine", true}, {"reverse", false},           {"widgetcount", false},
};
}  // namespace

CommandLine::CommandLine()
    : screenOption_(QStringLiteral("screen"), QStringLiteral("Screen size in device pixels."), QStringLiteral("WxH"),
                    QStringLiteral("1334x750")),
      dpiOption_(QStringLiteral("dpi"), QStringLiteral("Screen density in dots per inch."), QStringLiteral("dpi"),
                 QStringLiteral("326")),
      quitAfterStartOption_(QStringLiteral("quit-after-start"),
                            QStringLiteral("Print the first scene's name and the monotonic time once it is painted, "
                                           "then quit (for benchmarks and the install check).")),
      virtualRobotOption_(QStringLiteral("virtual-robot"),
                          QStringLiteral("Talk to the virtual robots instead of the Bluetooth radio.")),
      realBleOption_(QStringLiteral("real-ble"),
                     QStringLiteral("Use the Bluetooth radio, even where no adapter is found.")),
      fullScreenOption_(QStringLiteral("fullscreen"),
                        QStringLiteral("Fill the whole screen, for a device that runs nothing else (without "
                                       "--screen and --dpi, the screen's own size and density are used).")),
      keyboardOption_(QStringLiteral("on-screen-keyboard"),
                      QStringLiteral("Bring up Qt's on-screen keyboard for text fields even where no touch "
                                     "screen is found (an input method named in QT_IM_MODULE still wins).")) {
    parser_.setApplicationDescription(QStringLiteral("Drives educational robot kits over Bluetooth Low Energy."));
    parser_.addHelpOption();
    parser_.addVersionOption();
    parser_.addOptions({screenOption_, dpiOption_, quitAfterStartOption_, virtualRobotOption_, realBleOption_,
                        fullScreenOption_, keyboardOption_});
}

QStringList CommandLine::argumentsOf(int argc, char** argv) {
    QStringList out;
    for (int i = 0; i < argc; ++i) out << QString::fromLocal8Bit(argv[i]);
    return out;
}

// The parser knows nothing of Qt's options and would reject them as unknown, so they are taken out
// before it runs.
QStringList CommandLine::withoutQtOptions(const QStringList& arguments) {
    if (arguments.isEmpty()) return {};
    QStringList out{arguments.first()};  // the program's name
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--")) {
            // The "--" itself is copied too, so the parser also stops looking for options there.
            out << arguments.mid(i);  // nothing after it is an option
            break;
        }
        QStringView name(a);
        if (!name.startsWith(QLatin1Char('-'))) {
            out << a;
            continue;
        }
        // "-style" and "--style" both become "style". A lone "-" becomes an empty name, matches
        // nothing in the table and is kept.
        name = name.mid(name.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        // "--platform=offscreen" is compared as "platform"; equals is kept, since it tells below
        // that the value sits in the same argument.
        if (equals >= 0) name = name.left(equals);
        const auto qt = std::find_if(std::begin(kQtOptions), std::end(kQtOptions),
                                     [&](const QtOption& o) { return name == QLatin1String(o.name); });
        // An option outside the table passes unchanged. For one inside it, a separate value is
        // skipped as well: "-style fusion --dpi 160" leaves "--dpi 160", while "-style=fusion"
        // skips nothing further. If the value is absent at the end of the list, the extra step
        // just ends the loop.
        if (qt == std::end(kQtOptions)) out << a;
        else if (qt->takesValue && equals < 0) ++i;  // its value follows
    }
    return out;
}

CommandLine::Outcome CommandLine::read(const QStringList& arguments) {
    read_ = withoutQtOptions(arguments);
    // parse() only reports a failure, where process() would end the program itself and leave the
    // caller no Outcome.
    if (!parser_.parse(read_)) {
        error_ = parser_.errorText() + QStringLiteral(" (--help lists the options)");
        return Outcome::Wrong;
    }
    // Asked before the values are checked, so "--help --screen 5" still gives Text and not an
    // error about the size.
    if (parser_.isSet(QStringLiteral("help")) || parser_.isSet(QStringLiteral("help-all")) ||
        parser_.isSet(QStringLiteral("version")))
        return Outcome::Text;
    if (parser_.isSet(virtualRobotOption_) && parser_.isSet(realBleOption_)) {
        error_ = QStringLiteral("--virtual-robot and --real-ble exclude each other");
        return Outcome::Wrong;
    }
    // Without --screen, value() returns the option's default, which passes the same check.
    screen_ = parseScreen(parser_.value(screenOption_));
    if (!screen_.isValid()) {
        error_ = QStringLiteral("--screen wants WxH, for example 1334x750");
        return Outcome::Wrong;
    }
    bool dpiRead = false;
    dpi_ = parser_.value(dpiOption_).toDouble(&dpiRead);
    if (!dpiRead || !std::isfinite(dpi_) || dpi_ <= 0) {
        error_ = QStringLiteral("--dpi wants a positive number, for example 326");
        return Outcome::Wrong;
    }
    backend_ = parser_.isSet(realBleOption_)        ? BleBackend::Kind::Radio
               : parser_.isSet(virtualRobotOption_) ? BleBackend::Kind::Virtual
                                                    : BleBackend::Kind::Automatic;
    quitAfterStart_ = parser_.isSet(quitAfterStartOption_);
    // isSet() is false for a default, so typing --screen 1334x750 still counts as given although
    // the size is the same.
    screenGiven_ = parser_.isSet(screenOption_);
    dpiGiven_ = parser_.isSet(dpiOption_);
    fullScreen_ = parser_.isSet(fullScreenOption_);
    onScreenKeyboard_ = parser_.isSet(keyboardOption_);
    return Outcome::Run;
}

void CommandLine::answerWithText() {
    // process() exits by itself for these options; the exit after it keeps the [[noreturn]]
    // promise in any case.
    parser_.process(read_);  // prints the help or the version and exits
    std::exit(0);
}
