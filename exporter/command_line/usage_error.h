// What is wrong with the words of a command line or of a batch line: one line of text that
// names it and echoes the value as given ("no such date: 31.2.2001"), for the user to read
// after "kalvinty-chart: ". Bad usage writes nothing and exits with 2.
#pragma once

#include <string>
#include <string_view>

namespace kalvinty::exporter {

struct UsageError {
    std::string message;
};

// Returns the error "<what><value>".
inline UsageError ErrorWithValue(std::string_view what, std::string_view value) {
    std::string message(what);
    message += value;
    return UsageError{std::move(message)};
}

}  // namespace kalvinty::exporter
