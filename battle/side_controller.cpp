/*
 * Carries out one side's squad actions on the shared board g_battle.grid: placing squads, moving
 * them, melee and ranged exchanges that apply damage, and the pictures and hook events for each
 * step. Every picture is skipped when g_battle.noScreen is set, while the damage and the board
 * changes still happen. In each exchange a blow is first shown, then BlowsLand is checked, and
 * only then is the damage applied, so a battle stopped during a picture loses no further units.
 * PostActor, MoveSquad and DamageSquadFromObject all reuse the member actorEvent, and PostTarget
 * uses targetEvent. Serialize writes and reads the same fields per squad, keeping grid occupancy
 * in step with each squad's cell.
 */
#include "battle/side_controller.h"

#include <cstdlib>

#include "battle/battle_flow.h"
#include "battle/battle_grid.h"
#include "battle/battle_hooks.h"
#include "battle/battle_rules.h"
#include "battle/battle_scene.h"
#include "battle/computer_side.h"
#include "battle/missile_flight.h"
#include "battle/squad_battle_state.h"
#include "core/byte_stream.h"
#include "game/army.h"
#include "game/battle_seam.h"
#include "game/player_record.h"
#include "game/squad_type.h"

namespace {

// A battle left by retreat, or stopped, is over where it stood: a blow whose
// picture was still being shown, or one a squad still to act would strike,
// would cost units that the person never saw fall and the results would
// count as lost.
bool BlowsLand()
{
    return !IsBattleStopped();
}

// The ranged formula can come out below zero when a spread exceeds the
// percentage; a hit never heals its target.
int32_t Hit(int32_t damage)
{
    return damage < 0 ? 0 : damage;
}

// Strikes per melee exchange are the low four bits of the type's meleeSecond, so 0 to 15; a squad
// without a type strikes none.
uint8_t Strikes(const CSquad* s)
{
    return s->type ? uint8_t((s->type->meleeSecond) & 0x0F) : 0;
}
// Shots per volley are the low four bits of rangedSecond, read the same way as Strikes.
uint8_t Shots(const CSquad* s)
{
    return s->type ? uint8_t((s->type->rangedSecond) & 0x0F) : 0;
}

// Takes a wiped-out squad off the board. Its move points drop to zero, and its cell is emptied
// only if the grid still records this squad there, so a cell another squad has since taken keeps
// its occupant.
void Vacate(CSquad* squad)
{
    SetMovePoints(squad, 0);
    if (g_battle.grid && squad->cell < g_battle.grid->cellCount &&
        g_battle.grid->Cell(uint8_t(squad->cell)).occupant == squad)
        g_battle.grid->Cell(uint8_t(squad->cell)).occupant = nullptr;
}

// Fired only with a screen. Flag 1 is sent when a squad goes on guard in EndSquadTurn, and 0 when
// a squad is killed.
void DefenceMarker(uint32_t battleId, uint32_t flag)
{
    if (!g_battle.noScreen)
        g_battleHooks.defenceMarker.Fire(battleId, flag);
}

// Without a grid both coordinates stay packed::kUndefined.
PackedPoint CellCentre(uint8_t cell)
{
    PackedPoint p{packed::kUndefined, packed::kUndefined};
    if (g_battle.grid)
        g_battle.grid->CellToPoint(cell, p);
    return p;
}

}  // namespace

