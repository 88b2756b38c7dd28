// The file calls of store/win32_calls.h for the store's tests: each counts itself and ends
// the process on entering the call that EndAtCall names, with nothing flushed or closed, as
// a kill ends it; otherwise it is the system's call.
#include "store/tests/ending_calls.h"

#include "store/win32_calls.h"

namespace kalvinty {
namespace {

// Raised on entry to each wrapper below, before the system is asked, so a call that then fails
// counts as well.
long calls = 0;
// Zero matches no call: Count raises calls before it compares, so the first value compared is 1.
long endAt = 0;

void Count() {
    // After EndAtCall(3), two calls reach the system and take effect; the third finds calls at 3
    // and the process ends before that call does anything.
    if (++calls == endAt) {
        // An ordinary exit would run static destructors and flush stdio buffers, work that a
        // killed process never gets to do.
        TerminateProcess(GetCurrentProcess(), test::kEndedAtCall);
    }
}

}  // namespace

void test::EndAtCall(long call) {
    // Starting again from zero keeps file calls made while a test prepares its files from shifting
    // the numbers.
    calls = 0;
    endAt = call;
}

// A run under EndAtCall(0) gives the total n here; the calls 1 to n are then the points at which
// the same work can be ended.
long test::CallsMade() {
    return calls;
}

namespace files::win32 {

HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                   DWORD disposition, DWORD flags, HANDLE tmpl) {
    Count();
    // The leading :: is needed here and in each wrapper: without it the name would find this
    // function itself and recurse without end.
    return ::CreateFileW(name, access, share, security, disposition, flags, tmpl);
}

BOOL CloseHandle(HANDLE handle) {
    Count();
    return ::CloseHandle(handle);
}

DWORD GetFileType(HANDLE handle) {
    Count();
    // Nothing runs between the system's call and the return, so GetLastError still tells the
    // caller about that call.
    return ::GetFileType(handle);
}

BOOL GetFileInformationByHandle(HANDLE handle, LPBY_HANDLE_FILE_INFORMATION info) {
    Count();
    return ::GetFileInformationByHandle(handle, info);
}

BOOL GetFileSizeEx(HANDLE handle, PLARGE_INTEGER size) {
    Count();
    return ::GetFileSizeEx(handle, size);
}

DWORD GetFinalPathNameByHandleW(HANDLE handle, LPWSTR path, DWORD size, DWORD flags) {
    Count();
    return ::GetFinalPathNameByHandleW(handle, path, size, flags);
}

DWORD GetFileAttributesW(LPCWSTR name) {
    Count();
    return ::GetFileAttributesW(name);
}

BOOL GetKernelObjectSecurity(HANDLE handle, SECURITY_INFORMATION what,
                             PSECURITY_DESCRIPTOR descriptor, DWORD size, LPDWORD needed) {
    Count();
    return ::GetKernelObjectSecurity(handle, what, descriptor, size, needed);
}

BOOL LockFileEx(HANDLE handle, DWORD flags, DWORD reserved, DWORD sizeLow, DWORD sizeHigh,
                LPOVERLAPPED at) {
    Count();
    return ::LockFileEx(handle, flags, reserved, sizeLow, sizeHigh, at);
}

BOOL UnlockFileEx(HANDLE handle, DWORD reserved, DWORD sizeLow, DWORD sizeHigh, LPOVERLAPPED at) {
    Count();
    return ::UnlockFileEx(handle, reserved, sizeLow, sizeHigh, at);
}

BOOL WriteFile(HANDLE handle, LPCVOID bytes, DWORD size, LPDWORD written, LPOVERLAPPED at) {
    Count();
    // Ending at this call leaves none of its bytes written; an end partway through a write is not
    // produced.
    return ::WriteFile(handle, bytes, size, written, at);
}

BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER distance, PLARGE_INTEGER position,
                      DWORD method) {
    Count();
    return ::SetFilePointerEx(handle, distance, position, method);
}

BOOL SetEndOfFile(HANDLE handle) {
    Count();
    return ::SetEndOfFile(handle);
}

BOOL SetFileInformationByHandle(HANDLE handle, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID info,
                                DWORD size) {
    Count();
    return ::SetFileInformationByHandle(handle, kind, info, size);
}

BOOL FlushFileBuffers(HANDLE handle) {
    Count();
    return ::FlushFileBuffers(handle);
}

BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
    Count();
    return ::MoveFileExW(from, to, flags);
}

BOOL DeleteFileW(LPCWSTR name) {
    Count();
    return ::DeleteFileW(name);
}

HANDLE FindFirstFileExW(LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID data,
                        FINDEX_SEARCH_OPS search, LPVOID filter, DWORD flags) {
    Count();
    return ::FindFirstFileExW(pattern, level, data, search, filter, flags);
}

BOOL FindNextFileW(HANDLE search, LPWIN32_FIND_DATAW data) {
    // Each step of a listing counts, so the total depends on how many entries the search meets.
    Count();
    return ::FindNextFileW(search, data);
}

BOOL FindClose(HANDLE search) {
    Count();
    return ::FindClose(search);
}
}  // namespace files::win32
}  // namespace kalvinty
