/*
 * Carries out one command line: run sorts the arguments, checks them, sets up the project store
 * and hands over to one command method, whose result becomes the exit status. Check, format and
 * import read their file through readFile and readText, which build a ProgramObj for the given
 * model or for the one that fits best. Running a file goes another way, loading the text into a
 * ProjectRunner and stepping it on the shared frame clock against a virtual robot. Answers go to
 * stdout and complaints to stderr. The commands call deleteScripts on a program they have read
 * before dropping it.
 */
#include "ProjectTool.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <functional>

#include "link/RunClock.h"
#include "program/Specs.h"
#include "program/Block.h"
#include "program/DemoProjects.h"
#include "link/ble/Controller.h"
#include "interpreter/BlockRuntime.h"
#include "interpreter/Interpreter.h"
#include "program/ProgramObj.h"
#include "program/Variable.h"
#include "base/FrameClock.h"
#include "link/store/DataManager.h"
#include "text/JsonUtil.h"
#include "link/store/ProjectFileName.h"
#include "link/ProjectRunner.h"
#include "base/GlobalState.h"
#include "base/Logger.h"
#include "link/robots/VirtualCentral.h"
#include "link/robots/VirtualRobot.h"

namespace {

// The order matters to readText: it tries the models in this order, and on a tie the earlier one
// wins.
const QStringList kModels = {QStringLiteral("Tarvik"), QStringLiteral("Pimlo"), QStringLiteral("Quillet")};
const QStringList kCommands = {QStringLiteral("check"),  QStringLiteral("format"), QStringLiteral("demo"),
                                QStringLiteral("export"), QStringLiteral("import"), QStringLiteral("run")};
constexpr qint64 kFrameMs = 16;
// At 16 ms a frame this is 9.6 simulated seconds.
constexpr int kConnectFrames = 600;

// How the block reader says that an op is not in the model's table; its other problems are
// entries no model could read.
const QLatin1String kUnknownOp("an op this model does not know");

const char* const kUsage =
    "usage: brivel-project check FILE [--model Tarvik|Pimlo|Quillet]\n"
    "       brivel-project format FILE [--model M]\n"
    "       brivel-project demo --model M\n"
    "       brivel-project export --model M DIR\n"
    "       brivel-project import --model M FILE...\n"
    "       brivel-project run FILE --model M [--minutes N]\n"
    "       brivel-project --version | --help\n"
    "options: --store PATH   the project store file (default: the app's); only import writes to it\n"
    "         --minutes N    simulated minutes after which run stops the program (default 10,\n"
    "                        at most 10080, a week)\n"
    "exit status: 0 done; 1 a file that cannot be read (the project file, or the store for export);\n"
    "  2 a text that is no project or holds block entries of no model's shape; 3 refused by the\n"
    "  store, the file system or the name field's rules; 4 blocks the model lacks (check, import);\n"
    "  64 wrong use. Import stores nothing of a file it gives 1, 2 or 4 for, and exits with the\n"
    "  highest code of its files.\n";

// Writes UTF-8 whatever the locale, and adds neither a line end nor a flush; callers that need
// them see to it.
void write(std::FILE* to, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
}

// The characters of `name` that the name field refuses, each once, in the order they come: a
// name typed there can hold none of them, so an imported one may not either.
QStringList refusedIn(const QString& name) {
    QStringList found;
    for (const QChar c : name)
        if (ProgramObj::REFUSED_NAME_CHARACTERS.contains(c) && !found.contains(QString(c))) found << QString(c);
    return found;
}

int blockCount(const ProgramObj& program) {
    int n = 0;
    program.allBlocksDo([&n](Block*) { ++n; });
    return n;
}

// One report of the store, read at once, and what it has after it.
void readAtOnce(const DataManager::Report& report, const std::function<void(const QString&)>& warn) {
    // A report that is no warning is still read, only without a line. The recursion follows the
    // chain of reports to its end.
    if (report.isWarning) warn(report.message());
    if (report.read) report.read();
    if (report.next) readAtOnce(*report.next, warn);
}

}  // namespace

// Defaulted here, where ProgramObj is a complete type, because destroying the program that a Read
// owns needs its full definition.
ProjectTool::Read::Read() = default;
ProjectTool::Read::~Read() = default;
ProjectTool::Read::Read(Read&&) noexcept = default;
ProjectTool::Read& ProjectTool::Read::operator=(Read&&) noexcept = default;

