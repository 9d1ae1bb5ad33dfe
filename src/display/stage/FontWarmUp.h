#pragma once
// Reads the system's font list on a worker thread while the app builds its first scene. The
// first query of the font database sets fontconfig up (its configuration files and caches) and
// fills Qt's list of faces, a good part of a start's time; the app needs it only when its first
// text is laid out. AppFace waits for the worker before it asks the database anything, and the
// worker is waited for when its owner goes, which must be before the application object does.
//
// QFontDatabase may be used from any thread; the wait only keeps the work from being done twice.

#include <QStringList>
#include <atomic>
#include <thread>

class FontWarmUp {
public:
    // Starts asking the database about `families`; needs the QGuiApplication.
    explicit FontWarmUp(QStringList families);
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Waits for the running warm-up, if there is one; returns at once otherwise. GUI thread only.
    static void wait();
    // Whether asking the database now would not wait. GUI thread only.
    static bool ready();

private:
    void join();

    std::thread worker_;
    std::atomic<bool> done_{false};
};
