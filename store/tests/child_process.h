// Runs a check in a child process, as "nobody" when asked and the tests run as root (root
// reads and writes regardless of permissions), under an alarm, so that a check that hangs
// (an open that waits for a FIFO's writer, say) fails within seconds instead of holding the
// test until its timeout. POSIX only.
#pragma once

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace kalvinty::test {

// The user and the group "nobody" and "nogroup" of Debian.
inline constexpr uid_t kNobody = 65534;

enum class As { ThisUser, Nobody };

// What RunInChild returns besides the check's own 0 (held) and 1 (did not hold).
inline constexpr int kNoPrivilegesDropped = 2;
inline constexpr int kChildHung = -2;
inline constexpr int kChildDied = -1;

// Drops this process's privileges to "nobody" when it runs as root. Returns whether it now
// runs without root's rights.
inline bool BecomeNobody() {
    return geteuid() != 0 ||
           (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0);
}

// Runs check in a child process as the given user, ended by an alarm after seconds.
// Returns 0 when it held, 1 when it did not, or one of the values above.
inline int RunInChild(const std::function<bool()>& check, As as, unsigned seconds = 20) {
    const pid_t child = fork();
    if (child == 0) {
        alarm(seconds);
        if (as == As::Nobody && !BecomeNobody()) {
            _exit(kNoPrivilegesDropped);
        }
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        return kChildDied;
    }
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
        return kChildHung;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : kChildDied;
}

// Returns by how many kilobytes the process's peak resident memory grew while run ran.
inline long PeakMemoryGrowthKilobytes(const std::function<void()>& run) {
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    run();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    return after.ru_maxrss - before.ru_maxrss;
}

}  // namespace kalvinty::test