void ProjectTool::out(const QString& line) {
    write(stdout, line + QLatin1Char('\n'));
    // Flushed line by line, so that answers and complaints sent to the same place keep their
    // order.
    std::fflush(stdout);
}

void ProjectTool::err(const QString& line) {
    write(stderr, line + QLatin1Char('\n'));
    std::fflush(stderr);
}

void ProjectTool::tellStoreReports() {
    const DataManager& store = DataManager::getInstance();
    // Works on a copy of the list, so reading a report may change the store's own list without
    // upsetting the loop.
    const QList<DataManager::Report> reports = store.reports();
    for (const DataManager::Report& r : reports) readAtOnce(r, [](const QString& text) { err(text); });
    // The reason behind them, once: a store that cannot be opened gives it for every operation.
    static QString told;
    // `told` lasts as long as the process, so the same reason is given once over many operations,
    // while a different one is told when it comes up.
    if (!store.lastError().isEmpty() && store.lastError() != told) {
        told = store.lastError();
        err(QStringLiteral("%1: %2").arg(DataManager::storePath(), told));
    }
}

// Gives an empty string when the text parses, else the reason for refusing it. It tests the JSON
// only, not whether it is a project.
QString ProjectTool::readBackProblem(const QString& text) {
    const JsonUtil::Parsed back = JsonUtil::parse(text);
    if (back.ok()) return {};
    if (back.tooDeep)
        return QStringLiteral("written, the program is nested deeper than %1 lists and objects and could not be "
                              "opened again; it is not stored")
            .arg(JsonUtil::kMaxDepth);
    return QStringLiteral("written, the program does not read back (%1); it is not stored").arg(back.error.left(200));
}

int ProjectTool::modelId(const QString& model) { return DemoProjects::modelIdOf(model); }

int ProjectTool::run(const QStringList& arguments) {
    QStringList positional;
    QString model, store, minutesText = QStringLiteral("10");
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        auto is = [&a](const char* name) {
            // Takes "--model X" and "--model=X". The '=' is part of the comparison, so "--models"
            // does not match and ends as an unknown option.
            return a == QLatin1String(name) || a.startsWith(QLatin1String(name) + QLatin1Char('='));
        };
        auto value = [&](QString& into) {
            // Split at the first '=', so "--store=a=b" gives "a=b". Without one, the next argument
            // is used up as the value, even if it starts with dashes, and the outer loop then
            // skips it.
            const qsizetype eq = a.indexOf(QLatin1Char('='));
            if (eq > 0) {
                into = a.mid(eq + 1);
                return true;
            }
            if (i + 1 >= arguments.size()) return false;
            into = arguments[++i];
            return true;
        };
        bool ok = true;
        // Answers at once, so whatever follows on the line is not looked at.
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            write(stdout, QString::fromLatin1(kUsage));
            return Ok;
        } else if (a == QLatin1String("--version")) {
            out(QStringLiteral("brivel-project %1").arg(QCoreApplication::applicationVersion()));
            return Ok;
        } else if (is("--model")) {
            ok = value(model);
        } else if (is("--store")) {
            ok = value(store);
        } else if (is("--minutes")) {
            ok = value(minutesText);
        } else if (a.startsWith(QLatin1String("--"))) {
            err(QStringLiteral("unknown option %1").arg(a));
            ok = false;
        } else {
            // Two dashes make an option; something like "-x" ends up here as a file or command
            // name.
            positional << a;
        }
        if (!ok) {
            write(stderr, QString::fromLatin1(kUsage));
            return Usage;
        }
    }
    if (positional.isEmpty()) {
        write(stderr, QString::fromLatin1(kUsage));
        return Usage;
    }
    const QString command = positional.takeFirst();
    if (!kCommands.contains(command)) {
        err(QStringLiteral("unknown command \"%1\"").arg(command));
        write(stderr, QString::fromLatin1(kUsage));
        return Usage;
    }
    if (!model.isEmpty() && !kModels.contains(model)) {
        err(QStringLiteral("--model takes Tarvik, Pimlo or Quillet, not \"%1\"").arg(model));
        return Usage;
    }
    bool minutesOk = false;
    const double minutes = minutesText.toDouble(&minutesOk);
    // Beyond a week the interpreter's clock would wrap and the run would end at once.
    if (!minutesOk || !(minutes > 0) || !(minutes <= kMaxMinutes)) {
        err(QStringLiteral("--minutes takes a number of simulated minutes above 0 and at most %1 (a week), not \"%2\"")
                .arg(kMaxMinutes)
                .arg(minutesText));
        return Usage;
    }
    // Check and format can do without a model, since readText then tries them all.
    const bool needsModel = command != QLatin1String("check") && command != QLatin1String("format");
    if (needsModel && model.isEmpty()) {
        err(QStringLiteral("%1 needs --model Tarvik, Pimlo or Quillet").arg(command));
        return Usage;
    }

    // The debug log is for the app; a tool's output is its answer.
    DebugLog::setSink([](const QString&) {});
    // Path and mode are set before a command asks for the store. Import alone gets it writable.
    if (!store.isEmpty()) DataManager::setStorePath(store);
    DataManager::setReadOnly(command != QLatin1String("import"));

    // Stays Usage when a known command has the wrong number of arguments: "run A B" matches no
    // branch, prints the usage and returns this.
    int exit = Usage;
    if (command == QLatin1String("check") && positional.size() == 1) exit = check(positional[0], model);
    else if (command == QLatin1String("format") && positional.size() == 1) exit = format(positional[0], model);
    else if (command == QLatin1String("demo") && positional.isEmpty()) exit = demo(model);
    else if (command == QLatin1String("export") && positional.size() == 1) exit = exportTo(positional[0], model);
    else if (command == QLatin1String("import") && !positional.isEmpty()) exit = import(positional, model);
    else if (command == QLatin1String("run") && positional.size() == 1) exit = runFile(positional[0], model, minutes);
    else write(stderr, QString::fromLatin1(kUsage));
    DataManager::releaseInstance();
    return exit;
}

