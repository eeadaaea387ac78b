// The human controller's flows answered by a scripted dialog responder.
#include <algorithm>
#include <functional>
#include <string>
#include <tuple>

#include "core/byte_stream.h"
#include "core/preferences.h"
#include "core/ui_mgr.h"
#include "game/battle_seam.h"
#include "game/random_event_report.h"
#include "game/random_events.h"
#include "game/report_list.h"
#include "players/human_controller.h"
#include "players/request_records.h"
#include "tests/game/model_fixture.h"

namespace {

class HumanControllerTest : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        // Player 0 (a person): 0 (capital, castle) - 1 - 2. Player 1: 3 (capital, castle) - 4.
        BuildWorld(2, {{0, {1}, true}, {0, {2}}, {0, {3}}, {1, {4}, true}, {1, {}}}, {0, 3});
        GiveTestControllers();
        Player(0).DeleteController();
        Player(0).human = 1;
        Player(0).controller = new CHumanController(&Player(0));
        SetArmy(0, 6, 0);
        SetGold(0, 1000, 100, 100);
        Human().movePoints = 3;
        Human().UpdateReach();
    }
    CHumanController& Human() { return *static_cast<CHumanController*>(Player(0).controller); }
    void Select(int province) { Game().selectedProvince = uint8_t(province); }
    // Attacks go ahead without the end-of-turn confirmation and the attack
    // question is confirmed.
    void ConfirmAttacks()
    {
        PrefMapOptions[6] = 0;
        responder.On(UiRequestKind::BattleAttack,
                     [](void* r) { static_cast<BattleQuestionArgs*>(r)->confirmed = 1; });
    }
    // The province passes to the owner (-1: neutral); an owned one is left
    // without defenders.
    void GiveUndefended(int province, int owner)
    {
        Province(province).SetOwner(owner < 0 ? nullptr : &Player(owner));
        if (owner >= 0)
            SetGarrison(province, 0, 0);
    }
    void AnswerMessages(uint32_t answer)
    {
        responder.On(UiRequestKind::Message,
                     [answer](void* r) { static_cast<MessageRequest*>(r)->result = answer; });
    }
    ScriptedResponder responder;
};

TEST_F(HumanControllerTest, EndingTheTurnAsksOnlyWithConfirmationsOn)
{
    const struct {
        uint8_t confirms;
        uint32_t answer;
        uint8_t hold;
        int asked;
    } cases[] = {{0, 0, 1, 0}, {1, MessageResultYes, 1, 1}, {1, 0, 0, 1}};
    for (const auto& c : cases) {
        responder.seen.clear();
        PrefMapOptions[6] = c.confirms;
        AnswerMessages(c.answer);
        Human().hold = 0;
        Human().OnCommand(MapMenuItem::EndTurn);
        EXPECT_EQ(Human().hold, c.hold);
        EXPECT_EQ(responder.Count(UiRequestKind::Message), c.asked);
    }
}

TEST_F(HumanControllerTest, DecliningTheConfirmationBeforeAnAttackLeavesTheArmy)
{
    PrefMapOptions[6] = 1;
    AnswerMessages(0);
    responder.On(UiRequestKind::BattleAttack,
                 [](void* r) { static_cast<BattleQuestionArgs*>(r)->confirmed = 1; });
    Player(0).armyLocation = 2;
    Human().UpdateReach();
    SetGarrison(3, 3, 0);
    Select(3);
    // Province 3 has a standing castle: the siege question comes first.
    responder.On(UiRequestKind::PrepareSiege,
                 [](void* r) { static_cast<SiegeRequestArgs*>(r)->confirmed = 1; });
    Human().OnMenuCommand(MapCommand::ArmyAction);
    EXPECT_EQ(responder.Count(UiRequestKind::PrepareSiege), 1);
    EXPECT_EQ(responder.Count(UiRequestKind::BattleAttack), 1);
    EXPECT_EQ(responder.Count(UiRequestKind::Message), 1);
    EXPECT_EQ(Player(0).armyLocation, 2);
    EXPECT_EQ(Human().flags & kAttackedThisTurn, 0);
    EXPECT_EQ(Gold(0), 1000);
}

TEST_F(HumanControllerTest, AWonAttackReportsAndEndsTheTurn)
{
    Player(0).armyLocation = 2;
    Human().UpdateReach();
    SetGarrison(3, 2, 0);
    Province(3).castleFlag = 0;
    Rules().battleBase = 30;
    responder.On(UiRequestKind::BattleAttack, [](void* r) {
        auto* q = static_cast<BattleQuestionArgs*>(r);
        EXPECT_EQ(q->defending, nullptr) << "the defenders were not scouted";
        EXPECT_EQ(q->mayRetreat, 1u) << "the attacker may call the attack off";
        q->confirmed = 1;
        q->quick = 1;
    });
    uint8_t automatic = 0;
    SigMapBattle.Connect([&](MapBattleRecord* record, uint8_t a) {
        automatic = a;
        BattleResult = kBattleEnded;
        record->defender->army.Item(0)->count = 0;
    });
    Select(3);
    Human().OnMenuCommand(MapCommand::ArmyAction);
    EXPECT_EQ(automatic, 1);
    EXPECT_EQ(responder.Count(UiRequestKind::BattleResults), 1);
    EXPECT_EQ(Player(1).controller, nullptr) << "the capital fell";
    EXPECT_EQ(Human().hold, 1);
    EXPECT_EQ(Human().movePoints, 0);
    EXPECT_EQ(Player(0).hero.experience, 30);
}

// The results window after the person's defence shows what each side lost
// the same way: his own losses as his, the attacker's as the enemy's.
TEST_F(HumanControllerTest, TheResultsOfADefenceShowWhatEachSideLost)
{
    SetGarrison(3, 3, 0);
    CArmy attackerLosses(Player(0).army);        // six Swords: strength 12
    CArmy defenderLosses(Province(3).garrison);  // three: strength 6
    ASSERT_NE(attackerLosses.Strength(), defenderLosses.Strength());
    std::vector<BattleResultArgs> shown;
    responder.On(UiRequestKind::BattleResults,
                 [&](void* r) { shown.push_back(*static_cast<BattleResultArgs*>(r)); });
    Human().ReportBattleResult(1, &Player(1), &Province(0), &attackerLosses, &defenderLosses, 20);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].won, 1u);
    EXPECT_EQ(shown[0].ownLosses.Strength(), defenderLosses.Strength());
    EXPECT_EQ(shown[0].enemyLosses.Strength(), attackerLosses.Strength());
    EXPECT_EQ(shown[0].own, &Player(0));
    EXPECT_EQ(shown[0].enemy, &Player(1));
    EXPECT_EQ(shown[0].experience, 20);
}

// The results window after the person's attack shows what each side lost,
// whose side each list is, and the experience only when the attack was won.
TEST_F(HumanControllerTest, TheResultsOfAnAttackShowWhatEachSideLost)
{
    const struct {
        const char* name;
        int32_t attackersLeft, defendersLeft;  // of 6 and 3 Swords
        uint32_t won;
    } cases[] = {
        {"won", 4, 0, 1},
        {"lost", 0, 2, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        SCOPED_TRACE(c.name);
        ScriptedResponder answers;
        PrefMapOptions[6] = 0;
        answers.On(UiRequestKind::BattleAttack,
                   [](void* r) { static_cast<BattleQuestionArgs*>(r)->confirmed = 1; });
        Province(3).castleFlag = 0;
        Rules().battleBase = 30;
        SetGarrison(3, 3, 0);
        Player(0).armyLocation = 2;
        Human().UpdateReach();
        SigMapBattle.Connect([&c](MapBattleRecord* record, uint8_t) {
            BattleResult = kBattleEnded;
            record->attacker->army.Item(0)->count = c.attackersLeft;
            record->defender->army.Item(0)->count = c.defendersLeft;
        });
        std::vector<BattleResultArgs> shown;
        answers.On(UiRequestKind::BattleResults,
                   [&](void* r) { shown.push_back(*static_cast<BattleResultArgs*>(r)); });
        const int32_t experienceBefore = Player(0).hero.experience;
        Select(3);
        Human().OnMenuCommand(MapCommand::ArmyAction);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].won, c.won);
        EXPECT_EQ(shown[0].ownLosses.Strength(), (6 - c.attackersLeft) * 2);  // a Sword's strength is 2
        EXPECT_EQ(shown[0].enemyLosses.Strength(), (3 - c.defendersLeft) * 2);
        EXPECT_EQ(shown[0].own, &Player(0));
        EXPECT_EQ(shown[0].enemy, &Player(1));
        EXPECT_EQ(shown[0].experience, c.won ? Player(0).hero.experience - experienceBefore : 0);
        EXPECT_EQ(shown[0].experience > 0, c.won == 1);
        TearDown();
    }
    SetUp();
}

