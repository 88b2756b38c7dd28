// The chart's window of 40 days: ten before the target date, the target day, and 29 after,
// one column each (column 0 to 39). This module says once, for every program that draws or
// reports a chart, what column k stands for on the calendar (the day since birth sampled
// there, its date's serial and its date) and where it lies in a frame of device units (the
// column's x, the x its day label is centred on and the y that label stands on), and how the
// screen's frame is cut from the chart control's client area.
//
// Each formula keeps the order of operations and the truncation that the drawn chart
// depends on; 64-bit intermediates and clamping to the 32-bit range keep them defined for
// every frame and every column a caller can pass. Whether a column's date exists is
// answered apart from the arithmetic: a column always has a serial, but past the calendar's
// ends no date.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>

#include "model/calendar.h"

namespace kalvinty {

inline constexpr int kChartSamples = 40;           // columns: samples per curve, grid columns
inline constexpr int kDaysBefore = 10;             // columns before the target day's
inline constexpr int kTargetColumn = kDaysBefore;  // the target day's column

// The columns that carry a day label: every fourth from column 2.
inline constexpr std::array<int, 10> kLabelColumns = {2, 6, 10, 14, 18, 22, 26, 30, 34, 38};

// A rectangle of device units (screen pixels or printer dots, y growing downwards) that the
// plot band fills: width W, height H, left L and top T.
struct ChartFrame {
    std::int32_t W = 0;
    std::int32_t H = 0;
    std::int32_t L = 0;
    std::int32_t T = 0;
    friend bool operator==(const ChartFrame&, const ChartFrame&) = default;
};

// Which of the two charts a frame belongs to: the screen's, in the chart control, or the
// printed page's. They differ where T enters the curves' y (model/curves.h) and in the day
// labels' y.
enum class ChartVariant { Screen, Page };

// The strip below the screen's plot band that holds the day labels and the legend, on a
// screen of the chart's own resolution; a finer screen scales it (chart/scale.h).
inline constexpr std::int32_t kScreenLegendStrip = 36;

// The size of the chart control's client area in pixels; the area starts at (0, 0).
struct ClientSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const ClientSize&, const ClientSize&) = default;
};

// Returns the screen frame of a client area whose legend strip is `strip` pixels high:
// W = width, H = height - strip, L = T = 0; for heights from INT32_MIN + strip up (below
// the strip's height the plot band's height is negative).
constexpr ChartFrame ScreenFrame(ClientSize client, std::int32_t strip = kScreenLegendStrip) {
    return {client.width, client.height - strip, 0, 0};
}

// Returns the client area that holds a screen frame and the strip below it: W by
// H + strip; for H up to INT32_MAX - strip. The inverse of ScreenFrame.
constexpr ClientSize ScreenClient(const ChartFrame& frame,
                                  std::int32_t strip = kScreenLegendStrip) {
    return {frame.W, frame.H + strip};
}

// Returns v truncated toward zero as a device coordinate. Values beyond the 32-bit range
// (only absurd frames or resolutions produce them) are clamped to its ends, and NaN gives
// the low end, where a plain conversion would be undefined.
constexpr std::int32_t TruncToInt32(double v) {
    // Written as two selections so that they compile to min and max instructions: this
    // runs for every sampled point. A NaN fails the first comparison and becomes the low end.
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    const double above = v > low ? v : low;
    return static_cast<std::int32_t>(above < high ? above : high);
}

// Returns the day since birth sampled in column k: lifeDays - 11 + k, since column 10 is
// day lifeDays of life and the birth day is day 1. Exact in 64 bits for every lifeDays and
// every column.
constexpr std::int64_t DayOfColumn(std::int32_t lifeDays, int column) {
    return std::int64_t{lifeDays} - kDaysBefore - 1 + column;
}

// Returns the serial of column k's date: k + target - 10, added to the double in that order.
// Exact for every whole serial of the calendar and every column.
constexpr double SerialOfColumn(double targetSerial, int column) {
    return column + targetSerial - kDaysBefore;
}

// Returns the date of column k, or nothing when the day lies outside the calendar (years
// 100 to 9999) or the target serial is not a whole day.
inline std::optional<CalendarDate> DateOfColumn(double targetSerial, int column) {
    return CalendarDateOf(SerialOfColumn(targetSerial, column));
}

// Returns the x of column k, where its curve points and its grid line lie: k * W / 40 + L
// with integer division truncating toward zero. Computed in 64 bits, so exact for every
// frame and every column, then clamped to the 32-bit range.
constexpr std::int32_t ColumnX(const ChartFrame& frame, int column) {
    using Limits = std::numeric_limits<std::int32_t>;
    const std::int64_t x = std::int64_t{column} * frame.W / kChartSamples + frame.L;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(x, Limits::min(), Limits::max()));
}

// Returns the x that the day label of column k is centred on, halfway between the grid lines
// k and k + 1: trunc((k + 0.5) * W / 40.0 + L) in double arithmetic, clamped to the 32-bit
// range.
constexpr std::int32_t LabelX(const ChartFrame& frame, int column) {
    return TruncToInt32((column + 0.5) * frame.W / 40.0 + frame.L);
}

// Returns the y of the day labels' tops: the plot band's bottom edge on the screen (H, in
// the strip below the band), two units below it on the page (H + T + 2); in 64 bits, then
// clamped to the 32-bit range.
constexpr std::int32_t LabelY(const ChartFrame& frame, ChartVariant variant) {
    using Limits = std::numeric_limits<std::int32_t>;
    switch (variant) {
        case ChartVariant::Screen:
            return frame.H;
        case ChartVariant::Page:
            return static_cast<std::int32_t>(std::clamp<std::int64_t>(
                std::int64_t{frame.H} + frame.T + 2, Limits::min(), Limits::max()));
    }
    return frame.H;
}

}  // namespace kalvinty
