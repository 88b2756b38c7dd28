/*
 * Judges a dialog by its pixels and reports each fault as text, so an empty result means that the
 * check passed. AuditDialog first learns the dialog's face colour from the pixels outside the
 * controls, then holds each control's frame, letters and background against that colour or against
 * white. A chart is compared with a raster that ExpectedChart draws from the field texts through
 * DrawPlotCase, and the caller passes that raster in, or null while no chart is due. The pixel
 * helpers clip their rectangles to the buffer before reading it, and the functions keep no state
 * between calls.
 */
#include "common/screen_audit.h"

#include <algorithm>
#include <map>
#include <variant>

#include "chart/chart.h"
#include "model/calendar.h"
#include "model/curves.h"
#include "platform/field_integer.h"

namespace kalvinty::audit {

namespace {

// Text and the frames of controls are dark; the face of a dialog and of its fields is light.
bool IsDark(std::uint32_t rgb) {
    // All three channels must be below 0x80, so pure red 0xFF0000 is not dark, nor is the mid grey
    // 0x808080.
    return ((rgb >> 16) & 0xFF) < 0x80 && ((rgb >> 8) & 0xFF) < 0x80 && (rgb & 0xFF) < 0x80;
}

// Reddish, greenish and dark exclude one another: reddish needs red at 0x80 or more, which dark
// forbids, and green below 0x60, which greenish forbids. One pixel therefore never counts towards
// two of them.
bool IsReddish(std::uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) >= 0x80 && ((rgb >> 8) & 0xFF) < 0x60 && (rgb & 0xFF) < 0x60;
}

bool IsGreenish(std::uint32_t rgb) {
    return ((rgb >> 8) & 0xFF) >= 0x80 && ((rgb >> 16) & 0xFF) < 0x60 && (rgb & 0xFF) < 0x60;
}

// Returns the number of letters a text shows: its code points other than spaces.
int Letters(std::string_view utf8) {
    int letters = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // A UTF-8 continuation byte has the top bits 10 and is skipped, so a character of several
        // bytes counts once: "życia" is six bytes and five letters.
        letters += (byte & 0xC0) != 0x80 && byte != ' ';
    }
    return letters;
}

// Every letter leaves a few pixels of ink, even a dot or an "i".
int InkFor(std::string_view text) {
    // A text that is empty or all spaces asks for no ink and so passes; "OK" asks for 4 pixels.
    return 2 * Letters(text);
}

// A rectangle narrower or lower than twice the inset comes out inverted, and Count then finds no
// pixels in it.
plat::Rect Inset(const plat::Rect& r, int by) {
    return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

plat::Rect Clip(const plat::Rect& r, const Pixels& pixels) {
    // Pixels::At does not check its coordinates, so this keeps reads inside the buffer. A
    // rectangle wholly outside comes out empty or inverted, and the loops over it do not run.
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, pixels.width),
            std::min(r.bottom, pixels.height)};
}

template <class Predicate>
int Count(const Pixels& pixels, const plat::Rect& rect, Predicate predicate) {
    const plat::Rect r = Clip(rect, pixels);
    int count = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            // The predicate's bool adds 0 or 1. It is called exactly once for each pixel, which
            // Dominant relies on.
            count += predicate(pixels.At(x, y));
        }
    }
    return count;
}

// Returns the colour most pixels of the rectangle have.
std::uint32_t Dominant(const Pixels& pixels, const plat::Rect& rect) {
    std::map<std::uint32_t, int> counts;
    // Count serves here as a plain walk over the clipped rectangle: the lambda tallies each
    // colour, and the returned sum is not used.
    Count(pixels, rect, [&counts](std::uint32_t rgb) { return ++counts[rgb] > 0; });
    std::uint32_t colour = 0;
    int most = 0;
    for (const auto& [rgb, count] : counts) {
        // The map runs from the lowest colour value up and the comparison is strict, so of equally
        // frequent colours the lowest wins. An empty rectangle gives 0, black.
        if (count > most) {
            colour = rgb;
            most = count;
        }
    }
    return colour;
}

