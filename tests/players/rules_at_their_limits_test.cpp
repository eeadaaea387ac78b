// Every rule that changes a number a save keeps, applied at its extreme to a
// game the reader takes (squads full, amounts and tallies at their limits):
// the game it leaves saves and loads again, and no unit it moves vanishes or
// appears on the way.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "core/random.h"
#include "game/battle_seam.h"
#include "game/game_reach.h"
#include "game/recruit_placement.h"
#include "game/report_list.h"
#include "players/army_tactics.h"
#include "players/home_economy.h"
#include "players/human_controller.h"
#include "players/market_exchange.h"
#include "players/request_records.h"
#include "tests/game/model_fixture.h"
#include "tests/players/saved_game_round_trip.h"

namespace {

// Squad size at its cap; rows build full squads with L and squads with little room with L minus a
// few units.
constexpr int32_t L = kMaxSquadUnits;
// The cap for amounts and tallies: treasury gold, statistics tallies, pending experience and
// stolen gold are pushed to A or A - 1 by the rows.
constexpr int32_t A = kMaxAmount;

// The public using-declarations let the rows' lambdas, which get the fixture by reference, call
// the fixture helpers they need.
class RulesAtTheirLimitsTest : public ModelFixture {
public:
    // The rows reach the world through the fixture they are given.
    using ModelFixture::Gold;
    using ModelFixture::Player;
    using ModelFixture::Province;
    using ModelFixture::SetArmy;
    using ModelFixture::SetGarrison;
    using ModelFixture::SetGold;
    using ModelFixture::Test;
    using ModelFixture::World;

    // Runs once from the framework and again for every row, so each row starts from a freshly
    // built world with the default battle outcome and no scripted losses.
    void SetUp() override
    {
        ModelFixture::SetUp();
        // Player 0: 0 (capital, castle), 1. Player 1: 2, 3 (capital, castle), 4.
        // 1 borders 2; 2 borders 3 and 4; 5 is neutral next to 1.
        BuildWorld(2, {{0, {1}, true}, {0, {2, 5}}, {1, {3, 4}}, {1, {}, true}, {1, {}}, {-1, {}}}, {0, 3});
        GiveTestControllers();
        World().currentPlayer = 0;
        // Province 1 borders player 1's province 2, so Attack(2) moves the army into a
        // neighbouring province.
        Player(0).armyLocation = 1;
        SetArmy(0, 10, 0);
        // Heroes as a game starts them: the reader takes nothing a game never reaches.
        for (int i : {0, 1})
            Player(i).hero.satisfaction = Rules().satisfactionStart;
        // Fixed battle and robbery numbers, so the chances the rows compute from Rules() do not
        // follow the defaults.
        Rules().battleBase = 10;
        Rules().battleFactor = 1;
        Rules().robberyBase = 50;
        Rules().robberyGoldPercent = 10;
        // A person defends rather than flees.
        responder = std::make_unique<ScriptedResponder>();
        responder->On(UiRequestKind::BattleDefend,
                      [](void* record) { static_cast<BattleQuestionArgs*>(record)->confirmed = 1; });
        // Defaults a row's extreme step may override before it attacks: the outcome every map
        // battle reports and the units each side loses.
        result = kBattleEnded;
        attackerLoss = defenderLoss = 0;
        // Map battles are not fought: the handler sets BattleResult to the scripted outcome and
        // takes the scripted losses from the first squad of each player's army, never from a
        // garrison.
        SigMapBattle.Connect([this](MapBattleRecord*, uint8_t) {
            BattleResult = result;
            Player(0).army.Item(0)->count.Add(-attackerLoss);
            Player(1).army.Item(0)->count.Add(-defenderLoss);
        });
    }
    // Makes player 0 current with 3 move points and recomputes its reach from them before
    // attacking; the last two arguments are passed as 0.
    void Attack(int province)
    {
        World().currentPlayer = 0;
        Test(0).movePoints = 3;
        Test(0).UpdateReach();
        Test(0).AttackProvince(&Province(province), 0, 0);
    }
    // A tally of the statistics with n Swords in it.
    static void Tally(CArmy& tally, int32_t n)
    {
        CSquad swords;
        swords.SetType(SwordType());
        swords.count.MarkTally();
        swords.count = n;
        tally.Clear();
        tally.AddSquadCopy(swords);
    }
    // Returns 0 when the army has no Sword squad, so an empty tally reads as zero.
    static int32_t Swords(const CArmy& army)
    {
        const CSquad* s = army.FindByTypeId(CStr("Sword"));
        return s ? s->count : 0;
    }
    // Deletes the player's current controller before installing a person's one, so the player then
    // answers questions through the scripted responder.
    void MakeHuman(int player)
    {
        Player(player).DeleteController();
        Player(player).human = 1;
        Player(player).controller = new CHumanController(&Player(player));
    }

