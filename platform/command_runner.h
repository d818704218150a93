// Running an outside program (an aligner, the format converter) and capturing
// what it writes. No Qt: the runner serves plain worker threads that have no
// event loop.
//
// The program is started directly with an argument list, never through a
// shell: no file or folder name is ever read as shell code, and none needs
// quoting.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process_groups.h"  // EndRunningCommands, AcceptCommands

namespace tulvarine::platform {

// One start of a program.
struct Command {
    std::string program;                   // a path, or a bare name looked up on PATH
    std::vector<std::string> arguments;    // after the program name, each passed whole
    std::string outputFile;                // when set, receives standard output (created or emptied)
    std::string workingFolder;             // the child's current folder; empty keeps the caller's
    std::vector<std::string> environment;  // "NAME=value" entries set for the child over the inherited ones
};

// How one start of a program ended.
struct CommandEnd {
    bool started = false;      // false: it could not be started (or the program is ending)
    int exitCode = -1;         // its exit code, when it exited by itself
    int signal = 0;            // the signal that ended it, when one did
    bool leftRunning = false;  // the handler ended the reading and the child was left running
    std::string lastLines;     // the last lines it wrote to the pipe (its error output), at most 4 KiB
};

// How a run ended, in a user's words, naming the program by its file name:
// "muscle ended by signal SIGFPE (arithmetic fault)", "mafft exited with code
// 1", "prank could not be started". Empty when it exited with code 0. What
// the tool's own words say of it is read beside the tools (tools/tool_output.h).
std::string DescribeCommandEnd(std::string_view program, const CommandEnd& end);

// Sees each piece of captured output in arrival order. Returning true ends the
// reading: that piece is not kept, and the child is not stopped (it goes on
// with a closed pipe and is reaped in the background, where what it leaves in
// its group is ended as below once it ends).
using OutputHandler = std::function<bool(std::string_view piece)>;

// Starts command as the leader of a process group of its own (kept by
// platform/process_groups.h), standard input from /dev/null, standard output
// and error into one pipe (standard error only, when outputFile is set), and
// blocks until the child has ended, without using the processor while it
// waits. Descendants that outlive the child are not waited for: the child is
// reaped, what it left in its group gets SIGTERM, and what still holds the
// group after 250 ms gets SIGKILL; this returns once the group is empty, or
// at the latest 1 s after the SIGKILL (ReapLeader).
//
// Returns every captured byte in arrival order, NUL bytes included; the empty
// text at once when program is empty, the child cannot start, or the program
// is ending (EndRunningCommands). end (when given) receives how the child
// ended.
//
// Blocks: call it from worker threads only. Any number of calls may run at once.
std::string RunCommandCaptureOutput(const Command& command, const OutputHandler& handler = {},
                                    CommandEnd* end = nullptr);

}  // namespace tulvarine::platform
