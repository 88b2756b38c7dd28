// What the user sees of a dialog, checked on the pixels that the screen shows of its client
// area: every control painted at its rectangle, nothing but the dialog's face around them,
// and the chart that the fields ask for. The Windows tests read the pixels off the screen
// under Wine while the real program runs; the Linux tests read the offscreen platform's
// surface of the real widgets. Both walk the same states of the main dialog, each a moment
// where a paint fault would show, and audit the About box and the minimised icon the same
// way.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/calendar.h"
#include "platform/drawing.h"
#include "platform/tests/reference_raster.h"
#include "res/resource.h"

namespace kalvinty::audit {

// A rectangle of pixels as 0xRRGGBB, row by row.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;

    std::uint32_t At(int x, int y) const {
        return rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)];
    }
};

// Other: a control that the audit leaves room for without checking it, as the lists and
// boxes of the print dialog.
enum class Kind { Text, Button, Edit, ReadOnlyEdit, Chart, Icon, Other };

struct Control {
    Kind kind;
    plat::Rect rect;    // the control's whole window, in the coordinates of the pixels
    plat::Rect client;  // its client area, likewise; used for the chart
    std::string text;   // the text it shows, in UTF-8
};

// Main dialog template 102 has 21 controls: seven texts, four push buttons, nine edit
// fields of which one ("Dni życia") is read-only, and the chart.
struct KindCount {
    Kind kind;
    int count;
};
inline constexpr KindCount kMainDialogKinds[] = {
    {Kind::Text, 7}, {Kind::Button, 4}, {Kind::Edit, 8}, {Kind::ReadOnlyEdit, 1}, {Kind::Chart, 1}};
// About box template 100: the icon, three texts and OK.
inline constexpr KindCount kAboutBoxKinds[] = {{Kind::Icon, 1}, {Kind::Text, 3}, {Kind::Button, 1}};

// Returns "" when the controls are of these kinds in these numbers, else what differs.
std::string CompareKinds(std::span<const Control> controls, std::span<const KindCount> expected);

// The chart that the main dialog draws for the numbers in its fields (fieldText gives the
// text of a field by its id), on a chart control of the client size: nothing when the
// fields hold no integer or no date that exists.
std::optional<plat::testing::ReferenceRaster> ExpectedChart(
    plat::Size client, const std::function<std::string(int id)>& fieldText);

// Charts whose plot band every build must set pixel for pixel as the reference does: frames
// of several shapes, among them those of the two dialogs (the Windows one as Wine sizes it
// here), and counts whose curves climb and fall at every slope.
struct PlotCase {
    std::string_view name;
    plat::Size client;  // the chart control's client area, W by H + 36
    std::int32_t lifeDays;
    CalendarDate target;
};
inline constexpr PlotCase kPlotCases[] = {
    {"WindowsDialog", {720, 262}, 9434, {5, 3, 2001}},
    {"LinuxDialog", {722, 264}, 9434, {5, 3, 2001}},
    {"ExporterDefault", {620, 266}, 1, {1, 1, 2000}},
    {"Narrow", {161, 97}, 20000, {31, 12, 9999}},
    {"Wide", {1500, 436}, 12345, {29, 2, 2004}},
};

// Draws the case's chart as the dialog does, over the whole client area.
void DrawPlotCase(plat::DrawContext& dc, const PlotCase& plot);

// Returns "" when the plot band of the chart's client area (at `client` in the pixels) is
// the reference's pixel for pixel, else how many pixels differ and where the first is.
std::string PlotDifference(const Pixels& pixels, const plat::Rect& client,
                           const plat::testing::ReferenceRaster& chart);

// Returns one line for each fault on the client area's pixels: a control that did not paint
// (a text or a button without its letters, a field or a button without its frame, a field
// without its text), anything but the dialog's face between the controls, and a chart other
// than the expected one in its plot band, or one without labels and legend below it (with
// no chart expected, the chart's client area is white). Empty when all is well.
std::vector<std::string> AuditDialog(const Pixels& client, std::span<const Control> controls,
                                     const plat::testing::ReferenceRaster* chart);

// Returns the lines, each on a line of its own after a line break: faults for a message.
std::string Lines(const std::vector<std::string>& lines);

// Returns "" when the program's icon shows in the rectangle: red, green and black waves.
std::string AuditIcon(const Pixels& pixels, const plat::Rect& rect);

// The states of the main dialog that both builds audit, in the order a test walks them.
enum class State {
    Start,               // as it opens, the birth data from the file
    Computed,            // "Licz kalvint" pressed with a full form
    RangeMessageClosed,  // hour 25: the range message box shown over the fields and closed
    AboutBoxClosed,      // the About box open (and audited), then OK
    PrintCancelled,      // "Wydrukuj", the print dialog cancelled
    Uncovered,           // another window over the whole dialog, then gone
    Printed,             // "Wydrukuj", OK: the page printed and a new chart drawn
    Restored,            // minimised (the icon audited), then restored
};

struct StateCase {
    State state;
    std::string_view name;
    bool chart;  // whether the chart is drawn by then
};

inline constexpr StateCase kStates[] = {
    {State::Start, "Start", false},
    {State::Computed, "Computed", true},
    {State::RangeMessageClosed, "RangeMessageClosed", true},
    {State::AboutBoxClosed, "AboutBoxClosed", true},
    {State::PrintCancelled, "PrintCancelled", true},
    {State::Uncovered, "Uncovered", true},
    {State::Printed, "Printed", true},
    {State::Restored, "Restored", true},
};

// The birth data file the program starts with; the form typed before "Licz kalvint" in state
// Computed; the hour typed before it in state RangeMessageClosed; the target day typed,
// with the form's hour again, before "Wydrukuj" in state Printed, so that the chart the
// printout ends with is a new one.
struct Typed {
    int id;
    std::string_view text;
};
inline constexpr std::string_view kBirthDataFile = "7\r\n5\r\n1975\r\n14";
inline constexpr std::string_view kFormHour = "14";
inline constexpr Typed kTypedForm[] = {
    {IDC_BIRTH_DAY, "7"}, {IDC_BIRTH_MONTH, "5"}, {IDC_BIRTH_YEAR, "1975"}, {IDC_HOUR, kFormHour},
    {IDC_DAY, "5"},       {IDC_MONTH, "3"},       {IDC_YEAR, "2001"}};
inline constexpr std::string_view kOutOfRangeHour = "25";
inline constexpr std::string_view kPrintedTargetDay = "6";
// "Dni życia" for the typed form, and for it with the target day of state Printed.
inline constexpr std::string_view kFormDays = "9434";
inline constexpr std::string_view kPrintedDays = "9435";

}  // namespace kalvinty::audit
