// The file rules on Win32. Windows (and Wine, for a Unix link) opens a symbolic link or a
// junction as the file it leads to, and the final path of that open file names the file to
// replace. A file with the read-only attribute is left alone. Text mode writes each '\n' as
// CR LF, as the C runtime's "wt" does; the bytes are written with WriteFile itself, so that a
// write in place is one call. The new file takes the old one's attributes; its security
// descriptor comes from its folder, as for any new file there.
//
// Every file call goes through store/win32_calls.h, so that the store's tests can end the
// process at any one of them. A write in place reserves no room first: Wine does not
// implement the call that would (FileAllocationInfo), so it could not be tested.
#include "store/safe_file.h"

#include <windows.h>
// After windows.h, whose types these use.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "store/win32_calls.h"

namespace kalvinty::files {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The attributes that a replacing file takes over; the others describe the storage.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// A save in place locks one byte far past any content: Windows' byte-range locks are
// mandatory, and a lock over the content would shut readers out while the save lasts.
constexpr DWORD kLockOffsetLow = 0xFFFFFFFE;
constexpr DWORD kLockOffsetHigh = 0x7FFFFFFF;

// How long a save in place waits for another one's lock on the file, and how often it looks.
constexpr std::chrono::milliseconds kLockWait{2000};
constexpr DWORD kLockRetryMilliseconds = 10;

// How old a temporary file must be before it counts as a killed save's, in the 100 ns units
// of a FILETIME: ten minutes, which no save takes.
constexpr std::uint64_t kStaleTicks = 10ull * 60 * 10'000'000;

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
    // Closes now. Returns whether the close reported no error.
    bool Close() { return handle_ == INVALID_HANDLE_VALUE || win32::CloseHandle(Release()) != 0; }

private:
    HANDLE handle_;
};

// The save's lock on an open file, released when the guard ends.
class SaveLock {
public:
    explicit SaveLock(HANDLE file) : file_(file) {}
    ~SaveLock() {
        if (locked_) {
            OVERLAPPED at = Where();
            win32::UnlockFileEx(file_, 0, 1, 0, &at);
        }
    }
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Takes the lock, waiting kLockWait for another save's to go. Returns false, with
    // ERROR_LOCK_VIOLATION as the last error, when it stays taken. A file system that keeps
    // no locks is written without.
    bool Take() {
        const auto deadline = std::chrono::steady_clock::now() + kLockWait;
        for (;;) {
            OVERLAPPED at = Where();
            if (win32::LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1,
                                  0, &at)) {
                locked_ = true;
                return true;
            }
            if (GetLastError() != ERROR_LOCK_VIOLATION) {
                return true;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                SetLastError(ERROR_LOCK_VIOLATION);
                return false;
            }
            Sleep(kLockRetryMilliseconds);
        }
    }

private:
    static OVERLAPPED Where() {
        OVERLAPPED at{};
        at.Offset = kLockOffsetLow;
        at.OffsetHigh = kLockOffsetHigh;
        return at;
    }

    HANDLE file_;
    bool locked_ = false;
};

