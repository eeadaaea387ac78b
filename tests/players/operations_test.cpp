// Action masks, moves, transfers, recruits, covert operations and castle
// works of the controller.
#include <algorithm>

#include "core/random.h"
#include "game/report_list.h"
#include "tests/game/model_fixture.h"

namespace {

class OperationsTest : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        // Player 0: 0 (capital, castle) - 1 - 2. Player 1: 3 (capital) - 4.
        // 2 borders 3; 5 is neutral next to 0.
        BuildWorld(2, {{0, {1, 5}, true}, {0, {2}}, {0, {3}}, {1, {4}, true}, {1, {}}, {-1, {}}}, {0, 3});
        GiveTestControllers();
        SetArmy(0, 5, 0);
        SetGold(0, 1000, 100, 100);
        Reach(0);
    }
    void Refresh() { Test(0).UpdateReach(); }
    // A decease at a chance of 90 that kills half of each squad, plus one,
    // within 10 of value for each point of the hero's stealth of 2.
    GameRules& DeceaseRules()
    {
        GameRules& rules = Rules();
        rules.deceaseCost = Bundle(20);
        rules.deceaseMovePoints = 1;
        rules.deceaseKillPercent = 50;
        rules.deceaseCapPerStealth = 10;
        rules.deceaseBase = 90;
        Player(0).hero.stealth = 2;
        return rules;
    }
};

TEST_F(OperationsTest, ActionMasks)
{
    Test(0).movePoints = 3;
    Refresh();
    const struct {
        int province;
        uint16_t army, agent, robbery;
        uint8_t marker;
    } cases[] = {
        {0, kArmyGarrison, kAgentTakeGarrison | kActionDisabled, kRobberyOwn, 3},  // the army stands here
        {1, kArmyMove, kAgentTakeGarrison | kActionDisabled, kRobberyOwn, 1},
        {5, kArmyAttack, kActionDisabled, kActionDisabled, 2},  // neutral
        {3, kArmyAttack, kAgentScout, kRobberyRob, 2},          // the enemy's capital
        {4, kArmyAttack | kActionDisabled, kAgentScout | kActionDisabled, kActionDisabled, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Test(0).ArmyActionsAt(&Province(c.province)), c.army) << c.province;
        EXPECT_EQ(Test(0).AgentActionsAt(&Province(c.province)), c.agent) << c.province;
        EXPECT_EQ(Test(0).RobberyActionsAt(&Province(c.province)), c.robbery) << c.province;
        EXPECT_EQ(Test(0).MapActionAt(&Province(c.province)), c.marker) << c.province;
    }
    // After an attack every foreign province is offered but not possible.
    Test(0).flags |= kAttackedThisTurn;
    EXPECT_EQ(Test(0).ArmyActionsAt(&Province(5)), kArmyAttack | kActionDisabled);
    EXPECT_EQ(Test(0).ArmyActionsAt(&Province(3)), kArmyAttack | kActionDisabled);
}

TEST_F(OperationsTest, ScoutingAndDeceaseMasksFollowTheScoutedList)
{
    Player(0).armyLocation = 2;
    Test(0).movePoints = 3;
    Refresh();
    Rules().scoutCost = Bundle(10);
    Rules().scoutCastleFactor = 1;
    Rules().deceaseCost = Bundle(20);
    SetGarrison(3, 2, 0);
    EXPECT_EQ(Test(0).AgentActionsAt(&Province(3)), kAgentScout);
    Test(0).scoutedProvinces.push_back(3);
    EXPECT_EQ(Test(0).AgentActionsAt(&Province(3)), kAgentDecease);
    SetGarrison(3, 0, 0);  // nobody to kill
    EXPECT_EQ(Test(0).AgentActionsAt(&Province(3)), kAgentDecease | kActionDisabled);
    SetGold(0, 5);
    Test(0).scoutedProvinces.clear();
    EXPECT_EQ(Test(0).AgentActionsAt(&Province(3)), kAgentScout | kActionDisabled);
}

