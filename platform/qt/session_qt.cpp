// The end of the session on Linux: a self-pipe for the stop signals and the session
// manager's request, both ending in one place (EndSession).
#include "platform/qt/session_qt.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QObject>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QWidget>

#include "platform/app.h"
#include "platform/dialog.h"
#include "platform/message_map.h"
#include "platform/qt/dialog_impl_qt.h"

namespace plat::qt {

namespace {

constexpr std::array<int, 3> kStopSignals = {SIGTERM, SIGHUP, SIGINT};

// The process's one session watch: the pipe's end that the signal handler writes into,
// which is all a handler can reach, and whether the session has ended under the watch.
volatile sig_atomic_t signalPipe = -1;
bool sessionEnded = false;

void OnStopSignal(int) {
    const int saved = errno;
    const char byte = 0;
    // A full pipe holds a wake-up already; a handler may do nothing more.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe, &byte, 1);
    errno = saved;
}

// Ends every modal window that is shown: the program's dialogs as Cancel ends them, the
// others (message boxes, the print dialog) as their own Cancel does.
void EndModalWindows() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (dialog == nullptr || !dialog->isVisible()) {
            continue;
        }
        if (DialogImpl* running = DialogImpl::OfWindow(dialog)) {
            running->End(kIdCancel);
        } else {
            dialog->done(QDialog::Rejected);
        }
    }
}

// Tells the main window, while it runs, that the session is ending, once, and ends the
// modal windows that are left.
void EndSession() {
    if (std::exchange(sessionEnded, true)) {
        return;
    }
    const Application* app = Application::Instance();
    Dialog* main = app != nullptr ? app->MainWindow() : nullptr;
    if (main != nullptr && DialogImpl::WindowOf(main) != nullptr) {
        MessageResult unused;
        main->Dispatch(Message{MessageKind::EndSession, 0}, unused);
    }
    EndModalWindows();
}

}  // namespace

struct SessionWatch::State {
    std::array<int, 2> pipe{-1, -1};
    std::array<struct sigaction, kStopSignals.size()> previous{};
    std::array<bool, kStopSignals.size()> caught{};
    std::unique_ptr<QSocketNotifier> notifier;
};

SessionWatch::SessionWatch() : state_(std::make_unique<State>()) {
    sessionEnded = false;
    // Without a pipe the signals keep their default, which ends the process unsaved.
    if (::pipe2(state_->pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        state_->pipe = {-1, -1};
        return;
    }
    signalPipe = state_->pipe[1];
    const int readEnd = state_->pipe[0];
    state_->notifier = std::make_unique<QSocketNotifier>(readEnd, QSocketNotifier::Read);
    QObject::connect(state_->notifier.get(), &QSocketNotifier::activated, [readEnd] {
        char bytes[16];
        while (::read(readEnd, bytes, sizeof bytes) > 0) {
        }
        EndSession();
    });
#if QT_CONFIG(sessionmanager)
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, state_->notifier.get(),
                     [](QSessionManager&) { EndSession(); });
#endif

    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        // A signal that the starter chose to ignore (nohup, a shell's background job) stays
        // ignored.
        struct sigaction& previous = state_->previous[i];
        state_->caught[i] = ::sigaction(kStopSignals[i], nullptr, &previous) == 0 &&
                            previous.sa_handler != SIG_IGN &&
                            ::sigaction(kStopSignals[i], &action, nullptr) == 0;
    }
}

SessionWatch::~SessionWatch() {
    if (state_->pipe[0] < 0) {
        return;
    }
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        if (state_->caught[i]) {
            ::sigaction(kStopSignals[i], &state_->previous[i], nullptr);
        }
    }
    state_->notifier.reset();
    signalPipe = -1;
    ::close(state_->pipe[0]);
    ::close(state_->pipe[1]);
    sessionEnded = false;
}

bool SessionHasEnded() {
    return sessionEnded;
}

}  // namespace plat::qt
