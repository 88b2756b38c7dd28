#include "exporter/run.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <utility>
#include <vector>

#include <unistd.h>

#include "exporter/batch_input.h"
#include "exporter/command_line/batch_line.h"
#include "exporter/command_line/help.h"
#include "exporter/command_line/request.h"
#include "exporter/formats/csv.h"
#include "exporter/formats/icalendar.h"
#include "exporter/formats/json.h"
#include "exporter/formats/text.h"
#include "exporter/messages/catalogue.h"
#include "exporter/output.h"
#include "exporter/reports/chart_report.h"
#include "exporter/reports/critical_list.h"

namespace kalvinty::exporter {

namespace {

void Complain(std::ostream& err, const TextLocale& locale, const Message& message) {
    err << "kalvinty-chart: " << TextOf(message, locale) << '\n';
}

// Says what is wrong with the words, and where to read how they go.
void ComplainOfUsage(std::ostream& err, const TextLocale& locale, const Message& message) {
    Complain(err, locale, message);
    err << TextOf(MessageOf(MessageId::TryHelp), locale) << '\n';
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
    return RenderError{MessageOf(MessageId::ListIsNoPicture)};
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
    return RenderError{MessageOf(MessageId::ChartIsNoCalendar)};
}

// Makes the request's result and writes it; returns what went wrong, if anything.
std::optional<Message> Deliver(const ChartRequest& request, const Environment& environment,
                               PictureRenderer& renderer, std::ostream& out) {
    auto produced = Produce(request, environment, renderer);
    if (const auto* error = std::get_if<RenderError>(&produced)) {
        return Because(request.output.empty()
                           ? MessageOf(MessageId::CannotDrawStandardOutput)
                           : MessageOf(MessageId::CannotDrawFile, {request.output}),
                       error->message);
    }
    const std::string& bytes = std::get<std::string>(produced);
    if (request.output.empty()) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            return MessageOf(MessageId::CannotWriteStandardOutput);
        }
        return std::nullopt;
    }
    if (auto reason = WriteOutputFile(request.output, bytes)) {
        return Because(MessageOf(MessageId::CannotWriteFile, {request.output}), *std::move(reason));
    }
    return std::nullopt;
}

Message OnLine(int number, Message message) {
    return Because(MessageOf(MessageId::OnLine, {std::to_string(number)}), std::move(message));
}

// Returns the refusal of a line longer than a batch line may be.
Message LineTooLong() {
    return MessageOf(MessageId::LineTooLong, {std::to_string(kMaxBatchLineBytes / 1024),
                                              std::to_string(kMaxBatchLineBytes)});
}

// Reads and checks every line of a batch, and names each line that is bad, a line that
// writes the file of an earlier one among them. Returns the number of lines when all are
// good; nothing when one is not, or the input cannot be read.
std::optional<int> CheckBatch(BatchInput& input, BatchReader& reader, const TextLocale& locale,
                              std::ostream& err) {
    OutputRegister outputs;
    bool bad = false;
    int lines = 0;
    std::string_view line;
    for (BatchInput::Got got; (got = input.Next(line)) != BatchInput::Got::End;) {
        ++lines;
        if (got == BatchInput::Got::TooLong) {
            Complain(err, locale, OnLine(lines, LineTooLong()));
            return std::nullopt;
        }
        if (got == BatchInput::Got::Failed) {
            Complain(err, locale, *input.Problem());
            return std::nullopt;
        }
        if (IsBlankBatchLine(line)) {
            continue;
        }
        auto parsed = reader.Read(line);
        std::optional<Message> problem;
        if (const auto* error = std::get_if<UsageError>(&parsed)) {
            problem = error->message;
        } else if (const std::string& output = std::get<ChartRequest>(parsed).output;
                   const auto earlier = outputs.Claim(output, lines)) {
            problem = MessageOf(MessageId::WrittenByLine, {output, std::to_string(*earlier)});
        }
        if (problem) {
            Complain(err, locale, OnLine(lines, *std::move(problem)));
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
            Complain(console.err, environment.text,
                     input.Problem()
                         ? *input.Problem()
                         : OnLine(number, MessageOf(MessageId::BatchChanged, {batch.path})));
            return kExitOutputFailed;
        }
        if (IsBlankBatchLine(line)) {
            continue;
        }
        auto parsed = reader.Read(line);
        std::optional<Message> problem =
            std::holds_alternative<UsageError>(parsed)
                ? std::get<UsageError>(parsed).message
                : Deliver(std::get<ChartRequest>(parsed), environment, renderer, console.out);
        if (problem) {
            Complain(console.err, environment.text, OnLine(number, *std::move(problem)));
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
    if (const auto* problem = std::get_if<Message>(&opened)) {
        Complain(console.err, environment.text, *problem);
        return kExitBadUsage;
    }
    BatchInput& input = std::get<BatchInput>(opened);
    BatchReader reader(context);
    const std::optional<int> lines = CheckBatch(input, reader, environment.text, console.err);
    if (!lines) {
        return kExitBadUsage;
    }
    if (!input.Rewind()) {
        Complain(console.err, environment.text, *input.Problem());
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
        ComplainOfUsage(console.err, environment.text, error->message);
        return kExitBadUsage;
    }
    if (std::holds_alternative<ShowHelp>(command) || std::holds_alternative<ShowVersion>(command)) {
        console.out << (std::holds_alternative<ShowHelp>(command) ? HelpText(environment.text)
                                                                  : VersionText());
        console.out.flush();
        if (!console.out) {
            Complain(console.err, environment.text,
                     MessageOf(MessageId::CannotWriteStandardOutput));
            return kExitOutputFailed;
        }
        return kExitSuccess;
    }
    if (const auto* batch = std::get_if<RunBatch>(&command)) {
        return RunBatchFile(*batch, context, environment, renderer, console);
    }
    const ChartRequest& request = std::get<ChartRequest>(command);
    // A picture goes to standard output only where a program or a file takes it.
    if (IsPicture(request.format) && request.output.empty() && environment.terminalOutput) {
        Complain(
            console.err, environment.text,
            MessageOf(MessageId::PictureToTerminal, {std::string(FormatName(request.format))}));
        return kExitBadUsage;
    }
    if (const auto problem = Deliver(request, environment, renderer, console.out)) {
        Complain(console.err, environment.text, *problem);
        return kExitOutputFailed;
    }
    return kExitSuccess;
}

Environment CurrentEnvironment() {
    // A system that cannot tell the local date still gets a chart, for 1 January 2000.
    const CalendarDate today = LocalToday().value_or(CalendarDate{1, 1, 2000});
    return {today, static_cast<std::int64_t>(std::time(nullptr)), TextLocaleOf(std::getenv),
            isatty(STDOUT_FILENO) == 1};
}

}  // namespace kalvinty::exporter
