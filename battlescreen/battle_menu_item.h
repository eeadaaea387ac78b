#pragma once
// The ids of the battle menu's items, as its layout gives them.

#include <cstdint>

#include "game/map_commands.h"

enum class BattleMenuItem : uint16_t {
    Retreat = 1,  // offered while the side to move may give up
    BattlePrefs = 2,
    EndBattle = 3,  // stops the battle, the game left where it stands
    Quit = 4,
    Help = 5,
    // The game's preferences, the item the map's menu bears too.
    GamePrefs = uint16_t(MapMenuItem::GamePrefs),
};
