// Pieces of the attack that the base operation and the human controller's
// own attack flow share.
#pragma once

#include <cstdint>

#include "game/army.h"
#include "game/game_signals.h"

class CPlayerController;
class PlayerRecord;
class ProvinceRecord;

struct BattleOutcome {
    bool stopped = false;
    bool defenderWon = false;
    int32_t siegeDamage = 0;
    int16_t experience = 0;
    CArmy attackerLosses;
    CArmy defenderLosses;
};

bool HasStandingCastle(const ProvinceRecord* province);
ArmyMoveData MarchData(const PlayerRecord* player, const ProvinceRecord* from, const ProvinceRecord* to);
// Moves the army into the province when it stands elsewhere, with the march
// signal.
void MarchInto(PlayerRecord* player, ProvinceRecord* province);
void SwapCounts(CArmy& a, CArmy& b);
// Two armies' units weighed or shown together, index by index.
void AddCounts(CArmy& to, const CArmy& from);
// Units joining another army's squads, index by index, as many as each squad
// has room for; the rest stay where they were.
void MoveCounts(CArmy& to, CArmy& from);
// Every unit of from joins to, index by index, past the squad limit: the
// defenders of a battle brought together. from is left empty.
void JoinWhole(CArmy& to, CArmy& from);
// What a squad of the army holds beyond kMaxSquadUnits goes (back) to the
// garrison's squad of the same slot, as far as it has room.
void GiveBackBeyondRoom(CArmy& army, CArmy& garrison);
// Units of before that after no longer holds, index by index.
CArmy LossesOf(const CArmy& before, const CArmy& after);
// The beaten army pulls out at half strength into the nearest own garrison
// (the capital's when the army stood in the province or no own neighbour
// exists); a field army goes back to its capital. The army passed in is left
// empty: half its units have moved, the other half are returned as lost, and
// all of them when there is no garrison to take them.
CArmy RetreatFor(PlayerRecord* player, ProvinceRecord* province, CArmy* army);
// The battle for a defended province of another player: the siege price,
// the defenders brought together, the map battle, statistics and losses,
// the retreat and the defenders put back. A stopped battle undoes all of it.
BattleOutcome FightForProvince(CPlayerController& attacker, ProvinceRecord* province, uint8_t automatic,
                               uint8_t defenderFlees);
