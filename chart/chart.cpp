/*
 * Draws the chart through a plat::DrawContext, with the same steps for the dialog and the printed
 * page. DrawScreenChart and DrawPage each build a Style from their frame and pass it to the
 * midline, grid, label and curve functions, which take positions, pens and colours from it.
 * Nothing is kept here between calls, but text alignment and colour set on the context carry over
 * from one step to the next, so the order of the steps matters.
 */
#include "chart/chart.h"

#include <algorithm>
#include <array>
#include <optional>

#include "chart/texts.h"

namespace kalvinty::chart {

namespace {

// Returns a curve's points as the drawing context takes them: the model keeps its own point
// type, which knows no platform.
std::array<plat::Point, kChartSamples> DevicePoints(const Curve& curve) {
    std::array<plat::Point, kChartSamples> points;
    std::transform(curve.begin(), curve.end(), points.begin(), [](ChartPoint p) {
        return plat::Point{p.x, p.y};
    });
    return points;
}

// Returns a new pen of the context for a curve in the style.
plat::PenId CurvePen(plat::DrawContext& dc, const Style& style, const CurveStyle& curve) {
    // Without a default case a compiler can warn about an enumerator not handled here; the return
    // below covers any other value. The callers put the new pen in a ScopedPen.
    switch (style.pens) {
        case Pens::Device:
            return dc.CreatePen(curve.pen, 1, curve.color);
        case Pens::Scaled:
            return dc.CreateExtendedPen(style.lineWidth, curve.color, curve.dashes.Lengths());
    }
    return dc.CreatePen(curve.pen, 1, curve.color);
}

// The pen of the midline and the grid for as long as it lives: the context's default pen
// where the style draws with the device's own pens, else a solid black extended pen of the
// style's width.
class LinePen {
public:
    LinePen(plat::DrawContext& dc, const Style& style) {
        // With device pens the optional stays empty and the context's current pen is left alone.
        if (style.pens == Pens::Scaled) {
            pen_.emplace(dc, dc.CreateExtendedPen(style.lineWidth, plat::kBlack, {}));
        }
    }

private:
    std::optional<plat::ScopedPen> pen_;
};

}  // namespace

ChartFrame ScreenFrame(const plat::Rect& client, Scale scale) {
    // right and bottom serve as width and height, so client must start at (0, 0). The qualified
    // name is needed because this function hides the outer namespace's ScreenFrame.
    return kalvinty::ScreenFrame({client.right, client.bottom}, LegendStrip(scale));
}

void DrawMidline(plat::DrawContext& dc, const Style& style) {
    const ChartFrame& f = style.frame;
    const LinePen pen(dc, style);
    // The height is halved before the top offset is added: H = 230 and T = 0 give y = 115.
    dc.MoveTo(f.L, f.H / 2 + f.T);
    dc.LineTo(f.W + f.L, f.H / 2 + f.T);
}

void DrawGrid(plat::DrawContext& dc, const Style& style) {
    const ChartFrame& f = style.frame;
    const LinePen pen(dc, style);
    // Starts at 1, so the frame's left edge gets no line.
    for (int k = 1; k < kChartSamples; ++k) {
        const std::int32_t x = ColumnX(f, k);
        dc.MoveTo(x, f.T);
        dc.LineTo(x, f.H + f.T);
        if (k == kTargetColumn) {
            // The target column gets further lines beside its own, one for each offset of the
            // style.
            for (const std::int32_t offset : style.targetLines.Offsets()) {
                dc.MoveTo(x + offset, f.T);
                dc.LineTo(x + offset, f.H + f.T);
            }
        }
    }
}

void DrawDayLabels(plat::DrawContext& dc, const Style& style, double targetSerial) {
    // This alignment stays set on return, and the legend in DrawCurves has to replace it.
    dc.SetTextAlign(plat::TextAlign::CenterTop);
    for (const int k : kLabelColumns) {
        // A column for which DayLabel returns nothing is left without a label.
        if (const auto label = DayLabel(targetSerial, k)) {
            dc.TextAt(LabelX(style.frame, k), style.labelY, *label);
        }
    }
}

void DrawCurves(plat::DrawContext& dc, const Style& style, const CurveSet& curves) {
    // Either setting takes effect before the first legend text. With AfterFirstCurve that holds
    // only if Physical comes first in kCycles; a cycle drawn earlier would have its legend placed
    // with the day labels' alignment.
    if (style.legendAlignAt == LegendAlignAt::BeforeCurves) {
        dc.SetTextAlign(style.legendAlign);
    }
    for (const CycleKind kind : kCycles) {
        const CurveStyle& s = style.curves[IndexOf(kind)];
        // Lives for one pass of the loop, so the curve and its legend line share the pen and it is
        // given up before the next one is made.
        const plat::ScopedPen pen(dc, CurvePen(dc, style, s));
        dc.Polyline(DevicePoints(curves[kind]));
        if (style.legendAlignAt == LegendAlignAt::AfterFirstCurve && kind == CycleKind::Physical) {
            dc.SetTextAlign(style.legendAlign);
        }
        // The last curve's colour stays set on the context, one reason why the day labels are
        // drawn before the curves.
        dc.SetTextColor(s.color);
        dc.TextAt(s.text.x, s.text.y, s.legend);
        dc.MoveTo(s.lineFrom.x, s.lineFrom.y);
        dc.LineTo(s.lineTo.x, s.lineTo.y);
    }
}

void DrawScreenChart(plat::DrawContext& dc, const plat::Rect& client, double targetSerial,
                     const CurveSet& curves, Scale scale) {
    const Style style = ScreenStyle(ScreenFrame(client, scale), scale);
    // Has to come first, as it covers the whole client area.
    dc.FillRect(client, plat::kWhite);
    DrawMidline(dc, style);
    DrawGrid(dc, style);
    DrawDayLabels(dc, style, targetSerial);
    DrawCurves(dc, style, curves);
}

void DrawPage(plat::DrawContext& dc, PageUnits units, std::string_view header, double targetSerial,
              const CurveSet& curves) {
    const Style style = PageStyle(units, PageFrame(units));
    DrawMidline(dc, style);
    // Set explicitly for the header; DrawDayLabels changes the alignment afterwards.
    dc.SetTextAlign(plat::TextAlign::LeftTop);
    dc.TextAt(PageCoord(2, units.ux), 0, header);
    DrawGrid(dc, style);
    DrawDayLabels(dc, style, targetSerial);
    DrawCurves(dc, style, curves);
}

}  // namespace kalvinty::chart
