// The map window's answers to the map and its keys: the double tap acted on
// later, the action button's delayed command, the menu key, and the notice
// of a player who lost.

#include <gtest/gtest.h>

#include <cstring>

#include "core/core_main.h"
#include "core/device_mgr.h"
#include "core/display_surface.h"
#include "game/game_signals.h"
#include "game/game_world.h"
#include "game/hall_of_fame.h"
#include "game/player_controller.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/running_game.h"
#include "game/scenario_mgr.h"
#include "game/ui_request.h"
#include "mapdialogs/castle_info_wnd.h"
#include "mapdialogs/game_menu.h"
#include "mapdialogs/player_name_wnd.h"
#include "mapscreen/map_frame.h"
#include "platform/headless/headless_backend.h"
#include "platform/screen_records.h"
#include "players/request_records.h"
#include "tests/support/windows/map_window_rig.h"
#include "ui/button.h"
#include "ui/message_wnd.h"
#include "ui/window_mgr.h"

namespace mapwnd_test {
namespace {

class MapEvents : public MapWindowRig {
protected:
    void SetUp() override
    {
        MapWindowRig::SetUp();
        if (HasFatalFailure())
            return;
        MakeMap();
        ShowMapWithoutGame();
    }
    void NewGame(uint8_t humans)
    {
        ASSERT_TRUE(StartFirstMission(humans));
        Game().world->currentPlayer = 0;
    }
    // Two provinces other than the selected one.
    void TwoOthers(int16_t& a, int16_t& b)
    {
        a = b = -1;
        for (int i = 0; i < GameWorld()->ProvinceCount(); ++i) {
            if (i == Game().selectedProvince)
                continue;
            if (a < 0)
                a = int16_t(i);
            else if (b < 0)
                b = int16_t(i);
        }
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            FrameStep();
    }
};

TEST_F(MapEvents, ADoubleTapActsLaterOnTheProvinceItWasMadeOn)
{
    NewGame(1);
    ASSERT_TRUE(CurrentPlayer()->IsHuman());
    int16_t first = -1, second = -1;
    TwoOthers(first, second);
    ASSERT_GE(second, 0);
    struct Case {
        uint32_t mode;
        bool acts;
    };
    for (const Case& c : {Case{CMapWnd::kModeMap, true}, Case{CMapWnd::kModeComputer, false}}) {
        m_map->SetMode(c.mode, false);
        SelectProvince(CurrentPlayer()->capital, 0);
        const uint8_t before = Game().selectedProvince;
        m_map->OnProvinceDoubleTap(first);
        EXPECT_EQ(m_map->PendingProvince(), first);
        // Nothing happens at once, and touching elsewhere meanwhile does not
        // change what the double tap acts on.
        EXPECT_EQ(Game().selectedProvince, before);
        m_map->OnProvinceDrag(second);
        Frames(3);
        EXPECT_EQ(Game().selectedProvince, c.acts ? uint8_t(first) : before) << "mode " << c.mode;
    }
}

TEST_F(MapEvents, ThePenDownSelectsThroughTheCurrentController)
{
    NewGame(1);
    int16_t first = -1, second = -1;
    TwoOthers(first, second);
    for (const uint32_t mode : {uint32_t(CMapWnd::kModeMap), uint32_t(CMapWnd::kModeComputer)}) {
        m_map->SetMode(mode, false);
        m_map->OnProvincePenDown(first);
        EXPECT_EQ(Game().selectedProvince, uint8_t(first));
        m_map->OnProvincePenDown(second);
        EXPECT_EQ(Game().selectedProvince, uint8_t(second));
    }
    // The pen up does nothing in any mode: the window takes none.
    m_map->SetMode(CMapWnd::kModeMap, false);
    ASSERT_NE(m_map->MapFrame(), nullptr);
    EXPECT_FALSE(m_map->MapFrame()->onProvincePenUp);
    EXPECT_EQ(Game().selectedProvince, uint8_t(second));
}

TEST_F(MapEvents, TheMenuKeyIsIgnoredWhileTheCastlePanelIsOpenAndOpensTheMenuOtherwise)
{
    NewGame(1);
    int menus = 0;
    m_hook->before = [&] {
        if (m_map->GameMenu() && m_map->GameMenu()->IsVisible()) {
            ++menus;
            // A second press of the key closes the menu.
            SpareButtonSignal.FireKey(0);
        }
    };
    SpareButtonSignal.FireKey(0);
    EXPECT_EQ(menus, 1);
    EXPECT_FALSE(m_map->GameMenu()->IsVisible());
    EXPECT_FALSE(m_map->IsMapFrameHeld());

    CGameWorld* world = GameWorld();
    ProvinceRecord* capital = &world->Province(CurrentPlayer()->capital);
    CastleInfoRequestArgs request;
    request.province = capital;
    request.index = capital->index;
    PostUiRequest(request);
    ASSERT_TRUE(m_map->Dialogs().CastleInfo() && m_map->Dialogs().CastleInfo()->IsVisible());
    SpareButtonSignal.FireKey(0);
    EXPECT_EQ(menus, 1);
}

TEST_F(MapEvents, ALostPersonIsToldOnlyWhileAnotherPersonPlaysOn)
{
    NewGame(2);
    CGameWorld* world = GameWorld();
    ASSERT_GE(world->PlayerCount(), 2);
    PlayerRecord* first = &world->Player(0);
    PlayerRecord* second = &world->Player(1);
    ASSERT_TRUE(first->IsHuman());
    ASSERT_TRUE(second->IsHuman());
    struct Seen {
        int boxes = 0;
        std::vector<std::string> titles;
        std::vector<std::string> windows;
    } seen;
    m_hook->before = [&] {
        const int32_t n = CWindowMgr::CaptureCount();
        if (n == 0)
            return;
        auto* box = dynamic_cast<CMessageWnd*>(CWindowMgr::CaptureAt(n - 1));
        if (box && box->IsVisible()) {
            ++seen.boxes;
            seen.titles.emplace_back(box->Text().Chars());
        }
        AnswerTopWindow(&seen.windows);
    };
    // Two people with controllers: the loser is told, by the seat he was
    // set up in.
    m_map->OnGameOver(0, first);
    EXPECT_EQ(seen.boxes, 1);
    EXPECT_EQ(seen.titles, std::vector<std::string>{"Player 1"});
    // The screen is built again after the end-of-game windows.
    EXPECT_NE(m_map->PanelControls().mapTop, nullptr);
    EXPECT_NE(m_map->MapFrame(), nullptr);
    EXPECT_FALSE(m_map->IsMapFrameHeld());
    ExpectScreenOfItsMode("after the end-of-game windows");

    // A lone person left with his controller gone: told too, by the seat he
    // was set up in, though he holds no controller any more; a computer
    // player's defeat never is.
    second->DeleteController();
    seen.boxes = 0;
    seen.titles.clear();
    m_map->OnGameOver(0, second);
    EXPECT_EQ(seen.boxes, 1);
    EXPECT_EQ(seen.titles, std::vector<std::string>{"Player 2"});
    seen.boxes = 0;
    second->SetHuman(0);
    m_map->OnGameOver(0, second);
    EXPECT_EQ(seen.boxes, 0);
}

// The winner types his name for the hall of fame over the map window, whose
// screen the end of the game took down: around the name window the screen
// is plain, not the statistics screen that closed before it.
TEST_F(MapEvents, TheNameWindowStandsOnAPlainGround)
{
    NewGame(1);
    FreeHallOfFame();
    const GameConfig config = HallOfFameConfig();
    for (ScoreWeights& block : HallOfFameConfig().blocks)
        block.base = 1000;
    PlayerRecord* winner = &GameWorld()->Player(0);
    ASSERT_TRUE(winner->IsHuman());
    int sightings = 0;
    int leftOver = -1;
    m_hook->before = [&] {
        const int32_t n = CWindowMgr::CaptureCount();
        auto* names = n > 0 ? dynamic_cast<CPlayerNameWnd*>(CWindowMgr::CaptureAt(n - 1)) : nullptr;
        // Two frames to paint what its showing asked for.
        if (names != nullptr && names->IsVisible() && ++sightings < 3)
            return;
        if (names != nullptr && leftOver < 0) {
            // What the screen shows, not only what was drawn behind it.
            RawFrameBufferInfo panel;
            ASSERT_GT(m_headless->RawFrameBuffer(panel), 0);
            const uint16_t black = m_display.ColourOf(0);
            const PackedRect around = names->GetNode()->screenRect;
            leftOver = 0;
            for (int y = 0; y < panel.height; ++y)
                for (int x = 0; x < panel.width; ++x) {
                    uint16_t shown = 0;
                    std::memcpy(&shown, panel.frame + y * panel.yStride + x * panel.xStride, sizeof shown);
                    if (!around.Contains(PackedPoint(int16_t(x), int16_t(y))) && shown != black)
                        ++leftOver;
                }
        }
        AnswerTopWindow();
    };
    m_map->OnGameOver(1, winner);
    HallOfFameConfig() = config;
    FreeHallOfFame();
    ASSERT_GE(sightings, 3) << "the winner was asked for his name";
    EXPECT_EQ(leftOver, 0) << "pixels of earlier windows left around the name window";
}

}  // namespace
}  // namespace mapwnd_test
