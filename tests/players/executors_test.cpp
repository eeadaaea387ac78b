// The military and threat executors on small worlds.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/random.h"
#include "game/game_rules.h"
#include "players/ai_planner.h"
#include "tests/game/model_fixture.h"
#include "tests/support/world/small_world.h"

namespace {

// Player 0's army stands in 3 next to player 1's province 1; capital 4
// behind it; player 1's capital is 0.
void Border(SmallWorld& w, int32_t difficulty, int32_t defenders)
{
    w.Link(4, 3).Link(3, 1).Link(1, 0);
    w.Capital(1, 0).Own(1, 1).Own(3, 0).Capital(0, 4).Finish(difficulty);
    w.SetGarrison(1, defenders, 0);
    w.SetGarrison(0, 5, 0);
    w.SetArmy(0, 10, 0);
    w.PlaceArmy(0, 3);
    w.BeginTurnOf(0);
    // Already scouted: the executor goes straight to weighing the armies.
    w.Controller(0).scoutedProvinces.push_back(1);
}

TEST(MilitaryExecutor, IgnoresANeutralOrMissingTarget)
{
    for (const bool neutral : {true, false}) {
        SmallWorld w(2, 5);
        Border(w, 1, 1);
        if (neutral)
            w.Province(1).SetOwner(nullptr);
        CMilitaryPlan plan;
        plan.targetProvince = neutral ? &w.Province(1) : nullptr;
        EXPECT_FALSE(CMilitaryExecutor(plan).Execute());
        EXPECT_EQ(SmallWorld::Battles(), 0);
        EXPECT_EQ(w.Pikes(w.Player(0).army), 10);
        EXPECT_EQ(w.Player(0).armyLocation, 3);
    }
}

TEST(MilitaryExecutor, TakesTheWeakNeighbour)
{
    for (uint32_t seed : {3u, 17u, 256u}) {
        SmallWorld w(2, 5);
        Border(w, 1, 1);
        SetRandomState(seed);
        CMilitaryPlan plan;
        plan.targetProvince = &w.Province(1);
        EXPECT_TRUE(CMilitaryExecutor(plan).Execute());
        EXPECT_EQ(w.Province(1).owner, &w.Player(0)) << "seed " << seed;
        EXPECT_EQ(w.Player(0).armyLocation, 1);
        // A garrison was left behind in the province the army came from.
        EXPECT_GT(w.Pikes(w.Province(3).garrison), 0);
        EXPECT_EQ(w.Pikes(w.Province(3).garrison) + w.Pikes(w.Player(0).army), 10);
    }
}

TEST(MilitaryExecutor, WantsMoreStrengthOnHarderDifficulties)
{
    // Six defending pikes (defence 30) against ten attacking (strength 50):
    // the easiest computer player needs 20, the hardest 60.
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        for (const int32_t difficulty : {0, 3}) {
            SmallWorld w(2, 5);
            Border(w, difficulty, 6);
            SetRandomState(seed);
            CMilitaryPlan plan;
            plan.targetProvince = &w.Province(1);
            CMilitaryExecutor(plan).Execute();
            EXPECT_EQ(SmallWorld::Battles(), difficulty == 0 ? 1 : 0)
                << "seed " << seed << " difficulty " << difficulty;
        }
    }
}

