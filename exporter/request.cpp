/*
 * Turns arguments into one checked request or the first error found. The words are scanned into
 * options, and BuildRequest then reads them in groups: dates, name and layout, then output and
 * format, then critical days and comparison, then size. The order matters, because later groups
 * test the layout, format and output that earlier ones stored in the request. The command line and
 * batch lines share this path and differ only in the options they refuse beforehand.
 */
#include "exporter/request.h"

#include <algorithm>
#include <array>

#include "exporter/arguments.h"
#include "exporter/values.h"
#include "model/calendar.h"
#include "model/page.h"
#include "model/window.h"

namespace kalvinty::exporter {

namespace {

// Returns the chart's W and H given by --size: WxH, or dialog for the dialog's own chart.
std::variant<ChartSize, UsageError> ParseSize(std::string_view size,
                                              const RequestContext& context) {
    if (size == "dialog") {
        // A context without the callback and a callback without an answer both end as nothing, and
        // get the same error below.
        const std::optional<ChartSize> dialog =
            context.dialogChart ? context.dialogChart() : std::nullopt;
        // The dialog's own size must keep the same bounds as a typed one, since later arithmetic
        // relies on them whatever the source.
        if (!dialog || dialog->width < 1 || dialog->width > kMaxChartSide || dialog->height < 1 ||
            dialog->height > kMaxChartSide) {
            return UsageError{"the dialog's chart has no size from 1 to 20000 on this machine"};
        }
        return *dialog;
    }
    // Without an x the position is npos, and the height must then be ruled out explicitly: npos +
    // 1 wraps to 0, so "620" would be read a second time and pass as 620 by 620. With "620x230"
    // the parts are 620 and 230.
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
    // An absent option is no error: the date keeps what the caller stored there, which is how
    // today remains the target without --date.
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
    // Both ends are accepted, so 0 and 24 are each a valid hour.
    const auto value = WholeNumberIn(*args[option], 0, 24);
    if (!value) {
        return ErrorWithValue(
            std::string(OptionName(option)) + " must be a whole number from 0 to 24: ",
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
        // Both operands are members of the request, so the conditional yields a reference and
        // ReadDate writes straight into the chosen one. The birth is read first, so its error is
        // the one reported when both dates are wrong.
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
        // Comparing with LayoutName keeps the accepted words the same as the names given
        // elsewhere.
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
        // Relies on the layout having been read already. The option is refused rather than
        // ignored, so that nobody takes a page for one of the size they asked for.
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
        // An empty string means standard output inside the request, so an empty argument has to be
        // stopped here; only "-" may turn into it.
        if (output.empty()) {
            return UsageError{"empty file name for -o"};
        }
        // A system call would end the name at the NUL and write another file.
        if (output.find('\0') != std::string::npos) {
            return UsageError{"the file name for -o contains a NUL byte"};
        }
        request.output = output == "-" ? std::string() : output;
    }
    // An explicit format wins and the file name is then not consulted: -o a.csv with --format json
    // holds JSON.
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
    // Tested once the format is settled. Without --format an empty output has already chosen text
    // above, so this concerns a picture format that was asked for by name.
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
    // Reads request.critical, which the caller must have set before the call.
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
    // value() counts on ReadDate having accepted both dates; on a date without a serial it would
    // throw instead of returning an error.
    const double from = DateSerial(span.from).value();
    const double to = DateSerial(span.to).value();
    if (to < from) {
        return ErrorWithValue("--to lies before --from: ", *args[Option::To]);
    }
    // The limit is on the difference, not on the days listed: exactly 36525 passes, and with both
    // ends included the list then covers 36526 days. Equal dates pass too, as a span of one day.
    if (to - from > kMaxSpanDays) {
        return ErrorWithValue("--to lies more than 36525 days (100 years) after --from: ",
                              *args[Option::To]);
    }
    // Stored only after every check, so a request never carries half a span.
    request.span = span;
    return std::nullopt;
}

// Fills what the critical days and the comparison need, and checks that they go with the
// format: both are numbers, and the list has neither a chart's frame nor a second person.
std::optional<UsageError> ReadDayOptions(const Arguments& args, ChartRequest& request) {
    // Must precede ReadSpan, which refuses --from and --to unless this is set.
    request.critical = args.Has(Option::Critical);
    if (auto error = ReadSpan(args, request)) {
        return error;
    }
    // Without --hour2 the second person's hour stays 0, independent of the first person's hour.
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
    // This also stops --compare with ics, because a request that has passed the first check above
    // cannot have both reports.
    if (request.format == Format::Ics && !request.critical) {
        return UsageError{"ics holds critical days: add --critical"};
    }
    // Tests whether the option was given, not its value: --layout screen is refused here although
    // it matches the default.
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
    // Comes last so that a report without a frame has been refused before its size is looked at;
    // the dialog is therefore not measured for --critical or text with --size dialog.
    if (auto error = ReadSizeOptions(args, context, request)) {
        return *error;
    }
    // Needs the final size, so it follows ReadSizeOptions. A frame of 20000 by 20000 is within the
    // side limit but makes a picture of 20000 by 20036, or 400,720,000 pixels, and is refused. The
    // width is widened first so that the product is computed in 64 bits.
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
    // Help wins over version, and both win over the rest. Values are checked only in BuildRequest,
    // so --help is answered even beside a wrong date, provided the scan itself succeeds.
    if (parsed.Has(Option::Help)) {
        return ShowHelp{};
    }
    if (parsed.Has(Option::Version)) {
        return ShowVersion{};
    }
    if (parsed.Has(Option::Batch)) {
        // Counts the options that hold a value; the one allowed is --batch itself.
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

// The scanner is built once and kept, so the lines of a batch do not each pay for a new parser.
BatchReader::BatchReader(RequestContext context)
    : context_(std::move(context)), scanner_(std::make_unique<OptionScanner>()) {}

// Defined here because the header only declares OptionScanner, and unique_ptr needs the complete
// type to delete it.
BatchReader::~BatchReader() = default;

// A bad line comes back as an error value and leaves the context untouched, so the caller can go
// on to the next line. The target date defaults to the same today on each line, even when a batch
// runs past midnight.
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
    // Standard output is refused in both its forms, the missing option and "-", before the general
    // checks would accept it.
    if (!args.Has(Option::Output) || *args[Option::Output] == "-") {
        return UsageError{"a batch line needs -o FILE"};
    }
    return BuildRequest(args, context_);
}

// Builds a reader, and with it a scanner, for this one line; use a BatchReader for many lines.
BatchLine ParseBatchLine(std::string_view line, const RequestContext& context) {
    return BatchReader(context).Read(line);
}

// Looks only at the numbers of the request's own layout: the dpi plays no part on the screen, nor
// the width and height on the page, so their defaults do no harm there.
CanvasSize PictureCanvas(const ChartRequest& request) {
    switch (request.layout) {
        case Layout::Screen: {
            const ClientSize client = ScreenClient({request.width, request.height});
            return {client.width, client.height};
        }
        case Layout::Page: {
            const PageUnits units = PageUnitsFor(request.dpi, request.dpi);
            const ChartFrame frame = PageFrame(units);
            // L is added on both sides of the frame. The 8 equals kPageContentUnits, with which
            // PageLayout computes its canvas, so the two must change together.
            return {frame.W + 2 * frame.L, PageCoord(8, units.uy)};
        }
    }
    return {};
}

}  // namespace kalvinty::exporter
