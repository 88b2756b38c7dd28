// Windows under Wine: a save through a symbolic link. Wine opens a Unix link as the file it
// leads to, as Windows opens a reparse point, and can neither make one nor show one as a
// link; so ctest makes the link before this test and checks after it, on the Linux side,
// that it is still a link (store/tests/link_fixture.cmake). Here: the load reads through
// it, and the save lands in its target with no temporary file left beside it; of the stale
// temporary files that the fixture put there, it removes this user's and keeps another
// user's and a link, whose target it does not touch either.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "store/birth_data.h"

namespace kalvinty {
namespace {

namespace fs = std::filesystem;

TEST(LinkedFile, ASaveGoesThroughTheLinkIntoItsTarget) {
    const fs::path fixture = KALVINTY_LINK_FIXTURE;
    const fs::path target = fixture / "synced" / kBirthDataFileName;
    ASSERT_TRUE(fs::exists(target)) << "no link fixture at " << fixture << "; ctest makes it";
    const std::string link = (fixture / kBirthDataFileName).string();
    // Another user's, made where the fixture could give it away, which takes root; and a
    // link, which Wine shows as the file it leads to.
    const std::string others = ".kalvinty-0000000b.tmp";
    std::vector<std::string> kept;
    if (fs::exists(target.parent_path() / others)) {
        kept.push_back(others);
    }
    kept.push_back(".kalvinty-0000000c.tmp");
    kept.push_back(kBirthDataFileName);

    BirthData loaded;
    LoadBirthData(link, loaded);
    EXPECT_EQ(loaded, (BirthData{7, 5, 1975, 14}));

    ASSERT_TRUE(SaveBirthData(link, {31, 12, 2000, 23}));
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "31\r\n12\r\n2000\r\n23")
        << "the target kept the old data: the link was replaced";
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(target.parent_path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, kept);
}

}  // namespace
}  // namespace kalvinty
