#include "ui/kalvinty.h"

#include "ui/kalvintyDlg.h"

// The one application object; the platform's start-up finds it and calls InitInstance.
CKalvintyApp theApp;

#ifndef KALVINTY_APP_ID
#error "KALVINTY_APP_ID must name the desktop entry"
#endif

bool CKalvintyApp::InitInstance() {
    Enable3dControls();
    // Docks find the menu entry of the window; the platform's own dialogs speak the
    // program's language.
    SetDesktopEntry(KALVINTY_APP_ID);
    SetInterfaceLanguage("pl");

    CKalvintyDlg dlg;
    SetMainWindow(&dlg);
    dlg.DoModal();
    SetMainWindow(nullptr);

    // The dialog was the whole program: end the process rather than start a message loop.
    return false;
}
