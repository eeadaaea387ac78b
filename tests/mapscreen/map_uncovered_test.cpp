// What the map shows where a panel over it opens, closes or changes its
// size, after the taps that follow, and where a scroll not yet drawn meets
// other changes: on the largest mission's map, at both screen sizes and
// every orientation, the map's pixels on the screen are those of the map
// drawn again whole.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/device_mgr.h"
#include "core/display_surface.h"
#include "core/draw_context.h"
#include "game/game_world.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/running_game.h"
#include "game/scenario_mgr.h"
#include "mapscreen/map_frame.h"
#include "tests/support/windows/sized_map_window_rig.h"
#include "ui/button.h"
#include "ui/frame_wnd.h"
#include "ui/window_mgr.h"

namespace mapwnd_test {
namespace {

// One thing a person does on the map, named for the failure it would show.
struct Step {
    const char* what;
    std::function<void()> run;
};

class UncoveredMap : public SizedMapWindowRig {
protected:
    // The map's frame at its place, this wide and high, and the screen drawn.
    void ResizeFrame(int16_t width, int16_t height)
    {
        CWindow* frame = m_frame->Window();
        const PackedRect placed = frame->WindowRect();
        frame->SetRect(PackedRect(placed.Left(), placed.Top(), int16_t(placed.Left() + width - 1),
                                  int16_t(placed.Top() + height - 1)),
                       true);
        m_map->Window()->Invalidate();
        CWindowMgr::ProcessEvents();
    }
    void SetUp() override
    {
        SizedMapWindowRig::SetUp();
        if (HasFatalFailure())
            return;
        MakeMap();
        ShowMapWithoutGame();
        SessionInit(0);
        ASSERT_TRUE(NewGameFromMission(Map::CSrenarionMgr::MissionPath(0, 2)));
        NewGameSettings settings;
        settings.humans = 1;
        ApplyNewGameSettings(settings);
        m_map->SetMode(CMapWnd::kModeMap, true);
        m_frame = m_map->MapFrame();
        ASSERT_NE(m_frame, nullptr);
        ASSERT_TRUE(m_frame->LoadMapBlocks(Game().missionPath));
        // The game's start shows the map; this game was not started.
        m_frame->Window()->Show(true, false);
        CWindowMgr::ProcessEvents();
    }

    // The screen's pixels of the frame's map area, row by row.
    std::vector<uint8_t> MapPixels() const
    {
        PackedRect area = m_frame->MapArea();
        area.OffsetBy(m_frame->Window()->GetNode()->screenRect.TopLeft());
        const SurfaceDesc& screen = GetDisplaySurface()->ScreenContext()->Surface();
        std::vector<uint8_t> pixels;
        for (int y = area.Top(); y <= area.Bottom(); ++y)
            for (int x = area.Left(); x <= area.Right(); ++x)
                pixels.push_back(*screen.At(x, y));
        return pixels;
    }

    // Runs the step and the repaints it asks for; the map's pixels that then
    // differ from the map drawn whole.
    int StalePixelsAfter(const std::function<void()>& step)
    {
        step();
        CWindowMgr::ProcessEvents();
        const std::vector<uint8_t> shown = MapPixels();
        m_frame->Window()->Invalidate();
        CWindowMgr::ProcessEvents();
        const std::vector<uint8_t> whole = MapPixels();
        if (shown.size() != whole.size())
            return -1;
        int stale = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            stale += shown[i] != whole[i] ? 1 : 0;
        return stale;
    }

    // The provinces whose castles stand highest and lowest on the map.
    std::pair<uint8_t, uint8_t> TopAndBottomProvinces() const
    {
        CGameWorld* world = GameWorld();
        uint8_t top = 0, bottom = 0;
        for (int i = 0; i < world->ProvinceCount(); ++i) {
            const ProvinceRecord& p = world->Province(i);
            if (p.points[1] < world->Province(top).points[1])
                top = uint8_t(i);
            if (p.points[1] > world->Province(bottom).points[1])
                bottom = uint8_t(i);
        }
        return {top, bottom};
    }

