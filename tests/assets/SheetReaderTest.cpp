// The sheet's folder listed and its description read on a worker: the same files and symbols as
// the loader's own reading, picture sizes that match the files they stand for (no file header is
// read for them any more), and nothing at all where the file cannot be read.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "display/assets/AssetManager.h"
#include "display/assets/AssetSheet.h"
#include "display/assets/RawTexture.h"
#include "display/assets/SheetReader.h"

namespace {
// For example, scale 2 gives "assets/images/x2/UI" below the folder of the running test program.
QString sheetFolder(int scale) {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/assets/images/x%1/UI").arg(scale);
}

// A negative limit reads the whole file; otherwise at most that many bytes are read. A file that
// cannot be opened gives an empty array, so it surfaces as a failed comparison in the caller.
QByteArray readAll(const QString& path, qint64 most = -1) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return most < 0 ? f.readAll() : f.read(most);
}
}  // namespace

TEST(SheetReaderTest, TheInstalledSheetsDescribeEveryPictureAtTheSizeOfItsFile) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "x" << scale);
        const QString folder = sheetFolder(scale);
        // The name given here is also the base name of the description, so this reader looks for
        // UI.json inside the folder.
        SheetReader reader(QStringLiteral("UI"), folder);
        EXPECT_EQ(reader.files(), AssetManager::listFolder(folder)) << "the files the loader would list";
        std::optional<AssetSheet::Description> ahead = reader.take();
        // The optional is dereferenced from here on, so an empty one has to end the test first.
        ASSERT_TRUE(ahead.has_value());
        ASSERT_TRUE(ahead->valid);
        EXPECT_EQ(ahead->symbols, AssetSheet::describe(readAll(folder + QStringLiteral("/UI.json"))).symbols);

        const QStringList files = QDir(folder).entryList({QStringLiteral("*.tex")}, QDir::Files);
        ASSERT_FALSE(files.isEmpty());
        // The equal count complements the loop below: the loop finds pictures with a missing or
        // wrong size, the count finds sizes described for pictures that have no file.
        EXPECT_EQ(ahead->sizes.size(), files.size());
        for (const QString& file : files) {
            const QString name = QFileInfo(file).completeBaseName();
            // Only the header is read, as the size of a raw texture can be had from it without
            // loading the pixels.
            EXPECT_EQ(ahead->sizes.value(name), RawTexture::sizeOf(readAll(folder + "/" + file, RawTexture::kHeaderSize)))
                << qPrintable(name);
        }
        EXPECT_FALSE(reader.take().has_value()) << "a description is taken once";
    }
}

TEST(SheetReaderTest, ADescriptionThatCannotBeReadOrParsedGivesNoUsableSheet) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder is still empty, so there is no UI.json to read. That gives no description at all,
    // whereas the damaged file below gives one that is marked invalid.
    SheetReader missing(QStringLiteral("UI"), dir.path());
    EXPECT_TRUE(missing.files().isEmpty());
    EXPECT_FALSE(missing.take().has_value()) << "the loader's own reading is used instead";

    QFile broken(dir.filePath(QStringLiteral("broken.json")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The text breaks off after "symbols":, so it is not valid JSON even though its image list is
    // complete.
    broken.write(R"({"images":{"A":{"w":100000,"h":5},"B":{"w":4,"h":4}},"symbols":)");
    // Closing flushes the buffered text to disk before the reader opens the file.
    broken.close();
    SheetReader damaged(QStringLiteral("broken"), dir.path());
    const std::optional<AssetSheet::Description> read = damaged.take();
    ASSERT_TRUE(read.has_value());
    EXPECT_FALSE(read->valid);

    // A bad size costs only its own entry: A is too wide and C has no width, so both are dropped,
    // while B stays at 4 by 4 and the description as a whole remains valid.
    const AssetSheet::Description oversized =
        AssetSheet::describe(R"({"images":{"A":{"w":100000,"h":5},"B":{"w":4,"h":4},"C":{"w":0,"h":3}},"symbols":{}})");
    EXPECT_TRUE(oversized.valid);
    EXPECT_FALSE(oversized.sizes.contains("A")) << "a size no picture can have is not believed";
    EXPECT_FALSE(oversized.sizes.contains("C"));
    EXPECT_EQ(oversized.sizes.value("B"), QSize(4, 4));
}
