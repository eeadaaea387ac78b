// The set-up and end-of-game windows built from the shipped layouts and
// data: each opens inside the screen with its texts filled.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/new_game_wnd.h"
#include "app/pick_slot_wnd.h"
#include "app/sel_scenario_wnd.h"
#include "core/core_main.h"
#include "core/preferences.h"
#include "game/game_world.h"
#include "game/hall_of_fame.h"
#include "game/player_record.h"
#include "game/running_game.h"
#include "game/scenario_mgr.h"
#include "game/squad_type.h"
#include "mapdialogs/cust_plr_wnd.h"
#include "mapdialogs/game_info_wnd.h"
#include "mapdialogs/game_statistics_wnd.h"
#include "mapdialogs/hall_of_fame_wnd.h"
#include "mapdialogs/mini_map.h"
#include "mapdialogs/player_name_wnd.h"
#include "mapdialogs/victory_wnd.h"
#include "players/human_controller.h"
#include "tests/support/windows/game_windows_rig.h"
#include "tests/support/windows/shipped_mission_rig.h"
#include "ui/composite_wnd.h"
#include "ui/markup_wnd.h"
#include "ui/ui_link.h"
#include "ui/value_scroller.h"
#include "ui/window_mgr.h"

namespace game_windows_test {
namespace {

using screen_rig::OnScreen;
using screen_rig::ShownOutside;

class GameWindowsShotsTest : public ShippedMissionRig {
protected:
    void TearDown() override
    {
        FreeHallOfFame();
        ShippedMissionRig::TearDown();
    }
    // A game under way: its ninth turn, at difficulty 1.
    static bool LoadGameWorld(CGameWorld& world)
    {
        if (!ShippedMissionRig::LoadGameWorld(world))
            return false;
        Game().turn = 9;
        Game().difficulty = 1;
        return true;
    }
};

TEST_F(GameWindowsShotsTest, NewGameAndScenarioSelection)
{
    CNewGameWnd wnd(nullptr, CStr("/Map/NewGameWnd"));
    wnd.Show(true, true);
    EXPECT_TRUE(OnScreen(&wnd));
    EXPECT_EQ(ShownOutside(&wnd), "");
    EXPECT_FALSE(wnd.MissionName()->Text().IsEmpty());
    EXPECT_TRUE(wnd.MiniMap()->HasPicture());
    CSelScenarioWnd* sel = wnd.Selection();
    sel->Show(true, true);
    EXPECT_GT(sel->ButtonCount(), 0);
    EXPECT_EQ(sel->TotalMissions(), Map::CSrenarionMgr::TotalMissions());
    EXPECT_EQ(ShownOutside(sel), "");
}

TEST_F(GameWindowsShotsTest, PickSlotAndHallOfFame)
{
    CPickSlotWnd picker(PickSlotSave, nullptr, CStr("/Main/PickSlotWnd"));
    picker.Show(true, true);
    EXPECT_TRUE(OnScreen(&picker));
    EXPECT_EQ(ShownOutside(&picker), "");
    picker.Show(false, false);
    CHallOfFameWnd hall(nullptr, CStr("/Main/HallOfFameWnd"));
    hall.Window()->Show(true, true);
    EXPECT_GT(hall.RowCount(), 0);
    for (int32_t r = 0; r < hall.RowCount(); ++r)
        EXPECT_TRUE(OnScreen(hall.RowAt(r).details)) << r;
    EXPECT_EQ(ShownOutside(hall.Window()), "");
}

// Runs a check on the first frame of a modal run, then ends that run.
class CheckOnFrame : public FrameHook {
public:
    explicit CheckOnFrame(std::function<void()> check) : m_check(std::move(check)) {}
    void OnFrame() override
    {
        CWindowMgr::ProcessEvents();
        if (m_check) {
            auto check = std::move(m_check);
            m_check = nullptr;
            check();
        }
    }

private:
    std::function<void()> m_check;
};

// With a stored result a row shows its second line; no row may run into the
// next, and the result's statistics open over the hall's whole screen.
TEST_F(GameWindowsShotsTest, HallOfFameWithAResult)
{
    CGameWorld world;
    ASSERT_TRUE(LoadGameWorld(world));
    HallOfFameGame game;
    game.world = &world;
    game.missionPath = Game().missionPath;
    game.turn = 1;
    game.difficulty = 1;
    ASSERT_TRUE(LoadGameConfig());
    ASSERT_TRUE(AddToHallOfFame(world.Player(0), game));
    ASSERT_TRUE(SaveHallOfFameFile());

    CHallOfFameWnd hall(nullptr, CStr("/Main/HallOfFameWnd"));
    hall.Window()->Show(true, true);
    ASSERT_GT(hall.RowCount(), 1);
    ASSERT_TRUE(hall.RowAt(0).turns->IsVisible());
    EXPECT_EQ(ShownOutside(hall.Window()), "");
    // The span of a row's shown controls, top to bottom.
    auto rowSpan = [&](int32_t r) {
        const CHallOfFameWnd::Row& row = hall.RowAt(r);
        int32_t top = 320, bottom = -1;
        for (CWindow* w : {static_cast<CWindow*>(row.line), static_cast<CWindow*>(row.playerName),
                           static_cast<CWindow*>(row.mapName), static_cast<CWindow*>(row.score),
                           static_cast<CWindow*>(row.turns), static_cast<CWindow*>(row.details)}) {
            if (!w->IsVisible())
                continue;
            top = std::min<int32_t>(top, w->GetNode()->screenRect.Top());
            bottom = std::max<int32_t>(bottom, w->GetNode()->screenRect.Bottom());
        }
        return std::make_pair(top, bottom);
    };
    for (int32_t r = 0; r + 1 < hall.RowCount(); ++r)
        EXPECT_LT(rowSpan(r).second, rowSpan(r + 1).first) << "row " << r << " runs into the next";
    EXPECT_LT(hall.RowAt(hall.RowCount() - 1).details->GetNode()->screenRect.Bottom(),
              hall.PageScroller()->Window()->GetNode()->screenRect.Top());

    bool checked = false;
    SetFrameHook(new CheckOnFrame([&] {
        auto* statistics = FindScreen<CGameStatisticsWnd>(hall.Window());
        ASSERT_NE(statistics, nullptr);
        checked = true;
        // The statistics cover the hall whole, its title bar and help button
        // included; what they hold keeps inside them.
        EXPECT_TRUE(statistics->Window()->GetNode()->screenRect == hall.Window()->GetNode()->screenRect);
        EXPECT_EQ(ShownOutside(statistics->Window()), "");
        for (CWindow* control :
             {statistics->PageScroller()->Window(), static_cast<CWindow*>(statistics->ExitButton())}) {
            EXPECT_TRUE(control->IsVisible());
            EXPECT_TRUE(OnScreen(control));
        }
        EndModal(statistics->Window());
    }));
    hall.ShowDetails(0);
    SetFrameHook(new ui_test::ProcessEventsHook);
    EXPECT_TRUE(checked);
}

TEST_F(GameWindowsShotsTest, TheNameKeyboardStaysWithinItsDialog)
{
    // The widest rows of keys (Backspace's, Caps') take the keyboard's whole
    // width: the dialog's client area must hold it, or Caps covers the frame.
    CPlayerNameWnd wnd(nullptr, CStr("/Main/PlayerNameWnd"));
    PlayerRecord player;
    wnd.Setup(player);
    wnd.Show(true, true);
    EXPECT_TRUE(OnScreen(&wnd));
    EXPECT_EQ(ShownOutside(&wnd), "");
}

TEST_F(GameWindowsShotsTest, CustomPlayerGameInfoAndVictory)
{
    CGameWorld world;
    ASSERT_TRUE(LoadGameWorld(world));
    {
        CCustPlrWnd wnd(nullptr, CStr("/Map/MapWnd/CustPlrWnd"));
        wnd.Setup(&world.Player(0));
        wnd.Show(true, true);
        EXPECT_TRUE(OnScreen(&wnd));
        EXPECT_EQ(ShownOutside(&wnd), "");
        wnd.SkillsWnd()->Setup(&world.Player(0).hero);
        wnd.SkillsWnd()->Show(true, true);
        EXPECT_EQ(ShownOutside(wnd.SkillsWnd()), "");
        // The mission's hero arrives with every point given out, so the
        // person can confirm it as it stands.
        EXPECT_EQ(wnd.SkillsWnd()->PointsLeft(), 0);
        EXPECT_TRUE(wnd.SkillsWnd()->OkButton()->IsEnabled());
    }
    {
        CGameInfoWnd wnd(nullptr, CStr("/Map/MapWnd/GameInfoWnd"));
        wnd.Show(true, true);
        EXPECT_TRUE(OnScreen(&wnd));
        EXPECT_EQ(ShownOutside(&wnd), "");
    }
    CVictoryWnd victory(nullptr, CStr("/Map/MapWnd/VictoryWnd"));
    victory.Fill(1, &world.Player(0));
    victory.Window()->Show(true, true);
    EXPECT_TRUE(OnScreen(victory.Window()));
    EXPECT_EQ(ShownOutside(victory.Window()), "");
    victory.SetMode(CVictoryWnd::ModeStatistics);
    for (int page = 1; page <= 4; ++page) {
        victory.PageScroller()->SetValue(page, true, true);
        EXPECT_EQ(ShownOutside(victory.Window()), "") << page;
    }
}

}  // namespace
}  // namespace game_windows_test
