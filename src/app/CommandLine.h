#pragma once
// The app's command line, read and checked in full before any application object is made: a
// wrong argument must end the program with a message and exit code 2, never reach Qt's
// platform plugin (which aborts where there is no display). Qt's own options (-platform,
// -style and the like) are left for the application object to take.

#include <QCommandLineParser>
#include <QSize>
#include <QString>
#include <QStringList>

#include "app/BleBackend.h"

class CommandLine final {
public:
    CommandLine();

    enum class Outcome {
        Run,    // every argument is sound: start the app
        Text,   // only help or the version is asked for: answerWithText() prints it
        Wrong,  // error() says what is wrong
    };
    // Reads the arguments, the program's name first.
    Outcome read(const QStringList& arguments);

    // The arguments as the system passed them.
    static QStringList argumentsOf(int argc, char** argv);
    // The arguments less the options a Qt application object takes itself, and their values.
    static QStringList withoutQtOptions(const QStringList& arguments);

    const QString& error() const { return error_; }
    QSize screen() const { return screen_; }
    double dpi() const { return dpi_; }
    BleBackend::Kind backend() const { return backend_; }
    bool quitAfterStart() const { return quitAfterStart_; }
    // Whether --screen and --dpi were given (else their defaults stand).
    bool screenGiven() const { return screenGiven_; }
    bool dpiGiven() const { return dpiGiven_; }
    bool fullScreen() const { return fullScreen_; }
    bool onScreenKeyboard() const { return onScreenKeyboard_; }

    // Prints the help or the version and exits; needs an application object for the names.
    [[noreturn]] void answerWithText();

private:
    QCommandLineParser parser_;
    QCommandLineOption screenOption_, dpiOption_, quitAfterStartOption_, virtualRobotOption_, realBleOption_,
        fullScreenOption_, keyboardOption_;
    QStringList read_;
    QString error_;
    QSize screen_;
    double dpi_ = 0;
    BleBackend::Kind backend_ = BleBackend::Kind::Automatic;
    bool quitAfterStart_ = false;
    bool screenGiven_ = false, dpiGiven_ = false, fullScreen_ = false, onScreenKeyboard_ = false;
};
