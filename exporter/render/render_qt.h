// The pictures of kalvinty-chart, painted with Qt by the dialog's own chart code (chart/) on
// the Qt backend's drawing context: the screen chart on the chart control's kind of image
// (PNG), an SVG generator or a PDF writer, in the dialog's font; the printed page on an
// image, an SVG generator or a PDF writer at the page's resolution, in the printer's default
// font, as "Wydrukuj" draws it. A screen PNG is therefore the chart control's pixels. The one
// part of kalvinty-chart that needs Qt Gui, and the one that reaches into platform/qt/.
//
// Everything runs offscreen. The application object is made for the first picture, so a
// run that writes only numbers never starts Qt.
#pragma once

#include <array>
#include <memory>

#include "exporter/render/picture_renderer.h"

class QGuiApplication;

namespace plat::qt {
class TextCache;
}

namespace kalvinty::exporter {

class QtPictureRenderer final : public PictureRenderer {
public:
    QtPictureRenderer();
    ~QtPictureRenderer() override;
    QtPictureRenderer(const QtPictureRenderer&) = delete;
    QtPictureRenderer& operator=(const QtPictureRenderer&) = delete;

    std::variant<std::string, RenderError> Render(const ChartReport& report,
                                                  Format format) override;
    // The chart control's frame as the dialog lays it out with Qt, from the resource script.
    std::optional<ChartSize> DialogChartSize() override;
    // Starts Qt here first: Qt's application object belongs to one thread, and painting on
    // an image in another thread needs nothing more than its own text cache.
    std::unique_ptr<PictureRenderer> Helper() override;

private:
    struct ForHelper {};
    explicit QtPictureRenderer(ForHelper);

    // Makes the application object unless the process has one, and hands Qt the script;
    // a helper has both from the renderer that made it.
    void EnsureApplication();

    // Qt sees only the program's name: the arguments are the command's own. They live as
    // long as the application object, as Qt requires.
    char name_[15] = "kalvinty-chart";
    std::array<char*, 2> argv_{name_, nullptr};
    int argc_ = 1;
    std::unique_ptr<QGuiApplication> application_;
    bool helper_ = false;
    // A batch draws the same labels and legends chart after chart.
    std::unique_ptr<plat::qt::TextCache> texts_;
};

}  // namespace kalvinty::exporter
