#pragma once
// The one road from a battle on the map to the battle engine. The game model
// hands the map battle's record over with SigMapBattle; whoever listens (the
// map window, or the sim without one) fights it through FightMapBattle, which
// turns the record into the engine's parameter block for the way the battle
// is seen and hands the block to the one that fights it.

#include <cstdint>
#include <functional>

struct MapBattleRecord;
struct BattleParams;

// How a map battle is fought: resolved without a screen, or watched on the
// battle screen.
enum class MapBattleView : uint8_t {
    kUnwatched,
    kWatched
};

// Fills a parameter block from the strategic game's record. Unwatched, every
// side that is not computer-played becomes a mute computer side, since nobody
// can play it without a screen; watched, people play their sides on the
// device and the computer its own and those left to automatic play.
void MapBattleToParams(const MapBattleRecord& record, BattleParams& params,
                       MapBattleView view = MapBattleView::kUnwatched);

// Fights a battle set up in a parameter block to its end: the battle screen
// for a watched battle, the screenless runner with the screen's hooks taken
// off for an unwatched one on the map.
using MapBattleFighter = std::function<void(BattleParams& params)>;

// The one entry from a map battle's record to its end: the block is filled
// for the view and fought by fight, or, without one, by
// RunBattleWithoutScreen. The outcome is left in BattleResult.
void FightMapBattle(const MapBattleRecord& record, MapBattleView view, const MapBattleFighter& fight = {});

// The sim's listener of the map battle signal: loads the battle rules, puts
// the battle AI in charge when it is there and fights the battle unwatched.
void ResolveMapBattle(MapBattleRecord* record, uint8_t automatic);
