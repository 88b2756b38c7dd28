// What tests of the Win32 backend reach beyond the neutral interface: the window behind a
// dialog, and a printer chooser that prints into a file of the test's instead of the
// printer's port. The programs do not link it.
#pragma once

#include <string>

#include "platform/printing.h"
#include "platform/win32/dialog_win32.h"

namespace plat::win32 {

// The common print dialog, as the system's chooser runs it, with every document of the
// printer chosen sent into the file (DOCINFO's output) instead of the printer's port; an
// empty path leaves the port.
class FilePrinterChooser final : public PrinterChooser {
public:
    explicit FilePrinterChooser(std::wstring path = {}) : path_(std::move(path)) {}

    // Sends the documents of the printers chosen from now on into the file.
    void PrintInto(std::wstring path) { path_ = std::move(path); }

    bool Choose(std::uint32_t flags, PrintOptions& options,
                std::unique_ptr<PrinterContext>& printer) override;

private:
    std::wstring path_;
};

}  // namespace plat::win32
