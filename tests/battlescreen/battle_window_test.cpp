#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_flow.h"
#include "battle/battle_hooks.h"
#include "battle/battle_input.h"
#include "battle/quick_battle.h"
#include "battle/side_controller.h"
#include "battle/siege_scene.h"
#include "battle/squad_battle_state.h"
#include "battlescreen/batl_ani_cache_mgr.h"
#include "battlescreen/battle_menu_item.h"
#include "battlescreen/map_battle_wnd.h"
#include "core/display_surface.h"
#include "core/font.h"
#include "core/pack_format.h"
#include "core/preferences.h"
#include "core/raster.h"
#include "core/resource_mgr.h"
#include "core/timer.h"
#include "core/ui_mgr.h"
#include "game/army.h"
#include "game/battle_seam.h"
#include "game/player_colour.h"
#include "game/squad_type.h"
#include "mapdialogs/game_menu.h"
#include "tests/battle/battle_fixture.h"
#include "tests/battlescreen/battle_window_rig.h"
#include "tests/support/build_folder.h"
#include "tests/support/temp_folder.h"
#include "ui/button.h"
#include "ui/help_mgr.h"
#include "ui/label.h"
#include "ui/message_wnd.h"
#include "ui/window_mgr.h"

namespace battlescreen_test {
namespace {

class BattleWindowTest : public BattleWindowRig {};

int32_t UnitsOf(const PlayerRecord& player)
{
    int32_t units = 0;
    for (int i = 0; i < player.army.Count(); ++i)
        units += player.army.Item(i)->count;
    return units;
}

TEST_F(BattleWindowTest, ComputerSidesFightABattleToItsEndInsideTheWindow)
{
    AddUnits(m_attacker, "Swordsman", 12);
    AddUnits(m_attacker, "Archer", 10);
    AddUnits(m_attacker, "Knight", 3);
    AddUnits(m_defender, "Spearman", 12);
    AddUnits(m_defender, "Slinger", 10);
    AddUnits(m_defender, "Axeman", 6);
    auto* wnd = new CMapBattleWnd(nullptr, CStr("Map/MapWnd/MapBattleWnd"));
    ASSERT_TRUE(wnd->HasControls());
    wnd->SetBattleParams(&m_params);
    int over = 0;
    size_t spritesAtEnd = 0;
    int32_t depthDuringBattle = -1;
    wnd->battleOverHandler = [&]() {
        ++over;
        spritesAtEnd = size_t(wnd->FieldView().SpriteCount());
        depthDuringBattle = PaletteStackDepth();
    };
    m_hook->before = [&]() {
        if (m_hook->frames > 40000) {
            ADD_FAILURE() << "the battle did not end";
            BattleCommand(1);
        }
    };
    const uint16_t result = RunModal(wnd->Window());
    EXPECT_NE(result, ResultQuit);
    EXPECT_EQ(over, 1);
    EXPECT_GE(spritesAtEnd, 6u) << "the sprites stood until the battle was over";
    EXPECT_EQ(depthDuringBattle, 1) << "the battle palette was pushed while the battle was shown";
    EXPECT_EQ(PaletteStackDepth(), 0) << "and popped when the window hid";
    EXPECT_FALSE(IsPaletteLocked());
    EXPECT_EQ(BattleResult, kBattleEnded);
    EXPECT_TRUE(UnitsOf(m_attacker) == 0 || UnitsOf(m_defender) == 0);
    EXPECT_FALSE(wnd->Window()->IsVisible());
    EXPECT_EQ(wnd->FieldView().SpriteCount(), 0) << "the field is cleared when the window hides";
    EXPECT_FALSE(g_battleHooks.battleEvent.IsBound()) << "the battle's end unbinds the engine's hooks";
    EXPECT_TRUE(g_battleEventQueue.empty());
    delete wnd;
}

TEST_F(BattleWindowTest, ABattleWithoutScreenRunsWithNoHookPaletteOrSound)
{
    AddUnits(m_attacker, "Swordsman", 12);
    AddUnits(m_defender, "Militia", 4);
    m_params.noScreen = 1;
    auto* wnd = new CMapBattleWnd(nullptr, CStr("Map/MapWnd/MapBattleWnd"));
    wnd->SetBattleParams(&m_params);
    bool hooksBound = true;
    int32_t depth = -1;
    wnd->battleOverHandler = [&]() {
        hooksBound = g_battleHooks.redraw.IsBound() || g_battleHooks.waitStep.IsBound() ||
                     g_battleHooks.visualCreation.IsBound();
        depth = PaletteStackDepth();
    };
    RunModal(wnd->Window());
    EXPECT_FALSE(hooksBound);
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(wnd->FieldView().SpriteCount(), 0);
    EXPECT_EQ(BattleResult, kBattleEnded);
    EXPECT_EQ(UnitsOf(m_defender), 0);
    EXPECT_FALSE(wnd->Window()->IsVisible()) << "the window still closes itself";
    delete wnd;
}

}  // namespace
}  // namespace battlescreen_test

