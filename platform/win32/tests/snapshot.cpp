#include "platform/win32/tests/snapshot.h"

namespace plat::win32::testing {

Snapshot Snapshot::OfScreen(const RECT& rect) {
    return Snapshot(Source::Screen, nullptr, rect);
}

Snapshot Snapshot::OfClientArea(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    return Snapshot(Source::Screen, nullptr, client);
}

Snapshot Snapshot::Rendered(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return Snapshot(Source::Window, window, client);
}

Snapshot::Snapshot(Source source, HWND window, const RECT& rect)
    : width_(rect.right - rect.left), height_(rect.bottom - rect.top) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC memory = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) {
        DeleteDC(memory);
        width_ = height_ = 0;
        return;
    }
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    if (source == Source::Screen) {
        const HDC screen = GetDC(nullptr);
        BitBlt(memory, 0, 0, width_, height_, screen, rect.left, rect.top, SRCCOPY);
        ReleaseDC(nullptr, screen);
    } else {
        PrintWindow(window, memory, PW_CLIENTONLY);
    }
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    pixels_.assign(pixels, pixels + width_ * height_);
    for (std::uint32_t& pixel : pixels_) {
        pixel &= 0xFFFFFF;
    }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

std::uint32_t Snapshot::At(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y * width_ + x)];
}

bool Snapshot::AllWhite() const {
    for (const std::uint32_t pixel : pixels_) {
        if (pixel != kWhitePixel) {
            return false;
        }
    }
    return !pixels_.empty();
}

}  // namespace plat::win32::testing
