// The process groups that outside programs run in: kept from their start until
// no process of theirs is left, ended at a run's end and at the program's end.
// No Qt.
//
// How a group is known to be empty, without looking at other processes: the
// program makes itself the reaper of what its children leave behind
// (PR_SET_CHILD_SUBREAPER, at the first start), so every process of a kept
// group is, once it ends, a child of the program or of another process of the
// group. The program reaps the ones that are its children, and a group is
// forgotten only when killpg(group, 0) finds no process in it, zombies
// included. A group's id cannot be taken again while any process of it is
// there, and nothing can join a group that has none, so a kept group is never
// someone else's, and one found empty stays empty.
//
// One thread of the program waits for any child to end (waitid, WNOWAIT: it
// looks before it takes) and reaps what it may: members of kept groups, and
// processes the program adopted outside them (a document viewer that the
// desktop started for the program and whose starter has ended). It never takes
// a leader that its run has not reaped yet, and it takes no child it does not
// know while a start is under way or code waits for a child of its own
// (OutsideChildWait). Nothing here reads /proc: the cost of a run does not grow
// with the number of processes on the machine.
#pragma once

#include <sys/types.h>

#include <functional>

namespace tulvarine::platform {

// Starts a program through spawn, which starts it as the leader of a new
// process group (its process id the group's) and returns that id, or -1 when
// it could not start; keeps the group from then on. Returns spawn's answer,
// or -1 without calling it when the program is ending. A start that the
// program's end overlaps is killed at once (SIGKILL to its group). Any thread;
// no lock is held while spawn runs.
pid_t StartInNewGroup(const std::function<pid_t()>& spawn);

// Reaps leader, a process StartInNewGroup started, once it has ended (its run
// waits here until it has), and ends what it left in its group: SIGTERM goes to
// the group while the leader's zombie still holds its id, the group gets up to
// 250 ms to empty, then SIGKILL and up to 1 s more. A group that still holds a
// process after that (one stuck in the kernel, or a zombie whose parent has
// not reaped it yet) stays kept: it is reaped as its processes end, and the
// program's end signals it again. Returns the leader's wait status (as waitpid
// gives it). Called once per leader, by the run that started it.
int ReapLeader(pid_t leader);

// The exit routine's part: refuses new starts, sends SIGTERM to every kept
// group, waits up to 1 s for them to empty, sends SIGKILL to every group that
// still holds a process, and waits up to 200 ms more: it returns within about
// 1.2 s. Callable from any thread (a watchdog included), never waits for the
// GUI thread or touches Qt; calling it again does the same to what is left.
void EndRunningCommands();
// Accepts starts again after EndRunningCommands: the start-up routine calls it
// (tests start and end the program's globals many times in one process).
void AcceptCommands();

// Code other than the runner that starts a child and waits for it by its
// process id (QDesktopServices::openUrl, whose detached start waits for its
// intermediate child; a D-Bus session that starts its bus) does so while an
// OutsideChildWait lives: meanwhile no child the program does not know is
// reaped. Any thread; objects may overlap.
class OutsideChildWait {
public:
    OutsideChildWait();
    ~OutsideChildWait();
    OutsideChildWait(const OutsideChildWait&) = delete;
    OutsideChildWait& operator=(const OutsideChildWait&) = delete;
};

// The test seam: called with a group's id when it has been found empty, just
// before it is forgotten. An empty function removes it.
void SetGroupEmptyHookForTests(std::function<void(pid_t group)> hook);

}  // namespace tulvarine::platform
