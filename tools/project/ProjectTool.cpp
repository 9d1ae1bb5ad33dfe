#include "ProjectTool.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <functional>

#include "program/Specs.h"
#include "program/Block.h"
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

const QStringList kModels = {QStringLiteral("Tarvik"), QStringLiteral("Pimlo"), QStringLiteral("Quillet")};
constexpr qint64 kFrameMs = 16;
constexpr int kConnectFrames = 600;

const char* const kUsage =
    "usage: brivel-project check FILE [--model Tarvik|Pimlo|Quillet]\n"
    "       brivel-project format FILE [--model M]\n"
    "       brivel-project export --model M DIR\n"
    "       brivel-project import --model M FILE...\n"
    "       brivel-project run FILE --model M [--minutes N]\n"
    "options: --store PATH   the project store file (default: the app's)\n";

void write(std::FILE* to, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
}

int blockCount(const ProgramObj& program) {
    int n = 0;
    program.allBlocksDo([&n](Block*) { ++n; });
    return n;
}

// One report of the store, read at once, and what it has after it.
void readAtOnce(const DataManager::Report& report, const std::function<void(const QString&)>& warn) {
    if (report.isWarning) warn(report.text);
    if (report.read) report.read();
    if (report.next) readAtOnce(*report.next, warn);
}

}  // namespace

ProjectTool::Read::Read() = default;
ProjectTool::Read::~Read() = default;
ProjectTool::Read::Read(Read&&) noexcept = default;
ProjectTool::Read& ProjectTool::Read::operator=(Read&&) noexcept = default;

void ProjectTool::out(const QString& line) {
    write(stdout, line + QLatin1Char('\n'));
    std::fflush(stdout);
}

void ProjectTool::err(const QString& line) {
    write(stderr, line + QLatin1Char('\n'));
    std::fflush(stderr);
}

void ProjectTool::tellStoreReports() {
    const QList<DataManager::Report> reports = DataManager::getInstance().reports();
    for (const DataManager::Report& r : reports) readAtOnce(r, [](const QString& text) { err(text); });
}

int ProjectTool::modelId(const QString& model) {
    if (model == GlobalState::pimlo) return 1;
    if (model == GlobalState::tarvik) return 2;
    if (model == GlobalState::Quillet) return 3;
    return 0;
}

int ProjectTool::run(const QStringList& arguments) {
    QStringList positional;
    QString model, store, minutesText = QStringLiteral("10");
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        auto value = [&](QString& into) {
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
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            write(stdout, QString::fromLatin1(kUsage));
            return Ok;
        } else if (a.startsWith(QLatin1String("--model"))) {
            ok = value(model);
        } else if (a.startsWith(QLatin1String("--store"))) {
            ok = value(store);
        } else if (a.startsWith(QLatin1String("--minutes"))) {
            ok = value(minutesText);
        } else if (a.startsWith(QLatin1String("--"))) {
            err(QStringLiteral("unknown option %1").arg(a));
            ok = false;
        } else {
            positional << a;
        }
        if (!ok) {
            write(stderr, QString::fromLatin1(kUsage));
            return Usage;
        }
    }
    if (!model.isEmpty() && !kModels.contains(model)) {
        err(QStringLiteral("--model takes Tarvik, Pimlo or Quillet, not \"%1\"").arg(model));
        return Usage;
    }
    bool minutesOk = false;
    const double minutes = minutesText.toDouble(&minutesOk);
    if (!minutesOk || !(minutes > 0) || !std::isfinite(minutes)) {
        err(QStringLiteral("--minutes takes a number of minutes above 0"));
        return Usage;
    }
    if (positional.isEmpty()) {
        write(stderr, QString::fromLatin1(kUsage));
        return Usage;
    }

    // The debug log is for the app; a tool's output is its answer.
    DebugLog::setSink([](const QString&) {});
    if (!store.isEmpty()) DataManager::setStorePath(store);

    const QString command = positional.takeFirst();
    const bool needsModel = command != QLatin1String("check") && command != QLatin1String("format");
    if (needsModel && model.isEmpty()) {
        err(QStringLiteral("%1 needs --model Tarvik, Pimlo or Quillet").arg(command));
        return Usage;
    }
    int exit = Usage;
    if (command == QLatin1String("check") && positional.size() == 1) exit = check(positional[0], model);
    else if (command == QLatin1String("format") && positional.size() == 1) exit = format(positional[0], model);
    else if (command == QLatin1String("export") && positional.size() == 1) exit = exportTo(positional[0], model);
    else if (command == QLatin1String("import") && !positional.isEmpty()) exit = import(positional, model);
    else if (command == QLatin1String("run") && positional.size() == 1) exit = runFile(positional[0], model, minutes);
    else write(stderr, QString::fromLatin1(kUsage));
    DataManager::releaseInstance();
    return exit;
}

