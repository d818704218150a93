// While one lives, no new thread of this process can start: the default stack
// it asks for is larger than any address space, so std::thread fails as it
// does when memory or the thread limit runs out. Made and dropped on one
// thread, with no other thread starting any meanwhile (a test's own steps).
#pragma once

#include <pthread.h>

#include <cstddef>

namespace tulvarine::testing {

class NoThreadStarts {
public:
    NoThreadStarts() {
        pthread_getattr_default_np(&saved_);
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        pthread_attr_setstacksize(&huge, std::size_t(1) << 50);
        pthread_setattr_default_np(&huge);
        pthread_attr_destroy(&huge);
    }
    ~NoThreadStarts() {
        pthread_setattr_default_np(&saved_);
        pthread_attr_destroy(&saved_);
    }
    NoThreadStarts(const NoThreadStarts&) = delete;
    NoThreadStarts& operator=(const NoThreadStarts&) = delete;

private:
    pthread_attr_t saved_;
};

}  // namespace tulvarine::testing
