// The kalvinty-chart command: reads the request (or a batch of them), makes each result and
// writes it, and tells the user in one line per problem what went wrong.
//
// Nothing is written until every request has been checked, so bad usage or input never
// leaves a file behind; each file is then written by the rules of exporter/output.h.
// Pictures are made by a PictureRenderer, the only part that paints, so everything else runs
// without a GUI.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <variant>

#include "exporter/report.h"
#include "exporter/request.h"
#include "exporter/text_locale.h"

namespace kalvinty::exporter {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitOutputFailed = 1;
inline constexpr int kExitBadUsage = 2;

struct RenderError {
    std::string message;
};

class PictureRenderer {
public:
    virtual ~PictureRenderer() = default;
    // Returns the file's bytes for the report's picture format (PNG, SVG or PDF).
    virtual std::variant<std::string, RenderError> Render(const ChartReport& report) = 0;
    // Returns the frame of the dialog's chart as the pictures' toolkit lays the dialog out
    // (--size dialog), or nothing when it cannot.
    virtual std::optional<ChartSize> DialogChartSize() = 0;

protected:
    PictureRenderer() = default;
    PictureRenderer(const PictureRenderer&) = default;
    PictureRenderer& operator=(const PictureRenderer&) = default;
};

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
};

// Runs the command for the arguments (without the program's name); returns the exit code.
int RunCommand(std::span<const std::string> args, const Environment& environment,
               PictureRenderer& renderer, Console console);

// The environment of this process: today's date in local time, the time, and the locale
// that its variables name.
Environment CurrentEnvironment();

}  // namespace kalvinty::exporter