// Chooses a facing variant of base from the geometry between the centres of two cells. The listed
// bases have only two variants: base when the target lies to the left, base+1 otherwise, including
// straight above or below. Other bases get an offset from 0 to 5. Example with 32x32 cells, where
// the threshold is 50: dx=40 and dy=20 give 20*100/40=50, which counts as steep, so a target right
// and below gives +5. With dx=40 and dy=10 the ratio is 25, which is flat, so a target to the
// right gives +3 and one to the left gives +0.
uint16_t DirectionalEventCode(uint16_t base, uint8_t from, uint8_t to)
{
    const PackedPoint p = CellCentre(from);
    const PackedPoint q = CellCentre(to);
    switch (base) {
    case 257:
    case 515:
    case 1297:
    case 1555:
    case 2337:
    case 2594:
        return q.X() < p.X() ? base : uint16_t(base + 1);
    default:
        break;
    }
    const int16_t cw = g_battle.grid ? g_battle.grid->cellWidth : 32;
    const int16_t ch = g_battle.grid ? g_battle.grid->cellHeight : 32;
    // The threshold scales with the cell's aspect ratio, and a zero width falls back to 50 rather
    // than dividing by zero.
    const int32_t threshold = cw != 0 ? ch * 50 / cw : 50;
    const int32_t dx = std::abs(q.X() - p.X());
    const int32_t dy = std::abs(q.Y() - p.Y());
    // dx==0 counts as steep so that the ratio never divides by zero.
    const bool steep = dx == 0 || dy * 100 / dx >= threshold;
    uint16_t d;
    if (steep) {
        if (q.X() <= p.X())
            d = q.Y() > p.Y() ? 2 : 1;
        else
            d = q.Y() > p.Y() ? 5 : 4;
    } else {
        d = q.X() > p.X() ? 3 : 0;
    }
    return uint16_t(base + d);
}

// Without a screen it does nothing at all. With one it records the code on the object even when
// battleId is 0, but fires the event only for a real id. hold sets last to 2.
void PostSquadPose(CGameObject* object, uint32_t battleId, uint32_t kind, uint16_t code, bool hold)
{
    if (g_battle.noScreen)
        return;
    SetLastEventCode(object, code);
    if (battleId == 0)
        return;
    BattleEvent event;
    event.source = nullptr;
    event.battleHandle = battleId;
    event.sourceKind = kind;
    event.code = code;
    event.flag = 0;
    event.last = hold ? 2 : 0;
    g_battleHooks.battleEvent.Fire(&event);
}

void NotifySquadStrength(const CSquad* squad)
{
    if (!g_battle.noScreen)
        g_battleHooks.strength.Fire(squad->battleHandle, squad->count);
}

// Returns nullptr for a cell outside the grid, for an empty cell, and for an occupant that is not
// a squad, such as a siege object.
CSquad* SquadAtCell(uint8_t cell)
{
    if (!g_battle.grid || cell >= g_battle.grid->cellCount)
        return nullptr;
    CArmyItem* occupant = g_battle.grid->Cell(cell).occupant;
    if (occupant && occupant->Kind() == kKindSquad)
        return static_cast<CSquad*>(occupant);
    return nullptr;
}

// Copies the whole setup, then caches both heroes, which the damage formulas take on every blow.
void CSideController::CopySetup(const SideSetup* source)
{
    setup = *source;
    ownHero = setup.ownHero;
    enemyHero = setup.enemyHero;
}

CSideController* CSideController::OtherSide() const
{
    // Any controller that is not the attacker side gets the attacker side back.
    return g_battle.attackerSide == this ? g_battle.defenderSide : g_battle.attackerSide;
}

bool CSideController::IsAttackerSide() const
{
    return setup.ownArmy && setup.ownArmy->flagA != 0;
}

// The event carries no coordinates, so it is a pose on the spot rather than a step. play goes to
// DispatchBattleEvent as 1 or 0.
void CSideController::PostActor(CSquad* squad, uint16_t code, bool play)
{
    actorEvent.source = squad;
    actorEvent.battleHandle = squad->battleHandle;
    actorEvent.sourceKind = squad->Kind();
    actorEvent.code = code;
    actorEvent.coords[0] = packed::kUndefined;
    actorEvent.coords[1] = packed::kUndefined;
    actorEvent.flag = 1;
    DispatchBattleEvent(&actorEvent, play ? 1 : 0);
}

