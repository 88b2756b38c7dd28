// The resource files built into the Qt program, so that it reads its dialogs, strings and
// icon from the same script that windres compiles for Windows, wherever it is started.
#pragma once

#include <optional>
#include <string_view>

namespace kalvinty::res {

// Returns the contents of the embedded file name ("kalvinty.rc", "resource.h" or
// "kalvinty.ico"), or nothing for any other name. The bytes live for the whole process.
std::optional<std::string_view> EmbeddedFile(std::string_view name);

}  // namespace kalvinty::res
