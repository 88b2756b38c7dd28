/*
 * Turns the words of a command line into one command, or scanned options into one chart request,
 * stopping at the first error. ParseCommandLine settles help, version and batch runs first and
 * hands what is left to RequestOf, which passes one request and one LayoutOptions through four
 * readers. Their order matters: the day checks need the format that ReadOutputOptions chose, and
 * the size checks need the layout kind that ReadChartOptions read. Each reader returns nothing on
 * success, and an absent date, hour or size option leaves its default in place.
 */
#include "exporter/command_line/request.h"

#include <algorithm>
#include <string_view>

#include "exporter/command_line/values.h"

namespace kalvinty::exporter {

namespace {

// The options that lay the chart out, as they are read; the layout is made of them once
// every one has been checked.
struct LayoutOptions {
    // Screen unless --layout says otherwise, so --size works on its own while --dpi needs --layout
    // page.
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
        // The dialog's frame comes from outside the option text, so it has to meet the same limits
        // as a written size.
        if (!dialog || dialog->width < 1 || dialog->width > kMaxChartSide || dialog->height < 1 ||
            dialog->height > kMaxChartSide) {
            return ErrorOf(MessageId::NoDialogSize, {"1", std::to_string(kMaxChartSide)});
        }
        return *dialog;
    }
    // Splits at the first x of either case: 800x600 gives 800 and 600, while 800x600x2 leaves
    // 600x2 for the height, which is no whole number. Without an x the width takes the whole text
    // and the height is nothing, so 800 alone is refused.
    const std::size_t x = size.find_first_of("xX");
    const auto width = WholeNumberIn(size.substr(0, x), 1, kMaxChartSide);
    const auto height = x == std::string_view::npos
                            ? std::nullopt
                            : WholeNumberIn(size.substr(x + 1), 1, kMaxChartSide);
    if (!width || !height) {
        return ErrorOf(MessageId::BadSize, {"1", std::to_string(kMaxChartSide), std::string(size)});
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
    // Text that is no whole number and a number outside the range both come back as nothing, so
    // 7.5 and 25 get the same message while 24 is accepted.
    const auto value = WholeNumberIn(*args[option], 0, kLastHour);
    if (!value) {
        return ErrorOf(MessageId::HourOutOfRange, {std::string(OptionName(option)), "0",
                                                   std::to_string(kLastHour), *args[option]});
    }
    hour = *value;
    return std::nullopt;
}

// Fills the request's person and target date, and the kind of layout.
std::optional<UsageError> ReadChartOptions(const Arguments& args, CalendarDate today,
                                           ChartRequest& request, LayoutOptions& layout) {
    if (!args.Has(Option::Birth)) {
        return ErrorOf(MessageId::MissingBirth);
    }
    // Set before the loop, so that --date overwrites it and its absence leaves today.
    request.target = today;
    // Birth is read first, so its error wins when both dates are wrong. The conditional below
    // picks the field itself, not a copy, and ReadDate writes straight into it.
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
            return ErrorOf(MessageId::UnknownLayout, {name});
        }
    }
    return std::nullopt;
}

// Fills the picture's size: --size on the screen, --dpi on the page.
std::optional<UsageError> ReadSizeOptions(const Arguments& args, const RequestContext& context,
                                          LayoutOptions& layout) {
    // The kind is tested before the value, so --size on a page is refused for its layout even when
    // its value is malformed too.
    if (args.Has(Option::Size)) {
        if (layout.kind != Layout::Screen) {
            return ErrorOf(MessageId::SizeIsForScreen);
        }
        auto size = ParseSize(*args[Option::Size], context);
        if (const auto* error = std::get_if<UsageError>(&size)) {
            return *error;
        }
        layout.size = std::get<ChartSize>(size);
    }
    if (args.Has(Option::Dpi)) {
        if (layout.kind != Layout::Page) {
            return ErrorOf(MessageId::DpiIsForPage);
        }
        const auto dpi = WholeNumberIn(*args[Option::Dpi], 1, kMaxDpi);
        if (!dpi) {
            return ErrorOf(MessageId::DpiOutOfRange,
                           {"1", std::to_string(kMaxDpi), *args[Option::Dpi]});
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
            return ErrorOf(MessageId::EmptyOutputName);
        }
        // A system call would end the name at the NUL and write another file.
        if (output.find('\0') != std::string::npos) {
            return ErrorOf(MessageId::NulInOutputName);
        }
        // Standard output is kept as an empty name, so --output - and no --output at all behave
        // alike in the choice of format below.
        request.output = output == "-" ? std::string() : output;
    }
    if (args.Has(Option::Format)) {
        const auto format = FormatNamed(*args[Option::Format]);
        if (!format) {
            return ErrorOf(MessageId::UnknownFormat, {*args[Option::Format]});
        }
        request.format = *format;
    } else if (request.output.empty()) {
        // Standard output is read by a person unless a script asks for its format.
        request.format = Format::Text;
    } else if (const auto format = FormatOfFile(request.output)) {
        request.format = *format;
    } else {
        return ErrorOf(MessageId::NoFormatForFile, {request.output});
    }
    return std::nullopt;
}

