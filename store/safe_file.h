// How Kalvinty reads and replaces its files: the birth-data file and kalvinty-chart's
// outputs follow the same rules, kept here once.
//
// A file is replaced through a new file in the same folder and a rename, so that a killed
// process or a full disk leaves either the old content or the new one. The rename is used
// only where it changes nothing but the content: the target is a regular file (or nothing),
// it has one name, its folder may be written, and the new file can take its mode, owner and
// group. Otherwise a writable file is rewritten in place, as a plain open for writing would
// do. A symbolic link is written through: its target is replaced in the target's folder and
// the link stays; a link in a folder that anyone may write is followed only when it belongs
// to the user or to the folder's owner, since anyone could have pointed it at another
// user's file. A file the user may not write is left alone. Files that are no regular files
// (a FIFO, a device) are only ever opened on request, and never replaced.
//
// The new file is created exclusively under a short random name, never through a link; it
// takes its mode and owner before any byte is written, and reaches the disk before the
// rename, as the folder does after it.
//
// A file rewritten in place is locked against other saves in place of it for the length of
// the save (a lock on the file itself, waited for about two seconds; no lock file), and is
// written in one write, then cut to its length and flushed. On Linux the room for its new
// content is reserved before any old byte is overwritten, so that a full disk leaves the old
// content; where the file system cannot reserve room, the write goes on without.
//
// Many files can be written together (BeginWrite, FinishWrites): each new file is written
// at once, and the new files reach the disk in one flush before they are renamed, with the
// same outcome after a crash as one file at a time. The new files of each program that saves
// carry a name pattern of their own (WriteRules::temporaryPrefix), so that one program never
// takes another's pending file for a stale one.
//
// Only this helper calls the operating system (POSIX or Win32, one source each); the rest
// of the store is standard C++.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

namespace kalvinty::files {

// Returns path opened for reading in text mode when it is a regular file, or null when it
// is missing, unreadable or of another kind. A FIFO or a device is never waited for or
// read. The caller closes the file.
std::FILE* OpenRegularFile(const std::string& path);

// Returns whether anything has the name path: a file of any kind, a folder, or a link, even
// one that leads nowhere. A file that cannot be read, or is held open by another program
// that shares it with nobody, is still there.
bool NameIsTaken(const std::string& path);

enum class Mode { Text, Binary };

// What to do when the path names a FIFO, a device or the like.
enum class OtherKinds {
    LeaveAlone,     // do not open it
    WriteDirectly,  // write the bytes into it, as a plain open for writing would
};

// What a file rewritten in place holds while the save is under way.
enum class InPlace {
    // The new bytes over the old ones: a save killed before the cut leaves the old content's
    // tail after them.
    Exact,
    // The new bytes followed by spaces up to the old content's length (at most a page), in
    // the same write: a save killed at any point leaves the old content, or the new one
    // followed by white space. For files whose reader skips trailing white space.
    PadWithSpaces,
};

// The start of the birth-data file's temporary files' names (TemporaryName).
inline constexpr std::string_view kTemporaryPrefix = ".kalvinty-";

struct WriteRules {
    Mode mode = Mode::Binary;  // Text writes each '\n' as the platform's line end
    OtherKinds otherKinds = OtherKinds::LeaveAlone;
    InPlace inPlace = InPlace::Exact;
    // How the new file's name starts; a constant of the program's, which outlives the write.
    std::string_view temporaryPrefix = kTemporaryPrefix;
};

enum class WriteOutcome {
    Written,
    WriteProtected,  // a file the user may not write: left as it was
    NotRegular,      // a FIFO, a device or the like, left alone as the rules asked
    Failed,          // error says why; the old content is kept unless written in place
};

struct WriteResult {
    WriteOutcome outcome = WriteOutcome::Failed;
    std::error_code error;
};

// What a failed write is told to the user as.
enum class FailureCause {
    NoSpace,       // the disk or the user's quota is full
    InUse,         // another program holds the file locked or keeps changing it
    NotPermitted,  // a read-only medium, or rights the user lacks
    WriteError,    // anything else
};

// Returns the cause of the error of a failed WriteResult.
FailureCause CauseOf(const std::error_code& error);

// Writes bytes as the whole content of the file that path names, by the rules above.
WriteResult WriteFile(const std::string& path, std::string_view bytes, WriteRules rules);

// What tells one file from another whatever its name: its device and its number there on
// POSIX, its volume's serial number and its index there on Win32. Every name of one file
// (its hard links, the links that lead to it, paths through other folders) gives the same.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t number = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// A file's new content written under a temporary name in its folder, not yet flushed nor
// renamed: what BeginWrite leaves for FinishWrites. Dropped unfinished, it removes its
// temporary file. The fields are the helper's.
struct PendingWrite {
    PendingWrite() = default;
    PendingWrite(PendingWrite&& other) noexcept;
    PendingWrite& operator=(PendingWrite&& other) noexcept;
    ~PendingWrite();

