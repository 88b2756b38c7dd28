#include "exporter/formats/format.h"

#include <algorithm>
#include <string>

namespace kalvinty::exporter {

namespace {

// Returns the text with the ASCII capitals made small, as names of formats are compared.
std::string Lowercase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

}  // namespace

std::optional<Format> FormatNamed(std::string_view name) {
    const std::string lower = Lowercase(name);
    for (const FormatEntry& entry : kFormats) {
        if (lower == entry.name) {
            return entry.format;
        }
    }
    return std::nullopt;
}

std::optional<Format> FormatOfFile(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = file.find_last_of('.');
    if (dot == std::string_view::npos || dot == 0) {
        return std::nullopt;
    }
    const std::string extension = Lowercase(file.substr(dot + 1));
    for (const FormatEntry& entry : kFormats) {
        if (extension == entry.extension) {
            return entry.format;
        }
    }
    // The format's own name serves as well (.text).
    return FormatNamed(extension);
}

}  // namespace kalvinty::exporter
