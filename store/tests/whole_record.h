// What the kill and race tests of a save check on both platforms: what a save of a new
// record over an old one may leave in "kalvint.txt", however it ends (the old record's
// bytes, or the new one's followed by nothing but spaces where a save in place stopped
// before it cut the file, and either loads as that record); the records they save over each
// other; the tally of saves ended one at each call; and a save that meets a lock held
// longer than it waits.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "store/birth_data.h"
#include "store/safe_file.h"
#include "tests/support/birth_data_on_disk.h"

namespace kalvinty::test {

// Returns the bytes of the file at path, or nothing when it does not open.
inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns whether bytes are the old record's, or the new one's followed only by spaces, and
// load as that record.
inline testing::AssertionResult OldOrNew(std::string_view bytes, const BirthData& old,
                                         const BirthData& now) {
    const std::string newBytes = OnDisk(now);
    const bool isOld = bytes == OnDisk(old);
    const bool isNew = bytes.starts_with(newBytes) &&
                       bytes.find_first_not_of(' ', newBytes.size()) == std::string_view::npos;
    BirthData loaded{-1, -1, -1, -1};
    const int numbers = ParseBirthData(bytes, loaded);
    if ((isOld || isNew) && numbers == 4 && loaded == (isOld ? old : now)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "the file holds " << testing::PrintToString(std::string(bytes)) << ", neither "
           << testing::PrintToString(OnDisk(old)) << " nor " << testing::PrintToString(newBytes)
           << " followed by spaces";
}

// Records a byte apart (13 and 12 bytes on Linux's disk), so that the new one is longer or
// shorter than the old; cut short, the longer one's last digit would run on after the
// shorter one's.
inline constexpr BirthData kLong{31, 12, 2000, 23};
inline constexpr BirthData kShort{1, 12, 2000, 23};

// An old record and the new one saved over it.
struct Lengths {
    std::string name;
    BirthData old;
    BirthData now;
};

inline std::ostream& operator<<(std::ostream& out, const Lengths& lengths) {
    return out << lengths.name;
}

inline const Lengths kLengths[] = {{"OldLonger", kLong, kShort}, {"OldShorter", kShort, kLong}};

// Removes the temporary files in dir that ended saves left, so that each save meets the
// folder as the first did and makes the same calls.
inline void RemoveTemporaries(const std::filesystem::path& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (files::IsTemporaryName(entry.path().filename().string())) {
            std::filesystem::remove(entry.path());
        }
    }
}

inline bool HasTemporaries(const std::filesystem::path& dir) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (files::IsTemporaryName(entry.path().filename().string())) {
            return true;
        }
    }
    return false;
}

// The saves of one record over another, ended one at each call that a whole save makes:
// after each, every name of the file must hold the old record or the new one (OldOrNew);
// in place over a longer record, one of them must have ended between the write and the cut,
// which leaves the new record followed by spaces, and elsewhere none.
class EndedSaves {
public:
    explicit EndedSaves(const Lengths& lengths) : lengths_(lengths) {}

    // Checks what a save ended at `where` ("killed at fsync #1") left in the file and in its
    // other names, and counts it.
    void Check(const std::string& file, const std::vector<std::string>& others,
               const std::string& where) {
        const std::string bytes = ReadBytes(file);
        EXPECT_TRUE(OldOrNew(bytes, lengths_.old, lengths_.now)) << where;
        for (const std::string& other : others) {
            EXPECT_EQ(ReadBytes(other), bytes) << other << ", " << where;
        }
        ++ended_;
        const bool old = bytes == OnDisk(lengths_.old);
        leftOld_ += old ? 1 : 0;
        leftPadded_ += !old && bytes != OnDisk(lengths_.now) ? 1 : 0;
    }

    // Checks the new records followed by spaces, once every save has been ended, and prints
    // what the saves left: "Route, OldLonger: 21 system calls; ended at each, ...".
    void ExpectAll(std::string_view route, bool inPlace, std::string_view calls) const {
        if (inPlace && OnDisk(lengths_.old).size() > OnDisk(lengths_.now).size()) {
            EXPECT_GE(leftPadded_, 1) << "no save was ended between its write and its cut";
        } else {
            EXPECT_EQ(leftPadded_, 0);
        }
        std::cout << route << ", " << lengths_.name << ": " << ended_ << " " << calls
                  << "; ended at each, " << leftOld_ << " left the old record, "
                  << ended_ - leftOld_ << " the new (" << leftPadded_ << " followed by spaces)\n";
    }

private:
    Lengths lengths_;
    int ended_ = 0;
    int leftOld_ = 0;
    int leftPadded_ = 0;
};

// Writes the long record over the file, whose whole length another process or handle holds
// a lock on for longer than a save waits: the write must wait about 2 s and then fail as
// "in use". Prints how long it waited.
inline void ExpectAWriteToGiveUpOnTheLock(const std::string& file) {
    namespace chr = std::chrono;
    const auto started = chr::steady_clock::now();
    const files::WriteResult result = files::WriteFile(file, FormatBirthData(kLong), {});
    const auto waited = chr::steady_clock::now() - started;
    EXPECT_EQ(result.outcome, files::WriteOutcome::Failed);
    EXPECT_EQ(files::CauseOf(result.error), files::FailureCause::InUse) << result.error.message();
    EXPECT_GE(waited, chr::milliseconds(1900));
    EXPECT_LT(waited, chr::seconds(5));
    std::cout << "a save met a lock held longer and gave up after "
              << chr::duration_cast<chr::milliseconds>(waited).count() << " ms\n";
}

}  // namespace kalvinty::test
