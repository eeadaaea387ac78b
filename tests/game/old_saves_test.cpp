#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "core/ref_string.h"
#include "game/game_world.h"
#include "game/player_controller.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/running_game.h"
#include "game/saved_game.h"
#include "tests/game/controller_double.h"
#include "tests/game/game_fixture.h"
#include "tests/game/old_saves.h"
#include "tests/support/fixture_packs.h"

namespace {
// What a version kept of the game, or the default it loads with.
struct OldSave {
    const char* name;
    std::span<const uint8_t> file;
    uint16_t version;
    // The skills the computer player's leaning is that of.
    uint8_t leaningBattle, leaningBuilder;
    // What his planner remembers: -1 for no player fought.
    uint8_t lastAttackedProvince, attackRepeatCount;
    int lastMilitaryTarget;
    uint8_t openingPending;
    uint32_t randomState;
};
void PrintTo(const OldSave& save, std::ostream* out)
{
    *out << save.name;
}
// Version 9 kept neither the planner's memory nor the leaning, which is taken
// from the hero's skills; version 10 kept both, and 11 the turn's opening
// and the random numbers too. None kept what of an end is owed.
const OldSave kOldSaves[] = {
    {"Version9", kSaveOfVersion9, 9, 3, 2, 255, 0, -1, 0, 0},
    {"Version10", kSaveOfVersion10, 10, 1, 5, 2, 3, 0, 0, 0},
    {"Version11AtASavePoint", kSaveOfVersion11AtASavePoint, 11, 1, 5, 2, 3, 0, 0, UINT32_MAX},
    {"Version11AsATurnIsBegun", kSaveOfVersion11AsATurnIsBegun, 11, 1, 5, 2, 3, 0, 1, UINT32_MAX},
};

class OldSavesTest : public ::testing::TestWithParam<OldSave> {
protected:
    void SetUp() override
    {
        PackWriter pack(1);
        const std::string folder = "Scenarios/scenario01/Mission001/mission";
        ASSERT_TRUE(pack.AddFile(
            folder, "dat", std::vector<uint8_t>(std::begin(kOldSavesMission), std::end(kOldSavesMission))));
        ASSERT_TRUE(pack.AddText(
            folder, "txt",
            CrLf({"Fixture", "Aldra", "Borun", "Ashfold", "Brackwater", "Cinderfen", "Dunmere", "Eldham"})));
        data.AddPack("mission", pack);
        ASSERT_TRUE(data.Mount());
    }
    void TearDown() override
    {
        Game().world = nullptr;
        SetActiveWorld(nullptr);
    }

    // Reads a body into the world, session and mission path as loading
    // does, the world then the running game's (the planners find whom they
    // fought in it, reading and writing): true when it was taken.
    static bool Read(const std::vector<uint8_t>& body, uint16_t version, SavedGameParts parts)
    {
        SetActiveWorld(&parts.world);
        Game().world = &parts.world;
        return ReadSavedGame(parts, body.data(), uint32_t(body.size()), version);
    }

    TestSquadTypes types;
    TestControllers controllers;
    FixtureData data;
};

// The game in progress the old builds saved (tests/game/old_saves.h says
// what it is), and what the version kept of the computer's planner, its
// leaning, the turn's opening and the random numbers.
void ExpectTheGameOf(const OldSave& save, const CGameWorld& world, const SessionState& session)
{
    EXPECT_EQ(session.turn, 5);
    EXPECT_EQ(session.currentPlayer, 1);
    EXPECT_EQ(session.selectedProvince, 3);
    EXPECT_EQ(session.sessionMode, 2);
    EXPECT_EQ(session.difficulty, 3);
    ASSERT_EQ(world.PlayerCount(), 2);
    ASSERT_EQ(world.ProvinceCount(), 5);
    const PlayerRecord& person = world.Player(0);
    EXPECT_EQ(person.treasury[0], 70000);
    EXPECT_EQ(person.treasury[2], 123456);
    EXPECT_EQ(person.taxPercent, 70);
    EXPECT_EQ(person.hero.experience, 1234);
    EXPECT_EQ(person.hero.level, 3);
    EXPECT_EQ(person.stats.victories, 4);
    EXPECT_EQ(person.stats.taxes[0], 99999);
    EXPECT_EQ(person.army.Item(1)->pending, 6);
    EXPECT_EQ(person.armyLocation, 1);
    EXPECT_EQ(world.Province(0).castle.work, uint32_t(kWorkMoat));
    EXPECT_EQ(world.Province(0).castle.turnsLeft, 2);
    EXPECT_EQ(world.Province(0).castle.percent, 64);
    EXPECT_EQ(world.Province(0).status, 3);
    EXPECT_EQ(world.Province(3).garrison.Item(0)->pending, 9);
    // Every version here keeps the ratings the game began with.
    const PlayerRecord& computer = world.Player(1);
    EXPECT_EQ(person.stats.incomeRating, 37);
    EXPECT_EQ(person.stats.strengthRating, 64);
    EXPECT_EQ(computer.stats.incomeRating, 63);
    EXPECT_EQ(computer.stats.strengthRating, 36);

    EXPECT_EQ(computer.personality, PersonalityFromSkills(save.leaningBattle, save.leaningBuilder));
    ASSERT_NE(computer.controller, nullptr);
    EXPECT_EQ(computer.controller->lastAttackedProvince, save.lastAttackedProvince);
    EXPECT_EQ(computer.controller->attackRepeatCount, save.attackRepeatCount);
    EXPECT_EQ(computer.controller->lastMilitaryTarget,
              save.lastMilitaryTarget < 0 ? nullptr : &world.Player(save.lastMilitaryTarget));
    EXPECT_EQ(computer.controller->openingPending, save.openingPending);
    EXPECT_EQ(session.randomState, save.randomState);
    EXPECT_TRUE(session.owedEnds.empty());
}

// Each old save is read as its build wrote it, is written again in its own
// version to the very bytes that build wrote, and, saved at this version,
// loads holding the same game.
TEST_P(OldSavesTest, LoadsAsItsBuildWroteItAndSavesAgainToItsBytes)
{
    const OldSave& save = GetParam();
    ASSERT_EQ(save.file[0] | save.file[1] << 8, save.version) << "the version word";
    const std::vector<uint8_t> body(save.file.begin() + 2, save.file.end());
    CGameWorld world;
    CStr path;
    SessionState session;
    ASSERT_TRUE(Read(body, save.version, SavedGameParts{world, path, session})) << data.Log();
    EXPECT_EQ(path, CStr("/Scenarios/scenario01/Mission001"));
    ExpectTheGameOf(save, world, session);

    std::vector<uint8_t> again;
    ASSERT_TRUE(WriteSavedGame(SavedGameParts{world, path, session}, again, save.version));
    EXPECT_TRUE(again == body) << "written again in its version";

    std::vector<uint8_t> now;
    ASSERT_TRUE(WriteSavedGame(SavedGameParts{world, path, session}, now));
    CGameWorld later;
    CStr laterPath;
    SessionState laterSession;
    ASSERT_TRUE(Read(now, kSavedGameVersion, SavedGameParts{later, laterPath, laterSession})) << data.Log();
    ExpectTheGameOf(save, later, laterSession);
}

INSTANTIATE_TEST_SUITE_P(Versions, OldSavesTest, ::testing::ValuesIn(kOldSaves),
                         [](const testing::TestParamInfo<OldSave>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
