// The rules that change a number a game keeps, each applied with the number
// at its limit in a game the reader takes: the number stays within the limit,
// and the game saves and loads again.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/game_reach.h"
#include "game/game_rules.h"
#include "game/province_distance_map.h"
#include "game/running_game.h"
#include "game/saved_game.h"
#include "players/home_economy.h"
#include "players/human_controller.h"
#include "players/market_exchange.h"
#include "tests/support/fixture_packs.h"
#include "tests/support/world/small_world.h"

namespace {

// Checks that a rule which changes a kept number stops at that number's limit, and that the game
// still saves and loads afterwards. SetUp mounts a pack holding the mission named here. NewWorld
// builds a fresh two-player, four-province world for each case. SavesAndLoads writes the running
// world and reads it into a scratch world, then puts back the running world, its rules and its
// distance map. Each case sets a number at or near its limit, applies one rule through the
// players' own code, and checks that the number held.
const char* const kMission = "/Scenarios/limits/Mission001";

// Player 0 (a person) holds 0 (capital) and 1; player 1 holds 2 and 3
// (capital); the provinces form a line.
SmallWorld& Layout(SmallWorld& w)
{
    return w.Line().Capital(0, 0).Own(1, 0).Own(2, 1).Capital(1, 3).Human(0);
}

class WritersAtTheirLimits : public ::testing::Test {
protected:
    void SetUp() override
    {
        PackWriter pack(1);
        SmallWorld definition(2, 4);
        CGameWorld mission;
        Layout(definition).Describe(mission);
        ASSERT_TRUE(pack.AddFile("Scenarios/limits/Mission001/mission", "dat", WorldBytes(mission)));
        // The text holds the title and the two lords' names, then four more names, as many as the
        // provinces, one per CRLF-ended line; NewWorld gives its world the same title and lord
        // names.
        ASSERT_TRUE(
            pack.AddText("Scenarios/limits/Mission001/mission", "txt",
                         "Limits\r\nAldra\r\nBorun\r\nAshfold\r\nBrackwater\r\nCinderfen\r\nDunmere\r\n"));
        data.AddPack("mission", pack);
        ASSERT_TRUE(data.Mount());
    }

    SmallWorld& NewWorld()
    {
        // The old world is destroyed before the new one is built, so two worlds never exist at
        // once.
        m_world.reset();
        m_world = std::make_unique<SmallWorld>(2, 4);
        Layout(*m_world).Finish();
        // A game begun from the mission bears its title and its lords' names.
        m_world->World().name = CStr("Limits");
        m_world->Player(0).name = m_world->Player(0).hero.name = CStr("Aldra");
        m_world->Player(1).name = m_world->Player(1).hero.name = CStr("Borun");
        // Both players start with 1000 of each of the three amounts, well below any limit, so a
        // case raises only the one it tests.
        m_world->SetTreasury(0, 1000, 1000, 1000);
        m_world->SetTreasury(1, 1000, 1000, 1000);
        return *m_world;
    }

    // The running game written as a saved game and read back into a world of
    // its own, as loading does.
    ::testing::AssertionResult SavesAndLoads()
    {
        SessionState session;
        session.turn = 1;
        session.difficulty = 1;
        CStr path(kMission);
        std::vector<uint8_t> body;
        if (!WriteSavedGame(SavedGameParts{m_world->World(), path, session}, body))
            return ::testing::AssertionFailure() << "the save was refused";
        // Loading rebuilds the distance map and the rules for the world it
        // reads; the running game gets its own back afterwards.
        CGameWorld* running = Game().world;
        // Rules are copied by value before the read, because the read rebuilds them for the world
        // it reads.
        const GameRules rules = Rules();
        CGameWorld loaded;
        // Both the active world and Game().world point at the scratch world, so the read fills it
        // and leaves the running game untouched.
        SetActiveWorld(&loaded);
        Game().world = &loaded;
        CStr readPath;
        SessionState readSession;
        const bool read = ReadSavedGame(SavedGameParts{loaded, readPath, readSession}, body.data(),
                                        uint32_t(body.size()), kSavedGameVersion);
        // The running game is restored before the result is checked, so a refused load still
        // leaves the next case a working game.
        Game().world = running;
        SetActiveWorld(running);
        Rules() = rules;
        // The distance map the load built belongs to the scratch world, which dies on return; it
        // is replaced by one built for the running world.
        delete Game().distanceMap;
        Game().distanceMap = new CProvinceDistanceMap(running);
        if (!read)
            return ::testing::AssertionFailure() << "the load was refused: " << data.Log();
        return ::testing::AssertionSuccess();
    }

