#include "exporter/run.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <utility>
#include <vector>

#include "exporter/batch_input.h"
#include "exporter/command_line/batch_line.h"
#include "exporter/command_line/help.h"
#include "exporter/command_line/request.h"
#include "exporter/formats/csv.h"
#include "exporter/formats/icalendar.h"
#include "exporter/formats/json.h"
#include "exporter/formats/text.h"
#include "exporter/output.h"
#include "exporter/reports/chart_report.h"
#include "exporter/reports/critical_list.h"

namespace kalvinty::exporter {

namespace {

constexpr std::string_view kCannotWriteStandardOutput = "cannot write to standard output";

void Complain(std::ostream& err, std::string_view message) {
    err << "kalvinty-chart: " << message << '\n';
}

// Returns the critical days of a request in its format; the request's checks leave only the
// formats of lists.
std::variant<std::string, RenderError> ProduceList(const ChartRequest& request,
                                                   const Environment& environment) {
    const CriticalList list = CriticalListOf(request);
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

std::variant<std::string, RenderError> Produce(const ChartRequest& request,
                                               const Environment& environment,
                                               PictureRenderer& renderer) {
    if (request.critical) {
        return ProduceList(request, environment);
    }
    const ChartReport report = ReportOf(request);
    switch (request.format) {
        case Format::Json:
            return ChartJson(report);
        case Format::Csv:
            return ChartCsv(report);
        case Format::Text:
            return ChartTable(report, environment.text);
        case Format::Png:
        case Format::Svg:
        case Format::Pdf:
            return renderer.Render(report, request.format);
        case Format::Ics:
            break;
    }
    return RenderError{"a chart is no calendar"};
}

// Makes the request's result and writes it; returns what went wrong, if anything.
std::optional<std::string> Deliver(const ChartRequest& request, const Environment& environment,
                                   PictureRenderer& renderer, std::ostream& out) {
    const std::string_view where =
        request.output.empty() ? std::string_view("standard output") : request.output;
    auto produced = Produce(request, environment, renderer);
    if (const auto* error = std::get_if<RenderError>(&produced)) {
        return "cannot draw " + std::string(where) + ": " + error->message;
    }
    const std::string& bytes = std::get<std::string>(produced);
    if (request.output.empty()) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            return std::string(kCannotWriteStandardOutput);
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

// Returns the refusal of a line longer than a batch line may be.
std::string LineTooLong() {
    return "longer than " + std::to_string(kMaxBatchLineBytes / 1024) + " KiB (" +
           std::to_string(kMaxBatchLineBytes) + " bytes), the most a batch line may hold";
}

// Reads and checks every line of a batch, and names each line that is bad, a line that
// writes the file of an earlier one among them. Returns the number of lines when all are
// good; nothing when one is not, or the input cannot be read.
std::optional<int> CheckBatch(BatchInput& input, BatchReader& reader, std::ostream& err) {
    OutputRegister outputs;
    bool bad = false;
    int lines = 0;
    std::string_view line;
    for (BatchInput::Got got; (got = input.Next(line)) != BatchInput::Got::End;) {
        ++lines;
        if (got == BatchInput::Got::TooLong) {
            Complain(err, OnLine(lines, LineTooLong()));
            return std::nullopt;
        }
        if (got == BatchInput::Got::Failed) {
            Complain(err, input.Problem());
            return std::nullopt;
        }
        if (IsBlankBatchLine(line)) {
            continue;
        }
        auto parsed = reader.Read(line);
        std::optional<std::string> problem;
        if (const auto* error = std::get_if<UsageError>(&parsed)) {
            problem = error->message;
        } else if (const std::string& output = std::get<ChartRequest>(parsed).output;
                   const auto earlier = outputs.Claim(output, lines)) {
            problem = output + " is written by line " + std::to_string(*earlier);
        }
        if (problem) {
            Complain(err, OnLine(lines, *problem));
            bad = true;
            input.StopCopying();
        }
    }
    return bad ? std::nullopt : std::optional<int>(lines);
}

// Reads the checked lines of a batch again and writes each result, going on past one that
// cannot be written.
int WriteBatch(BatchInput& input, int lines, BatchReader& reader, const RunBatch& batch,
               const Environment& environment, PictureRenderer& renderer, Console console) {
    int status = kExitSuccess;
    std::string_view line;
    for (int number = 1; number <= lines; ++number) {
        if (input.Next(line) != BatchInput::Got::Line) {
            // Only a regular file that changed since its lines were checked ends early.
            Complain(console.err,
                     input.Problem().empty()
                         ? OnLine(number, batch.path + " changed since its lines were checked")
                         : input.Problem());
            return kExitOutputFailed;
        }
        if (IsBlankBatchLine(line)) {
            continue;
        }
        auto parsed = reader.Read(line);
        const std::optional<std::string> problem =
            std::holds_alternative<UsageError>(parsed)
                ? std::get<UsageError>(parsed).message
                : Deliver(std::get<ChartRequest>(parsed), environment, renderer, console.out);
        if (problem) {
            Complain(console.err, OnLine(number, *problem));
            status = kExitOutputFailed;
        }
    }
    return status;
}

// Checks every line of a batch first and writes nothing unless all of them are good; then
// writes their results. Between the two readings only a key of each line's output is held.
int RunBatchFile(const RunBatch& batch, const RequestContext& context,
                 const Environment& environment, PictureRenderer& renderer, Console console) {
    auto opened = BatchInput::Open(batch.path, console.in);
    if (const auto* problem = std::get_if<std::string>(&opened)) {
        Complain(console.err, *problem);
        return kExitBadUsage;
    }
    BatchInput& input = std::get<BatchInput>(opened);
    BatchReader reader(context);
    const std::optional<int> lines = CheckBatch(input, reader, console.err);
    if (!lines) {
        return kExitBadUsage;
    }
    if (!input.Rewind()) {
        Complain(console.err, input.Problem());
        return kExitBadUsage;
    }
    return WriteBatch(input, *lines, reader, batch, environment, renderer, console);
}

}  // namespace

ChartReport ReportOf(const ChartRequest& request) {
    return MakeReport(request.person, request.target, request.layout, request.compare);
}

CriticalList CriticalListOf(const ChartRequest& request) {
    return MakeCriticalList(request.person, request.target, request.span);
}

int RunCommand(std::span<const std::string> args, const Environment& environment,
               PictureRenderer& renderer, Console console) {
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
        if (!console.out) {
            Complain(console.err, kCannotWriteStandardOutput);
            return kExitOutputFailed;
        }
        return kExitSuccess;
    }
    if (const auto* batch = std::get_if<RunBatch>(&command)) {
        return RunBatchFile(*batch, context, environment, renderer, console);
    }
    if (const auto problem =
            Deliver(std::get<ChartRequest>(command), environment, renderer, console.out)) {
        Complain(console.err, *problem);
        return kExitOutputFailed;
    }
    return kExitSuccess;
}

Environment CurrentEnvironment() {
    // A system that cannot tell the local date still gets a chart, for 1 January 2000.
    const CalendarDate today = LocalToday().value_or(CalendarDate{1, 1, 2000});
    return {today, static_cast<std::int64_t>(std::time(nullptr)), TextLocaleOf(std::getenv)};
}

}  // namespace kalvinty::exporter
