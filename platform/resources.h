// Strings, icons and system metrics from the platform and the program's resource script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/drawing.h"

namespace plat {

// The program's resource script as the program carries it: the script's file name, which
// messages about it give, and a reader of the files it names (the script itself, the
// headers it includes, its icons) by the names it gives them, which returns nothing for a
// file the program does not carry.
//
// A program may also carry pictures of an icon file as pixels. Each reader gives picture
// number `picture` (from 0) of the icon file `file` as pixels 0xAARRGGBB with straight
// alpha, a square row by row from the top, living for the whole process, and an empty span
// past the last picture. iconPixels gives the file's own pictures, in the file's order; for
// an icon carried only as a file the platform decodes the file itself. largeIconPixels gives
// the same drawing at sizes above the file's, which screens scaled up show in place of a
// picture stretched; windowIconPixels the icon that the desktop shows for the program's
// windows (on its panels and task bars), where that differs from the file's.
struct ResourceScript {
    using IconPixels = std::span<const std::uint32_t> (*)(std::string_view file,
                                                          std::size_t picture);

    std::string_view name;
    std::optional<std::string_view> (*file)(std::string_view name) = nullptr;
    IconPixels iconPixels = nullptr;
    IconPixels largeIconPixels = nullptr;
    IconPixels windowIconPixels = nullptr;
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

// Returns icon resource id, or a null icon. Drawn, it shows at the system's large icon size;
// as a window's icon, it is what the desktop shows for the window. Backend.
Icon LoadIconResource(int id);

// Returns the system's large icon size (SM_CXICON, SM_CYICON). Backend.
Size IconMetrics();

}  // namespace plat
