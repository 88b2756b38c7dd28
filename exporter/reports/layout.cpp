/*
 * Builds both layouts from the model's geometry functions. The screen starts from a given frame
 * and asks for the client area around it; the page starts from a resolution and derives the units,
 * then the frame, then the picture.
 */
#include "exporter/reports/layout.h"

namespace kalvinty::exporter {

ChartLayout ScreenLayout(ChartSize size) {
    const ChartFrame frame{size.width, size.height, 0, 0};
    const ClientSize client = ScreenClient(frame);
    return {
        .kind = Layout::Screen,
        .variant = ChartVariant::Screen,
        .frame = frame,
        .units = {},
        .dotsPerInch = kScreenDotsPerInch,
        .printerDpi = std::nullopt,
        .canvas = {client.width, client.height},
    };
}

ChartLayout PageLayout(std::int32_t dpi) {
    // One resolution serves both axes, so the page assumes square printer dots.
    const PageUnits units = PageUnitsFor(dpi, dpi);
    const ChartFrame frame = PageFrame(units);
    return {
        .kind = Layout::Page,
        .variant = ChartVariant::Page,
        .frame = frame,
        .units = units,
        .dotsPerInch = dpi,
        .printerDpi = dpi,
        .canvas = {frame.W + 2 * frame.L, PageCoord(kPageContentUnits, units.uy)},
    };
}

std::string_view LayoutName(Layout layout) {
    switch (layout) {
        case Layout::Screen:
            return "screen";
        case Layout::Page:
            return "page";
    }
    // Reached only by a value outside the enumeration, which gets an empty name.
    return {};
}

}  // namespace kalvinty::exporter
