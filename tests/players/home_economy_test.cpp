// The home economy: recruiting, trading, robbery, castles and expansion.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/random.h"
#include "game/game_rules.h"
#include "players/ai_planner.h"
#include "players/home_economy.h"
#include "tests/game/model_fixture.h"
#include "tests/support/world/small_world.h"

namespace {

int32_t Gold(const PlayerRecord& p)
{
    return p.treasury.Get(FourCC("gold"));
}
int32_t Metal(const PlayerRecord& p)
{
    return p.treasury.Get(FourCC("metl"));
}

// Player 0: capital 1 and provinces 0, 2, 3 in a row; player 1 far off at 5.
void Home(SmallWorld& w, int32_t difficulty = 1)
{
    w.Chain({0, 1, 2, 3, 4, 5}).Own(0, 0).Capital(0, 1).Own(2, 0).Own(3, 0).Capital(1, 5).Finish(difficulty);
    w.SetArmy(0, 6, 2);
}

TEST(ApplyBuilderDiscount, CheapensWorksForGoodBuilders)
{
    struct Case {
        uint8_t builder;
        int32_t gold;
    };
    for (const Case c : {Case{1, 100}, Case{2, 96}, Case{6, 80}, Case{20, 24}, Case{21, 0}, Case{40, 0}}) {
        HeroRecord hero;
        hero.builder = c.builder;
        CResourceBundle cost;
        cost.Set(FourCC("gold"), 100);
        ApplyBuilderDiscount(cost, hero);
        EXPECT_EQ(cost.Get(FourCC("gold")), c.gold) << "builder " << int(c.builder);
    }
}

TEST(MissingWorksPoints, CountsWhatACastleLacks)
{
    SmallWorld w(1, 1);
    w.Capital(0, 0).Finish();
    CastleState bare;
    EXPECT_EQ(MissingWorksPoints(bare), 2u * 5 + 39);
    CastleState full;
    full.catapults = 2;
    full.fortWalls = full.moat = 1;
    full.buildings = kBuildingBank | kBuildingMarket | kBuildingMetalMine | kBuildingStoneMine;
    EXPECT_EQ(MissingWorksPoints(full), 0u);
    // A capital may hold more catapults than the limit: no free place, not a
    // huge number of them.
    full.catapults = 4;
    EXPECT_EQ(MissingWorksPoints(full), 0u);
}

// How far the player's finished, idle castles are built up: none of their
// works is 0 %, all of them 100 %, one castle of each half way.
TEST(CastleDevelopmentPercent, WeighsWhatTheCastlesHaveAgainstAllTheyCouldHave)
{
    CastleState bare;
    bare.percent = 100;
    bare.work = kWorkNone;
    CastleState full = bare;
    full.catapults = 2;
    full.fortWalls = full.moat = 1;
    full.buildings = kBuildingBank | kBuildingMarket | kBuildingMetalMine | kBuildingStoneMine;
    const struct {
        const char* what;
        bool firstFull, secondFull;
        int32_t percent;
    } cases[] = {{"bare", false, false, 0}, {"one of each", true, false, 50}, {"full", true, true, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The player's castles: his capital 1's and province 2's.
        SmallWorld w(2, 6);
        w.Castle(1, 100).Castle(2, 100);
        Home(w);
        w.BeginTurnOf(0);
        w.Province(1).castle = c.firstFull ? full : bare;
        w.Province(2).castle = c.secondFull ? full : bare;
        int castles = 0;
        for (int i = 0; i < 6; ++i)
            castles += w.Province(i).owner == &w.Player(0) && w.Province(i).HasCastle();
        ASSERT_EQ(castles, 2);
        EXPECT_EQ(CastleDevelopmentPercent(), c.percent);
    }
}

TEST(RecruitAt, OrdersWithinRoomAndMeans)
{
    SmallWorld w(2, 6);
    Home(w);
    // Already the mix the planner trades toward, so nothing is traded first.
    w.SetTreasury(0, 1000, 700, 300);
    SetRandomState(9);
    ASSERT_TRUE(RecruitAt(&w.Province(2), 100));
    const CArmy& g = w.Province(2).garrison;
    // Four provinces with room for 4 pikes and 3 slings each.
    EXPECT_GT(g.Item(0)->pending + g.Item(1)->pending, 0);
    EXPECT_LE(g.Item(0)->pending, 16);
    EXPECT_LE(g.Item(1)->pending, 12);
    const int32_t paid = 10 * g.Item(0)->pending + 8 * g.Item(1)->pending;
    EXPECT_EQ(Gold(w.Player(0)), 1000 - paid);
}

TEST(RecruitAt, OrdersNothingWithoutMoneyOrIntoAForeignGarrison)
{
    SmallWorld w(2, 6);
    Home(w);
    SetRandomState(3);
    EXPECT_FALSE(RecruitAt(&w.Province(2), 100));
    w.SetTreasury(0, 1000, 300, 100);
    EXPECT_FALSE(RecruitAt(&w.Province(5), 100));
    EXPECT_EQ(w.Province(5).garrison.Item(0)->pending, 0);
    EXPECT_EQ(Gold(w.Player(0)), 1000);
}

TEST(RebalanceResources, APlayerShortOfMetalAndStoneTradesWithOrWithoutIncome)
{
    for (const bool income : {true, false}) {
        SCOPED_TRACE(income ? "with income" : "without income");
        SmallWorld w(2, 6);
        Home(w);
        for (int p : {0, 1, 2, 3})
            w.SetIncome(p, income ? 4 : 0, income ? 2 : 0, income ? 1 : 0);
        if (!income)
            w.Province(1).castleFlag = 0;  // no castle gold either
        w.SetTreasury(0, 1000, 0, 0);
        RebalanceResources(50, 35, 15);
        EXPECT_LT(Gold(w.Player(0)), 1000);
        EXPECT_GT(Metal(w.Player(0)), 0);
    }
}

TEST(NeedsRebalance, OnlyByChanceWhenTheMixIsWithinTolerance)
{
    SmallWorld w(2, 6);
    Home(w);
    struct Case {
        int32_t gold, metal, stone;
        bool skewed;
    };
    for (const Case c : {Case{600, 300, 100, false}, Case{500, 350, 150, false}, Case{1000, 0, 0, true},
                         Case{0, 0, 0, true}, Case{400, 500, 100, true}}) {
        CResourceBundle b;
        b.Set(FourCC("gold"), c.gold);
        b.Set(FourCC("metl"), c.metal);
        b.Set(FourCC("ston"), c.stone);
        // A skewed mix is traded every time; one within tolerance about one
        // time in five, by chance.
        SetRandomState(7);
        int traded = 0;
        for (int turn = 0; turn < 500; ++turn)
            traded += NeedsRebalance(b, 50, 35, 15) ? 1 : 0;
        if (c.skewed) {
            EXPECT_EQ(traded, 500) << c.gold << "/" << c.metal << "/" << c.stone;
        } else {
            EXPECT_GT(traded, 500 / 10) << c.gold << "/" << c.metal << "/" << c.stone;
            EXPECT_LT(traded, 500 * 3 / 10) << c.gold << "/" << c.metal << "/" << c.stone;
        }
    }
}

TEST(RobVictim, NeverReplacesARobberyAlreadyBought)
{
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SmallWorld w(3, 6);
        w.Chain({0, 1, 2, 3, 4, 5}).Capital(0, 1).Capital(1, 3).Capital(2, 5).Finish(3);
        w.SetTreasury(0, 500, 0, 0);
        ASSERT_TRUE(w.Controller(0).OrderRobbery(&w.Player(1), 2));
        const int32_t goldAfterFirst = Gold(w.Player(0));
        SetRandomState(seed);
        RobVictim(&w.Player(2));
        EXPECT_EQ(w.Controller(0).robberyTarget, &w.Player(1));
        EXPECT_EQ(w.Controller(0).robberyTries, 2);
        EXPECT_EQ(Gold(w.Player(0)), goldAfterFirst);
    }
}

// An attack may have spent every move point: the planner then orders no
// robbery, whatever the rolls, and keeps its gold.
TEST(RobVictim, OrdersNothingTheMovePointsCannotPay)
{
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SmallWorld w(3, 6);
        w.Chain({0, 1, 2, 3, 4, 5}).Capital(0, 1).Capital(1, 3).Capital(2, 5).Finish(3);
        w.SetTreasury(0, 500, 0, 0);
        w.Controller(0).movePoints = 0;
        SetRandomState(seed);
        RobVictim(&w.Player(1));
        EXPECT_FALSE(w.Controller(0).flags & kRobberyPending) << seed;
        EXPECT_EQ(w.Controller(0).movePoints, 0) << seed;
        EXPECT_EQ(Gold(w.Player(0)), 500) << seed;
    }
}

