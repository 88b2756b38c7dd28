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
// Only this helper calls the operating system (POSIX or Win32, one source each); the rest
// of the store is standard C++.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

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

struct WriteRules {
    Mode mode = Mode::Binary;  // Text writes each '\n' as the platform's line end
    OtherKinds otherKinds = OtherKinds::LeaveAlone;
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

// Returns the absolute path of the file that WriteFile would write for path, its links
// followed (the file need not exist yet), so that two spellings of one file compare equal;
// path itself when its folder cannot be resolved.
std::string ResolvedPath(const std::string& path);

// Returns a short name for a new file, different in each call and each process with all but
// certain probability: a temporary file's name does not grow with the target's name.
std::string TemporaryName();

}  // namespace kalvinty::files