// Uses its own targetEvent, so a target event posted right after an actor event, as
// ShowMeleeAttack does before waiting, leaves the actor's fields intact.
void CSideController::PostTarget(CSquad* squad, uint16_t code, bool play)
{
    targetEvent.source = squad;
    targetEvent.battleHandle = squad->battleHandle;
    targetEvent.sourceKind = squad->Kind();
    targetEvent.code = code;
    targetEvent.coords[0] = packed::kUndefined;
    targetEvent.coords[1] = packed::kUndefined;
    targetEvent.flag = 1;
    DispatchBattleEvent(&targetEvent, play ? 1 : 0);
}

// Places each living squad that has battle state, in army order. step is two rows, so squads go
// down every other row of column 2 (attacker) or columns-2 (defender). When the next cell falls
// past the grid, placement wraps to row 2 of the same column and fills the rows in between. With,
// say, 11 rows that gives rows 1,3,5,7,9 and then 2,4,6,8 for nine squads. A squad that finds no
// free row in the overflow column is left unplaced, and its cell is not changed.
void CSideController::LineUpSquads()
{
    CBattleGrid* grid = g_battle.grid;
    CArmy* army = setup.ownArmy;
    if (!grid || !army)
        return;
    const uint8_t attacker = army->flagA;
    const int step = 2 * grid->columns;
    int cell = attacker ? grid->columns + 2 : step - 2;
    int placed = 0;
    for (int i = 0; i < army->Count(); ++i) {
        CSquad* s = army->Item(i);
        if (s->count <= 0 || !s->battleState)
            continue;
        // Nine squads fill the starting column (rows 1-9); a tenth would land
        // on the border and an eleventh on a taken cell, so further squads
        // wait in the next column in (3 or 8), top to bottom.
        if (placed >= 9) {
            const int column = attacker ? 3 : grid->columns - 3;
            int row = 1;
            while (row < grid->rows - 1 && grid->Cell(uint8_t(column + row * grid->columns)).occupant)
                ++row;
            if (row >= grid->rows - 1)
                continue;
            cell = column + row * grid->columns;
        }
        s->cell = uint32_t(cell);
        // The side byte set here later picks each squad's rest, hurt and death poses.
        SetSideByte(s, attacker);
        grid->Cell(uint8_t(cell)).occupant = s;
        ++placed;
        // From the ninth squad on, the overflow column search picks the cell, so cell stops
        // advancing.
        if (placed < 9) {
            cell += step;
            if (cell >= grid->cellCount)
                cell = attacker ? step + 2 : step + grid->columns - 2;
        }
    }
}

// Needs a grid. The old cell is cleared only if it still records this squad. Whatever was recorded
// on the new cell is replaced.
void CSideController::PlaceSquadAt(CSquad* squad, uint8_t cell)
{
    CBattleGrid* grid = g_battle.grid;
    if (squad->cell < grid->cellCount && grid->Cell(uint8_t(squad->cell)).occupant == squad)
        grid->Cell(uint8_t(squad->cell)).occupant = nullptr;
    grid->Cell(cell).occupant = squad;
    squad->cell = cell;
}

// Path entries equal to the squad's current cell are skipped. Each step is animated before the
// board is updated, because MoveSquad reads squad->cell as the starting point of the step.
void CSideController::MoveAlongPath(CSquad* squad, const uint8_t* path, uint8_t length)
{
    SetMovePoints(squad, 0);
    for (uint8_t i = 0; i < length; ++i) {
        if (path[i] == squad->cell)
            continue;
        MoveSquad(squad, path[i], 1);
        PlaceSquadAt(squad, path[i]);
    }
    SetSquadPose(squad, uint16_t(kCodeRest + SideByte(squad)));
}