    // The responder is released before the base fixture tears the world down.
    void TearDown() override
    {
        responder.reset();
        ModelFixture::TearDown();
    }

    std::unique_ptr<ScriptedResponder> responder;
    uint32_t result = kBattleEnded;
    int32_t attackerLoss = 0;
    int32_t defenderLoss = 0;
};

// Each row sets its numbers, checks the game saves and loads, applies its rule, checks again, then
// checks what the rule keeps. The save object lives only across apply and is destroyed before
// holds runs.
TEST_F(RulesAtTheirLimitsTest, EachRuleAtItsExtremeLeavesAGameThatLoads)
{
    using Step = std::function<void(RulesAtTheirLimitsTest&)>;
    const struct {
        const char* rule;
        Step extreme;  // the numbers at their limits, as a save the reader takes holds them
        Step apply;    // the rule
        Step holds;    // what the rule keeps besides a game that loads
    } rows[] = {
        {"a full army holds its province beside a full garrison",
         [](auto& t) {
             t.SetArmy(1, L, 0);
             t.SetGarrison(2, L, 0);
             t.Player(1).armyLocation = 2;
             t.attackerLoss = 10;
             t.defenderLoss = 7;
         },
         [](auto& t) { t.Attack(2); },
         [](auto& t) {
             EXPECT_EQ(t.Province(2).owner, &t.Player(1));
             // Both sides start with L units each; the defender's army loses the scripted 7, so
             // the army and garrison together hold 2L - 7 and player 1's lost tally reads 7.
             EXPECT_EQ(t.Player(1).army.Item(0)->count + t.Province(2).garrison.Item(0)->count, 2 * L - 7);
             EXPECT_EQ(Swords(t.Player(1).stats.lost), 7);
         }},
        {"a full army and a full garrison lose their province",
         [](auto& t) {
             t.SetArmy(0, L, 0);
             t.SetArmy(1, L, 0);
             t.SetGarrison(2, L, 0);
             t.Player(1).armyLocation = 2;
             // A loss of 2L is more than the army alone holds; the expected lost and killed
             // tallies of 2L count the garrison's L as well.
             t.defenderLoss = 2 * L;
         },
         [](auto& t) { t.Attack(2); },
         [](auto& t) {
             EXPECT_EQ(t.Province(2).owner, &t.Player(0));
             EXPECT_EQ(Swords(t.Player(1).stats.lost), 2 * L);
             EXPECT_EQ(Swords(t.Player(0).stats.killed), 2 * L);
         }},
        {"a full army and a full garrison give up to a capital with little room",
         [](auto& t) {
             t.SetArmy(0, L, 0);
             t.SetArmy(1, L, 0);
             t.SetGarrison(2, L, 0);
             // The capital has room for 5. Of the 2L units that give up, 5 fill it to L and the
             // other 2L - 5 are counted as lost.
             t.SetGarrison(3, L - 5, 0);
             t.Player(1).armyLocation = 2;
             t.result = kBattleDefenderGaveUp;
         },
         [](auto& t) { t.Attack(2); },
         [](auto& t) {
             EXPECT_EQ(t.Province(3).garrison.Item(0)->count, L);
             EXPECT_EQ(Swords(t.Player(1).stats.lost), 2 * L - 5) << "all but the 5 the capital took";
         }},
        {"an attacker gives up to a capital with little room",
         [](auto& t) {
             t.SetArmy(0, L, 0);
             // Player 0's capital has room for 5; of the L attackers giving up, 5 fit and L - 5
             // are lost by player 0 and killed by player 1.
             t.SetGarrison(0, L - 5, 0);
             t.SetGarrison(2, 10, 0);
             t.result = kBattleAttackerGaveUp;
         },
         [](auto& t) { t.Attack(2); },
         [](auto& t) {
             EXPECT_EQ(t.Province(0).garrison.Item(0)->count, L);
             EXPECT_EQ(Swords(t.Player(0).stats.lost), L - 5);
             EXPECT_EQ(Swords(t.Player(1).stats.killed), L - 5);
         }},
        {"a battle's losses join tallies at their limit",
         [](auto& t) {
             t.SetGarrison(2, 10, 0);
             // Both tallies stand one below the cap; adding the 10 losses leaves them at exactly
             // A.
             Tally(t.Player(0).stats.killed, A - 1);
             Tally(t.Player(1).stats.lost, A - 1);
             t.defenderLoss = 10;
         },
         [](auto& t) { t.Attack(2); },
         [](auto& t) {
             EXPECT_EQ(Swords(t.Player(0).stats.killed), A);
             EXPECT_EQ(Swords(t.Player(1).stats.lost), A);
         }},
        {"a victory at the tallies' limit",
         [](auto& t) {
             t.SetGarrison(2, 10, 0);
             t.Player(0).stats.victories = A;
             t.Player(1).stats.defeats = A;
             t.defenderLoss = 10;
         },
         [](auto& t) { t.Attack(2); }, [](auto& t) { EXPECT_EQ(t.Province(2).owner, &t.Player(0)); }},
        {"a person's defence with experience pending at its limit",
         [](auto& t) {
             t.MakeHuman(1);
             // One below the cap; the defence's experience stops at A.
             t.Player(1).controller->pendingExperience = A - 1;
             t.SetGarrison(2, 1000, 0);
             t.attackerLoss = 10;
         },
         [](auto& t) { t.Attack(2); },
         [](auto& t) { EXPECT_EQ(t.Player(1).controller->pendingExperience, A); }},
        {"the planner pulls neighbouring garrisons into one with little room",
         [](auto& t) {
             // Province 2 has room for one unit. The neighbours offer 200 between them, one moves,
             // and 199 stay behind.
             t.SetGarrison(2, L - 1, 0);
             t.SetGarrison(3, 100, 0);
             t.SetGarrison(4, 100, 0);
         },
         [](auto& t) {
             t.World().currentPlayer = 1;
             PullFromNeighbourGarrisons(&t.Province(2), 100, true);
         },
         [](auto& t) {
             EXPECT_EQ(t.Province(2).garrison.Item(0)->count, L);
             EXPECT_EQ(t.Province(3).garrison.Item(0)->count + t.Province(4).garrison.Item(0)->count, 199);
         }},
        {"the planner leaves part of a full army in a full capital",
         [](auto& t) {
             t.Player(0).armyLocation = 0;
             // Army and capital both hold L of each of two unit types, so whatever is left behind
             // must keep 2L of each type between them.
             t.SetArmy(0, L, L);
             t.SetGarrison(0, L, L);
         },
         [](auto& t) {
             t.World().currentPlayer = 0;
             LeaveCapitalGarrison();
         },
         [](auto& t) {
             EXPECT_EQ(t.Player(0).army.Item(0)->count + t.Province(0).garrison.Item(0)->count, 2 * L);
             EXPECT_EQ(t.Player(0).army.Item(1)->count + t.Province(0).garrison.Item(1)->count, 2 * L);
         }},
        {"a person places recruits in a garrison with little room",
         [](auto& t) {
             t.SetGarrison(1, L - 2, 0);
             t.SetGold(0, 1000);
         },
         [](auto& t) {
             CSquad pool;
             pool.SetType(SwordType());
             pool.count = 10;
             // Two entries per province in placed; only province 1 is chosen. With room for 2,
             // MoveRecruits reports 2 units placed out of the 10 offered.
             std::vector<int32_t> placed(size_t(t.World().ProvinceCount()) * 2, 0);
             std::vector<bool> chosen(size_t(t.World().ProvinceCount()), false);
             chosen[1] = true;
             EXPECT_EQ(MoveRecruits(t.World(), t.Player(0), pool, 0, 2, 10, placed, chosen, nullptr), 2);
         },
         [](auto& t) {
             EXPECT_EQ(t.Province(1).garrison.Item(0)->count, L);
             // Two units at 10 gold each: 1000 - 20.
             EXPECT_EQ(t.Gold(0), 1000 - 2 * 10) << "only the units placed are paid for";
         }},
        {"recruits settle in a garrison and an army with little room",
         [](auto& t) {
             // The capital gets L pending with room for 2; the army, standing in province 1 from
             // SetUp, has room for 3, and province 1's L pending recruits go to it.
             t.SetGarrison(0, L - 2, 0);
             t.Province(0).garrison.Item(0)->pending = L;
             t.SetArmy(0, L - 3, 0);
             t.Province(1).garrison.Item(0)->pending = L;
         },
         [](auto& t) { t.Test(0).SettleArmies(); },
         [](auto& t) {
             EXPECT_EQ(t.Province(0).garrison.Item(0)->count, L);
             EXPECT_EQ(t.Player(0).army.Item(0)->count, L) << "where the army stands, recruits join it";
         }},
        {"a full squad of recruits of one kind in three garrisons and the camp in one turn",
         [](auto& t) {
             // With provinces 4 and 5 given to player 0, four provinces hold L pending each. The
             // army is empty and stands in province 1, so that province's recruits fill the army,
             // and the recruited tally reaches 4L.
             for (int p : {4, 5})
                 t.Province(p).SetOwner(&t.Player(0));
             t.SetArmy(0, 0, 0);
             for (int p : {0, 1, 4, 5})
                 t.Province(p).garrison.Item(0)->pending = L;
         },
         [](auto& t) { t.Test(0).SettleArmies(); },
         [](auto& t) {
             EXPECT_EQ(t.Player(0).army.Item(0)->count, L) << "the camp's recruits joined the army";
             for (int p : {0, 4, 5})
                 EXPECT_EQ(t.Province(p).garrison.Item(0)->count, L) << p;
             EXPECT_EQ(Swords(t.Player(0).stats.recruited), 4 * L);
             CArmy recruited;
             Tally(recruited, 4 * L);
             const CReportList& report = t.Test(0).Reports();
             // Player 0's reports are expected to hold two entries; the second is the recruitment
             // report, whose body must match the line for a 4L Sword army.
             ASSERT_EQ(report.Count(), 2);
             EXPECT_EQ(report.Entry(1).kind, uint32_t(kReportRecruitment));
             EXPECT_EQ(report.Entry(1).body, ArmyLine(recruited, 0));
         }},
        {"an assassination of a full army and its full garrison",
         [](auto& t) {
             t.SetArmy(1, L, 0);
             t.SetGarrison(2, L, 0);
             t.Player(1).armyLocation = 2;
             // Every unit is killed and the per-stealth cap is A, so both the army and garrison,
             // 2L in all, die.
             Rules().deceaseKillPercent = 100;
             Rules().deceaseCapPerStealth = A;
             t.Test(0).movePoints = 3;
         },
         [](auto& t) {
             CArmy killed;
             // Seeds the random state so the single roll at the computed chance succeeds.
             SeedForRolls({true},
                          Rules().DeceaseChance(&t.Player(0).hero, &t.Player(1).hero, &t.Province(2)));
             EXPECT_TRUE(t.Test(0).Decease(&t.Province(2), 1, &killed));
             EXPECT_EQ(Swords(killed), 2 * L);
         },
         [](auto& t) {
             EXPECT_EQ(t.Player(1).army.Item(0)->count + t.Province(2).garrison.Item(0)->count, 0);
             EXPECT_EQ(Swords(t.Player(0).stats.assassinated), 2 * L);
         }},
        {"a transfer into a full army and one into a full garrison",
         [](auto& t) {
             // The army has room for one Sword and the garrison room for one of the second type;
             // moving 10 each way keeps the total of each type at 10 + L - 1 = L + 9.
             t.SetArmy(0, L - 1, 10);
             t.SetGarrison(1, 10, L - 1);
         },
         [](auto& t) {
             t.Test(0).TransferUnits(&t.Province(1), {10, -10});
         },
         [](auto& t) {
             EXPECT_EQ(t.Player(0).army.Item(0)->count + t.Province(1).garrison.Item(0)->count, L + 9);
             EXPECT_EQ(t.Player(0).army.Item(1)->count + t.Province(1).garrison.Item(1)->count, L + 9);
         }},
        {"a garrison taken into a full army",
         [](auto& t) {
             // The army has room for one Sword, so exactly one leaves the garrison, which drops
             // from L to L - 1.
             t.SetArmy(0, L - 1, L);
             t.SetGarrison(1, L, L);
         },
         [](auto& t) { t.Test(0).TakeGarrisonIntoArmy(); },
         [](auto& t) {
             EXPECT_EQ(t.Player(0).army.Item(0)->count, L);
             EXPECT_EQ(t.Province(1).garrison.Item(0)->count, L - 1);
         }},
        {"income into a full treasury",
         [](auto& t) {
             // Gold and the taxes statistic both stand one below the cap; 100 of income leaves
             // gold at A.
             t.SetGold(0, A - 1);
             t.Province(0).income = Bundle(100);
             t.Player(0).stats.taxes = Bundle(A - 1);
         },
         [](auto& t) { t.Test(0).CollectIncome(); }, [](auto& t) { EXPECT_EQ(t.Gold(0), A); }},
        {"a computer's robbery into stolen gold at its limit",
         [](auto& t) {
             t.SetGold(1, 100000);
             // Stolen gold one below the cap; a pending robbery of player 1 with one try left,
             // seeded to succeed.
             t.Test(1).stolenGold = A - 1;
             t.Test(0).flags |= kRobberyPending;
             t.Test(0).robberyTarget = &t.Player(1);
             t.Test(0).robberyTries = 1;
             SeedForRolls({true}, Rules().RobberyChance(&t.Player(0).hero, &t.Player(1).hero));
         },
         [](auto& t) { t.Test(0).SettleRobbery(); },
         [](auto& t) {
             EXPECT_LT(t.Gold(1), 100000) << "the robbery took gold";
             EXPECT_EQ(t.Test(1).stolenGold, A);
         }},
        {"a person's robbery into stolen gold at its limit",
         [](auto& t) {
             // The same robbery settled through a person's controller, with the robbery state set
             // on that controller.
             t.MakeHuman(0);
             t.SetGold(1, 100000);
             t.Test(1).stolenGold = A - 1;
             CPlayerController& robber = *t.Player(0).controller;
             robber.flags |= kRobberyPending;
             robber.robberyTarget = &t.Player(1);
             robber.robberyTries = 1;
             SeedForRolls({true}, Rules().RobberyChance(&t.Player(0).hero, &t.Player(1).hero));
         },
         [](auto& t) { t.Player(0).controller->SettleRobbery(); },
         [](auto& t) {
             EXPECT_LT(t.Gold(1), 100000) << "the robbery took gold";
             EXPECT_EQ(t.Test(1).stolenGold, A);
         }},
        {"the computer trades into a full treasury",
         [](auto& t) {
             // Gold already at A; trading for a share must not raise it past A.
             t.SetGold(0, A, 1000000);
             t.Province(0).income = Bundle(10, 10, 10);
             t.Province(1).income = Bundle(10, 10, 10);
         },
         [](auto& t) {
             t.World().currentPlayer = 0;
             TradeForShare(1, 1000000, 1000000, 0, 50);
         },
         [](auto& t) { EXPECT_EQ(t.Gold(0), A); }},
        {"the market buys into a full treasury", [](auto& t) { t.SetGold(0, A, 1000); },
         [](auto& t) {
             // Buying gold into a treasury already at A leaves it at A.
             ApplyMarketExchange(t.Player(0).treasury, MarketExchange{1, 0, 1}, 1, 1);
         },
         [](auto& t) { EXPECT_EQ(t.Gold(0), A); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rule);
        // SetUp and TearDown are called per row, so no row sees another row's world, rules changes
        // or responder.
        SetUp();
        row.extreme(*this);
        {
            const SavedGameRoundTrip save;
            ASSERT_TRUE(save.SavesAndLoads()) << "the game before the rule";
            row.apply(*this);
            EXPECT_TRUE(save.SavesAndLoads()) << "the game the rule leaves";
        }
        row.holds(*this);
        TearDown();
    }
    // The framework calls TearDown after the test body, and the loop has already torn down the
    // last row, so the fixture is set up once more for that call.
    SetUp();
}

}  // namespace