namespace battlescreen_test {
namespace {

class HumanBattleTest : public BattleWindowRig {
protected:
    // The screen point of a cell's centre.
    PackedPoint CellPoint(CMapBattleWnd* wnd, uint8_t cell)
    {
        PackedPoint p;
        EXPECT_TRUE(wnd->FieldView().CellPosition(cell, p));
        p.Add(wnd->FieldOrigin());
        return p;
    }
    PackedPoint Centre(CWindow* control)
    {
        const PackedRect r =
            CWindow::LocalToScreen(control, PackedRect(0, 0, control->Width() - 1, control->Height() - 1));
        return PackedPoint((r.Left() + r.Right()) / 2, (r.Top() + r.Bottom()) / 2);
    }
};

TEST_F(HumanBattleTest, ScriptedTapsSelectMoveAndAttack)
{
    AddUnits(m_attacker, "Knight", 4);
    // Slow crossbowmen: they cannot march into the knights before the
    // person's second turn, so Auto is there to be pressed.
    AddUnits(m_defender, "Crossbowman", 3);
    m_params.attackerSideKind = 0;  // played by hand
    m_params.obstacleLayout = 0;    // an empty field
    auto* wnd = new CMapBattleWnd(nullptr, CStr("Map/MapWnd/MapBattleWnd"));
    wnd->SetBattleParams(&m_params);
    CSquad* knights = m_attacker.army.Item(0);
    CSquad* crossbows = m_defender.army.Item(0);
    auto centreOf = [&](CSquad* squad) {
        const PackedRect frame = wnd->FieldView().FindSprite(squad->battleHandle)->player.FrameRect();
        return PackedPoint((frame.Left() + frame.Right()) / 2, (frame.Top() + frame.Bottom()) / 2);
    };

    // Deploy, select the knights, mark the crossbowmen as their target, then
    // send them one cell on instead and confirm; the commanders play the rest.
    enum Stage {
        kPlace,
        kSelect,
        kTarget,
        kMove,
        kConfirmMove,
        kAuto,
        kDone
    };
    Stage stage = kPlace;
    uint64_t lastTap = 0;
    uint8_t moveCell = 0;
    uint8_t cellBeforeMove = 0;
    bool selected = false, targetMarked = false, orderMarked = false;
    std::string squadLabel;
    auto tap = [&](const PackedPoint& p, Stage next) {
        Tap(p.X(), p.Y());
        lastTap = m_hook->frames;
        stage = next;
    };
    m_hook->before = [&]() {
        // Leave the field a few frames to settle after each tap.
        if (m_hook->frames < lastTap + 6 || g_waitingForEvents)
            return;
        const bool ourTurn = g_battle.phase == kPhaseAttacker && g_battle.activeSide == 1;
        CWindow* start = wnd->CommandControl(kButtonStart);
        CWindow* autoButton = wnd->CommandControl(kButtonAuto);
        if (m_hook->frames > 30000) {
            ADD_FAILURE() << "the script got stuck at stage " << stage << " auto " << autoButton->IsVisible()
                          << autoButton->IsReallyVisible() << autoButton->IsEnabled() << " our " << ourTurn
                          << " cell " << knights->cell << " phase " << g_battle.phase << " words "
                          << g_battleStateWords.a << "/" << g_battleStateWords.b;
            BattleCommand(1);
            return;
        }
        switch (stage) {
        case kPlace:
            if (g_battle.phase == kPhasePlacement && start->IsReallyVisible() && start->IsEnabled())
                tap(Centre(start), kSelect);
            break;
        case kSelect:
            if (ourTurn)
                tap(centreOf(knights), kTarget);
            break;
        case kTarget:
            if (wnd->CurrentSquad() == knights) {
                selected = true;
                squadLabel = wnd->Control("LblSquad")->Text().Chars();
                tap(centreOf(crossbows), kMove);
            }
            break;
        case kMove:
            for (const CommandCell& c : wnd->FieldView().CommandCells()) {
                PackedPoint at;
                wnd->FieldView().CellPosition(uint8_t(crossbows->cell), at);
                if (c.icon == 4 && c.position == at)
                    targetMarked = true;
            }
            cellBeforeMove = uint8_t(knights->cell);
            moveCell = uint8_t(knights->cell + 1);
            tap(CellPoint(wnd, moveCell), kConfirmMove);
            break;
        case kConfirmMove:
            if (wnd->FieldView().HasCommandCells()) {
                orderMarked = wnd->FieldView().CommandCells().back().position == CellPoint(wnd, moveCell);
                tap(CellPoint(wnd, moveCell), kAuto);
            }
            break;
        case kAuto:
            if (ourTurn && knights->cell != cellBeforeMove && autoButton->IsReallyVisible() &&
                autoButton->IsEnabled())
                tap(Centre(autoButton), kDone);
            break;
        default:
            break;
        }
    };
    RunModal(wnd->Window());
    m_hook->before = nullptr;
    EXPECT_TRUE(selected) << "the tap on the knights showed their information";
    EXPECT_EQ(squadLabel, "4");
    EXPECT_TRUE(targetMarked) << "the tap on the crossbowmen marked them as the target";
    EXPECT_TRUE(orderMarked) << "the move order was marked on the tapped cell";
    EXPECT_NE(knights->cell, cellBeforeMove) << "the confirming tap sent the knights off";
    EXPECT_EQ(stage, kDone);
    EXPECT_EQ(crossbows->count, 0) << "the crossbowmen fell to the knights";
    EXPECT_GT(knights->count, 0);
    EXPECT_EQ(BattleResult, kBattleEnded);
    delete wnd;
}

}  // namespace
}  // namespace battlescreen_test