TEST(BuildCastleWork, ARichPlayerImprovesItsCastle)
{
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        SmallWorld w(2, 6);
        w.Castle(3, 100);
        Home(w);
        w.SetTreasury(0, 5000, 5000, 5000);
        SetRandomState(seed);
        ASSERT_TRUE(BuildCastleWork()) << "seed " << seed;
        EXPECT_NE(w.Province(3).castle.work, uint32_t(kWorkNone));
        // The capital's castle is left alone.
        EXPECT_EQ(w.Province(1).castle.work, uint32_t(kWorkNone));
        EXPECT_LT(Gold(w.Player(0)), 5000);
    }
}

TEST(BuildCastleWork, NeverAddsACatapultBeyondTheLimit)
{
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SmallWorld w(2, 6);
        w.Castle(3, 100);
        Home(w);
        w.Province(3).castle.catapults = Rules().catapultLimit;
        w.SetTreasury(0, 5000, 5000, 5000);
        SetRandomState(seed);
        BuildCastleWork();
        EXPECT_NE(w.Province(3).castle.work, uint32_t(kWorkCatapult)) << "seed " << seed;
    }
}

TEST(BuildCastleWork, APoorPlayerBuildsNothing)
{
    SmallWorld w(2, 6);
    w.Castle(3, 100);
    Home(w);
    w.SetTreasury(0, 20, 0, 0);
    SetRandomState(2);
    EXPECT_FALSE(BuildCastleWork());
    EXPECT_EQ(w.Province(3).castle.work, uint32_t(kWorkNone));
    EXPECT_EQ(Gold(w.Player(0)), 20);
}

