// The fixture of the store's tests that touch files: a scratch directory of the test's own
// with the path of "kalvint.txt" in it, and the records the tests load and save.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "store/birth_data.h"
#include "tests/support/scratch_directory.h"

namespace kalvinty {

// The members as the dialog holds them before a load (what a load must leave alone), and an
// old and a new record for a file to hold.
inline constexpr BirthData kHeld{21, 9, 1988, 6};
inline constexpr BirthData kOld{7, 5, 1975, 14};
inline constexpr BirthData kNew{31, 12, 2000, 23};

class StoreFileTest : public testing::Test {
protected:
    void Write(std::string_view bytes) const { scratch_.Write(kBirthDataFileName, bytes); }
    std::string Bytes() const { return scratch_.Read(kBirthDataFileName); }
    // The names in the directory, to show that no temporary file was left behind.
    std::vector<std::string> Names() const { return scratch_.Names(); }
    // Loads the file over the members as the dialog holds them before a load, and returns
    // them: what the load assigned, and kHeld's values where it assigned nothing.
    BirthData Load() const {
        BirthData data = kHeld;
        LoadBirthData(file_, data);
        return data;
    }

    test::ScratchDirectory scratch_;
    const std::filesystem::path dir_ = scratch_.path();
    const std::string file_ = scratch_.File(kBirthDataFileName);  // "kalvint.txt" in dir_
};

}  // namespace kalvinty
