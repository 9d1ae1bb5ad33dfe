/*
 * Checks the store of DIY buttons against the preference file behind it. The store holds a list of
 * records, 18 to a page, indexed from 1 without gaps. A test fills the preferences or damages the
 * file, loads a store, changes it, and compares the records in memory with those on disk. load()
 * comes before the records are used and reports whether it found nothing, a sound list or one it
 * had to repair. A test that rewrites the file itself closes the open preference stores first.
 */
#include <QFile>
#include <QSettings>

#include "AppTest.h"
#include "screens/diy/DiyButtonStore.h"
#include "DiyTestSupport.h"
#include "base/PreferenceStore.h"
#include "base/Logger.h"

namespace {
// Fills a store with `pages` pages whose records are named after their index.
void fill(const QString& storeName, int pages) {
    QVariantList list;
    // Record i sits at place i - 1. Its colour runs from 1 to 10: i = 9 gives 10 and i = 10 gives
    // 1 again.
    for (int i = 1; i <= pages * 18; ++i)
        list << DiyButtonRecord{QString("r%1").arg(i), QString("m%1").arg(i), "chars", 1 + i % 10, i}.toMap();
    PreferenceStore::open(storeName).write(DiyButtonStore::KEY, list);
}

// What the file on disk holds, read past every cache.
QVariantList onDisk(const QString& storeName) {
    // A missing key gives an empty list, so a store that wrote nothing fails the size checks.
    QSettings file(PreferenceStore::open(storeName).filePath(), QSettings::IniFormat);
    return file.value(DiyButtonStore::KEY).toList();
}

// Collects log lines for as long as it lives and then puts the former sink back. The sink captures
// this object's address, so it must not be copied or moved. The order of the members matters:
// lines is built before old, whose initialiser installs the sink that writes to it.
struct LogCapture {
    LogCapture() : old(DebugLog::setSink([this](const QString& l) { lines << l; })) {}
    ~LogCapture() { DebugLog::setSink(old); }
    QStringList lines;
    DebugLog::Sink old;
};
}  // namespace

class DiyButtonStoreTest : public CleanStateTest {};

TEST_F(DiyButtonStoreTest, FirstVisitMakesOneEmptyPageAndStoresIt) {
    DiyButtonStore store(DiyButtonStore::TARVIK_STORE);
    EXPECT_EQ(store.load(), DiyButtonStore::Loaded::FirstVisit);
    ASSERT_EQ(store.records().size(), 18);
    for (int i = 0; i < 18; ++i) EXPECT_EQ(store.records()[i], DiyButtonRecord::empty(i + 1));
    // Loading alone has written the new page, without an edit.
    EXPECT_EQ(onDisk(DiyButtonStore::TARVIK_STORE).size(), 18);
    EXPECT_FALSE(QFile::exists(store.store().filePath() + ".broken")) << "nothing was damaged";
    // A second store finds that page, so the visit counts as the first only once.
    EXPECT_EQ(DiyButtonStore(DiyButtonStore::TARVIK_STORE).load(), DiyButtonStore::Loaded::Existing);
}

TEST_F(DiyButtonStoreTest, PagesGrowToTwentyAndNoFurther) {
    DiyButtonStore store(DiyButtonStore::TARVIK_STORE);
    store.load();
    // Starts at 2 because load() already made the first page; 19 more give 20 pages, or 360
    // records.
    for (int i = 2; i <= 20; ++i) ASSERT_TRUE(store.addPage()) << i;
    EXPECT_EQ(store.pageCount(), 20);
    EXPECT_FALSE(store.addPage());
    EXPECT_EQ(store.records().size(), 360);
    EXPECT_EQ(store.records().last().index, 360);
    EXPECT_EQ(onDisk(DiyButtonStore::TARVIK_STORE).size(), 360);
}

TEST_F(DiyButtonStoreTest, TheLastPageIsNeverDeleted) {
    fill(DiyButtonStore::TARVIK_STORE, 1);
    DiyButtonStore store(DiyButtonStore::TARVIK_STORE);
    store.load();
    EXPECT_FALSE(store.deletePage(0));
    EXPECT_EQ(store.records().size(), 18);
    EXPECT_EQ(store.records()[0].name, "r1");
}

