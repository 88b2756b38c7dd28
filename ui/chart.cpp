/*
 * Draws the chart by first building a Style, for the screen or for the page, and then passing it
 * to drawing functions that both share. DrawScreenChart and DrawPage are the entry points; each
 * draws the midline, grid, day labels and curves in that order, so the curves lie over the grid.
 * The curves must already be sampled for the same frame, as their points are copied here without
 * scaling. The steps share the drawing context's state, notably the text alignment, which the
 * label and curve steps set for themselves.
 */
#include "ui/chart.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace kalvinty::chart {

namespace {

// Style keeps only a span over these arrays, so they need static storage to outlive the functions
// that return a style. With the grid line at x = 100, the screen adds a line at 101, the page at
// 101 and 99.
constexpr std::int32_t kScreenTargetLine[] = {1};
constexpr std::int32_t kPageTargetLine[] = {1, -1};

// Returns a curve's points as the drawing context takes them: the model keeps its own point
// type, which knows no platform.
std::array<plat::Point, kChartSamples> DevicePoints(const Curve& curve) {
    std::array<plat::Point, kChartSamples> points;
    std::transform(curve.begin(), curve.end(), points.begin(), [](ChartPoint p) {
        return plat::Point{p.x, p.y};
    });
    return points;
}

}  // namespace

ChartFrame ScreenFrame(const plat::Rect& client) {
    // The qualified name is needed: without it, this function would hide the one in the outer
    // namespace.
    return kalvinty::ScreenFrame({client.right, client.bottom});
}

// Places the legend in three groups, at the left edge, near the middle and near the right edge,
// each a 20-unit line sample with its text 2 units to the right. For a width of 400 and a client
// height of 200, the second text starts at x = 150, y = 197, and its line runs from 148 back to
// 128 at y = 188.
Style ScreenStyle(const ChartFrame& f) {
    const std::int32_t bottom = ScreenClient(f).height;
    const std::int32_t textY = bottom - 3;
    const std::int32_t lineY = bottom - 12;
    const std::int32_t half = f.W / 2;
    return {
        .frame = f,
        .targetLineOffsets = kScreenTargetLine,
        .labelY = f.H,
        .legendAlign = plat::TextAlign::LeftBottom,
        .legendAlignAt = LegendAlignAt::AfterFirstCurve,
        .curves = {{
            {plat::PenStyle::Solid, plat::kBlack, "Fizyczny", {22, textY}, {0, lineY}, {20, lineY}},
            {plat::PenStyle::DashDot,
             plat::kGreen,
             "Psychiczny",
             {half - 50, textY},
             {half - 52, lineY},
             {half - 72, lineY}},
            {plat::PenStyle::Dot,
             plat::kRed,
             "Intelektualny",
             {f.W - 100, textY},
             {f.W - 102, lineY},
             {f.W - 122, lineY}},
        }},
    };
}

Style PageStyle(PageUnits u, const ChartFrame& f) {
    const auto at = [u](double fx, double fy) -> plat::Point {
        return {PageCoord(fx, u.ux), PageCoord(fy, u.uy)};
    };
    return {
        .frame = f,
        .targetLineOffsets = kPageTargetLine,
        .labelY = f.H + f.T + 2,
        .legendAlign = plat::TextAlign::LeftTop,
        .legendAlignAt = LegendAlignAt::BeforeCurves,
        .curves = {{
            {plat::PenStyle::Solid, plat::kBlack, "Fiz", at(2.2, 7.2), at(0, 7.5), at(2, 7.5)},
            {plat::PenStyle::Dash, plat::kGreen, "Ps", at(9.2, 7.2), at(7, 7.5), at(9, 7.5)},
            {plat::PenStyle::Dot, plat::kRed, "Int", at(15.2, 7.2), at(13, 7.5), at(15, 7.5)},
        }},
    };
}

std::string_view PolishMonthName(std::int32_t month) {
    static constexpr std::string_view kNames[] = {
        "Styczen", "Luty",     "Marzec",   "Kwiecien",    "Maj",      "Czerwiec",
        "Lipiec",  "Sierpien", "Wrzesien", "Pazdziernik", "Listopad", "Grudzien"};
    // Guards the index below: 1 reads kNames[0] and 12 reads kNames[11], while 0 or 13 would fall
    // outside the array.
    if (month < 1 || month > 12) {
        return {};
    }
    return kNames[month - 1];
}

