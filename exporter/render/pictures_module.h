// How kalvinty-chart finds its pictures: the renderer (render_qt.h) is built as a module of
// its own, which the program loads only when a picture is asked for, so that a run that
// writes numbers loads neither Qt nor anything below it. The module lies in the program's
// private library folder, at the same place relative to the program in the build tree as
// in an installed one, and exports one function that makes its renderer.
#pragma once

#include "exporter/render/picture_renderer.h"

namespace kalvinty::exporter {

// The name of the module's one exported function, and its type: it returns a new renderer,
// which the caller owns.
inline constexpr const char* kPicturesEntry = "kalvinty_chart_pictures";
using PicturesEntry = PictureRenderer* (*)();

}  // namespace kalvinty::exporter
