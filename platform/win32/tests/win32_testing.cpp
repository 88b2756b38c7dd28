/*
 * Passes path_ as it stands at the call, so PrintInto affects only later choices.
 */
#include "platform/win32/tests/win32_testing.h"

#include "platform/win32/printing_win32.h"

namespace plat::win32 {

bool FilePrinterChooser::Choose(std::uint32_t flags, PrintOptions& options,
                                std::unique_ptr<PrinterContext>& printer) {
    return ChooseWithPrintDlg(flags, options, printer, path_);
}

}  // namespace plat::win32