TEST_F(OperationsTest, MovesSpendTheDistanceAndStopAtForeignLand)
{
    Test(0).movePoints = 3;
    Refresh();
    Test(0).MoveArmyTo(&Province(2));
    EXPECT_EQ(Player(0).armyLocation, 2);
    EXPECT_EQ(Test(0).movePoints, 1);
    // A path to player 1's 4 crosses 3: it stops in front of it.
    Player(0).armyLocation = 0;
    Test(0).movePoints = 3;
    Test(0).MoveAlongPath(&Province(4));
    EXPECT_EQ(Player(0).armyLocation, 2);
    EXPECT_EQ(Test(0).movePoints, 1);
}

// An army standing on another's land (a province given away in a saved
// game) sees its own provinces as the border of that land: the walk towards
// one may pass them, but a move is made, and offered, only where the points
// left pay its distance.
TEST_F(OperationsTest, AnArmyOnAnothersLandMovesOnlyAsFarAsItsPointsPay)
{
    Province(1).owner = &Player(1);
    Province(5).owner = &Player(0);
    Player(0).armyLocation = 1;
    Test(0).movePoints = 3;
    Refresh();
    EXPECT_EQ(Test(0).ArmyActionsAt(&Province(5)), kArmyMove | kActionDisabled);
    Test(0).MoveArmyTo(&Province(5));
    EXPECT_EQ(Player(0).armyLocation, 1);
    EXPECT_EQ(Test(0).movePoints, 3);
}

TEST_F(OperationsTest, TransfersAreClampedToWhatStands)
{
    SetGarrison(0, 3, 0);
    SetArmy(0, 4, 2);
    const struct {
        std::vector<int32_t> deltas;
        int32_t army0, army1, garrison0, garrison1;
    } cases[] = {
        {{5, 0}, 7, 2, 0, 0},    // +5 against a garrison of 3 moves 3
        {{-7, -1}, 0, 1, 7, 1},  // -7 against an army of 7 moves 7
        {{0, 9}, 0, 2, 7, 0},
    };
    for (const auto& c : cases) {
        Test(0).TransferUnits(&Province(0), c.deltas);
        EXPECT_EQ(Player(0).army.Item(0)->count, c.army0);
        EXPECT_EQ(Player(0).army.Item(1)->count, c.army1);
        EXPECT_EQ(Province(0).garrison.Item(0)->count, c.garrison0);
        EXPECT_EQ(Province(0).garrison.Item(1)->count, c.garrison1);
    }
    SetGarrison(0, 6, 1);
    SetArmy(0, 1, 1);
    Test(0).TakeGarrisonIntoArmy();
    EXPECT_EQ(Player(0).army.Item(0)->count, 7);
    EXPECT_EQ(Province(0).garrison.Item(0)->count, 0);
}

TEST_F(OperationsTest, PendingRecruitsArePaidAndRefunded)
{
    SetGold(0, 200);
    Test(0).SetArmyPendingRecruits({5, 0});
    EXPECT_EQ(Gold(0), 150);
    EXPECT_EQ(Player(0).army.Item(0)->pending, 5);
    Test(0).SetArmyPendingRecruits({2, 0});
    EXPECT_EQ(Gold(0), 180) << "3 units back";
    EXPECT_EQ(Player(0).stats.spent.Get(FourCC("gold")), 20) << "what was given back was never spent";
    EXPECT_EQ(Player(0).stats.taxes.Get(FourCC("gold")), 0) << "nor is it earned";
    Test(0).SetGarrisonPendingRecruits(&Province(1), {0, 2});
    EXPECT_EQ(Gold(0), 164);
    EXPECT_EQ(Player(0).treasury.Get(FourCC("metl")), 0) << "the bows' metal was clamped at 0";
    EXPECT_EQ(Player(0).stats.spent.Get(FourCC("gold")), 36);
    Test(0).SetGarrisonPendingRecruits(&Province(1), {0, 0});
    EXPECT_EQ(Gold(0), 180);
    EXPECT_EQ(Player(0).stats.spent.Get(FourCC("gold")), 20);
    EXPECT_EQ(Player(0).stats.spent.Get(FourCC("metl")), 0);
}