// Returns the share of the rectangle's outermost ring of pixels that differs from the face:
// near 1 for a control with a frame, 0 for one that never painted.
double FramedShare(const Pixels& pixels, const plat::Rect& rect, std::uint32_t face) {
    const plat::Rect r = Clip(rect, pixels);
    int ring = 0;
    int framed = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            // One condition for all four sides counts each corner once: a rectangle of 10 by 5
            // pixels has a ring of 26.
            if (x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1) {
                ++ring;
                framed += pixels.At(x, y) != face;
            }
        }
    }
    // An empty rectangle has no ring; it counts as unframed instead of dividing by zero.
    return ring == 0 ? 0.0 : static_cast<double>(framed) / ring;
}

// The right and bottom edges lie outside, so controls that touch do not share a pixel.
bool Contains(const plat::Rect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

std::string Where(int x, int y) {
    return std::to_string(x) + "," + std::to_string(y);
}

std::string NameOf(const Control& control) {
    switch (control.kind) {
        case Kind::Text:
            return "text \"" + control.text + "\"";
        case Kind::Button:
            return "button \"" + control.text + "\"";
        case Kind::Edit:
        case Kind::ReadOnlyEdit:
            // The position tells apart fields that hold the same text or none.
            return "field at " + Where(control.rect.left, control.rect.top) + " (\"" +
                   control.text.substr(0, 20) + "\")";
        case Kind::Chart:
            return "chart";
        case Kind::Icon:
            return "icon";
        case Kind::Other:
            break;
    }
    return "control";
}

// The least share of the ring that must differ from the face: of 26 ring pixels, 20 pass and 19 do
// not.
constexpr double kFramed = 0.75;

void AuditChart(const Pixels& pixels, const Control& control,
                const plat::testing::ReferenceRaster* chart, std::vector<std::string>& faults) {
    const plat::Rect& c = control.client;
    if (chart == nullptr) {
        // Before any chart is due, the whole client area must be white, the strip below the plot
        // band included.
        const int other = Count(pixels, c, [](std::uint32_t rgb) { return rgb != 0xFFFFFF; });
        if (other != 0) {
            faults.push_back("chart: " + std::to_string(other) +
                             " pixels not white before any chart");
        }
        return;
    }
    if (std::string difference = PlotDifference(pixels, c, *chart); !difference.empty()) {
        faults.push_back("chart: " + difference);
    }
    const std::int32_t plotHeight = c.Height() - kScreenLegendStrip;
    // Below it the day labels and the legend, in the toolkit's font.
    const plat::Rect strip{c.left, c.top + plotHeight, c.right, c.bottom};
    // The strip is not compared pixel by pixel. It must hold at least 40 pixels each of dark,
    // greenish and reddish ink.
    if (Count(pixels, strip, IsDark) < 40 || Count(pixels, strip, IsGreenish) < 40 ||
        Count(pixels, strip, IsReddish) < 40) {
        faults.push_back("chart: no day labels or legend below the plot band");
    }
}

}  // namespace

std::string CompareKinds(std::span<const Control> controls, std::span<const KindCount> expected) {
    std::string differences;
    std::size_t total = 0;
    for (const KindCount& kind : expected) {
        total += static_cast<std::size_t>(kind.count);
        const auto count = std::count_if(controls.begin(), controls.end(),
                                         [&kind](const Control& c) { return c.kind == kind.kind; });
        if (count != kind.count) {
            differences += "kind " + std::to_string(static_cast<int>(kind.kind)) + ": " +
                           std::to_string(count) + " controls, not " + std::to_string(kind.count) +
                           "; ";
        }
    }
    // The loop above looks at the expected kinds alone, so a control of a kind not listed shows up
    // just in this total: an About box with an extra edit field matches every kind but has 6
    // controls, not 5.
    if (controls.size() != total) {
        differences += std::to_string(controls.size()) + " controls, not " + std::to_string(total);
    }
    return differences;
}

