// The pixels of a one-pixel line as GDI sets them on a raster device, and the patterns of its
// styled pens: for a backend that sets a line's pixels itself (Qt on an image), for the
// backends' printed dashes and for the tests that check what GDI set on the screen.
//
// GDI steps along the line's major axis from the start point, one pixel a step, and leaves
// out the end point. At step i of n the minor coordinate has moved by the nearest whole
// number to i * minor / n. Exactly half-way, GDI's line rule goes one way or the other by
// the direction: away from the start where the minor axis runs up (a line more wide than
// tall) or left (one more tall than wide), toward the start otherwise. A line as wide as it
// is tall counts as tall. These are the pixels that GDI sets under Wine, where the Win32
// tests hold it to them, and that a plain "round half up" misses on every half-way step of
// a line going right and down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/drawing.h"

namespace plat {

// Returns GDI's pattern of a cosmetic pen of the style, in device pixels, alternating dash
// and gap and starting with a dash; empty for a solid pen.
inline std::span<const std::uint32_t> CosmeticPattern(PenStyle style) {
    static constexpr std::uint32_t kDash[] = {18, 6};
    static constexpr std::uint32_t kDot[] = {3, 3};
    static constexpr std::uint32_t kDashDot[] = {9, 6, 3, 6};
    switch (style) {
        case PenStyle::Solid:
            return {};
        case PenStyle::Dash:
            return kDash;
        case PenStyle::Dot:
            return kDot;
        case PenStyle::DashDot:
            return kDashDot;
    }
    return {};
}

// Returns a length of a cosmetic pattern, in pixels of the screen, stretched into dots of a
// device of dotsPerInch: a printed dash as long as on the screen, where one of the pattern's
// own pixels would be a tenth of a millimetre at 600 dpi and every styled line would look
// solid.
inline double StretchedLength(std::uint32_t pixels, int dotsPerInch) {
    return pixels * (static_cast<double>(dotsPerInch) / kScreenDotsPerInch);
}

// A line's pixels as they step through a pen's pattern, one pixel a step from the start,
// the pattern stretched for the device as StretchedLength does. The counting is in whole
// numbers: a device pixel is kScreenDotsPerInch units and a pattern pixel dotsPerInch units,
// so that a stretched dash ends where its exact length does, with no rounding on the way.
class PatternSteps {
public:
    // The cosmetic pattern of a pen's style, stretched for a device of dotsPerInch.
    PatternSteps(PenStyle style, int dotsPerInch)
        : PatternSteps(CosmeticPattern(style), dotsPerInch) {}
    // A pattern of lengths in pixels of a device of dotsPerInch, which must outlive the
    // steps; kScreenDotsPerInch takes them as they are.
    PatternSteps(std::span<const std::uint32_t> pattern, int dotsPerInch)
        : pattern_(pattern), scale_(dotsPerInch > 0 ? dotsPerInch : 0) {
        for (const std::uint32_t length : pattern_) {
            period_ += length * scale_;
        }
        if (period_ > 0) {
            end_ = pattern_[0] * scale_;
        }
    }

    // Returns true for a solid pen, whose every pixel is ink.
    bool IsSolid() const { return period_ == 0; }

    // Returns whether the next pixel lies in a dash (true) or a gap, and steps past it.
    bool Next() {
        if (period_ == 0) {
            return true;
        }
        const bool ink = part_ % 2 == 0;
        phase_ += kScreenDotsPerInch;
        if (phase_ >= period_) {
            phase_ %= period_;
            part_ = 0;
            end_ = pattern_[0] * scale_;
        }
        while (phase_ >= end_) {
            end_ += pattern_[++part_] * scale_;
        }
        return ink;
    }

private:
    std::span<const std::uint32_t> pattern_;
    std::int64_t scale_;
    std::int64_t period_ = 0;
    std::int64_t phase_ = 0;  // where the next pixel starts within the period
    std::size_t part_ = 0;    // the dash or gap that holds it
    std::int64_t end_ = 0;    // where that dash or gap ends
};

// Calls pixel(Point) for each pixel of the line from `from` to `to` in the order GDI sets
// them, `from` first and `to` left out; nothing for a line of no length.
template <class PixelFunction>
void ForEachLinePixel(Point from, Point to, PixelFunction&& pixel) {
    const std::int32_t dx = to.x - from.x;
    const std::int32_t dy = to.y - from.y;
    const bool wide = std::abs(dx) > std::abs(dy);
    const std::int32_t steps = wide ? std::abs(dx) : std::abs(dy);
    const std::int32_t minor = wide ? std::abs(dy) : std::abs(dx);
    const std::int32_t majorSign = (wide ? dx : dy) < 0 ? -1 : 1;
    const std::int32_t minorSign = (wide ? dy : dx) < 0 ? -1 : 1;
    // 1 where a half-way step goes away from the start.
    const std::int32_t halfUp = wide ? (dy <= 0 ? 1 : 0) : (dx < 0 ? 1 : 0);
    // Bresenham's error term: 2 * steps times how far the line at the next step lies past
    // half-way to the next minor coordinate; the minor coordinate moves when it is above
    // zero, and at zero where a half-way step goes away from the start.
    std::int64_t error = std::int64_t{2} * minor - steps;
    Point p = from;
    for (std::int32_t i = 0; i < steps; ++i) {
        pixel(p);
        if (error + halfUp > 0) {
            (wide ? p.y : p.x) += minorSign;
            error -= std::int64_t{2} * steps;
        }
        error += std::int64_t{2} * minor;
        (wide ? p.x : p.y) += majorSign;
    }
}

}  // namespace plat
