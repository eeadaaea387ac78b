// The recruit mode of the map window on the hand-made map: player 0 owns
// provinces 0 (his capital) and 3, player 1 province 1, province 2 is neutral
// unless a test gives it to player 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/font.h"
#include "core/raster.h"
#include "game/army.h"
#include "game/game_object.h"
#include "mapscreen/map_frame.h"
#include "mapscreen/map_view.h"
#include "mapscreen/map_wnd.h"
#include "mapscreen/recruit_mode.h"
#include "tests/mapscreen/map_rig.h"
#include "ui/label.h"
#include "ui/markup_wnd.h"
#include "ui/res_wnd.h"
#include "ui/scroll_bar.h"
#include "ui/value_scroller.h"

namespace {

using map_test::MapRig;
using map_test::Node;

class RecruitModeTest : public MapRig {
protected:
    std::vector<Node> Tree() override
    {
        std::vector<Node> tree = MapRig::Tree();
        const std::vector<Node> more = {
            {0, "Map", {}},
            {1, "MapWnd", {1, 0, 0, 0, 240, 320}},
            {2, "RecruitActionPanel", {1, 0, 0, 200, 240, 120}},
            // visible, anchor, x, y, w, h, string count, strings, align, colour
            {3, "RtProvince", {1, 0, 0, 0, 200, 20, 4, "none", "one %s", "many", "capital", 2, 1}},
            {3, "BtnSquad1", {1, 0, 0, 30, 50, 30, ""}},
            {3, "BtnSquad2", {1, 0, 50, 30, 50, 30, ""}},
            {3, "BtnSquad3", {1, 0, 100, 30, 50, 30, ""}},
            {3, "BtnSquad4", {1, 0, 150, 30, 50, 30, ""}},
            {3, "ScrSquads", {1, 0, 100, 70, 90, 16, "%d / %d", 0, 1, 1, 1, 0}},
        };
        tree.insert(tree.end(), more.begin(), more.end());
        return tree;
    }
    void SetUp() override
    {
        MapRig::SetUp();
        PlayerRecord& p0 = m_world.Player(0);
        p0.capital = 0;
        m_world.Province(0).name = CStr("Alder");
        m_world.Province(3).name = CStr("Elm");
        m_world.Province(2).name = CStr("Fen");
        m_types[0].cost[0] = 10;  // 10 gold a unit
        m_types[1].cost[0] = 5;
        m_types[1].cost[1] = 1;
        m_types[2].cost[0] = 20;
        m_types[0].buyQuantity = 4;
        m_types[1].buyQuantity = 4;
        m_types[2].buyQuantity = 4;
        // Six squad kinds; garrisons follow the army's order.
        const int kinds[6] = {0, 1, 2, 0, 1, 2};
        for (int t : kinds)
            AddSquad(p0.army, t, 5, 1);
        for (int i = 0; i < m_world.ProvinceCount(); ++i)
            for (int t : kinds)
                AddSquad(m_world.Province(i).garrison, t, 0, 1);
        // A standing garrison of kind 1 in the capital.
        m_world.Province(0).garrison.Item(1)->count = 2;
        p0.treasury[0] = 1000;
        p0.treasury[1] = 50;
        p0.treasury[2] = 0;
        m_wnd = std::make_unique<CMapWnd>(Root(), CStr("/Map/MapWnd"));
        ASSERT_NE(m_wnd->MapFrame(), nullptr);
    }
    void TearDown() override
    {
        // The window ends the session, which frees the running game's world;
        // this one belongs to the rig.
        Game().world = nullptr;
        m_wnd.reset();
        MapRig::TearDown();
    }
    void GiveProvince2ToPlayer0()
    {
        m_world.Province(2).ownerId = 0;
        m_world.Province(2).owner = &m_world.Player(0);
    }
    std::string ProvinceText() const { return m_wnd->PanelControls().recruitProvince->Text().Chars(); }
    int32_t Garrison(int province, int kind) const
    {
        return m_world.Province(province).garrison.Item(kind)->count;
    }

