// The birth data kept between runs: four decimal integers (day, month, year, hour) in the
// text file "kalvint.txt" of the current directory.
//
// Reading is forgiving and silent: whitespace separates the numbers, a leading sign is
// allowed, and the scan stops at the first item that is not a 32-bit number, keeping what
// it read before. Writing replaces the file atomically, so a failed save leaves the old
// file as it was; failures are not reported, since the program has nothing to tell.
#pragma once

#include <cstdint>
#include <filesystem>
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

// Loads from file into data; a file that does not open leaves data untouched.
void LoadBirthData(const std::filesystem::path& file, BirthData& data);
void LoadBirthData(BirthData& data);

// Saves data to file through a temporary file in the same directory and a rename.
// Returns false when the old file was left in place.
bool SaveBirthData(const std::filesystem::path& file, const BirthData& data);
void SaveBirthData(const BirthData& data);

}  // namespace kalvinty
