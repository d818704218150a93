// What becomes of a failure that no caller is left to hear of: an exception
// that escapes a worker's routine, a call posted to the GUI thread, a delivery
// that a destructor makes. This unit words it; the program says where it goes
// (its status pane), so that no low unit knows a window. No Qt.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace tulvarine::platform {

// The "Error:" message that tells of failure: "Not enough memory for this run"
// for a std::bad_alloc, the text of any other std::exception.
std::string FailureMessage(const std::exception_ptr& failure);

// Shows a failure message to the user; it may throw (the message is then lost).
using FailureHandler = void (*)(std::string_view message);
// The program installs its handler at start-up, before any work starts; until
// then, and after nullptr, messages go to standard error. Any thread.
void SetFailureHandler(FailureHandler handler);

// Tells of failure through the handler. Never throws: a message that cannot be
// told either (memory is short) is dropped.
void ShowFailure(const std::exception_ptr& failure) noexcept;

// Runs fn, showing an exception it throws instead of passing it on: for work
// that nobody waits to hear of (workers, timers, posted calls) and for
// destructors.
template <class Fn>
void ShowingFailure(Fn&& fn) noexcept {
    try {
        fn();
    } catch (...) {
        ShowFailure(std::current_exception());
    }
}

}  // namespace tulvarine::platform