    // The map window's own view holds the marks.
    CMapView& View() const { return m_wnd->MapFrame()->View(); }
    // The texts the map window's view writes on the screen as it draws.
    std::vector<std::string> MarkerTexts()
    {
        static std::vector<std::string>* drawn = nullptr;
        std::vector<std::string> texts;
        drawn = &texts;
        CDrawContext& screen = *m_display.ScreenContext();
        FillRect(screen, PackedRect(0, 0, 239, 319), 0);
        SetDrawnTextObserver(
            [](const DrawnTextLine& line) { drawn->emplace_back(line.text, size_t(line.length)); });
        View().Draw(screen);
        SetDrawnTextObserver(nullptr);
        drawn = nullptr;
        return texts;
    }
    std::unique_ptr<CMapWnd> m_wnd;
};

TEST_F(RecruitModeTest, EnteringShowsFourButtonsAndChoosesTheCapital)
{
    m_wnd->EnterRecruitMode();
    EXPECT_EQ(m_wnd->Recruit().RecruitingPlayer(), &m_world.Player(0));
    EXPECT_EQ(m_wnd->Recruit().RecruitPool()->Count(), 6);
    EXPECT_EQ(m_wnd->Recruit().SquadButtonCount(), 4);
    EXPECT_EQ(m_wnd->Recruit().SelectedSquad(), 0);
    EXPECT_TRUE(m_wnd->Recruit().SquadButton(0)->IsChecked());
    EXPECT_FALSE(m_wnd->Recruit().SquadButton(1)->IsChecked());
    EXPECT_EQ(m_wnd->Recruit().ChosenProvinceCount(), 1);
    EXPECT_TRUE(m_wnd->Recruit().IsProvinceChosen(0));
    EXPECT_EQ(ProvinceText(), "capital");
    EXPECT_EQ(m_wnd->Recruit().Recruited(1), 2);
    // The button shows the garrison of the chosen provinces, a total, with
    // no sign that would make it read as an addition; so does the count
    // under the scroller, beside the most the garrisons may have.
    EXPECT_STREQ(m_wnd->Recruit().SquadButton(1)->Face().First().Text().Chars(), "2");
    EXPECT_STREQ(m_wnd->Recruit().SquadButton(1)->Face().Second().Text().Chars(), "0");
    m_wnd->Recruit().OnSquadButtonTap(m_wnd->Recruit().SquadButton(1), 0);
    ASSERT_NE(m_wnd->PanelControls().recruitValue, nullptr);
    EXPECT_STREQ(m_wnd->PanelControls().recruitValue->Text().Chars(), "2/8");
    // The count follows the stylus while the scroller is dragged.
    m_wnd->Recruit().OnScrollChanging(5, 8);
    EXPECT_STREQ(m_wnd->PanelControls().recruitValue->Text().Chars(), "5/8");
}

// The six kinds are shown four buttons a page: the second page's buttons
// choose the fifth and sixth kinds, which are recruited as the first are.
TEST_F(RecruitModeTest, EveryKindIsOnAPageOfButtons)
{
    // A standing garrison of the fifth kind in the capital.
    m_world.Province(0).garrison.Item(4)->count = 7;
    m_wnd->EnterRecruitMode();
    RecruitMode& mode = m_wnd->Recruit();
    CValueScroller* pages = m_wnd->PanelControls().recruitPages;
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(mode.FirstShownSquad(), 0) << "recruiting opens on the first kinds";
    // The second kind's picture, which the fifth kind (of the same type) shows too.
    const ImageData& secondKind = mode.SquadButton(1)->Face().Picture().Image();
    ASSERT_TRUE(secondKind.HasHeader());
    const uint8_t* secondPicture = secondKind.header;
    ASSERT_TRUE(pages->Window()->IsVisible());
    EXPECT_EQ(pages->Max(), 2);
    pages->SetValue(2, true, true);
    EXPECT_EQ(mode.FirstShownSquad(), 4);
    EXPECT_EQ(mode.SelectedSquad(), 4);
    EXPECT_TRUE(mode.SquadButton(0)->IsChecked());
    EXPECT_STREQ(mode.SquadButton(0)->Face().First().Text().Chars(), "7");
    EXPECT_EQ(mode.SquadButton(0)->Face().Picture().Image().header, secondPicture);
    EXPECT_TRUE(mode.SquadButton(1)->IsVisible());
    EXPECT_FALSE(mode.SquadButton(2)->IsVisible());
    EXPECT_FALSE(mode.SquadButton(3)->IsVisible());
    mode.OnSquadButtonTap(mode.SquadButton(1), 0);
    EXPECT_EQ(mode.SelectedSquad(), 5);
    EXPECT_TRUE(mode.SquadButton(1)->IsChecked());
    mode.OnScrollSet(4);
    EXPECT_EQ(Garrison(0, 5), 4);
    EXPECT_STREQ(mode.SquadButton(1)->Face().First().Text().Chars(), "4");
    // Back on the first page, its buttons are the first four kinds again.
    pages->SetValue(1, true, true);
    EXPECT_EQ(mode.SelectedSquad(), 0);
    EXPECT_TRUE(mode.SquadButton(3)->IsVisible());
    EXPECT_STREQ(mode.SquadButton(1)->Face().First().Text().Chars(), "2");
    // Left on the second page, recruiting opens on the first again.
    pages->SetValue(2, true, true);
    m_wnd->LeaveRecruitMode();
    m_wnd->EnterRecruitMode();
    EXPECT_EQ(mode.FirstShownSquad(), 0);
    EXPECT_EQ(pages->Value(), 1);
    EXPECT_TRUE(mode.SquadButton(3)->IsVisible());
}

TEST_F(RecruitModeTest, ChoosingProvincesOnTheMap)
{
    m_wnd->EnterRecruitMode();
    struct Step {
        bool drag;
        int16_t province;
        int chosen;
        const char* text;
    };
    const Step steps[] = {
        {false, 3, 1, "one Elm"}, {false, 1, 1, "one Elm"},  // another lord's province is ignored
        {true, 2, 1, "one Elm"},                             // so is a neutral one
        {true, 0, 2, "many"},     {false, 0, 1, "capital"},
    };
    for (const Step& s : steps) {
        if (s.drag)
            m_wnd->Recruit().Drag(s.province);
        else
            m_wnd->Recruit().PenDown(s.province);
        EXPECT_EQ(m_wnd->Recruit().ChosenProvinceCount(), s.chosen) << s.province;
        EXPECT_EQ(ProvinceText(), s.text) << s.province;
    }
    m_wnd->ClearProvinceMarks(false);
    EXPECT_EQ(ProvinceText(), "none");
}

TEST_F(RecruitModeTest, LimitsFollowRoomAndTreasury)
{
    struct Case {
        uint8_t weight;
        int32_t gold;
        int32_t standing;  // units of kind 0 already in the capital
        int32_t limit;
    };
    const Case cases[] = {
        {4, 1000, 0, 8},                    // two provinces of room 4
        {4, 1000, 3, 5},  {0, 1000, 0, 2},  // a weight of 0 counts 1
        {4, 35, 0, 3},                      // three units affordable
        {4, 1000, 12, 0},                   // fuller than the room: nothing, never below 0
    };
    for (const Case& c : cases) {
        m_types[0].buyQuantity = c.weight;
        m_world.Player(0).treasury[0] = c.gold;
        m_world.Province(0).garrison.Item(0)->count = c.standing;
        m_wnd->EnterRecruitMode();
        EXPECT_EQ(m_wnd->Recruit().RecruitPool()->Item(0)->count, c.limit)
            << int(c.weight) << " " << c.gold << " " << c.standing;
        m_wnd->LeaveRecruitMode();
    }
}

TEST_F(RecruitModeTest, ThreeProvincesAndPositionTwoPlaceSixUnitsAndRefundExactly)
{
    GiveProvince2ToPlayer0();
    m_wnd->EnterRecruitMode();
    m_wnd->Recruit().Drag(3);
    m_wnd->Recruit().Drag(2);
    ASSERT_EQ(m_wnd->Recruit().ChosenProvinceCount(), 3);
    const CResourceBundle before = m_world.Player(0).treasury;
    m_wnd->Recruit().OnScrollSet(2);
    for (int p : {0, 2, 3})
        EXPECT_EQ(Garrison(p, 0), 2) << p;
    EXPECT_EQ(m_world.Player(0).treasury[0], before[0] - 60);
    EXPECT_EQ(m_world.Player(0).stats.spent[0], 60);
    EXPECT_EQ(m_wnd->Recruit().Recruited(0), 6);
    EXPECT_EQ(m_wnd->Recruit().RecruitedHere(0), 6);
    // Back to one unit a province: three are given back, from the highest index down.
    m_wnd->Recruit().OnScrollSet(1);
    for (int p : {0, 2, 3})
        EXPECT_EQ(Garrison(p, 0), 1) << p;
    EXPECT_EQ(m_world.Player(0).treasury[0], before[0] - 30);
    EXPECT_EQ(m_world.Player(0).stats.spent[0], 30);
}

// With several provinces chosen each step of the scroller is a unit in every
// one of them: while the pen drags, the count under the scroller shows the
// units the chosen garrisons would hold and the most they may, never beyond
// what may be recruited, and where the pen lets go that count stays.
TEST_F(RecruitModeTest, TheCountUnderTheScrollerFollowsTheDragOverEveryChosenProvince)
{
    struct Drag {
        int32_t position;
        const char* count;
    };
    struct Case {
        const char* what;
        std::vector<int16_t> chosen;  // the capital and these
        int32_t gold;                 // twelve units of room in three provinces, 10 gold each
        int32_t steps;                // the scroller's maximum
        std::vector<Drag> drags;
    };
    const Case cases[] = {
        {"the capital alone", {}, 1000, 12, {{5, "5/12"}, {12, "12/12"}, {0, "0/12"}}},
        {"two provinces", {3}, 1000, 6, {{1, "2/12"}, {6, "12/12"}, {4, "8/12"}, {0, "0/12"}}},
        {"three provinces", {3, 2}, 1000, 4, {{2, "6/12"}, {4, "12/12"}, {1, "3/12"}, {0, "0/12"}}},
        // Eleven units affordable: the last step of the scroller stops there.
        {"two provinces, eleven affordable", {3}, 110, 6, {{5, "10/11"}, {6, "11/11"}, {3, "6/11"}}},
        {"three provinces, eleven affordable", {3, 2}, 110, 4, {{3, "9/11"}, {4, "11/11"}, {0, "0/11"}}},
    };
    GiveProvince2ToPlayer0();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_world.Player(0).treasury[0] = c.gold;
        m_wnd->EnterRecruitMode();
        RecruitMode& mode = m_wnd->Recruit();
        for (int16_t p : c.chosen)
            mode.Drag(p);
        ASSERT_EQ(mode.ChosenProvinceCount(), int32_t(c.chosen.size()) + 1);
        CScrollBar* scroller = m_wnd->PanelControls().recruitScroller;
        CLabel* count = m_wnd->PanelControls().recruitValue;
        ASSERT_NE(scroller, nullptr);
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(scroller->Max(), c.steps);
        for (const Drag& d : c.drags) {
            scroller->SetPos(d.position, false, true);  // the pen drags
            EXPECT_STREQ(count->Text().Chars(), d.count) << "dragged to " << d.position;
            scroller->OnScrollEnded();  // and lets go
            EXPECT_STREQ(count->Text().Chars(), d.count) << "let go at " << d.position;
            EXPECT_EQ(scroller->Pos(), d.position);
            EXPECT_EQ(scroller->Max(), c.steps);
        }
        mode.OnClearTap(nullptr, 0);
        m_wnd->LeaveRecruitMode();
    }
}

