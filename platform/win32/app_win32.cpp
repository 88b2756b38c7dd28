#include "platform/app.h"

namespace plat {

// Dialog controls of Windows are three-dimensional without being asked.
void Application::Enable3dControls() {}

// Windows matches a window to its shortcut by the program's file.
void Application::SetDesktopEntry(std::string_view) {}

// Windows' standard dialogs speak the language of the system, whatever a program asks.
void Application::SetInterfaceLanguage(std::string_view) {}

}  // namespace plat
