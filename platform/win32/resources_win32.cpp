#include "platform/resources.h"
#include "platform/win32/unicode_win32.h"
#include "platform/win32/windows_api.h"

namespace plat {

// windres has compiled the script into the program, whose module the resources come from.
void UseResourceScript(const ResourceScript&) {}

std::string LoadResourceString(int id) {
    // With a buffer size of 0, LoadStringW hands out the resource's own read-only text.
    const wchar_t* text = nullptr;
    const int length = LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(id),
                                   reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || text == nullptr) {
        return {};
    }
    return win32::Narrow({text, static_cast<std::size_t>(length)});
}

Icon LoadIconResource(int id) {
    return Icon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id)));
}

Size IconMetrics() {
    return {GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
}

}  // namespace plat
