// The main dialog end to end, the same on both builds: the table of common/dialog_cases.h,
// then the start, the birth-data file, the commands that end the dialog, and the chart's
// pixels. Everything goes through the driver of common/driver.h, which each build
// implements on its real widgets.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "common/dialog_cases.h"
#include "common/driver.h"
#include "common/screen_audit.h"
#include "model/curves.h"
#include "platform/dialog.h"
#include "res/resource.h"
#include "store/birth_data.h"
#include "tests/support/birth_data_on_disk.h"
#include "tests/support/scratch_directory.h"

namespace kalvinty::test {
namespace {

namespace fs = std::filesystem;

using Messages = std::vector<std::string>;

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

// Checks that the chart shows what the fields hold now: the chart they ask for in its plot
// band, or a blank client area when they hold no date that exists. Returns its pixels.
audit::Pixels ExpectTheChartOfTheFields(Driver& d) {
    audit::Pixels pixels = d.ChartPixels();
    const auto chart =
        audit::ExpectedChart({pixels.width, pixels.height}, [&d](int id) { return d.Text(id); });
    if (chart) {
        EXPECT_EQ(audit::PlotDifference(pixels, {0, 0, pixels.width, pixels.height}, *chart), "");
    } else {
        EXPECT_TRUE(AllWhite(pixels)) << "a chart for fields that hold no date";
    }
    return pixels;
}

// Compares without printing a megabyte when they differ.
void ExpectText(const std::string& actual, const std::string& expected, int id) {
    if (expected.size() <= 100) {
        EXPECT_EQ(actual, expected) << "field " << id;
    } else {
        EXPECT_TRUE(actual == expected) << "field " << id << " shows " << actual.size()
                                        << " bytes, not the " << expected.size() << " entered";
    }
}

// Types the base form and counts it.
void CountTheBaseForm(Driver& d) {
    d.TypeWorkedExample();
    d.SetText(kBaseName.id, kBaseName.text);
    d.Click(IDC_COMPUTE);
    EXPECT_EQ(d.TakeMessages(), Messages{});
    EXPECT_EQ(d.Text(IDC_LIFE_DAYS), kBaseCount);
}

// The fields in their tab order, with what the base form puts in them.
std::vector<Shown> BaseFields() {
    std::vector<Shown> fields;
    for (const FieldText& field : kWorkedExample) {
        fields.push_back({field.id, std::string(field.text)});
    }
    fields.push_back({kBaseName.id, std::string(kBaseName.text)});
    return fields;
}

// Returns what each field should show after the case's command.
std::vector<Shown> ExpectedFields(const DialogCase& c) {
    std::vector<Shown> fields = BaseFields();
    const auto put = [&fields](int id, const std::string& text) {
        for (Shown& field : fields) {
            if (field.id == id) {
                field.text = text;
            }
        }
    };
    for (const Entry& entry : c.entered) {
        put(entry.id, entry.text);
    }
    for (const Shown& shown : c.shown) {
        put(shown.id, shown.text);
    }
    return fields;
}

class ComputeCommand : public testing::TestWithParam<DialogCase> {};

TEST_P(ComputeCommand, DoesWhatTheTableSays) {
    const DialogCase& c = GetParam();
    const ScratchDirectory scratch;
    const std::string stored = OnDisk(kBaseBirth);
    scratch.Write(kBirthDataFileName, stored);
    const int code = RunMainDialog([&](Driver& d) {
        CountTheBaseForm(d);
        for (const Entry& entry : c.entered) {
            if (entry.pasted) {
                d.Paste(entry.id, entry.text);
            } else {
                d.SetText(entry.id, entry.text);
            }
        }
        d.Click(IDC_COMPUTE);
        EXPECT_EQ(d.TakeMessages(), c.messages);
        if (!c.messages.empty()) {
            EXPECT_EQ(d.FocusedId(), c.focus);
        }
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), c.count);
        for (const Shown& field : ExpectedFields(c)) {
            ExpectText(d.Text(field.id), field.text, field.id);
        }
        EXPECT_EQ(AllWhite(ExpectTheChartOfTheFields(d)), c.count.empty());
        EXPECT_EQ(scratch.Read(kBirthDataFileName), stored)
            << "the file changed while the dialog was open";
        if (c.countedAgain) {
            CountTheBaseForm(d);
            EXPECT_FALSE(AllWhite(ExpectTheChartOfTheFields(d)));
        }
        d.Click(plat::kIdCancel);
    });
    EXPECT_EQ(code, plat::kIdCancel);
    EXPECT_EQ(scratch.Read(kBirthDataFileName), OnDisk(c.saved));
}

