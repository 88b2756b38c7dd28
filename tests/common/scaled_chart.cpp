#include "common/scaled_chart.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "model/window.h"

namespace kalvinty::audit {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

bool IsBlack(std::uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) < 0x40 && ((rgb >> 8) & 0xFF) < 0x40 && (rgb & 0xFF) < 0x40;
}

// A column of the plot band is a grid line's where it is black in this share of the rows.
constexpr double kGridShare = 0.6;
// A row is a line across the chart (the midline, the frame) where it is black in this share
// of the columns.
constexpr double kFullShare = 0.95;

// Returns the rows of the rectangle that hold a pixel other than white, top to bottom.
std::vector<bool> InkRows(const Pixels& pixels, const plat::Rect& r) {
    std::vector<bool> rows;
    for (int y = r.top; y < r.bottom; ++y) {
        bool ink = false;
        for (int x = r.left; x < r.right && !ink; ++x) {
            ink = pixels.At(x, y) != kWhite;
        }
        rows.push_back(ink);
    }
    return rows;
}

struct Block {
    int first;
    int last;
};

// Returns the runs of consecutive rows with ink.
std::vector<Block> Blocks(const std::vector<bool>& rows) {
    std::vector<Block> blocks;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        if (!rows[static_cast<std::size_t>(y)]) {
            continue;
        }
        if (!blocks.empty() && blocks.back().last == y - 1) {
            blocks.back().last = y;
        } else {
            blocks.push_back({y, y});
        }
    }
    return blocks;
}

std::string List(const std::vector<int>& values) {
    std::string text;
    for (const int value : values) {
        text += (text.empty() ? "" : " ") + std::to_string(value);
    }
    return text;
}

}  // namespace

std::optional<plat::Rect> ChartClientAmong(const Pixels& pixels) {
    const auto size =
        static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height);
    std::vector<bool> seen(size, false);
    std::optional<plat::Rect> strip;
    std::size_t most = 0;
    std::vector<std::size_t> pending;
    for (std::size_t start = 0; start < size; ++start) {
        if (seen[start] || pixels.rgb[start] != kWhite) {
            continue;
        }
        seen[start] = true;
        pending.push_back(start);
        std::size_t count = 0;
        plat::Rect box{pixels.width, pixels.height, 0, 0};
        while (!pending.empty()) {
            const std::size_t at = pending.back();
            pending.pop_back();
            ++count;
            const int x = static_cast<int>(at % static_cast<std::size_t>(pixels.width));
            const int y = static_cast<int>(at / static_cast<std::size_t>(pixels.width));
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                   std::max(box.bottom, y + 1)};
            const auto visit = [&](int nx, int ny) {
                if (nx < 0 || ny < 0 || nx >= pixels.width || ny >= pixels.height) {
                    return;
                }
                const std::size_t next =
                    static_cast<std::size_t>(ny) * static_cast<std::size_t>(pixels.width) +
                    static_cast<std::size_t>(nx);
                if (!seen[next] && pixels.rgb[next] == kWhite) {
                    seen[next] = true;
                    pending.push_back(next);
                }
            };
            visit(x - 1, y);
            visit(x + 1, y);
            visit(x, y - 1);
            visit(x, y + 1);
        }
        if (count > most) {
            most = count;
            strip = box;
        }
    }
    if (!strip) {
        return std::nullopt;
    }
    // Above the strip, rows black from edge to edge: first the midline, then the frame's top
    // line, the client area's upper limit.
    const auto blackRow = [&](int y) {
        int black = 0;
        for (int x = strip->left; x < strip->right; ++x) {
            black += IsBlack(pixels.At(x, y));
        }
        return black >= kFullShare * strip->Width();
    };
    int bands = 0;
    bool inBand = false;
    for (int y = strip->bottom - 1; y >= 0; --y) {
        const bool black = blackRow(y);
        if (black && !inBand && ++bands == 2) {
            return plat::Rect{strip->left, y + 1, strip->right, strip->bottom};
        }
        inBand = black;
    }
    return std::nullopt;
}

std::vector<int> GridLineWidths(const Pixels& pixels, const plat::Rect& client, int strip) {
    const int plotHeight = client.Height() - strip;
    std::vector<int> widths;
    bool inLine = false;
    for (int x = client.left; x < client.right; ++x) {
        int black = 0;
        for (int y = client.top; y < client.top + plotHeight; ++y) {
            black += IsBlack(pixels.At(x, y));
        }
        const bool grid = black >= kGridShare * plotHeight;
        if (grid && inLine) {
            ++widths.back();
        } else if (grid) {
            widths.push_back(1);
        }
        inLine = grid;
    }
    return widths;
}

std::vector<std::string> AuditScaledChart(const Pixels& pixels, const plat::Rect& client,
                                          ScaledLengths lengths) {
    std::vector<std::string> faults;
    const std::vector<int> widths = GridLineWidths(pixels, client, lengths.strip);
    std::vector<int> expected(kChartSamples - 1, lengths.lineWidth);
    expected[kTargetColumn - 1] = 2 * lengths.lineWidth;
    if (widths != expected) {
        faults.push_back("grid lines " + List(widths) + ", not " + List(expected));
    }

    // The strip: the day labels' ink, a blank row, the legend's ink. Its top rows are left
    // out, where a wide curve's lowest points dip into it.
    const plat::Rect strip{client.left, client.bottom - lengths.strip + lengths.lineWidth,
                           client.right, client.bottom};
    const std::vector<Block> blocks = Blocks(InkRows(pixels, strip));
    if (blocks.size() < 2) {
        faults.push_back("no blank row between the day labels and the legend (" +
                         std::to_string(blocks.size()) + " runs of rows with ink)");
        return faults;
    }
    // Every day label stands whole: the legend's white cells, drawn after the labels, cut
    // none short. The digits of one font are as tall as each other, so each label's ink
    // reaches as far down as the tallest's.
    const Block labels = blocks.front();
    const ChartFrame frame{client.Width(), client.Height() - lengths.strip, 0, 0};
    std::vector<int> bottoms;
    for (const int k : kLabelColumns) {
        const int centre = client.left + LabelX(frame, k);
        const int half = std::max(frame.W / (2 * kChartSamples), 1);
        int bottom = -1;
        for (int y = labels.first; y <= labels.last; ++y) {
            for (int x = std::max(centre - half, client.left);
                 x < std::min(centre + half, client.right); ++x) {
                if (pixels.At(x, strip.top + y) != kWhite) {
                    bottom = y;
                }
            }
        }
        bottoms.push_back(bottom);
    }
    if (*std::min_element(bottoms.begin(), bottoms.end()) <
        *std::max_element(bottoms.begin(), bottoms.end()) - 1) {
        faults.push_back("a day label is cut short: its ink ends on the strip's rows " +
                         List(bottoms));
    }

    // The legend's texts and lines end before the frame: its rightmost ink is not in the
    // client area's last column.
    const Block legend = blocks.back();
    int right = client.left;
    for (int y = strip.top + legend.first; y <= strip.top + legend.last; ++y) {
        for (int x = client.left; x < client.right; ++x) {
            if (pixels.At(x, y) != kWhite) {
                right = std::max(right, x);
            }
        }
    }
    if (right >= client.right - 1) {
        faults.push_back("the legend reaches the frame's right edge");
    }
    return faults;
}

std::optional<ScaleCase> ScaleCaseOf(double factor) {
    for (const ScaleCase& c : kScaleCases) {
        if (std::abs(c.factor - factor) < 1e-9) {
            return c;
        }
    }
    return std::nullopt;
}

}  // namespace kalvinty::audit
