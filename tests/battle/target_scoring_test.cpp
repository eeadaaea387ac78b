// The battle AI's ratings of squads and armies, the order in which it
// considers the enemy squads and the cell it approaches a target from.
#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_ai_strategy.h"
#include "battle/battle_flow.h"
#include "battle/battle_rules.h"
#include "battle/path_map.h"
#include "battle/side_controller.h"
#include "battle/squad_battle_state.h"
#include "battle/target_scoring.h"
#include "game/army.h"
#include "tests/battle/ai_battle_fixture.h"

namespace {

class TargetScoring : public AiBattleTest {
protected:
    CGeneralAiStrategy* General() const { return static_cast<CGeneralAiStrategy*>(BattleAiStrategies[1]); }
    CGeneralAiStrategy* Siege() const { return static_cast<CGeneralAiStrategy*>(BattleAiStrategies[0]); }
};

TEST_F(TargetScoring, RatingsFollowAttackAndSpeedAgainstTheArmysBest)
{
    // Best attack value 4 (the axe), best speed 2.
    AddSquad(sides.attacker, types.sword, 10);
    AddSquad(sides.attacker, types.bow, 5);
    AddSquad(sides.attacker, types.axe, 4);
    AddSquad(sides.attacker, types.axe, 10000);
    AddSquad(sides.defender, types.sword, 5);
    struct Case {
        const char* name;
        int squad;
        uint32_t powerOption;
        bool siege;
        uint8_t cell;
        int16_t expected;
    };
    const Case cases[] = {
        {"melee: 30 x 60 / 4 + 2 x 30 / 2", 0, 0, false, 57, 480},
        {"ranged: 10 x 90 / 4 + 2 x 10 / 2", 1, 0, false, 57, 235},
        {"ranged with power option 2", 1, 2, false, 57, 100},
        {"slow melee: 16 x 60 / 4 + 1 x 30 / 2", 2, 0, false, 57, 255},
        {"a product past 16 bits turns negative and is cut to 0", 3, 0, false, 57, 0},
        {"siege, melee before the moat", 0, 2, true, 57, 480},
        {"siege, melee past the moat rated like a shooter", 0, 0, true, 63, 685},
        {"siege, ranged ignores the power option", 1, 2, true, 57, 235},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sides.params.powerOption = c.powerOption;
        sides.castle.Reset();
        Begin(c.siege ? kBattleSiege : kBattleOpenField);
        Put(Attacker(c.squad), c.cell);
        CGeneralAiStrategy* strategy = c.siege ? Siege() : General();
        EXPECT_EQ(strategy->SquadRating(&sides.attacker.army, Attacker(c.squad)), c.expected);
        End();
    }
}

// On every row of the castle a squad is past the moat line only beyond the
// moat cell and the cell behind it, on the first row and the last as on the
// others: the AI's defenders stop holding the castle once one stands there.
TEST_F(TargetScoring, ASquadIsPastTheMoatLineOnEveryRowOnlyBeyondTheMoatAndTheCellBehindIt)
{
    AddSquad(sides.attacker, types.sword, 10);
    AddSquad(sides.defender, types.sword, 10);
    Begin(kBattleSiege);
    const struct {
        int offset;  // columns from the row's moat cell
        bool past;
    } cells[] = {{-1, false}, {0, false}, {1, false}, {2, true}, {3, true}};
    ASSERT_EQ(g_siegeLayout.moatCells.size(), 9u);
    for (uint8_t moat : g_siegeLayout.moatCells) {
        for (const auto& c : cells) {
            Attacker(0)->cell = uint32_t(moat + c.offset);
            EXPECT_EQ(IsPastMoatLine(Attacker(0)), c.past) << "moat " << int(moat) << ", offset " << c.offset;
        }
    }
    End();
}

TEST_F(TargetScoring, StrengthsSumCountTimesForce)
{
    // A force of its own for each type, none of them 1, so that a count
    // left unweighed, or weighed by another type's force, shows.
    const_cast<CSquadType*>(types.sword)->forceCoefficient = 3;
    const_cast<CSquadType*>(types.bow)->forceCoefficient = 2;
    const_cast<CSquadType*>(types.axe)->forceCoefficient = 5;
    AddSquad(sides.attacker, types.sword, 10);
    AddSquad(sides.attacker, types.bow, 5);
    AddSquad(sides.attacker, types.bow, 7);
    AddSquad(sides.attacker, types.axe, 4);
    AddSquad(sides.defender, types.sword, 5);
    Begin();
    EXPECT_EQ(General()->ArmyStrength(&sides.attacker.army), 10 * 3 + (5 + 7) * 2 + 4 * 5);
    EXPECT_EQ(General()->RangedStrength(&sides.attacker.army), (5 + 7) * 2);
    EXPECT_EQ(General()->RangedStrength(&sides.defender.army), 0);
    EXPECT_EQ(General()->ArmyStrength(&sides.defender.army), 5 * 3);
}

TEST_F(TargetScoring, CastleCatapultsWeighOnTheDefendersSideOfTheRangedPower)
{
    // Both sides shoot with one bow squad rated 235 in its own army.
    AddSquad(sides.attacker, types.bow, 5);
    AddSquad(sides.defender, types.bow, 5);
    sides.castle.catapults = 2;
    Begin(kBattleSiege);
    const CArmy* attackers = &sides.attacker.army;
    const CArmy* defenders = &sides.defender.army;
    const int32_t rating = General()->SquadRating(attackers, Attacker(0));
    ASSERT_GT(rating, 60);
    EXPECT_EQ(General()->RangedPowerRatio(attackers, defenders), 1);
    EXPECT_EQ(Siege()->RangedPowerRatio(defenders, attackers), (rating + 60) / rating);
    EXPECT_EQ(Siege()->RangedPowerRatio(attackers, defenders), rating / (rating + 60));
}

// The order in which the AI considers the enemy squads: by value, ties to
// the lower index, and an enemy that can reach our squads raised.
TEST_F(TargetScoring, TargetOrderRanksTheEnemies)
{
    struct Squad {
        const CSquadType* type;
        int32_t count;
        uint8_t cell;
        int32_t movePoints;  // the defenders' only
    };
    struct Case {
        const char* what;
        std::vector<Squad> ours, theirs;
        std::vector<int16_t> order;
    };
    const Case cases[] = {
        // Every defender away from the attacker, so that no reach factor
        // separates the equal squads; the dead one (3) is still ranked by its speed.
        {"by value, ties by the lower index",
         {{types.sword, 10, 13, 0}},
         {{types.sword, 5, 108, 1}, {types.axe, 20, 97, 1}, {types.sword, 5, 86, 1}, {types.sword, 0, 0, 1}},
         {1, 0, 2, 3}},
        {"an enemy one step from our squad above a stronger one far off",
         {{types.sword, 10, 57, 0}},
         {{types.sword, 9, 108, 1}, {types.sword, 5, 59, 1}},
         {1, 0}},
        // Four own squads rated 30030 each: four reach factors of about 301
        // are far beyond 32 bits. A limit of 0 move points is no limit at all.
        {"an enemy in reach of a big army stays on top instead of overflowing",
         {{types.sword, 500, 13, 0},
          {types.sword, 500, 35, 0},
          {types.sword, 500, 57, 0},
          {types.sword, 500, 79, 0}},
         {{types.sword, 500, 108, 1}, {types.sword, 499, 62, 0}},
         {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sides.attacker.army.Clear();
        sides.defender.army.Clear();
        for (const Squad& s : c.ours)
            AddSquad(sides.attacker, s.type, s.count);
        for (const Squad& s : c.theirs)
            AddSquad(sides.defender, s.type, s.count);
        Begin();
        for (size_t i = 0; i < c.ours.size(); ++i)
            Put(Attacker(int(i)), c.ours[i].cell);
        for (size_t i = 0; i < c.theirs.size(); ++i) {
            if (c.theirs[i].count > 0)
                Put(Defender(int(i)), c.theirs[i].cell);
            SetMovePoints(Defender(int(i)), c.theirs[i].movePoints);
        }
        AiTargetOrder order;
        BuildTargetOrder(General(), &sides.defender.army, &sides.attacker.army, order);
        EXPECT_EQ(std::vector<int16_t>(order.begin(), order.end()), c.order);
        End();
    }
}

TEST_F(TargetScoring, ApproachCellIsTheCheapestReachableNeighbourElseTheFirstFreeGround)
{
    for (int i = 0; i < 7; ++i)
        AddSquad(sides.attacker, types.sword, 5);
    AddSquad(sides.defender, types.sword, 5);
    Begin();
    Put(Defender(0), 64);
    Put(Attacker(0), 57);
    ASSERT_TRUE(g_battle.pathMap->Compute(57, 0, 0, 1));
    // From 57 the cells 63 (left of 64) and 53, 75 (above and below on the
    // left) are six steps away; direction order 5..0 takes 75 first among them.
    const uint8_t reachable = General()->ChooseApproachCell(Defender(0));
    EXPECT_TRUE(g_battle.pathMap->IsReachable(reachable));
    EXPECT_EQ(g_battle.pathMap->CostAt(reachable), 6);

    const uint8_t around[] = {46, 47, 56, 58, 68, 69};
    for (int i = 0; i < 6; ++i)
        Put(Attacker(i + 1), around[i]);
    ASSERT_TRUE(g_battle.pathMap->Compute(57, 0, 0, 1));
    // Nothing is reachable: the first free ground cell, directions 5 down to 0
    // (76, down-right, is border).
    EXPECT_EQ(General()->ChooseApproachCell(Defender(0)), 75);
}

}  // namespace
