// Inside the Qt backend: the resource script the dialogs are built from, the size their
// image controls take, and what an Icon's handle points to.
#pragma once

#include <optional>

#include <QFont>
#include <QIcon>
#include <QSize>

#include "platform/drawing.h"
#include "platform/rcscript/rc_script.h"

namespace plat::qt {

// The script that the program handed over (UseResourceScript), parsed on first use; throws
// rc::ParseError when it is missing or does not parse, which the start-up reports before
// anything else runs.
const rc::Script& ParsedScript();

// The font of a dialog built from the template, and of everything drawn on it: the
// template's FONT, its weight and slant included, or the application's font when it names
// none.
QFont TemplateFont(const rc::DialogTemplate& dialog);

// The font of the dialog with the template id (the application's font for an unknown id),
// for drawing as that dialog draws without building it.
QFont DialogFont(int templateId);

// Returns the size of the image that the white rectangle with controlId shows (its client
// area) when the dialog of templateId is built, measured without building it; nothing
// when the template has no such control.
std::optional<QSize> ImageControlSize(int templateId, int controlId);

// What an Icon's handle points to; the backend keeps it for the life of the application.
// shown is the icon as dialogs and drawings show it: the file's pictures, and the larger
// ones of its drawing that a screen scaled up takes in their place. window is the icon the
// desktop shows for a window, on its panels and task bars.
struct IconImages {
    QIcon shown;
    QIcon window;
};

inline const QIcon* ToQIcon(const Icon& icon) {
    return &static_cast<const IconImages*>(icon.handle())->shown;
}

inline const QIcon* ToWindowQIcon(const Icon& icon) {
    return &static_cast<const IconImages*>(icon.handle())->window;
}

}  // namespace plat::qt
