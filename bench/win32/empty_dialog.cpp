// The least a dialog program does: run one modal dialog from its template until it is
// cancelled. Kalvinty's start-up is measured against this floor.
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

namespace {

INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(window, IDCANCEL);
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    DialogBoxParamW(instance, MAKEINTRESOURCEW(102), nullptr, &DialogProcedure, 0);
    return 0;
}
