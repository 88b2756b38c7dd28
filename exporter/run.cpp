/*
 * Carries out a parsed command: prints help or the version, delivers one result, or runs a batch,
 * and returns the exit code. Deliver is the common path for single requests and batch lines:
 * Produce builds the whole result in memory as a string, and only then is it written to a file or
 * to standard output. A batch takes two passes, one that parses all its lines and collects the
 * requests, and one that delivers them if no line was bad. Problems come back as text, and the
 * callers print them through Complain and choose the exit code.
 */
#include "exporter/run.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "exporter/calendar_export.h"
#include "exporter/critical_list.h"
#include "exporter/output.h"
#include "exporter/text_table.h"
#include "model/calendar.h"
#include "store/safe_file.h"

namespace kalvinty::exporter {

namespace {

void Complain(std::ostream& err, std::string_view message) {
    err << "kalvinty-chart: " << message << '\n';
}

// Returns the critical days of a request in its format; the request's checks leave only the
// formats of lists.
std::variant<std::string, RenderError> ProduceList(const ChartRequest& request,
                                                   const Environment& environment) {
    const CriticalList list = MakeCriticalList(request);
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a Format is added.
    switch (request.format) {
        case Format::Text:
            return CriticalText(list, environment.text);
        case Format::Json:
            return CriticalJson(list);
        case Format::Csv:
            return CriticalCsv(list);
        case Format::Ics:
            return CriticalCalendar(list, environment.text, environment.utcSeconds);
        case Format::Png:
        case Format::Svg:
        case Format::Pdf:
            break;
    }
    return RenderError{"critical days are no picture"};
}

// A critical request branches off before MakeReport, so no chart report is made for it. The Ics
// case below is for requests built by hand, since BuildRequest accepts that format only with
// --critical.
std::variant<std::string, RenderError> Produce(const ChartRequest& request,
                                               const Environment& environment,
                                               PictureRenderer& renderer) {
    if (request.critical) {
        return ProduceList(request, environment);
    }
    const ChartReport report = MakeReport(request);
    switch (request.format) {
        case Format::Json:
            return JsonReport(report);
        case Format::Csv:
            return CsvReport(report);
        case Format::Text:
            return ChartTable(report, environment.text);
        case Format::Png:
        case Format::Svg:
        case Format::Pdf:
            return renderer.Render(report);
        case Format::Ics:
            break;
    }
    return RenderError{"a chart is no calendar"};
}

// Makes the request's result and writes it; returns what went wrong, if anything.
std::optional<std::string> Deliver(const ChartRequest& request, const Environment& environment,
                                   PictureRenderer& renderer, std::ostream& out) {
    // The view points into request.output or at a literal, so it holds as long as the request
    // does.
    const std::string_view where =
        request.output.empty() ? std::string_view("standard output") : request.output;
    auto produced = Produce(request, environment, renderer);
    // A failed rendering returns before any output is opened or written, so an existing file is
    // left as it was.
    if (const auto* error = std::get_if<RenderError>(&produced)) {
        return "cannot draw " + std::string(where) + ": " + error->message;
    }
    const std::string& bytes = std::get<std::string>(produced);
    if (request.output.empty()) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A buffered stream may report a failed write only when flushed. Testing it without the
        // flush could return success for bytes that never arrived.
        out.flush();
        if (!out) {
            return std::string("cannot write to standard output");
        }
        return std::nullopt;
    }
    if (const auto reason = WriteOutputFile(request.output, bytes)) {
        return "cannot write " + request.output + ": " + *reason;
    }
    return std::nullopt;
}

std::string OnLine(int number, std::string_view message) {
    return "line " + std::to_string(number) + ": " + std::string(message);
}

// Checks every line first and writes nothing unless all of them are good; then writes each
// result, going on past one that cannot be written.
int RunBatchFile(const RunBatch& batch, const RequestContext& context,
                 const Environment& environment, PictureRenderer& renderer, Console console) {
    // The stream is declared outside the branch because in may point to it until the last line is
    // read.
    std::ifstream file;
    std::istream* in = &console.in;
    if (batch.path != "-") {
        file.open(batch.path, std::ios::binary);
        if (!file) {
            Complain(console.err,
                     "cannot read " + batch.path + ": " + std::generic_category().message(errno));
            return kExitBadUsage;
        }
        in = &file;
    }
    // Each request keeps its line number, so a failure in the second pass can still be reported by
    // line.
    std::vector<std::pair<int, ChartRequest>> requests;
    // By resolved path: "dup.png", "./dup.png" and a link to it are one output.
    std::map<std::string, int> lineOfOutput;
    // Errors set this flag instead of returning, so one run reports every bad line.
    bool bad = false;
    BatchReader reader(context);
    std::string line;
    for (int number = 1; std::getline(*in, line); ++number) {
        if (IsBlankBatchLine(line)) {
            continue;
        }
        auto parsed = reader.Read(line);
        if (const auto* error = std::get_if<UsageError>(&parsed)) {
            Complain(console.err, OnLine(number, error->message));
            bad = true;
            continue;
        }
        auto& request = std::get<ChartRequest>(parsed);
        const auto [earlier, fresh] =
            lineOfOutput.emplace(files::ResolvedPath(request.output), number);
        if (!fresh) {
            Complain(console.err, OnLine(number, request.output + " is written by line " +
                                                     std::to_string(earlier->second)));
            bad = true;
            continue;
        }
        // The move must come last, because the path and the message above still need
        // request.output.
        requests.emplace_back(number, std::move(request));
    }
    // The end of the input sets eof and fail but not bad, so this catches real read errors.
    // Without it, a batch cut short would be run as if it were complete.
    if (in->bad()) {
        Complain(console.err,
                 "cannot read " + batch.path + ": " + std::generic_category().message(errno));
        return kExitBadUsage;
    }
    if (bad) {
        return kExitBadUsage;
    }
    // One failure fixes the exit code for the whole batch, and later successes do not reset it. A
    // batch with no requests returns success.
    int status = kExitSuccess;
    for (const auto& [number, request] : requests) {
        if (const auto problem = Deliver(request, environment, renderer, console.out)) {
            Complain(console.err, OnLine(number, *problem));
            status = kExitOutputFailed;
        }
    }
    return status;
}

}  // namespace

