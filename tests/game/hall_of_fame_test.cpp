/*
 * Exercises the hall of fame: how an entry is scored, the per-mission tables and their place
 * limit, and the save file's round trip, damage handling and the finished-game flow that removes a
 * slot's save only once the result is on disk. The fixture mounts a rules pack holding the config
 * text, loads the game config, builds the fixture world and points a HallOfFameGame at one
 * mission, turn 30, easy. TearDown frees the hall and clears the active world, so each test starts
 * from an empty hall. Files come either from the game's own writers or from entries streamed by
 * hand, then are spoiled byte by byte or through the headless platform's failure switches.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/platform.h"

#include "core/byte_stream.h"
#include "game/game_reach.h"
#include "game/game_world.h"
#include "game/hall_of_fame.h"
#include "game/saved_game.h"
#include "game/squad_type.h"
#include "tests/game/game_fixture.h"
#include "tests/support/fixture_packs.h"

namespace {
// Config text in the rules pack, one value per line under its section; LoadGameConfig reads it in
// SetUp, and the hall's places and score blocks come from it.
const std::vector<std::string> kShippedConfig = {
    "[config]", "5",     "[constants]", "15000", "3000", "400",   "20",   "80",    "20",   "200",
    "100",      "20",    "25",          "15",    "60",   "2000",  "2000", "25000", "3000", "440",
    "20",       "120",   "20",          "200",   "100",  "21",    "27",   "14",    "60",   "2500",
    "2000",     "33000", "3000",        "480",   "20",   "140",   "20",   "200",   "100",  "22",
    "29",       "13",    "60",          "3000",  "2000", "42000", "3000", "520",   "20",   "160",
    "20",       "200",   "100",         "23",    "31",   "12",    "60",   "3500",  "2000",
};

class HallOfFameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PackWriter pack(1);
        // The text is joined with CRLF line ends, as the pack reader is fed here.
        ASSERT_TRUE(pack.AddText("Rules/hof", "zkqd", CrLf(kShippedConfig)));
        data.AddPack("rules", pack);
        ASSERT_TRUE(data.Mount());
        ASSERT_TRUE(LoadGameConfig());
        BuildFixtureWorld(world);
        game.world = &world;
        game.missionPath = CStr("/Scenarios/scenario01/Mission001");
        game.turn = 30;
        game.difficulty = 0;
    }
    void TearDown() override
    {
        FreeHallOfFame();
        SetActiveWorld(nullptr);
    }

    // An entry of a mission scoring about `score` on easy.
    CHallOfFameEntry EntryScoring(int32_t score, const char* mission)
    {
        CHallOfFameEntry e;
        e.missionPath = CStr(mission);
        e.strengthRating = 100;
        e.incomeRating = 100;
        e.provinceCount = 0;
        e.finalResources.Zero();
        // The strength and income ratings are at 100 and the province count is 0, so only gold
        // moves the score; for score 20000 this sets (20000 - 15000) * 10 / 20 = 2500 gold. The
        // real score is still taken from ComputeScore below, not from `score`.
        e.finalResources[0] = (score - 15000) * 10 / 20;
        e.score = e.ComputeScore();
        return e;
    }

    TestSquadTypes types;
    FixtureData data;
    CGameWorld world;
    HallOfFameGame game;
};

TEST_F(HallOfFameTest, ScoreOfTheWorkedExample)
{
    CHallOfFameEntry e;
    e.difficulty = 0;
    e.turns = 30;
    e.provinceCount = 10;
    e.owned = 10;
    e.castles = 3;
    e.finalResources.Zero();
    e.finalResources[0] = 500;
    CSquad squad;
    squad.SetType(types.sword);  // force 5
    squad.count = 40;
    e.finalArmy.AddSquadCopy(squad);
    squad.count = 20;
    e.killed.AddSquadCopy(squad);
    squad.count = 10;
    e.lost.AddSquadCopy(squad);
    // The worked example with a force-5 squad of 40 left, 20 killed and 10 lost on a ten-province
    // map, all owned with three castles, after 30 turns on easy.
    EXPECT_EQ(e.ComputeScore(), 16375);
    e.provinceCount = 0;  // a damaged file: the shares count nothing instead of dividing by zero
    // With no provinces the owned and castle shares and the per-province term fall out, so the
    // score drops by exactly those three terms.
    EXPECT_EQ(e.ComputeScore(), 16375 - 400 - 20 * 10 * 100 / 10 - 80 * 3 * 100 / 10);
    e.turns = 100000;
    // A turn count this large pushes the score below zero, and the result is held at 0.
    EXPECT_EQ(e.ComputeScore(), 0);
}

TEST_F(HallOfFameTest, AFullTableTakesOnlyABetterResult)
{
    PlayerRecord& player = world.Player(0);
    CHallOfFameEntry probe;
    // The probe gives the score the player's current state would earn, so the table below can be
    // built relative to it.
    probe.FillFromPlayer(player, game);
    const int32_t score = probe.score;
    ASSERT_GT(score, 1);
    // Five entries like the player's result, the lowest scoring exactly as
    // much; each gold of the final resources is worth two points on easy.
    std::vector<CHallOfFameEntry> entries;
    for (int i = 0; i < 5; ++i) {
        CHallOfFameEntry e = probe;
        e.missionPath = CStr("/SCENARIOS/Scenario01/mission001");
        // The five entries get +500, +1000, +1500, +2000 and +0 gold, so at two points a gold they
        // score score+1000 to score+4000, and the last exactly score.
        e.finalResources[0].Add(i == 4 ? 0 : 500 * (i + 1));
        entries.push_back(e);
    }
    const std::vector<uint8_t> file = StreamOut([&](CByteStream& s) {
        uint16_t count = uint16_t(entries.size());
        s.U16(count);
        for (CHallOfFameEntry& e : entries)
            e.Stream(s);
    });
    ASSERT_TRUE(ReadHallOfFame(file.data(), uint32_t(file.size())));
    EXPECT_EQ(HallOfFameCount(game.missionPath), 5);  // paths differing in case share one table
    CHallOfFameEntry first;
    ASSERT_TRUE(HallOfFameGetEntry(game.missionPath, 0, first));
    EXPECT_EQ(first.score, score + 4000);
    // An equal score does not displace the lowest entry of a full table.
    EXPECT_FALSE(QualifiesForHallOfFame(player, game));
    EXPECT_FALSE(AddToHallOfFame(player, game));
    // One more gold lifts the player to score+2, just above the lowest, which is pushed out; the
    // table stays at five with score+2 at the bottom.
    player.treasury[0].Add(1);
    EXPECT_TRUE(QualifiesForHallOfFame(player, game));
    EXPECT_TRUE(AddToHallOfFame(player, game));
    EXPECT_EQ(HallOfFameCount(game.missionPath), 5);
    CHallOfFameEntry lowest;
    ASSERT_TRUE(HallOfFameGetEntry(game.missionPath, 4, lowest));
    EXPECT_EQ(lowest.score, score + 2);
    // Index 5 is past the end of a five-place table and is refused.
    EXPECT_FALSE(HallOfFameGetEntry(game.missionPath, 5, lowest));
}

TEST_F(HallOfFameTest, AnOverfullTableDoesNotGrow)
{
    // The place limit drops to 2 after four entries are already in the file, so the table read
    // holds more than the limit allows.
    HallOfFameConfig().placesPerMission = 2;
    std::vector<CHallOfFameEntry> entries;
    for (int i = 0; i < 4; ++i)
        entries.push_back(EntryScoring(20000 + i * 100, "/Scenarios/scenario01/Mission001"));
    const std::vector<uint8_t> file = StreamOut([&](CByteStream& s) {
        uint16_t count = 4;
        s.U16(count);
        for (CHallOfFameEntry& e : entries)
            e.Stream(s);
    });
    ASSERT_TRUE(ReadHallOfFame(file.data(), uint32_t(file.size())));
    PlayerRecord& player = world.Player(0);
    player.treasury[0] = 0;
    player.treasury[1] = 0;
    player.treasury[2] = 0;
    game.turn = 400;  // a poor result
    // A poor result is refused against an overfull table, and the table is not trimmed to the new
    // limit.
    EXPECT_FALSE(AddToHallOfFame(player, game));
    EXPECT_EQ(HallOfFameCount(game.missionPath), 4);
    game.turn = 1;
    player.treasury[0] = 100000;
    // A strong result gets in by replacing an entry, so the count stays at 4 rather than rising to
    // 5.
    EXPECT_TRUE(AddToHallOfFame(player, game));
    EXPECT_EQ(HallOfFameCount(game.missionPath), 4);
}

TEST_F(HallOfFameTest, SaveAndLoadRecomputeTheScores)
{
    PlayerRecord& player = world.Player(0);
    player.stats.victories = 3;
    player.stats.retreats = 1;
    ASSERT_TRUE(AddToHallOfFame(player, game));
    CHallOfFameEntry saved;
    ASSERT_TRUE(HallOfFameGetEntry(game.missionPath, 0, saved));
    // Battles are the sum of the outcomes: 3 victories plus 1 retreat, with the fixture player's
    // defeats adding nothing here.
    EXPECT_EQ(saved.battles, 4);
    ASSERT_TRUE(data.folder().Exists("zkvhof0.sav"));
    const std::string file = data.folder().Read("zkvhof0.sav");
    // Raising the first score block's base after saving shows that loading works out the score
    // again from the stored numbers instead of keeping the saved score.
    HallOfFameConfig().blocks[0].base += 1000;
    ASSERT_TRUE(LoadHallOfFameFile());
    CHallOfFameEntry loaded;
    ASSERT_TRUE(HallOfFameGetEntry(game.missionPath, 0, loaded));
    EXPECT_EQ(loaded.score, saved.score + 1000);
    EXPECT_EQ(CStr("Aldra"), loaded.playerName);
    EXPECT_EQ(loaded.owned, 2);
    ASSERT_TRUE(SaveHallOfFameFile());
    // Saving again writes a file of the original size, so the change only moved the derived score.
    EXPECT_EQ(data.folder().Read("zkvhof0.sav").size(), file.size());
}

// The hall of fame lasts as long as the program, the squad types only until
// they are loaded anew (every rig of the screens' tests loads its own): a
// result writes what it was made with, and reads back against the types of
// the moment, as the file would.
TEST_F(HallOfFameTest, AResultOutlivesTheSquadTypesItWasMadeWith)
{
    // Each case reloads the squad types after a result is written: either the same ids with new
    // objects, or different types altogether.
    struct Case {
        const char* name;
        TestSquad first, second;
        bool sameIds;
    };
    const Case cases[] = {
        {"the same types loaded anew",
         {.id = "Sword", .melee = 3, .hp = 10, .buy = 5, .force = 5, .gold = 10},
         {.id = "Bow", .melee = 1, .ranged = 3, .hp = 6, .buy = 5, .force = 3, .gold = 8},
         true},
        {"other types in their place", SmallWorld::kPike, SmallWorld::kSling, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty hall and fresh types, so the entry added is the only one.
        FreeHallOfFame();
        const TestSquadTypes made;
        BuildFixtureWorld(world);
        ASSERT_TRUE(AddToHallOfFame(world.Player(0), game));
        const std::vector<uint8_t> written = WriteHallOfFame();
        const std::string sword = "Sword";
        ASSERT_NE(std::search(written.begin(), written.end(), sword.begin(), sword.end()), written.end())
            << "the result holds an army";
        // The world and the types it used are released while the hall still holds its entry.
        world.Clear();
        FreeSquadTypes();
        RegisterTestSquad(c.first);
        RegisterTestSquad(c.second);

        // The stored bytes do not change when the types are replaced, so writing again yields the
        // same file.
        EXPECT_EQ(WriteHallOfFame(), written);
        CHallOfFameEntry entry;
        ASSERT_TRUE(HallOfFameGetEntry(game.missionPath, 0, entry));
        EXPECT_EQ(entry.playerName, CStr("Aldra"));
        if (c.sameIds) {
            // With the same ids loaded again, the army's squad is bound to the new Sword type
            // object.
            const CSquad* swords = entry.army.FindByTypeId(CStr("Sword"));
            ASSERT_NE(swords, nullptr);
            EXPECT_EQ(swords->type, FindSquadType(CStr("Sword")));
        } else {
            EXPECT_EQ(entry.army.Count(), 0) << "a squad of a type no longer loaded is not read";
        }
    }
}

// Each outcome of a game stops at the tallies' limit, and a save holding
// them so is one the game loads: the result of such a game is written, and
// the file reads back whole, each result with its outcomes and its battles
// (the outcomes' sum, stopped at the same limit).
TEST_F(HallOfFameTest, AResultOfTalliesAtTheirLimitsReadsBack)
{
    struct Case {
        const char* mission;
        int32_t victories, defeats, retreats;
    };
    const Case cases[] = {
        {"/Scenarios/scenario01/Mission001", kMaxAmount, 0, 0},
        {"/Scenarios/scenario01/Mission002", 0, kMaxAmount, kMaxAmount},
        {"/Scenarios/scenario01/Mission003", kMaxAmount, kMaxAmount, kMaxAmount},
        {"/Scenarios/scenario01/Mission004", kMaxAmount - 1, 1, 1},
    };
    // Each case uses its own mission path, so every result heads a table of its own and four
    // tables come back.
    PlayerRecord& player = world.Player(0);
    for (const Case& c : cases) {
        player.stats.victories = c.victories;
        player.stats.defeats = c.defeats;
        player.stats.retreats = c.retreats;
        // The tallies are first checked to fit what a save may hold, so the hall is only fed
        // values a real game could produce.
        ASSERT_TRUE(StatisticsFit(player.stats)) << c.mission << ": a save holds these tallies";
        game.missionPath = CStr(c.mission);
        ASSERT_TRUE(AddToHallOfFame(player, game)) << c.mission;
    }
    ASSERT_TRUE(LoadHallOfFameFile()) << "the file the hall wrote reads sound";
    EXPECT_FALSE(TakeHallOfFameDamageNotice());
    EXPECT_FALSE(data.folder().Exists("zkvhof0_damaged.sav"));
    ASSERT_EQ(HallOfFameTotal(), 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        CHallOfFameEntry read;
        ASSERT_TRUE(HallOfFameGetEntry(CStr(c.mission), 0, read));
        EXPECT_EQ(read.victories, c.victories);
        EXPECT_EQ(read.defeats, c.defeats);
        EXPECT_EQ(read.retreats, c.retreats);
        // Battles are the three outcomes summed in 64 bits and capped at kMaxAmount, so a sum past
        // the cap reads back as the cap.
        EXPECT_EQ(read.battles, std::min<int64_t>(int64_t(c.victories) + c.defeats + c.retreats, kMaxAmount));
    }
}

// Hand-made damage to a file of three entries; what is kept is what still reads.
TEST_F(HallOfFameTest, ADamagedFileIsKeptAsideWithTheEntriesThatRead)
{
    // Three results are added to the same mission, alternating between players 0 and 1 and one
    // turn apart, so they differ in score.
    for (int i = 0; i < 3; ++i) {
        game.turn = 30 + i;
        ASSERT_TRUE(AddToHallOfFame(world.Player(i % 2), game));
    }
    const std::vector<uint8_t> body = WriteHallOfFame();
    uint32_t firstBlock = 0;
    // The four bytes after the body's two-byte count are read as the first entry's block length.
    std::memcpy(&firstBlock, body.data() + 2, 4);
    // Two-byte version word put in front of the body, as a file on disk carries it.
    const std::string version("\x09\x00", 2);
    const std::string whole = version + std::string(body.begin(), body.end());
    // Copies the whole file with the count, stored low byte first just after the version word,
    // replaced.
    auto withCount = [&](uint16_t count) {
        std::string file = whole;
        file[2] = char(count & 0xFF);
        file[3] = char(count >> 8);
        return file;
    };
    std::string firstDamaged = whole;
    // Fills with 0xFF a span that starts past the version, the count and the four bytes read into
    // firstBlock, and ends within the first entry's block, so only that entry is spoiled and the
    // other two still read.
    for (uint32_t i = 2 + 4 + 4; i < 2 + 2 + firstBlock; ++i)
        firstDamaged[i] = char(0xFF);
    struct Case {
        const char* what;
        std::string file;
        int kept;
    };
    // `kept` is how many entries the reader recovers; a wrong count or a garbage tail still yields
    // all three entries but flags the file.
    const Case cases[] = {
        {"cut short in the last entry", whole.substr(0, whole.size() - 7), 2},
        {"cut short in the count", whole.substr(0, 3), 0},
        {"only a version word", version, 0},
        {"one byte", whole.substr(0, 1), 0},
        {"a count too high", withCount(9), 3},
        {"a count too low", withCount(1), 3},
        {"an impossible count", withCount(0xFFFF), 3},
        {"a garbage tail", whole + std::string(11, char(0xEE)), 3},
        {"a damaged first entry", firstDamaged, 2},
        {"an old version", std::string("\x05\x00", 2) + whole.substr(2), 0},
    };
    for (const Case& c : cases) {
        // The aside copy from the previous case is removed, so this case's copy can be compared
        // byte for byte.
        std::remove(data.folder().File("zkvhof0_damaged.sav").c_str());
        ASSERT_TRUE(data.folder().Write("zkvhof0.sav", c.file));
        EXPECT_FALSE(LoadHallOfFameFile()) << c.what;
        EXPECT_EQ(HallOfFameTotal(), c.kept) << c.what;
        EXPECT_EQ(data.folder().Read("zkvhof0_damaged.sav"), c.file)
            << c.what << ": the damaged file is kept aside";
        // The notice is raised once per damaged load and cleared by taking it.
        EXPECT_TRUE(TakeHallOfFameDamageNotice()) << c.what;
        EXPECT_FALSE(TakeHallOfFameDamageNotice()) << c.what << ": said once";
        // What read is written back, so the next reading finds a sound file
        // and says nothing more.
        EXPECT_TRUE(LoadHallOfFameFile()) << c.what;
        EXPECT_EQ(HallOfFameTotal(), c.kept) << c.what;
        EXPECT_FALSE(TakeHallOfFameDamageNotice()) << c.what;
    }

    // A sound file loads with all three entries, sets no copy aside and raises no notice.
    ASSERT_TRUE(data.folder().Write("zkvhof0.sav", whole));
    std::remove(data.folder().File("zkvhof0_damaged.sav").c_str());
    EXPECT_TRUE(LoadHallOfFameFile());
    EXPECT_EQ(HallOfFameTotal(), 3);
    EXPECT_FALSE(data.folder().Exists("zkvhof0_damaged.sav"));
    EXPECT_FALSE(TakeHallOfFameDamageNotice());
}
}  // namespace

namespace {
TEST_F(HallOfFameTest, AFinishedGameKeepsItsSaveUntilTheFileHoldsItsResult)
{
    // The hall of fame cannot be written: the finished game's save is all
    // that is left of the result, so it stays.
    ASSERT_TRUE(data.folder().Write("zkvsave04.sav", "\x09\x00the finished game"));
    ASSERT_TRUE(SaveSlots::Select(4));
    // A folder in the place of the hall's new file makes the write fail, so the result cannot
    // reach disk.
    ASSERT_EQ(mkdir(data.folder().File("zkvhof0_new.sav").c_str(), 0700), 0);
    // With the write failed the result is kUnwritten, the slot save is kept and no hall file
    // appears.
    EXPECT_EQ(AddFinishedGameToHallOfFame(world.Player(0), game), FinishedResult::kUnwritten);
    EXPECT_TRUE(data.folder().Exists("zkvsave04.sav"));
    EXPECT_FALSE(data.folder().Exists("zkvhof0.sav"));
    rmdir(data.folder().File("zkvhof0_new.sav").c_str());
    FreeHallOfFame();

    // Otherwise the entry is on disk under the lord's name before the save
    // goes, and the winner's name replaces it there, in the same entry.
    ASSERT_EQ(AddFinishedGameToHallOfFame(world.Player(0), game), FinishedResult::kWritten);
    EXPECT_FALSE(data.folder().Exists("zkvsave04.sav"));
    ASSERT_TRUE(LoadHallOfFameFile());
    CHallOfFameEntry entry;
    ASSERT_EQ(HallOfFameCount(game.missionPath), 1);
    ASSERT_TRUE(HallOfFameGetEntry(game.missionPath, 0, entry));
    EXPECT_EQ(entry.playerName, CStr("Aldra"));
    // Renaming rewrites that same entry with the given name as both player and hero name, so the
    // count stays at one.
    EXPECT_EQ(RenameFinishedGameEntry(world.Player(0), game, CStr("edric")), FinishedResult::kWritten);
    // A partial new file is left beside the good one; the load below uses the written file and the
    // partial one is gone afterwards.
    ASSERT_TRUE(data.folder().Write("zkvhof0_new.sav", "\x09\x00half"));
    ASSERT_TRUE(LoadHallOfFameFile());
    ASSERT_EQ(HallOfFameCount(game.missionPath), 1);
    ASSERT_TRUE(HallOfFameGetEntry(game.missionPath, 0, entry));
    EXPECT_EQ(entry.playerName, CStr("edric"));
    EXPECT_EQ(entry.heroName, CStr("edric"));
    EXPECT_FALSE(data.folder().Exists("zkvhof0_new.sav"));
    SaveSlots::ReleaseCurrent();
}
}  // namespace

namespace {
// A file that will not open counts as damaged: it is moved aside whole, the
// player hears of it once, and the next result is written in its place. A
// file that cannot be set aside is the only copy of its results: no result
// is ever written over it, and the finished game's save stays.
TEST_F(HallOfFameTest, AFileThatWillNotOpenIsKeptAsideAndOneThatCannotBeKeptAsideIsNeverWrittenOver)
{
    for (int i = 0; i < 3; ++i) {
        game.turn = 30 + i;
        ASSERT_TRUE(AddToHallOfFame(world.Player(i % 2), game));
    }
    const std::string whole = data.folder().Read("zkvhof0.sav");
    const std::string damaged = whole.substr(0, whole.size() - 7);
    const std::string aside = data.folder().File("zkvhof0_damaged.sav");
    // Makes the hall file unreadable through the headless platform, starting that platform if none
    // is running.
    auto notReadable = [] { UseHeadlessPlatform(HeadlessOptions{}).MakeFileUnreadable("zkvhof0.sav", true); };
    // No copy can be made while the reading sets the file aside; writes
    // work again for the result that follows.
    auto asideBlocked = [] {
        HeadlessBackend* running = ActiveHeadlessPlatform();
        (running ? *running : UseHeadlessPlatform(HeadlessOptions{})).RefuseFileWrites(true);
    };
    struct Case {
        const char* what;
        std::string file;
        std::function<void()> spoil;
        bool keptAside;
    };
    const Case cases[] = {
        {"a file the player may not read", whole, notReadable, true},
        {"a damaged file where its copy cannot go", damaged, asideBlocked, false},
        {"a file the player may not read, where it cannot go", whole,
         [&] {
             notReadable();
             asideBlocked();
         },
         false},
    };
    // `keptAside` says whether the unreadable or damaged file could be copied aside; only then may
    // the next result replace it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreeHallOfFame();
        ASSERT_TRUE(data.folder().Write("zkvhof0.sav", c.file));
        ASSERT_TRUE(data.folder().Write("zkvsave04.sav", "\x09\x00the finished game"));
        ASSERT_TRUE(SaveSlots::Select(4));
        c.spoil();
        EXPECT_FALSE(LoadHallOfFameFile());
        // Writes are allowed again after the load, so a refused write later in the case comes from
        // the hall's own rule of not writing over an unkept file.
        if (HeadlessBackend* running = ActiveHeadlessPlatform())
            running->RefuseFileWrites(false);
        EXPECT_EQ(TakeHallOfFameDamageNotice(), c.keptAside);
        EXPECT_FALSE(TakeHallOfFameDamageNotice()) << "said once";
        game.turn = 40;
        // The result is added straight after the failed load, so the outcome depends on whether
        // the old file was set aside.
        const FinishedResult result = AddFinishedGameToHallOfFame(world.Player(0), game);
        // The platform is closed before its files are checked, so the next case starts a fresh
        // one.
        PlatformClose();
        if (c.keptAside) {
            EXPECT_EQ(data.folder().Read("zkvhof0_damaged.sav"), c.file);
            EXPECT_EQ(result, FinishedResult::kWritten);
            EXPECT_TRUE(LoadHallOfFameFile());
            EXPECT_EQ(HallOfFameTotal(), 1) << "the new result";
        } else {
            // A file that could not be set aside stays byte for byte as it was, and the result is
            // kUnwritten.
            EXPECT_EQ(data.folder().Read("zkvhof0.sav"), c.file) << "never written over";
            EXPECT_EQ(result, FinishedResult::kUnwritten);
            EXPECT_TRUE(data.folder().Exists("zkvsave04.sav")) << "the finished game's save stays";
            EXPECT_FALSE(data.folder().Exists("zkvhof0_damaged.sav"));
        }
        std::remove(aside.c_str());
        SaveSlots::ReleaseCurrent();
    }
}
}  // namespace

namespace {
// A file of the given entries, as the game writes one.
std::string FileOf(std::vector<CHallOfFameEntry> entries)
{
    CSizeCounter counter;
    uint16_t count = uint16_t(entries.size());
    counter.U16(count);
    for (CHallOfFameEntry& e : entries)
        e.Stream(counter);
    std::vector<uint8_t> body(counter.Capacity());
    CStreamWriter writer(body.data(), uint32_t(body.size()));
    writer.U16(count);
    for (CHallOfFameEntry& e : entries)
        e.Stream(writer);
    return std::string("\x09\x00", 2) + std::string(body.begin(), body.end());
}

// Every number of an entry at the far edge of what a finished game reaches
// (it is read) and one past it (the file is damaged and set aside, and the
// entry is dropped while the others stay). A score is worked out from these
// numbers, so none of them may lift an entry to the top of its table.
TEST_F(HallOfFameTest, EveryNumberOfAnEntryIsReadAtItsEdgeAndDamagesTheFilePastIt)
{
    using Change = void (*)(CHallOfFameEntry&);
    struct Case {
        const char* what;
        Change edge;
        Change past;
    };
    const Case cases[] = {
        {"the turns", [](CHallOfFameEntry& e) { e.turns = kMaxTurn; },
         [](CHallOfFameEntry& e) { e.turns = kMaxTurn + 1; }},
        {"no turns", [](CHallOfFameEntry& e) { e.turns = 0; },
         [](CHallOfFameEntry& e) { e.turns = INT32_MIN; }},
        {"the player's name", [](CHallOfFameEntry& e) { e.playerName = CStr("Aldra of the Far Mars"); },
         [](CHallOfFameEntry& e) { e.playerName = CStr(std::string(5000, 'A').c_str()); }},
        {"the hero's name", [](CHallOfFameEntry& e) { e.heroName = CStr("Aldra of the Far Mars"); },
         [](CHallOfFameEntry& e) { e.heroName = CStr("Aldra of the Far Marsh"); }},
        {"the provinces", [](CHallOfFameEntry& e) { e.provinceCount = kMaxProvinces; },
         [](CHallOfFameEntry& e) { e.provinceCount = kMaxProvinces + 1; }},
        {"the provinces owned", [](CHallOfFameEntry& e) { e.provinceCount = 10, e.owned = 10; },
         [](CHallOfFameEntry& e) { e.provinceCount = 10, e.owned = 11; }},
        {"the castles", [](CHallOfFameEntry& e) { e.provinceCount = 10, e.owned = 4, e.castles = 4; },
         [](CHallOfFameEntry& e) { e.provinceCount = 10, e.owned = 4, e.castles = 5; }},
        {"the resources left", [](CHallOfFameEntry& e) { e.finalResources[0] = kMaxAmount; },
         [](CHallOfFameEntry& e) { e.finalResources[0].StreamedValue() = INT32_MAX; }},
        {"a squad of the army",
         [](CHallOfFameEntry& e) {
             CSquad squad;
             squad.SetType(FindSquadType(CStr("Sword")));
             squad.count = kMaxSquadUnits;
             e.army.AddSquadCopy(squad);
         },
         [](CHallOfFameEntry& e) {
             CSquad squad;
             squad.SetType(FindSquadType(CStr("Sword")));
             squad.count.StreamedValue() = kMaxSquadUnits + 1;
             e.army.AddSquadCopy(squad);
         }},
        {"the battle skill", [](CHallOfFameEntry& e) { e.heroBattle = 0; },
         [](CHallOfFameEntry& e) { e.heroBattle = -32768; }},
        {"the skills without experience",
         [](CHallOfFameEntry& e) { e.heroBattle = 2, e.heroBuilder = 2, e.heroStealth = 2; },
         [](CHallOfFameEntry& e) { e.heroBattle = 2, e.heroBuilder = 3, e.heroStealth = 2; }},
        {"the experience", [](CHallOfFameEntry& e) { e.heroExperience = kMaxAmount; },
         [](CHallOfFameEntry& e) { e.heroExperience = kMaxAmount + 1; }},
        {"the difficulty", [](CHallOfFameEntry& e) { e.difficulty = 3; },
         [](CHallOfFameEntry& e) { e.difficulty = 4; }},
        {"the battles",
         [](CHallOfFameEntry& e) { e.victories = 2, e.defeats = 1, e.retreats = 1, e.battles = 4; },
         [](CHallOfFameEntry& e) { e.victories = 2, e.defeats = 1, e.retreats = 1, e.battles = 5; }},
        {"the income rating", [](CHallOfFameEntry& e) { e.incomeRating = 0; },
         [](CHallOfFameEntry& e) { e.incomeRating = -1; }},
        {"the strength rating", [](CHallOfFameEntry& e) { e.strengthRating = 100; },
         [](CHallOfFameEntry& e) { e.strengthRating = 101; }},
    };
    // Scores 20000 against the tested entry's 18000, so it leads the table and must still lead
    // after a bad entry is dropped.
    const CHallOfFameEntry other = EntryScoring(20000, "/Scenarios/scenario01/Mission001");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CHallOfFameEntry entry = EntryScoring(18000, "/Scenarios/scenario01/Mission001");
        c.edge(entry);
        ASSERT_TRUE(data.folder().Write("zkvhof0.sav", FileOf({other, entry})));
        EXPECT_TRUE(LoadHallOfFameFile()) << "the edge is read";
        EXPECT_EQ(HallOfFameTotal(), 2);
        EXPECT_FALSE(TakeHallOfFameDamageNotice());

        entry = EntryScoring(18000, "/Scenarios/scenario01/Mission001");
        c.past(entry);
        const std::string damaged = FileOf({other, entry});
        ASSERT_TRUE(data.folder().Write("zkvhof0.sav", damaged));
        EXPECT_FALSE(LoadHallOfFameFile()) << "one past damages the file";
        // Only the spoiled entry is dropped; the other keeps its place and score.
        ASSERT_EQ(HallOfFameTotal(), 1) << "only the sound entry is kept";
        CHallOfFameEntry top;
        ASSERT_TRUE(HallOfFameGetEntry(other.missionPath, 0, top));
        EXPECT_EQ(top.score, other.score);
        EXPECT_TRUE(TakeHallOfFameDamageNotice());
        EXPECT_EQ(data.folder().Read("zkvhof0_damaged.sav"), damaged);
        std::remove(data.folder().File("zkvhof0_damaged.sav").c_str());
    }
}

// Each damaged file is the only copy of whatever could not be read: a second
// and a third damage are kept beside the first, which stays as it was, even
// read-only.
TEST_F(HallOfFameTest, EveryDamagedFileIsKeptUnderANameOfItsOwn)
{
    for (int i = 0; i < 3; ++i) {
        game.turn = 30 + i;
        ASSERT_TRUE(AddToHallOfFame(world.Player(i % 2), game));
    }
    const std::string whole = data.folder().Read("zkvhof0.sav");
    // Three differently damaged files: cut short, a garbage tail, and cut inside the count.
    const std::string damages[] = {
        whole.substr(0, whole.size() - 7),
        whole + std::string(11, char(0xEE)),
        whole.substr(0, 3),
    };
    // The first copy takes the bare name and later ones take a number from 2 up.
    const char* const names[] = {"zkvhof0_damaged.sav", "zkvhof0_damaged2.sav", "zkvhof0_damaged3.sav"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        ASSERT_TRUE(data.folder().Write("zkvhof0.sav", damages[i]));
        EXPECT_FALSE(LoadHallOfFameFile());
        EXPECT_TRUE(TakeHallOfFameDamageNotice());
        EXPECT_EQ(DamagedHallOfFameCopyName(), CStr(names[i])) << "the notice names the copy";
        // Each copy is made read-only after it is made, showing that later damage gets a new name
        // instead of writing over it.
        ASSERT_EQ(chmod(data.folder().File(names[i]).c_str(), 0444), 0);
        for (int k = 0; k <= i; ++k)
            EXPECT_EQ(data.folder().Read(names[k]), damages[k]) << names[k];
    }
    // Three damages make three copies and no fourth.
    EXPECT_FALSE(data.folder().Exists("zkvhof0_damaged4.sav"));
}
}  // namespace
