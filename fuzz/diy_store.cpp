// The store file of the DIY button pages, read the way a screen opening reads it. The first
// byte picks what the rest is: the file's bytes as they stand, a value in the settings layer's
// binary form stored as the button list, or a list of records built field by field (fields
// missing, of the wrong kind, out of range, indexes out of order, too many pages) and stored;
// a stored file may then be cut short, as a crash while writing would. Whatever the file
// holds, nothing crashes, the pages come out valid (whole pages of 18, 1 to 20 of them, each
// index its place, known types and colours), what was written back reads the same and clean
// at the next opening, and a file that needed repair is kept, unchanged, beside the store.
//
// Every run uses the same store file: a new file name each run would grow the settings layer's
// cache of files run by run, which also makes the fuzzer check for leaks after every run. The
// layer syncs each write to the disk, so ./dev fuzz gives the fuzzer a temp folder in memory.
#include <QApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "screens/diy/DiyButtonStore.h"
#include "base/Platform.h"
#include "base/PreferenceStore.h"
#include "base/RuntimeFolder.h"
#include "base/Logger.h"

namespace {
const QString kStore = QStringLiteral("fuzz");

void check(bool ok) {
    if (!ok) std::abort();
}

// Reads the input byte by byte; past its end every byte is 0.
struct Bytes {
    const uint8_t* data;
    size_t size, at = 0;
    uint8_t next() { return at < size ? data[at++] : 0; }
    QByteArray rest() {
        const auto from = std::min(at, size);
        at = size;
        return QByteArray(reinterpret_cast<const char*>(data + from), qsizetype(size - from));
    }
};

QString text(Bytes& in) {
    // Characters that matter to a settings file or to a person typing a name.
    static const QString special = QStringLiteral("=[]\"\\;,\n\r\t #@()\u00e9\u4f60\U0001F600");
    QString out;
    const int n = in.next() % 12;
    for (int i = 0; i < n; ++i) {
        const uint8_t c = in.next();
        if (c >= 0x20 && c < 0x7f) out += QChar(c);
        else out += special.at(c % special.size());
    }
    return out;
}

QVariant value(Bytes& in) {
    switch (in.next() % 7) {
    case 0: return text(in);
    case 1: return int(int8_t(in.next()));
    case 2: return double(int8_t(in.next())) / 4;
    case 3: return bool(in.next() & 1);
    case 4: return QVariantList{int(in.next()), text(in)};
    case 5: return QString::number(int(in.next()) - 20);  // a number written as text
    default: return QVariant();  // the field is missing
    }
}

QVariant list(Bytes& in) {
    QVariantList out;
    const int count = in.next() * 2;  // up to 510: past the 20-page limit
    for (int i = 0; i < count; ++i) {
        if (in.next() % 10 == 0) {
            out << value(in);  // an element that is no record
            continue;
        }
        QVariantMap r;
        const uint8_t shape = in.next();
        const auto put = [&](const char* field, const QVariant& v) {
            if (v.isValid()) r.insert(QString::fromLatin1(field), v);
        };
        put("name", shape & 1 ? value(in) : text(in));
        put("message", shape & 2 ? value(in) : text(in));
        put("type", shape & 4 ? value(in) : QVariant(in.next() & 1 ? "chars" : "Hexadecimal"));
        put("color", shape & 8 ? value(in) : QVariant(int(in.next() % 11)));
        put("index", shape & 16 ? value(in) : QVariant(shape & 32 ? int(in.next()) * 2 : i + 1));
        out << r;
    }
    return out;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes the file behind the settings layer's back. The layer keeps what it last read of a file
// and reads it again only when its size or modification time changed; a rewrite of the same
// size within the same millisecond would go unseen, so each rewrite gets a time of its own, one
// second after the last and long before any real write.
void writeFile(const QString& path, const QByteArray& bytes) {
    static qint64 rewrites = 0;
    QFile f(path);
    check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    check(f.write(bytes) == bytes.size());
    check(f.setFileTime(QDateTime::fromSecsSinceEpoch(946684800 + ++rewrites), QFileDevice::FileModificationTime));
}

void checkValid(const QList<DiyButtonRecord>& records) {
    const auto n = records.size();
    check(n >= DiyButtonStore::kPageSize && n <= DiyButtonStore::kPageSize * DiyButtonStore::kMaxPages);
    check(n % DiyButtonStore::kPageSize == 0);
    for (qsizetype i = 0; i < n; ++i) {
        const DiyButtonRecord& r = records[i];
        check(r.index == i + 1);
        check(r.type == DiyButtonRecord::CHARS || r.type == DiyButtonRecord::HEXADECIMAL);
        check(r.color >= 0 && r.color <= DiyButtonRecord::kColours);
    }
}
}  // namespace

// A damaged file can hold a count that asks Qt for more memory than the machine has. Qt takes
// the failed allocation as the end of the value, as it does in the app, where malloc answers
// such a request with null: the sanitizer is to answer the same way rather than stop the run.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    RuntimeFolder::ensure();
    // The app reads its stores under a full application: every type a stored value can name
    // is there to be made.
    static QApplication app(*argc, *argv);
    // Gone again when the fuzzer ends, before the application is (./dev fuzz points the temp
    // folder at memory, and removes it after a crash too).
    static QTemporaryDir storage(QDir::tempPath() + QStringLiteral("/brivel-fuzz-XXXXXX"));
    check(storage.isValid());
    Platform::setPrivateStorageDir(storage.path());
    DebugLog::setSink([](const QString&) {});
    // A value of an unknown type in the binary form makes Qt warn on every run; a fatal message
    // still aborts.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString& name = kStore;
    PreferenceStore::closeAll();
    DiyButtonStore::forgetKeptCopiesForTests();
    const QString file = PreferenceStore::open(name).filePath();
    PreferenceStore::closeAll();

    Bytes in{data, size};
    const uint8_t mode = in.next();
    if (mode % 3 == 0) {
        writeFile(file, in.rest());
    } else {
        QVariant stored;
        if (mode % 3 == 1) {
            QByteArray form = in.rest();
            QDataStream s(&form, QIODevice::ReadOnly);
            s.setVersion(QDataStream::Qt_4_0);  // the settings layer's form of a value
            s >> stored;
        } else {
            stored = list(in);
        }
        {
            QSettings settings(file, QSettings::IniFormat);
            settings.setValue(DiyButtonStore::KEY, stored);
        }
        if (mode & 8) {
            const QByteArray whole = readAll(file);
            writeFile(file, whole.left(((mode >> 4) * 97 + in.next()) % (whole.size() + 1)));
        }
    }
    const QByteArray before = readAll(file);

    DiyButtonStore store(name);
    const DiyButtonStore::Loaded loaded = store.load();
    checkValid(store.records());
    check(store.store().healthy());
    if (loaded == DiyButtonStore::Loaded::Repaired || (loaded == DiyButtonStore::Loaded::FirstVisit && !before.isEmpty()))
        check(readAll(file + QStringLiteral(".broken")) == before);

    // The next opening, from the file alone.
    const QList<DiyButtonRecord> first = store.records();
    PreferenceStore::closeAll();
    DiyButtonStore again(name);
    check(again.load() == DiyButtonStore::Loaded::Existing);
    check(again.records() == first);

    PreferenceStore::closeAll();
    QFile::remove(file);
    QFile::remove(file + QStringLiteral(".broken"));
    return 0;
}
