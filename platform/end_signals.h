// Terminating signals (SIGTERM, SIGINT, SIGHUP) end the program the way a
// confirmed Exit does, instead of killing it where it stands: the signal
// handler only writes to a pipe, and the GUI thread, woken by it, calls the
// program's own end (jobs stopped, outside programs ended, temporary files and
// scratch folders removed).
//
// That end must not depend on the GUI thread, which may be stuck in a call
// that never returns: a watch thread of its own, woken by the same handler,
// stops the workers at once (StopWorkers: every job asked to stop, workers
// waiting for the window let go, every outside program ended with its process
// group), and when the process is still there a bound after the first signal,
// removes the temporary files and scratch folders and ends the process itself.
// It never waits for the GUI thread.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace tulvarine::platform {

class EndSignals {
public:
    // From now on each of the three signals calls onSignal on the GUI thread,
    // and the first one starts the watch: once bound has passed, the process
    // ends (status 0) whatever the GUI thread does. One ignored from the
    // start (nohup) stays ignored. One object at a time; GUI thread, with a
    // QCoreApplication.
    EndSignals(std::function<void()> onSignal, std::chrono::milliseconds bound);
    // When no signal has come, the watch ends and the signals' earlier actions
    // come back. After one, both stay until the process ends: the end it began
    // holds whatever runs after this object (the application's own teardown).
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tulvarine::platform