TEST_F(RecruitModeTest, PassesGoFromTheHighestIndexDown)
{
    GiveProvince2ToPlayer0();
    m_wnd->EnterRecruitMode();
    m_wnd->Recruit().Drag(3);
    m_wnd->Recruit().Drag(2);
    m_wnd->SetRecruited(0, 4);  // one pass over 3, 2, 0 and one more for 3
    EXPECT_EQ(Garrison(3, 0), 2);
    EXPECT_EQ(Garrison(2, 0), 1);
    EXPECT_EQ(Garrison(0, 0), 1);
}

TEST_F(RecruitModeTest, ClearGivesBackWhatWasRecruitedOfEveryKindAndNothingElse)
{
    m_wnd->EnterRecruitMode();
    const CResourceBundle before = m_world.Player(0).treasury;
    m_wnd->SetRecruited(0, 3);
    m_wnd->SelectSquad(1, false);
    m_wnd->Recruit().OnScrollSet(5);  // 2 standing + 3 recruited
    EXPECT_EQ(Garrison(0, 1), 5);
    EXPECT_EQ(m_world.Player(0).treasury[0], before[0] - 30 - 15);
    EXPECT_EQ(m_world.Player(0).treasury[1], before[1] - 3);
    m_wnd->Recruit().OnClearTap(nullptr, 0);
    EXPECT_EQ(Garrison(0, 0), 0);
    EXPECT_EQ(Garrison(0, 1), 2);  // the standing garrison stays
    EXPECT_EQ(m_world.Player(0).treasury[0], before[0]);
    EXPECT_EQ(m_world.Player(0).treasury[1], before[1]);
    // Nor can the scroller sell it.
    m_wnd->Recruit().OnScrollSet(0);
    EXPECT_EQ(Garrison(0, 1), 2);
    EXPECT_EQ(m_world.Player(0).treasury[0], before[0]);
}

