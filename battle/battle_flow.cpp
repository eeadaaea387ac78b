/*
 * Runs one battle on the shared g_battle state. BeginBattle sets up the grid, path map, scene,
 * side controllers and engine hooks, RunPlacementPhase lets each side place its squads, and
 * RunBattleTurns plays rounds of a scene step and two side turns until a side has no units, the
 * battle is stopped or the round limit is passed. ResumeBattle carries on a loaded battle from its
 * saved phase and then enters the same loop, and EndBattle frees what the setup made and clears
 * the hooks. SerializeBattle writes the turn counter, both controllers, the scene and the phase,
 * in that order.
 */
#include "battle/battle_flow.h"

#include "battle/battle_grid.h"
#include "battle/battle_hooks.h"
#include "battle/battle_rules.h"
#include "battle/battle_scene.h"
#include "battle/computer_side.h"
#include "battle/human_side.h"
#include "battle/missile_flight.h"
#include "battle/path_map.h"
#include "battle/side_ai.h"
#include "battle/siege_scene.h"
#include "battle/squad_battle_state.h"
#include "core/byte_stream.h"
#include "core/core_main.h"
#include "game/army.h"
#include "game/battle_seam.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/squad_type.h"

BattleGlobals g_battle;

namespace {

// The field view stores the cell size before a battle; a battle without a
// screen never gets one, but the moat-line test still measures in pixels,
// so it uses the shipped size.
constexpr int16_t kDefaultCellSize = 32;

void ApplyCellSize()
{
    PackedPoint size = g_battle.cellSize;
    // A size with a non-positive side on either axis is replaced by the default 32 by 32.
    if (size.X() <= 0 || size.Y() <= 0)
        size = PackedPoint(kDefaultCellSize, kDefaultCellSize);
    g_battle.grid->SetCellSize(size);
}

void ForEachSquad(CArmy* army, void (*fn)(CSquad*))
{
    if (!army)
        return;
    for (int i = 0; i < army->Count(); ++i)
        fn(army->Item(i));
}

void ResetSquadMovePoints(CArmy* army)
{
    for (int i = 0; army && i < army->Count(); ++i) {
        CSquad* s = army->Item(i);
        // Only living squads with battle state get move points, and a squad without a type gets 0.
        if (s->count > 0 && s->battleState)
            SetMovePoints(s, s->type ? s->type->moveSpeed : 0);
    }
}

void AnnounceSideTurn(CSideController* side, uint8_t placement)
{
    // The announcement is made only when both sides are human and the battle is not playing
    // itself.
    if (g_battle.attackerSideKind != kSideKindHuman || g_battle.defenderSideKind != kSideKindHuman)
        return;
    if (g_battle.autoPlay)
        return;
    g_battleHooks.sideTurn.Fire(side, placement);
}

bool DefenderFirst()
{
    // In a siege the defender moves first, and in any other battle the attacker does.
    return g_battle.kind == kBattleSiege;
}

CSideController* SideOf(bool attacker)
{
    return attacker ? g_battle.attackerSide : g_battle.defenderSide;
}

void PlaySideTurn(bool attacker)
{
    CSideController* side = SideOf(attacker);
    CArmy* army = attacker ? g_battle.attackerArmy : g_battle.defenderArmy;
    // activeSide is 1 for the attacker and 0 for the defender. The army is told 1 before its turn
    // and 2 after it.
    g_battle.activeSide = attacker ? 1 : 0;
    NotifyArmyTurnState(army, 1);
    AnnounceSideTurn(side, 0);
    ResetSquadMovePoints(army);
    g_battle.phase = attacker ? kPhaseAttacker : kPhaseDefender;
    // A side whose hero has no player has no controller and cannot act.
    if (side) {
        side->BeginTurn();
        side->PlayTurn();
    }
    NotifyArmyTurnState(army, 2);
    // After a stop the phase is kept, so the battle can be resumed inside that side's turn.
    if (!IsBattleStopped())
        g_battle.phase = kPhaseNone;
}

void FinishBattle()
{
    if (IsBattleStopped()) {
        // A result that was already set stands.
        if (BattleResult == kBattleNoResult)
            BattleResult = kBattleStopped;
        return;
    }
    g_battle.scene->Finish();
    BattleResult = kBattleEnded;
}

// A person who plays a side by hand decides for himself when he has had
// enough; the round guard is for the computer playing on its own.
bool PersonPlaysBySelf()
{
    if (g_battle.noScreen || g_battle.autoPlay)
        return false;
    for (const CSideController* side : {g_battle.attackerSide, g_battle.defenderSide})
        if (side && side->PlayedByHand())
            return true;
    return false;
}

void RunBattleTurnLoop(int32_t roundLimit)
{
    g_battle.running = 1;
    // Rounds are counted from here: a resumed battle brings its own count.
    int32_t rounds = 0;
    while (IsBattleGoingOn()) {
        g_battle.turnCounter += 1;
        // rounds grows only while a limit is set and nobody plays by hand. With a limit of 50, the
        // 51st round ends the battle, whatever turnCounter held on entry.
        if (roundLimit > 0 && !PersonPlaysBySelf() && ++rounds > roundLimit) {
            // Two sides that cannot get at each other: the attacker leaves
            // the field to the defender, as if it had given up, and what the
            // siege did to the castle stands.
            g_battle.scene->Finish();
            BattleResult = kBattleAttackerGaveUp;
            return;
        }
        // The scene steps before both sides move, and the battle is checked after each step.
        g_battle.scene->TurnStep();
        if (!IsBattleGoingOn())
            break;
        // Outside a siege the attacker plays and then the defender, and in a siege the order is
        // reversed.
        PlaySideTurn(!DefenderFirst());
        if (!IsBattleGoingOn())
            break;
        PlaySideTurn(DefenderFirst());
    }
    FinishBattle();
}

uint8_t EngineTrebuchetReload()
{
    return TrebuchetReloadTurnsRule();
}

void EngineEventHook(const BattleEvent& event, uint8_t wait)
{
    // Engine battle events are passed on to the game's dispatcher with their wait flag.
    DispatchEngineBattleEvent(event, wait);
}

// Objects signal their own battle hook (a missile that has landed, a gate
// that swung open); the screen hears it through the object-finished hook.
void EngineObjectHook(uint32_t battleId, uint32_t flag)
{
    g_battleHooks.objectFinished.Fire(battleId, flag);
}

void SetUpBattle(BattleParams* params)
{
    g_battle.stopFlag = 0;
    g_battle.autoPlay = 0;
    // An earlier battle's rounds would otherwise stand through this one's
    // deployment, and a game saved there would keep them.
    g_battle.turnCounter = 0;
    CreateBattleAiStrategies();
    g_battle.grid = new CBattleGrid();
    ApplyCellSize();
    // Each grid cell gets one highlight byte, all set to 1.
    g_battle.highlight.assign(g_battle.grid->cellCount, 1);
    g_battle.pathMap = new CPathMap(g_battle.grid);
    g_battle.powerOption = params->powerOption;
    g_battlePowerOption = params->powerOption;
    if (params->kind == kBattleSiege) {
        g_battle.castle = params->castle;
        if (g_battle.castle)
            g_battle.castle->StartBuild(kWorkNone, 0, 0);
    } else {
        g_battle.obstacleLayout = params->obstacleLayout;
    }
    g_battle.kind = params->kind;
    g_battle.attackerPlayer = params->attacker;
    g_battle.defenderPlayer = params->defender;
    g_battle.attackerArmy = &params->attacker->army;
    g_battle.attackerArmy->flagA = 1;
    g_battle.defenderArmy = &params->defender->army;
    g_battle.defenderArmy->flagA = 0;
    // Each squad of both armies gets battle state here, which EndBattle frees.
    ForEachSquad(g_battle.attackerArmy, [](CSquad* s) { s->CreateBattleState(); });
    ForEachSquad(g_battle.defenderArmy, [](CSquad* s) { s->CreateBattleState(); });
    g_battle.attackerHero = &params->attacker->hero;
    g_battle.defenderHero = &params->defender->hero;
    // The game's seam reaches the engine through these two hooks.
    SetBattleEventHook(&EngineEventHook);
    SetBattleHook(&EngineObjectHook);
    SetTrebuchetReloadHook(&EngineTrebuchetReload);
    g_battle.noScreen = params->noScreen;
    if (g_battle.kind == kBattleSiege)
        g_battle.scene = new CSiegeScene(g_battle.castle, g_battle.attackerArmy->flagB != 0);
    else
        g_battle.scene = new COpenFieldScene(g_battle.obstacleLayout);
    // CreateSideController deletes whatever a slot holds, so both slots are cleared first.
    g_battle.defenderSide = g_battle.attackerSide = nullptr;
    g_battle.attackerSideKind = params->attackerSideKind;
    g_battle.defenderSideKind = params->defenderSideKind;
    // Nobody can play a side by hand without a screen.
    if (g_battle.noScreen) {
        if (g_battle.attackerSideKind == kSideKindHuman)
            g_battle.attackerSideKind = kSideKindMute;
        if (g_battle.defenderSideKind == kSideKindHuman)
            g_battle.defenderSideKind = kSideKindMute;
    }
    // A side whose hero has no owner gets no controller, and its slot stays null.
    CreateSideController(1, g_battle.attackerSideKind);
    CreateSideController(0, g_battle.defenderSideKind);
    g_battle.phase = kPhaseNone;
    BattleResult = kBattleNoResult;
    // Without a screen, the hooks are deleted so nothing is fired to one.
    if (g_battle.noScreen)
        DeleteBattleHooks();
    g_battleEventQueue.clear();
}

}  // namespace

