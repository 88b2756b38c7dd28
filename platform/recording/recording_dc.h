// A drawing context that records every call as one line of text, for tests that check
// exact coordinates: "MoveTo 0 115", "Polyline 40 0,223 15,140 ...", "TextAt 22 263 Fizyczny".
#pragma once

#include <string>
#include <vector>

#include "platform/printing.h"

namespace plat {

class RecordingDC : public PrinterContext {
public:
    // The resolution is only reported back; recorded coordinates are not scaled by it.
    explicit RecordingDC(int dpiX = 96, int dpiY = 96) : dpiX_(dpiX), dpiY_(dpiY) {}

    // The reference follows later calls and is emptied by Clear, so copy the list to keep it.
    const std::vector<std::string>& calls() const { return calls_; }
    // Pen numbers and the selection survive: after one CreatePen and a Clear, the next pen is 2.
    void Clear() { calls_.clear(); }

    void FillRect(const Rect& rect, Color color) override;
    void MoveTo(std::int32_t x, std::int32_t y) override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void Polyline(std::span<const Point> points) override;
    void SetTextAlign(TextAlign align) override;
    void SetTextColor(Color color) override;
    void TextAt(std::int32_t x, std::int32_t y, std::string_view utf8) override;
    PenId CreatePen(PenStyle style, int width, Color color) override;
    // Recorded as "CreateExtendedPen 1 2 0,255,0 14,9,5,9", without the last part when solid.
    PenId CreateExtendedPen(int width, Color color,
                            std::span<const std::uint32_t> pattern) override;
    PenId SelectPen(PenId pen) override;
    void DeletePen(PenId pen) override;
    void DrawIcon(std::int32_t x, std::int32_t y, const Icon& icon) override;

    int DotsPerInchX() const override { return dpiX_; }
    int DotsPerInchY() const override { return dpiY_; }
    // Each records the call and reports that the printer took it.
    bool BeginDocument(std::string_view name) override;
    bool BeginPage() override;
    bool EndPage() override;
    bool EndDocument() override;

private:
    int dpiX_;
    int dpiY_;
    PenId selected_ = kDefaultPen;
    PenId nextPen_ = 1;
    std::vector<std::string> calls_;
};

}  // namespace plat
