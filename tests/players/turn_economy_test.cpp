// Income, recruits, robbery settlement and random events at a turn's seams.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/preferences.h"
#include "core/random.h"
#include "game/province_distance_map.h"
#include "game/random_event_report.h"
#include "game/random_events.h"
#include "game/report_list.h"
#include "game/saved_game.h"
#include "players/human_controller.h"
#include "players/request_records.h"
#include "tests/game/game_fixture.h"
#include "tests/game/model_fixture.h"
#include "tests/support/fixture_packs.h"

namespace {

// The units of one squad type an army holds, over all its squads.
int32_t UnitsOf(const CArmy& army, const CSquadType* type)
{
    int32_t units = 0;
    for (int i = 0; i < army.Count(); ++i)
        if (army.Item(i)->type == type)
            units += army.Item(i)->count;
    return units;
}

class TurnEconomyTest : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        // Player 0: 0 (capital, castle), 1, 2. Player 1: 3 (capital, castle), 4.
        BuildWorld(2, {{0, {1}, true}, {0, {2}}, {0, {3}}, {1, {4}, true}, {1, {}}}, {0, 3});
        GiveTestControllers({1});
    }
    // The world of a turn's events: player 0 holds 0 (no castle) and its
    // capital 1, and 2 is neutral, so that the rolls of a search are known:
    // one above 50 picks province 0.
    void BuildEventWorld() { BuildWorld(1, {{0, {1}}, {0, {2}, true}, {-1, {}}}, {1}); }
    // The event chances of a rules text, in a pack of their own.
    static void MountEventChances(FixtureData& data, const std::string& chances)
    {
        PackWriter pack(1);
        ASSERT_TRUE(pack.AddText("Rules/Map/events", "zkqd", chances));
        data.AddPack("rules", pack);
        ASSERT_TRUE(data.Mount());
    }
};

TEST_F(TurnEconomyTest, IncomeIsScaledByTheTaxLevel)
{
    Rules().castleGold = 5;
    Rules().bankGold = 4;
    Rules().metalMineIncome = Bundle(0, 3);
    Province(0).income = Bundle(10, 2, 0);
    Province(0).castle.buildings = kBuildingBank | kBuildingMetalMine;
    Province(1).income = Bundle(6, 0, 1);
    Province(2).income = Bundle(4, 0, 0);
    // Own 20 gold, castle 5, bank 4; metal 2 + 3; stone 1.
    EXPECT_TRUE(Test(0).TotalIncome().Equals(Bundle(29, 5, 1)));
    EXPECT_EQ(Test(0).SumProvinceIncome(0), 20);
    EXPECT_EQ(Test(0).CountCastles(), 1);
    const struct {
        uint8_t taxPercent;
        int32_t gold, metal, stone;
    } cases[] = {{100, 29, 5, 1}, {40, 11, 2, 0}, {70, 20, 3, 0}, {130, 37, 6, 1}};
    for (const auto& c : cases) {
        SetGold(0, 0);
        Player(0).taxPercent = c.taxPercent;
        Test(0).CollectIncome();
        EXPECT_TRUE(Player(0).treasury.Equals(Bundle(c.gold, c.metal, c.stone))) << int(c.taxPercent);
    }
    EXPECT_EQ(Player(0).stats.taxes.Get(FourCC("gold")), 29 + 11 + 20 + 37);
}

TEST_F(TurnEconomyTest, RecruitsJoinTheArmyWhereItStandsAndGarrisonsElsewhere)
{
    Player(0).armyLocation = 1;
    SetArmy(0, 2, 0);
    Province(1).garrison.Item(0)->pending = 3;  // where the army stands
    Province(2).garrison.Item(1)->pending = 4;  // elsewhere
    Player(0).army.Item(1)->pending = 1;        // the field army's own purchase
    Test(0).SettleArmies();
    EXPECT_EQ(Player(0).army.Item(0)->count, 5);
    EXPECT_EQ(Province(1).garrison.Item(0)->count, 0);
    EXPECT_EQ(Province(1).garrison.Item(0)->pending, 0);
    EXPECT_EQ(Province(2).garrison.Item(1)->count, 4);
    EXPECT_EQ(Province(2).garrison.Item(1)->pending, 0);
    // Recruited: 3 swords that joined the army and 4 bows in the garrison.
    EXPECT_EQ(UnitsOf(Player(0).stats.recruited, SwordType()), 3);
    EXPECT_EQ(UnitsOf(Player(0).stats.recruited, BowType()), 4);
}

