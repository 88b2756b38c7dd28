// Inside the Win32 backend: the common print dialog as the system's printer chooser runs it,
// for that chooser and for the one that tests use to print into a file of their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/printing.h"

namespace plat::win32 {

// Runs the common print dialog (PrintDlgW) over the application's main window as the flags
// and options say, and takes the copies chosen into the options. Returns false when the
// dialog was cancelled or comdlg32 cannot be loaded; otherwise true, with a context on the
// printer DC chosen in printer where the flags asked for one. The context's documents go
// into the file output (DOCINFO's lpszOutput), or to the printer's port when it is empty.
bool ChooseWithPrintDlg(std::uint32_t flags, PrintOptions& options,
                        std::unique_ptr<PrinterContext>& printer, const std::wstring& output);

}  // namespace plat::win32
