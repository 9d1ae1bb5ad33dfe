#pragma once
// The road from a project text to the wire, for the coding screen and for the headless runner
// alike: one program object, interpreter and runtime for one model; loading a project text;
// Play and Stop as the coding screen's buttons do them; the per-frame step; and the CodingApp
// side through which the request manager's messages go to the link controller. The link's
// replies come back the same road: only to this runner's interpreter.
//
// Play: the link's receive buffer is cleared, every block's request state reset, the model's
// run-start command written and the green-flag scripts started (they begin at the next frame).
// The per-frame step stops everything while the link is down (the program's texts still waiting
// on the link are dropped), and once no thread is left.
//
// Who owns the blocks: by default the runner (it deletes them with itself and on every load);
// the coding screen passes ScriptOwner::Canvas, its canvas holding the scripts shown.
//
// Time: the interpreter takes the application's clock unless given another. A test whose frames
// are stepped faster than real time may give it steppedClock(): frame time that also moves on
// within a frame, so every frame's 12 ms budget comes to an end. The headless tool's runs keep
// an app frame's pace through RunClock.

#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "interpreter/CodingApp.h"
#include "interpreter/Interpreter.h"

class BlockRuntime;
class Controller;
class PrimObjectFactor;
class ProgramObj;

class ProjectRunner final : public CodingApp {
public:
    enum class ScriptOwner { Runner, Canvas };

    // A runner for a block-programmable model ("Tarvik", "Pimlo", "Quillet") that writes through
    // `link` (none: nothing is written).
    ProjectRunner(const QString& model, Controller* link, ScriptOwner owner = ScriptOwner::Runner);
    ~ProjectRunner() override;
    ProjectRunner(const ProjectRunner&) = delete;
    ProjectRunner& operator=(const ProjectRunner&) = delete;

    // A clock of the frame clock's time that moves on by 1 ms at each reading within a frame,
    // up to the frame's end.
    static Interpreter::Clock steppedClock(qint64 frameMs = 16);
    void setClock(Interpreter::Clock clock);

    // Reads a project text into the program and installs it. False when the reader refuses the
    // text or it is no project: `error` says why and the program stays as it was. Entries built
    // as "undefined" blocks are listed in problems().
    bool load(const QString& text, QString* error = nullptr);
    const QStringList& problems() const { return problems_; }
    // The program as the store keeps it.
    QString projectText() const;

    // Play; false (nothing runs) while the link is down.
    bool play();
    // Stop: stops everything, drops the program's texts that wait on the link and writes the
    // model's stop command next.
    void stop();
    // The coding screen's per-frame work, after the frame clock has moved on.
    void step();
    // Threads are running, or Play's start is still to come.
    bool running() const;

    // Told when threads start (true) and when all have stopped (false): Play's enabled state.
    std::function<void(bool running)> onRunningChanged;
    // Told when the interpreter stopped a script on its own: an English message for the user.
    std::function<void(const QString& message)> onMessage;

    const QString& model() const { return model_; }
    ProgramObj& program() { return *program_; }
    Interpreter& interpreter() { return *interp_; }
    BlockRuntime& runtime() { return *runtime_; }

    void sendData(const QString& text) override;
    void threadStarted() override;
    void threadStoped() override;
    void scriptStopped(const QString& why) override;

private:
    Controller* link() const;
    void dropScripts();

    QString model_;
    Controller* link_;
    ScriptOwner owner_;
    std::unique_ptr<ProgramObj> program_;
    std::unique_ptr<Interpreter> interp_;
    std::unique_ptr<BlockRuntime> runtime_;
    std::unique_ptr<PrimObjectFactor> commands_;
    QMetaObject::Connection replies_;
    QStringList problems_;
    bool startPending_ = false;
    qint64 playedAt_ = 0;
};
