// The file rules on POSIX. A file is judged by the descriptor that then writes it where
// there is one, so that a file swapped between a look and the open is not mistaken for the
// one looked at. POSIX's text mode is its binary mode: Mode changes nothing here. A write in
// place is locked with an open file description's lock, which only the save's own
// descriptor holds and which conflicts with the record locks of lockf and fcntl, and its
// room is reserved with fallocate: both are Linux's.
#include "store/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <ctime>
#include <optional>
#include <thread>
#include <utility>

namespace kalvinty::files {
namespace {

// Links followed in a row before the path counts as a loop, as the kernel counts them.
constexpr int kMaxLinks = 40;

// Looks at a file that keeps changing under a save (other programs saving it at the same
// time) before the save gives up.
constexpr int kLooks = 10;

// How long a save in place waits for another one's lock on the file, and how often it looks.
constexpr std::chrono::milliseconds kLockWait{2000};
constexpr std::chrono::milliseconds kLockRetry{10};

// How old a temporary file must be before it counts as a killed save's: no save takes as
// long.
constexpr std::time_t kStaleSeconds = 10 * 60;

// An open file descriptor, closed when the guard ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Returns the descriptor, which the caller now owns.
    int Release() { return std::exchange(fd_, -1); }
    // Closes now. Returns whether the close reported no error (a delayed write error, say).
    bool Close() { return ::close(Release()) == 0; }

private:
    int fd_;
};

WriteResult Written() {
    return {WriteOutcome::Written, {}};
}

// Returns a failure for errno's value at the call.
WriteResult Failure(int error = errno) {
    return {WriteOutcome::Failed, {error, std::generic_category()}};
}

// Returns whether error, from opening a file for writing, means that its permissions or its
// medium forbid writing it.
bool IsWriteProtection(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// Returns whether error, from creating the temporary file or renaming it, means that this
// user or this mount cannot take the rename route at all: a folder that may not be written,
// a sticky folder, a file mounted on its own. Such a file is then written in place.
bool ClosesRenameRoute(int error) {
    return IsWriteProtection(error) || error == EBUSY || error == EXDEV;
}

// Returns the folder of path: "." for a bare name, "/" for a file in the root.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Returns whether a and b describe the same file.
bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Writes all of bytes at the descriptor's position, or from offset at when one is given.
// Returns whether all were written.
bool WriteAll(int fd, std::string_view bytes, std::optional<off_t> at = std::nullopt) {
    while (!bytes.empty()) {
        const ssize_t written = at ? ::pwrite(fd, bytes.data(), bytes.size(), *at)
                                   : ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        if (at) {
            *at += written;
        }
    }
    return true;
}

// Flushes the file's content to the disk. Returns whether it reached it; a file system that
// has nothing to flush (EINVAL) counts as success.
bool FlushToDisk(int fd) {
    return ::fsync(fd) == 0 || errno == EINVAL;
}

// Returns the file that path finally names, following symbolic links in its last part; the
// file need not exist. Returns nothing, errno set, after kMaxLinks links, and for a link in a
// folder that anyone may write which belongs neither to this user nor to the folder's owner:
// anyone could have pointed such a link at another user's file, so it is not followed, as
// the kernel does not follow such links in sticky folders.
std::optional<std::string> FollowLinks(std::string path) {
    for (int link = 0; link < kMaxLinks; ++link) {
        struct stat seen {};
        if (::lstat(path.c_str(), &seen) != 0 || !S_ISLNK(seen.st_mode)) {
            return path;
        }
        const std::string folder = FolderOf(path);
        struct stat where {};
        if (::stat(folder.c_str(), &where) != 0) {
            return std::nullopt;
        }
        if ((where.st_mode & S_IWOTH) != 0 && seen.st_uid != ::geteuid() &&
            seen.st_uid != where.st_uid) {
            errno = EACCES;
            return std::nullopt;
        }
        char target[PATH_MAX];
        const ssize_t size = ::readlink(path.c_str(), target, sizeof target);
        if (size < 0) {
            return std::nullopt;
        }
        if (static_cast<std::size_t>(size) == sizeof target) {
            errno = ENAMETOOLONG;
            return std::nullopt;
        }
        const std::string_view next(target, static_cast<std::size_t>(size));
        path = next.starts_with('/') ? std::string(next) : folder + '/' + std::string(next);
    }
    errno = ELOOP;
    return std::nullopt;
}

// Creates a new file in folder under a fresh temporary name that starts with prefix,
// retrying while the name is taken. Never opens an existing file nor follows a link that
// someone planted under the name. Returns its descriptor with its name in name, or -1 with
// errno set and name empty.
int CreateTemporary(const std::string& folder, mode_t mode, std::string_view prefix,
                    std::string& name) {
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        name = folder + '/' + TemporaryName(prefix);
        const int fd = ::open(
            name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
        if (fd >= 0) {
            return fd;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    const int error = errno;
    name.clear();
    errno = error;
    return -1;
}

// Renames the pending write's new file over its target. Returns whether it was renamed;
// errno says why not.
bool RenameOver(PendingWrite& write) {
    if (::rename(write.temporary.c_str(), write.target.c_str()) != 0) {
        return false;
    }
    write.temporary.clear();
    return true;
}

// Flushes a folder, so that a rename in it is on the disk; a folder that cannot be flushed
// still holds the new file.
void FlushFolder(const std::string& folder) {
    const Descriptor where(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (where) {
        ::fsync(where.get());
    }
}

struct Attempt {
    WriteResult result;
    bool routeClosed = false;  // the rename route needs what this user lacks: write in place
};

// Replaces target by a new file in its folder that takes old's mode, owner and group (a new
// file, when old is null, gets the mode that the user's umask gives). With later, the new
// file is written but neither flushed nor renamed: it is left there for FinishWrites.
Attempt ReplaceByRename(const std::string& path, const std::string& target,
                        const struct stat* old, std::string_view bytes, const WriteRules& rules,
                        PendingWrite* later) {
    PendingWrite write;
    write.path = path;
    write.target = target;
    write.rules = rules;
    const std::string folder = FolderOf(target);
    // Only this user may open the file until it has its final mode.
    Descriptor file(
        CreateTemporary(folder, old != nullptr ? 0600 : 0666, rules.temporaryPrefix, write.temporary));
    if (!file) {
        return {Failure(), old != nullptr && ClosesRenameRoute(errno)};
    }
    if (old != nullptr || later != nullptr) {
        struct stat made {};
        if (::fstat(file.get(), &made) != 0) {
            return {Failure(), false};
        }
        write.device = static_cast<std::uint64_t>(made.st_dev);
        if (old != nullptr) {
            // The owner first: a change of owner clears set-id bits that the mode then
            // restores.
            const bool sameOwner = made.st_uid == old->st_uid && made.st_gid == old->st_gid;
            if ((!sameOwner && ::fchown(file.get(), old->st_uid, old->st_gid) != 0) ||
                ::fchmod(file.get(), old->st_mode & 07777) != 0) {
                return {Failure(), true};
            }
            write.replaced = FileIdentity{static_cast<std::uint64_t>(old->st_dev),
                                          static_cast<std::uint64_t>(old->st_ino)};
            write.mode = static_cast<std::uint32_t>(old->st_mode & 07777);
            write.owner = static_cast<std::uint32_t>(old->st_uid);
            write.group = static_cast<std::uint32_t>(old->st_gid);
        }
    }
    if (!WriteAll(file.get(), bytes) || (later == nullptr && !FlushToDisk(file.get())) ||
        !file.Close()) {
        return {Failure(), false};
    }
    if (later != nullptr) {
        *later = std::move(write);
        return {Written(), false};
    }
    if (!RenameOver(write)) {
        return {Failure(), old != nullptr && ClosesRenameRoute(errno)};
    }
    FlushFolder(folder);
    return {Written(), false};
}

// Locks the whole open file for writing until its descriptor closes, waiting kLockWait for
// another save's lock to go. Returns false, errno EAGAIN, when it stays taken. A file system
// that keeps no locks is written without.
bool LockForSave(int fd) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        if (errno == EINTR) {
            continue;
        }
        if (errno != EAGAIN && errno != EACCES) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            errno = EAGAIN;
            return false;
        }
        std::this_thread::sleep_for(kLockRetry);
    }
    return true;
}

// Reserves the disk's room for the first size bytes of the open file, its size unchanged.
// Returns false, errno set, when the disk cannot give it; a file system that cannot reserve
// counts as success, the write then finding out for itself.
bool ReserveRoom(int fd, std::size_t size) {
    if (size == 0) {
        return true;
    }
    int result = 0;
    do {
        result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
    } while (result != 0 && errno == EINTR);
    return result == 0 || errno == EOPNOTSUPP;
}

// Rewrites the open regular file with bytes, locked against other saves in place. Its old
// bytes are overwritten where they lie in one write and the rest is cut off, so it never
// needs more room than the longer of the two contents; that room is reserved first, so that
// a full disk leaves the old content as it was.
WriteResult WriteInPlace(Descriptor& file, std::string_view bytes, InPlace inPlace) {
    if (!LockForSave(file.get())) {
        return Failure();
    }
    // Looked at under the lock: the save before this one may have changed it.
    struct stat old {};
    if (::fstat(file.get(), &old) != 0) {
        return Failure();
    }
    const std::string written =
        InPlaceWrite(bytes, static_cast<std::uint64_t>(old.st_size), inPlace);
    if (!ReserveRoom(file.get(), written.size()) || !WriteAll(file.get(), written, 0) ||
        ::ftruncate(file.get(), static_cast<off_t>(bytes.size())) != 0 ||
        !FlushToDisk(file.get()) || !file.Close()) {
        return Failure();
    }
    return Written();
}

// Writes bytes into a FIFO, a device or the like, opened as the shell's ">" opens it (so a
// FIFO waits for its reader), but neither created nor truncated.
WriteResult WriteDirectly(const std::string& path, std::string_view bytes) {
    Descriptor file(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (!file) {
        return IsWriteProtection(errno) ? WriteResult{WriteOutcome::WriteProtected, {}} : Failure();
    }
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0) {
        return Failure();
    }
    // A regular file put there since the look would keep its old tail: not written.
    if (S_ISREG(opened.st_mode) || S_ISDIR(opened.st_mode)) {
        return Failure(EAGAIN);
    }
    if (!WriteAll(file.get(), bytes) || !file.Close()) {
        return Failure();
    }
    return Written();
}

// Writes bytes to path as the file there is now; with later, a write through a rename is
// left pending there. Returns nothing when the file changed between the look and the open,
// as when another program's save replaced it meanwhile.
std::optional<WriteResult> WriteAsSeen(const std::string& path, std::string_view bytes,
                                       const WriteRules& rules, PendingWrite* later) {
    // Checked for every kind of file, since the link decides which file that is.
    const std::optional<std::string> target = FollowLinks(path);
    if (!target) {
        return Failure();
    }
    struct stat seen {};
    if (::stat(path.c_str(), &seen) != 0) {
        // Nothing there, or a link to nothing: the file is made where the link leads.
        return errno == ENOENT ? ReplaceByRename(path, *target, nullptr, bytes, rules, later).result
                               : Failure();
    }
    if (S_ISDIR(seen.st_mode)) {
        return Failure(EISDIR);
    }
    if (!S_ISREG(seen.st_mode)) {
        // By the path as given: /proc/self/fd/N leads to a pipe that has no name to follow.
        return rules.otherKinds == OtherKinds::WriteDirectly
                   ? WriteDirectly(path, bytes)
                   : WriteResult{WriteOutcome::NotRegular, {}};
    }
    Descriptor file(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file) {
        return IsWriteProtection(errno) ? WriteResult{WriteOutcome::WriteProtected, {}} : Failure();
    }
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0) {
        return Failure();
    }
    struct stat named {};
    const bool hasName = ::stat(target->c_str(), &named) == 0;
    if (!SameFile(opened, seen) || (hasName && !SameFile(named, opened))) {
        return std::nullopt;
    }
    // A second name would keep the old content after a rename; a file without a name (a
    // deleted file behind /proc/self/fd/N) has nothing to rename over.
    if (opened.st_nlink == 1 && hasName) {
        const Attempt attempt = ReplaceByRename(path, *target, &opened, bytes, rules, later);
        if (!attempt.routeClosed) {
            return attempt.result;
        }
    }
    return WriteInPlace(file, bytes, rules.inPlace);
}

// Returns whether the pending write's target is still the file that was there when the
// write began, as a rename over it needs: the same regular file with one name and the same
// mode, owner and group, or still nothing.
bool StillAsSeen(const PendingWrite& write) {
    struct stat now {};
    if (::lstat(write.target.c_str(), &now) != 0) {
        return errno == ENOENT && !write.replaced;
    }
    return write.replaced && S_ISREG(now.st_mode) && now.st_nlink == 1 &&
           static_cast<std::uint64_t>(now.st_dev) == write.replaced->device &&
           static_cast<std::uint64_t>(now.st_ino) == write.replaced->number &&
           static_cast<std::uint32_t>(now.st_mode & 07777) == write.mode &&
           static_cast<std::uint32_t>(now.st_uid) == write.owner &&
           static_cast<std::uint32_t>(now.st_gid) == write.group;
}

// Returns the bytes of the pending write's new file, read back; nothing, errno set, when it
// cannot be read.
std::optional<std::string> ReadBack(const PendingWrite& write) {
    const Descriptor file(::open(write.temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!file) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

// Writes the pending write's content again, by WriteFile's rules from the start, and removes
// its new file: its target is no longer what the new file was made for.
WriteResult WriteAgain(PendingWrite& write) {
    const std::optional<std::string> bytes = ReadBack(write);
    if (!bytes) {
        return Failure();
    }
    ::unlink(write.temporary.c_str());
    write.temporary.clear();
    return WriteFile(write.path, *bytes, write.rules);
}

// Brings the pending writes' new files to the disk: one syncfs for each file system they lie
// on, or where it fails (an error of any file there, or no syncfs) one fsync of each new
// file there, which tells which one failed. A file that did not reach the disk gets its
// failure in results and loses its new file.
void FlushNewFiles(std::vector<PendingWrite>& writes, std::vector<WriteResult>& results) {
    std::vector<std::uint64_t> devices;
    for (const PendingWrite& write : writes) {
        if (std::find(devices.begin(), devices.end(), write.device) == devices.end()) {
            devices.push_back(write.device);
        }
    }
    for (const std::uint64_t device : devices) {
        const auto first = std::find_if(writes.begin(), writes.end(),
                                        [device](const auto& w) { return w.device == device; });
        const Descriptor where(
            ::open(FolderOf(first->temporary).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (where && ::syncfs(where.get()) == 0) {
            continue;
        }
        for (std::size_t i = 0; i < writes.size(); ++i) {
            if (writes[i].device != device) {
                continue;
            }
            const Descriptor file(
                ::open(writes[i].temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
            if (!file || !FlushToDisk(file.get())) {
                results[i] = Failure();
                ::unlink(writes[i].temporary.c_str());
                writes[i].temporary.clear();
            }
        }
    }
}

// A folder's listing, closed when the guard ends.
class Listing {
public:
    explicit Listing(const std::string& folder) : listing_(::opendir(folder.c_str())) {}
    ~Listing() {
        if (listing_ != nullptr) {
            ::closedir(listing_);
        }
    }
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;

    explicit operator bool() const { return listing_ != nullptr; }
    // The folder's descriptor, for calls on its entries by name.
    int fd() const { return ::dirfd(listing_); }
    // Returns the next entry's name, or null after the last.
    const char* Next() {
        const dirent* entry = ::readdir(listing_);
        return entry != nullptr ? entry->d_name : nullptr;
    }

private:
    DIR* listing_;
};

}  // namespace

std::FILE* OpenRegularFile(const std::string& path) {
    if (path.find('\0') != std::string::npos) {
        return nullptr;
    }
    // A device is not even opened (opening some has effects); a FIFO put in the file's place
    // since the look would make a plain open wait for a writer, so the open does not block
    // and the descriptor is looked at again.
    struct stat seen {};
    if (::stat(path.c_str(), &seen) != 0 || !S_ISREG(seen.st_mode)) {
        return nullptr;
    }
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (!file || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
        return nullptr;
    }
    std::FILE* stream = ::fdopen(file.get(), "r");
    if (stream != nullptr) {
        file.Release();
    }
    return stream;
}

bool NameIsTaken(const std::string& path) {
    struct stat seen {};
    return path.find('\0') == std::string::npos && ::lstat(path.c_str(), &seen) == 0;
}

FailureCause CauseOf(const std::error_code& error) {
    if (error.category() != std::generic_category()) {
        return FailureCause::WriteError;
    }
    switch (error.value()) {
        case ENOSPC:
        case EDQUOT:
            return FailureCause::NoSpace;
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        case EWOULDBLOCK:
#endif
        case EBUSY:
        case ETXTBSY:
            return FailureCause::InUse;
        case EACCES:
        case EPERM:
        case EROFS:
            return FailureCause::NotPermitted;
        default:
            return FailureCause::WriteError;
    }
}

std::string ResolvedPath(const std::string& path) {
    const std::string target = FollowLinks(path).value_or(path);
    char folder[PATH_MAX];
    if (::realpath(FolderOf(target).c_str(), folder) == nullptr) {
        return target;
    }
    const std::string_view where(folder);
    const std::string name = target.substr(target.find_last_of('/') + 1);
    return std::string(where) + (where.ends_with('/') ? "" : "/") + name;
}

void RemoveStaleTemporaries(const std::string& path) {
    if (path.find('\0') != std::string::npos) {
        return;
    }
    Listing listing(FolderOf(FollowLinks(path).value_or(path)));
    if (!listing) {
        return;
    }
    const std::time_t staleBefore = std::time(nullptr) - kStaleSeconds;
    while (const char* name = listing.Next()) {
        // Looked at by name in the folder, a link never followed; the unlink removes a name,
        // never what a link leads to.
        struct stat seen {};
        if (IsTemporaryName(name) &&
            ::fstatat(listing.fd(), name, &seen, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(seen.st_mode) && seen.st_uid == ::geteuid() && seen.st_mtime < staleBefore) {
            ::unlinkat(listing.fd(), name, 0);
        }
    }
}

WriteResult WriteFile(const std::string& path, std::string_view bytes, WriteRules rules) {
    // A NUL would silently cut the name short.
    if (path.find('\0') != std::string::npos) {
        return Failure(EINVAL);
    }
    for (int look = 0; look < kLooks; ++look) {
        if (std::optional<WriteResult> result = WriteAsSeen(path, bytes, rules, nullptr)) {
            return *result;
        }
    }
    return Failure(EAGAIN);
}

PendingWrite::~PendingWrite() {
    if (!temporary.empty()) {
        ::unlink(temporary.c_str());
    }
}

std::variant<PendingWrite, WriteResult> BeginWrite(const std::string& path,
                                                   std::string_view bytes, WriteRules rules) {
    if (path.find('\0') != std::string::npos) {
        return Failure(EINVAL);
    }
    for (int look = 0; look < kLooks; ++look) {
        PendingWrite later;
        if (std::optional<WriteResult> result = WriteAsSeen(path, bytes, rules, &later)) {
            if (!later.temporary.empty()) {
                return later;
            }
            return *result;
        }
    }
    return Failure(EAGAIN);
}

std::vector<WriteResult> FinishWrites(std::vector<PendingWrite>& writes) {
    std::vector<WriteResult> results(writes.size(), Written());
    FlushNewFiles(writes, results);
    std::vector<std::string> folders;
    for (std::size_t i = 0; i < writes.size(); ++i) {
        PendingWrite& write = writes[i];
        if (write.temporary.empty()) {
            continue;
        }
        if (!StillAsSeen(write)) {
            results[i] = WriteAgain(write);
            continue;
        }
        if (!RenameOver(write)) {
            const int error = errno;
            results[i] = write.replaced && ClosesRenameRoute(error) ? WriteAgain(write)
                                                                     : Failure(error);
            continue;
        }
        std::string folder = FolderOf(write.target);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(std::move(folder));
        }
    }
    for (const std::string& folder : folders) {
        FlushFolder(folder);
    }
    writes.clear();
    return results;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    struct stat seen {};
    if (path.find('\0') != std::string::npos || ::stat(path.c_str(), &seen) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(seen.st_dev),
                        static_cast<std::uint64_t>(seen.st_ino)};
}

ScratchFile OpenScratchFile() {
    const char* const variable = ::getenv("TMPDIR");
    const std::string folder = variable != nullptr && *variable != '\0' ? variable : "/tmp";
    // Made under a fresh name, never through a link planted there, and unnamed at once, so
    // that no other program can open it; every POSIX system and file system can do this.
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string name = folder + '/' + TemporaryName();
        Descriptor file(::open(
            name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600));
        if (!file && errno == EEXIST) {
            continue;
        }
        if (!file || ::unlink(name.c_str()) != 0) {
            return {nullptr, {errno, std::generic_category()}};
        }
        std::FILE* const stream = ::fdopen(file.get(), "w+b");
        if (stream == nullptr) {
            return {nullptr, {errno, std::generic_category()}};
        }
        file.Release();
        return {stream, {}};
    }
    return {nullptr, {EEXIST, std::generic_category()}};
}

}  // namespace kalvinty::files