    std::string path;       // as the caller named it
    std::string target;     // the file that the rename replaces, its links followed
    std::string temporary;  // the new file; empty once it has been renamed or removed
    WriteRules rules;
    // The file that was there when the write began (none for a new one), by its identity,
    // its mode and its owner and group, and the device that the new file is on.
    std::optional<FileIdentity> replaced;
    std::uint32_t mode = 0;
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    std::uint64_t device = 0;
};

// Begins writing bytes as the whole content of the file that path names, by the rules of
// WriteFile: where the file is replaced through a rename, its new content is written into
// a new file and left pending; any other write (in place, directly, or none) is done now and
// its result returned. Safe to call from several threads at once for different files.
std::variant<PendingWrite, WriteResult> BeginWrite(const std::string& path,
                                                   std::string_view bytes, WriteRules rules);

// Finishes pending writes together: their new files reach the disk in one flush of each
// file system (a file at a time where the file system cannot tell which failed), each is
// renamed over its target, and each folder is then flushed once. A target that another
// program replaced or gave a second name meanwhile is written again by WriteFile's rules.
// Returns each write's result, in order; the pending writes are used up.
std::vector<WriteResult> FinishWrites(std::vector<PendingWrite>& writes);

// Returns what the one write of a file rewritten in place puts over its old content of
// oldSize bytes: bytes themselves, or for PadWithSpaces bytes and the spaces after them.
std::string InPlaceWrite(std::string_view bytes, std::uint64_t oldSize, InPlace inPlace);

// Removes the temporary files that saves killed before their rename left in the folder where
// WriteFile would create one for path: regular files of this user named as TemporaryName
// names them, last written more than ten minutes ago. Links, folders, other users' files and
// other names stay; so does anything that cannot be removed.
void RemoveStaleTemporaries(const std::string& path);

// Returns whether name (without its folder) is one that TemporaryName gives with the
// birth-data file's prefix.
bool IsTemporaryName(std::string_view name);

// Returns the absolute path of the file that WriteFile would write for path, its links
// followed (the file need not exist yet), so that two spellings of one file compare equal;
// path itself when its folder cannot be resolved.
std::string ResolvedPath(const std::string& path);

// Returns a short name for a new file, different in each call and each process with all but
// certain probability: a temporary file's name does not grow with the target's name. It is
// the prefix, eight lowercase hexadecimal digits and ".tmp".
std::string TemporaryName(std::string_view prefix = kTemporaryPrefix);

// Returns the identity of the file that path names, its links followed; nothing when there
// is no such file or it cannot be looked at.
std::optional<FileIdentity> IdentityOf(const std::string& path);

// A file of the process's own for data that does not fit in memory: empty, open for
// reading and writing in binary mode, reachable by no name, and gone once it is closed or
// the process ends. On POSIX it is made in $TMPDIR (/tmp when that is unset or empty) and
// its name removed at once; on Win32 in the user's temporary folder, shared with nobody and
// deleted on closing. The caller closes the file; when there is none, error says why.
struct ScratchFile {
    std::FILE* file = nullptr;
    std::error_code error;
};
ScratchFile OpenScratchFile();

}  // namespace kalvinty::files
