// The arrows at the ends of the map's scroll bars, on every mission's map, at
// both screen sizes and every orientation: each bar shows its own arrows at
// its ends, none of them looks like the corner button between the bars
// (which takes the map to its bottom-right end, along both bars at once),
// and a tap on an arrow moves the map to that end of its bar and along that
// bar only.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/scenario_mgr.h"
#include "mapscreen/map_frame.h"
#include "tests/support/windows/sized_map_window_rig.h"
#include "ui/window_mgr.h"

namespace mapwnd_test {
namespace {

constexpr int kMissions = 3;

class MapScrollArrows : public SizedMapWindowRig {
protected:
    void SetUp() override
    {
        SizedMapWindowRig::SetUp();
        if (HasFatalFailure())
            return;
        // Each test reads the blocks of the missions it goes through.
        ASSERT_NO_FATAL_FAILURE(ShowMapScreenOfMission(0, MapBlocks::kUnread));
    }

    // The screen's pixels under a window, row by row.
    static std::vector<uint8_t> PixelsUnder(const CWindow* window)
    {
        return screen_rig::ScreenPixels(window->GetNode()->screenRect);
    }
};

TEST_P(MapScrollArrows, EachArrowMovesTheMapToItsEndAlongItsOwnBarOnly)
{
    struct Arrow {
        const char* what;
        bool horizontal;  // of the horizontal bar
        bool last;        // at the bar's far end (right, bottom)
    };
    const Arrow arrows[] = {
        {"the horizontal bar's left arrow", true, false},
        {"the horizontal bar's right arrow", true, true},
        {"the vertical bar's top arrow", false, false},
        {"the vertical bar's bottom arrow", false, true},
    };
    int tapped = 0;
    for (int mission = 0; mission < kMissions; ++mission) {
        ASSERT_TRUE(m_frame->LoadMapBlocks(Map::CSrenarionMgr::MissionPath(0, mission)));
        CWindowMgr::ProcessEvents();
        for (const Arrow& a : arrows) {
            SCOPED_TRACE(std::string(a.what) + " on mission " + std::to_string(mission));
            CScrollBar* bar = a.horizontal ? m_frame->HorzBar() : m_frame->VertBar();
            if (!bar->Window()->IsVisible())
                continue;
            CButton* arrow = a.last ? bar->LastButton() : bar->FirstButton();
            ASSERT_TRUE(arrow->IsVisible());
            // The arrow stands whole at its end of its bar, as long as the
            // bar is thick.
            const PackedRect along = arrow->GetNode()->screenRect;
            const PackedRect onBar = bar->Window()->GetNode()->screenRect;
            const int length = a.horizontal ? along.Width() : along.Height();
            const int thickness = a.horizontal ? onBar.Height() : onBar.Width();
            EXPECT_EQ(length, thickness) << "the arrow is as long as the bar is thick";
            const int end = a.horizontal ? (a.last ? along.Right() : along.Left())
                                         : (a.last ? along.Bottom() : along.Top());
            const int barEnd = a.horizontal ? (a.last ? onBar.Right() : onBar.Left())
                                            : (a.last ? onBar.Bottom() : onBar.Top());
            EXPECT_EQ(end, barEnd) << "the arrow ends its bar";
            // Where both bars are shown, the corner between them is no arrow
            // of either.
            if (m_frame->CornerButton()->IsVisible() && length == thickness) {
                EXPECT_NE(PixelsUnder(arrow), PixelsUnder(m_frame->CornerButton()))
                    << "the arrow looks like the corner";
            }

            // From the middle of both ranges, a tap on it.
            const PackedPoint middle(int16_t(-m_frame->HorzBar()->Max() / 2),
                                     int16_t(-m_frame->VertBar()->Max() / 2));
            m_frame->SetOrigin(middle, true);
            CWindowMgr::ProcessEvents();
            const PackedPoint before = m_frame->Origin();
            const PackedRect r = arrow->GetNode()->screenRect;
            screen_rig::FireTap(
                PackedPoint(int16_t((r.Left() + r.Right()) / 2), int16_t((r.Top() + r.Bottom()) / 2)));
            CWindowMgr::ProcessEvents();
            ++tapped;
            const PackedPoint after = m_frame->Origin();
            const int16_t toEnd = int16_t(a.last ? -bar->Max() : 0);
            if (a.horizontal) {
                EXPECT_EQ(after.X(), toEnd) << "from " << before.X();
                EXPECT_EQ(after.Y(), before.Y()) << "the view moved across the bar";
            } else {
                EXPECT_EQ(after.Y(), toEnd) << "from " << before.Y();
                EXPECT_EQ(after.X(), before.X()) << "the view moved across the bar";
            }
            EXPECT_EQ(bar->Pos(), a.last ? bar->Max() : 0);
        }
    }
    // The largest mission's map does not fit the frame either way.
    EXPECT_GE(tapped, 4);
}

INSTANTIATE_TEST_SUITE_P(Screens, MapScrollArrows, ::testing::ValuesIn(kEveryScreen), ScreenSizeName);

}  // namespace
}  // namespace mapwnd_test
