#include "exporter/request.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include "exporter/values.h"
#include "model/calendar.h"
#include "model/page.h"
#include "model/window.h"

namespace kalvinty::exporter {

namespace {

enum class Option {
    Help,
    Version,
    Birth,
    Hour,
    Date,
    Name,
    Layout,
    Size,
    Dpi,
    Format,
    Output,
    Batch,
    Critical,
    From,
    To,
    Compare,
    Hour2
};

struct OptionEntry {
    Option option;
    const char* name;
    const char* shortName;  // empty: none
    bool takesValue;
};

constexpr OptionEntry kOptions[] = {
    {Option::Help, "help", "h", false},
    {Option::Version, "version", "", false},
    {Option::Birth, "birth", "", true},
    {Option::Hour, "hour", "", true},
    {Option::Date, "date", "", true},
    {Option::Name, "name", "", true},
    {Option::Layout, "layout", "", true},
    {Option::Size, "size", "", true},
    {Option::Dpi, "dpi", "", true},
    {Option::Format, "format", "", true},
    {Option::Output, "output", "o", true},
    {Option::Batch, "batch", "", true},
    {Option::Critical, "critical", "", false},
    {Option::From, "from", "", true},
    {Option::To, "to", "", true},
    {Option::Compare, "compare", "", true},
    {Option::Hour2, "hour2", "", true},
};

constexpr std::size_t kOptionCount = std::size(kOptions);

// The table is indexed by Option.
static_assert([] {
    for (std::size_t i = 0; i < kOptionCount; ++i) {
        if (kOptions[i].option != static_cast<Option>(i)) {
            return false;
        }
    }
    return true;
}());

const OptionEntry& EntryOf(Option option) {
    return kOptions[static_cast<std::size_t>(option)];
}

std::string LongName(Option option) {
    return std::string("--") + EntryOf(option).name;
}

// The options given, by their place in kOptions: a flag's value is empty.
struct Arguments {
    std::array<std::optional<std::string>, kOptionCount> values;

    const std::optional<std::string>& operator[](Option option) const {
        return values[static_cast<std::size_t>(option)];
    }
    bool Has(Option option) const { return (*this)[option].has_value(); }
};

// Words reach the parser byte for byte, one byte a character (Latin-1), and come back the
// same way: option names are ASCII, and a value (a file name, a name in any encoding) is
// returned exactly as given, to be checked by the rules of its option.
QString ToParser(std::string_view word) {
    return QString::fromLatin1(word.data(), static_cast<qsizetype>(word.size()));
}

std::string FromParser(const QString& word) {
    const QByteArray bytes = word.toLatin1();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// Returns the option a word names (--name, --name=VALUE, -n or -nVALUE), if any.
const OptionEntry* Named(const QString& word) {
    QString name;
    if (word.startsWith(QLatin1String("--"))) {
        name = word.mid(2).section(QLatin1Char('='), 0, 0);
    } else if (word.startsWith(QLatin1Char('-'))) {
        name = word.mid(1, 1);
    }
    const auto found = std::find_if(std::begin(kOptions), std::end(kOptions), [&](const auto& s) {
        return name == QLatin1String(s.name) ||
               (*s.shortName && name == QLatin1String(s.shortName));
    });
    return name.isEmpty() || found == std::end(kOptions) ? nullptr : found;
}

// The parser reports its failures in prose of its own; the command's messages name the
// option as the user typed it. The parser fails on an unknown option, on an option that
// takes a value at the very end, and on a flag given a value with '='.
UsageError ParseFailure(const QCommandLineParser& parser, const QStringList& words) {
    if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty()) {
        const QString asLong = QLatin1String("--") + unknown.first();
        const bool typedLong = std::any_of(words.begin(), words.end(), [&](const QString& w) {
            return w == asLong || w.startsWith(asLong + QLatin1Char('='));
        });
        return ErrorWithValue("unknown option: ",
                              FromParser(typedLong ? asLong : QLatin1Char('-') + unknown.first()));
    }
    if (const OptionEntry* last = words.isEmpty() ? nullptr : Named(words.last());
        last != nullptr && last->takesValue && !words.last().contains(QLatin1Char('='))) {
        return ErrorWithValue("missing value for ", FromParser(words.last()));
    }
    for (const QString& word : words) {
        if (const OptionEntry* flag = Named(word);
            flag != nullptr && !flag->takesValue && word.contains(QLatin1Char('='))) {
            return UsageError{LongName(flag->option) + " takes no value"};
        }
    }
    return UsageError{parser.errorText().toStdString()};
}

}  // namespace

// The option parser with the command's options, set up once and reused for every line of a
// batch: setting it up costs as much as reading a line. Each parse forgets the one before.
class OptionScanner {
public:
    OptionScanner() {
        for (const OptionEntry& entry : kOptions) {
            QStringList names;
            if (*entry.shortName) {
                names << QLatin1String(entry.shortName);
            }
            names << QLatin1String(entry.name);
            // The descriptions are --help's; an option that takes a value needs a value name.
            options_.emplace_back(names, QString(),
                                  entry.takesValue ? QStringLiteral("value") : QString());
            parser_.addOption(options_.back());
        }
    }

