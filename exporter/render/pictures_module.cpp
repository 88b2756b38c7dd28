// The module of the pictures: the Qt renderer behind the one function that the program looks
// up (pictures_module.h). Everything else in the module is hidden from the program.
#include "exporter/render/pictures_module.h"

#include <type_traits>

#include "exporter/render/render_qt.h"

extern "C" __attribute__((visibility("default"))) kalvinty::exporter::PictureRenderer*
kalvinty_chart_pictures() {
    return new kalvinty::exporter::QtPictureRenderer();
}

// The function is of the type the program takes it for.
static_assert(std::is_same_v<decltype(&kalvinty_chart_pictures), kalvinty::exporter::PicturesEntry>);
