// The process start-up: find the application object and let it run; its false answer ends
// the process without a message loop of the application.
#include "platform/app.h"
#include "platform/win32/windows_api.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    plat::Application* app = plat::Application::Instance();
    if (app == nullptr || !app->InitInstance()) {
        return 0;
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