BattleParams::~BattleParams()
{
    FreeParticipants();
}

bool CreateSideController(uint8_t attacker, uint32_t kind)
{
    HeroRecord* hero = attacker ? g_battle.attackerHero : g_battle.defenderHero;
    // On failure, the slot keeps its old controller.
    if (!hero || !hero->owner)
        return false;
    CSideController* side;
    switch (kind) {
    case kSideKindHuman:
        side = new CHumanSideController();
        break;
    case kSideKindMute:
        side = new CMuteComputerSideController();
        break;
    default:
        side = new CComputerSideController();
        break;
    }
    CSideController*& slot = attacker ? g_battle.attackerSide : g_battle.defenderSide;
    // Replacing a controller frees the one it held.
    delete slot;
    slot = side;
    SideSetup setup;
    setup.ownHero = hero;
    setup.ownArmy = attacker ? g_battle.attackerArmy : g_battle.defenderArmy;
    setup.enemyHero = attacker ? g_battle.defenderHero : g_battle.attackerHero;
    setup.enemyArmy = attacker ? g_battle.defenderArmy : g_battle.attackerArmy;
    setup.scene = g_battle.scene;
    side->Init(&setup);
    return true;
}

void BeginBattle(BattleParams* params)
{
    SetUpBattle(params);
    // The window's layout shows every command, and the words may still hold
    // an earlier battle's buttons: from here on only the phases' button sets
    // show and enable any.
    ResetBattleStateWords();
    // Only the menu button is set, in both words.
    SetBattleStateBits(kButtonMenu);
    SetBattleStateBitsB(kButtonMenu);
    if (!g_battle.noScreen) {
        g_battleHooks.redraw.Fire();
        CreateBattleVisuals();
    }
}

