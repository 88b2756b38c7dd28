// The manual page is made from --help (help2man), so the help keeps help2man's layout: the
// usage lines, then indented option lines, then paragraphs under headings that end with a
// colon.
#include "exporter/command_line/help.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "exporter/command_line/batch_line.h"
#include "exporter/command_line/request.h"
#include "exporter/command_line/values.h"
#include "exporter/reports/layout.h"
#include "model/calendar.h"
#include "model/window.h"

#ifndef KALVINTY_VERSION
#error "KALVINTY_VERSION must name the version of the project"
#endif

namespace kalvinty::exporter {

namespace {

// The help, with each limit and default as a {name} that Filled replaces.
constexpr std::string_view kHelp = R"(Usage: kalvinty-chart --birth D.M.YYYY [options] [-o FILE]
  or:  kalvinty-chart --birth D.M.YYYY --critical [--from D.M.YYYY --to D.M.YYYY]
  or:  kalvinty-chart --birth D.M.YYYY --compare D.M.YYYY [--hour2 H] [options]
  or:  kalvinty-chart --batch FILE [--jobs N]
  or:  kalvinty-chart --help | --version

Draws the Kalvinty biorhythm chart into a file, or gives its numbers, without a window:
on standard output a table of the chart's {days} days to read.

Options:
  --birth D.M.YYYY      birth date (required); years {first_year} to {last_year}
  --hour H              birth hour, 0 to {last_hour} (default 0); after 12 the count is a day less
  --date D.M.YYYY       target date (default today)
  --name TEXT           first name, for the page's header line, the text and the
                        calendar (default none); at most {name_characters} characters, and no control
                        characters or noncharacters (U+FFFE, U+FFFF and the like)
  --layout screen|page  the dialog's chart (default) or the printed page of "Wydrukuj"
  --size WxH|dialog     screen: the chart's width and height, each 1 to {max_side} (default
                        {default_width}x{default_height}), or dialog: the size of the dialog's own chart as this
                        machine lays the dialog out (its font decides); the picture is W
                        by H + {legend_strip} pixels, the strip below the chart holding the day labels
                        and the legend
  --dpi N               page: the printer's resolution, 1 to {max_dpi} (default {default_dpi}). PDF is an
                        A4 page; PNG and SVG hold the printed content only, W + 2L by {page_units}
                        units of 0.4 inch ({page_width} x {page_height} pixels at {default_dpi} dpi)
  --critical            the critical days instead of the chart: those of the chart's {days}
                        days, or of the days from --from to --to
  --from D.M.YYYY       with --critical: the first day of the list (replaces --date)
  --to D.M.YYYY         with --critical: the last day, at most {span_days} days ({span_years} years)
                        after --from
  --compare D.M.YYYY    a second person's birth date: the compatibility of the two
  --hour2 H             the second person's birth hour, 0 to {last_hour} (default 0)
  --format F            png, svg, pdf, json, csv, text or ics (default: the extension of
                        -o, .txt for text; text on standard output)
  -o, --output FILE     the file to write; - or none is standard output (all but png,
                        svg and pdf)
  --batch FILE          one request a line, with the options above and -o FILE on each
                        (relative to the current directory), at most {line_kib} KiB a line;
                        blank lines and lines starting with # are skipped, quotes group
                        words; - reads standard input. Every line is checked first: a bad
                        line writes nothing. An input that is no regular file (-, a pipe)
                        is kept meanwhile in a temporary file in $TMPDIR (or /tmp).
  --jobs N              with --batch: the lines made at once, 1 to {max_jobs} (default: one
                        for each processor the program may use); the files and messages
                        are the same whatever N, the messages in the order of the lines
  -h, --help            show this text
  --version             show the program's version

An option takes its value as the next word, or after '=' (--output=FILE, -o=FILE), and a
short one also directly (-oFILE). A PNG holds at most {million_pixels} million pixels. A file is
replaced whole or not at all where its folder allows, keeping its mode and owner, and
written in place where it does not (or it has a second name), its room reserved first
where the file system can, so that a full disk leaves it as it was; a symbolic link is
written through; a FIFO or a device is written directly; a write-protected file is left
alone (exit 1).

Text:
  Standard output gets text unless --format names another format, whether it is a
  terminal or a pipe; a script asks for --format json or csv. The table gives one line
  a day: the date, the day of life, each cycle's value as a signed percentage, 100 times
  the sine rounded half away from zero (-100 to +100), a mark * after each cycle that
  crosses zero that day, and the day's marks and multiplicity; the target day is marked
  with > (a triangle in UTF-8). The texts are Polish, written without diacritics as the
  printout writes them, when LC_ALL, LC_MESSAGES or LANG (the first one set) names pl,
  and English otherwise; they are plain ASCII unless LC_ALL, LC_CTYPE or LANG names
  UTF-8.

Numbers:
  JSON gives lifeDays, the dates, the frame, the day labels, the {days} points of each
  curve exactly as the chart draws them (column, date, day n, the sine value, x, y)
  and the critical days; CSV gives one row a day with the same numbers.

Critical days:
  A cycle's critical day is the day on which it crosses zero: its value is zero on
  that day, or it has one sign on that day and the other on the next. A crossing that
  falls between two days' samples therefore belongs to the earlier day, the last one
  before the sign changes. Two or three cycles crossing on one day make a double or
  treble critical day. JSON lists each critical day once, with its multiplicity
  (single, double or treble) and its cycles; CSV gives the same two in its columns
  critical and critical_cycles, empty on the other days. With --critical, text, JSON
  and CSV list only the critical days, and ics (iCalendar) holds one all-day event for
  each, its summary naming the multiplicity and the cycles; an event keeps its UID in
  every export, so that importing the file again updates the events.

Compatibility:
  With --compare, each cycle's compatibility is 100 x (1 - d / (P / 2)) percent, where
  P is the cycle's period and d the difference of the two life-day counts modulo P,
  folded into 0 to P/2: 100 for the same phase, 0 for opposite phases. It is the same
  on every date. JSON gives it under compare, CSV in its last four columns, the text
  table below the days, each with the average of the three.

Exit status:
  0  done
  1  a file or standard output could not be written
  2  bad usage or input; nothing is written
)";