// A province's marker is what waits there to join the garrison, of every
// kind, whichever kind the buttons choose and whichever was placed last.
TEST_F(RecruitModeTest, TheMarkerCountsTheRecruitsOfEveryKindWaitingInTheProvince)
{
    ASSERT_TRUE(m_wnd->MapFrame()->LoadMapBlocks(CStr("/Scenarios/t/M1")));
    m_wnd->EnterRecruitMode();
    m_wnd->SetRecruited(0, 1);
    EXPECT_EQ(MarkerTexts(), std::vector<std::string>{"+1"});
    m_wnd->SelectSquad(1, false);
    EXPECT_EQ(MarkerTexts(), std::vector<std::string>{"+1"}) << "choosing a kind leaves the count";
    m_wnd->Recruit().OnScrollSet(7);  // 2 standing + 5 recruited
    EXPECT_EQ(MarkerTexts(), std::vector<std::string>{"+6"});
    m_wnd->SelectSquad(0, false);
    EXPECT_EQ(MarkerTexts(), std::vector<std::string>{"+6"});
    // Elm, chosen alone, gets a marker of its own; the capital's stays.
    m_wnd->Recruit().PenDown(3);
    m_wnd->SetRecruited(0, 3);
    std::vector<std::string> shown = MarkerTexts();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"+3", "+6"}));
    // Taking back one kind leaves the other's count.
    m_wnd->SelectSquad(1, false);
    m_wnd->Recruit().PenDown(0);
    m_wnd->Recruit().OnScrollSet(2);
    shown = MarkerTexts();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"+1", "+3"}));
}