// --- reading ------------------------------------------------------------------------------

// A project of a million blocks costs what its blocks cost: the text and the reader's tree go
// as soon as the program holds its own copy of the scripts, and the programs of the models
// tried are built one after the other, never side by side.
ProjectTool::Read ProjectTool::readText(QString text, const QString& model) {
    Read r;
    const QStringList models = model.isEmpty() ? kModels : QStringList{model};
    JsonUtil::Parsed parsed = JsonUtil::parse(text);
    if (!parsed.ok()) {
        r.exit = Unreadable;
        r.error = parsed.error;
        return r;
    }
    // The text is kept only to read it again for a further model.
    if (models.size() == 1) text.clear();
    // Builds the program for one model. The first call uses the tree parsed above and then empties
    // it, so a later call finds it null and parses the text again. That is why the text may be
    // cleared only when a single model is tried.
    auto build = [&](const QString& m) {
        if (parsed.value.isNull()) parsed = JsonUtil::parse(text);
        r.program = std::make_unique<ProgramObj>();
        r.model = m;
        // Whether the text is a project does not depend on the model, so one failure here settles
        // it for all of them. The model comes in with the next step, which lists the entries its
        // commands cannot take.
        const bool isProject = r.program->readJSON(parsed.value, &r.error);
        parsed = {};
        if (isProject) r.problems = r.program->instantiateFromJSON(Specs::commandsFor(m));
        return isProject;
    };
    qsizetype best = -1, fewest = 0;
    for (qsizetype i = 0; i < models.size(); ++i) {
        if (!build(models[i])) {
            r.exit = NoProject;
            r.program.reset();
            return r;
        }
        // A model without problems ends the search. A model named by the caller is returned with
        // its problems, for the caller to judge.
        if (r.problems.isEmpty() || models.size() == 1) return r;
        // Strictly fewer, so problem counts of 5, 2 and 2 choose the second model.
        if (best < 0 || r.problems.size() < fewest) {
            best = i;
            fewest = r.problems.size();
        }
        r.program->deleteScripts();
        r.program.reset();
    }
    // Only one program is kept at a time, so the best one has to be built again. With three models
    // that all have problems this is the fourth build.
    build(models[best]);
    return r;
}

ProjectTool::Read ProjectTool::readFile(const QString& path, const QString& model) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Read r;
        // A file that cannot be opened and a text that does not parse share this code; the error
        // text tells them apart.
        r.exit = Unreadable;
        r.error = file.errorString();
        return r;
    }
    return readText(QString::fromUtf8(file.readAll()), model);
}

