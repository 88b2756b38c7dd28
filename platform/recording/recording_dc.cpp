/*
 * Turns drawing and printing calls into lines of text in calls_, the call's name first and then
 * its arguments. Nothing is drawn or checked; the only other state is the selected pen and the
 * next pen number, which let callers create, select and restore pens as on a real context. Tests
 * compare the lines exactly, so a change of format here breaks them.
 */
#include "platform/recording/recording_dc.h"

#include <string>
#include <utility>

namespace plat {

namespace {

std::string ColorText(Color c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Separated by a space, unlike the points of Polyline, which are joined by a comma.
std::string XY(std::int32_t x, std::int32_t y) {
    return std::to_string(x) + " " + std::to_string(y);
}

}  // namespace

// Records two corners, not a width and height.
void RecordingDC::FillRect(const Rect& r, Color color) {
    calls_.push_back("FillRect " + XY(r.left, r.top) + " " + XY(r.right, r.bottom) + " " +
                     ColorText(color));
}

void RecordingDC::MoveTo(std::int32_t x, std::int32_t y) {
    calls_.push_back("MoveTo " + XY(x, y));
}

void RecordingDC::LineTo(std::int32_t x, std::int32_t y) {
    calls_.push_back("LineTo " + XY(x, y));
}

void RecordingDC::Polyline(std::span<const Point> points) {
    // The count comes first, so an empty span still gives "Polyline 0".
    std::string call = "Polyline " + std::to_string(points.size());
    for (const Point& p : points) {
        call += " " + std::to_string(p.x) + "," + std::to_string(p.y);
    }
    calls_.push_back(std::move(call));
}

// The enum's number is recorded, so renumbering TextAlign changes the expected lines.
void RecordingDC::SetTextAlign(TextAlign align) {
    calls_.push_back("SetTextAlign " + std::to_string(static_cast<unsigned>(align)));
}

void RecordingDC::SetTextColor(Color color) {
    calls_.push_back("SetTextColor " + ColorText(color));
}

void RecordingDC::TextAt(std::int32_t x, std::int32_t y, std::string_view utf8) {
    calls_.push_back("TextAt " + XY(x, y) + " " + std::string(utf8));
}

PenId RecordingDC::CreatePen(PenStyle style, int width, Color color) {
    // Both kinds of pen draw on this counter, which Clear does not reset, so numbers go on rising
    // after it.
    const PenId pen = nextPen_++;
    calls_.push_back("CreatePen " + std::to_string(pen) + " " +
                     std::to_string(static_cast<int>(style)) + " " + std::to_string(width) + " " +
                     ColorText(color));
    return pen;
}

PenId RecordingDC::CreateExtendedPen(int width, Color color,
                                     std::span<const std::uint32_t> pattern) {
    const PenId pen = nextPen_++;
    std::string call = "CreateExtendedPen " + std::to_string(pen) + " " + std::to_string(width) +
                       " " + ColorText(color);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A space opens the list and commas join the rest; an empty pattern adds nothing.
        call += (i == 0 ? " " : ",") + std::to_string(pattern[i]);
    }
    calls_.push_back(std::move(call));
    return pen;
}

PenId RecordingDC::SelectPen(PenId pen) {
    calls_.push_back("SelectPen " + std::to_string(pen));
    // ScopedPen depends on this result: nested pens put back pen 1 and then pen 0.
    const PenId previous = selected_;
    selected_ = pen;
    return previous;
}

void RecordingDC::DeletePen(PenId pen) {
    // The selection stays as it is, and the number is not given out again.
    calls_.push_back("DeletePen " + std::to_string(pen));
}

// The icon is left out, so different icons at one place give the same line.
void RecordingDC::DrawIcon(std::int32_t x, std::int32_t y, const Icon&) {
    calls_.push_back("DrawIcon " + XY(x, y));
}

bool RecordingDC::BeginDocument(std::string_view name) {
    calls_.push_back("BeginDocument " + std::string(name));
    return true;
}

bool RecordingDC::BeginPage() {
    calls_.push_back("BeginPage");
    return true;
}

bool RecordingDC::EndPage() {
    calls_.push_back("EndPage");
    return true;
}

bool RecordingDC::EndDocument() {
    calls_.push_back("EndDocument");
    return true;
}

}  // namespace plat
