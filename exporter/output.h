// Writing a result to the file the user named, by the file rules that the birth-data file
// follows too (store/safe_file.h): a regular file is replaced whole or not at all, through
// its links and with its mode, owner and group; a FIFO or a device is written directly; a
// file the user may not write is left alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kalvinty::exporter {

// Returns nothing on success, or the reason the file was not written.
std::optional<std::string> WriteOutputFile(const std::string& path, std::string_view bytes);

}  // namespace kalvinty::exporter
