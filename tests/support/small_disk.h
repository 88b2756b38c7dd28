// A disk of a few pages for one test: a 64 KiB tmpfs mounted on a folder of the test's, to
// be filled to its last byte or made read-only, so that a full disk and a read-only medium
// can be met without touching a real one. Only root may mount it; a test that cannot says
// why (Refusal) and skips. Linux only.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kalvinty::test {

class SmallDisk {
public:
    // Mounts the tmpfs on dir, which must be there; Mounted() tells whether it could.
    explicit SmallDisk(std::filesystem::path dir) : dir_(std::move(dir)) {
        mounted_ = mount("tmpfs", dir_.c_str(), "tmpfs", 0, kOptions) == 0;
        error_ = mounted_ ? 0 : errno;
    }
    // Unmounts it if the test has not (a failed test's end).
    ~SmallDisk() { Unmount(); }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    // Why the mount failed, for the skip's message.
    std::string Refusal() const {
        return "cannot mount a tmpfs on " + dir_.string() + " (" + std::strerror(error_) + ")";
    }

    // Mounts it again with the flags (MS_RDONLY: a read-only medium). Returns whether it
    // could; errno says why not.
    bool Remount(unsigned long flags) const {
        return mount("tmpfs", dir_.c_str(), "tmpfs", MS_REMOUNT | flags, kOptions) == 0;
    }

    // Fills the disk to the last byte with the file "filler": whole pages, then ever smaller
    // writes down to one byte. Returns whether it ended full.
    bool FillUp() const {
        const int fd = open((dir_ / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) {
            return false;
        }
        const std::vector<char> block(4096, 'x');
        for (std::size_t size = block.size(); size > 0; size /= 2) {
            while (write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
            }
        }
        const bool full = errno == ENOSPC;
        close(fd);
        return full;
    }

    // Unmounts it (lazily: a file left open does not keep it). Returns whether it was
    // mounted and now is not; errno says why not.
    bool Unmount() {
        if (!mounted_) {
            return false;
        }
        mounted_ = umount2(dir_.c_str(), MNT_DETACH) != 0;
        return !mounted_;
    }

private:
    static constexpr const char* kOptions = "size=64k,mode=0755";

    std::filesystem::path dir_;
    bool mounted_ = false;
    int error_ = 0;
};

}  // namespace kalvinty::test
