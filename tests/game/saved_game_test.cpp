#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/data_file.h"
#include "core/log.h"
#include "game/game_reach.h"
#include "game/game_rules.h"
#include "game/game_signals.h"
#include "game/player_controller.h"
#include "game/player_ratings.h"
#include "game/report_list.h"
#include "game/running_game.h"
#include "game/saved_game.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "tests/game/controller_double.h"
#include "tests/game/game_fixture.h"
#include "tests/game/old_saves.h"
#include "tests/support/fixture_packs.h"
#include "tests/support/sync_recorder.h"
#include "tests/support/world/save_head_damages.h"

namespace {
const char* const kMission = "/Scenarios/scenario01/Mission001";

// Missions beside the fixture's own (two players, five provinces) that its
// world does not fit, each with texts enough for a world of its size.
struct OtherMission {
    const char* path;
    int players, provinces;
};
const OtherMission kOtherMissions[] = {
    {"/Scenarios/scenario01/Mission002", 2, 8},
    {"/Scenarios/scenario01/Mission003", 3, 5},
    {"/Scenarios/scenario01/Mission004", 2, 4},
};

void AddOtherMission(PackWriter& pack, const OtherMission& other)
{
    SmallWorld definition(other.players, other.provinces);
    definition.SlotTypes("Sword", "Bow").Line();
    for (int i = 0; i < other.players; ++i)
        definition.Capital(i, i);
    CGameWorld mission;
    definition.Describe(mission);
    const std::string folder = std::string(other.path + 1) + "/mission";
    ASSERT_TRUE(pack.AddFile(folder, "dat", WorldBytes(mission)));
    ASSERT_TRUE(pack.AddText(folder, "txt", CrLf(std::vector<std::string>(12, "Name"))));
}

void SetHero(HeroRecord& hero, uint8_t battle, uint8_t builder, uint8_t stealth, int32_t experience,
             uint8_t level = 1)
{
    hero.battle = battle;
    hero.builder = builder;
    hero.stealth = stealth;
    hero.experience.StreamedValue() = experience;
    hero.level = level;
}

// A tally of the player's statistics: n Swords killed, as the file holds it.
void AddKilledSwords(PlayerRecord& player, int32_t n)
{
    CSquad killed;
    killed.SetType(FindSquadType(CStr("Sword")));
    killed.count.StreamedValue() = n;
    player.stats.killed.AddSquadCopy(killed);
}

class SavedGameTest : public ::testing::Test {
protected:
    // The fixture's mission under this title, and the missions its world does not fit.
    static void AddMissions(FixtureData& into, const std::string& title)
    {
        CGameWorld mission;
        BuildFixtureWorld(mission);
        PackWriter pack(1);
        ASSERT_TRUE(pack.AddFile("Scenarios/scenario01/Mission001/mission", "dat", WorldBytes(mission)));
        ASSERT_TRUE(pack.AddText(
            "Scenarios/scenario01/Mission001/mission", "txt",
            CrLf({title, "Aldra", "Borun", "Ashfold", "Brackwater", "Cinderfen", "Dunmere", "Eldham"})));
        for (const OtherMission& other : kOtherMissions)
            AddOtherMission(pack, other);
        into.AddPack("mission", pack);
    }
    void SetUp() override
    {
        BuildFixtureWorld(world);
        AddMissions(data, "Fixture");
        ASSERT_TRUE(data.Mount());
        missionPath = CStr(kMission);
        session.turn = 5;
        session.currentPlayer = 1;
        session.selectedProvince = 3;
        session.sessionMode = 2;
        session.difficulty = 3;
    }
    void TearDown() override { SetActiveWorld(nullptr); }

    SavedGameParts Parts() { return SavedGameParts{world, missionPath, session}; }

    using Spoil = void (*)(CGameWorld&, SessionState&);
    // The header tells one person's game apart from a hot seat's.
    struct Seating {
        const char* what;
        Spoil seat;
    };
    static constexpr Seating kSeatings[] = {
        {"one person", [](CGameWorld&, SessionState&) {}},
        {"a hot seat", [](CGameWorld& w, SessionState&) { w.Player(1).SetHuman(1); }},
    };
    // The fixture world and the session, spoiled as given, as a saved game.
    bool WriteSpoiled(Spoil spoil, std::vector<uint8_t>& body, uint16_t version = kSavedGameVersion) const
    {
        CGameWorld sample;
        BuildFixtureWorld(sample);
        SessionState s = session;
        spoil(sample, s);
        CStr path(kMission);
        return WriteSavedGame(SavedGameParts{sample, path, s}, body, version);
    }
    // Reads a saved game into a new world, as loading does: true when it was
    // refused and the world was left without players.
    static ::testing::AssertionResult RefusedWhole(const std::vector<uint8_t>& body,
                                                   uint32_t version = kSavedGameVersion)
    {
        CGameWorld target;
        SetActiveWorld(&target);
        CStr readPath;
        SessionState readSession;
        const bool read = ReadSavedGame(SavedGameParts{target, readPath, readSession}, body.data(),
                                        uint32_t(body.size()), version);
        const int32_t players = target.PlayerCount();
        SetActiveWorld(nullptr);
        if (read)
            return ::testing::AssertionFailure() << "read";
        if (players != 0)
            return ::testing::AssertionFailure() << "refused, but the world kept " << players << " players";
        return ::testing::AssertionSuccess();
    }
    // Reads a saved game into a world of its own, the running game's as it
    // is when the game loads and saves (the planners find whom they fought
    // in it), and, when it is taken, hands the world and session to `look`
    // and saves them again in the same version into `again`: true when it
    // loaded.
    static bool TakenAndSavedAgain(const std::vector<uint8_t>& body, uint16_t version,
                                   std::vector<uint8_t>& again,
                                   const std::function<void(CGameWorld&, const SessionState&)>& look)
    {
        CGameWorld loaded;
        SetActiveWorld(&loaded);
        Game().world = &loaded;
        CStr path;
        SessionState s;
        const bool taken =
            ReadSavedGame(SavedGameParts{loaded, path, s}, body.data(), uint32_t(body.size()), version);
        if (taken) {
            look(loaded, s);
            EXPECT_TRUE(WriteSavedGame(SavedGameParts{loaded, path, s}, again, version));
        }
        Game().world = nullptr;
        SetActiveWorld(nullptr);
        return taken;
    }
    // Reads a saved game as the running game does, into its own world: true
    // when it loaded.
    static bool ReadsInto(const std::vector<uint8_t>& body, CGameWorld& into,
                          uint32_t version = kSavedGameVersion)
    {
        SetActiveWorld(&into);
        Game().world = &into;
        CStr path;
        SessionState readSession;
        const bool loaded = ReadSavedGame(SavedGameParts{into, path, readSession}, body.data(),
                                          uint32_t(body.size()), version);
        Game().world = nullptr;
        SetActiveWorld(nullptr);
        return loaded;
    }
    std::string File(int slot)
    {
        return data.folder().Read(std::string(SaveSlotFileName(slot).Chars()) + ".sav");
    }

    // A game in progress: a rich treasury, work under construction, pending recruits.
    void PlaySomeTurns()
    {
        PlayerRecord& p = world.Player(0);
        p.treasury[0] = 70000;
        p.treasury[2] = 123456;
        p.taxPercent = 70;
        p.hero.experience.StreamedValue() = 1234;
        p.hero.level = 3;
        p.stats.victories = 4;
        p.stats.taxes[0] = 99999;
        p.army.Item(1)->pending = 6;
        p.armyLocation = 1;
        ProvinceRecord& capital = world.Province(0);
        capital.castle.StartBuild(kWorkMoat, 2, 0);
        capital.castle.percent = 64;
        capital.status = 3;
        world.Province(3).garrison.Item(0)->pending = 9;
    }

