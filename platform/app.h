// The application object: one per process, constructed during static initialisation. The
// backend's start-up (main or wWinMain) finds it and calls InitInstance; a false result
// ends the process instead of entering a message loop of the application.
#pragma once

#include <string>
#include <string_view>

namespace plat {

class Dialog;

// Writes the text as one line on the process's standard error, after the application's name
// ("name: text"), for what has to be said where no window may open any more. A process
// without a standard error (a Windows program started from its shortcut) writes nothing.
void ReportOnStandardError(std::string_view utf8);

class Application {
public:
    // name is the program's name, which the start-up's messages begin with and by which the
    // window managers of Linux know the program's windows (their class).
    explicit Application(std::string_view name = {});
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    virtual bool InitInstance() = 0;

    // Returns the application object, or null before it is constructed.
    static Application* Instance();

    // Asks for the three-dimensional look of dialog controls where the platform has a choice.
    void Enable3dControls();

    // Names the program's desktop entry (a reverse domain name such as "org.example.App"),
    // by which docks and task bars match the program's windows to its menu entry. Call it
    // before the first window shows.
    void SetDesktopEntry(std::string_view id);

    // Asks the platform to show its own texts (its standard dialogs, the edit fields' menu)
    // in the program's language, an ISO 639-1 code such as "pl", where it has them in that
    // language; otherwise they stay in the platform's own.
    void SetInterfaceLanguage(std::string_view language);

    void SetMainWindow(Dialog* dialog) { mainWindow_ = dialog; }
    Dialog* MainWindow() const { return mainWindow_; }

    std::string_view Name() const { return name_; }

private:
    std::string name_;
    Dialog* mainWindow_ = nullptr;
};

}  // namespace plat
