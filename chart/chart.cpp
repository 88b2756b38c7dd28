#include "chart/chart.h"

#include <algorithm>
#include <array>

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

}  // namespace

ChartFrame ScreenFrame(const plat::Rect& client) {
    return kalvinty::ScreenFrame({client.right, client.bottom});
}

void DrawMidline(plat::DrawContext& dc, const ChartFrame& f) {
    dc.MoveTo(f.L, f.H / 2 + f.T);
    dc.LineTo(f.W + f.L, f.H / 2 + f.T);
}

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
        const CurveStyle& s = style.curves[IndexOf(kind)];
        const plat::ScopedPen pen(dc, s.pen, 1, s.color);
        dc.Polyline(DevicePoints(curves[kind]));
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
    dc.SetTextAlign(plat::TextAlign::LeftTop);
    dc.TextAt(PageCoord(2, units.ux), 0, header);
    DrawGrid(dc, style);
    DrawDayLabels(dc, style, targetSerial);
    DrawCurves(dc, style, curves);
}

}  // namespace kalvinty::chart
