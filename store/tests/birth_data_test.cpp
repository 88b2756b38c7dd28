// The birth-data file: how it is scanned, its exact bytes, and saves that fail midway.
#include "store/birth_data.h"

#include <gtest/gtest.h>

#include "store/tests/file_test.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#if __has_include(<sys/resource.h>) && __has_include(<unistd.h>)
#include <sys/resource.h>
#include <unistd.h>
// Gates the file-size-limit test at the end, which needs getrlimit and setrlimit. Both headers are
// asked for because unistd.h alone proves little: MinGW ships it as well.
#define KALVINTY_HAVE_POSIX 1
#endif

namespace kalvinty {
namespace {

namespace fs = std::filesystem;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

#ifdef _WIN32
// FormatBirthData gives "\n" on every platform, so the bytes on disk differ from its result on
// Windows. Tests that compare raw bytes go through this constant.
constexpr std::string_view kLineEnd = "\r\n";
#else
constexpr std::string_view kLineEnd = "\n";
#endif

struct ParseCase {
    // Views a string literal, which lives as long as the program, so the copies gtest keeps of
    // each case stay valid.
    std::string_view text;
    BirthData data;
    // The expected return value. It tells a zero that was read from a member never reached: "0x10"
    // and "-" both leave day at 0, but the first counts 1 and the second 0.
    int assigned;
};

std::ostream& operator<<(std::ostream& out, const ParseCase& c) {
    // PrintToString quotes the text and escapes control characters, so a failing case shows its
    // "\r", "\t" and "\v" instead of sending them to the terminal.
    return out << testing::PrintToString(std::string(c.text));
}

class ParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, ScansLikeScanf) {
    const ParseCase c = GetParam();
    BirthData data;
    EXPECT_EQ(ParseBirthData(c.text, data), c.assigned);
    EXPECT_EQ(data, c.data);
}

// White space may be missing where a sign starts the next number: "12-3" is 12, then -3. Leading
// zeros do not mean octal, so "08" is 8, and a fifth number is ignored.
INSTANTIATE_TEST_SUITE_P(Separators, ParseTest,
                         testing::Values(ParseCase{"7\n5\n1975\n14", {7, 5, 1975, 14}, 4},
                                         ParseCase{"7\r\n5\r\n1975\r\n14\r\n", {7, 5, 1975, 14}, 4},
                                         ParseCase{"\t7\t5 \t1975\v\f14", {7, 5, 1975, 14}, 4},
                                         ParseCase{"12 3 1980", {12, 3, 1980, 0}, 3},
                                         ParseCase{"7 5 1975 14 99", {7, 5, 1975, 14}, 4},
                                         ParseCase{"12-3", {12, -3, 0, 0}, 2},
                                         ParseCase{"007 08", {7, 8, 0, 0}, 2}, ParseCase{"", {}, 0},
                                         ParseCase{" \r\n\t ", {}, 0}));

// A sign counts only with a digit right behind it, so "- 5" and "+-5" assign nothing. In "7 -" the
// 7 is already stored when the lone sign ends the scan, hence a count of 1.
INSTANTIATE_TEST_SUITE_P(Signs, ParseTest,
                         testing::Values(ParseCase{"+7 +5 +1975 +14", {7, 5, 1975, 14}, 4},
                                         ParseCase{"-7 -5 -1975 -14", {-7, -5, -1975, -14}, 4},
                                         ParseCase{"-", {}, 0}, ParseCase{"+", {}, 0},
                                         ParseCase{"- 5", {}, 0}, ParseCase{"+ 5", {}, 0},
                                         ParseCase{"+-5", {}, 0}, ParseCase{"--5", {}, 0},
                                         ParseCase{"7 -", {7, 0, 0, 0}, 1}));

// A number ends at the first character that is no digit, and is still assigned; the next scan then
// fails on that character. "7 5x 1975" thus gives 7 and 5, and "0x10" gives 0 from its first digit
// and stops at the x.
INSTANTIATE_TEST_SUITE_P(StopsAtANonNumber, ParseTest,
                         testing::Values(ParseCase{"x7 5 1975 14", {}, 0},
                                         ParseCase{"7 5x 1975", {7, 5, 0, 0}, 2},
                                         ParseCase{"1e5 2", {1, 0, 0, 0}, 1},
                                         ParseCase{"0x10", {0, 0, 0, 0}, 1},
                                         ParseCase{"7.5 1", {7, 0, 0, 0}, 1}));

// A number that does not fit 32 bits is no number: it ends the scan and is not assigned.
INSTANTIATE_TEST_SUITE_P(Ranges, ParseTest,
                         testing::Values(ParseCase{"2147483647 -2147483648", {kMax, kMin, 0, 0}, 2},
                                         ParseCase{"7 5 2147483648 14", {7, 5, 0, 0}, 2},
                                         ParseCase{"7 -2147483649 1975 14", {7, 0, 0, 0}, 1},
                                         ParseCase{"99999999999999999999999 1", {}, 0},
                                         ParseCase{"+4294967303", {}, 0},
                                         ParseCase{"00000000000000000000001 2", {1, 2, 0, 0}, 2}));

// The 9 is assigned, the x ends the scan, and the 8 behind it is not reached, so 2, 3 and 4
// survive. A caller may therefore fill in defaults before the scan.
TEST(ParseBirthDataTest, MembersAfterTheStopKeepTheirValues) {
    BirthData data{1, 2, 3, 4};
    EXPECT_EQ(ParseBirthData("9 x 8", data), 1);
    EXPECT_EQ(data, (BirthData{9, 2, 3, 4}));
}

TEST(FormatBirthDataTest, WritesFourLinesWithoutAFinalLineEnd) {
    EXPECT_EQ(FormatBirthData({7, 5, 1975, 14}), "7\n5\n1975\n14");
    EXPECT_EQ(FormatBirthData({}), "0\n0\n0\n0");
    // kMin has no positive counterpart in 32 bits, so formatting it by negating first would
    // overflow.
    EXPECT_EQ(FormatBirthData({-1, kMin, kMax, 0}), "-1\n-2147483648\n2147483647\n0");
}

using BirthDataFileTest = StoreFileTest;

// The first field of the result says whether anything was at the path, the second how many numbers
// were assigned.
TEST_F(BirthDataFileTest, NoFileLeavesTheMembersAlone) {
    BirthData data{1, 2, 3, 4};
    EXPECT_EQ(LoadBirthData(file_, data), (LoadResult{false, 0}));
    EXPECT_EQ(data, (BirthData{1, 2, 3, 4}));
    EXPECT_TRUE(Names().empty());
}

// What a load reports of what it found, and whether the save at the end of a run may then
// replace it, before and after all four values have come from the user.
struct FoundCase {
    // Becomes the end of the gtest test name, so it may hold only letters and digits, and must be
    // unique in the suite.
    std::string name;
    std::function<void(const fs::path& file)> arrange;  // nothing: no file
    LoadResult found;
    bool mayReplace;  // before all four values are replaced; after, always
};

std::ostream& operator<<(std::ostream& out, const FoundCase& c) {
    return out << c.name;
}

class WhatALoadFound : public StoreFileTest, public testing::WithParamInterface<FoundCase> {};

// MayReplace sees just the load's result and whether the user has given all four values. With
// false, it refuses when something was there but gave no number, {true, 0}: that may be foreign
// data. {false, 0} has nothing to lose, and {true, 1} was at least partly a record.
TEST_P(WhatALoadFound, DecidesWhetherTheEndMayReplaceIt) {
    const FoundCase& c = GetParam();
    // An empty std::function is false here; calling it would throw std::bad_function_call.
    if (c.arrange) {
        c.arrange(file_);
    }
    BirthData data;
    const LoadResult found = LoadBirthData(file_, data);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(MayReplace(found, false), c.mayReplace);
    EXPECT_TRUE(MayReplace(found, true));
}

// Binary mode keeps Windows from changing line ends. The temporary stream closes at the end of the
// statement, so the bytes are in the file before the load, and opening it creates the file even
// for zero bytes.
void WriteBytes(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WhatALoadFound,
    testing::Values(
        FoundCase{"NoFile", {}, {false, 0}, true},
        FoundCase{"AFullRecord",
                  [](const fs::path& f) { WriteBytes(f, "7\n5\n1975\n14"); },
                  {true, 4},
                  true},
        FoundCase{
            "ThreeNumbers", [](const fs::path& f) { WriteBytes(f, "12 3 1980"); }, {true, 3}, true},
        FoundCase{"OneNumberThenGarbage",
                  [](const fs::path& f) { WriteBytes(f, "12 x 3"); },
                  {true, 1},
                  true},
        FoundCase{"NoNumber",
                  [](const fs::path& f) { WriteBytes(f, "abc 7 5 1975 14"); },
                  {true, 0},
                  false},
        FoundCase{"EmptyFile", [](const fs::path& f) { WriteBytes(f, ""); }, {true, 0}, false},
        FoundCase{"AFolder", [](const fs::path& f) { fs::create_directory(f); }, {true, 0}, false}),
    [](const testing::TestParamInfo<FoundCase>& param) { return param.param.name; });

TEST_F(BirthDataFileTest, LoadsWhatTheScanReads) {
    Write("12\r\n3\r\n1980");
    BirthData data;
    LoadBirthData(file_, data);
    EXPECT_EQ(data, (BirthData{12, 3, 1980, 0}));

    Write("A 7 5 1975 14");
    // Needed because a load that assigns nothing keeps the old values: 12, 3 and 1980 would still
    // be here.
    data = {};
    LoadBirthData(file_, data);
    EXPECT_EQ(data, (BirthData{}));
}

TEST_F(BirthDataFileTest, SaveWritesTheExactBytes) {
    ASSERT_TRUE(SaveBirthData(file_, {7, 5, 1975, 14}));
    const std::string e(kLineEnd);
    EXPECT_EQ(Bytes(), "7" + e + "5" + e + "1975" + e + "14");
    EXPECT_EQ(Names(), std::vector<std::string>{kBirthDataFileName});
}

TEST_F(BirthDataFileTest, SaveReplacesAnOlderFileAndRoundTrips) {
    Write("1\n2\n3\n4 and some longer text that a shorter save must not leave behind");
    const BirthData saved{-1, kMin, kMax, 0};
    ASSERT_TRUE(SaveBirthData(file_, saved));
    // Fives occur nowhere in the saved record, so a member the load skipped would show. Starting
    // from zeros would hide a skipped last member, which is saved as 0.
    BirthData loaded{5, 5, 5, 5};
    LoadBirthData(file_, loaded);
    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(Names(), std::vector<std::string>{kBirthDataFileName});
}

TEST_F(BirthDataFileTest, SaveInTheWayOfADirectoryFailsAndCleansUp) {
    fs::create_directory(file_);
    const SaveResult saved = SaveBirthData(file_, {7, 5, 1975, 14});
    EXPECT_EQ(saved.outcome, SaveOutcome::Failed);
    EXPECT_EQ(saved.cause, files::FailureCause::WriteError);
    EXPECT_TRUE(fs::is_directory(file_));
    // The one name left is the directory itself.
    EXPECT_EQ(Names(), std::vector<std::string>{kBirthDataFileName});
}

TEST_F(BirthDataFileTest, SaveIntoAMissingDirectoryCreatesNothing) {
    EXPECT_FALSE(SaveBirthData((dir_ / "missing" / kBirthDataFileName).string(), {7, 5, 1975, 14}));
    EXPECT_TRUE(Names().empty());
}

// Two instances closing at once must not write into one temporary file, or one save would
// fail or publish the other's half-written bytes. Windows refuses to replace a file that
// another rename is replacing at that moment, so there a save may lose the race; the file
// must still hold one complete record.
TEST_F(BirthDataFileTest, ConcurrentSavesLeaveOneCompleteRecord) {
    constexpr std::int32_t kSaves = 50;
    std::atomic<int> failures = 0;
    std::vector<std::thread> savers;
    for (std::int32_t t = 1; t <= 4; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run. The
        // rest is captured by reference and outlives the threads, which are joined below.
        savers.emplace_back([&, t] {
            for (std::int32_t i = 0; i < kSaves; ++i) {
                if (!SaveBirthData(file_, {t, t, t, t})) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& saver : savers) {
        saver.join();
    }
#ifndef _WIN32
    EXPECT_EQ(failures, 0);
#endif
    BirthData loaded;
    ASSERT_EQ(ParseBirthData(Bytes(), loaded), 4);
    // Each saver writes its own number four times, so a mixture of two saves, such as 3, 3, 1, 1,
    // fails here, while any single saver's record passes.
    EXPECT_EQ(loaded, (BirthData{loaded.day, loaded.day, loaded.day, loaded.day}));
    EXPECT_EQ(Names(), std::vector<std::string>{kBirthDataFileName});
}

TEST_F(BirthDataFileTest, OverloadsWithoutAPathUseTheCurrentDirectory) {
    // The current directory belongs to the whole process, so it is put back before the checks;
    // otherwise it would carry over into later tests.
    const fs::path previous = fs::current_path();
    fs::current_path(dir_);
    SaveBirthData({7, 5, 1975, 14});
    BirthData loaded;
    LoadBirthData(loaded);
    fs::current_path(previous);
    EXPECT_EQ(loaded, (BirthData{7, 5, 1975, 14}));
    EXPECT_EQ(Names(), std::vector<std::string>{kBirthDataFileName});
}

#ifdef KALVINTY_HAVE_POSIX
// A file-size limit makes the write itself fail, for root as for anyone.
TEST_F(BirthDataFileTest, SaveThatFailsMidwayKeepsTheOldFile) {
    Write("1\n2\n3\n4");
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // The new record needs 11 bytes, so the limit cuts it off after "7\n5". Only the soft limit is
    // lowered: a process without privileges could not raise the hard one again.
    small.rlim_cur = 3;
    // By default SIGXFSZ kills the process. Ignored, it lets the write fail with an error that the
    // save can report, so this must come before the limit is set.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const SaveResult saved = SaveBirthData(file_, {7, 5, 1975, 14});
    // Lifted before any check, since the limit holds for every file the process writes, including
    // a test log.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(saved.outcome, SaveOutcome::Failed);
    EXPECT_EQ(saved.cause, files::FailureCause::WriteError);
    EXPECT_EQ(Bytes(), "1\n2\n3\n4");
    EXPECT_EQ(Names(), std::vector<std::string>{kBirthDataFileName});
}

#endif

}  // namespace
}  // namespace kalvinty
