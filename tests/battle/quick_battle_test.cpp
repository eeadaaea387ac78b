/*
 * Tests that turn a map battle record into battle parameters and resolve it with no screen. The
 * fixture sets up an open-field battle in province 4: an attacker of 60 (40 swords, 20 bows)
 * against a defender of 20 (15 swords, 5 axes). Each test changes the record, then calls
 * MapBattleToParams or ResolveMapBattle and checks BattleResult, the army counts or the castle.
 * Calling SetRandomState right before each resolution makes its outcome repeatable.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/battle_flow.h"
#include "battle/map_battle.h"
#include "battle/side_ai.h"
#include "battle/side_controller.h"
#include "core/random.h"
#include "game/army.h"
#include "game/battle_seam.h"
#include "tests/battle/battle_fixture.h"

namespace {

class QuickBattleTest : public ::testing::Test {
protected:
    // The shipped rules are set first so the fights use the shipped numbers. BattleResult is reset
    // so that each test sees only the result of its own resolution.
    void SetUp() override
    {
        SetShippedBattleRules();
        AddSquad(sides.attacker, types.sword, 40);
        AddSquad(sides.attacker, types.bow, 20);
        AddSquad(sides.defender, types.sword, 15);
        AddSquad(sides.defender, types.axe, 5);
        province.index = 4;
        record.attacker = &sides.attacker;
        record.defender = &sides.defender;
        record.attackerMode = kSideComputer;
        record.defenderMode = kSideAutomatic;
        record.openField = &province;
        BattleResult = kBattleNoResult;
    }
    // The resolution puts the battle AI in charge when it is there.
    void TearDown() override { InstallBattleAi(BattleAiInstall{}); }
    // Sums the count of every squad. For the fixture's attacker before a battle this is 40 + 20 =
    // 60.
    int32_t Total(const CArmy& army)
    {
        int32_t n = 0;
        for (int32_t c : Counts(army))
            n += c;
        return n;
    }

    BattleSquadTypes types;
    BattleSides sides;
    ProvinceRecord province;
    MapBattleRecord record;
};

TEST_F(QuickBattleTest, TheRecordBecomesAParameterBlock)
{
    // Difficulty 2 comes through unchanged as powerOption, and the province index 4 from SetUp
    // becomes obstacleLayout.
    record.difficulty = 2;
    record.attackerMode = kSideHuman;
    BattleParams params;
    MapBattleToParams(record, params);
    EXPECT_EQ(params.noScreen, 1);
    EXPECT_EQ(params.powerOption, 2u);
    EXPECT_EQ(params.kind, kBattleOpenField);
    EXPECT_EQ(params.attacker, &sides.attacker);
    EXPECT_EQ(params.attackerSideKind, 2u);  // nobody plays by hand without a screen
    EXPECT_EQ(params.defenderSideKind, 2u);
    EXPECT_EQ(params.obstacleLayout, 4);
    EXPECT_EQ(params.castle, nullptr);
    // Turning the same record into a siege with a castle switches the kind and passes the castle
    // pointer. The computer defender then maps to side kind 1.
    record.siege = 1;
    record.castle = &sides.castle;
    record.defenderMode = kSideComputer;
    MapBattleToParams(record, params);
    EXPECT_EQ(params.kind, kBattleSiege);
    EXPECT_EQ(params.castle, &sides.castle);
    EXPECT_EQ(params.defenderSideKind, 1u);
}

// Watched on the battle screen, people play their sides by hand and the
// computer plays its own and those left to automatic play; unwatched, nobody
// plays by hand.
TEST_F(QuickBattleTest, EachSideModeBecomesTheSideKindOfTheWayTheBattleIsFought)
{
    const struct {
        int32_t mode;
        MapBattleView view;
        uint32_t kind;
    } cases[] = {
        {kSideHuman, MapBattleView::kWatched, kSideKindHuman},
        {kSideComputer, MapBattleView::kWatched, kSideKindComputer},
        {kSideAutomatic, MapBattleView::kWatched, kSideKindComputer},
        {kSideHuman, MapBattleView::kUnwatched, kSideKindMute},
        {kSideComputer, MapBattleView::kUnwatched, kSideKindComputer},
        {kSideAutomatic, MapBattleView::kUnwatched, kSideKindMute},
    };
    // Both sides get the same mode, so one pass checks the attacker's and the defender's mapping
    // alike.
    for (const auto& c : cases) {
        const bool watched = c.view == MapBattleView::kWatched;
        // Labels any failure with the mode number and the view, since one loop runs all six cases.
        SCOPED_TRACE(std::to_string(c.mode) + (watched ? " watched" : " unwatched"));
        record.attackerMode = c.mode;
        record.defenderMode = c.mode;
        BattleParams params;
        MapBattleToParams(record, params, c.view);
        EXPECT_EQ(params.noScreen, watched ? 0 : 1);
        EXPECT_EQ(params.attackerSideKind, c.kind);
        EXPECT_EQ(params.defenderSideKind, c.kind);
    }
}

TEST_F(QuickBattleTest, AnOpenFieldBattleIsFoughtToItsEnd)
{
    // Seed 99 fixes every draw. The 60-strong attacker is expected to wipe out the 20 defenders.
    SetRandomState(99);
    ResolveMapBattle(&record, 1);
    EXPECT_EQ(BattleResult, kBattleEnded);
    EXPECT_EQ(Total(sides.defender.army), 0);  // the stronger attacker wins
    EXPECT_GT(Total(sides.attacker.army), 0);
    // Squads can only lose units in battle, so the attacker cannot end above the 60 it started
    // with.
    EXPECT_LE(Total(sides.attacker.army), 60);
    // Once resolved, the battle grid is freed and the squads no longer point at battle state.
    EXPECT_EQ(g_battle.grid, nullptr);
    EXPECT_EQ(sides.attacker.army.Item(0)->battleState, nullptr);
}

TEST_F(QuickBattleTest, ASiegeWritesTheCastleBack)
{
    // The castle starts with four wall segments of 10 each (40 in all), 2 catapults and a moat
    // being built.
    sides.castle.catapults = 2;
    sides.castle.gates = 20;
    sides.castle.percent = 60;
    sides.castle.work = kWorkMoat;
    for (uint8_t& s : sides.castle.segments)
        s = 10;
    record.siege = 1;
    record.castle = &sides.castle;
    record.openField = nullptr;
    SetRandomState(5);
    ResolveMapBattle(&record, 1);
    EXPECT_EQ(BattleResult, kBattleEnded);
    // The != between the two comparisons holds only when exactly one side is wiped out.
    EXPECT_TRUE((Total(sides.attacker.army) == 0) != (Total(sides.defender.army) == 0));
    EXPECT_EQ(sides.castle.work, kWorkNone);  // building stops for a siege
    EXPECT_LE(sides.castle.catapults, 2);
    // The walls the attackers broke stay broken in the castle, whose
    // strength is worked out again from what is left of it.
    int32_t wallsLeft = 0;
    for (uint8_t segment : sides.castle.segments)
        wallsLeft += segment;
    EXPECT_LT(wallsLeft, 4 * 10);
    // Recomputing percent on a copy checks that the stored percent matches the walls and gates
    // left after the battle.
    CastleState worked = sides.castle;
    worked.PercentFromDefences();
    EXPECT_EQ(sides.castle.percent, worked.percent);
}

TEST_F(QuickBattleTest, TheSameSeedGivesTheSameBattle)
{
    // A second, identical pair of armies is needed because resolution changes the fixture's
    // armies.
    BattleSides again;
    AddSquad(again.attacker, types.sword, 40);
    AddSquad(again.attacker, types.bow, 20);
    AddSquad(again.defender, types.sword, 15);
    AddSquad(again.defender, types.axe, 5);
    // The copied record keeps the modes and the field; only the army pointers are redirected to
    // the second pair.
    MapBattleRecord second = record;
    second.attacker = &again.attacker;
    second.defender = &again.defender;
    SetRandomState(1234);
    ResolveMapBattle(&record, 1);
    SetRandomState(1234);
    // Both battles start from seed 1234. Equal final counts show that the outcome depends only on
    // the inputs and the random state.
    ResolveMapBattle(&second, 1);
    EXPECT_EQ(Counts(sides.attacker.army), Counts(again.attacker.army));
    EXPECT_EQ(Counts(sides.defender.army), Counts(again.defender.army));
}

TEST_F(QuickBattleTest, AnIncompleteRecordIsNotFought)
{
    // A siege record with no castle is rejected with kBattleStopped. The defender keeps its counts
    // of 15 and 5 untouched.
    record.siege = 1;
    record.castle = nullptr;
    ResolveMapBattle(&record, 1);
    EXPECT_EQ(BattleResult, kBattleStopped);
    EXPECT_EQ(Counts(sides.defender.army), (std::vector<int32_t>{15, 5}));
}

}  // namespace