// What a computer pays for each castle work: its builder's discount, and at
// the hardest difficulty a quarter off that. The rules' prices are small and
// the builder's discount leaves fractions, so each rounding shows.
TEST(BuildCastleWork, EachDifficultyPaysItsPriceForEachWork)
{
    struct Price {
        int32_t gold, metal, stone;
    };
    struct Case {
        const char* work;
        uint32_t kind;
        Price price;    // difficulties 0 to 2
        Price hardest;  // difficulty 3
    };
    // Builder skill 2: 96 of every 100 of the rules' prices, rounded down.
    const Case cases[] = {
        {"moat", kWorkMoat, {19, 0, 9}, {15, 0, 7}},
        {"catapult", kWorkCatapult, {28, 9, 0}, {21, 7, 0}},
        {"walls", kWorkFortWalls, {38, 0, 19}, {29, 0, 15}},
        {"market", kWorkMarket, {28, 0, 0}, {21, 0, 0}},
        {"bank", kWorkBank, {38, 0, 0}, {29, 0, 0}},
        {"metal mine", kWorkMetalMine, {28, 0, 9}, {21, 0, 7}},
        {"stone mine", kWorkStoneMine, {28, 9, 0}, {21, 7, 0}},
    };
    // The castles that leave each work to be chosen: one without catapults,
    // one without walls, one without buildings, one lacking only its moat.
    const auto prepare = [](CastleState& c, int state) {
        const uint8_t buildings = kBuildingBank | kBuildingMarket | kBuildingMetalMine | kBuildingStoneMine;
        c.catapults = state == 0 ? 0 : Rules().catapultLimit;
        c.fortWalls = state <= 1 ? 0 : 1;
        c.buildings = state == 3 ? buildings : 0;
        c.moat = 0;
    };
    constexpr int32_t kRich = 5000;
    for (int32_t difficulty = 0; difficulty <= 3; ++difficulty) {
        std::map<uint32_t, Price> paid;
        for (int state = 0; state < 4; ++state) {
            for (uint32_t seed = 1; seed <= 60; ++seed) {
                SmallWorld w(2, 6);
                w.Castle(3, 100).Skills(0, 1, 2, 1);
                Home(w, difficulty);
                w.SetTreasury(0, kRich, kRich, kRich);
                prepare(w.Province(3).castle, state);
                SetRandomState(seed);
                if (!BuildCastleWork())
                    continue;
                const PlayerRecord& p = w.Player(0);
                paid[w.Province(3).castle.work] = {kRich - Gold(p), kRich - Metal(p),
                                                   kRich - p.treasury.Get(FourCC("ston"))};
            }
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.work) + " at difficulty " + std::to_string(difficulty));
            const auto found = paid.find(c.kind);
            ASSERT_NE(found, paid.end()) << "no seed had the work ordered";
            const Price want = difficulty == 3 ? c.hardest : c.price;
            EXPECT_EQ(found->second.gold, want.gold);
            EXPECT_EQ(found->second.metal, want.metal);
            EXPECT_EQ(found->second.stone, want.stone);
        }
    }
}

