/*
 * Adds the default preferences and the squad types to the shipped data rig, and loads a shipped
 * mission as the running game's world. The world object is the caller's. TearDown therefore
 * detaches it from the running game and from the active world before freeing the squad types and
 * the data layers.
 */
#include "tests/support/windows/shipped_mission_rig.h"

#include "core/preferences.h"
#include "game/game_world.h"
#include "game/player_record.h"
#include "game/running_game.h"
#include "game/scenario_mgr.h"
#include "game/squad_type.h"
#include "mapdialogs/mini_map.h"
#include "players/human_controller.h"

namespace game_windows_test {

void ShippedMissionRig::SetUp()
{
    ShippedDataRig::SetUp();
    CPreferencesMgr::SetDefaults();
    LoadSquadTypes();
}

void ShippedMissionRig::TearDown()
{
    Game().world = nullptr;
    SetActiveWorld(nullptr);
    MiniMapColourHook.Clear();
    FreeSquadTypes();
    ShippedDataRig::TearDown();
}

bool RunShippedMission(CGameWorld& world, const CStr& path)
{
    // The mission's world is read from path + "/mission". It is made the active world before the
    // after-load pass and the text load.
    if (!world.LoadPreview(CStr::ConcatChars(path, "/mission")))
        return false;
    SetActiveWorld(&world);
    if (!world.AfterLoad() || !LoadMissionTexts(world, path))
        return false;
    // The running game points at the world only when every step succeeded.
    Game().world = &world;
    Game().missionPath = path;
    return true;
}

bool ShippedMissionRig::LoadGameWorld(CGameWorld& world)
{
    if (!RunShippedMission(world, Map::CSrenarionMgr::MissionPath(0, 0)))
        return false;
    // The first player is marked human and given a person's controller allocated here.
    world.Player(0).human = 1;
    world.Player(0).controller = new CHumanController(&world.Player(0));
    return true;
}

}  // namespace game_windows_test
