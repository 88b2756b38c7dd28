// The application object: one per process, constructed during static initialisation. The
// backend's start-up (main or wWinMain) finds it and calls InitInstance; a false result
// ends the process instead of entering a message loop of the application.
#pragma once

namespace plat {

class Dialog;

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    virtual bool InitInstance() = 0;

    // Returns the application object, or null before it is constructed.
    static Application* Instance();

    // Asks for the three-dimensional look of dialog controls where the platform has a choice.
    void Enable3dControls();

    void SetMainWindow(Dialog* dialog) { mainWindow_ = dialog; }
    Dialog* MainWindow() const { return mainWindow_; }

private:
    Dialog* mainWindow_ = nullptr;
};

}  // namespace plat
