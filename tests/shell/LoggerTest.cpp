/*
 * Checks the text of log lines: the fixed-width time stamp, the filling of numbered placeholders
 * and the class name, with a temporary sink collecting what logger() writes.
 */
#include <gtest/gtest.h>

#include "base/Logger.h"
#include "app/Root.h"

namespace {
// The sink holds this object's address, so a Capture must stay where it was built; its destructor
// puts the previous sink back.
struct Capture {
    Capture() {
        old = DebugLog::setSink([this](const QString& l) { lines << l; });
    }
    ~Capture() { DebugLog::setSink(old); }
    QStringList lines;
    DebugLog::Sink old;
};
}  // namespace

TEST(LoggerTest, LineFormatPadsEverythingButTheYear) {
    const QDateTime t(QDate(2019, 3, 5), QTime(9, 4, 7, 45));
    EXPECT_EQ(DebugLog::formatLine(t, "Root", "start rocker"), "2019/03/05 09:04:07.045 [Root] - start rocker");
    const QDateTime late(QDate(987, 12, 31), QTime(23, 59, 59, 7));
    EXPECT_EQ(DebugLog::formatLine(late, "X", "m"), "987/12/31 23:59:59.007 [X] - m");
}

// Indexes count from 0 after the message, so {1} is 42; {2} has no value and stays.
TEST(LoggerTest, PlaceholdersTakeFurtherValuesAndSurplusValuesVanish) {
    Capture c;
    logger(Klass::of<Root>(), "start rocker", 1, "two");
    logger(Klass::of<Root>(), "{1} then {0}, {2} stays", QString("a"), 42);
    ASSERT_EQ(c.lines.size(), 2);
    EXPECT_TRUE(c.lines[0].endsWith("[Root] - start rocker")) << c.lines[0].toStdString();
    EXPECT_TRUE(c.lines[1].endsWith("[Root] - 42 then a, {2} stays")) << c.lines[1].toStdString();
}

TEST(LoggerTest, NameStripsTheRuntimeWrapping) {
    const Klass root = Klass::of<Root>();
    EXPECT_EQ(root.printed, "[class Root]");
    EXPECT_EQ(name(&root), "Root");
    EXPECT_EQ(name(nullptr), "");
}
