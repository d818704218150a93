#include "platform/process_groups.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "model/thread_start.h"

namespace tulvarine::platform {

namespace {

using Clock = std::chrono::steady_clock;

// How long what a run's tool left in its group has to end after SIGTERM, and
// then after SIGKILL; the same for the program's end.
constexpr std::chrono::milliseconds kLeftGrace{250};
constexpr std::chrono::milliseconds kKilledWait{1000};
constexpr std::chrono::milliseconds kEndGrace{1000};
constexpr std::chrono::milliseconds kEndKilledWait{200};
// How often a lingering group is looked at between the wake-ups the reaper
// gives: a process of the group reaped by another of its processes tells no one.
constexpr std::chrono::milliseconds kLookAgain{10};

// One kept group. Its lock is held for every signal sent to it and every
// reaping of its processes, and never across a wait: so no signal can follow
// the reaping that emptied it.
struct Group {
    pid_t id = 0;  // set before the group is kept, never after
    std::mutex mutex;
    bool leaderReaped = false;       // guarded by mutex
    std::atomic<bool> ended{false};  // set under mutex: nothing is left, the group is forgotten
};
using GroupPointer = std::shared_ptr<Group>;
using GroupMap = std::map<pid_t, GroupPointer>;

// Its lock is held only to look at or change these fields, never across a
// system call: every start needs it.
struct Registry {
    std::mutex mutex;
    // A group ended, a leader was reaped, a start or an outside wait ended.
    std::condition_variable changed;
    GroupMap groups;                        // by id, which is the leader's process id
    bool closed = false;                    // the program is ending
    int starting = 0;                       // starts under way
    int outsideWaits = 0;                   // OutsideChildWait objects alive
    std::uint64_t changes = 0;              // counts what `changed` tells
    std::function<void(pid_t)> emptyHook;   // the test seam
};

Registry& TheRegistry() {
    static auto* registry = new Registry;  // never freed: the reaper outlives main
    return *registry;
}

void TellChanged(Registry& registry) {
    {
        std::lock_guard lock(registry.mutex);
        ++registry.changes;
    }
    registry.changed.notify_all();
}

GroupPointer Find(Registry& registry, pid_t id) {
    std::lock_guard lock(registry.mutex);
    const auto found = registry.groups.find(id);
    return found == registry.groups.end() ? nullptr : found->second;
}

// True while group holds a process, a zombie included (EPERM: one of another
// user's, a setuid helper, is there).
bool GroupHoldsProcess(pid_t group) { return ::killpg(group, 0) == 0 || errno != ESRCH; }

// group.mutex held.
void Signal(Group& group, int signal) {
    if (!group.ended) ::killpg(group.id, signal);
}

// Takes child's exit status, when it has ended and is still the program's child.
void ReapIfEnded(pid_t child) {
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG) != 0 && errno == EINTR) {
    }
}

// Reaps the processes of group that have ended and are the program's
// children. Only once the leader is reaped: its exit status is its run's.
// group.mutex held.
void ReapMembers(const Group& group) {
    if (!group.leaderReaped) return;
    for (;;) {
        siginfo_t info{};
        info.si_pid = 0;  // stays 0 when none has ended (WNOHANG)
        if (::waitid(P_PGID, static_cast<id_t>(group.id), &info, WEXITED | WNOHANG) != 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (info.si_pid == 0) return;
    }
}

// Forgets group once nothing is left in it. group.mutex held.
void EndIfEmpty(Registry& registry, Group& group) {
    if (group.ended || !group.leaderReaped || GroupHoldsProcess(group.id)) return;
    std::function<void(pid_t)> hook;
    {
        std::lock_guard lock(registry.mutex);
        hook = registry.emptyHook;
    }
    if (hook) hook(group.id);
    group.ended = true;
    {
        std::lock_guard lock(registry.mutex);
        // The id is free now: a new group may already hold it.
        const auto found = registry.groups.find(group.id);
        if (found != registry.groups.end() && found->second.get() == &group) registry.groups.erase(found);
        ++registry.changes;
    }
    registry.changed.notify_all();
}

void ReapMembersAndEndIfEmpty(Registry& registry, Group& group) {
    std::lock_guard lock(group.mutex);
    ReapMembers(group);
    EndIfEmpty(registry, group);
}

// True once every one of groups has ended; false when one still holds a
// process after limit.
bool WaitUntilEmpty(Registry& registry, const std::vector<GroupPointer>& groups, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    const auto allEnded = [&] {
        return std::all_of(groups.begin(), groups.end(), [](const GroupPointer& group) { return group->ended.load(); });
    };
    for (;;) {
        for (const GroupPointer& group : groups) ReapMembersAndEndIfEmpty(registry, *group);
        if (allEnded()) return true;
        const auto now = Clock::now();
        if (now >= deadline) return false;
        std::unique_lock lock(registry.mutex);
        registry.changed.wait_until(lock, std::min(deadline, now + kLookAgain), allEnded);
    }
}

void SignalEach(const std::vector<GroupPointer>& groups, int signal) {
    for (const GroupPointer& group : groups) {
        std::lock_guard lock(group->mutex);
        Signal(*group, signal);
    }
}

// Reaps child, which has ended, when it is the program's to reap: a process of
// a kept group other than a leader whose run has not reaped it yet, or one the
// program adopted outside its groups while no start is under way and no code
// waits for a child of its own. False when it must be left for now.
bool TakeEnded(Registry& registry, pid_t child) {
    const pid_t groupId = ::getpgid(child);
    GroupPointer group;
    {
        std::lock_guard lock(registry.mutex);
        // A kept group's id is its leader's process id.
        if (registry.groups.count(child) != 0) return false;
        if (groupId < 0) return true;  // already reaped: look again
        const auto found = registry.groups.find(groupId);
        if (found != registry.groups.end())
            group = found->second;
        else if (registry.starting > 0 || registry.outsideWaits > 0)
            return false;
    }
    if (group == nullptr) {
        ReapIfEnded(child);
        return true;
    }
    std::lock_guard lock(group->mutex);
    ReapIfEnded(child);
    EndIfEmpty(registry, *group);
    return true;
}

// The reaper: sleeps until a child of the program ends (waitid looks without
// taking), and reaps it when it may; otherwise, or when the program has no
// child at all, it waits for the next change before it looks again.
[[noreturn]] void ReapEndedChildren() {
    Registry& registry = TheRegistry();
    for (;;) {
        std::uint64_t seen = 0;
        {
            std::lock_guard lock(registry.mutex);
            seen = registry.changes;
        }
        siginfo_t info{};
        const int looked = ::waitid(P_ALL, 0, &info, WEXITED | WNOWAIT);
        if (looked != 0 && errno == EINTR) continue;
        if (looked == 0 && TakeEnded(registry, info.si_pid)) continue;
        std::unique_lock lock(registry.mutex);
        registry.changed.wait(lock, [&] { return registry.changes != seen; });
    }
}

void StartReaper() {
    static std::once_flag started;
    std::call_once(started, [] {
        StartThread(ReapEndedChildren).detach();
        // From now on what a child leaves behind becomes the program's child, not init's.
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    });
}

}  // namespace