// The attacker strikes Strikes(attacker) times. After each strike that leaves the target alive,
// the target hits back while it has counters left. Example: 3 strikes against 1 counter gives
// attacker, target, attacker, attacker. Damage is worked out before the picture so that the killed
// flag matches what then happens. A stop during a picture ends the exchange with nothing more
// applied. The attacker's move points are spent even when it had no strikes.
void CSideController::MeleeExchange(CSquad* attacker, CSquad* target)
{
    const uint8_t strikes = Strikes(attacker);
    const uint8_t counters = Strikes(target);
    uint8_t c = 0;
    for (uint8_t i = 0; i < strikes; ++i) {
        int32_t d = Hit(MeleeAttackDamage(ownHero, enemyHero, attacker, target));
        bool killed = target->TotalHitPoints() <= d;
        ShowMeleeAttack(attacker, target, killed);
        if (!BlowsLand())
            break;
        target->TakeDamage(d);
        NotifySquadStrength(target);
        if (target->count == 0) {
            Vacate(target);
            break;
        }
        if (c < counters) {
            // The counter-blow swaps the heroes along with the squads.
            d = Hit(MeleeAttackDamage(enemyHero, ownHero, target, attacker));
            killed = attacker->TotalHitPoints() <= d;
            ShowMeleeAttack(target, attacker, killed);
            if (!BlowsLand())
                break;
            attacker->TakeDamage(d);
            NotifySquadStrength(attacker);
            ++c;
            if (attacker->count == 0) {
                Vacate(attacker);
                break;
            }
        }
    }
    SetMovePoints(attacker, 0);
}

// Shots end early once the target has no units. The target cannot shoot back. The hurt and killed
// flags compare each shot's damage with the target's total hit points before the shot lands.
void CSideController::RangedVolley(CSquad* shooter, CSquad* target)
{
    const uint8_t shots = Shots(shooter);
    for (uint8_t i = 0; i < shots && target->count > 0; ++i) {
        const int32_t d = Hit(RangedAttackDamage(ownHero, enemyHero, shooter, target));
        const int32_t t = target->TotalHitPoints();
        ShowRangedAttack(shooter, target, d != t, d >= t);
        if (!BlowsLand())
            break;
        target->TakeDamage(d);
        NotifySquadStrength(target);
    }
    if (target->count == 0)
        Vacate(target);
    SetMovePoints(shooter, 0);
}

// Runs the same order of strikes and counters as MeleeExchange, with no pictures and no stop
// check, and reports the counts left on both sides. Afterwards only count and hitPoints are put
// back, with a negative saved count restored as 0.
void CSideController::SimulateMelee(CSquad* attacker, CSquad* target, int32_t& attackerCount,
                                    int32_t& targetCount)
{
    const int32_t aCount = attacker->count, aFront = attacker->hitPoints;
    const int32_t tCount = target->count, tFront = target->hitPoints;
    const uint8_t strikes = Strikes(attacker);
    const uint8_t counters = Strikes(target);
    uint8_t c = 0;
    for (uint8_t i = 0; i < strikes; ++i) {
        target->TakeDamage(Hit(MeleeAttackDamage(ownHero, enemyHero, attacker, target)));
        if (target->count == 0)
            break;
        if (c < counters) {
            attacker->TakeDamage(Hit(MeleeAttackDamage(enemyHero, ownHero, target, attacker)));
            ++c;
            if (attacker->count == 0)
                break;
        }
    }
    attackerCount = attacker->count;
    targetCount = target->count;
    attacker->count = aCount < 0 ? 0 : aCount;
    attacker->hitPoints = aFront;
    target->count = tCount < 0 ? 0 : tCount;
    target->hitPoints = tFront;
}

// A squad that still has move points goes on guard: it gets the defending stance, spends its
// points and shows the marker. A squad that has already acted loses any defence bonus.
void CSideController::EndSquadTurn(CSquad* squad)
{
    if (MovePoints(squad) != 0) {
        SetDefencePercent(squad, kStanceDefending);
        SetMovePoints(squad, 0);
        DefenceMarker(squad->battleHandle, 1);
    } else {
        SetDefencePercent(squad, 0);
    }
}

