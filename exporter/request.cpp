#include "exporter/request.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "model/calendar.h"
#include "model/page.h"
#include "ui/chart.h"

namespace kalvinty::exporter {

namespace {

enum class Option { Help, Birth, Hour, Date, Name, Layout, Size, Dpi, Format, Output, Batch };

struct OptionSpec {
    Option option;
    std::string_view name;
    std::string_view shortName;
    bool takesValue;
};

constexpr OptionSpec kOptions[] = {
    {Option::Help, "--help", "-h", false},  {Option::Birth, "--birth", "", true},
    {Option::Hour, "--hour", "", true},     {Option::Date, "--date", "", true},
    {Option::Name, "--name", "", true},     {Option::Layout, "--layout", "", true},
    {Option::Size, "--size", "", true},     {Option::Dpi, "--dpi", "", true},
    {Option::Format, "--format", "", true}, {Option::Output, "--output", "-o", true},
    {Option::Batch, "--batch", "", true},
};

constexpr std::size_t kOptionCount = std::size(kOptions);

// The raw values of the options given, by the option's place in kOptions.
struct Arguments {
    std::array<std::optional<std::string>, kOptionCount> values;
    bool help = false;

    const std::optional<std::string>& operator[](Option option) const {
        return values[static_cast<std::size_t>(option)];
    }
    bool Has(Option option) const { return (*this)[option].has_value(); }
};

UsageError Error(std::string_view what, std::string_view value) {
    std::string message(what);
    message += value;
    return UsageError{std::move(message)};
}

std::variant<Arguments, UsageError> ScanArguments(std::span<const std::string> args) {
    Arguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view word = args[i];
        std::optional<std::string_view> inlineValue;
        if (word.starts_with("--")) {
            if (const std::size_t equals = word.find('='); equals != std::string_view::npos) {
                inlineValue = word.substr(equals + 1);
                word = word.substr(0, equals);
            }
        } else if (!word.starts_with('-') || word == "-") {
            return Error("unexpected argument: ", word);
        }
        const auto known = std::find_if(
            std::begin(kOptions), std::end(kOptions),
            [word](const OptionSpec& s) { return word == s.name || word == s.shortName; });
        if (known == std::end(kOptions)) {
            return Error("unknown option: ", word);
        }
        if (!known->takesValue) {
            if (inlineValue) {
                return UsageError{std::string(known->name) + " takes no value"};
            }
            parsed.help = true;
            continue;
        }
        std::string_view value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
            value = args[++i];
        } else {
            return Error("missing value for ", word);
        }
        std::optional<std::string>& slot = parsed.values[static_cast<std::size_t>(known->option)];
        if (slot) {
            return Error("duplicate option: ", word);
        }
        slot = std::string(value);
    }
    return parsed;
}

// Returns the number when text is a decimal integer (an optional minus, then digits only)
// within the 32-bit range.
std::optional<std::int32_t> WholeNumber(std::string_view text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> InRange(std::string_view text, std::int32_t low, std::int32_t high) {
    const auto value = WholeNumber(text);
    if (!value || *value < low || *value > high) {
        return std::nullopt;
    }
    return value;
}

std::variant<CalendarDate, UsageError> ParseDate(std::string_view text) {
    std::array<std::string_view, 3> parts;
    std::string_view rest = text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t dot = i + 1 < parts.size() ? rest.find('.') : rest.size();
        if (dot == std::string_view::npos) {
            return Error("not a date (D.M.YYYY): ", text);
        }
        parts[i] = rest.substr(0, dot);
        rest.remove_prefix(std::min(dot + 1, rest.size()));
        if (parts[i].empty() || !std::all_of(parts[i].begin(), parts[i].end(),
                                             [](char c) { return c >= '0' && c <= '9'; })) {
            return Error("not a date (D.M.YYYY): ", text);
        }
    }
    const auto day = WholeNumber(parts[0]);
    const auto month = WholeNumber(parts[1]);
    const auto year = WholeNumber(parts[2]);
    if (!day || !month || !year || !DateSerial(*year, *month, *day)) {
        return Error("no such date: ", text);
    }
    return CalendarDate{*day, *month, *year};
}

