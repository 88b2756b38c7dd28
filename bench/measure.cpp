// Runs one program and prints its wall time and peak resident set size, the two figures
// every whole-program benchmark compares:
//
//     kalvinty_bench_measure [--preload LIBRARY] PROGRAM [ARGUMENT...]
//
// prints "MICROSECONDS KIBIBYTES" on one line. The clock runs from just before the process
// is spawned until it has been reaped, so a shell's own start-up never enters the figure;
// the peak comes from the kernel's accounting of the child (wait4). The program's output
// goes to /dev/null. LIBRARY is preloaded into the program alone, not into this one. A
// program that fails or is killed makes this fail too, so no broken run is counted.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The environment for the child: this one, with LD_PRELOAD set to library when given.
std::vector<std::string> ChildEnvironment(const char* library) {
    std::vector<std::string> variables;
    for (char** v = environ; *v != nullptr; ++v) {
        if (library == nullptr || std::strncmp(*v, "LD_PRELOAD=", 11) != 0) {
            variables.emplace_back(*v);
        }
    }
    if (library != nullptr) {
        variables.push_back(std::string("LD_PRELOAD=") + library);
    }
    return variables;
}

// Returns the monotonic clock in microseconds.
long long NowMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Closes the spawn's file actions however the run ends.
struct FileActions {
    posix_spawn_file_actions_t actions{};
    FileActions() { posix_spawn_file_actions_init(&actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: kalvinty_bench_measure [--preload LIBRARY] PROGRAM [ARGUMENT...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    const char* library = nullptr;
    if (argc > 2 && std::strcmp(argv[1], "--preload") == 0) {
        library = argv[2];
        first = 3;
    }
    if (first >= argc) {
        return Usage();
    }

    std::vector<std::string> variables = ChildEnvironment(library);
    std::vector<char*> environment;
    for (std::string& v : variables) {
        environment.push_back(v.data());
    }
    environment.push_back(nullptr);

    FileActions files;
    posix_spawn_file_actions_addopen(&files.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const long long start = NowMicroseconds();
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[first], &files.actions, nullptr, argv + first,
                                   environment.data());
    if (error != 0) {
        std::fprintf(stderr, "kalvinty_bench_measure: %s: %s\n", argv[first], std::strerror(error));
        return 1;
    }
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            std::perror("kalvinty_bench_measure: wait4");
            return 1;
        }
    }
    const long long end = NowMicroseconds();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "kalvinty_bench_measure: %s ended with status %d\n", argv[first],
                     WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        return 1;
    }
    std::printf("%lld %ld\n", end - start, usage.ru_maxrss);
    return 0;
}
