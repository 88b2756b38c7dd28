// The printed page is laid out in units of 0.4 inch taken from the printer's resolution.
#pragma once

#include "model/curves.h"

namespace kalvinty {

// Single precision on purpose: the printed coordinates are products of these floats.
struct PageUnits {
    float ux = 0.0f;
    float uy = 0.0f;
    friend bool operator==(const PageUnits&, const PageUnits&) = default;
};

// Returns dots per inch / 2.5 in each direction, stored as single precision.
PageUnits PageUnitsFor(int dpiX, int dpiY);

// Returns trunc(factor * unit) computed in double precision, the page's coordinate rule: the
// product is rounded to a double before truncation (240 * 9.2 gives 2208, not 2207). Clamped
// to the 32-bit range like every device coordinate.
std::int32_t PageCoord(double factor, float unit);

// Returns the page frame: W = 18 ux, H = 6 uy, L = 0.5 ux, T = 0.5 uy, each truncated.
ChartFrame PageFrame(PageUnits units);

}  // namespace kalvinty
