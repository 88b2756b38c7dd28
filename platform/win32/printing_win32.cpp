// The common print dialog (PrintDlgW) and a drawing context on the printer DC it returns.
//
// comdlg32 is loaded on the first print rather than with the program: only "Wydrukuj"
// needs it, and loading it at start made up most of the program's start-up beyond an empty
// dialog's. A system that cannot load it gets the answer of a cancelled print dialog.
#include <string>

#include "platform/app.h"
#include "platform/printing.h"
#include "platform/win32/gdi_context_win32.h"
#include "platform/win32/unicode_win32.h"
#include "platform/win32/win32_testing.h"
#include "platform/win32/windows_api.h"

#include <commdlg.h>

namespace plat {

namespace {

// Set by tests only; empty for the program, whose documents go to the printer's port.
std::wstring& PrintOutputFile() {
    static std::wstring path;
    return path;
}

class PrinterDC {
protected:
    explicit PrinterDC(HDC dc) : printerDC_(dc) {}
    ~PrinterDC() { DeleteDC(printerDC_); }
    PrinterDC(const PrinterDC&) = delete;
    PrinterDC& operator=(const PrinterDC&) = delete;

    HDC printerDC_;
};

class Win32PrinterContext final : private PrinterDC, public win32::GdiContext<PrinterContext> {
public:
    explicit Win32PrinterContext(HDC dc)
        : PrinterDC(dc), GdiContext(printerDC_, win32::DashScale::Resolution) {}

    ~Win32PrinterContext() override {
        // A document left open would otherwise print half a page.
        if (inDocument_) {
            AbortDoc(Handle());
        }
    }

    int DotsPerInchX() const override { return GetDeviceCaps(Handle(), LOGPIXELSX); }
    int DotsPerInchY() const override { return GetDeviceCaps(Handle(), LOGPIXELSY); }

    void BeginDocument(std::string_view name) override {
        const std::wstring documentName = win32::Widen(name);
        const std::wstring& output = PrintOutputFile();
        DOCINFOW info{};
        info.cbSize = sizeof info;
        info.lpszDocName = documentName.c_str();
        info.lpszOutput = output.empty() ? nullptr : output.c_str();
        inDocument_ = StartDocW(Handle(), &info) > 0;
    }
    void BeginPage() override { StartPage(Handle()); }
    void EndPage() override { ::EndPage(Handle()); }
    void EndDocument() override {
        if (inDocument_) {
            EndDoc(Handle());
            inDocument_ = false;
        }
    }

private:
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

HWND MainWindow() {
    const Application* app = Application::Instance();
    const Dialog* main = app ? app->MainWindow() : nullptr;
    return main ? win32::DialogWindow(*main) : nullptr;
}

}  // namespace

struct PrintDialog::Impl {
    Impl() { Clear(); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() { Release(); }

    void Clear() {
        dialog = {};
        dialog.lStructSize = sizeof dialog;
    }
    void Release() {
        if (dialog.hDC != nullptr) {
            DeleteDC(dialog.hDC);
        }
        if (dialog.hDevMode != nullptr) {
            GlobalFree(dialog.hDevMode);
        }
        if (dialog.hDevNames != nullptr) {
            GlobalFree(dialog.hDevNames);
        }
        Clear();
    }

    PRINTDLGW dialog;
};

PrintDialog::PrintDialog(std::uint32_t flags) : flags_(flags), impl_(std::make_unique<Impl>()) {}

PrintDialog::~PrintDialog() = default;

bool PrintDialog::DoModal() {
    impl_->Release();
    const PrintDlgFunction printDlg = PrintDlgEntry();
    if (printDlg == nullptr) {
        return false;
    }
    PRINTDLGW& dialog = impl_->dialog;
    // Modal over the program's main window, so that its buttons wait until the choice is made.
    dialog.hwndOwner = MainWindow();
    dialog.Flags = flags_;
    dialog.nCopies = static_cast<WORD>(options_.copies);
    dialog.nMinPage = static_cast<WORD>(options_.minPage);
    dialog.nMaxPage = static_cast<WORD>(options_.maxPage);
    if (!printDlg(&dialog)) {
        return false;
    }
    options_.copies = dialog.nCopies;
    return true;
}

std::unique_ptr<PrinterContext> PrintDialog::TakePrinterContext() {
    const HDC dc = impl_->dialog.hDC;
    if (dc == nullptr) {
        return nullptr;
    }
    impl_->dialog.hDC = nullptr;
    return std::make_unique<Win32PrinterContext>(dc);
}

void win32::SetPrintOutputFileForTests(std::wstring path) {
    PrintOutputFile() = std::move(path);
}

}  // namespace plat
