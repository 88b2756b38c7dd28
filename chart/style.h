// The looks of the two charts, the screen's and the paper's: each cycle's pen, colour and
// legend, where the legend stands, the lines that mark the target day and where the day
// labels stand. One Style says once everything that sets the two apart, so that the grid,
// the labels and the curves are drawn by one piece of code (chart/chart.h); the geometry
// they share is the model's (model/window.h).
//
// The screen's style is computed for a scale (chart/scale.h): at 96 dpi it is the chart's
// own, pixel for pixel, with the device's own one-pixel pens; on a finer screen every length
// in it (line widths, dash patterns, the legend's strip and offsets, the target day's
// second line) is scaled by the scale's one rule, and its lines get extended pens of those
// widths and patterns.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "chart/scale.h"
#include "model/cycles.h"
#include "model/page.h"
#include "model/window.h"
#include "platform/drawing.h"

namespace kalvinty::chart {

// A pen's dash pattern in device pixels, dash and gap in turn from a dash; empty for a
// solid line. The longest, dash-dot, has four lengths.
struct DashPattern {
    std::array<std::uint32_t, 4> lengths{};
    std::size_t count = 0;
    std::span<const std::uint32_t> Lengths() const { return {lengths.data(), count}; }
    friend bool operator==(const DashPattern&, const DashPattern&) = default;
};

struct CurveStyle {
    plat::PenStyle pen;
    // The pen's pattern as an extended pen draws it (Pens::Scaled); empty on the page.
    DashPattern dashes;
    plat::Color color;
    std::string_view legend;
    plat::Point text;
    plat::Point lineFrom;
    plat::Point lineTo;
};

// Where the extra lines that widen the target day's grid line stand, from that line.
struct TargetLines {
    std::array<std::int32_t, 2> offsets{};
    std::size_t count = 0;
    std::span<const std::int32_t> Offsets() const { return {offsets.data(), count}; }
};

// How the chart's lines get their pens.
enum class Pens {
    // The device's own, one pixel wide: the context's default pen for the midline and the
    // grid, and the curves' cosmetic pens of their styles (a 96-dpi screen, the page).
    Device,
    // Extended pens of the style's line width, the curves' with their dash patterns: a
    // screen finer than 96 dpi, where every line and dash grows with the scale.
    Scaled,
};

enum class LegendAlignAt { BeforeCurves, AfterFirstCurve };

struct Style {
    ChartFrame frame;
    Pens pens;
    // How wide every line of the chart is, in device pixels.
    std::int32_t lineWidth;
    TargetLines targetLines;
    std::int32_t labelY;
    plat::TextAlign legendAlign;
    LegendAlignAt legendAlignAt;
    std::array<CurveStyle, kCycles.size()> curves;  // by CycleKind
};

// Returns the height of the screen's strip below the plot band, for the day labels and the
// legend: 36 pixels, scaled.
std::int32_t LegendStrip(Scale scale);

// Returns the screen style for a frame at a scale: the target day's line twice as wide as
// the grid's, the legend at the bottom of the client area that holds the frame and the
// strip. At scale one, the chart's own pixels.
Style ScreenStyle(const ChartFrame& frame, Scale scale = {});

// Returns the paper style for the page units and the page frame derived from them: the
// target day's line three dots wide, the legend laid out in units of the printer's
// resolution.
Style PageStyle(PageUnits units, const ChartFrame& frame);

}  // namespace kalvinty::chart