// A temporary file's name, deleted when the guard ends unless the file was moved.
class PendingFile {
public:
    explicit PendingFile(std::wstring name) : name_(std::move(name)) {}
    ~PendingFile() {
        if (!moved_) {
            win32::DeleteFileW(name_.c_str());
        }
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Moves the file over target. Returns whether it moved; GetLastError says why not.
    bool MoveTo(const std::wstring& target) {
        moved_ = win32::MoveFileExW(name_.c_str(), target.c_str(),
                                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        return moved_;
    }

private:
    std::wstring name_;
    bool moved_ = false;
};

// A search of a folder's names, closed when the guard ends.
class Search {
public:
    explicit Search(const std::wstring& pattern)
        : search_(win32::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found_,
                                          FindExSearchNameMatch, nullptr, 0)) {}
    ~Search() {
        if (search_ != INVALID_HANDLE_VALUE) {
            win32::FindClose(search_);
        }
    }
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    // Returns the next name found, or null after the last.
    const WIN32_FIND_DATAW* Next() {
        if (search_ == INVALID_HANDLE_VALUE) {
            return nullptr;
        }
        if (first_) {
            first_ = false;
        } else if (!win32::FindNextFileW(search_, &found_)) {
            return nullptr;
        }
        return &found_;
    }

private:
    WIN32_FIND_DATAW found_{};
    HANDLE search_;
    bool first_ = true;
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
    const DWORD size = win32::GetFinalPathNameByHandleW(handle, nullptr, 0, FILE_NAME_NORMALIZED);
    if (size == 0) {
        return std::nullopt;
    }
    std::wstring path(size, L'\0');
    const DWORD length =
        win32::GetFinalPathNameByHandleW(handle, path.data(), size, FILE_NAME_NORMALIZED);
    if (length == 0 || length >= size) {
        return std::nullopt;
    }
    path.resize(length);
    return path;
}

// Returns the file that path names now, links resolved, or path itself when nothing opens
// there.
std::wstring FileNamed(const std::wstring& path) {
    const Handle existing(win32::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    const std::optional<std::wstring> resolved =
        existing ? FinalPath(existing.get()) : std::nullopt;
    return resolved.value_or(path);
}

// Returns bytes as they lie on the disk: in text mode each '\n' as CR LF.
std::string OnDisk(std::string_view bytes, Mode mode) {
    if (mode == Mode::Binary) {
        return std::string(bytes);
    }
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        if (c == '\n') {
            text += '\r';
        }
        text += c;
    }
    return text;
}

// Writes all of bytes at the file's position, in one call where the system takes them at
// once. Returns whether all were written.
bool WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        constexpr std::size_t kMaxCall = 1u << 30;
        DWORD written = 0;
        const DWORD size = static_cast<DWORD>(std::min(bytes.size(), kMaxCall));
        if (!win32::WriteFile(file, bytes.data(), size, &written, nullptr) || written == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

// Ends the open file after its first size bytes.
bool EndAt(HANDLE file, std::size_t size) {
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(size);
    return win32::SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && win32::SetEndOfFile(file);
}

// Returns the last error, or ERROR_WRITE_FAULT where a call failed without setting one.
DWORD LastError() {
    const DWORD error = GetLastError();
    return error != 0 ? error : ERROR_WRITE_FAULT;
}

// Creates a new file in folder under a fresh temporary name, retrying while the name is
// taken; CREATE_NEW never opens an existing file or a link. Returns the handle with its name
// in name; an invalid handle leaves the reason in GetLastError.
HANDLE CreateTemporary(const std::wstring& folder, DWORD attributes, std::string_view prefix,
                       std::wstring& name) {
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string narrow = TemporaryName(prefix);
        name = folder + L'\\' + std::wstring(narrow.begin(), narrow.end());
        const HANDLE handle = win32::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr,
                                                 CREATE_NEW, attributes, nullptr);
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
                      std::string_view bytes, const WriteRules& rules) {
    const Mode mode = rules.mode;
    const DWORD kept = old != nullptr ? old->dwFileAttributes & kKeptAttributes : 0;
    std::wstring name;
    Handle file(CreateTemporary(FolderOf(target), kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL,
                                rules.temporaryPrefix, name));
    if (!file) {
        const DWORD error = GetLastError();
        return {Failure(error), old != nullptr && error == ERROR_ACCESS_DENIED};
    }
    PendingFile temporary(name);
    if (!WriteAll(file.get(), OnDisk(bytes, mode)) || !win32::FlushFileBuffers(file.get()) ||
        !file.Close()) {
        return {Failure(LastError()), false};
    }
    if (!temporary.MoveTo(target)) {
        const DWORD error = GetLastError();
        return {Failure(error), old != nullptr && error == ERROR_NOT_SAME_DEVICE};
    }
    return {Written(), false};
}

// Rewrites the existing regular file at path in place, locked against other saves in place:
// one write over its old bytes, then the end of the file after the new ones, then a flush.
WriteResult WriteInPlace(const std::wstring& path, std::string_view bytes, WriteRules rules) {
    Handle file(win32::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return GetLastError() == ERROR_ACCESS_DENIED ? Protected() : Failure();
    }
    SaveLock lock(file.get());
    if (!lock.Take()) {
        return Failure();
    }
    // Looked at under the lock: the save before this one may have changed it.
    LARGE_INTEGER old{};
    if (!win32::GetFileSizeEx(file.get(), &old)) {
        return Failure();
    }
    const std::string content = OnDisk(bytes, rules.mode);
    const std::string written =
        InPlaceWrite(content, static_cast<std::uint64_t>(old.QuadPart), rules.inPlace);
    if (!WriteAll(file.get(), written) || !EndAt(file.get(), content.size()) ||
        !win32::FlushFileBuffers(file.get())) {
        return Failure(LastError());
    }
    return Written();
}

// Writes bytes into the device or the like at path as they come, neither created nor
// truncated first.
WriteResult WriteDirectly(const std::wstring& path, std::string_view bytes, Mode mode) {
    Handle file(win32::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return GetLastError() == ERROR_ACCESS_DENIED ? Protected() : Failure();
    }
    if (!WriteAll(file.get(), OnDisk(bytes, mode)) || !file.Close()) {
        return Failure(LastError());
    }
    return Written();
}

// Returns the SIDs that this process's new files are owned by: its user's, and the default
// owner of what it creates (the Administrators group for an elevated administrator).
std::vector<std::vector<BYTE>> OwnSids() {
    std::vector<std::vector<BYTE>> sids;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return sids;
    }
    for (const TOKEN_INFORMATION_CLASS kind : {TokenUser, TokenOwner}) {
        DWORD size = 0;
        GetTokenInformation(token, kind, nullptr, 0, &size);
        std::vector<BYTE> info(size);
        if (size == 0 || !GetTokenInformation(token, kind, info.data(), size, &size)) {
            continue;
        }
        const PSID sid = kind == TokenUser ? reinterpret_cast<TOKEN_USER*>(info.data())->User.Sid
                                           : reinterpret_cast<TOKEN_OWNER*>(info.data())->Owner;
        const BYTE* start = static_cast<const BYTE*>(sid);
        sids.emplace_back(start, start + GetLengthSid(sid));
    }
    ::CloseHandle(token);
    return sids;
}

