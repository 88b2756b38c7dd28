// The painter context against the pixels it leaves on an image: GDI's end points, fill
// bounds, text cells and dash lengths.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "platform/qt/drawing_qt.h"
#include "platform/tests/extended_pen_cases.h"
#include "platform/tests/reference_raster.h"

namespace {

constexpr QRgb kGrey = 0xFF808080;

template <class Case>
std::string NameOf(const testing::TestParamInfo<Case>& param) {
    return std::string(param.param.name);
}

// An image with a painter and a context on it, over a background of one colour.
class Canvas {
public:
    explicit Canvas(int width, int height, QRgb background = 0xFFFFFFFF, int dotsPerInch = 96)
        : image_(width, height, QImage::Format_RGB32), background_(background) {
        image_.fill(background);
        painter_.begin(&image_);
        painter_.setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
        dc_.emplace(painter_, dotsPerInch);
    }

    plat::DrawContext& dc() { return *dc_; }
    const QImage& Finish() {
        painter_.end();
        return image_;
    }
    bool Painted(int x, int y) const { return image_.pixel(x, y) != background_; }
    QFont font() const { return painter_.font(); }

    // The smallest rectangle around every pixel that differs from the background.
    QRect Touched() const {
        QRect box;
        for (int y = 0; y < image_.height(); ++y) {
            for (int x = 0; x < image_.width(); ++x) {
                if (Painted(x, y)) {
                    box |= QRect(x, y, 1, 1);
                }
            }
        }
        return box;
    }

private:
    QImage image_;
    QRgb background_;
    QPainter painter_;
    std::optional<plat::qt::PainterContext> dc_;
};

struct LineCase {
    const char* name;
    QPoint from;
    QPoint to;
    QPoint lastDrawn;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class LineToTest : public testing::TestWithParam<LineCase> {};

TEST_P(LineToTest, DrawsFromTheStartAndLeavesOutTheEndPoint) {
    const LineCase& c = GetParam();
    Canvas canvas(20, 20);
    canvas.dc().MoveTo(c.from.x(), c.from.y());
    canvas.dc().LineTo(c.to.x(), c.to.y());
    canvas.Finish();
    EXPECT_TRUE(canvas.Painted(c.from.x(), c.from.y()));
    EXPECT_TRUE(canvas.Painted(c.lastDrawn.x(), c.lastDrawn.y()));
    EXPECT_FALSE(canvas.Painted(c.to.x(), c.to.y()));
}

INSTANTIATE_TEST_SUITE_P(Lines, LineToTest,
                         testing::Values(LineCase{"right", {2, 5}, {10, 5}, {9, 5}},
                                         LineCase{"left", {10, 5}, {2, 5}, {3, 5}},
                                         LineCase{"down", {4, 1}, {4, 12}, {4, 11}},
                                         LineCase{"up", {4, 12}, {4, 1}, {4, 2}},
                                         LineCase{"diagonal", {2, 2}, {9, 9}, {8, 8}}),
                         NameOf<LineCase>);

TEST(LineTo, MovesThePositionSoThatLinesChain) {
    Canvas canvas(20, 20);
    canvas.dc().MoveTo(2, 2);
    canvas.dc().LineTo(10, 2);
    canvas.dc().LineTo(10, 10);
    canvas.Finish();
    EXPECT_TRUE(canvas.Painted(10, 2));  // the second line's start
    EXPECT_TRUE(canvas.Painted(10, 9));
    EXPECT_FALSE(canvas.Painted(10, 10));
}

// Returns the first pixel where the image and the reference differ, or "".
std::string FirstDifference(const QImage& image, const plat::testing::ReferenceRaster& ref) {
    for (int y = 0; y < ref.height(); ++y) {
        for (int x = 0; x < ref.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != ref.At(x, y)) {
                return std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return "";
}

// Lines from the centre to every point of a square ring and back: every direction, with the
// half-way steps where GDI's rule parts from plain rounding. The Win32 tests hold GDI's
// pixels against the same reference.
TEST(LineTo, SetsThePixelsOfTheReference) {
    constexpr int kSize = 80;
    constexpr plat::Point kCentre{40, 40};
    constexpr int kRadius = 30;
    std::vector<plat::Point> ends;
    for (int k = -kRadius; k <= kRadius; ++k) {
        ends.insert(ends.end(), {{kCentre.x + k, kCentre.y - kRadius},
                                 {kCentre.x + k, kCentre.y + kRadius},
                                 {kCentre.x - kRadius, kCentre.y + k},
                                 {kCentre.x + kRadius, kCentre.y + k}});
    }
    for (const plat::Point end : ends) {
        for (const auto& [from, to] : {std::pair{kCentre, end}, std::pair{end, kCentre}}) {
            Canvas canvas(kSize, kSize);
            plat::testing::ReferenceRaster ref(kSize, kSize);
            for (plat::DrawContext* dc : {&canvas.dc(), static_cast<plat::DrawContext*>(&ref)}) {
                dc->MoveTo(from.x, from.y);
                dc->LineTo(to.x, to.y);
            }
            EXPECT_EQ(FirstDifference(canvas.Finish(), ref), "")
                << "line from " << from.x << "," << from.y << " to " << to.x << "," << to.y;
        }
    }
}

// A screen pen steps through its pattern from the start of a polyline on through its
// segments, paints its gaps white over what lay beneath, and where it passes a pixel twice
// the later pass decides.
TEST(Polyline, StyledSetsThePixelsOfTheReference) {
    constexpr int kSize = 200;
    const plat::Point points[] = {{10, 10}, {150, 37}, {160, 190}, {20, 121},
                                  {21, 60}, {80, 60},  {40, 60}};
    for (const plat::PenStyle style :
         {plat::PenStyle::Dash, plat::PenStyle::Dot, plat::PenStyle::DashDot}) {
        Canvas canvas(kSize, kSize, 0xFF000000);
        plat::testing::ReferenceRaster ref(kSize, kSize, plat::kBlack);
        for (plat::DrawContext* dc : {&canvas.dc(), static_cast<plat::DrawContext*>(&ref)}) {
            dc->SelectPen(dc->CreatePen(style, 1, plat::kGreen));
            dc->Polyline(points);
        }
        EXPECT_EQ(FirstDifference(canvas.Finish(), ref), "") << "style " << static_cast<int>(style);
    }
}

class ExtendedPen : public testing::TestWithParam<plat::testing::ExtendedLineCase> {};

// The pens of a scaled chart: as wide as asked, dashed by their own pattern in pixels,
// the gaps left alone.
TEST_P(ExtendedPen, SetsThePixelsOfTheReference) {
    const plat::testing::ExtendedLineCase& c = GetParam();
    constexpr int kSize = plat::testing::kExtendedCanvas;
    Canvas canvas(kSize, kSize, 0xFF808080);
    plat::testing::ReferenceRaster ref(kSize, kSize, plat::testing::kExtendedGround);
    for (plat::DrawContext* dc : {&canvas.dc(), static_cast<plat::DrawContext*>(&ref)}) {
        dc->SelectPen(dc->CreateExtendedPen(c.width, plat::kRed, c.Pattern()));
        dc->MoveTo(c.from.x, c.from.y);
        dc->LineTo(c.to.x, c.to.y);
    }
    EXPECT_EQ(FirstDifference(canvas.Finish(), ref), "");
}

INSTANTIATE_TEST_SUITE_P(Lines, ExtendedPen, testing::ValuesIn(plat::testing::kExtendedLineCases),
                         NameOf<plat::testing::ExtendedLineCase>);

// A pattern stretched for a printer is an extended pen in GDI, whose gaps stay clear.
TEST(Dashes, StretchedLeaveTheirGapsClear) {
    Canvas canvas(400, 3, 0xFF000000, 600);
    canvas.dc().SelectPen(canvas.dc().CreatePen(plat::PenStyle::Dot, 1, plat::kGreen));
    canvas.dc().MoveTo(0, 1);
    canvas.dc().LineTo(400, 1);
    const QImage& image = canvas.Finish();
    int white = 0;
    for (int x = 0; x < 400; ++x) {
        white += image.pixel(x, 1) == 0xFFFFFFFF;
    }
    EXPECT_EQ(white, 0);
}

// Segments that climb, fall and turn back: every joint is drawn, the last point is not.
TEST(Polyline, GoesThroughEveryPointAndLeavesOutTheLast) {
    Canvas canvas(30, 20);
    const std::array<plat::Point, 6> points = {
        {{1, 12}, {3, 2}, {5, 12}, {12, 10}, {14, 1}, {8, 1}}};
    canvas.dc().Polyline(points);
    canvas.Finish();
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        EXPECT_TRUE(canvas.Painted(points[i].x, points[i].y)) << "point " << i;
    }
    EXPECT_FALSE(canvas.Painted(8, 1));
    EXPECT_TRUE(canvas.Painted(9, 1));
}

struct FillCase {
    plat::Rect rect;
    QRect filled;  // empty when nothing is filled
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.rect.left << "," << c.rect.top << " to " << c.rect.right << "," << c.rect.bottom;
}

class FillRectTest : public testing::TestWithParam<FillCase> {};

TEST_P(FillRectTest, CoversLeftToRightAndTopToBottomExclusive) {
    Canvas canvas(20, 20);
    canvas.dc().FillRect(GetParam().rect, plat::kRed);
    canvas.Finish();
    EXPECT_EQ(canvas.Touched(), GetParam().filled);
}

INSTANTIATE_TEST_SUITE_P(Rects, FillRectTest,
                         testing::Values(FillCase{{2, 3, 7, 9}, QRect(2, 3, 5, 6)},
                                         FillCase{{0, 0, 1, 1}, QRect(0, 0, 1, 1)},
                                         FillCase{{5, 5, 5, 9}, QRect()},
                                         FillCase{{7, 9, 2, 3}, QRect()},
                                         FillCase{{-5, -5, 3, 2}, QRect(0, 0, 3, 2)}));

struct TextCase {
    const char* name;
    plat::TextAlign align;
    // Where the cell's top-left corner lies for text at (x, y), given its size.
    QPoint (*topLeft)(QPoint at, QSize cell);
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class TextAtTest : public testing::TestWithParam<TextCase> {};

// The cell is filled with the opaque white background, so on grey it shows exactly.
TEST_P(TextAtTest, PutsTheCellWhereTheAlignmentSays) {
    Canvas canvas(200, 60, kGrey);
    const QPoint at(100, 30);
    canvas.dc().SetTextAlign(GetParam().align);
    canvas.dc().TextAt(at.x(), at.y(), "Psychiczny 25");
    const QFontMetrics metrics(canvas.font());
    const QSize cell(metrics.horizontalAdvance(QStringLiteral("Psychiczny 25")), metrics.height());
    canvas.Finish();
    EXPECT_EQ(canvas.Touched(), QRect(GetParam().topLeft(at, cell), cell));
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextAtTest,
                         testing::Values(TextCase{"LeftTop", plat::TextAlign::LeftTop,
                                                  [](QPoint at, QSize) { return at; }},
                                         TextCase{"CenterTop", plat::TextAlign::CenterTop,
                                                  [](QPoint at, QSize cell) {
                                                      return at - QPoint(cell.width() / 2, 0);
                                                  }},
                                         TextCase{"LeftBottom", plat::TextAlign::LeftBottom,
                                                  [](QPoint at, QSize cell) {
                                                      return at - QPoint(0, cell.height());
                                                  }}),
                         NameOf<TextCase>);

TEST(TextAt, DrawsInTheTextColour) {
    Canvas canvas(120, 30);
    canvas.dc().SetTextColor(plat::kRed);
    canvas.dc().TextAt(2, 2, "Intelektualny");
    const QImage& image = canvas.Finish();
    int red = 0;
    int other = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c != Qt::white) {
                (c.green() == c.blue() && c.red() > c.green() ? red : other)++;
            }
        }
    }
    EXPECT_GT(red, 20);
    EXPECT_EQ(other, 0);
}

TEST(Pens, TheDefaultPenIsSolidBlackAndSelectingReturnsThePrevious) {
    Canvas canvas(20, 20);
    plat::DrawContext& dc = canvas.dc();
    const plat::PenId red = dc.CreatePen(plat::PenStyle::Solid, 1, plat::kRed);
    const plat::PenId previous = dc.SelectPen(red);
    EXPECT_EQ(previous, plat::kDefaultPen);
    dc.MoveTo(0, 2);
    dc.LineTo(20, 2);
    EXPECT_EQ(dc.SelectPen(previous), red);
    dc.DeletePen(red);
    dc.MoveTo(0, 4);
    dc.LineTo(20, 4);
    const QImage& image = canvas.Finish();
    for (int x = 0; x < 20; ++x) {
        ASSERT_EQ(image.pixel(x, 2), 0xFFFF0000) << x;
        ASSERT_EQ(image.pixel(x, 4), 0xFF000000) << x;
    }
}

// The lengths of the runs along row y: painted, unpainted, painted, ... from x = 0.
std::vector<int> Runs(const Canvas& canvas, int width, int y) {
    std::vector<int> runs;
    bool painted = true;
    int length = 0;
    for (int x = 0; x < width; ++x) {
        if (canvas.Painted(x, y) == painted) {
            ++length;
        } else {
            runs.push_back(length);
            painted = !painted;
            length = 1;
        }
    }
    return runs;  // the last, cut-off run left out
}

std::vector<int> StyledRuns(plat::PenStyle style, int dotsPerInch, int width) {
    Canvas canvas(width, 3, 0xFFFFFFFF, dotsPerInch);
    canvas.dc().SelectPen(canvas.dc().CreatePen(style, 1, plat::kBlack));
    canvas.dc().MoveTo(0, 1);
    canvas.dc().LineTo(width, 1);
    canvas.Finish();
    return Runs(canvas, width, 1);
}

struct DashCase {
    plat::PenStyle style;
    std::vector<int> pattern;  // on, off, ... at 96 dpi
};

void PrintTo(const DashCase& c, std::ostream* os) {
    *os << "style " << static_cast<int>(c.style);
}

class DashTest : public testing::TestWithParam<DashCase> {};

TEST_P(DashTest, FollowsGdisPatternOnTheScreen) {
    const std::vector<int> runs = StyledRuns(GetParam().style, 96, 200);
    ASSERT_GE(runs.size(), GetParam().pattern.size());
    EXPECT_EQ(std::vector<int>(runs.begin(), runs.begin() + std::ssize(GetParam().pattern)),
              GetParam().pattern);
}

INSTANTIATE_TEST_SUITE_P(Styles, DashTest,
                         testing::Values(DashCase{plat::PenStyle::Dash, {18, 6, 18, 6}},
                                         DashCase{plat::PenStyle::Dot, {3, 3, 3, 3}},
                                         DashCase{plat::PenStyle::DashDot, {9, 6, 3, 6, 9}}));

TEST(Dashes, StretchWithTheDeviceResolution) {
    const std::vector<int> screen = StyledRuns(plat::PenStyle::Dash, 96, 200);
    const std::vector<int> printer = StyledRuns(plat::PenStyle::Dash, 600, 1200);
    ASSERT_GE(screen.size(), 2u);
    ASSERT_GE(printer.size(), 2u);
    EXPECT_NEAR(static_cast<double>(printer[0]) / screen[0], 6.25, 0.1);
    EXPECT_NEAR(static_cast<double>(printer[1]) / screen[1], 6.25, 0.2);
}

// At 600 dpi a dash of 18 screen pixels is 112.5 dots and its gap 37.5: the dots whose
// start lies within the dash are ink, so dashes and gaps alternate 113 and 37 dots, and the
// pattern comes back every 150 dots with no drift.
TEST(Dashes, StretchedEndWhereTheirExactLengthEnds) {
    const std::vector<int> runs = StyledRuns(plat::PenStyle::Dash, 600, 1300);
    const std::vector<int> expected = {113, 37, 113, 37, 113, 37, 113, 37};
    ASSERT_GE(runs.size(), expected.size());
    EXPECT_EQ(std::vector<int>(runs.begin(), runs.begin() + std::ssize(expected)), expected);
}

TEST(Pens, AWiderStyledPenIsSolidAsInGdi) {
    Canvas canvas(100, 5);
    canvas.dc().SelectPen(canvas.dc().CreatePen(plat::PenStyle::Dot, 2, plat::kBlack));
    canvas.dc().MoveTo(0, 2);
    canvas.dc().LineTo(100, 2);
    canvas.Finish();
    EXPECT_EQ(Runs(canvas, 100, 2), std::vector<int>{});
}

// The context sets an image's pixels itself only where the painter would set the same ones:
// a painter that clips or moves its drawing keeps doing so.
TEST(PainterState, AClipIsKept) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setClipRect(QRect(5, 5, 10, 10));
        plat::qt::PainterContext dc(painter);
        dc.FillRect({0, 0, 20, 20}, plat::kRed);
        dc.MoveTo(0, 2);
        dc.LineTo(20, 2);
        const plat::Point steps[] = {{0, 0}, {19, 19}, {0, 19}};
        dc.Polyline(steps);
    }
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool inside = QRect(5, 5, 10, 10).contains(x, y);
            ASSERT_EQ(image.pixel(x, y) == 0xFFFFFFFF, !inside) << x << "," << y;
        }
    }
}

