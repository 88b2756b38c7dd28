// What the user sees of the chart on a scaled screen, read off its pixels, for the tests of
// both builds at every scale (a Linux desktop scaled by QT_SCALE_FACTOR, Windows at 120 to
// 192 dpi under Wine): every grid line as wide as the scale makes a line, the target day's
// line twice that, a blank row between the day labels and the legend, every label whole,
// and the legend inside the frame.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/screen_audit.h"
#include "platform/drawing.h"

namespace kalvinty::audit {

// What a scale makes of the chart's lengths, as a test's table gives them: the width of a
// line and the height of the strip below the plot band, in device pixels.
struct ScaledLengths {
    int lineWidth;
    int strip;
};

// A scale the tests run at, by its factor (a Qt scale factor, or a Windows resolution over
// 96 dpi), and what it makes of a line one pixel wide and of the 36-pixel strip.
struct ScaleCase {
    double factor;
    ScaledLengths lengths;
};

// Every scale of the tests of both builds, its lengths written out rather than worked out
// by the rule the chart draws by.
inline constexpr ScaleCase kScaleCases[] = {
    {1.0, {1, 36}},  {1.25, {1, 45}}, {1.5, {2, 54}},
    {1.75, {2, 63}}, {2.0, {2, 72}},  {3.0, {3, 108}},
};

// Returns the case of the factor, or nothing where the table has none.
std::optional<ScaleCase> ScaleCaseOf(double factor);

// Returns the chart's client area among a window's pixels: across and below, the bounding
// box of the largest region of white pixels that touch side by side or one above the other,
// the strip below the plot band with the paper that reaches it; above, the row below the
// frame's top line, the second line black from edge to edge above the strip (the midline is
// the first). Nothing where neither is found.
std::optional<plat::Rect> ChartClientAmong(const Pixels& pixels);

// Returns the widths of the grid lines from left to right: the runs of columns of the plot
// band that are black over most of its height (curves cross them here and there).
std::vector<int> GridLineWidths(const Pixels& pixels, const plat::Rect& client, int strip);

// Returns one line for each fault of a chart drawn at a scale at `client` in the pixels:
// not 39 grid lines, a grid line of another width than the scale's, a target day's line
// other than two of them; no blank row between the day labels' ink and the legend's; a day
// label cut short by the legend drawn over it; a legend that reaches the frame's right edge.
// Empty when all is well.
std::vector<std::string> AuditScaledChart(const Pixels& pixels, const plat::Rect& client,
                                          ScaledLengths lengths);

}  // namespace kalvinty::audit