void RunPlacementPhase()
{
    if (!IsBattleGoingOn())
        return;
    g_battle.phase = kPhasePlacement;
    g_battle.scene->Prepare();
    ClearBattleStateBits(kButtonSplit);
    for (int k = 0; k < 2; ++k) {
        // k = 0 is the side that moves first. For example, in a siege (true) != true is false, so
        // the defender places first.
        const bool attacker = (k == 0) != DefenderFirst();
        CSideController* side = SideOf(attacker);
        g_battle.activeSide = attacker ? 1 : 0;
        AnnounceSideTurn(side, 1);
        ResetSquadMovePoints(attacker ? g_battle.attackerArmy : g_battle.defenderArmy);
        if (side)
            side->PlaceSquads();
        // A stop during placement leaves the phase as kPhasePlacement.
        if (IsBattleStopped())
            return;
    }
    ClearBattleStateBits(kButtonJoin);
    ClearBattleStateBits(kButtonSplit);
    ClearBattleStateBits(kButtonStart);
    g_battle.phase = kPhaseNone;
}

void RunBattleTurns(int32_t roundLimit)
{
    ClearBattleStateBits(kButtonJoin);
    ClearBattleStateBits(kButtonSplit);
    ClearBattleStateBits(kButtonStart);
    // Rounds are counted from the first turn of the battle.
    g_battle.turnCounter = 0;
    RunBattleTurnLoop(roundLimit);
}

