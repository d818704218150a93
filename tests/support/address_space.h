// How much address space this process takes, for runs under a limit of it
// (RLIMIT_AS) that leave room for exactly what a case needs.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <fstream>
#include <string>

namespace tulvarine::testing {

// The address space this process takes now, in bytes (VmSize of /proc/self/status).
inline std::size_t AddressSpaceInUse() {
    std::ifstream status("/proc/self/status");
    for (std::string key; status >> key;) {
        if (key == "VmSize:") {
            std::size_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
    }
    return 0;
}

// The stack a new thread gets when its starter names no size, in bytes; 0 when unknown.
inline std::size_t DefaultThreadStack() {
    pthread_attr_t attributes;
    std::size_t stack = 0;
    if (pthread_getattr_default_np(&attributes) != 0) return 0;
    if (pthread_attr_getstacksize(&attributes, &stack) != 0) stack = 0;
    pthread_attr_destroy(&attributes);
    return stack;
}

}  // namespace tulvarine::testing
