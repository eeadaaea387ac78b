// Every squad list of the map screen and of the windows it opens, filled
// with an army of five squad kinds, and with the largest army a mission
// allows, drawn on the screen at both sizes and every orientation: each
// squad's figure shows whole, none cut by its list's edge, by a separator
// line or by a neighbouring row of figures, and none left out: a list too
// small for its army shows it a page at a time.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ui_mgr.h"
#include "core/ui_tree.h"
#include "game/army.h"
#include "game/game_object.h"
#include "game/game_signals.h"
#include "game/game_world.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/running_game.h"
#include "game/scenario_mgr.h"
#include "game/squad_type.h"
#include "mapdialogs/battle_results_wnd.h"
#include "mapdialogs/cust_plr_wnd.h"
#include "mapdialogs/decease_wnd.h"
#include "mapdialogs/item_list_wnd.h"
#include "mapdialogs/map_battle_question_wnd.h"
#include "mapdialogs/scout_wnd.h"
#include "mapdialogs/transfer_wnd.h"
#include "mapdialogs/victory_wnd.h"
#include "players/request_records.h"
#include "tests/support/screen/whole_figures.h"
#include "tests/support/windows/sized_map_window_rig.h"
#include "tests/support/windows/squad_dialogs.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/value_scroller.h"
#include "ui/window_mgr.h"

namespace mapwnd_test {
namespace {

class SquadFigures : public SizedMapWindowRig {
protected:
    void SetUp() override
    {
        MapWindowRig::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(ShowMapOfFirstMission());
        m_person = &GameWorld()->Player(0);
        // Every kind of the lord's army with a two-figure count, as after
        // the army fled into its capital's garrison.
        ASSERT_EQ(m_person->army.Count(), 5) << "the lord's army holds five squad kinds";
        for (int32_t i = 0; i < m_person->army.Count(); ++i)
            m_person->army.Item(i)->count = 20 + i;
    }

    // The screen drawn again whole, each page of each list (the page shown
    // only, without `everyPage`); what the lists drew of their figures.
    // Each list shows all of its `kinds` squads.
    std::string FiguresCut(const std::vector<std::pair<std::string, CItemListWnd*>>& lists, int32_t kinds = 5,
                           bool everyPage = true)
    {
        std::string faults;
        for (const auto& [name, list] : lists) {
            if (list == nullptr || !list->IsReallyVisible()) {
                faults += name + ": not shown\n";
                continue;
            }
            int32_t whole = 0;
            std::string described;
            for (int32_t page = 0; page < (everyPage ? list->PageCount() : 1); ++page) {
                if (everyPage)
                    list->SetPage(page, false);
                screen_check::FigureRecorder recorder;
                CWindowMgr::Root()->Invalidate(UndefinedRect, true);
                FrameStep();
                FrameStep();
                const std::vector<screen_check::SeenFigure> figures =
                    recorder.FiguresIn(list->GetNode()->screenRect);
                for (const screen_check::SeenFigure& f : figures)
                    whole += f.Whole() ? 1 : 0;
                described += screen_check::FigureRecorder::Describe(figures);
            }
            if (everyPage)
                list->SetPage(0, false);
            if (list->ItemCount() != kinds || whole != kinds)
                faults += name + ": " + std::to_string(whole) + " of " + std::to_string(list->ItemCount()) +
                          " squads whole on " + std::to_string(list->PageCount()) + " pages\n" + described;
        }
        return faults;
    }
    // The map's army strip and its capital's garrison, both shown; what
    // they drew of their `kinds` squads.
    std::string PanelFiguresCut(int32_t kinds, bool everyPage = true)
    {
        GameWorld()->currentPlayer = 0;
        m_map->SetMode(CMapWnd::kModeMap, true);
        const CMapWnd::Panels& p = m_map->PanelControls();
        SigPlayerTitle.Fire(m_person);
        SigProvinceInfo.Fire(&GameWorld()->Province(m_person->capital));
        p.provArmyToggle->SetChecked(true, false);
        p.campArmy->Show(true, false);
        m_map->LayoutInfoPanel();
        FrameStep();
        return FiguresCut({{"army strip", p.campArmyList}, {"garrison", p.garrisonList}}, kinds, everyPage);
    }
    // Each dialog over the map that shows squads, showing this army of
    // `kinds` squads; what its lists drew of them.
    std::string DialogFiguresCut(const CArmy& army, int32_t kinds)
    {
        SquadDialogs dialogs;
        if (!dialogs.Build(*m_map, army, m_person, &GameWorld()->Player(1), false))
            return "the map window's layouts cannot be reached\n";
        std::string faults;
        for (const auto& [name, dialog] : dialogs.windows) {
            dialog->Show(true, false);
            FrameStep();
            const auto lists = SquadDialogs::ListsOf(name, dialog);
            if (lists.empty())
                faults += name + ": no squad list\n";
            faults += FiguresCut(lists, kinds);
            dialog->Show(false, false);
        }
        return faults;
    }
    // Each list shows its five squads, each figure whole.
    static std::string Judge(const screen_check::FigureRecorder& recorder,
                             const std::vector<std::pair<std::string, CItemListWnd*>>& lists)
    {
        std::string faults;
        for (const auto& [name, list] : lists) {
            if (list == nullptr || !list->IsReallyVisible()) {
                faults += name + ": not shown\n";
                continue;
            }
            const std::vector<screen_check::SeenFigure> figures =
                recorder.FiguresIn(list->GetNode()->screenRect);
            int32_t whole = 0;
            for (const screen_check::SeenFigure& f : figures)
                whole += f.Whole() ? 1 : 0;
            if (list->ItemCount() != 5 || whole != 5)
                faults += name + ": " + std::to_string(whole) + " of " + std::to_string(list->ItemCount()) +
                          " squads whole\n" + screen_check::FigureRecorder::Describe(figures);
        }
        return faults;
    }