// --- commands -----------------------------------------------------------------------------

int ProjectTool::check(const QString& file, const QString& model) {
    Read r = readFile(file, model);
    if (r.exit != Ok) {
        err(QStringLiteral("%1: %2").arg(file, r.error));
        return r.exit;
    }
    out(QStringLiteral("name: %1").arg(r.program->objName));
    out(QStringLiteral("model: %1").arg(r.model));
    out(QStringLiteral("scripts: %1").arg(r.program->scripts.size()));
    out(QStringLiteral("blocks: %1").arg(blockCount(*r.program)));
    // The problems are plain strings held by the Read, so they can still be told after the scripts
    // are gone.
    r.program->deleteScripts();
    return tellProblems(file, r);
}

int ProjectTool::tellProblems(const QString& file, const Read& r) {
    if (r.problems.isEmpty()) return Ok;
    // The kinds are told apart by the wording of the message: those holding kUnknownOp are
    // foreign, the rest malformed. Changing that wording in the block reader would turn foreign
    // entries into malformed ones.
    qsizetype foreign = 0;
    for (const QString& p : r.problems) {
        err(QStringLiteral("%1: %2").arg(file, p));
        if (p.contains(kUnknownOp)) ++foreign;
    }
    const qsizetype malformed = r.problems.size() - foreign;
    if (malformed > 0) err(QStringLiteral("%1: %2 block entries cannot be read as blocks").arg(file).arg(malformed));
    if (foreign > 0) err(QStringLiteral("%1: %2 block entries are not %3 blocks").arg(file).arg(foreign).arg(r.model));
    // Malformed entries outweigh foreign ones: three unknown ops and one malformed entry give
    // NoProject, although another model might know the ops.
    return malformed > 0 ? NoProject : LacksBlocks;
}

int ProjectTool::format(const QString& file, const QString& model) {
    Read r = readFile(file, model);
    if (r.exit != Ok) {
        err(QStringLiteral("%1: %2").arg(file, r.error));
        return r.exit;
    }
    // Problems are told but do not stop the command: the text is still written and the status is
    // Ok.
    for (const QString& p : r.problems) err(QStringLiteral("%1: %2").arg(file, p));
    write(stdout, JsonUtil::stringify(*r.program));
    std::fflush(stdout);
    r.program->deleteScripts();
    return Ok;
}

int ProjectTool::demo(const QString& model) {
    const QList<ProjectRow> demos = DemoProjects::forModel(model);
    // The texts are written one after the other exactly as they are, with nothing added between
    // them.
    for (const ProjectRow& row : demos) write(stdout, row.json);
    std::fflush(stdout);
    return Ok;
}

int ProjectTool::exportTo(const QString& dirPath, const QString& model) {
    DataManager& store = DataManager::getInstance();
    const QList<ProjectRow> rows = store.getProjectByModelId(modelId(model));
    tellStoreReports();
    const QString storeFile = DataManager::storePath();
    // Asked after the query, because an empty list alone does not tell a store that failed to open
    // from one without projects.
    if (!store.isOpen()) {
        err(QStringLiteral("%1: the project store cannot be read (%2); it is left as it is")
                .arg(storeFile, store.openFailure()));
        return Unreadable;
    }
    // Comes before the folder is made, so an empty store leaves no empty folder behind.
    if (rows.isEmpty()) {
        err(QStringLiteral("%1: the store holds no %2 projects; nothing was written").arg(storeFile, model));
        return Ok;
    }
    QDir dir(dirPath);
    if (!dir.mkpath(QStringLiteral("."))) {
        err(QStringLiteral("%1: cannot make the folder").arg(dirPath));
        return Refused;
    }
    int exit = Ok;
    for (const ProjectRow& row : rows) {
        // Named as the project list shows it: by the name inside its text.
        const JsonUtil::Parsed parsed = JsonUtil::parse(row.json);
        // A damaged text is still the user's: it is written as stored, named by its row.
        if (!parsed.ok())
            err(QStringLiteral("%1: project %2 cannot be read; written as stored").arg(storeFile).arg(row.projectId));
        QString name = parsed.value.toObject().value(u"objName").toString();
        // The name is empty when the text did not parse or has no objName string, and the row's
        // own name steps in.
        if (name.isEmpty()) name = row.name;
        const QString base = ProjectFileName::forProject(name);
        // Never over an existing file: a file of the same name gets a number instead.
        bool written = false;
        // The first try uses the plain name, the next one the name numbered 2, and so on up to
        // 999. If all are taken, the project is not written and the status becomes Refused.
        for (int n = 1; n < 1000 && !written; ++n) {
            QFile f(dir.filePath(n == 1 ? base : ProjectFileName::numbered(base, n)));
            // NewOnly makes opening fail when the name is taken, so testing and creating are one
            // step and no file can slip in between.
            if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                // exists() follows links and says no for one whose target is gone, yet the name is
                // taken, so links are asked about separately.
                if (f.exists() || QFileInfo(f.fileName()).isSymLink()) continue;
                err(QStringLiteral("%1: %2").arg(f.fileName(), f.errorString()));
                break;
            }
            const QByteArray bytes = row.json.toUtf8();
            // The flush brings a full disk to light here, while the file can still be reported and
            // removed.
            written = f.write(bytes) == bytes.size() && f.flush();
            if (!written) {
                err(QStringLiteral("%1: %2").arg(f.fileName(), f.errorString()));
                // Removes a half-written file. It can only be the one just made, as NewOnly opens
                // no other.
                f.remove();
                break;
            }
            out(QStringLiteral("%1 %2").arg(row.projectId).arg(f.fileName()));
        }
        // One failure sets the status, but the remaining projects are still exported.
        if (!written) exit = Refused;
    }
    return exit;
}

