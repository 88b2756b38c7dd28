// Strings, icons and system metrics from the platform and the program's resource script.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/drawing.h"

namespace plat {

// The program's resource script as the program carries it: the script's file name, which
// messages about it give, and a reader of the files it names (the script itself, the
// headers it includes, its icons) by the names it gives them, which returns nothing for a
// file the program does not carry.
struct ResourceScript {
    std::string_view name;
    std::optional<std::string_view> (*file)(std::string_view name) = nullptr;
};

// Hands the platform the program's resources, before the first dialog, string or icon is
// loaded. A platform that builds its dialogs from the script at run time (Qt) reads them
// from here; Windows reads the resources compiled into the program instead. Handing the same
// script again changes nothing.
void UseResourceScript(const ResourceScript& script);  // backend

// Returns string resource id in UTF-8, or an empty string when there is none. Backend.
std::string LoadResourceString(int id);

// Returns the platform's own text with the id (platform/platform_strings.h): the program's,
// from its string table, or the platform's English text where the program has none.
std::string PlatformText(int id);

// Returns icon resource id at the system's large icon size, or a null icon. Backend.
Icon LoadIconResource(int id);

// Returns the system's large icon size (SM_CXICON, SM_CYICON). Backend.
Size IconMetrics();

}  // namespace plat