TEST(BuildNewCastle, ARichPlayerFortifiesItsBorder)
{
    SmallWorld w(2, 6);
    Home(w);
    w.SetTreasury(0, 5000, 5000, 5000);
    SetRandomState(4);
    ASSERT_TRUE(BuildNewCastle());
    // Province 3, two steps from the capital, faces the rival at 5.
    EXPECT_TRUE(w.Province(3).HasCastle());
    EXPECT_EQ(w.Province(3).castle.work, uint32_t(kWorkBuildCastle));
}

TEST(FindNeutralNear, LooksPastOurOwnProvinces)
{
    // The neutral province 4 lies three steps from the capital, behind our
    // provinces 2 and 3: a search limited to our own land would miss it.
    SmallWorld w(2, 6);
    Home(w);
    EXPECT_EQ(FindNeutralNear(1, 4), &w.Province(4));
    EXPECT_EQ(FindNeutralNear(1, 3), nullptr);
}

TEST(PressureSearches, CountWholeMapDistancesNotOnlyOurOwnLand)
{
    // Our capital 0, a neutral 1, our outpost 2 beyond it, the rival's 3 next
    // to the outpost, and the rival's capital 4 next to our capital.
    SmallWorld w(2, 5);
    w.Chain({0, 1, 2, 3}).Link(0, 4).Link(3, 4).Capital(0, 0).Own(2, 0).Own(3, 1).Capital(1, 4).Finish();
    // The outpost, two steps away through neutral land, is the pressured one.
    EXPECT_EQ(FindPressuredProvince(0, 2), &w.Province(2));
    // The rival's capital is next to ours (70), its province 3 lies two steps
    // away either way (20).
    EXPECT_EQ(CapitalGarrisonPercent(), 90);
    EXPECT_EQ(ForeignPressureWithin(&w.Province(2), 1), ForeignPressure(&w.Province(2)));
    EXPECT_GT(ForeignPressureWithin(&w.Province(1), 2), ForeignPressureWithin(&w.Province(1), 1));
}

TEST(ExpandToNeutral, TakesANeutralProvinceInReach)
{
    SmallWorld w(2, 6);
    Home(w);
    w.PlaceArmy(0, 3);
    SetRandomState(8);
    ExpandToNeutral(nullptr);
    EXPECT_EQ(w.Province(4).owner, &w.Player(0));
    EXPECT_EQ(w.Player(0).armyLocation, 4);
}

TEST(ExpandToNeutral, NeverAttacksTwiceInATurn)
{
    SmallWorld w(2, 6);
    Home(w);
    w.PlaceArmy(0, 3);
    w.Controller(0).flags |= kAttackedThisTurn;
    ExpandToNeutral(nullptr);
    EXPECT_EQ(w.Province(4).owner, nullptr);
    EXPECT_EQ(w.Player(0).armyLocation, 3);
}

TEST(ExpandToNeutral, TakesTheNeutralProvinceOnTheWayToOneOutOfReach)
{
    // Our capital 0, the neutral 1 and 2, our outpost 3 with the army, the
    // rival at 4 and 5. The expansion aims at 1, next to the capital, which
    // the army can only reach through 2: a walk over our own land alone would
    // never leave the outpost.
    SmallWorld w(2, 6);
    w.Line().Capital(0, 0).Own(3, 0).Own(4, 1).Capital(1, 5).Finish(0);
    w.SetArmy(0, 6, 2);
    w.PlaceArmy(0, 3);
    SetRandomState(8);
    ExpandToNeutral(nullptr);
    EXPECT_EQ(w.Province(2).owner, &w.Player(0));
    EXPECT_EQ(w.Player(0).armyLocation, 2);
    EXPECT_EQ(w.Province(1).owner, nullptr);
}