// Walks the army from last to first, like the order round, and ends only living squads with battle
// state and at least one move point. Needs setup.ownArmy.
void CSideController::EndAllSquadTurns()
{
    CArmy* army = setup.ownArmy;
    for (int i = army->Count() - 1; i >= 0; --i) {
        CSquad* s = army->Item(i);
        if (s->count > 0 && s->battleState && MovePoints(s) >= 1)
            EndSquadTurn(s);
    }
}

// Checks all six neighbours. This relies on a living squad never standing on the border, whose
// neighbours would lie outside the grid; Serialize rejects exactly that case on load.
bool CSideController::HasEnemyNeighbour(const CSquad* squad) const
{
    CBattleGrid* grid = g_battle.grid;
    for (uint8_t d = 0; d < 6; ++d) {
        CArmyItem* o = grid->Cell(grid->Neighbour(uint8_t(squad->cell), d)).occupant;
        if (o && o->Kind() == kKindSquad && setup.enemyArmy->Contains(static_cast<CSquad*>(o)))
            return true;
    }
    return false;
}

bool CSideController::CanShoot(const CSquad* squad) const
{
    // A shooter with an enemy next to it cannot shoot, so ShowOrder falls back to the melee order
    // for it.
    return squad->type && (squad->type->rangedAttack & 0x0F) != 0 && !HasEnemyNeighbour(squad);
}

// Squads and catapults may target squads only. A trebuchet may target walls, fort walls, bridges
// and catapults. Any other actor, or a null on either side, targets nothing.
bool CSideController::CanTarget(const CGameObject* actor, const CGameObject* target)
{
    if (!actor || !target)
        return false;
    const uint32_t t = target->Kind();
    switch (actor->Kind()) {
    case kKindSquad:
    case kKindCatapult:
        return t == kKindSquad;
    case kKindTrebuchet:
        return t == kKindWall || t == kKindFortWall || t == kKindBridge || t == kKindCatapult;
    default:
        return false;
    }
}

// No damage lands once the battle is stopped. Without a screen only the damage is applied, with no
// strength update. With a screen the hurt or death pose is chosen by comparing total hit points
// with the damage before it is applied.
void CSideController::DamageSquadFromObject(CSquad* squad, uint32_t shotValue)
{
    if (!BlowsLand())
        return;
    const int32_t d = SiegeObjectDamage(squad, int32_t(shotValue));
    if (g_battle.noScreen) {
        squad->TakeDamage(d);
        return;
    }
    uint16_t code;
    if (squad->TotalHitPoints() > d) {
        code = uint16_t(kCodeHurt + 3 * SideByte(squad));
    } else {
        DefenceMarker(squad->battleHandle, 0);
        code = uint16_t(kCodeDeath + SideByte(squad));
    }
    actorEvent.coords[0] = packed::kUndefined;
    QueueBattleEvent(squad->battleHandle);
    PostActor(squad, code, false);
    squad->TakeDamage(d);
    NotifySquadStrength(squad);
}

// Returns at once without a screen, leaving the board untouched. With a screen a living squad
// returns to rest, and a dead one loses its marker and its cell.
void CSideController::SettleSquadAfterHit(CSquad* squad)
{
    if (g_battle.noScreen)
        return;
    if (squad->count > 0) {
        SetSquadPose(squad, uint16_t(kCodeRest + SideByte(squad)));
    } else {
        DefenceMarker(squad->battleHandle, 0);
        Vacate(squad);
    }
    NotifySquadStrength(squad);
}

// Animation only: the board is not changed here. Because the start point comes from squad->cell,
// this must be called before PlaceSquadAt.
void CSideController::MoveSquad(CSquad* squad, uint8_t cell, uint16_t flag)
{
    if (g_battle.noScreen)
        return;
    const PackedPoint from = CellCentre(uint8_t(squad->cell));
    const PackedPoint to = CellCentre(cell);
    actorEvent.source = squad;
    actorEvent.battleHandle = squad->battleHandle;
    actorEvent.sourceKind = squad->Kind();
    actorEvent.code = DirectionalEventCode(kCodeStep, uint8_t(squad->cell), cell);
    actorEvent.coords[0] = from.X();
    actorEvent.coords[1] = from.Y();
    actorEvent.coords[2] = to.X();
    actorEvent.coords[3] = to.Y();
    actorEvent.flag = flag;
    DispatchBattleEvent(&actorEvent, 1);
}

