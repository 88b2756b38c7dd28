// The routes that a save of the birth-data file takes on POSIX, each set up in a folder with
// an old record in place: the rename, and the writes in place that a hard link, a mount, an
// owner who cannot be kept, a sticky folder and a folder the saver may not write lead to.
// The kill and race tests run every one of them. Cases that need root to be set up say so,
// and the test skips them when it does not run as root.
#pragma once

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "store/tests/child_process.h"
#include "tests/support/scratch_directory.h"

namespace kalvinty::test {

// Gives path (itself, where it is a link) to the saver "nobody" when the tests run as root;
// else it stays this user's.
inline void GiveToNobody(const std::string& path) {
    if (geteuid() == 0) {
        ASSERT_EQ(lchown(path.c_str(), kNobody, kNobody), 0) << std::strerror(errno);
    }
}

inline void SetMode(const std::string& path, mode_t mode) {
    ASSERT_EQ(chmod(path.c_str(), mode), 0) << std::strerror(errno);
}

// The folder that a route is set up in, with the mount it may make, undone at its end.
class RouteFolder {
public:
    explicit RouteFolder(std::filesystem::path dir) : dir_(std::move(dir)) {}
    ~RouteFolder() {
        if (!mounted_.empty()) {
            EXPECT_EQ(umount2(mounted_.c_str(), MNT_DETACH), 0) << std::strerror(errno);
        }
        // The owner may clean up again.
        chmod(dir_.c_str(), 0755);
    }
    RouteFolder(const RouteFolder&) = delete;
    RouteFolder& operator=(const RouteFolder&) = delete;

    std::string At(std::string_view name) const { return (dir_ / name).string(); }
    std::string File() const { return At("kalvint.txt"); }
    std::string Dir() const { return dir_.string(); }

    // Writes bytes as the whole content of the file at path, keeping the file if it is there.
    static void Write(const std::string& path, std::string_view bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Mounts source over target until the folder's end.
    void BindMount(const std::string& source, const std::string& target) {
        ASSERT_EQ(mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr), 0)
            << std::strerror(errno);
        mounted_ = target;
    }

private:
    std::filesystem::path dir_;
    std::string mounted_;
};

struct SaveRoute {
    std::string name;
    // Why the route needs root to be set up, or empty.
    std::string needsRoot;
    As saver;
    bool inPlace;
    // Puts the old bytes in place as the folder's "kalvint.txt"; returns the other names of
    // the same file (a second hard link, the file mounted over it).
    std::function<std::vector<std::string>(RouteFolder&, std::string_view old)> arrange;
};

inline std::ostream& operator<<(std::ostream& out, const SaveRoute& route) {
    return out << route.name;
}

inline const char* const kOtherUsers = "only root can give a file to another user";

inline std::vector<SaveRoute> SaveRoutes() {
    return {
        SaveRoute{"Rename", "", As::ThisUser, false,
                  [](RouteFolder& f, std::string_view old) {
                      f.Write(f.File(), old);
                      return std::vector<std::string>{};
                  }},
        SaveRoute{"HardLink", "", As::ThisUser, true,
                  [](RouteFolder& f, std::string_view old) {
                      f.Write(f.File(), old);
                      std::filesystem::create_hard_link(f.File(), f.At("second name.txt"));
                      return std::vector<std::string>{f.At("second name.txt")};
                  }},
        SaveRoute{"FileMountedOnItsOwn", "only root can mount a file", As::ThisUser, true,
                  [](RouteFolder& f, std::string_view old) {
                      std::filesystem::create_directory(f.At("elsewhere"));
                      const std::string source = f.At("elsewhere/kalvint.txt");
                      f.Write(source, old);
                      f.Write(f.File(), "");
                      f.BindMount(source, f.File());
                      return std::vector<std::string>{source};
                  }},
        // The saver may write the file but cannot give a new one its owner.
        SaveRoute{"OwnerCannotBeKept", kOtherUsers, As::Nobody, true,
                  [](RouteFolder& f, std::string_view old) {
                      f.Write(f.File(), old);
                      EXPECT_EQ(chown(f.File().c_str(), 0, kNobody), 0);
                      EXPECT_EQ(chmod(f.File().c_str(), 0664), 0);
                      SetMode(f.Dir(), 0777);
                      return std::vector<std::string>{};
                  }},
        // A sticky folder refuses to rename over another user's file.
        SaveRoute{"OtherUsersFileInAStickyFolder", kOtherUsers, As::Nobody, true,
                  [](RouteFolder& f, std::string_view old) {
                      f.Write(f.File(), old);
                      EXPECT_EQ(chmod(f.File().c_str(), 0666), 0);
                      SetMode(f.Dir(), 01777);
                      return std::vector<std::string>{};
                  }},
        SaveRoute{"FolderTheSaverCannotWrite", "", As::Nobody, true,
                  [](RouteFolder& f, std::string_view old) {
                      f.Write(f.File(), old);
                      GiveToNobody(f.File());
                      SetMode(f.Dir(), 0555);
                      return std::vector<std::string>{};
                  }},
    };
}

// A test on one route in a scratch folder of its own, where SetUp arranges the route over
// an old record (Arrange); a route that needs root skips the test when it runs without.
class RouteTest : public testing::Test {
protected:
    void Arrange(const SaveRoute& route, std::string_view old) {
        if (!route.needsRoot.empty() && geteuid() != 0) {
            GTEST_SKIP() << route.needsRoot;
        }
        others_ = route.arrange(folder_, old);
    }

    ScratchDirectory scratch_;
    RouteFolder folder_{scratch_.path()};
    const std::string file_ = folder_.File();
    // The other names of the file that the route gave it.
    std::vector<std::string> others_;
};

}  // namespace kalvinty::test