TEST(ExpandToNeutral, FarFromHomeTakesTheNeutralProvinceWithTheLeastRivalsTwoStepsAround)
{
    // Our capital 0 and our land 1 to 3, where the army stands; beyond it the
    // neutral 4 and 5, both in reach and too far from the capital for the
    // search near home. The rival holds 6, next to 5, and 9, three steps from
    // 4: two steps around, 4 is the quieter one, though not three steps around.
    SmallWorld w(2, 10);
    w.Chain({0, 1, 2, 3, 4, 7, 8, 9}).Chain({3, 5, 6}).Capital(0, 0).Own(1, 0).Own(2, 0).Own(3, 0);
    w.Capital(1, 6).Own(9, 1).Finish();
    w.SetArmy(0, 60, 20);
    w.PlaceArmy(0, 3);
    SetRandomState(8);
    ExpandToNeutral(nullptr);
    EXPECT_EQ(w.Province(4).owner, &w.Player(0));
    EXPECT_EQ(w.Province(5).owner, nullptr);
}

TEST(HomeExecutor, GarrisonsAnEmptyCapital)
{
    SmallWorld w(2, 6);
    Home(w);
    w.SetTreasury(0, 2000, 500, 200);
    SetRandomState(21);
    CHomePlan plan;
    plan.kind = kHomeEconomy;
    EXPECT_TRUE(CHomeExecutor(plan).Execute());
    const CArmy& g = w.Province(1).garrison;
    EXPECT_GT(g.Item(0)->pending + g.Item(1)->pending + g.Item(0)->count + g.Item(1)->count, 0);
    EXPECT_LT(Gold(w.Player(0)), 2000);
}

// The economy plan goes on ordering castle works while the treasury holds
// five castles' price. Here every work costs half a castle, in the mix the
// planner trades toward (so nothing is traded), no unit can be paid (so no
// recruit is bought), and the plan's first work leaves k castles' price.
TEST(HomeExecutor, TheEconomyPlanBuildsOnWhileTheTreasuryHoldsFiveCastles)
{
    const struct {
        int32_t castles;  // the price the treasury holds after the plan's first work
        int works;        // the first and those ordered while five castles' price was there
    } cases[] = {{4, 1}, {5, 2}, {6, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.castles << " castles' price");
        SmallWorld w(2, 8);
        w.Squads({.id = "DearPike", .melee = 3, .hp = 5, .buy = 4, .force = 5, .metal = 1000000},
                 {.id = "DearSling", .ranged = 3, .hp = 3, .buy = 3, .force = 4, .metal = 1000000});
        // A builder of 1 pays the list price; the six starting points are all spent.
        w.Line().Capital(0, 0).Capital(1, 7).Skills(0, 3, 1, 2);
        for (int p = 1; p <= 5; ++p)
            w.Own(p, 0).Castle(p, 100);
        w.Finish(0);
        const CResourceBundle castle = Bundle(1000, 700, 300);
        const CResourceBundle work = Bundle(500, 350, 150);
        GameRules& rules = Rules();
        rules.castleCost = castle;
        // Works bring no experience: a point bought halfway would lower the builder's prices.
        rules.worksExperience = 0;
        for (CResourceBundle* cost :
             {&rules.moatCost, &rules.catapultCost, &rules.wallsCost, &rules.marketCost, &rules.bankCost,
              &rules.metalMineCost, &rules.stoneMineCost})
            *cost = work;
        w.SetArmy(0, 6, 2);
        w.PlaceArmy(0, 1);
        // Without move points the plan develops its castles rather than found new ones.
        w.Controller(0).movePoints = 0;
        CResourceBundle treasury = CResourceBundle::MultipliedCopy(castle, c.castles);
        treasury.Add(work);
        w.Player(0).treasury = treasury;
        SetRandomState(5);
        CHomePlan plan;
        plan.kind = kHomeEconomy;
        CHomeExecutor(plan).Execute();
        int works = 0;
        for (int p = 1; p <= 5; ++p)
            works += w.Province(p).castle.work != kWorkNone ? 1 : 0;
        EXPECT_EQ(works, c.works);
        treasury.Subtract(CResourceBundle::MultipliedCopy(work, c.works));
        EXPECT_TRUE(w.Player(0).treasury.Equals(treasury));
    }
}

