// The file rules on Win32. Windows (and Wine, for a Unix link) opens a symbolic link or a
// junction as the file it leads to, and the final path of that open file names the file to
// replace. A file with the read-only attribute is left alone. Text mode is the C runtime's
// own, through a descriptor on the Win32 handle. The new file takes the old one's
// attributes; its security descriptor comes from its folder, as for any new file there.
#include "store/safe_file.h"

#include <windows.h>
// After windows.h, whose types these use.
#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <optional>
#include <utility>

namespace kalvinty::files {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The attributes that a replacing file takes over; the others describe the storage.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// An open Win32 file handle, closed when the guard ends.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Returns the handle, which the caller now owns.
    HANDLE Release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
    void Close() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(Release());
        }
    }

private:
    HANDLE handle_;
};

// A temporary file's name, deleted when the guard ends unless the file was moved.
class PendingFile {
public:
    explicit PendingFile(std::wstring name) : name_(std::move(name)) {}
    ~PendingFile() {
        if (!moved_) {
            DeleteFileW(name_.c_str());
        }
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Moves the file over target. Returns whether it moved; GetLastError says why not.
    bool MoveTo(const std::wstring& target) {
        moved_ = MoveFileExW(name_.c_str(), target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        return moved_;
    }

private:
    std::wstring name_;
    bool moved_ = false;
};

WriteResult Written() {
    return {WriteOutcome::Written, {}};
}

WriteResult Protected() {
    return {WriteOutcome::WriteProtected, {}};
}

// Returns a failure for the thread's last error at the call.
WriteResult Failure(DWORD error = GetLastError()) {
    return {WriteOutcome::Failed, {static_cast<int>(error), std::system_category()}};
}

// Returns text as UTF-16. A narrow path is in the ANSI code page, as fopen reads it.
std::wstring Widen(const std::string& text) {
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), size);
    return wide;
}

// Returns the folder of path: "." for a bare name.
std::wstring FolderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

// Returns the full path of the file open in handle, links resolved, or nothing.
std::optional<std::wstring> FinalPath(HANDLE handle) {
    const DWORD size = GetFinalPathNameByHandleW(handle, nullptr, 0, FILE_NAME_NORMALIZED);
    if (size == 0) {
        return std::nullopt;
    }
    std::wstring path(size, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(handle, path.data(), size, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= size) {
        return std::nullopt;
    }
    path.resize(length);
    return path;
}

// Writes bytes at the position of the open file through the C runtime, in text or binary
// mode as "wt" and "wb" write; then, when asked, ends the file there and flushes it to the
// disk. Returns 0 when all of it succeeded, else the error. The handle is closed either way.
DWORD WriteAndClose(Handle& file, std::string_view bytes, Mode mode, bool toDisk) {
    const bool text = mode == Mode::Text;
    const int fd =
        _open_osfhandle(reinterpret_cast<std::intptr_t>(file.get()), text ? _O_TEXT : _O_BINARY);
    if (fd == -1) {
        return ERROR_TOO_MANY_OPEN_FILES;
    }
    const HANDLE handle = file.Release();
    std::FILE* stream = _fdopen(fd, text ? "wt" : "wb");
    if (stream == nullptr) {
        _close(fd);
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    DWORD error = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() ||
        std::fflush(stream) != 0 ||
        (toDisk && (!SetEndOfFile(handle) || !FlushFileBuffers(handle)))) {
        error = GetLastError() != 0 ? GetLastError() : ERROR_WRITE_FAULT;
    }
    if (std::fclose(stream) != 0 && error == 0) {
        error = ERROR_WRITE_FAULT;
    }
    return error;
}

// Creates a new file in folder under a fresh temporary name, retrying while the name is
// taken; CREATE_NEW never opens an existing file or a link. Returns the handle with its name
// in name; an invalid handle leaves the reason in GetLastError.
HANDLE CreateTemporary(const std::wstring& folder, DWORD attributes, std::wstring& name) {
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string narrow = TemporaryName();
        name = folder + L'\\' + std::wstring(narrow.begin(), narrow.end());
        const HANDLE handle =
            CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
        if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            return handle;
        }
    }
    return INVALID_HANDLE_VALUE;
}

struct Attempt {
    WriteResult result;
    bool routeClosed = false;  // the move needs what this user lacks: write in place
};

