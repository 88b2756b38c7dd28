// Drawing the chart, on the screen and on paper, through a drawing context: the midline,
// the grid with the target day marked, the day labels, the three curves and their legends,
// in the looks of chart/style.h. The points are the model's (model/curves.h); nothing here
// samples or counts. The screen chart is drawn at the device's own pixels at a scale
// (chart/scale.h): its frame, its points and its style are all in device pixels.
#pragma once

#include <string_view>

#include "chart/scale.h"
#include "chart/style.h"
#include "model/curves.h"
#include "model/page.h"
#include "model/window.h"
#include "platform/drawing.h"

namespace kalvinty::chart {

// Returns the screen frame of the chart control's client rectangle, which starts at (0, 0),
// at a scale: the plot band above the legend's strip.
ChartFrame ScreenFrame(const plat::Rect& client, Scale scale = {});

void DrawMidline(plat::DrawContext& dc, const Style& style);
void DrawGrid(plat::DrawContext& dc, const Style& style);
void DrawDayLabels(plat::DrawContext& dc, const Style& style, double targetSerial);
// The three polylines, each followed by its legend text and legend line.
void DrawCurves(plat::DrawContext& dc, const Style& style, const CurveSet& curves);

// The whole screen chart over the control's client rectangle, at a scale; the curves are
// sampled for the frame of the client at that scale.
void DrawScreenChart(plat::DrawContext& dc, const plat::Rect& client, double targetSerial,
                     const CurveSet& curves, Scale scale = {});

// The printed page's content, between the start and the end of the page.
void DrawPage(plat::DrawContext& dc, PageUnits units, std::string_view header, double targetSerial,
              const CurveSet& curves);

}  // namespace kalvinty::chart
