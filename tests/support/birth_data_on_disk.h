// What "kalvint.txt" holds on this platform's disk: text written in text mode, whose line
// end is CR LF on Windows.
#pragma once

#include <string>
#include <string_view>

#include "store/birth_data.h"

namespace kalvinty::test {

// Returns the text as a file written in text mode holds it.
inline std::string InTextMode(std::string_view text) {
    std::string bytes;
    for (const char c : text) {
#ifdef _WIN32
        if (c == '\n') {
            bytes += '\r';
        }
#endif
        bytes += c;
    }
    return bytes;
}

// Returns the bytes that a save of the data leaves in the file.
inline std::string OnDisk(const BirthData& data) {
    return InTextMode(FormatBirthData(data));
}

}  // namespace kalvinty::test