TEST_F(OperationsTest, CastleWorks)
{
    const struct {
        uint8_t builder;
        uint8_t turns, rate;
    } rates[] = {{2, 4, 25}, {3, 4, 30}, {0, 7, 15}, {17, 1, 100}};
    for (const auto& c : rates) {
        Player(0).hero.builder = c.builder;
        Test(0).BuildCastle(&Province(1), Bundle(100));
        EXPECT_EQ(Province(1).castleFlag, 1);
        EXPECT_EQ(Province(1).castle.work, uint32_t(kWorkBuildCastle));
        EXPECT_EQ(Province(1).castle.turnsLeft, c.turns) << int(c.builder);
        EXPECT_EQ(Province(1).castle.progress, c.rate) << int(c.builder);
    }
    EXPECT_EQ(Gold(0), 600);
    Rules().worksExperience = 50;
    Player(0).hero.experience.StreamedValue() = 0;
    Province(0).castle.percent = 40;
    Test(0).CompleteCastle(&Province(0), Bundle(10), 0);
    EXPECT_EQ(Province(0).castle.turnsLeft, 1);
    EXPECT_EQ(Province(0).castle.progress, 60);
    Test(0).BuildBuilding(&Province(0), kBuildingGuild, Bundle(10), 1);
    EXPECT_EQ(Province(0).castle.work, uint32_t(kWorkGuildLevel));
    EXPECT_EQ(Player(0).hero.experience, 100);
    Test(0).DemolishCastle(&Province(1), Bundle(25));
    EXPECT_EQ(Province(1).castleFlag, 0);
    EXPECT_EQ(Gold(0), 605);
}

TEST_F(OperationsTest, ScoutingSucceedsByTheRollAndSpendsNoMovePoints)
{
    Rules().scoutCost = Bundle(10);
    Rules().scoutCastleFactor = 3;
    Rules().scoutBase = 50;
    Test(0).movePoints = 2;
    SeedForRolls({false}, 50);
    EXPECT_FALSE(Test(0).Scout(&Province(3)));
    EXPECT_EQ(Gold(0), 970) << "a castle triples the price";
    SeedForRolls({true}, 50);
    EXPECT_TRUE(Test(0).Scout(&Province(3)));
    SeedForRolls({true}, 50);
    EXPECT_TRUE(Test(0).Scout(&Province(3)));
    EXPECT_EQ(std::count(Test(0).scoutedProvinces.begin(), Test(0).scoutedProvinces.end(), 3), 1);
    EXPECT_EQ(Test(0).movePoints, 2);
}

TEST_F(OperationsTest, DeceaseKillsUpToTheCaps)
{
    GameRules& rules = DeceaseRules();
    rules.killExpChunk = 100;
    rules.killExpValue = 10;
    SetGarrison(4, 10, 4);  // strength 20 + 12 = 32
    Test(0).movePoints = 3;
    CArmy killed;
    SeedForRolls({true}, 90);
    ASSERT_TRUE(Test(0).Decease(&Province(4), 2, &killed));
    // cap = min(32 x 50 / 100, 2 x 10) = 16. From the last slot: bows 4 x 50 %
    // = 2, +1 = 3 (value 9); swords 5 + 1 = 6 would reach 21, so 3 (value 6).
    EXPECT_EQ(Province(4).garrison.Item(1)->count, 1);
    EXPECT_EQ(Province(4).garrison.Item(0)->count, 7);
    EXPECT_EQ(killed.Strength(), 15);
    EXPECT_EQ(Player(0).stats.assassinated.Strength(), 15);
    EXPECT_EQ(Gold(0), 960);
    EXPECT_EQ(Test(0).movePoints, 2);
    EXPECT_EQ(Player(0).hero.experience, 15);
    EXPECT_EQ(Test(0).holds, 1) << "a decease ends the turn";
}