// Too weak for the target, the army gathers troops when it holds at least
// half the target's defence, and falls back otherwise. On Expert it then
// falls back all the same from wherever it stands: a gathering army (which
// finds nobody to gather here) from its province 3 to the capital 4, one that
// fell back already from 4 back to 3.
TEST(MilitaryExecutor, AnArmyOfHalfTheDefenceGathersAndAWeakerOneFallsBack)
{
    const struct {
        int32_t defenders;  // pikes of 5: the defence is 5 each
        int32_t pikes;
        int16_t endsIn;
    } cases[] = {
        {4, 2, 4},  // 10 against 20: exactly half
        {4, 1, 3},  // 5 against 20
        {5, 2, 3},  // 10 against 25, whose half is 12
        {5, 3, 4},  // 15 against 25
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pikes << " pikes against " << c.defenders);
        SmallWorld w(2, 5);
        Border(w, 3, c.defenders);
        w.SetArmy(0, c.pikes, 0);
        ASSERT_FALSE(w.Province(3).garrison.HasUnits());
        // The weighing's roll is below 80.
        SeedForRolls({true}, 80);
        CMilitaryPlan plan;
        plan.targetProvince = &w.Province(1);
        EXPECT_FALSE(CMilitaryExecutor(plan).Execute());
        EXPECT_EQ(SmallWorld::Battles(), 0);
        EXPECT_EQ(w.Player(0).armyLocation, c.endsIn);
    }
}

TEST(MilitaryExecutor, CompletesACapturedHalfBuiltCastle)
{
    SmallWorld w(2, 5);
    w.Castle(1, 40);
    Border(w, 1, 0);
    w.SetArmy(0, 20, 0);
    w.SetTreasury(0, 1000, 100, 100);
    SetRandomState(11);
    CMilitaryPlan plan;
    plan.targetProvince = &w.Province(1);
    CMilitaryExecutor(plan).Execute();
    ASSERT_EQ(w.Province(1).owner, &w.Player(0));
    EXPECT_EQ(w.Province(1).castle.work, uint32_t(kWorkCompleteCastle));
    // 60 % of the castle's price of 100 gold, 20 metal, 20 stone.
    EXPECT_EQ(w.Player(0).treasury.Get(FourCC("gold")), 940);
    EXPECT_EQ(w.Player(0).treasury.Get(FourCC("metl")), 88);
    EXPECT_EQ(w.Player(0).treasury.Get(FourCC("ston")), 88);
}

TEST(MilitaryExecutor, ACapitalTakenOnExpertKeepsMostOfTheArmy)
{
    SmallWorld w(2, 3);
    w.Chain({0, 1, 2}).Capital(0, 0).Own(1, 0).Capital(1, 2).Finish(3);
    w.SetArmy(0, 40, 0);
    w.SetGarrison(2, 2, 0);
    w.PlaceArmy(0, 1);
    w.BeginTurnOf(0);
    w.Controller(0).scoutedProvinces.push_back(2);
    SmallWorld::WinnerLosesPercent(50);
    CMilitaryPlan plan;
    plan.targetProvince = &w.Province(2);
    CMilitaryExecutor(plan).Execute();
    ASSERT_EQ(w.Province(2).owner, &w.Player(0));
    EXPECT_EQ(w.Player(1).controller, nullptr);
    // The army went in with 35 to 38 pikes (a few stayed behind) and lost half
    // in the battle; 60 % of what went in is given back.
    EXPECT_GE(w.Pikes(w.Player(0).army), 21);
    EXPECT_LE(w.Pikes(w.Player(0).army), 22);
}

TEST(ThreatExecutor, DoesNothingWithoutATarget)
{
    SmallWorld w(2, 5);
    Border(w, 1, 1);
    w.SetTreasury(0, 1000, 100, 100);
    CThreatPlan plan;
    EXPECT_FALSE(CThreatExecutor(plan).Execute());
    EXPECT_EQ(w.Player(0).treasury.Get(FourCC("gold")), 1000);
}

TEST(ThreatExecutor, ReinforcesTheThreatenedProvince)
{
    struct Case {
        int32_t score;
        bool castleProvince;
        bool expectPikes;
        bool expectSlings;
    };
    // Archers are bought first for a castle; the other units in proportion to
    // the threat, so none at all for a threat score of 0.
    for (const Case c :
         {Case{99, true, true, true}, Case{0, false, false, false}, Case{0, true, false, true}}) {
        SmallWorld w(2, 5);
        Border(w, 1, 1);
        w.SetTreasury(0, 1000, 100, 100);
        SetRandomState(42);
        CThreatPlan plan;
        plan.score = c.score;
        plan.targetPlayer = &w.Player(1);
        ProvinceRecord& b = c.castleProvince ? w.Province(4) : w.Province(3);
        plan.province = &b;
        CThreatExecutor(plan).Execute();
        EXPECT_EQ(b.garrison.Item(0)->pending > 0, c.expectPikes) << "score " << c.score;
        EXPECT_EQ(b.garrison.Item(1)->pending > 0, c.expectSlings) << "score " << c.score;
        const int32_t spent = 1000 - w.Player(0).treasury.Get(FourCC("gold"));
        EXPECT_GE(spent, 10 * b.garrison.Item(0)->pending + 8 * b.garrison.Item(1)->pending);
    }
}

