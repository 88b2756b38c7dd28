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

// The icon a handle stands for; the backend keeps it for the life of the application.
inline const QIcon* ToQIcon(const Icon& icon) {
    return static_cast<const QIcon*>(icon.handle());
}

}  // namespace plat::qt