// Fills the span of a critical list from --from and --to, which go together and replace
// --date.
std::optional<UsageError> ReadSpan(const Arguments& args, ChartRequest& request) {
    if (!args.Has(Option::From) && !args.Has(Option::To)) {
        return std::nullopt;
    }
    // Relies on ReadDayOptions having set the critical flag before the call.
    if (!request.critical) {
        return ErrorOf(MessageId::SpanIsForCritical);
    }
    if (!args.Has(Option::From) || !args.Has(Option::To)) {
        return ErrorOf(MessageId::SpanNeedsBoth);
    }
    if (args.Has(Option::Date)) {
        return ErrorOf(MessageId::SpanReplacesDate);
    }
    // Filled apart from the request, which gets the span only after both ends and their distance
    // have passed.
    DaySpan span;
    if (auto error = ReadDate(args, Option::From, span.from)) {
        return error;
    }
    if (auto error = ReadDate(args, Option::To, span.to)) {
        return error;
    }
    // ParseDate has already refused dates without a serial, so value() cannot throw here.
    const double from = DateSerial(span.from).value();
    const double to = DateSerial(span.to).value();
    if (to < from) {
        return ErrorOf(MessageId::SpanBackwards, {*args[Option::To]});
    }
    // Equal dates pass, as a difference of 0. The limit works out as 100 * 36525 / 100 = 36525, so
    // a difference of 36525 passes and 36526 is refused.
    if (to - from > kMaxSpanDays) {
        return ErrorOf(MessageId::SpanTooLong, {std::to_string(kMaxSpanDays),
                                                std::to_string(kMaxSpanYears), *args[Option::To]});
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
        // Stays local until both its date and its hour are read; without --hour2 the hour keeps
        // the initial value of Birth.
        Birth second;
        if (auto error = ReadDate(args, Option::Compare, second.date)) {
            return error;
        }
        if (auto error = ReadHour(args, Option::Hour2, second.hour)) {
            return error;
        }
        request.compare = second;
    } else if (args.Has(Option::Hour2)) {
        return ErrorOf(MessageId::Hour2IsForCompare);
    }
    const std::string format(FormatName(request.format));
    if (request.critical && request.compare) {
        return ErrorOf(MessageId::CriticalOrCompare);
    }
    if (request.critical && IsPicture(request.format)) {
        return ErrorOf(MessageId::CriticalIsNoPicture, {format});
    }
    if (request.compare && IsPicture(request.format)) {
        return ErrorOf(MessageId::CompareIsNoPicture, {format});
    }
    if (request.format == Format::Ics && !request.critical) {
        return ErrorOf(MessageId::IcsNeedsCritical);
    }
    // The message for the critical list takes precedence when the list is also written as text.
    // Since this runs before ReadSizeOptions, --size dialog is refused here without asking for the
    // dialog's frame.
    if (request.critical || request.format == Format::Text) {
        for (const Option option : {Option::Layout, Option::Size, Option::Dpi}) {
            if (args.Has(option)) {
                return ErrorOf(request.critical ? MessageId::FrameOptionWithCritical
                                                : MessageId::FrameOptionWithText,
                               {LongName(option)});
            }
        }
    }
    return std::nullopt;
}

}  // namespace

// Reports only the earliest failure, in the order of the calls below; the caller gets either a
// complete request or an error, never a partly filled request.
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
        // One side is widened first so that the product is computed in 64 bits. A canvas of 12500
        // by 8000 gives exactly 100,000,000 and passes; 20000 by 20000 gives 400,000,000 and is
        // refused. Other formats skip this test.
        if (std::int64_t{canvas.width} * canvas.height > kMaxImagePixels) {
            return ErrorOf(MessageId::ImageTooLarge,
                           {std::to_string(canvas.width), std::to_string(canvas.height),
                            std::to_string(kMaxImagePixels)});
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
    // Help comes before version, and both before any value is checked, so --help with an
    // impossible date still shows the help. A misspelt option is an error even then, because the
    // scan runs first.
    if (parsed.Has(Option::Help)) {
        return ShowHelp{};
    }
    if (parsed.Has(Option::Version)) {
        return ShowVersion{};
    }
    if (parsed.Has(Option::Batch)) {
        // Counts the options present, flags included, since a flag's empty value still counts as
        // given. --batch alone makes 1 and with --jobs 2; adding --name makes 3 and is refused.
        const auto given =
            std::count_if(parsed.values.begin(), parsed.values.end(),
                          [](const std::optional<std::string>& v) { return v.has_value(); });
        if (given != (parsed.Has(Option::Jobs) ? 2 : 1)) {
            return ErrorOf(MessageId::BatchAlone);
        }
        RunBatch batch{*parsed[Option::Batch], std::nullopt};
        if (parsed.Has(Option::Jobs)) {
            const auto jobs = WholeNumberIn(*parsed[Option::Jobs], 1, kMaxJobs);
            if (!jobs) {
                return ErrorOf(MessageId::JobsOutOfRange,
                               {"1", std::to_string(kMaxJobs), *parsed[Option::Jobs]});
            }
            batch.jobs = *jobs;
        }
        return batch;
    }
    // Reached only without --batch. RequestOf never looks at --jobs, so without this test the
    // option would be ignored silently.
    if (parsed.Has(Option::Jobs)) {
        return ErrorOf(MessageId::JobsAreForBatch);
    }
    auto request = RequestOf(parsed, context);
    if (const auto* error = std::get_if<UsageError>(&request)) {
        return *error;
    }
    return std::get<ChartRequest>(std::move(request));
}

}  // namespace kalvinty::exporter
