/*
 * Runs one project against a robot link, frame by frame. load() builds the scripts from text,
 * play() tells the robot and starts them, and step() advances them until no thread is left, the
 * connection drops or stop() is called. Replies from the link go into the interpreter, and
 * outgoing text leaves through sendData(). The owner setting decides whether script blocks are
 * deleted here or only let go.
 */
#include "link/ProjectRunner.h"

#include <algorithm>
#include <memory>

#include "program/Specs.h"
#include "program/Block.h"
#include "link/ble/Controller.h"
#include "interpreter/BlockRuntime.h"
#include "program/ProgramObj.h"
#include "base/FrameClock.h"
#include "text/JsonUtil.h"
#include "protocol/PrimObjectFactor.h"
#include "base/GlobalState.h"

ProjectRunner::ProjectRunner(const QString& model, Controller* link, ScriptOwner owner)
    : model_(model),
      link_(link),
      owner_(owner),
      program_(std::make_unique<ProgramObj>()),
      interp_(std::make_unique<Interpreter>(this, model)),
      runtime_(std::make_unique<BlockRuntime>(this, interp_.get(), program_.get())),
      commands_(PrimObjectFactor::forModel(model)) {
    if (link_)
        replies_ = QObject::connect(link_, &Controller::replyReceived,
                                    [interp = interp_.get()](const QString& text) { interp->receiveData(text); });
}

ProjectRunner::~ProjectRunner() {
    // The reply lambda holds a raw interpreter pointer and has no receiver object to end the
    // connection, so it is cut first. The runtime goes before the interpreter it points to, and
    // the blocks go last.
    QObject::disconnect(replies_);
    runtime_.reset();
    interp_.reset();
    dropScripts();
}

Interpreter::Clock ProjectRunner::steppedClock(qint64 frameMs) {
    struct Frame {
        qint64 start = -1;
        qint64 readings = 0;  // after the first
    };
    // Successive readings within a frame advance by 1 ms but stay short of the next frame: with
    // frameMs 20 and a frame at 100 they run 100, 101 and so on up to 119, then stay there. The
    // shared Frame lets copies of the clock continue one count.
    return [frame = std::make_shared<Frame>(), last = frameMs - 1] {
        const qint64 now = FrameClock::shared().now();
        if (now != frame->start) {
            frame->start = now;
            frame->readings = 0;
        } else {
            ++frame->readings;
        }
        return qint32(now + std::min(frame->readings, last));
    };
}

void ProjectRunner::setClock(Interpreter::Clock clock) { interp_->setClock(std::move(clock)); }

void ProjectRunner::dropScripts() {
    if (owner_ == ScriptOwner::Runner) program_->deleteScripts();
    else program_->clearScripts();
}

bool ProjectRunner::load(const QString& text, QString* error) {
    const JsonUtil::Parsed parsed = JsonUtil::parse(text);
    if (!parsed.ok()) {
        if (error) *error = parsed.error;
        return false;
    }
    // Threads refer to the blocks about to be replaced, so they stop first. A text that does not
    // parse has already returned and leaves a running program alone.
    runtime_->stopAll();
    const QList<Block*> old = program_->scripts;
    if (!program_->readJSON(parsed.value, error)) return false;
    if (owner_ == ScriptOwner::Runner) ProgramObj::deleteStacks(old);
    problems_ = program_->instantiateFromJSON(Specs::commandsFor(model_));
    runtime_->installProject();
    return true;
}

QString ProjectRunner::projectText() const { return JsonUtil::stringify(*program_); }

bool ProjectRunner::play() {
    if (!GlobalState::bleIsConnect || !link()) return false;
    link()->BleData.clear();
    program_->allBlocksDo([](Block* b) { b->requestState = 0; });
    if (commands_) sendData(commands_->runStartCommand());
    runtime_->startGreenFlags();
    // Keeps running() true until a later frame, even if no thread exists yet.
    startPending_ = true;
    playedAt_ = FrameClock::shared().now();
    if (onRunningChanged) onRunningChanged(true);
    return true;
}

void ProjectRunner::stop() {
    runtime_->stopAll();
    startPending_ = false;
    Controller* c = link();
    if (!c) return;
    // The robot must not first carry out what the stopped threads asked for: their texts still
    // waiting go, and the stop command is the next text the robot hears.
    c->dropQueued(this);
    if (commands_) c->writeNext(commands_->stopCommand(), this);
}

// A step at the same frame time as play() leaves the start pending, as the comparison is strict.
void ProjectRunner::step() {
    // Play's start fires in the first frame after it, before that frame's per-frame work.
    if (FrameClock::shared().now() > playedAt_) startPending_ = false;
    if (!GlobalState::bleIsConnect) {
        runtime_->stopAll();
        // Nothing the lost program asked for may reach the robot later.
        if (Controller* c = link()) c->dropQueued(this);
        return;
    }
    runtime_->stepRuntime();
    if (interp_->threadCount() == 0) runtime_->stopAll();
}

bool ProjectRunner::running() const { return startPending_ || interp_->threadCount() > 0; }

Controller* ProjectRunner::link() const { return link_; }

void ProjectRunner::sendData(const QString& text) {
    // Passes this along with the text, the same sender that stop() and step() name when dropping
    // queued texts.
    if (Controller* c = link()) c->writeCharacteristic(text, this);
}

void ProjectRunner::threadStarted() {
    if (onRunningChanged) onRunningChanged(true);
}

void ProjectRunner::threadStoped() {
    // An end reported while a start is pending is held back, so that listeners do not see the new
    // run as over.
    if (onRunningChanged && !startPending_) onRunningChanged(false);
}

void ProjectRunner::scriptStopped(const QString& why) {
    if (onMessage) onMessage(why);
}
