#pragma once
// For tests of a module the app loads at run time: the log lines written meanwhile, and files in a
// folder of the test's own to point the loader at instead.
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "base/Logger.h"

class ModuleLoadTest : public ::testing::Test {
protected:
    void SetUp() override { old_ = DebugLog::setSink([this](const QString& line) { log_ << line; }); }
    void TearDown() override { DebugLog::setSink(old_); }

    // A file named like a module that is none.
    QString notALibrary(const QString& name) {
        const QString file = dir_.filePath(name);
        QFile f(file);
        if (f.open(QIODevice::WriteOnly)) f.write("not a library");
        return file;
    }
    QString missing() const { return dir_.filePath(QStringLiteral("gone.so")); }

    QTemporaryDir dir_;
    QStringList log_;

private:
    DebugLog::Sink old_;
};
