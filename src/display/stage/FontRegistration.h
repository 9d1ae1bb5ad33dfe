#pragma once
// Registers the app's face without holding up start-up: the font database is thread-safe, so
// the face is read and indexed on a worker while the display starts, the sheet loads and the
// first scene is built; every text waits for it before it is first laid out. The worker uses
// the application's font database, so whoever ends the application waits for it first.

#include <QString>
#include <future>

class FontRegistration {
public:
    // Starts registering `file` under the alias `family`.
    static void start(const QString& file, const QString& family);
    // Blocks until the registration started last has finished; true when it worked.
    // Without a registration in progress, returns the last result at once.
    static bool wait();
    // Whether a registration was started and not yet waited for.
    static bool pending();
};
