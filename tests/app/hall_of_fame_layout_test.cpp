// The hall of fame built from the shipped layouts of both screens: every
// control of its rows placed by the layout, the rows one below the other by
// the details button's bottom, none lying on a pixel of another, and every
// row on the screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/display_surface.h"
#include "mapdialogs/hall_of_fame_wnd.h"
#include "tests/support/windows/shipped_data.h"
#include "ui/button.h"
#include "ui/markup_wnd.h"

namespace game_windows_test {
namespace {

class HallOfFameLayout : public ShippedDataRig, public testing::WithParamInterface<const char*> {
protected:
    const char* Screen() const override { return GetParam(); }
};

std::vector<PackedRect> Rects(const CHallOfFameWnd::Row& row)
{
    std::vector<PackedRect> rects;
    for (const CWindow* control : std::initializer_list<const CWindow*>{row.line, row.playerName, row.mapName,
                                                                        row.score, row.turns, row.details})
        rects.push_back(control->RequestedRect());
    return rects;
}

TEST_P(HallOfFameLayout, RowsStepByTheDetailsBottomAndNoneLiesOnAnother)
{
    CHallOfFameWnd hall(nullptr, CStr("/Main/HallOfFameWnd"));
    hall.Window()->Show(true, true);
    ASSERT_GE(hall.RowCount(), 2);
    const PackedRect screen = m_display.ScreenContext()->Surface().area;
    // Every control of every row has its place from the layout, on the screen.
    for (int32_t r = 0; r < hall.RowCount(); ++r)
        for (const PackedRect& rect : Rects(hall.RowAt(r))) {
            ASSERT_TRUE(rect.IsDefined()) << "row " << r;
            EXPECT_GT(rect.Width(), 0) << "row " << r;
            EXPECT_GT(rect.Height(), 0) << "row " << r;
        }
    for (int32_t r = 1; r < hall.RowCount(); ++r) {
        SCOPED_TRACE(r);
        const CHallOfFameWnd::Row& above = hall.RowAt(r - 1);
        const CHallOfFameWnd::Row& row = hall.RowAt(r);
        // Where the details button of the row above ends, the row starts;
        // a pixel lower only where it would lie on that button otherwise.
        const int32_t step = row.line->RequestedRect().Top() - above.line->RequestedRect().Top();
        const int32_t detailsEnd =
            above.details->RequestedRect().Bottom() - above.line->RequestedRect().Top();
        EXPECT_GE(step, detailsEnd);
        EXPECT_LE(step, detailsEnd + 1);
        for (const PackedRect& lower : Rects(row))
            for (const PackedRect& upper : Rects(above)) {
                PackedRect shared = lower;
                shared.Intersect(upper);
                EXPECT_FALSE(shared.IsDefined()) << "rows share a pixel";
            }
        if (step == detailsEnd + 1) {
            // Then the details button's bottom alone would have laid this
            // row on the row above.
            bool wouldTouch = false;
            for (PackedRect lower : Rects(row)) {
                lower.Offset(0, -1);
                for (const PackedRect& upper : Rects(above)) {
                    PackedRect shared = lower;
                    shared.Intersect(upper);
                    wouldTouch = wouldTouch || shared.IsDefined();
                }
            }
            EXPECT_TRUE(wouldTouch) << "a pixel more than the details button's bottom for nothing";
        }
        EXPECT_LE(row.details->GetNode()->screenRect.Bottom(), screen.Bottom());
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HallOfFameLayout, testing::Values("240x320", "480x640"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "480x640" ? std::string("Large")
                                                                         : std::string("Small");
                         });

}  // namespace
}  // namespace game_windows_test
