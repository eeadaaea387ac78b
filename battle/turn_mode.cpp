/*
 * Drives a person's side through a battle turn. It ties screen hooks (buttons through battle-state
 * bits, marks, the info panel) to the orders stored on squads, and hands squads to the battle AI
 * when Auto is on or an order has lapsed. Orders live on each squad as PlanWord, OrderCell and
 * TargetSquad: SetOrder writes them, the Show functions display them, and ExecuteOrders runs them,
 * first through CSideOrders and then squad by squad. WaitForInput loops until OnCode or
 * OnCodeArmed sets done. m_stopFlag, set by StopOrders and cleared only by Reset, ends every loop
 * of the current play.
 */
#include "battle/turn_mode.h"

#include "battle/battle_flow.h"
#include "battle/battle_grid.h"
#include "battle/battle_hooks.h"
#include "battle/battle_rules.h"
#include "battle/human_side.h"
#include "battle/order_round.h"
#include "battle/path_map.h"
#include "battle/side_ai.h"
#include "battle/squad_battle_state.h"
#include "core/preferences.h"
#include "game/army.h"
#include "game/squad_type.h"

namespace {
constexpr uint16_t kPenSquads = 8193;
constexpr uint16_t kPenEverything = 65535;

// Null-safe: a squad counts only with units left and battle state.
bool HasUnits(const CSquad* s)
{
    return s && s->count > 0 && s->battleState;
}

PackedPoint CellPoint(uint8_t cell)
{
    PackedPoint p{packed::kUndefined, packed::kUndefined};
    if (g_battle.grid)
        g_battle.grid->CellToPoint(cell, p);
    return p;
}

void PenFilter(uint16_t value)
{
    g_battleHooks.penFilter.Fire(value);
}
}  // namespace

// Each preference is one entry of PrefBattleOptions: 4 split, 5 keep orders, 6 expert mode, and
// for siege engines 2 on the attacker's side and 3 on the defender's.
bool PrefAllowSplit()
{
    return PrefBattleOptions[4] != 0;
}
bool PrefKeepOrders()
{
    return PrefBattleOptions[5] != 0;
}
bool PrefExpertMode()
{
    return PrefBattleOptions[6] != 0;
}
bool PrefAutoSiegeEngines(bool attacker)
{
    return PrefBattleOptions[attacker ? 2 : 3] != 0;
}

void HideMarks()
{
    g_battleHooks.hideMarks.Fire();
}

// Sent only with a screen. ClearInfo passes 0 for no squad.
void ShowInfo(uint32_t battleId)
{
    if (!g_battle.noScreen)
        g_battleHooks.info.Fire(battleId);
}

void ClearInfo()
{
    ShowInfo(0);
}

void FireHighlightHook()
{
    g_battleHooks.highlight.Fire();
}

// The hook fires before every highlight entry is set back to 1.
void ResetHighlight()
{
    FireHighlightHook();
    for (uint8_t& h : g_battle.highlight)
        h = 1;
}

// Proposes half of max rounded up (max 5 gives 3, max 4 gives 2). The hook may change the
// proposal, and the result is returned without a bound check.
int32_t AskSplitAmount(int32_t max)
{
    SplitAmountRecord record;
    record.max = max;
    record.proposal = (max + 1) / 2;
    g_battleHooks.splitAmount.Fire(&record);
    return record.proposal;
}

void CTurnMode::Reset()
{
    armed = 0;
    done = 0;
    // A stop belongs to the play it interrupted, never to the next one.
    m_stopFlag = 0;
    ClearMarks();
}

// Only the turn button is consumed: it sets done, which ends WaitForInput, and returns 1. Any
// other code is passed back unchanged.
uint32_t CTurnMode::OnCode(uint32_t code)
{
    if (code != kButtonTurn)
        return code;
    done = 1;
    return 1;
}

// As OnCode, but leaves the current stage before marking the turn done.
uint32_t CTurnMode::OnCodeArmed(uint32_t code)
{
    if (code != kButtonTurn)
        return code;
    LeaveStage();
    done = 1;
    return 1;
}

