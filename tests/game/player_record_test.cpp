#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/byte_stream.h"
#include "game/game_world.h"
#include "game/player_record.h"
#include "tests/game/controller_double.h"
#include "tests/game/game_fixture.h"
#include "tests/game/model_fixture.h"

namespace {

// Bytes written as hexadecimal pairs; spaces only part them for the eye.
std::vector<uint8_t> FromHex(const char* text)
{
    std::vector<uint8_t> bytes;
    for (const char* p = text; *p != '\0';) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        bytes.push_back(uint8_t(std::stoi(std::string(p, 2), nullptr, 16)));
        p += 2;
    }
    return bytes;
}

TEST(PlayerStats, BlockSizeCountsTheWholeBlockAndNewerFieldsAreSkipped)
{
    TestSquadTypes types;
    CPlayerStats stats;
    stats.victories = 7;
    stats.retreats = 2;
    stats.strengthRating = 55;
    CSquad squad;
    squad.SetType(types.bow);
    squad.count = 3;
    stats.killed.AddSquadCopy(squad);
    std::vector<uint8_t> bytes = StreamOut([&](CByteStream& s) { stats.Stream(s); });
    EXPECT_EQ(stats.blockSize, bytes.size());
    EXPECT_EQ(bytes[0], uint8_t(bytes.size()));

    // A newer writer appended six bytes to the block: a reader passes over them.
    std::vector<uint8_t> newer = bytes;
    newer.insert(newer.end(), {1, 2, 3, 4, 5, 6});
    newer[0] = uint8_t(newer.size());
    newer.push_back(0xAB);  // the next field after the block
    CPlayerStats back;
    CStreamReader reader(newer.data(), uint32_t(newer.size()));
    back.Stream(reader);
    ASSERT_FALSE(reader.HasError());
    EXPECT_EQ(reader.Position(), newer.size() - 1);
    EXPECT_EQ(back.victories, 7);
    EXPECT_EQ(back.retreats, 2);
    EXPECT_EQ(back.strengthRating, 55);
    EXPECT_EQ(back.killed.Strength(), 9);

    // A block claiming to be shorter than its own fields is damaged.
    std::vector<uint8_t> lying = bytes;
    lying[0] = 8;
    CStreamReader bad(lying.data(), uint32_t(lying.size()));
    CPlayerStats refused;
    refused.Stream(bad);
    EXPECT_TRUE(bad.HasError());
}