namespace battlescreen_test {
namespace {

// Two people fighting on one device are each told when their side is up: a
// banner names the side in its title and the side's lord in its text, for
// the deployment and for the turn, the defender's as the attacker's. The
// person closes each banner, starts each deployment and guards each turn.
TEST_F(HumanBattleTest, EachSideOfAHotSeatBattleIsAnnouncedUnderItsOwnTitle)
{
    AddUnits(m_attacker, "Knight", 4);
    AddUnits(m_defender, "Militia", 3);
    m_params.attackerSideKind = 0;
    m_params.defenderSideKind = 0;
    m_params.obstacleLayout = 0;
    auto* wnd = new CMapBattleWnd(nullptr, CStr("Map/MapWnd/MapBattleWnd"));
    wnd->SetBattleParams(&m_params);
    std::vector<std::pair<std::string, std::string>> banners;  // title and text
    uint64_t lastTap = 0;
    auto tap = [&](CWindow* window) {
        const PackedPoint p = Centre(window);
        Tap(p.X(), p.Y());
        lastTap = m_hook->frames;
    };
    m_hook->before = [&]() {
        if (m_hook->frames > 30000) {
            ADD_FAILURE() << "stuck after " << banners.size() << " banners";
            BattleCommand(1);
            return;
        }
        if (m_hook->frames < lastTap + 6)
            return;
        const int32_t n = CWindowMgr::CaptureCount();
        if (auto* box = n > 0 ? dynamic_cast<CMessageWnd*>(CWindowMgr::CaptureAt(n - 1)) : nullptr) {
            banners.emplace_back(box->Text().Chars(), box->TextWindow()->Text().Chars());
            tap(box);
            return;
        }
        if (g_waitingForEvents)
            return;
        if (banners.size() >= 4) {
            BattleCommand(1);
            return;
        }
        for (const uint32_t command : {kButtonStart, kButtonGuard}) {
            CWindow* button = wnd->CommandControl(command);
            if (button->IsReallyVisible() && button->IsEnabled()) {
                tap(button);
                return;
            }
        }
    };
    RunModal(wnd->Window());
    m_hook->before = nullptr;
    delete wnd;
    auto banner = [](const char* title, const char* text, const char* lord) {
        return std::pair{std::string(LocaleText(title).Chars()),
                         std::string(LocaleFormat(text, CStr(lord)).Chars())};
    };
    // An open field: the attacker deploys and moves first.
    const std::vector<std::pair<std::string, std::string>> expected{
        banner("BtlPlacTA", "BtlPlacM", "Aldric"), banner("BtlPlacTD", "BtlPlacM", "Berun"),
        banner("BtlTurnTA", "BtlTurnM", "Aldric"), banner("BtlTurnTD", "BtlTurnM", "Berun")};
    EXPECT_EQ(banners, expected);
    EXPECT_EQ(expected[1].first, "Defender: deploy your army");
}

// Swordsmen without a trebuchet before a whole castle whose wardens never
// come out: nobody can reach anybody. With the computer on both sides, or on
// a person's side that he put on automatic, the attacker gives up after the
// quick battle's rounds and the window closes.
TEST_F(HumanBattleTest, ASiegeTheComputerCannotEndIsGivenUpAfterTheQuickBattlesRounds)
{
    for (bool person : {false, true}) {
        SCOPED_TRACE(person ? "a person's side on automatic" : "the computer on both sides");
        m_attacker.army.Clear();
        m_defender.army.Clear();
        AddUnits(m_attacker, "Swordsman", 10);
        m_attacker.army.flagB = 0;
        AddUnits(m_defender, "Warden", 10);
        m_params.attackerSideKind = person ? kSideKindHuman : kSideKindComputer;
        auto* wnd = OpenSiege(0);
        int32_t rounds = 0;
        wnd->battleOverHandler = [&]() { rounds = g_battle.turnCounter; };
        // The person deploys as the squads stand, then lets the computer play
        // his side.
        const uint32_t taps[] = {kButtonStart, kButtonAuto};
        size_t tapped = person ? 0 : std::size(taps);
        uint64_t lastTap = 0;
        // A guard of the test's own, far beyond the window's, so that a
        // window without one fails instead of turning for ever.
        const int32_t testGuard = 4 * kQuickBattleRoundLimit;
        m_hook->before = [&]() {
            if (g_battle.turnCounter > testGuard && !IsBattleStopped())
                BattleCommand(kCommandStop);
            if (tapped == std::size(taps) || m_hook->frames < lastTap + 6 || g_waitingForEvents)
                return;
            CWindow* control = wnd->CommandControl(taps[tapped]);
            if (control->IsReallyVisible() && control->IsEnabled()) {
                const PackedPoint p = Centre(control);
                Tap(p.X(), p.Y());
                lastTap = m_hook->frames;
                ++tapped;
            }
        };
        BattleResult = kBattleNoResult;
        RunModal(wnd->Window());
        m_hook->before = nullptr;
        EXPECT_EQ(tapped, std::size(taps));
        EXPECT_EQ(BattleResult, kBattleAttackerGaveUp);
        // The round in which the person put his side on automatic was his.
        EXPECT_EQ(rounds, kQuickBattleRoundLimit + 1 + (person ? 1 : 0));
        EXPECT_EQ(UnitsOf(m_attacker), 10);
        EXPECT_EQ(UnitsOf(m_defender), 10);
        delete wnd;
    }
}

}  // namespace
}  // namespace battlescreen_test

