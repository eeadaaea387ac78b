#pragma once
// The shipped data rig with the squad types and the default preferences
// loaded, and the first mission of the first scenario as the running
// game's world, its first lord a person's.

#include "tests/support/windows/shipped_data.h"

class CGameWorld;
class CStr;

namespace game_windows_test {

// Loads a shipped mission into the world and makes it the running game's.
// False when the mission or its texts cannot be read.
bool RunShippedMission(CGameWorld& world, const CStr& path);

class ShippedMissionRig : public ShippedDataRig {
protected:
    void SetUp() override;
    void TearDown() override;
    // The first mission, its first lord a person's.
    static bool LoadGameWorld(CGameWorld& world);
};

}  // namespace game_windows_test