TEST(PlayerStats, OlderLayoutsCarryNoBlockSize)
{
    CPlayerStats stats;
    stats.victories = 3;
    stats.retreats = 9;  // not part of version 7
    const std::vector<uint8_t> v7 = StreamOut([&](CByteStream& s) { stats.Stream(s); }, 7);
    const std::vector<uint8_t> v9 = StreamOut([&](CByteStream& s) { stats.Stream(s); }, 9);
    EXPECT_EQ(v7.size() + 4, v9.size());
    const std::vector<uint8_t> v6 = StreamOut([&](CByteStream& s) { stats.Stream(s); }, 6);
    CPlayerStats back;
    CStreamReader reader(v6.data(), uint32_t(v6.size()));
    reader.SetVersion(6);
    back.Stream(reader);
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(back.victories, 3);
    EXPECT_EQ(back.retreats, 0);

    // A version 6 block as such a writer laid it out, every field a value of
    // its own, with the bundle and the army that layout carried and later
    // ones dropped; one byte after it belongs to the next field.
    TestSquadTypes types;
    const std::vector<uint8_t> fixed =
        FromHex("03000000 0A000000 14000000 1E000000"      // taxes: 10, 20, 30
                "03000000 0B000000 15000000 1F000000"      // spent: 11, 21, 31
                "01000000 05000000"                        // stolen: 5
                "02000000 06000000 07000000"               // theft: 6, 7
                "02000000 63000000 62000000"               // the dropped bundle: 99, 98
                "01000000 53776F726400 04000000 0A000000"  // recruited: 4 Sword (hit points 10)
                "01000000 426F7700 02000000 06000000"      // joined: 2 Bow (6)
                "01000000 426F7700 32000000 06000000"      // the dropped army: 50 Bow
                "09000000 05000000 03000000"               // battles 9, victories 5, defeats 3
                "02000000 53776F726400 07000000 0A000000"  // killed: 7 Sword,
                "426F7700 08000000 06000000"               //   8 Bow
                "01000000 426F7700 01000000 06000000"      // lost: 1 Bow
                "01000000 53776F726400 0C000000 0A000000"  // final army: 12 Sword
                "01000000 426F7700 03000000 06000000"      // assassinated: 3 Bow
                "AB");                                     // the next field's

    CPlayerStats old;
    CStreamReader oldReader(fixed.data(), uint32_t(fixed.size()));
    oldReader.SetVersion(6);
    old.Stream(oldReader);
    ASSERT_FALSE(oldReader.HasError());
    EXPECT_EQ(oldReader.Position(), fixed.size() - 1);
    auto bundle = [](const CResourceBundle& b) {
        std::vector<int32_t> values;
        for (int i = 0; i < b.Count(); ++i)
            values.push_back(b[i]);
        return values;
    };
    EXPECT_EQ(bundle(old.taxes), (std::vector<int32_t>{10, 20, 30}));
    EXPECT_EQ(bundle(old.spent), (std::vector<int32_t>{11, 21, 31}));
    EXPECT_EQ(bundle(old.stolen), (std::vector<int32_t>{5}));
    EXPECT_EQ(bundle(old.theft), (std::vector<int32_t>{6, 7}));
    auto army = [](const CArmy& a) {
        std::vector<std::pair<std::string, int32_t>> squads;
        for (int i = 0; i < a.Count(); ++i)
            squads.emplace_back(a.Item(i)->type->typeId.Chars(), a.Item(i)->count);
        return squads;
    };
    using Squads = std::vector<std::pair<std::string, int32_t>>;
    EXPECT_EQ(army(old.recruited), (Squads{{"Sword", 4}}));
    EXPECT_EQ(army(old.joined), (Squads{{"Bow", 2}}));
    EXPECT_EQ(old.battles, 9);
    EXPECT_EQ(old.victories, 5);
    EXPECT_EQ(old.defeats, 3);
    EXPECT_EQ(army(old.killed), (Squads{{"Sword", 7}, {"Bow", 8}}));
    EXPECT_EQ(army(old.lost), (Squads{{"Bow", 1}}));
    EXPECT_EQ(army(old.finalArmy), (Squads{{"Sword", 12}}));
    EXPECT_EQ(army(old.assassinated), (Squads{{"Bow", 3}}));
    EXPECT_EQ(old.retreats, 0);
    EXPECT_EQ(old.incomeRating, 0);
    EXPECT_EQ(old.strengthRating, 0);
}

