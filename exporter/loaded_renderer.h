// The renderer of kalvinty-chart as the program meets it: the pictures' module
// (render/pictures_module.h) is loaded when the first picture or the dialog's chart size is
// asked for, and never before, so that a run without a picture loads nothing of Qt. A module
// that cannot be loaded makes each picture fail with the reason.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "exporter/render/picture_renderer.h"

namespace kalvinty::exporter {

class LoadedRenderer final : public PictureRenderer {
public:
    // The module at path, or beside this program when no path is given, loaded on first
    // use.
    explicit LoadedRenderer(std::string path = {});

    std::variant<std::string, RenderError> Render(const ChartReport& report,
                                                  Format format) override;
    std::optional<ChartSize> DialogChartSize() override;
    std::unique_ptr<PictureRenderer> Helper() override;

private:
    // Returns the path of the module beside this program: relative to the program's own
    // file, as the build places it (KALVINTY_PICTURES_MODULE).
    static std::string BesideThisProgram();

    // Returns the module's renderer, loading the module first; null when it cannot be loaded,
    // problem_ then saying why.
    PictureRenderer* Loaded();

    std::string path_;
    bool tried_ = false;
    std::unique_ptr<PictureRenderer> renderer_;
    std::string problem_;
};

}  // namespace kalvinty::exporter
