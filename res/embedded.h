// The resource files that the program carries as bytes, for a platform that reads its
// dialogs, strings and icons from the resource script at run time: the Qt build does, from
// the same script that windres compiles for Windows, wherever it is started. The Windows
// build has them compiled into its resources and carries none.
#pragma once

#include <optional>
#include <string_view>

namespace kalvinty::res {

// The resource script's name among the files, which messages about it give.
inline constexpr std::string_view kScriptName = "kalvinty.rc";

// Returns the contents of the embedded file name ("kalvinty.rc", "resource.h",
// "kalvinty.ico", "platform_strings.h": the script names them relative to itself, and they
// are embedded by their base names), or nothing for any other name. The bytes live for the
// whole process.
std::optional<std::string_view> EmbeddedFile(std::string_view name);

}  // namespace kalvinty::res