    std::variant<Arguments, UsageError> Scan(std::span<const std::string> args) {
        // The parser skips the first word as the program's name.
        QStringList words(QStringLiteral("kalvinty-chart"));
        for (const std::string& arg : args) {
            words << ToParser(arg);
        }
        if (!parser_.parse(words)) {
            words.removeFirst();
            return ParseFailure(parser_, words);
        }
        if (const QStringList stray = parser_.positionalArguments(); !stray.isEmpty()) {
            return ErrorWithValue("unexpected argument: ", FromParser(stray.first()));
        }
        Arguments parsed;
        for (std::size_t i = 0; i < kOptionCount; ++i) {
            const OptionEntry& entry = kOptions[i];
            if (!entry.takesValue) {
                if (parser_.isSet(options_[i])) {
                    parsed.values[i] = std::string();
                }
                continue;
            }
            const QStringList values = parser_.values(options_[i]);
            if (values.size() > 1) {
                return UsageError{"duplicate option: " + LongName(entry.option)};
            }
            if (values.size() == 1) {
                parsed.values[i] = FromParser(values.first());
            }
        }
        return parsed;
    }

private:
    QCommandLineParser parser_;
    std::vector<QCommandLineOption> options_;
};

namespace {

// Returns the chart's W and H given by --size: WxH, or dialog for the dialog's own chart.
std::variant<ChartSize, UsageError> ParseSize(std::string_view size,
                                              const RequestContext& context) {
    if (size == "dialog") {
        const std::optional<ChartSize> dialog =
            context.dialogChart ? context.dialogChart() : std::nullopt;
        if (!dialog || dialog->width < 1 || dialog->width > kMaxChartSide || dialog->height < 1 ||
            dialog->height > kMaxChartSide) {
            return UsageError{"the dialog's chart has no size from 1 to 20000 on this machine"};
        }
        return *dialog;
    }
    const std::size_t x = size.find_first_of("xX");
    const auto width = WholeNumberIn(size.substr(0, x), 1, kMaxChartSide);
    const auto height = x == std::string_view::npos
                            ? std::nullopt
                            : WholeNumberIn(size.substr(x + 1), 1, kMaxChartSide);
    if (!width || !height) {
        return ErrorWithValue("size must be WxH with W and H from 1 to 20000, or dialog: ", size);
    }
    return ChartSize{*width, *height};
}

// Reads the date an option gives, when it is given.
std::optional<UsageError> ReadDate(const Arguments& args, Option option, CalendarDate& date) {
    if (!args.Has(option)) {
        return std::nullopt;
    }
    auto parsed = ParseDate(*args[option]);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        return *error;
    }
    date = std::get<CalendarDate>(parsed);
    return std::nullopt;
}

// Reads the birth hour an option gives, when it is given.
std::optional<UsageError> ReadHour(const Arguments& args, Option option, std::int32_t& hour) {
    if (!args.Has(option)) {
        return std::nullopt;
    }
    const auto value = WholeNumberIn(*args[option], 0, 24);
    if (!value) {
        return ErrorWithValue(
            std::string(EntryOf(option).name) + " must be a whole number from 0 to 24: ",
            *args[option]);
    }
    hour = *value;
    return std::nullopt;
}

// Fills the request's dates, hour, name and layout.
std::optional<UsageError> ReadChartOptions(const Arguments& args, CalendarDate today,
                                           ChartRequest& request) {
    if (!args.Has(Option::Birth)) {
        return UsageError{"missing --birth D.M.YYYY"};
    }
    request.target = today;
    for (const Option option : {Option::Birth, Option::Date}) {
        if (auto error =
                ReadDate(args, option, option == Option::Birth ? request.birth : request.target)) {
            return error;
        }
    }
    if (auto error = ReadHour(args, Option::Hour, request.hour)) {
        return error;
    }
    if (args.Has(Option::Name)) {
        if (auto error = CheckName(*args[Option::Name])) {
            return error;
        }
        request.name = *args[Option::Name];
    }
    if (args.Has(Option::Layout)) {
        const std::string& layout = *args[Option::Layout];
        if (layout == LayoutName(Layout::Screen)) {
            request.layout = Layout::Screen;
        } else if (layout == LayoutName(Layout::Page)) {
            request.layout = Layout::Page;
        } else {
            return ErrorWithValue("unknown layout (screen or page): ", layout);
        }
    }
    return std::nullopt;
}

// Fills the picture's size: --size on the screen, --dpi on the page.
std::optional<UsageError> ReadSizeOptions(const Arguments& args, const RequestContext& context,
                                          ChartRequest& request) {
    if (args.Has(Option::Size)) {
        if (request.layout != Layout::Screen) {
            return UsageError{"--size is for --layout screen; the page's size follows --dpi"};
        }
        auto size = ParseSize(*args[Option::Size], context);
        if (const auto* error = std::get_if<UsageError>(&size)) {
            return *error;
        }
        request.width = std::get<ChartSize>(size).width;
        request.height = std::get<ChartSize>(size).height;
    }
    if (args.Has(Option::Dpi)) {
        if (request.layout != Layout::Page) {
            return UsageError{"--dpi is for --layout page; the screen's size follows --size"};
        }
        const auto dpi = WholeNumberIn(*args[Option::Dpi], 1, kMaxDpi);
        if (!dpi) {
            return ErrorWithValue("dpi must be a whole number from 1 to 2400: ",
                                  *args[Option::Dpi]);
        }
        request.dpi = *dpi;
    }
    return std::nullopt;
}

// Fills where the result goes and in which format, and checks that they go together.
std::optional<UsageError> ReadOutputOptions(const Arguments& args, ChartRequest& request) {
    if (args.Has(Option::Output)) {
        const std::string& output = *args[Option::Output];
        if (output.empty()) {
            return UsageError{"empty file name for -o"};
        }
        // A system call would end the name at the NUL and write another file.
        if (output.find('\0') != std::string::npos) {
            return UsageError{"the file name for -o contains a NUL byte"};
        }
        request.output = output == "-" ? std::string() : output;
    }
    if (args.Has(Option::Format)) {
        const auto format = FormatNamed(*args[Option::Format]);
        if (!format) {
            return ErrorWithValue("unknown format (png, svg, pdf, json, csv, text or ics): ",
                                  *args[Option::Format]);
        }
        request.format = *format;
    } else if (request.output.empty()) {
        // Standard output is read by a person unless a script asks for its format.
        request.format = Format::Text;
    } else if (const auto format = FormatOfFile(request.output)) {
        request.format = *format;
    } else {
        return ErrorWithValue(
            "unknown format, give --format png, svg, pdf, json, csv, text or ics for ",
            request.output);
    }
    if (IsPicture(request.format) && request.output.empty()) {
        return UsageError{std::string(FormatName(request.format)) +
                          " goes to a file: give -o FILE"};
    }
    return std::nullopt;
}

// Fills the span of a critical list from --from and --to, which go together and replace
// --date.
std::optional<UsageError> ReadSpan(const Arguments& args, ChartRequest& request) {
    if (!args.Has(Option::From) && !args.Has(Option::To)) {
        return std::nullopt;
    }
    if (!request.critical) {
        return UsageError{"--from and --to are for --critical"};
    }
    if (!args.Has(Option::From) || !args.Has(Option::To)) {
        return UsageError{"--from and --to go together: give both"};
    }
    if (args.Has(Option::Date)) {
        return UsageError{"--from and --to replace --date: give one or the other"};
    }
    DaySpan span;
    if (auto error = ReadDate(args, Option::From, span.from)) {
        return error;
    }
    if (auto error = ReadDate(args, Option::To, span.to)) {
        return error;
    }
    const double from = DateSerial(span.from.year, span.from.month, span.from.day).value();
    const double to = DateSerial(span.to.year, span.to.month, span.to.day).value();
    if (to < from) {
        return ErrorWithValue("--to lies before --from: ", *args[Option::To]);
    }
    if (to - from > kMaxSpanDays) {
        return ErrorWithValue("--to lies more than 36525 days (100 years) after --from: ",
                              *args[Option::To]);
    }
    request.span = span;
    return std::nullopt;
}

// Fills what the critical days and the comparison need, and checks that they go with the
// format: both are numbers, and the list has neither a chart's frame nor a second person.
std::optional<UsageError> ReadDayOptions(const Arguments& args, ChartRequest& request) {
    request.critical = args.Has(Option::Critical);
    if (auto error = ReadSpan(args, request)) {
        return error;
    }
    if (args.Has(Option::Compare)) {
        SecondPerson second;
        if (auto error = ReadDate(args, Option::Compare, second.birth)) {
            return error;
        }
        if (auto error = ReadHour(args, Option::Hour2, second.hour)) {
            return error;
        }
        request.compare = second;
    } else if (args.Has(Option::Hour2)) {
        return UsageError{"--hour2 is for --compare"};
    }
    const std::string format(FormatName(request.format));
    if (request.critical && request.compare) {
        return UsageError{"--critical and --compare are separate reports: give one of them"};
    }
    if (request.critical && IsPicture(request.format)) {
        return UsageError{"--critical lists days as text, json, csv or ics, not " + format};
    }
    if (request.compare && IsPicture(request.format)) {
        return UsageError{"--compare gives numbers as text, json or csv, not " + format};
    }
    if (request.format == Format::Ics && !request.critical) {
        return UsageError{"ics holds critical days: add --critical"};
    }
    if (request.critical || request.format == Format::Text) {
        for (const Option option : {Option::Layout, Option::Size, Option::Dpi}) {
            if (args.Has(option)) {
                return UsageError{
                    LongName(option) + " is for charts in png, svg, pdf, json or csv; " +
                    (request.critical ? "--critical" : "the text table") + " has no frame"};
            }
        }
    }
    return std::nullopt;
}

// Turns the scanned options into a request, checking each value and how they combine.
std::variant<ChartRequest, UsageError> BuildRequest(const Arguments& args,
                                                    const RequestContext& context) {
    ChartRequest request;
    if (auto error = ReadChartOptions(args, context.today, request)) {
        return *error;
    }
    if (auto error = ReadOutputOptions(args, request)) {
        return *error;
    }
    if (auto error = ReadDayOptions(args, request)) {
        return *error;
    }
    if (auto error = ReadSizeOptions(args, context, request)) {
        return *error;
    }
    if (request.format == Format::Png) {
        const CanvasSize canvas = PictureCanvas(request);
        if (std::int64_t{canvas.width} * canvas.height > kMaxImagePixels) {
            return UsageError{"image too large: " + std::to_string(canvas.width) + "x" +
                              std::to_string(canvas.height) +
                              " pixels, at most 100000000 (SVG and PDF have no limit)"};
        }
    }
    return request;
}

}  // namespace

