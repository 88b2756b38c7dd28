// Drawing the chart, on the screen and on paper, through a drawing context.
//
// The two charts share their geometry and differ in pens, offsets and texts: the screen
// marks the target day with a double line and puts its legend at the bottom of the
// control, the page marks it with a triple line and lays the legend out in units of the
// printer's resolution. One style table captures the differences, so the grid, the labels
// and the curves are drawn by one piece of code.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/curves.h"
#include "model/page.h"
#include "model/window.h"
#include "platform/drawing.h"

namespace kalvinty::chart {

struct CurveStyle {
    plat::PenStyle pen;
    plat::Color color;
    std::string_view legend;
    plat::Point text;
    plat::Point lineFrom;
    plat::Point lineTo;
};

enum class LegendAlignAt { BeforeCurves, AfterFirstCurve };

struct Style {
    ChartFrame frame;
    // Offsets of the extra lines that widen the target day's grid line.
    std::span<const std::int32_t> targetLineOffsets;
    std::int32_t labelY;
    plat::TextAlign legendAlign;
    LegendAlignAt legendAlignAt;
    std::array<CurveStyle, kCycles.size()> curves;
};

// Returns the screen frame of the chart control's client rectangle, which starts at (0, 0).
ChartFrame ScreenFrame(const plat::Rect& client);

// Returns the screen style for a frame; the legend sits at the bottom of the client area
// that holds the frame.
Style ScreenStyle(const ChartFrame& frame);

// Returns the paper style for the page units and the page frame derived from them.
Style PageStyle(PageUnits units, const ChartFrame& frame);

// Returns the month's name as printed, or an empty text for a month outside 1..12.
std::string_view PolishMonthName(std::int32_t month);

// Returns the printout's header: "05 Grudzien 2001 Anna 9000". The name is plain text.
std::string PageHeader(std::int32_t day, std::int32_t month, std::int32_t year,
                       std::string_view name, std::int32_t lifeDays);

// Returns the day label of column k for a target serial, its date's day of the month, or
// nothing when the day lies outside the calendar.
std::optional<std::string> DayLabel(double targetSerial, int column);

void DrawMidline(plat::DrawContext& dc, const ChartFrame& frame);
void DrawGrid(plat::DrawContext& dc, const Style& style);
void DrawDayLabels(plat::DrawContext& dc, const Style& style, double targetSerial);
// The three polylines, each followed by its legend text and legend line.
void DrawCurves(plat::DrawContext& dc, const Style& style, const CurveSet& curves);

// The whole screen chart over the control's client rectangle.
void DrawScreenChart(plat::DrawContext& dc, const plat::Rect& client, double targetSerial,
                     const CurveSet& curves);

// The printed page's content, between the start and the end of the page.
void DrawPage(plat::DrawContext& dc, PageUnits units, std::string_view header, double targetSerial,
              const CurveSet& curves);

}  // namespace kalvinty::chart