bool CTurnMode::HasMarkAt(uint8_t cell) const
{
    for (const auto& m : marks)
        if (m->cell == cell)
            return true;
    return false;
}

// marks owns each mark. ShowMarks hands out raw pointers that stay valid until ClearMarks.
void CTurnMode::AddMark(uint32_t kind, uint8_t cell, PackedPoint point, uint8_t wait)
{
    auto mark = std::make_unique<ScreenMark>();
    mark->kind = kind;
    mark->cell = cell;
    mark->point = point;
    mark->wait = wait;
    marks.push_back(std::move(mark));
}

void CTurnMode::AddMarkAtCell(uint32_t kind, uint8_t cell, uint8_t wait)
{
    AddMark(kind, cell, CellPoint(cell), wait);
}

void CTurnMode::ClearMarks()
{
    marks.clear();
}

void CTurnMode::ShowMarks()
{
    std::vector<ScreenMark*> list;
    for (const auto& m : marks)
        list.push_back(m.get());
    g_battleHooks.markList.Fire(&list);
}

bool CTurnMode::IsOwnSquad(const CSquad* squad) const
{
    return squad && side->OwnArmy()->Contains(squad);
}

bool CTurnMode::IsSelectable(const CSquad* squad) const
{
    return HasUnits(squad) && IsOwnSquad(squad);
}

// Needs a selected squad. The target must be living, not own, and allowed by the controller's kind
// rule for the selected squad.
bool CTurnMode::CanTarget(const CSquad* squad) const
{
    return HasUnits(squad) && !IsOwnSquad(squad) && selected && CSideController::CanTarget(selected, squad);
}

// Buttons are updated before the selection hook fires, which is told whether the own army is the
// attacker.
void CTurnMode::SelectSquad(CSquad* squad)
{
    selected = squad;
    UpdateSplitJoin();
    g_battleHooks.selection.Fire(squad, side->OwnArmy()->flagA != 0);
}

// The info panel always follows the selection. The split and join buttons are touched only when
// splitting is allowed.
void CTurnMode::UpdateSplitJoin()
{
    ShowInfo(selected ? selected->battleHandle : 0);
    if (!PrefAllowSplit())
        return;
    if (CanSplit())
        SetBattleStateBitsB(kButtonSplit);
    else
        ClearBattleStateBitsB(kButtonSplit);
    if (CanJoin())
        SetBattleStateBitsB(kButtonJoin);
    else
        ClearBattleStateBitsB(kButtonJoin);
}

// Counts every squad with units, battle state or not. Splitting needs fewer than six such squads
// and a selection of at least two units. Example: five living squads and a selection of 3 allows a
// split.
bool CTurnMode::CanSplit() const
{
    const CArmy* army = side->OwnArmy();
    int living = 0;
    for (int i = 0; i < army->Count(); ++i)
        living += army->Item(i)->count > 0;
    return living < 6 && selected && selected->count > 1;
}

// Any other squad of the same type in the army allows a join, whatever its count.
bool CTurnMode::CanJoin() const
{
    if (!selected || selected->count <= 0)
        return false;
    const CArmy* army = side->OwnArmy();
    for (int i = 0; i < army->Count(); ++i) {
        const CSquad* s = army->Item(i);
        if (s != selected && s->type == selected->type)
            return true;
    }
    return false;
}

bool CTurnMode::AnySquadCanAct() const
{
    const CArmy* army = side->OwnArmy();
    for (int i = 0; i < army->Count(); ++i)
        if (HasUnits(army->Item(i)) && MovePoints(army->Item(i)) >= 1)
            return true;
    return false;
}

bool CTurnMode::AllSquadsHaveOrders() const
{
    const CArmy* army = side->OwnArmy();
    for (int i = 0; i < army->Count(); ++i)
        if (HasUnits(army->Item(i)) && PlanWord(army->Item(i)) == kPlanNone)
            return false;
    return true;
}