TEST(Personality, FromSkillsTable)
{
    struct Case {
        uint8_t battle, builder, personality;
    };
    const Case cases[] = {
        {5, 1, 230}, {2, 2, 128},
        {1, 5, 26},  {0, 0, 128},  // no skills at all: neutral, not a division by zero
        {9, 0, 255},               // the most warlike hero stays the most warlike
        {0, 9, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PersonalityFromSkills(c.battle, c.builder), c.personality)
            << int(c.battle) << "/" << int(c.builder);
}

// The leaning a player began with stays through saving and loading, though
// its hero's skills grew since; a save of an older version, which did not
// keep it, takes it from the skills.
TEST(Personality, TravelsInTheSavedSessionFromVersionTen)
{
    TestSquadTypes types;
    TestControllers controllers;
    CGameWorld world;
    BuildFixtureWorld(world);
    PlayerRecord& player = world.Player(1);
    player.hero.battle = 5;
    player.hero.builder = 1;  // 230 from these skills
    for (const int32_t version : {10, 9}) {
        player.personality = 100;
        const std::vector<uint8_t> bytes =
            StreamOut([&](CByteStream& s) { player.StreamSession(s); }, version);
        EXPECT_EQ(player.personality, 100) << "saving changed the leaning, version " << version;
        player.personality = 7;
        CStreamReader reader(const_cast<uint8_t*>(bytes.data()), uint32_t(bytes.size()));
        reader.SetVersion(version);
        player.StreamSession(reader);
        EXPECT_FALSE(reader.HasError());
        EXPECT_EQ(player.personality, version >= 10 ? 100 : 230) << "version " << version;
    }
    SetActiveWorld(nullptr);
}

// Whether a player has a controller is saved as a word of 0 or 1, just
// before the treasury: any other value is damage, never taken for 1.
TEST(PlayerRecordTest, AControllerWordOtherThanZeroOrOneIsDamage)
{
    TestSquadTypes types;
    TestControllers controllers;
    CGameWorld world;
    BuildFixtureWorld(world);
    PlayerRecord& player = world.Player(1);
    const std::vector<uint8_t> bytes = StreamOut([&](CByteStream& s) { player.StreamSession(s); }, 10);
    const size_t at =
        bytes.size() - StreamOut([&](CByteStream& s) { player.treasury.Stream(s); }, 10).size() - 4;
    ASSERT_EQ(bytes[at], 1);
    const struct {
        uint8_t word;
        bool damaged;
        bool controlled;
    } cases[] = {{1, false, true}, {0, false, false}, {2, true, false}};
    for (const auto& c : cases) {
        std::vector<uint8_t> changed = bytes;
        changed[at] = c.word;
        player.SetHuman(player.human);
        CStreamReader reader(changed.data(), uint32_t(changed.size()));
        reader.SetVersion(10);
        player.StreamSession(reader);
        EXPECT_EQ(reader.HasError(), c.damaged) << int(c.word);
        if (!c.damaged) {
            EXPECT_EQ(player.controller != nullptr, c.controlled) << int(c.word);
        }
    }
    SetActiveWorld(nullptr);
}

TEST(Personality, WeightTable)
{
    PlayerRecord p;
    const std::pair<uint8_t, int32_t> cases[] = {{0, -10}, {128, 0}, {255, 10}};
    for (const auto& [personality, weight] : cases) {
        p.personality = personality;
        EXPECT_EQ(p.PersonalityWeight(20), weight) << int(personality);
    }
}

// The top bar shows the treasury of the player whose turn it is: every way
// that treasury changes (income, a price, a refund, a gain, a loss such as a
// robbery or an event) tells it the new figures; another player's changes
// leave it alone.
class TreasuryShownTest : public ModelFixture {};

TEST_F(TreasuryShownTest, EveryChangeOfTheCurrentPlayersTreasuryIsShown)
{
    BuildWorld(2, {{0, {1}, true}, {1, {}, true}}, {0, 1});
    World().currentPlayer = 0;
    std::vector<int32_t> shownGold;
    SigPlayerResources.Connect(
        [&](const CResourceBundle* treasury) { shownGold.push_back(treasury->Get(FourCC("gold"))); });
    const struct {
        const char* name;
        std::function<void(PlayerRecord&)> change;
        int32_t goldAfter;
    } cases[] = {
        {"earned", [](PlayerRecord& p) { p.Earn(Bundle(30)); }, 130},
        {"spent", [](PlayerRecord& p) { p.Spend(Bundle(30)); }, 70},
        {"given back", [](PlayerRecord& p) { p.Unspend(Bundle(30)); }, 130},
        {"gained", [](PlayerRecord& p) { p.Gain(Bundle(30)); }, 130},
        {"lost", [](PlayerRecord& p) { p.Lose(Bundle(30)); }, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int player : {0, 1}) {
            SetGold(player, 100);
            shownGold.clear();
            c.change(Player(player));
            EXPECT_EQ(Gold(player), c.goldAfter);
            if (player == 0)
                EXPECT_EQ(shownGold, std::vector<int32_t>{c.goldAfter}) << "the current player's";
            else
                EXPECT_TRUE(shownGold.empty()) << "another player's";
        }
    }
    SigPlayerResources.Disconnect();
}

TEST(PlayerRecordTest, SpendClampsTheTreasuryButCountsTheWholePrice)
{
    SetActiveWorld(nullptr);
    PlayerRecord p;
    p.treasury[0] = 30;
    CResourceBundle price;
    price[0] = 50;
    price[1] = 4;
    p.Spend(price);
    EXPECT_EQ(p.treasury[0], 0);
    EXPECT_EQ(p.treasury[1], 0);
    EXPECT_EQ(p.stats.spent[0], 50);
    p.Earn(price);
    EXPECT_EQ(p.treasury[0], 50);
    EXPECT_EQ(p.stats.taxes[1], 4);
}
}  // namespace
