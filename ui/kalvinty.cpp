#include "ui/kalvinty.h"

#include "ui/kalvintyDlg.h"

// The one application object; the platform's start-up finds it and calls InitInstance.
CKalvintyApp theApp;

bool CKalvintyApp::InitInstance() {
    Enable3dControls();

    CKalvintyDlg dlg;
    SetMainWindow(&dlg);
    dlg.DoModal();
    SetMainWindow(nullptr);

    // The dialog was the whole program: end the process rather than start a message loop.
    return false;
}
