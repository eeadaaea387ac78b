// The map window's launchers: each request kind opens its window under the
// map window, the answers reach the record, the castle panel stays open and
// holds the pen (and the map) until it hides, and the castle works hand the
// pen over for their run.
#include <memory>
#include <string>

#include "core/preference_names.h"
#include "game/ui_request.h"
#include "mapdialogs/castle_info_wnd.h"
#include "mapdialogs/castle_work_wnd.h"
#include "mapdialogs/dialog_children.h"
#include "mapdialogs/map_battle_question_wnd.h"
#include "mapscreen/launcher_table.h"
#include "mapscreen/map_wnd.h"
#include "players/request_records.h"
#include "tests/mapdialogs/dialog_rig.h"
#include "ui/button.h"
#include "ui/markup_wnd.h"
#include "ui/message_wnd.h"

namespace dialog_test {
namespace {

// Fixture for the launcher tests. SetUp builds a map window and makes the player and province 0
// the owner of a fully built castle with no work underway, then points m_info at that province.
// Each test sends a request through Launch and checks the capture stack and the map window's
// dialogs.
class LaunchersTest : public DialogRig {
protected:
    void SetUp() override
    {
        DialogRig::SetUp();
        // The fixture owns the map window, and TearDown resets it before the rig's own teardown
        // runs.
        m_map = std::make_unique<CMapWnd>(nullptr, CStr("/Map/MapWnd"));
        // PackedRect corners are inclusive, so this map window is 240 by 320 pixels.
        m_map->Window()->SetRect(PackedRect(0, 0, 239, 319), false);
        // Visible without its show handler, which would start the turn loop.
        m_map->Window()->SetFlag(WndVisible, true);
        Player().hero.builder = 2;
        Player().capital = 1;
        // Province 0 is owned by the player, with a castle at 100 percent and no work in progress.
        // The castle tests start from this state.
        ProvinceRecord& p = Province(0);
        p.owner = &Player();
        p.castleFlag = 1;
        p.castle.percent = 100;
        p.castle.work = kWorkNone;
        // m_info holds a pointer into the rig's province record. The tests compare the panel's
        // Request() against this address and against the address of a copy.
        m_info.province = &p;
    }
    void TearDown() override
    {
        // The map window is destroyed first, while the rig is still fully set up.
        m_map.reset();
        DialogRig::TearDown();
    }
    // As the dispatcher does: layout names resolve under the map window.
    bool Launch(UiRequestKind kind, void* record)
    {
        // The scope lasts only for this call, so names resolve under the map window just while
        // LauncherTable::Run works. Run's result is returned unchanged.
        DialogNodeScope scope(CStr("/Map/MapWnd"));
        return LauncherTable::Run(*m_map, kind, record);
    }
    // True only when w is the last entry on the capture stack, which is the window that holds the
    // pen now. An empty stack gives false.
    bool OnTopOfCapture(CWindow* w)
    {
        return CWindowMgr::CaptureCount() > 0 && CWindowMgr::CaptureAt(CWindowMgr::CaptureCount() - 1) == w;
    }
    // Searches the whole capture stack, so a window that is captured but covered by a later
    // capture still counts.
    bool OnCapture(CWindow* w)
    {
        for (int i = 0; i < CWindowMgr::CaptureCount(); ++i)
            if (CWindowMgr::CaptureAt(i) == w)
                return true;
        return false;
    }
    // The modal window of a type open above the map window, when there is one.
    template <typename T>
    T* OpenDialog()
    {
        return screen_rig::OpenDialog<T>(m_map->Window());
    }

