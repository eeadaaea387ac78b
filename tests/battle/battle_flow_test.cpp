/*
 * Tests the battle flow: turn order, the button words shown on begin and resume, empty armies,
 * stop and give-up commands, the round limit, siege damage carried back to the castle, repeatable
 * whole battles, teardown, and save and resume. Most tests install RecordingAi, which logs each
 * call as "A place" or "D turn" into the global g_log and can run a test's hook on it. A test ends
 * its battle by zeroing the defender's counts at a chosen call. SetUp loads the shipped rules and
 * gives each side one sword squad of 10. TearDown restores the default AI, ends any battle still
 * set up and deletes hooks, so a test may leave its battle open.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/battle_grid.h"
#include "battle/battle_hooks.h"
#include "battle/battle_input.h"
#include "battle/battle_rules.h"
#include "battle/battle_scene.h"
#include "battle/path_map.h"
#include "battle/side_ai.h"
#include "battle/side_controller.h"
#include "battle/siege_scene.h"
#include "battle/squad_battle_state.h"
#include "core/random.h"
#include "game/army.h"
#include "game/battle_seam.h"
#include "tests/battle/battle_fixture.h"

namespace {

// A side AI that only writes down when it is asked to act; a test can give
// it something to do on a given call.
struct AiLog {
    // Calls in order, each a side letter and what was asked, such as "A turn".
    std::vector<std::string> calls;
    // Runs after the call is pushed, so inside it calls.size() already counts the current call.
    std::function<void(CSideController*, const std::string&)> onCall;
};
// Global because MakeRecordingAi is installed as a plain function pointer, which has nowhere else
// to keep the log.
AiLog g_log;

class RecordingAi : public CSideAi {
public:
    explicit RecordingAi(CSideController* side) : m_side(side) {}
    void PlaceSquads() override { Note("place"); }
    void PlayTurn() override { Note("turn"); }

private:
    void Note(const char* what)
    {
        const std::string call = std::string(m_side->IsAttackerSide() ? "A " : "D ") + what;
        g_log.calls.push_back(call);
        if (g_log.onCall)
            g_log.onCall(m_side, call);
    }
    CSideController* m_side;
};

// The setup argument is ignored; every side gets a RecordingAi that reports through its own
// controller.
CSideAi* MakeRecordingAi(CSideController* side, SideSetup*)
{
    return new RecordingAi(side);
}

// Zeroes every count but keeps the squads in the army, which the flow takes as a side with no
// units.
void Wipe(CArmy& army)
{
    for (int i = 0; i < army.Count(); ++i)
        army.Item(i)->count = 0;
}

class BattleFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetShippedBattleRules();
        g_log = AiLog{};
        AddSquad(sides.attacker, types.sword, 10);
        AddSquad(sides.defender, types.sword, 10);
    }
    void TearDown() override
    {
        // Installs an empty BattleAiInstall, so a later test does not inherit RecordingAi.
        InstallBattleAi(BattleAiInstall{});
        // A non-null grid means a battle is still set up and must be ended before the next test.
        if (g_battle.grid)
            EndBattle();
        DeleteBattleHooks();
    }
    void Record()
    {
        BattleAiInstall install;
        install.createPlayer = &MakeRecordingAi;
        InstallBattleAi(install);
    }
    // Ends the battle by wiping the defender at the given call.
    void WipeDefenderAt(size_t call)
    {
        g_log.onCall = [this, call](CSideController*, const std::string&) {
            if (g_log.calls.size() == call)
                Wipe(sides.defender.army);
        };
    }
    // Placement and turns run in one go; roundLimit defaults to kNoRoundLimit unless a test lowers
    // it.
    void Run()
    {
        BeginBattle(&sides.params);
        RunPlacementPhase();
        RunBattleTurns(roundLimit);
    }

    BattleSquadTypes types;
    BattleSides sides;
    int32_t roundLimit = kNoRoundLimit;
};

// Open field places and plays the attacker first. The seventh call is the third "A turn", so the
// wipe ends the battle in round 3 with no defender turn after it.
TEST_F(BattleFlowTest, OpenFieldTurnsStartWithTheAttacker)
{
    Record();
    WipeDefenderAt(7);
    Run();
    EXPECT_EQ(g_log.calls, (std::vector<std::string>{"A place", "D place", "A turn", "D turn", "A turn",
                                                     "D turn", "A turn"}));
    EXPECT_EQ(g_battle.turnCounter, 3);  // rounds, not single turns
    EXPECT_EQ(BattleResult, kBattleEnded);
    EXPECT_EQ(g_battle.phase, kPhaseNone);
}

// A siege starts with the defender. The fifth call is the defender's turn in round 2, which ends
// the battle there.
TEST_F(BattleFlowTest, SiegeTurnsStartWithTheDefender)
{
    sides.params.kind = kBattleSiege;
    sides.params.castle = &sides.castle;
    Record();
    WipeDefenderAt(5);
    Run();
    EXPECT_EQ(g_log.calls, (std::vector<std::string>{"D place", "A place", "D turn", "A turn", "D turn"}));
    EXPECT_EQ(g_battle.turnCounter, 2);
    EXPECT_EQ(BattleResult, kBattleEnded);
}

// The battle window's layout shows every command, and the words may still
// hold an earlier battle's buttons (a bridge, the orders' buttons): a battle
// begun or resumed shows its menu alone until its phases show their buttons,
// and the window hears of every button.
TEST_F(BattleFlowTest, ABattleBeginsAndResumesWithItsMenuAloneShown)
{
    Record();
    // Four passes: open field and siege, each begun and resumed. The defender's counts are reset
    // to 10 each pass, because the resumed pass wipes them.
    for (const bool siege : {false, true})
        for (const bool resume : {false, true}) {
            SCOPED_TRACE(std::string(siege ? "siege" : "open field") + (resume ? ", resumed" : ", begun"));
            sides.params.kind = siege ? kBattleSiege : kBattleOpenField;
            sides.params.castle = siege ? &sides.castle : nullptr;
            sides.params.noScreen = 0;
            g_log = AiLog{};
            for (int i = 0; i < sides.defender.army.Count(); ++i)
                sides.defender.army.Item(i)->count = 10;
            ScreenDouble screen;
            std::vector<uint32_t> told;
            auto listen = [&told] {
                g_battleHooks.stateWords.Bind(
                    [&told](const BattleStateWords*, uint32_t changed) { told.push_back(changed); });
            };
            // Every word is preset to all ones, so any word the flow leaves unwritten still shows
            // that stale value.
            const BattleStateWords stale{~0u, ~0u, ~0u};
            g_battleStateWords = stale;
            listen();
            BeginBattle(&sides.params);
            if (resume) {
                // Read back in the attacker's turn, whose first call ends
                // the battle: only the flow's own words are left.
                g_battleStateWords = stale;
                told.clear();
                WipeDefenderAt(1);
                // Puts the flow in the attacker's turn, so ResumeBattle starts there and the first
                // AI call wipes the defender.
                g_battle.phase = kPhaseAttacker;
                ResumeBattle();
            }
            EXPECT_EQ(g_battleStateWords.a, uint32_t(kButtonMenu));
            EXPECT_EQ(g_battleStateWords.b, uint32_t(kButtonMenu));
            EXPECT_EQ(g_battleStateWords.c, 0u);
            ASSERT_FALSE(told.empty());
            EXPECT_EQ(told.front(), 0u) << "the window is told about every button at once";
            // Each pass ends its battle, and its ScreenDouble removes every hook at the end of the
            // pass, including the stateWords listener.
            EndBattle();
        }
}

// The defender is wiped before the start: no side is ever asked to act, no round is counted, and
// the castle's catapults stay at 2.
TEST_F(BattleFlowTest, AnArmyWithoutUnitsMeansNoBattleAtAll)
{
    sides.params.kind = kBattleSiege;
    sides.params.castle = &sides.castle;
    sides.castle.catapults = 2;
    sides.castle.percent = 70;
    Wipe(sides.defender.army);
    Record();
    Run();
    EXPECT_TRUE(g_log.calls.empty());
    EXPECT_EQ(BattleResult, kBattleEnded);
    EXPECT_EQ(g_battle.turnCounter, 0);
    // The castle's defences were written back by the scene's end.
    EXPECT_EQ(sides.castle.catapults, 2);
}

// A stop only counts with a screen, so noScreen is cleared. The attacker's placement stops
// everything: no other call follows and the defender keeps its 10 units.
TEST_F(BattleFlowTest, AStopDuringThePlacementEndsEverything)
{
    ScreenDouble screen;
    sides.params.noScreen = 0;
    Record();
    g_log.onCall = [](CSideController*, const std::string& call) {
        if (call == "A place")
            BattleCommand(kCommandStop);
    };
    Run();
    EXPECT_EQ(g_log.calls, (std::vector<std::string>{"A place"}));
    EXPECT_EQ(BattleResult, kBattleStopped);
    EXPECT_EQ(g_battle.turnCounter, 0);
    EXPECT_EQ(sides.defender.army.Item(0)->count, 10);
}

// Each side is computer-played, so the side whose turn it is gives up. A give-up in "D turn" is
// recorded as the defender giving up, and the second run does the same for the attacker.
TEST_F(BattleFlowTest, AGiveUpKeepsItsResult)
{
    ScreenDouble screen;
    sides.params.noScreen = 0;
    Record();
    // Both sides are computer-played: the active side is the one giving up.
    g_log.onCall = [](CSideController*, const std::string& call) {
        if (call == "D turn")
            BattleCommand(kCommandGiveUp);
    };
    Run();
    EXPECT_EQ(BattleResult, kBattleDefenderGaveUp);
    EXPECT_EQ(g_log.calls.back(), "D turn");
    // The first battle is ended before the second Run calls BeginBattle again.
    EndBattle();

    g_log = AiLog{};
    g_log.onCall = [](CSideController*, const std::string& call) {
        if (call == "A turn")
            BattleCommand(kCommandGiveUp);
    };
    ScreenDouble again;
    Run();
    EXPECT_EQ(BattleResult, kBattleAttackerGaveUp);
}

// noScreen keeps the value BattleSides gave it, so the stop and give-up sent on every call have no
// effect.
TEST_F(BattleFlowTest, CommandsWithoutScreenAreIgnored)
{
    Record();
    WipeDefenderAt(4);
    // This hook replaces the one WipeDefenderAt set, so the battle ends at the first "D turn"
    // through its own wipe.
    g_log.onCall = [this](CSideController*, const std::string& call) {
        BattleCommand(kCommandStop);
        BattleCommand(kCommandGiveUp);
        if (call == "D turn")
            Wipe(sides.defender.army);
    };
    Run();
    EXPECT_EQ(BattleResult, kBattleEnded);
}

// No RecordingAi is installed, so the default AI plays. A limit of 20 rounds sends the attacker
// home with turnCounter at 21, and both squads keep all 10 units.
TEST_F(BattleFlowTest, SidesThatCannotMeetAreSentHomeByTheRoundLimit)
{
    // Melee squads outside and inside a castle with no trebuchet: nobody can
    // ever reach anybody.
    sides.params.kind = kBattleSiege;
    sides.params.castle = &sides.castle;
    sides.castle.moat = 1;
    sides.attacker.army.flagB = 0;
    roundLimit = 20;
    Run();
    EXPECT_EQ(BattleResult, kBattleAttackerGaveUp);
    EXPECT_EQ(g_battle.turnCounter, 21);
    EXPECT_EQ(sides.attacker.army.Item(0)->count, 10);
    EXPECT_EQ(sides.defender.army.Item(0)->count, 10);
}

// Round 1's attacker turn hits the first wall cell for 5, so segment 0 goes from 20 to 15. The
// round limit of 3 ends the siege, yet the damage is written back while segment 1 stays at 20.
TEST_F(BattleFlowTest, WhatASiegeSentHomeDidToTheCastleStands)
{
    // The attacker breaks a piece of the first wall and then can do no more.
    sides.params.kind = kBattleSiege;
    sides.params.castle = &sides.castle;
    for (uint8_t& s : sides.castle.segments)
        s = 20;
    Record();
    g_log.onCall = [](CSideController*, const std::string& call) {
        if (call == "A turn" && g_battle.turnCounter == 1)
            static_cast<CSiegeScene*>(g_battle.scene)->HitObjectsAtCell(g_siegeLayout.wallCells[0], 5);
    };
    roundLimit = 3;
    Run();
    EXPECT_EQ(BattleResult, kBattleAttackerGaveUp);
    EXPECT_EQ(sides.castle.segments[0], 15);
    EXPECT_EQ(sides.castle.segments[1], 20);
}

// A whole battle fought by the built-in computer players, twice from the same
// armies and the same seed: the same losses, the same length.
struct FlowOutcome {
    uint32_t result;
    int32_t rounds;
    std::vector<int32_t> attacker, defender;
};

// Builds its own types and sides with larger armies and obstacle layout 3, adding a siege castle
// when asked. The attacker is computer-played and the defender mute, and the seed is set before
// BeginBattle so two calls fight the same battle within 150 rounds.
FlowOutcome FightOnce(uint32_t kind, uint32_t seed)
{
    BattleSquadTypes types;
    BattleSides sides;
    AddSquad(sides.attacker, types.sword, 30);
    AddSquad(sides.attacker, types.bow, 20);
    AddSquad(sides.attacker, types.axe, 15);
    AddSquad(sides.defender, types.sword, 25);
    AddSquad(sides.defender, types.bow, 25);
    AddSquad(sides.defender, types.axe, 10);
    sides.params.kind = kind;
    sides.params.obstacleLayout = 3;
    if (kind == kBattleSiege) {
        sides.params.castle = &sides.castle;
        sides.castle.catapults = 2;
        sides.castle.gates = 30;
        for (uint8_t& s : sides.castle.segments)
            s = 5;
    }
    sides.params.attackerSideKind = kSideKindComputer;
    sides.params.defenderSideKind = kSideKindMute;
    SetRandomState(seed);
    BeginBattle(&sides.params);
    RunPlacementPhase();
    RunBattleTurns(150);
    // The outcome is copied before EndBattle tears the battle down.
    FlowOutcome o{BattleResult, g_battle.turnCounter, Counts(sides.attacker.army),
                  Counts(sides.defender.army)};
    EndBattle();
    return o;
}

TEST_F(BattleFlowTest, AWholeBattleIsFoughtToItsEndTheSameWayTwice)
{
    for (uint32_t kind : {kBattleOpenField, kBattleSiege}) {
        const FlowOutcome first = FightOnce(kind, 12345);
        const FlowOutcome second = FightOnce(kind, 12345);
        EXPECT_EQ(first.result, kBattleEnded) << "kind " << kind;
        EXPECT_EQ(first.result, second.result);
        EXPECT_EQ(first.rounds, second.rounds);
        EXPECT_EQ(first.attacker, second.attacker);
        EXPECT_EQ(first.defender, second.defender);
        int32_t a = 0, d = 0;
        for (int32_t c : first.attacker)
            a += c;
        for (int32_t c : first.defender)
            d += c;
        // Exactly one side has units left: the two totals must not both be zero or both be
        // nonzero.
        EXPECT_TRUE((a == 0) != (d == 0)) << "exactly one army is left, kind " << kind;
        EXPECT_GT(first.rounds, 1);
    }
}

// After EndBattle every global battle pointer is null, the highlight is empty, and every squad's
// battle state and handle are cleared, so the same armies can start a new battle.
TEST_F(BattleFlowTest, TheEndFreesEveryBattleObject)
{
    Run();
    EndBattle();
    EXPECT_EQ(g_battle.grid, nullptr);
    EXPECT_EQ(g_battle.pathMap, nullptr);
    EXPECT_EQ(g_battle.scene, nullptr);
    EXPECT_EQ(g_battle.attackerSide, nullptr);
    EXPECT_EQ(g_battle.defenderSide, nullptr);
    EXPECT_TRUE(g_battle.highlight.empty());
    for (CArmy* army : {&sides.attacker.army, &sides.defender.army})
        for (int i = 0; i < army->Count(); ++i) {
            EXPECT_EQ(army->Item(i)->battleState, nullptr);
            EXPECT_EQ(army->Item(i)->battleHandle, 0u);
        }
}

TEST_F(BattleFlowTest, ASavedBattleResumesWhereItStood)
{
    Record();
    std::vector<uint8_t> saved;
    // Saved during the defender's turn of round 2, then the program quits.
    g_log.onCall = [&saved](CSideController*, const std::string& call) {
        if (call == "D turn" && g_battle.turnCounter == 2) {
            saved = StreamOut([](CByteStream& s) { SerializeBattle(&s); });
            g_battle.stopFlag = 1;
        }
    };
    Run();
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(BattleResult, kBattleStopped);
    EndBattle();

    // The next session sets the same battle up, reads it back and goes on.
    g_log = AiLog{};
    // Calls after the resume are "D turn" (round 2), "A turn" and "D turn" (round 3), then "A
    // turn" (round 4), which is the fourth call; the wipe there leaves turnCounter at 4.
    WipeDefenderAt(4);
    // The battle is set up from the same parameters before the saved state is read over it.
    BeginBattle(&sides.params);
    CStreamReader reader(saved.data(), uint32_t(saved.size()));
    ASSERT_TRUE(SerializeBattle(&reader));
    EXPECT_EQ(g_battle.turnCounter, 2);
    EXPECT_EQ(g_battle.phase, kPhaseDefender);
    ResumeBattle();
    // The defender's turn is played again, then round 3 begins.
    EXPECT_EQ(g_log.calls, (std::vector<std::string>{"D turn", "A turn", "D turn", "A turn"}));
    EXPECT_EQ(g_battle.turnCounter, 4);
    EXPECT_EQ(BattleResult, kBattleEnded);
}

// A battle saved in its deployment is saved at its first round, whatever
// battles were fought before it in the same run of the game.
TEST_F(BattleFlowTest, EveryBattleBeginsAtItsFirstRound)
{
    // The first battle runs to round 3, so the second one shows whether that counter leaks into a
    // new battle.
    Record();
    WipeDefenderAt(7);
    Run();
    ASSERT_EQ(g_battle.turnCounter, 3);
    EndBattle();

    g_log = AiLog{};
    std::vector<uint8_t> saved;
    g_log.onCall = [&saved](CSideController*, const std::string& call) {
        if (call == "A place") {
            saved = StreamOut([](CByteStream& s) { SerializeBattle(&s); });
            g_battle.stopFlag = 1;
        }
    };
    // The first battle zeroed the defender's squad, so it is rebuilt; otherwise the second battle
    // would end at once with no placement call.
    sides.defender.army.Clear();
    AddSquad(sides.defender, types.sword, 10);
    Run();
    ASSERT_GE(saved.size(), 4u);
    // The first four bytes of a save hold the round, and they must all be zero here.
    EXPECT_EQ(std::vector<uint8_t>(saved.begin(), saved.begin() + 4), std::vector<uint8_t>(4, 0))
        << "the round the save holds";
}

TEST_F(BattleFlowTest, NothingSetUpIsNothingToResume)
{
    BattleResult = kBattleNoResult;
    // With nothing set up, ResumeBattle returns false and marks the result as stopped.
    EXPECT_FALSE(ResumeBattle());
    EXPECT_EQ(BattleResult, kBattleStopped);
}

TEST_F(BattleFlowTest, ABattleInProgressStreamsBack)
{
    sides.params.kind = kBattleSiege;
    sides.params.castle = &sides.castle;
    sides.castle.catapults = 1;
    for (uint8_t& s : sides.castle.segments)
        s = 20;
    BeginBattle(&sides.params);
    RunPlacementPhase();
    // Round, phase, an object's hit points and a squad's cell are all changed before the save and
    // changed again afterwards, so reading the save back must restore the saved values.
    g_battle.turnCounter = 4;
    g_battle.phase = kPhaseDefender;
    auto* scene = static_cast<CSiegeScene*>(g_battle.scene);
    scene->objects[0]->hitPoints = 3;
    g_battle.attackerSide->PlaceSquadAt(sides.attacker.army.Item(0), 46);
    const std::vector<uint8_t> bytes = StreamOut([](CByteStream& s) { SerializeBattle(&s); });
    g_battle.turnCounter = 0;
    g_battle.phase = kPhaseNone;
    scene->objects[0]->hitPoints = 20;
    g_battle.attackerSide->PlaceSquadAt(sides.attacker.army.Item(0), 13);
    CStreamReader reader(bytes.data(), uint32_t(bytes.size()));
    ASSERT_TRUE(SerializeBattle(&reader));
    EXPECT_EQ(g_battle.turnCounter, 4);
    EXPECT_EQ(g_battle.phase, kPhaseDefender);
    EXPECT_EQ(scene->objects[0]->hitPoints, 3);
    EXPECT_EQ(sides.attacker.army.Item(0)->cell, 46u);
    // A stream two bytes short of the full save must make reading fail.
    CStreamReader shortReader(bytes.data(), uint32_t(bytes.size() - 2));
    EXPECT_FALSE(SerializeBattle(&shortReader));
    std::vector<uint8_t> negative = bytes;
    negative[3] = 0x80;  // a round count below zero
    CStreamReader negativeReader(negative.data(), uint32_t(negative.size()));
    EXPECT_FALSE(SerializeBattle(&negativeReader));
}

}  // namespace