    PlayerRecord* m_person = nullptr;
};

TEST_P(SquadFigures, TheMapsArmyAndGarrisonListsShowFiveKindsWhole)
{
    ProvinceRecord* capital = &GameWorld()->Province(m_person->capital);
    for (int32_t i = 0; i < capital->garrison.Count(); ++i)
        capital->garrison.Item(i)->count = 10 + i;
    EXPECT_EQ(PanelFiguresCut(5), "");
}

TEST_P(SquadFigures, TheWindowsOfTheMapShowFiveKindsWhole)
{
    const CArmy& army = m_person->army;
    EXPECT_EQ(DialogFiguresCut(army, 5), "");

    // The end-of-game statistics, each of their armies of five kinds.
    CVictoryWnd victory(m_map->Window(), CStr("/Map/MapWnd/VictoryWnd"));
    victory.Fill(1, m_person);
    victory.Window()->Show(true, false);
    victory.SetMode(CVictoryWnd::ModeStatistics);
    StatisticsPages& pages = victory.Pages();
    const std::vector<std::pair<int32_t, std::vector<std::pair<std::string, CItemListWnd*>>>> byPage = {
        {3,
         {{"recruited", pages.recruited},
          {"joined", pages.joined},
          {"assassinated", pages.assassinated},
          {"final army", pages.finalArmy}}},
        {4, {{"killed", pages.killed}, {"lost", pages.lost}}},
    };
    for (const auto& [page, lists] : byPage) {
        for (const auto& [name, list] : lists)
            list->Fill(army, SquadFaceLeft, true, false, true);
        pages.ShowPage(page);
        FrameStep();
        EXPECT_EQ(FiguresCut(lists), "") << "statistics page " << page;
    }
}

// The lord's set-up window, run as the game runs it before the first turn.
TEST_P(SquadFigures, TheLordsSetUpShowsFiveKindsWhole)
{
    std::unique_ptr<screen_check::FigureRecorder> recorder;
    std::string faults = "(not looked at)";
    int frames = 0;
    m_hook->before = [&] {
        const int32_t n = CWindowMgr::CaptureCount();
        auto* wnd = n > 0 ? dynamic_cast<CCustPlrWnd*>(CWindowMgr::CaptureAt(n - 1)) : nullptr;
        if (wnd == nullptr)
            return;
        ++frames;
        if (frames == 2) {
            recorder = std::make_unique<screen_check::FigureRecorder>();
            CWindowMgr::Root()->Invalidate(UndefinedRect, true);
        } else if (frames == 4) {
            faults = Judge(*recorder, {{"lord's army", wnd->Army()}});
            recorder.reset();
            Tap(wnd->StartButton());
        }
    };
    m_map->OnCustomizePlayer(m_person);
    m_hook->before = nullptr;
    EXPECT_GE(frames, 4);
    EXPECT_EQ(faults, "");
}

INSTANTIATE_TEST_SUITE_P(Screens, SquadFigures, ::testing::ValuesIn(kEveryScreen), ScreenSizeName);

// The largest army a mission allows: an army holds one squad per army slot,
// each slot names a squad type of its own, so there are as many kinds as the
// game has squad types (within the slots a mission may have), each squad as
// large as a squad may be.
class LargestArmyFigures : public SquadFigures {
protected:
    void SetUp() override
    {
        SquadFigures::SetUp();
        if (HasFatalFailure())
            return;
        const std::vector<CSquadType*>& types = SquadTypeRegistry();
        m_kinds = std::min<int32_t>(static_cast<int32_t>(types.size()), kMaxArmySlots);
        ASSERT_GT(m_kinds, 5);
        m_largest.Clear();
        for (int32_t i = 0; i < m_kinds; ++i) {
            CSquad squad;
            squad.SetType(types[static_cast<size_t>(i)]);
            squad.count = kMaxSquadUnits;
            squad.hitPoints = types[static_cast<size_t>(i)]->hp;
            ASSERT_TRUE(m_largest.AddSquadCopy(squad));
        }
        m_person->army.CopyFrom(m_largest);
        GameWorld()->Province(m_person->capital).garrison.CopyFrom(m_largest);
    }

