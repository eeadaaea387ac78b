// The dispatcher of the game's dialog requests and the quick battle: which
// window each request opens, the map hold while it is open, and the notice
// of a battle fought without the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_input.h"
#include "core/core_main.h"
#include "core/ui_mgr.h"
#include "core/ui_tree.h"
#include "game/army.h"
#include "game/battle_seam.h"
#include "game/game_signals.h"
#include "game/game_world.h"
#include "game/player_controller.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/report_list.h"
#include "game/running_game.h"
#include "game/scenario_mgr.h"
#include "game/squad_type.h"
#include "game/ui_request.h"
#include "mapdialogs/battle_results_wnd.h"
#include "mapdialogs/castle_info_wnd.h"
#include "mapdialogs/cust_plr_wnd.h"
#include "mapdialogs/decease_wnd.h"
#include "mapdialogs/item_list_wnd.h"
#include "mapdialogs/map_battle_question_wnd.h"
#include "mapdialogs/mini_map.h"
#include "mapdialogs/random_event_wnd.h"
#include "mapdialogs/report_wnd.h"
#include "mapdialogs/scout_wnd.h"
#include "mapdialogs/trading_wnd.h"
#include "mapdialogs/victory_wnd.h"
#include "mapdialogs/volunteers_wnd.h"
#include "mapscreen/map_frame.h"
#include "players/request_records.h"
#include "tests/support/text_contrast.h"
#include "tests/support/windows/map_window_rig.h"
#include "tests/support/windows/squad_dialogs.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/frame_wnd.h"
#include "ui/markup_wnd.h"
#include "ui/message_wnd.h"
#include "ui/res_wnd.h"
#include "ui/side_colours.h"
#include "ui/window_mgr.h"

namespace mapwnd_test {
namespace {

// Fixture for the dispatch tests: each test starts on the map of the first mission, and most of
// them drive dialogs through m_hook->before, a callback the rig runs once per frame while a
// request is being served.
class MapDispatch : public MapWindowRig {
protected:
    void SetUp() override
    {
        MapWindowRig::SetUp();
        // A fatal failure in the base set-up leaves no rig to show a map on, so the map is shown
        // only after a whole set-up.
        if (HasFatalFailure())
            return;
        // An ASSERT here ends the test before its body runs, so every test body can use m_map as a
        // shown map.
        ASSERT_TRUE(ShowMapOfFirstMission());
    }

    // What the script saw of the window above the map in one request.
    struct Seen {
        // Stays empty when no window other than the visible map was on top of the capture stack
        // during any frame, which is what the empty report case expects.
        std::string kind;  // "report", "message", "" none
        // Sampled in the same frame as the window is found and before it is tapped, so it tells
        // whether the map was held while the dialog was open.
        bool held = false;
        // Only message boxes set this; for a report it stays 0 and is not compared.
        uint32_t mode = 0;
    };

