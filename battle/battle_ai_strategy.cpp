/*
 * Battle AI built as a list of strategies, with the siege strategy at index 0 and the general one
 * at index 1. AiPlaceSquads hands placement to the first strategy that applies, AiPlayTurn lets
 * every applying strategy play, and AiPlaySquad stops at the first one that leaves the squad a
 * plan. The general strategy places melee squads off the corner cells, puts ranged squads at a
 * column end and may move melee squads forward, and each squad acts with argument 1 and then with
 * 0 if no plan came. The siege strategy runs the general placement and then spreads an attacker's
 * crowded melee squads.
 */
#include "battle/battle_ai_strategy.h"

#include "battle/battle_ai_access.h"
#include "battle/order_round.h"
#include "battle/path_map.h"
#include "battle/side_controller.h"
#include "battle/target_scoring.h"
#include "core/random.h"

// The order matters: AiPlaceSquads takes the first strategy that applies, so the siege one comes
// before the general one, which always applies.
CDynArray<CBattleAiStrategy*> BattleAiStrategies;

void BuildBattleAiStrategies()
{
    // Rebuilding frees the old strategies first, and if the resize fails the list stays empty.
    DestroyBattleAiStrategies();
    if (!BattleAiStrategies.SetSize(2))
        return;
    BattleAiStrategies[0] = new CSiegeAiStrategy;
    BattleAiStrategies[1] = new CGeneralAiStrategy;
}

void DestroyBattleAiStrategies()
{
    for (int i = BattleAiStrategies.Count() - 1; i >= 0; --i) {
        delete BattleAiStrategies[i];
        BattleAiStrategies[i] = nullptr;
    }
    BattleAiStrategies.SetSize(0);
}

void AiPlaceSquads(CSideController* side)
{
    // Only the first applying strategy places squads.
    for (CBattleAiStrategy* strategy : BattleAiStrategies)
        if (strategy && strategy->AppliesTo(side)) {
            strategy->PlaceSquads(side);
            return;
        }
}

bool AiPlayTurn(CSideController* side)
{
    // Every applying strategy plays, so the general one always does, and the result is always
    // true.
    for (int i = 0; i < BattleAiStrategies.Count(); ++i) {
        CBattleAiStrategy* strategy = BattleAiStrategies[i];
        if (strategy && strategy->AppliesTo(side))
            strategy->PlayTurn(side);
    }
    return true;
}

bool AiPlaySquad(CSideController* side, CSquad* squad)
{
    // The plan is cleared first so that the check after each strategy sees only a plan made in
    // this call.
    SetPlanWord(squad, kPlanNone);
    for (int i = 0; i < BattleAiStrategies.Count(); ++i) {
        CBattleAiStrategy* strategy = BattleAiStrategies[i];
        if (strategy && strategy->AppliesTo(side))
            strategy->PlaySquad(side, squad);
        if (PlanWord(squad) != kPlanNone)
            return true;
    }
    return false;
}

void MovePlacedSquad(CSideController* side, CSquad* squad, uint8_t cell)
{
    // The position hook fires at the cell the squad leaves and at the one it reaches, each only
    // when CellCentre finds a centre.
    int16_t x, y;
    if (CellCentre(SquadCell(squad), x, y))
        FirePositionHook(BattleId(squad), x, y);
    side->PlaceSquadAt(squad, cell);
    if (CellCentre(SquadCell(squad), x, y))
        FirePositionHook(BattleId(squad), x, y);
}

// ---------------------------------------------------------------------------
// General strategy.

bool CGeneralAiStrategy::AppliesTo(CSideController*)
{
    return true;
}

void CGeneralAiStrategy::PlayTurn(CSideController* side)
{
    const SideSetup* setup = SetupOf(side);
    CArmy* own = OwnArmy(setup);
    // Giving orders moves nothing on the field (what does, says so).
    CPathMap* map = AiPathMap();
    // The field stays held until PlayTurn returns, and HeldFieldChanged tells the map when a frame
    // has run during the hold.
    const FieldHold still(map);
    AiTargetOrder order;
    BuildTargetOrder(this, EnemyArmy(setup), own, order);
    ForEachSquadInOrderRound(own, [&](CSquad* squad) {
        // Squads that already have a plan or have no members left are skipped. Returning true goes
        // on to the next squad.
        if (PlanWord(squad) != kPlanNone || SquadCount(squad) <= 0)
            return true;
        // Let the screen breathe between squads.
        if (AiWithScreen()) {
            AiFrameStep();
            map->HeldFieldChanged();
        }
        // A squad first tries with argument 1, and only when that leaves no plan does it act again
        // with 0.
        ActSquad(side, squad, order, 1);
        if (AiWithScreen()) {
            AiFrameStep();
            map->HeldFieldChanged();
        }
        if (PlanWord(squad) == kPlanNone)
            ActSquad(side, squad, order, 0);
        return true;
    });
}

