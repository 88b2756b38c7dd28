// The scale of a chart drawn at a device's own pixels, and the one rule by which every
// length of the chart grows with it: a line's width, a dash, a dot and a gap, the legend's
// strip and its offsets. The chart is laid out for a screen of 96 dots per inch; a screen
// scaled by s (Windows at 144 dpi, a Linux desktop at 150 %) draws each length l as
// round(s * l) device pixels, halves away from zero, and a line at least one pixel wide.
// At 96 dpi every length is its own, so the chart keeps its pixels there. The page has a
// layout of its own, in units of the printer's resolution, and is not scaled.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/drawing.h"

namespace kalvinty::chart {

class Scale {
public:
    // The resolution the chart is laid out for: one device pixel a pixel.
    static constexpr std::int32_t kDesignDotsPerInch = plat::kScreenDotsPerInch;
    // Beyond this a scale stops growing: 32 times the design, past any screen.
    static constexpr std::int32_t kMaxDotsPerInch = 32 * kDesignDotsPerInch;

    // One device pixel a pixel.
    constexpr Scale() = default;

    // Returns the scale of a device of dotsPerInch: dotsPerInch / 96. A resolution of zero
    // or below, which no device reports, counts as 96; one above kMaxDotsPerInch as that.
    static constexpr Scale OfDotsPerInch(std::int32_t dotsPerInch) {
        return Scale(dotsPerInch <= 0 ? kDesignDotsPerInch
                                      : std::min(dotsPerInch, kMaxDotsPerInch));
    }

    constexpr std::int32_t DotsPerInch() const { return dotsPerInch_; }
    constexpr bool IsOne() const { return dotsPerInch_ == kDesignDotsPerInch; }

    // Returns a length of the chart's layout in device pixels: round(s * length), halves
    // away from zero, in whole numbers so that 1.5 is 2 at every resolution; a positive
    // length gives at least 1, so that no line vanishes on a coarse device.
    constexpr std::int32_t Pixels(std::int32_t length) const {
        if (length == 0) {
            return 0;
        }
        const std::int64_t magnitude = length < 0 ? -std::int64_t{length} : length;
        const std::int64_t rounded = std::max<std::int64_t>(
            (2 * magnitude * dotsPerInch_ + kDesignDotsPerInch) / (2 * kDesignDotsPerInch), 1);
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(
            length < 0 ? -rounded : rounded, std::numeric_limits<std::int32_t>::min(),
            std::numeric_limits<std::int32_t>::max()));
    }

    friend constexpr bool operator==(Scale, Scale) = default;

private:
    explicit constexpr Scale(std::int32_t dotsPerInch) : dotsPerInch_(dotsPerInch) {}

    std::int32_t dotsPerInch_ = kDesignDotsPerInch;
};

}  // namespace kalvinty::chart
