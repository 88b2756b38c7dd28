#include "exporter/command_line/request.h"

#include <algorithm>
#include <string_view>

#include "exporter/command_line/values.h"

namespace kalvinty::exporter {

namespace {

// Returns "from LOW to HIGH", as the messages give a range.
std::string Range(std::int64_t low, std::int64_t high) {
    return "from " + std::to_string(low) + " to " + std::to_string(high);
}

// The options that lay the chart out, as they are read; the layout is made of them once
// every one has been checked.
struct LayoutOptions {
    Layout kind = Layout::Screen;
    ChartSize size = kDefaultChartSize;
    std::int32_t dpi = kDefaultDpi;
};

// Returns the chart's W and H given by --size: WxH, or dialog for the dialog's own chart.
std::variant<ChartSize, UsageError> ParseSize(std::string_view size,
                                              const RequestContext& context) {
    if (size == "dialog") {
        const std::optional<ChartSize> dialog =
            context.dialogChart ? context.dialogChart() : std::nullopt;
        if (!dialog || dialog->width < 1 || dialog->width > kMaxChartSide || dialog->height < 1 ||
            dialog->height > kMaxChartSide) {
            return UsageError{"the dialog's chart has no size " + Range(1, kMaxChartSide) +
                              " on this machine"};
        }
        return *dialog;
    }
    const std::size_t x = size.find_first_of("xX");
    const auto width = WholeNumberIn(size.substr(0, x), 1, kMaxChartSide);
    const auto height = x == std::string_view::npos
                            ? std::nullopt
                            : WholeNumberIn(size.substr(x + 1), 1, kMaxChartSide);
    if (!width || !height) {
        return ErrorWithValue(
            "size must be WxH with W and H " + Range(1, kMaxChartSide) + ", or dialog: ", size);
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
    const auto value = WholeNumberIn(*args[option], 0, kLastHour);
    if (!value) {
        return ErrorWithValue(std::string(OptionName(option)) + " must be a whole number " +
                                  Range(0, kLastHour) + ": ",
                              *args[option]);
    }
    hour = *value;
    return std::nullopt;
}

// Fills the request's person and target date, and the kind of layout.
std::optional<UsageError> ReadChartOptions(const Arguments& args, CalendarDate today,
                                           ChartRequest& request, LayoutOptions& layout) {
    if (!args.Has(Option::Birth)) {
        return UsageError{"missing --birth D.M.YYYY"};
    }
    request.target = today;
    for (const Option option : {Option::Birth, Option::Date}) {
        if (auto error =
                ReadDate(args, option,
                         option == Option::Birth ? request.person.birth.date : request.target)) {
            return error;
        }
    }
    if (auto error = ReadHour(args, Option::Hour, request.person.birth.hour)) {
        return error;
    }
    if (args.Has(Option::Name)) {
        if (auto error = CheckName(*args[Option::Name])) {
            return error;
        }
        request.person.name = *args[Option::Name];
    }
    if (args.Has(Option::Layout)) {
        const std::string& name = *args[Option::Layout];
        if (name == LayoutName(Layout::Screen)) {
            layout.kind = Layout::Screen;
        } else if (name == LayoutName(Layout::Page)) {
            layout.kind = Layout::Page;
        } else {
            return ErrorWithValue("unknown layout (screen or page): ", name);
        }
    }
    return std::nullopt;
}

// Fills the picture's size: --size on the screen, --dpi on the page.
std::optional<UsageError> ReadSizeOptions(const Arguments& args, const RequestContext& context,
                                          LayoutOptions& layout) {
    if (args.Has(Option::Size)) {
        if (layout.kind != Layout::Screen) {
            return UsageError{"--size is for --layout screen; the page's size follows --dpi"};
        }
        auto size = ParseSize(*args[Option::Size], context);
        if (const auto* error = std::get_if<UsageError>(&size)) {
            return *error;
        }
        layout.size = std::get<ChartSize>(size);
    }
    if (args.Has(Option::Dpi)) {
        if (layout.kind != Layout::Page) {
            return UsageError{"--dpi is for --layout page; the screen's size follows --size"};
        }
        const auto dpi = WholeNumberIn(*args[Option::Dpi], 1, kMaxDpi);
        if (!dpi) {
            return ErrorWithValue("dpi must be a whole number " + Range(1, kMaxDpi) + ": ",
                                  *args[Option::Dpi]);
        }
        layout.dpi = *dpi;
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
    const double from = DateSerial(span.from).value();
    const double to = DateSerial(span.to).value();
    if (to < from) {
        return ErrorWithValue("--to lies before --from: ", *args[Option::To]);
    }
    if (to - from > kMaxSpanDays) {
        return ErrorWithValue("--to lies more than " + std::to_string(kMaxSpanDays) + " days (" +
                                  std::to_string(kMaxSpanYears) + " years) after --from: ",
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
        Birth second;
        if (auto error = ReadDate(args, Option::Compare, second.date)) {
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

}  // namespace

std::variant<ChartRequest, UsageError> RequestOf(const Arguments& args,
                                                 const RequestContext& context) {
    ChartRequest request;
    LayoutOptions layout;
    if (auto error = ReadChartOptions(args, context.today, request, layout)) {
        return *error;
    }
    if (auto error = ReadOutputOptions(args, request)) {
        return *error;
    }
    if (auto error = ReadDayOptions(args, request)) {
        return *error;
    }
    if (auto error = ReadSizeOptions(args, context, layout)) {
        return *error;
    }
    // Screen against page is decided here, once: everything after reads the layout.
    request.layout =
        layout.kind == Layout::Screen ? ScreenLayout(layout.size) : PageLayout(layout.dpi);
    if (request.format == Format::Png) {
        const CanvasSize canvas = request.layout.canvas;
        if (std::int64_t{canvas.width} * canvas.height > kMaxImagePixels) {
            return UsageError{"image too large: " + std::to_string(canvas.width) + "x" +
                              std::to_string(canvas.height) + " pixels, at most " +
                              std::to_string(kMaxImagePixels) + " (SVG and PDF have no limit)"};
        }
    }
    return request;
}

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
        const auto given =
            std::count_if(parsed.values.begin(), parsed.values.end(),
                          [](const std::optional<std::string>& v) { return v.has_value(); });
        if (given != (parsed.Has(Option::Jobs) ? 2 : 1)) {
            return UsageError{"--batch takes no other options but --jobs: put them on the "
                              "batch's lines"};
        }
        RunBatch batch{*parsed[Option::Batch], std::nullopt};
        if (parsed.Has(Option::Jobs)) {
            const auto jobs = WholeNumberIn(*parsed[Option::Jobs], 1, kMaxJobs);
            if (!jobs) {
                return ErrorWithValue("jobs must be a whole number " + Range(1, kMaxJobs) + ": ",
                                      *parsed[Option::Jobs]);
            }
            batch.jobs = *jobs;
        }
        return batch;
    }
    if (parsed.Has(Option::Jobs)) {
        return UsageError{"--jobs is for --batch"};
    }
    auto request = RequestOf(parsed, context);
    if (const auto* error = std::get_if<UsageError>(&request)) {
        return *error;
    }
    return std::get<ChartRequest>(std::move(request));
}

}  // namespace kalvinty::exporter