void CGeneralAiStrategy::PlaySquad(CSideController* side, CSquad* squad)
{
    const SideSetup* setup = SetupOf(side);
    AiTargetOrder order;
    BuildTargetOrder(this, EnemyArmy(setup), OwnArmy(setup), order);
    ActSquad(side, squad, order, 1);
    if (PlanWord(squad) == kPlanNone)
        ActSquad(side, squad, order, 0);
}

namespace {

// The cells one row and one column in from each corner of the grid. For example, with 10 columns
// and 8 rows, the cells are 11, 18, 61 and 68.
uint8_t CornerCell(int which)
{
    const int columns = GridColumns();
    const int rows = GridRows();
    switch (which) {
    case 0:
        return uint8_t(columns + 1);
    case 1:
        return uint8_t(2 * columns - 2);
    case 2:
        return uint8_t(columns * (rows - 2) + 1);
    default:
        return uint8_t(columns * (rows - 1) - 2);
    }
}

// Steps along a column from start (start included) until a passable cell;
// the fallback when the column has none in that direction.
uint8_t FirstPassableInColumn(int start, int step, uint8_t fallback)
{
    // The walk stops at either end of the grid.
    for (int cell = start; cell >= 0 && cell < GridCellCount(); cell += step)
        if (CellPassable(uint8_t(cell)))
            return uint8_t(cell);
    return fallback;
}

}  // namespace

bool CGeneralAiStrategy::IsOnCornerCell(const CSquad* squad)
{
    for (int i = 0; i < 4; ++i)
        if (SquadCell(squad) == CornerCell(i))
            return true;
    return false;
}

uint8_t CGeneralAiStrategy::CellOffCorner(const CSquad* squad)
{
    const uint8_t cell = SquadCell(squad);
    const int columns = GridColumns();
    // Top corners search downwards and bottom corners upwards. The squad's own cell is returned
    // when nothing is passable or it is not on a corner.
    if (cell == CornerCell(0) || cell == CornerCell(1))
        return FirstPassableInColumn(cell + columns, columns, cell);
    if (cell == CornerCell(2) || cell == CornerCell(3))
        return FirstPassableInColumn(cell - columns, -columns, cell);
    return cell;
}

uint8_t CGeneralAiStrategy::ChooseRangedPlacementCell(const CSquad* squad, const SideSetup* setup)
{
    // The strongest enemy melee squad, from the last to the first; a later one
    // must hit harder and be no slower to take its place.
    const CArmy* enemy = EnemyArmy(setup);
    const CSquad* choice = nullptr;
    for (int i = ArmySize(enemy) - 1; i >= 0; --i) {
        const CSquad* e = ArmySquad(enemy, i);
        if (SquadCount(e) == 0 || RangedValue(e) != 0)
            continue;
        // A tie keeps the earlier pick (the higher index). A later squad replaces it only when it
        // attacks strictly harder and is at least as fast.
        if (!choice || (AttackValue(e) > AttackValue(choice) && MoveSpeedOf(e) >= MoveSpeedOf(choice)))
            choice = e;
    }
    const int columns = GridColumns();
    // The placement counts as far when there is no enemy melee squad, or when its cell is not
    // below 54.
    const bool far = !(choice && SquadCell(choice) < 54);
    const bool attacker = ArmyAttackerByte(OwnArmy(setup)) == 1;
    // The attacker uses the column-1 corners and the defender uses the other side's. A far
    // placement searches down from the top corner, and a near one searches up from the bottom
    // corner, falling back to the squad's own cell.
    if (far)
        return FirstPassableInColumn(attacker ? CornerCell(0) : CornerCell(1), columns, SquadCell(squad));
    return FirstPassableInColumn(attacker ? CornerCell(2) : CornerCell(3), -columns, SquadCell(squad));
}