TEST_F(HumanControllerTest, CastleWorksPriceAndRefund)
{
    GameRules& rules = Rules();
    rules.castleCost = Bundle(200);
    rules.marketCost = Bundle(80);
    rules.worksExperience = 10;
    Player(0).hero.builder = 6;  // 80 % of every price
    Select(0);
    responder.On(UiRequestKind::DemolishCastle, [](void* r) {
        auto* w = static_cast<CastleWorkRequestArgs*>(r);
        EXPECT_EQ(w->price.Get(FourCC("gold")), 40);  // 200 x 80 % x 50 % x 50 %
        w->confirmed = 0;
    });
    Province(0).castle.percent = 50;
    Human().RunProvinceCommand(4);
    EXPECT_EQ(Province(0).castleFlag, 1);

    CastleWorkRequestArgs seen;
    responder.On(UiRequestKind::AddBuilding, [&](void* r) {
        auto* w = static_cast<CastleWorkRequestArgs*>(r);
        seen.price = w->price;
        seen.affordable = w->affordable;
        seen.remaining = w->remaining;
        w->confirmed = 1;
    });
    Human().RunProvinceCommand(64);
    EXPECT_EQ(seen.price.Get(FourCC("gold")), 64);
    EXPECT_EQ(seen.remaining.Get(FourCC("gold")), 936);
    EXPECT_EQ(Gold(0), 936);
    EXPECT_EQ(Province(0).castle.work, uint32_t(kWorkMarket));
    // Built already, or a guild at its last level: nothing is asked.
    Province(0).castle.buildings = kBuildingMarket;
    Province(0).castle.guildLevel = 4;
    const int asked = responder.Count(UiRequestKind::AddBuilding);
    Human().RunProvinceCommand(64);
    Human().RunProvinceCommand(512);
    EXPECT_EQ(responder.Count(UiRequestKind::AddBuilding), asked);
    // Not affordable: shown, never paid.
    SetGold(0, 10);
    Province(0).castle.buildings = 0;
    Human().RunProvinceCommand(64);
    EXPECT_EQ(seen.affordable, 0);
    EXPECT_EQ(Gold(0), 10);
}

// Every castle work the castle window orders, once confirmed, is paid at
// its own price and set under way as that work.
TEST_F(HumanControllerTest, EachConfirmedCastleWorkIsPaidAndSetUnderWay)
{
    GameRules& rules = Rules();
    const struct {
        uint32_t command;
        CResourceBundle* cost;
        UiRequestKind request;
    } works[] = {
        {8, &rules.moatCost, UiRequestKind::DigMoat},
        {16, &rules.catapultCost, UiRequestKind::AddCatapult},
        {32, &rules.wallsCost, UiRequestKind::AddWalls},
        {64, &rules.marketCost, UiRequestKind::AddBuilding},
        {128, &rules.bankCost, UiRequestKind::AddBuilding},
        {256, &rules.tavernCost, UiRequestKind::AddBuilding},
        {512, &rules.guildCost[0], UiRequestKind::AddBuilding},
        {1024, &rules.metalMineCost, UiRequestKind::AddBuilding},
        {2048, &rules.stoneMineCost, UiRequestKind::AddBuilding},
    };
    Player(0).hero.builder = 6;  // 80 % of every price
    int32_t price = 10;
    for (const auto& w : works) {
        *w.cost = Bundle(price);
        price += 10;
        responder.On(w.request, [](void* r) { static_cast<CastleWorkRequestArgs*>(r)->confirmed = 1; });
    }
    Select(0);
    price = 10;
    for (const auto& w : works) {
        SCOPED_TRACE(w.command);
        SetGold(0, 1000, 100, 100);
        Province(0).castle.work = kWorkNone;
        Province(0).castle.buildings = 0;
        Province(0).castle.guildLevel = 0;
        Human().RunProvinceCommand(w.command);
        EXPECT_EQ(Province(0).castle.work, w.command);
        EXPECT_EQ(Gold(0), 1000 - price * 80 / 100);
        price += 10;
    }
}

TEST_F(HumanControllerTest, AFailedScoutMayBeRepeated)
{
    Rules().scoutCost = Bundle(10);
    Rules().scoutBase = 50;
    Select(3);
    Player(0).armyLocation = 2;
    responder.On(UiRequestKind::Scout, [](void* r) { static_cast<ScoutRequestArgs*>(r)->confirmed = 1; });
    int failures = 0;
    responder.On(UiRequestKind::ScoutFailure, [&](void*) {
        ++failures;
        SeedForRolls({true}, 50);  // the next attempt succeeds
    });
    SeedForRolls({false}, 50);
    Human().OnMenuCommand(MapCommand::Operation);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(responder.Count(UiRequestKind::Scout), 2);
    EXPECT_EQ(responder.Count(UiRequestKind::ScoutSuccess), 1);
    EXPECT_TRUE(Human().IsScouted(&Province(3)));
}

TEST_F(HumanControllerTest, WhatAWindowHandsBackIsClamped)
{
    // Transfer: +50 swords against a garrison of 3 moves 3.
    SetGarrison(0, 3, 0);
    responder.On(UiRequestKind::Transfer, [](void* r) {
        auto* t = static_cast<TransferRequestArgs*>(r);
        t->deltas[0] = 50;
        t->confirmed = 1;
    });
    Select(0);
    Human().OnMenuCommand(MapCommand::ArmyAction);
    EXPECT_EQ(Player(0).army.Item(0)->count, 9);
    EXPECT_EQ(Province(0).garrison.Item(0)->count, 0);
    // Skills: more points than pending are refused.
    responder.On(UiRequestKind::Skills, [](void* r) {
        auto* s = static_cast<SkillsRequestArgs*>(r);
        s->skills[0] = uint8_t(s->skills[0] + 5);
        s->confirmed = 1;
    });
    Player(0).hero.experience.StreamedValue() = 600;  // two level-ups pending at skills 2, 2, 2
    Human().OnCommand(MapMenuItem::Skills);
    EXPECT_EQ(Player(0).hero.battle, 2);
    responder.On(UiRequestKind::Skills, [](void* r) {
        auto* s = static_cast<SkillsRequestArgs*>(r);
        EXPECT_EQ(s->pendingLevelUps, 2);
        EXPECT_EQ(s->nextLevelAt, 1000u);
        s->skills[0] = uint8_t(s->skills[0] + 1);
        s->skills[2] = uint8_t(s->skills[2] + 1);
        s->confirmed = 1;
    });
    Human().OnCommand(MapMenuItem::Skills);
    EXPECT_EQ(Player(0).hero.battle, 3);
    EXPECT_EQ(Player(0).hero.stealth, 3);
}