namespace battlescreen_test {
namespace {

class BattleWindowControlsTest : public BattleWindowRig {
protected:
    void SetUp() override
    {
        BattleWindowRig::SetUp();
        m_wnd = new CMapBattleWnd(nullptr, CStr("Map/MapWnd/MapBattleWnd"));
        m_wnd->SetBattleParams(&m_params);
    }
    void TearDown() override
    {
        delete m_wnd;
        BattleWindowRig::TearDown();
    }
    CMapBattleWnd* m_wnd = nullptr;
};

TEST_F(BattleWindowControlsTest, CommandStateShowsEnablesAndChecksTheChangedButtons)
{
    const uint32_t bits[] = {kButtonMenu, kButtonSplit,  kButtonJoin,  kButtonStart,
                             kButtonAuto, kButtonBridge, kButtonGuard, kButtonTurn};
    BattleStateWords none;
    m_wnd->OnCommandState(&none, 0);
    for (uint32_t bit : bits) {
        EXPECT_FALSE(m_wnd->CommandControl(bit)->IsVisible()) << bit;
        EXPECT_FALSE(m_wnd->CommandControl(bit)->IsEnabled()) << bit;
    }
    struct Case {
        uint32_t changed;
        std::vector<uint32_t> updated;
    };
    const Case cases[] = {
        {64, {}},  // no button of its own
        {kButtonGuard, {kButtonGuard}},
        {kButtonSplit | kButtonJoin, {kButtonSplit, kButtonJoin}},
        {0,
         {kButtonMenu, kButtonSplit, kButtonJoin, kButtonStart, kButtonAuto, kButtonBridge, kButtonGuard,
          kButtonTurn}},
    };
    for (const Case& c : cases) {
        m_wnd->OnCommandState(&none, 0);
        BattleStateWords all;
        all.a = all.b = all.c = 0xFFFFFFFFu;
        m_wnd->OnCommandState(&all, c.changed);
        for (uint32_t bit : bits) {
            const bool updated = std::find(c.updated.begin(), c.updated.end(), bit) != c.updated.end();
            CWindow* control = m_wnd->CommandControl(bit);
            EXPECT_EQ(control->IsVisible(), updated) << "changed " << c.changed << " bit " << bit;
            EXPECT_EQ(control->IsEnabled(), updated) << "changed " << c.changed << " bit " << bit;
        }
    }
    // The toggles take the checked word; pressing one copies its look into
    // the engine's word before the command goes.
    BattleStateWords words;
    words.a = words.b = 0xFFFF;
    words.c = kButtonBridge;
    m_wnd->OnCommandState(&words, 0);
    EXPECT_TRUE(static_cast<CButton*>(m_wnd->CommandControl(kButtonBridge))->IsDrawnDown());
    EXPECT_FALSE(static_cast<CButton*>(m_wnd->CommandControl(kButtonSplit))->IsDrawnDown());
}

TEST_F(BattleWindowControlsTest, TheActionModePicksTheTurnButtonsPicture)
{
    struct Case {
        uint32_t mode;
        bool shown;
    };
    const Case cases[] = {{1, true}, {0, false}, {2, true}, {3, true}, {7, true}};
    CWindow* turn = m_wnd->CommandControl(kButtonTurn);
    for (const Case& c : cases) {
        m_wnd->SetActionMode(c.mode);
        EXPECT_EQ(turn->IsVisible(), c.shown) << c.mode;
    }
    // Mode 7 is no mode: the button stayed as mode 3 left it.
}

TEST_F(BattleWindowControlsTest, SquadInformationFollowsTheSelectionAndTheStrength)
{
    AddUnits(m_attacker, "Swordsman", 9);
    CSquad* squad = m_attacker.army.Item(0);
    struct Case {
        int32_t hitPoints;
        const char* selected;   // "LblHP" when the squad is selected
        const char* refreshed;  // and when its strength changes
    };
    const int32_t full = squad->type->hp;
    const Case cases[] = {
        {0, "1", "0"},
        {1, "1", "1"},
        {5, "5", "5"},
    };
    // The panel's icon is looked up in the squad's own folder; every squad
    // tapped leaves the folder and its stack as they were.
    const int depth = ResourceFolderDepth();
    const std::string folder = CResourceMgr::CurrentFolder().Chars();
    for (const Case& c : cases) {
        squad->hitPoints = c.hitPoints;
        m_wnd->ShowSquadInfo(squad, true);
        EXPECT_EQ(ResourceFolderDepth(), depth);
        EXPECT_EQ(CResourceMgr::CurrentFolder().Chars(), folder);
        EXPECT_EQ(m_wnd->CurrentSquad(), squad);
        EXPECT_EQ(std::string(m_wnd->Control("LblSquad")->Text().Chars()), "9");
        EXPECT_EQ(std::string(m_wnd->Control("LblHP")->Text().Chars()),
                  std::string(c.selected) + "(" + std::to_string(full) + ")");
        EXPECT_TRUE(m_wnd->Control("IcoSquad")->IsVisible());
        EXPECT_FALSE(m_wnd->Control("LblSquadName")->IsVisible()) << "the name stays hidden";
        CBattleSprite sprite;
        sprite.object = squad;
        sprite.kind = kSpriteSquad;
        m_wnd->OnSquadChanged(&sprite, true);
        EXPECT_EQ(std::string(m_wnd->Control("LblHP")->Text().Chars()),
                  std::string(c.refreshed) + "(" + std::to_string(full) + ")");
    }
    // A squad whose strength is gone clears the information.
    CBattleSprite sprite;
    sprite.object = squad;
    sprite.kind = kSpriteSquad;
    m_wnd->OnSquadChanged(&sprite, false);
    EXPECT_EQ(m_wnd->CurrentSquad(), nullptr);
    EXPECT_FALSE(m_wnd->Control("IcoSquad")->IsVisible());
    EXPECT_FALSE(m_wnd->Control("LblSquad")->IsVisible());
}

// The largest squad a battle holds (a full army's beside a full garrison's)
// shows its count whole, clear of the hit points beside it.
TEST_F(BattleWindowControlsTest, TheLargestSquadOfABattleShowsItsWholeCount)
{
    AddUnits(m_attacker, "Swordsman", kMaxBattleSquadUnits);
    m_attacker.army.Item(0)->count.MarkTally();
    m_attacker.army.Item(0)->count = kMaxBattleSquadUnits;
    m_wnd->ShowSquadInfo(m_attacker.army.Item(0), true);
    auto* count = static_cast<CLabel*>(m_wnd->Control("LblSquad"));
    const CStr text = count->Text();
    EXPECT_EQ(std::string(text.Chars()), std::to_string(kMaxBattleSquadUnits));
    EXPECT_LE(MeasureTextWidth(text, SelectFont(count->Caption().Font())), count->ClientRect().Width());
    EXPECT_LT(count->WindowRect().Right(), m_wnd->Control("IcoHP")->WindowRect().Left());
}

TEST_F(BattleWindowControlsTest, TheScreenPaletteTakesTheTerrainAndBothSidesColours)
{
    RawResource units, second;
    ASSERT_TRUE(CResourceMgr::LoadPalette("/Palettes/BattleUnits", units));
    ASSERT_TRUE(CResourceMgr::LoadPalette("/Palettes/BattleTopImg2", second));
    m_attacker.flagNumber = 2;
    m_defender.flagNumber = 5;
    g_battle.obstacleLayout = 7;  // 7 / 5 + 1: the second terrain
    m_wnd->LoadBattlePalette();
    m_wnd->ApplySideColours();
    const uint8_t* screen = m_wnd->ScreenPalette();
    EXPECT_EQ(std::memcmp(screen + 3 * 160, second.data + 3 * 160, 48), 0) << "the terrain's grass";
    EXPECT_EQ(std::memcmp(screen + 3 * 220, units.data + 3 * 36, 3 * 18), 0) << "the attacker's shades";
    EXPECT_EQ(std::memcmp(screen + 3 * 238, units.data + 3 * 90, 3 * 18), 0) << "the defender's shades";
    // A flag past the six players' colours is no player's colour: grey.
    m_defender.flagNumber = 200;
    m_wnd->ApplySideColours();
    EXPECT_EQ(std::memcmp(screen + 3 * 238, units.data + 3 * 18 * kNeutralColour, 3 * 18), 0);
    g_battle.obstacleLayout = 0;
}

// The packs as built but for the second terrain's palette, renamed in its
// pack as a damage would: a palette the battle cannot load.
class LostTerrainPaletteTest : public BattleWindowControlsTest {
protected:
    LostTerrainPaletteTest()
    {
        namespace fs = std::filesystem;
        for (const auto& file : fs::directory_iterator(TestDataFolder()))
            if (file.path().extension() == ".pak")
                fs::copy_file(file.path(), m_data.File(file.path().filename().string()));
        std::string pack = m_data.Read("battlescreen.pak");
        const auto* image = reinterpret_cast<const uint8_t*>(pack.data());
        pack_format::Header header;
        pack_format::ReadHeader(image, pack.size(), &header);
        std::string folder;
        for (uint32_t i = 0; i < header.entryCount; ++i) {
            const size_t at = pack_format::kHeaderSize + i * pack_format::kEntrySize;
            const std::string name(pack.data() + at,
                                   pack_format::StoredNameLength(image + at, header.scrambled));
            if (image[at + pack_format::kEntryDepth] == 1)
                folder = name;
            if (folder == "Palettes" && name == "BattleTopImg2")
                pack[at] ^= 1;
        }
        m_data.Write("battlescreen.pak", pack);
    }
    std::string DataFolder() const override { return m_data.path(); }
    TempFolder m_data;
};

// A terrain whose palette cannot be loaded is said so, and the battle goes
// on in the palette it had, not in another terrain's.
TEST_F(LostTerrainPaletteTest, ItIsToldAndTheBattleGoesOnInThePaletteItHad)
{
    ASSERT_FALSE(CResourceMgr::FindResource("/Palettes/BattleTopImg2", pack_format::kPaletteType).IsFound());
    RawResource first;
    ASSERT_TRUE(CResourceMgr::LoadPalette("/Palettes/BattleTopImg1", first));
    g_battle.obstacleLayout = 0;
    m_wnd->LoadBattlePalette();
    const size_t boxes = m_headless->MessageBoxes().size();
    g_battle.obstacleLayout = 7;  // 7 / 5 + 1: the second terrain
    m_wnd->LoadBattlePalette();
    ASSERT_EQ(m_headless->MessageBoxes().size(), boxes + 1);
    EXPECT_NE(m_headless->MessageBoxes().back().find("Cannot load battle palette"), std::string::npos);
    EXPECT_EQ(std::memcmp(m_wnd->ScreenPalette(), first.data, 768), 0) << "the palette it had stays";
    g_battle.obstacleLayout = 0;
}

}  // namespace
}  // namespace battlescreen_test

