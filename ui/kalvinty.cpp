#include "ui/kalvinty.h"

#include "res/embedded.h"
#include "ui/kalvintyDlg.h"

// The one application object; the platform's start-up finds it and calls InitInstance.
CKalvintyApp theApp;

#ifndef KALVINTY_APP_ID
#error "KALVINTY_APP_ID must name the desktop entry"
#endif

// The program's name begins its start-up messages and is its windows' class on Linux, as
// the desktop entry's StartupWMClass says. The platform builds the dialogs from the
// resource script that the program carries, before anything shows.
CKalvintyApp::CKalvintyApp() : plat::Application("kalvinty") {
    plat::UseResourceScript({kalvinty::res::kScriptName, &kalvinty::res::EmbeddedFile,
                             &kalvinty::res::EmbeddedIconPixels,
                             &kalvinty::res::EmbeddedLargeIconPixels,
                             &kalvinty::res::EmbeddedWindowIconPixels});
}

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
