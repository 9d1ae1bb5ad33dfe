#pragma once
// The DIY button pages of one preference store: loads "btnData" (repairing what is damaged),
// adds and deletes pages, stores edited and deleted buttons. Every change is written and synced
// at once; every operation reads the store again first, so what is on disk is what counts.
// The Wendal has pages of its own; every other model shares the Tarvik's.

#include <QList>
#include <QString>

#include "screens/diy/DiyButtonRecord.h"
#include "screens/diy/DiyRecordRepair.h"

class PreferenceStore;

class DiyButtonStore {
public:
    static inline const QString KEY = QStringLiteral("btnData");
    static inline const QString TARVIK_STORE = QStringLiteral("BrivelToolTarvik");
    static inline const QString WENDAL_STORE = QStringLiteral("BrivelToolWendal");
    static constexpr int kPageSize = DiyRecordRepair::kPageSize;
    static constexpr int kMaxPages = DiyRecordRepair::kMaxPages;

    // The store that holds the pages of a model, by its display name.
    static QString storeNameFor(const QString& model);

    explicit DiyButtonStore(const QString& storeName);

    enum class Loaded { Existing, Repaired, FirstVisit };
    // Reads the list (one empty page when there is none yet), repairs it and writes it back.
    Loaded load();

    const QList<DiyButtonRecord>& records() const { return dataArr; }
    int pageCount() const { return DiyRecordRepair::pagesFor(int(dataArr.size())); }
    // The record on slot 0..17 of a page; an empty one outside the list.
    DiyButtonRecord recordAt(int page, int slot) const;

    // Appends a page of empty buttons; false (and nothing changes) at 20 pages.
    bool addPage();
    // Removes the page's 18 buttons and renumbers the rest; false when only one page is left.
    bool deletePage(int page);
    // Replaces the first record with the edited record's index; appends it when there is none.
    void saveRecord(const DiyButtonRecord& record);
    // Turns every record with that index back into an empty one.
    void clearRecord(int index);

    PreferenceStore& store() const { return shareObj; }

    // A damaged store file is copied beside it once per run ("<file>.broken"); this forgets
    // which were copied, as at process start. For tests.
    static void forgetKeptCopiesForTests();

private:
    // Reads and repairs; writes back only what it had to repair.
    Loaded read();
    void save();
    void keepBrokenCopy() const;

    PreferenceStore& shareObj;
    QList<DiyButtonRecord> dataArr;
};
