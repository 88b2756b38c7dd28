// What the file rules give besides reading and replacing: one identity for all the names of
// a file, and a scratch file that no name leads to. On both platforms.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "store/safe_file.h"
#include "tests/support/scratch_directory.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace kalvinty {
namespace {

namespace fs = std::filesystem;

TEST(FileIdentity, IsOneForEveryNameOfAFile) {
    test::ScratchDirectory scratch;
    scratch.Write("one.txt", "same bytes");
    // The same bytes as one.txt, so an identity taken from the contents would fail the comparison
    // of the two files below.
    scratch.Write("other.txt", "same bytes");
    fs::create_directory(scratch.path() / "sub");
    fs::create_hard_link(scratch.path() / "one.txt", scratch.path() / "sub" / "two.txt");
    // The bare names are looked up from the current directory, so the test relies on that being
    // the scratch directory while scratch lives.
    std::vector<std::string> names = {scratch.File("one.txt"), "one.txt", "sub/two.txt",
                                      "sub/../one.txt", scratch.File("sub/two.txt")};
#ifndef _WIN32
    // A symbolic link's relative target is resolved from the link's own folder, so this leads to
    // sub/two.txt and through it to the file of one.txt.
    fs::create_symlink("sub/two.txt", scratch.path() / "link.txt");
    names.push_back("link.txt");
#endif
    const std::optional<files::FileIdentity> one = files::IdentityOf("one.txt");
    ASSERT_TRUE(one.has_value());
    for (const std::string& name : names) {
        // A name that yields no identity fails here too, since an empty optional never equals one,
        // which holds a value.
        EXPECT_EQ(files::IdentityOf(name), one) << name;
    }
    const std::optional<files::FileIdentity> other = files::IdentityOf("other.txt");
    ASSERT_TRUE(other.has_value());
    EXPECT_NE(*other, *one);
    EXPECT_EQ(files::IdentityOf("none.txt"), std::nullopt);
    // The length 9 keeps the NUL and the x after the seven characters of one.txt. Cut at the NUL,
    // the name would be that of an existing file, so an empty result shows that the whole string
    // was judged.
    EXPECT_EQ(files::IdentityOf(std::string("one.txt\0x", 9)), std::nullopt);
}

// Points the folder of temporary files elsewhere for the life of the object: TMPDIR on
// POSIX, TMP on Win32 (the first that GetTempPath reads).
class TemporaryFolder {
public:
    explicit TemporaryFolder(const fs::path& folder) {
#ifdef _WIN32
        wchar_t old[MAX_PATH + 1];
        const DWORD length = GetEnvironmentVariableW(L"TMP", old, MAX_PATH + 1);
        // Zero means that there is no value to keep; a length above MAX_PATH means that the value
        // did not fit and old does not hold it.
        if (length > 0 && length <= MAX_PATH) {
            old_ = std::wstring(old, length);
        }
        // GetTempPath gives the folder with a backslash at its end either way.
        SetEnvironmentVariableW(L"TMP", folder.wstring().c_str());
#else
        if (const char* old = std::getenv("TMPDIR")) {
            // Copied at once, because the setenv below may invalidate the pointer that getenv
            // returned.
            old_ = old;
        }
        setenv("TMPDIR", folder.c_str(), 1);
#endif
    }
    // In the tests below the object is declared after scratch, so it is destroyed first and the
    // variable is back before the scratch directory goes.
    ~TemporaryFolder() {
#ifdef _WIN32
        // A null value removes the variable, so one that was not set before is not left behind as
        // an empty one.
        SetEnvironmentVariableW(L"TMP", old_ ? old_->c_str() : nullptr);
#else
        if (old_) {
            setenv("TMPDIR", old_->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
#endif
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

private:
    // Wide on Win32 and narrow on POSIX, as each platform's environment calls need; empty when
    // there was no value to put back.
    std::optional<fs::path::string_type> old_;
};

// Returns the names in a folder.
std::vector<fs::path> NamesIn(const fs::path& folder) {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // The path includes the folder, so the caller can open an entry with it as it stands.
        names.push_back(entry.path());
    }
    return names;
}

TEST(ScratchFile, GivesBackWhatWasWrittenAndLeavesNoFile) {
    test::ScratchDirectory scratch;
    const fs::path folder = scratch.path() / "tmp";
    fs::create_directory(folder);
    // Set before the scratch file is opened, so that it lands in a folder with nothing else in it
    // and any name found there is its own.
    const TemporaryFolder temporary(folder);

    const files::ScratchFile made = files::OpenScratchFile();
    ASSERT_NE(made.file, nullptr) << made.error.message();
    std::string bytes;
    for (int i = 0; bytes.size() < (1u << 20); ++i) {
        bytes += "line " + std::to_string(i) + "\r\n\n\x1a";
    }
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), made.file), bytes.size());
    // C requires a reposition between writing and reading on one stream; this one also goes back
    // to the first byte.
    EXPECT_EQ(std::fseek(made.file, 0, SEEK_SET), 0);
    // One byte more than was written, so that a file with anything after the data would give a
    // larger count below.
    std::string read(bytes.size() + 1, '\0');
    EXPECT_EQ(std::fread(read.data(), 1, read.size(), made.file), bytes.size())
        << "binary, and no more than was written";
    read.resize(bytes.size());
    EXPECT_EQ(read, bytes);

    const std::vector<fs::path> open = NamesIn(folder);
#ifdef _WIN32
    // A name that no other program can open, which goes with the last handle.
    ASSERT_EQ(open.size(), 1u);
    EXPECT_TRUE(open[0].filename().string().starts_with(".kalvinty-"));
    // The open shares reading, writing and deleting, so a refusal does not come from this side's
    // share mode.
    const HANDLE other = CreateFileW(open[0].c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(other, INVALID_HANDLE_VALUE);
    // A handle left open after a failed check would keep the file in the folder and upset the last
    // check too.
    if (other != INVALID_HANDLE_VALUE) {
        CloseHandle(other);
    }
#else
    EXPECT_EQ(open, std::vector<fs::path>{}) << "its name is gone as soon as it is made";
#endif
    EXPECT_EQ(std::fclose(made.file), 0);
    EXPECT_EQ(NamesIn(folder), std::vector<fs::path>{});
}

TEST(ScratchFile, SaysWhyThereIsNoneInAFolderThatIsNotThere) {
    test::ScratchDirectory scratch;
    const TemporaryFolder temporary(scratch.path() / "none");
    const files::ScratchFile made = files::OpenScratchFile();
    EXPECT_EQ(made.file, nullptr);
    EXPECT_TRUE(made.error) << "an error that says why";
    // Shows also that the missing folder was not created on the way: "none" would be listed here.
    EXPECT_EQ(scratch.Names(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kalvinty
