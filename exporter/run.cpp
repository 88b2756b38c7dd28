#include "exporter/run.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <memory>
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
#include "exporter/ordered_work.h"
#include "exporter/output.h"
#include "exporter/processors.h"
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

// What the check of a batch found in its good lines: how many lines there are, and whether
// any of them draws a picture.
struct CheckedBatch {
    int lines = 0;
    bool pictures = false;
};

// Reads and checks every line of a batch, and names each line that is bad, a line that
// writes the file of an earlier one among them. Returns what it found when all are good;
// nothing when one is not, or the input cannot be read.
std::optional<CheckedBatch> CheckBatch(BatchInput& input, BatchReader& reader,
                                       const TextLocale& locale, std::ostream& err) {
    OutputRegister outputs;
    bool bad = false;
    CheckedBatch checked;
    std::string_view line;
    for (BatchInput::Got got; (got = input.Next(line)) != BatchInput::Got::End;) {
        const int number = ++checked.lines;
        if (got == BatchInput::Got::TooLong) {
            Complain(err, locale, OnLine(number, LineTooLong()));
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
        } else if (const ChartRequest& request = std::get<ChartRequest>(parsed);
                   const auto earlier = outputs.Claim(request.output, number)) {
            problem =
                MessageOf(MessageId::WrittenByLine, {request.output, std::to_string(*earlier)});
        } else {
            checked.pictures = checked.pictures || IsPicture(request.format);
        }
        if (problem) {
            Complain(err, locale, OnLine(number, *std::move(problem)));
            bad = true;
            input.StopCopying();
        }
    }
    return bad ? std::nullopt : std::optional<CheckedBatch>(checked);
}

// A line of a batch to make, read on the command's thread.
struct LineJob {
    int number = 0;
    BatchLine parsed;
};

// What a line of a batch came to: its output pending in a new file, or over with nothing to
// tell or the problem to tell.
struct LineOutcome {
    int number = 0;
    std::variant<files::PendingWrite, std::optional<Message>> outcome;
};

// Makes a line's result and begins writing its file; on any thread, with its own renderer.
LineOutcome MakeLine(LineJob& job, const Environment& environment, PictureRenderer& renderer) {
    if (const auto* error = std::get_if<UsageError>(&job.parsed)) {
        return {job.number, error->message};
    }
    const ChartRequest& request = std::get<ChartRequest>(job.parsed);
    auto produced = Produce(request, environment, renderer);
    if (auto* error = std::get_if<RenderError>(&produced)) {
        return {job.number, Because(MessageOf(MessageId::CannotDrawFile, {request.output}),
                                    std::move(error->message))};
    }
    BegunOutput begun = BeginOutputFile(request.output, std::get<std::string>(produced));
    if (auto* pending = std::get_if<files::PendingWrite>(&begun)) {
        return {job.number, std::move(*pending)};
    }
    auto& reason = std::get<std::optional<Message>>(begun);
    if (reason) {
        return {job.number, Because(MessageOf(MessageId::CannotWriteFile, {request.output}),
                                    *std::move(reason))};
    }
    return {job.number, std::nullopt};
}

// The outcomes of a batch's lines, taken in line order, until their pending files are
// finished together; then each line's problem is told, in line order. A chunk holds at most
// kOutputsFlushedTogether pending files, and at most kHeldBytes of their names.
class Chunk {
public:
    Chunk(std::ostream& err, const TextLocale& locale) : err_(err), locale_(locale) {}

    void Add(LineOutcome line) {
        if (auto* pending = std::get_if<files::PendingWrite>(&line.outcome)) {
            held_ += pending->path.size();
            entries_.push_back({line.number, pending->path, std::nullopt});
            writes_.push_back(std::move(*pending));
        } else if (auto& problem = std::get<std::optional<Message>>(line.outcome)) {
            failed_ = true;
            if (entries_.empty()) {
                Complain(err_, locale_, OnLine(line.number, *std::move(problem)));
                return;
            }
            held_ += HeldBytes(*problem);
            entries_.push_back({line.number, std::string(), std::move(problem)});
        }
        if (writes_.size() >= kOutputsFlushedTogether || held_ >= kHeldBytes) {
            Finish();
        }
    }

