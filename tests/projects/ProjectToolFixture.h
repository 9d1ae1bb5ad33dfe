#pragma once
// brivel-project as a user runs it: the built program in a process of its own, with a store and
// folders of the test's own.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "TargetProgram.h"
#include "text/JsonUtil.h"

// What one run of the tool gave.
struct ToolResult {
    int exit = -1;
    QString out;
    QString err;
};

// A Tarvik project in the writer's layout, with two variables and four blocks of one stack.
inline const QString kDemo = QStringLiteral(
    "{\n"
    "\t\"objName\": \"servo sweep\",\n"
    "\t\"variables\": [{\n"
    "\t\t\t\"name\": \"near\",\n"
    "\t\t\t\"value\": 0,\n"
    "\t\t\t\"isPersistent\": false\n"
    "\t\t},\n"
    "\t\t{\n"
    "\t\t\t\"name\": \"far\",\n"
    "\t\t\t\"value\": \"x\",\n"
    "\t\t\t\"isPersistent\": false\n"
    "\t\t}],\n"
    "\t\"scripts\": [[40,\n"
    "\t\t\t30,\n"
    "\t\t\t[[\"whenGreenFlag\"], [\"ServoAngle\", \"150\"], [\"setVar:to:\", \"near\", [\"ValueOfUltrasonic\"]], "
    "[\"stopMove\"]]]]\n"
    "}");

class ProjectToolTest : public ::testing::Test {
protected:
    // The tool with these arguments, on the test's own store unless told otherwise.
    ToolResult tool(QStringList args, bool withStore = true) {
        if (withStore) args << "--store" << dir.filePath("Model.db");
        QProcess p;
        p.setWorkingDirectory(dir.path());
        TargetProgram::prepare(p, QStringLiteral(BRIVEL_BIN_DIR "/brivel-project"), args);
        p.start();
        EXPECT_TRUE(p.waitForFinished(60000));
        return ToolResult{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    QString file(const QString& name, const QString& text) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        return f.fileName();
    }
    static QString project(const QString& name, const QString& stack = R"([["whenGreenFlag"]])") {
        return QStringLiteral(R"({"objName": %1, "scripts": [[40, 30, %2]]})")
            .arg(JsonUtil::stringify(JsonValue(name)), stack);
    }
    static QString read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("(missing)");
    }

    QTemporaryDir dir;
};

