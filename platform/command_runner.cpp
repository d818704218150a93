#include "platform/command_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "model/thread_start.h"

extern char** environ;

namespace tulvarine::platform {

namespace {

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    void Reset() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// The inherited environment with each "NAME=value" of overrides put in place.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& overrides) {
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('=') + 1);  // "NAME="
        const bool replaced = std::any_of(overrides.begin(), overrides.end(), [&](const std::string& o) {
            return !name.empty() && name.back() == '=' && std::string_view(o).starts_with(name);
        });
        if (!replaced) entries.emplace_back(text);
    }
    entries.insert(entries.end(), overrides.begin(), overrides.end());
    return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Starts the child with its output going to pipeWriteEnd; false when it cannot start.
bool Spawn(const Command& command, int pipeWriteEnd, pid_t& pid) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (command.outputFile.empty())
        posix_spawn_file_actions_adddup2(&actions, pipeWriteEnd, 1);
    else  // opened before the change of folder, so a relative name means the caller's folder
        posix_spawn_file_actions_addopen(&actions, 1, command.outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0666);
    posix_spawn_file_actions_adddup2(&actions, pipeWriteEnd, 2);
    if (!command.workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, command.workingFolder.c_str());

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group of its own, so the exit routine can end the child with all it started;
    // default signal handling and no blocked signal, whatever the calling thread has.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigfillset(&signals);
    posix_spawnattr_setsigdefault(&attributes, &signals);

    std::vector<std::string> argumentTexts;
    argumentTexts.reserve(command.arguments.size() + 1);
    argumentTexts.push_back(command.program);
    argumentTexts.insert(argumentTexts.end(), command.arguments.begin(), command.arguments.end());
    std::vector<std::string> environmentTexts = ChildEnvironment(command.environment);
    const std::vector<char*> argv = Pointers(argumentTexts);
    const std::vector<char*> envp = Pointers(environmentTexts);

    const int result = posix_spawnp(&pid, command.program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return result == 0;
}

// Notes in end how the child ended, from its wait status.
void NoteEnd(int status, CommandEnd& end) {
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
}

// Reaps the run's child on every way out of the run: in the run itself
// (Reap), or, when the run returns early (the handler ended the reading, or
// an exception), on a thread of its own once the child ends, so that the
// child's group is still ended and the exit status taken by no one else.
class ChildReaping {
public:
    ChildReaping(pid_t pid, Fd& readEnd) : pid_(pid), readEnd_(readEnd) {}
    ~ChildReaping() {
        if (reaped_) return;
        readEnd_.Reset();  // a child that still writes is not kept waiting
        try {
            StartThread([pid = pid_] { ReapLeader(pid); }).detach();
        } catch (...) {
            ReapLeader(pid_);  // no thread to spare: the run waits for its child after all
        }
    }
    ChildReaping(const ChildReaping&) = delete;
    ChildReaping& operator=(const ChildReaping&) = delete;

    // Waits for the child to end and reaps it; its wait status.
    int Reap() {
        reaped_ = true;
        return ReapLeader(pid_);
    }

private:
    pid_t pid_;
    Fd& readEnd_;
    bool reaped_ = false;
};

constexpr std::size_t kReadSize = 64 * 1024;
constexpr std::size_t kLastBytes = 4096;

// The last few lines of text (at most kLastBytes): a progress line rewritten
// in place with CR counts as its last state.
std::string LastLines(std::string_view text) {
    std::string lines;
    for (std::size_t i = text.size() > kLastBytes ? text.size() - kLastBytes : 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] != '\n') {
            const std::size_t lineEnd = lines.find_last_of('\n');
            lines.erase(lineEnd == std::string::npos ? 0 : lineEnd + 1);  // the line starts again
        } else if (c != '\r' && c != '\0') {
            lines.push_back(c);
        }
    }
    return lines;
}