// Returns the text with each {name} replaced by its value.
std::string Filled(std::string_view text,
                   std::initializer_list<std::pair<std::string_view, std::int64_t>> values) {
    std::string filled;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        const std::size_t close = text.find('}', open);
        if (open == std::string_view::npos || close == std::string_view::npos) {
            break;
        }
        filled.append(text.substr(at, open - at));
        const std::string_view name = text.substr(open + 1, close - open - 1);
        const auto* value = std::find_if(values.begin(), values.end(),
                                         [name](const auto& entry) { return entry.first == name; });
        // A name without a value stays as it is, for the help's test to find.
        filled += value == values.end() ? std::string(text.substr(open, close + 1 - open))
                                        : std::to_string(value->second);
        at = close + 1;
    }
    filled.append(text.substr(std::min(at, text.size())));
    return filled;
}

}  // namespace

std::string_view HelpText() {
    static const std::string text = [] {
        const CanvasSize page = PageLayout(kDefaultDpi).canvas;
        return Filled(kHelp, {
                                 {"days", kChartSamples},
                                 {"first_year", kFirstYear},
                                 {"last_year", kLastYear},
                                 {"last_hour", kLastHour},
                                 {"name_characters", static_cast<std::int64_t>(kMaxNameCharacters)},
                                 {"max_side", kMaxChartSide},
                                 {"default_width", kDefaultChartSize.width},
                                 {"default_height", kDefaultChartSize.height},
                                 {"legend_strip", kScreenLegendStrip},
                                 {"max_dpi", kMaxDpi},
                                 {"default_dpi", kDefaultDpi},
                                 {"page_units", static_cast<std::int64_t>(kPageContentUnits)},
                                 {"page_width", page.width},
                                 {"page_height", page.height},
                                 {"span_days", kMaxSpanDays},
                                 {"span_years", kMaxSpanYears},
                                 {"line_kib", static_cast<std::int64_t>(kMaxBatchLineBytes / 1024)},
                                 {"million_pixels", kMaxImagePixels / 1'000'000},
                                 {"max_jobs", kMaxJobs},
                             });
    }();
    return text;
}

std::string_view VersionText() {
    return "kalvinty-chart " KALVINTY_VERSION "\n";
}

}  // namespace kalvinty::exporter
