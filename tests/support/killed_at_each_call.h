// What the tests that kill a program at each system call of a write share: starting the
// program with its output thrown away and an alarm over it, tracing it once with strace to
// learn its calls, and the strace command that kills it on entering one of them. It does not
// judge what the kill left behind: each test knows what its files must hold.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kalvinty::test {

// One system call of a run: its name, and which call of that name it is in the process, as
// strace counts them for an injection.
struct TracedCall {
    std::string name;
    int ordinal;
};

// Seconds that one run may take before an alarm ends it.
constexpr unsigned kTracedRunSeconds = 20;

// Starts the command in dir, its standard output thrown away, ended by an alarm after
// kTracedRunSeconds.
inline pid_t StartQuietly(const std::vector<std::string>& words, const std::filesystem::path& dir) {
    const pid_t child = fork();
    if (child == 0) {
        // An alarm outlives the exec.
        alarm(kTracedRunSeconds);
        if (chdir(dir.c_str()) != 0) {
            _exit(126);
        }
        std::vector<char*> argv;
        for (const std::string& word : words) {
            argv.push_back(const_cast<char*>(word.c_str()));
        }
        argv.push_back(nullptr);
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

// Waits for the child; returns its wait status, or -1 when it could not be waited for.
inline int WaitFor(pid_t child) {
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child ? status : -1;
}

inline int RunQuietly(const std::vector<std::string>& words, const std::filesystem::path& dir) {
    return WaitFor(StartQuietly(words, dir));
}

// The command run under strace, which logs its calls and those of its threads into log.
inline std::vector<std::string> Traced(const std::string& log,
                                       const std::vector<std::string>& command) {
    std::vector<std::string> words = {"strace", "-f", "-qq", "-o", log};
    words.insert(words.end(), command.begin(), command.end());
    return words;
}

// The command run under strace, which kills it with SIGKILL on entering the call.
inline std::vector<std::string> KilledAt(const TracedCall& call,
                                         const std::vector<std::string>& command) {
    std::vector<std::string> words = {
        "strace",
        "-f",
        "-qq",
        "-o",
        "/dev/null",
        "-e",
        "inject=" + call.name + ":signal=KILL:when=" + std::to_string(call.ordinal)};
    words.insert(words.end(), command.begin(), command.end());
    return words;
}

// Whether the call only maps or frees memory. The allocator makes such calls as it pleases,
// their count differing from one run to the next (AddressSanitizer's more than most), and a
// kill at one leaves the files as a kill at the file call after it does.
inline bool IsMemoryCall(const std::string& name) {
    for (const char* memory : {"brk", "madvise", "mmap", "mprotect", "mremap", "munmap"}) {
        if (name == memory) {
            return true;
        }
    }
    return false;
}

// Returns the calls of strace's log from the first whose line begins (name, the whole
// line) says on, with their ordinals counted from the process's start, so that a kill at
// one of them falls after the program's own start-up; the memory calls are counted but not
// returned.
inline std::vector<TracedCall> CallsFrom(
    const std::string& log,
    const std::function<bool(const std::string&, const std::string&)>& begins) {
    std::ifstream in(log);
    std::map<std::string, int> seen;
    std::vector<TracedCall> calls;
    for (std::string line; std::getline(in, line);) {
        // "PID name(arguments) = result"; strace's own notes start otherwise.
        std::size_t start = line.find_first_not_of("0123456789");
        start = line.find_first_not_of(' ', start);
        const std::size_t open = line.find('(', start);
        if (start == std::string::npos || open == std::string::npos) {
            continue;
        }
        const std::string name = line.substr(start, open - start);
        if (name.empty() ||
            name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos) {
            continue;
        }
        const int ordinal = ++seen[name];
        if ((calls.empty() && !begins(name, line)) || IsMemoryCall(name)) {
            continue;
        }
        calls.push_back({name, ordinal});
    }
    return calls;
}

// AddressSanitizer's leak check stops the world with ptrace, which strace already holds: a
// test program that runs sanitized programs under strace turns it off for them.
inline void LeaveLeaksUncheckedUnderStrace() {
    const char* options = std::getenv("ASAN_OPTIONS");
    const std::string more = std::string(options != nullptr ? options : "") + ":detect_leaks=0";
    setenv("ASAN_OPTIONS", more.c_str(), 1);
}

}  // namespace kalvinty::test
