// The game info window: each text control's format filled from the running
// game, and the description window opened and closed from it.

#include "mapdialogs/game_info_wnd.h"

#include <gtest/gtest.h>

#include <string>

#include "game/game_world.h"
#include "game/running_game.h"
#include "game/scenario_mgr.h"
#include "players/human_controller.h"
#include "tests/support/windows/game_windows_rig.h"
#include "tests/support/windows/shipped_mission_rig.h"
#include "ui/markup_wnd.h"
#include "ui/paged_text_wnd.h"
#include "ui/window_mgr.h"

namespace game_windows_test {
namespace {

class GameInfoTest : public GameWindowsRig {
protected:
    void SetUp() override
    {
        GameWindowsRig::SetUp();
        // Both fixtures point the running game at m_world, a member that dies with the fixture, so
        // each one loads its world before wiring it in.
        ASSERT_TRUE(LoadMissionWorld(0, 0, m_world));
        // Both players get a human controller, because the Players line counts only players that
        // have one; the test expects "Players: 2".
        for (int i = 0; i < 2; ++i)
            m_world.Player(i).controller = new CHumanController(&m_world.Player(i));
        // The hero's streamed experience of 340 is what the test reads back as "Exp 340".
        m_world.Player(0).hero.experience.StreamedValue() = 340;
        m_world.currentPlayer = 0;
        RunningGameState& game = Game();
        game.world = &m_world;
        game.missionPath = Map::CSrenarionMgr::MissionPath(0, 0);
        // Turn 12 never shows, because this layout's Turn format has no placeholder and is shown
        // as it stands.
        game.turn = 12;
    }
    void TearDown() override
    {
        // The game still points at m_world here, so the pointer is cleared first; then the active
        // world is cleared too, so no later test sees the destroyed world.
        Game().world = nullptr;
        SetActiveWorld(nullptr);
        GameWindowsRig::TearDown();
    }
    CGameWorld m_world;
};

TEST_F(GameInfoTest, TheTextsAreTheFormatsFilledFromTheGame)
{
    const struct {
        int32_t difficulty;
        const char* text;
    } cases[] = {
        {0, "Difficulty: Easy"}, {1, "Difficulty: Normal"}, {3, "Difficulty: Expert"}, {9, "Difficulty: "}};
    for (const auto& c : cases) {
        Game().difficulty = c.difficulty;
        // A fresh window for each case reads the difficulty set just before it.
        CGameInfoWnd wnd(nullptr, CStr("/Map/MapWnd/GameInfoWnd"));
        EXPECT_EQ(Text(wnd.Difficulty()), c.text);
        EXPECT_EQ(Text(wnd.Mission()), "Reedwater");
        EXPECT_EQ(Text(wnd.Provinces()), "Provinces: 6");
        EXPECT_EQ(Text(wnd.Players()), "Players: 2") << "players with a controller";
        EXPECT_EQ(Text(wnd.HeroName()), "Hero Aldra");
        EXPECT_EQ(Text(wnd.HeroSkills()), "1/2/3");
        EXPECT_EQ(Text(wnd.HeroExperience()), "Exp 340");
        EXPECT_EQ(Text(wnd.Turn()), "no number here") << "a format without a placeholder shows as it stands";
    }
}

TEST_F(GameInfoTest, TheDescriptionOpensAndClosesWithoutChangingTheWindow)
{
    CGameInfoWnd wnd(nullptr, CStr("/Map/MapWnd/GameInfoWnd"));
    const std::string before = Text(wnd.Mission());
    bool sawText = false;
    // The steps run in order during RunModal below: open the description, read it and close it,
    // then close the info window itself.
    Script({[&] { TapWindow(wnd.DescriptionButton()); },
            [&] {
                // Beside the window and in front of it, so nothing in front
                // of the window cuts it short.
                auto* text = dynamic_cast<CPagedTextWnd*>(wnd.GetParent()->GetFirstChild());
                ASSERT_NE(text, nullptr);
                sawText = std::string(text->TextWindow()->Text().Chars()).find("About Reedwater") !=
                          std::string::npos;
                TapWindow(text->CloseButton());
            },
            [&] {
                // The info window must still be visible after the description closes.
                EXPECT_TRUE(wnd.IsVisible());
                TapWindow(wnd.CloseButton());
            }});
    RunModal(&wnd);
    EXPECT_TRUE(sawText);
    // Opening and closing the description must not change the info window's texts.
    EXPECT_EQ(Text(wnd.Mission()), before);
}

class GameInfoShippedTest : public ShippedMissionRig {
protected:
    void SetUp() override
    {
        ShippedMissionRig::SetUp();
        // This fixture loads the shipped game world rather than mission 0,0, so the Turn format
        // here holds a number.
        ASSERT_TRUE(LoadGameWorld(m_world));
        m_world.currentPlayer = 0;
    }
    CGameWorld m_world;
};

// The turn notice names the running game's turn as it stands, the first turn
// as 1; the game information, opened in the same turn, must say the same.
TEST_F(GameInfoShippedTest, TheTurnLineSaysTheTurnTheNoticeSays)
{
    // Turns 1, 2 and 40 must show as the same number, with no offset; turn 1 reads "Turn: 1".
    for (const int32_t turn : {1, 2, 40}) {
        Game().turn = turn;
        CGameInfoWnd wnd(nullptr, CStr("/Map/MapWnd/GameInfoWnd"));
        EXPECT_EQ(std::string(wnd.Turn()->Text().Chars()), "Turn: " + std::to_string(turn));
    }
}

}  // namespace
}  // namespace game_windows_test
