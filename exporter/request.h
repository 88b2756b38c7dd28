// One chart request of kalvinty-chart, read from the command line or from a line of a batch
// file, and checked completely before anything is drawn or written: a request that parses
// is one the chart can be made for, so an error never leaves half a result behind.
//
// Every error is one line that names what is wrong and echoes the value as given
// ("no such date: 31.2.2001").
//
// The options are read by QCommandLineParser (request.cpp), on the command line and on
// batch lines alike; the values are checked by the project's own rules (values.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/calendar.h"

namespace kalvinty::exporter {

enum class Layout { Screen, Page };
enum class Format { Png, Svg, Pdf, Json, Csv, Text, Ics };

// Bounds that keep every coordinate product and every image allocation small.
inline constexpr std::int32_t kMaxChartSide = 20000;
inline constexpr std::int32_t kMaxDpi = 2400;
inline constexpr std::int64_t kMaxImagePixels = 100'000'000;
// A name longer than any printed header line can show, and short enough that no picture of
// it costs more than a plain one.
inline constexpr std::size_t kMaxNameCharacters = 4096;

// The longest span of --from and --to: --to at most this many days after --from, 100 years
// of 365.25 days.
inline constexpr std::int32_t kMaxSpanDays = 36525;

// The longest line of a batch, in bytes without its line end: far more than any request
// takes, and what an input without line ends (a device, a stray binary file) is read up to
// before it is refused.
inline constexpr std::size_t kMaxBatchLineBytes = 64 * 1024;
static_assert(kMaxBatchLineBytes % 1024 == 0, "--help and the refusal give it in KiB");

// The days that --critical lists when --from and --to give them instead of the window.
struct DaySpan {
    CalendarDate from;
    CalendarDate to;
};

// The second person of --compare.
struct SecondPerson {
    CalendarDate birth;
    std::int32_t hour = 0;
};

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
    std::string output;           // empty: standard output (not for pictures)
    bool critical = false;        // the critical days instead of the chart
    std::optional<DaySpan> span;  // the days of a critical list; nothing: the chart's window
    std::optional<SecondPerson> compare;
};

struct UsageError {
    std::string message;
};
struct ShowHelp {};
struct ShowVersion {};
struct RunBatch {
    std::string path;  // "-" reads standard input
};

using Command = std::variant<ChartRequest, RunBatch, ShowHelp, ShowVersion, UsageError>;
using BatchLine = std::variant<ChartRequest, UsageError>;

// The W and H of a screen chart's frame.
struct ChartSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// What a request's defaults depend on beyond its options.
struct RequestContext {
    CalendarDate today;  // the default target date
    // Returns the frame of the dialog's own chart, as the dialog lays it out on this
    // machine, for --size dialog; nothing when it cannot be known. Called only for a
    // request that names it.
    std::function<std::optional<ChartSize>()> dialogChart;
};

// Reads the program's arguments (without the program's name). The target date defaults to
// today.
Command ParseCommandLine(std::span<const std::string> args, const RequestContext& context);

class OptionScanner;

// Reads the lines of one batch, each as ParseBatchLine does, with one option parser for all
// of them.
class BatchReader {
public:
    explicit BatchReader(RequestContext context);
    ~BatchReader();
    BatchReader(const BatchReader&) = delete;
    BatchReader& operator=(const BatchReader&) = delete;

    BatchLine Read(std::string_view line);

private:
    RequestContext context_;
    std::unique_ptr<OptionScanner> scanner_;
};

// Reads one line of a batch: the same options, which must name an output file.
BatchLine ParseBatchLine(std::string_view line, const RequestContext& context);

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

// The text of --version: the program's name and the project's version, one line.
std::string_view VersionText();

}  // namespace kalvinty::exporter