    // Closes the window holding the pen above the map, noting what it was.
    void WatchAndClose(Seen& seen)
    {
        // The hook keeps a reference to seen, so each new Seen needs its own WatchAndClose call
        // before the request is fired, as the test's loop does.
        m_hook->before = [this, &seen] {
            // Windows holding the pen form a stack whose last index is the top; with none there is
            // nothing to note or close.
            const int32_t n = CWindowMgr::CaptureCount();
            if (n == 0)
                return;
            CWindow* top = CWindowMgr::CaptureAt(n - 1);
            // The map's own window, or a dialog already hidden, is not what the request opened, so
            // it is neither noted nor tapped.
            if (top == m_map->Window() || !top->IsVisible())
                return;
            seen.held = m_map->IsMapFrameHeld();
            if (auto* report = dynamic_cast<CReportWnd*>(top)) {
                seen.kind = "report";
                Tap(report->OkButton());
            } else if (auto* box = dynamic_cast<CMessageWnd*>(top)) {
                seen.kind = "message";
                seen.mode = box->Mode();
                if (box->OkButton() && box->OkButton()->IsVisible())
                    Tap(box->OkButton());
                else
                    Tap(box->TextWindow());
            }
        };
    }
};

// SigUiRequest.Fire runs its request to the end: the checks on what was seen and on the released
// hold come right after it, with the hook having closed the window in between.
TEST_F(MapDispatch, EachRequestOpensItsWindowWithTheMapHeld)
{
    PlayerRecord* person = &GameWorld()->Player(0);
    ASSERT_TRUE(person->IsHuman());
    // The empty report's arguments carry only this controller, so the report has nothing to show
    // and no window is expected.
    CPlayerController* controller = person->controller;
    ReportRequestArgs emptyReport;
    emptyReport.controller = controller;
    PlayerTurnNotice notice;
    notice.player = person;
    PlayerTurnNotice hotSeat;
    // The only difference from the plain notice; the table expects an OK button here where the
    // plain notice is closed by a tap.
    hotSeat.hotSeat = 1;
    hotSeat.player = person;
    MessageRequest question;
    question.title = CStr("QuitGameT");
    question.text = CStr("Leave?");
    // A question box; the hook closes it with its OK, which the last check expects to come back as
    // MessageResultYes.
    question.buttonMode = MessageQuestion;
    struct Case {
        const char* name;
        UiRequestKind kind;
        void* record;
        const char* window;
        uint32_t mode;
    };
    // Each row names the request, its record, the window kind expected on top ("" for none) and
    // the message mode expected when a window does open.
    const Case cases[] = {
        {"empty report", UiRequestKind::Report, &emptyReport, "", 0},
        {"turn notice", UiRequestKind::PlayerTurnNotice, &notice, "message", MessageTapToClose},
        {"hot-seat notice", UiRequestKind::PlayerTurnNotice, &hotSeat, "message", MessageOk},
        {"message", UiRequestKind::Message, &question, "message", MessageQuestion},
    };
    // Bounds the number of frames the rig runs for each request.
    m_hook->frameLimit = 3000;
    for (const Case& c : cases) {
        Seen seen;
        WatchAndClose(seen);
        // The hold is cleared before each request, so a hold seen in the hook comes from that
        // request and not from the case before it.
        m_map->UnlockMapFrame();
        // The record travels as void*, so it must be the record type that the request kind is read
        // as.
        SigUiRequest.Fire(c.kind, c.record);
        EXPECT_EQ(seen.kind, c.window) << c.name;
        if (!seen.kind.empty()) {
            EXPECT_TRUE(seen.held) << c.name;
            EXPECT_EQ(seen.mode, c.mode) << c.name;
        }
        // Once the request is served the map must be released again.
        EXPECT_FALSE(m_map->IsMapFrameHeld()) << c.name;
    }
    // The question's answer comes back in its record.
    EXPECT_EQ(question.result, uint32_t(MessageResultYes));
}

// A question the program's close answers is refused. At the invasion
// question, asked after a computer's save point, the game stops being saved
// so that it stays as that save holds it, the province not fled from. Every
// other question, the volunteers' offer of a person's province step among
// them, is declined and the game saved as it is left: the last save there is
// the previous player's turn, which leaving it would undo.
TEST_F(MapDispatch, AClosingAcceptsNothingAndKeepsSavingButAtTheInvasionQuestion)
{
    // Each question comes to a new game: a close stops the saving for good,
    // and the records point into the world the game holds.
    for (size_t i = 0;; ++i) {
        // A new game replaces the map after each case; the records are then built afresh below so
        // that their pointers aim into the new world.
        if (i > 0) {
            delete m_map;
            ASSERT_TRUE(ShowMapOfFirstMission());
        }
        PlayerRecord* person = &GameWorld()->Player(0);
        ASSERT_TRUE(person->IsHuman());
        ASSERT_GT(person->army.Count(), 0);
        ProvinceRecord* home = &GameWorld()->Province(person->capital);
        // Builds a defence question for the player's capital with the player's army as invader;
        // only mayRetreat and, for the attack, the mode set the cases apart.
        auto defence = [&](uint32_t mayRetreat) {
            BattleQuestionArgs args;
            args.provinceName = home->name;
            args.attacking = &person->army;
            args.defending = &home->garrison;
            args.mayRetreat = mayRetreat;
            return args;
        };
        BattleQuestionArgs invaded = defence(1);
        BattleQuestionArgs capital = defence(0);
        BattleQuestionArgs attack = defence(1);
        // Same province and armies as the invasion, asked as an attack, which the table expects to
        // keep the saving on.
        attack.mode = BattleQuestion::Attack;
        VolunteersRequestArgs volunteers;
        volunteers.provinceName = home->name;
        // Copies the first squad of the army, which the assert above guarantees is there.
        volunteers.squad.AddSquadCopy(*person->army.Item(0));
        SiegeRequestArgs siege;
        siege.affordable = 1;
        RobberyRequestArgs robbery;
        robbery.maxRaiders = 3;
        robbery.treasury = person->treasury;
        DeceaseRequestArgs assassins;
        assassins.maxRaiders = 3;
        assassins.treasury = person->treasury;
        ScoutRequestArgs scout;
        TradingRequestArgs market;
        market.treasury = person->treasury;
        market.player = person;
        TransferRequestArgs transfer;
        transfer.army = &person->army;
        transfer.garrison = &home->garrison;
        transfer.province = home;
        // One zero change per squad of the army, so the transfer moves nothing whether or not it
        // is accepted.
        transfer.deltas.assign(size_t(person->army.Count()), 0);
        CastleWorkRequestArgs works;
        works.affordable = 1;
        SkillsRequestArgs skills;
        skills.pendingLevelUps = 1;
        MessageRequest endTurn;
        endTurn.title = CStr("EndTurn");
        endTurn.text = CStr("EndTurnMsg");
        endTurn.buttonMode = MessageQuestion;
        struct Case {
            const char* name;
            UiRequestKind kind;
            void* record;
            std::function<bool()> accepted;
            bool stopsSaving;
        };
        // Each row gives the request, its record, how to read acceptance from the record after the
        // dispatch, and whether the close must stop the autosave.
        const Case cases[] = {
            {"invaded province", UiRequestKind::BattleDefend, &invaded,
             [&] { return invaded.confirmed != 0; }, true},
            {"invaded capital", UiRequestKind::BattleDefend, &capital, [&] { return capital.confirmed != 0; },
             true},
            {"volunteers", UiRequestKind::Volunteers, &volunteers, [&] { return volunteers.confirmed != 0; },
             false},
            {"attack", UiRequestKind::BattleAttack, &attack, [&] { return attack.confirmed != 0; }, false},
            {"siege", UiRequestKind::PrepareSiege, &siege, [&] { return siege.confirmed != 0; }, false},
            {"robbery", UiRequestKind::Robbery, &robbery, [&] { return robbery.confirmed != 0; }, false},
            {"assassination", UiRequestKind::Decease, &assassins, [&] { return assassins.confirmed != 0; },
             false},
            {"scouting", UiRequestKind::Scout, &scout, [&] { return scout.confirmed != 0; }, false},
            {"market", UiRequestKind::Trading, &market, [&] { return market.confirmed != 0; }, false},
            {"transfer", UiRequestKind::Transfer, &transfer, [&] { return transfer.confirmed != 0; }, false},
            {"castle works", UiRequestKind::BuildCastle, &works, [&] { return works.confirmed != 0; }, false},
            {"skills", UiRequestKind::Skills, &skills, [&] { return skills.confirmed != 0; }, false},
            {"end of turn", UiRequestKind::Message, &endTurn,
             [&] { return endTurn.result == uint32_t(MessageResultYes); }, false},
        };
        // The loop's end is known only once the table is built, so the exit sits after it; with 13
        // cases, i runs 0 to 12 and breaks at 13.
        if (i == std::size(cases))
            break;
        const Case& c = cases[i];
        // A fresh game must start with saving on, otherwise a 0 afterwards would prove nothing.
        ASSERT_EQ(m_map->AutosaveFlag(), 1) << c.name;
        // The quit is asked for before the request fires, so the dialog meets a program already
        // closing.
        RequestQuit();
        SigUiRequest.Fire(c.kind, c.record);
        // Cleared at once so that the next case's new map, and later tests, do not run under a
        // pending quit.
        QuitFlag = 0;
        EXPECT_FALSE(c.accepted()) << c.name << ": a close accepts nothing";
        // Only the two invasion rows expect 0; every other row expects saving still on.
        EXPECT_EQ(m_map->AutosaveFlag(), c.stopsSaving ? 0 : 1) << c.name;
    }
}

// Unlike the requests above, the castle window stays up after PostUiRequest returns and keeps the
// map held until it is hidden.
TEST_F(MapDispatch, CastleInformationStaysOpenAndHoldsTheMapUntilItHides)
{
    CGameWorld* world = GameWorld();
    ProvinceRecord* castle = nullptr;
    // Takes the first province owned by player 0 that has a castle; with none the assert below
    // ends the test.
    for (int i = 0; i < world->ProvinceCount() && !castle; ++i)
        if (world->Province(i).owner == &world->Player(0) && world->Province(i).HasCastle())
            castle = &world->Province(i);
    ASSERT_NE(castle, nullptr);
    CastleInfoRequestArgs request;
    request.province = castle;
    request.index = castle->index;
    m_map->UnlockMapFrame();
    PostUiRequest(request);
    CCastleInfoWnd* info = m_map->Dialogs().CastleInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsVisible());
    EXPECT_TRUE(m_map->IsMapFrameHeld());
    // The castle window sits on top of the capture stack, above the map.
    EXPECT_EQ(CWindowMgr::CaptureAt(CWindowMgr::CaptureCount() - 1), info);