// A province too weak for the threat beside the capital draws on the
// garrisons of its own neighbours, even with nothing in the treasury to
// recruit with.
TEST(ThreatExecutor, AWeakProvinceDrawsOnItsNeighboursGarrisons)
{
    for (const uint32_t seed : {1u, 7u, 99u}) {
        SCOPED_TRACE(seed);
        // Player 1's province 1, held by 30 pikes, borders player 0's capital
        // 4; player 0's province 3 lies between the capital and his province 2.
        SmallWorld w(2, 5);
        w.Link(4, 3).Link(3, 2).Link(4, 1).Link(1, 0);
        w.Capital(1, 0).Own(1, 1).Own(2, 0).Own(3, 0).Capital(0, 4).Finish(1);
        w.SetGarrison(1, 30, 0);
        w.SetGarrison(2, 20, 0);
        w.SetArmy(0, 1, 0);
        w.PlaceArmy(0, 4);
        w.BeginTurnOf(0);
        w.SetTreasury(0, 0, 0, 0);
        ASSERT_EQ(w.Pikes(w.Province(3).garrison), 0);
        SetRandomState(seed);
        CThreatPlan plan;
        plan.score = 50;
        plan.targetPlayer = &w.Player(1);
        plan.province = &w.Province(3);
        CThreatExecutor(plan).Execute();
        EXPECT_GT(w.Pikes(w.Province(3).garrison), 0);
        EXPECT_EQ(w.Pikes(w.Province(3).garrison) + w.Pikes(w.Province(2).garrison), 20);
    }
}

// Beside strengthening a province, the computer player strikes at the
// strongest rival province beside his by chance: 30 in 100 on the easiest
// difficulty, 40 in 100 on the others. The province strengthened here is the
// rival's, so that nothing is recruited and the strike's roll comes first.
TEST(ThreatExecutor, StrikesAtTheStrongestRivalByTheDifficultysChance)
{
    const struct {
        int32_t difficulty;
        int32_t roll;
        bool strikes;
    } cases[] = {{0, 29, true}, {0, 30, false}, {1, 39, true}, {1, 40, false}, {3, 39, true}, {3, 40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << ", roll " << c.roll);
        // Player 1's province 1 borders player 0's capital 4, where his army stands.
        SmallWorld w(2, 5);
        w.Link(4, 3).Link(4, 1).Link(1, 0);
        w.Capital(1, 0).Own(1, 1).Own(3, 0).Capital(0, 4).Finish(c.difficulty);
        w.SetGarrison(1, 1, 0);
        w.SetArmy(0, 10, 0);
        w.PlaceArmy(0, 4);
        w.BeginTurnOf(0);
        w.SetTreasury(0, 0, 0, 0);  // nothing to rob or raid with
        // The strike's roll, then one of 95 or more: the strike goes ahead
        // whatever the armies' strengths.
        SeedForRollsWithin({{c.roll, c.roll}, {95, 100}});
        CThreatPlan plan;
        plan.score = 50;
        plan.targetPlayer = &w.Player(1);
        plan.province = &w.Province(1);
        EXPECT_TRUE(CThreatExecutor(plan).Execute());
        EXPECT_EQ(SmallWorld::Battles(), c.strikes ? 1 : 0);
        EXPECT_EQ(w.Player(0).armyLocation, c.strikes ? 1 : 4);
    }
}

}  // namespace
