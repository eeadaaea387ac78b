#pragma once
// What the map screen asks of the running game and the current controller:
// the commands of its panels' buttons and the items of its in-game menu.

#include <cstdint>

// The commands MapMenuCommand takes. The running game answers the first two
// itself and hands the others to the current controller's OnMenuCommand.
enum class MapCommand : uint32_t {
    Leave = 1,
    Pause = 2,      // a second one ends the pause
    Operation = 4,  // the army panel's covert operation (scout, decease, garrison)
    Castle = 8,     // the castle of an own province, or a robbery of another's capital
    EndTurn = 16,
    ArmyAction = 32,  // move, attack or transfer where the army stands
};

// The ids of the in-game menu's items, as its layout gives them. The map
// window answers the windows' items and the three that end a game itself;
// MapGameCommand takes the others (and the two that leave the game) and
// hands what it does not answer to the current controller's OnCommand.
enum class MapMenuItem : uint32_t {
    EndTurn = 1,
    Reports = 2,
    Market = 3,
    Skills = 5,
    GameInfo = 6,
    MapPrefs = 7,
    EndGame = 8,    // leaves the game and forgets its save
    LeaveGame = 9,  // leaves the game, its save kept
    QuitProgram = 10,
    Recruit = 11,
    GamePrefs = 20,
};