TEST_F(DiyButtonStoreTest, DeletingTheThirdOfFivePagesRenumbersTheRest) {
    fill(DiyButtonStore::TARVIK_STORE, 5);
    DiyButtonStore store(DiyButtonStore::TARVIK_STORE);
    store.load();
    // Pages count from 0, so 2 is the third page, records 37 to 54. Of 90 records 72 remain, and
    // the checks read them from disk to show that the new numbering was written too.
    ASSERT_TRUE(store.deletePage(2));
    const QVariantList disk = onDisk(DiyButtonStore::TARVIK_STORE);
    ASSERT_EQ(disk.size(), 72);
    for (int i = 0; i < 72; ++i) {
        const QVariantMap m = disk[i].toMap();
        EXPECT_EQ(m.value("index").toInt(), i + 1);
        // Places 37 to 72 now hold the former 55 to 90; 37 to 54 are gone.
        EXPECT_EQ(m.value("name").toString(), QString("r%1").arg(i < 36 ? i + 1 : i + 19));
    }
}

TEST_F(DiyButtonStoreTest, TheWendalKeepsPagesOfItsOwnAndTheOthersShareTheTarviks) {
    for (const QString model : {"Tarvik", "Pimlo", "Gosmer", "Quillet"})
        EXPECT_EQ(DiyButtonStore::storeNameFor(model), "BrivelToolTarvik") << model.toStdString();
    EXPECT_EQ(DiyButtonStore::storeNameFor("Wendal"), "BrivelToolWendal");

    // Both models lead to the same store name, so record 5 saved through one is found by the other
    // as slot 4 of page 0. The Wendal's store is still on its first visit although the shared one
    // has been written.
    DiyButtonStore pimlo(DiyButtonStore::storeNameFor("Pimlo"));
    pimlo.load();
    pimlo.saveRecord({"Go", "{go}", "chars", 3, 5});
    DiyButtonStore tarvik(DiyButtonStore::storeNameFor("Tarvik"));
    tarvik.load();
    EXPECT_EQ(tarvik.recordAt(0, 4).name, "Go");
    DiyButtonStore wendal(DiyButtonStore::storeNameFor("Wendal"));
    EXPECT_EQ(wendal.load(), DiyButtonStore::Loaded::FirstVisit);
    EXPECT_TRUE(wendal.recordAt(0, 4).isBlank());
}

TEST_F(DiyButtonStoreTest, EditsReplaceByIndexAndDeletesKeepTheIndex) {
    fill(DiyButtonStore::TARVIK_STORE, 2);
    DiyButtonStore store(DiyButtonStore::TARVIK_STORE);
    store.load();
    // Index 20 is slot 1 of page 1 and place 19 on disk. The record is found by this index, so a
    // wrong one would overwrite another button.
    const DiyButtonRecord edited{"Hex", "0aFF", "Hexadecimal", 10, 20};
    store.saveRecord(edited);
    EXPECT_EQ(store.recordAt(1, 1), edited);
    EXPECT_EQ(onDisk(DiyButtonStore::TARVIK_STORE)[19].toMap(), edited.toMap()) << "written at once";

    // Takes the record's index, not its place in the list, and leaves a blank record there: both
    // pages keep their 36.
    store.clearRecord(20);
    EXPECT_EQ(store.recordAt(1, 1), DiyButtonRecord::empty(20));
    EXPECT_EQ(onDisk(DiyButtonStore::TARVIK_STORE)[19].toMap(), DiyButtonRecord::empty(20).toMap());
    EXPECT_EQ(store.records().size(), 36);
}

TEST_F(DiyButtonStoreTest, ChangesMadeBehindTheScreensBackAreReadBeforeEachChange) {
    DiyButtonStore store(DiyButtonStore::TARVIK_STORE);
    store.load();
    // The store still has the 18 records it loaded, while the preferences now hold 54. Saving must
    // read them again first, or it would write back its old page and lose the other two.
    fill(DiyButtonStore::TARVIK_STORE, 3);
    store.saveRecord({"new", "x", "chars", 2, 1});
    EXPECT_EQ(store.records().size(), 54);
    // Slot 17 of page 2 is place 2 * 18 + 17 = 53, the last record, r54.
    EXPECT_EQ(store.recordAt(2, 17).name, "r54");
}

