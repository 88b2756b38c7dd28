// The process start-up on Qt: the application object was constructed during static
// initialisation; its initialisation runs the program, and a false result ends the process
// instead of entering the application's message loop. The end of the session is watched
// meanwhile (session_qt.h).
#include <cstdio>
#include <string>

#include <QApplication>

#include "platform/app.h"
#include "platform/qt/resources_qt.h"
#include "platform/qt/session_qt.h"

int main() {
    plat::Application* app = plat::Application::Instance();
    if (app == nullptr) {
        std::fputs("no application object\n", stderr);
        return 1;
    }
    // The program reads no command line, so Qt sees only the program's name, which names
    // its windows' class on X11.
    std::string name(app->Name());
    char* argv[] = {name.data(), nullptr};
    int argc = 1;
    QApplication application(argc, argv);

    // Every dialog is built from the resource script: a script that does not parse is
    // reported before anything shows.
    try {
        plat::qt::ParsedScript();
    } catch (const plat::rc::ParseError& error) {
        // The message names the file and the line.
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.what());
        return 1;
    }

    // From here on the end of the session reaches the program's main window.
    const plat::qt::SessionWatch session;
    if (!app->InitInstance()) {
        return 0;
    }
    return QApplication::exec();
}
