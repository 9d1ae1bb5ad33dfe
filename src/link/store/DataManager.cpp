#include "link/store/DataManager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariantList>
#include <utility>

#include "base/Platform.h"
#include "link/store/StoreFile.h"
#include "link/store/StoreTransaction.h"
#include "base/Logger.h"
#include "text/Translator.h"

std::unique_ptr<DataManager> DataManager::instance_;

namespace {
QString g_storePath;
bool g_readOnly = false;
int g_connections = 0;

// SQLite's primary result codes that say another connection holds the file.
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;

bool inUse(int primaryCode) { return primaryCode == kSqliteBusy || primaryCode == kSqliteLocked; }
int primaryCode(const QSqlError& error) { return error.nativeErrorCode().toInt() & 0xff; }

// Qt binds a null QString as NULL; a text is stored as a text, even an empty one.
QVariant text(const QString& s) { return s.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(s); }

// The name as the name column can keep it: SQLite turns a surrogate without its partner, with
// the character after it, into another character, and reads U+FFFE and U+FFFF back as U+FFFD.
QString storableName(const QString& name) {
    QString out = name;
    for (qsizetype k = 0; k < out.size(); ++k) {
        const char16_t c = out[k].unicode();
        if (QChar::isHighSurrogate(c) && k + 1 < out.size() && QChar::isLowSurrogate(out[k + 1].unicode())) ++k;
        else if (QChar::isSurrogate(c) || c >= 0xFFFE) out[k] = QChar::ReplacementCharacter;
    }
    return out;
}

// Where two texts first differ, for the log.
qsizetype firstDifference(const QString& a, const QString& b) {
    qsizetype k = 0;
    while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
    return k;
}

ProjectRow rowOf(const QSqlQuery& q) {
    return ProjectRow{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString()};
}
}  // namespace

DataManager& DataManager::getInstance() {
    if (!instance_) {
        instance_.reset(new DataManager);
        // The connection must close while the application object still exists.
        qRemovePostRoutine(&DataManager::releaseInstance);
        qAddPostRoutine(&DataManager::releaseInstance);
    }
    return *instance_;
}

void DataManager::releaseInstance() { instance_.reset(); }

void DataManager::setStorePath(const QString& file) {
    releaseInstance();
    g_storePath = file;
}

void DataManager::setReadOnly(bool readOnly) {
    releaseInstance();
    g_readOnly = readOnly;
}

QString DataManager::storePath() {
    return g_storePath.isEmpty() ? QDir(Platform::privateStorageDir()).filePath(FILE_NAME) : g_storePath;
}

QString DataManager::folder() { return QDir::toNativeSeparators(QFileInfo(storePath()).absolutePath()); }

QString DataManager::damagedNotice() {
    return Translator::noop(
        "The saved projects could not be read. The damaged file was kept aside and a new, empty project store was "
        "started.");
}

QString DataManager::cannotOpenNotice() {
    return Translator::noop(
        "The saved projects cannot be opened, so none can be shown or saved. The project store is in the folder "
        "{folder}: check that this folder may be written to and that the disk is not full.");
}

QString DataManager::cannotSaveNotice() {
    return Translator::noop(
        "The project was not saved: the project store in the folder {folder} cannot be written. Check that this "
        "folder may be written to and that the disk is not full.");
}

QVariantMap DataManager::folderContext() { return {{QStringLiteral("folder"), folder()}}; }

QString DataManager::Report::message() const { return Translator::map(text, context); }

DataManager::DataManager() = default;

DataManager::~DataManager() { closeConnection(); }

bool DataManager::isOpen() const { return db_.isOpen(); }

bool DataManager::open() {
    if (opened_) {
        if (db_.isOpen()) return true;
        fault_ = openFault_;
        error_ = openError_;
        // Opened once and closed since, by nothing of ours.
        if (fault_ == Fault::None) failed(Fault::Unusable, "the store {0} is not open", storePath());
        return false;
    }
    opened_ = true;
    if (openStore()) return true;
    openFault_ = fault_;
    openError_ = error_;
    // A store held by another program is not the user's to mend; any other is, and it is told once.
    // A store opened only to read is the reader's to tell about (openFailure).
    if (fault_ != Fault::InUse && !g_readOnly) notice_ = std::make_shared<Notice>(Notice{cannotOpenNotice(), folderContext()});
    return false;
}