// Returns whether the open file is owned by one of sids.
bool OwnedByOneOf(HANDLE file, const std::vector<std::vector<BYTE>>& sids) {
    DWORD size = 0;
    win32::GetKernelObjectSecurity(file, OWNER_SECURITY_INFORMATION, nullptr, 0, &size);
    std::vector<BYTE> descriptor(size);
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    if (size == 0 ||
        !win32::GetKernelObjectSecurity(file, OWNER_SECURITY_INFORMATION, descriptor.data(), size,
                                        &size) ||
        !GetSecurityDescriptorOwner(descriptor.data(), &owner, &defaulted) || owner == nullptr) {
        return false;
    }
    for (const std::vector<BYTE>& sid : sids) {
        if (EqualSid(owner, const_cast<BYTE*>(sid.data()))) {
            return true;
        }
    }
    return false;
}

// Returns a FILETIME as one number of 100 ns units.
std::uint64_t Ticks(const FILETIME& time) {
    return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

// Returns whether attributes and a last write describe a file that a killed save left: a
// plain file, last written over ten minutes before now. A link or a junction is deleted by
// its own name only, never what it leads to; it is no file of a save's and stays.
bool IsStaleFile(DWORD attributes, const FILETIME& written, const FILETIME& now) {
    constexpr DWORD kNoFile =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    return (attributes & kNoFile) == 0 && Ticks(written) + kStaleTicks < Ticks(now);
}

// Deletes the file at path when, opened, it is a stale file of one of sids whose final path
// is finalPath, through the handle that was looked at. Wine opens a Unix link as the file it
// leads to, whose final path then differs, and would delete that file by the link's name.
void RemoveIfOwnStaleFile(const std::wstring& path, const std::wstring& finalPath,
                          const FILETIME& now, const std::vector<std::vector<BYTE>>& sids) {
    const Handle file(win32::CreateFileW(path.c_str(), DELETE | READ_CONTROL | FILE_READ_ATTRIBUTES,
                                         kShareAll, nullptr, OPEN_EXISTING,
                                         FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || !win32::GetFileInformationByHandle(file.get(), &info) ||
        !IsStaleFile(info.dwFileAttributes, info.ftLastWriteTime, now)) {
        return;
    }
    const std::optional<std::wstring> named = FinalPath(file.get());
    if (!named ||
        CompareStringOrdinal(named->c_str(), -1, finalPath.c_str(), -1, TRUE) != CSTR_EQUAL ||
        !OwnedByOneOf(file.get(), sids)) {
        return;
    }
    FILE_DISPOSITION_INFO remove{TRUE};
    win32::SetFileInformationByHandle(file.get(), FileDispositionInfo, &remove, sizeof remove);
}

}  // namespace

std::FILE* OpenRegularFile(const std::string& path) {
    if (path.find('\0') != std::string::npos) {
        return nullptr;
    }
    Handle file(win32::CreateFileW(Widen(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file || win32::GetFileType(file.get()) != FILE_TYPE_DISK) {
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
           win32::GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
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
    Handle existing(win32::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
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

void RemoveStaleTemporaries(const std::string& path) {
    if (path.find('\0') != std::string::npos) {
        return;
    }
    const std::wstring folder = FolderOf(FileNamed(Widen(path)));
    // The folder's final path, which a temporary file's own extends by its name.
    const std::wstring where = FileNamed(folder);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    std::optional<std::vector<std::vector<BYTE>>> own;
    Search search(folder + L"\\.kalvinty-*.tmp");
    while (const WIN32_FIND_DATAW* found = search.Next()) {
        // The pattern also matches short names and other lengths: the name decides.
        const std::wstring_view wide(found->cFileName);
        std::string name;
        for (const wchar_t c : wide) {
            name += c < 0x80 ? static_cast<char>(c) : '?';
        }
        if (IsTemporaryName(name) &&
            IsStaleFile(found->dwFileAttributes, found->ftLastWriteTime, now)) {
            if (!own) {
                own = OwnSids();
            }
            RemoveIfOwnStaleFile(folder + L'\\' + std::wstring(wide),
                                 where + L'\\' + std::wstring(wide), now, *own);
        }
    }
}

WriteResult WriteFile(const std::string& path, std::string_view bytes, WriteRules rules) {
    // A NUL would silently cut the name short.
    if (path.find('\0') != std::string::npos) {
        return Failure(ERROR_INVALID_NAME);
    }
    const std::wstring wide = Widen(path);
    // Opened only to look at it; a directory opens too, to be told apart.
    Handle existing(win32::CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!existing) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND
                   ? ReplaceByMove(wide, nullptr, bytes, rules).result
                   : Failure(error);
    }
    if (win32::GetFileType(existing.get()) != FILE_TYPE_DISK) {
        existing.Close();
        return rules.otherKinds == OtherKinds::WriteDirectly
                   ? WriteDirectly(wide, bytes, rules.mode)
                   : WriteResult{WriteOutcome::NotRegular, {}};
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!win32::GetFileInformationByHandle(existing.get(), &info)) {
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
    Handle writable(win32::CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!writable) {
        return GetLastError() == ERROR_ACCESS_DENIED ? Protected() : Failure();
    }
    writable.Close();
    // A second name would keep the old content after a move.
    if (info.nNumberOfLinks == 1) {
        const Attempt attempt = ReplaceByMove(target, &info, bytes, rules);
        if (!attempt.routeClosed) {
            return attempt.result;
        }
    }
    return WriteInPlace(target, bytes, rules);
}

// Windows has no flush of a whole volume that a user may call, so each file is written at
// once, flushed and moved, as WriteFile writes it: no write is ever left pending.
PendingWrite::~PendingWrite() {
    if (!temporary.empty()) {
        win32::DeleteFileW(Widen(temporary).c_str());
    }
}

std::variant<PendingWrite, WriteResult> BeginWrite(const std::string& path,
                                                   std::string_view bytes, WriteRules rules) {
    return WriteFile(path, bytes, rules);
}

std::vector<WriteResult> FinishWrites(std::vector<PendingWrite>& writes) {
    // Only a write that BeginWrite left pending gets here, and it leaves none.
    std::vector<WriteResult> results(writes.size(), Failure(ERROR_INVALID_FUNCTION));
    writes.clear();
    return results;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    if (path.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    Handle file(win32::CreateFileW(Widen(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!file || !win32::GetFileInformationByHandle(file.get(), &info)) {
        return std::nullopt;
    }
    return FileIdentity{info.dwVolumeSerialNumber,
                        std::uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow};
}

ScratchFile OpenScratchFile() {
    // GetTempPathW's folder ends with a backslash.
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) {
        return {nullptr,
                {static_cast<int>(length == 0 ? GetLastError() : ERROR_BUFFER_OVERFLOW),
                 std::system_category()}};
    }
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string narrow = TemporaryName();
        const std::wstring name = folder + std::wstring(narrow.begin(), narrow.end());
        Handle file(win32::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (!file && GetLastError() == ERROR_FILE_EXISTS) {
            continue;
        }
        if (!file) {
            return {nullptr, {static_cast<int>(GetLastError()), std::system_category()}};
        }
        const int fd =
            _open_osfhandle(reinterpret_cast<std::intptr_t>(file.get()), _O_RDWR | _O_BINARY);
        if (fd == -1) {
            return {nullptr, {ERROR_TOO_MANY_OPEN_FILES, std::system_category()}};
        }
        file.Release();
        std::FILE* const stream = _fdopen(fd, "w+b");
        if (stream == nullptr) {
            _close(fd);
            return {nullptr, {ERROR_NOT_ENOUGH_MEMORY, std::system_category()}};
        }
        return {stream, {}};
    }
    return {nullptr, {ERROR_FILE_EXISTS, std::system_category()}};
}

}  // namespace kalvinty::files
