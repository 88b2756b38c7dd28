// How a chart of kalvinty-chart is laid out, decided once for a request: the dialog's screen
// chart or the printed page of "Wydrukuj", with every number that sets the two apart for the
// reports, the formats and the renderer (the frame and the model's y rule, the page's units,
// the resolution, the picture's size), as chart::Style decides the dialog's looks. What is
// drawn in each is the chart drawing's (chart/); nothing here draws.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "model/page.h"
#include "model/window.h"

namespace kalvinty::exporter {

enum class Layout { Screen, Page };

// The W and H of a screen chart's frame.
struct ChartSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const ChartSize&, const ChartSize&) = default;
};

// A picture's size in pixels.
struct CanvasSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const CanvasSize&, const CanvasSize&) = default;
};

// The height of the printed content in units of 0.4 inch: the legend's lines stand at 7.5.
inline constexpr double kPageContentUnits = 8;

// The screen's resolution, Qt's logical 96 dots per inch, at which the dialog draws.
inline constexpr std::int32_t kScreenDotsPerInch = 96;

struct ChartLayout {
    Layout kind = Layout::Screen;
    ChartVariant variant = ChartVariant::Screen;
    ChartFrame frame;
    PageUnits units;  // the page's; zero on the screen
    // What text is sized at: the screen's 96, or the printer's resolution.
    std::int32_t dotsPerInch = kScreenDotsPerInch;
    std::optional<std::int32_t> printerDpi;  // the page's resolution; none on the screen
    CanvasSize canvas;                       // the picture
    friend bool operator==(const ChartLayout&, const ChartLayout&) = default;
};

// Returns the screen chart of a frame W by H: the picture is W by H + 36, the strip below
// the frame holding the day labels and the legend.
ChartLayout ScreenLayout(ChartSize size);

// Returns the printed page at a printer's resolution: the page frame of its units, and a
// picture of the printed content's bounding box, W + 2L by kPageContentUnits.
ChartLayout PageLayout(std::int32_t dpi);

// Returns the layout's name as --layout and JSON give it: "screen" or "page".
std::string_view LayoutName(Layout layout);

}  // namespace kalvinty::exporter