// A cell holding an enemy squad makes an attack order with no approach direction chosen yet. An
// empty cell, or one holding an own squad, makes a move order to that cell.
void CTurnMode::SetOrder(CSquad* squad, uint8_t cell)
{
    CSquad* target = SquadAtCell(cell);
    if (target && IsOwnSquad(target))
        target = nullptr;
    if (target) {
        SetPlanWord(squad, kPlanAttack);
        SetOrderCell(squad, kNoDirection);
        SetTargetSquad(squad, target);
    } else {
        SetPlanWord(squad, kPlanMove);
        SetOrderCell(squad, cell);
        SetTargetSquad(squad, nullptr);
    }
}

// An attack whose target is gone, or a move that has reached its cell, has lapsed, and the squad
// is handed to the AI.
void CTurnMode::CheckOrder(CSquad* squad)
{
    const uint32_t plan = PlanWord(squad);
    const CSquad* target = TargetSquad(squad);
    if ((plan == kPlanAttack && (!target || target->count <= 0)) ||
        (plan == kPlanMove && OrderCell(squad) == squad->cell))
        AutoPlaySquad(squad);
}

// Marks are rebuilt on every call. Guard and turn are enabled only while the squad has move
// points. An attack shows as ranged when the squad can shoot and as melee otherwise.
void CTurnMode::ShowOrder(CSquad* squad)
{
    HideMarks();
    ClearMarks();
    if (!squad)
        return;
    if (MovePoints(squad) > 0)
        SetBattleStateBitsB(kButtonGuard | kButtonTurn);
    else
        ClearBattleStateBitsB(kButtonGuard | kButtonTurn);
    switch (PlanWord(squad)) {
    case kPlanAttack:
        SetBattleStateBits(kButtonTurn);
        if (TargetSquad(squad) && side->CanShoot(squad))
            ShowRangedOrder(squad);
        else if (TargetSquad(squad))
            ShowMeleeOrder(squad);
        break;
    case kPlanMove:
        SetBattleStateBits(kButtonTurn);
        ShowMoveOrder(squad);
        break;
    default:
        ClearBattleStateBits(kButtonTurn);
        g_battleHooks.orderInfo.Fire(0);
        break;
    }
}

// For a melee order, OrderCell holds an approach direction from 0 to 5 around the target, or
// kNoDirection. In expert mode each free neighbour, or the squad's own cell, gets an approach
// mark. A chosen direction that is blocked is dropped, and the chosen one is marked at the cell
// centre. Without expert mode only the target is marked.
void CTurnMode::ShowMeleeOrder(CSquad* squad)
{
    g_battleHooks.orderInfo.Fire(1);
    const CSquad* target = TargetSquad(squad);
    const uint8_t t = uint8_t(target->cell);
    AddMarkAtCell(kMarkTarget, t, 0);
    uint8_t chosen = OrderCell(squad);
    if (PrefExpertMode()) {
        const PackedPoint tp = CellPoint(t);
        for (uint8_t d = 0; d < 6; ++d) {
            const uint8_t n = g_battle.grid->Neighbour(t, d);
            if (!IsCellPassable(g_battle.grid, n) && g_battle.grid->Cell(n).occupant != squad) {
                if (d == chosen)
                    chosen = kNoDirection;
                continue;
            }
            if (d == chosen)
                continue;
            // The mark stands a quarter of the way out from the target.
            const PackedPoint p = CellPoint(n);
            AddMark(kMarkApproach + d, n,
                    PackedPoint(p.X() - ((tp.X() - p.X()) >> 2), p.Y() - ((tp.Y() - p.Y()) >> 2)), 1);
        }
        SetOrderCell(squad, chosen);
        if (chosen < 6)
            AddMarkAtCell(kMarkApproach + chosen, g_battle.grid->Neighbour(t, chosen), 1);
    }
    ShowMarks();
}