// Units bought where the army stands are reported as joining the army
// (kind 3) and, with those bought elsewhere, as the turn's recruitment
// (kind 2), each with the line of its own units; a turn without purchases
// reports nothing.
TEST_F(TurnEconomyTest, SettledRecruitsAreReportedWhereTheyJoined)
{
    const struct {
        const char* what;
        int32_t campSwords, elsewhereBows;
        bool joinedReport, recruitedReport;
    } cases[] = {
        {"bought in the army's province and elsewhere", 3, 4, true, true},
        {"bought only in the army's province", 2, 0, true, true},
        {"bought only elsewhere", 0, 4, false, true},
        {"nothing bought", 0, 0, false, false},
    };
    Player(0).armyLocation = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetArmy(0, 2, 0);
        Test(0).Reports().Clear();
        Province(1).garrison.Item(0)->pending = c.campSwords;
        Province(2).garrison.Item(1)->pending = c.elsewhereBows;
        Test(0).SettleArmies();

        CArmy joined(Player(0).army);
        SetSquadCounts(joined, c.campSwords, 0);
        CArmy recruited(Player(0).army);
        SetSquadCounts(recruited, c.campSwords, c.elsewhereBows);
        CReportList expected;
        CStr title;
        if (c.joinedReport) {
            ReportTitle(kReportCampRecruitment, title);
            expected.AddWithArmyLine(kReportCampRecruitment, title, joined, 0);
        }
        if (c.recruitedReport) {
            ReportTitle(kReportRecruitment, title);
            expected.AddWithArmyLine(kReportRecruitment, title, recruited, 0);
        }
        const CReportList& made = Test(0).Reports();
        ASSERT_EQ(made.Count(), expected.Count());
        for (int i = 0; i < made.Count(); ++i) {
            EXPECT_EQ(made.Entry(i).kind, expected.Entry(i).kind) << i;
            EXPECT_EQ(made.Entry(i).title, expected.Entry(i).title) << i;
            EXPECT_EQ(made.Entry(i).body, expected.Entry(i).body) << i;
        }
    }
}

TEST_F(TurnEconomyTest, RobberyTakesPerTryUpToTheCap)
{
    Rules().robberyBase = 1000;  // clamped to a chance of 90
    Rules().robberyGoldPercent = 10;
    Rules().robberyExpFactor = 1;
    Rules().robberyExpCap = 1000;
    const struct {
        std::vector<bool> rolls;
        int32_t victimGold;
        bool success;
        int32_t loot;
    } cases[] = {
        {{true, true, true, true, true, true, true, true, true}, 1000, true, 750},  // 800 stops at the cap
        {{true, false, true}, 1000, true, 200},
        {{false, false}, 1000, false, 0},
        {{true}, 0, true, 0},
    };
    for (const auto& c : cases) {
        SetGold(0, 0);
        SetGold(1, c.victimGold);
        Test(0).pendingExperience = 0;
        int32_t loot = -1;
        SeedForRolls(c.rolls, 90);
        EXPECT_EQ(Test(0).Rob(&Player(1), int16_t(c.rolls.size()), &loot), c.success);
        if (!c.success)
            continue;
        EXPECT_EQ(loot, c.loot);
        EXPECT_EQ(Gold(1), c.victimGold - c.loot);
        EXPECT_EQ(Gold(0), c.loot) << "a human victim: the robber gains what was taken";
        EXPECT_EQ(Test(0).pendingExperience, c.loot / 10);
    }
}

TEST_F(TurnEconomyTest, AComputerVictimLosesMoreThanTheRobberGainsOnExpert)
{
    GiveTestControllers();  // both computer players
    Rules().robberyBase = 1000;
    Rules().robberyGoldPercent = 50;
    SetGold(1, 1000);
    Game().difficulty = 3;
    int32_t loot = 0;
    SeedForRolls({true}, 90);
    ASSERT_TRUE(Test(0).Rob(&Player(1), 1, &loot));
    EXPECT_EQ(Gold(1), 500);
    EXPECT_EQ(loot, 300);
    EXPECT_EQ(Gold(0), 300);
    EXPECT_EQ(Player(0).stats.stolen.Get(FourCC("gold")), 300);
}

