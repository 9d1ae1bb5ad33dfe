/*
 * Puts the emulator's command line, if there is one, before the program: its first word is what
 * the process runs, and the rest leads the arguments.
 */
#include "TargetProgram.h"

#include "TargetEmulator.h"

void TargetProgram::prepare(QProcess& process, const QString& program, const QStringList& arguments) {
    QStringList line = emulator();
    if (line.isEmpty()) {
        process.setProgram(program);
        process.setArguments(arguments);
        return;
    }
    process.setProgram(line.takeFirst());
    process.setArguments(line + QStringList{program} + arguments);
}

QStringList TargetProgram::emulator() { return QStringList BRIVEL_TARGET_EMULATOR; }
