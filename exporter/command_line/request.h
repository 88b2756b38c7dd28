// One request of kalvinty-chart, read from the options of the command line or of a batch
// line, and checked completely before anything is drawn or written: a request that parses
// is one the chart can be made for, so an error never leaves half a result behind. Every
// error is one line that names what is wrong and echoes the value as given (usage_error.h).
//
// The words are scanned by command_line/options.h and the values checked by values.h; here
// they become a request, with the defaults and the limits below, and the checks of how the
// options combine. What a request's report holds is exporter/reports/'s business.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "exporter/command_line/options.h"
#include "exporter/command_line/usage_error.h"
#include "exporter/formats/format.h"
#include "exporter/reports/critical_list.h"
#include "exporter/reports/layout.h"
#include "exporter/reports/person.h"
#include "model/calendar.h"

namespace kalvinty::exporter {

// Bounds that keep every coordinate product and every image allocation small.
inline constexpr std::int32_t kMaxChartSide = 20000;
inline constexpr std::int32_t kMaxDpi = 2400;
inline constexpr std::int64_t kMaxImagePixels = 100'000'000;

// The most workers a batch may have (--jobs).
inline constexpr std::int32_t kMaxJobs = 256;

// The birth hours the form takes.
inline constexpr std::int32_t kLastHour = 24;

// The longest span of --from and --to: --to at most this many days after --from, 100 years
// of 365.25 days.
inline constexpr std::int32_t kMaxSpanYears = 100;
inline constexpr std::int32_t kMaxSpanDays = kMaxSpanYears * 36525 / 100;

// The screen frame and the printer's resolution that a request gets unless it names others.
inline constexpr ChartSize kDefaultChartSize{620, 230};
inline constexpr std::int32_t kDefaultDpi = 600;

struct ChartRequest {
    Person person;
    CalendarDate target;
    ChartLayout layout = ScreenLayout(kDefaultChartSize);
    Format format = Format::Json;
    std::string output;            // empty: standard output
    bool critical = false;         // the critical days instead of the chart
    std::optional<DaySpan> span;   // the days of a critical list; nothing: the chart's window
    std::optional<Birth> compare;  // the second person of --compare
};

struct ShowHelp {};
struct ShowVersion {};
struct RunBatch {
    std::string path;         // "-" reads standard input
    std::optional<int> jobs;  // how many lines are made at once; nothing: one per processor
};

using Command = std::variant<ChartRequest, RunBatch, ShowHelp, ShowVersion, UsageError>;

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

// Turns scanned options into a request, checking each value and how they combine; the
// command line's and a batch line's alike.
std::variant<ChartRequest, UsageError> RequestOf(const Arguments& args,
                                                 const RequestContext& context);

}  // namespace kalvinty::exporter