    // The next request reuses the window and the map stays held until the
    // window hides.
    PostUiRequest(request);
    // A second request for the same castle hands back the same window, not a new one.
    EXPECT_EQ(m_map->Dialogs().CastleInfo(), info);
    EXPECT_TRUE(m_map->IsMapFrameHeld());
    // Hiding the window alone releases the hold; no other request is made.
    info->Show(false, false);
    EXPECT_FALSE(m_map->IsMapFrameHeld());
}

TEST_F(MapDispatch, AQuickBattleShowsItsNoticeOnlyWhenAPersonFights)
{
    // A mission of three players or more.
    CGameWorld* world = nullptr;
    // Starts a new session for each mission in turn and stops at the first with three or more
    // players; if none has three, the loop ends on the last mission and the assert below fails.
    for (int m = 0; m < Map::CSrenarionMgr::TotalMissions(); ++m) {
        int scenario = 0, mission = 0;
        ASSERT_TRUE(Map::CSrenarionMgr::MissionFromIndex(m, &scenario, &mission));
        SessionInit(0);
        ASSERT_TRUE(NewGameFromMission(Map::CSrenarionMgr::MissionPath(scenario, mission)));
        if (GameWorld()->PlayerCount() >= 3)
            break;
    }
    NewGameSettings settings;
    // Only one human seat, so player 0 is the person and players 1 and 2 are computers, as the
    // asserts check for player 1.
    settings.humans = 1;
    ApplyNewGameSettings(settings);
    world = GameWorld();
    ASSERT_GE(world->PlayerCount(), 3);
    PlayerRecord* person = &world->Player(0);
    PlayerRecord* first = &world->Player(1);
    PlayerRecord* second = &world->Player(2);
    ASSERT_TRUE(person->IsHuman());
    ASSERT_FALSE(first->IsHuman());
    struct Case {
        PlayerRecord* attacker;
        PlayerRecord* defender;
        bool notice;
    };
    // A notice is expected whenever the person is on either side, and none when two computers
    // fight.
    for (const Case& c : {Case{person, first, true}, Case{first, person, true}, Case{first, second, false}}) {
        bool seen = false;
        // Looks among the map window's children each frame for a visible box with no buttons,
        // which is the quick battle's notice.
        m_hook->before = [&] {
            for (CWindow* w = m_map->Window()->GetFirstChild(); w; w = w->GetNextSibling()) {
                auto* box = dynamic_cast<CMessageWnd*>(w);
                if (box && box->IsVisible() && box->Mode() == MessageNoButtons)
                    seen = true;
            }
        };
        MapBattleRecord record;
        // Both sides automatic, so the battle is settled without a battle screen.
        record.automatic = 1;
        record.attacker = c.attacker;
        record.defender = c.defender;
        record.attackerMode = kSideAutomatic;
        record.defenderMode = kSideAutomatic;
        // The battle is set in the defender's capital.
        record.openField = &world->Province(c.defender->capital);
        // Reset first, so a result other than kBattleNoResult afterwards can only come from this
        // battle.
        BattleResult = kBattleNoResult;
        m_map->UnlockMapFrame();
        // The record lives on this iteration's stack, so the battle must be over when Fire
        // returns.
        SigMapBattle.Fire(&record, 1);
        EXPECT_EQ(seen, c.notice) << c.attacker->name.Chars() << " against " << c.defender->name.Chars();
        EXPECT_NE(BattleResult, uint32_t(kBattleNoResult));
        EXPECT_FALSE(m_map->IsMapFrameHeld());
        // The notice is gone once the battle is over.
        for (CWindow* w = m_map->Window()->GetFirstChild(); w; w = w->GetNextSibling())
            EXPECT_EQ(dynamic_cast<CMessageWnd*>(w), nullptr);
    }
}

}  // namespace
}  // namespace mapwnd_test