    CMapFrame* m_frame = nullptr;
};

TEST_P(UncoveredMap, TheGarrisonPanelAndTheCampArmyLeaveTheMapAsDrawnWhole)
{
    const CMapWnd::Panels& p = m_map->PanelControls();
    // Lambdas take no structured bindings with every compiler we build with.
    const std::pair<uint8_t, uint8_t> ends = TopAndBottomProvinces();
    const uint8_t top = ends.first, bottom = ends.second;
    const std::vector<Step> steps = {
        {"selecting the lowest province", [&] { SelectProvince(bottom, 1); }},
        {"opening the garrison panel", [&] { TapOn(p.provArmyToggle); }},
        {"closing the garrison panel", [&] { TapOn(p.provArmyToggle); }},
        {"tapping the highest province", [&] { SelectProvince(top, 0); }},
        {"opening the garrison panel again", [&] { TapOn(p.provArmyToggle); }},
        {"selecting the lowest province again", [&] { SelectProvince(bottom, 1); }},
        {"hiding the camp army", [&] { TapOn(p.campArmyToggle); }},
        {"closing the garrison panel again", [&] { TapOn(p.provArmyToggle); }},
        {"showing the camp army", [&] { TapOn(p.campArmyToggle); }},
        {"tapping the highest province again", [&] { SelectProvince(top, 0); }},
    };
    for (const Step& step : steps)
        EXPECT_EQ(StalePixelsAfter(step.run), 0) << "after " << step.what;
}

// Each mode's panels hide as the next mode's show, the scale of the map may
// change with them, and a tap in the domains view scrolls to the lord's
// capital.
TEST_P(UncoveredMap, EachModesPanelsLeaveTheMapAsDrawnWhole)
{
    const CMapWnd::Panels& p = m_map->PanelControls();
    // Lambdas take no structured bindings with every compiler we build with.
    const std::pair<uint8_t, uint8_t> ends = TopAndBottomProvinces();
    const uint8_t top = ends.first, bottom = ends.second;
    CGameWorld* world = GameWorld();
    // A province of another lord, whose capital the domains view scrolls to.
    int16_t foreign = -1;
    for (int i = 0; i < world->ProvinceCount() && foreign < 0; ++i)
        if (world->Province(i).owner && world->Province(i).owner != CurrentPlayer())
            foreign = int16_t(i);
    ASSERT_GE(foreign, 0);
    const std::vector<Step> steps = {
        {"selecting the lowest province", [&] { SelectProvince(bottom, 1); }},
        {"opening the garrison panel", [&] { TapOn(p.provArmyToggle); }},
        {"showing the domains", [&] { TapOn(p.mapTopDomain); }},
        {"tapping another lord's province", [&] { m_map->OnProvincePenDown(foreign); }},
        {"returning to the map", [&] { TapOn(p.domainReturn); }},
        {"selecting the highest province", [&] { SelectProvince(top, 1); }},
        {"recruiting", [&] { m_map->SetMode(CMapWnd::kModeRecruit, false); }},
        {"leaving the recruiting", [&] { m_map->SetMode(CMapWnd::kModeMap, false); }},
        {"closing the garrison panel", [&] { TapOn(p.provArmyToggle); }},
        {"the computer's turn", [&] { m_map->SetMode(CMapWnd::kModeComputer, false); }},
        {"selecting the lowest province in it", [&] { SelectProvince(bottom, 1); }},
        {"the person's turn", [&] { m_map->SetMode(CMapWnd::kModeMap, false); }},
    };
    for (const Step& step : steps)
        EXPECT_EQ(StalePixelsAfter(step.run), 0) << "after " << step.what;
}

// A scroll not yet drawn meets a hide, a change of scale, a paint of part of
// the map or a change of the map itself. The frame is made smaller than the
// map at either scale, so that the map scrolls at both and keeps its place
// and size as the scale changes: the picture on the screen could then be
// moved where it must be drawn again. The small screen keeps the map at half
// scale.
TEST_P(UncoveredMap, AScrollNotYetDrawnLeavesTheMapAsDrawnWhole)
{
    CWindow* frame = m_frame->Window();
    ResizeFrame(int16_t(120 * Scale()), int16_t(90 * Scale()));
    ASSERT_GT(m_frame->View().FullMapSize().X() / 2, m_frame->MapArea().Width());
    ASSERT_GT(m_frame->View().FullMapSize().Y() / 2, m_frame->MapArea().Height());

    const uint8_t top = TopAndBottomProvinces().first;
    CMapView& view = m_frame->View();
    // A change of scale or of place whose repaint is left for later (as a
    // mode that is entered leaves it) is drawn by the paints that follow,
    // which find the map scrolled.
    const std::vector<Step> steps = {
        {"scrolling down and right",
         [&] {
             KeySignal.FireKey(MapKeyDown);
             KeySignal.FireKey(MapKeyRight);
         }},
        {"scrolling down, then going to half scale",
         [&] {
             KeySignal.FireKey(MapKeyDown);
             m_frame->SetHalfScale(true, false);
         }},
        {"scrolling up, then going to full scale",
         [&] {
             KeySignal.FireKey(MapKeyUp);
             m_frame->SetHalfScale(false, false);
         }},
        {"scrolling down, then hiding the map while the screen is drawn and showing it",
         [&] {
             KeySignal.FireKey(MapKeyDown);
             frame->Show(false, true);
             CWindowMgr::ProcessEvents();
             frame->Show(true, true);
         }},
        {"centring on the highest province, then marking it",
         [&] {
             m_frame->CenterOnProvince(&GameWorld()->Province(top), false);
             view.SetHighlight(0, top, true);
         }},
        {"unmarking the highest province, then scrolling down",
         [&] {
             view.SetHighlight(-1, top, true);
             KeySignal.FireKey(MapKeyDown);
         }},
    };
    for (const Step& step : steps)
        EXPECT_EQ(StalePixelsAfter(step.run), 0) << "after " << step.what;
}

// A map narrower than its frame's width but shorter than its height stands
// centred below the frame's top: a change of the map not yet drawn when it
// scrolls sideways is drawn again at its place, below that top.
TEST_P(UncoveredMap, AChangeBeforeASidewaysScrollOfACentredMapIsDrawnWhereItIs)
{
    m_frame->SetHalfScale(true, true);
    CWindowMgr::ProcessEvents();
    ResizeFrame(int16_t(120 * Scale()), int16_t(m_frame->View().FullMapSize().Y() / 2 + 40 * Scale()));
    ASSERT_GT(m_frame->View().FullMapSize().X() / 2, m_frame->MapArea().Width());
    ASSERT_GT(m_frame->MapArea().Top(), 0) << "the map stands below the frame's top";

    const uint8_t top = TopAndBottomProvinces().first;
    CMapView& view = m_frame->View();
    const std::vector<Step> steps = {
        {"marking the highest province, then scrolling right",
         [&] {
             view.SetHighlight(0, top, true);
             KeySignal.FireKey(MapKeyRight);
         }},
        {"unmarking it, then scrolling left",
         [&] {
             view.SetHighlight(-1, top, true);
             KeySignal.FireKey(MapKeyLeft);
         }},
    };
    for (const Step& step : steps)
        EXPECT_EQ(StalePixelsAfter(step.run), 0) << "after " << step.what;
}

INSTANTIATE_TEST_SUITE_P(Screens, UncoveredMap, ::testing::ValuesIn(kEveryScreen), ScreenSizeName);

}  // namespace
}  // namespace mapwnd_test
