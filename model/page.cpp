/*
 * Derives the printed chart's frame from the printer's resolution.
 */
#include "model/page.h"

namespace kalvinty {

PageUnits PageUnitsFor(int dpiX, int dpiY) {
    return {static_cast<float>(dpiX / 2.5), static_cast<float>(dpiY / 2.5)};
}

std::int32_t PageCoord(double factor, float unit) {
    return TruncToInt32(factor * static_cast<double>(unit));
}

// At 600 dpi both units are 240: 4320 by 1440, offset 120.
ChartFrame PageFrame(PageUnits units) {
    return {PageCoord(18, units.ux), PageCoord(6, units.uy), PageCoord(0.5, units.ux),
            PageCoord(0.5, units.uy)};
}

}  // namespace kalvinty
