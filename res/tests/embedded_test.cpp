#include "res/embedded.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/rcscript/rc_script.h"

namespace {

std::string ReadSourceFile(const std::string& name) {
    std::ifstream in(std::filesystem::path(KALVINTY_SOURCE_DIR) / "res" / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class EmbeddedFile : public testing::TestWithParam<std::string> {};

TEST_P(EmbeddedFile, HoldsTheSourceFileByteForByte) {
    const std::optional<std::string_view> embedded = kalvinty::res::EmbeddedFile(GetParam());
    ASSERT_TRUE(embedded);
    const std::string source = ReadSourceFile(GetParam());
    ASSERT_FALSE(source.empty());
    EXPECT_EQ(*embedded, source);
}

INSTANTIATE_TEST_SUITE_P(Files, EmbeddedFile,
                         testing::Values("kalvinty.rc", "resource.h", "kalvinty.ico"));

TEST(EmbeddedFiles, KnowNoOtherName) {
    for (const char* name : {"", "kalvinty", "KALVINTY.RC", "res/kalvinty.rc", "kalvinty.rc "}) {
        EXPECT_FALSE(kalvinty::res::EmbeddedFile(name)) << '"' << name << '"';
    }
}

// The Qt backend reads its dialogs this way.
TEST(EmbeddedFiles, ParseAsTheProgramsScript) {
    const plat::rc::Script script = plat::rc::ParseScript(
        *kalvinty::res::EmbeddedFile("kalvinty.rc"), "kalvinty.rc",
        [](std::string_view name) -> std::optional<std::string> {
            const std::optional<std::string_view> file = kalvinty::res::EmbeddedFile(name);
            if (!file) {
                return std::nullopt;
            }
            return std::string(*file);
        });
    EXPECT_EQ(script.dialogs.size(), 2u);
    EXPECT_EQ(script.dialogs.at(102).controls.size(), 21u);
    EXPECT_EQ(script.strings.at(101), "&About kalvinty...");
    EXPECT_TRUE(kalvinty::res::EmbeddedFile(script.icons.at(128)));
}

}  // namespace
