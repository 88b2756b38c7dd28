// The resolution a window is shown at, for a program that is aware of each screen's: the
// per-monitor answer where Windows has one (GetDpiForWindow, from Windows 10 version 1607),
// else the system's, which every Windows has. The per-monitor function is looked up at run
// time, so that the program still starts where user32 lacks it.
#pragma once

#include "platform/win32/windows_api.h"

namespace plat::win32 {

// WM_DPICHANGED: the window went to a screen of another resolution (Windows 8.1 on). wParam
// holds the new dots per inch, across in its low word and down in its high word; lParam
// points at the window's rectangle as the system suggests it for the new resolution.
inline constexpr UINT kWmDpiChanged = 0x02E0;

// Returns the window's dots per inch: GetDpiForWindow's, or else LOGPIXELSY of the screen;
// 96 where neither answers.
int WindowDotsPerInch(HWND window);

}  // namespace plat::win32
