// One chart request of kalvinty-chart, read from the command line or from a line of a batch
// file, and checked completely before anything is drawn or written: a request that parses
// is one the chart can be made for, so an error never leaves half a result behind.
//
// Every error is one line that names what is wrong and echoes the value as given
// ("no such date: 31.2.2001").
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kalvinty::exporter {

struct CalendarDate {
    std::int32_t day = 0;
    std::int32_t month = 0;
    std::int32_t year = 0;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

enum class Layout { Screen, Page };
enum class Format { Png, Svg, Pdf, Json, Csv };

// Bounds that keep every coordinate product and every image allocation small.
inline constexpr std::int32_t kMaxChartSide = 20000;
inline constexpr std::int32_t kMaxDpi = 2400;
inline constexpr std::int64_t kMaxImagePixels = 100'000'000;

struct ChartRequest {
    CalendarDate birth;
    std::int32_t hour = 0;
    CalendarDate target;
    std::string name;
    Layout layout = Layout::Screen;
    std::int32_t width = 620;  // the screen frame's W and H
    std::int32_t height = 230;
    std::int32_t dpi = 600;  // the page's resolution
    Format format = Format::Json;
    std::string output;  // empty: standard output (JSON and CSV only)
};

struct UsageError {
    std::string message;
};
struct ShowHelp {};
struct RunBatch {
    std::string path;  // "-" reads standard input
};

using Command = std::variant<ChartRequest, RunBatch, ShowHelp, UsageError>;
using BatchLine = std::variant<ChartRequest, UsageError>;

// Reads the program's arguments (without the program's name). The target date defaults to
// today.
Command ParseCommandLine(std::span<const std::string> args, CalendarDate today);

// Reads one line of a batch: the same options, which must name an output file.
BatchLine ParseBatchLine(std::string_view line, CalendarDate today);

// Splits a batch line into arguments as a shell would: blanks separate, '...' and "..."
// group, and a backslash outside single quotes takes the next character as it is. An
// unterminated quote or a backslash at the end is an error.
std::variant<std::vector<std::string>, UsageError> SplitBatchLine(std::string_view line);

// Returns whether a batch line carries no request: blank, or a comment starting with '#'.
bool IsBlankBatchLine(std::string_view line);

// The picture's size in pixels: W x (H + 36) on the screen; on the page the content's
// bounding box at the resolution, W + 2L by 8 units. Used for PNG and SVG.
struct CanvasSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};
CanvasSize PictureCanvas(const ChartRequest& request);

std::string_view FormatName(Format format);
std::string_view LayoutName(Layout layout);

// The text of --help.
std::string_view HelpText();

}  // namespace kalvinty::exporter