bool DataManager::openStore() {
    const QString path = storePath();
    if (g_readOnly) return openToRead(path);
    if (!openFile(path)) return false;
    StoreFile::Verdict verdict = StoreFile::inspect(db_);
    if (verdict.state == StoreFile::State::Damaged) {
        closeConnection();
        QString error;
        const QString aside = StoreFile::moveAside(path, QDateTime::currentDateTime(), &error);
        if (aside.isEmpty()) {
            openFailure_ = verdict.reason;
            failed(Fault::Unusable,
                   "the store {0} cannot be read ({1}) and could not be moved aside ({2}); it is left as it is", path,
                   verdict.reason, error);
            return false;
        }
        logger(this, "the store {0} could not be read ({1}); it was moved to {2} and a fresh store is made", path,
               verdict.reason, aside);
        notice_ = std::make_shared<Notice>(Notice{damagedNotice(), {}});
        if (!openFile(path)) return false;
        verdict = StoreFile::inspect(db_);
    }
    if (verdict.state != StoreFile::State::Usable) {
        openFailure_ = verdict.reason;
        failed(inUse(verdict.code) ? Fault::InUse : Fault::Unusable, "the store {0} is not used: {1}", path,
               verdict.reason);
        closeConnection();
        return false;
    }
    if (!configure()) {
        closeConnection();
        return false;
    }
    return true;
}

// Nothing here may write: no journal mode, no tables, no file moved aside.
bool DataManager::openToRead(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile()) {
        openFailure_ = file.exists() ? QStringLiteral("it is not a file") : QStringLiteral("there is no such file");
        // The reader tells its own caller (openFailure); no notice, no error of a store in use.
        fault_ = Fault::Unusable;
        logger(this, "the store {0} is not read: {1}", path, openFailure_);
        return false;
    }
    if (!openFile(path, true)) return false;
    const StoreFile::Verdict verdict = StoreFile::inspect(db_);
    if (verdict.state == StoreFile::State::Usable) return true;
    openFailure_ = verdict.reason;
    fault_ = inUse(verdict.code) ? Fault::InUse : Fault::Unusable;
    logger(this, "the store {0} is not read and left as it is: {1}", path, verdict.reason);
    closeConnection();
    return false;
}

bool DataManager::openFile(const QString& path, bool readOnly) {
    connectionName_ = QStringLiteral("projects-%1").arg(++g_connections);
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db_.setDatabaseName(path);
    if (readOnly) {
        // With no journal beside it the file holds every committed save: it is read as it stands,
        // so that SQLite makes no journal files beside it either. A journal there (the app is
        // running, or was cut off) is read with it.
        QString options = QStringLiteral("QSQLITE_OPEN_READONLY");
        if (!QFileInfo::exists(path + QStringLiteral("-wal")) && !QFileInfo::exists(path + QStringLiteral("-journal"))) {
            options += QStringLiteral(";QSQLITE_OPEN_URI");
            db_.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
                                QStringLiteral("?immutable=1"));
        }
        db_.setConnectOptions(options);
    }
    if (!db_.open()) {
        openFailure_ = db_.lastError().text();
        failed(inUse(primaryCode(db_.lastError())) ? Fault::InUse : Fault::Unusable, "cannot open the store {0}: {1}",
               path, db_.lastError().text());
        closeConnection();
        return false;
    }
    query_ = std::make_unique<QSqlQuery>(db_);
    return true;
}

// Whether the store has its tables; without them it would list nothing and keep nothing.
bool DataManager::configure() {
    // WAL keeps the last committed state readable whatever happens to a write under way;
    // synchronous FULL makes every commit reach the disk before the save reports success.
    if (statement(QStringLiteral("PRAGMA journal_mode=WAL"), {}, QStringLiteral("choosing the journal")) &&
        query_->next() && query_->value(0).toString() != QStringLiteral("wal"))
        logger(this, "the journal stays in mode {0}", query_->value(0).toString());
    query_->finish();
    statement(QStringLiteral("PRAGMA synchronous=FULL"), {}, QStringLiteral("choosing full sync"));
    query_->finish();

    StoreTransaction transaction(db_);
    if (!transaction.active()) {
        failed(transaction.error(), QStringLiteral("making the tables"));
        return false;
    }
    const bool made =
        statement(QStringLiteral("CREATE TABLE IF NOT EXISTS model (modelId INTEGER PRIMARY KEY AUTOINCREMENT, "
                                 "icon INT, type INT, name CHAR(50))"),
                  {}, QStringLiteral("making the model table")) &&
        statement(QStringLiteral("CREATE TABLE IF NOT EXISTS project (projectId INTEGER PRIMARY KEY AUTOINCREMENT, "
                                 "modelId INT, json TEXT, name CHAR(50))"),
                  {}, QStringLiteral("making the project table"));
    if (!made) return false;
    if (transaction.commit()) return true;
    failed(transaction.error(), QStringLiteral("making the tables"));
    return false;
}