TEST_F(DiyButtonStoreTest, ABrokenStoreFileIsRepairedKeepingWhatCanBeReadAndACopy) {
    fill(DiyButtonStore::TARVIK_STORE, 2);
    const QString file = PreferenceStore::open(DiyButtonStore::TARVIK_STORE).filePath();
    // The file is changed by hand below, so no open preference store may go on holding its former
    // contents.
    PreferenceStore::closeAll();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    // Cut the file in the middle of the 21st record, as a crash while writing would.
    int cut = 0;
    // Each pass moves on to the next record's opening mark, so after 21 passes cut stands at the
    // start of the 21st. Keeping 60 bytes more leaves a piece of that record behind 20 whole ones.
    for (int i = 0; i < 21; ++i) cut = int(bytes.indexOf("@Variant(", cut + 1));
    ASSERT_GT(cut, 0);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes.left(cut + 60));
    f.close();

    // Installed before load(), as the repair is reported while loading.
    LogCapture log;
    DiyButtonStore store(DiyButtonStore::TARVIK_STORE);
    EXPECT_EQ(store.load(), DiyButtonStore::Loaded::Repaired);
    // Twenty records could be read, which is more than one page, so the list is filled up with
    // blanks to two full pages.
    ASSERT_EQ(store.records().size(), 36);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(store.records()[i].name, QString("r%1").arg(i + 1));
    EXPECT_TRUE(store.records()[20].isBlank());
    EXPECT_EQ(onDisk(DiyButtonStore::TARVIK_STORE).size(), 36);
    EXPECT_TRUE(QFile::exists(file + ".broken"));
    EXPECT_TRUE(log.lines.join("\n").contains("repaired")) << log.lines.join("\n").toStdString();

    // The repaired list reads clean next time.
    EXPECT_EQ(DiyButtonStore(DiyButtonStore::TARVIK_STORE).load(), DiyButtonStore::Loaded::Existing);
}

TEST_F(DiyButtonStoreTest, TheFirstDamagedCopyStaysAndTheRepairedStoreIsSoundAgain) {
    fill(DiyButtonStore::TARVIK_STORE, 2);
    const QString file = PreferenceStore::open(DiyButtonStore::TARVIK_STORE).filePath();
    PreferenceStore::closeAll();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray damaged = f.readAll();
    f.close();
    // A section header that lost its bracket: the whole list still reads, but the store
    // reports a damaged file.
    ASSERT_TRUE(damaged.startsWith("[General]"));
    // "[General]" has nine characters, and the one at place 8 is the closing bracket.
    damaged.remove(8, 1);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(damaged);
    f.close();
    // Gives the bytes of the kept copy, or nothing if there is none, which then differs from the
    // damaged bytes.
    auto copy = [&] {
        QFile c(file + ".broken");
        return c.open(QIODevice::ReadOnly) ? c.readAll() : QByteArray();
    };

    DiyButtonStore store(DiyButtonStore::TARVIK_STORE);
    // Seen before load(): the damage is known from reading the file, even though all 36 records
    // can still be had.
    ASSERT_FALSE(store.store().healthy());
    EXPECT_EQ(store.load(), DiyButtonStore::Loaded::Repaired);
    EXPECT_EQ(store.records().size(), 36);
    EXPECT_EQ(copy(), damaged);
    EXPECT_TRUE(store.store().healthy()) << "the repaired list was written";
    // Later changes in the same opening, and the next opening, read a sound store.
    store.saveRecord({"new", "x", "chars", 2, 1});
    store.addPage();
    EXPECT_EQ(DiyButtonStore(DiyButtonStore::TARVIK_STORE).load(), DiyButtonStore::Loaded::Existing);
    EXPECT_EQ(copy(), damaged) << "the copy is still the damaged file";
    EXPECT_EQ(onDisk(DiyButtonStore::TARVIK_STORE).size(), 54);
}

TEST_F(DiyButtonStoreTest, AFileOfGarbageGivesOneEmptyPageWithoutACrash) {
    const QString file = PreferenceStore::open(DiyButtonStore::WENDAL_STORE).filePath();
    PreferenceStore::closeAll();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The length is given because the data begins with a zero byte, where a plain C string would
    // end.
    f.write(QByteArray("\x00\x01[[[btnData=@Variant(\xff\xfe\n=\n", 24));
    f.close();
    DiyButtonStore store(DiyButtonStore::WENDAL_STORE);
    store.load();
    EXPECT_EQ(store.records().size(), 18);
    EXPECT_EQ(onDisk(DiyButtonStore::WENDAL_STORE).size(), 18);
    EXPECT_TRUE(QFile::exists(file + ".broken")) << "the damaged file is kept for a person to look at";
}
