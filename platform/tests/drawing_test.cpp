#include "platform/drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/recording/recording_dc.h"

namespace {

using Calls = std::vector<std::string>;

// Nested pens: each one puts back the pen that was selected when it came, not the default
// pen, and deletes only itself, once it is no longer selected.
TEST(ScopedPen, PutsBackThePenSelectedBeforeAndDeletesItsOwn) {
    plat::RecordingDC dc;
    {
        const plat::ScopedPen outer(dc, plat::PenStyle::Dot, 1, plat::kRed);
        {
            const plat::ScopedPen inner(dc, plat::PenStyle::Solid, 2, plat::kGreen);
            dc.LineTo(1, 2);
        }
        dc.LineTo(3, 4);
    }
    EXPECT_EQ(dc.calls(),
              (Calls{"CreatePen 1 2 1 255,0,0", "SelectPen 1", "CreatePen 2 0 2 0,255,0",
                     "SelectPen 2", "LineTo 1 2", "SelectPen 1", "DeletePen 2", "LineTo 3 4",
                     "SelectPen 0", "DeletePen 1"}));
}

}  // namespace
