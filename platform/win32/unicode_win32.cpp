/*
 * Each conversion calls the system twice: first with no buffer, to learn the length, then to fill
 * a string of that size.
 */
#include "platform/win32/unicode_win32.h"

#include "platform/win32/windows_api.h"

namespace plat::win32 {

std::wstring Widen(std::string_view utf8) {
    // The system function reports an input length of 0 as an error, so empty text returns early.
    if (utf8.empty()) {
        return {};
    }
    const int inLength = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), inLength, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), inLength, text.data(), length);
    return text;
}

std::string Narrow(std::wstring_view utf16) {
    if (utf16.empty()) {
        return {};
    }
    // With an explicit length the view needs no terminating null and none is counted in the
    // result.
    const int inLength = static_cast<int>(utf16.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), inLength, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), inLength, text.data(), length, nullptr, nullptr);
    return text;
}

}  // namespace plat::win32