namespace mapwnd_test {
namespace {

TEST_F(MapDispatch, AWatchedBattleTakesTheMapDownAndBuildsItAgainInComputerTurnMode)
{
    CGameWorld* world = GameWorld();
    PlayerRecord* attacker = &world->Player(0);
    PlayerRecord* defender = &world->Player(1);
    // Every case starts from map mode; the last line of the loop puts it back after each battle.
    m_map->SetMode(CMapWnd::kModeMap, false);
    // The screen as the window's show handler puts it up.
    m_map->MapFrame()->SetMapPaletteActive(true);
    struct Case {
        const char* name;
        bool stop;
        uint32_t command;  // given at the 20th frame of the battle
    };
    // The battle fought to the end leaves a side without squads: it comes last.
    for (const Case& c : {Case{"stopped from the battle menu", true, kCommandStop},
                          Case{"the retreat sounded", false, kCommandGiveUp},
                          Case{"fought to the end", false, kCommandAutoPlay}}) {
        // A stopped battle sets the leave request, so it is cleared before each case and after the
        // loop.
        SetLeaveRequested(0);
        int battleFrames = 0;
        bool mapGone = false;
        int32_t mostQueued = 0;
        // mostQueued is tracked on every frame; battle frames, the map check and commands only
        // while a battle window exists, so mapGone keeps the value from the last battle frame.
        m_hook->before = [&] {
            mostQueued = std::max(mostQueued, CWindowMgr::QueuedCount());
            if (!m_map->BattleWnd())
                return;
            ++battleFrames;
            mapGone = m_map->MapFrame() == nullptr && m_map->PanelControls().mapTop == nullptr;
            // Only the 20th battle frame gets the case's command; all others get auto-play, so a
            // stop or retreat comes at frame 20 of an already running battle.
            BattleCommand(battleFrames == 20 ? c.command : kCommandAutoPlay);
        };
        MapBattleRecord record;
        record.attacker = attacker;
        record.defender = defender;
        record.attackerMode = kSideComputer;
        record.defenderMode = kSideComputer;
        record.openField = &world->Province(defender->capital);
        BattleResult = kBattleNoResult;
        m_map->UnlockMapFrame();
        // A stopped case leaves the root window hidden, so it is shown again before each battle.
        CWindowMgr::Root()->Show(true, false);
        SigMapBattle.Fire(&record, 0);
        // The hook captures this iteration's locals by reference, so it is dropped before they go
        // out of scope.
        m_hook->before = nullptr;
        EXPECT_GT(battleFrames, 0) << c.name;
        EXPECT_TRUE(mapGone) << c.name;
        EXPECT_EQ(m_map->BattleWnd(), nullptr);
        // Once the battle ends, the map frame and the computer-turn panel are built again and the
        // map is in computer mode.
        EXPECT_NE(m_map->MapFrame(), nullptr) << c.name;
        EXPECT_NE(m_map->PanelControls().aiInfo, nullptr) << c.name;
        EXPECT_EQ(m_map->Mode(), CMapWnd::kModeComputer) << c.name;
        ExpectScreenOfItsMode(c.name);
        // A full queue drops what comes next: the rebuilt map's repaints, a tap.
        EXPECT_LT(mostQueued, CWindowMgr::RingSize) << c.name;
        // A stopped battle ends the game without the next autosave.
        EXPECT_EQ(BattleResult == kBattleStopped, c.stop) << c.name;
        // Only the retreat command may give either side's surrender as the result.
        EXPECT_EQ(BattleResult == kBattleAttackerGaveUp || BattleResult == kBattleDefenderGaveUp,
                  c.command == kCommandGiveUp)
            << c.name;
        EXPECT_EQ(LeaveRequested(), c.stop) << c.name;
        if (c.stop) {
            EXPECT_EQ(m_map->AutosaveFlag(), 0);
        }
        // After a stop nothing is drawn until the turn loop unwinds: the root
        // window is hidden and the map stays held.
        EXPECT_EQ(CWindowMgr::Root()->IsVisible(), !c.stop) << c.name;
        EXPECT_EQ(m_map->IsMapFrameHeld(), c.stop) << c.name;
        // Back to map mode so the next case starts as the first one did.
        m_map->SetMode(CMapWnd::kModeMap, false);
    }
    // The stop case leaves the leave request set; it is cleared for the tests that follow.
    SetLeaveRequested(0);
}

}  // namespace
}  // namespace mapwnd_test