std::optional<plat::testing::ReferenceRaster> ExpectedChart(
    plat::Size client, const std::function<std::string(int id)>& fieldText) {
    const auto number = [&fieldText](int id) { return plat::ParseFieldInteger(fieldText(id)); };
    const auto bd = number(IDC_BIRTH_DAY);
    const auto bm = number(IDC_BIRTH_MONTH);
    const auto by = number(IDC_BIRTH_YEAR);
    const auto hour = number(IDC_HOUR);
    const auto d = number(IDC_DAY);
    const auto m = number(IDC_MONTH);
    const auto y = number(IDC_YEAR);
    // One field that does not parse is enough for no chart.
    if (!bd || !bm || !by || !hour || !d || !m || !y) {
        return std::nullopt;
    }
    const CalendarDate target{.day = *d, .month = *m, .year = *y};
    const LifeDayCount counted =
        ComputeLifeDays(Birth{{.day = *bd, .month = *bm, .year = *by}, *hour}, target);
    // The count is a variant; when it holds something other than LifeDays, there is no number to
    // draw from.
    const auto* days = std::get_if<LifeDays>(&counted);
    if (!days) {
        return std::nullopt;
    }
    plat::testing::ReferenceRaster raster(client.cx, client.cy);
    // DrawPlotCase does not read the case's name, so it stays empty here.
    DrawPlotCase(raster, {"", client, days->count, target});
    return raster;
}

void DrawPlotCase(plat::DrawContext& dc, const PlotCase& plot) {
    const plat::Rect client{0, 0, plot.client.cx, plot.client.cy};
    CurveSet curves;
    // The curves are sampled for the frame of the same client rectangle that the chart is then
    // drawn in; the two must agree for the curves to fit the grid.
    SampleCurves(plot.lifeDays, chart::ScreenFrame(client), ChartVariant::Screen, curves);
    chart::DrawScreenChart(dc, client, DateSerial(plot.target).value_or(0.0), curves);
}

std::string PlotDifference(const Pixels& pixels, const plat::Rect& client,
                           const plat::testing::ReferenceRaster& chart) {
    // The loop below reads both images at the same offsets, so the sizes must match and the client
    // area must end within the pixels before it starts.
    if (chart.width() != client.Width() || chart.height() != client.Height() ||
        client.right > pixels.width || client.bottom > pixels.height) {
        return "a client area of " + Where(client.Width(), client.Height()) + ", not " +
               Where(chart.width(), chart.height());
    }
    // The midline, the grid and the curves; the labels and the legend below are text.
    const std::int32_t plotHeight = client.Height() - kScreenLegendStrip;
    int differing = 0;
    std::string first;
    for (int y = 0; y < plotHeight; ++y) {
        for (int x = 0; x < client.Width(); ++x) {
            // The increment runs only for a pixel that differs, so the count is complete while the
            // position is kept for the first one, in reading order. That position is relative to
            // the client area.
            if (pixels.At(client.left + x, client.top + y) != chart.At(x, y) && differing++ == 0) {
                first = Where(x, y);
            }
        }
    }
    if (differing == 0) {
        return "";
    }
    return std::to_string(differing) + " of " + std::to_string(plotHeight * client.Width()) +
           " pixels of the plot band differ from the reference, first at " + first;
}