std::string PageHeader(std::int32_t day, std::int32_t month, std::int32_t year,
                       std::string_view name, std::int32_t lifeDays) {
    char dayText[16];
    char yearText[16];
    char countText[16];
    std::snprintf(dayText, sizeof dayText, "%02d ", static_cast<int>(day));
    std::snprintf(yearText, sizeof yearText, " %d ", static_cast<int>(year));
    std::snprintf(countText, sizeof countText, " %d", static_cast<int>(lifeDays));
    std::string header = dayText;
    header += PolishMonthName(month);
    header += yearText;
    header += name;
    header += countText;
    return header;
}

std::optional<std::string> DayLabel(double targetSerial, int column) {
    const auto date = DateOfColumn(targetSerial, column);
    if (!date) {
        return std::nullopt;
    }
    return std::to_string(date->day);
}

void DrawMidline(plat::DrawContext& dc, const ChartFrame& f) {
    dc.MoveTo(f.L, f.H / 2 + f.T);
    dc.LineTo(f.W + f.L, f.H / 2 + f.T);
}

// Starts at column 1, so the frame's left edge gets no grid line. The lines use the pen already
// set in the context.
void DrawGrid(plat::DrawContext& dc, const Style& style) {
    const ChartFrame& f = style.frame;
    for (int k = 1; k < kChartSamples; ++k) {
        const std::int32_t x = ColumnX(f, k);
        dc.MoveTo(x, f.T);
        dc.LineTo(x, f.H + f.T);
        if (k == kTargetColumn) {
            for (const std::int32_t offset : style.targetLineOffsets) {
                dc.MoveTo(x + offset, f.T);
                dc.LineTo(x + offset, f.H + f.T);
            }
        }
    }
}

void DrawDayLabels(plat::DrawContext& dc, const Style& style, double targetSerial) {
    dc.SetTextAlign(plat::TextAlign::CenterTop);
    // A column whose day has no date is skipped, and the remaining labels are still drawn.
    for (const int k : kLabelColumns) {
        if (const auto label = DayLabel(targetSerial, k)) {
            dc.TextAt(LabelX(style.frame, k), style.labelY, *label);
        }
    }
}

void DrawCurves(plat::DrawContext& dc, const Style& style, const CurveSet& curves) {
    if (style.legendAlignAt == LegendAlignAt::BeforeCurves) {
        dc.SetTextAlign(style.legendAlign);
    }
    for (const CycleKind kind : kCycles) {
        // The cycle's value is the index into the table, so the rows in ScreenStyle and PageStyle
        // must keep the order of the CycleKind values.
        const CurveStyle& s = style.curves[static_cast<std::size_t>(kind)];
        // The pen stays in scope to the end of the pass, so the legend line shows the same dash
        // pattern and colour as its curve.
        const plat::ScopedPen pen(dc, s.pen, 1, s.color);
        dc.Polyline(DevicePoints(curves[kind]));
        // The alignment changes after the polyline but before the text, so the physical curve's
        // own legend already uses it.
        if (style.legendAlignAt == LegendAlignAt::AfterFirstCurve && kind == CycleKind::Physical) {
            dc.SetTextAlign(style.legendAlign);
        }
        dc.SetTextColor(s.color);
        dc.TextAt(s.text.x, s.text.y, s.legend);
        dc.MoveTo(s.lineFrom.x, s.lineFrom.y);
        dc.LineTo(s.lineTo.x, s.lineTo.y);
    }
}

void DrawScreenChart(plat::DrawContext& dc, const plat::Rect& client, double targetSerial,
                     const CurveSet& curves) {
    const Style style = ScreenStyle(ScreenFrame(client));
    // Wipes the previous chart first; otherwise a new count would be drawn over the old curves.
    dc.FillRect(client, plat::kWhite);
    DrawMidline(dc, style.frame);
    DrawGrid(dc, style);
    DrawDayLabels(dc, style, targetSerial);
    DrawCurves(dc, style, curves);
}

void DrawPage(plat::DrawContext& dc, PageUnits units, std::string_view header, double targetSerial,
              const CurveSet& curves) {
    const Style style = PageStyle(units, PageFrame(units));
    DrawMidline(dc, style.frame);
    // The header needs its own alignment here, because DrawDayLabels sets centred text only later
    // and DrawCurves then returns to left-aligned text for the legend.
    dc.SetTextAlign(plat::TextAlign::LeftTop);
    dc.TextAt(PageCoord(2, units.ux), 0, header);
    DrawGrid(dc, style);
    DrawDayLabels(dc, style, targetSerial);
    DrawCurves(dc, style, curves);
}

}  // namespace kalvinty::chart
