// The birth-data file in setups that users and administrators meet: folders the user may not
// write, files mounted on their own, files of other users, links, hard links, FIFOs and
// devices, and a folder that anyone may write. A save writes the data where it lives and
// changes nothing else: links stay links, mode, owner and group stay, no other name keeps
// old data, no temporary file is left. A load reads only regular files, never waits and
// never holds more than a little memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "store/birth_data.h"
#include "store/tests/file_test.h"
#include "tests/support/birth_data_on_disk.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "store/tests/child_process.h"
#include "store/tests/save_routes.h"
#endif

namespace kalvinty {
namespace {

namespace fs = std::filesystem;

using test::OnDisk;

class SetupTest : public StoreFileTest {
protected:
    std::string At(const std::string& name) const { return (dir_ / name).string(); }

    void WriteAt(const std::string& path, const BirthData& data) const {
        std::ofstream(path, std::ios::binary) << OnDisk(data);
    }

    std::string BytesAt(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Returns every name under the scratch directory, links not followed.
    std::set<std::string> AllNames() const {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
            names.insert(entry.path().string());
        }
        return names;
    }
};

#ifndef _WIN32

using test::GiveToNobody;
using test::kOtherUsers;
using test::RouteFolder;
using test::SetMode;

std::optional<struct stat> StatOf(const std::string& path) {
    struct stat seen {};
    if (stat(path.c_str(), &seen) != 0) {
        return std::nullopt;
    }
    return seen;
}

struct RouteCase {
    std::string name;
    // Why the case needs root, or empty when it runs as any user.
    std::string needsRoot;
    // Puts the old data in place under the test's "kalvint.txt"; returns the other names
    // the same data goes by (a link's target, a second hard link).
    std::function<std::vector<std::string>(RouteFolder&)> arrange;
    test::As saver;
    bool saves;  // whether the save writes the new data, or leaves the old
};

std::ostream& operator<<(std::ostream& out, const RouteCase& c) {
    return out << c.name;
}

// The folder where the route is set up, with the mount it may make undone at the test's end.
class SaveRoute : public SetupTest, public testing::WithParamInterface<RouteCase> {
protected:
    RouteFolder folder_{dir_};
};

TEST_P(SaveRoute, SavesWhereTheDataLivesAndChangesNothingElse) {
    const RouteCase& c = GetParam();
    if (!c.needsRoot.empty() && geteuid() != 0) {
        GTEST_SKIP() << c.needsRoot;
    }
    const std::vector<std::string> others = c.arrange(folder_);
    ASSERT_FALSE(HasFatalFailure());
    const bool wasLink = fs::is_symlink(file_);
    const std::optional<struct stat> before = StatOf(file_);
    std::set<std::string> names = AllNames();
    names.insert(others.begin(), others.end());

    if (c.saver == test::As::Nobody) {
        const bool saves = c.saves;
        EXPECT_EQ(test::RunInChild([&] { return SaveBirthData(file_, kNew) == saves; }, c.saver),
                  0);
    } else {
        EXPECT_EQ(SaveBirthData(file_, kNew), c.saves);
    }

    const std::string expected = OnDisk(c.saves ? kNew : kOld);
    EXPECT_EQ(Bytes(), expected);
    for (const std::string& other : others) {
        EXPECT_EQ(BytesAt(other), expected) << other;
    }
    EXPECT_EQ(fs::is_symlink(file_), wasLink);
    if (const std::optional<struct stat> after = StatOf(file_); before && after) {
        EXPECT_EQ(after->st_uid, before->st_uid);
        EXPECT_EQ(after->st_gid, before->st_gid);
        EXPECT_EQ(after->st_mode & 07777, before->st_mode & 07777);
    }
    EXPECT_EQ(AllNames(), names) << "a temporary file was left behind, or a name went away";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveRoute,
    testing::Values(
        // The plain "wt" write succeeds in a folder the user may not write: so must the save.
        RouteCase{"FolderTheUserCannotWrite", "",
                  [](RouteFolder& f) {
                      f.Write(f.File(), OnDisk(kOld));
                      GiveToNobody(f.File());
                      SetMode(f.Dir(), 0555);
                      return std::vector<std::string>{};
                  },
                  test::As::Nobody, true},
        // As containers and sync tools mount single files: no rename can replace it.
        RouteCase{"FileMountedOnItsOwn", "only root can mount a file",
                  [](RouteFolder& f) {
                      fs::create_directory(f.At("elsewhere"));
                      const std::string source = f.At("elsewhere/kalvint.txt");
                      f.Write(source, OnDisk(kOld));
                      f.Write(f.File(), OnDisk(kHeld));
                      f.BindMount(source, f.File());
                      return std::vector<std::string>{source};
                  },
                  test::As::ThisUser, true},
        // "sudo kalvinty" must not make the file root's, or its owner could never save again.
        RouteCase{"UsersFileSavedByRoot", kOtherUsers,
                  [](RouteFolder& f) {
                      f.Write(f.File(), OnDisk(kOld));
                      GiveToNobody(f.File());
                      SetMode(f.File(), 0640);
                      return std::vector<std::string>{};
                  },
                  test::As::ThisUser, true},
        // The saver may write the file but cannot give a new one its owner: in place.
        RouteCase{"GroupFileSavedByAMember", kOtherUsers,
                  [](RouteFolder& f) {
                      f.Write(f.File(), OnDisk(kOld));
                      EXPECT_EQ(chown(f.File().c_str(), 0, test::kNobody), 0);
                      SetMode(f.File(), 0664);
                      SetMode(f.Dir(), 0777);
                      return std::vector<std::string>{};
                  },
                  test::As::Nobody, true},
        // A sticky folder refuses to rename over another user's file.
        RouteCase{"OtherUsersWritableFileInAStickyFolder", kOtherUsers,
                  [](RouteFolder& f) {
                      f.Write(f.File(), OnDisk(kOld));
                      SetMode(f.File(), 0666);
                      SetMode(f.Dir(), 01777);
                      return std::vector<std::string>{};
                  },
                  test::As::Nobody, true},
        RouteCase{"LinkIntoAnotherFolder", "",
                  [](RouteFolder& f) {
                      fs::create_directory(f.At("synced"));
                      f.Write(f.At("synced/kalvint.txt"), OnDisk(kOld));
                      fs::create_symlink("synced/kalvint.txt", f.File());
                      return std::vector<std::string>{f.At("synced/kalvint.txt")};
                  },
                  test::As::ThisUser, true},
        RouteCase{"ChainOfLinksOneOfThemAbsolute", "",
                  [](RouteFolder& f) {
                      fs::create_directory(f.At("synced"));
                      f.Write(f.At("synced/data.txt"), OnDisk(kOld));
                      fs::create_symlink(f.At("synced/data.txt"), f.At("hop"));
                      fs::create_symlink("hop", f.File());
                      return std::vector<std::string>{f.At("synced/data.txt"), f.At("hop")};
                  },
                  test::As::ThisUser, true},
        // The first save through a link made ahead of the file creates the file there.
        RouteCase{"LinkToAFileNotYetThere", "",
                  [](RouteFolder& f) {
                      fs::create_directory(f.At("synced"));
                      fs::create_symlink("synced/kalvint.txt", f.File());
                      return std::vector<std::string>{f.At("synced/kalvint.txt")};
                  },
                  test::As::ThisUser, true},
        RouteCase{"HardLinkedFile", "",
                  [](RouteFolder& f) {
                      f.Write(f.File(), OnDisk(kOld));
                      fs::create_hard_link(f.File(), f.At("second name.txt"));
                      return std::vector<std::string>{f.At("second name.txt")};
                  },
                  test::As::ThisUser, true},
        RouteCase{"WriteProtectedTargetOfALink", "",
                  [](RouteFolder& f) {
                      fs::create_directory(f.At("synced"));
                      const std::string target = f.At("synced/kalvint.txt");
                      f.Write(target, OnDisk(kOld));
                      GiveToNobody(target);
                      SetMode(target, 0444);
                      fs::create_symlink("synced/kalvint.txt", f.File());
                      return std::vector<std::string>{target};
                  },
                  test::As::Nobody, false},
        // Anyone could have pointed that link at another user's file.
        RouteCase{"AnotherUsersLinkInAFolderAnyoneMayWrite", kOtherUsers,
                  [](RouteFolder& f) {
                      fs::create_directory(f.At("private"));
                      f.Write(f.At("private/kalvint.txt"), OnDisk(kOld));
                      fs::create_symlink(f.At("private/kalvint.txt"), f.File());
                      GiveToNobody(f.File());
                      SetMode(f.Dir(), 0777);
                      return std::vector<std::string>{f.At("private/kalvint.txt")};
                  },
                  test::As::ThisUser, false}),
    [](const testing::TestParamInfo<RouteCase>& param) { return param.param.name; });

struct KindCase {
    std::string name;
    std::string needsRoot;
    std::function<void(const std::string& file)> arrange;
    bool saves;  // a regular file is replaced; anything else is left alone
};

std::ostream& operator<<(std::ostream& out, const KindCase& c) {
    return out << c.name;
}

class FileKind : public SetupTest, public testing::WithParamInterface<KindCase> {};

// A load that waited or read without bound would end in the alarm or the memory check.
TEST_P(FileKind, LoadsOnlyARegularFileWithoutWaitingOrFillingMemory) {
    const KindCase& c = GetParam();
    if (!c.needsRoot.empty() && geteuid() != 0) {
        GTEST_SKIP() << c.needsRoot;
    }
    c.arrange(file_);
    ASSERT_FALSE(HasFatalFailure());
    struct stat before {};
    ASSERT_EQ(lstat(file_.c_str(), &before), 0);

    constexpr long kLittleMemoryKilobytes = 64 << 10;
    const int result = test::RunInChild(
        [&] {
            BirthData loaded = kHeld;
            const long grown =
                test::PeakMemoryGrowthKilobytes([&] { LoadBirthData(file_, loaded); });
            return loaded == kHeld && grown < kLittleMemoryKilobytes &&
                   SaveBirthData(file_, kNew) == c.saves;
        },
        test::As::ThisUser, 10);
    EXPECT_EQ(result, 0) << (result == test::kChildHung ? "hung" : "");

    struct stat after {};
    ASSERT_EQ(lstat(file_.c_str(), &after), 0);
    if (c.saves) {
        EXPECT_EQ(Bytes(), OnDisk(kNew));
    } else {
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileKind,
    testing::Values(
        KindCase{"Fifo", "",
                 [](const std::string& file) { ASSERT_EQ(mkfifo(file.c_str(), 0644), 0); }, false},
        KindCase{"LinkToAFifo", "",
                 [](const std::string& file) {
                     const std::string fifo = fs::path(file).replace_filename("pipe").string();
                     ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
                     fs::create_symlink("pipe", file);
                 },
                 false},
        KindCase{"LinkToDevZero", "",
                 [](const std::string& file) { fs::create_symlink("/dev/zero", file); }, false},
        KindCase{"DeviceNode", "only root can make a device node",
                 [](const std::string& file) {
                     ASSERT_EQ(mknod(file.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0)
                         << std::strerror(errno);
                 },
                 false},
        // Sparse: a gigabyte that costs the disk nothing, and the load only a block.
        KindCase{"SparseGigabyte", "",
                 [](const std::string& file) {
                     std::ofstream{file};
                     fs::resize_file(file, std::uintmax_t{1} << 30);
                 },
                 true}),
    [](const testing::TestParamInfo<KindCase>& param) { return param.param.name; });

// In a folder that anyone may write, another user swaps each temporary file of root's saves
// for a link to a file of root's that only root may read. The save must neither change that
// file's mode (a chmod by name would follow the link) nor write into it, then or later.
TEST_F(SetupTest, AUserRacingSavesInAFolderAnyoneMayWriteGainsNothing) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "the race needs a second user, which only root can become";
    }
    fs::create_directory(dir_ / "private");
    const std::string secret = At("private/secret");
    std::ofstream(secret) << "secret";
    SetMode(secret, 0600);
    SetMode(At("private"), 0711);
    WriteAt(file_, kOld);
    SetMode(file_, 0666);
    SetMode(dir_.string(), 0777);

    // The attacker hears of each new name at once and puts its link in the file's place.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t attacker = fork();
    ASSERT_GE(attacker, 0);
    if (attacker == 0) {
        const int watch = inotify_init();
        if (!test::BecomeNobody() || watch < 0 ||
            inotify_add_watch(watch, dir_.c_str(), IN_CREATE) < 0) {
            _exit(2);
        }
        close(ready[1]);
        alignas(inotify_event) char events[4096];
        for (;;) {
            const ssize_t size = read(watch, events, sizeof events);
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                const std::string name = event->len > 0 ? event->name : "";
                if (name.empty() || name == kBirthDataFileName) {
                    continue;
                }
                const std::string path = (dir_ / name).string();
                struct stat seen {};
                if (lstat(path.c_str(), &seen) == 0 && S_ISREG(seen.st_mode) &&
                    unlink(path.c_str()) == 0) {
                    // A lost race leaves nothing to swap; the attacker waits for the next.
                    [[maybe_unused]] const int swapped = symlink(secret.c_str(), path.c_str());
                }
            }
        }
    }
    // The pipe's end of file: the attacker watches.
    close(ready[1]);
    char ignored;
    ASSERT_EQ(read(ready[0], &ignored, 1), 0);
    close(ready[0]);
    for (int save = 0; save < 200; ++save) {
        SaveBirthData(file_, save % 2 == 0 ? kNew : kOld);
    }
    kill(attacker, SIGKILL);
    int status = 0;
    waitpid(attacker, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the attacker gave up early";

    EXPECT_EQ(BytesAt(secret), "secret");
    EXPECT_EQ(StatOf(secret)->st_mode & 07777, 0600u);
    EXPECT_EQ(StatOf(secret)->st_uid, 0u);
}

#else  // _WIN32

// Sets or clears attributes of path; returns whether it worked.
bool SetAttributes(const std::string& path, DWORD set, DWORD clear = 0) {
    const DWORD now = GetFileAttributesA(path.c_str());
    return now != INVALID_FILE_ATTRIBUTES &&
           SetFileAttributesA(path.c_str(), (now | set) & ~clear) != 0;
}

class SaveRoute;

struct RouteCase {
    std::string name;
    std::function<std::vector<std::string>(SaveRoute&)> arrange;
    bool saves;
};

std::ostream& operator<<(std::ostream& out, const RouteCase& c) {
    return out << c.name;
}

class SaveRoute : public SetupTest, public testing::WithParamInterface<RouteCase> {
public:
    std::string File() const { return file_; }
    using SetupTest::At;
    using SetupTest::WriteAt;

protected:
    void TearDown() override {
        // Windows deletes no read-only file.
        SetAttributes(file_, 0, FILE_ATTRIBUTE_READONLY);
        SetupTest::TearDown();
    }
};

TEST_P(SaveRoute, SavesWhereTheDataLivesAndChangesNothingElse) {
    const RouteCase& c = GetParam();
    const std::vector<std::string> others = c.arrange(*this);
    ASSERT_FALSE(HasFatalFailure());
    const DWORD attributes = GetFileAttributesA(file_.c_str());
    std::set<std::string> names = AllNames();

    EXPECT_EQ(SaveBirthData(file_, kNew), c.saves);

    const std::string expected = OnDisk(c.saves ? kNew : kOld);
    EXPECT_EQ(Bytes(), expected);
    for (const std::string& other : others) {
        EXPECT_EQ(BytesAt(other), expected) << other;
    }
    EXPECT_EQ(GetFileAttributesA(file_.c_str()), attributes);
    EXPECT_EQ(AllNames(), names) << "a temporary file was left behind, or a name went away";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveRoute,
    testing::Values(RouteCase{"ReadOnlyAttribute",
                              [](SaveRoute& f) {
                                  f.WriteAt(f.File(), kOld);
                                  EXPECT_TRUE(SetAttributes(f.File(), FILE_ATTRIBUTE_READONLY));
                                  return std::vector<std::string>{};
                              },
                              false},
                    RouteCase{"HiddenFile",
                              [](SaveRoute& f) {
                                  f.WriteAt(f.File(), kOld);
                                  EXPECT_TRUE(SetAttributes(f.File(), FILE_ATTRIBUTE_HIDDEN));
                                  return std::vector<std::string>{};
                              },
                              true},
                    RouteCase{"HardLinkedFile",
                              [](SaveRoute& f) {
                                  f.WriteAt(f.File(), kOld);
                                  const std::string second = f.At("second name.txt");
                                  EXPECT_TRUE(
                                      CreateHardLinkA(second.c_str(), f.File().c_str(), nullptr));
                                  return std::vector<std::string>{second};
                              },
                              true}),
    [](const testing::TestParamInfo<RouteCase>& param) { return param.param.name; });

#endif  // _WIN32

}  // namespace
}  // namespace kalvinty
