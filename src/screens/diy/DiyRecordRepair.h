#pragma once
// Turns whatever a store holds under "btnData" into a valid list of DIY buttons: whole pages of
// 18 records, 1 to 20 pages, each record's index its place from 1. A stored list can be damaged
// by a broken file, an old version or a hand edit; the repair keeps every record it can read,
// puts it on the slot its index names when the indexes are consistent, and says what it changed
// so the caller can log it. Nothing here touches a store or a screen.

#include <QList>
#include <QStringList>
#include <QVariant>

#include "screens/diy/DiyButtonRecord.h"

class DiyRecordRepair {
public:
    static constexpr int kPageSize = 18;
    static constexpr int kMaxPages = 20;
    static constexpr int kMaxRecords = kPageSize * kMaxPages;

    struct Result {
        QList<DiyButtonRecord> records;
        // One line per change made; empty when the input was already valid.
        QStringList problems;
    };

    // The list a stored value stands for. An absent or unreadable value gives one empty page.
    static Result repair(const QVariant& stored);
    // The same rules for a list in memory (after an edit that may have appended a record).
    static Result normalise(const QList<DiyButtonRecord>& records);

    // Pages a list of `count` records fills: ceil(count / 18), at least 1.
    static int pagesFor(int count);

private:
    struct Slot {
        bool isRecord = false;
        DiyButtonRecord record;
        int wantedIndex = 0;  // 0: none usable
    };
    static QList<QVariant> elementsOf(const QVariant& stored, QStringList& problems);
    static Slot parseRecord(const QVariant& element, int place, QStringList& problems);
    static Result place(const QList<Slot>& slots, QStringList problems);
    static void fitPageLimit(QList<DiyButtonRecord>& records, QStringList& problems);
};
