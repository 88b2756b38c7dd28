#include "platform/app.h"

namespace plat {

// Dialog controls of Windows are three-dimensional without being asked.
void Application::Enable3dControls() {}

}  // namespace plat