// The market's result is taken when it is what its exchanges leave at each
// pair's rate, whether it brings more units than it takes or fewer, and
// refused otherwise. The person earns 80 gold, 10 metal and 10 stone: 10
// metal buy 24 gold (counted by the metal given), 10 metal buy 3 stone
// (counted by the stone got), and gold buys no metal.
TEST_F(HumanControllerTest, TheMarketsResultIsHeldToEachPairsRate)
{
    const int16_t gold = 0, metal = 1, stone = 2;
    const struct {
        const char* what;
        std::vector<MarketExchange> exchanges;
        CResourceBundle handedBack;
        CResourceBundle after;
    } cases[] = {
        {"no exchange", {}, Bundle(1000, 100, 100), Bundle(1000, 100, 100)},
        {"metal for gold: more units got than given",
         {{metal, gold, 10}},
         Bundle(1024, 90, 100),
         Bundle(1024, 90, 100)},
        {"metal for stone: fewer units got than given",
         {{metal, stone, 3}},
         Bundle(1000, 90, 103),
         Bundle(1000, 90, 103)},
        {"the one, then the other",
         {{metal, gold, 10}, {metal, stone, 3}},
         Bundle(1024, 80, 103),
         Bundle(1024, 80, 103)},
        {"all the metal in one exchange", {{metal, gold, 100}}, Bundle(1240, 0, 100), Bundle(1240, 0, 100)},
        {"one gold more than the exchange brings",
         {{metal, gold, 10}},
         Bundle(1025, 90, 100),
         Bundle(1000, 100, 100)},
        {"a treasury that grew with no exchange", {}, Bundle(5000, 100, 100), Bundle(1000, 100, 100)},
        {"more metal given than there is",
         {{metal, gold, 101}},
         Bundle(1243, -1, 100),
         Bundle(1000, 100, 100)},
        {"more than what the first exchange left",
         {{metal, gold, 60}, {metal, gold, 60}},
         Bundle(1288, -20, 100),
         Bundle(1000, 100, 100)},
        {"gold for metal, which buys nothing",
         {{gold, metal, 1}},
         Bundle(999, 101, 100),
         Bundle(1000, 100, 100)},
        {"a kind given for itself", {{metal, metal, 5}}, Bundle(1000, 88, 100), Bundle(1000, 100, 100)},
        {"a kind the treasury does not hold", {{3, gold, 1}}, Bundle(1003, 100, 100), Bundle(1000, 100, 100)},
    };
    Province(0).income = Bundle(80, 10, 10);
    Province(1).income = Bundle(0);
    Province(2).income = Bundle(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetGold(0, 1000, 100, 100);
        responder.On(UiRequestKind::Trading, [&](void* r) {
            auto* t = static_cast<TradingRequestArgs*>(r);
            // The market gets the player's resources and the player whose
            // income sets its rates.
            EXPECT_EQ(t->player, &Player(0));
            EXPECT_TRUE(t->treasury.Equals(Player(0).treasury));
            t->treasury = c.handedBack;
            t->exchanges = c.exchanges;
            t->confirmed = 1;
        });
        Human().OnCommand(MapMenuItem::Market);
        EXPECT_TRUE(Player(0).treasury.Equals(c.after))
            << Gold(0) << " " << Player(0).treasury.Get(FourCC("metl")) << " "
            << Player(0).treasury.Get(FourCC("ston"));
    }
    // Cancelled, a legal result is not taken.
    responder.On(UiRequestKind::Trading, [](void* r) {
        auto* t = static_cast<TradingRequestArgs*>(r);
        t->treasury = Bundle(1024, 90, 100);
        t->exchanges = {{1, 0, 10}};
        t->confirmed = 0;
    });
    Human().OnCommand(MapMenuItem::Market);
    EXPECT_TRUE(Player(0).treasury.Equals(Bundle(1000, 100, 100)));
}

// An owned province without defenders whose standing castle was scouted this
// turn is taken at once: the siege price is paid as far as the treasury goes
// and the attack counts for the turn.
TEST_F(HumanControllerTest, AScoutedEmptyCastleIsTakenForWhatTheTreasuryHolds)
{
    const struct {
        const char* what;
        CResourceBundle siege;
        CResourceBundle after;
    } cases[] = {
        {"the price is there", Bundle(300, 40), Bundle(700, 60, 100)},
        {"short of gold and metal", Bundle(5000, 150, 20), Bundle(0, 0, 80)},
    };
    PrefMapOptions[6] = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        responder.seen.clear();
        std::vector<std::pair<CStr, CStr>> told;
        responder.On(UiRequestKind::Message, [&](void* r) {
            auto* m = static_cast<MessageRequest*>(r);
            told.emplace_back(m->title, m->text);
        });
        Province(2).SetOwner(&Player(1));
        Province(2).castleFlag = 1;
        Province(2).castle.percent = 100;
        Province(2).castle.work = kWorkNone;
        SetGarrison(2, 0, 0);
        Player(1).armyLocation = 3;
        Rules().siegeCost = c.siege;
        SetGold(0, 1000, 100, 100);
        Player(0).armyLocation = 1;
        Human().flags &= ~kAttackedThisTurn;
        Human().hold = 0;
        Human().movePoints = 3;
        Human().scoutedProvinces = {2};
        Human().UpdateReach();
        Select(2);
        Human().OnMenuCommand(MapCommand::ArmyAction);
        EXPECT_EQ(responder.Count(UiRequestKind::PrepareSiege), 0);
        EXPECT_EQ(responder.Count(UiRequestKind::BattleAttack), 0);
        EXPECT_EQ(Province(2).owner, &Player(0));
        EXPECT_EQ(Player(0).armyLocation, 2);
        EXPECT_TRUE(Player(0).treasury.Equals(c.after))
            << Gold(0) << " " << Player(0).treasury.Get(FourCC("metl")) << " "
            << Player(0).treasury.Get(FourCC("ston"));
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].first, CStr("Attack"));
        EXPECT_EQ(told[0].second, CStr("AtkProvEmpty"));
        EXPECT_NE(Human().flags & kAttackedThisTurn, 0);
        EXPECT_EQ(Human().hold, 1);
        EXPECT_EQ(Human().movePoints, 0);
    }
}

// An army beside its garrison, both full, is counted whole wherever the two
// are shown or struck together: the battle question's defenders, the scout's
// report and the defence an assassination takes its share of (30 %).
TEST_F(HumanControllerTest, AFullArmyBesideAFullGarrisonCountsAsTheirSum)
{
    constexpr int32_t L = kMaxSquadUnits;
    const auto swords = [](const CArmy& army) { return army.Item(0)->count; };
    PrefMapOptions[6] = 0;
    GameRules& rules = Rules();
    rules.scoutBase = 1000;
    rules.deceaseBase = 1000;
    rules.deceaseKillPercent = 30;
    rules.deceaseCapPerStealth = kMaxAmount;
    responder.On(UiRequestKind::Scout, [](void* r) { static_cast<ScoutRequestArgs*>(r)->confirmed = 1; });
    responder.On(UiRequestKind::Decease, [](void* r) {
        auto* q = static_cast<DeceaseRequestArgs*>(r);
        q->raiders = 1;
        q->confirmed = 1;
    });
    int32_t shown = -1;
    responder.On(UiRequestKind::BattleAttack, [&](void* r) {
        const auto* q = static_cast<BattleQuestionArgs*>(r);
        shown = q->defending ? swords(*q->defending) : -1;
    });
    responder.On(UiRequestKind::ScoutSuccess,
                 [&](void* r) { shown = swords(static_cast<ScoutResultArgs*>(r)->garrison); });
    responder.On(UiRequestKind::DeceaseSuccess,
                 [&](void* r) { shown = swords(static_cast<DeceaseResultArgs*>(r)->killed); });
    const struct {
        const char* where;
        MapCommand command;
        bool scouted;
        int32_t counted;
    } places[] = {
        {"the battle question", MapCommand::ArmyAction, true, 2 * L},
        {"the scout's report", MapCommand::Operation, false, 2 * L},
        {"the assassination's defence", MapCommand::Operation, true, 2 * L * 30 / 100},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.where);
        // Player 1's army stands in its capital 3, here without a castle, next
        // to player 0's army in 2.
        Province(3).castleFlag = 0;
        SetArmy(1, L, 0);
        SetGarrison(3, L, 0);
        Player(1).armyLocation = 3;
        Player(0).armyLocation = 2;
        SetGold(0, 1000, 100, 100);
        Human().hold = 0;
        Human().movePoints = 3;
        Human().scoutedProvinces = place.scouted ? std::vector<uint8_t>{3} : std::vector<uint8_t>{};
        Human().UpdateReach();
        shown = -1;
        SeedForRolls({true}, 90);
        Select(3);
        Human().OnMenuCommand(place.command);
        EXPECT_EQ(shown, place.counted);
    }
}