namespace mapwnd_test {
namespace {

// Pixels of a window's area on the screen that are plainly red or plainly
// blue (a player's shades; skin, steel and wood are neither).
struct RedAndBlue {
    // Count of pixels whose red channel leads both other channels by more than 50.
    int red = 0;
    // Count of pixels whose blue channel leads red by more than 40 and green by more than 45.
    int blue = 0;
};

// Reads the window's screen rectangle, edges included, from the 8-bit screen surface and looks
// each pixel's index up in the palette's RGB triples; (200,120,100) counts as red, since 200
// exceeds 170 and 150, while a pixel can count as neither.
RedAndBlue CountRedAndBlue(const CDisplaySurface& display, const CWindow* window)
{
    RedAndBlue n;
    // The screen context is taken through a non-const display, hence the const_cast of a display
    // the function only reads.
    const SurfaceDesc& surface = const_cast<CDisplaySurface&>(display).ScreenContext()->Surface();
    const PackedRect r = window->GetNode()->screenRect;
    const uint8_t* palette = display.RawPalette();
    for (int y = r.Top(); y <= r.Bottom(); ++y)
        for (int x = r.Left(); x <= r.Right(); ++x) {
            // Each palette entry is three bytes, red, green and blue, so index i starts at byte
            // 3*i.
            const uint8_t* rgb = palette + 3 * surface.pixels[y * surface.pitch + x];
            if (rgb[0] > rgb[1] + 50 && rgb[0] > rgb[2] + 50)
                ++n.red;
            if (rgb[2] > rgb[0] + 40 && rgb[2] > rgb[1] + 45)
                ++n.blue;
        }
    return n;
}

// Copies the window's screen rectangle, edges included, as raw palette indices, row by row; two
// copies compare equal only when every index matches.
std::vector<uint8_t> ScreenArea(const CDisplaySurface& display, const CWindow* window)
{
    std::vector<uint8_t> pixels;
    const SurfaceDesc& surface = const_cast<CDisplaySurface&>(display).ScreenContext()->Surface();
    const PackedRect r = window->GetNode()->screenRect;
    for (int y = r.Top(); y <= r.Bottom(); ++y)
        for (int x = r.Left(); x <= r.Right(); ++x)
            pixels.push_back(surface.pixels[y * surface.pitch + x]);
    return pixels;
}

// Results windows for each player as the winner, the map's army strip and the set-up window are
// each checked for pixels in the owner's colour.
TEST_F(MapDispatch, EachPlayersSquadsShowInHisColourWhateverSideTheyFoughtOn)
{
    CGameWorld* world = GameWorld();
    PlayerRecord* red = &world->Player(0);
    PlayerRecord* blue = &world->Player(1);
    // The test treats flag 0 as the red player and flag 1 as the blue one; these asserts keep that
    // pairing before any pixel is counted.
    ASSERT_EQ(red->flagNumber, 0);
    ASSERT_EQ(blue->flagNumber, 1);
    // The map's palette is up, as in the game.
    m_map->MapFrame()->SetMapPaletteActive(true);
    // Puts one squad of five units of the registry's first type into an army, the same loss on
    // both sides.
    auto lossOf = [](CArmy& army) {
        CSquad squad;
        squad.SetType(SquadTypeRegistry()[0]);
        squad.count = 5;
        army.AddSquadCopy(squad);
    };
    struct Case {
        const char* name;
        PlayerRecord* own;
        PlayerRecord* enemy;
    };
    for (const Case& c :
         {Case{"the red player's results", red, blue}, Case{"the blue player's results", blue, red}}) {
        BattleResultArgs results;
        results.won = 1;
        lossOf(results.ownLosses);
        lossOf(results.enemyLosses);
        results.own = c.own;
        results.enemy = c.enemy;
        RedAndBlue own, enemy;
        int frames = 0;
        // Counts frames only once a visible results window is found; on the second frame it counts
        // both loss lists and ends the modal, which lets PostUiRequest return.
        m_hook->before = [&] {
            for (CWindow* w = m_map->Window()->GetFirstChild(); w != nullptr; w = w->GetNextSibling()) {
                auto* wnd = dynamic_cast<CBattleResultsWnd*>(w);
                if (wnd == nullptr || !wnd->IsVisible())
                    continue;
                // The second frame finds it drawn.
                if (++frames < 2)
                    return;
                own = CountRedAndBlue(m_display, wnd->OwnerLost());
                enemy = CountRedAndBlue(m_display, wnd->EnemyLost());
                EndModal(wnd);
            }
        };
        m_map->UnlockMapFrame();
        PostUiRequest(results);
        m_hook->before = nullptr;
        // Fewer than two frames means the window was never seen drawn and the counts below are
        // still zero.
        ASSERT_GE(frames, 2) << c.name;
        // Which of red and blue each list must show depends on which player owns the results.
        const bool ownRed = c.own == red;
        EXPECT_GT(ownRed ? own.red : own.blue, 0) << c.name << ": own losses";
        EXPECT_EQ(ownRed ? own.blue : own.red, 0) << c.name << ": own losses";
        EXPECT_GT(ownRed ? enemy.blue : enemy.red, 0) << c.name << ": enemy losses";
        EXPECT_EQ(ownRed ? enemy.red : enemy.blue, 0) << c.name << ": enemy losses";
    }

    // The army strip on the map: the red player's army in red.
    world->currentPlayer = 0;
    m_map->SetMode(CMapWnd::kModeMap, true);
    // The title signal for the red player, after which the strip is shown, drawn and counted.
    SigPlayerTitle.Fire(red);
    m_map->PanelControls().campArmy->Show(true, false);
    FrameStep();
    const RedAndBlue strip = CountRedAndBlue(m_display, m_map->PanelControls().campArmyList);
    EXPECT_GT(strip.red, 0);
    EXPECT_EQ(strip.blue, 0);

    // The player's set-up window shows his squads in his colour, but the
    // mission preview beside them keeps every owner's colour.
    std::vector<uint8_t> coloured, painted;
    RedAndBlue squads;
    int frames = 0;
    // Frame 2 copies the preview and counts the squads, then repaints the side in another colour;
    // frame 3 copies the preview again and taps Start, which ends the dialog.
    m_hook->before = [&] {
        const int32_t n = CWindowMgr::CaptureCount();
        auto* wnd = n > 0 ? dynamic_cast<CCustPlrWnd*>(CWindowMgr::CaptureAt(n - 1)) : nullptr;
        if (wnd == nullptr || ++frames < 2)
            return;
        if (frames == 2) {
            coloured = ScreenArea(m_display, wnd->MiniMap());
            squads = CountRedAndBlue(m_display, wnd->Army());
            wnd->SetSideColour(kPaintedSideColour, true);
        } else {
            painted = ScreenArea(m_display, wnd->MiniMap());
            Tap(wnd->StartButton());
        }
    };
    // Returns once Start is tapped, so frames has reached at least 3 if both copies were taken.
    m_map->OnCustomizePlayer(red);
    m_hook->before = nullptr;
    ASSERT_GE(frames, 3);
    EXPECT_GT(squads.red, 0);
    EXPECT_EQ(squads.blue, 0);
    EXPECT_FALSE(coloured.empty());
    // The preview's palette indices must be the same before and after the side colour changes.
    EXPECT_TRUE(coloured == painted) << "the preview changed with the player's colour";
}

}  // namespace
}  // namespace mapwnd_test

