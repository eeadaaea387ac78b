// The transfer window: a scroll bar per squad pair sets how many units stay
// in the garrison; the deltas follow, the captions show the new counts, and
// a picture warns when the garrison left behind invites a revolt.
#include "mapdialogs/transfer_wnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/army.h"
#include "game/game_object.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/squad_type.h"
#include "tests/mapdialogs/operation_windows_rig.h"
#include "tests/mapdialogs/test_squads.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/markup_wnd.h"
#include "ui/scroll_bar.h"
#include "ui/value_scroller.h"

namespace {

using operation_windows_test::OperationWindowsRig;

CArmy ArmyOf(std::initializer_list<int32_t> counts)
{
    RegisterTestSquadTypes();
    CArmy army;
    int i = 0;
    for (int32_t count : counts) {
        CSquad squad;
        squad.SetType(FindSquadType(CStr(i++ % 2 == 0 ? "Pike" : "Bow")));
        squad.count = count;
        army.AddSquadCopy(squad);
    }
    return army;
}

class TransferWndTest : public OperationWindowsRig {
protected:
    std::unique_ptr<CTransferWnd> Make(const CArmy& army, const CArmy& garrison,
                                       ProvinceRecord* province = nullptr)
    {
        m_record.army = &army;
        m_record.garrison = &garrison;
        m_record.province = province;
        m_record.deltas.assign(static_cast<size_t>(army.Count()), 0);
        auto wnd = std::make_unique<CTransferWnd>(Root(), CStr("TransferWnd"), true);
        wnd->Setup(&m_record);
        Open(wnd.get());
        return wnd;
    }
    static std::string Left(const CTransferWnd& wnd, int row)
    {
        return wnd.LeftButton(row)->Caption2().Text().Chars();
    }
    static std::string Right(const CTransferWnd& wnd, int row)
    {
        return wnd.RightButton(row)->Caption2().Text().Chars();
    }
    TransferRequest m_record;
};

TEST_F(TransferWndTest, TheBarSetsWhatStaysInTheGarrison)
{
    const CArmy army = ArmyOf({5});
    const CArmy garrison = ArmyOf({3});
    auto wnd = Make(army, garrison);
    EXPECT_EQ(wnd->RowCount(), 1);
    CScrollBar* bar = wnd->Bar(0);
    EXPECT_EQ(bar->Min(), 0);
    EXPECT_EQ(bar->Max(), 8);
    EXPECT_EQ(bar->Pos(), 3);
    EXPECT_EQ(Left(*wnd, 0), "5");
    EXPECT_EQ(Right(*wnd, 0), "3");
    EXPECT_TRUE(wnd->LeftButton(0)->ExtraPicture().HasHeader());
    struct Step {
        bool first;  // the first button, else the last
        int32_t delta;
        const char *left, *right;
    };
    for (const Step s : {Step{true, 3, "8", "0"}, Step{false, -5, "0", "8"}}) {
        TapOn(s.first ? bar->FirstButton() : bar->LastButton());
        EXPECT_EQ(m_record.deltas[0], s.delta);
        EXPECT_EQ(Left(*wnd, 0), s.left);
        EXPECT_EQ(Right(*wnd, 0), s.right);
    }
    bar->SetPos(4, true, true);
    EXPECT_EQ(m_record.deltas[0], -1);
}

TEST_F(TransferWndTest, FourRowsAtMostAndEmptyPairsAreDisabled)
{
    const CArmy army = ArmyOf({1, 0, 2, 3, 4, 5});
    const CArmy garrison = ArmyOf({1, 0, 0, 1, 9, 9});
    auto wnd = Make(army, garrison);
    EXPECT_EQ(wnd->RowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_TRUE(wnd->LeftButton(row)->IsVisible());
        EXPECT_TRUE(wnd->RightButton(row)->IsVisible());
        const bool empty = row == 1;
        EXPECT_EQ(wnd->LeftButton(row)->IsEnabled(), !empty);
        EXPECT_EQ(wnd->RightButton(row)->IsEnabled(), !empty);
        EXPECT_EQ(wnd->Bar(row)->Window()->IsVisible(), !empty);
    }
    TapOn(wnd->Bar(3)->FirstButton());
    EXPECT_EQ(m_record.deltas, (std::vector<int32_t>{0, 0, 0, 1, 0, 0}));
}

// An army of more squads than a page holds shows them four pairs a page:
// the page scroller turns to the rest, whose bars move their own squads.
TEST_F(TransferWndTest, EverySquadOfALargeArmyIsOnOnePage)
{
    const CArmy army = ArmyOf({1, 2, 3, 4, 5, 6, 7, 8, 9});
    const CArmy garrison = ArmyOf({0, 0, 0, 0, 0, 10, 20, 30, 40});
    auto wnd = Make(army, garrison);
    CValueScroller* pages = wnd->PageScroller();
    ASSERT_TRUE(pages->Window()->IsVisible());
    EXPECT_EQ(pages->Max(), 3);
    std::vector<std::string> shown;
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(wnd->FirstSquad(), 4 * page);
        for (int row = 0; row < wnd->RowCount(); ++row)
            shown.push_back(Left(*wnd, row) + "/" + Right(*wnd, row));
        for (int row = wnd->RowCount(); row < CTransferWnd::kRows; ++row)
            EXPECT_FALSE(wnd->LeftButton(row)->IsVisible()) << "page " << page << " row " << row;
        if (page == 1) {
            TapOn(wnd->Bar(2)->FirstButton());
            EXPECT_EQ(m_record.deltas, (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 20, 0, 0}));
            EXPECT_EQ(Left(*wnd, 2), "27");
        }
        if (page < 2)
            StepScroller(pages, true);
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"1/0", "2/0", "3/0", "4/0", "5/0", "6/10", "7/20", "8/30", "9/40"}));
    // A small army needs no pages.
    const CArmy small = ArmyOf({1, 2});
    auto few = Make(small, small);
    EXPECT_FALSE(few->PageScroller()->Window()->IsVisible());
}

