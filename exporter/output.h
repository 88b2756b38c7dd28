// Writing a result to the file the user named, by the file rules that the birth-data file
// follows too (store/safe_file.h): a regular file is replaced whole or not at all, through
// its links and with its mode, owner and group; a FIFO or a device is written directly; a
// file the user may not write is left alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "exporter/messages/catalogue.h"

namespace kalvinty::exporter {

// Returns nothing on success, or the reason the file was not written.
std::optional<Message> WriteOutputFile(const std::string& path, std::string_view bytes);

// The outputs of a batch, so that no two lines write one file: not one name in two
// spellings ("a.png", "./a.png", "sub/../a.png", a link to it), nor, for a file that is
// there already, two of its names (hard links). Each output is held as one 64-bit key and
// its line, whatever the length of its name: a file that is there by its device and inode,
// exactly for the files of one device; a new one by a hash of its resolved path, which two
// paths share by chance once in 2^64 pairs.
class OutputRegister {
public:
    // Returns the line that already writes the file that path names; otherwise records that
    // line writes it and returns nothing.
    std::optional<int> Claim(const std::string& path, int line);

private:
    std::unordered_map<std::uint64_t, int> byFile_;
    std::unordered_map<std::uint64_t, int> byPath_;
};

}  // namespace kalvinty::exporter