void CGeneralAiStrategy::PlaceSquads(CSideController* side)
{
    const SideSetup* setup = SetupOf(side);
    CArmy* own = OwnArmy(setup);
    const CArmy* enemy = EnemyArmy(setup);

    // The first pass moves living melee squads off the corner cells. Without a living ranged
    // squad, placement ends there.
    for (int i = ArmySize(own) - 1; i >= 0; --i) {
        CSquad* squad = ArmySquad(own, i);
        if (SquadCount(squad) != 0 && RangedValue(squad) == 0 && IsOnCornerCell(squad))
            MovePlacedSquad(side, squad, CellOffCorner(squad));
    }
    if (!HasLivingRangedSquad(own))
        return;
    for (int i = ArmySize(own) - 1; i >= 0; --i) {
        CSquad* squad = ArmySquad(own, i);
        if (SquadCount(squad) != 0 && RangedValue(squad) > 0)
            MovePlacedSquad(side, squad, ChooseRangedPlacementCell(squad, setup));
    }
    for (int i = ArmySize(own) - 1; i >= 0; --i) {
        CSquad* squad = ArmySquad(own, i);
        if (SquadCount(squad) == 0 || RangedValue(squad) != 0)
            continue;
        if (HasLivingRangedSquad(enemy)) {
            const int32_t ratio = RangedPowerRatio(own, enemy);
            // The threshold is 3 to 6. A melee squad stays put when the enemy has ranged squads
            // and the ratio is below it, so a ratio of 4 advances only on a 3 or a 4.
            const int32_t threshold = NextRandom() % 4 + 3;
            if (ratio < threshold)
                continue;
        }
        const CSquad* p = NearestOwnRangedSquad(this, own, squad);
        if (!p)
            continue;
        const uint8_t cell = ChooseAdvanceCell(p, SquadCell(squad), enemy, own);
        // A value of kNoCell or above means no cell was found.
        if (cell < kNoCell && CellPassable(cell))
            MovePlacedSquad(side, squad, cell);
    }
}

// ---------------------------------------------------------------------------
// Siege strategy.

bool CSiegeAiStrategy::AppliesTo(CSideController*)
{
    // The strategy applies only when a siege scene exists.
    return AiSiegeScene() != nullptr;
}

uint8_t SpreadCell(const CArmy* army, const CSquad* squad)
{
    const uint8_t cell = SquadCell(squad);
    const int columns = GridColumns();
    const bool attacker = ArmyAttackerByte(army) == 1;
    // Neighbours 5 down to 0 are tried in turn. A neighbour is taken when it lies in the army's
    // band (columns 1 and 2 for the attacker, the last two inner columns for the defender), is
    // passable and has no squad of the army next to it, with the moved squad itself passed to
    // ArmyHasSquadNextTo.
    for (int d = 5; d >= 0; --d) {
        const uint8_t n = NeighbourCell(cell, uint8_t(d));
        const int column = n % columns;
        const bool inBand =
            attacker ? (column == 1 || column == 2) : (column == columns - 3 || column == columns - 2);
        if (inBand && CellPassable(n) && !ArmyHasSquadNextTo(army, n, squad))
            return n;
    }
    // Otherwise the search walks down the squad's column and wraps from the last row back to row
    // 1, at most GridRows steps. For example, with 10 columns, a cell 25 tries 35, 45 and so on,
    // jumping to 15 once it reaches the last row.
    const int column = cell % columns;
    int c = cell;
    for (int k = 0; k < GridRows(); ++k) {
        c += columns;
        if (c >= GridCellCount() - columns)
            c = columns + column;
        if (CellPassable(uint8_t(c)) && !ArmyHasSquadNextTo(army, uint8_t(c), squad))
            return uint8_t(c);
    }
    return kNoCell;
}

void CSiegeAiStrategy::PlaceSquads(CSideController* side)
{
    CGeneralAiStrategy::PlaceSquads(side);
    CArmy* own = OwnArmy(SetupOf(side));
    // Only an attacking army that has living ranged squads is spread.
    if (ArmyAttackerByte(own) != 1 || !HasLivingRangedSquad(own))
        return;
    // Every move leaves the moved squad alone and never puts a squad next to
    // another, so the sweeps end; the bound only guards against a changing grid.
    for (int sweep = 0; sweep < 256; ++sweep) {
        bool moved = false;
        for (int i = 0; i < ArmySize(own); ++i) {
            CSquad* squad = ArmySquad(own, i);
            // Only living melee squads with some squad next to them are moved.
            if (SquadCount(squad) == 0 || RangedValue(squad) != 0 ||
                !ArmyHasSquadNextTo(own, SquadCell(squad), nullptr))
                continue;
            const uint8_t cell = SpreadCell(own, squad);
            if (cell < kNoCell && CellPassable(cell)) {
                MovePlacedSquad(side, squad, cell);
                moved = true;
            }
        }
        if (!moved)
            return;
    }
}
