#include "chart/style.h"

#include "platform/line_pixels.h"

namespace kalvinty::chart {

namespace {

// The legend's words, by CycleKind: written out on the screen, cut short on paper.
constexpr std::array<std::string_view, kCycles.size()> kScreenLegend = {"Fizyczny", "Psychiczny",
                                                                        "Intelektualny"};
constexpr std::array<std::string_view, kCycles.size()> kPageLegend = {"Fiz", "Ps", "Int"};

// The screen's lengths, in pixels of the chart's own resolution: the lines' width, where
// the legend's texts and lines stand above the bottom and beside their anchors (the left
// edge, the middle, the right edge), and how far its lines reach.
constexpr std::int32_t kLineWidth = 1;
constexpr std::int32_t kLegendTextAbove = 3;
constexpr std::int32_t kLegendLineAbove = 12;
constexpr std::int32_t kPhysicalText = 22;
constexpr std::int32_t kPhysicalLineEnd = 20;
constexpr std::int32_t kPsychicText = 50;  // before the middle, as the two below
constexpr std::int32_t kPsychicLineStart = 52;
constexpr std::int32_t kPsychicLineEnd = 72;
constexpr std::int32_t kIntellectualText = 100;  // before the right edge, as the two below
constexpr std::int32_t kIntellectualLineStart = 102;
constexpr std::int32_t kIntellectualLineEnd = 122;

constexpr std::string_view ScreenLegend(CycleKind kind) {
    return kScreenLegend[IndexOf(kind)];
}

constexpr std::string_view PageLegend(CycleKind kind) {
    return kPageLegend[IndexOf(kind)];
}

// Returns the pen style's pattern as the screen shows it (GDI's cosmetic one), scaled.
DashPattern ScaledPattern(plat::PenStyle style, Scale scale) {
    DashPattern pattern;
    for (const std::uint32_t length : plat::CosmeticPattern(style)) {
        pattern.lengths.at(pattern.count++) =
            static_cast<std::uint32_t>(scale.Pixels(static_cast<std::int32_t>(length)));
    }
    return pattern;
}

}  // namespace

std::int32_t LegendStrip(Scale scale) {
    return scale.Pixels(kScreenLegendStrip);
}

Style ScreenStyle(const ChartFrame& f, Scale scale) {
    const auto px = [scale](std::int32_t length) { return scale.Pixels(length); };
    const std::int32_t bottom = ScreenClient(f, LegendStrip(scale)).height;
    const std::int32_t textY = bottom - px(kLegendTextAbove);
    const std::int32_t lineY = bottom - px(kLegendLineAbove);
    const std::int32_t half = f.W / 2;
    const std::int32_t width = px(kLineWidth);
    return {
        .frame = f,
        .pens = scale.IsOne() ? Pens::Device : Pens::Scaled,
        .lineWidth = width,
        // The second line stands right of the first, as wide: the target day's line is
        // two grid lines wide.
        .targetLines = {{width}, 1},
        .labelY = LabelY(f, ChartVariant::Screen),
        .legendAlign = plat::TextAlign::LeftBottom,
        .legendAlignAt = LegendAlignAt::AfterFirstCurve,
        .curves = {{
            {plat::PenStyle::Solid,
             ScaledPattern(plat::PenStyle::Solid, scale),
             plat::kBlack,
             ScreenLegend(CycleKind::Physical),
             {px(kPhysicalText), textY},
             {0, lineY},
             {px(kPhysicalLineEnd), lineY}},
            {plat::PenStyle::DashDot,
             ScaledPattern(plat::PenStyle::DashDot, scale),
             plat::kGreen,
             ScreenLegend(CycleKind::Psychic),
             {half - px(kPsychicText), textY},
             {half - px(kPsychicLineStart), lineY},
             {half - px(kPsychicLineEnd), lineY}},
            {plat::PenStyle::Dot,
             ScaledPattern(plat::PenStyle::Dot, scale),
             plat::kRed,
             ScreenLegend(CycleKind::Intellectual),
             {f.W - px(kIntellectualText), textY},
             {f.W - px(kIntellectualLineStart), lineY},
             {f.W - px(kIntellectualLineEnd), lineY}},
        }},
    };
}

Style PageStyle(PageUnits u, const ChartFrame& f) {
    const auto at = [u](double fx, double fy) -> plat::Point {
        return {PageCoord(fx, u.ux), PageCoord(fy, u.uy)};
    };
    return {
        .frame = f,
        .pens = Pens::Device,
        .lineWidth = 1,
        // A line on each side: three dots wide.
        .targetLines = {{1, -1}, 2},
        .labelY = LabelY(f, ChartVariant::Page),
        .legendAlign = plat::TextAlign::LeftTop,
        .legendAlignAt = LegendAlignAt::BeforeCurves,
        .curves = {{
            {plat::PenStyle::Solid,
             {},
             plat::kBlack,
             PageLegend(CycleKind::Physical),
             at(2.2, 7.2),
             at(0, 7.5),
             at(2, 7.5)},
            {plat::PenStyle::Dash,
             {},
             plat::kGreen,
             PageLegend(CycleKind::Psychic),
             at(9.2, 7.2),
             at(7, 7.5),
             at(9, 7.5)},
            {plat::PenStyle::Dot,
             {},
             plat::kRed,
             PageLegend(CycleKind::Intellectual),
             at(15.2, 7.2),
             at(13, 7.5),
             at(15, 7.5)},
        }},
    };
}

}  // namespace kalvinty::chart
