// The words of a batch line, split as a shell would split them, so that a line of a batch
// file reads as the same command line would. Written out here because the libraries at hand
// split otherwise: QProcess::splitCommand knows double quotes only, and POSIX wordexp also
// expands variables and file patterns.
#include <string>
#include <vector>

#include "exporter/request.h"

namespace kalvinty::exporter {

std::variant<std::vector<std::string>, UsageError> SplitBatchLine(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote == '\'') {
            if (c == '\'') {
                quote = 0;
            } else {
                word += c;
            }
            continue;
        }
        if (c == '\\') {
            if (i + 1 == line.size()) {
                return UsageError{"a backslash ends the line"};
            }
            word += line[++i];
            inWord = true;
        } else if (quote == '"') {
            if (c == '"') {
                quote = 0;
            } else {
                word += c;
            }
        } else if (c == '\'' || c == '"') {
            quote = c;
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) {
                words.push_back(std::move(word));
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quote != 0) {
        return UsageError{std::string("unterminated ") + quote + " quote"};
    }
    if (inWord) {
        words.push_back(std::move(word));
    }
    return words;
}

bool IsBlankBatchLine(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    return first == std::string_view::npos || line[first] == '#';
}

}  // namespace kalvinty::exporter