std::vector<std::string> AuditDialog(const Pixels& client, std::span<const Control> controls,
                                     const plat::testing::ReferenceRaster* chart) {
    std::vector<std::string> faults;
    // Controls of kind Other count here too, so their pixels are neither taken for the face nor
    // reported as strays.
    const auto outside = [&controls](int x, int y) {
        return std::none_of(controls.begin(), controls.end(),
                            [x, y](const Control& c) { return Contains(c.rect, x, y); });
    };
    // The face: what most pixels between the controls show.
    std::map<std::uint32_t, int> counts;
    for (int y = 0; y < client.height; ++y) {
        for (int x = 0; x < client.width; ++x) {
            if (outside(x, y)) {
                ++counts[client.At(x, y)];
            }
        }
    }
    const auto most =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    // Without a pixel outside the controls there is no face colour, and the checks below depend on
    // it.
    if (most == counts.end()) {
        faults.push_back("no pixels between the controls");
        return faults;
    }
    const std::uint32_t face = most->first;
    int strays = 0;
    std::string first;
    for (int y = 0; y < client.height; ++y) {
        for (int x = 0; x < client.width; ++x) {
            if (outside(x, y) && client.At(x, y) != face && strays++ == 0) {
                first = Where(x, y);
            }
        }
    }
    if (strays != 0) {
        faults.push_back(std::to_string(strays) +
                         " pixels between the controls are not the dialog's face, first at " +
                         first);
    }

    for (const Control& control : controls) {
        const plat::Rect& r = control.rect;
        const std::string name = NameOf(control);
        switch (control.kind) {
            case Kind::Text:
                if (Count(client, r, IsDark) < InkFor(control.text)) {
                    faults.push_back(name + ": its letters do not show");
                }
                break;
            case Kind::Button:
                if (FramedShare(client, r, face) < kFramed) {
                    faults.push_back(name + ": no frame");
                }
                // Leaving out the outer three pixels keeps a dark frame from passing for letters.
                if (Count(client, Inset(r, 3), IsDark) < InkFor(control.text)) {
                    faults.push_back(name + ": its letters do not show");
                }
                break;
            case Kind::Edit:
            case Kind::ReadOnlyEdit: {
                if (FramedShare(client, r, face) < kFramed) {
                    faults.push_back(name + ": no border");
                }
                const plat::Rect inside = Inset(r, 3);
                // The background is measured, not assumed, so a field of the wrong colour gets
                // that fault and its text is still looked for against the colour it really has.
                const std::uint32_t background = Dominant(client, inside);
                if (control.kind == Kind::Edit && background != 0xFFFFFF) {
                    faults.push_back(name + ": not white inside");
                }
                // A field that cannot be typed into shows the dialog's face, as on Windows.
                if (control.kind == Kind::ReadOnlyEdit && background != face) {
                    faults.push_back(name + ": not the dialog's face inside, as read-only");
                }
                // Any colour other than the background counts as ink here, not just dark pixels as
                // for texts and buttons.
                const int ink = Count(
                    client, inside, [background](std::uint32_t rgb) { return rgb != background; });
                if (ink < InkFor(control.text)) {
                    faults.push_back(name + ": its text does not show");
                }
                break;
            }
            case Kind::Chart:
                if (FramedShare(client, r, face) < kFramed) {
                    faults.push_back(name + ": no frame");
                }
                AuditChart(client, control, chart, faults);
                break;
            case Kind::Icon:
                if (std::string fault = AuditIcon(client, r); !fault.empty()) {
                    faults.push_back(name + ": " + fault);
                }
                break;
            case Kind::Other:
                break;
        }
    }
    return faults;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) {
        // The break comes before each line, so the list can follow a message directly, and no
        // lines give an empty string.
        all += "\n  " + line;
    }
    return all;
}

std::string AuditIcon(const Pixels& pixels, const plat::Rect& rect) {
    // Each wave of the 16-by-16 image alone leaves more than this.
    constexpr int kWave = 8;
    if (Count(pixels, rect, IsReddish) < kWave || Count(pixels, rect, IsGreenish) < kWave ||
        Count(pixels, rect, IsDark) < kWave) {
        return "the red, green and black waves of the icon do not show";
    }
    return "";
}

}  // namespace kalvinty::audit
