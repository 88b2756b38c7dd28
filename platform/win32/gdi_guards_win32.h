// Inside the Win32 backend: scoped guards for the handles of GDI and of window painting, one
// per acquire/release pair, so that every path out of a function gives back what it took.
// Each guard is move-only. A failed call leaves a guard holding null, which gives back nothing
// (painting apart, see ScopedPaintDC); the caller tests it where the failure matters.
#pragma once

#include <utility>

#include "platform/win32/windows_api.h"

namespace plat::win32 {

// A handle and the call that gives it back, made when the guard goes or takes another.
template <class Handle, class Release>
class ScopedHandle {
public:
    ScopedHandle() = default;
    explicit ScopedHandle(Handle handle, Release release = {})
        : handle_(handle), release_(std::move(release)) {}
    ~ScopedHandle() { Give(); }
    ScopedHandle(ScopedHandle&& other) noexcept
        : handle_(std::exchange(other.handle_, nullptr)), release_(std::move(other.release_)) {}
    ScopedHandle& operator=(ScopedHandle&& other) noexcept {
        if (this != &other) {
            Give();
            handle_ = std::exchange(other.handle_, nullptr);
            release_ = std::move(other.release_);
        }
        return *this;
    }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    void Give() {
        if (handle_ != nullptr) {
            release_(handle_);
            handle_ = nullptr;
        }
    }

    Handle handle_ = nullptr;
    Release release_{};
};

struct DeleteGdiObject {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};

// A pen, brush or bitmap of our own (CreatePen, CreateSolidBrush, CreateCompatibleBitmap),
// deleted with DeleteObject. GDI deletes no object that a DC still has selected: a guard that
// selects it is declared after this one, so that it goes first.
template <class Object>
using ScopedGdiObj = ScopedHandle<Object, DeleteGdiObject>;

struct DeleteDeviceContext {
    void operator()(HDC dc) const { DeleteDC(dc); }
};

// A DC of our own, deleted with DeleteDC: a memory DC from CreateCompatibleDC, or the printer
// DC that the print dialog hands over.
using ScopedDC = ScopedHandle<HDC, DeleteDeviceContext>;

struct ReleaseWindowDC {
    HWND window = nullptr;
    void operator()(HDC dc) const { ReleaseDC(window, dc); }
};

// A window's DC from GetDC (the screen's for a null window), given back with ReleaseDC.
class ScopedGetDC : public ScopedHandle<HDC, ReleaseWindowDC> {
public:
    explicit ScopedGetDC(HWND window) : ScopedHandle(GetDC(window), {window}) {}
};

struct SelectBack {
    HDC dc = nullptr;
    void operator()(HGDIOBJ previous) const { SelectObject(dc, previous); }
};

// An object selected into a DC for as long as the guard lives: the object of its kind that
// was selected before goes back in at the end.
class ScopedSelectObject : public ScopedHandle<HGDIOBJ, SelectBack> {
public:
    ScopedSelectObject(HDC dc, HGDIOBJ object) : ScopedHandle(SelectObject(dc, object), {dc}) {}

    // Keeps the object of the kind (OBJ_PEN, ...) that the DC has now, and selects it back at
    // the end, whatever was selected in the meantime; selects nothing now.
    static ScopedSelectObject KeepingCurrent(HDC dc, UINT kind) {
        return ScopedSelectObject(GetCurrentObject(dc, kind), SelectBack{dc});
    }

    HGDIOBJ previous() const { return get(); }

private:
    ScopedSelectObject(HGDIOBJ previous, SelectBack back) : ScopedHandle(previous, back) {}
};

// A window's painting between BeginPaint and EndPaint. BeginPaint validates the update region,
// so that a guard whose DC goes unused still ends a WM_PAINT; EndPaint follows every
// BeginPaint, a failed one too, since BeginPaint hides the caret before it can fail.
class ScopedPaintDC {
public:
    explicit ScopedPaintDC(HWND window) : window_(window), dc_(::BeginPaint(window, &paint_)) {}
    ~ScopedPaintDC() {
        if (window_ != nullptr) {
            ::EndPaint(window_, &paint_);
        }
    }
    ScopedPaintDC(ScopedPaintDC&& other) noexcept
        : window_(std::exchange(other.window_, nullptr)), paint_(other.paint_), dc_(other.dc_) {}
    ScopedPaintDC& operator=(ScopedPaintDC&&) = delete;
    ScopedPaintDC(const ScopedPaintDC&) = delete;
    ScopedPaintDC& operator=(const ScopedPaintDC&) = delete;

    HDC get() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

}  // namespace plat::win32
