#pragma once
// The project store: the user's block projects in the SQLite file "Model.db" in the private
// storage folder, one row per project. Opened once, on first use, and kept open; every
// statement binds its values. Results say how an operation went (-1, false, an empty list);
// the debug log and lastError() have the reason, and what the user should hear (the outcome of
// a save, the news of a damaged file or of a store that cannot be opened) the caller finds in
// reports() and shows.
//
// Durability: the file is kept in WAL mode with synchronous FULL and every change is one
// transaction, so a save that is cut off leaves the projects as they were before it. A save
// reads its row back before it commits and is refused when the row differs from what it was
// given, so a success always means the text comes back as it was saved. A file that SQLite
// cannot read, or that belongs to another program, is never overwritten: it is moved aside
// under a dated name, a fresh store takes its place and the user is told once. A store that
// cannot be opened (no access, no room, a folder in the way) is told once too, with its folder.
// Reading never writes.
//
// Names: SQLite keeps texts as UTF-8, so a surrogate without its partner and U+FFFE and U+FFFF
// cannot be kept in the name column; they are stored as U+FFFD there, and a name is looked up the
// same way. The project's text keeps its name exactly (the project writer escapes such codes).
// A store opened only to read (setReadOnly) never creates, converts or moves a file: what it
// cannot read it leaves as it is and reports as not open.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

#include "program/ProjectRow.h"

class QSqlError;
class QSqlQuery;

class DataManager final {
public:
    // Something for the user, in English (the dialog translates it).
    struct Report {
        QString text;
        bool isWarning = false;
        // What the text's "{name}" places take, as Translator::map fills them.
        QVariantMap context;
        // To run once the user has read it: the store's own news then counts as seen.
        std::function<void()> read;
        // To show once the user has read this one: the store's news that this report replaces in
        // the dialog before it was read.
        std::shared_ptr<const Report> next;

        // The text in the language in use, its places filled.
        QString message() const;
    };

    static inline const QString FILE_NAME = QStringLiteral("Model.db");

    // The one store, made on first use; its connection closes with the application object.
    static DataManager& getInstance();
    // Closes the store; the next getInstance() opens it again (tests, tools).
    static void releaseInstance();
    // Points the store at another file and closes the open one. Empty: "Model.db" in the
    // private storage folder.
    static void setStorePath(const QString& file);
    static QString storePath();
    // Opens the file only to read from the next use on, for commands that only read; closes the
    // open store.
    static void setReadOnly(bool readOnly);

    ~DataManager();
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // Inserts a project of obj.modelId with obj.json under projName: its new projectId, or -1.
    int addProject(const ProjectRow& obj, const QString& projName);
    // Replaces the text of project `id` with obj.json; false when it failed or there is no such
    // project.
    bool updateProject(const ProjectRow& obj, int id);
    // Removes project `projectId`; true also when there was none.
    bool deleteProject(int projectId);
    // The projects of a model in ascending projectId; empty on failure.
    QList<ProjectRow> getProjectByModelId(int modelId);
    std::optional<ProjectRow> getProjectByProjectId(int projectId);
    bool haveProject(int id);
    // Whether projName is taken for the model by a project other than projId: only the first
    // row first saved under that exact name counts.
    bool haveProjectName(const QString& projName, int modelId, int projId);

    // Whether the file could be opened and made a store (false before first use).
    bool isOpen() const;
    // Why the file could not be opened (for the log and the command-line tool); empty while open.
    const QString& openFailure() const { return openFailure_; }

    // What the last operation has for the user, in the order to show it (each replaces the one
    // before in the dialog). Every operation starts the list afresh.
    const QList<Report>& reports() const { return reports_; }

    // Why the last operation failed, in SQLite's words with what was being done: for the debug
    // log and a tool's error output. Empty when it went well. While the store cannot be opened,
    // every operation gives the reason it could not.
    const QString& lastError() const { return error_; }

    // The folder of the store file, as the user is told it.
    static QString folder();

    // What the user is told (in English; the dialog translates): the file was moved aside; the
    // store cannot be opened (once); a save failed because the store cannot be written. The last
    // two name the folder as "{folder}".
    static QString damagedNotice();
    static QString cannotOpenNotice();
    static QString cannotSaveNotice();

private:
    // What kind of failure the last one was, which decides what the user hears.
    enum class Fault {
        None,
        InUse,     // another connection holds the file: a later try may do
        Unusable,  // the store cannot be opened or written (no access, no room, no file)
        Refused,   // the store works, but the change is not what was asked: no such row, or a
                   // row that reads back different
    };

    DataManager();
    bool open();
    bool openStore();
    bool openToRead(const QString& path);
    bool openFile(const QString& path, bool readOnly = false);
    bool configure();
    void closeConnection();
    // Prepares sql, binds values in order and runs it; a failure is logged with `what`.
    bool statement(const QString& sql, const QVariantList& values, const QString& what);
    // Logs the line of a failure and keeps it, with its kind, as the last error.
    template <class... A>
    void failed(Fault fault, const QString& message, const A&... values);
    void failed(const QSqlError& error, const QString& what);
    // Whether row `id` holds exactly this text (and this name, when given); run before the commit.
    bool readsBack(qlonglong id, const QString& json, const QString* name, const QString& what);
    // News of the store itself (a file moved aside, a store that cannot be opened), told until
    // the user has seen it once.
    struct Notice {
        QString text;
        QVariantMap context;
        bool shown = false;
        bool seen = false;
    };
    void tell(const QString& message, bool isWarn, const QVariantMap& context = {});
    void tellSaveFailed(const QString& plain);
    void tellPending();
    static QVariantMap folderContext();
    static Report noticeReport(const std::shared_ptr<Notice>& notice);
    template <class F>
    auto operation(F&& body);

    static std::unique_ptr<DataManager> instance_;
    QString connectionName_;
    QSqlDatabase db_;
    std::unique_ptr<QSqlQuery> query_;  // the one statement, re-prepared for every operation
    bool opened_ = false;
    QString openFailure_;
    std::shared_ptr<Notice> notice_;
    QList<Report> reports_;
    Fault fault_ = Fault::None;
    QString error_;
    // Why the store could not be opened, which every later operation gives as its own.
    Fault openFault_ = Fault::None;
    QString openError_;
};
