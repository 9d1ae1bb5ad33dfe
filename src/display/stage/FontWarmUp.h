#pragma once
// Sets fontconfig up and reads the system's font list on a worker thread while the app starts.
// fontconfig's first use parses its configuration files and caches (several milliseconds), and
// the font database's first query then fills Qt's list of faces; the app needs both only when
// its first text is laid out. The worker starts on fontconfig at once, before the application
// object exists, and asks the database once the application object is made. AppFace waits for
// the worker before it asks the database anything; the owner waits for it with finish() before
// the application object goes (the destructor does too, for owners that live shorter).
//
// QFontDatabase may be used from any thread; the wait only keeps the work from being done twice.

#include <QStringList>
#include <condition_variable>
#include <mutex>
#include <thread>

class FontWarmUp {
public:
    // Starts on fontconfig; the database is asked about `families` at once if the
    // QGuiApplication exists, otherwise after applicationMade().
    explicit FontWarmUp(QStringList families);
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // The QGuiApplication exists now: the database may be asked.
    void applicationMade();
    // Waits for the worker; a worker still waiting for the application object skips the database.
    void finish();

    // Waits for the running warm-up, if there is one; returns at once otherwise. GUI thread only.
    static void wait();

private:
    void release(bool askDatabase);

    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable decided_;
    bool released_ = false;
    bool askDatabase_ = false;
};