    TestSquadTypes types;
    FixtureData data;
    CGameWorld world;
    CStr missionPath;
    SessionState session;
};

TEST(SaveCheckByte, Table)
{
    std::vector<uint8_t> body = {9, 8, 7, 6, 5, 4, 3, 0};
    SealSaveCheckByte(body.data(), uint32_t(body.size()));
    EXPECT_TRUE(VerifySaveCheckByte(body.data(), uint32_t(body.size())));
    struct Case {
        size_t position;
        bool stillValid;
    };
    // Only every fourth byte is summed, and the sealed last byte.
    const Case cases[] = {{0, false}, {1, true}, {2, true}, {4, false}, {6, true}, {7, false}};
    for (const Case& c : cases) {
        std::vector<uint8_t> changed = body;
        changed[c.position] ^= 0x5A;
        EXPECT_EQ(VerifySaveCheckByte(changed.data(), uint32_t(changed.size())), c.stillValid) << c.position;
    }
    const uint8_t one[] = {165};
    EXPECT_FALSE(VerifySaveCheckByte(one, 1));
}

TEST(MissionChecksum, TheGroupThatRunsOutRepeatsTheLastByte)
{
    const uint8_t eight[] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(ChecksumOfBytes(eight, 8), 47u + 63u + 69u);  // three groups
    const uint8_t five[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(ChecksumOfBytes(five, 5), 47u + 57u);
}

TEST_F(SavedGameTest, SaveLoadSaveGivesTheSameBytes)
{
    PlaySomeTurns();
    ASSERT_TRUE(SaveGame(SaveSlotFileName(0), Parts()));
    const std::string first = File(0);
    ASSERT_FALSE(first.empty());

    CGameWorld loaded;
    SetActiveWorld(&loaded);
    CStr loadedPath;
    SessionState loadedSession;
    ASSERT_TRUE(LoadSavedGame(SaveSlotFileName(0), SavedGameParts{loaded, loadedPath, loadedSession}));
    EXPECT_EQ(loadedPath, missionPath);
    EXPECT_EQ(loadedSession.turn, 5);
    EXPECT_EQ(loadedSession.currentPlayer, 1);
    EXPECT_EQ(loadedSession.selectedProvince, 3);
    EXPECT_EQ(loadedSession.difficulty, 3);
    const PlayerRecord& p = loaded.Player(0);
    EXPECT_EQ(p.treasury[0], 70000);  // more than the mission form's 16 bits
    EXPECT_EQ(p.treasury[2], 123456);
    EXPECT_EQ(p.taxPercent, 70);
    EXPECT_EQ(p.hero.experience, 1234);
    EXPECT_EQ(p.stats.taxes[0], 99999);
    EXPECT_EQ(p.army.Item(1)->pending, 6);
    EXPECT_EQ(p.armyLocation, 1);
    EXPECT_EQ(loaded.Province(0).castle.work, uint32_t(kWorkMoat));
    EXPECT_EQ(loaded.Province(0).castle.turnsLeft, 2);
    EXPECT_EQ(loaded.Province(0).castle.percent, 64);
    EXPECT_EQ(loaded.Province(3).garrison.Item(0)->pending, 9);
    EXPECT_EQ(CStr("Dunmere"), loaded.Province(3).name);

    ASSERT_TRUE(SaveGame(SaveSlotFileName(1), SavedGameParts{loaded, loadedPath, loadedSession}));
    EXPECT_EQ(File(1), first);
    EXPECT_EQ(SaveSlots::Check(0), uint32_t(SaveSlots::kValid));
}

TEST_F(SavedGameTest, DamagedAndShortSavesAreRefused)
{
    PlaySomeTurns();
    std::vector<uint8_t> body;
    ASSERT_TRUE(WriteSavedGame(Parts(), body));
    // Every shortened body, even when sealed again, is refused and leaves no world behind.
    for (size_t n = 2; n < body.size(); n += 7) {
        std::vector<uint8_t> cut(body.begin(), body.begin() + long(n));
        SealSaveCheckByte(cut.data(), uint32_t(cut.size()));
        CGameWorld target;
        SetActiveWorld(&target);
        CStr path;
        SessionState s;
        EXPECT_FALSE(ReadSavedGame(SavedGameParts{target, path, s}, cut.data(), uint32_t(cut.size()),
                                   kSavedGameVersion))
            << n;
        EXPECT_EQ(target.PlayerCount(), 0) << n;
    }
    // A flipped byte the check byte notices.
    std::vector<uint8_t> flipped = body;
    flipped[8] ^= 1;
    CGameWorld target;
    CStr path;
    SessionState s;
    EXPECT_FALSE(ReadSavedGame(SavedGameParts{target, path, s}, flipped.data(), uint32_t(flipped.size()),
                               kSavedGameVersion));
}

TEST_F(SavedGameTest, SessionIndexesOutsideTheWorldAreRefused)
{
    struct Case {
        const char* what;
        void (*spoil)(CGameWorld&, SessionState&);
    };
    const Case cases[] = {
        {"current player", [](CGameWorld&, SessionState& s) { s.currentPlayer = 2; }},
        {"selected province", [](CGameWorld&, SessionState& s) { s.selectedProvince = 5; }},
        {"difficulty", [](CGameWorld&, SessionState& s) { s.difficulty = 7; }},
        {"difficulty just above the hardest", [](CGameWorld&, SessionState& s) { s.difficulty = 4; }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> body;
        ASSERT_TRUE(WriteSpoiled(c.spoil, body));
        EXPECT_TRUE(RefusedWhole(body)) << c.what;
    }
}

TEST_F(SavedGameTest, ABattleInProgressIsNeverSaved)
{
    session.battleInProgress = 1;
    std::vector<uint8_t> body;
    EXPECT_FALSE(WriteSavedGame(Parts(), body));
    EXPECT_FALSE(SaveGame(SaveSlotFileName(2), Parts()));
    EXPECT_FALSE(data.folder().Exists("zkvsave02.sav"));
}

TEST_F(SavedGameTest, SlotStates)
{
    ASSERT_TRUE(SaveGame(SaveSlotFileName(0), Parts()));
    ASSERT_TRUE(data.folder().Write("zkvsave02.sav", ""));

    EXPECT_EQ(SaveSlots::Check(0), uint32_t(SaveSlots::kValid));
    EXPECT_EQ(SaveSlots::Check(1), uint32_t(SaveSlots::kAbsent));
    EXPECT_EQ(SaveSlots::Check(2), uint32_t(SaveSlots::kAbsent)) << "an empty file holds nothing to lose";
    EXPECT_EQ(SaveSlots::Check(-1), uint32_t(SaveSlots::kNone));
    EXPECT_EQ(SaveSlots::FirstFree(), 1);
    EXPECT_EQ(SaveSlots::FirstValid(), 0);

    ASSERT_TRUE(data.folder().Write("zkvsave04.sav", "\x09"));
    ASSERT_TRUE(SaveSlots::Select(4));
    EXPECT_EQ(SaveSlots::CurrentState(), uint32_t(SaveSlots::kDamaged));
    EXPECT_FALSE(SaveSlots::Select(9));
    EXPECT_FALSE(SaveSlots::Select(-1));
    EXPECT_EQ(SaveSlots::Current(), 4);
    SaveSlots::Delete(0);
    EXPECT_EQ(SaveSlots::ValidCount(), 0);
    SaveSlots::ReleaseCurrent();
    EXPECT_EQ(SaveSlots::Current(), -1);
}

// The map, the texts and the goal of a loaded game come from the mission its
// save names. A save that names another mission, written by the game with
// that mission's checksum and seal, passes the slot's check; the loader
// refuses it whole unless its world has the mission's players and provinces.
TEST_F(SavedGameTest, ASaveIsLoadedOnlyWithAMissionItsWorldFits)
{
    struct Case {
        const char* what;
        const char* mission;
        const char* fault;  // null where the save loads
    };
    const Case cases[] = {
        {"its own mission", kMission, nullptr},
        {"a mission of more provinces", kOtherMissions[0].path,
         "its world of 2 players and 5 provinces does not fit its mission /Scenarios/scenario01/Mission002 "
         "of 2 and 8"},
        {"a mission of more players", kOtherMissions[1].path,
         "does not fit its mission /Scenarios/scenario01/Mission003 of 3 and 5"},
        {"a mission of fewer provinces", kOtherMissions[2].path,
         "does not fit its mission /Scenarios/scenario01/Mission004 of 2 and 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        missionPath = CStr(c.mission);
        ASSERT_TRUE(SaveGame(SaveSlotFileName(0), Parts()));
        EXPECT_EQ(SaveSlots::Check(0), uint32_t(SaveSlots::kValid));
        CGameWorld loaded;
        SetActiveWorld(&loaded);
        CStr loadedPath;
        SessionState loadedSession;
        LogOpen();
        const bool read =
            LoadSavedGame(SaveSlotFileName(0), SavedGameParts{loaded, loadedPath, loadedSession});
        SetActiveWorld(nullptr);
        if (!c.fault) {
            EXPECT_TRUE(read) << data.folder().Read("zkvlog.sav");
            EXPECT_EQ(loadedPath, CStr(c.mission));
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_EQ(loaded.PlayerCount(), 0) << "nothing of the refused world is kept";
        const std::string log = data.folder().Read("zkvlog.sav");
        EXPECT_NE(log.find("MAIN: refused a saved game: its world of "), std::string::npos) << log;
        EXPECT_NE(log.find(c.fault), std::string::npos) << log;
    }
}

// Every file in a slot that is not a game we can play is damaged, never free:
// a free slot is written over without asking.
TEST_F(SavedGameTest, AnUnreadableSlotIsDamagedNotFree)
{
    ASSERT_TRUE(SaveGame(SaveSlotFileName(0), Parts()));
    const std::string good = File(0);
    // The same game against a mission that is not in the packs.
    missionPath = CStr("/Scenarios/scenario01/Mission009");
    ASSERT_TRUE(SaveGame(SaveSlotFileName(1), Parts()));
    const std::string otherMission = File(1);
    // A body whose stored mission checksum no longer matches.
    std::string changed = good;
    changed[2 + 4] ^= 1;
    std::vector<uint8_t> body(changed.begin() + 2, changed.end());
    SealSaveCheckByte(body.data(), uint32_t(body.size()));
    changed = changed.substr(0, 2) + std::string(body.begin(), body.end());
    // A byte the check byte covers (every fourth of the body).
    std::string flipped = good;
    flipped[2 + good.size() / 8 * 4] ^= 1;

    struct Case {
        const char* what;
        std::string bytes;
        off_t sparseSize;  // when not 0, the file claims this size without the bytes
    } cases[] = {
        {"one byte", std::string("\x09", 1), 0},
        {"a version word only", std::string("\x09\x00", 2), 0},
        {"cut short", good.substr(0, good.size() / 2), 0},
        {"version 5", std::string("\x05\x00", 2) + good.substr(2), 0},
        {"a version from the future", std::string{char(kSavedGameVersion + 1), 0} + good.substr(2), 0},
        {"a flipped byte", flipped, 0},
        {"a mission that is not there", otherMission, 0},
        {"a mission that changed", changed, 0},
        {"larger than any saved game", good, off_t(kMaxSaveFileBytes) + 3},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(data.folder().Write("zkvsave05.sav", c.bytes)) << c.what;
        if (c.sparseSize != 0) {
            ASSERT_EQ(truncate(data.folder().File("zkvsave05.sav").c_str(), c.sparseSize), 0) << c.what;
        }
        EXPECT_EQ(SaveSlots::Check(5), uint32_t(SaveSlots::kDamaged)) << c.what;
        EXPECT_EQ(SaveSlots::Damaged(), (std::vector<int>{1, 5})) << c.what;
    }

    // A file that is there but will not open or read may be a whole game.
    const std::string slot5 = data.folder().File("zkvsave05.sav");
    struct Unread {
        const char* what;
        std::function<void()> spoil, mend;
    } unread[] = {
        {"a saved game the person may not read",
         [&] {
             ASSERT_TRUE(data.folder().Write("zkvsave05.sav", good));
             UseHeadlessPlatform(HeadlessOptions{}).MakeFileUnreadable("zkvsave05.sav", true);
         },
         [] { PlatformClose(); }},
        {"a folder in its place",
         [&] {
             std::remove(slot5.c_str());
             ASSERT_EQ(mkdir(slot5.c_str(), 0700), 0);
         },
         [&] { rmdir(slot5.c_str()); }},
    };
    for (const Unread& c : unread) {
        c.spoil();
        EXPECT_EQ(SaveSlots::Check(5), uint32_t(SaveSlots::kDamaged)) << c.what;
        EXPECT_EQ(SaveSlots::Damaged(), (std::vector<int>{1, 5})) << c.what;
        c.mend();
    }
}

TEST_F(SavedGameTest, AFailedSaveKeepsTheOldOne)
{
    ASSERT_TRUE(SaveGame(SaveSlotFileName(0), Parts()));
    const std::string old = File(0);
    // A folder where the temporary file should go makes the write fail.
    ASSERT_EQ(mkdir(data.folder().File("zkvsave00_new.sav").c_str(), 0700), 0);
    world.Player(0).treasury[0] = 5;
    EXPECT_FALSE(SaveGame(SaveSlotFileName(0), Parts()));
    EXPECT_EQ(File(0), old);
    rmdir(data.folder().File("zkvsave00_new.sav").c_str());
}

TEST_F(SavedGameTest, MigrationNeverOverwritesAValidFirstSlot)
{
    world.Player(0).treasury[0] = 5;
    ASSERT_TRUE(SaveGame(SaveSlotFileName(0), Parts()));
    const std::string anotherGame = File(0);
    world.Player(0).treasury[0] = 6;
    ASSERT_TRUE(SaveGame(SaveSlotFileName(0), Parts()));
    const std::string slot = File(0);
    ASSERT_NE(anotherGame, slot);
    const struct {
        const char* what;
        std::string old;
    } cases[] = {
        {"a stray file", std::string("\x09\x00stray", 7)},
        {"a valid old save of another game", anotherGame},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(data.folder().Write("zkvsave.sav", c.old)) << c.what;
        MigrateOldSaveFile();
        EXPECT_EQ(File(0), slot) << c.what;
        EXPECT_TRUE(data.folder().Exists("zkvsave.sav")) << c.what;
        EXPECT_EQ(SaveSlots::ValidCount(), 1) << c.what;
    }

    SaveSlots::Delete(0);
    ASSERT_TRUE(data.folder().Write("zkvsave.sav", slot));
    MigrateOldSaveFile();
    EXPECT_EQ(File(0), slot);
    EXPECT_FALSE(data.folder().Exists("zkvsave.sav"));
    EXPECT_EQ(SaveSlots::ValidCount(), 1);
}

TEST_F(SavedGameTest, ASaveReachesTheDiskBeforeAndAfterItsRename)
{
    SyncRecorder syncs;
    ASSERT_TRUE(SaveGame(SaveSlotFileName(1), Parts()));
    const std::string folder = std::filesystem::canonical(data.folder().path()).string();
    EXPECT_EQ(syncs.Paths(), (std::vector<std::string>{folder + "/zkvsave01_new.sav", folder}));
    EXPECT_EQ(SaveSlots::Check(1), uint32_t(SaveSlots::kValid));
}

TEST_F(SavedGameTest, MigrationTakesOnlyAnOldSaveThatIsAValidGame)
{
    ASSERT_TRUE(SaveGame(SaveSlotFileName(0), Parts()));
    const std::string good = File(0);
    SaveSlots::Delete(0);
    struct Case {
        const char* what;
        std::string old;
        bool migrated;
    };
    std::string flipped = good;
    flipped[8] ^= 1;
    const Case cases[] = {
        {"a valid game", good, true},
        {"a stray file", std::string("\x09\x00stray", 7), false},
        {"a flipped byte", flipped, false},
        {"a version word only", std::string("\x09\x00", 2), false},
        {"a valid game with a tail past any saved game", good + std::string(kMaxSaveFileBytes, '\0'), false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(data.folder().Write("zkvsave.sav", c.old)) << c.what;
        MigrateOldSaveFile();
        EXPECT_EQ(data.folder().Exists("zkvsave00.sav"), c.migrated) << c.what;
        EXPECT_EQ(data.folder().Exists("zkvsave.sav"), !c.migrated) << c.what;
        EXPECT_EQ(SaveSlots::ValidCount(), c.migrated ? 1 : 0) << c.what;
        SaveSlots::Delete(0);
        std::remove(data.folder().File("zkvsave.sav").c_str());
    }
}

TEST_F(SavedGameTest, TheStartRemovesTheFilesOfSavesCutShort)
{
    ASSERT_TRUE(SaveGame(SaveSlotFileName(2), Parts()));
    for (const char* name : {"zkvsave00_new.sav", "zkvsave02_new.sav", "zkvsave08_new.sav"})
        ASSERT_TRUE(data.folder().Write(name, "\x09\x00half a sa")) << name;
    MigrateOldSaveFile();
    for (const char* name : {"zkvsave00_new.sav", "zkvsave02_new.sav", "zkvsave08_new.sav"})
        EXPECT_FALSE(data.folder().Exists(name)) << name;
    EXPECT_EQ(SaveSlots::Check(2), uint32_t(SaveSlots::kValid));
}

TEST_F(SavedGameTest, ASlotLargerThanAnySavedGameIsNotRead)
{
    ASSERT_TRUE(SaveGame(SaveSlotFileName(3), Parts()));
    // Sparse: the size is claimed without the bytes.
    ASSERT_EQ(truncate(data.folder().File("zkvsave03.sav").c_str(), off_t(kMaxSaveFileBytes) + 3), 0);
    EXPECT_NE(SaveSlots::Check(3), uint32_t(SaveSlots::kValid));
    EXPECT_FALSE(LoadSavedGame(SaveSlotFileName(3), Parts()));
}

TEST_F(SavedGameTest, UnitCountsAreBoundedOnLoad)
{
    struct Case {
        const char* what;
        void (*spoil)(CGameWorld&);
        bool accepted;
    };
    const Case cases[] = {
        {"a squad at the limit", [](CGameWorld& w) { w.Player(0).army.Item(0)->count = kMaxSquadUnits; },
         true},
        {"a squad past the limit",
         [](CGameWorld& w) { w.Player(0).army.Item(0)->count.StreamedValue() = kMaxSquadUnits + 1; }, false},
        {"a garrison claiming nearly 2^31 units",
         [](CGameWorld& w) { w.Province(3).garrison.Item(0)->count.StreamedValue() = 0x7FFFFFF0; }, false},
        {"every squad of the world full, with as many recruits pending",
         [](CGameWorld& w) {
             for (int i = 0; i < w.ProvinceCount(); ++i)
                 for (int k = 0; k < w.Province(i).garrison.Count(); ++k) {
                     w.Province(i).garrison.Item(k)->count = kMaxSquadUnits;
                     w.Province(i).garrison.Item(k)->pending = kMaxSquadUnits;
                 }
             for (int i = 0; i < w.PlayerCount(); ++i)
                 for (int k = 0; k < w.Player(i).army.Count(); ++k)
                     w.Player(i).army.Item(k)->count = kMaxSquadUnits;
         },
         true},
        {"recruits past the limit",
         [](CGameWorld& w) { w.Province(3).garrison.Item(0)->pending.StreamedValue() = kMaxSquadUnits + 1; },
         false},
    };
    for (const Case& c : cases) {
        CGameWorld sample;
        BuildFixtureWorld(sample);
        c.spoil(sample);
        CStr path(kMission);
        SessionState s = session;
        std::vector<uint8_t> body;
        ASSERT_TRUE(WriteSavedGame(SavedGameParts{sample, path, s}, body)) << c.what;
        CGameWorld target;
        SetActiveWorld(&target);
        CStr readPath;
        SessionState readSession;
        EXPECT_EQ(ReadSavedGame(SavedGameParts{target, readPath, readSession}, body.data(),
                                uint32_t(body.size()), kSavedGameVersion),
                  c.accepted)
            << c.what;
    }
}
// One number of a game pushed past what the rules let a game reach, written
// by the game's own writer: a byte changed where the check byte does not look
// gives the same. Each is refused whole, with the fault in the log, and
// leaves no world behind; a game at the edges of every range still loads.
TEST_F(SavedGameTest, NumbersOutsideTheRulesAreRefusedAndTheirEdgesLoad)
{
    TestControllers controllers;
    struct Case {
        const char* what;
        Spoil spoil;
    };
    const Case refused[] = {
        {"recruits pending for a garrison near 2^31",
         [](CGameWorld& w, SessionState&) {
             w.Province(3).garrison.Item(0)->pending.StreamedValue() = 0x7FFFFFF0;
         }},
        {"recruits pending of -2^31",
         [](CGameWorld& w, SessionState&) { w.Player(0).army.Item(1)->pending.StreamedValue() = INT32_MIN; }},
        {"one recruit pending below none",
         [](CGameWorld& w, SessionState&) { w.Player(1).army.Item(0)->pending.StreamedValue() = -1; }},
        {"recruits pending past a squad's most",
         [](CGameWorld& w, SessionState&) {
             w.Province(0).garrison.Item(1)->pending.StreamedValue() = kMaxSquadUnits + 1;
         }},
        {"a squad of -1 units",
         [](CGameWorld& w, SessionState&) { w.Player(0).army.Item(0)->count.StreamedValue() = -1; }},
        {"a garrison squad of -2^31 units",
         [](CGameWorld& w, SessionState&) {
             w.Province(1).garrison.Item(0)->count.StreamedValue() = INT32_MIN;
         }},
        {"a tax rate above the highest level's",
         [](CGameWorld& w, SessionState&) { w.Player(0).taxPercent = 131; }},
        {"a castle more than whole",
         [](CGameWorld& w, SessionState&) { w.Province(0).castle.percent = 101; }},
        {"a work more than done",
         [](CGameWorld& w, SessionState&) {
             w.Province(3).castle.progress = uint8_t(MostCastleProgress() + 1);
         }},
        {"a guild past its top level",
         [](CGameWorld& w, SessionState&) { w.Province(0).castle.guildLevel = 5; }},
        {"a building that does not exist",
         [](CGameWorld& w, SessionState&) { w.Province(0).castle.buildings = 64; }},
        {"a work that does not exist", [](CGameWorld& w, SessionState&) { w.Province(3).castle.work = 3; }},
        {"a moat flag of 2", [](CGameWorld& w, SessionState&) { w.Province(0).castle.moat = 2; }},
        {"a seventh flag colour", [](CGameWorld& w, SessionState&) { w.Player(1).flagNumber = 6; }},
        {"a human flag of 2", [](CGameWorld& w, SessionState&) { w.Player(1).human = 2; }},
        {"negative experience",
         [](CGameWorld& w, SessionState&) { w.Player(0).hero.experience.StreamedValue() = -1; }},
        {"experience past the most",
         [](CGameWorld& w, SessionState&) { w.Player(0).hero.experience.StreamedValue() = kMaxAmount + 1; }},
        {"a treasury near 2^31",
         [](CGameWorld& w, SessionState&) { w.Player(1).treasury[2].StreamedValue() = 0x7FFFFFF0; }},
        {"a treasury near -2^31",
         [](CGameWorld& w, SessionState&) { w.Player(0).treasury[0].StreamedValue() = INT32_MIN + 5; }},
        {"a tally of units killed near 2^31",
         [](CGameWorld& w, SessionState&) { AddKilledSwords(w.Player(1), 0x7FFFFFF0); }},
        {"taxes collected past the most",
         [](CGameWorld& w, SessionState&) {
             w.Player(0).stats.taxes.SetSize(3);
             w.Player(0).stats.taxes[1].StreamedValue() = kMaxAmount + 1;
         }},
        {"a negative battle count",
         [](CGameWorld& w, SessionState&) { w.Player(1).stats.defeats.StreamedValue() = -5; }},
        {"a capital moved off the map", [](CGameWorld& w, SessionState&) { w.Player(1).capital = 200; }},
        {"an attack remembered outside the map",
         [](CGameWorld& w, SessionState&) { w.Player(1).controller->lastAttackedProvince = 5; }},
        {"a turn done flag of 2", [](CGameWorld& w, SessionState&) { w.Player(0).controller->turnDone = 2; }},
        {"negative experience to come",
         [](CGameWorld& w, SessionState&) {
             w.Player(0).controller->pendingExperience.StreamedValue() = -1;
         }},
        {"a negative turn", [](CGameWorld&, SessionState& s) { s.turn = -1; }},
    };
    for (const Case& c : refused) {
        std::vector<uint8_t> body;
        ASSERT_TRUE(WriteSpoiled(c.spoil, body)) << c.what;
        LogOpen();
        EXPECT_TRUE(RefusedWhole(body)) << c.what;
        EXPECT_NE(data.folder().Read("zkvlog.sav").find("MAIN: refused a "), std::string::npos) << c.what;
    }

    // Every value at the far edge of what a game can reach.
    const Spoil edges = [](CGameWorld& w, SessionState& s) {
        s.turn = kMaxTurn;
        w.Player(0).army.Item(0)->count = kMaxSquadUnits;
        w.Player(0).army.Item(0)->pending = kMaxSquadUnits;
        w.Province(3).garrison.Item(1)->pending = kMaxSquadUnits;
        w.Player(0).taxPercent = 130;
        w.Player(1).taxPercent = 0;
        w.Player(1).flagNumber = 5;
        w.Player(0).hero.experience.StreamedValue() = kMaxAmount;
        w.Player(0).treasury[0] = kMaxAmount;
        w.Player(1).treasury[1] = -kMaxAmount;
        w.Player(1).stats.taxes.SetSize(3);
        w.Player(1).stats.taxes[2] = kMaxAmount;
        w.Player(1).controller->lastAttackedProvince = 4;
        CastleState& castle = w.Province(0).castle;
        castle.percent = 100;
        castle.guildLevel = 4;
        castle.catapults = 7;
        castle.buildings = 63;
        w.Province(3).castle.StartBuild(kWorkBuildCastle, uint8_t(MostCastleTurnsLeft()),
                                        uint8_t(MostCastleProgress()));
    };
    std::vector<uint8_t> body;
    ASSERT_TRUE(WriteSpoiled(edges, body));
    CGameWorld loaded;
    SetActiveWorld(&loaded);
    CStr loadedPath;
    SessionState loadedSession;
    ASSERT_TRUE(ReadSavedGame(SavedGameParts{loaded, loadedPath, loadedSession}, body.data(),
                              uint32_t(body.size()), kSavedGameVersion));
    EXPECT_EQ(loadedSession.turn, kMaxTurn);
    EXPECT_EQ(loaded.Player(0).army.Item(0)->count, kMaxSquadUnits);
    EXPECT_EQ(loaded.Player(0).army.Item(0)->pending, kMaxSquadUnits);
    EXPECT_EQ(loaded.Province(3).garrison.Item(1)->pending, kMaxSquadUnits);
    EXPECT_EQ(loaded.Player(0).taxPercent, 130);
    EXPECT_EQ(loaded.Player(1).flagNumber, 5);
    EXPECT_EQ(loaded.Player(0).hero.experience, kMaxAmount);
    EXPECT_EQ(loaded.Player(0).treasury[0], kMaxAmount);
    EXPECT_EQ(loaded.Player(1).treasury[1], -kMaxAmount);
    EXPECT_EQ(loaded.Player(1).stats.taxes[2], kMaxAmount);
    EXPECT_EQ(loaded.Player(1).controller->lastAttackedProvince, 4);
    EXPECT_EQ(loaded.Province(0).castle.guildLevel, 4);
    EXPECT_EQ(loaded.Province(0).castle.catapults, 7);
    EXPECT_EQ(loaded.Province(0).castle.buildings, 63);
    EXPECT_EQ(loaded.Province(3).castle.work, uint32_t(kWorkBuildCastle));
    EXPECT_EQ(loaded.Province(3).castle.progress, MostCastleProgress());
}

// Every further number a saved game holds, at the far edge of what a game
// reaches (it loads) and one past it (the save is refused whole, with the
// fault in the log). The edges follow from the rules: a hero starts with six
// skill points and buys each further point at a threshold that doubles with
// every point, so the most experience (2^26) buys up to 25; a castle built by
// a hero of builder 25 gains 140 a turn.
TEST_F(SavedGameTest, EveryNumberOfASaveLoadsAtItsEdgeAndIsRefusedPastIt)
{
    TestControllers controllers;
    const GameRules kept = Rules();
    Rules().satisfactionStart = RuleFraction{3, 50, 100};
    Rules().robberyTriesBase = 2;
    ASSERT_EQ(MostHeroSkillPoints(), 25);
    ASSERT_EQ(MostCastleProgress(), 140);
    ASSERT_EQ(MostCastleTurnsLeft(), 7);
    struct Case {
        const char* what;
        Spoil edge;
        Spoil past;
    };
    // The fixture's session stands at turn 5: six incomes at most, each
    // adding 0.09 to the rules' 3.50, make 4.04; a seventh would pass 4.05.
    const Case cases[] = {
        {"the turn", [](CGameWorld&, SessionState& s) { s.turn = kMaxTurn; },
         [](CGameWorld&, SessionState& s) { s.turn = kMaxTurn + 1; }},
        {"skills without experience",
         [](CGameWorld& w, SessionState&) { SetHero(w.Player(0).hero, 0, 6, 0, 0); },
         [](CGameWorld& w, SessionState&) { SetHero(w.Player(0).hero, 0, 21, 0, 0); }},
        {"the first point bought",
         [](CGameWorld& w, SessionState&) { SetHero(w.Player(1).hero, 3, 2, 2, 250); },
         [](CGameWorld& w, SessionState&) { SetHero(w.Player(1).hero, 3, 2, 2, 249); }},
        {"the most skill",
         [](CGameWorld& w, SessionState&) { SetHero(w.Player(0).hero, 0, 0, 25, kMaxAmount, 20); },
         [](CGameWorld& w, SessionState&) { SetHero(w.Player(0).hero, 0, 0, 26, kMaxAmount, 20); }},
        {"the level of the experience",
         [](CGameWorld& w, SessionState&) {
             w.Player(0).hero.experience.StreamedValue() = 1000, w.Player(0).hero.level = 4;
         },
         [](CGameWorld& w, SessionState&) {
             w.Player(0).hero.experience.StreamedValue() = 1000, w.Player(0).hero.level = 5;
         }},
        {"the first level", [](CGameWorld& w, SessionState&) { w.Player(1).hero.level = 1; },
         [](CGameWorld& w, SessionState&) { w.Player(1).hero.level = 0; }},
        {"the hero's kind", [](CGameWorld& w, SessionState&) { w.Player(1).hero.kind = 255; },
         [](CGameWorld& w, SessionState&) { w.Player(1).hero.kind = 256; }},
        {"satisfaction",
         [](CGameWorld& w, SessionState&) {
             w.Player(0).hero.satisfaction = {4, 4, 100};
         },
         [](CGameWorld& w, SessionState&) {
             w.Player(0).hero.satisfaction = {4, 5, 100};
         }},
        // The units stop at 65535 once 3.50 and 0.09 a turn reach them, at
        // turn 728,127; any hundredths may stand there.
        {"satisfaction at its top",
         [](CGameWorld& w, SessionState& s) {
             s.turn = 728127, w.Player(1).hero.satisfaction = {65535, 99, 100};
         },
         [](CGameWorld& w, SessionState& s) {
             s.turn = 728126, w.Player(1).hero.satisfaction = {65535, 0, 100};
         }},
        {"satisfaction's hundredths",
         [](CGameWorld& w, SessionState&) {
             w.Player(1).hero.satisfaction = {0, 50, 100};
         },
         [](CGameWorld& w, SessionState&) {
             w.Player(1).hero.satisfaction = {0, 100, 100};
         }},
        {"the leaning", [](CGameWorld& w, SessionState&) { w.Player(0).personality = 0; },
         [](CGameWorld& w, SessionState&) { w.Player(0).personality = 1; }},
        // 170 leans as a battle of 3 and a builder of 2 do; 146 only as 7
        // and 6, more than the points a hero starts with.
        {"a leaning from the starting skills",
         [](CGameWorld& w, SessionState&) { w.Player(0).personality = 170; },
         [](CGameWorld& w, SessionState&) { w.Player(0).personality = 146; }},
        // 204 leans as a battle of 5 and a builder of 2 do: seven points, the
        // seventh bought at 250 experience (a save of version 9 took it from
        // such skills, and keeps it when saved again).
        {"a leaning from a bought point",
         [](CGameWorld& w, SessionState&) {
             w.Player(1).personality = 204, w.Player(1).hero.experience.StreamedValue() = 250;
         },
         [](CGameWorld& w, SessionState&) {
             w.Player(1).personality = 204, w.Player(1).hero.experience.StreamedValue() = 249;
         }},
        {"a name", [](CGameWorld& w, SessionState&) { w.Player(0).name = CStr("Aldra of the Far Mars"); },
         [](CGameWorld& w, SessionState&) { w.Player(0).name = CStr("Aldra of the Far Marsh"); }},
        // Amounts, tallies and experience are read as far as their types
        // hold them, and no further.
        {"an amount at its most", [](CGameWorld& w, SessionState&) { w.Player(0).treasury[0] = kMaxAmount; },
         [](CGameWorld& w, SessionState&) { w.Player(0).treasury[0].StreamedValue() = kMaxAmount + 1; }},
        {"an amount at its least",
         [](CGameWorld& w, SessionState&) { w.Player(1).treasury[2] = -kMaxAmount; },
         [](CGameWorld& w, SessionState&) { w.Player(1).treasury[2].StreamedValue() = -kMaxAmount - 1; }},
        {"a tally at its most",
         [](CGameWorld& w, SessionState&) { AddKilledSwords(w.Player(1), kMaxAmount); },
         [](CGameWorld& w, SessionState&) { AddKilledSwords(w.Player(1), kMaxAmount + 1); }},
        {"a tally at none", [](CGameWorld& w, SessionState&) { w.Player(0).stats.victories = 0; },
         [](CGameWorld& w, SessionState&) { w.Player(0).stats.victories.StreamedValue() = -1; }},
        {"experience at its most",
         [](CGameWorld& w, SessionState&) { SetHero(w.Player(1).hero, 2, 2, 2, kMaxAmount); },
         [](CGameWorld& w, SessionState&) { SetHero(w.Player(1).hero, 2, 2, 2, kMaxAmount + 1); }},
        {"experience at none", [](CGameWorld& w, SessionState&) { SetHero(w.Player(0).hero, 2, 2, 2, 0); },
         [](CGameWorld& w, SessionState&) { SetHero(w.Player(0).hero, 2, 2, 2, -1); }},
        {"the income rating", [](CGameWorld& w, SessionState&) { w.Player(1).stats.incomeRating = 100; },
         [](CGameWorld& w, SessionState&) { w.Player(1).stats.incomeRating = 101; }},
        {"the strength rating", [](CGameWorld& w, SessionState&) { w.Player(0).stats.strengthRating = 0; },
         [](CGameWorld& w, SessionState&) { w.Player(0).stats.strengthRating = -1; }},
        {"a castle's progress",
         [](CGameWorld& w, SessionState&) { w.Province(3).castle.StartBuild(kWorkBuildCastle, 1, 140); },
         [](CGameWorld& w, SessionState&) { w.Province(3).castle.StartBuild(kWorkBuildCastle, 1, 141); }},
        {"a work's turns left",
         [](CGameWorld& w, SessionState&) { w.Province(0).castle.StartBuild(kWorkBuildCastle, 7, 15); },
         [](CGameWorld& w, SessionState&) { w.Province(0).castle.StartBuild(kWorkBuildCastle, 8, 15); }},
        {"move points", [](CGameWorld& w, SessionState&) { w.Player(0).controller->movePoints = 3; },
         [](CGameWorld& w, SessionState&) { w.Player(0).controller->movePoints = 4; }},
        {"move points spent", [](CGameWorld& w, SessionState&) { w.Player(1).controller->movePoints = 0; },
         [](CGameWorld& w, SessionState&) { w.Player(1).controller->movePoints = -1; }},
        // The rules' two tries and the fixture hero's stealth of 1 give 3;
        // the order names its target in the running game's world.
        {"robbery tries",
         [](CGameWorld& w, SessionState&) {
             CPlayerController& c = *w.Player(0).controller;
             c.flags |= kRobberyPending, c.robberyTarget = &w.Player(1), c.robberyTries = 3;
             Game().world = &w;
         },
         [](CGameWorld& w, SessionState&) {
             CPlayerController& c = *w.Player(0).controller;
             c.flags |= kRobberyPending, c.robberyTarget = &w.Player(1), c.robberyTries = 4;
             Game().world = &w;
         }},
        {"a report's kind",
         [](CGameWorld& w, SessionState&) { w.Player(0).controller->Reports().AddPlain(22, CStr("t")); },
         [](CGameWorld& w, SessionState&) { w.Player(0).controller->Reports().AddPlain(23, CStr("t")); }},
        {"a report's text",
         [](CGameWorld& w, SessionState&) {
             w.Player(1).controller->Reports().AddCopy(kReportBattle, CStr("t"),
                                                       CStr(std::string(kMaxReportTextLength, 'x').c_str()));
         },
         [](CGameWorld& w, SessionState&) {
             w.Player(1).controller->Reports().AddCopy(
                 kReportBattle, CStr("t"), CStr(std::string(kMaxReportTextLength + 1, 'x').c_str()));
         }},
        {"a report's title",
         [](CGameWorld& w, SessionState&) {
             w.Player(0).controller->Reports().AddPlain(kReportBattle,
                                                        CStr(std::string(kMaxReportTextLength, 'x').c_str()));
         },
         [](CGameWorld& w, SessionState&) {
             w.Player(0).controller->Reports().AddPlain(
                 kReportBattle, CStr(std::string(kMaxReportTextLength + 1, 'x').c_str()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> body;
        ASSERT_TRUE(WriteSpoiled(c.edge, body));
        Game().world = nullptr;
        CGameWorld edge;
        LogOpen();
        EXPECT_TRUE(ReadsInto(body, edge)) << "the edge loads: " << data.folder().Read("zkvlog.sav");
        ASSERT_TRUE(WriteSpoiled(c.past, body));
        Game().world = nullptr;
        LogOpen();
        CGameWorld past;
        EXPECT_FALSE(ReadsInto(body, past)) << "one past is refused";
        EXPECT_EQ(past.PlayerCount(), 0) << "and leaves no world";
        EXPECT_NE(data.folder().Read("zkvlog.sav").find("MAIN: refused a saved game"), std::string::npos);
    }
    Rules() = kept;
}

// A game saved as a turn is begun holds the mark of the opening still to
// come and the random numbers it draws from, at their largest too; taken, it
// is saved again to the same bytes. So do the saves the build of version 11
// wrote; the one of version 10 had neither and loads with its turn opened,
// as it always did. A mark that is neither set nor clear is refused.
TEST_F(SavedGameTest, AGameSavedAsATurnIsBegunKnowsItsOpeningIsToCome)
{
    TestControllers controllers;
    const auto write = [this](uint8_t mark, std::vector<uint8_t>& body) {
        CGameWorld sample;
        BuildFixtureWorld(sample);
        sample.Player(session.currentPlayer).controller->openingPending = mark;
        SessionState s = session;
        s.randomState = UINT32_MAX;
        CStr path(kMission);
        return WriteSavedGame(SavedGameParts{sample, path, s}, body);
    };
    struct Read {
        bool loaded = false;
        uint8_t mark = 0;
        uint32_t randomState = 0;
        std::vector<uint8_t> again;
    };
    const auto read = [](const std::vector<uint8_t>& body, uint16_t version) {
        Read r;
        r.loaded = TakenAndSavedAgain(body, version, r.again, [&](CGameWorld& loaded, const SessionState& s) {
            r.mark = loaded.Player(s.currentPlayer).controller->openingPending;
            r.randomState = s.randomState;
        });
        return r;
    };
    for (const uint8_t mark : {0, 1}) {
        SCOPED_TRACE(int(mark));
        std::vector<uint8_t> body;
        ASSERT_TRUE(write(mark, body));
        const Read now = read(body, kSavedGameVersion);
        ASSERT_TRUE(now.loaded) << data.folder().Read("zkvlog.sav");
        EXPECT_EQ(now.mark, mark);
        EXPECT_EQ(now.randomState, UINT32_MAX);
        EXPECT_TRUE(now.again == body);
    }
    // The older saves are those their own builds wrote, not ours: a layout
    // changed alike in our writer and reader would pass its own saves.
    struct Old {
        const char* what;
        std::span<const uint8_t> file;
        uint8_t mark;
        uint32_t randomState;
    };
    const Old olds[] = {
        {"version 10", kSaveOfVersion10, 0, 0},
        {"version 11 at a save point", kSaveOfVersion11AtASavePoint, 0, UINT32_MAX},
        {"version 11 as a turn is begun", kSaveOfVersion11AsATurnIsBegun, 1, UINT32_MAX},
    };
    for (const Old& old : olds) {
        SCOPED_TRACE(old.what);
        const std::vector<uint8_t> body(old.file.begin() + 2, old.file.end());
        const Read before = read(body, uint16_t(old.file[0] | old.file[1] << 8));
        ASSERT_TRUE(before.loaded) << data.folder().Read("zkvlog.sav");
        EXPECT_EQ(before.mark, old.mark);
        EXPECT_EQ(before.randomState, old.randomState);
        EXPECT_TRUE(before.again == body);
    }
    // The mark's byte is the one byte a begun turn's save has apart.
    std::vector<uint8_t> opened, begun;
    ASSERT_TRUE(write(0, opened));
    ASSERT_TRUE(write(1, begun));
    ASSERT_EQ(opened.size(), begun.size());
    std::vector<size_t> apart;
    for (size_t i = 0; i + 1 < opened.size(); ++i)
        if (opened[i] != begun[i])
            apart.push_back(i);
    ASSERT_EQ(apart.size(), 1u);
    for (const uint8_t damaged : {2, 255}) {
        std::vector<uint8_t> body = begun;
        body[apart[0]] = damaged;
        SealSaveCheckByte(body.data(), uint32_t(body.size()));
        EXPECT_TRUE(RefusedWhole(body)) << int(damaged);
    }
}

// What of a game's end is still owed to whom: kept, and taken again to the
// same bytes, at each rule's edge; one past it is refused. A save of version
// 11 kept nothing of it and loads owing nobody anything.
TEST_F(SavedGameTest, WhatIsOwedOfAnEndIsKeptAndEachRuleHoldsAtItsEdge)
{
    TestControllers controllers;
    // The second player is a person: knocked out, or still in a game that
    // the first ended for every seat.
    const auto knockedOut = [](CGameWorld& w, SessionState& s, OwedEnd end) {
        w.Player(1).SetHuman(1);
        w.Player(1).DeleteController();
        s.owedEnds = {end};
    };
    const auto endedForAll = [](CGameWorld& w, SessionState& s, OwedEnd end) {
        w.Player(1).SetHuman(1);
        end.kind = OwedEndKind::kEndedForEverySeat;
        s.owedEnds = {end};
    };
    // The session stands at turn 5.
    const OwedEnd his{1, OwedEndKind::kKnockedOut, 0, 0, 5};
    const OwedEnd told{1, OwedEndKind::kEndedForEverySeat, 0, 1, 5};
    struct Case {
        const char* what;
        std::function<void(CGameWorld&, SessionState&)> edge, past;
    };
    const Case cases[] = {
        {"a knock-out in the turn saved", [&](CGameWorld& w, SessionState& s) { knockedOut(w, s, his); },
         [&](CGameWorld& w, SessionState& s) {
             knockedOut(w, s, OwedEnd{1, OwedEndKind::kKnockedOut, 0, 0, 6});
         }},
        {"a knock-out in the first turn",
         [&](CGameWorld& w, SessionState& s) {
             knockedOut(w, s, OwedEnd{1, OwedEndKind::kKnockedOut, 0, 0, 0});
         },
         [&](CGameWorld& w, SessionState& s) {
             knockedOut(w, s, OwedEnd{1, OwedEndKind::kKnockedOut, 0, 0, -1});
         }},
        {"owed to a player of the world", [&](CGameWorld& w, SessionState& s) { knockedOut(w, s, his); },
         [&](CGameWorld& w, SessionState& s) {
             knockedOut(w, s, OwedEnd{2, OwedEndKind::kKnockedOut, 0, 0, 5});
         }},
        {"owed once", [&](CGameWorld& w, SessionState& s) { knockedOut(w, s, his); },
         [&](CGameWorld& w, SessionState& s) {
             knockedOut(w, s, his);
             s.owedEnds.push_back(his);
         }},
        {"owed to a person", [&](CGameWorld& w, SessionState& s) { knockedOut(w, s, his); },
         [&](CGameWorld& w, SessionState& s) {
             knockedOut(w, s, his);
             w.Player(1).SetHuman(0);
         }},
        {"a knock-out leaves the game", [&](CGameWorld& w, SessionState& s) { knockedOut(w, s, his); },
         [&](CGameWorld& w, SessionState& s) {
             endedForAll(w, s, his), s.owedEnds[0].kind = OwedEndKind::kKnockedOut;
         }},
        {"a knock-out while a person plays on",
         [&](CGameWorld& w, SessionState& s) { knockedOut(w, s, his); },
         [&](CGameWorld& w, SessionState& s) {
             knockedOut(w, s, his);
             w.Player(0).SetHuman(0);
         }},
        {"an end for every seat in the turn saved",
         [&](CGameWorld& w, SessionState& s) { endedForAll(w, s, told); },
         [&](CGameWorld& w, SessionState& s) {
             endedForAll(w, s, OwedEnd{1, OwedEndKind::kEndedForEverySeat, 0, 1, 4});
         }},
        {"an end for every seat to one still in the game",
         [&](CGameWorld& w, SessionState& s) { endedForAll(w, s, told); },
         [&](CGameWorld& w, SessionState& s) {
             endedForAll(w, s, told);
             w.Player(1).DeleteController();
         }},
        {"an end for every seat as a defeat or a victory",
         [&](CGameWorld& w, SessionState& s) {
             endedForAll(w, s, OwedEnd{1, OwedEndKind::kEndedForEverySeat, 0, 0, 5});
         },
         [&](CGameWorld& w, SessionState& s) {
             endedForAll(w, s, OwedEnd{1, OwedEndKind::kEndedForEverySeat, 0, 2, 5});
         }},
        {"an end for every seat brought about by another person",
         [&](CGameWorld& w, SessionState& s) { endedForAll(w, s, told); },
         [&](CGameWorld& w, SessionState& s) {
             endedForAll(w, s, OwedEnd{1, OwedEndKind::kEndedForEverySeat, 1, 1, 5});
         }},
        // The end-of-game keys are heard in a computer lord's turn too.
        {"an end for every seat brought about by a player of the world",
         [&](CGameWorld& w, SessionState& s) {
             endedForAll(w, s, told);
             w.Player(0).SetHuman(0);
         },
         [&](CGameWorld& w, SessionState& s) {
             endedForAll(w, s, told);
             s.owedEnds[0].endedBy = uint8_t(w.PlayerCount());
         }},
        {"an end of a known kind", [&](CGameWorld& w, SessionState& s) { endedForAll(w, s, told); },
         [&](CGameWorld& w, SessionState& s) {
             endedForAll(w, s, told);
             s.owedEnds[0].kind = OwedEndKind(3);
         }},
    };
    const auto write = [this](const std::function<void(CGameWorld&, SessionState&)>& spoil, uint16_t version,
                              std::vector<uint8_t>& body) {
        CGameWorld sample;
        BuildFixtureWorld(sample);
        SessionState s = session;
        spoil(sample, s);
        CStr path(kMission);
        return WriteSavedGame(SavedGameParts{sample, path, s}, body, version);
    };
    struct Read {
        bool loaded = false;
        std::vector<OwedEnd> owed;
        std::vector<uint8_t> again;
    };
    const auto read = [](const std::vector<uint8_t>& body, uint16_t version) {
        Read r;
        r.loaded = TakenAndSavedAgain(body, version, r.again,
                                      [&](CGameWorld&, const SessionState& s) { r.owed = s.owedEnds; });
        return r;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> body;
        ASSERT_TRUE(write(c.edge, kSavedGameVersion, body));
        CGameWorld expected;
        SessionState owing = session;
        BuildFixtureWorld(expected);
        c.edge(expected, owing);
        SetActiveWorld(nullptr);
        LogOpen();
        const Read edge = read(body, kSavedGameVersion);
        ASSERT_TRUE(edge.loaded) << "the edge loads: " << data.folder().Read("zkvlog.sav");
        EXPECT_EQ(edge.owed, owing.owedEnds);
        EXPECT_TRUE(edge.again == body) << "and is saved again to the same bytes";

        std::vector<uint8_t> old;
        ASSERT_TRUE(write(c.edge, 11, old));
        const Read before = read(old, 11);
        ASSERT_TRUE(before.loaded) << data.folder().Read("zkvlog.sav");
        EXPECT_TRUE(before.owed.empty()) << "a save of version 11 owes nothing";

        ASSERT_TRUE(write(c.past, kSavedGameVersion, body));
        LogOpen();
        EXPECT_TRUE(RefusedWhole(body)) << "one past is refused";
        EXPECT_NE(data.folder().Read("zkvlog.sav").find("MAIN: refused a saved game"), std::string::npos);
    }
}

// Saves of versions 6 to 9 did not keep the leaning: it is taken from the
// skills the hero holds, points bought with experience included. Such a save
// loads, and the game saved again in the present version loads with the
// same leanings.
TEST_F(SavedGameTest, OlderSavesOfLevelledHeroesLoadAndLoadAgainOnceSaved)
{
    TestControllers controllers;
    // A battle of 5 and a builder of 2 (seven points, the seventh bought at
    // 250) lean 204; a battle of 1 and a builder of 8 with a stealth of 1
    // (ten points: 2,000) lean 16. Neither leaning comes of six points.
    const Spoil levelled = [](CGameWorld& w, SessionState&) {
        SetHero(w.Player(0).hero, 5, 2, 0, 250, 2);
        SetHero(w.Player(1).hero, 1, 8, 1, 2000, 4);
    };
    for (const uint16_t version : {6, 7, 8, 9}) {
        SCOPED_TRACE(version);
        CGameWorld sample;
        BuildFixtureWorld(sample);
        SessionState s = session;
        levelled(sample, s);
        CStr path(kMission);
        std::vector<uint8_t> old;
        ASSERT_TRUE(WriteSavedGame(SavedGameParts{sample, path, s}, old, version));
        LogOpen();
        CGameWorld loaded;
        ASSERT_TRUE(ReadsInto(old, loaded, version)) << data.folder().Read("zkvlog.sav");
        EXPECT_EQ(loaded.Player(0).personality, 204);
        EXPECT_EQ(loaded.Player(1).personality, 16);

        std::vector<uint8_t> again;
        SetActiveWorld(&loaded);
        CStr loadedPath(kMission);
        SessionState loadedSession = s;
        ASSERT_TRUE(WriteSavedGame(SavedGameParts{loaded, loadedPath, loadedSession}, again));
        CGameWorld reloaded;
        ASSERT_TRUE(ReadsInto(again, reloaded)) << data.folder().Read("zkvlog.sav");
        EXPECT_EQ(reloaded.Player(0).personality, 204);
        EXPECT_EQ(reloaded.Player(1).personality, 16);
        Game().world = nullptr;
    }
}

// The players' ratings, the hall of fame's measure, are those the game was
// started with: played in many sittings, it scores as one played in one. A
// save of every version that keeps them (7 on) keeps them, at their extremes,
// through the running game's load, a turn played on and the next save; a
// save of version 6 kept none and gets them worked out as it is read.
TEST_F(SavedGameTest, ASavesRatingsOutliveItsLoadAndTheTurnPlayedOn)
{
    TestControllers controllers;
    using Ratings = std::vector<std::pair<int16_t, int16_t>>;  // income and strength, by player
    const auto ratingsOf = [](const CGameWorld& w) {
        Ratings ratings;
        for (int i = 0; i < w.PlayerCount(); ++i)
            ratings.push_back({w.Player(i).stats.incomeRating, w.Player(i).stats.strengthRating});
        return ratings;
    };
    const Ratings extremes = {{0, 100}, {100, 0}};
    CGameWorld rated;
    BuildFixtureWorld(rated);
    WorldHolder holder{&rated};
    ComputePlayerRatings(&holder);
    const Ratings workedOut = ratingsOf(rated);
    ASSERT_NE(workedOut, extremes) << "the game as it stands rates its players otherwise";
    for (uint16_t version = 6; version <= kSavedGameVersion; ++version) {
        SCOPED_TRACE(version);
        CGameWorld sample;
        BuildFixtureWorld(sample);
        for (int i = 0; i < sample.PlayerCount(); ++i) {
            sample.Player(i).stats.incomeRating = extremes[size_t(i)].first;
            sample.Player(i).stats.strengthRating = extremes[size_t(i)].second;
        }
        SessionState s = session;
        CStr path(kMission);
        std::vector<uint8_t> body;
        ASSERT_TRUE(WriteSavedGame(SavedGameParts{sample, path, s}, body, version));
        ASSERT_TRUE(
            data.folder().Write(std::string(SaveSlotFileName(0).Chars()) + ".sav",
                                std::string{char(version), 0} + std::string(body.begin(), body.end())));
        // The rest of the round it was saved in, and the next round to the
        // first save of its first turn, where the game is left.
        LogOpen();
        SessionInit(0);
        ASSERT_TRUE(LoadSavedGame(SaveSlotFileName(0))) << data.folder().Read("zkvlog.sav");
        SigAutosave.Connect([] {
            EXPECT_TRUE(SaveGame(SaveSlotFileName(1)));
            SetLeaveRequested(1);
        });
        ResumeTurnLoop();
        EXPECT_EQ(Game().turn, session.turn + 1) << "a turn was played on";
        EndSession();
        CGameWorld again;
        SetActiveWorld(&again);
        CStr againPath;
        SessionState againSession;
        ASSERT_TRUE(LoadSavedGame(SaveSlotFileName(1), SavedGameParts{again, againPath, againSession}));
        EXPECT_EQ(againSession.turn, session.turn + 1);
        EXPECT_EQ(ratingsOf(again), version >= 7 ? extremes : workedOut);
        SetActiveWorld(nullptr);
    }
}

// A save holding a battle in progress (the game never writes one, but a
// file may) loads with the battle abandoned while its record is one a battle
// could have: flags of 0 or 1, and sides and a province of the game.
TEST_F(SavedGameTest, ABattleInProgressOfASaveIsHeldToTheGameAndAbandoned)
{
    TestControllers controllers;
    std::vector<uint8_t> good;
    ASSERT_TRUE(WriteSavedGame(Parts(), good));
    // The session ends with its battle flag, 0 here, the random numbers'
    // state and the count of the ends owed (none), before the check byte.
    const auto flag = good.end() - 2 - 4 - 1;
    ASSERT_EQ(*flag, 0);
    const auto withBattle = [&](std::vector<uint8_t> record) {
        std::vector<uint8_t> body(good.begin(), flag);
        body.insert(body.end(), record.begin(), record.end());
        body.insert(body.end(), flag + 1, good.end() - 1);
        body.push_back(0);
        SealSaveCheckByte(body.data(), uint32_t(body.size()));
        return body;
    };
    const struct {
        const char* what;
        std::vector<uint8_t> record;  // in progress, automatic, attacker, defender, province
        bool loads;
    } cases[] = {
        {"a battle fought by hand", {1, 0, 0, 1, 2}, true},
        {"an automatic battle", {1, 1, 1, 0, 4}, true},
        {"an automatic flag of 2", {1, 2, 0, 1, 2}, false},
        {"an automatic flag of 255", {1, 255, 0, 1, 2}, false},
        {"a battle flag of 2", {2}, false},
        {"an attacker outside the players", {1, 1, 2, 1, 2}, false},
        {"a defender outside the players", {1, 1, 0, 2, 2}, false},
        {"a province outside the map", {1, 1, 0, 1, 5}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> body = withBattle(c.record);
        if (!c.loads) {
            EXPECT_TRUE(RefusedWhole(body));
            continue;
        }
        CGameWorld loaded;
        SetActiveWorld(&loaded);
        CStr path;
        SessionState read;
        ASSERT_TRUE(ReadSavedGame(SavedGameParts{loaded, path, read}, body.data(), uint32_t(body.size()),
                                  kSavedGameVersion));
        EXPECT_EQ(read.battleInProgress, 0);
    }
}

// A save of one person's game and of a hot seat, of every version a game
// wrote, each taken as written, is refused with each field of its head
// damaged alone, or with bytes left over behind its session, and sealed
// again; a header that ends elsewhere than its fields, or a path no mission
// list names, already marks the slot damaged.
TEST_F(SavedGameTest, AnyFieldOfTheHeadDamagedOrBytesLeftOverAreRefused)
{
    // The header names only a person whom a controller plays for.
    TestControllers controllers;
    int refused = 0;
    for (const Seating& c : kSeatings) {
        SCOPED_TRACE(c.what);
        for (uint16_t version = 6; version <= kSavedGameVersion; ++version) {
            SCOPED_TRACE(version);
            std::vector<uint8_t> body;
            ASSERT_TRUE(WriteSpoiled(c.seat, body, version));
            ASSERT_EQ(CheckSaveBody(version, body.data(), uint32_t(body.size())),
                      uint32_t(SaveSlots::kValid));
            CGameWorld taken;
            ASSERT_TRUE(ReadsInto(body, taken, version)) << "the save as written is taken";
            std::vector<SaveHeadDamage> damages = SaveHeadDamages(body, version);
            ASSERT_FALSE(damages.empty());
            for (SaveHeadDamage& leftOver : BytesLeftOver(body))
                damages.push_back(std::move(leftOver));
            for (const SaveHeadDamage& damage : damages) {
                LogOpen();
                const ::testing::AssertionResult refusedWhole = RefusedWhole(damage.body, version);
                EXPECT_TRUE(refusedWhole) << damage.what;
                refused += refusedWhole ? 1 : 0;
                if (damage.what.rfind("header end", 0) == 0 || damage.what.rfind("mission path", 0) == 0) {
                    EXPECT_EQ(CheckSaveBody(version, damage.body.data(), uint32_t(damage.body.size())),
                              uint32_t(SaveSlots::kDamaged))
                        << damage.what;
                }
                if (damage.what.find("left over") != std::string::npos) {
                    EXPECT_NE(data.folder()
                                  .Read("zkvlog.sav")
                                  .find("MAIN: refused a saved game: its session ends at byte "),
                              std::string::npos)
                        << damage.what;
                }
            }
        }
    }
    RecordProperty("refused", refused);
}

// A mission's title is only its text: a later pack may retitle or translate
// it, and the header keeps the title the game was saved under. Such a save is
// taken, plays under the mission's title of today, and saved again it bears
// that title, for one person and a hot seat, under every title a header may
// hold (the longest a text is written with among them).
TEST_F(SavedGameTest, ASaveOutlivesItsMissionsTitle)
{
    TestControllers controllers;
    const std::string retitled(200, 'R');
    for (const Seating& c : kSeatings) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> body;
        ASSERT_TRUE(WriteSpoiled(c.seat, body));
        const std::vector<SaveHeadDamage> titles = StaleTitles(body);
        ASSERT_EQ(titles.size(), 5u);
        for (const SaveHeadDamage& title : titles) {
            SCOPED_TRACE(title.what);
            EXPECT_EQ(CheckSaveBody(kSavedGameVersion, title.body.data(), uint32_t(title.body.size())),
                      uint32_t(SaveSlots::kValid));
            CGameWorld taken;
            ASSERT_TRUE(ReadsInto(title.body, taken)) << data.folder().Read("zkvlog.sav");
            EXPECT_STREQ(taken.name.Chars(), "Fixture");
            std::vector<uint8_t> again;
            CStr path(kMission);
            SessionState s = session;
            ASSERT_TRUE(WriteSavedGame(SavedGameParts{taken, path, s}, again));
            EXPECT_TRUE(again == body) << "saved again under the mission's title";
        }

        // The same save under a pack that retitled the mission.
        {
            FixtureData renamed;
            AddMissions(renamed, retitled);
            ASSERT_TRUE(renamed.Mount());
            CGameWorld taken;
            ASSERT_TRUE(ReadsInto(body, taken)) << renamed.folder().Read("zkvlog.sav");
            EXPECT_EQ(std::string(taken.name.Chars()), retitled);
            std::vector<uint8_t> again;
            CStr path(kMission);
            SessionState s = session;
            ASSERT_TRUE(WriteSavedGame(SavedGameParts{taken, path, s}, again));
            CStreamReader reader(again.data(), uint32_t(again.size() - 1));
            reader.SetVersion(kSavedGameVersion);
            SaveHeader header;
            CStr missionPath;
            ASSERT_TRUE(ReadSaveHead(reader, header, missionPath).IsEmpty());
            EXPECT_EQ(std::string(header.worldName.Chars()), retitled);
            CGameWorld takenAgain;
            EXPECT_TRUE(ReadsInto(again, takenAgain));
        }
        ASSERT_TRUE(data.Mount());
    }
}

// A hero with these skills and just the experience that bought them, at the
// level of that experience.
void SetHeroOfSkills(HeroRecord& hero, uint8_t battle, uint8_t builder, uint8_t stealth)
{
    int32_t low = 0;
    int32_t high = kMaxAmount;
    while (low < high) {
        const int32_t mid = low + (high - low) / 2;
        if (HeroSkillPointsFor(mid) >= battle + builder + stealth)
            high = mid;
        else
            low = mid + 1;
    }
    SetHero(hero, battle, builder, stealth, low, uint8_t(LevelFromValue(low)));
}

// The header is what the slot picker shows before any game is read: a header
// holding a number no game reaches marks the slot as damaged and is never
// shown, and the game is not loaded from it. At the edges the game's own save
// shows and loads; a header at the edge that does not tell of its game is
// shown, but its game is not loaded.
TEST_F(SavedGameTest, AHeaderBeyondAnyGameMarksItsSlotDamaged)
{
    // The header names only a person whom a controller plays for.
    TestControllers controllers;
    using Change = void (*)(SaveHeader&);
    const auto headerOf = [](const std::vector<uint8_t>& body) {
        CStreamReader reader(body.data(), uint32_t(body.size() - 1));
        reader.SetVersion(kSavedGameVersion);
        SaveHeader header;
        StreamSaveHeader(reader, header);
        return header;
    };
    // The same game under another header, sealed again.
    const auto withHeader = [&](const std::vector<uint8_t>& good, Change change) {
        SaveHeader header = headerOf(good);
        const std::vector<uint8_t> rest(good.begin() + header.headerEnd, good.end() - 1);
        change(header);
        CSizeCounter counter;
        counter.SetVersion(kSavedGameVersion);
        SaveHeader measured = header;
        StreamSaveHeader(counter, measured);
        std::vector<uint8_t> body(counter.Capacity() + rest.size() + 1, 0);
        CStreamWriter writer(body.data(), counter.Capacity());
        writer.SetVersion(kSavedGameVersion);
        StreamSaveHeader(writer, header);
        std::copy(rest.begin(), rest.end(), body.begin() + counter.Capacity());
        SealSaveCheckByte(body.data(), uint32_t(body.size()));
        return body;
    };
    struct Case {
        const char* what;
        Spoil game;  // the game at the edge; none where the fixture's cannot be
        Change edge;
        Change past;
    };
    const Case cases[] = {
        {"the difficulty", [](CGameWorld&, SessionState& s) { s.difficulty = 3; },
         [](SaveHeader& h) { h.difficulty = 3; }, [](SaveHeader& h) { h.difficulty = 4; }},
        {"the turn", [](CGameWorld&, SessionState& s) { s.turn = kMaxTurn; },
         [](SaveHeader& h) { h.turn = kMaxTurn; }, [](SaveHeader& h) { h.turn = kMaxTurn + 1u; }},
        {"the turn read as negative", [](CGameWorld&, SessionState& s) { s.turn = 0; },
         [](SaveHeader& h) { h.turn = 0; }, [](SaveHeader& h) { h.turn = 0x80000000u; }},
        {"the players", nullptr, [](SaveHeader& h) { h.singleHuman = 0, h.playersWithController = 6; },
         [](SaveHeader& h) { h.singleHuman = 0, h.playersWithController = 7; }},
        {"the single person flag", [](CGameWorld& w, SessionState&) { w.Player(1).SetHuman(1); },
         [](SaveHeader& h) { h.singleHuman = 0; }, [](SaveHeader& h) { h.singleHuman = 2; }},
        {"the hero's name",
         [](CGameWorld& w, SessionState&) {
             w.Player(0).name = w.Player(0).hero.name = "Aldra of the Far Mars";
         },
         [](SaveHeader& h) { h.humanName = CStr("Aldra of the Far Mars"); },
         [](SaveHeader& h) { h.humanName = CStr(std::string(5000, 'A').c_str()); }},
        {"one skill", [](CGameWorld& w, SessionState&) { SetHeroOfSkills(w.Player(0).hero, 25, 0, 0); },
         [](SaveHeader& h) { h.skills[0] = 25, h.skills[1] = 0, h.skills[2] = 0; },
         [](SaveHeader& h) { h.skills[0] = 255, h.skills[1] = 0, h.skills[2] = 0; }},
        {"the skills together",
         [](CGameWorld& w, SessionState&) { SetHeroOfSkills(w.Player(0).hero, 9, 8, 8); },
         [](SaveHeader& h) { h.skills[0] = 9, h.skills[1] = 8, h.skills[2] = 8; },
         [](SaveHeader& h) { h.skills[0] = 9, h.skills[1] = 9, h.skills[2] = 8; }},
    };
    std::vector<uint8_t> good;
    ASSERT_TRUE(WriteSavedGame(Parts(), good));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> body = withHeader(good, c.edge);
        EXPECT_EQ(CheckSaveBody(kSavedGameVersion, body.data(), uint32_t(body.size())),
                  uint32_t(SaveSlots::kValid));
        if (c.game) {
            // The game at the edge saves the header at the edge, and loads.
            std::vector<uint8_t> atTheEdge;
            ASSERT_TRUE(WriteSpoiled(c.game, atTheEdge));
            EXPECT_EQ(withHeader(atTheEdge, c.edge), atTheEdge) << "the game's header is at the edge";
            EXPECT_EQ(CheckSaveBody(kSavedGameVersion, atTheEdge.data(), uint32_t(atTheEdge.size())),
                      uint32_t(SaveSlots::kValid));
            // Taken, it is saved again as it was.
            CGameWorld loaded;
            SetActiveWorld(&loaded);
            CStr path;
            SessionState read;
            EXPECT_TRUE(ReadSavedGame(SavedGameParts{loaded, path, read}, atTheEdge.data(),
                                      uint32_t(atTheEdge.size()), kSavedGameVersion));
            std::vector<uint8_t> again;
            EXPECT_TRUE(WriteSavedGame(SavedGameParts{loaded, path, read}, again));
            EXPECT_EQ(again, atTheEdge);
            SetActiveWorld(nullptr);
            body = withHeader(atTheEdge, c.past);
        } else {
            EXPECT_TRUE(RefusedWhole(body)) << "the header does not tell of the game it holds";
            body = withHeader(good, c.past);
        }
        EXPECT_EQ(CheckSaveBody(kSavedGameVersion, body.data(), uint32_t(body.size())),
                  uint32_t(SaveSlots::kDamaged));
        EXPECT_TRUE(RefusedWhole(body));
    }
}
}  // namespace
