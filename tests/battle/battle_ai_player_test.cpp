// Whole battles fought by the battle AI on both sides, without screen.
#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_ai_player.h"
#include "battle/battle_flow.h"
#include "battle/computer_side.h"
#include "battle/side_controller.h"
#include "battle/squad_battle_state.h"
#include "core/random.h"
#include "game/army.h"
#include "game/battle_seam.h"
#include "tests/battle/ai_battle_fixture.h"

namespace {

// Everything one fight leaves behind that a rerun must reproduce: the result code, the round
// counter, each side's squad counts in army order, and the cell of every squad, attacker squads
// first.
struct Outcome {
    uint32_t result = 0;
    int32_t rounds = 0;
    std::vector<int32_t> attacker;
    std::vector<int32_t> defender;
    std::vector<uint32_t> cells;
};

// Adds up a side's squad counts, so an empty vector gives 0 and a wiped army with squads still
// listed also gives 0.
int32_t Sum(const std::vector<int32_t>& counts)
{
    int32_t sum = 0;
    for (int32_t c : counts)
        sum += c;
    return sum;
}

class BattleAiPlayerTest : public AiBattleTest {
protected:
    // Sets up four attacker squads against three defender squads, then seeds the random state
    // before BeginBattle, so two calls with the same kind and seed must draw the same numbers and
    // fight the same battle.
    Outcome Fight(uint32_t kind, uint32_t seed)
    {
        BattleSides battle;
        AddSquad(battle.attacker, types.sword, 12);
        AddSquad(battle.attacker, types.bow, 8);
        AddSquad(battle.attacker, types.axe, 6);
        AddSquad(battle.attacker, types.sword, 9);
        AddSquad(battle.defender, types.sword, 10);
        AddSquad(battle.defender, types.bow, 10);
        AddSquad(battle.defender, types.axe, 5);
        battle.params.kind = kind;
        // A siege also needs params.castle pointing at the castle block; here the castle has a
        // moat, two catapults and every wall segment at 6.
        if (kind == kBattleSiege) {
            battle.castle.moat = 1;
            battle.castle.catapults = 2;
            for (uint8_t& segment : battle.castle.segments)
                segment = 6;
            battle.params.castle = &battle.castle;
        }
        SetRandomState(seed);
        BeginBattle(&battle.params);
        RunPlacementPhase();
        // The battle gets at most 60 rounds to be decided.
        RunBattleTurns(60);
        // The outcome is read before EndBattle, which tears down the battle's objects and each
        // squad's battle state.
        Outcome o{BattleResult,
                  g_battle.turnCounter,
                  Counts(battle.attacker.army),
                  Counts(battle.defender.army),
                  {}};
        // Cells are appended attacker squads first, then defender squads, so comparing two vectors
        // compares each squad's final position in turn.
        for (CArmy* army : {&battle.attacker.army, &battle.defender.army})
            for (int i = 0; i < army->Count(); ++i)
                o.cells.push_back(army->Item(i)->cell);
        EndBattle();
        return o;
    }
};

TEST_F(BattleAiPlayerTest, AiAgainstAiIsFoughtToItsEndTheSameWayTwice)
{
    for (uint32_t kind : {kBattleOpenField, kBattleSiege}) {
        SCOPED_TRACE(kind == kBattleSiege ? "siege" : "open field");
        const Outcome first = Fight(kind, 4242);
        const Outcome second = Fight(kind, 4242);
        EXPECT_EQ(first.result, kBattleEnded);
        // Exactly one side is wiped out: the two "is empty" tests must differ, so 0 against 14
        // passes while 0 against 0 or 5 against 3 fails.
        EXPECT_TRUE((Sum(first.attacker) == 0) != (Sum(first.defender) == 0)) << "exactly one army is left";
        EXPECT_GT(first.rounds, 1);
        EXPECT_EQ(first.result, second.result);
        EXPECT_EQ(first.rounds, second.rounds);
        EXPECT_EQ(first.attacker, second.attacker);
        EXPECT_EQ(first.defender, second.defender);
        EXPECT_EQ(first.cells, second.cells);
    }
}

// With the fixture's default setup, the attacker's controller must be a computer side whose AI
// object is the battle AI player.
TEST_F(BattleAiPlayerTest, ComputerSidesPlayWithTheInstalledAi)
{
    AddSquad(sides.attacker, types.sword, 5);
    AddSquad(sides.defender, types.sword, 5);
    Begin();
    auto* side = dynamic_cast<CComputerSideController*>(AttackerSide());
    ASSERT_NE(side, nullptr);
    EXPECT_NE(dynamic_cast<CBattleAiPlayer*>(side->Ai()), nullptr);
}

// Bow at 57 and sword at 13 face one defender at 64; one PlayTurn must leave the bow in place yet
// hurt the defender, and spend all the attacker's move points.
TEST_F(BattleAiPlayerTest, TurnLeavesEveryOwnSquadWithoutMovePoints)
{
    AddSquad(sides.attacker, types.bow, 10);
    AddSquad(sides.attacker, types.sword, 10);
    AddSquad(sides.defender, types.sword, 5);
    Begin();
    Put(Attacker(0), 57);
    Put(Attacker(1), 13);
    Put(Defender(0), 64);
    Ready();
    const int32_t before = Defender(0)->TotalHitPoints();
    auto* player =
        dynamic_cast<CBattleAiPlayer*>(dynamic_cast<CComputerSideController*>(AttackerSide())->Ai());
    ASSERT_NE(player, nullptr);

    player->PlayTurn();
    // The bow shot from where it stood instead of walking.
    EXPECT_EQ(Attacker(0)->cell, 57u);
    EXPECT_LT(Defender(0)->TotalHitPoints(), before);
    EXPECT_FALSE(player->HasMovePointsLeft());
    // The defender keeps 2 move points, the Sword type's move speed, because only the attacker's
    // turn was played.
    EXPECT_EQ(MovePoints(Defender(0)), 2) << "the other side is not touched";
}

}  // namespace
