#include "platform/failure.h"

#include <atomic>
#include <cstdio>
#include <new>

#include "platform/messages.h"

namespace tulvarine::platform {

namespace {
std::atomic<FailureHandler> g_failureHandler{nullptr};

void ToStandardError(std::string_view message) {
    std::fprintf(stderr, "%.*s\n", int(message.size()), message.data());
}
}  // namespace

std::string FailureMessage(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return ErrorMessage("Not enough memory for this run");
    } catch (const std::exception& e) {
        return ErrorMessage(e.what());
    } catch (...) {
        return ErrorMessage("the operation stopped unexpectedly");
    }
}

void SetFailureHandler(FailureHandler handler) { g_failureHandler.store(handler); }

void ShowFailure(const std::exception_ptr& failure) noexcept {
    try {
        const FailureHandler handler = g_failureHandler.load();
        (handler != nullptr ? handler : ToStandardError)(FailureMessage(failure));
    } catch (...) {  // nothing left to tell it with
    }
}

}  // namespace tulvarine::platform
