// The lines of a text, for the tests that read what the program writes.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace kalvinty::exporter::test {

// Returns the lines of the text without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace kalvinty::exporter::test
