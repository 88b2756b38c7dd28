// The kalvinty-chart command: reads the request (or a batch of them) with the command line
// (command_line/), makes each one's report (reports/) and its file in its format (formats/,
// or the picture renderer), writes it, and tells the user in one line per problem what went
// wrong, in the locale's language (exporter/messages/); a usage error is followed by a line
// that points to --help. A picture goes to standard output too, unless that is a terminal.
//
// Nothing is written until every request has been checked, so bad usage or input never
// leaves a file behind; each file is then written by the rules of exporter/output.h.
// Pictures are made by a PictureRenderer (render/picture_renderer.h), the only part that
// paints, so everything else runs without a GUI.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <variant>

#include "exporter/command_line/request.h"
#include "exporter/messages/locale.h"
#include "exporter/render/picture_renderer.h"
#include "exporter/reports/chart_report.h"
#include "exporter/reports/critical_list.h"
#include "model/calendar.h"

namespace kalvinty::exporter {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitOutputFailed = 1;
inline constexpr int kExitBadUsage = 2;

struct Console {
    std::istream& in;  // a batch read from "-"
    std::ostream& out;
    std::ostream& err;
};

// What the results depend on beyond the arguments.
struct Environment {
    CalendarDate today;           // the default target date
    std::int64_t utcSeconds = 0;  // now, for the time stamps of calendar files
    TextLocale text;              // the language and charset of the texts a person reads
    bool terminalOutput = false;  // standard output is a terminal, which takes no picture
    int processors = 1;           // the processors it may run on: a batch's default --jobs
};

// Returns the chart that a request asks for, and the list of critical days that a request
// with --critical asks for; the request's dates exist.
ChartReport ReportOf(const ChartRequest& request);
CriticalList CriticalListOf(const ChartRequest& request);

// Runs the command for the arguments (without the program's name); returns the exit code.
int RunCommand(std::span<const std::string> args, const Environment& environment,
               PictureRenderer& renderer, Console console);

// The environment of this process: today's date in local time, the time, the locale that
// its variables name, whether its standard output is a terminal, and the processors it may
// run on.
Environment CurrentEnvironment();

}  // namespace kalvinty::exporter
