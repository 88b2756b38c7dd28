// The looks of the two charts, the screen's and the paper's: each cycle's pen, colour and
// legend, where the legend stands, the lines that mark the target day and where the day
// labels stand. One Style says once everything that sets the two apart, so that the grid,
// the labels and the curves are drawn by one piece of code (chart/chart.h); the geometry
// they share is the model's (model/window.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "model/cycles.h"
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
    std::array<CurveStyle, kCycles.size()> curves;  // by CycleKind
};

// Returns the screen style for a frame: the target day's line two pixels wide, the legend
// at the bottom of the client area that holds the frame.
Style ScreenStyle(const ChartFrame& frame);

// Returns the paper style for the page units and the page frame derived from them: the
// target day's line three dots wide, the legend laid out in units of the printer's
// resolution.
Style PageStyle(PageUnits units, const ChartFrame& frame);

}  // namespace kalvinty::chart
