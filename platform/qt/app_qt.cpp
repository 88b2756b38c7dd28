#include "platform/app.h"

namespace plat {

// Qt's styles draw every control in their own three-dimensional look; there is nothing to
// switch on.
void Application::Enable3dControls() {}

}  // namespace plat
