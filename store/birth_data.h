// The birth data kept between runs: four decimal integers (day, month, year, hour) in the
// text file "kalvint.txt" of the current directory.
//
// Reading is forgiving and silent: whitespace separates the numbers, a leading sign is
// allowed, and the scan stops at the first item that is not a 32-bit number, keeping what
// it read before. Only a regular file is read. Writing follows the file rules of
// store/safe_file.h, so that a failed save leaves the old file as it was; failures are not
// reported, since the program has nothing to tell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// Loads from file (a path in the system's narrow encoding) into data, scanning as
// ParseBirthData does; a file that does not open or is no regular file leaves data untouched.
void LoadBirthData(const std::string& file, BirthData& data);
void LoadBirthData(BirthData& data);

// Saves data to file in text mode. Returns false when the file was left as it was: it may
// not be written, it is no regular file, or the save failed.
bool SaveBirthData(const std::string& file, const BirthData& data);
void SaveBirthData(const BirthData& data);

}  // namespace kalvinty