namespace battlescreen_test {
namespace {

TEST_F(BattleWindowTest, ASiegeIsFoughtAmongWallsGatesAndEngines)
{
    AddUnits(m_attacker, "Swordsman", 14);
    AddUnits(m_attacker, "Crossbowman", 10);
    AddUnits(m_attacker, "Horseman", 6);
    AddUnits(m_defender, "Warden", 10);
    AddUnits(m_defender, "Ranger", 8);
    auto* wnd = OpenSiege(2);
    std::vector<uint32_t> kinds;
    bool moat = false;
    bool looked = false;
    m_hook->before = [&]() {
        if (m_hook->frames > 40000) {
            ADD_FAILURE() << "the siege did not end";
            BattleCommand(1);
        }
        if (!looked && g_battle.phase == kPhaseAttacker && m_hook->frames > 60) {
            looked = true;
            moat = wnd->FieldView().moatVisible != 0;
            for (int32_t i = 0; i < wnd->FieldView().SpriteCount(); ++i)
                kinds.push_back(wnd->FieldView().SpriteAt(i)->kind);
        }
    };
    RunModal(wnd->Window());
    m_hook->before = nullptr;
    auto count = [&](uint32_t kind) { return std::count(kinds.begin(), kinds.end(), kind); };
    EXPECT_TRUE(moat) << "a castle with a moat shows it";
    EXPECT_EQ(count(kSpriteWall), 4);
    EXPECT_EQ(count(kSpriteGates), 1);
    EXPECT_EQ(count(kSpriteBridge), 1);
    EXPECT_EQ(count(kSpriteTower), 4);
    EXPECT_EQ(count(kSpriteCatapult), 2);
    EXPECT_EQ(count(kSpriteTrebuchet), 1);
    EXPECT_EQ(BattleResult, kBattleEnded);
    EXPECT_TRUE(UnitsOf(m_attacker) == 0 || UnitsOf(m_defender) == 0);
    EXPECT_EQ(PaletteStackDepth(), 0);
    delete wnd;
}

}  // namespace
}  // namespace battlescreen_test

namespace battlescreen_test {
namespace {

TEST_F(BattleWindowTest, EveryShippedUnitTypeHasAWholeSquadSet)
{
    // The rig preloaded the cache as the application does.
    ASSERT_GE(CBatlAniCacheMgr::Count(), 12);
    for (const char* id : {"Archer", "Axeman", "Crossbowman", "Fenrunner", "Horseman", "Knight", "Militia",
                           "Ranger", "Slinger", "Spearman", "Swordsman", "Warden"}) {
        CBatlAniCacheEntry* entry =
            CBatlAniCacheMgr::Find(kAnimSetSquad, CStr::ConcatChars(CStr("/Objects/Units/"), id));
        ASSERT_NE(entry, nullptr) << id;
        for (size_t i = 0; i < entry->animations.size(); ++i)
            EXPECT_TRUE(entry->animations[i].HasHeader())
                << id << " " << AnimationSlotName(kAnimSetSquad, int32_t(i));
        for (int slot : {1, 2, 3, 6, 7, 9})
            EXPECT_TRUE(entry->sounds[size_t(slot)].HasHeader())
                << id << " " << SoundSlotName(kAnimSetSquad, slot);
        const bool ranged = Type(id)->rangedAttack != 0;
        AnimationSetRef missile;
        LoadMissileAnimationSet(missile, entry->path);
        EXPECT_EQ(missile.Animation(0) != nullptr, ranged) << id << ": a missile only for those who shoot";
    }
}

}  // namespace
}  // namespace battlescreen_test

