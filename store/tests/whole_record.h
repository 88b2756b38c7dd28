// What a save of a new record over an old one may leave in "kalvint.txt", however it ends:
// the old record's bytes, or the new one's followed by nothing but spaces (a save in place
// stopped before it cut the file), and either loads as that record.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "store/birth_data.h"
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

}  // namespace kalvinty::test