// The signal's name, and what it means for a program it ended.
std::string SignalText(int signal) {
    const char* name = ::sigabbrev_np(signal);
    std::string text = name != nullptr ? std::string("SIG") + name : "number " + std::to_string(signal);
    const char* meaning = nullptr;
    switch (signal) {
    case SIGFPE: meaning = "arithmetic fault"; break;
    case SIGSEGV: meaning = "memory access fault"; break;
    case SIGBUS: meaning = "bus error"; break;
    case SIGILL: meaning = "illegal instruction"; break;
    case SIGABRT: meaning = "aborted"; break;
    case SIGKILL: meaning = "killed"; break;
    case SIGTERM: meaning = "asked to end"; break;
    case SIGINT: meaning = "interrupted"; break;
    case SIGPIPE: meaning = "broken pipe"; break;
    case SIGXCPU: meaning = "processor time limit"; break;
    case SIGXFSZ: meaning = "file size limit"; break;
    default: break;
    }
    if (meaning != nullptr) text.append(" (").append(meaning).append(")");
    return text;
}

}  // namespace

std::string DescribeCommandEnd(std::string_view program, const CommandEnd& end) {
    const std::size_t slash = program.rfind('/');
    std::string name(slash == std::string_view::npos ? program : program.substr(slash + 1));
    if (!end.started) return name + " could not be started";
    if (end.signal != 0) return name + " ended by signal " + SignalText(end.signal);
    if (end.leftRunning) return name + " was left running";
    if (end.exitCode == 0) return {};
    return name + " exited with code " + std::to_string(end.exitCode);
}

std::string RunCommandCaptureOutput(const Command& command, const OutputHandler& handler, CommandEnd* end) {
    CommandEnd ended;
    if (end != nullptr) *end = ended;
    if (command.program.empty()) return {};

    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return {};  // close-on-exec: no other child inherits this pipe
    Fd readEnd(ends[0]);
    Fd writeEnd(ends[1]);
    const pid_t pid = StartInNewGroup([&] {
        pid_t started = -1;
        return Spawn(command, writeEnd.Get(), started) ? started : -1;
    });
    if (pid < 0) return {};
    ChildReaping reaping(pid, readEnd);
    ended.started = true;
    writeEnd.Reset();  // now the pipe breaks when the child and its descendants have ended
    ::fcntl(readEnd.Get(), F_SETFL, O_NONBLOCK);
    // Readable once the child has ended (glibc 2.36 declares pidfd_open without C linkage).
    const Fd exited(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));

    std::string output;
    std::string last;  // the newest bytes, whether kept in output or not
    std::string buffer(kReadSize, '\0');
    bool pipeOpen = true;
    bool stopped = false;  // by the handler
    // Reads up to limit bytes of what is waiting now.
    const auto readWaiting = [&](std::size_t limit) {
        while (limit > 0 && !stopped) {
            const ssize_t count = ::read(readEnd.Get(), buffer.data(), std::min(limit, buffer.size()));
            if (count < 0 && errno == EINTR) continue;
            if (count == 0) pipeOpen = false;
            if (count <= 0) return;
            limit -= static_cast<std::size_t>(count);
            const std::string_view piece(buffer.data(), static_cast<std::size_t>(count));
            last.append(piece.substr(piece.size() > kLastBytes ? piece.size() - kLastBytes : 0));
            if (last.size() > 4 * kLastBytes) last.erase(0, last.size() - kLastBytes);
            if (handler && handler(piece))
                stopped = true;
            else
                output.append(piece);
        }
    };

    while (pipeOpen && !stopped) {
        pollfd waits[2] = {{readEnd.Get(), POLLIN, 0}, {exited.Get(), POLLIN, 0}};
        if (::poll(waits, exited.Valid() ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (waits[0].revents != 0) readWaiting(SIZE_MAX);
        if (exited.Valid() && (waits[1].revents & POLLIN) != 0) {
            // The child is gone: what it wrote is in the pipe now. Descendants that
            // still hold the pipe are not waited for.
            int waiting = 0;
            if (pipeOpen && ::ioctl(readEnd.Get(), FIONREAD, &waiting) == 0 && waiting > 0)
                readWaiting(static_cast<std::size_t>(waiting));
            break;
        }
    }

    ended.lastLines = LastLines(last);
    if (stopped)
        ended.leftRunning = true;  // reaped in the background
    else
        NoteEnd(reaping.Reap(), ended);
    if (end != nullptr) *end = std::move(ended);
    return output;
}

}  // namespace tulvarine::platform