// The top bar shows the treasury it is last told of: after a siege paid for
// a castle taken by battle or found empty (a capital too), it is told of
// the treasury as the payment left it, before any window that follows.
TEST_F(HumanControllerTest, TheTreasuryShownAfterASiegeIsWhatThePaymentLeft)
{
    PrefMapOptions[6] = 0;
    std::vector<CResourceBundle> shown;
    SigPlayerResources.Connect([&](const CResourceBundle* treasury) { shown.push_back(*treasury); });
    for (const bool defended : {true, false}) {
        SCOPED_TRACE(defended ? "taken by battle" : "found empty");
        shown.clear();
        std::vector<CResourceBundle> shownAtTheNotice;
        responder.On(UiRequestKind::PrepareSiege,
                     [](void* r) { static_cast<SiegeRequestArgs*>(r)->confirmed = 1; });
        responder.On(UiRequestKind::BattleAttack, [](void* r) {
            auto* q = static_cast<BattleQuestionArgs*>(r);
            q->confirmed = 1;
            q->quick = 1;
        });
        const auto lastShown = [&] { return shown.empty() ? CResourceBundle() : shown.back(); };
        responder.On(UiRequestKind::BattleResults, [&](void*) { shownAtTheNotice.push_back(lastShown()); });
        responder.On(UiRequestKind::Message, [&](void*) { shownAtTheNotice.push_back(lastShown()); });
        SigMapBattle.Connect([](MapBattleRecord* record, uint8_t) {
            BattleResult = kBattleEnded;
            record->defender->army.Item(0)->count = 0;
        });
        Province(3).castleFlag = 1;
        Province(3).castle.percent = 100;
        Province(3).castle.work = kWorkNone;
        SetGarrison(3, defended ? 2 : 0, 0);
        Player(1).armyLocation = 4;
        Rules().siegeCost = Bundle(60, 20);
        SetGold(0, 531, 74, 100);
        Player(0).armyLocation = 2;
        Human().flags &= ~kAttackedThisTurn;
        Human().hold = 0;
        Human().movePoints = 3;
        Human().scoutedProvinces = {3};
        Human().UpdateReach();
        Select(3);
        Human().OnMenuCommand(MapCommand::ArmyAction);
        ASSERT_EQ(Province(3).owner, &Player(0));
        ASSERT_TRUE(Player(0).treasury.Equals(Bundle(471, 54, 100)));
        ASSERT_FALSE(shown.empty());
        EXPECT_TRUE(shown.back().Equals(Player(0).treasury));
        ASSERT_FALSE(shownAtTheNotice.empty());
        for (const CResourceBundle& atNotice : shownAtTheNotice)
            EXPECT_TRUE(atNotice.Equals(Player(0).treasury)) << atNotice.Get(FourCC("gold"));
        // The fallen lord's lands are given back for the next case.
        for (int p : {3, 4})
            Province(p).SetOwner(&Player(1));
        Player(1).capital = 3;
    }
    SigPlayerResources.Disconnect();
}

// Locale texts unlike their keys, holding the formats the messages fill in.
class TestLocale {
public:
    explicit TestLocale(std::initializer_list<const char*> lines)
    {
        std::vector<CStr> texts;
        for (const char* line : lines)
            texts.emplace_back(line);
        CUIMgr::Locale().Build(std::move(texts));
    }
    ~TestLocale() { CUIMgr::Locale().Clear(); }
};

// The battle reports' texts as the game ships them, so that a report that
// leaves out the province or its taker reads differently.
const std::initializer_list<const char*> kBattleReportTexts = {
    "OurProvEmptyT=Province lost", "OurProvEmpty=%s had no defenders and fell to %s.",
    "RepBattleWin=Victory at %s", "RepBattleLost=Loss at %s", "RepBtlWinNoDefender=%s taken without a fight"};