Command ParseCommandLine(std::span<const std::string> args, const RequestContext& context) {
    auto scanned = OptionScanner().Scan(args);
    if (const auto* error = std::get_if<UsageError>(&scanned)) {
        return *error;
    }
    const Arguments& parsed = std::get<Arguments>(scanned);
    if (parsed.Has(Option::Help)) {
        return ShowHelp{};
    }
    if (parsed.Has(Option::Version)) {
        return ShowVersion{};
    }
    if (parsed.Has(Option::Batch)) {
        const bool alone =
            std::count_if(parsed.values.begin(), parsed.values.end(),
                          [](const std::optional<std::string>& v) { return v.has_value(); }) == 1;
        if (!alone) {
            return UsageError{"--batch takes no other options: put them on the batch's lines"};
        }
        return RunBatch{*parsed[Option::Batch]};
    }
    auto request = BuildRequest(parsed, context);
    if (const auto* error = std::get_if<UsageError>(&request)) {
        return *error;
    }
    return std::get<ChartRequest>(std::move(request));
}

BatchReader::BatchReader(RequestContext context)
    : context_(std::move(context)), scanner_(std::make_unique<OptionScanner>()) {}

BatchReader::~BatchReader() = default;

BatchLine BatchReader::Read(std::string_view line) {
    auto words = SplitBatchLine(line);
    if (const auto* error = std::get_if<UsageError>(&words)) {
        return *error;
    }
    auto scanned = scanner_->Scan(std::get<std::vector<std::string>>(words));
    if (const auto* error = std::get_if<UsageError>(&scanned)) {
        return *error;
    }
    const Arguments& args = std::get<Arguments>(scanned);
    for (const Option option : {Option::Help, Option::Version, Option::Batch}) {
        if (args.Has(option)) {
            return UsageError{LongName(option) + " is not allowed on a batch line"};
        }
    }
    if (!args.Has(Option::Output) || *args[Option::Output] == "-") {
        return UsageError{"a batch line needs -o FILE"};
    }
    return BuildRequest(args, context_);
}

BatchLine ParseBatchLine(std::string_view line, const RequestContext& context) {
    return BatchReader(context).Read(line);
}

CanvasSize PictureCanvas(const ChartRequest& request) {
    switch (request.layout) {
        case Layout::Screen: {
            const ClientSize client = ScreenClient({request.width, request.height});
            return {client.width, client.height};
        }
        case Layout::Page: {
            const PageUnits units = PageUnitsFor(request.dpi, request.dpi);
            const ChartFrame frame = PageFrame(units);
            return {frame.W + 2 * frame.L, PageCoord(8, units.uy)};
        }
    }
    return {};
}

}  // namespace kalvinty::exporter
