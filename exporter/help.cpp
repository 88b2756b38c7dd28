// The texts of --help and --version. The manual page is made from them (help2man), so the
// help keeps help2man's layout: the usage lines, then indented option lines, then
// paragraphs under headings that end with a colon.
#include "exporter/request.h"

#ifndef KALVINTY_VERSION
#error "KALVINTY_VERSION must name the version of the project"
#endif

namespace kalvinty::exporter {

// Returns a view of a literal with static lifetime, so the caller neither copies nor frees it. The
// limits, defaults and sizes in the text are typed by hand rather than taken from constants, so a
// change to an option's range or default has to be repeated here, and from here it reaches the
// manual page.
std::string_view HelpText() {
    // The text starts right after the opening parenthesis, since a line break there would print a
    // blank line before the usage. Inside the raw string every blank is output, so its lines can't
    // be indented with the code, and a closing parenthesis directly followed by a double quote
    // would end it early. The page sizes follow from the 0.4 inch unit: at 600 dpi a unit is 240
    // pixels, so 8 units make the height of 1920 and the width of 4560 is 19 units; at 300 dpi
    // both halve, to 2280 x 960.
    return R"(Usage: kalvinty-chart --birth D.M.YYYY [options] [-o FILE]
  or:  kalvinty-chart --batch FILE
  or:  kalvinty-chart --help | --version

Draws the Kalvinty biorhythm chart into a file, or gives its numbers, without a window.

Options:
  --birth D.M.YYYY      birth date (required); years 100 to 9999
  --hour H              birth hour, 0 to 24 (default 0); after 12 the count is a day less
  --date D.M.YYYY       target date (default today)
  --name TEXT           first name, for the page's header line (default none); at most
                        4096 characters, and no control characters
  --layout screen|page  the dialog's chart (default) or the printed page of "Wydrukuj"
  --size WxH|dialog     screen: the chart's width and height, each 1 to 20000 (default
                        620x230), or dialog: the size of the dialog's own chart as this
                        machine lays the dialog out (its font decides); the picture is W
                        by H + 36 pixels, the strip below the chart holding the day labels
                        and the legend
  --dpi N               page: the printer's resolution, 1 to 2400 (default 600). PDF is an
                        A4 page; PNG and SVG hold the printed content only, W + 2L by 8
                        units of 0.4 inch (4560 x 1920 pixels at 600 dpi)
  --format F            png, svg, pdf, json or csv (default: the extension of -o)
  -o, --output FILE     the file to write; - or none is standard output (json and csv)
  --batch FILE          one request a line, with the options above and -o FILE on each
                        (relative to the current directory); blank lines and lines
                        starting with # are skipped, quotes group words; - reads standard
                        input. Every line is checked first: a bad line writes nothing.
  -h, --help            show this text
  --version             show the program's version

An option takes its value as the next word, or after '=' (--output=FILE, -o=FILE), and a
short one also directly (-oFILE). A PNG holds at most 100 million pixels. A file is
replaced whole or not at all where its folder allows, keeping its mode and owner, and
written in place where it does not; a symbolic link is written through; a FIFO or a
device is written directly; a write-protected file is left alone (exit 1).

Numbers:
  JSON gives lifeDays, the dates, the frame, the day labels, the 40 points of each
  curve exactly as the chart draws them (column, date, day n, the sine value, x, y)
  and the critical days; CSV gives one row a day with the same numbers.

Critical days:
  A cycle's critical day is the day on which it crosses zero: its value is zero on
  that day, or it has one sign on that day and the other on the next. A crossing that
  falls between two days' samples therefore belongs to the earlier day, the last one
  before the sign changes. Two or three cycles crossing on one day make a double or
  treble critical day. JSON lists each critical day once, with its multiplicity
  (single, double or treble) and its cycles; CSV gives the same two in its columns
  critical and critical_cycles, empty on the other days.

Exit status:
  0  done
  1  a file could not be written
  2  bad usage or input; nothing is written
)";
}

std::string_view VersionText() {
    // The compiler joins the adjacent literals into one, so the view covers a single constant and
    // nothing is built at run time. This works only if KALVINTY_VERSION expands to a string
    // literal, quotes included; the check at the top tests just that the macro is defined. The
    // blank before it and the line end after it belong to the fixed parts, so the macro should
    // carry neither.
    return "kalvinty-chart " KALVINTY_VERSION "\n";
}

}  // namespace kalvinty::exporter