// A killed squad's death pose is posted without waiting for it to play. A hurt squad plays its
// hurt pose and then returns to rest.
void CSideController::ShowSquadLoss(CSquad* squad, bool killed)
{
    if (g_battle.noScreen)
        return;
    if (killed) {
        DefenceMarker(squad->battleHandle, 0);
        PostActor(squad, uint16_t(kCodeDeath + SideByte(squad)), false);
    } else {
        PostActor(squad, uint16_t(kCodeHurt + 3 * SideByte(squad)), true);
        SetSquadPose(squad, uint16_t(kCodeRest + SideByte(squad)));
    }
}

// Strike and reaction are queued together and waited for, then the follow-through is queued with
// the hurt or death pose and waited for again. The attacker faces the target and the target faces
// the attacker. The target is set back to rest only if it survived.
void CSideController::ShowMeleeAttack(CSquad* attacker, CSquad* target, bool killed)
{
    if (g_battle.noScreen)
        return;
    const uint8_t a = uint8_t(attacker->cell), t = uint8_t(target->cell);
    PostActor(attacker, DirectionalEventCode(kCodeStrike, a, t), false);
    QueueBattleEvent(attacker->battleHandle);
    PostTarget(target, DirectionalEventCode(kCodeReact, t, a), false);
    QueueBattleEvent(target->battleHandle);
    WaitForBattleEvents();
    PostActor(attacker, DirectionalEventCode(kCodeFollowThrough, a, t), false);
    QueueBattleEvent(attacker->battleHandle);
    if (killed) {
        DefenceMarker(target->battleHandle, 0);
        PostTarget(target, DirectionalEventCode(kCodeDeath, t, a), false);
        QueueBattleEvent(target->battleHandle);
        WaitForBattleEvents();
    } else {
        PostTarget(target, DirectionalEventCode(kCodeHurt, t, a), false);
        QueueBattleEvent(target->battleHandle);
        WaitForBattleEvents();
        SetSquadPose(target, uint16_t(kCodeRest + SideByte(target)));
    }
    SetSquadPose(attacker, uint16_t(kCodeRest + SideByte(attacker)));
}

void CSideController::ShowRangedAttack(CSquad* shooter, CSquad* target, bool hurt, bool killed)
{
    if (g_battle.noScreen)
        return;
    const uint8_t s = uint8_t(shooter->cell), t = uint8_t(target->cell);
    // Aim plays out before the shot. A shooter without battle state shows no missile, and the
    // reaction and the hurt or death pose each play in turn.
    PostActor(shooter, DirectionalEventCode(kCodeAim, s, t), true);
    PostActor(shooter, DirectionalEventCode(kCodeLoose, s, t), false);
    LaunchMissile(shooter->battleState ? SquadMissile(shooter) : nullptr, s, t,
                  int16_t(SecondVisualWord(target) / 2));
    PostTarget(target, uint16_t(kCodeReact + 3 * SideByte(target)), true);
    if (killed) {
        DefenceMarker(target->battleHandle, 0);
        PostTarget(target, uint16_t(kCodeDeath + SideByte(target)), true);
    } else {
        if (hurt)
            PostTarget(target, DirectionalEventCode(kCodeHurt, t, s), true);
        SetSquadPose(target, uint16_t(kCodeRest + SideByte(target)));
    }
    SetSquadPose(shooter, uint16_t(kCodeRest + SideByte(shooter)));
}

void CSideController::SetSquadPose(CSquad* squad, uint16_t code)
{
    PostSquadPose(squad, squad->battleHandle, squad->Kind(), code, false);
}

// Picks the pose variant that faces from the squad's own cell toward cell.
void CSideController::TurnSquadToward(CSquad* squad, uint16_t base, uint8_t cell)
{
    SetSquadPose(squad, DirectionalEventCode(base, uint8_t(squad->cell), cell));
}

void CSideController::LaunchMissile(CMissile* missile, uint8_t from, uint8_t to, int16_t aim)
{
    if (!missile || g_battle.noScreen)
        return;
    const PackedPoint a = CellCentre(from);
    const PackedPoint b = CellCentre(to);
    ::LaunchMissile(missile, a, b, ShotArcHeight(a, b), aim);
}

// Writes or reads, per squad of the own army: cell, front hit points, the battle-state fields, a
// marker, and the target's index in the enemy army. Needs both armies. Battle state is created if
// missing, in both directions. A load that fails validation returns false at once, leaving the
// squads before it already restored.
bool CSideController::Serialize(CByteStream* stream)
{
    CBattleGrid* grid = g_battle.grid;
    CArmy* army = setup.ownArmy;
    CArmy* enemy = setup.enemyArmy;
    const bool storing = stream->IsStoring();
    for (int i = 0; i < army->Count(); ++i) {
        CSquad* s = army->Item(i);
        if (!s->battleState)
            s->CreateBattleState();
        BattleState& b = *s->battleState;
        uint8_t cell = uint8_t(s->cell);
        // On load the squad's old cell is cleared first, so the grid does not keep pointing at it
        // from where it stood before.
        if (!storing && grid && cell < grid->cellCount && grid->Cell(cell).occupant == s)
            grid->Cell(cell).occupant = nullptr;
        stream->U8(cell);
        // A cell from a damaged stream must not index past the grid, and no
        // living squad ever stands on the border, whose neighbours would lie
        // outside it.
        if (!storing) {
            if (!grid || cell >= grid->cellCount || (s->count > 0 && grid->IsBorder(cell)))
                return false;
            s->cell = cell;
            if (s->count > 0)
                grid->Cell(cell).occupant = s;
        }
        stream->I32(s->hitPoints);
        // The front unit never has more hit points than a unit of its type.
        if (!storing && s->count > 0 && (s->hitPoints < 0 || (s->type && s->hitPoints > s->type->hp)))
            return false;
        stream->U8(b.byteB);
        stream->U16(b.half);
        stream->U8(b.byteD);
        stream->U8(b.byteC);
        stream->U32(b.wordA);
        stream->U8(b.byteA);
        // Stored as 0xF0F0 only for a squad with no units that still has a battle handle. On load
        // the value read from the stream replaces it.
        uint32_t marker = (s->count == 0 && s->battleHandle != 0) ? 0xF0F0u : 0u;
        stream->U32(marker);
        // 0xFFFFFF stands for no target. The search runs from the end of the enemy army.
        uint32_t index = 0xFFFFFFu;
        if (storing) {
            const CSquad* target = TargetSquad(s);
            for (int k = enemy->Count() - 1; k >= 0 && target; --k) {
                if (enemy->Item(k) == target) {
                    index = uint32_t(k);
                    break;
                }
            }
        }
        stream->U32(index);
        // Stream errors are checked once per squad, after every field, so a short stream fails
        // before any target is set.
        if (stream->HasError())
            return false;
        if (!storing) {
            if (marker == 0xF0F0u && !g_battle.noScreen)
                CreateSquadVisual(s, army->flagA);
            // Only the low 16 bits of a loaded index are used, and anything outside the enemy army
            // gives no target.
            const int16_t k = int16_t(index);
            if (index != 0xFFFFFFu && k >= 0 && k < enemy->Count())
                SetTargetSquad(s, enemy->Item(k));
            else
                SetTargetSquad(s, nullptr);
        }
    }
    return true;
}