// A decease kills a share of each squad, plus one, from the last squad to
// the first, while the value killed stays within its cap; a squad too small
// for a share loses nothing. A standing castle halves the cap; a castle at
// 0 % does not stand and shields nothing.
TEST_F(OperationsTest, WhatADeceaseKillsFromEachSquadAndUnderAStandingCastle)
{
    const GameRules& rules = DeceaseRules();
    const struct {
        const char* what;
        uint8_t castle, percent;
        int32_t swords, bows;
        int32_t killed;
        int32_t swordsLeft, bowsLeft;
    } cases[] = {
        // cap = min(32 x 50 / 100, 2 x 10) = 16: 3 bows (9) and 3 swords (6).
        {"no castle", 0, 0, 10, 4, 15, 7, 1},
        {"a castle at 0 %", 1, 0, 10, 4, 15, 7, 1},
        // cap 8: 2 bows (6), then 1 sword (2).
        {"a standing castle", 1, 40, 10, 4, 8, 9, 2},
        // cap 14: 4 bows (12); half of one sword is none, and the cap would
        // still have room for it.
        {"a squad too small for a share", 0, 0, 1, 9, 12, 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Province(4).castleFlag = c.castle;
        Province(4).castle.percent = c.percent;
        SetGarrison(4, c.swords, c.bows);
        Test(0).movePoints = 3;
        CArmy killed;
        SeedForRolls({true}, rules.DeceaseChance(&Player(0).hero, &Player(1).hero, &Province(4)));
        ASSERT_TRUE(Test(0).Decease(&Province(4), 1, &killed));
        EXPECT_EQ(killed.Strength(), c.killed);
        EXPECT_EQ(Province(4).garrison.Item(0)->count, c.swordsLeft);
        EXPECT_EQ(Province(4).garrison.Item(1)->count, c.bowsLeft);
    }
}

TEST_F(OperationsTest, ASecondRobberyInOneTurnIsRefused)
{
    Rules().robberyCost = Bundle(30);
    Rules().robberyMovePoints = 1;
    Test(0).movePoints = 3;
    EXPECT_TRUE(Test(0).OrderRobbery(&Player(1), 2));
    EXPECT_EQ(Gold(0), 940);
    EXPECT_EQ(Test(0).movePoints, 2);
    EXPECT_FALSE(Test(0).OrderRobbery(&Player(1), 5));
    EXPECT_EQ(Gold(0), 940) << "nothing paid for the refused order";
    EXPECT_EQ(Test(0).robberyTries, 2);
}

// A covert operation the move points left do not pay for is refused with
// nothing spent; one that takes the last point goes ahead.
TEST_F(OperationsTest, OperationsAreOrderedOnlyWhileTheMovePointsPayForThem)
{
    GameRules& rules = DeceaseRules();
    rules.robberyCost = Bundle(30);
    rules.robberyMovePoints = 2;
    rules.deceaseMovePoints = 2;
    SetGarrison(4, 10, 4);
    for (const int16_t points : {0, 1, 2}) {
        SCOPED_TRACE(points);
        const bool paid = points >= 2;
        SetGold(0, 1000, 100, 100);
        Test(0).flags = uint8_t(Test(0).flags & ~kRobberyPending);
        Test(0).movePoints = points;
        EXPECT_EQ(Test(0).OrderRobbery(&Player(1), 1), paid);
        EXPECT_EQ(Test(0).movePoints, paid ? 0 : points);
        EXPECT_EQ(Gold(0), paid ? 970 : 1000);

        SetGold(0, 1000, 100, 100);
        Test(0).movePoints = points;
        CArmy killed;
        SeedForRolls({true}, rules.DeceaseChance(&Player(0).hero, &Player(1).hero, &Province(4)));
        EXPECT_EQ(Test(0).Decease(&Province(4), 1, &killed), paid);
        EXPECT_EQ(Test(0).movePoints, paid ? 0 : points);
        EXPECT_EQ(Gold(0), paid ? 980 : 1000);
    }
}

// An order pays what the question showed for its raiders, also for a count
// past the 8 bits that an order could once pay in full while the question
// showed it wrapped.
TEST_F(OperationsTest, RaidersArePaidWhatTheQuestionShows)
{
    GameRules& rules = Rules();
    rules.deceaseCost = Bundle(1);
    rules.robberyCost = Bundle(1);
    const struct {
        int16_t raiders;
        int32_t paid;
    } cases[] = {{1, 1}, {255, 255}, {256, 0}, {300, 44}};
    for (const auto& c : cases) {
        const int32_t shown = GameRules::RaidersCost(rules.deceaseCost, c.raiders).GetByChars("gold");
        EXPECT_EQ(shown, c.paid) << c.raiders;

        SetGold(0, 1000, 0, 0);
        CArmy killed;
        Test(0).Decease(&Province(4), c.raiders, &killed);
        EXPECT_EQ(1000 - Gold(0), shown) << "decease, " << c.raiders;

        SetGold(0, 1000, 0, 0);
        Test(0).flags = uint8_t(Test(0).flags & ~kRobberyPending);
        EXPECT_TRUE(Test(0).OrderRobbery(&Player(1), c.raiders));
        EXPECT_EQ(1000 - Gold(0), shown) << "robbery, " << c.raiders;
    }
}

}  // namespace