int RunCommand(std::span<const std::string> args, const Environment& environment,
               PictureRenderer& renderer, Console console) {
    // The renderer is captured by reference and asked for the dialog's size only when a request
    // says --size dialog, so other requests do not cause that call.
    const RequestContext context{environment.today,
                                 [&renderer] { return renderer.DialogChartSize(); }};
    const Command command = ParseCommandLine(args, context);
    if (const auto* error = std::get_if<UsageError>(&command)) {
        Complain(console.err, error->message);
        return kExitBadUsage;
    }
    if (std::holds_alternative<ShowHelp>(command) || std::holds_alternative<ShowVersion>(command)) {
        console.out << (std::holds_alternative<ShowHelp>(command) ? HelpText() : VersionText());
        console.out.flush();
        // The stream's state after the flush decides the exit code, so help lost to a closed or
        // full output counts as failed output.
        return console.out ? kExitSuccess : kExitOutputFailed;
    }
    if (const auto* batch = std::get_if<RunBatch>(&command)) {
        return RunBatchFile(*batch, context, environment, renderer, console);
    }
    // The other four alternatives of Command have returned above, so std::get cannot throw here.
    if (const auto problem =
            Deliver(std::get<ChartRequest>(command), environment, renderer, console.out)) {
        Complain(console.err, *problem);
        return kExitOutputFailed;
    }
    return kExitSuccess;
}

// Date, time and locale are taken once, so all lines of a batch share one default date and one
// time stamp, even if it runs past midnight.
Environment CurrentEnvironment() {
    // A system that cannot tell the local date still gets a chart, for 1 January 2000.
    const CalendarDate today = LocalToday().value_or(CalendarDate{1, 1, 2000});
    return {today, static_cast<std::int64_t>(std::time(nullptr)), TextLocaleOf(std::getenv)};
}

}  // namespace kalvinty::exporter