    FixtureData data;
    std::unique_ptr<SmallWorld> m_world;
};

// A hero of these skills with just past the experience that bought the last
// of them, at the level of that experience.
void SetHero(HeroRecord& hero, uint8_t battle, uint8_t builder, uint8_t stealth)
{
    // The search finds the least experience in [0, kMaxAmount] whose skill points reach the
    // skills' sum. It relies on HeroSkillPointsFor never falling as experience grows; if no
    // experience reaches the sum, low ends at kMaxAmount.
    const int32_t points = battle + builder + stealth;
    int32_t low = 0;
    int32_t high = kMaxAmount;
    while (low < high) {
        const int32_t mid = low + (high - low) / 2;
        if (HeroSkillPointsFor(mid) >= points)
            high = mid;
        else
            low = mid + 1;
    }
    hero.battle = battle;
    hero.builder = builder;
    hero.stealth = stealth;
    // Three past that threshold: for skills 1, 1 and 11 the sum is 13, and the test below pins the
    // result at 16003, so the threshold found is 16000.
    hero.experience.StreamedValue() = low + 3;
    hero.level = uint8_t(LevelFromValue(hero.experience));
}

// Strikes the garrison of province 2 until a strike succeeds; the figures of
// the shipped rules: the value per unit killed falls below 0 past 130.
void StrikeTheLargeGarrison(SmallWorld& w)
{
    GameRules& rules = Rules();
    // Rule values are set here rather than taken from the mission, so the strike's figures do not
    // depend on the pack.
    rules.killExpChunk = 10;
    rules.killExpValue = 30;
    rules.killExpDrop = 5;
    rules.deceaseCapPerStealth = 12;
    rules.deceaseKillPercent = 20;
    rules.deceaseBase = 90;
    w.SetGarrison(2, 50000, 50000);
    for (int tries = 0; tries < 40; ++tries) {
        // Move points are refilled before every try, so each of the up to 40 tries starts from the
        // same point.
        w.Controller(0).movePoints = 3;
        CArmy killed;
        if (w.Controller(0).Decease(&w.Province(2), 3, &killed))
            return;
    }
    ADD_FAILURE() << "no strike succeeded";
}

TEST_F(WritersAtTheirLimits, EachRuleStopsAtTheLimitAndTheGameLoads)
{
    struct Case {
        const char* what;
        std::function<void(SmallWorld&)> apply;
        std::function<void(SmallWorld&)> check;
    };
    const Case cases[] = {
        {"a purchase at the market with a full treasury",
         [](SmallWorld& w) {
             // Gold is five short of the limit and there is plenty of metal, so only the gold's
             // room can bound the exchange.
             w.SetTreasury(0, kMaxAmount - 5, 100000, 0);
             int32_t a = 0;
             int32_t b = 0;
             TradingRates(&w.Player(0), 1, 0, &a, &b);
             MarketExchange exchange;
             exchange.from = 1;
             exchange.to = 0;
             // The slider's highest position for 100000 metal and 5 gold of room at rates a and b.
             exchange.position = TradingSliderMax(100000, 5, a, b);
             ASSERT_GT(exchange.position, 0);
             ASSERT_TRUE(ApplyMarketExchange(&w.Player(0), w.Player(0).treasury, exchange));
             // As near the limit as the slider's steps reach, and no further.
             EXPECT_GT(w.Player(0).treasury[0], kMaxAmount - 5);
             // The metal given buys the room left and no more.
             EXPECT_GE(w.Player(0).treasury[1], 100000 - (5 * a + b - 1) / b);
             // After the treasury is reset, one step past the highest position must be refused.
             // The check then expects the gold still five short, which holds only if the refused
             // exchange changed nothing.
             ++exchange.position;
             w.SetTreasury(0, kMaxAmount - 5, 100000, 0);
             EXPECT_FALSE(ApplyMarketExchange(&w.Player(0), w.Player(0).treasury, exchange));
         },
         [](SmallWorld& w) { EXPECT_EQ(w.Player(0).treasury[0], kMaxAmount - 5); }},
        {"the computer's trade with a full treasury",
         [](SmallWorld& w) {
             // The computer player's turn is begun before it trades.
             w.BeginTurnOf(1);
             w.SetTreasury(1, kMaxAmount - 5, 100000, 0);
             TradeForShare(1, 100000, 200000, 0, 50);
             EXPECT_LT(w.Player(1).treasury[1], 100000) << "metal was given";
             // Only what buys the room left goes: five gold cost at most two steps.
             EXPECT_GE(w.Player(1).treasury[1], 100000 - 20) << "metal went for gold that had no room";
         },
         [](SmallWorld& w) { EXPECT_EQ(w.Player(1).treasury[0], kMaxAmount); }},
        {"a person's robbery of a victim robbed of the most",
         [](SmallWorld& w) {
             // The victim's stolen tally is already at its limit, so any successful robbery would
             // push it past the limit.
             w.Controller(1).stolenGold = kMaxAmount;
             w.SetTreasury(1, 100000, 0, 0);
             CPlayerController& robber = w.Controller(0);
             for (int tries = 0; tries < 40; ++tries) {
                 // The pending robbery is set up again before each try, because settling it
                 // consumes the setup.
                 robber.flags |= kRobberyPending;
                 robber.robberyTarget = &w.Player(1);
                 robber.robberyTries = 1;
                 robber.SettleRobbery();
                 if (w.Player(1).treasury[0] < 100000)
                     return;
             }
             ADD_FAILURE() << "no robbery succeeded";
         },
         [](SmallWorld& w) { EXPECT_EQ(w.Controller(1).stolenGold, kMaxAmount); }},
        {"a battle won and lost with every tally at the most",
         [](SmallWorld& w) {
             // Every tally of both sides is at the limit, so the winner's victories, the loser's
             // defeats and both sides' battles would all overflow.
             for (PlayerRecord* p : {&w.Player(0), &w.Player(1)}) {
                 p->stats.victories = kMaxAmount;
                 p->stats.defeats = kMaxAmount;
                 p->stats.battles = kMaxAmount;
             }
             w.BeginTurnOf(1);
             w.SetArmy(1, 500, 0);
             w.PlaceArmy(1, 2);
             w.SetGarrison(1, 1, 0);
             // The qualified name calls CPlayerController's AttackProvince itself, not any
             // override, with 500 units against a garrison of 1.
             w.Controller(1).CPlayerController::AttackProvince(&w.Province(1), 1, 0);
             ASSERT_EQ(w.Province(1).owner, &w.Player(1)) << "the battle was won";
         },
         [](SmallWorld& w) {
             EXPECT_EQ(w.Player(1).stats.victories, kMaxAmount);
             EXPECT_EQ(w.Player(0).stats.defeats, kMaxAmount);
         }},
        {"a retreat with the retreats at the most",
         [](SmallWorld& w) {
             w.Player(0).stats.retreats = kMaxAmount;
             w.SetArmy(0, 10, 0);
             w.PlaceArmy(0, 1);
             w.Controller(0).Retreat(&w.Province(1), &w.Player(0).army);
         },
         [](SmallWorld& w) { EXPECT_EQ(w.Player(0).stats.retreats, kMaxAmount); }},
        {"an attack on the same province the most times in a row",
         [](SmallWorld& w) {
             w.BeginTurnOf(1);
             w.SetArmy(1, 500, 0);
             w.PlaceArmy(1, 2);
             w.SetGarrison(1, 1, 0);
             // The last attacked province is set to the province about to be attacked, so this
             // attack counts as one more repeat on a counter already at 255.
             w.Controller(1).lastAttackedProvince = 1;
             w.Controller(1).attackRepeatCount = UINT8_MAX;
             w.Controller(1).CPlayerController::AttackProvince(&w.Province(1), 1, 0);
         },
         [](SmallWorld& w) { EXPECT_EQ(w.Controller(1).attackRepeatCount, UINT8_MAX); }},
        {"a defence won with the most experience to come",
         [](SmallWorld& w) {
             w.Controller(0).pendingExperience = kMaxAmount;
             // Each side's loss record is a copy of its own army.
             CArmy attackerLosses(w.Player(1).army);
             CArmy defenderLosses(w.Player(0).army);
             w.Controller(0).ReportBattleResult(1, &w.Player(1), &w.Province(1), &attackerLosses,
                                                &defenderLosses, 500);
         },
         [](SmallWorld& w) { EXPECT_EQ(w.Controller(0).pendingExperience, kMaxAmount); }},
        {"a strike on a large garrison by a hero of 1, 1 and 11",
         [](SmallWorld& w) {
             SetHero(w.Player(0).hero, 1, 1, 11);
             // Pins the search above: a changed curve in HeroSkillPointsFor shows up here rather
             // than as a strike failure.
             ASSERT_EQ(w.Player(0).hero.experience, 16003);
             StrikeTheLargeGarrison(w);
         },
         [](SmallWorld& w) { EXPECT_EQ(w.Player(0).hero.experience, 16003); }},
        {"a strike on a large garrison by a hero of 2, 2 and 20",
         [](SmallWorld& w) {
             SetHero(w.Player(0).hero, 2, 2, 20);
             StrikeTheLargeGarrison(w);
         },
         [](SmallWorld& w) {
             const HeroRecord& hero = w.Player(0).hero;
             // With a larger hero the exact experience is not pinned. The check only asks that the
             // skills and level stay within what the experience reaches.
             EXPECT_TRUE(HeroSkillsWithinReach(hero.battle, hero.builder, hero.stealth, hero.experience));
             EXPECT_TRUE(HeroLevelWithinReach(hero.level, hero.experience));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmallWorld& w = NewWorld();
        // The fresh world must round-trip before the case is applied, so a failure after the case
        // is caused by its rule alone.
        ASSERT_TRUE(SavesAndLoads()) << "before";
        c.apply(w);
        c.check(w);
        EXPECT_TRUE(SavesAndLoads());
    }
}

}  // namespace
