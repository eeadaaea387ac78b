#pragma once
// The round in which a side's squads are handed their orders: from the last
// squad of the army to the first. The computer's own turn and the automatic
// play of a person's side both go round this way, so that Auto plays a side
// as the computer plays its own. The direction is no detail: a squad passes
// over a target that the squads before it in the round already cover, so the
// round decides which squads take the most dangerous targets.

#include "game/army.h"

// Visits each squad in the round; visit returns false to end it early.
template <typename Visit>
void ForEachSquadInOrderRound(const CArmy* army, Visit&& visit)
{
    if (!army)
        return;
    for (int i = army->Count() - 1; i >= 0; --i)
        if (!visit(army->Item(i)))
            return;
}