// --- reading ------------------------------------------------------------------------------

ProjectTool::Read ProjectTool::readText(const QString& text, const QString& model) {
    Read r;
    const JsonUtil::Parsed parsed = JsonUtil::parse(text);
    if (!parsed.ok()) {
        r.exit = Unreadable;
        r.error = parsed.error;
        return r;
    }
    for (const QString& m : model.isEmpty() ? kModels : QStringList{model}) {
        auto program = std::make_unique<ProgramObj>();
        QString why;
        if (!program->readJSON(parsed.value, &why)) {
            r.exit = NoProject;
            r.error = why;
            return r;
        }
        const QStringList problems = program->instantiateFromJSON(Specs::commandsFor(m));
        if (!r.program || problems.size() < r.problems.size()) {
            if (r.program) r.program->deleteScripts();
            r.program = std::move(program);
            r.problems = problems;
            r.model = m;
        } else {
            program->deleteScripts();
        }
        if (r.problems.isEmpty()) break;
    }
    return r;
}

ProjectTool::Read ProjectTool::readFile(const QString& path, const QString& model) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Read r;
        r.exit = Unreadable;
        r.error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return r;
    }
    return readText(QString::fromUtf8(file.readAll()), model);
}

// --- commands -----------------------------------------------------------------------------

int ProjectTool::check(const QString& file, const QString& model) {
    Read r = readFile(file, model);
    if (r.exit != Ok) {
        err(r.error);
        return r.exit;
    }
    out(QStringLiteral("name: %1").arg(r.program->objName));
    out(QStringLiteral("model: %1").arg(r.model));
    out(QStringLiteral("scripts: %1").arg(r.program->scripts.size()));
    out(QStringLiteral("blocks: %1").arg(blockCount(*r.program)));
    r.program->deleteScripts();
    if (r.problems.isEmpty()) return Ok;
    for (const QString& p : r.problems) err(p);
    err(QStringLiteral("%1 block entries are not %2 blocks").arg(r.problems.size()).arg(r.model));
    return NoProject;
}

int ProjectTool::format(const QString& file, const QString& model) {
    Read r = readFile(file, model);
    if (r.exit != Ok) {
        err(r.error);
        return r.exit;
    }
    for (const QString& p : r.problems) err(p);
    write(stdout, JsonUtil::stringify(*r.program));
    std::fflush(stdout);
    r.program->deleteScripts();
    return Ok;
}

