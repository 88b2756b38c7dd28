#include "platform/win32/dpi_win32.h"

#include "platform/drawing.h"
#include "platform/win32/gdi_guards_win32.h"

namespace plat::win32 {

namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);

// Returns GetDpiForWindow, or null where user32 has none; looked up once for the life of
// the process. user32 is loaded in every process with a window.
GetDpiForWindowFunction GetDpiForWindowEntry() {
    static const GetDpiForWindowFunction entry = []() -> GetDpiForWindowFunction {
        const HMODULE module = GetModuleHandleW(L"user32.dll");
        if (module == nullptr) {
            return nullptr;
        }
        // GetProcAddress gives every function one type; the compiler takes void (*)() as
        // the type that converts to any function's, so the way through it draws no warning.
        const auto any = reinterpret_cast<void (*)()>(GetProcAddress(module, "GetDpiForWindow"));
        return reinterpret_cast<GetDpiForWindowFunction>(any);
    }();
    return entry;
}

}  // namespace

int WindowDotsPerInch(HWND window) {
    if (const GetDpiForWindowFunction entry = GetDpiForWindowEntry()) {
        if (const UINT dpi = entry(window); dpi > 0) {
            return static_cast<int>(dpi);
        }
    }
    const ScopedGetDC screen(nullptr);
    if (screen) {
        if (const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY); dpi > 0) {
            return dpi;
        }
    }
    return kScreenDotsPerInch;
}

}  // namespace plat::win32
