// The Win32 file calls of the native helper (safe_file_win32.cpp), each a thin wrapper with
// the system's own signature. The programs link the real ones (win32_calls.cpp, in the store
// library); a test program that defines these functions itself takes its own instead, the
// library's never being linked then, so that it can end the process at any one call of a
// save. The programs hold no such hook. Windows only.
#pragma once

#include <windows.h>

namespace kalvinty::files::win32 {

HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                   DWORD disposition, DWORD flags, HANDLE tmpl);
BOOL CloseHandle(HANDLE handle);
DWORD GetFileType(HANDLE handle);
BOOL GetFileInformationByHandle(HANDLE handle, LPBY_HANDLE_FILE_INFORMATION info);
BOOL GetFileSizeEx(HANDLE handle, PLARGE_INTEGER size);
DWORD GetFinalPathNameByHandleW(HANDLE handle, LPWSTR path, DWORD size, DWORD flags);
DWORD GetFileAttributesW(LPCWSTR name);
BOOL GetKernelObjectSecurity(HANDLE handle, SECURITY_INFORMATION what,
                             PSECURITY_DESCRIPTOR descriptor, DWORD size, LPDWORD needed);
BOOL LockFileEx(HANDLE handle, DWORD flags, DWORD reserved, DWORD sizeLow, DWORD sizeHigh,
                LPOVERLAPPED at);
BOOL UnlockFileEx(HANDLE handle, DWORD reserved, DWORD sizeLow, DWORD sizeHigh, LPOVERLAPPED at);
BOOL WriteFile(HANDLE handle, LPCVOID bytes, DWORD size, LPDWORD written, LPOVERLAPPED at);
BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER distance, PLARGE_INTEGER position, DWORD method);
BOOL SetEndOfFile(HANDLE handle);
BOOL SetFileInformationByHandle(HANDLE handle, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID info,
                                DWORD size);
BOOL FlushFileBuffers(HANDLE handle);
BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags);
BOOL DeleteFileW(LPCWSTR name);
HANDLE FindFirstFileExW(LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID data,
                        FINDEX_SEARCH_OPS search, LPVOID filter, DWORD flags);
BOOL FindNextFileW(HANDLE search, LPWIN32_FIND_DATAW data);
BOOL FindClose(HANDLE search);

}  // namespace kalvinty::files::win32