TEST(PainterState, ATranslationIsKept) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.translate(5, 7);
        plat::qt::PainterContext dc(painter);
        dc.FillRect({0, 0, 2, 3}, plat::kRed);
    }
    QRect red;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            if (image.pixel(x, y) == 0xFFFF0000) {
                red |= QRect(x, y, 1, 1);
            }
        }
    }
    EXPECT_EQ(red, QRect(5, 7, 2, 3));
}

// Texts shaped once set the very pixels that QPainter::drawText sets at the cell's baseline:
// Latin, Polish letters, right-to-left script, glyphs from a fallback font, spaces at the end.
TEST(TextAt, SetsThePixelsOfDrawText) {
    const char* const texts[] = {"Psychiczny 25", "Zażółć gęślą jaźń", "مرحبا Anna", "漢字 ☃",
                                 "  trailing  "};
    for (const char* text : texts) {
        Canvas canvas(260, 40, kGrey);
        canvas.dc().SetTextColor(plat::kGreen);
        canvas.dc().TextAt(3, 4, text);
        const QFont font = canvas.font();
        const QImage& drawn = canvas.Finish();

        QImage expected(260, 40, QImage::Format_RGB32);
        expected.fill(kGrey);
        QPainter painter(&expected);
        painter.setFont(font);
        const QString qtext = QString::fromUtf8(text);
        const QFontMetrics metrics(painter.font());
        painter.fillRect(QRect(3, 4, metrics.horizontalAdvance(qtext), metrics.height()),
                         Qt::white);
        painter.setPen(QColor(0, 255, 0));
        painter.drawText(QPoint(3, 4 + metrics.ascent()), qtext);
        painter.end();
        EXPECT_TRUE(drawn == expected) << text;
    }
}

// A cache kept across drawings serves each font its own shapes.
TEST(TextCache, ShapesAgainForAnotherFont) {
    plat::qt::TextCache texts;
    std::vector<QRect> cells;
    for (const int points : {8, 16}) {
        QImage image(300, 60, QImage::Format_RGB32);
        image.fill(kGrey);
        {
            QPainter painter(&image);
            painter.setFont(QFont(QStringLiteral("MS Sans Serif"), points));
            plat::qt::PainterContext dc(painter, plat::kScreenDotsPerInch, &texts);
            dc.TextAt(0, 0, "Intelektualny");
        }
        QRect cell;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != kGrey) {
                    cell |= QRect(x, y, 1, 1);
                }
            }
        }
        const QFontMetrics metrics(QFont(QStringLiteral("MS Sans Serif"), points), &image);
        EXPECT_EQ(cell.size(), QSize(metrics.horizontalAdvance(QStringLiteral("Intelektualny")),
                                     metrics.height()))
            << points << " points";
        cells.push_back(cell);
    }
    EXPECT_GT(cells[1].width(), cells[0].width());
}

}  // namespace