    std::unique_ptr<CMapWnd> m_map;
    // The castle info record used by most tests. SetUp binds it to province 0.
    CastleInfoRequestArgs m_info;
};

// The unused kinds, Count and the out-of-range 200 must return false. Recruit and DiplomacyAnswer
// must return true. None of them may write the record or leave a modal frame over the map window.
TEST_F(LaunchersTest, KindsWithoutAWindowOpenNothing)
{
    CastleWorkRequestArgs record;
    // 5 is neither a 0 nor a 1 answer, so any write to confirmed by a launcher would show.
    record.confirmed = 5;
    for (UiRequestKind kind : {UiRequestKind::Unused10, UiRequestKind::Unused11, UiRequestKind::Unused12,
                               UiRequestKind::Count, UiRequestKind(200)})
        EXPECT_FALSE(Launch(kind, &record)) << uint32_t(kind);
    for (UiRequestKind kind : {UiRequestKind::Recruit, UiRequestKind::DiplomacyAnswer})
        EXPECT_TRUE(Launch(kind, &record)) << uint32_t(kind);
    EXPECT_EQ(record.confirmed, 5);
    // Passes when the map window has no children, or when none of them is an open modal frame.
    EXPECT_EQ(m_map->Window()->GetFirstChild() == nullptr || !OpenDialog<CFrameWnd>(), true);
}

TEST_F(LaunchersTest, TheCastlePanelStaysOpenHoldsThePenAndFreesTheMapWhenItHides)
{
    // The frame is locked before the launch. The panel must keep it held while shown and free it
    // when it hides.
    m_map->LockMapFrame();
    ASSERT_TRUE(Launch(UiRequestKind::CastleInfo, &m_info));
    CCastleInfoWnd* panel = m_map->Dialogs().CastleInfo();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_TRUE(OnTopOfCapture(panel));
    EXPECT_TRUE(m_map->IsMapFrameHeld());
    EXPECT_EQ(panel->Request(), &m_info);
    // A second request reuses the window and binds its hide handler anew.
    CastleInfoRequestArgs again = m_info;
    ASSERT_TRUE(Launch(UiRequestKind::CastleInfo, &again));
    EXPECT_EQ(m_map->Dialogs().CastleInfo(), panel);
    EXPECT_EQ(panel->Request(), &again);
    CWindowMgr::ProcessEvents();
    // Tapping exit runs the hide handler bound by the second launch. The panel hides, leaves the
    // capture stack and frees the map frame.
    TapOn(panel->ExitButton());
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_FALSE(OnCapture(panel));
    EXPECT_FALSE(m_map->IsMapFrameHeld());
}

TEST_F(LaunchersTest, ACastleWorkTakesThePenFromThePanelAndRefreshesItAfterwards)
{
    m_map->LockMapFrame();
    ASSERT_TRUE(Launch(UiRequestKind::CastleInfo, &m_info));
    CCastleInfoWnd* panel = m_map->Dialogs().CastleInfo();
    Province(0).castle.percent = 60;  // changed while the work window is open
    CastleWorkRequestArgs work;
    work.affordable = 1;
    work.turns = 2;
    work.secondCount = 2;
    // Starts true, so the check fails if the scripted step never ran.
    bool panelHeldDuringRun = true;
    // After Idle(), the step samples the capture stack while the work window runs, then taps OK so
    // the run ends with a confirmation.
    Script({Idle(), [&] {
                panelHeldDuringRun = OnCapture(panel);
                if (auto* w = OpenDialog<CCastleWorkWnd>())
                    TapOn(w->OkButton());
            }});
    // Launch returns only after the work window's run ends, so every check below sees the state
    // after it.
    ASSERT_TRUE(Launch(UiRequestKind::CompleteCastle, &work));
    EXPECT_FALSE(panelHeldDuringRun);
    EXPECT_EQ(work.confirmed, 1);
    EXPECT_TRUE(OnTopOfCapture(panel));
    EXPECT_TRUE(panel->IsVisible());
    // Refreshed: the damage of 40 is above one turn's 25.
    EXPECT_EQ(panel->StateLine(), 3);
    EXPECT_TRUE(m_map->IsMapFrameHeld());
    // No work window is left behind.
    EXPECT_EQ(OpenDialog<CCastleWorkWnd>(), nullptr);
}

TEST_F(LaunchersTest, AConfirmedDemolitionClosesThePanelARefusedOneKeepsIt)
{
    // The refused pass runs first and ends by tapping exit. The confirmed pass must close the
    // panel itself and free the map.
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        // Locked again on each pass, because the previous pass ends with the frame freed, either
        // by the exit tap or by the confirmed demolition.
        m_map->LockMapFrame();
        ASSERT_TRUE(Launch(UiRequestKind::CastleInfo, &m_info));
        CCastleInfoWnd* panel = m_map->Dialogs().CastleInfo();
        CastleWorkRequestArgs demolish;
        demolish.affordable = 1;
        Script({Idle(), [&] {
                    if (auto* w = OpenDialog<CCastleWorkWnd>())
                        TapOn(confirm ? w->OkButton() : w->CancelButton());
                }});
        ASSERT_TRUE(Launch(UiRequestKind::DemolishCastle, &demolish));
        EXPECT_EQ(demolish.confirmed, confirm ? 1 : 0);
        EXPECT_EQ(panel->IsVisible(), !confirm);
        EXPECT_EQ(OnCapture(panel), !confirm);
        EXPECT_EQ(m_map->IsMapFrameHeld(), !confirm);
        if (!confirm)
            TapOn(panel->ExitButton());
    }
}

TEST_F(LaunchersTest, TheRecordMessageWritesTheBoxsAnswer)
{
    // Each case names a button mode, which button is tapped, and the result the launcher must
    // write into request.result.
    const struct {
        MessageMode mode;
        bool tapOk;
        uint32_t result;
    } cases[] = {{MessageOk, true, MessageResultOk},
                 {MessageQuestion, true, MessageResultYes},
                 {MessageQuestion, false, MessageResultNo},
                 {MessageTapToClose, false, MessageResultOk}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        MessageRequest request;
        request.text = "The harvest failed.";
        request.title = "Famine";
        request.buttonMode = c.mode;
        std::string shownText;
        Script({Idle(), [&] {
                    CMessageWnd* box = OpenDialog<CMessageWnd>();
                    if (box == nullptr)
                        return;
                    shownText = box->TextWindow()->Text().Chars();
                    // A tap-to-close box is closed by tapping the box itself, and that case
                    // expects MessageResultOk.
                    if (c.mode == MessageTapToClose) {
                        TapOn(box);
                    } else {
                        TapOn(c.tapOk ? box->OkButton() : box->CancelButton());
                    }
                }});
        ASSERT_TRUE(Launch(UiRequestKind::Message, &request));
        EXPECT_EQ(request.result, c.result);
        EXPECT_EQ(shownText, "The harvest failed.");
        EXPECT_EQ(OpenDialog<CMessageWnd>(), nullptr);
    }
}

// Both passes share the same player and turn. Hot seat alone decides whether a visible OK button
// is offered, and QuitFlag must stay 0 afterwards.
TEST_F(LaunchersTest, TheTurnNoticeNamesThePlayerAndWaitsForOkOnlyInHotSeat)
{
    Player().name = "Aldric";
    Player().flagNumber = 2;
    Player().human = 1;
    Player().hero.battle = 3;
    Player().hero.builder = 1;
    Player().hero.stealth = 4;
    Game().turn = 7;
    for (uint8_t hotSeat : {0, 1}) {
        SCOPED_TRACE(int(hotSeat));
        PlayerTurnNotice notice;
        notice.player = &Player();
        notice.hotSeat = hotSeat;
        std::string text;
        bool hasOk = false;
        Script({Idle(), [&] {
                    CMessageWnd* box = OpenDialog<CMessageWnd>();
                    if (box == nullptr)
                        return;
                    text = box->TextWindow()->Text().Chars();
                    hasOk = box->OkButton() != nullptr && box->OkButton()->IsVisible();
                    // Taps OK when it is shown and the box itself otherwise, so the run ends
                    // either way.
                    TapOn(hasOk ? static_cast<CWindow*>(box->OkButton()) : box);
                }});
        ASSERT_TRUE(Launch(UiRequestKind::PlayerTurnNotice, &notice));
        // No locale text in the rig: the key itself is the format.
        EXPECT_EQ(text, "PlrTurnM");
        EXPECT_EQ(hasOk, hotSeat != 0);
        EXPECT_EQ(QuitFlag, 0);
    }
}

TEST_F(LaunchersTest, CovertRequestsRunTheirWindowsAndLeaveNothingOpen)
{
    DeceaseRequestArgs decease;
    // Treasury of 1000 gold, up to 3 raiders, 100 gold each. After the tap, the record must read
    // confirmed with 1 raider.
    decease.treasury.SetByChars("gold", 1000);
    decease.maxRaiders = 3;
    decease.raiderCost.SetByChars("gold", 100);
    Script({Idle(), [&] {
                if (auto* w = OpenDialog<CFrameWnd>()) {
                    CWindow* ok = nullptr;
                    // Chooses the child with a node that the layout places 60 wide at (10, 180).
                    // If more than one matches, the last one wins.
                    for (CWindow* c = w->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
                        if (c->GetNode() && c->Width() == 60 && c->WindowRect().Left() == 10 &&
                            c->WindowRect().Top() == 180)
                            ok = c;
                    if (ok)
                        TapOn(ok);
                }
            }});
    ASSERT_TRUE(Launch(UiRequestKind::Decease, &decease));
    EXPECT_EQ(decease.confirmed, 1);
    EXPECT_EQ(decease.raiders, 1);

    NotEnoughResourcesArgs ner;
    ner.mode = NotEnoughFor::Scouting;
    // Two steps: the first taps whatever frame is open, the second taps each child at top 180 of
    // the frame open then. Afterwards no frame may remain and QuitFlag must be 0.
    Script({Idle(),
            [&] {
                if (auto* w = OpenDialog<CFrameWnd>())
                    TapOn(w);
            },
            [&] {
                if (auto* w = OpenDialog<CFrameWnd>()) {
                    for (CWindow* c = w->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
                        if (c->WindowRect().Top() == 180)
                            TapOn(c);
                }
            }});
    ASSERT_TRUE(Launch(UiRequestKind::NotEnoughResources, &ner));
    EXPECT_EQ(QuitFlag, 0);
    EXPECT_EQ(OpenDialog<CFrameWnd>(), nullptr);
}

TEST_F(LaunchersTest, TheBattleQuestionLauncherWritesTheAnswerAndTheQuickBox)
{
    const struct {
        UiRequestKind kind;
        BattleQuestion mode;
        uint32_t mayRetreat;
        uint8_t prefQuick;
        bool cancelShown;
    } cases[] = {
        {UiRequestKind::BattleAttack, BattleQuestion::Attack, 0, 1, true},
        {UiRequestKind::BattleDefend, BattleQuestion::Defence, 1, 0, true},
        // A defender in the capital may not flee.
        {UiRequestKind::BattleDefend, BattleQuestion::Defence, 0, 1, false},
    };
    // The global preference is saved here and put back after the loop.
    const uint8_t savedQuick = PrefQuickBattles;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << uint32_t(c.kind) << " " << c.mayRetreat);
        PrefQuickBattles = c.prefQuick;
        BattleQuestionArgs request;
        request.confirmed = 1;  // the launcher must write it
        // quick starts as the opposite of the preference, so the check at the end shows the
        // launcher wrote the box's state, which begins from the preference.
        request.quick = c.prefQuick ? 0 : 1;
        request.mode = c.mode;
        request.mayRetreat = c.mayRetreat;
        request.provinceName = "Ashford";
        // Starts opposite to the expected value, so a step that never sees the window fails the
        // check.
        bool cancelShown = !c.cancelShown;
        // The run ends by quitting: a quit is a refusal.
        Script({Idle(), [&] {
                    if (auto* w = OpenDialog<CMapBattleQuestionWnd>())
                        cancelShown = w->CancelButton()->IsVisible();
                }});
        ASSERT_TRUE(Launch(c.kind, &request));
        // Every case expects 0, since each run ends in a quit.
        EXPECT_EQ(request.confirmed, 0);
        EXPECT_EQ(request.quick, c.prefQuick);
        EXPECT_EQ(cancelShown, c.cancelShown);
        EXPECT_EQ(OpenDialog<CMapBattleQuestionWnd>(), nullptr);
        // Cleared so the next case starts without a pending quit.
        QuitFlag = 0;
    }
    PrefQuickBattles = savedQuick;
}

}  // namespace
}  // namespace dialog_test
