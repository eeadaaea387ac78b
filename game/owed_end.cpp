/*
 * Checks a saved or held list of owed ends against the world and the current turn, and returns the
 * first problem found as text, or an empty string when every entry passes.
 */
#include "game/owed_end.h"

#include "game/game_world.h"
#include "game/player_record.h"

CStr OwedEndsFault(const std::vector<OwedEnd>& owed, const CGameWorld& world, int32_t turn)
{
    const int p = world.PlayerCount();
    // True when some human player still has a controller, that is, someone is still playing.
    bool personPlays = false;
    for (int i = 0; i < p; ++i)
        personPlays = personPlays || (world.Player(i).IsHuman() && world.Player(i).controller);
    std::vector<bool> owedAlready(size_t(p), false);
    CStr fault;
    for (const OwedEnd& end : owed) {
        // The range check comes first, so the indexing into Player and owedAlready only runs with
        // a valid index; a second entry for the same player is refused.
        if (end.player >= p || !world.Player(end.player).IsHuman() || owedAlready[end.player]) {
            fault.Format("an end is owed to player %d, who is no person or is owed one already", end.player);
            return fault;
        }
        owedAlready[end.player] = true;
        const PlayerRecord& player = world.Player(end.player);
        if (end.turn < 0 || end.turn > turn) {
            fault.Format("the end owed to player %d came in a turn not yet played", end.player);
            return fault;
        }
        switch (end.kind) {
        case OwedEndKind::kKnockedOut:
            // A knock-out is owed only to a player with no controller, while another person plays
            // on.
            if (player.controller || !personPlays) {
                fault.Format("player %d is owed his knock-out, but is in the game or nobody plays on",
                             end.player);
                return fault;
            }
            break;
        case OwedEndKind::kEndedForEverySeat:
            // The player must still be seated, the end must come from another valid player this
            // turn, and victory must be 0 or 1.
            if (!player.controller || end.endedBy >= p || end.endedBy == end.player || end.victory > 1 ||
                end.turn != turn) {
                fault.Format(
                    "player %d is owed an end for every seat that no other player brought about then",
                    end.player);
                return fault;
            }
            break;
        default:
            fault.Format("player %d is owed an end of no known kind", end.player);
            return fault;
        }
    }
    return fault;
}
