// The hall of fame window: rows of a mission's results and of free places,
// difficulty texts, the mission selector, the statistics of a result, and
// clearing a mission's results on the screen and on disk.

#include "mapdialogs/hall_of_fame_wnd.h"

#include <gtest/gtest.h>

#include <string>

#include "game/game_world.h"
#include "game/hall_of_fame.h"
#include "game/scenario_mgr.h"
#include "mapdialogs/game_statistics_wnd.h"
#include "platform/headless/headless_backend.h"
#include "tests/support/windows/game_windows_rig.h"
#include "ui/composite_wnd.h"
#include "ui/markup_wnd.h"
#include "ui/message_wnd.h"
#include "ui/value_scroller.h"
#include "ui/window_mgr.h"

namespace game_windows_test {
namespace {

class HallOfFameTest : public GameWindowsRig {
protected:
    // The base rig is set up first; the two settings after it then hold for every test of this
    // fixture.
    void SetUp() override
    {
        GameWindowsRig::SetUp();
        UseTurnScoredHallOfFame();
        // Four places per mission is why each table below has exactly four rows, numbered 1 to 4.
        HallOfFameConfig().placesPerMission = 4;
    }
    // Enters a result for the first player of a mission of scenario01.
    void Enter(int mission, const char* name, int32_t turns, int32_t difficulty)
    {
        // Builds one result from a freshly loaded scenario01 mission whose first player is
        // renamed; an ASSERT failing here only returns from this helper, so the calling test goes
        // on with no result entered.
        CGameWorld world;
        ASSERT_TRUE(LoadMissionWorld(0, mission, world));
        world.Player(0).name = CStr(name);
        HallOfFameGame game;
        game.world = &world;
        game.missionPath = Map::CSrenarionMgr::MissionPath(0, mission);
        game.turn = turns;
        game.difficulty = difficulty;
        ASSERT_TRUE(AddToHallOfFame(world.Player(0), game));
        // The world is a local that ends with this helper, so the active world is cleared before
        // it goes out of scope.
        SetActiveWorld(nullptr);
    }
};

TEST_F(HallOfFameTest, AMissionWithoutResultsShowsNumberedFreePlaces)
{
    CHallOfFameWnd wnd(nullptr, CStr("/Main/HallOfFameWnd"));
    // Rows are read only after Show, which is when the window is filled from the hall for the
    // current mission.
    wnd.Window()->Show(true, true);
    ASSERT_EQ(wnd.RowCount(), 4);
    for (int32_t r = 0; r < 4; ++r) {
        // Free places carry only their number, so row 0 reads "1. ---" and row 3 reads "4. ---".
        EXPECT_EQ(Text(wnd.RowAt(r).playerName), std::to_string(r + 1) + ". ---");
        EXPECT_FALSE(wnd.RowAt(r).details->IsVisible());
        EXPECT_FALSE(wnd.RowAt(r).score->IsVisible());
    }
    EXPECT_FALSE(wnd.ClearButton()->IsVisible());
    // Four places fit on one page, so the page scroller stays hidden.
    EXPECT_FALSE(wnd.PageScroller()->Window()->IsVisible()) << "one page only";
    EXPECT_EQ(std::string(wnd.MissionScroller()->ValueLabel()->Text().Chars()), "Reedwater");
}

TEST_F(HallOfFameTest, RowsShowTheResultsInScoreOrderThenFreePlaces)
{
    // Borun's 4 turns give score 996 and rank him above Aldra's 10 turns, whatever the order of
    // entry; the mission 1 result is kept out of mission 0's table.
    Enter(0, "Aldra", 10, 1);
    Enter(0, "Borun", 4, 3);
    Enter(1, "Elsewhere", 1, 0);
    CHallOfFameWnd wnd(nullptr, CStr("/Main/HallOfFameWnd"));
    wnd.Window()->Show(true, true);
    EXPECT_EQ(Text(wnd.RowAt(0).playerName), "1. Borun");
    // The row's mapName text holds the difficulty name, here "Expert" for difficulty 3.
    EXPECT_EQ(Text(wnd.RowAt(0).mapName), "Expert");
    EXPECT_EQ(Text(wnd.RowAt(0).score), "Score 996");
    EXPECT_EQ(Text(wnd.RowAt(0).turns), "4 turns");
    EXPECT_EQ(Text(wnd.RowAt(1).playerName), "2. Aldra");
    EXPECT_EQ(Text(wnd.RowAt(1).mapName), "Normal");
    EXPECT_TRUE(wnd.RowAt(1).details->IsVisible());
    EXPECT_EQ(Text(wnd.RowAt(2).playerName), "3. ---");
    EXPECT_EQ(Text(wnd.RowAt(3).playerName), "4. ---");
    EXPECT_FALSE(wnd.RowAt(3).mapName->IsVisible());
    EXPECT_TRUE(wnd.ClearButton()->IsVisible());
    // Rows stand one below the other.
    EXPECT_GT(wnd.RowAt(1).playerName->WindowRect().Top(), wnd.RowAt(0).details->WindowRect().Bottom());
}

// A layout node's rectangle from its head: x, y, width, height.
PackedRect NodeRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Right and bottom are inclusive, so NodeRect(196, 18, 36, 20) spans x 196 to 231 and y 18 to
    // 37.
    return PackedRect(x, y, x + width - 1, y + height - 1);
}

// Rows step by the bottom of the details button's node; one pixel more only
// where a row so placed would lie on a pixel of the row above.
TEST(HallOfFameRowStep, TheDetailsBottomUnlessTheNextRowWouldLieOnThisOne)
{
    // A row's nodes: line, name, difficulty, score, turns, details.
    auto row = [](PackedRect line, PackedRect text, PackedRect details) {
        return std::vector<PackedRect>{
            line,   text, NodeRect(8, 20, 52, 14), NodeRect(60, 20, 72, 14), NodeRect(132, 20, 62, 14),
            details};
    };
    const PackedRect details = NodeRect(196, 18, 36, 20);  // bottom 37
    // In the first case the line spans x 8 to 231 and overlaps the button's columns; a step of 37
    // would put the line's row 0 on the button's bottom row 37, so the step becomes 38. In the
    // doubled row the button's bottom is 75 and the line again overlaps it, giving 76.
    const struct {
        const char* name;
        std::vector<PackedRect> nodes;
        int32_t step;
    } cases[] = {
        {"the line at the top would lie on the button's last row",
         row(NodeRect(8, 0, 224, 2), NodeRect(8, 3, 224, 14), details), 38},
        {"a line one pixel lower clears the button",
         row(NodeRect(8, 1, 224, 2), NodeRect(8, 3, 224, 14), details), 37},
        {"a line that stops short of the button clears it",
         row(NodeRect(8, 0, 180, 2), NodeRect(8, 3, 180, 14), details), 37},
        {"a name reaching below the button: one pixel more, no further",
         row(NodeRect(8, 1, 224, 2), NodeRect(8, 30, 180, 14), details), 38},
        {"the large screen's doubled row",
         {NodeRect(16, 0, 448, 4), NodeRect(16, 6, 448, 28), NodeRect(16, 40, 104, 28),
          NodeRect(120, 40, 144, 28), NodeRect(264, 40, 124, 28), NodeRect(392, 36, 72, 40)},
         76},
    };
    for (const auto& c : cases) {
        // The row lambda puts the details node last, so the button is taken from the back of the
        // node list.
        const PackedRect& button = c.nodes.back();
        EXPECT_EQ(HallOfFameRowStep(c.nodes, button), c.step) << c.name;
    }
}

TEST_F(HallOfFameTest, DifficultyTextsFollowTheTable)
{
    const struct {
        int32_t difficulty;
        const char* text;
    } cases[] = {{0, "Easy"}, {1, "Normal"}, {2, "Hard"}, {3, "Expert"}};
    for (const auto& c : cases) {
        // The hall is emptied on each pass, so row 0 always holds the one result just entered.
        FreeHallOfFame();
        Enter(0, "Aldra", 1, c.difficulty);
        CHallOfFameWnd wnd(nullptr, CStr("/Main/HallOfFameWnd"));
        wnd.Window()->Show(true, true);
        EXPECT_EQ(Text(wnd.RowAt(0).mapName), c.text) << c.difficulty;
    }
}

TEST_F(HallOfFameTest, TheStartMissionAndTheSelectorChooseTheTable)
{
    Enter(1, "Dagny", 3, 1);
    CHallOfFameWnd wnd(nullptr, CStr("/Main/HallOfFameWnd"));
    // The start mission is set before Show, which picks the table that is shown; mission 1 here is
    // "Twin Fords".
    wnd.SetStartMission(1);
    wnd.Window()->Show(true, true);
    EXPECT_EQ(std::string(wnd.MissionScroller()->ValueLabel()->Text().Chars()), "Twin Fords");
    EXPECT_EQ(Text(wnd.RowAt(0).playerName), "1. Dagny");
    EXPECT_EQ(wnd.MissionScroller()->Max(), 3);
    // Changing the selector refills the rows at once, without reopening the window; mission 2 has
    // no results, so the clear button hides.
    wnd.MissionScroller()->SetValue(2, true, true);
    EXPECT_EQ(std::string(wnd.MissionScroller()->ValueLabel()->Text().Chars()), "Broken");
    EXPECT_EQ(Text(wnd.RowAt(0).playerName), "1. ---");
    EXPECT_FALSE(wnd.ClearButton()->IsVisible());
}

TEST_F(HallOfFameTest, ClearingAsksAndEmptiesTheTableOnDisk)
{
    Enter(0, "Aldra", 10, 1);
    Enter(1, "Dagny", 3, 1);
    CHallOfFameWnd wnd(nullptr, CStr("/Main/HallOfFameWnd"));
    // Script steps run one after another while the window is modal: first the clear is cancelled,
    // then it is confirmed with OK.
    Script({[&] { TapWindow(wnd.ClearButton()); }, [&] { TapIn(wnd.Window(), &CMessageWnd::CancelButton); },
            [&] {
                // After the cancel, the count for the window's current mission is still the single
                // result entered for it.
                EXPECT_EQ(HallOfFameCount(wnd.MissionPath()), 1) << "cancelled: untouched";
                EXPECT_TRUE(wnd.ClearButton()->IsVisible());
                TapWindow(wnd.ClearButton());
            },
            [&] { TapIn(wnd.Window(), &CMessageWnd::OkButton); },
            [&] {
                EXPECT_FALSE(wnd.ClearButton()->IsVisible());
                EXPECT_EQ(Text(wnd.RowAt(0).playerName), "1. ---");
                TapWindow(wnd.ReturnButton());
            }});
    // RunModal drives the scripted steps and returns once the return button is tapped.
    RunModal(wnd.Window());
    // The in-memory hall is dropped and read back from the file, so the checks below see only what
    // was written to disk.
    FreeHallOfFame();
    ASSERT_TRUE(LoadHallOfFameFile());
    EXPECT_EQ(HallOfFameCount(Map::CSrenarionMgr::MissionPath(0, 0)), 0) << "the file no longer holds them";
    EXPECT_EQ(HallOfFameCount(Map::CSrenarionMgr::MissionPath(0, 1)), 1) << "other missions keep theirs";
}

TEST_F(HallOfFameTest, DetailsShowTheStatisticsOfTheRowsResult)
{
    Enter(0, "Aldra", 10, 1);
    Enter(0, "Borun", 30, 2);
    CHallOfFameWnd wnd(nullptr, CStr("/Main/HallOfFameWnd"));
    // The hall's title is kept so it can be compared once the statistics screen has closed.
    const std::string title = wnd.Window()->Text().Chars();
    ASSERT_FALSE(title.empty());
    bool sawStatistics = false;
    Script({[&] { TapWindow(wnd.RowAt(1).details); },
            [&] {
                // The statistics screen is looked for among the screens opened over the hall
                // window.
                auto* statistics = FindScreen<CGameStatisticsWnd>(wnd.Window());
                ASSERT_NE(statistics, nullptr);
                sawStatistics = true;
                // Row 1 is Borun, because his 30 turns rank after Aldra's 10, hence "Turns: 30".
                EXPECT_EQ(Text(statistics->Pages().turns), "Turns: 30") << "the second row's result";
                EXPECT_EQ(Text(statistics->Pages().difficulty), "Difficulty: Hard");
                // Titled as the same pages are at the end of a game.
                EXPECT_STREQ(statistics->Window()->Text().Chars(), "Borun");
                EXPECT_GT(statistics->TitleRect().Height(), 0);
                EXPECT_TRUE(statistics->ExitButton()->IsVisible());
                TapWindow(statistics->ExitButton());
            },
            [&] {
                EXPECT_EQ(wnd.Window()->Text().Chars(), title) << "the hall's own title is back";
                TapWindow(wnd.ReturnButton());
            }});
    RunModal(wnd.Window());
    // This confirms that the statistics step really ran, since a failed ASSERT inside a step only
    // leaves that step.
    EXPECT_TRUE(sawStatistics);
}

// A damaged file that cannot be set aside (the disk is full) is left as it
// is, and the hall shows what could be read of it: each opening says why.
TEST_F(HallOfFameTest, ADamagedFileLeftAsItIsIsExplainedAtEachOpening)
{
    Enter(0, "Aldra", 10, 1);
    // The saved hall file is read whole and cut short by 7 bytes, which damages it.
    const std::string whole = m_data.folder().Read("zkvhof0.sav");
    const std::string damaged = whole.substr(0, whole.size() - 7);
    ASSERT_TRUE(m_data.folder().Write("zkvhof0.sav", damaged));
    HeadlessBackend* headless = ActiveHeadlessPlatform();
    ASSERT_NE(headless, nullptr);
    // With file writes refused, the damaged file cannot be set aside, the same as when the disk is
    // full.
    headless->RefuseFileWrites(true);
    // The window is opened twice to show that the explanation comes at every opening, not only the
    // first.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        std::string told;
        CHallOfFameWnd wnd(nullptr, CStr("/Main/HallOfFameWnd"));
        Script({[&] {
                    auto* box = FindChild<CMessageWnd>(wnd.Window());
                    ASSERT_NE(box, nullptr);
                    told = box->TextWindow()->Text().Chars();
                    // Tapping the message box dismisses it, so the next step can tap the return
                    // button.
                    TapWindow(box);
                },
                [&] { TapWindow(wnd.ReturnButton()); }});
        RunModal(wnd.Window());
        EXPECT_EQ(told, "Damaged, left as it is: the disk may be full");
    }
    headless->RefuseFileWrites(false);
    // The file still holds the damaged bytes, so neither opening rewrote it.
    EXPECT_EQ(m_data.folder().Read("zkvhof0.sav"), damaged) << "left as it is";
}

}  // namespace
}  // namespace game_windows_test
