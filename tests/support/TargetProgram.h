#pragma once
// Starts a program of this build as CTest starts the tests: directly, or in a cross build through
// the emulator, since this machine cannot run the build's programs itself.

#include <QProcess>
#include <QStringList>

class TargetProgram {
public:
    // Sets the process up to run the program with these arguments; the caller starts it.
    static void prepare(QProcess& process, const QString& program, const QStringList& arguments);
    // The emulator's command line, empty in a native build.
    static QStringList emulator();
};