namespace mapwnd_test {
namespace {

// Where a list's rows of icons stand inside its client area.
std::string RowsOutside(const CItemListWnd* list)
{
    // Returns "" when every row fits, a description of each row that does not, or "no icons" so
    // that an empty list cannot pass.
    std::string faults;
    if (list->ItemCount() == 0)
        return "no icons";
    const PackedRect client = list->ClientRect();
    const int32_t top = list->ContentBox().Position().Y();
    // The first icon's outer height is taken as the pitch of every row; row r starts at top +
    // r*pitch, so with top 4, pitch 40 and a client 80 high, row 1 covers 44..83 and is reported.
    const int32_t pitch = list->Icon(0)->OuterHeight();
    for (int32_t r = 0; r < list->RowCount(); ++r) {
        const int32_t y = top + r * pitch;
        if (y < 0 || y + pitch > client.Height())
            faults += "row " + std::to_string(r) + " at " + std::to_string(y) + ".." +
                      std::to_string(y + pitch - 1) + " of " + std::to_string(client.Height()) + "; ";
    }
    return faults;
}

// Five lists built around the same army must each hold one icon per squad and show every row
// whole.
TEST_F(MapDispatch, ASquadListShowsEveryRowOfAFullArmyWhole)
{
    PlayerRecord* person = &GameWorld()->Player(0);
    ASSERT_GE(person->army.Count(), 5)
        << "an army of five squad kinds needs two rows at the lists' cell widths";
    std::vector<std::pair<std::string, CItemListWnd*>> lists;
    m_map->SetMode(CMapWnd::kModeMap, true);
    SigPlayerTitle.Fire(person);
    lists.push_back({"map army strip", m_map->PanelControls().campArmyList});
    CMapBattleQuestionWnd* question = nullptr;
    {
        // The scope brackets the move to /Map/MapWnd that the question window is built under; each
        // window gets its own scope.
        TreeNodeScope scope;
        ASSERT_TRUE(scope.Saved());
        ASSERT_TRUE(CUIMgr::Tree().GoToPath("/Map/MapWnd"));
        question = new CMapBattleQuestionWnd(m_map->Window(), CStr(CMapBattleQuestionWnd::kAttackLayout));
    }
    // The same army on both sides, so each list holds as many squads as the army.
    question->Setup(CStr("Swanmere"), person->name, &person->army, &person->army, true, 0);
    lists.push_back({"attack question, invaders", question->InvadeList()});
    lists.push_back({"attack question, defenders", question->GuardList()});
    BattleResultArgs results;
    // Both loss lists copy the whole army, so they reach as many rows as the army strip.
    results.ownLosses.CopyFrom(person->army);
    results.enemyLosses.CopyFrom(person->army);
    CBattleResultsWnd* window = nullptr;
    {
        TreeNodeScope scope;
        ASSERT_TRUE(CUIMgr::Tree().GoToPath("/Map/MapWnd"));
        window = new CBattleResultsWnd(m_map->Window(), CStr("BattleResultsWnd"));
    }
    window->Setup(&results);
    lists.push_back({"results, own losses", window->OwnerLost()});
    lists.push_back({"results, enemy losses", window->EnemyLost()});
    for (const auto& [name, list] : lists) {
        ASSERT_NE(list, nullptr) << name;
        EXPECT_EQ(list->ItemCount(), person->army.Count()) << name;
        EXPECT_EQ(RowsOutside(list), "") << name;
    }
    // Both windows were made with new here and are deleted once their lists have been checked.
    delete question;
    delete window;
}

}  // namespace
}  // namespace mapwnd_test

