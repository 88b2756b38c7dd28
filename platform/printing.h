// The system's print dialog and the printer context it returns.
#pragma once

#include <cstdint>
#include <memory>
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
};

// A drawing context on a printer page. Destroying it deletes the printer context.
class PrinterContext : public DrawContext {
public:
    virtual int DotsPerInchX() const = 0;  // LOGPIXELSX
    virtual int DotsPerInchY() const = 0;  // LOGPIXELSY
    virtual void BeginDocument(std::string_view name) = 0;
    virtual void BeginPage() = 0;
    virtual void EndPage() = 0;
    virtual void EndDocument() = 0;
};

// A print dialog (not a setup-only one), run without a parent window. Backend.
class PrintDialog {
public:
    explicit PrintDialog(std::uint32_t flags);
    ~PrintDialog();
    PrintDialog(const PrintDialog&) = delete;
    PrintDialog& operator=(const PrintDialog&) = delete;

    PrintOptions& Options() { return options_; }
    // Returns true when the user chose OK.
    bool DoModal();
    // The printer context chosen; null unless DoModal returned true with kPdReturnDc.
    std::unique_ptr<PrinterContext> TakePrinterContext();

    struct Impl;

private:
    std::uint32_t flags_;
    PrintOptions options_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat
