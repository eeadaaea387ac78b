/*
 * Keeps the engine's side of the battle screen seam: the hook slots, the three button state words
 * and the queue of battle ids whose animations are still playing. Each change to a state word is
 * followed by a call to the stateWords hook with the bits touched. Event dispatch first stores the
 * event code in the object's spare word, then fires the screen hook and, when asked to play, waits
 * on the queue until the bound wait step empties it or the battle stops. The visual creators ask
 * the screen for a visual for each squad, scene object and missile, keep the returned battle id
 * and second word on the object, and post its starting pose.
 */
#include "battle/battle_hooks.h"

#include <algorithm>

#include "battle/battle_flow.h"
#include "battle/battle_grid.h"
#include "battle/battle_scene.h"
#include "battle/side_controller.h"
#include "battle/siege_scene.h"
#include "battle/squad_battle_state.h"
#include "core/core_main.h"
#include "game/army.h"
#include "game/engine_glue.h"
#include "game/squad_type.h"

BattleScreenHooks g_battleHooks;
BattleStateWords g_battleStateWords;
std::vector<uint32_t> g_battleEventQueue;
uint8_t g_waitingForEvents = 0;

// After this each deleted slot's Fire returns at once without calling anything, so the engine can
// go on firing hooks with no screen attached.
void DeleteBattleHooks()
{
    BattleScreenHooks& h = g_battleHooks;
    h.sideTurn.Delete();
    h.redraw.Delete();
    h.waitStep.Delete();
    h.selection.Delete();
    h.textEvent.Delete();
    h.battleEvent.Delete();
    h.stateWords.Delete();
    h.squadTurn.Delete();
    h.highlight.Delete();
    h.strength.Delete();
    h.visualCreation.Delete();
    h.visualRemoval.Delete();
    h.defenceMarker.Delete();
    h.position.Delete();
    h.markList.Delete();
    h.orderInfo.Delete();
    h.info.Delete();
    h.hideMarks.Delete();
    h.splitAmount.Delete();
    h.objectFinished.Delete();
}

namespace {
// The listener gets all three words but only the touched bits, so it cannot tell from changed
// alone whether a, b or c moved.
void TellStateListener(uint32_t changed)
{
    g_battleHooks.stateWords.Fire(&g_battleStateWords, changed);
}
}  // namespace

void ResetBattleStateWords()
{
    g_battleStateWords = BattleStateWords{};
    TellStateListener(0);
}

void SetBattleStateBits(uint32_t bits)
{
    // The listener is fired even when nothing changed: setting kButtonTurn twice fires twice, each
    // time with changed 16.
    g_battleStateWords.a |= bits;
    TellStateListener(bits);
}

void ClearBattleStateBits(uint32_t bits)
{
    g_battleStateWords.a &= ~bits;
    TellStateListener(bits);
}

void SetBattleStateBitsB(uint32_t bits)
{
    g_battleStateWords.b |= bits;
    TellStateListener(bits);
}

void ClearBattleStateBitsB(uint32_t bits)
{
    g_battleStateWords.b &= ~bits;
    TellStateListener(bits);
}

// One call both sets and clears in word c, unlike a and b, which have separate set and clear
// functions.
void SetBattleStateBitsC(uint32_t bits, bool on)
{
    if (on)
        g_battleStateWords.c |= bits;
    else
        g_battleStateWords.c &= ~bits;
    TellStateListener(bits);
}

uint16_t LastEventCode(const CGameObject* object)
{
    // The low half of further holds the code and the high half holds the second visual word; for
    // further 0x00030012 this returns 0x12.
    return uint16_t(object->further & 0xFFFF);
}

void SetLastEventCode(CGameObject* object, uint16_t code)
{
    object->further = (object->further & 0xFFFF0000u) | code;
}

int16_t SecondVisualWord(const CGameObject* object)
{
    return int16_t(object->further >> 16);
}

void SetSecondVisualWord(CGameObject* object, int16_t value)
{
    // Only the high half is replaced; a value of -1 is stored as 0xFFFF and read back as -1
    // through the int16_t cast.
    object->further = (object->further & 0xFFFFu) | (uint32_t(uint16_t(value)) << 16);
}

void DispatchEngineBattleEvent(const BattleEvent& event, uint8_t play)
{
    if (g_battle.noScreen)
        return;
    // The code is recorded before the handle check, so an object without a visual still remembers
    // its last event; CreateArmyVisuals relies on that for squads that have died.
    if (event.source)
        SetLastEventCode(event.source, event.code);
    if (event.battleHandle == 0)
        return;
    g_battleHooks.battleEvent.Fire(&event);
    if (play) {
        // Clearing first drops any earlier queued ids, so only this event's animation is waited
        // for.
        g_battleEventQueue.clear();
        g_battleEventQueue.push_back(event.battleHandle);
        WaitForBattleEvents();
    }
}

void RemoveQueuedBattleEvent(uint32_t battleId)
{
    // Searches from the back, so with duplicate ids the latest entry goes; only one entry is
    // removed per call.
    for (size_t i = g_battleEventQueue.size(); i > 0; --i) {
        if (g_battleEventQueue[i - 1] == battleId) {
            g_battleEventQueue.erase(g_battleEventQueue.begin() + ptrdiff_t(i - 1));
            return;
        }
    }
}

void QueueBattleEvent(uint32_t battleId)
{
    // An object without a visual has no animation that could ever finish:
    // waiting for it would hold the battle for good.
    if (!g_battle.noScreen && battleId != 0)
        g_battleEventQueue.push_back(battleId);
}

void WaitForBattleEvents()
{
    if (g_battle.noScreen)
        return;
    // Raised only for the length of the loop below.
    g_waitingForEvents = 1;
    // The stop check is made on each pass, so a stopped battle leaves the loop with entries still
    // queued.
    while (!IsBattleStopped() && !g_battleEventQueue.empty()) {
        // A screen that plays animations binds the wait step; without one
        // nobody would ever empty the queue, so nothing is left to wait for.
        if (!g_battleHooks.waitStep.IsBound()) {
            g_battleEventQueue.clear();
            break;
        }
        g_battleHooks.waitStep.Fire();
    }
    g_waitingForEvents = 0;
}

// A single frame step, fired whether or not anything is queued and even without a screen.
void BattleWaitStep()
{
    g_battleHooks.waitStep.Fire();
}

namespace {

// A screen that cannot make a visual answers 0; the object then simply
// plays no animations, which is worth a line in the log.
void RequestVisual(VisualRequest& request)
{
    g_battleHooks.visualCreation.Fire(&request);
    // An unbound slot leaves battleId at 0 silently; only a bound screen that answers 0 is logged.
    if (request.battleId == 0 && g_battleHooks.visualCreation.IsBound())
        EngineLog("BATTLE", CStr("No visual for ") + request.path);
}

}  // namespace

void NotifyVisualRemoved(uint32_t battleId)
{
    if (!g_battle.noScreen)
        g_battleHooks.visualRemoval.Fire(battleId);
}

void NotifyArmyTurnState(CArmy* army, uint16_t value)
{
    if (g_battle.noScreen || !army)
        return;
    // Walks back to front and skips squads that got no visual.
    for (int i = army->Count() - 1; i >= 0; --i) {
        const CSquad* s = army->Item(i);
        if (s->battleHandle != 0)
            g_battleHooks.squadTurn.Fire(s->battleHandle, value);
    }
}

void CreateSquadVisual(CSquad* squad, uint8_t side)
{
    VisualRequest request;
    request.object = squad;
    request.kind = squad->Kind();
    request.path = CStr("/Objects/Units/") + (squad->type ? squad->type->typeId : CStr());
    // Without a grid the point stays undefined.
    if (g_battle.grid)
        g_battle.grid->CellToPoint(uint8_t(squad->cell), request.point);
    request.side = side;
    request.own = 1;
    RequestVisual(request);
    squad->battleHandle = request.battleId;
    SetSecondVisualWord(squad, int16_t(request.second));
    NotifySquadStrength(squad);
    // A living squad rests and an empty one lies dead, offset by side: an attacker (side 1) with
    // soldiers gets kCodeRest + 1.
    const uint16_t pose = squad->count > 0 ? uint16_t(kCodeRest + side) : uint16_t(kCodeDeath + side);
    PostSquadPose(squad, squad->battleHandle, squad->Kind(), pose, squad->count == 0);
    // A missile visual is made only when the low four bits of rangedAttack are set and the squad
    // has battle state; it shares the unit's path, with own 0.
    if (squad->type && (squad->type->rangedAttack & 0x0F) != 0 && squad->battleState) {
        squad->battleState->missile = std::make_unique<CMissile>(request.path);
        CMissile* missile = squad->battleState->missile.get();
        VisualRequest m;
        m.object = missile;
        m.kind = kKindMissile;
        m.path = request.path;
        m.side = side;
        m.own = 0;
        RequestVisual(m);
        missile->battleHandle = m.battleId;
        SetSecondVisualWord(missile, int16_t(m.second));
    }
    NotifySquadStrength(squad);
}

void CreateArmyVisuals(CArmy* army, uint8_t side)
{
    if (!army)
        return;
    for (int i = 0; i < army->Count(); ++i) {
        CSquad* s = army->Item(i);
        // A squad with no soldiers gets a visual only when its last recorded event is its own
        // side's death code.
        if (s->count > 0 || LastEventCode(s) == kCodeDeath + side)
            CreateSquadVisual(s, side);
    }
}

void CreateSceneObjectVisual(CGameObject* object, uint8_t side)
{
    // The object must really be a CArmyItem, since its cell is read through this cast.
    auto* item = static_cast<CArmyItem*>(object);
    VisualRequest request;
    request.object = object;
    request.kind = object->Kind();
    request.path = CStr("/Objects/Battle/") + object->name;
    if (g_battle.grid)
        g_battle.grid->CellToPoint(uint8_t(item->cell), request.point);
    request.side = side;
    request.own = 1;
    RequestVisual(request);
    object->battleHandle = request.battleId;
    SetSecondVisualWord(object, int16_t(request.second));
    const uint16_t code = LastEventCode(object);
    // Replays the last recorded code, or rest when none has been recorded (0).
    PostSquadPose(object, object->battleHandle, object->Kind(), code ? code : uint16_t(kCodeRest), false);
    CMissile* missile = nullptr;
    if (object->Kind() == kKindCatapult)
        missile = static_cast<CSiegeCatapult*>(object)->missile.get();
    else if (object->Kind() == kKindTrebuchet)
        missile = static_cast<CSiegeTrebuchet*>(object)->missile.get();
    if (missile) {
        VisualRequest m;
        m.object = missile;
        m.kind = kKindMissile;
        m.path = request.path;
        m.side = 0;
        m.own = 0;
        RequestVisual(m);
        missile->battleHandle = m.battleId;
        SetSecondVisualWord(missile, int16_t(m.second));
    }
}

void CreateBattleVisuals()
{
    // Attacker squads are side 1 and defender squads side 0; scene objects always take side 0.
    CreateArmyVisuals(g_battle.attackerArmy, 1);
    CreateArmyVisuals(g_battle.defenderArmy, 0);
    if (!g_battle.scene)
        return;
    for (int16_t i = 0; i < g_battle.scene->ObjectCount(); ++i)
        if (CArmyItem* object = g_battle.scene->ObjectAt(i))
            CreateSceneObjectVisual(object, 0);
}
