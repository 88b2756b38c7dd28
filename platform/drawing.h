// The drawing context: the handful of GDI-style operations the chart needs.
//
// Coordinates are device units in the target's client coordinates (origin top-left, y
// down). Semantics follow GDI, because the chart's geometry is defined in its terms: a line
// does not draw its end point, a pen of width 1 is one device pixel, text is positioned by
// its reference point according to the alignment. Each backend implements this once; the
// recording implementation lets tests check exact coordinates without a window system.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace plat {

// The resolution of a screen of the layout's own pixels, in dots per inch: the cosmetic
// patterns count its pixels, and a finer screen (a scaled desktop, Windows at 144 dpi)
// scales the dialogs and the chart beyond it.
inline constexpr int kScreenDotsPerInch = 96;

struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kGreen{0, 255, 0};
inline constexpr Color kRed{255, 0, 0};

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
};

// A point in device units; the chart's model has a point of its own, which knows no platform.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// The values are GDI's, so that a recorded call reads like the GDI call it stands for.
enum class PenStyle : int { Solid = 0, Dash = 1, Dot = 2, DashDot = 3 };
enum class TextAlign : unsigned { LeftTop = 0, CenterTop = 6, LeftBottom = 8 };

// A pen lives in the context that created it; 0 is the context's default pen
// (solid, black, one pixel), selected when the context is obtained.
using PenId = int;
inline constexpr PenId kDefaultPen = 0;

// An icon loaded from the resources; the backend owns what the handle points to.
class Icon {
public:
    Icon() = default;
    explicit Icon(const void* handle) : handle_(handle) {}
    const void* handle() const { return handle_; }
    bool IsNull() const { return handle_ == nullptr; }
    friend bool operator==(const Icon&, const Icon&) = default;

private:
    const void* handle_ = nullptr;
};

class DrawContext {
public:
    virtual ~DrawContext() = default;

    virtual void FillRect(const Rect& rect, Color color) = 0;
    virtual void MoveTo(std::int32_t x, std::int32_t y) = 0;
    // Draws from the current position to (x, y), leaving out the end point.
    virtual void LineTo(std::int32_t x, std::int32_t y) = 0;
    virtual void Polyline(std::span<const Point> points) = 0;

    virtual void SetTextAlign(TextAlign align) = 0;
    virtual void SetTextColor(Color color) = 0;
    virtual void TextAt(std::int32_t x, std::int32_t y, std::string_view utf8) = 0;

    // GDI's CreatePen: a cosmetic pen of the style's own pattern at width 1.
    virtual PenId CreatePen(PenStyle style, int width, Color color) = 0;
    // GDI's ExtCreatePen: a pen `width` device pixels wide, with flat ends and round joins,
    // solid for an empty pattern, else dashes and gaps of the pattern's lengths in device
    // pixels in turn, a dash first, starting again at each line and polyline; its gaps are
    // left as they were. Wider than a pixel it is a geometric pen, which keeps its dashes,
    // where GDI draws a wide pen of CreatePen's as a solid line.
    virtual PenId CreateExtendedPen(int width, Color color,
                                    std::span<const std::uint32_t> pattern) = 0;
    // Returns the pen that was selected before.
    virtual PenId SelectPen(PenId pen) = 0;
    // Deletes a pen that is no longer selected.
    virtual void DeletePen(PenId pen) = 0;

    virtual void DrawIcon(std::int32_t x, std::int32_t y, const Icon& icon) = 0;

protected:
    DrawContext() = default;
    DrawContext(const DrawContext&) = default;
    DrawContext& operator=(const DrawContext&) = default;
};

// A pen of the context's for as long as the guard lives: created and selected at the start;
// at the end the pen selected before goes back in and this one is deleted.
class ScopedPen {
public:
    ScopedPen(DrawContext& dc, PenStyle style, int width, Color color)
        : ScopedPen(dc, dc.CreatePen(style, width, color)) {}
    // Takes a pen just created in the context.
    ScopedPen(DrawContext& dc, PenId pen) : dc_(dc), pen_(pen), previous_(dc.SelectPen(pen_)) {}
    ~ScopedPen() {
        dc_.SelectPen(previous_);
        dc_.DeletePen(pen_);
    }
    ScopedPen(const ScopedPen&) = delete;
    ScopedPen& operator=(const ScopedPen&) = delete;

private:
    DrawContext& dc_;
    PenId pen_;
    PenId previous_;
};

}  // namespace plat