int ProjectTool::import(const QStringList& files, const QString& model) {
    DataManager& store = DataManager::getInstance();
    int exit = Ok;
    for (const QString& file : files) {
        Read r = readFile(file, model);
        if (r.exit != Ok) {
            err(QStringLiteral("%1: %2").arg(file, r.error));
            // The codes are ordered numbers, so the maximum keeps the highest over all files, and
            // a later success does not lower it.
            exit = std::max(exit, r.exit);
            continue;
        }
        // The app would open such a project patched, with "undefined" blocks in their places.
        if (const int refused = tellProblems(file, r); refused != Ok) {
            // A single problem keeps the whole file out; no part of it is stored.
            err(QStringLiteral("%1: not imported").arg(file));
            r.program->deleteScripts();
            exit = std::max(exit, refused);
            continue;
        }
        // The app's save refuses what its name field cannot hold or what is taken.
        const QString name = r.program->objName;
        const QStringList refused = refusedIn(name);
        QString refusal;
        if (name.isEmpty() || name == ProgramObj::UNNAMED) {
            refusal = QStringLiteral("Please name the project.");
        } else if (!refused.isEmpty()) {
            refusal = QStringLiteral("the name holds %1, which the project name field refuses").arg(refused.join(u' '));
        } else {
            // Asked for each file in turn, after the earlier files of the same run have been
            // stored.
            const bool taken = store.haveProjectName(name, modelId(model), -1);
            tellStoreReports();
            if (taken) refusal = QStringLiteral("Project name already exists.");
        }
        // Stays negative unless the store hands out an id, so the one test further down covers
        // both a refusal and a failed save.
        int id = -1;
        if (refusal.isEmpty()) {
            // What the store keeps must open again: earlier forms of blocks can write deeper than they read.
            const QString text = JsonUtil::stringify(*r.program);
            refusal = readBackProblem(text);
            if (refusal.isEmpty()) {
                id = store.addProject(ProjectRow{-1, modelId(model), text, {}}, name);
                tellStoreReports();
                if (id < 0 && !store.isOpen())
                    refusal = QStringLiteral("the project store %1 cannot be opened (%2)")
                                  .arg(DataManager::storePath(), store.openFailure());
            }
        }
        r.program->deleteScripts();
        if (id < 0) {
            // When an open store fails to add the project, refusal is empty, and any explanation
            // comes from the store's reports told above.
            if (!refusal.isEmpty()) err(QStringLiteral("%1: %2").arg(file, refusal));
            exit = std::max(exit, int(Refused));
            continue;
        }
        out(QStringLiteral("%1 %2").arg(id).arg(file));
    }
    return exit;
}

