#pragma once
// The data the game cannot do without, checked once the application's
// managers are up: the rules, the missions, the squad types and the art of
// the windows, the map and the battle screen, every resource the code reads
// by a fixed name (app/fixed_resources.h), the palettes the palette list
// names and the resources the layout names by path. Each pack was found as
// its own list says at the start; what this finds missing is a pack left out
// of the data folder, and going on without it would play on wrong data or
// leave windows that do nothing.

// True when everything is there and reads. Otherwise the first missing or
// unreadable part is named in the log and the message box, and false stops
// the start.
bool CheckGameData();
