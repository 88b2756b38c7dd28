// How the command has its pictures made: the one interface between the part that paints and
// the rest of kalvinty-chart, which therefore runs without a GUI. render_qt.h paints with
// Qt; tests may bring a renderer of their own.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "exporter/formats/format.h"
#include "exporter/messages/catalogue.h"
#include "exporter/reports/chart_report.h"
#include "exporter/reports/layout.h"

namespace kalvinty::exporter {

// Why a picture could not be made, for the command to say.
struct RenderError {
    Message message;
};

class PictureRenderer {
public:
    virtual ~PictureRenderer() = default;
    // Returns the file's bytes of the report's chart in a picture format (PNG, SVG or PDF).
    virtual std::variant<std::string, RenderError> Render(const ChartReport& report,
                                                          Format format) = 0;
    // Returns the frame of the dialog's chart as the pictures' toolkit lays the dialog out
    // (--size dialog), or nothing when it cannot.
    virtual std::optional<ChartSize> DialogChartSize() = 0;
    // Returns a renderer that draws the same pictures on another thread, at the same time as
    // this one and its other helpers; called on the thread that made this one, which lives
    // longer than its helpers.
    virtual std::unique_ptr<PictureRenderer> Helper() = 0;

protected:
    PictureRenderer() = default;
    PictureRenderer(const PictureRenderer&) = default;
    PictureRenderer& operator=(const PictureRenderer&) = default;
};

}  // namespace kalvinty::exporter