void CTurnMode::ShowRangedOrder(CSquad* squad)
{
    g_battleHooks.orderInfo.Fire(2);
    const uint8_t t = uint8_t(TargetSquad(squad)->cell);
    uint32_t kind = kMarkShot;
    // In a siege, an attacker aiming at a target that is not before the moat line gets the
    // behind-walls mark.
    if (IsSiege() && side->IsAttackerSide() && !IsBeforeMoatLine(t))
        kind = kMarkShotBehindWalls;
    AddMarkAtCell(kind, t, 0);
    ShowMarks();
}

void CTurnMode::ShowMoveOrder(CSquad* squad)
{
    g_battleHooks.orderInfo.Fire(3);
    AddMarkAtCell(kMarkDestination, OrderCell(squad), 1);
    ShowMarks();
}

bool CTurnMode::AutoPlaySquad(CSquad* squad)
{
    return BattleAiPlaySquad(side, squad);
}

void CTurnMode::AutoPlaySquads(bool all)
{
    // The computer's own round: Auto plays a person's side as the computer
    // plays its own.
    ForEachSquadInOrderRound(side->OwnArmy(), [&](CSquad* s) {
        // The round ends at once when the battle ends or a stop comes. With all unset only squads
        // without orders are played.
        if (!IsBattleGoingOn() || m_stopFlag)
            return false;
        if (HasUnits(s) && (all || PlanWord(s) == kPlanNone))
            AutoPlaySquad(s);
        return true;
    });
}

CSideOrders* CTurnMode::Orders()
{
    // Created on first use from the side's setup and owned by m_orders.
    if (!m_orders)
        m_orders.reset(CreateSideOrders(side, side->SetupPtr()));
    return m_orders.get();
}

void CTurnMode::ExecuteOrders()
{
    // Auto switched off while the squads without orders were played stops
    // the orders as well: whatever has not acted yet waits for the person,
    // its move points untouched.
    if (m_stopFlag || SomeOrderDone())
        return;
    Orders()->RunAll();
    if (m_stopFlag || SomeOrderDone())
        return;
    CArmy* army = side->OwnArmy();
    // Shooters first, so that their volleys come before the melee.
    for (int pass = 0; pass < 2; ++pass) {
        // Pass 0 takes shooters and pass 1 the rest, each in army order rather than in the order
        // round.
        for (int i = 0; i < army->Count() && IsBattleGoingOn(); ++i) {
            CSquad* s = army->Item(i);
            const bool shooter = s->type && (s->type->rangedAttack & 0x0F) != 0;
            if (!HasUnits(s) || shooter != (pass == 0))
                continue;
            const bool ordered = PlanWord(s) != kPlanNone;
            // An ordered squad that still has points is offered to the AI first, and its order
            // then runs only if it still has points. An ordered squad with no points is skipped.
            if ((ordered && MovePoints(s) > 0) || !ordered)
                AutoPlaySquad(s);
            if (m_stopFlag)
                return;
            if (MovePoints(s) > 0 && PlanWord(s) != kPlanNone)
                ExecuteOrder(s);
            if (m_stopFlag)
                return;
        }
    }
    // Squads with points left over go on guard.
    if (IsBattleGoingOn())
        side->EndAllSquadTurns();
}

// Returns whether CSideOrders acted. When orders are not kept and the plan has been cleared, the
// squad is handed to the AI.
bool CTurnMode::ExecuteOrder(CSquad* squad)
{
    if (PlanWord(squad) == kPlanNone)
        return false;
    const bool acted = Orders()->RunOne(squad);
    if (!PrefKeepOrders() && PlanWord(squad) == kPlanNone)
        AutoPlaySquad(squad);
    return acted;
}

// Only counts when orders are kept. Any living squad with no order, or with a lapsed one, makes
// ExecuteOrders return before it runs anything.
bool CTurnMode::SomeOrderDone() const
{
    if (!PrefKeepOrders())
        return false;
    const CArmy* army = side->OwnArmy();
    for (int i = 0; i < army->Count(); ++i) {
        const CSquad* s = army->Item(i);
        if (!HasUnits(s))
            continue;
        const uint32_t plan = PlanWord(s);
        const CSquad* target = TargetSquad(s);
        if (plan == kPlanNone || (plan == kPlanAttack && (!target || target->count <= 0)) ||
            (plan == kPlanMove && OrderCell(s) == s->cell))
            return true;
    }
    return false;
}

