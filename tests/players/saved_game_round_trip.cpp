#include "tests/players/saved_game_round_trip.h"

#include <string>
#include <vector>

#include "game/controller_factory.h"
#include "game/game_rules.h"
#include "game/game_world.h"
#include "game/player_record.h"
#include "game/province_distance_map.h"
#include "game/province_record.h"
#include "game/running_game.h"
#include "game/saved_game.h"
#include "players/human_controller.h"
#include "tests/game/model_fixture.h"
#include "tests/support/fixture_packs.h"
#include "tests/support/world/small_world.h"

namespace {

const char* const kMissionPath = "/Scenarios/limits/Mission001";

// The loaded players get controllers of the kind the save names, each
// reading its part as the tests' running games write it: a person's as the
// game's, a computer's as the test double's.
CPlayerController* MakeReadController(PlayerRecord* player, bool human)
{
    if (human)
        return new CHumanController(player);
    return new TestController(player, false);
}

}  // namespace

SavedGameRoundTrip::SavedGameRoundTrip() : m_data(std::make_unique<FixtureData>())
{
    CGameWorld& world = *Game().world;
    // A game begun from a mission bears its title, which its saves' header
    // repeats.
    world.name = CStr("Limits");
    std::string texts = "Limits\r\n";
    for (int i = 0; i < world.PlayerCount(); ++i)
        texts += std::string(world.Player(i).name.Chars()) + "\r\n";
    for (int i = 0; i < world.ProvinceCount(); ++i)
        texts += std::string(world.Province(i).name.Chars()) + "\r\n";
    PackWriter pack(1);
    // The mission's data is the world as it stands: a save must fit the
    // mission it names.
    EXPECT_TRUE(pack.AddFile("Scenarios/limits/Mission001/mission", "dat", WorldBytes(*Game().world)));
    EXPECT_TRUE(pack.AddText("Scenarios/limits/Mission001/mission", "txt", texts));
    m_data->AddPack("mission", pack);
    EXPECT_TRUE(m_data->Mount());
}

SavedGameRoundTrip::~SavedGameRoundTrip() = default;

::testing::AssertionResult SavedGameRoundTrip::SavesAndLoads() const
{
    RunningGameState& g = Game();
    CGameWorld& running = *g.world;
    CStr path(kMissionPath);
    SessionState session = SessionFromGlobals();
    std::vector<uint8_t> body;
    if (!WriteSavedGame(SavedGameParts{running, path, session}, body))
        return ::testing::AssertionFailure() << "the game was not saved";
    // A load builds the distance map and the rules of the world it reads;
    // the running game keeps its own.
    const GameRules rules = Rules();
    CProvinceDistanceMap* map = g.distanceMap;
    g.distanceMap = nullptr;
    CGameWorld loaded;
    SetActiveWorld(&loaded);
    g.world = &loaded;
    SetControllerFactory(&MakeReadController);
    CStr readPath;
    SessionState readSession;
    const bool read = ReadSavedGame(SavedGameParts{loaded, readPath, readSession}, body.data(),
                                    uint32_t(body.size()), kSavedGameVersion);
    SetControllerFactory(nullptr);
    delete g.distanceMap;
    g.distanceMap = map;
    Rules() = rules;
    g.world = &running;
    SetActiveWorld(&running);
    if (!read)
        return ::testing::AssertionFailure() << "the save was refused: " << m_data->Log();
    return ::testing::AssertionSuccess();
}