int ProjectTool::exportTo(const QString& dirPath, const QString& model) {
    QDir dir(dirPath);
    if (!dir.mkpath(QStringLiteral("."))) {
        err(QStringLiteral("%1: cannot make the folder").arg(dirPath));
        return Refused;
    }
    DataManager& store = DataManager::getInstance();
    const QList<ProjectRow> rows = store.getProjectByModelId(modelId(model));
    tellStoreReports();
    if (!store.isOpen()) {
        err(QStringLiteral("%1: the project store cannot be opened").arg(DataManager::storePath()));
        return Refused;
    }
    int exit = Ok;
    for (const ProjectRow& row : rows) {
        // Named as the project list shows it: by the name inside its text.
        const JsonUtil::Parsed parsed = JsonUtil::parse(row.json);
        // A damaged text is still the user's: it is written as stored, named by its row.
        if (!parsed.ok()) err(QStringLiteral("project %1 cannot be read; written as stored").arg(row.projectId));
        QString name = parsed.value.toObject().value(u"objName").toString();
        if (name.isEmpty()) name = row.name;
        const QString base = ProjectFileName::forProject(name);
        // Never over an existing file: a file of the same name gets a number instead.
        bool written = false;
        for (int n = 1; n < 1000 && !written; ++n) {
            QFile f(dir.filePath(n == 1 ? base : ProjectFileName::numbered(base, n)));
            if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                if (f.exists() || QFileInfo(f.fileName()).isSymLink()) continue;
                err(QStringLiteral("%1: %2").arg(f.fileName(), f.errorString()));
                break;
            }
            const QByteArray bytes = row.json.toUtf8();
            written = f.write(bytes) == bytes.size() && f.flush();
            if (!written) {
                err(QStringLiteral("%1: %2").arg(f.fileName(), f.errorString()));
                f.remove();
                break;
            }
            out(QStringLiteral("%1 %2").arg(row.projectId).arg(f.fileName()));
        }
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
            exit = std::max(exit, r.exit);
            continue;
        }
        for (const QString& p : r.problems) err(QStringLiteral("%1: %2").arg(file, p));
        const QString name = r.program->objName;
        const bool unnamed = name.isEmpty() || name == ProgramObj::UNNAMED;
        bool taken = false;
        if (!unnamed) {
            taken = store.haveProjectName(name, modelId(model), -1);
            tellStoreReports();
        }
        int id = -1;
        // The app's save refuses these too.
        if (unnamed) {
            err(QStringLiteral("%1: Please name the project.").arg(file));
        } else if (taken) {
            err(QStringLiteral("%1: Project name already exists.").arg(file));
        } else {
            id = store.addProject(ProjectRow{-1, modelId(model), JsonUtil::stringify(*r.program), {}}, name);
            tellStoreReports();
        }
        r.program->deleteScripts();
        if (id < 0) {
            exit = std::max(exit, int(Refused));
            continue;
        }
        out(QStringLiteral("%1 %2").arg(id).arg(file));
    }
    return exit;
}

int ProjectTool::runFile(const QString& file, const QString& model, double minutes) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        err(QStringLiteral("%1: %2").arg(file, f.errorString()));
        return Unreadable;
    }
    const QString text = QString::fromUtf8(f.readAll());

    GlobalState::currentDevive = model;
    FrameClock& clock = FrameClock::shared();
    auto* robots = new VirtualCentral;
    std::unique_ptr<Controller> link = std::make_unique<Controller>(robots);
    int exit = Ok;
    {
        ProjectRunner runner(model, link.get());
        runner.setClock(ProjectRunner::steppedClock(kFrameMs));
        runner.onMessage = [](const QString& message) { err(message); };
        QString error;
        if (!runner.load(text, &error)) {
            err(error);
            exit = JsonUtil::parse(text).ok() ? NoProject : Unreadable;
        } else {
            for (const QString& p : runner.problems()) err(p);
            auto frame = [&] {
                clock.advance(kFrameMs);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            };
            VirtualRobot* robot = robots->robot(model);
            link->setup();
            link->refreshScan();
            for (int i = 0; i < kConnectFrames && !(robot->subscribed() && GlobalState::bleIsConnect); ++i) frame();
            link->stopRefreshScan();
            if (!GlobalState::bleIsConnect) {
                err(QStringLiteral("the virtual %1 did not connect").arg(model));
                exit = Refused;
            } else {
                const QMetaObject::Connection sent =
                    QObject::connect(link.get(), &Controller::writeRequested, [](const QString& t) { out("> " + t); });
                const QMetaObject::Connection received =
                    QObject::connect(link.get(), &Controller::frameReceived, [](const QString& t) { out("< " + t); });
                runner.play();
                const qint64 end = clock.now() + qint64(minutes * 60000);
                while (runner.running() && clock.now() < end) {
                    frame();
                    runner.step();
                }
                if (runner.running()) {
                    runner.stop();
                    err(QStringLiteral("stopped after %1 simulated minutes").arg(minutes));
                }
                // What is still on its way goes out, and its replies come back.
                for (int i = 0; i < 100000 && link->pendingChunks() > 0; ++i) frame();
                for (qint64 settle = 0; settle < 1000; settle += kFrameMs) frame();
                QObject::disconnect(received);
                QObject::disconnect(sent);

                std::vector<const Variable*> vars;
                for (const auto& v : runner.program().variables()) vars.push_back(v.get());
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