int ProjectTool::runFile(const QString& file, const QString& model, double minutes) {
    QString text;
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            err(QStringLiteral("%1: %2").arg(file, f.errorString()));
            return Unreadable;
        }
        text = QString::fromUtf8(f.readAll());
    }
    // Read once here to tell a text that cannot be read from one that is no project.
    if (const JsonUtil::Parsed parsed = JsonUtil::parse(text); !parsed.ok()) {
        err(QStringLiteral("%1: %2").arg(file, parsed.error));
        return Unreadable;
    }

    GlobalState::currentDevive = model;
    FrameClock& clock = FrameClock::shared();
    // Handed over to the Controller and not deleted here; the pointer is used only while the link
    // exists.
    auto* robots = new VirtualCentral;
    std::unique_ptr<Controller> link = std::make_unique<Controller>(robots);
    int exit = Ok;
    {
        // Holds a plain pointer to the link. The block around it makes the runner go first, before
        // the link is disabled and destroyed below.
        ProjectRunner runner(model, link.get());
        const RunClock time(kFrameMs);
        time.drive(runner.interpreter());
        runner.onMessage = [file](const QString& message) { err(QStringLiteral("%1: %2").arg(file, message)); };
        QString error;
        const bool loaded = runner.load(text, &error);
        text.clear();
        if (!loaded) {
            err(QStringLiteral("%1: %2").arg(file, error));
            // The text has already parsed above, so a failure to load means that it is no project.
            exit = NoProject;
        } else {
            // Entries the model cannot take are told, but the program runs all the same.
            for (const QString& p : runner.problems()) err(QStringLiteral("%1: %2").arg(file, p));
            // Stands in for the event loop, which does not run here: time moves on, then the
            // deferred deletes are delivered.
            auto frame = [&](qint64 ms = kFrameMs) {
                clock.advance(ms);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            };
            VirtualRobot* robot = robots->robot(model);
            link->setup();
            link->refreshScan();
            // Waits until the link is up and the robot has subscribed, or until the frames run
            // out.
            for (int i = 0; i < kConnectFrames && !(robot->subscribed() && GlobalState::bleIsConnect); ++i) frame();
            link->stopRefreshScan();
            if (!GlobalState::bleIsConnect) {
                err(QStringLiteral("the virtual %1 did not connect").arg(model));
                exit = Refused;
            } else {
                // Connected only now, so the traffic of making the connection does not show among
                // the program's messages.
                const QMetaObject::Connection sent =
                    QObject::connect(link.get(), &Controller::writeRequested, [](const QString& t) { out("> " + t); });
                const QMetaObject::Connection received =
                    QObject::connect(link.get(), &Controller::frameReceived, [](const QString& t) { out("< " + t); });
                runner.play();
                // At least one frame, however few the minutes.
                const qint64 end = clock.now() + std::max<qint64>(1, qint64(std::ceil(minutes * 60000)));
                qint64 next = kFrameMs;
                while (runner.running() && clock.now() < end) {
                    // Jumps straight to the next moment the interpreter needs, but not past the
                    // end, and by no less than a frame. With next at 500 and 200 ms left it moves
                    // 200; with 5 ms left it moves 16, so the clock may end slightly beyond the
                    // limit.
                    frame(std::max(kFrameMs, std::min(next, end - clock.now())));
                    runner.step();
                    // Asked after the step, since the step may have changed what the program is
                    // waiting for.
                    next = time.nextFrameMs(runner.interpreter());
                }
                // Still running here means that the time ran out. The program is stopped and the
                // status stays Ok.
                if (runner.running()) {
                    runner.stop();
                    err(QStringLiteral("stopped after %1 simulated minutes").arg(minutes));
                }
                // What is still on its way goes out, and its replies come back.
                for (int i = 0; i < 100000 && link->pendingChunks() > 0; ++i) frame();
                // Runs 63 frames, 1008 ms, so that late replies are still printed before the
                // listeners are disconnected.
                for (qint64 settle = 0; settle < 1000; settle += kFrameMs) frame();
                QObject::disconnect(received);
                QObject::disconnect(sent);

                std::vector<const Variable*> vars;
                for (const auto& v : runner.program().variables()) vars.push_back(v.get());
                // Sorted by name for a steady output; the stable sort leaves variables of the same
                // name in the program's order.
                std::stable_sort(vars.begin(), vars.end(),
                                 [](const Variable* a, const Variable* b) { return a->name < b->name; });
                for (const Variable* v : vars) out(QStringLiteral("= %1 %2").arg(v->name, Interpreter::textOf(v->value)));
            }
        }
    }
    link->disable();
    link.reset();
    return exit;
}
