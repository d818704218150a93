/*
 * Serves requests strictly in issue order: Request hands out rising tickets, WaitForTurn blocks
 * until every earlier ticket is served, and Finish or GiveBack lets the next one through. Tickets
 * given back early wait in a set until their turn comes. Overtaken tells whether a newer listing
 * was requested.
 */
#include "platform/request_turns.h"

namespace tulvarine::platform {

RequestTurns::Ticket RequestTurns::Request(Kind kind) {
    std::lock_guard lock(mutex_);
    const Ticket ticket = ++issued_;
    if (kind == Kind::kListing) newestListing_ = ticket;
    return ticket;
}

RequestTurns::Turn RequestTurns::WaitForTurn(Ticket ticket) {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return served_ + 1 == ticket; });
    return Turn(*this, ticket);
}

bool RequestTurns::Overtaken(Ticket ticket) const {
    std::lock_guard lock(mutex_);
    return newestListing_ > ticket;
}

void RequestTurns::GiveBack(Ticket ticket) {
    {
        std::lock_guard lock(mutex_);
        // A ticket already passed must not enter the set: sitting below served_ + 1 at its front,
        // it would stop SkipGivenBack for good.
        if (ticket <= served_) return;
        givenBack_.insert(ticket);
        SkipGivenBack();
    }
    finished_.notify_all();
}

void RequestTurns::Finish(Ticket ticket) {
    {
        std::lock_guard lock(mutex_);
        served_ = ticket;
        SkipGivenBack();
    }
    finished_.notify_all();
}

void RequestTurns::SkipGivenBack() {
    // Example: served_ 3 and given back {4, 5, 7}: 4 and 5 are skipped, served_ becomes 5, and 7
    // waits for 6.
    while (!givenBack_.empty() && *givenBack_.begin() == served_ + 1) {
        givenBack_.erase(givenBack_.begin());
        ++served_;
    }
}

}  // namespace tulvarine::platform
