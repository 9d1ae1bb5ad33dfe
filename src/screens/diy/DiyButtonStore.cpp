#include "screens/diy/DiyButtonStore.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "base/PreferenceStore.h"
#include "display/Globals.h"
#include "base/Logger.h"

QString DiyButtonStore::storeNameFor(const QString& model) {
    return model == Globals::balanceCar ? WENDAL_STORE : TARVIK_STORE;
}

DiyButtonStore::DiyButtonStore(const QString& storeName) : shareObj(PreferenceStore::open(storeName)) {}

DiyButtonStore::Loaded DiyButtonStore::load() {
    const Loaded loaded = read();
    save();
    return loaded;
}

DiyButtonStore::Loaded DiyButtonStore::read() {
    if (!shareObj.contains(KEY)) {
        // A store file that exists without the list was not written by us: keep it.
        if (!shareObj.healthy() || QFileInfo(shareObj.filePath()).size() > 0) {
            logger(this, "{0}: the store file holds no readable {1}", shareObj.name(), KEY);
            keepBrokenCopy();
        }
        dataArr = DiyRecordRepair::repair(QVariant()).records;
        return Loaded::FirstVisit;
    }
    const QVariant stored = shareObj.value(KEY);
    DiyRecordRepair::Result result = DiyRecordRepair::repair(stored);
    if (!stored.isValid()) result.problems.prepend(QStringLiteral("the stored list is unreadable"));
    if (!shareObj.healthy()) result.problems.prepend(QStringLiteral("the store file is damaged"));
    dataArr = result.records;
    if (result.problems.isEmpty()) return Loaded::Existing;
    for (const QString& p : std::as_const(result.problems)) logger(this, "{0} {1}: {2}", shareObj.name(), KEY, p);
    logger(this, "{0} {1} repaired: {2} pages", shareObj.name(), KEY, pageCount());
    keepBrokenCopy();
    save();
    return Loaded::Repaired;
}

DiyButtonRecord DiyButtonStore::recordAt(int page, int slot) const {
    const int place = page * kPageSize + slot;
    return place >= 0 && place < dataArr.size() && slot >= 0 && slot < kPageSize ? dataArr[place]
                                                                                    : DiyButtonRecord::empty(place + 1);
}

bool DiyButtonStore::addPage() {
    read();
    if (pageCount() >= kMaxPages) return false;
    const int count = int(dataArr.size());
    for (int i = 1; i <= kPageSize; ++i) dataArr << DiyButtonRecord::empty(count + i);
    save();
    return true;
}

bool DiyButtonStore::deletePage(int page) {
    read();
    if (dataArr.size() <= kPageSize) return false;
    const int first = page * kPageSize;
    if (page < 0 || first >= dataArr.size()) return false;
    dataArr.remove(first, std::min<qsizetype>(kPageSize, dataArr.size() - first));
    for (int i = 0; i < dataArr.size(); ++i) dataArr[i].index = i + 1;
    save();
    return true;
}

void DiyButtonStore::saveRecord(const DiyButtonRecord& record) {
    read();
    auto it = std::find_if(dataArr.begin(), dataArr.end(), [&](const DiyButtonRecord& r) { return r.index == record.index; });
    if (it != dataArr.end()) {
        *it = record;
    } else {
        // Only a list changed behind the editor's back gets here; keep the button all the same.
        dataArr << record;
        DiyRecordRepair::Result result = DiyRecordRepair::normalise(dataArr);
        for (const QString& p : std::as_const(result.problems)) logger(this, "{0} {1}: {2}", shareObj.name(), KEY, p);
        dataArr = result.records;
    }
    save();
}

void DiyButtonStore::clearRecord(int index) {
    read();
    for (DiyButtonRecord& r : dataArr)
        if (r.index == index) r = DiyButtonRecord::empty(index);
    save();
}

void DiyButtonStore::save() {
    QVariantList list;
    list.reserve(dataArr.size());
    for (const DiyButtonRecord& r : std::as_const(dataArr)) list << r.toMap();
    shareObj.write(KEY, list);
    if (!shareObj.healthy()) logger(this, "{0}: {1} could not be written", shareObj.name(), KEY);
}

namespace {
// The store files whose damaged copy this run has kept.
QSet<QString>& keptCopies() {
    static QSet<QString> files;
    return files;
}
}  // namespace

void DiyButtonStore::keepBrokenCopy() const {
    // The repaired list overwrites the stored one: keep the file as it was, for a person to look
    // at. The first damaged file of a run is the one that tells what happened; a later repair
    // (a write that failed, say) must not put another file in its place.
    const QString file = shareObj.filePath();
    if (!QFile::exists(file) || keptCopies().contains(file)) return;
    const QString copy = file + QStringLiteral(".broken");
    QFile::remove(copy);
    if (QFile::copy(file, copy)) keptCopies().insert(file);
    else logger(this, "no copy of the damaged {0} could be kept", file);
}

void DiyButtonStore::forgetKeptCopiesForTests() { keptCopies().clear(); }
