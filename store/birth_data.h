// The birth data kept between runs: four decimal integers (day, month, year, hour) in the
// text file "kalvint.txt" of the current directory.
//
// Reading is forgiving and silent: whitespace separates the numbers, a leading sign is
// allowed, and the scan stops at the first item that is not a 32-bit number, keeping what
// it read before. Only a regular file is read; a load says what it found, so that the save
// at the end of a run knows what it would overwrite. Writing follows the file rules of
// store/safe_file.h, so that a failed save leaves the old file as it was; a save says why
// it failed, and the caller decides what to tell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/safe_file.h"

namespace kalvinty {

struct BirthData {
    std::int32_t day = 0;
    std::int32_t month = 0;
    std::int32_t year = 0;
    std::int32_t hour = 0;
    friend bool operator==(const BirthData&, const BirthData&) = default;
};

inline constexpr const char* kBirthDataFileName = "kalvint.txt";

// Scans up to four numbers from text into day, month, year, hour in that order; members
// after the first item that is not a number keep their values. Returns the count assigned.
int ParseBirthData(std::string_view text, BirthData& data);

// Returns the written form "%d\n%d\n%d\n%d" (no line end after the hour).
std::string FormatBirthData(const BirthData& data);

// What a load found under the file's name.
struct LoadResult {
    // Whether anything has the name: a file, whether it could be read or not, or something
    // else, such as a folder.
    bool nameTaken = false;
    // How many numbers were read into the data, from the day on.
    int assigned = 0;
    friend bool operator==(const LoadResult&, const LoadResult&) = default;
};

// Loads from file (a path in the system's narrow encoding) into data, scanning as
// ParseBirthData does; a file that does not open or is no regular file leaves data untouched.
LoadResult LoadBirthData(const std::string& file, BirthData& data);
LoadResult LoadBirthData(BirthData& data);

// Returns whether the save at the end of a run may replace what the load at its start
// found, given whether all four values have been replaced since (allReplaced). Something
// that has the name but gave no number (a file that could not be opened or read, or holds
// none) stays as it is until then: the values held are only the zeros the run started
// with, and writing them would destroy data the user never saw. A missing file, and one
// that gave at least one number, may be replaced.
bool MayReplace(const LoadResult& found, bool allReplaced);

enum class SaveOutcome {
    Saved,
    NotAllowed,  // a read-only medium or rights the user lacks: left as it was
    Failed,      // cause says why; the old file is kept, unless written in place
};

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Failed;
    files::FailureCause cause = files::FailureCause::WriteError;  // of a failure
    // Whether the file now holds the data.
    operator bool() const { return outcome == SaveOutcome::Saved; }
};

// Saves data to file in text mode. A folder, a FIFO or a device under the name is never
// written into: that save fails as a write error.
SaveResult SaveBirthData(const std::string& file, const BirthData& data);
SaveResult SaveBirthData(const BirthData& data);

}  // namespace kalvinty
