/*
 * Checks the embedded files against the source tree, read at run time below KALVINTY_SOURCE_DIR,
 * and then parses the embedded script as a program would. Both go through ByBaseName, since paths
 * come with a directory and the files are embedded without one. Names that differ in any way must
 * find nothing.
 */
#include "res/embedded.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/rcscript/rc_script.h"

namespace {

// Returns a file of the source tree, named relative to its top.
std::string ReadSourceFile(const std::string& path) {
    // Binary mode keeps line ends as they are on disk, which the comparison byte for byte needs.
    std::ifstream in(std::filesystem::path(KALVINTY_SOURCE_DIR) / path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The script names its files relative to itself; they are embedded by their base names.
std::optional<std::string_view> ByBaseName(std::string_view name) {
    return kalvinty::res::EmbeddedFile(std::filesystem::path(name).filename().string());
}

class EmbeddedFile : public testing::TestWithParam<std::string> {};

TEST_P(EmbeddedFile, HoldsTheSourceFileByteForByte) {
    const std::optional<std::string_view> embedded = ByBaseName(GetParam());
    ASSERT_TRUE(embedded);
    const std::string source = ReadSourceFile(GetParam());
    // A file that cannot be opened reads as empty, so this tells a wrong path from a difference in
    // contents.
    ASSERT_FALSE(source.empty());
    EXPECT_EQ(*embedded, source);
}

INSTANTIATE_TEST_SUITE_P(Files, EmbeddedFile,
                         testing::Values("res/kalvinty.rc", "res/resource.h", "res/kalvinty.ico",
                                         "platform/platform_strings.h"));

// The match is exact: other case, a directory or a trailing space is enough to miss.
TEST(EmbeddedFiles, KnowNoOtherName) {
    for (const char* name : {"", "kalvinty", "KALVINTY.RC", "res/kalvinty.rc", "kalvinty.rc "}) {
        EXPECT_FALSE(kalvinty::res::EmbeddedFile(name)) << '"' << name << '"';
    }
}

// The Qt backend reads its dialogs this way.
TEST(EmbeddedFiles, ParseAsTheProgramsScript) {
    const plat::rc::Script script = plat::rc::ParseScript(
        *kalvinty::res::EmbeddedFile(kalvinty::res::kScriptName), kalvinty::res::kScriptName,
        [](std::string_view name) -> std::optional<std::string> {
            const std::optional<std::string_view> file = ByBaseName(name);
            if (!file) {
                return std::nullopt;
            }
            return std::string(*file);
        });
    EXPECT_EQ(script.dialogs.size(), 2u);
    EXPECT_EQ(script.dialogs.at(102).controls.size(), 21u);
    EXPECT_EQ(script.strings.at(101), "&About kalvinty...");
    // The icon's file name as the script gives it must lead to an embedded file.
    EXPECT_TRUE(kalvinty::res::EmbeddedFile(script.icons.at(128)));
}

}  // namespace
