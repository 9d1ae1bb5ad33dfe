#pragma once
// Work the GUI thread can do while it waits for a picture decoded ahead. While the first frame
// is made, the GUI thread waits for its pictures, and the first screen's texts wait for the
// font list the font warm-up reads: such a text is shaped in that wait, as soon as the list is
// read, instead of after the pictures in the frame.
//
// The work is set, run and waited in on the GUI thread; wake() may be called from any thread
// once something waited for may be done.

#include <functional>

class WaitingWork {
public:
    // The work to do in the next wait once `ready` holds; replaces any not done yet.
    static void set(std::function<bool()> ready, std::function<void()> work);
    // Blocks until `done` holds, doing the work meanwhile once it is ready.
    static void waitUntil(const std::function<bool()>& done);
    // Tells a wait to look again at what it waits for.
    static void wake();
};