void DataManager::closeConnection() {
    query_.reset();
    if (db_.isValid()) db_.close();
    db_ = QSqlDatabase();
    if (!connectionName_.isEmpty()) QSqlDatabase::removeDatabase(connectionName_);
    connectionName_.clear();
}

bool DataManager::statement(const QString& sql, const QVariantList& values, const QString& what) {
    if (!query_) {
        failed(Fault::Unusable, "{0} failed: the store is not open", what);
        return false;
    }
    if (!query_->prepare(sql)) {
        failed(query_->lastError(), what);
        return false;
    }
    for (const QVariant& v : values) query_->addBindValue(v);
    if (query_->exec()) return true;
    failed(query_->lastError(), what);
    return false;
}

template <class... A>
void DataManager::failed(Fault fault, const QString& message, const A&... values) {
    fault_ = fault;
    error_ = StringUtil::substitute(message, values...);
    logger(this, "{0}", error_);
}

void DataManager::failed(const QSqlError& error, const QString& what) {
    failed(inUse(primaryCode(error)) ? Fault::InUse : Fault::Unusable, "{0} failed: {1}", what, error.text());
}

bool DataManager::readsBack(qlonglong id, const QString& json, const QString* name, const QString& what) {
    if (!statement(QStringLiteral("SELECT json, name FROM project WHERE projectId = ?"), {id}, what)) return false;
    if (!query_->next()) {
        if (query_->lastError().isValid()) failed(query_->lastError(), what);
        else failed(Fault::Refused, "{0} failed: the row is not there to read back", what);
        return false;
    }
    const QString storedJson = query_->value(0).toString();
    const QString storedName = query_->value(1).toString();
    query_->finish();
    if (storedJson != json) {
        failed(Fault::Refused, "{0} failed: the stored text reads back different from character {1} on", what,
               firstDifference(storedJson, json));
        return false;
    }
    if (name && storedName != *name) {
        failed(Fault::Refused, "{0} failed: the stored name reads back different from character {1} on", what,
               firstDifference(storedName, *name));
        return false;
    }
    return true;
}

void DataManager::tell(const QString& message, bool isWarn, const QVariantMap& context) {
    Report report{message, isWarn, context, {}, {}};
    // A save right after the store's own news would replace it in the dialog before it was read:
    // the news comes again once the outcome of the save has been read.
    if (notice_ && !notice_->seen) report.next = std::make_shared<const Report>(noticeReport(notice_));
    reports_.append(std::move(report));
}

// A failed save says so each time; when the store cannot be opened or written, in words that say
// where it is, and its own news of the same trouble then counts as told.
void DataManager::tellSaveFailed(const QString& plain) {
    if (fault_ != Fault::Unusable) {
        tell(plain, true);
        return;
    }
    if (notice_ && notice_->text == cannotOpenNotice()) notice_->shown = notice_->seen = true;
    tell(cannotSaveNotice(), true, folderContext());
}

void DataManager::tellPending() {
    if (!notice_ || notice_->shown) return;
    notice_->shown = true;
    reports_.append(noticeReport(notice_));
}

DataManager::Report DataManager::noticeReport(const std::shared_ptr<Notice>& notice) {
    return Report{notice->text, true, notice->context, [notice] { notice->seen = true; }, {}};
}

// Opens the store on first use, runs the body with whether it is ready and then tells the
// store's own news if it was not told before.
template <class F>
auto DataManager::operation(F&& body) {
    reports_.clear();
    fault_ = Fault::None;
    error_.clear();
    auto result = body(open());
    tellPending();
    return result;
}

int DataManager::addProject(const ProjectRow& obj, const QString& projName) {
    return operation([&](bool ready) {
        int id = -1;
        if (ready) {
            const QString what = QStringLiteral("adding a project");
            const QString name = storableName(projName);
            StoreTransaction transaction(db_);
            if (!transaction.active()) {
                failed(transaction.error(), what);
            } else if (statement(QStringLiteral("INSERT INTO project (modelId, json, name) VALUES (?, ?, ?)"),
                                 {obj.modelId, text(obj.json), text(name)}, what)) {
                const qlonglong newId = query_->lastInsertId().toLongLong();
                query_->finish();
                // A row that does not read back goes with the transaction, rolled back.
                if (readsBack(newId, obj.json, &name, what)) {
                    if (transaction.commit()) id = int(newId);
                    else failed(transaction.error(), what);
                }
            }
        }
        if (id > 0) tell(Translator::noop("Save successfully."), false);
        else tellSaveFailed(Translator::noop("fail to save!"));
        return id;
    });
}

bool DataManager::updateProject(const ProjectRow& obj, int id) {
    return operation([&](bool ready) {
        bool saved = false;
        if (ready) {
            const QString what = QStringLiteral("saving project %1").arg(id);
            StoreTransaction transaction(db_);
            if (!transaction.active()) {
                failed(transaction.error(), what);
            } else if (statement(QStringLiteral("UPDATE project SET json = ? WHERE projectId = ?"), {text(obj.json), id},
                                 what)) {
                // Saying "saved" when no row took the text would lose the user's work unnoticed.
                const int changed = query_->numRowsAffected();
                query_->finish();
                if (changed != 1) {
                    failed(Fault::Refused, "{0} failed: {1} rows changed", what, changed);
                } else if (readsBack(id, obj.json, nullptr, what)) {
                    saved = transaction.commit();
                    if (!saved) failed(transaction.error(), what);
                }
            }
        }
        if (saved) tell(Translator::noop("Save successfully."), false);
        else tellSaveFailed(Translator::noop("Fail to save!"));
        return saved;
    });
}

bool DataManager::deleteProject(int projectId) {
    return operation([&](bool ready) {
        if (!ready) return false;
        const QString what = QStringLiteral("deleting project %1").arg(projectId);
        StoreTransaction transaction(db_);
        if (!transaction.active()) {
            failed(transaction.error(), what);
            return false;
        }
        if (!statement(QStringLiteral("DELETE FROM project WHERE projectId = ?"), {projectId}, what)) return false;
        query_->finish();
        if (transaction.commit()) return true;
        failed(transaction.error(), what);
        return false;
    });
}

QList<ProjectRow> DataManager::getProjectByModelId(int modelId) {
    return operation([&](bool ready) {
        QList<ProjectRow> rows;
        if (!ready || !statement(QStringLiteral("SELECT projectId, modelId, json, name FROM project WHERE modelId = ? "
                                                "ORDER BY projectId"),
                                 {modelId}, QStringLiteral("listing projects")))
            return rows;
        while (query_->next()) rows << rowOf(*query_);
        if (query_->lastError().isValid()) {
            failed(query_->lastError(), QStringLiteral("listing projects"));
            rows.clear();
        }
        query_->finish();
        return rows;
    });
}

std::optional<ProjectRow> DataManager::getProjectByProjectId(int projectId) {
    return operation([&](bool ready) {
        std::optional<ProjectRow> row;
        if (!ready || !statement(QStringLiteral("SELECT projectId, modelId, json, name FROM project WHERE projectId = ?"),
                                 {projectId}, QStringLiteral("reading a project")))
            return row;
        if (query_->next()) row = rowOf(*query_);
        else if (query_->lastError().isValid())
            failed(query_->lastError(), QStringLiteral("reading project %1").arg(projectId));
        query_->finish();
        return row;
    });
}

bool DataManager::haveProject(int id) {
    return operation([&](bool ready) {
        if (!ready || !statement(QStringLiteral("SELECT projectId FROM project WHERE projectId = ?"), {id},
                                 QStringLiteral("looking for a project")))
            return false;
        const bool found = query_->next();
        query_->finish();
        return found;
    });
}

bool DataManager::haveProjectName(const QString& projName, int modelId, int projId) {
    return operation([&](bool ready) {
        if (!ready || !statement(QStringLiteral("SELECT projectId FROM project WHERE name = ? AND modelId = ? "
                                                "ORDER BY projectId"),
                                 {text(storableName(projName)), modelId}, QStringLiteral("checking a name")))
            return false;
        const bool taken = query_->next() && query_->value(0).toInt() != projId;
        query_->finish();
        return taken;
    });
}
