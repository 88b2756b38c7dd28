// What tests of the Win32 backend reach beyond the neutral interface: the window behind a
// dialog, and a file to print into instead of the printer's port.
#pragma once

#include <string>

#include "platform/dialog.h"
#include "platform/win32/windows_api.h"

namespace plat::win32 {

// Returns the dialog's window while it runs, or null.
HWND DialogWindow(const Dialog& dialog);

// Sends every document printed from now on to this file (DOCINFO's output); an empty path
// restores the printer's port.
void SetPrintOutputFileForTests(std::wstring path);

}  // namespace plat::win32
