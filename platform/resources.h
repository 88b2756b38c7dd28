// Strings, icons and system metrics from the platform and the program's resource script.
#pragma once

#include <string>

#include "platform/drawing.h"

namespace plat {

// Returns string resource id in UTF-8, or an empty string when there is none.
std::string LoadResourceString(int id);

// Returns icon resource id at the system's large icon size, or a null icon.
Icon LoadIconResource(int id);

// Returns the system's large icon size (SM_CXICON, SM_CYICON).
Size IconMetrics();

}  // namespace plat