// Every notice of the person's turn and commands: when it comes, its title,
// its body with the values formatted into it, and its sound.
TEST_F(HumanControllerTest, EachNoticeSaysItsOwnWordsWithItsValues)
{
    const TestLocale locale(
        {"TheftMsgT=Theft", "TheftMsg=Thieves took %ld gold", "DeceasedMsgT=Assassins",
         "RepDeceased=Struck at %s", "EmptyCampT=Empty camp", "EmptyCampM=No army",
         "EmptyCampGarrisonM=Soldiers wait in %s", "BuildCompT=Works done", "CaslBuildComp=Castle at %s",
         "CaslComplComp=Completed at %s", "CaslBuildCompMark=Market at %s", "CaslBuildCompBank=Bank at %s",
         "CaslBuildCompMetlMine=Metal mine at %s", "CaslBuildCompStonMine=Stone mine at %s",
         "CantTransferT=Transfer", "CantTransfer=Nothing to transfer"});
    const std::string bad = "/Sounds/msg_bad", info = "/Sounds/msg_info";
    const std::string name1 = Province(1).name.Chars();
    struct Told {
        std::string title, text, sound;
    };
    std::vector<Told> told;
    responder.On(UiRequestKind::Message, [&](void* r) {
        auto* m = static_cast<MessageRequest*>(r);
        told.push_back({m->title.Chars(), m->text.Chars(), m->soundPath.Chars()});
    });
    SigPumpUi.Connect([this] { Human().SetHold(); });
    // No level gained by a castle built: its notice comes alone.
    Rules().castleExperience = 0;
    CArmy killed(Player(0).army);
    killed.Item(0)->count = 3;
    const struct {
        const char* what;
        std::function<void()> act;
        std::vector<Told> expected;
    } cases[] = {
        {"nothing happened", [&] { Human().PlayTurn(); }, {}},
        {"gold stolen",
         [&] {
             Human().stolenGold = 35;
             Human().PlayTurn();
             EXPECT_EQ(Human().stolenGold, 0);
         },
         {{"Theft", "Thieves took 35 gold", bad}}},
        {"assassins struck; a report without units says nothing",
         [&] {
             Human().Reports().AddPlain(kReportDeceased, CStr("quiet"));
             Human().Reports().AddDeceasedReport(Province(1), killed);
             Human().PlayTurn();
         },
         {{"Assassins", "Struck at " + name1 + std::string(ArmyLine(killed, '-').Chars()), bad}}},
        {"no army in the field",
         [&] {
             SetArmy(0, 0, 0);
             SetGarrison(0, 0, 0);
             Player(0).armyLocation = 0;
             Human().PlayTurn();
         },
         {{"Empty camp", "No army", info}}},
        // A flight leaves what was saved in the garrison where the hero
        // stands: the notice names it, one transfer away.
        {"no army in the field, soldiers in the garrison where the hero stands",
         [&] {
             SetArmy(0, 0, 0);
             SetGarrison(0, 3, 0);
             Player(0).armyLocation = 0;
             Human().PlayTurn();
         },
         {{"Empty camp", "Soldiers wait in " + std::string(Province(0).name.Chars()), info}}},
        {"no army in the field, soldiers in a garrison elsewhere",
         [&] {
             SetArmy(0, 0, 0);
             SetGarrison(0, 3, 0);
             SetGarrison(1, 0, 0);
             Player(0).armyLocation = 1;
             Human().PlayTurn();
         },
         {{"Empty camp", "No army", info}}},
        {"no army in the field, soldiers where the province keeps no garrison",
         [&] {
             SetArmy(0, 0, 0);
             SetGarrison(1, 3, 0);
             Province(1).garrisonFlag = 0;
             Player(0).armyLocation = 1;
             Human().PlayTurn();
         },
         {{"Empty camp", "No army", info}}},
        {"castle built",
         [&] { Human().OnCastleBuilt(&Province(1)); },
         {{"Works done", "Castle at " + name1, info}}},
        {"castle completed",
         [&] { Human().OnCastleCompleted(&Province(1)); },
         {{"Works done", "Completed at " + name1, info}}},
        {"market built",
         [&] { Human().OnMarketBuilt(&Province(1)); },
         {{"Works done", "Market at " + name1, info}}},
        {"bank built",
         [&] { Human().OnBankBuilt(&Province(1)); },
         {{"Works done", "Bank at " + name1, info}}},
        {"metal mine built",
         [&] { Human().OnMetalMineBuilt(&Province(1)); },
         {{"Works done", "Metal mine at " + name1, info}}},
        {"stone mine built",
         [&] { Human().OnStoneMineBuilt(&Province(1)); },
         {{"Works done", "Stone mine at " + name1, info}}},
        {"a transfer with nothing on either side",
         [&] {
             SetArmy(0, 0, 0);
             SetGarrison(1, 0, 0);
             Player(0).armyLocation = 1;
             Select(1);
             Human().OnMenuCommand(MapCommand::ArmyAction);
         },
         {{"Transfer", "Nothing to transfer", info}}},
        {"a transfer where the province keeps no garrison",
         [&] {
             SetGarrison(1, 2, 0);
             Province(1).garrisonFlag = 0;
             Player(0).armyLocation = 1;
             Select(1);
             Human().OnMenuCommand(MapCommand::ArmyAction);
         },
         {{"Transfer", "Nothing to transfer", info}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        Human().Reports().Clear();
        SetArmy(0, 6, 0);
        Province(1).garrisonFlag = 1;
        c.act();
        ASSERT_EQ(told.size(), c.expected.size());
        for (size_t i = 0; i < told.size(); ++i) {
            EXPECT_EQ(told[i].title, c.expected[i].title);
            EXPECT_EQ(told[i].text, c.expected[i].text);
            EXPECT_EQ(told[i].sound, c.expected[i].sound);
        }
    }
}

// A revolt's window is told whether the province is still the person's:
// held by its soldiers, or lost with the soldiers driven out or with nobody
// there to drive out.
TEST_F(HumanControllerTest, ARevoltTellsWhetherTheSoldiersHeldTheProvince)
{
    const struct {
        const char* what;
        int swords;  // the garrison before the revolt
        bool lost;
        uint8_t heldOff;
        int32_t drivenOut;  // the strength of the units listed
    } cases[] = {{"held", 5, false, 1, 0},
                 {"lost, soldiers driven out", 5, true, 0, 10},
                 {"lost, nobody there", 0, true, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Province(1).SetOwner(&Player(0));
        SetGarrison(1, c.swords, 0);
        // The report as the turn's event step leaves it.
        RandomEventReport report;
        report.kind = kEventRevolt;
        report.province = &Province(1);
        if (c.lost) {
            report.units.CopyFrom(Province(1).garrison);
            Province(1).SetOwner(nullptr);
        }
        int shown = 0;
        responder.On(UiRequestKind::RandomEvent, [&](void* r) {
            auto* record = static_cast<RandomEventRequest*>(r);
            ++shown;
            EXPECT_EQ(record->kind, uint32_t(kEventRevolt));
            EXPECT_EQ(record->heldOff, c.heldOff);
            EXPECT_EQ(record->units.Strength(), c.drivenOut);
        });
        Human().ReportRandomEvent(&report);
        EXPECT_EQ(shown, 1);
    }
}

// Lost taxes are one province's: the report line names it and gives what
// the treasury lost, and the window shows the same amounts.
TEST_F(HumanControllerTest, LostTaxesAreToldWithTheirProvinceAndAmount)
{
    RandomEventReport report;
    report.kind = kEventLostTaxes;
    report.province = &Province(1);
    report.amounts = Bundle(12, 3, 0);
    CResourceBundle shown;
    CStr shownProvince;
    responder.On(UiRequestKind::RandomEvent, [&](void* r) {
        auto* record = static_cast<RandomEventRequest*>(r);
        shown = record->amounts;
        shownProvince = record->provinceName;
    });
    Human().ReportRandomEvent(&report);
    ASSERT_EQ(Human().Reports().Count(), 1);
    const ReportEntry& entry = Human().Reports().Entry(0);
    EXPECT_EQ(entry.kind, 10u + kEventLostTaxes);
    EXPECT_EQ(entry.title, LocaleFormat("RepRndEvt4", Province(1).name));
    for (const auto& [kind, amount] : {std::pair{0, 12}, std::pair{1, 3}}) {
        const std::string icon =
            std::string("{ico src=") + ResourceKindName(kind).Chars() + "s} " + std::to_string(amount) + " ";
        EXPECT_NE(std::string(entry.body.Chars()).find(icon), std::string::npos)
            << icon << " in " << entry.body.Chars();
    }
    EXPECT_TRUE(shown.Equals(Bundle(12, 3, 0)));
    EXPECT_EQ(shownProvince, Province(1).name);
}

TEST_F(HumanControllerTest, TwoLevelsAtOnceShowOneMessageAndOneSkillsDialog)
{
    std::vector<CStr> bodies;
    responder.On(UiRequestKind::Message,
                 [&](void* r) { bodies.push_back(static_cast<MessageRequest*>(r)->text); });
    Player(0).hero.experience.StreamedValue() = 0;
    Player(0).hero.level = 1;
    Player(0).hero.AddExperience(600);
    EXPECT_EQ(Player(0).hero.level, 3);
    EXPECT_EQ(bodies.size(), 1u);
    EXPECT_EQ(responder.Count(UiRequestKind::Skills), 1);
}

// Attacked where it has no defenders, the person is asked nothing: a
// message says the province fell, and to whom, and the turn report keeps the
// same words under a lost battle.
TEST_F(HumanControllerTest, AnEmptyProvinceUnderAttackAsksNothing)
{
    const TestLocale locale(kBattleReportTexts);
    CStr told;
    responder.On(UiRequestKind::Message, [&](void* r) { told = static_cast<MessageRequest*>(r)->text; });
    World().currentPlayer = 1;
    uint8_t flee = 0, automatic = 0;
    CArmy attackers(Player(1).army);
    Human().OnProvinceAttacked(&attackers, &Province(2), &flee, &automatic);
    EXPECT_EQ(responder.Count(UiRequestKind::BattleDefend), 0);
    EXPECT_EQ(responder.Count(UiRequestKind::Message), 1);
    const std::string fell = "Prov2 had no defenders and fell to Brenn.";
    EXPECT_STREQ(told.Chars(), fell.c_str());
    ASSERT_EQ(Human().Reports().Count(), 1);
    EXPECT_EQ(Human().Reports().Entry(0).kind, kReportBattle);
    EXPECT_STREQ(Human().Reports().Entry(0).title.Chars(), "Loss at Prov2");
    EXPECT_STREQ(Human().Reports().Entry(0).body.Chars(), fell.c_str());
}

// A province taken where nobody defends it: neutral land gives no report; an
// owned province gives its taker the kind 9 entry "RepBtlWinNoDefender" with
// its name, and a person who owned it a lost battle that names the taker, in
// the same words whether a computer took it (a game of one person) or
// another person at the same device (a hot seat).
TEST_F(HumanControllerTest, AProvinceTakenWithoutDefendersIsReportedOnlyWhenItHadAnOwner)
{
    const struct {
        const char* what;
        int owner;  // -1: neutral land
        int taker;
        bool ownerIsAPerson;
        int takerEntries;
        int ownerEntries;
    } cases[] = {
        {"a person takes neutral land", -1, 0, false, 0, 0},
        {"a person takes a computer's empty province", 1, 0, false, 1, 0},
        {"a person takes another person's empty province", 1, 0, true, 1, 1},
        {"a computer takes the person's empty province", 0, 1, true, 0, 1},
    };
    const TestLocale locale(kBattleReportTexts);
    ConfirmAttacks();
    for (const auto& c : cases) {
        GiveUndefended(2, c.owner);
        Human().flags &= ~kAttackedThisTurn;
        Test(1).flags &= ~kAttackedThisTurn;
        Player(1).human = c.ownerIsAPerson && c.owner == 1 ? 1 : 0;
        Human().Reports().Clear();
        Test(1).Reports().Clear();
        Player(0).armyLocation = c.taker == 0 ? 1 : 0;
        SetArmy(1, 5, 0);
        Player(1).armyLocation = 3;
        // The taker is the lord whose turn it is.
        World().currentPlayer = uint8_t(c.taker);
        if (c.taker == 0) {
            Human().movePoints = 3;
            Human().UpdateReach();
            Select(2);
            Human().OnMenuCommand(MapCommand::ArmyAction);
        } else {
            Test(1).movePoints = 3;
            Test(1).UpdateReach();
            Test(1).AttackProvince(&Province(2), 0, 0);
        }
        ASSERT_EQ(Province(2).owner, &Player(c.taker)) << c.what;
        CReportList& taker = Player(c.taker).controller->Reports();
        ASSERT_EQ(taker.Count(), c.takerEntries) << c.what;
        if (c.takerEntries > 0) {
            EXPECT_EQ(taker.Entry(0).kind, kReportBattle) << c.what;
            EXPECT_STREQ(taker.Entry(0).title.Chars(), "Prov2 taken without a fight") << c.what;
        }
        if (c.owner < 0)
            continue;
        CReportList& owner = Player(c.owner).controller->Reports();
        ASSERT_EQ(owner.Count(), c.ownerEntries) << c.what;
        if (c.ownerEntries > 0) {
            EXPECT_EQ(owner.Entry(0).kind, kReportBattle) << c.what;
            EXPECT_STREQ(owner.Entry(0).title.Chars(), "Loss at Prov2") << c.what;
            const std::string fell =
                std::string("Prov2 had no defenders and fell to ") + Player(c.taker).name.Chars() + ".";
            EXPECT_STREQ(owner.Entry(0).body.Chars(), fell.c_str()) << c.what;
        }
    }
}

// Land taken without a battle: neutral land is a capture and books no
// battle; a province of another player whose defenders are all away is a
// won battle for the taker and a lost one for its owner, and earns the
// experience of an empty capture, not that of a capture.
TEST_F(HumanControllerTest, AProvinceTakenWithoutDefendersBooksItsOwnExperienceAndStatistics)
{
    const struct {
        const char* what;
        int owner;  // -1: neutral land
        int32_t experience;
        int32_t takerVictories, ownerDefeats;
    } cases[] = {
        {"neutral land", -1, 7, 0, 0},
        {"a computer's empty province", 1, 11, 1, 1},
    };
    ConfirmAttacks();
    Rules().captureExperience = 7;
    Rules().emptyCaptureExperience = 11;
    for (const auto& c : cases) {
        GiveUndefended(2, c.owner);
        Player(0).armyLocation = 1;
        Player(0).hero.experience.StreamedValue() = 0;
        Player(0).stats.victories = Player(0).stats.defeats = 0;
        Player(1).stats.victories = Player(1).stats.defeats = 0;
        Human().flags &= ~kAttackedThisTurn;
        Human().movePoints = 3;
        Human().UpdateReach();
        Select(2);
        Human().OnMenuCommand(MapCommand::ArmyAction);
        ASSERT_EQ(Province(2).owner, &Player(0)) << c.what;
        EXPECT_EQ(Player(0).hero.experience, c.experience) << c.what;
        EXPECT_EQ(Player(0).stats.victories, c.takerVictories) << c.what;
        EXPECT_EQ(Player(0).stats.defeats, 0) << c.what;
        EXPECT_EQ(Player(1).stats.defeats, c.ownerDefeats) << c.what;
        EXPECT_EQ(Player(1).stats.victories, 0) << c.what;
    }
}

// At a hot seat the person whose province was attacked finds the battle in
// its reports: won when its defenders held, lost when they fell.
TEST_F(HumanControllerTest, AnAttackedPersonIsToldWhetherItsDefendersHeld)
{
    Player(1).DeleteController();
    Player(1).human = 1;
    Player(1).controller = new TestController(&Player(1), true);
    const TestLocale locale(kBattleReportTexts);
    ConfirmAttacks();
    for (const bool defendersHeld : {false, true}) {
        SCOPED_TRACE(defendersHeld ? "the defenders held" : "the defenders fell");
        GiveUndefended(2, 1);
        SetGarrison(2, 2, 0);
        SetArmy(0, 6, 0);
        Player(0).armyLocation = 1;
        Human().flags &= ~kAttackedThisTurn;
        Human().movePoints = 3;
        Human().UpdateReach();
        Test(1).Reports().Clear();
        SigMapBattle.Connect([defendersHeld](MapBattleRecord* record, uint8_t) {
            BattleResult = kBattleEnded;
            (defendersHeld ? record->attacker : record->defender)->army.Item(0)->count = 0;
        });
        Select(2);
        Human().OnMenuCommand(MapCommand::ArmyAction);
        ASSERT_EQ(Province(2).owner, defendersHeld ? &Player(1) : &Player(0));
        const CReportList& told = Test(1).Reports();
        ASSERT_EQ(told.Count(), 1);
        EXPECT_EQ(told.Entry(0).kind, kReportBattle);
        EXPECT_STREQ(told.Entry(0).title.Chars(), defendersHeld ? "Victory at Prov2" : "Loss at Prov2");
    }
}

TEST_F(HumanControllerTest, ADefenderIsAskedAndBattleStatisticsAreBookedOnce)
{
    SetGarrison(1, 4, 0);
    responder.On(UiRequestKind::BattleDefend, [](void* r) {
        auto* q = static_cast<BattleQuestionArgs*>(r);
        q->confirmed = 1;
        q->quick = 1;
    });
    SigMapBattle.Connect([this](MapBattleRecord*, uint8_t) {
        BattleResult = kBattleEnded;
        Player(1).army.Item(0)->count = 0;  // the attacker is wiped out
        Player(0).army.Item(0)->count.Add(-1);
    });
    SetArmy(1, 5, 0);
    Player(1).armyLocation = 2;
    Test(1).movePoints = 3;
    World().currentPlayer = 1;
    Test(1).UpdateReach();
    Test(1).AttackProvince(&Province(1), 0, 0);
    EXPECT_EQ(responder.Count(UiRequestKind::BattleDefend), 1);
    EXPECT_EQ(responder.Count(UiRequestKind::BattleResults), 1);
    EXPECT_EQ(Province(1).owner, &Player(0));
    EXPECT_EQ(Player(0).stats.killed.Strength(), 10);
    EXPECT_EQ(Player(0).stats.lost.Strength(), 2);
}

// A battle the person left by retreat, attacking or defending, fled before
// it or given up in it, is told as lost by retreat, as the statistics book
// it; a battle lost to the last soldier is not. A flight is told as one: no
// battle was fought.
TEST_F(HumanControllerTest, TheResultsSayWhetherThePersonRetreated)
{
    const struct {
        const char* name;
        bool personAttacks;
        bool flees;  // the person answers the invasion with Flee
        uint32_t result;
        bool retreated;
        bool fled;
    } cases[] = {
        {"an attack given up", true, false, kBattleAttackerGaveUp, true, false},
        {"an attack wiped out", true, false, kBattleEnded, false, false},
        {"a defence fled", false, true, kBattleEnded, true, true},
        {"a defence given up", false, false, kBattleDefenderGaveUp, true, false},
        {"a defence wiped out", false, false, kBattleEnded, false, false},
    };
    // Earlier retreats, a few or as many as the statistics' tally holds.
    for (const int32_t earlier : {2, int32_t(Tally::kHigh)})
        for (const auto& c : cases) {
            SetUp();
            SCOPED_TRACE(std::string(c.name) + ", earlier retreats " + std::to_string(earlier));
            ScriptedResponder answers;
            std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> shown;  // won, retreated, fled
            answers.On(UiRequestKind::BattleResults, [&](void* r) {
                const auto* args = static_cast<BattleResultArgs*>(r);
                shown.emplace_back(args->won, args->retreated, args->fled);
            });
            answers.On(UiRequestKind::BattleAttack,
                       [](void* r) { static_cast<BattleQuestionArgs*>(r)->confirmed = 1; });
            answers.On(UiRequestKind::BattleDefend,
                       [&c](void* r) { static_cast<BattleQuestionArgs*>(r)->confirmed = c.flees ? 0 : 1; });
            PrefMapOptions[6] = 0;
            Province(3).castleFlag = 0;
            // An earlier retreat stays booked: only this battle's counts.
            Player(0).stats.retreats.Add(earlier);
            const int person = 0;
            const int enemy = 1;
            // The person loses every battle: to the last soldier, or keeping two.
            SigMapBattle.Connect([this, c](MapBattleRecord*, uint8_t) {
                BattleResult = c.result;
                Player(0).army.Item(0)->count = c.result == kBattleEnded ? 0 : 2;
            });
            if (c.personAttacks) {
                SetArmy(person, 6, 0);
                SetGarrison(3, 4, 0);
                Player(person).armyLocation = 2;
                Human().UpdateReach();
                Select(3);
                Human().OnMenuCommand(MapCommand::ArmyAction);
            } else {
                // The person's army stands in the province attacked, the
                // garrison left empty: the army is all its defenders.
                SetArmy(person, 4, 0);
                SetGarrison(1, 0, 0);
                Player(person).armyLocation = 1;
                SetArmy(enemy, 9, 0);
                Player(enemy).armyLocation = 2;
                Province(2).SetOwner(&Player(enemy));
                World().currentPlayer = uint8_t(enemy);
                Test(enemy).movePoints = 3;
                Test(enemy).UpdateReach();
                Test(enemy).AttackProvince(&Province(1), 0, 0);
            }
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(std::get<0>(shown[0]), 0u);
            EXPECT_EQ(std::get<1>(shown[0]), c.retreated ? 1u : 0u);
            EXPECT_EQ(std::get<2>(shown[0]), c.fled ? 1u : 0u);
            EXPECT_EQ(int32_t(Player(person).stats.retreats),
                      std::min(earlier + (c.retreated ? 1 : 0), int32_t(Tally::kHigh)))
                << "as the statistics book it";
            SigMapBattle.Disconnect();
            TearDown();
        }
    SetUp();
}

// A hot seat: the person who beats off another person's attack (wiped out
// or given up) gains the experience, but the device is in the attacker's
// hands. The level-up and its skills window wait for the defender's turn;
// an attacker who wins levels up at once, in his own turn.
TEST_F(HumanControllerTest, APersonsLevelUpFromABattleComesInHisOwnTurn)
{
    const struct {
        const char* name;
        int attacker, from, target;
        uint32_t result;
        bool attackerWins;
    } cases[] = {
        {"the first attacks the second and is wiped out", 0, 2, 3, kBattleEnded, false},
        {"the first attacks the second and gives up", 0, 2, 3, kBattleAttackerGaveUp, false},
        {"the second attacks the first and is wiped out", 1, 3, 2, kBattleEnded, false},
        {"the second attacks the first and gives up", 1, 3, 2, kBattleAttackerGaveUp, false},
        {"the second attacks the first and wins", 1, 3, 2, kBattleEnded, true},
    };
    std::vector<CStr> skillsFor;
    for (const auto& c : cases) {
        SetUp();
        SCOPED_TRACE(c.name);
        skillsFor.clear();
        // A new session unbinds the dialogs: each round answers with its own.
        ScriptedResponder answers;
        Player(1).DeleteController();
        Player(1).human = 1;
        Player(1).controller = new CHumanController(&Player(1));
        auto person = [this](int i) -> CHumanController& {
            return *static_cast<CHumanController*>(Player(i).controller);
        };
        const int defender = 1 - c.attacker;
        const int winner = c.attackerWins ? c.attacker : defender;
        const int loser = 1 - winner;
        PrefMapOptions[6] = 0;
        Rules().battleBase = 300;
        Rules().battleFactor = 0;
        Province(3).castleFlag = 0;
        SetArmy(c.attacker, 6, 0);
        SetArmy(defender, 0, 0);
        SetGarrison(c.target, 4, 0);
        Player(c.attacker).armyLocation = int16_t(c.from);
        Player(defender).armyLocation = int16_t(c.target == 3 ? 4 : 1);
        for (int i : {0, 1}) {
            Player(i).hero.experience.StreamedValue() = 0;
            Player(i).hero.level = 1;
        }
        answers.On(UiRequestKind::BattleAttack,
                   [](void* r) { static_cast<BattleQuestionArgs*>(r)->confirmed = 1; });
        answers.On(UiRequestKind::Skills,
                   [&](void* r) { skillsFor.push_back(static_cast<SkillsRequestArgs*>(r)->name); });
        SigMapBattle.Connect([this, c, defender](MapBattleRecord*, uint8_t) {
            BattleResult = c.result;
            if (c.attackerWins)
                Player(defender).army.Item(0)->count = 0;
            else
                Player(c.attacker).army.Item(0)->count = c.result == kBattleEnded ? 0 : 2;
        });
        World().currentPlayer = uint8_t(c.attacker);
        person(c.attacker).movePoints = 3;
        person(c.attacker).UpdateReach();
        Select(c.target);
        person(c.attacker).OnMenuCommand(MapCommand::ArmyAction);
        ASSERT_EQ(answers.Count(UiRequestKind::BattleResults), 1) << "the attacker sees the outcome";
        EXPECT_EQ(Province(c.target).owner, &Player(winner));
        EXPECT_EQ(Player(c.attacker).hero.experience, c.attackerWins ? 300 : 0);
        EXPECT_EQ(skillsFor,
                  c.attackerWins ? std::vector<CStr>{Player(c.attacker).name} : std::vector<CStr>{})
            << "only the attacker's own skills are his to spend";
        EXPECT_EQ(Player(defender).hero.experience, 0);
        EXPECT_EQ(person(defender).pendingExperience, c.attackerWins ? 0 : 300);

        skillsFor.clear();
        SigPumpUi.Connect([&] { person(defender).SetHold(); });
        World().currentPlayer = uint8_t(defender);
        person(defender).PlayTurn();
        SigPumpUi.Disconnect();
        EXPECT_EQ(Player(winner).hero.experience, 300);
        EXPECT_EQ(Player(winner).hero.level, 2);
        EXPECT_EQ(Player(loser).hero.experience, 0) << "a beaten person gains nothing";
        EXPECT_EQ(person(defender).pendingExperience, 0);
        EXPECT_EQ(skillsFor, c.attackerWins ? std::vector<CStr>{} : std::vector<CStr>{Player(defender).name});
        TearDown();
    }
    SetUp();
}

TEST_F(HumanControllerTest, RobberyResultIsShownAtTheRobbersNextTurn)
{
    Rules().robberyBase = 1000;
    Rules().robberyGoldPercent = 10;
    Rules().robberyExpFactor = 1;
    Rules().robberyExpCap = 500;
    SetGold(1, 1000);
    Human().flags |= kRobberyPending;
    Human().robberyTarget = &Player(1);
    Human().robberyTries = 1;
    SeedForRolls({true}, 90);
    EXPECT_TRUE(Human().SettleRobbery());
    EXPECT_EQ(Human().robberyResultPending, 1);
    EXPECT_EQ(Test(1).stolenGold, 100);
    RobberyResultArgs shown;
    responder.On(UiRequestKind::RobberySuccess,
                 [&](void* r) { shown = *static_cast<RobberyResultArgs*>(r); });
    SigPumpUi.Connect([this] { Human().SetHold(); });
    Human().PlayTurn();
    EXPECT_EQ(shown.amount, 100);
    EXPECT_EQ(shown.experience, 10);
    EXPECT_EQ(Human().robberyResultPending, 0);
    EXPECT_EQ(Player(0).hero.experience, 10) << "the robbery's experience arrives with the turn";
}

TEST_F(HumanControllerTest, AQuietTurnShowsNothingAndWaitsForTheUser)
{
    int frames = 0;
    SigPumpUi.Connect([&] {
        if (++frames == 3)
            Human().OnMenuCommand(MapCommand::EndTurn);
    });
    Human().PlayTurn();
    EXPECT_TRUE(responder.seen.empty());
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(Human().turnDone);
    EXPECT_FALSE(Human().IsTurnDone()) << "a person who holds is not passed over";
}

TEST_F(HumanControllerTest, SavedFormRoundTrips)
{
    Human().movePoints = 2;
    Human().flags = kAttackedThisTurn | kRobberyPending;
    Human().scoutedProvinces = {4, 3};
    Human().pendingExperience = 77;
    Human().robberyTarget = &Player(1);
    Human().robberyTries = 3;
    Human().stolenGold = 12;
    Human().robberyResultPending = 1;
    Human().robberyVictimName = CStr("Brenn");
    Human().robberyAmount = 40;
    Human().robberyExperience = 4;
    CSizeCounter counter;
    Human().Serialize(counter);
    std::vector<uint8_t> bytes(counter.Position());
    CStreamWriter writer(bytes.data(), uint32_t(bytes.size()));
    Human().Serialize(writer);
    ASSERT_FALSE(writer.HasError());
    // i16 2, u8 0, u32 1, u32 2, 3, 4 (last element first), i32 77, u32 1, i16 3, u8 1 ...
    const uint8_t head[] = {2, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 4, 77, 0, 0, 0, 1, 0, 0, 0, 3, 0, 1};
    ASSERT_GE(bytes.size(), sizeof head);
    EXPECT_TRUE(std::equal(head, head + sizeof head, bytes.begin()));

    CHumanController copy(&Player(0));
    CStreamReader reader(bytes.data(), uint32_t(bytes.size()));
    copy.Serialize(reader);
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(copy.robberyTarget, &Player(1));
    EXPECT_EQ(copy.scoutedProvinces, std::vector<uint8_t>({4, 3}));
    EXPECT_EQ(copy.robberyVictimName, CStr("Brenn"));
    EXPECT_EQ(copy.robberySucceeded, 1);
    std::vector<uint8_t> again(bytes.size());
    CStreamWriter writer2(again.data(), uint32_t(again.size()));
    copy.Serialize(writer2);
    EXPECT_EQ(again, bytes);

    // A robbery target outside the player list, the first beyond it (the
    // world has two players) or far beyond, is dropped, not followed.
    for (const uint8_t target : {2, 9}) {
        bytes[23] = target;
        CHumanController damaged(&Player(0));
        CStreamReader bad(bytes.data(), uint32_t(bytes.size()));
        damaged.Serialize(bad);
        EXPECT_EQ(damaged.robberyTarget, nullptr) << int(target);
        EXPECT_EQ(damaged.flags & kRobberyPending, 0) << int(target);
    }
    // A scouted count beyond the map is refused.
    bytes[7] = 200;
    CHumanController hostile(&Player(0));
    CStreamReader worse(bytes.data(), uint32_t(bytes.size()));
    hostile.Serialize(worse);
    EXPECT_TRUE(worse.HasError());
    EXPECT_TRUE(hostile.scoutedProvinces.empty());
}

}  // namespace

namespace {

class HumanFlowsTest : public HumanControllerTest {};

TEST_F(HumanFlowsTest, TheCastleWindowReentersTheControllerWhileItIsOpen)
{
    Rules().marketCost = Bundle(100);
    Select(0);
    int markets = 0;
    // The castle information window stays open and its buttons call back
    // into the running game while the request is still on the stack.
    responder.On(UiRequestKind::CastleInfo, [](void* r) {
        auto* info = static_cast<CastleInfoRequestArgs*>(r);
        EXPECT_EQ(info->index, 0);
        RunCastleOperation(64);
    });
    responder.On(UiRequestKind::AddBuilding, [&](void* r) {
        ++markets;
        static_cast<CastleWorkRequestArgs*>(r)->confirmed = 1;
    });
    Human().OnMenuCommand(MapCommand::Castle);  // the castle command on an own province
    EXPECT_EQ(markets, 1);
    EXPECT_EQ(Province(0).castle.work, uint32_t(kWorkMarket));
    EXPECT_EQ(Gold(0), 904) << "96 % at builder skill 2";
}

TEST_F(HumanFlowsTest, BuildingACastle)
{
    Rules().castleCost = Bundle(300, 0, 100);
    Player(0).hero.builder = 3;  // 92 %, 30 % a turn
    Select(1);
    CastleWorkRequestArgs seen;
    responder.On(UiRequestKind::BuildCastle, [&](void* r) {
        auto* w = static_cast<CastleWorkRequestArgs*>(r);
        seen.turns = w->turns;
        seen.price = w->price;
        w->confirmed = 1;
    });
    Human().OnMenuCommand(MapCommand::Castle);
    EXPECT_EQ(seen.turns, 4);
    EXPECT_TRUE(seen.price.Equals(Bundle(276, 0, 92)));
    EXPECT_EQ(Province(1).castleFlag, 1);
    EXPECT_TRUE(Player(0).treasury.Equals(Bundle(724, 100, 8)));
}

TEST_F(HumanFlowsTest, RobberyAndDeceaseTakeOnlyWhatCanBePaid)
{
    GameRules& rules = Rules();
    rules.robberyCost = Bundle(300);
    rules.robberyTriesBase = 2;
    rules.robberyMovePoints = 1;
    Player(0).armyLocation = 2;
    Select(3);  // the enemy's capital
    responder.On(UiRequestKind::Robbery, [](void* r) {
        auto* q = static_cast<RobberyRequestArgs*>(r);
        q->tries = 50;
        q->confirmed = 1;
    });
    Human().OnMenuCommand(MapCommand::Castle);
    // At most 2 + stealth 2 tries, and 1000 gold pay for 3 of them.
    EXPECT_EQ(Human().robberyTries, 3);
    EXPECT_EQ(Gold(0), 100);
    EXPECT_EQ(Human().hold, 1);
    EXPECT_NE(Human().flags & kRobberyPending, 0);

    rules.deceaseCost = Bundle(40);
    rules.maxRaiders = 5;
    rules.deceaseBase = -100;  // every raider fails
    SetGarrison(3, 4, 0);
    Human().scoutedProvinces.push_back(3);
    responder.On(UiRequestKind::Decease, [](void* r) {
        auto* q = static_cast<DeceaseRequestArgs*>(r);
        q->raiders = 9;
        q->confirmed = 1;
    });
    Human().OnMenuCommand(MapCommand::Operation);
    EXPECT_EQ(responder.Count(UiRequestKind::DeceaseFailure), 1);
    EXPECT_EQ(Gold(0), 20) << "two raiders were all the treasury could pay";
}

// The raiders of a decease and the tries of a robbery are bought as the
// question's answer says: one is an order like any other, none orders
// nothing and leaves the turn going.
TEST_F(HumanFlowsTest, AsManyRaidersAsChosenArePaidAndSent)
{
    GameRules& rules = Rules();
    rules.deceaseCost = Bundle(40);
    rules.deceaseMovePoints = 1;
    rules.maxRaiders = 5;
    rules.robberyCost = Bundle(30);
    rules.robberyTriesBase = 5;
    rules.robberyMovePoints = 1;
    PrefMapOptions[6] = 0;
    Player(0).armyLocation = 2;
    SetGarrison(3, 4, 0);
    const struct {
        bool decease;  // else a robbery
        int32_t chosen;
    } cases[] = {{true, 1}, {true, 3}, {true, 0}, {false, 1}, {false, 3}, {false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.decease ? "raiders " : "tries ") + std::to_string(c.chosen));
        SetGold(0, 1000);
        Human().hold = 0;
        Human().flags = 0;
        Human().robberyTries = 0;
        Human().movePoints = 3;
        Human().scoutedProvinces = {3};
        const int32_t chosen = c.chosen;
        responder.On(UiRequestKind::Decease, [chosen](void* r) {
            auto* q = static_cast<DeceaseRequestArgs*>(r);
            q->raiders = chosen;
            q->confirmed = 1;
        });
        responder.On(UiRequestKind::Robbery, [chosen](void* r) {
            auto* q = static_cast<RobberyRequestArgs*>(r);
            q->tries = uint32_t(chosen);
            q->confirmed = 1;
        });
        Select(3);
        Human().OnMenuCommand(c.decease ? MapCommand::Operation : MapCommand::Castle);
        EXPECT_EQ(Gold(0), 1000 - c.chosen * (c.decease ? 40 : 30));
        EXPECT_EQ(Human().hold, c.chosen > 0 ? 1 : 0);
        if (!c.decease) {
            EXPECT_EQ(Human().robberyTries, c.chosen);
        }
    }
}

TEST_F(HumanFlowsTest, TheDefaultActionFallsBackFromArmyToAgentToRobbery)
{
    Rules().scoutCost = Bundle(10);
    Rules().scoutCastleFactor = 1;
    // Out of reach: the attack exists but is not possible, so scouting runs.
    Human().movePoints = 0;
    Human().UpdateReach();
    responder.On(UiRequestKind::Scout, [](void*) {});
    Human().OnProvinceDefaultAction(3);
    EXPECT_EQ(responder.Count(UiRequestKind::Scout), 1);
    EXPECT_EQ(Game().selectedProvince, 3);
    // Attacked already this turn, and the capital scouted with nobody in it
    // to kill: the robbery is what is left.
    Rules().robberyCost = Bundle(30);
    Rules().robberyMovePoints = 1;
    SetGold(0, 1000);
    Human().movePoints = 3;
    Human().flags |= kAttackedThisTurn;
    Human().scoutedProvinces = {3};
    SetGarrison(3, 0, 0);
    ASSERT_EQ(Human().RobberyActionsAt(&Province(3)), kRobberyRob);
    responder.seen.clear();
    responder.On(UiRequestKind::Robbery, [](void*) {});
    Human().OnProvinceDefaultAction(3);
    EXPECT_EQ(responder.Count(UiRequestKind::Robbery), 1);
    EXPECT_EQ(responder.Count(UiRequestKind::Scout), 0);
    EXPECT_EQ(responder.Count(UiRequestKind::Decease), 0);
    // Neutral land out of reach and nothing to scout: nothing at all.
    Province(4).SetOwner(nullptr);
    responder.seen.clear();
    Human().OnProvinceDefaultAction(4);
    EXPECT_TRUE(responder.seen.empty());
}

}  // namespace
