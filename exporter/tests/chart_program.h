// Runs the real kalvinty-chart for the exporter's program tests: in a folder of the test's
// choosing, in an environment of only the locale variables given, its standard streams where
// the test puts them, and its status, output, errors and peak memory read back.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#ifndef KALVINTY_CHART_PROGRAM
#error "KALVINTY_CHART_PROGRAM must name the kalvinty-chart program"
#endif

namespace kalvinty::exporter::test {

namespace fs = std::filesystem;

struct Ran {
    int status = -1;
    std::string out;
    std::string err;
    long peakKilobytes = 0;  // the process's peak resident memory
};

// The program's standard input and output where a test chooses them: by default it inherits
// the test's input, and its output is read back into Ran.
struct Streams {
    std::string in;      // a file to read on standard input, or empty
    bool piped = false;  // the file comes through a pipe, as after "cat FILE |"
    std::string out;     // a file or device for standard output, or empty
    std::string err;     // a file for standard error, or empty: one in the folder, read back
};

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program with the arguments in the folder, with no environment but the locale
// variables given ("NAME=value"), standard output and error going to files.
inline Ran RunChart(const fs::path& dir, const std::vector<std::string>& args,
                    const std::vector<std::string>& locale = {"LANG=C"},
                    const Streams& streams = {}) {
    std::vector<std::string> words = {KALVINTY_CHART_PROGRAM};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> variables = locale;
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    const std::string out = streams.out.empty() ? (dir / "stdout").string() : streams.out;
    const std::string err = streams.err.empty() ? (dir / "stderr").string() : streams.err;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeEnds[2] = {-1, -1};
    if (streams.piped) {
        EXPECT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], 0);
    } else if (!streams.in.empty()) {
        posix_spawn_file_actions_addopen(&actions, 0, streams.in.c_str(), O_RDONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The program's relative file names are the folder's.
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    fs::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);
    if (streams.piped) {
        // The program reads all of its input before it writes a file, so the pipe is filled
        // here while it reads.
        close(pipeEnds[0]);
        const std::string bytes = ReadFile(streams.in);
        for (std::string_view rest = bytes; !rest.empty() && spawned == 0;) {
            const ssize_t written = write(pipeEnds[1], rest.data(), rest.size());
            if (written <= 0) {
                break;
            }
            rest.remove_prefix(static_cast<std::size_t>(written));
        }
        close(pipeEnds[1]);
    }
    Ran ran;
    int status = 0;
    rusage usage{};
    if (spawned == 0 && wait4(child, &status, 0, &usage) == child && WIFEXITED(status)) {
        ran.status = WEXITSTATUS(status);
        ran.peakKilobytes = usage.ru_maxrss;
    }
    if (streams.out.empty()) {
        ran.out = ReadFile(out);
        fs::remove(out);
    }
    ran.err = ReadFile(err);
    if (streams.err.empty()) {
        fs::remove(err);
    }
    return ran;
}

}  // namespace kalvinty::exporter::test