std::string CaseName(const testing::TestParamInfo<DialogCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Counting, ComputeCommand, testing::ValuesIn(CountingCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(NoInteger, ComputeCommand, testing::ValuesIn(NoIntegerCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(EditFields, ComputeCommand, testing::ValuesIn(EditFieldCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Ranges, ComputeCommand, testing::ValuesIn(RangeCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(Dates, ComputeCommand, testing::ValuesIn(DateCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(StoppedTransfers, ComputeCommand,
                         testing::ValuesIn(StoppedTransferCases()), CaseName);

class DialogEnding : public testing::TestWithParam<EndCase> {};

void Enter(Driver& d, const std::vector<Entry>& entries) {
    for (const Entry& entry : entries) {
        d.SetText(entry.id, entry.text);
    }
}

TEST_P(DialogEnding, KeepsAFileThatGaveNothingUntilAllFourBirthValuesAreTaken) {
    const EndCase& c = GetParam();
    const ScratchDirectory scratch;
    scratch.Write(kBirthDataFileName, kNoNumber);
    const DialogEnd end = RunMainDialogToItsEnd([&](Driver& d) {
        EXPECT_EQ(d.Text(IDC_BIRTH_DAY), "0");
        EXPECT_EQ(d.Text(IDC_HOUR), "0");
        Enter(d, c.entered);
        switch (c.transfer) {
            case Transfer::None:
                break;
            case Transfer::Compute:
                d.Click(IDC_COMPUTE);
                break;
            case Transfer::Enter:
                d.PressEnter(IDC_NAME);
                break;
        }
        EXPECT_EQ(d.TakeMessages(), c.messages);
        if (!d.IsOpen()) {
            return;
        }
        Enter(d, c.typedAfter);
        switch (c.ending) {
            case Ending::Koniec:
                d.Click(plat::kIdCancel);
                break;
            case Ending::CloseButton:
                d.CloseWindow();
                break;
            case Ending::EndSession:
                d.EndSession();
                break;
        }
        EXPECT_EQ(d.TakeMessages(), Messages{});
        EXPECT_FALSE(d.IsOpen());
    });
    EXPECT_EQ(end.messages, Messages{});
    EXPECT_EQ(scratch.Read(kBirthDataFileName), c.saved ? OnDisk(*c.saved) : kNoNumber);
}

std::string EndCaseName(const testing::TestParamInfo<EndCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(FileThatGaveNoNumber, DialogEnding, testing::ValuesIn(EndCases()),
                         EndCaseName);

// The dialog in a directory of its own, with or without a birth-data file.
class MainDialog : public testing::Test {
protected:
    void Store(std::string_view text) const { scratch.Write(kBirthDataFileName, InTextMode(text)); }
    std::string Stored() const { return scratch.Read(kBirthDataFileName); }

    ScratchDirectory scratch;
};

TEST_F(MainDialog, FirstStartShowsZerosTodayAndNoChart) {
    const std::time_t now = std::time(nullptr);
    const std::tm today = *std::localtime(&now);
    const int code = RunMainDialog([&](Driver& d) {
        EXPECT_EQ(d.Text(IDC_BIRTH_DAY), "0");
        EXPECT_EQ(d.Text(IDC_BIRTH_MONTH), "0");
        EXPECT_EQ(d.Text(IDC_BIRTH_YEAR), "0");
        EXPECT_EQ(d.Text(IDC_HOUR), "0");
        EXPECT_EQ(d.Text(IDC_DAY), std::to_string(today.tm_mday));
        EXPECT_EQ(d.Text(IDC_MONTH), std::to_string(today.tm_mon + 1));
        EXPECT_EQ(d.Text(IDC_YEAR), std::to_string(today.tm_year + 1900));
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), "0");
        EXPECT_EQ(d.Text(IDC_NAME), "");
        EXPECT_EQ(d.FocusedId(), IDC_BIRTH_DAY);
        EXPECT_TRUE(AllWhite(d.ChartPixels()));
        d.Click(plat::kIdCancel);
    });
    EXPECT_EQ(code, plat::kIdCancel);
    EXPECT_EQ(Stored(), OnDisk({0, 0, 0, 0}));
}

TEST_F(MainDialog, ShowsTheStoredBirthData) {
    Store("12 3\n1980");
    RunMainDialog([](Driver& d) {
        EXPECT_EQ(d.Text(IDC_BIRTH_DAY), "12");
        EXPECT_EQ(d.Text(IDC_BIRTH_MONTH), "3");
        EXPECT_EQ(d.Text(IDC_BIRTH_YEAR), "1980");
        EXPECT_EQ(d.Text(IDC_HOUR), "0");
        d.Click(plat::kIdCancel);
    });
}

// The program reads the file once at start: a damaged one is shown as far as it reads and
// replaced by a complete record at the end.
TEST_F(MainDialog, ADamagedFileIsReadAsFarAsItGoesAndReplacedWhole) {
    scratch.Write(kBirthDataFileName, std::string("12\r\n3\0\x1a\xff garbage", 16));
    RunMainDialog([](Driver& d) {
        EXPECT_EQ(d.Text(IDC_BIRTH_DAY), "12");
        EXPECT_EQ(d.Text(IDC_BIRTH_MONTH), "3");
        EXPECT_EQ(d.Text(IDC_BIRTH_YEAR), "0");
        EXPECT_EQ(d.Text(IDC_HOUR), "0");
        d.Click(plat::kIdCancel);
    });
    EXPECT_EQ(Stored(), OnDisk({12, 3, 0, 0}));
}

const std::string kWriteError = "Nie udało się zapisać kalvint.txt: błąd zapisu.";

// The birth data counted cannot be kept: the end says so, once the dialog has gone.
TEST_F(MainDialog, AFolderNamedLikeTheFileIsNeitherReadNorReplaced) {
    fs::create_directory(scratch.path() / kBirthDataFileName);
    const DialogEnd end = RunMainDialogToItsEnd([](Driver& d) {
        EXPECT_EQ(d.Text(IDC_BIRTH_DAY), "0");
        EXPECT_EQ(d.Text(IDC_HOUR), "0");
        d.TypeWorkedExample();
        d.Click(IDC_COMPUTE);
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), kWorkedExampleDays);
        d.Click(plat::kIdCancel);
        EXPECT_EQ(d.TakeMessages(), Messages{});
    });
    EXPECT_EQ(end.code, plat::kIdCancel);
    EXPECT_EQ(end.messages, Messages{kWriteError});
    EXPECT_TRUE(fs::is_directory(scratch.path() / kBirthDataFileName));
}

// Nothing was read and nothing given: nothing is lost, and nothing is said.
TEST_F(MainDialog, AFolderNamedLikeTheFileIsLeftWithoutAWordWhenNothingWasGiven) {
    fs::create_directory(scratch.path() / kBirthDataFileName);
    EXPECT_EQ(RunMainDialog([](Driver& d) { d.Click(plat::kIdCancel); }), plat::kIdCancel);
    EXPECT_TRUE(fs::is_directory(scratch.path() / kBirthDataFileName));
}

// From a fresh start, where "Dni życia" shows 0 and no chart is drawn, the count runs
// although the transfer stopped at the hour; the name typed after the first press never
// reaches its member.
TEST_F(MainDialog, HourOutOfRangeWarnsButStillCounts) {
    RunMainDialog([](Driver& d) {
        d.TypeWorkedExample();
        d.SetText(IDC_HOUR, "25");
        d.Click(IDC_COMPUTE);
        d.SetText(IDC_NAME, "Anna");
        d.Click(IDC_COMPUTE);
        EXPECT_EQ(d.TakeMessages(), Messages(2, OutOfRange(0, 24)));
        EXPECT_EQ(d.FocusedId(), IDC_HOUR);
        EXPECT_EQ(d.Text(IDC_HOUR), "25");
        EXPECT_EQ(d.Text(IDC_LIFE_DAYS), "9434");
        EXPECT_EQ(d.Text(IDC_NAME), "");
        EXPECT_FALSE(AllWhite(ExpectTheChartOfTheFields(d)));
        d.Click(plat::kIdCancel);
    });
}

// New birth data typed over the stored 7.5.1975, hour 14.
constexpr FieldText kNewForm[] = {
    {IDC_BIRTH_DAY, "1"}, {IDC_BIRTH_MONTH, "1"}, {IDC_BIRTH_YEAR, "2000"}, {IDC_HOUR, "3"},
    {IDC_DAY, "5"},       {IDC_MONTH, "3"},       {IDC_YEAR, "2001"},       {IDC_NAME, "Anna"}};

TEST_F(MainDialog, KoniecSavesTheBirthDataHeldNotTheTyped) {
    Store("7\n5\n1975\n14");
    const int code = RunMainDialog([](Driver& d) {
        d.Type(kNewForm);
        d.Click(plat::kIdCancel);
    });
    EXPECT_EQ(code, plat::kIdCancel);
    EXPECT_EQ(Stored(), OnDisk({7, 5, 1975, 14}));
}

TEST_F(MainDialog, EnterWithValidFieldsClosesAndSavesTheTyped) {
    Store("7\n5\n1975\n14");
    const int code = RunMainDialog([](Driver& d) {
        d.Type(kNewForm);
        d.PressEnter(IDC_NAME);
        EXPECT_EQ(d.TakeMessages(), Messages{});
        EXPECT_FALSE(d.IsOpen());
    });
    EXPECT_EQ(code, plat::kIdOk);
    EXPECT_EQ(Stored(), OnDisk({1, 1, 2000, 3}));
}

TEST_F(MainDialog, EnterWithAnInvalidFieldKeepsTheDialogOpen) {
    Store("7\n5\n1975\n14");
    const int code = RunMainDialog([](Driver& d) {
        d.Type(kNewForm);
        d.SetText(IDC_BIRTH_MONTH, "abc");
        d.PressEnter(IDC_BIRTH_DAY);
        EXPECT_EQ(d.TakeMessages(), Messages{kNotAnInteger});
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(d.FocusedId(), IDC_BIRTH_MONTH);
        d.Click(plat::kIdCancel);
    });
    EXPECT_EQ(code, plat::kIdCancel);
    // Only the day reached its member before the failure, and Koniec saved the members.
    EXPECT_EQ(Stored(), OnDisk({1, 5, 1975, 14}));
}

// The close button of the caption ends the dialog as "Koniec" does, and opens no box (the
// About box's item of the system menu is not taken for it).
TEST_F(MainDialog, TheCaptionsCloseEndsTheDialogAndOpensNoBox) {
    const int code = RunMainDialog([](Driver& d) {
        d.CloseWindow();
        EXPECT_EQ(d.TakeMessages(), Messages{});
        EXPECT_FALSE(d.IsOpen());
    });
    EXPECT_EQ(code, plat::kIdCancel);
}

// The end of the session saves the members as held, as "Koniec" would, and ends the dialog.
TEST_F(MainDialog, TheEndOfTheSessionSavesWhatTheEndOfTheDialogWould) {
    Store("7\n5\n1975\n14");
    const DialogEnd end = RunMainDialogToItsEnd([](Driver& d) {
        d.Type(kNewForm);
        d.Click(IDC_COMPUTE);
        d.SetText(IDC_BIRTH_DAY, "9");
        d.EndSession();
        EXPECT_EQ(d.TakeMessages(), Messages{});
        EXPECT_FALSE(d.IsOpen());
    });
    EXPECT_EQ(end.code, plat::kIdCancel);
    EXPECT_EQ(end.messages, Messages{});
    EXPECT_EQ(Stored(), OnDisk({1, 1, 2000, 3}));
}

// The desktop is going away: a save that fails then opens no box, it says so in one line
// on the standard error, and the dialog's own end does not save a second time.
TEST_F(MainDialog, AFailedSaveAtTheEndOfTheSessionIsOneLineOnTheStandardError) {
    fs::create_directory(scratch.path() / kBirthDataFileName);
    testing::internal::CaptureStderr();
    const DialogEnd end = RunMainDialogToItsEnd([](Driver& d) {
        d.TypeWorkedExample();
        d.Click(IDC_COMPUTE);
        d.EndSession();
        EXPECT_EQ(d.TakeMessages(), Messages{});
    });
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(end.code, plat::kIdCancel);
    EXPECT_EQ(end.messages, Messages{});
    const std::string line = "kalvinty: " + kWriteError + "\n";
    const std::size_t first = errors.find(line);
    EXPECT_NE(first, std::string::npos) << errors;
    EXPECT_EQ(errors.find(line, first + 1), std::string::npos) << errors;
    EXPECT_TRUE(fs::is_directory(scratch.path() / kBirthDataFileName));
}

// Returns whether the pixel or one of its eight neighbours has the colour.
bool NearColour(const audit::Pixels& pixels, ChartPoint p, std::uint32_t colour) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = p.x + dx;
            const int y = p.y + dy;
            if (x >= 0 && y >= 0 && x < pixels.width && y < pixels.height &&
                pixels.At(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(MainDialog, ChartShowsTheDoubleTargetLineAndTheCurvesWhereThePointsSay) {
    audit::Pixels chart;
    RunMainDialog([&chart](Driver& d) {
        d.TypeWorkedExample();
        d.Click(IDC_COMPUTE);
        EXPECT_EQ(d.TakeMessages(), Messages{});
        chart = d.ChartPixels();
        d.Click(plat::kIdCancel);
    });
    ASSERT_GT(chart.width, 400);
    ASSERT_GT(chart.height, 100);

    const ChartFrame frame = chart::ScreenFrame({0, 0, chart.width, chart.height});
    CurveSet curves;
    SampleCurves(9434, frame, ChartVariant::Screen, curves);

    const int target = kDaysBefore * frame.W / kChartSamples;
    int blackRows = 0;
    for (int y = 0; y < frame.H; ++y) {
        blackRows += chart.At(target, y) == kBlack && chart.At(target + 1, y) == kBlack;
    }
    // Two pixels wide from top to bottom, but for the rows where a curve crosses it; the
    // pixels beside it are the paper's.
    EXPECT_GE(blackRows, frame.H - 6);
    EXPECT_EQ(chart.At(target - 1, 2), kWhite);
    EXPECT_EQ(chart.At(target + 2, 2), kWhite);
    EXPECT_EQ(chart.At(target + 3, 2), kWhite);

    const std::uint32_t colours[] = {kBlack, 0x00FF00, 0xFF0000};
    for (const CycleKind kind : kCycles) {
        int inked = 0;
        for (const ChartPoint& p : curves[kind]) {
            inked += NearColour(chart, p, colours[static_cast<int>(kind)]);
        }
        // Dotted and dash-dot pens leave gaps, so not every point is inked.
        EXPECT_GE(inked, 20) << "cycle " << static_cast<int>(kind);
    }
    // Each legend line starts with ink where the screen's style puts it.
    const chart::Style style = chart::ScreenStyle(frame);
    for (const CycleKind kind : kCycles) {
        const plat::Point from = style.curves[static_cast<std::size_t>(kind)].lineFrom;
        EXPECT_TRUE(NearColour(chart, {from.x, from.y}, colours[static_cast<int>(kind)]))
            << "legend of cycle " << static_cast<int>(kind);
    }
}

}  // namespace
}  // namespace kalvinty::test
