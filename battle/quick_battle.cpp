#include "battle/quick_battle.h"

#include "battle/battle_flow.h"
#include "game/battle_seam.h"

void FightSetUpBattle(uint8_t resume)
{
    if (resume != 0) {
        ResumeBattle(kQuickBattleRoundLimit);
        return;
    }
    RunPlacementPhase();
    RunBattleTurns(kQuickBattleRoundLimit);
}

uint32_t RunBattleWithoutScreen(BattleParams& params, uint8_t resume, const std::function<void()>& decided)
{
    if (params.attacker == nullptr || params.defender == nullptr ||
        (params.kind == kBattleSiege && params.castle == nullptr)) {
        BattleResult = kBattleStopped;
        return BattleResult;
    }
    // Nobody watches: the engine must neither wait for animations nor hand
    // a side to a player who has no screen to play it on.
    params.noScreen = 1;
    if (resume == 0)
        BeginBattle(&params);
    else
        g_battle.noScreen = 1;
    FightSetUpBattle(resume);
    if (decided)
        decided();
    const uint32_t result = BattleResult;
    EndBattle();
    return result;
}
