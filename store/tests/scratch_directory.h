// A fresh directory for each test that touches the birth-data file, removed afterwards
// with whatever a test left in it, and the current directory put back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "store/birth_data.h"

namespace kalvinty {

// The members as the dialog holds them before a load (what a load must leave alone), and an
// old and a new record for a file to hold.
inline constexpr BirthData kHeld{21, 9, 1988, 6};
inline constexpr BirthData kOld{7, 5, 1975, 14};
inline constexpr BirthData kNew{31, 12, 2000, 23};

class ScratchDirectoryTest : public testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::random_device device;
        dir_ = std::filesystem::temp_directory_path() /
               ("kalvinty-store-" + std::to_string(device()) + "-" + std::to_string(device()));
        ASSERT_TRUE(std::filesystem::create_directory(dir_));
        file_ = (dir_ / kBirthDataFileName).string();
    }

    void TearDown() override {
        namespace fs = std::filesystem;
        std::error_code error;
        fs::current_path(previous_, error);
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(dir_, error);
    }

    void Write(std::string_view bytes) const {
        std::ofstream out(file_, std::ios::binary);
        out << bytes;
    }

    std::string Bytes() const {
        std::ifstream in(file_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Returns the names in the directory, to show that no temporary file was left behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    std::filesystem::path previous_;
    std::filesystem::path dir_;
    std::string file_;  // "kalvint.txt" in dir_
};

}  // namespace kalvinty
