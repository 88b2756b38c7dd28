// The resource files that the program carries as bytes, for a platform that reads its
// dialogs, strings and icons from the resource script at run time: the Qt build does, from
// the same script that windres compiles for Windows, wherever it is started. The Windows
// build has them compiled into its resources and carries none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kalvinty::res {

// The resource script's name among the files, which messages about it give.
inline constexpr std::string_view kScriptName = "kalvinty.rc";

// Returns the contents of the embedded file name ("kalvinty.rc", "resource.h",
// "kalvinty.ico", "platform_strings.h": the script names them relative to itself, and they
// are embedded by their base names), or nothing for any other name. The bytes live for the
// whole process.
std::optional<std::string_view> EmbeddedFile(std::string_view name);

// Returns picture number `picture` (from 0, in the file's order) of the embedded icon file
// `file` as pixels 0xAARRGGBB with straight alpha, a square row by row from the top, drawn
// from the icon's art when the program was built, so that showing the icon takes no image
// decoder; empty past the last picture and for any other file, and in the Windows build,
// whose icon is compiled into its resources. The pixels live for the whole process.
std::span<const std::uint32_t> EmbeddedIconPixels(std::string_view file, std::size_t picture);

// Likewise, the icon's drawing at the sizes above the file's that screens scaled by 1.25 to
// 3 show in place of its 32-pixel picture (48, 64 and 96 pixels, smallest first)...
std::span<const std::uint32_t> EmbeddedLargeIconPixels(std::string_view file, std::size_t picture);

// ...and the icon that the desktop shows for the program's windows on its panels and task
// bars, outlined so that it reads on dark panels (16, 32, 48 and 64 pixels).
std::span<const std::uint32_t> EmbeddedWindowIconPixels(std::string_view file, std::size_t picture);

}  // namespace kalvinty::res
