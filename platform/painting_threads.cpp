#include "platform/painting_threads.h"

#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace tulvarine::platform {

namespace {

// Fills are split by lines and gain little from more threads than this; each
// thread's stack is address space the runs could use.
constexpr int kMostPaintingThreads = 4;
// A fill's buffers take tens of kilobytes of stack.
constexpr unsigned kPaintingStackBytes = 1u << 20;
// Only a thread that failed to start keeps the wait this long.
constexpr auto kStartWait = std::chrono::seconds(5);

// Holds each task until every one has begun, so that each takes a thread of its own.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    int arrived = 0;     // guarded by mutex
    bool open = false;   // guarded by mutex
};

}  // namespace

void KeepPaintingThreads() {
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setExpiryTimeout(-1);
    pool->setStackSize(kPaintingStackBytes);
    pool->setMaxThreadCount(std::min(pool->maxThreadCount(), kMostPaintingThreads));
    const int count = pool->maxThreadCount();
    auto gate = std::make_shared<Gate>();
    for (int i = 0; i < count; ++i) {
        pool->start([gate, count] {
            std::unique_lock lock(gate->mutex);
            ++gate->arrived;
            gate->changed.notify_all();
            gate->changed.wait(lock, [&] { return gate->open || gate->arrived == count; });
        });
    }
    std::unique_lock lock(gate->mutex);
    gate->changed.wait_for(lock, kStartWait, [&] { return gate->arrived == count; });
    gate->open = true;  // a late one passes at once
    gate->changed.notify_all();
}

}  // namespace tulvarine::platform