namespace battlescreen_test {
namespace {

// What each squad of an army has left: its units and its hit points, so
// that a blow which killed no whole unit still shows.
std::vector<std::pair<int32_t, int32_t>> Standing(const CArmy& army)
{
    std::vector<std::pair<int32_t, int32_t>> standing;
    for (int i = 0; i < army.Count(); ++i)
        standing.emplace_back(army.Item(i)->count, army.Item(i)->TotalHitPoints());
    return standing;
}

// A retreat ends the battle where it stands. The person hands his side to
// the automatic play and gives up while a side's turn is still under way,
// his own or the computer's, in the middle of a blow, of the blow struck
// back in a melee, or of a catapult's shot from a tower: nothing strikes
// after it, so what each side lost is what the person saw fall before he
// left, in a siege as on an open field.
TEST_F(HumanBattleTest, NoBlowLandsAfterARetreat)
{
    enum Shown {
        kAnyBlow,
        kCounterBlow,   // the blow a squad attacked in melee strikes back
        kCatapultShot,  // a catapult's missile in the air
    };
    const struct {
        const char* what;
        bool siege;
        bool computersTurn;  // given up in the computer's turn, else in his own
        Shown shown;
        uint8_t catapults;
    } cases[] = {{"open field, his own turn", false, false, kAnyBlow, 0},
                 {"open field, the computer's turn", false, true, kAnyBlow, 0},
                 {"siege, his own turn", true, false, kAnyBlow, 0},
                 {"siege, the computer's turn", true, true, kAnyBlow, 0},
                 {"open field, a counter-blow in his own turn", false, false, kCounterBlow, 0},
                 {"open field, a counter-blow in the computer's turn", false, true, kCounterBlow, 0},
                 {"siege, a catapult's shot in the computer's turn", true, true, kCatapultShot, 2}};
    // Whether a squad of the side whose turn it is not strikes a blow back.
    auto strikingBack = [](const CArmy& army) {
        for (int i = 0; i < army.Count(); ++i) {
            const uint16_t animation = uint16_t(LastEventCode(army.Item(i)) >> 8);
            if (animation == kCodeStrike >> 8 || animation == kCodeFollowThrough >> 8)
                return true;
        }
        return false;
    };
    auto catapultShotInTheAir = []() {
        if (g_battle.phase != kPhaseDefender || !IsSiege())
            return false;
        for (const CSiegeCatapult* catapult : static_cast<CSiegeScene*>(g_battle.scene)->catapults)
            if (std::find(g_battleEventQueue.begin(), g_battleEventQueue.end(),
                          catapult->missile->battleHandle) != g_battleEventQueue.end())
                return true;
        return false;
    };
    // The retreat comes at one frame or another of what is shown; a battle
    // shows fewer frames of blows struck back than of blows.
    const std::vector<int> blowMoments = {1, 4, 12, 30}, counterBlowMoments = {1, 3, 6, 12};
    for (const auto& c : cases)
        for (const int moment : c.shown == kCounterBlow ? counterBlowMoments : blowMoments) {
            SCOPED_TRACE(std::string(c.what) + ", frame " + std::to_string(moment) + " of the blows");
            m_attacker.army.Clear();
            m_defender.army.Clear();
            AddUnits(m_attacker, "Swordsman", 30);
            AddUnits(m_attacker, "Archer", 25);
            AddUnits(m_attacker, "Knight", 12);
            AddUnits(m_defender, "Archer", 17);
            AddUnits(m_defender, "Militia", 30);
            AddUnits(m_defender, "Spearman", 20);
            m_params.attackerSideKind = 0;
            m_params.obstacleLayout = 0;
            CMapBattleWnd* wnd = nullptr;
            if (c.siege) {
                wnd = OpenSiege(c.catapults);
            } else {
                m_params.kind = kBattleOpenField;
                m_params.castle = nullptr;
                wnd = new CMapBattleWnd(nullptr, CStr("Map/MapWnd/MapBattleWnd"));
                wnd->SetBattleParams(&m_params);
            }
            const auto attackersBefore = Standing(m_attacker.army);
            const auto defendersBefore = Standing(m_defender.army);
            enum Stage {
                kPlace,
                kAuto,
                kGiveUp,
                kDone
            };
            Stage stage = kPlace;
            uint64_t lastTap = 0;
            std::vector<std::pair<int32_t, int32_t>> attackersAtRetreat, defendersAtRetreat;
            int blowFrames = 0;
            m_hook->before = [&]() {
                if (m_hook->frames > 30000) {
                    ADD_FAILURE() << "stuck at stage " << stage;
                    BattleCommand(1);
                    return;
                }
                if (m_hook->frames < lastTap + 6)
                    return;
                switch (stage) {
                case kPlace: {
                    CWindow* start = wnd->CommandControl(kButtonStart);
                    if (g_battle.phase == kPhasePlacement && start->IsReallyVisible() && start->IsEnabled()) {
                        const PackedPoint p = Centre(start);
                        Tap(p.X(), p.Y());
                        lastTap = m_hook->frames;
                        stage = kAuto;
                    }
                    break;
                }
                case kAuto: {
                    CWindow* automatic = wnd->CommandControl(kButtonAuto);
                    if (g_battle.phase == kPhaseAttacker && g_battle.activeSide == 1 && !g_waitingForEvents &&
                        automatic->IsReallyVisible() && automatic->IsEnabled()) {
                        const PackedPoint p = Centre(automatic);
                        Tap(p.X(), p.Y());
                        lastTap = m_hook->frames;
                        stage = kGiveUp;
                    }
                    break;
                }
                case kGiveUp: {
                    // In the middle of a blow being shown, once both sides have
                    // lost some, of a blow struck back or of a catapult's shot:
                    // the retreat the battle menu confirms.
                    const bool turn = c.computersTurn
                                          ? g_battle.phase == kPhaseDefender && g_battle.activeSide == 0
                                          : g_battle.phase == kPhaseAttacker && g_battle.activeSide == 1;
                    const CArmy& waiting = c.computersTurn ? m_attacker.army : m_defender.army;
                    bool shown = false;
                    switch (c.shown) {
                    case kAnyBlow:
                        shown = Standing(m_attacker.army) != attackersBefore &&
                                Standing(m_defender.army) != defendersBefore;
                        break;
                    case kCounterBlow:
                        shown = strikingBack(waiting);
                        break;
                    case kCatapultShot:
                        shown = catapultShotInTheAir();
                        break;
                    }
                    if (turn && g_waitingForEvents && shown && ++blowFrames == moment) {
                        attackersAtRetreat = Standing(m_attacker.army);
                        defendersAtRetreat = Standing(m_defender.army);
                        BattleCommand(kCommandGiveUp);
                        stage = kDone;
                    }
                    break;
                }
                default:
                    break;
                }
            };
            RunModal(wnd->Window());
            m_hook->before = nullptr;
            delete wnd;
            ASSERT_EQ(stage, kDone) << "the battle ended before the retreat";
            EXPECT_EQ(BattleResult, kBattleAttackerGaveUp);
            EXPECT_EQ(Standing(m_defender.army), defendersAtRetreat)
                << "the enemy lost only what fell before";
            EXPECT_EQ(Standing(m_attacker.army), attackersAtRetreat)
                << "his own side lost only what fell before";
        }
}

class BattleMenuTest : public HumanBattleTest {
protected:
    // The message box on top of the capture stack, if one is shown.
    CMessageWnd* TopMessageBox()
    {
        const int32_t n = CWindowMgr::CaptureCount();
        return n > 0 ? dynamic_cast<CMessageWnd*>(CWindowMgr::CaptureAt(n - 1)) : nullptr;
    }
    using Tapper = std::function<void(CWindow*)>;
    // A battle of four knights deployed by hand against two militia of the
    // computer. In his first turn the person opens the menu and picks the
    // item; `inItem` then runs a few frames after each of his taps, until it
    // says the item is done with; while the battle still runs after that, he
    // hands his side to the automatic play. A stage that never came fails
    // the test. Whether the field stood still under the menu.
    bool PickFromTheMenu(BattleMenuItem item,
                         const std::function<bool(CMapBattleWnd*, const Tapper&)>& inItem,
                         uint8_t campaignBattle = 0)
    {
        AddUnits(m_attacker, "Knight", 4);
        AddUnits(m_defender, "Militia", 2);
        m_params.attackerSideKind = 0;
        m_params.obstacleLayout = 0;
        auto* wnd = new CMapBattleWnd(nullptr, CStr("Map/MapWnd/MapBattleWnd"));
        wnd->SetBattleParams(&m_params);
        wnd->campaignBattle = campaignBattle;
        enum Stage {
            kPlace,
            kOpenMenu,
            kPickItem,
            kInItem,
            kAuto,
            kDone
        };
        Stage stage = kPlace;
        uint64_t lastTap = 0;
        bool pausedInMenu = false;
        const Tapper tap = [&](CWindow* window) {
            const PackedPoint p = Centre(window);
            Tap(p.X(), p.Y());
            lastTap = m_hook->frames;
        };
        m_hook->before = [&]() {
            const bool ourTurn = g_battle.phase == kPhaseAttacker && g_battle.activeSide == 1;
            if (m_hook->frames > 30000) {
                ADD_FAILURE() << "stuck at stage " << stage;
                BattleCommand(1);
                return;
            }
            if (m_hook->frames < lastTap + 6)
                return;
            CWindow* start = wnd->CommandControl(kButtonStart);
            CWindow* automatic = wnd->CommandControl(kButtonAuto);
            switch (stage) {
            case kPlace:
                if (g_battle.phase == kPhasePlacement && start->IsReallyVisible() && start->IsEnabled()) {
                    tap(start);
                    stage = kOpenMenu;
                }
                break;
            case kOpenMenu:
                if (ourTurn && !g_waitingForEvents) {
                    tap(wnd->CommandControl(kButtonMenu));
                    stage = kPickItem;
                }
                break;
            case kPickItem:
                if (wnd->BattleMenu()->IsVisible()) {
                    CBattleSprite* knights =
                        wnd->FieldView().FindSprite(m_attacker.army.Item(0)->battleHandle);
                    pausedInMenu = knights && knights->player.Timer().suspended != 0;
                    tap(wnd->BattleMenu()->FindItem(uint16_t(item)));
                    stage = kInItem;
                }
                break;
            case kInItem:
                if (inItem(wnd, tap))
                    stage = kAuto;
                break;
            case kAuto:
                if (ourTurn && automatic->IsReallyVisible() && automatic->IsEnabled()) {
                    tap(automatic);
                    stage = kDone;
                }
                break;
            default:
                break;
            }
        };
        RunModal(wnd->Window());
        m_hook->before = nullptr;
        EXPECT_GE(stage, kAuto) << "the item was never done with";
        delete wnd;
        return pausedInMenu;
    }
    // What a person saw of the question an item of the menu asked.
    struct Asked {
        bool answered = false;
        bool resumed = false;  // the field moved again after a declined question
        std::string question;
    };
    // The step of PickFromTheMenu that answers the item's question with Yes
    // (confirm) or No and, when declined, watches the field move again.
    std::function<bool(CMapBattleWnd*, const Tapper&)> AnswerTheQuestion(bool confirm, Asked& asked)
    {
        return [this, confirm, &asked](CMapBattleWnd* wnd, const Tapper& tap) {
            if (!asked.answered) {
                CMessageWnd* box = TopMessageBox();
                if (box == nullptr)
                    return true;  // no question came
                asked.question = box->TextWindow()->Text().Chars();
                tap(confirm ? static_cast<CWindow*>(box->OkButton()) : box->CancelButton());
                asked.answered = true;
                return confirm;
            }
            if (TopMessageBox() || wnd->BattleMenu()->IsVisible())
                return false;
            CBattleSprite* knights = wnd->FieldView().FindSprite(m_attacker.army.Item(0)->battleHandle);
            asked.resumed = knights && knights->player.Timer().suspended == 0;
            return true;
        };
    }
};

TEST_F(BattleMenuTest, EndingTheBattleFromTheMenuAsksFirst)
{
    struct Case {
        bool confirm;
        uint32_t result;
    };
    for (const Case& c : {Case{true, kBattleStopped}, Case{false, kBattleEnded}}) {
        m_attacker.army.Clear();
        m_defender.army.Clear();
        Asked asked;
        const bool pausedInMenu =
            PickFromTheMenu(BattleMenuItem::EndBattle, AnswerTheQuestion(c.confirm, asked));
        EXPECT_TRUE(pausedInMenu) << "the field stands still under the menu";
        EXPECT_TRUE(asked.answered) << "no question came";
        EXPECT_EQ(BattleResult, c.result) << (c.confirm ? "confirmed" : "declined");
        if (!c.confirm) {
            EXPECT_TRUE(asked.resumed) << "declining goes back to a moving field";
        }
    }
}

// The lines of text drawn inside the help window's text while it is shown.
std::vector<std::string> g_helpLines;

void NoteHelpLine(const DrawnTextLine& drawn)
{
    CHelpWnd* help = CHelpMgr::Window();
    if (help == nullptr || !help->IsReallyVisible())
        return;
    CWindow* text = help->TextWindow();
    const PackedRect area =
        CWindow::LocalToScreen(text, PackedRect(0, 0, text->Width() - 1, text->Height() - 1));
    if (area.Contains(PackedPoint(drawn.line.Left(), drawn.line.Top())))
        g_helpLines.emplace_back(drawn.text, size_t(drawn.length));
}

// Help in the battle menu opens the battle's help page over the field; its
// close button goes back to the battle, which plays on to its end.
TEST_F(BattleMenuTest, HelpInTheMenuShowsTheBattlesHelpPage)
{
    bool helpOpened = false, menuClosedUnderHelp = false, helpClosed = false;
    g_helpLines.clear();
    SetDrawnTextObserver(NoteHelpLine);
    PickFromTheMenu(BattleMenuItem::Help, [&](CMapBattleWnd* wnd, const Tapper& tap) {
        CHelpWnd* help = CHelpMgr::Window();
        const bool shown = help != nullptr && help->IsReallyVisible();
        if (helpOpened) {
            helpClosed = !shown;
            return true;
        }
        // The page had frames enough to be drawn whole; no help that did not
        // come by now is coming.
        if (!shown)
            return true;
        helpOpened = true;
        menuClosedUnderHelp = !wnd->BattleMenu()->IsVisible();
        tap(help->CloseButton());
        return false;
    });
    SetDrawnTextObserver(nullptr);
    EXPECT_TRUE(helpOpened) << "the help window never opened";
    EXPECT_TRUE(menuClosedUnderHelp) << "the menu is closed under the help";
    EXPECT_TRUE(helpClosed) << "the close button ends the help";
    EXPECT_EQ(BattleResult, kBattleEnded);
    // The page drawn is the battle's help from its beginning: a page's worth
    // of lines, each of them words of the battle's help text.
    const std::string page = CUIMgr::Locale().Resolve("/Locale/battlehelp").Chars();
    ASSERT_FALSE(page.empty());
    ASSERT_GE(g_helpLines.size(), 5u);
    EXPECT_EQ(page.find(g_helpLines[0]), page.find('\n') + 1) << "the page opens under its title line";
    for (const std::string& line : g_helpLines)
        EXPECT_NE(page.find(line), std::string::npos) << "not of the battle's help: " << line;
}

// Retreat in the battle menu asks first: confirmed, the person's side gives
// the battle up; declined, the battle goes on to its end.
TEST_F(BattleMenuTest, RetreatingFromTheMenuAsksFirst)
{
    for (const auto& [confirm, result] :
         {std::pair{true, kBattleAttackerGaveUp}, std::pair{false, kBattleEnded}}) {
        SCOPED_TRACE(confirm ? "confirmed" : "declined");
        m_attacker.army.Clear();
        m_defender.army.Clear();
        bool asked = false;
        PickFromTheMenu(BattleMenuItem::Retreat, [&, confirm = confirm](CMapBattleWnd*, const Tapper& tap) {
            if (CMessageWnd* box = TopMessageBox()) {
                asked = true;
                tap(confirm ? static_cast<CWindow*>(box->OkButton()) : box->CancelButton());
            }
            return true;
        });
        EXPECT_TRUE(asked) << "no question came";
        EXPECT_EQ(BattleResult, result);
    }
}

// A campaign is never saved with a battle under way, and the trainer keeps
// nothing of its battle: the question before closing the program says so,
// and neither speaks of what the other has.
TEST_F(BattleMenuTest, TheQuitQuestionSaysWhatACloseKeeps)
{
    struct Case {
        uint8_t campaignBattle;
        const char* key;
        const char* absent;  // a word of the other battle's question
    };
    for (const Case& c : {Case{1, "QuitBattleM", "training"}, Case{0, "QuitTrainingM", "campaign"}}) {
        SCOPED_TRACE(c.key);
        m_attacker.army.Clear();
        m_defender.army.Clear();
        Asked asked;
        PickFromTheMenu(BattleMenuItem::Quit, AnswerTheQuestion(false, asked), c.campaignBattle);
        EXPECT_TRUE(asked.answered) << "no question came";
        EXPECT_EQ(asked.question, std::string(LocaleText(c.key).Chars()));
        EXPECT_EQ(asked.question.find(c.absent), std::string::npos) << asked.question;
        EXPECT_EQ(asked.question.find("kept in its save slot"), std::string::npos) << asked.question;
        EXPECT_TRUE(asked.resumed) << "declining goes back to the battle";
        EXPECT_EQ(BattleResult, kBattleEnded);
        EXPECT_EQ(QuitFlag, 0);
    }
}

// A retreat in a campaign costs half of each squad and sends the rest into
// a garrison; a training battle keeps nothing: the question says which, and
// neither speaks of what the other has.
TEST_F(BattleMenuTest, TheRetreatQuestionSaysWhatARetreatCosts)
{
    struct Case {
        uint8_t campaignBattle;
        const char* key;
    };
    for (const Case& c : {Case{1, "RetreatMsg"}, Case{0, "RetreatTrainingM"}}) {
        SCOPED_TRACE(c.key);
        m_attacker.army.Clear();
        m_defender.army.Clear();
        Asked asked;
        PickFromTheMenu(BattleMenuItem::Retreat, AnswerTheQuestion(false, asked), c.campaignBattle);
        EXPECT_TRUE(asked.answered) << "no question came";
        EXPECT_EQ(asked.question, std::string(LocaleText(c.key).Chars()));
        EXPECT_EQ(asked.question.find("garrison") != std::string::npos, c.campaignBattle != 0)
            << asked.question;
        EXPECT_EQ(asked.question.find("training") != std::string::npos, c.campaignBattle == 0)
            << asked.question;
        EXPECT_EQ(BattleResult, kBattleEnded);
    }
}

}  // namespace
}  // namespace battlescreen_test