// The robbery plan, its army at home, orders a castle work when the roll
// passes over founding a castle and the treasury holds a castle's price beyond
// the price of the recruits there is room for. Squads that cost nothing
// leave nothing to pay for and are never bought, so that price is the castle's
// alone and the treasury stays as set. The treasury is in the mix the planner
// trades toward and the turn's closing trade is not rolled, so no later step
// orders the work of the one castle outside the capital.
TEST(HomeExecutor, TheRobberyPlanOrdersACastleWorkWithACastlesPriceToSpare)
{
    const struct {
        int32_t beyond;  // added to each kind of the castle's price
        bool ordered;
    } cases[] = {{1, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "a castle's price and " << c.beyond);
        SmallWorld w(2, 4);
        w.Squads({.id = "FreePike", .melee = 3, .hp = 5, .buy = 4, .force = 5},
                 {.id = "FreeSling", .ranged = 3, .hp = 3, .buy = 3, .force = 4});
        w.Line().Capital(0, 0).Own(1, 0).Castle(1, 100).Capital(1, 3).Finish(0);
        const CResourceBundle castle = Bundle(1000, 700, 300);
        Rules().castleCost = castle;
        w.SetArmy(0, 6, 2);
        w.PlaceArmy(0, 0);
        // No move point is left for a robbery, which would spend the treasury.
        w.Controller(0).movePoints = 0;
        w.Player(0).treasury = castle;
        w.Player(0).treasury.Add(Bundle(c.beyond, c.beyond, c.beyond));
        // The capital's recruiting trades nothing; the plan's roll goes to a
        // castle work when it is rolled (the robbery's roll otherwise); the
        // closing trade is not rolled.
        SeedForRollsWithin({{0, 80}, {61, 80}, {0, 80}, {0, 80}});
        CHomePlan plan;
        plan.kind = kHomeRobbery;
        plan.targetPlayer = &w.Player(1);
        CHomeExecutor(plan).Execute();
        EXPECT_EQ(w.Province(1).castle.work != kWorkNone, c.ordered);
        EXPECT_EQ(w.Province(0).castle.work, uint32_t(kWorkNone));
    }
}

// An army standing outside our land leaves the plan's own program aside and
// founds a castle on the border while the treasury pays for every recruit
// there is room for: no other step founds one. The room of the three
// provinces, 4 pikes and 3 slings each, costs 192 gold and 18 metal; the
// capital's garrison is not recruited (that roll fails), so nothing is spent
// before.
TEST(HomeExecutor, AnArmyAwayFromHomeFoundsACastleWhileTheRecruitsArePaid)
{
    const struct {
        int32_t gold;
        bool founded;
    } cases[] = {{193, true}, {192, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gold << " gold");
        SmallWorld w(2, 6);
        w.Line().Capital(0, 0).Own(1, 0).Own(2, 0).Capital(1, 5).Finish(0);
        w.SetGarrison(0, 2, 1);
        w.SetArmy(0, 6, 2);
        w.PlaceArmy(0, 3);
        w.SetTreasury(0, c.gold, 100, 100);
        SeedForRollsWithin({{60, 100}});
        CHomePlan plan;
        plan.kind = kHomeEconomy;
        // Above half of any castles' development: founding wins over works.
        plan.score = 50;
        CHomeExecutor(plan).Execute();
        // Province 2, two steps from the capital, is the one place for it.
        EXPECT_EQ(w.Province(2).HasCastle(), c.founded);
        EXPECT_EQ(w.Province(2).castle.work == kWorkBuildCastle, c.founded);
    }
}

TEST(HomeExecutor, MustersWhenNothingIsLeftToTake)
{
    SmallWorld w(2, 6);
    Home(w);
    w.SetArmy(0, 0, 0);
    w.SetTreasury(0, 0, 0, 0);
    CHomePlan plan;
    plan.kind = kHomeEconomy;
    CHomeExecutor(plan).Execute();
    EXPECT_EQ(plan.kind, kHomeMuster);
    EXPECT_EQ(plan.score, 100);
    EXPECT_EQ(plan.province, &w.Province(1));
}

}  // namespace
