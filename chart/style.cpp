#include "chart/style.h"

namespace kalvinty::chart {

namespace {

constexpr std::int32_t kScreenTargetLine[] = {1};
constexpr std::int32_t kPageTargetLine[] = {1, -1};

// The legend's words, by CycleKind: written out on the screen, cut short on paper.
constexpr std::array<std::string_view, kCycles.size()> kScreenLegend = {"Fizyczny", "Psychiczny",
                                                                        "Intelektualny"};
constexpr std::array<std::string_view, kCycles.size()> kPageLegend = {"Fiz", "Ps", "Int"};

constexpr std::string_view ScreenLegend(CycleKind kind) {
    return kScreenLegend[IndexOf(kind)];
}

constexpr std::string_view PageLegend(CycleKind kind) {
    return kPageLegend[IndexOf(kind)];
}

}  // namespace

Style ScreenStyle(const ChartFrame& f) {
    const std::int32_t bottom = ScreenClient(f).height;
    const std::int32_t textY = bottom - 3;
    const std::int32_t lineY = bottom - 12;
    const std::int32_t half = f.W / 2;
    return {
        .frame = f,
        .targetLineOffsets = kScreenTargetLine,
        .labelY = LabelY(f, ChartVariant::Screen),
        .legendAlign = plat::TextAlign::LeftBottom,
        .legendAlignAt = LegendAlignAt::AfterFirstCurve,
        .curves = {{
            {plat::PenStyle::Solid,
             plat::kBlack,
             ScreenLegend(CycleKind::Physical),
             {22, textY},
             {0, lineY},
             {20, lineY}},
            {plat::PenStyle::DashDot,
             plat::kGreen,
             ScreenLegend(CycleKind::Psychic),
             {half - 50, textY},
             {half - 52, lineY},
             {half - 72, lineY}},
            {plat::PenStyle::Dot,
             plat::kRed,
             ScreenLegend(CycleKind::Intellectual),
             {f.W - 100, textY},
             {f.W - 102, lineY},
             {f.W - 122, lineY}},
        }},
    };
}

Style PageStyle(PageUnits u, const ChartFrame& f) {
    const auto at = [u](double fx, double fy) -> plat::Point {
        return {PageCoord(fx, u.ux), PageCoord(fy, u.uy)};
    };
    return {
        .frame = f,
        .targetLineOffsets = kPageTargetLine,
        .labelY = LabelY(f, ChartVariant::Page),
        .legendAlign = plat::TextAlign::LeftTop,
        .legendAlignAt = LegendAlignAt::BeforeCurves,
        .curves = {{
            {plat::PenStyle::Solid, plat::kBlack, PageLegend(CycleKind::Physical), at(2.2, 7.2),
             at(0, 7.5), at(2, 7.5)},
            {plat::PenStyle::Dash, plat::kGreen, PageLegend(CycleKind::Psychic), at(9.2, 7.2),
             at(7, 7.5), at(9, 7.5)},
            {plat::PenStyle::Dot, plat::kRed, PageLegend(CycleKind::Intellectual), at(15.2, 7.2),
             at(13, 7.5), at(15, 7.5)},
        }},
    };
}

}  // namespace kalvinty::chart
