// The real Win32 file calls behind store/win32_calls.h, as the programs link them.
#include "store/win32_calls.h"

namespace kalvinty::files::win32 {

// Failure comes back as INVALID_HANDLE_VALUE, not null. No wrapper here runs anything between the
// system's call and its return, so the caller can still read GetLastError for the cause.
HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                   DWORD disposition, DWORD flags, HANDLE tmpl) {
    return ::CreateFileW(name, access, share, security, disposition, flags, tmpl);
}

BOOL CloseHandle(HANDLE handle) {
    // Without the leading :: this would call itself without end, since the wrapper's own name
    // hides the system's.
    return ::CloseHandle(handle);
}

// FILE_TYPE_UNKNOWN may be an answer or a failure; only GetLastError tells them apart.
DWORD GetFileType(HANDLE handle) {
    return ::GetFileType(handle);
}

BOOL GetFileInformationByHandle(HANDLE handle, LPBY_HANDLE_FILE_INFORMATION info) {
    return ::GetFileInformationByHandle(handle, info);
}

BOOL GetFileSizeEx(HANDLE handle, PLARGE_INTEGER size) {
    return ::GetFileSizeEx(handle, size);
}

// Returns a length, not a BOOL: 0 on failure, and more than size when the path did not fit.
DWORD GetFinalPathNameByHandleW(HANDLE handle, LPWSTR path, DWORD size, DWORD flags) {
    return ::GetFinalPathNameByHandleW(handle, path, size, flags);
}

DWORD GetFileAttributesW(LPCWSTR name) {
    return ::GetFileAttributesW(name);
}

BOOL GetKernelObjectSecurity(HANDLE handle, SECURITY_INFORMATION what,
                             PSECURITY_DESCRIPTOR descriptor, DWORD size, LPDWORD needed) {
    return ::GetKernelObjectSecurity(handle, what, descriptor, size, needed);
}

// The range's start comes from the offset in `at`, its length from the two halves: sizeLow 0 with
// sizeHigh 1 is 4 GiB.
BOOL LockFileEx(HANDLE handle, DWORD flags, DWORD reserved, DWORD sizeLow, DWORD sizeHigh,
                LPOVERLAPPED at) {
    return ::LockFileEx(handle, flags, reserved, sizeLow, sizeHigh, at);
}

// Must name the same range as the lock did; part of a locked range cannot be released.
BOOL UnlockFileEx(HANDLE handle, DWORD reserved, DWORD sizeLow, DWORD sizeHigh, LPOVERLAPPED at) {
    return ::UnlockFileEx(handle, reserved, sizeLow, sizeHigh, at);
}

BOOL WriteFile(HANDLE handle, LPCVOID bytes, DWORD size, LPDWORD written, LPOVERLAPPED at) {
    return ::WriteFile(handle, bytes, size, written, at);
}

BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER distance, PLARGE_INTEGER position,
                      DWORD method) {
    return ::SetFilePointerEx(handle, distance, position, method);
}

// Cuts or extends the file at the handle's current position, so SetFilePointerEx has to come
// first.
BOOL SetEndOfFile(HANDLE handle) {
    return ::SetEndOfFile(handle);
}

BOOL SetFileInformationByHandle(HANDLE handle, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID info,
                                DWORD size) {
    return ::SetFileInformationByHandle(handle, kind, info, size);
}

BOOL FlushFileBuffers(HANDLE handle) {
    return ::FlushFileBuffers(handle);
}

BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
    return ::MoveFileExW(from, to, flags);
}

BOOL DeleteFileW(LPCWSTR name) {
    return ::DeleteFileW(name);
}

HANDLE FindFirstFileExW(LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID data,
                        FINDEX_SEARCH_OPS search, LPVOID filter, DWORD flags) {
    return ::FindFirstFileExW(pattern, level, data, search, filter, flags);
}

// FALSE also marks the end of the listing, with ERROR_NO_MORE_FILES as the last error.
BOOL FindNextFileW(HANDLE search, LPWIN32_FIND_DATAW data) {
    return ::FindNextFileW(search, data);
}

// Search handles end here, not in CloseHandle.
BOOL FindClose(HANDLE search) {
    return ::FindClose(search);
}

}  // namespace kalvinty::files::win32
