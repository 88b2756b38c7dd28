// The system's print dialog and the printer context it returns.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/drawing.h"

namespace plat {

// Print dialog flags, with the values of the system's print dialog.
inline constexpr std::uint32_t kPdAllPages = 0x0;
inline constexpr std::uint32_t kPdNoSelection = 0x4;
inline constexpr std::uint32_t kPdNoPageNums = 0x8;
inline constexpr std::uint32_t kPdReturnDc = 0x100;
inline constexpr std::uint32_t kPdUseDevModeCopies = 0x40000;
inline constexpr std::uint32_t kPdHidePrintToFile = 0x100000;

struct PrintOptions {
    int copies = 1;
    int maxPage = 0;
    int minPage = 0;
    // The file that a printer which writes files offers when the dialog opens, in UTF-8 and
    // relative to the current folder; empty leaves it to the system. On Linux that is Qt's
    // PDF printer; on Windows every printer asks for its own file.
    std::string fileName;
};

// A drawing context on a printer page. Destroying it deletes the printer context. The
// drawing base is virtual, so that a backend's printer context takes its drawing from the
// backend's drawing context.
class PrinterContext : public virtual DrawContext {
public:
    virtual int DotsPerInchX() const = 0;  // LOGPIXELSX
    virtual int DotsPerInchY() const = 0;  // LOGPIXELSY
    // Each returns whether the printer took the call: false when the document could not be
    // started, a page not be started or finished, or the document not be finished.
    [[nodiscard]] virtual bool BeginDocument(std::string_view name) = 0;
    [[nodiscard]] virtual bool BeginPage() = 0;
    [[nodiscard]] virtual bool EndPage() = 0;
    [[nodiscard]] virtual bool EndDocument() = 0;
};

// How a print dialog gets its printer: the system's print dialog (SystemPrinterChooser), or
// one that a test puts in its place.
class PrinterChooser {
public:
    virtual ~PrinterChooser() = default;

    // Asks for a printer as the flags and the options say, and takes the copies chosen into
    // the options. Returns false when the choice was cancelled, or no printer could be had;
    // otherwise true, with the chosen printer's context in printer where there is one.
    virtual bool Choose(std::uint32_t flags, PrintOptions& options,
                        std::unique_ptr<PrinterContext>& printer) = 0;

protected:
    PrinterChooser() = default;
};

// Returns the system's print dialog, run without a parent of its own: over the
// application's main window where it has one. It keeps no state between choices. Backend.
PrinterChooser& SystemPrinterChooser();

// A print dialog (not a setup-only one).
class PrintDialog {
public:
    explicit PrintDialog(std::uint32_t flags, PrinterChooser& chooser = SystemPrinterChooser())
        : flags_(flags), chooser_(chooser) {}

    PrintOptions& Options() { return options_; }
    // Returns true when the user chose OK.
    bool DoModal();
    // The printer context chosen; null unless DoModal returned true with kPdReturnDc.
    std::unique_ptr<PrinterContext> TakePrinterContext() { return std::move(printer_); }

private:
    std::uint32_t flags_;
    PrinterChooser& chooser_;
    PrintOptions options_;
    std::unique_ptr<PrinterContext> printer_;
};

}  // namespace plat
