// A printer that refuses one step of a printout, for the dialog's tests on both builds: it
// stands in for the print dialog as if the user had chosen OK, and hands the dialog a
// recording context whose document start, page start, page end or document end fails. What
// the dialog asked of it is kept when the dialog lets it go.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/printing.h"
#include "platform/recording/recording_dc.h"

namespace kalvinty::test {

enum class PrintStep { BeginDocument, BeginPage, EndPage, EndDocument };

class RefusingPrinterChooser final : public plat::PrinterChooser {
public:
    // Refuses the step; nothing refuses none.
    explicit RefusingPrinterChooser(std::optional<PrintStep> refused) : refused_(refused) {}

    bool Choose(std::uint32_t, plat::PrintOptions&,
                std::unique_ptr<plat::PrinterContext>& printer) override {
        ++chosen_;
        printer = std::make_unique<Printer>(*this);
        return true;
    }

    int Chosen() const { return chosen_; }
    // The calls of the last printer, once the dialog has let it go.
    const std::vector<std::string>& Calls() const { return calls_; }

private:
    class Printer final : public plat::RecordingDC {
    public:
        explicit Printer(RefusingPrinterChooser& chooser)
            : plat::RecordingDC(600, 600), chooser_(chooser) {}
        ~Printer() override { chooser_.calls_ = calls(); }
        Printer(const Printer&) = delete;
        Printer& operator=(const Printer&) = delete;

        bool BeginDocument(std::string_view name) override {
            return RecordingDC::BeginDocument(name) && Takes(PrintStep::BeginDocument);
        }
        bool BeginPage() override {
            return RecordingDC::BeginPage() && Takes(PrintStep::BeginPage);
        }
        bool EndPage() override { return RecordingDC::EndPage() && Takes(PrintStep::EndPage); }
        bool EndDocument() override {
            return RecordingDC::EndDocument() && Takes(PrintStep::EndDocument);
        }

    private:
        bool Takes(PrintStep step) const { return chooser_.refused_ != step; }

        RefusingPrinterChooser& chooser_;
    };

    std::optional<PrintStep> refused_;
    int chosen_ = 0;
    std::vector<std::string> calls_;
};

}  // namespace kalvinty::test
