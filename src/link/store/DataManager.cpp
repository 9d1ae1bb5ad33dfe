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

// Qt binds a null QString as NULL; a text is stored as a text, even an empty one.
QVariant text(const QString& s) { return s.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(s); }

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

QString DataManager::damagedNotice() {
    return Translator::noop(
        "The saved projects could not be read. The damaged file was kept aside and a new, empty project store was "
        "started.");
}

DataManager::DataManager() = default;

DataManager::~DataManager() { closeConnection(); }

bool DataManager::isOpen() const { return db_.isOpen(); }

bool DataManager::open() {
    if (opened_) return db_.isOpen();
    opened_ = true;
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
            logger(this, "the store {0} cannot be read ({1}) and could not be moved aside ({2}); it is left as it is",
                   path, verdict.reason, error);
            return false;
        }
        logger(this, "the store {0} could not be read ({1}); it was moved to {2} and a fresh store is made", path,
               verdict.reason, aside);
        notice_ = std::make_shared<Notice>(Notice{damagedNotice()});
        if (!openFile(path)) return false;
        verdict = StoreFile::inspect(db_);
    }
    if (verdict.state != StoreFile::State::Usable) {
        openFailure_ = verdict.reason;
        logger(this, "the store {0} is not used: {1}", path, verdict.reason);
        closeConnection();
        return false;
    }
    configure();
    return true;
}

// Nothing here may write: no journal mode, no tables, no file moved aside.
bool DataManager::openToRead(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile()) {
        openFailure_ = file.exists() ? QStringLiteral("it is not a file") : QStringLiteral("there is no such file");
        logger(this, "the store {0} is not read: {1}", path, openFailure_);
        return false;
    }
    if (!openFile(path, true)) return false;
    const StoreFile::Verdict verdict = StoreFile::inspect(db_);
    if (verdict.state == StoreFile::State::Usable) return true;
    openFailure_ = verdict.reason;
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
        logger(this, "cannot open the store {0}: {1}", path, db_.lastError().text());
        closeConnection();
        return false;
    }
    query_ = std::make_unique<QSqlQuery>(db_);
    return true;
}

void DataManager::configure() {
    // WAL keeps the last committed state readable whatever happens to a write under way;
    // synchronous FULL makes every commit reach the disk before the save reports success.
    if (statement(QStringLiteral("PRAGMA journal_mode=WAL"), {}, QStringLiteral("choosing the journal")) &&
        query_->next() && query_->value(0).toString() != QStringLiteral("wal"))
        logger(this, "the journal stays in mode {0}", query_->value(0).toString());
    query_->finish();
    statement(QStringLiteral("PRAGMA synchronous=FULL"), {}, QStringLiteral("choosing full sync"));
    query_->finish();

    StoreTransaction transaction(db_);
    const bool made =
        statement(QStringLiteral("CREATE TABLE IF NOT EXISTS model (modelId INTEGER PRIMARY KEY AUTOINCREMENT, "
                                 "icon INT, type INT, name CHAR(50))"),
                  {}, QStringLiteral("making the model table")) &&
        statement(QStringLiteral("CREATE TABLE IF NOT EXISTS project (projectId INTEGER PRIMARY KEY AUTOINCREMENT, "
                                 "modelId INT, json TEXT, name CHAR(50))"),
                  {}, QStringLiteral("making the project table"));
    if (made && !transaction.commit()) logger(this, "making the tables failed: {0}", transaction.errorText());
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
        logger(this, "{0} failed: the store is not open", what);
        return false;
    }
    if (!query_->prepare(sql)) {
        logger(this, "{0} failed: {1}", what, query_->lastError().text());
        return false;
    }
    for (const QVariant& v : values) query_->addBindValue(v);
    if (query_->exec()) return true;
    logger(this, "{0} failed: {1}", what, query_->lastError().text());
    return false;
}

void DataManager::tell(const QString& message, bool isWarn) {
    Report report{message, isWarn, {}, {}};
    // A save right after the store's own news would replace it in the dialog before it was read:
    // the news comes again once the outcome of the save has been read.
    if (notice_ && !notice_->seen) report.next = std::make_shared<const Report>(noticeReport(notice_));
    reports_.append(std::move(report));
}

void DataManager::tellPending() {
    if (!notice_ || notice_->shown) return;
    notice_->shown = true;
    reports_.append(noticeReport(notice_));
}

DataManager::Report DataManager::noticeReport(const std::shared_ptr<Notice>& notice) {
    return Report{notice->text, true, [notice] { notice->seen = true; }, {}};
}

// Opens the store on first use, runs the body with whether it is ready and then tells the
// store's own news if it was not told before.
template <class F>
auto DataManager::operation(F&& body) {
    reports_.clear();
    auto result = body(open());
    tellPending();
    return result;
}

int DataManager::addProject(const ProjectRow& obj, const QString& projName) {
    return operation([&](bool ready) {
        int id = -1;
        if (ready) {
            StoreTransaction transaction(db_);
            if (!transaction.active()) {
                logger(this, "adding a project failed: {0}", transaction.errorText());
            } else if (statement(QStringLiteral("INSERT INTO project (modelId, json, name) VALUES (?, ?, ?)"),
                                 {obj.modelId, text(obj.json), text(projName)}, QStringLiteral("adding a project"))) {
                const qlonglong newId = query_->lastInsertId().toLongLong();
                query_->finish();
                if (!transaction.commit()) logger(this, "adding a project failed: {0}", transaction.errorText());
                else id = int(newId);
            }
        }
        if (id > 0) tell(Translator::noop("Save successfully."), false);
        else tell(Translator::noop("fail to save!"), true);
        return id;
    });
}

bool DataManager::updateProject(const ProjectRow& obj, int id) {
    return operation([&](bool ready) {
        bool saved = false;
        if (ready) {
            StoreTransaction transaction(db_);
            if (!transaction.active()) {
                logger(this, "saving project {0} failed: {1}", id, transaction.errorText());
            } else if (statement(QStringLiteral("UPDATE project SET json = ? WHERE projectId = ?"), {text(obj.json), id},
                                 QStringLiteral("saving a project"))) {
                // Saying "saved" when no row took the text would lose the user's work unnoticed.
                const int changed = query_->numRowsAffected();
                query_->finish();
                if (changed != 1) logger(this, "saving project {0} failed: {1} rows changed", id, changed);
                else if (!transaction.commit()) logger(this, "saving project {0} failed: {1}", id, transaction.errorText());
                else saved = true;
            }
        }
        if (saved) tell(Translator::noop("Save successfully."), false);
        else tell(Translator::noop("Fail to save!"), true);
        return saved;
    });
}

bool DataManager::deleteProject(int projectId) {
    return operation([&](bool ready) {
        if (!ready) return false;
        StoreTransaction transaction(db_);
        if (!transaction.active()) {
            logger(this, "deleting project {0} failed: {1}", projectId, transaction.errorText());
            return false;
        }
        if (!statement(QStringLiteral("DELETE FROM project WHERE projectId = ?"), {projectId},
                       QStringLiteral("deleting a project")))
            return false;
        query_->finish();
        if (transaction.commit()) return true;
        logger(this, "deleting project {0} failed: {1}", projectId, transaction.errorText());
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
            logger(this, "listing projects failed: {0}", query_->lastError().text());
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
            logger(this, "reading project {0} failed: {1}", projectId, query_->lastError().text());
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
                                 {text(projName), modelId}, QStringLiteral("checking a name")))
            return false;
        const bool taken = query_->next() && query_->value(0).toInt() != projId;
        query_->finish();
        return taken;
    });
}