    // Finishes the pending files and tells what is held.
    void Finish() {
        std::vector<std::optional<Message>> reasons = FinishOutputFiles(writes_);
        std::size_t next = 0;
        for (Entry& entry : entries_) {
            if (entry.problem) {
                Complain(err_, locale_, OnLine(entry.number, *std::move(entry.problem)));
            } else if (std::optional<Message>& reason = reasons[next++]) {
                failed_ = true;
                Complain(err_, locale_,
                         OnLine(entry.number,
                                Because(MessageOf(MessageId::CannotWriteFile, {entry.output}),
                                        *std::move(reason))));
            }
        }
        entries_.clear();
        writes_.clear();
        held_ = 0;
    }

    // Whether any line had a problem.
    bool Failed() const { return failed_; }

private:
    static constexpr std::size_t kHeldBytes = 1 << 20;

    // Returns what a problem holds: the values it names, and its cause's.
    static std::size_t HeldBytes(const Message& message) {
        std::size_t bytes = sizeof message;
        for (const std::string& value : message.values) {
            bytes += value.size();
        }
        for (const Message& cause : message.cause) {
            bytes += HeldBytes(cause);
        }
        return bytes;
    }

    struct Entry {
        int number;
        std::string output;             // a pending file's name
        std::optional<Message> problem;  // or the problem to tell
    };

    std::ostream& err_;
    const TextLocale& locale_;
    std::vector<Entry> entries_;
    std::vector<files::PendingWrite> writes_;
    std::size_t held_ = 0;
    bool failed_ = false;
};

// Jobs and results held per worker: enough to keep every worker busy while a slow line
// holds the ones after it back.
constexpr std::size_t kJobsPerWorker = 4;

// Reads the checked lines of a batch again and makes their results on jobs threads, each
// with a renderer of its own when the batch draws, writing them in chunks and telling their
// problems in line order; goes on past a line that cannot be written.
int WriteBatch(BatchInput& input, const CheckedBatch& checked, BatchReader& reader,
               const RunBatch& batch, const Environment& environment, PictureRenderer& renderer,
               int jobs, Console console) {
    const auto threads = static_cast<std::size_t>(jobs);
    // With workers, the command's own renderer stays on its thread (--size dialog asks it
    // while the workers draw); a batch without pictures calls none.
    std::vector<std::unique_ptr<PictureRenderer>> helpers;
    std::vector<PictureRenderer*> renderers(threads, &renderer);
    if (checked.pictures && threads > 1) {
        for (std::size_t worker = 0; worker < threads; ++worker) {
            helpers.push_back(renderer.Helper());
            renderers[worker] = helpers.back().get();
        }
    }
    OrderedWork<LineJob, LineOutcome> work(
        threads, threads * kJobsPerWorker, [&](LineJob& job, std::size_t worker) {
            return MakeLine(job, environment, *renderers[worker]);
        });
    Chunk chunk(console.err, environment.text);
    const auto drain = [&] {
        while (work.Outstanding() > 0) {
            chunk.Add(work.Next());
        }
        chunk.Finish();
    };
    std::string_view line;
    for (int number = 1; number <= checked.lines; ++number) {
        if (input.Next(line) != BatchInput::Got::Line) {
            drain();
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
        while (!work.HasRoom()) {
            chunk.Add(work.Next());
        }
        work.Give({number, reader.Read(line)});
        while (auto ready = work.Ready()) {
            chunk.Add(std::move(*ready));
        }
    }
    drain();
    return chunk.Failed() ? kExitOutputFailed : kExitSuccess;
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
    const std::optional<CheckedBatch> checked =
        CheckBatch(input, reader, environment.text, console.err);
    if (!checked) {
        return kExitBadUsage;
    }
    if (!input.Rewind()) {
        Complain(console.err, environment.text, *input.Problem());
        return kExitBadUsage;
    }
    const int jobs = batch.jobs.value_or(std::max(environment.processors, 1));
    return WriteBatch(input, *checked, reader, batch, environment, renderer, jobs, console);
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
            isatty(STDOUT_FILENO) == 1, AvailableProcessors()};
}

}  // namespace kalvinty::exporter