// Returns whether text is well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF), which JSON and the painters both need.
bool IsUtf8(std::string_view text) {
    // The smallest code point that needs a sequence of each length.
    constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        if (length == 0 || lead >= 0xF8 || i + length > text.size()) {
            return false;
        }
        char32_t code = lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (code < kMinimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

std::optional<Format> FormatNamed(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    for (const Format format : {Format::Png, Format::Svg, Format::Pdf, Format::Json, Format::Csv}) {
        if (lower == FormatName(format)) {
            return format;
        }
    }
    return std::nullopt;
}

// Returns the format that the file name's extension names.
std::optional<Format> FormatOfFile(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = file.find_last_of('.');
    if (dot == std::string_view::npos || dot == 0) {
        return std::nullopt;
    }
    return FormatNamed(file.substr(dot + 1));
}

bool IsPicture(Format format) {
    switch (format) {
        case Format::Png:
        case Format::Svg:
        case Format::Pdf:
            return true;
        case Format::Json:
        case Format::Csv:
            return false;
    }
    return false;
}

// Turns the scanned options into a request, checking each value and how they combine.
std::variant<ChartRequest, UsageError> BuildRequest(const Arguments& args, CalendarDate today) {
    ChartRequest request;
    if (!args.Has(Option::Birth)) {
        return UsageError{"missing --birth D.M.YYYY"};
    }
    for (const Option option : {Option::Birth, Option::Date}) {
        if (!args.Has(option)) {
            continue;
        }
        auto date = ParseDate(*args[option]);
        if (const auto* error = std::get_if<UsageError>(&date)) {
            return *error;
        }
        (option == Option::Birth ? request.birth : request.target) = std::get<CalendarDate>(date);
    }
    if (!args.Has(Option::Date)) {
        request.target = today;
    }
    if (args.Has(Option::Hour)) {
        const auto hour = InRange(*args[Option::Hour], 0, 24);
        if (!hour) {
            return Error("hour must be a whole number from 0 to 24: ", *args[Option::Hour]);
        }
        request.hour = *hour;
    }
    if (args.Has(Option::Name)) {
        if (!IsUtf8(*args[Option::Name])) {
            return UsageError{"the name is not valid UTF-8"};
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
            return Error("unknown layout (screen or page): ", layout);
        }
    }
    if (args.Has(Option::Size)) {
        if (request.layout != Layout::Screen) {
            return UsageError{"--size is for --layout screen; the page's size follows --dpi"};
        }
        const std::string& size = *args[Option::Size];
        const std::size_t x = size.find_first_of("xX");
        const auto width = InRange(std::string_view(size).substr(0, x), 1, kMaxChartSide);
        const auto height = x == std::string::npos
                                ? std::nullopt
                                : InRange(std::string_view(size).substr(x + 1), 1, kMaxChartSide);
        if (!width || !height) {
            return Error("size must be WxH with W and H from 1 to 20000: ", size);
        }
        request.width = *width;
        request.height = *height;
    }
    if (args.Has(Option::Dpi)) {
        if (request.layout != Layout::Page) {
            return UsageError{"--dpi is for --layout page; the screen's size follows --size"};
        }
        const auto dpi = InRange(*args[Option::Dpi], 1, kMaxDpi);
        if (!dpi) {
            return Error("dpi must be a whole number from 1 to 2400: ", *args[Option::Dpi]);
        }
        request.dpi = *dpi;
    }
    if (args.Has(Option::Output)) {
        const std::string& output = *args[Option::Output];
        if (output.empty()) {
            return UsageError{"empty file name for -o"};
        }
        request.output = output == "-" ? std::string() : output;
    }
    if (args.Has(Option::Format)) {
        const auto format = FormatNamed(*args[Option::Format]);
        if (!format) {
            return Error("unknown format (png, svg, pdf, json or csv): ", *args[Option::Format]);
        }
        request.format = *format;
    } else if (request.output.empty()) {
        return UsageError{"nothing to write: give -o FILE, or --format json or csv"};
    } else if (const auto format = FormatOfFile(request.output)) {
        request.format = *format;
    } else {
        return Error("unknown format, give --format png, svg, pdf, json or csv for ",
                     request.output);
    }
    if (IsPicture(request.format) && request.output.empty()) {
        std::string message(FormatName(request.format));
        message += " goes to a file: give -o FILE";
        return UsageError{std::move(message)};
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

Command ParseCommandLine(std::span<const std::string> args, CalendarDate today) {
    auto scanned = ScanArguments(args);
    if (const auto* error = std::get_if<UsageError>(&scanned)) {
        return *error;
    }
    const Arguments& parsed = std::get<Arguments>(scanned);
    if (parsed.help) {
        return ShowHelp{};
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
    auto request = BuildRequest(parsed, today);
    if (const auto* error = std::get_if<UsageError>(&request)) {
        return *error;
    }
    return std::get<ChartRequest>(std::move(request));
}

BatchLine ParseBatchLine(std::string_view line, CalendarDate today) {
    auto words = SplitBatchLine(line);
    if (const auto* error = std::get_if<UsageError>(&words)) {
        return *error;
    }
    auto scanned = ScanArguments(std::get<std::vector<std::string>>(words));
    if (const auto* error = std::get_if<UsageError>(&scanned)) {
        return *error;
    }
    const Arguments& args = std::get<Arguments>(scanned);
    if (args.help || args.Has(Option::Batch)) {
        const Option option = args.help ? Option::Help : Option::Batch;
        return UsageError{std::string(kOptions[static_cast<std::size_t>(option)].name) +
                          " is not allowed on a batch line"};
    }
    if (!args.Has(Option::Output) || *args[Option::Output] == "-") {
        return UsageError{"a batch line needs -o FILE"};
    }
    return BuildRequest(args, today);
}

std::variant<std::vector<std::string>, UsageError> SplitBatchLine(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quote == '\'') {
            if (c == '\'') {
                quote = 0;
            } else {
                word += c;
            }
            continue;
        }
        if (c == '\\') {
            if (i + 1 == line.size()) {
                return UsageError{"a backslash ends the line"};
            }
            word += line[++i];
            inWord = true;
        } else if (quote == '"') {
            if (c == '"') {
                quote = 0;
            } else {
                word += c;
            }
        } else if (c == '\'' || c == '"') {
            quote = c;
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) {
                words.push_back(std::move(word));
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quote != 0) {
        return UsageError{std::string("unterminated ") + quote + " quote"};
    }
    if (inWord) {
        words.push_back(std::move(word));
    }
    return words;
}

bool IsBlankBatchLine(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    return first == std::string_view::npos || line[first] == '#';
}

CanvasSize PictureCanvas(const ChartRequest& request) {
    switch (request.layout) {
        case Layout::Screen:
            return {request.width, request.height + chart::kScreenLegendStrip};
        case Layout::Page: {
            const PageUnits units = PageUnitsFor(request.dpi, request.dpi);
            const ChartFrame frame = PageFrame(units);
            return {frame.W + 2 * frame.L, PageCoord(8, units.uy)};
        }
    }
    return {};
}

std::string_view FormatName(Format format) {
    switch (format) {
        case Format::Png:
            return "png";
        case Format::Svg:
            return "svg";
        case Format::Pdf:
            return "pdf";
        case Format::Json:
            return "json";
        case Format::Csv:
            return "csv";
    }
    return {};
}

std::string_view LayoutName(Layout layout) {
    switch (layout) {
        case Layout::Screen:
            return "screen";
        case Layout::Page:
            return "page";
    }
    return {};
}

std::string_view HelpText() {
    return R"(Usage: kalvinty-chart --birth D.M.YYYY [options] [-o FILE]
       kalvinty-chart --batch FILE

Draws the Kalvinty biorhythm chart into a file, or gives its numbers, without a window.

  --birth D.M.YYYY      birth date (required); years 100 to 9999
  --hour H              birth hour, 0 to 24 (default 0); after 12 the count is a day less
  --date D.M.YYYY       target date (default today)
  --name TEXT           first name, for the page's header line (default none)
  --layout screen|page  the dialog's chart (default) or the printed page of "Wydrukuj"
  --size WxH            screen: the chart's width and height, each 1 to 20000 (default
                        620x230); the picture is W by H + 36 pixels, the strip below the
                        chart holding the day labels and the legend
  --dpi N               page: the printer's resolution, 1 to 2400 (default 600). PDF is an
                        A4 page; PNG and SVG hold the printed content only, W + 2L by 8
                        units of 0.4 inch (4560 x 1920 pixels at 600 dpi)
  --format F            png, svg, pdf, json or csv (default: the extension of -o)
  -o, --output FILE     the file to write; - or none is standard output (json and csv)
  --batch FILE          one request a line, with the options above and -o FILE on each
                        (relative to the current directory); blank lines and lines
                        starting with # are skipped, quotes group words; - reads standard
                        input. Every line is checked first: a bad line writes nothing.
  -h, --help            this text

Options also take their value as --option=VALUE. JSON gives lifeDays, the dates, the frame,
the day labels, the 40 points of each curve exactly as the chart draws them (column, date,
day n, the sine value, x, y) and the critical days, on which a cycle crosses zero; CSV gives
one row a day. A PNG holds at most 100 million pixels. Files are written whole or not at all.

Exit status: 0 done; 2 bad usage or input (nothing is written); 1 a file could not be written.
)";
}

}  // namespace kalvinty::exporter
