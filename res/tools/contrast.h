// The contrast of two colours as WCAG 2 measures it, from their relative luminance in sRGB,
// and how an icon reads on the dark and the light panels of a desktop: the rule that the
// desktop icons and the Linux windows' icon are drawn to and tested by. Header only and
// standard C++, for the icon generator and for the tests that read icons back.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kalvinty::icon {

// The least contrast by which a pixel stands out from what lies beside it (WCAG's minimum
// for graphical objects).
inline constexpr double kStandsOut = 3.0;

// Returns the relative luminance, 0 (black) to 1 (white), of an sRGB colour of 8-bit
// components packed as 0xRRGGBB.
inline double RelativeLuminance(std::uint32_t rgb) {
    const auto linear = [](std::uint32_t component) {
        const double c = component / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear((rgb >> 16) & 0xFF) + 0.7152 * linear((rgb >> 8) & 0xFF) +
           0.0722 * linear(rgb & 0xFF);
}

// Returns the contrast ratio of two colours, 1 (the same luminance) to 21 (black and white).
inline double ContrastRatio(std::uint32_t a, std::uint32_t b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Returns the colour a pixel 0xAARRGGBB of straight alpha shows over an opaque panel.
inline std::uint32_t Over(std::uint32_t argb, std::uint32_t panel) {
    const std::uint32_t alpha = argb >> 24;
    std::uint32_t shown = 0;
    for (const int shift : {16, 8, 0}) {
        const std::uint32_t top = (argb >> shift) & 0xFF;
        const std::uint32_t bottom = (panel >> shift) & 0xFF;
        shown |= ((top * alpha + bottom * (255 - alpha) + 127) / 255) << shift;
    }
    return shown;
}

inline constexpr std::uint32_t kBlackPanel = 0x000000;
inline constexpr std::uint32_t kWhitePanel = 0xFFFFFF;

// Returns whether the colour would vanish on a black panel: it is under 3:1 against black.
inline bool VanishesOnBlack(std::uint32_t rgb) {
    return ContrastRatio(rgb, kBlackPanel) < kStandsOut;
}

// Returns how far from a pixel the outline that keeps it from vanishing may lie, in pixels:
// a 32nd of the icon's side, and at least the next pixel.
inline double OutlineReach(int size) {
    return std::max(1.0, size / 32.0);
}

// How a square icon reads on a black and on a white panel. Opaque pixels are those with any
// alpha at all, shown over the panel as it blends them.
struct PanelReading {
    int opaque = 0;
    // The share of the opaque pixels that stand out from the panel by 3:1 or more.
    double standOutOnBlack = 0.0;
    double standOutOnWhite = 0.0;
    // Of the opaque pixels that alone would vanish over black (under 3:1), the share with a
    // pixel of 3:1 against black within OutlineReach: the icon's outline. 1 when none would.
    double outlinedOnBlack = 1.0;

    bool Reads() const {
        return opaque > 0 && standOutOnBlack >= 0.2 && standOutOnWhite >= 0.2 &&
               outlinedOnBlack >= 0.9;
    }
};

// Reads an icon of size × size pixels 0xAARRGGBB, straight alpha, row by row.
inline PanelReading ReadOnPanels(std::span<const std::uint32_t> argb, int size) {
    const auto at = [&](int x, int y) { return argb[static_cast<std::size_t>(y * size + x)]; };
    std::vector<bool> visibleOnBlack(argb.size());
    for (std::size_t i = 0; i < argb.size(); ++i) {
        visibleOnBlack[i] = (argb[i] >> 24) != 0 && !VanishesOnBlack(Over(argb[i], kBlackPanel));
    }
    const double reach = OutlineReach(size);
    const int cells = static_cast<int>(std::floor(reach));
    PanelReading reading;
    int onBlack = 0;
    int onWhite = 0;
    int vanishing = 0;
    int outlined = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const std::uint32_t pixel = at(x, y);
            if ((pixel >> 24) == 0) {
                continue;
            }
            ++reading.opaque;
            const std::size_t index = static_cast<std::size_t>(y * size + x);
            onBlack += visibleOnBlack[index] ? 1 : 0;
            onWhite += ContrastRatio(Over(pixel, kWhitePanel), kWhitePanel) >= kStandsOut ? 1 : 0;
            if (visibleOnBlack[index]) {
                continue;
            }
            ++vanishing;
            bool near = false;
            for (int dy = -cells; dy <= cells && !near; ++dy) {
                for (int dx = -cells; dx <= cells && !near; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < size && ny < size &&
                           std::hypot(dx, dy) <= reach &&
                           visibleOnBlack[static_cast<std::size_t>(ny * size + nx)];
                }
            }
            outlined += near ? 1 : 0;
        }
    }
    if (reading.opaque > 0) {
        reading.standOutOnBlack = static_cast<double>(onBlack) / reading.opaque;
        reading.standOutOnWhite = static_cast<double>(onWhite) / reading.opaque;
    }
    if (vanishing > 0) {
        reading.outlinedOnBlack = static_cast<double>(outlined) / vanishing;
    }
    return reading;
}

}  // namespace kalvinty::icon
