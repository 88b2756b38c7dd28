// Inside the Qt backend: what a control of a dialog template becomes and where it goes.
// Dialog units become pixels through the base units of the template's font, with Windows'
// rounding, so that the dialogs and whatever measures them without building them (the
// exporter's --size dialog) agree. Widget-free, so that a program that only measures need
// not load Qt's widgets.
#pragma once

#include <cstdint>
#include <optional>

#include <QFont>
#include <QRect>
#include <QSize>

#include "platform/rcscript/rc_script.h"
#include "platform/rcscript/rc_styles.h"

namespace plat::qt {

// The style bits tested here and in the backend's controls.
using namespace rc::styles;

enum class ControlKind { Edit, PushButton, Text, Icon, WhiteRect };

// Returns the kind of widget a control becomes, or nothing for a kind the backend lacks.
std::optional<ControlKind> KindOf(const rc::Control& control);

// The pixels of a dialog unit come from the font: a quarter of the average character
// width across (measured over the 52 letters, as Windows does) and an eighth of its height
// down.
struct BaseUnits {
    int x = 0;
    int y = 0;

    explicit BaseUnits(const QFont& font);
    // Returns the rectangle in pixels of one given in dialog units.
    QRect ToPixels(int left, int top, int width, int height) const;
};

// Returns the size of a white rectangle's client area, its image: the control's size less
// its frame on each side, as a control's client area excludes its border on Windows: one
// pixel for WS_BORDER and one for the sunken edge that SS_SUNKEN adds outside it.
QSize ImageSize(const QRect& geometry, std::uint32_t style);

}  // namespace plat::qt
