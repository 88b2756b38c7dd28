// Inside the Win32 backend: the window behind a dialog, for the parts of the backend that
// open windows over it (the print dialog) and for the tests that drive it.
#pragma once

#include "platform/dialog.h"
#include "platform/win32/windows_api.h"

namespace plat::win32 {

// Returns the dialog's window while it runs, or null.
HWND DialogWindow(const Dialog& dialog);

// Returns the window of the dialog, or null for no dialog.
inline HWND DialogWindow(const Dialog* dialog) {
    return dialog != nullptr ? DialogWindow(*dialog) : nullptr;
}

}  // namespace plat::win32
