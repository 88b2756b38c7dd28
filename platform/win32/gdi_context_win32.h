// Drawing contexts on a GDI device context. GdiContext carries the drawing operations over
// one HDC; the classes that obtain the HDC (a paint, a control's canvas, a printer) put
// their holder before it among their bases, so that the pens are put away before the HDC
// is released.
#pragma once

#include <vector>

#include "platform/drawing.h"
#include "platform/win32/gdi_guards_win32.h"
#include "platform/win32/windows_api.h"

namespace plat::win32 {

// The HDC behind a drawing context of this backend, for the few calls that need it.
class NativeDC {
public:
    virtual HDC Handle() const = 0;

protected:
    NativeDC() = default;
    ~NativeDC() = default;
    NativeDC(const NativeDC&) = default;
    NativeDC& operator=(const NativeDC&) = default;
};

// Returns the HDC of a context of this backend, or null for any other context.
HDC HandleOf(DrawContext& dc);

// How pens get their dash patterns.
enum class DashScale {
    // The device's own patterns, in device pixels: right for the screen.
    Device,
    // The screen's patterns, counted in pixels of 1/96 inch, converted to the device's dots, so
    // that a dash printed at 600 dpi is as long as on the screen rather than six times shorter.
    Resolution,
};

// The drawing base is virtual, so that a printer context takes its drawing from here.
class GdiContext : public virtual DrawContext, public NativeDC {
public:
    GdiContext(const GdiContext&) = delete;
    GdiContext& operator=(const GdiContext&) = delete;

    HDC Handle() const override { return dc_; }

    void FillRect(const Rect& rect, Color color) override;
    void MoveTo(std::int32_t x, std::int32_t y) override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void Polyline(std::span<const Point> points) override;
    void SetTextAlign(TextAlign align) override;
    void SetTextColor(Color color) override;
    void TextAt(std::int32_t x, std::int32_t y, std::string_view utf8) override;
    PenId CreatePen(PenStyle style, int width, Color color) override;
    PenId CreateExtendedPen(int width, Color color,
                            std::span<const std::uint32_t> pattern) override;
    PenId SelectPen(PenId pen) override;
    void DeletePen(PenId pen) override;
    void DrawIcon(std::int32_t x, std::int32_t y, const Icon& icon) override;

protected:
    GdiContext(HDC dc, DashScale dashes);
    // Selects the DC's own pen back, then deletes every pen still alive.
    ~GdiContext() override = default;

private:
    // Returns the pen's GDI object, or null for a pen that is not there.
    HGDIOBJ PenObject(PenId pen) const;
    HPEN MakePen(PenStyle style, int width, COLORREF color) const;
    // Returns the pen's id once the context holds it, or the default pen's for no pen.
    PenId Keep(HPEN pen);

    HDC dc_;
    DashScale dashes_;
    // Index = PenId; entry 0 stays empty, since the default pen is the DC's own, not ours.
    std::vector<ScopedGdiObj<HPEN>> pens_;
    // The pen selected when the context was obtained; it goes back in before the pens above
    // are deleted.
    ScopedSelectObject ownPen_;
    PenId selected_ = kDefaultPen;
};

}  // namespace plat::win32
