/*
 * Turns a map battle's record into the engine's parameter block and fights it: ResolveMapBattle
 * loads the rules and makes sure the battle AI is installed, FightMapBattle fills the block
 * through MapBattleToParams, then runs it through the given fighter or RunBattleWithoutScreen.
 */
#include "battle/map_battle.h"

#include "battle/battle_ai_player.h"
#include "battle/battle_flow.h"
#include "battle/battle_rules.h"
#include "battle/quick_battle.h"
#include "battle/side_ai.h"
#include "battle/side_controller.h"
#include "game/battle_seam.h"
#include "game/province_record.h"

namespace {

uint32_t SideKind(int32_t mode, MapBattleView view)
{
    // Watched, only kSideHuman becomes a human side and every other mode is computer-played;
    // unwatched, kSideComputer stays computer and every other mode is mute.
    if (view == MapBattleView::kWatched)
        return mode == kSideHuman ? kSideKindHuman : kSideKindComputer;
    return mode == kSideComputer ? kSideKindComputer : kSideKindMute;
}

}  // namespace

void MapBattleToParams(const MapBattleRecord& record, BattleParams& params, MapBattleView view)
{
    params.noScreen = view == MapBattleView::kWatched ? 0 : 1;
    params.powerOption = uint32_t(record.difficulty);
    params.kind = record.siege ? kBattleSiege : kBattleOpenField;
    params.attacker = record.attacker;
    params.defender = record.defender;
    params.attackerSideKind = SideKind(record.attackerMode, view);
    params.defenderSideKind = SideKind(record.defenderMode, view);
    // A castle is passed only for a siege, even when the record holds one.
    params.castle = record.siege ? record.castle : nullptr;
    // The open-field record is the province fought over; its index picks the
    // obstacle layout, so a province always shows the same field.
    const auto* province = static_cast<const ProvinceRecord*>(record.openField);
    params.obstacleLayout = province ? province->index : 0;
    params.ownsParticipants = 0;
}

void FightMapBattle(const MapBattleRecord& record, MapBattleView view, const MapBattleFighter& fight)
{
    BattleParams params;
    MapBattleToParams(record, params, view);
    if (fight)
        fight(params);
    else
        RunBattleWithoutScreen(params);
}

void ResolveMapBattle(MapBattleRecord* record, uint8_t)
{
    // A null record ends as stopped without loading rules or fighting.
    if (!record) {
        BattleResult = kBattleStopped;
        return;
    }
    LoadBattleRules("/rules/battle/battle");
    // The battle AI plays both sides once it is there.
    if (!InstalledBattleAi().createPlayer)
        InstallBattleAiPlayer();
    FightMapBattle(*record, MapBattleView::kUnwatched);
}
