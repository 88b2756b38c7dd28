// Writing a result whole or not at all: the bytes go to a new file beside the target,
// which then replaces the target in one rename. A failure on the way leaves the target as it
// was, so a chart that could not be written never leaves a truncated file behind.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kalvinty::exporter {

// Returns nothing on success, or the reason the file could not be written.
std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace kalvinty::exporter