namespace mapwnd_test {
namespace {

// The contrast ratio of two colours of the map's palette.
double Contrast(const CDisplaySurface& display, uint8_t ink, uint8_t ground)
{
    // Looks up the RGB triples of two palette indices and gives their contrast ratio.
    const uint8_t* palette = display.RawPalette();
    return ContrastRatio(palette + 3 * ink, palette + 3 * ground);
}

// The colour of a button's face inside its rims (the skins' frame parts are
// 4 pixels), in its top-left corner where no picture or caption stands.
uint8_t FaceColour(const CDisplaySurface& display, const CWindow* button)
{
    // The pixel 5 in from the left and top edges, one past a 4-pixel frame, taken as the button's
    // face colour.
    const SurfaceDesc& surface = const_cast<CDisplaySurface&>(display).ScreenContext()->Surface();
    const PackedRect r = button->GetNode()->screenRect;
    return surface.pixels[(r.Top() + 5) * surface.pitch + r.Left() + 5];
}

// Checks the recruit panel's squad buttons and then the market's kind buttons for legible numbers
// and captions on their faces.
TEST_F(MapDispatch, NumbersAndCaptionsOnButtonsStandOutFromTheirFaces)
{
    m_map->MapFrame()->SetMapPaletteActive(true);
    auto contrast = [&](uint8_t ink, uint8_t face) { return Contrast(m_display, ink, face); };

    // The recruit panel's squad buttons: both numbers of each icon, on the
    // face of the button, inside it.
    GameWorld()->currentPlayer = 0;
    m_map->SetMode(CMapWnd::kModeRecruit, true);
    FrameStep();
    ASSERT_GT(m_map->Recruit().SquadButtonCount(), 0);
    // Each squad button's count and recruited numbers are checked against the face colour, and the
    // icon must fit within the button's client area.
    for (int32_t i = 0; i < m_map->Recruit().SquadButtonCount(); ++i) {
        CSquadButton* button = m_map->Recruit().SquadButton(i);
        CSquadIcon& icon = button->Face();
        const uint8_t face = FaceColour(m_display, button);
        EXPECT_GE(contrast(icon.First().foreground, face), kLegibleContrast) << "button " << i << ", count";
        EXPECT_GE(contrast(icon.Second().foreground, face), kLegibleContrast)
            << "button " << i << ", recruited";
        EXPECT_LE(icon.OwnHeight(), button->ClientRect().Height()) << "button " << i;
        EXPECT_LE(icon.OwnWidth(), button->ClientRect().Width()) << "button " << i;
    }
    m_map->SetMode(CMapWnd::kModeMap, true);

    // The market's kinds: the captions of choices offered and not offered.
    TradingRequest trade;
    trade.player = &GameWorld()->Player(0);
    trade.treasury = trade.player->treasury;
    int frames = 0, checked = 0;
    // On the second frame of the market window, checks the caption of each kind's left and right
    // buttons, then cancels, which ends the request.
    m_hook->before = [&] {
        const int32_t n = CWindowMgr::CaptureCount();
        auto* wnd = n > 0 ? dynamic_cast<CTradingWnd*>(CWindowMgr::CaptureAt(n - 1)) : nullptr;
        if (wnd == nullptr || ++frames < 2)
            return;
        for (int k = 0; k < wnd->KindCount(); ++k)
            for (CButtonEx* button : {wnd->LeftButton(k), wnd->RightButton(k)}) {
                const uint8_t face = FaceColour(m_display, button);
                EXPECT_GE(contrast(button->Caption2().foreground, face), kLegibleContrast)
                    << "kind " << k << (button->IsEnabled() ? ", offered" : ", not offered");
                ++checked;
            }
        Tap(wnd->CancelButton());
    };
    PostUiRequest(trade);
    m_hook->before = nullptr;
    // Six checks means three kinds with a left and a right button each.
    EXPECT_EQ(checked, 6);
}

// The colour most of a control's pixels show: behind a see-through list,
// the face its parent draws.
uint8_t GroundColour(const CDisplaySurface& display, const CWindow* control)
{
    // Builds a histogram of the palette indices in the rectangle, its right column and bottom row
    // left out, and returns the most frequent index, the lowest one on a tie.
    const SurfaceDesc& surface = const_cast<CDisplaySurface&>(display).ScreenContext()->Surface();
    const PackedRect r = control->GetNode()->screenRect;
    int32_t counts[256] = {};
    for (int32_t y = r.Top(); y < r.Bottom(); ++y)
        for (int32_t x = r.Left(); x < r.Right(); ++x)
            ++counts[surface.pixels[y * surface.pitch + x]];
    return static_cast<uint8_t>(std::max_element(std::begin(counts), std::end(counts)) - std::begin(counts));
}

// Each list showing squads, on the map, in the dialogs and in the statistics, has its numbers
// checked against the colour most of the list shows.
TEST_F(MapDispatch, SquadNumbersStandOutFromTheGroundOfEverySquadList)
{
    m_map->MapFrame()->SetMapPaletteActive(true);
    auto contrast = [&](uint8_t ink, uint8_t ground) { return Contrast(m_display, ink, ground); };
    // Only the numbers a list shows, against what is drawn behind it.
    auto check = [&](const std::string& name, CItemListWnd* list) {
        // An ASSERT inside the lambda returns only from the lambda, so a failing list stops its
        // own checks and the test goes on to the next list.
        ASSERT_TRUE(list->IsVisible()) << name;
        ASSERT_GT(list->ItemCount(), 0) << name;
        const uint8_t ground = GroundColour(m_display, list);
        for (int32_t i = 0; i < list->ItemCount(); ++i) {
            CSquadIcon* icon = list->Icon(i);
            // The options bits decide which numbers a list shows; only those are checked.
            if (list->options & ItemListShowCount) {
                EXPECT_GE(contrast(icon->First().foreground, ground), kLegibleContrast)
                    << name << " icon " << i << ", count";
            }
            if (list->options & ItemListShowHealth) {
                EXPECT_GE(contrast(icon->Second().foreground, ground), kLegibleContrast)
                    << name << " icon " << i << ", health";
            }
        }
    };
    PlayerRecord* person = &GameWorld()->Player(0);
    const CArmy& army = person->army;
    ASSERT_GT(army.Count(), 0);

    // The map's bottom panels: the army strip and the garrison.
    GameWorld()->currentPlayer = 0;
    m_map->SetMode(CMapWnd::kModeMap, true);
    const CMapWnd::Panels& panels = m_map->PanelControls();
    ASSERT_TRUE(panels.campArmyList != nullptr && panels.garrisonList != nullptr);
    // Both strips are filled with the same army, so the garrison has squads even when the capital
    // has none.
    panels.campArmyList->Fill(army, SquadFaceLeft, true, false, false);
    panels.garrisonList->Fill(army, SquadFaceLeft, true, false, false);
    FrameStep();
    check("map army strip", panels.campArmyList);
    check("map garrison", panels.garrisonList);

    // The dialogs showing squads, built over the map as its requests build
    // them and shown one at a time.
    {
        // Builds the squad dialogs for player 0 against player 1 over the map.
        SquadDialogs dialogs;
        ASSERT_TRUE(dialogs.Build(*m_map, army, person, &GameWorld()->Player(1), true));
        for (const auto& [name, dialog] : dialogs.windows) {
            // Each dialog is shown alone for one frame and hidden after, so no other dialog is
            // drawn over the lists being read.
            dialog->Show(true, false);
            FrameStep();
            const auto lists = SquadDialogs::ListsOf(name, dialog);
            for (const auto& [listName, list] : lists)
                check(listName, list);
            // A dialog that yields no list would otherwise pass without a single check.
            EXPECT_GT(lists.size(), 0u) << name;
            dialog->Show(false, false);
        }
    }

    // The end-of-game statistics: the army the player ended with.
    CVictoryWnd victory(m_map->Window(), CStr("/Map/MapWnd/VictoryWnd"));
    // Filled with player 0's record, whose final army is read on the statistics page.
    victory.Fill(1, person);
    victory.Window()->Show(true, false);
    victory.SetMode(CVictoryWnd::ModeStatistics);
    // The statistics page that holds the final army list.
    victory.Pages().ShowPage(3);
    FrameStep();
    check("statistics, final army", victory.Pages().finalArmy);
}

}  // namespace
}  // namespace mapwnd_test

