/*
 * Checks the battle trainer in four areas: the BattleParams record as it streams out and back; its
 * refusal of short or damaged bytes; the set-up window run by RunBattleTrainerSetup, with the
 * trainer save file; and CBattleTrainer, which reads a set-up text and begins the battle.
 * TrainerTest restores the shipped rules before each test. On tear-down it ends any battle still
 * begun and deletes the bound window, so neither reaches the next test. Fill builds a record as
 * the window leaves it, Bytes streams it out, and the tests read it back through CStreamReader.
 * TrainerTextTest adds a mounted pack holding a set-up text.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "battle/battle_trainer.h"
#include "core/data_file.h"
#include "game/army.h"
#include "tests/battle/battle_fixture.h"
#include "tests/support/fixture_packs.h"

namespace {

// Collects the squads' type ids in army order, so a test can compare both the types and their
// order as strings.
std::vector<std::string> TypeIds(const CArmy& army)
{
    std::vector<std::string> ids;
    for (int i = 0; i < army.Count(); ++i)
        ids.push_back(army.Item(i)->type->typeId.Chars());
    return ids;
}

class TrainerTest : public ::testing::Test {
protected:
    void SetUp() override { SetShippedBattleRules(); }
    void TearDown() override
    {
        // Several CBattleTrainer tests leave a battle begun, and a non-null grid is what shows
        // that one is still running.
        if (g_battle.grid)
            EndBattle();
        g_trainerSetupWindow.Delete();
    }
    // A record as the set-up window leaves it.
    void Fill(BattleParams& p)
    {
        // Side kind 0 makes the attacker human and side kind 1 makes the defender computer-played,
        // as the read-back test checks. MakeTrainerPlayers then creates both players.
        p.attackerSideKind = 0;
        p.defenderSideKind = 1;
        MakeTrainerPlayers(&p);
        p.kind = kBattleSiege;
        p.powerOption = 2;
        p.obstacleLayout = 9;
        AddSquad(*p.attacker, types.sword, 12);
        AddSquad(*p.attacker, types.bow, 7);
        AddSquad(*p.defender, types.axe, 3);
        p.castle = new CastleState();
        // The castle is reset before the three fields are set, so only moat, catapults and percent
        // differ from a reset castle.
        p.castle->Reset();
        p.castle->moat = 1;
        p.castle->catapults = 2;
        p.castle->percent = 80;
    }
    std::vector<uint8_t> Bytes(BattleParams& p)
    {
        return StreamOut([&p](CByteStream& s) { p.Stream(s); });
    }

    BattleSquadTypes types;
};

TEST_F(TrainerTest, TheRecordStreamsBack)
{
    BattleParams written;
    Fill(written);
    const std::vector<uint8_t> bytes = Bytes(written);
    BattleParams read;
    CStreamReader reader(bytes.data(), uint32_t(bytes.size()));
    // The ASSERT stops the test at a failed read, so no field of a half-read record is checked.
    ASSERT_TRUE(read.Stream(reader));
    EXPECT_EQ(read.attackerSideKind, 0u);
    EXPECT_EQ(read.defenderSideKind, 1u);
    ASSERT_NE(read.attacker, nullptr);
    EXPECT_EQ(read.attacker->playerId, 2);
    EXPECT_EQ(read.defender->playerId, 5);
    EXPECT_TRUE(read.attacker->IsHuman());
    EXPECT_FALSE(read.defender->IsHuman());
    EXPECT_EQ(read.kind, kBattleSiege);
    EXPECT_EQ(read.powerOption, 2u);
    EXPECT_EQ(read.obstacleLayout, 9);
    EXPECT_EQ(TypeIds(read.attacker->army), (std::vector<std::string>{"Sword", "Bow"}));
    EXPECT_EQ(Counts(read.attacker->army), (std::vector<int32_t>{12, 7}));
    EXPECT_EQ(Counts(read.defender->army), (std::vector<int32_t>{3}));
    ASSERT_NE(read.castle, nullptr);
    EXPECT_EQ(read.castle->moat, 1);
    EXPECT_EQ(read.castle->catapults, 2);
    EXPECT_EQ(read.castle->percent, 80);
    EXPECT_EQ(Bytes(read), bytes);  // and out again, byte for byte
}

TEST_F(TrainerTest, EveryCutShortRecordIsRefused)
{
    BattleParams written;
    Fill(written);
    const std::vector<uint8_t> bytes = Bytes(written);
    // Every length from 0 up to one byte short of the whole is tried, so running out anywhere,
    // whether in a header, an army or the castle, must fail the read.
    for (size_t n = 0; n < bytes.size(); ++n) {
        BattleParams read;
        CStreamReader reader(bytes.data(), uint32_t(n));
        EXPECT_FALSE(read.Stream(reader)) << "cut at " << n;
    }
}

TEST_F(TrainerTest, DamagedRecordsAreRefused)
{
    BattleParams written;
    Fill(written);
    const std::vector<uint8_t> good = Bytes(written);
    struct Damage {
        size_t offset;
        uint8_t value;
        const char* what;
    };
    // Offsets: side kinds 0 and 4, numbers 8 and 9, kind 10, option 14,
    // layout 18, attacker item count 19.
    const Damage cases[] = {
        {0, 7, "side kind"},
        {4, 3, "side kind"},
        {10, 5, "battle kind"},
        {22, 0x7F, "item count"},
    };
    for (const Damage& d : cases) {
        std::vector<uint8_t> bytes = good;
        bytes[d.offset] = d.value;
        BattleParams read;
        CStreamReader reader(bytes.data(), uint32_t(bytes.size()));
        EXPECT_FALSE(read.Stream(reader)) << d.what;
    }
    // The castle flag is the last word before the castle's own record.
    written.castle->Reset();
    std::vector<uint8_t> bytes = Bytes(written);
    const std::vector<uint8_t> castleOnly = StreamOut([&](CByteStream& s) { written.castle->Stream(s); });
    // Both streams come from the same reset castle, so the castle record fills the tail of bytes.
    // The 4-byte flag starts 4 bytes before that record, and a flag of 2 must make the read fail.
    bytes[bytes.size() - castleOnly.size() - 4] = 2;
    BattleParams read;
    CStreamReader reader(bytes.data(), uint32_t(bytes.size()));
    EXPECT_FALSE(read.Stream(reader));
}

TEST_F(TrainerTest, UnknownSquadTypesAreSkippedOnReading)
{
    BattleParams written;
    Fill(written);
    // Ghost is written out with the record but is not a registered type. On reading, its squad is
    // dropped while the rest of the record still reads successfully.
    CSquadType ghost;
    ghost.typeId = CStr("Ghost");
    ghost.hp = 1;
    CSquad squad;
    squad.SetType(&ghost);
    squad.count = 4;
    written.attacker->army.AddSquadCopy(squad);
    const std::vector<uint8_t> bytes = Bytes(written);
    BattleParams read;
    CStreamReader reader(bytes.data(), uint32_t(bytes.size()));
    ASSERT_TRUE(read.Stream(reader));
    EXPECT_EQ(TypeIds(read.attacker->army), (std::vector<std::string>{"Sword", "Bow"}));
}

TEST_F(TrainerTest, TheSetUpStartsWithFourSquadsAside)
{
    FixtureData data;  // no locale: the names are the keys
    BattleParams params;
    // Bind puts this callback in place of the set-up window. It receives the record and returns
    // the window's result, and 1 lets the set-up go on.
    g_trainerSetupWindow.Bind([](BattleParams* p, uint32_t) -> uint16_t {
        p->kind = kBattleSiege;
        return 1;
    });
    ASSERT_TRUE(RunBattleTrainerSetup(&params, 0));
    // The set-up leaves noScreen at 0, so the trainer's battle is shown.
    EXPECT_EQ(params.noScreen, 0);
    EXPECT_EQ(params.attacker->playerId, 2);
    EXPECT_EQ(params.attacker->flagNumber, 2);
    EXPECT_EQ(params.defender->playerId, 5);
    EXPECT_EQ(params.attacker->name, CStr("Player1"));
    // Only three types are registered: three squads of 10 each.
    EXPECT_EQ(TypeIds(params.attacker->army), (std::vector<std::string>{"Sword", "Bow", "Axe"}));
    EXPECT_EQ(TypeIds(params.defender->army), (std::vector<std::string>{"Sword", "Bow", "Axe"}));
    EXPECT_EQ(Counts(params.defender->army), (std::vector<int32_t>{10, 10, 10}));
    EXPECT_EQ(params.attacker->slotTypes.size(), 3u);
    ASSERT_NE(params.castle, nullptr);
    EXPECT_EQ(params.castle->percent, 100);  // a trainer castle starts whole
}

TEST_F(TrainerTest, WithFiveTypesTheDefendersFourthIsTheFifth)
{
    // With five types registered, the attacker gets the first four. The defender's fourth squad
    // uses the fifth type instead, so the two armies differ in that slot.
    CSquadType* four = new CSquadType;
    four->typeId = CStr("Pike");
    four->hp = 8;
    CSquadType* five = new CSquadType;
    five->typeId = CStr("Horse");
    five->hp = 15;
    RegisterSquadType(four);
    RegisterSquadType(five);
    BattleParams params;
    g_trainerSetupWindow.Bind([](BattleParams*, uint32_t) -> uint16_t { return 1; });
    ASSERT_TRUE(RunBattleTrainerSetup(&params, 0));
    EXPECT_EQ(TypeIds(params.attacker->army), (std::vector<std::string>{"Sword", "Bow", "Axe", "Pike"}));
    EXPECT_EQ(TypeIds(params.defender->army), (std::vector<std::string>{"Sword", "Bow", "Axe", "Horse"}));
    EXPECT_EQ(params.defender->slotTypes[3], CStr("Horse"));
}

TEST_F(TrainerTest, ACancelledSetUpFreesEverything)
{
    BattleParams params;
    // Returning 2 cancels the set-up. The players and the castle are then freed and their pointers
    // left null, and a run with no window bound ends the same way.
    g_trainerSetupWindow.Bind([](BattleParams*, uint32_t) -> uint16_t { return 2; });
    EXPECT_FALSE(RunBattleTrainerSetup(&params, 0));
    EXPECT_EQ(params.attacker, nullptr);
    EXPECT_EQ(params.defender, nullptr);
    EXPECT_EQ(params.castle, nullptr);
    g_trainerSetupWindow.Delete();  // no window at all cancels as well
    EXPECT_FALSE(RunBattleTrainerSetup(&params, 0));
    EXPECT_EQ(params.attacker, nullptr);
}

TEST_F(TrainerTest, ALeftoverTrainerFileIsDeletedUnread)
{
    FixtureData data;
    // The trainer file on disk is not loaded and saving is refused, and after DeleteTrainerBattle
    // the file is gone.
    ASSERT_TRUE(data.folder().Write("zkvtrainer.sav", "leftover"));
    EXPECT_FALSE(LoadTrainerBattle("zkvtrainer"));
    EXPECT_FALSE(SaveTrainerBattle("zkvtrainer"));
    DeleteTrainerBattle("zkvtrainer");
    EXPECT_FALSE(data.folder().Exists("zkvtrainer.sav"));
}

class TrainerTextTest : public TrainerTest {
protected:
    void Mount(const std::vector<std::string>& lines)
    {
        PackWriter pack(1);
        // The text is stored as Battle/setup, and the tests pass it to CBattleTrainer as
        // /Battle/setup.
        ASSERT_TRUE(pack.AddText("Battle/setup", "zkqd", CrLf(lines)));
        data.AddPack("trainer", pack);
        ASSERT_TRUE(data.Mount());
    }
    FixtureData data;
};

TEST_F(TrainerTextTest, ASiegeSetUpFromText)
{
    // Hard gives power option 2, and castle makes a siege. Under [attacker], computer gives side
    // kind 1, followed by type and count pairs: Ghost is unknown and Bow has 0, so only Sword 30
    // and axe 6 remain. Human gives the defender side kind 0. The [siege] lines true, false and 3
    // become moat 1, fortWalls 0 and catapults 3.
    Mount({"[common]", "Hard", "castle", "[attacker]", "computer", "Sword", "30",
           "Ghost",    "5",    "Bow",    "0",          "axe",      "6",     "[defender]",
           "Human",    "Bow",  "12",     "[siege]",    "true",     "false", "3"});
    BattleParams params;
    ASSERT_TRUE(CBattleTrainer(&params, "/Battle/setup"));
    EXPECT_EQ(params.powerOption, 2u);
    EXPECT_EQ(params.kind, kBattleSiege);
    EXPECT_EQ(params.attackerSideKind, 1u);
    EXPECT_EQ(params.defenderSideKind, 0u);
    // Unknown types and counts of 0 are left out; ids match in any case.
    EXPECT_EQ(TypeIds(params.attacker->army), (std::vector<std::string>{"Sword", "Axe"}));
    EXPECT_EQ(Counts(params.attacker->army), (std::vector<int32_t>{30, 6}));
    EXPECT_EQ(Counts(params.defender->army), (std::vector<int32_t>{12}));
    ASSERT_NE(params.castle, nullptr);
    EXPECT_EQ(params.castle->moat, 1);
    EXPECT_EQ(params.castle->fortWalls, 0);
    EXPECT_EQ(params.castle->catapults, 3);
    EXPECT_NE(g_battle.grid, nullptr);  // the battle has begun
    EXPECT_EQ(g_battle.kind, kBattleSiege);
    // Freeing the players of a battle still set up ends that battle first.
    params.FreeParticipants();
    EXPECT_EQ(g_battle.grid, nullptr);
    EXPECT_EQ(params.attacker, nullptr);
}

TEST_F(TrainerTextTest, AnOpenFieldSetUpHasNoCastle)
{
    // easy gives power option 0. An open field takes the next line, 4, as its obstacle layout and
    // has no castle. The battle CBattleTrainer begins is ended by the test itself.
    Mount({"[common]", "easy", "OpenField", "4", "[attacker]", "computer", "Sword", "3", "[defender]",
           "computer", "Sword", "3"});
    BattleParams params;
    ASSERT_TRUE(CBattleTrainer(&params, "/Battle/setup"));
    EXPECT_EQ(params.powerOption, 0u);
    EXPECT_EQ(params.kind, kBattleOpenField);
    EXPECT_EQ(params.obstacleLayout, 4);
    EXPECT_EQ(params.castle, nullptr);
    EndBattle();
}

TEST_F(TrainerTextTest, AMissingSectionEndsTheSetUp)
{
    // The text stops after the attacker, so the missing [defender] ends the read: the attacker has
    // been made but no battle has begun. A path that holds no text fails as well.
    Mount({"[common]", "normal", "openfield", "0", "[attacker]", "computer", "Sword", "3"});
    BattleParams params;
    EXPECT_FALSE(CBattleTrainer(&params, "/Battle/setup"));
    EXPECT_EQ(g_battle.grid, nullptr);
    EXPECT_NE(params.attacker, nullptr);  // kept in the record, freed with it
    EXPECT_FALSE(CBattleTrainer(&params, "/Battle/none"));
}

// A set-up text that lacks a part begins no battle: each side needs its
// section and the line that says who plays it, a castle its section; the
// parts after a missing one change nothing.
TEST_F(TrainerTextTest, ASetUpTextWithAPartMissingBeginsNoBattle)
{
    using Lines = std::vector<std::string>;
    const Lines common = {"[common]", "normal", "castle"};
    const Lines attacker = {"[attacker]", "computer", "Sword", "3"};
    const Lines defender = {"[defender]", "human", "Bow", "2"};
    const Lines siege = {"[siege]", "true", "false", "1"};
    // Joins the parts in the order given into one list of lines.
    auto join = [](std::initializer_list<Lines> parts) {
        Lines all;
        for (const Lines& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    struct Case {
        const char* what;
        Lines text;
    };
    const Case cases[] = {
        {"the common section empty", join({{"[common]"}, attacker, defender, siege})},
        {"without the kind of battle", join({{"[common]", "normal"}})},
        {"without the attacker's section", join({common, defender, siege})},
        {"the attacker's section empty", join({common, {"[attacker]"}, defender, siege})},
        {"without the defender's section", join({common, attacker, siege})},
        {"the defender's section empty", join({common, attacker, {"[defender]"}, siege})},
        {"an open field's defender section empty",
         join({{"[common]", "easy", "openfield", "0"}, attacker, {"[defender]"}})},
        {"without the castle's section", join({common, attacker, defender})},
    };
    PackWriter pack(1);
    // Each case's text goes into one pack under its index, so the case is read back from
    // /Battle/part followed by that index.
    for (size_t i = 0; i < std::size(cases); ++i)
        ASSERT_TRUE(pack.AddText("Battle/part" + std::to_string(i), "zkqd", CrLf(cases[i].text)));
    ASSERT_TRUE(pack.AddText("Battle/whole", "zkqd", CrLf(join({common, attacker, defender, siege}))));
    data.AddPack("trainer", pack);
    ASSERT_TRUE(data.Mount());
    // Each case uses a new record and must leave no battle begun.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        BattleParams params;
        EXPECT_FALSE(CBattleTrainer(&params, ("/Battle/part" + std::to_string(i)).c_str()));
        EXPECT_EQ(g_battle.grid, nullptr);
    }
    // With every part the battle begins.
    BattleParams params;
    // The whole text joins the same four parts, so each failure above comes from its missing part
    // alone.
    ASSERT_TRUE(CBattleTrainer(&params, "/Battle/whole"));
    EXPECT_NE(g_battle.grid, nullptr);
    EXPECT_EQ(g_battle.noScreen, 0) << "the trainer's battle is shown";
    EXPECT_EQ(params.defenderSideKind, 0u);
    // FreeParticipants ends the battle that was begun before it frees the players, as the siege
    // test shows.
    params.FreeParticipants();
}

}  // namespace
