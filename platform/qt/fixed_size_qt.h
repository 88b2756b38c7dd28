// Inside the Qt backend: a window that cannot be resized keeps its size, whatever asks to
// maximise it.
#pragma once

namespace plat::qt {

// From now on, for the rest of the application's life, takes back every maximised state
// that a top-level window of a fixed size (minimum size = maximum size) is put in, by the
// program, the window manager or the title bar that Qt draws on Wayland. The dialogs and
// message boxes of the platform and Qt's own (the print dialog's questions) are such
// windows. Call it once a QApplication exists; calling it again changes nothing.
void KeepFixedSizeWindowsAtTheirSize();

}  // namespace plat::qt
