// Lines of extended pens (the chart's pens on a scaled screen) that both backends must set
// as the reference raster does: one, two and three pixels wide, solid and dashed, along
// each axis and in each direction, over a grey ground that the gaps must leave alone.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/drawing.h"

namespace plat::testing {

struct ExtendedLineCase {
    std::string_view name;
    int width;
    std::array<std::uint32_t, 4> lengths;
    std::size_t count;
    Point from;
    Point to;

    std::span<const std::uint32_t> Pattern() const { return {lengths.data(), count}; }
};

inline constexpr int kExtendedCanvas = 120;
inline constexpr Color kExtendedGround{128, 128, 128};

// The patterns are the chart's at 1.25, 1.5 and 3 times its size: dash-dot at 1.5 and
// dotted at 1.25 and 3, with a dash of 1.5.
inline constexpr ExtendedLineCase kExtendedLineCases[] = {
    {"Solid1Right", 1, {}, 0, {10, 20}, {100, 20}},
    {"Solid1Up", 1, {}, 0, {30, 110}, {30, 5}},
    {"Solid2Down", 2, {}, 0, {40, 5}, {40, 90}},
    {"Solid2Left", 2, {}, 0, {100, 30}, {7, 30}},
    {"Solid3Right", 3, {}, 0, {3, 50}, {111, 50}},
    {"Solid3Up", 3, {}, 0, {60, 100}, {60, 11}},
    {"Dot1Right", 1, {4, 4}, 2, {2, 60}, {117, 60}},
    {"Dot1Left", 1, {4, 4}, 2, {117, 61}, {2, 61}},
    {"Dash2Right", 2, {27, 9}, 2, {0, 70}, {119, 70}},
    {"DashDot2Down", 2, {14, 9, 5, 9}, 4, {80, 0}, {80, 119}},
    {"DashDot2Up", 2, {14, 9, 5, 9}, 4, {90, 118}, {90, 3}},
    {"Dot3Left", 3, {9, 9}, 2, {116, 80}, {5, 80}},
    {"Dot3Down", 3, {9, 9}, 2, {100, 1}, {100, 100}},
};

}  // namespace plat::testing