// The victim always loses what was taken; a computer victim's loss reaches
// the robber scaled by the difficulty, a person's in full. The victim's
// statistics count the theft as the robber's gain, and only a person is told.
TEST_F(TurnEconomyTest, ARobberysGainFollowsTheDifficultyAndTheVictimIsTold)
{
    Rules().robberyBase = 1000;
    Rules().robberyGoldPercent = 50;
    const struct {
        const char* what;
        bool personVictim;
        int32_t difficulty;
        int32_t gain;
    } cases[] = {
        {"a computer on Easy", false, 0, 666}, {"a computer on Normal", false, 1, 500},
        {"a computer on Hard", false, 2, 375}, {"a computer on Expert", false, 3, 300},
        {"a person on Expert", true, 3, 500},  {"a person on Easy", true, 0, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GiveTestControllers(c.personVictim ? std::vector<int>{1} : std::vector<int>{});
        Game().difficulty = c.difficulty;
        SetGold(0, 0);
        SetGold(1, 1000);
        Player(0).stats.stolen.Zero();
        Player(1).stats.theft.Zero();
        int32_t loot = 0;
        SeedForRolls({true}, 90);
        ASSERT_TRUE(Test(0).Rob(&Player(1), 1, &loot));
        EXPECT_EQ(Gold(1), 500);
        EXPECT_EQ(loot, c.gain);
        EXPECT_EQ(Gold(0), c.gain);
        EXPECT_EQ(Player(0).stats.stolen.Get(FourCC("gold")), c.gain);
        EXPECT_EQ(Player(1).stats.theft.Get(FourCC("gold")), c.gain);
        const CReportList& told = Test(1).Reports();
        if (!c.personVictim) {
            EXPECT_EQ(told.Count(), 0);
            continue;
        }
        CReportList expected;
        expected.AddTheftReport(RobberyRecord{Player(0).name, c.gain});
        ASSERT_EQ(told.Count(), 1);
        EXPECT_EQ(told.Entry(0).kind, expected.Entry(0).kind);
        EXPECT_EQ(told.Entry(0).title, expected.Entry(0).title);
    }
}

TEST_F(TurnEconomyTest, RobberiesAreSettledAtTheVictimsTurnFromTheHighestIndexDown)
{
    BuildWorld(3, {{0, {1}, true}, {1, {2}, true}, {2, {}, true}}, {0, 1, 2});
    GiveTestControllers();
    Rules().robberyBase = 1000;
    Rules().robberyGoldPercent = 10;
    SetGold(0, 1000);
    for (int robber : {1, 2}) {
        Test(robber).flags |= kRobberyPending;
        Test(robber).robberyTarget = &Player(0);
        Test(robber).robberyTries = 1;
    }
    SeedForRolls({true, true}, 90);
    Test(0).BeginTurn();
    EXPECT_EQ(Test(1).flags & kRobberyPending, 0);
    EXPECT_EQ(Test(2).flags & kRobberyPending, 0);
    EXPECT_EQ(Test(1).robberyTarget, nullptr);
    // Robber 2 went first: 10 % of 1000; then robber 1: 10 % of 900.
    EXPECT_EQ(Gold(2), 100);
    EXPECT_EQ(Gold(1), 90);
    EXPECT_EQ(Gold(0), 810);
    EXPECT_EQ(Test(0).stolenGold, 190);
    EXPECT_EQ(Test(0).movePoints, 3);
}

TEST_F(TurnEconomyTest, TreasuryReportOnlyAfterTheFirstTurn)
{
    Game().turn = 1;
    Test(0).BeginTurn();
    Test(0).PlayTurn();
    EXPECT_EQ(Test(0).Reports().Count(), 0);
    Game().turn = 2;
    Test(0).BeginTurn();
    Test(0).PlayTurn();
    ASSERT_EQ(Test(0).Reports().Count(), 1);
    EXPECT_EQ(Test(0).Reports().Entry(0).kind, uint32_t(kReportTreasury));
}

// The report's treasury line is the treasury the play starts with, after
// the turn's random events: on a turn played on, and on one a loaded game
// continues from its save point, whether the save holds no line yet or one
// an earlier build took before the events. It stays the report's last line.
TEST_F(TurnEconomyTest, TheTreasuryLineIsTheTreasuryAfterTheTurnsEvents)
{
    FixtureData data;
    // An event every turn; volunteers on a roll below 50, offered by 100 a province.
    MountEventChances(data, "101\r\n0\r\n100\r\n50\r\n0\r\n0\r\n");
    BuildEventWorld();
    GiveTestControllers({0});
    const std::pair<int32_t, int32_t> any{0, 100}, picked{51, 100};
    const struct {
        const char* what;
        int16_t armyLocation;
        std::vector<std::pair<int32_t, int32_t>> rolls;
    } events[] = {
        // With the army on neutral land no volunteers come; no garrison
        // losses on 9, lost taxes on 8.
        {"lost taxes", 2, {any, picked, {9, 100}, picked, {0, 8}}},
        {"volunteers bought", 0, {any, picked, {0, 49}}},
    };
    // How the turn goes on from its save point.
    const struct {
        const char* how;
        bool loaded;     // else played on
        bool earlyLine;  // the save holds the line taken before the events
    } ways[] = {
        {"played on", false, false},
        {"loaded", true, false},
        {"loaded from a save holding a line taken before the events", true, true},
    };
    for (const auto& event : events) {
        for (const auto& way : ways) {
            SCOPED_TRACE(testing::Message() << event.what << ", " << way.how);
            Game().turn = 6;
            World().currentPlayer = 0;
            Player(0).armyLocation = event.armyLocation;
            Player(0).taxPercent = 100;
            Province(0).income = Bundle(20, 10, 0);
            SetGold(0, 1000, 100, 100);
            SetArmy(0, 3, 3);
            Test(0).Reports().Clear();
            Test(0).CollectIncome();  // the last turn's end, whose taxes the report reads first
            const CResourceBundle before = Player(0).treasury;
            Test(0).BeginTurn();
            SeedForRollsWithin(event.rolls);
            Test(0).ProvinceTurnStep();
            ASSERT_FALSE(Player(0).treasury.Equals(before)) << "the event changed the treasury";
            if (way.earlyLine) {
                CStr title;
                ReportTitle(kReportTreasury, title);
                Test(0).Reports().AddWithResourceLine(kReportTreasury, title, before);
            }
            if (way.loaded) {
                // The controller's part of the save, read back as a load does.
                const std::vector<uint8_t> saved =
                    StreamOut([&](CByteStream& s) { Test(0).Serialize(s); }, kSavedGameVersion);
                CStreamReader reader(saved.data(), uint32_t(saved.size()));
                reader.SetVersion(kSavedGameVersion);
                Test(0).Serialize(reader);
                ASSERT_FALSE(reader.HasError());
                Test(0).ContinueTurn();
            } else {
                Test(0).PlayTurn();
            }

            const CReportList& report = Test(0).Reports();
            EXPECT_EQ(report.Count(), 2) << "the taxes and one treasury line";
            EXPECT_EQ(report.Entry(0).kind, uint32_t(kReportTaxes));
            const ReportEntry& last = report.Entry(report.Count() - 1);
            EXPECT_EQ(last.kind, uint32_t(kReportTreasury));
            EXPECT_EQ(last.body, ResourceLine(Player(0).treasury, false));
        }
    }
}

// The amount of a resource kind a report line shows, and whether it shows one.
bool ShownAmount(const CStr& body, int kind, int32_t& amount)
{
    const std::string text = body.Chars();
    const std::string icon = std::string("{ico src=") + ResourceKindName(kind).Chars() + "s} ";
    const size_t at = text.find(icon);
    if (at == std::string::npos)
        return false;
    amount = std::atoi(text.c_str() + at + icon.size());
    return true;
}

// A person's turn report adds up: the treasury the last report closed on,
// with every line's amounts (the taxes and what the volunteers who joined
// cost), comes to the treasury line.
TEST_F(TurnEconomyTest, APersonsReportAddsUpToItsTreasuryLineWithVolunteersPaid)
{
    FixtureData data;
    // An event every turn; volunteers on a roll below 50, offered by 100 a province.
    MountEventChances(data, "101\r\n0\r\n100\r\n50\r\n0\r\n0\r\n");
    BuildEventWorld();
    GiveTestControllers();
    Player(0).DeleteController();
    Player(0).human = 1;
    auto* person = new CHumanController(&Player(0));
    Player(0).controller = person;
    ScriptedResponder responder;
    responder.On(UiRequestKind::Volunteers,
                 [](void* r) { static_cast<VolunteersRequest*>(r)->confirmed = 1; });
    std::vector<ReportEntry> shown;
    responder.On(UiRequestKind::Report, [&](void* r) {
        const CReportList& list = static_cast<ReportRequestArgs*>(r)->controller->Reports();
        for (int i = 0; i < list.Count(); ++i)
            shown.push_back(list.Entry(i));
    });
    PrefMapOptions[4] = 1;  // the report is shown
    PrefMapOptions[6] = 0;  // the turn ends unasked
    SigPumpUi.Connect([&] { person->OnMenuCommand(MapCommand::EndTurn); });
    Game().turn = 6;
    World().currentPlayer = 0;
    Player(0).armyLocation = 0;
    Player(0).taxPercent = 100;
    Province(0).income = Bundle(67, 10, 0);
    SetGold(0, 149, 30, 5);
    SetArmy(0, 3, 3);
    const CResourceBundle last = Player(0).treasury;
    person->CollectIncome();  // the last turn's end, whose taxes the report reads first
    person->BeginTurn();
    SeedForRollsWithin({{0, 100}, {51, 100}, {0, 49}});
    person->ProvinceTurnStep();
    person->PlayTurn();
    SigPumpUi.Disconnect();

    ASSERT_FALSE(shown.empty()) << "the report was shown";
    const ReportEntry& treasury = shown.back();
    ASSERT_EQ(treasury.kind, uint32_t(kReportTreasury));
    const auto volunteers = std::find_if(
        shown.begin(), shown.end(), [](const ReportEntry& e) { return e.kind == 10u + kEventVolunteers; });
    ASSERT_NE(volunteers, shown.end()) << "volunteers joined";
    int32_t paid = 0;
    ASSERT_TRUE(ShownAmount(volunteers->body, 0, paid)) << volunteers->body.Chars();
    EXPECT_LT(paid, 0) << "the volunteers' line shows the gold they took";
    for (int kind = 0; kind < last.Count(); ++kind) {
        SCOPED_TRACE(ResourceKindName(kind).Chars());
        int32_t sum = last[kind];
        for (size_t i = 0; i + 1 < shown.size(); ++i) {
            int32_t amount = 0;
            if (ShownAmount(shown[i].body, kind, amount))
                sum += amount;
        }
        int32_t closing = 0;
        ASSERT_TRUE(ShownAmount(treasury.body, kind, closing));
        EXPECT_EQ(sum, closing);
        EXPECT_EQ(closing, Player(0).treasury[kind]);
    }
}

TEST_F(TurnEconomyTest, VolunteersAreAcceptedWhenThePriceCanBeMetExactly)
{
    CSquad offer;
    offer.SetType(SwordType());
    offer.count = 4;
    const struct {
        int32_t gold, metal;
        bool accepted;
    } cases[] = {{30, 0, true}, {29, 50, false}, {100, 0, true}};
    for (const auto& c : cases) {
        SetGold(0, c.gold, c.metal);
        SetArmy(0, 1, 0);
        CResourceBundle price = Bundle(30);
        EXPECT_EQ(Test(0).Recruit(&Province(0), &offer, &price), c.accepted) << c.gold;
        EXPECT_EQ(Player(0).army.Item(0)->count, c.accepted ? 5 : 1);
        EXPECT_EQ(Gold(0), c.accepted ? c.gold - 30 : c.gold);
    }
}

// Volunteers taken on are counted among the units that joined, squad by
// squad, one offer after another; a refused offer adds nothing.
TEST_F(TurnEconomyTest, AcceptedVolunteersAreCountedAsJoined)
{
    const struct {
        const CSquadType* type;
        int32_t count;
        int32_t price;
    } offers[] = {{SwordType(), 4, 30}, {BowType(), 2, 40}, {SwordType(), 3, 20}, {BowType(), 5, 5000}};
    SetGold(0, 1000, 10);
    for (const auto& o : offers) {
        CSquad offer;
        offer.SetType(o.type);
        offer.count = o.count;
        CResourceBundle price = Bundle(o.price);
        Test(0).Recruit(&Province(0), &offer, &price);
    }
    EXPECT_EQ(UnitsOf(Player(0).stats.joined, SwordType()), 7);
    EXPECT_EQ(UnitsOf(Player(0).stats.joined, BowType()), 2)
        << "the offer the treasury could not pay was not taken";
}

TEST_F(TurnEconomyTest, NoRandomEventBeforeTheSixthTurn)
{
    Game().turn = 5;
    const uint32_t state = RandomState();
    Test(0).RandomEventStep();
    EXPECT_EQ(RandomState(), state) << "not a single roll";
    RandomEventChances table;
    table.eventChance = 100;
    ProvinceRecord* p = &Province(0);
    EXPECT_EQ(RandomEvents::Pick(table, &Player(0), &p), kEventNone);
    EXPECT_EQ(p, nullptr);
}

TEST_F(TurnEconomyTest, EventEffects)
{
    Game().turn = 10;
    RandomEventChances table;
    // Garrison losses: 10 -> 8, 1 -> 0.
    SetGarrison(1, 10, 0);
    Province(1).garrison.Item(1)->count = 0;
    SetRandomState(1);
    // Only the sword squad has units, but the pick is by item: try until it hits.
    for (int i = 0; i < 20 && Province(1).garrison.Item(0)->count == 10; ++i)
        RandomEvents::ApplyGarrisonLosses(table, &Province(1));
    EXPECT_EQ(Province(1).garrison.Item(0)->count, 8);
    SetGarrison(2, 1, 1);
    for (int i = 0; i < 2; ++i) {
        Province(2).garrison.Item(0)->count = 1;
        Province(2).garrison.Item(1)->count = 1;
        RandomEvents::ApplyGarrisonLosses(table, &Province(2));
        EXPECT_EQ(Province(2).garrison.Item(0)->count + Province(2).garrison.Item(1)->count, 1);
    }
    // Lost taxes: the income at the tax percent leaves the treasury, never below 0.
    Province(1).income = Bundle(20, 10, 0);
    Player(0).taxPercent = 50;
    SetGold(0, 100, 3, 7);
    RandomEvents::ApplyIncomeLoss(table, &Province(1));
    EXPECT_TRUE(Player(0).treasury.Equals(Bundle(90, 0, 7)));
    // A revolt: an empty garrison far from the army leaves its owner and the
    // income drops by a fifth.
    Province(2).income = Bundle(10, 5, 0);
    SetGarrison(2, 0, 0);
    RandomEvents::ApplyRevolt(table, &Province(2));
    EXPECT_EQ(Province(2).owner, nullptr);
    EXPECT_TRUE(Province(2).income.Equals(Bundle(8, 4, 0)));
    // Never where the army stands, never in the capital.
    Player(0).armyLocation = 1;
    SetGarrison(1, 0, 0);
    RandomEvents::ApplyRevolt(table, &Province(1));
    EXPECT_EQ(Province(1).owner, &Player(0));
    Province(0).castleFlag = 0;
    SetGarrison(0, 0, 0);
    RandomEvents::ApplyRevolt(table, &Province(0));
    EXPECT_EQ(Province(0).owner, &Player(0));
}

// Garrison losses and lost taxes each come on a roll below 9 of 101. The
// army stands on neutral land (no roll for volunteers).
TEST_F(TurnEconomyTest, GarrisonLossesAndLostTaxesComeBelowARollOfNine)
{
    BuildEventWorld();
    GiveTestControllers({0});
    Player(0).armyLocation = 2;
    Game().turn = 6;
    RandomEventChances table;
    table.eventChance = 101;  // every turn
    const std::pair<int32_t, int32_t> any{0, 100}, picked{51, 100};
    const struct {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> rolls;
        bool garrisonLosses, lostTaxes;
    } cases[] = {
        {"garrison losses on 8", {any, picked, {8, 8}}, true, false},
        {"no garrison losses on 9, lost taxes on 8", {any, picked, {9, 9}, picked, {8, 8}}, false, true},
        {"neither on 9", {any, picked, {9, 9}, picked, {9, 9}}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SeedForRollsWithin(c.rolls);
        ProvinceRecord* p = nullptr;
        const RandomEventKind kind = RandomEvents::Pick(table, &Player(0), &p);
        EXPECT_EQ(kind == kEventGarrisonLosses, c.garrisonLosses);
        EXPECT_EQ(kind == kEventLostTaxes, c.lostTaxes);
        if (c.garrisonLosses || c.lostTaxes) {
            EXPECT_EQ(p, &Province(0));
        }
    }
}

// The turn's event step with the chances of a rules text: the garrison
// losses it reports are the units the garrison lost.
TEST_F(TurnEconomyTest, TheGarrisonLossesReportedAreTheUnitsLost)
{
    FixtureData data;
    MountEventChances(data, "101\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
    // A roll above 50 picks province 0, and 8 brings garrison losses.
    BuildEventWorld();
    struct Reported : TestController {
        using TestController::TestController;
        void ReportRandomEvent(RandomEventReport* report) override
        {
            kind = report->kind;
            units.CopyFrom(report->units);
        }
        uint32_t kind = 0;
        CArmy units;
    };
    Player(0).DeleteController();
    auto* controller = new Reported(&Player(0), true);
    Player(0).controller = controller;
    Player(0).armyLocation = 2;
    Game().turn = 6;
    SetGarrison(0, 10, 10);
    SeedForRollsWithin({{0, 100}, {51, 100}, {8, 8}});
    controller->RandomEventStep();
    ASSERT_EQ(controller->kind, uint32_t(kEventGarrisonLosses));
    // One of the two squads lost a fifth: 2 swords (4) or 2 bows (6).
    const int32_t lost = (10 * 2 + 10 * 3) - Province(0).garrison.Strength();
    EXPECT_TRUE(lost == 4 || lost == 6) << lost;
    EXPECT_EQ(controller->units.Strength(), lost);
}

// Lost taxes report what left the treasury: the province's income at the
// tax percent, and no more than the treasury held.
TEST_F(TurnEconomyTest, TheLostTaxesReportedAreWhatTheTreasuryLost)
{
    FixtureData data;
    MountEventChances(data, "101\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
    BuildEventWorld();
    struct Reported : TestController {
        using TestController::TestController;
        void ReportRandomEvent(RandomEventReport* report) override
        {
            kind = report->kind;
            province = report->province;
            amounts = report->amounts;
        }
        uint32_t kind = 0;
        ProvinceRecord* province = nullptr;
        CResourceBundle amounts;
    };
    const struct {
        const char* what;
        uint8_t taxPercent;
        CResourceBundle treasury, lost;
    } cases[] = {
        {"half the taxes", 50, Bundle(100, 20, 7), Bundle(10, 5, 0)},
        {"all the taxes", 100, Bundle(100, 20, 7), Bundle(20, 10, 0)},
        {"more than the treasury holds", 50, Bundle(100, 3, 7), Bundle(10, 3, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Player(0).DeleteController();
        auto* controller = new Reported(&Player(0), true);
        Player(0).controller = controller;
        Player(0).armyLocation = 2;
        Game().turn = 6;
        Province(0).income = Bundle(20, 10, 0);
        Player(0).taxPercent = c.taxPercent;
        Player(0).treasury = c.treasury;
        // A roll above 50 picks province 0; 9 brings no garrison losses, 8
        // lost taxes.
        SeedForRollsWithin({{0, 100}, {51, 100}, {9, 9}, {51, 100}, {8, 8}});
        controller->RandomEventStep();
        ASSERT_EQ(controller->kind, uint32_t(kEventLostTaxes));
        EXPECT_EQ(controller->province, &Province(0));
        EXPECT_TRUE(controller->amounts.Equals(c.lost));
        EXPECT_TRUE(CResourceBundle::SubtractedCopy(c.treasury, Player(0).treasury).Equals(c.lost));
    }
}

// A province rises when its garrison's strength is at most the threshold:
// 2.5 x its gold income plus a roll of 0..50.
TEST_F(TurnEconomyTest, AGarrisonAsStrongAsTheRevoltThresholdStillRises)
{
    RandomEventChances table;
    const struct {
        const char* what;
        int32_t aboveThreshold;
        bool rises;
    } cases[] = {{"at the threshold", 0, true}, {"one above it", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Province(2).SetOwner(&Player(0));
        Province(2).income = Bundle(4);
        SetRandomState(12345);
        const int32_t threshold = 4 * 250 / 100 + int32_t(NextRandom() % 51);
        SetRandomState(12345);
        // Swords are worth 2 and bows 3: one bow makes an odd strength.
        const int32_t strength = threshold + c.aboveThreshold;
        const int32_t bows = strength % 2;
        SetGarrison(2, (strength - 3 * bows) / 2, bows);
        ASSERT_EQ(Province(2).garrison.Strength(), strength);
        RandomEvents::ApplyRevolt(table, &Province(2));
        EXPECT_EQ(Province(2).owner == nullptr, c.rises);
    }
}

TEST_F(TurnEconomyTest, VolunteerOfferIsSizedByTheTreasury)
{
    RandomEventChances table;
    table.volunteerFactor = 100;
    CSquad squad;
    CResourceBundle price;
    SetGold(0, 0);
    SetRandomState(3);
    RandomEvents::ApplyVolunteers(table, &Province(0), &squad, &price);
    EXPECT_EQ(squad.count, 0) << "nothing can be paid: no offer";
    SetGold(0, 100000);
    RandomEvents::ApplyVolunteers(table, &Province(0), &squad, &price);
    ASSERT_NE(squad.type, nullptr);
    // 100 x 3 provinces / force / 10: 15 swords or 10 bows.
    EXPECT_EQ(squad.count, squad.type == SwordType() ? 15 : 10);
    const int32_t unit = price.Get(FourCC("gold")) / squad.count;
    const int32_t listPrice = squad.type->cost.Total();
    EXPECT_GE(unit * 100, listPrice * 60 - 100);
    EXPECT_LE(unit * 100, listPrice * 85);
}

// Every rule that adds units to a squad stops at kMaxSquadUnits: what does
// not fit stays where it was (or, for recruits, is not bought), and the world
// still reads back.
TEST_F(TurnEconomyTest, TheRulesThatGrowASquadStopAtItsLimit)
{
    static constexpr int32_t L = kMaxSquadUnits;
    const struct {
        const char* rule;
        std::function<void()> act;
        int32_t army, garrison, pending,
            gold;  // sword counts after: army, province 1's, province 2's pending
    } cases[] = {
        {"recruits settling in a garrison",
         [this] {
             Province(2).garrison.Item(0)->count = L - 2;
             Province(2).garrison.Item(0)->pending = 5;
             Test(0).SettleArmies();
             EXPECT_EQ(Province(2).garrison.Item(0)->count, L);
         },
         10, 0, 0, 30},
        {"recruits joining the army where it stands",
         [this] {
             Player(0).army.Item(0)->count = L - 1;
             Province(1).garrison.Item(0)->pending = 4;
             Test(0).SettleArmies();
         },
         L, 0, 0, 30},
        {"recruits ordered for a garrison",
         [this] {
             Province(2).garrison.Item(0)->count = L - 4;
             SetGold(0, 10000);
             Test(0).SetGarrisonPendingRecruits(&Province(2), {100, 0});
         },
         10, 0, 4, 10000 - 40},
        {"the garrison taken into the army",
         [this] {
             Player(0).army.Item(0)->count = L - 1;
             Province(1).garrison.Item(0)->count = 10;
             Test(0).TakeGarrisonIntoArmy();
         },
         L, 9, 0, 0},
        {"a transfer from the garrison",
         [this] {
             Player(0).army.Item(0)->count = L - 1;
             Province(1).garrison.Item(0)->count = 10;
             Test(0).TransferUnits(&Province(1), {10, 0});
         },
         L, 9, 0, 0},
        {"a transfer into the garrison",
         [this] {
             Province(1).garrison.Item(0)->count = L - 1;
             Test(0).TransferUnits(&Province(1), {-10, 0});
         },
         9, L, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        SetUp();
        Player(0).armyLocation = 1;
        SetArmy(0, 10, 0);
        SetGold(0, 0);
        c.act();
        EXPECT_EQ(Player(0).army.Item(0)->count, c.army);
        EXPECT_EQ(Province(1).garrison.Item(0)->count, c.garrison);
        EXPECT_EQ(Province(2).garrison.Item(0)->pending, c.pending);
        EXPECT_EQ(Gold(0), c.gold) << "recruits with no room are not paid for";
        EXPECT_EQ(GameWorld()->ValidateArmies(), CStr());
        TearDown();
    }
    SetUp();
}

TEST_F(TurnEconomyTest, VolunteersComeOnlyForRoomInTheArmy)
{
    RandomEventChances table;
    table.volunteerFactor = 100;
    CSquad squad;
    CResourceBundle price;
    SetGold(0, 100000);
    SetArmy(0, kMaxSquadUnits - 3, kMaxSquadUnits - 3);
    SetRandomState(3);
    RandomEvents::ApplyVolunteers(table, &Province(0), &squad, &price);
    EXPECT_EQ(squad.count, 3);
    ASSERT_TRUE(Test(0).Recruit(&Province(0), &squad, &price));
    EXPECT_EQ(Player(0).army.FindByTypeId(squad.type->typeId)->count, kMaxSquadUnits);
}

// Income, loot and experience stop at kMaxAmount, and so do the tallies of
// them the statistics keep.
TEST_F(TurnEconomyTest, AmountsStopAtTheirLimit)
{
    Province(0).income = Bundle(100, 0, 0);
    SetGold(0, kMaxAmount - 1);
    Player(0).stats.taxes = Bundle(kMaxAmount - 1);
    Test(0).CollectIncome();
    EXPECT_EQ(Gold(0), kMaxAmount);
    EXPECT_EQ(Player(0).stats.taxes.Get(FourCC("gold")), kMaxAmount);
    Player(0).hero.experience.StreamedValue() = kMaxAmount - 1;
    Test(0).GainExperience(1000);
    EXPECT_EQ(Player(0).hero.experience, kMaxAmount);
}

TEST_F(TurnEconomyTest, ARandomEventStepIsReportedToTheController)
{
    // With event chance 0 only revolts happen; an unguarded far province with
    // chances high enough rises eventually, and the step reports it.
    Game().turn = 6;
    Game().difficulty = 0;
    std::vector<ProvinceSpec> chain;
    for (int i = 0; i < 12; ++i)
        chain.push_back({0, i < 11 ? std::vector<uint8_t>{uint8_t(i + 1)} : std::vector<uint8_t>{}});
    chain[0].castle = true;
    BuildWorld(1, chain, {0});
    GiveTestControllers({0});
    Test(0).movePoints = 0;
    Test(0).UpdateReach();
    SetRandomState(99);
    int steps = 0;
    while (CountActivePlayers() && steps < 200) {
        ++steps;
        const int before = Test(0).CountProvinces();
        Test(0).RandomEventStep();
        if (Test(0).CountProvinces() < before)
            break;
    }
    EXPECT_LT(steps, 200);
    EXPECT_EQ(Test(0).CountProvinces(), 11);
}

}  // namespace

namespace {

class RandomEventPickTest : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        // A chain 0..7 of player 0 (capital 0 with a castle), army at 0.
        std::vector<ProvinceSpec> chain;
        for (int i = 0; i < 8; ++i)
            chain.push_back({0, i < 7 ? std::vector<uint8_t>{uint8_t(i + 1)} : std::vector<uint8_t>{}});
        chain[0].castle = true;
        BuildWorld(1, chain, {0});
        GiveTestControllers({0});
        Game().turn = 6;
        Game().difficulty = 0;
        GameDistanceMap()->Compute(0, 0, 0);
    }
};

TEST_F(RandomEventPickTest, EachKindComesWithASuitableProvince)
{
    RandomEventChances table;
    table.eventChance = 100;
    table.volunteerChance = 100;
    Player(0).armyLocation = 3;
    int seen[9] = {};
    for (uint32_t seed = 0; seed < 300; ++seed) {
        SetRandomState(seed);
        ProvinceRecord* p = nullptr;
        const RandomEventKind kind = RandomEvents::Pick(table, &Player(0), &p);
        ++seen[kind];
        switch (kind) {
        case kEventVolunteers:
            ASSERT_EQ(p, &Province(3)) << "volunteers come where the army stands";
            break;
        case kEventGarrisonLosses:
            ASSERT_NE(p, &Province(3));
            ASSERT_NE(p, &Province(0));
            break;
        case kEventLostTaxes:
            ASSERT_FALSE(p->HasCastle());
            break;
        case kEventRevolt:
            ASSERT_FALSE(p->HasCastle());
            break;
        default:
            break;
        }
    }
    // With every chance at 100 the volunteers win whenever the army's
    // province is found, which a seed out of several hundred surely does.
    EXPECT_GT(seen[kEventVolunteers], 0);
}

TEST_F(RandomEventPickTest, WithoutEventChanceOnlyRevoltsAndNeverInCastles)
{
    RandomEventChances table;  // all 0
    for (int i = 0; i < 8; ++i)
        Province(i).castleFlag = 1;
    for (uint32_t seed = 0; seed < 100; ++seed) {
        SetRandomState(seed);
        ProvinceRecord* p = nullptr;
        EXPECT_EQ(RandomEvents::Pick(table, &Player(0), &p), kEventNone);
    }
    for (int i = 1; i < 8; ++i)
        Province(i).castleFlag = 0;
    int revolts = 0;
    for (uint32_t seed = 0; seed < 100; ++seed) {
        SetRandomState(seed);
        ProvinceRecord* p = nullptr;
        const RandomEventKind kind = RandomEvents::Pick(table, &Player(0), &p);
        EXPECT_TRUE(kind == kEventNone || kind == kEventRevolt);
        if (kind == kEventRevolt) {
            ++revolts;
            // Chances by distance 1..7: 0, 10, 23, 40, 64, 64, 64; everything
            // below 60 % of the top (38) is dropped from the list.
            EXPECT_GE(p->index, 4);
        }
    }
    EXPECT_GT(revolts, 0);
}

// Of the provinces that may rise, those whose chance is below 60 % of the
// highest are dropped; one exactly at that threshold stays in the draw.
// Every province but the one with the highest chance and province 5 is
// guarded out of any chance; where the army stands sets the chances.
TEST_F(RandomEventPickTest, AProvinceAtTheRevoltThresholdStaysInTheDraw)
{
    const struct {
        const char* what;
        int army;
        int top;            // the province with the highest chance
        int32_t topChance;  // the threshold is 60 % of it
        int32_t chance5;
        bool mayRise;
    } cases[] = {
        // 5 is 5 from the capital and 3 from the army: 80 x 48 %; 7: 80 x 80 %.
        {"at the threshold", 2, 7, 64, 38, true},
        // 5 is 1 from the army: 80 x 16 %; 3: 48 x 48 %, threshold 13.
        {"one below it", 6, 3, 23, 12, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Player(0).armyLocation = int16_t(c.army);
        GameDistanceMap()->Compute(uint8_t(c.army), 0, 0);
        for (int i = 1; i < 8; ++i)
            SetGarrison(i, i == c.top || i == 5 ? 0 : 1000, 0);
        ASSERT_EQ(RevoltChanceAfterTransfer(&Player(0), &Province(c.top), nullptr, 0, 1), c.topChance);
        ASSERT_EQ(RevoltChanceAfterTransfer(&Player(0), &Province(5), nullptr, 0, 1), c.chance5);
        int risen = 0;
        for (uint32_t seed = 0; seed < 300; ++seed) {
            SetRandomState(seed);
            const ProvinceRecord* p = RandomEvents::PickRevolt(&Player(0));
            ASSERT_TRUE(p == nullptr || p == &Province(c.top) || p == &Province(5));
            if (p == &Province(5))
                ++risen;
        }
        EXPECT_EQ(risen > 0, c.mayRise);
    }
}

// The province listed first may rise as any other: here it lies farthest
// from a capital at the other end of the chain, and every other province is
// guarded.
TEST_F(RandomEventPickTest, TheFirstProvinceMayRiseToo)
{
    for (int i = 0; i < 8; ++i)
        Province(i).castleFlag = i == 7 ? 1 : 0;
    Player(0).capital = 7;
    Player(0).armyLocation = 7;
    GameDistanceMap()->Compute(7, 0, 0);
    for (int i = 1; i < 7; ++i)
        SetGarrison(i, 1000, 0);
    SetGarrison(0, 0, 0);
    ASSERT_GT(RevoltChanceAfterTransfer(&Player(0), &Province(0), nullptr, 0, 1), 6);
    int risen = 0;
    for (uint32_t seed = 0; seed < 100; ++seed) {
        SetRandomState(seed);
        const ProvinceRecord* p = RandomEvents::PickRevolt(&Player(0));
        ASSERT_TRUE(p == nullptr || p == &Province(0));
        if (p)
            ++risen;
    }
    EXPECT_GT(risen, 0);
}

TEST_F(RandomEventPickTest, TheSameSeedPicksTheSameEvent)
{
    RandomEventChances table;
    table.eventChance = 50;
    table.volunteerChance = 50;
    for (uint32_t seed : {1u, 77u, 4242u}) {
        SetRandomState(seed);
        ProvinceRecord* first = nullptr;
        const RandomEventKind a = RandomEvents::Pick(table, &Player(0), &first);
        SetRandomState(seed);
        ProvinceRecord* second = nullptr;
        EXPECT_EQ(RandomEvents::Pick(table, &Player(0), &second), a);
        EXPECT_EQ(first, second);
    }
}

}  // namespace
