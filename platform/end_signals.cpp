#include "platform/end_signals.h"

#include <fcntl.h>
#include <semaphore.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <thread>

#include "model/program_end.h"
#include "platform/worker.h"

namespace tulvarine::platform {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's write end, for the handler; -1 while no EndSignals object lives.
// Atomic (and lock-free) because the handler may run on any thread.
std::atomic<int> g_wakeFd{-1};
// Wakes the watch: posted by the handler (sem_post may be called there) and by
// the destructor. Set up before the handler is installed.
sem_t g_watchWake;
std::atomic<bool> g_signalled{false};  // a terminating signal has come
// The watch has stopped the workers: from then on it touches nothing that the
// application's teardown destroys (the hand-over to the GUI thread).
std::atomic<bool> g_workersStopped{false};

void OnEndSignal(int) {
    const int saved = errno;  // the interrupted code may be reading errno
    g_signalled.store(true);
    (void)::sem_post(&g_watchWake);
    const char byte = 1;
    const int wakeFd = g_wakeFd.load();
    if (wakeFd >= 0) (void)!::write(wakeFd, &byte, 1);
    errno = saved;
}

// Runs one step of the end; a step that fails (no memory left, say) leaves
// the rest of the end to run.
template <class Step>
void Attempt(Step step) noexcept {
    try {
        step();
    } catch (...) {
    }
}

// The watch thread. After the first signal it does at once what needs no
// window: every job is asked to stop, workers waiting for the window are let
// go (they clean up after themselves), outside programs end. It gives the GUI
// thread's end until the bound, and then ends the process itself. It takes no
// lock that the GUI thread holds for long, so a stuck GUI thread cannot hold it up.
void Watch(std::chrono::milliseconds bound) {
    while (::sem_wait(&g_watchWake) != 0 && errno == EINTR) {
    }
    if (!g_signalled.load()) return;  // the object went with no signal come
    const auto deadline = std::chrono::steady_clock::now() + bound;
    Attempt([bound] { (void)StopWorkers(bound); });
    g_workersStopped.store(true);
    g_workersStopped.notify_all();
    std::this_thread::sleep_until(deadline);  // the GUI thread's end usually ends the process first
    // Temporary files and scratch folders go, and none is made from now on.
    // The one writer renames only a whole file into place, and none once the
    // stop was asked for: nothing half-written stays under an output's name.
    Attempt(Leftovers::RemoveAll);
    std::_Exit(0);
}

}  // namespace

struct EndSignals::State {
    int ends[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier;
    struct sigaction before[std::size(kEndSignals)] = {};
    std::thread watch;
};

EndSignals::EndSignals(std::function<void()> onSignal, std::chrono::milliseconds bound)
    : state_(std::make_unique<State>()) {
    if (::pipe2(state_->ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
    state_->notifier = std::make_unique<QSocketNotifier>(state_->ends[0], QSocketNotifier::Read);
    QObject::connect(state_->notifier.get(), &QSocketNotifier::activated,
                     [readFd = state_->ends[0], onSignal = std::move(onSignal)] {
                         char bytes[16];
                         while (::read(readFd, bytes, sizeof bytes) > 0) {
                         }
                         onSignal();
                     });
    g_signalled.store(false);
    g_workersStopped.store(false);
    ::sem_init(&g_watchWake, 0, 0);
    try {
        state_->watch = std::thread(Watch, bound);
    } catch (const std::exception&) {
        // No thread: the GUI thread's end is all there is.
    }
    g_wakeFd = state_->ends[1];
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
        ::sigaction(kEndSignals[i], nullptr, &state_->before[i]);
        // A signal ignored from the start stays ignored (nohup).
        if (state_->before[i].sa_handler != SIG_IGN) ::sigaction(kEndSignals[i], &action, nullptr);
    }
}

EndSignals::~EndSignals() {
    const bool signalled = g_signalled.load();
    // After a signal the handler stays: a second one must not end the
    // process by its default action in the middle of the end.
    if (!signalled && g_wakeFd >= 0) {
        for (std::size_t i = 0; i < std::size(kEndSignals); ++i)
            ::sigaction(kEndSignals[i], &state_->before[i], nullptr);
    }
    g_wakeFd = -1;
    if (state_->watch.joinable()) {
        if (signalled) {
            // The workers have ended by now, so the watch's stop of them ends at once.
            g_workersStopped.wait(false);
            state_->watch.detach();  // it holds the end until the process ends
        } else {
            (void)::sem_post(&g_watchWake);  // a signal come meanwhile still ends the process
            state_->watch.join();
        }
    }
    state_->notifier.reset();
    for (const int fd : state_->ends)
        if (fd >= 0) ::close(fd);
}

}  // namespace tulvarine::platform
