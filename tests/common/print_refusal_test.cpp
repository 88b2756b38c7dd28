// "Wydrukuj" on a printer that does not take the printout, the same on both builds: one
// message box says that the document could not be started or the page not be printed, and
// the screen chart is drawn again, as after every printout.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/driver.h"
#include "common/refusing_printer.h"
#include "common/screen_audit.h"
#include "platform/dialog.h"
#include "res/resource.h"
#include "tests/support/scratch_directory.h"

namespace kalvinty::test {
namespace {

using Calls = std::vector<std::string>;

constexpr std::string_view kNotStarted = "Nie udało się rozpocząć wydruku.";
constexpr std::string_view kNotPrinted = "Nie udało się wydrukować strony.";

struct RefusalCase {
    std::string_view name;
    std::optional<PrintStep> refused;
    std::optional<std::string_view> message;  // nothing: no box
    // The printer's calls that must come first and last; the page's drawing lies between.
    Calls first;
    Calls last;
};

const RefusalCase kRefusals[] = {
    {"Nothing",
     std::nullopt,
     std::nullopt,
     {"BeginDocument Kalvinty", "BeginPage"},
     {"EndPage", "EndDocument"}},
    {"DocumentStart", PrintStep::BeginDocument, kNotStarted, {"BeginDocument Kalvinty"}, {}},
    {"PageStart", PrintStep::BeginPage, kNotPrinted, {"BeginDocument Kalvinty", "BeginPage"}, {}},
    // The page is drawn; the document is left unfinished.
    {"PageEnd",
     PrintStep::EndPage,
     kNotPrinted,
     {"BeginDocument Kalvinty", "BeginPage"},
     {"DeletePen 3", "EndPage"}},
    {"DocumentEnd",
     PrintStep::EndDocument,
     kNotPrinted,
     {"BeginDocument Kalvinty", "BeginPage"},
     {"EndPage", "EndDocument"}},
};

class RefusedPrintout : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedPrintout, SaysSoOnceAndDrawsTheScreenChartAgain) {
    const RefusalCase& c = GetParam();
    const ScratchDirectory scratch;
    RefusingPrinterChooser printers(c.refused);
    RunMainDialog(
        [&c](Driver& d) {
            d.TypeWorkedExample();
            // Printing before any compute also brings the chart onto the screen.
            d.Click(IDC_PRINT);
            std::vector<std::string> expected;
            if (c.message) {
                expected.emplace_back(*c.message);
            }
            EXPECT_EQ(d.TakeMessages(), expected);
            EXPECT_EQ(d.Text(IDC_LIFE_DAYS), kWorkedExampleDays);
            const audit::Pixels pixels = d.ChartPixels();
            const auto chart = audit::ExpectedChart({pixels.width, pixels.height},
                                                    [&d](int id) { return d.Text(id); });
            ASSERT_TRUE(chart);
            EXPECT_EQ(audit::PlotDifference(pixels, {0, 0, pixels.width, pixels.height}, *chart),
                      "");
            d.Click(plat::kIdCancel);
        },
        printers);
    EXPECT_EQ(printers.Chosen(), 1);
    const Calls& calls = printers.Calls();
    ASSERT_GE(calls.size(), c.first.size() + c.last.size());
    EXPECT_EQ(Calls(calls.begin(), calls.begin() + static_cast<long>(c.first.size())), c.first);
    EXPECT_EQ(Calls(calls.end() - static_cast<long>(c.last.size()), calls.end()), c.last);
    // Nothing is drawn on a page that did not start.
    if (c.last.empty()) {
        EXPECT_EQ(calls.size(), c.first.size());
    }
}

std::string RefusalName(const testing::TestParamInfo<RefusalCase>& refusal) {
    return std::string(refusal.param.name);
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedPrintout, testing::ValuesIn(kRefusals), RefusalName);

}  // namespace
}  // namespace kalvinty::test