void CTurnMode::StopOrders()
{
    Orders()->Stop();
    m_stopFlag = 1;
}

void CTurnMode::ShowPlacementButtons()
{
    PenFilter(kPenEverything);
    if (PrefAllowSplit())
        SetBattleStateBits(kButtonSplit | kButtonJoin);
    else
        ClearBattleStateBits(kButtonSplit | kButtonJoin);
    SetBattleStateBits(kButtonStart);
    SetBattleStateBitsB(kButtonStart);
    SetBattleStateBitsC(kButtonSplit | kButtonJoin, false);
}

void CTurnMode::ShowAutoButton()
{
    PenFilter(kPenEverything);
    SetBattleStateBits(kButtonAuto);
    SetBattleStateBitsB(kButtonAuto);
}

void CTurnMode::ShowAutoButtonForSquads()
{
    PenFilter(kPenSquads);
    SetBattleStateBits(kButtonAuto);
    SetBattleStateBitsB(kButtonAuto);
}

// In a siege the attacker loses the bridge button. The defender gets it, enabled only when the
// gate cell and the cell after it are both passable.
void CTurnMode::ShowOrderButtons()
{
    PenFilter(kPenSquads);
    SetBattleStateBits(kButtonGuard | kButtonTurn | kButtonAuto);
    SetBattleStateBitsB(kButtonGuard | kButtonTurn | kButtonAuto);
    if (!IsSiege())
        return;
    if (side->IsAttackerSide()) {
        ClearBattleStateBits(kButtonBridge);
        return;
    }
    SetBattleStateBits(kButtonBridge);
    const uint8_t gate = g_siegeLayout.gateCell;
    if (IsCellPassable(g_battle.grid, gate) && IsCellPassable(g_battle.grid, uint8_t(gate + 1)))
        SetBattleStateBitsB(kButtonBridge);
    else
        ClearBattleStateBitsB(kButtonBridge);
}

// Guard and turn are removed while orders run. A defender's bridge button stays shown but
// disabled.
void CTurnMode::ShowExecuteButtons()
{
    PenFilter(kPenSquads);
    ClearBattleStateBits(kButtonGuard | kButtonTurn);
    SetBattleStateBits(kButtonAuto);
    SetBattleStateBitsB(kButtonAuto);
    if (!IsSiege())
        return;
    if (side->IsAttackerSide()) {
        ClearBattleStateBits(kButtonBridge);
    } else {
        SetBattleStateBits(kButtonBridge);
        ClearBattleStateBitsB(kButtonBridge);
    }
}

void CTurnMode::HideButtons()
{
    PenFilter(kPenEverything);
    ClearBattleStateBits(kButtonSplit | kButtonJoin | kButtonStart | kButtonGuard | kButtonTurn |
                         kButtonAuto | kButtonBridge);
}

void CTurnMode::EnableSplitOnly()
{
    SetBattleStateBitsB(kButtonSplit);
    ClearBattleStateBitsB(kButtonJoin | kButtonStart);
}

void CTurnMode::EnableJoinOnly()
{
    SetBattleStateBitsB(kButtonJoin);
    ClearBattleStateBitsB(kButtonSplit | kButtonStart);
}

// Loops until done is set, the battle stops, or, with enemies set, the enemy army has no units
// left.
void CTurnMode::WaitForInput(bool enemies)
{
    while (!done && !IsBattleStopped() && (!enemies || side->EnemyArmy()->HasUnits())) {
        // Without a screen's loop no input can ever come: nothing to wait for.
        if (!g_battleHooks.waitStep.IsBound())
            break;
        BattleWaitStep();
    }
}

// Clears the marks, the info panel, the highlight and every button, in that order.
void CTurnMode::CleanUp()
{
    HideMarks();
    ClearMarks();
    ClearInfo();
    ResetHighlight();
    HideButtons();
}
