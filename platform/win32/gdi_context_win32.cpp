#include "platform/win32/gdi_context_win32.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/line_pixels.h"
#include "platform/win32/unicode_win32.h"

namespace plat::win32 {

namespace {

COLORREF ToColorRef(Color color) {
    return RGB(color.r, color.g, color.b);
}

// Polylines of the chart have 40 points; they are passed on without a heap allocation.
constexpr std::size_t kInlinePoints = 64;

}  // namespace

HDC HandleOf(DrawContext& dc) {
    // A cross-cast: NativeDC is no base of DrawContext, so only the object's run-time type can
    // tell whether it has both.
    const auto* native = dynamic_cast<const NativeDC*>(&dc);
    return native ? native->Handle() : nullptr;
}

GdiContext::GdiContext(HDC dc, DashScale dashes)
    : dc_(dc),
      dashes_(dashes),
      pens_(1),
      ownPen_(ScopedSelectObject::KeepingCurrent(dc, OBJ_PEN)) {}

void GdiContext::FillRect(const Rect& rect, Color color) {
    const RECT r{rect.left, rect.top, rect.right, rect.bottom};
    const ScopedGdiObj<HBRUSH> brush(CreateSolidBrush(ToColorRef(color)));
    if (brush) {
        ::FillRect(dc_, &r, brush.get());
    }
}

void GdiContext::MoveTo(std::int32_t x, std::int32_t y) {
    MoveToEx(dc_, x, y, nullptr);
}

void GdiContext::LineTo(std::int32_t x, std::int32_t y) {
    ::LineTo(dc_, x, y);
}

void GdiContext::Polyline(std::span<const Point> points) {
    const auto draw = [this, points](POINT* buffer) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            buffer[i] = POINT{points[i].x, points[i].y};
        }
        ::Polyline(dc_, buffer, static_cast<int>(points.size()));
    };
    if (points.size() <= kInlinePoints) {
        // Left uninitialized: draw fills the entries that GDI is told to read. 64 points still fit
        // here, 65 go to the heap.
        std::array<POINT, kInlinePoints> buffer;
        draw(buffer.data());
    } else {
        std::vector<POINT> buffer(points.size());
        draw(buffer.data());
    }
}

void GdiContext::SetTextAlign(TextAlign align) {
    ::SetTextAlign(dc_, static_cast<UINT>(align));
}

void GdiContext::SetTextColor(Color color) {
    ::SetTextColor(dc_, ToColorRef(color));
}

void GdiContext::TextAt(std::int32_t x, std::int32_t y, std::string_view utf8) {
    const std::wstring text = Widen(utf8);
    TextOutW(dc_, x, y, text.data(), static_cast<int>(text.size()));
}

HPEN GdiContext::MakePen(PenStyle style, int width, COLORREF color) const {
    const std::span<const std::uint32_t> pattern = CosmeticPattern(style);
    // The style's value is passed to GDI as its PS_ constant, so the two must stay equal.
    if (dashes_ == DashScale::Device || pattern.empty()) {
        return ::CreatePen(static_cast<int>(style), width, color);
    }
    // GDI takes whole dots, at least one each.
    const int dotsPerInch = GetDeviceCaps(dc_, LOGPIXELSX);
    std::vector<DWORD> scaled;
    for (const std::uint32_t length : pattern) {
        // For example, 3 pixels of 1/96 inch are 18.75 dots at 600 dpi and become 19.
        scaled.push_back(
            static_cast<DWORD>(std::max(1.0, std::round(StretchedLength(length, dotsPerInch)))));
    }
    const LOGBRUSH brush{BS_SOLID, color, 0};
    // A cosmetic pen is one dot wide whatever the width asked for; the chart asks for 1.
    return ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &brush, static_cast<DWORD>(pattern.size()),
                        scaled.data());
}

PenId GdiContext::Keep(HPEN handle) {
    ScopedGdiObj<HPEN> pen(handle);
    if (!pen) {
        return kDefaultPen;
    }
    pens_.push_back(std::move(pen));
    return static_cast<PenId>(pens_.size() - 1);
}

PenId GdiContext::CreatePen(PenStyle style, int width, Color color) {
    return Keep(MakePen(style, width, ToColorRef(color)));
}

PenId GdiContext::CreateExtendedPen(int width, Color color,
                                    std::span<const std::uint32_t> pattern) {
    // Geometric even at one pixel: a cosmetic pen counts a user style in the device's style
    // units, which are not its pixels on every device (Wine's screen takes three pixels a
    // unit), where a geometric pen counts it in logical units, the pixels here.
    const LOGBRUSH brush{BS_SOLID, ToColorRef(color), 0};
    const DWORD style =
        PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_JOIN_ROUND | (pattern.empty() ? PS_SOLID : PS_USERSTYLE);
    std::vector<DWORD> lengths(pattern.begin(), pattern.end());
    return Keep(ExtCreatePen(style, static_cast<DWORD>(std::max(width, 1)), &brush,
                             static_cast<DWORD>(lengths.size()),
                             lengths.empty() ? nullptr : lengths.data()));
}

HGDIOBJ GdiContext::PenObject(PenId pen) const {
    if (pen == kDefaultPen) {
        return ownPen_.previous();
    }
    if (pen < 0 || static_cast<std::size_t>(pen) >= pens_.size()) {
        return nullptr;
    }
    return pens_[static_cast<std::size_t>(pen)].get();
}

PenId GdiContext::SelectPen(PenId pen) {
    const HGDIOBJ object = PenObject(pen);
    if (object == nullptr) {
        return selected_;
    }
    SelectObject(dc_, object);
    const PenId previous = selected_;
    selected_ = pen;
    return previous;
}

void GdiContext::DeletePen(PenId pen) {
    // GDI does not delete a selected pen; such a pen goes with the context instead.
    if (pen == kDefaultPen || pen == selected_ || PenObject(pen) == nullptr) {
        return;
    }
    pens_[static_cast<std::size_t>(pen)] = {};
}

void GdiContext::DrawIcon(std::int32_t x, std::int32_t y, const Icon& icon) {
    if (!icon.IsNull()) {
        ::DrawIcon(dc_, x, y, static_cast<HICON>(const_cast<void*>(icon.handle())));
    }
}

}  // namespace plat::win32