TEST_F(TransferWndTest, ARecordWithTooFewDeltasGetsOneForEverySquad)
{
    const CArmy army = ArmyOf({2, 2});
    const CArmy garrison = ArmyOf({1, 1});
    m_record.army = &army;
    m_record.garrison = &garrison;
    m_record.deltas.clear();
    CTransferWnd wnd(Root(), CStr("TransferWnd"), true);
    wnd.Setup(&m_record);
    EXPECT_EQ(m_record.deltas.size(), 2u);
    Open(&wnd);
    TapOn(wnd.Bar(1)->LastButton());
    EXPECT_EQ(m_record.deltas[1], -2);
}

TEST_F(TransferWndTest, EmptyingAFarGarrisonRaisesTheRevoltWarning)
{
    SmallWorld game(1, 10);
    OneRealm(game);
    game.SetArmy(0, 5, 0);
    game.SetGarrison(9, 3, 0);
    game.Player(0).armyLocation = 9;
    ProvinceRecord& far = game.Province(9);
    auto wnd = Make(game.Player(0).army, far.garrison, &far);
    EXPECT_STREQ(wnd->CampaignText()->Text().Chars(), "Army of 1");
    EXPECT_FALSE(wnd->RevoltImage()->IsVisible());
    TapOn(wnd->Bar(0)->FirstButton());  // all three into the army
    EXPECT_EQ(m_record.deltas[0], 3);
    EXPECT_TRUE(wnd->RevoltImage()->IsVisible());
    TapOn(wnd->Bar(0)->LastButton());  // everything into the garrison
    EXPECT_FALSE(wnd->RevoltImage()->IsVisible());
}

TEST_F(TransferWndTest, OkAndCancelWriteTheConfirmedByte)
{
    const CArmy army = ArmyOf({5});
    const CArmy garrison = ArmyOf({3});
    for (const bool ok : {true, false}) {
        m_record = TransferRequest{};
        auto wnd = Make(army, garrison);
        controls_test::StepScript* script = Script();
        script->At(2, [&] { TapOn(wnd->Bar(0)->FirstButton()); });
        script->At(3, [&] { TapOn(ok ? wnd->OkButton() : wnd->CancelButton()); });
        EXPECT_EQ(RunModal(wnd.get()), ok ? ResultOk : ResultCancel);
        EXPECT_EQ(m_record.confirmed, ok ? 1 : 0);
        EXPECT_EQ(m_record.deltas[0], 3);  // kept either way; read only when confirmed
    }
}

}  // namespace