TEST_F(RecruitModeTest, NothingIsPlacedWithoutAChosenProvinceOrBeyondTheLimit)
{
    m_wnd->EnterRecruitMode();
    m_wnd->ClearProvinceMarks(false);
    m_wnd->SetRecruited(0, 5);
    EXPECT_EQ(Garrison(0, 0), 0);
    m_wnd->Recruit().PenDown(0);
    m_wnd->SetRecruited(0, 50);  // the limit is 8
    EXPECT_EQ(Garrison(0, 0), 8);
    EXPECT_EQ(m_wnd->Recruit().RecruitPool()->Item(0)->count, 0);
    EXPECT_EQ(m_world.Player(0).treasury[0], 1000 - 80);
}

TEST_F(RecruitModeTest, LeavingClearsTheMarksAndThePool)
{
    m_wnd->EnterRecruitMode();
    m_wnd->SetRecruited(0, 2);
    EXPECT_TRUE(View().IsRecruitMode());
    m_wnd->LeaveRecruitMode();
    EXPECT_FALSE(View().IsRecruitMode());
    EXPECT_EQ(m_wnd->Recruit().ChosenProvinceCount(), 0);
    for (int i = 0; i < m_wnd->Recruit().RecruitPool()->Count(); ++i)
        EXPECT_EQ(m_wnd->Recruit().RecruitPool()->Item(i)->count, 0);
    // What was recruited stays.
    EXPECT_EQ(Garrison(0, 0), 2);
}

// The end of the game shows the lord's record of recruits: what a stay in
// the mode placed is in it, what was taken back before leaving is not.
TEST_F(RecruitModeTest, LeavingBooksTheRecruitsInTheLordsRecord)
{
    const auto recruited = [&](int kind) {
        int32_t n = 0;
        const CArmy& record = m_world.Player(0).stats.recruited;
        for (int i = 0; i < record.Count(); ++i)
            if (record.Item(i)->type == m_world.Player(0).army.Item(kind)->type)
                n += record.Item(i)->count;
        return n;
    };
    m_wnd->EnterRecruitMode();
    m_wnd->SetRecruited(0, 4);
    m_wnd->SelectSquad(1, false);
    m_wnd->Recruit().OnScrollSet(5);  // 2 standing + 3 recruited
    m_wnd->Recruit().OnScrollSet(4);  // one of them taken back
    EXPECT_EQ(recruited(0), 0) << "nothing is booked while the mode is open";
    m_wnd->LeaveRecruitMode();
    EXPECT_EQ(recruited(0), 4);
    EXPECT_EQ(recruited(1), 2);
    EXPECT_EQ(recruited(2), 0);
    // A stay that recruits nothing books nothing more.
    m_wnd->EnterRecruitMode();
    m_wnd->LeaveRecruitMode();
    EXPECT_EQ(recruited(0), 4);
    EXPECT_EQ(recruited(1), 2);
}

}  // namespace
