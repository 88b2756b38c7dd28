// The common print dialog (PrintDlgW) and a drawing context on the printer DC it returns.
//
// comdlg32 is loaded on the first print rather than with the program: only printing needs
// it, and loading it at start made up most of the program's start-up beyond an empty
// dialog's. A system that cannot load it gets the answer of a cancelled print dialog.
#include "platform/win32/printing_win32.h"

#include "platform/win32/dialog_win32.h"
#include "platform/win32/gdi_context_win32.h"
#include "platform/win32/gdi_guards_win32.h"
#include "platform/win32/unicode_win32.h"

#include <utility>

#include <commdlg.h>

namespace plat::win32 {

namespace {

// The printer DC comes first among the bases, so that it is deleted after the context's pens.
class Win32PrinterContext final : private ScopedDC, public PrinterContext, public GdiContext {
public:
    Win32PrinterContext(ScopedDC dc, std::wstring output)
        : ScopedDC(std::move(dc)),
          GdiContext(ScopedDC::get(), DashScale::Resolution),
          output_(std::move(output)) {}

    ~Win32PrinterContext() override {
        // A document left open would otherwise print half a page.
        if (inDocument_) {
            AbortDoc(Handle());
        }
    }

    int DotsPerInchX() const override { return GetDeviceCaps(Handle(), LOGPIXELSX); }
    int DotsPerInchY() const override { return GetDeviceCaps(Handle(), LOGPIXELSY); }

    bool BeginDocument(std::string_view name) override {
        const std::wstring documentName = Widen(name);
        DOCINFOW info{};
        info.cbSize = sizeof info;
        info.lpszDocName = documentName.c_str();
        info.lpszOutput = output_.empty() ? nullptr : output_.c_str();
        inDocument_ = StartDocW(Handle(), &info) > 0;
        return inDocument_;
    }
    // Each call of the spooler returns a positive number when it succeeds.
    bool BeginPage() override { return inDocument_ && StartPage(Handle()) > 0; }
    bool EndPage() override { return inDocument_ && ::EndPage(Handle()) > 0; }
    bool EndDocument() override {
        if (!inDocument_) {
            return false;
        }
        inDocument_ = false;
        return EndDoc(Handle()) > 0;
    }

private:
    std::wstring output_;
    bool inDocument_ = false;
};

using PrintDlgFunction = BOOL(WINAPI*)(LPPRINTDLGW);

// Returns PrintDlgW, loading comdlg32 on the first call and keeping it for the life of the
// process; null when either cannot be found. comdlg32 is one of the known DLLs, which the
// loader takes from the system directory only, never from the program's.
PrintDlgFunction PrintDlgEntry() {
    static const PrintDlgFunction entry = []() -> PrintDlgFunction {
        const HMODULE module = LoadLibraryW(L"comdlg32.dll");
        if (module == nullptr) {
            return nullptr;
        }
        // GetProcAddress gives every function one type; the compiler takes void (*)() as
        // the type that converts to any function's, so the way through it draws no warning.
        const auto any = reinterpret_cast<void (*)()>(GetProcAddress(module, "PrintDlgW"));
        return reinterpret_cast<PrintDlgFunction>(any);
    }();
    return entry;
}

// The dialog's record, whose device mode and names the dialog allocates and the record
// frees when it goes; the DC goes to the printer context.
struct PrintDlgRecord {
    PrintDlgRecord() { dialog.lStructSize = sizeof dialog; }
    ~PrintDlgRecord() {
        if (dialog.hDevMode != nullptr) {
            GlobalFree(dialog.hDevMode);
        }
        if (dialog.hDevNames != nullptr) {
            GlobalFree(dialog.hDevNames);
        }
    }
    PrintDlgRecord(const PrintDlgRecord&) = delete;
    PrintDlgRecord& operator=(const PrintDlgRecord&) = delete;

    PRINTDLGW dialog{};
};

// The common print dialog, its documents going to the printer's port.
class PrintDlgChooser final : public PrinterChooser {
public:
    bool Choose(std::uint32_t flags, PrintOptions& options,
                std::unique_ptr<PrinterContext>& printer) override {
        return ChooseWithPrintDlg(flags, options, printer, {});
    }
};

}  // namespace

bool ChooseWithPrintDlg(std::uint32_t flags, PrintOptions& options,
                        std::unique_ptr<PrinterContext>& printer, const std::wstring& output) {
    const PrintDlgFunction printDlg = PrintDlgEntry();
    if (printDlg == nullptr) {
        return false;
    }
    PrintDlgRecord record;
    PRINTDLGW& dialog = record.dialog;
    // Modal over the program's main window, so that its buttons wait until the choice is made.
    dialog.hwndOwner = DialogWindow(Dialog::OwnerFor(nullptr));
    dialog.Flags = flags;
    dialog.nCopies = static_cast<WORD>(options.copies);
    dialog.nMinPage = static_cast<WORD>(options.minPage);
    dialog.nMaxPage = static_cast<WORD>(options.maxPage);
    if (!printDlg(&dialog)) {
        return false;
    }
    options.copies = dialog.nCopies;
    // The DC the dialog made is ours to delete.
    if (ScopedDC dc(dialog.hDC); dc) {
        printer = std::make_unique<Win32PrinterContext>(std::move(dc), output);
    }
    return true;
}

}  // namespace plat::win32

namespace plat {

PrinterChooser& SystemPrinterChooser() {
    static win32::PrintDlgChooser chooser;
    return chooser;
}

}  // namespace plat