// Replaces target by a new file in its folder that takes old's attributes (the folder's
// defaults when old is null). A failed move is not retried in place: on Windows it is most
// often another program holding the file open, which the next save may not meet.
Attempt ReplaceByMove(const std::wstring& target, const BY_HANDLE_FILE_INFORMATION* old,
                      std::string_view bytes, Mode mode) {
    const DWORD kept = old != nullptr ? old->dwFileAttributes & kKeptAttributes : 0;
    std::wstring name;
    Handle file(CreateTemporary(FolderOf(target), kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL, name));
    if (!file) {
        const DWORD error = GetLastError();
        return {Failure(error), old != nullptr && error == ERROR_ACCESS_DENIED};
    }
    PendingFile temporary(name);
    if (const DWORD error = WriteAndClose(file, bytes, mode, true)) {
        return {Failure(error), false};
    }
    if (!temporary.MoveTo(target)) {
        const DWORD error = GetLastError();
        return {Failure(error), old != nullptr && error == ERROR_NOT_SAME_DEVICE};
    }
    return {Written(), false};
}

enum class Into { RegularFile, Device };

// Writes bytes into the existing file at path, neither created nor truncated first: a
// regular file is then ended after them and flushed to the disk; a device or the like takes
// them as they come.
WriteResult WriteInPlace(const std::wstring& path, std::string_view bytes, Mode mode, Into into) {
    Handle file(CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return GetLastError() == ERROR_ACCESS_DENIED ? Protected() : Failure();
    }
    if (const DWORD error = WriteAndClose(file, bytes, mode, into == Into::RegularFile)) {
        return Failure(error);
    }
    return Written();
}

}  // namespace

std::FILE* OpenRegularFile(const std::string& path) {
    if (path.find('\0') != std::string::npos) {
        return nullptr;
    }
    Handle file(CreateFileW(Widen(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file || GetFileType(file.get()) != FILE_TYPE_DISK) {
        return nullptr;
    }
    const int fd =
        _open_osfhandle(reinterpret_cast<std::intptr_t>(file.get()), _O_RDONLY | _O_TEXT);
    if (fd == -1) {
        return nullptr;
    }
    file.Release();
    std::FILE* stream = _fdopen(fd, "rt");
    if (stream == nullptr) {
        _close(fd);
    }
    return stream;
}

bool NameIsTaken(const std::string& path) {
    return path.find('\0') == std::string::npos &&
           GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

FailureCause CauseOf(const std::error_code& error) {
    if (error.category() != std::system_category()) {
        return FailureCause::WriteError;
    }
    switch (static_cast<DWORD>(error.value())) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return FailureCause::NoSpace;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE:
            return FailureCause::InUse;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
            return FailureCause::NotPermitted;
        default:
            return FailureCause::WriteError;
    }
}

std::string ResolvedPath(const std::string& path) {
    std::wstring wide = Widen(path);
    Handle existing(CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (const auto resolved = existing ? FinalPath(existing.get()) : std::nullopt) {
        wide = *resolved;
    } else if (const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr)) {
        std::wstring full(size, L'\0');
        full.resize(GetFullPathNameW(wide.c_str(), size, full.data(), nullptr));
        wide = full;
    }
    const int length = static_cast<int>(wide.size());
    const int size =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), length, narrow.data(), size, nullptr, nullptr);
    return narrow;
}

WriteResult WriteFile(const std::string& path, std::string_view bytes, WriteRules rules) {
    // A NUL would silently cut the name short.
    if (path.find('\0') != std::string::npos) {
        return Failure(ERROR_INVALID_NAME);
    }
    const std::wstring wide = Widen(path);
    // Opened only to look at it; a directory opens too, to be told apart.
    Handle existing(CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!existing) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND
                   ? ReplaceByMove(wide, nullptr, bytes, rules.mode).result
                   : Failure(error);
    }
    if (GetFileType(existing.get()) != FILE_TYPE_DISK) {
        existing.Close();
        return rules.otherKinds == OtherKinds::WriteDirectly
                   ? WriteInPlace(wide, bytes, rules.mode, Into::Device)
                   : WriteResult{WriteOutcome::NotRegular, {}};
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(existing.get(), &info)) {
        return Failure();
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return Failure(ERROR_DIRECTORY);
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return Protected();
    }
    const std::wstring target = FinalPath(existing.get()).value_or(wide);
    existing.Close();
    // A file that this user may not write is not replaced either.
    Handle writable(CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!writable) {
        return GetLastError() == ERROR_ACCESS_DENIED ? Protected() : Failure();
    }
    writable.Close();
    // A second name would keep the old content after a move.
    if (info.nNumberOfLinks == 1) {
        const Attempt attempt = ReplaceByMove(target, &info, bytes, rules.mode);
        if (!attempt.routeClosed) {
            return attempt.result;
        }
    }
    return WriteInPlace(target, bytes, rules.mode, Into::RegularFile);
}

}  // namespace kalvinty::files