namespace {

struct ScreenColumn {
    int width, height;
    int16_t column;
};

// The squad pictures get a column of 30, or of 12 on a screen whose larger
// side is under 199 pixels.
class TransferColumnTest : public TransferWndTest, public ::testing::WithParamInterface<ScreenColumn> {
protected:
    HeadlessOptions PlatformOptions() const override
    {
        HeadlessOptions options = TransferWndTest::PlatformOptions();
        options.settings.screenWidth = GetParam().width;
        options.settings.screenHeight = GetParam().height;
        return options;
    }
};

TEST_P(TransferColumnTest, TheSquadPicturesColumnFollowsTheScreensLargerSide)
{
    const CArmy army = ArmyOf({5, 2});
    const CArmy garrison = ArmyOf({3, 0});
    auto wnd = Make(army, garrison);
    ASSERT_EQ(wnd->RowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(wnd->LeftButton(row)->columnWidth, GetParam().column) << row;
        EXPECT_EQ(wnd->RightButton(row)->columnWidth, GetParam().column) << row;
    }
}

// The pages share one set of bars, and a bar reports only a move from where
// it last reported. Whatever the order of moves and page turns, every count
// the window shows is what OK moves, on the page it is confirmed on.
class TransferPagesTest : public TransferColumnTest {
protected:
    // Every shown pair: the bar, the counts and the delta agree.
    void ExpectRowsAreWhatOkMoves(const CTransferWnd& wnd, const CArmy& army, const CArmy& garrison)
    {
        for (int row = 0; row < wnd.RowCount(); ++row) {
            const int squad = wnd.FirstSquad() + row;
            SCOPED_TRACE("squad " + std::to_string(squad));
            const int32_t own = army.Item(squad)->count;
            const int32_t kept = garrison.Item(squad)->count;
            const int32_t delta = m_record.deltas[static_cast<size_t>(squad)];
            EXPECT_EQ(wnd.Bar(row)->Pos(), kept - delta);
            EXPECT_EQ(Left(wnd, row), std::to_string(own + delta));
            EXPECT_EQ(Right(wnd, row), std::to_string(kept - delta));
        }
    }
};

TEST_P(TransferPagesTest, EveryCountOnEveryPageIsWhatOkMoves)
{
    // Squad 0 is the militia: 20 in the army, 10 in the garrison. Squad 4,
    // first on the second page, has nobody in the garrison, so its bar
    // comes to rest where the militia's was left.
    const CArmy army = ArmyOf({20, 3, 4, 0, 6, 2});
    const CArmy garrison = ArmyOf({10, 5, 0, 7, 0, 9});
    enum Act {
        First,
        Last,
        Forward,
        Back
    };
    struct Step {
        Act act;
        int row;
    };
    const std::vector<Step> steps = {
        {First, 0},                                        // all the militia into the army: 30 | 0
        {Forward, 0}, {Back, 0}, {Forward, 0}, {Last, 0},  // squad 4 into the garrison
        {First, 1},                                        // squad 5 into the army
        {Back, 0},    {Last, 2},                           // squad 2 into the garrison
        {Forward, 0}, {Back, 0}, {Last, 1},                // squad 1 into the garrison
        {Forward, 0}, {Back, 0},
    };
    const std::vector<int32_t> moved = {10, -3, -4, 0, -6, 9};
    for (const bool onSecondPage : {false, true}) {
        SCOPED_TRACE(onSecondPage ? "confirmed on the second page" : "confirmed on the first page");
        m_record = TransferRequest{};
        auto wnd = Make(army, garrison);
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const Step& s = steps[i];
            if (s.act == Forward || s.act == Back)
                StepScroller(wnd->PageScroller(), s.act == Forward);
            else
                TapOn(s.act == First ? wnd->Bar(s.row)->FirstButton() : wnd->Bar(s.row)->LastButton());
            ExpectRowsAreWhatOkMoves(*wnd, army, garrison);
        }
        EXPECT_EQ(Left(*wnd, 0), "30");
        EXPECT_EQ(Right(*wnd, 0), "0");
        if (onSecondPage)
            StepScroller(wnd->PageScroller(), true);
        ExpectRowsAreWhatOkMoves(*wnd, army, garrison);
        controls_test::StepScript* script = Script();
        script->At(2, [&] { TapOn(wnd->OkButton()); });
        EXPECT_EQ(RunModal(wnd.get()), ResultOk);
        EXPECT_EQ(m_record.confirmed, 1);
        EXPECT_EQ(m_record.deltas, moved);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, TransferPagesTest,
                         ::testing::Values(ScreenColumn{240, 320, 30}, ScreenColumn{480, 640, 30}),
                         [](const ::testing::TestParamInfo<ScreenColumn>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

INSTANTIATE_TEST_SUITE_P(Screens, TransferColumnTest,
                         ::testing::Values(ScreenColumn{240, 320, 30}, ScreenColumn{480, 640, 30},
                                           ScreenColumn{160, 199, 30}, ScreenColumn{199, 120, 30},
                                           ScreenColumn{160, 198, 12}, ScreenColumn{198, 120, 12}),
                         [](const ::testing::TestParamInfo<ScreenColumn>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