pid_t StartInNewGroup(const std::function<pid_t()>& spawn) {
    Registry& registry = TheRegistry();
    StartReaper();
    // All the keeping needs is made before the start, so a started child is always kept.
    GroupMap made;
    made.emplace(0, std::make_shared<Group>());
    GroupMap::node_type node = made.extract(made.begin());
    const GroupPointer group = node.mapped();
    {
        std::lock_guard lock(registry.mutex);
        if (registry.closed) return -1;
        ++registry.starting;
    }
    pid_t leader = -1;
    std::exception_ptr failure;
    try {
        leader = spawn();
    } catch (...) {
        failure = std::current_exception();
    }
    bool ending = false;
    {
        std::lock_guard lock(registry.mutex);
        --registry.starting;
        ++registry.changes;
        if (leader > 0) {
            group->id = leader;
            node.key() = leader;
            auto placed = registry.groups.insert(std::move(node));
            if (!placed.inserted) placed.position->second = std::move(placed.node.mapped());  // an ended group's
            ending = registry.closed;
        }
    }
    registry.changed.notify_all();
    if (failure) std::rethrow_exception(failure);
    if (ending) {
        std::lock_guard lock(group->mutex);
        Signal(*group, SIGKILL);
    }
    return leader;
}

int ReapLeader(pid_t leader) {
    Registry& registry = TheRegistry();
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(leader), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    const GroupPointer group = Find(registry, leader);
    int status = -1;
    if (group == nullptr) {  // not started by StartInNewGroup
        while (::waitpid(leader, &status, 0) < 0 && errno == EINTR) {
        }
        return status;
    }
    {
        std::lock_guard lock(group->mutex);
        Signal(*group, SIGTERM);  // the leader's zombie still holds the group's id
        // At once: it has ended, and no one else takes it.
        while (::waitpid(leader, &status, 0) < 0 && errno == EINTR) {
        }
        group->leaderReaped = true;
        ReapMembers(*group);
        EndIfEmpty(registry, *group);
    }
    TellChanged(registry);  // the reaper may have waited behind this leader
    if (!WaitUntilEmpty(registry, {group}, kLeftGrace)) {
        {
            std::lock_guard lock(group->mutex);
            Signal(*group, SIGKILL);
        }
        WaitUntilEmpty(registry, {group}, kKilledWait);
    }
    return status;
}

void EndRunningCommands() {
    Registry& registry = TheRegistry();
    std::vector<GroupPointer> groups;
    {
        std::lock_guard lock(registry.mutex);
        registry.closed = true;
        for (const auto& kept : registry.groups) groups.push_back(kept.second);
    }
    SignalEach(groups, SIGTERM);
    if (WaitUntilEmpty(registry, groups, kEndGrace)) return;
    SignalEach(groups, SIGKILL);
    WaitUntilEmpty(registry, groups, kEndKilledWait);
}

void AcceptCommands() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.closed = false;
}

OutsideChildWait::OutsideChildWait() {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    ++registry.outsideWaits;
}

OutsideChildWait::~OutsideChildWait() {
    Registry& registry = TheRegistry();
    {
        std::lock_guard lock(registry.mutex);
        --registry.outsideWaits;
        ++registry.changes;
    }
    registry.changed.notify_all();
}

void SetGroupEmptyHookForTests(std::function<void(pid_t group)> hook) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.emptyHook = std::move(hook);
}

}  // namespace tulvarine::platform
