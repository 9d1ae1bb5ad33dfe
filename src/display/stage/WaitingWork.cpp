#include "display/stage/WaitingWork.h"

#include <condition_variable>
#include <mutex>
#include <utility>

namespace {
std::mutex mutex;
std::condition_variable changed;
// Only the GUI thread reads or sets these.
std::function<bool()> workReady;
std::function<void()> work;
}  // namespace

void WaitingWork::set(std::function<bool()> ready, std::function<void()> todo) {
    workReady = std::move(ready);
    work = std::move(todo);
}

void WaitingWork::waitUntil(const std::function<bool()>& done) {
    std::unique_lock lock(mutex);
    for (;;) {
        if (done()) return;
        if (work && workReady()) {
            auto todo = std::exchange(work, {});
            workReady = {};
            lock.unlock();
            todo();
            lock.lock();
            continue;
        }
        changed.wait(lock);
    }
}

void WaitingWork::wake() {
    // Taken so that a wait between its look and its sleep cannot miss this.
    { std::lock_guard lock(mutex); }
    changed.notify_all();
}
