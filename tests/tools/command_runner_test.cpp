#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/command_runner.h"
#include "support/temp_dir.h"
#include "support/wait_limit.h"

extern char** environ;

namespace tulvarine::platform {
namespace {

using testing::ReadBytes;
using testing::TempDir;

// A test child: the shell builds it; the runner itself never uses one.
Command Shell(std::string script) { return Command{"/bin/sh", {"-c", std::move(script)}, {}, {}, {}}; }

// True while pid is a process that has not ended (a zombie has ended).
bool Alive(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string field;
    for (int i = 0; i < 3 && stat >> field; ++i) {
    }
    return stat.good() && field != "Z";
}

// Shell text that starts a child ignoring SIGTERM in the background and goes
// on once that child has written its process id to pidFile: it ignores the
// signal from then on.
std::string StartTermIgnoringHelper(const std::string& pidFile) {
    return "sh -c \"trap '' TERM; echo \\$\\$ > '" + pidFile + ".part'; mv '" + pidFile + ".part' '" + pidFile +
           "'; exec sleep 600\" & until [ -e '" + pidFile + "' ]; do sleep 0.01; done; ";
}

// The process id written to pidFile; empty when there is none.
std::string PidIn(const std::string& pidFile) {
    std::string pid;
    std::ifstream(pidFile) >> pid;
    return pid;
}

// Ends pid when it is still there, so a failed check leaves nothing running.
void KillLeftOver(const std::string& pid) {
    if (!pid.empty() && Alive(pid)) ::kill(std::stoi(pid), SIGKILL);
}

// The bytes of a file under /proc; empty when its process is gone.
std::string ReadProcFile(const std::string& path) {
    try {
        return ReadBytes(path);
    } catch (const std::exception&) {
        return {};
    }
}

// The processes alive (zombies have ended) with an argument that is marker.
std::vector<pid_t> LiveProcessesWith(const std::string& marker) {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string arguments = ReadProcFile((entry.path() / "cmdline").string());
        if (arguments.find(std::string(1, '\0') + marker + '\0') != std::string::npos && Alive(pid))
            found.push_back(std::stoi(pid));
    }
    return found;
}

// Starts `sleep marker` outside the runner as a member of group; false when
// the group takes no process (it has none).
bool StartSleepInGroup(pid_t group, const std::string& marker) {
    const OutsideChildWait waiting;  // posix_spawn waits for a child that fails to start
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, group);
    std::string program = "sleep", argument = marker;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = -1;
    const int result = posix_spawnp(&pid, "sleep", nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    return result == 0;
}

TEST(RunCommandCaptureOutput, NothingStartedGivesTheEmptyText) {
    TempDir dir;
    for (const Command& command : {Command{}, Command{"/no/such/program", {}, {}, {}, {}},
                                   Command{"/bin/echo", {"x"}, dir.Path("missing/out"), {}, {}}}) {
        CommandEnd end;
        end.started = true;
        EXPECT_EQ(RunCommandCaptureOutput(command, {}, &end), "") << command.program;
        EXPECT_FALSE(end.started);
        EXPECT_EQ(DescribeCommandEnd("/opt/tools/muscle", end), "muscle could not be started");
    }
}

TEST(RunCommandCaptureOutput, EveryByteOfOutputAndErrorInOrderAndTheExitCode) {
    CommandEnd end;
    const std::string output = RunCommandCaptureOutput(
        Shell("head -c 100000 /dev/zero; printf 'a'; printf 'b' >&2; printf 'c\\0d'; exit 3"), {}, &end);
    EXPECT_EQ(output, std::string(100000, '\0') + std::string("abc\0d", 5));
    EXPECT_TRUE(end.started);
    EXPECT_EQ(end.exitCode, 3);
    EXPECT_EQ(end.signal, 0);
}

TEST(DescribeCommandEnd, NamesTheSignalOrTheExitCodeAndKeepsTheLastLines) {
    CommandEnd end;
    RunCommandCaptureOutput(Shell("echo started; kill -FPE $$"), {}, &end);
    EXPECT_EQ(DescribeCommandEnd("/opt/tools/muscle", end), "muscle ended by signal SIGFPE (arithmetic fault)");
    RunCommandCaptureOutput(Shell("kill -9 $$"), {}, &end);
    EXPECT_EQ(DescribeCommandEnd("muscle", end), "muscle ended by signal SIGKILL (killed)");

    // Progress rewritten in place, then the error, then blank lines.
    RunCommandCaptureOutput(Shell("printf 'aligning 10%%\\raligning 90%%\\r\\n' >&2; "
                                  "printf 'ERROR: sequence 2 is empty\\r\\n\\n  \\n' >&2; exit 2"),
                            {}, &end);
    EXPECT_EQ(DescribeCommandEnd("mafft", end), "mafft exited with code 2");
    EXPECT_EQ(end.lastLines, "aligning 90%\nERROR: sequence 2 is empty\n\n  \n");
    RunCommandCaptureOutput(Shell("echo all fine"), {}, &end);
    EXPECT_EQ(DescribeCommandEnd("prank", end), "");
}

TEST(RunCommandCaptureOutput, PassesEachArgumentWholeThroughNoShell) {
    TempDir dir;
    const std::string marker = dir.Path("ran");
    Command printArgs{"printf", {"[%s]"}, {}, {}, {}};  // found on PATH
    std::string expected;
    for (const std::string& arg : {std::string("a b"), "$(touch " + marker + ")", "`touch " + marker + "`",
                                   "x;touch " + marker, std::string("*"), std::string("'\"&|>\nx")}) {
        printArgs.arguments.push_back(arg);
        expected += "[" + arg + "]";
    }
    EXPECT_EQ(RunCommandCaptureOutput(printArgs), expected);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(RunCommandCaptureOutput, WorkingFolderOutputFileAndEnvironment) {
    TempDir dir;
    std::filesystem::create_directory(dir.Path("with blank"));
    dir.Write("out.txt", "older and longer text");
    Command command = Shell("pwd; printf '%s' \"$PROBE\" >&2");
    command.workingFolder = dir.Path("with blank");
    command.environment = {"PROBE=set for the child"};
    command.outputFile = dir.Path("out.txt");
    EXPECT_EQ(RunCommandCaptureOutput(command), "set for the child");  // standard error only
    EXPECT_EQ(ReadBytes(dir.Path("out.txt")), dir.Path("with blank") + "\n");
}

TEST(RunCommandCaptureOutput, HandlerSeesEachPieceAndCanStopWithoutWaiting) {
    std::string seen;
    EXPECT_EQ(RunCommandCaptureOutput(Shell("printf one; sleep 0.1; printf two"),
                                      [&](std::string_view piece) { seen += piece; return false; }),
              "onetwo");
    EXPECT_EQ(seen, "onetwo");

    // A child that sleeps on after its first piece: the runner returns while it still runs.
    TempDir dir;
    const std::string pid = dir.Path("pid");
    CommandEnd end;
    auto stopped = std::async(std::launch::async, [&] {
        return RunCommandCaptureOutput(Shell("echo $$ > '" + pid + "'; printf first; exec sleep 600"),
                                       [](std::string_view) { return true; }, &end);
    });
    ASSERT_EQ(stopped.wait_for(testing::kWaitLimit), std::future_status::ready);
    EXPECT_EQ(stopped.get(), "");  // the piece that stopped the reading is not kept
    EXPECT_TRUE(end.leftRunning);
    std::string child;
    std::istringstream(ReadBytes(pid)) >> child;
    ASSERT_FALSE(child.empty());
    EXPECT_TRUE(Alive(child));  // not waited for
    ::kill(std::stoi(child), SIGKILL);
}

TEST(RunCommandCaptureOutput, WaitsForTheChildAloneWithoutUsingTheProcessor) {
    timespec before{}, after{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
    // A descendant holding the pipe is not waited for: its "late" never comes.
    EXPECT_EQ(RunCommandCaptureOutput(Shell("(sleep 5; printf late) & sleep 0.3; printf early")), "early");
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
    EXPECT_LT(double(after.tv_sec - before.tv_sec) + double(after.tv_nsec - before.tv_nsec) * 1e-9, 0.05);
}

TEST(EndRunningCommands, EndsEveryChildWithItsProcessGroupAndRefusesNewOnes) {
    TempDir dir;
    const std::string pids = dir.Path("pids");
    auto running = std::async(std::launch::async, [&] {
        return RunCommandCaptureOutput(Shell("sleep 60 & echo $$ $! > '" + pids + "'; wait"));
    });
    ASSERT_TRUE(testing::SleepUntil([&] { return ReadBytes(pids).find('\n') != std::string::npos; }));
    std::string child, grandchild;
    std::istringstream(ReadBytes(pids)) >> child >> grandchild;
    ASSERT_TRUE(Alive(grandchild));

    EndRunningCommands();
    ASSERT_EQ(running.wait_for(testing::kWaitLimit), std::future_status::ready);
    EXPECT_FALSE(Alive(child));
    EXPECT_TRUE(testing::SleepUntil([&] { return !Alive(grandchild); }));
    EXPECT_EQ(RunCommandCaptureOutput(Shell("printf x")), "");
    AcceptCommands();
    EXPECT_EQ(RunCommandCaptureOutput(Shell("printf x")), "x");
}

TEST(RunCommandCaptureOutput, EndsWhatTheChildLeftInItsGroupBeforeReturning) {
    TempDir dir;
    const std::string pidFile = dir.Path("helper");
    CommandEnd end;
    EXPECT_EQ(RunCommandCaptureOutput(Shell(StartTermIgnoringHelper(pidFile) + "printf done"), {}, &end), "done");
    EXPECT_EQ(end.exitCode, 0);
    const std::string helper = PidIn(pidFile);
    ASSERT_FALSE(helper.empty());
    const bool gone = testing::SleepUntil([&] { return !Alive(helper); });
    KillLeftOver(helper);
    EXPECT_TRUE(gone) << "a child that ignores SIGTERM outlived the run";
}

TEST(EndRunningCommands, EndsAGroupWhoseLeaderHasEndedWhileAMemberIgnoresTerm) {
    TempDir dir;
    const std::string pidFile = dir.Path("helper");
    // The leader ends on SIGTERM; the helper it started does not.
    auto running = std::async(std::launch::async, [&] {
        return RunCommandCaptureOutput(Shell(StartTermIgnoringHelper(pidFile) + "sleep 600 & wait"));
    });
    EXPECT_TRUE(testing::SleepUntil([&] { return !PidIn(pidFile).empty(); }));
    const std::string helper = PidIn(pidFile);

    EndRunningCommands();
    const bool gone = testing::SleepUntil([&] { return !Alive(helper); });
    KillLeftOver(helper);
    EXPECT_TRUE(gone) << "a child that ignores SIGTERM outlived the program's end";
    EXPECT_EQ(running.wait_for(testing::kWaitLimit), std::future_status::ready);
    AcceptCommands();
}

// Runs overlap from nine threads; their tools leave a helper, plain or started
// through a short-lived intermediate that ignores SIGTERM. And each time a
// group is found empty, a helper is put into it, as a member forked unseen
// would be: none is left running, and every run gets its tool's exit status.
TEST(RunCommandCaptureOutput, OverlappingRunsLeaveNoHelperRunning) {
    const std::string marker = "306.0" + std::to_string(::getpid());  // `sleep marker`: the helper
    std::atomic<int> putIn{0}, wrongEnds{0};
    SetGroupEmptyHookForTests([&](pid_t group) { putIn += StartSleepInGroup(group, marker); });
    const auto runs = [&](const std::string& script, int count) {
        for (int i = 0; i < count; ++i) {
            CommandEnd end;
            RunCommandCaptureOutput(Shell(script), {}, &end);
            wrongEnds += end.exitCode != 7;
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) threads.emplace_back(runs, "sleep " + marker + " & exit 7", 25);
    threads.emplace_back(runs, "trap '' TERM; (sleep 0.1; sleep " + marker + " & exit 0) & exit 7", 4);
    for (std::thread& thread : threads) thread.join();
    SetGroupEmptyHookForTests({});

    const bool none = testing::SleepUntil([&] { return LiveProcessesWith(marker).empty(); });
    const std::size_t left = LiveProcessesWith(marker).size();
    for (const pid_t helper : LiveProcessesWith(marker)) ::kill(helper, SIGKILL);
    EXPECT_TRUE(none) << left << " helpers outlived their runs; " << putIn << " were put into groups found empty";
    EXPECT_EQ(wrongEnds, 0);
}

// The process of pid's parent, from /proc; 0 when it is gone.
pid_t ParentOf(const std::string& pid) {
    const std::string stat = ReadProcFile("/proc/" + pid + "/stat");
    const std::size_t nameEnd = stat.rfind(')');  // "pid (name) state ppid ..."
    char state = 0;
    int parent = 0;
    if (nameEnd == std::string::npos || std::sscanf(stat.c_str() + nameEnd + 1, " %c %d", &state, &parent) != 2) return 0;
    return parent;
}

// What a document viewer that the desktop starts becomes: its starter ends at
// once and is waited for by the code that started it; the viewer is adopted
// by the program, outside its groups, and reaped once it ends.
TEST(RunCommandCaptureOutput, ReapsWhatItAdoptsButNoChildThatOtherCodeWaitsFor) {
    EXPECT_EQ(RunCommandCaptureOutput(Shell("printf x")), "x");  // from the first start on, the program adopts
    TempDir dir;
    const std::string pidFile = dir.Path("viewer");
    int status = -1;
    {
        const OutsideChildWait waiting;
        std::string shell = "/bin/sh", option = "-c", script = "sleep 600 & echo $! > '" + pidFile + "'; exit 5";
        char* argv[] = {shell.data(), option.data(), script.data(), nullptr};
        pid_t starter = -1;
        ASSERT_EQ(::posix_spawn(&starter, "/bin/sh", nullptr, nullptr, argv, environ), 0);
        EXPECT_EQ(::waitpid(starter, &status, 0), starter);  // its status was not taken
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 5);
    const std::string viewer = PidIn(pidFile);
    ASSERT_FALSE(viewer.empty());
    const pid_t parent = ParentOf(viewer);
    ::kill(std::stoi(viewer), SIGKILL);
    EXPECT_EQ(parent, ::getpid());
    EXPECT_TRUE(testing::SleepUntil([&] { return !std::filesystem::exists("/proc/" + viewer); }))
        << "the ended viewer is left a zombie";
}

}  // namespace
}  // namespace tulvarine::platform
