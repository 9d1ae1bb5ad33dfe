#pragma once
// How much of a frame the stepping has spent: the 12 ms after which it gives the frame back,
// and the 500 ms a warp procedure may keep its thread. It is measured one of four ways:
//  - on the program's time, as the interpreter last sampled it (for a program clock that is
//    given and no measure of its own);
//  - on a clock of its own, read at each question;
//  - in real time (for the application's clock when nothing else is given). Reading the clock
//    costs more than a pass of a small loop, so it is read every few questions, as many as
//    took less than kReadingGapNs last time (at most kMostSkipped); a pass that takes longer
//    gets a reading at every question. A frame then ends within a fraction of a millisecond of
//    its budget, which is counted in whole milliseconds;
//  - in block evaluations: a fixed count stands for a millisecond, so the same program does the
//    same work in every frame on every machine (a headless run, whose program time is frame
//    time and stands still within a frame).

#include <QtGlobal>
#include <algorithm>
#include <functional>

class FrameBudget final {
public:
    using Clock = std::function<qint32()>;

    static constexpr qint64 kReadingGapNs = 20000;
    static constexpr int kMostSkipped = 64;

    void measureOnProgramTime();
    void measureOn(Clock clock);
    void measureInRealTime();
    // perMs: how many block evaluations stand for a millisecond (at least 1).
    void measureInEvaluations(qint64 perMs);
    bool onProgramTime() const { return kind_ == Kind::ProgramTime; }
    bool inEvaluations() const { return kind_ == Kind::Evaluations; }

    // The frame starts; `programNow` is the program's time at its start.
    void start(qint32 programNow);
    // Whether `ms` or more of the frame are spent; `programNow` is the program's time as last
    // sampled.
    bool reached(qint32 ms, qint32 programNow) {
        switch (kind_) {
        case Kind::ProgramTime: return programNow - startMs_ >= ms;
        case Kind::Evaluations: return evaluations_ - startEvaluations_ >= ms * perMs_;
        default: return reachedOnClock(ms);
        }
    }
    // One block was evaluated.
    void counted() { ++evaluations_; }
    // Block evaluations since the frame started, those spent() added included.
    qint64 evaluationsInFrame() const { return evaluations_ - startEvaluations_; }
    // Counts the frame's evaluations up to `ms` of them, as though that work had been done.
    void spend(qint32 ms) { evaluations_ = std::max(evaluations_, startEvaluations_ + ms * perMs_); }

private:
    enum class Kind { ProgramTime, Clock, RealTime, Evaluations };
    bool reachedOnClock(qint32 ms);

    Kind kind_ = Kind::ProgramTime;
    Clock clock_;
    qint32 startMs_ = 0;
    // Real time: questions between readings, and since the last reading.
    int stride_ = 1;
    int sinceReading_ = 0;
    qint64 lastReadingNs_ = 0;
    qint64 perMs_ = 1;
    qint64 evaluations_ = 0;
    qint64 startEvaluations_ = 0;
};