bool ResumeBattle(int32_t roundLimit)
{
    // Without a grid, scene or both armies, nothing can resume, and the battle ends as stopped.
    if (!g_battle.grid || !g_battle.scene || !g_battle.attackerArmy || !g_battle.defenderArmy) {
        BattleResult = kBattleStopped;
        return false;
    }
    ResetBattleStateWords();
    SetBattleStateBits(kButtonMenu);
    SetBattleStateBitsB(kButtonMenu);
    ClearBattleStateBits(kButtonJoin);
    ClearBattleStateBits(kButtonSplit);
    ClearBattleStateBits(kButtonStart);
    ApplyCellSize();
    if (!g_battle.noScreen) {
        g_battleHooks.redraw.Fire();
        CreateBattleVisuals();
    }
    g_battle.running = 1;
    // A battle saved during placement lets the saved active side finish. When that side was the
    // first to place, the other side still places its squads after it.
    if (g_battle.phase == kPhasePlacement) {
        g_battleHooks.textEvent.Fire(CStr("Prepare"));
        g_battle.scene->Prepare();
        const bool attacker = g_battle.activeSide != 0;
        CSideController* side = SideOf(attacker);
        AnnounceSideTurn(side, 0);
        if (side)
            side->ContinueTurn();
        if (IsBattleStopped())
            return true;
        if (attacker != DefenderFirst() && SideOf(!attacker)) {
            g_battle.activeSide = attacker ? 0 : 1;
            SideOf(!attacker)->PlaceSquads();
        }
    }
    g_battleHooks.textEvent.Fire(CStr());
    g_battle.scene->AfterLoad();
    // A battle saved in a side's turn finishes that turn and closes it with state 2. If that side
    // moves first, the other side then plays its turn before the normal loop starts.
    if (g_battle.phase == kPhaseAttacker || g_battle.phase == kPhaseDefender) {
        const bool attacker = g_battle.phase == kPhaseAttacker;
        g_battle.activeSide = attacker ? 1 : 0;
        CSideController* side = SideOf(attacker);
        AnnounceSideTurn(side, 0);
        if (side)
            side->ContinueTurn();
        NotifyArmyTurnState(attacker ? g_battle.attackerArmy : g_battle.defenderArmy, 2);
        if (!IsBattleGoingOn()) {
            FinishBattle();
            return true;
        }
        // The side that moves second in this kind of battle still has its turn.
        if (attacker != DefenderFirst())
            PlaySideTurn(!attacker);
    }
    // The loop counts rounds afresh, but turnCounter keeps the value from the loaded battle.
    RunBattleTurnLoop(roundLimit);
    return true;
}

void EndBattle()
{
    // The scene and controllers go before the squads' battle state, and the grid and path map go
    // last, followed by the engine hooks and the strategies.
    g_battle.running = 0;
    DeleteBattleHooks();
    delete g_battle.scene;
    g_battle.scene = nullptr;
    delete g_battle.attackerSide;
    g_battle.attackerSide = nullptr;
    delete g_battle.defenderSide;
    g_battle.defenderSide = nullptr;
    auto release = [](CSquad* s) {
        s->FreeBattleState();
        s->battleHandle = 0;
        SetLastEventCode(s, 0);
    };
    ForEachSquad(g_battle.attackerArmy, release);
    ForEachSquad(g_battle.defenderArmy, release);
    g_battle.attackerHero = g_battle.defenderHero = nullptr;
    g_battle.attackerArmy = g_battle.defenderArmy = nullptr;
    g_battle.highlight.clear();
    delete g_battle.grid;
    delete g_battle.pathMap;
    g_battle.grid = nullptr;
    g_battle.pathMap = nullptr;
    g_battle.castle = nullptr;
    SetBattleEventHook(nullptr);
    SetBattleHook(nullptr);
    SetTrebuchetReloadHook(nullptr);
    DeleteBattleAiStrategies();
}

bool IsBattleStopped()
{
    // Either the battle's own stop flag or the global quit flag stops it.
    return g_battle.stopFlag != 0 || QuitFlag != 0;
}

bool IsBattleGoingOn()
{
    if (IsBattleStopped())
        return false;
    // Both armies must exist and still have units.
    return g_battle.attackerArmy && g_battle.defenderArmy && g_battle.attackerArmy->HasUnits() &&
           g_battle.defenderArmy->HasUnits();
}

bool SerializeBattle(CByteStream* stream)
{
    // The turn counter goes first, and a negative counter fails the whole save.
    stream->I32(g_battle.turnCounter);
    // A battle cannot have played fewer than no rounds.
    if (stream->HasError() || g_battle.turnCounter < 0)
        return false;
    // Either side lacking a controller fails the save.
    if (!g_battle.attackerSide || !g_battle.attackerSide->Serialize(stream))
        return false;
    if (!g_battle.defenderSide || !g_battle.defenderSide->Serialize(stream))
        return false;
    if (!g_battle.scene->Serialize(stream))
        return false;
    stream->U32(g_battle.phase);
    return !stream->HasError();
}

CSideController* ActiveSide()
{
    // A non-zero activeSide means the attacker.
    return g_battle.activeSide ? g_battle.attackerSide : g_battle.defenderSide;
}

bool IsSiege()
{
    // With no scene, this is false.
    return g_battle.scene && g_battle.scene->Kind() == kSceneSiege;
}