namespace mapwnd_test {
namespace {

// The castle window is opened for the player's capital in six castle states, and the works label
// must lie within it, covered by no other visible child.
TEST_F(MapDispatch, TheCastleWindowKeepsItsWorksLabelClearInEveryState)
{
    CGameWorld* world = GameWorld();
    ProvinceRecord* province = &world->Province(world->Player(0).capital);
    // The capital must have a castle, since its state is changed directly below.
    ASSERT_TRUE(province->HasCastle());
    CastleState& castle = province->castle;
    struct Case {
        const char* name;
        uint8_t percent;
        uint32_t work;  // the construction kind: 1 build, 2 repair, 4 completion
    };
    // The last case puts a work kind from another set in the same field, with the castle standing
    // whole.
    const Case cases[] = {{"standing", 100, kWorkNone}, {"damaged", 40, kWorkNone},
                          {"being built", 40, 1},       {"being repaired", 60, 2},
                          {"being completed", 60, 4},   {"a work under way", 100, CastleOpBank}};
    for (const Case& c : cases) {
        castle.percent = c.percent;
        castle.work = c.work;
        // Two turns left whenever work is under way; none when there is no work.
        castle.turnsLeft = c.work == kWorkNone ? 0 : 2;
        CastleInfoRequestArgs request;
        request.province = province;
        request.index = province->index;
        // Each request starts unheld, as the window is hidden at the end of every case.
        m_map->UnlockMapFrame();
        PostUiRequest(request);
        CCastleInfoWnd* info = m_map->Dialogs().CastleInfo();
        ASSERT_NE(info, nullptr);
        // The label must be shown in every state, then lie within the window's screen rectangle on
        // all four sides.
        const CWindow* label = info->Upgrades();
        ASSERT_TRUE(label != nullptr && label->IsVisible()) << c.name;
        const PackedRect l = label->GetNode()->screenRect;
        const PackedRect w = info->GetNode()->screenRect;
        EXPECT_TRUE(l.Left() >= w.Left() && l.Right() <= w.Right() && l.Top() >= w.Top() &&
                    l.Bottom() <= w.Bottom())
            << c.name;
        // Every other visible child's rectangle is cut to the label's; an undefined result means
        // they do not meet.
        for (CWindow* child = info->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
            if (child == label || !child->IsVisible())
                continue;
            PackedRect r = child->GetNode()->screenRect;
            r.Intersect(l);
            // A child linked into the UI tree is named by its path in the failure message.
            auto* link = static_cast<CUiTreeLink*>(child->QueryInterface(IidUiTreeLink));
            EXPECT_FALSE(r.IsDefined())
                << c.name << ": " << (link ? link->Path().Chars() : "a control") << " covers the works label";
        }
        // Hiding the window releases the hold before the next state is posted.
        info->Show(false, false);
    }
}

}  // namespace
}  // namespace mapwnd_test
