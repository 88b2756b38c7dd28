// The formats of kalvinty-chart in one table: each one's name (as --format gives it), the
// extension of its files and whether it is a picture, which only the renderer makes and which
// goes only to a file. The writers of the others are json.h, csv.h, text.h and icalendar.h.
#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>

namespace kalvinty::exporter {

enum class Format { Png, Svg, Pdf, Json, Csv, Text, Ics };

struct FormatEntry {
    Format format;
    std::string_view name;       // as --format names it, in small letters
    std::string_view extension;  // of its files, in small letters
    bool picture;
};

// Every format, at the index of its enumerator.
inline constexpr FormatEntry kFormats[] = {
    {Format::Png, "png", "png", true},  {Format::Svg, "svg", "svg", true},
    {Format::Pdf, "pdf", "pdf", true},  {Format::Json, "json", "json", false},
    {Format::Csv, "csv", "csv", false}, {Format::Text, "text", "txt", false},
    {Format::Ics, "ics", "ics", false},
};

constexpr const FormatEntry& EntryOf(Format format) {
    return kFormats[static_cast<std::size_t>(format)];
}

static_assert(
    [] {
        for (std::size_t i = 0; i < std::size(kFormats); ++i) {
            if (static_cast<std::size_t>(kFormats[i].format) != i) {
                return false;
            }
        }
        return true;
    }(),
    "kFormats is indexed by Format");

constexpr std::string_view FormatName(Format format) {
    return EntryOf(format).name;
}

// Returns whether the format is a picture (PNG, SVG or PDF), which goes only to a file.
constexpr bool IsPicture(Format format) {
    return EntryOf(format).picture;
}

// Returns the format a name gives (png, svg, pdf, json, csv, text or ics, in any case).
std::optional<Format> FormatNamed(std::string_view name);

// Returns the format that the file name's extension names, in any case: a format's own
// extension (.txt for text) or its name.
std::optional<Format> FormatOfFile(std::string_view path);

}  // namespace kalvinty::exporter
