/*
 * Copies pixels into memory so that tests can examine them after the window changes. The three
 * factories choose a source and a rectangle, and the private constructor draws that into a
 * temporary DibSection, then keeps its pixels without their top byte. ClientRectOnScreen supplies
 * screen coordinates for the screen source.
 */
#include "platform/win32/tests/snapshot.h"

#include "platform/win32/gdi_guards_win32.h"
#include "platform/win32/tests/bitmap_context.h"

namespace plat::win32::testing {

Snapshot Snapshot::OfScreen(const RECT& rect) {
    return Snapshot(Source::Screen, nullptr, rect);
}

Snapshot Snapshot::OfClientArea(HWND window) {
    // Without RDW_INVALIDATE only paints already due are done, so nothing is redrawn just for the
    // snapshot.
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return Snapshot(Source::Screen, nullptr, ClientRectOnScreen(window));
}

Snapshot Snapshot::Rendered(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return Snapshot(Source::Window, window, client);
}

Snapshot::Snapshot(Source source, HWND window, const RECT& rect)
    : width_(rect.right - rect.left), height_(rect.bottom - rect.top) {
    const DibSection dib(width_, height_);
    if (source == Source::Screen) {
        const ScopedGetDC screen(nullptr);
        BitBlt(dib.dc(), 0, 0, width_, height_, screen.get(), rect.left, rect.top, SRCCOPY);
    } else {
        PrintWindow(window, dib.dc(), PW_CLIENTONLY);
    }
    for (const std::uint32_t pixel : dib.Bits()) {
        pixels_.push_back(pixel & 0xFFFFFF);
    }
}

std::uint32_t Snapshot::At(int x, int y) const {
    // Pixels lie row by row: at width 4, (1, 2) is index 9. Nothing is checked here, so x and y
    // must satisfy Valid.
    return pixels_[static_cast<std::size_t>(y * width_ + x)];
}

bool Snapshot::AllWhite() const {
    for (const std::uint32_t pixel : pixels_) {
        if (pixel != kWhitePixel) {
            return false;
        }
    }
    // An empty snapshot does not count as white.
    return !pixels_.empty();
}

RECT ClientRectOnScreen(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

bool PaintsPending(HWND window) {
    if (GetUpdateRect(window, nullptr, FALSE)) {
        return true;
    }
    // Only direct children are looked at, not their own children.
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetUpdateRect(child, nullptr, FALSE)) {
            return true;
        }
    }
    return false;
}

}  // namespace plat::win32::testing
