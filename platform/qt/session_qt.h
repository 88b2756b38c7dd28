// The end of the session on Linux, turned into the EndSession message of the application's
// main window (message_map.h): the signals by which a desktop's logout, systemd and a
// terminal stop a program (SIGTERM, SIGHUP, SIGINT), and the session manager's request to
// commit data; a signal that the process was started ignoring (nohup) stays ignored. A
// signal handler may do almost nothing, so it only writes a byte into a pipe whose other end
// the event loop watches; the message is sent from there, between events. Once it has been
// sent, every modal window is ended and no message box opens any more, so that the process
// leaves its event loops and ends.
#pragma once

#include <memory>

namespace plat::qt {

// Watches for the end of the session for as long as it lives, from the start-up on, once
// the QApplication exists; its end gives the signals back their previous handling. One at
// a time: a signal handler reaches its pipe only through the process's one variable.
class SessionWatch {
public:
    SessionWatch();
    ~SessionWatch();
    SessionWatch(const SessionWatch&) = delete;
    SessionWatch& operator=(const SessionWatch&) = delete;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Returns whether the session has ended under the watch that lives now: message boxes are
// not shown any more.
bool SessionHasEnded();

}  // namespace plat::qt