    CArmy m_largest;
    int32_t m_kinds = 0;
};

TEST_P(LargestArmyFigures, TheMapsArmyAndGarrisonListsShowEveryKindWhole)
{
    EXPECT_EQ(PanelFiguresCut(m_kinds), "");
}

// Eight kinds of two-figure squads, as a mission of eight army slots gives
// a lord: the army strip and the garrison show them all on their first page,
// with no page to turn.
TEST_P(LargestArmyFigures, TheMapsArmyStripShowsEightKindsOfTwentyFiveOnItsFirstPage)
{
    ASSERT_GE(m_kinds, 8);
    CArmy eight;
    for (int32_t i = 0; i < 8; ++i) {
        CSquad squad;
        squad.SetType(m_largest.Item(i)->type);
        squad.count = 25;
        squad.hitPoints = squad.type->hp;
        ASSERT_TRUE(eight.AddSquadCopy(squad));
    }
    m_person->army.CopyFrom(eight);
    GameWorld()->Province(m_person->capital).garrison.CopyFrom(eight);
    EXPECT_EQ(PanelFiguresCut(8, false), "");
}

TEST_P(LargestArmyFigures, TheWindowsOfTheMapShowEveryKindWhole)
{
    EXPECT_EQ(DialogFiguresCut(m_largest, m_kinds), "");
}

// The transfer window pages through every squad pair; no squad's picture
// runs into the count beside it.
TEST_P(LargestArmyFigures, TheTransferWindowShowsEveryKindApartFromItsCount)
{
    TransferRequest record;
    record.army = &m_person->army;
    record.garrison = &GameWorld()->Province(m_person->capital).garrison;
    record.province = &GameWorld()->Province(m_person->capital);
    record.deltas.assign(static_cast<size_t>(m_kinds), 0);
    CTransferWnd wnd(m_map->Window(), CStr("/Map/MapWnd/TransferWnd"), true);
    wnd.Setup(&record);
    wnd.Show(true, false);
    CValueScroller* pages = wnd.PageScroller();
    ASSERT_TRUE(pages->Window()->IsVisible());
    int32_t shown = 0;
    for (int32_t page = 1; page <= pages->Max(); ++page) {
        pages->SetValue(page, true, true);
        FrameStep();
        EXPECT_EQ(wnd.FirstSquad(), shown);
        for (int row = 0; row < wnd.RowCount(); ++row, ++shown)
            for (CButtonEx* button : {wnd.LeftButton(row), wnd.RightButton(row)}) {
                ASSERT_TRUE(button->ExtraPicture().HasHeader()) << "squad " << shown;
                const ButtonExPlacement at = button->Placement();
                EXPECT_GT(at.captionX, at.pictureX + button->ExtraPicture().Width())
                    << "squad " << shown << ": its picture touches its count";
            }
    }
    EXPECT_EQ(shown, m_kinds);
}

INSTANTIATE_TEST_SUITE_P(Screens, LargestArmyFigures, ::testing::ValuesIn(kEveryScreen), ScreenSizeName);

}  // namespace
}  // namespace mapwnd_test
