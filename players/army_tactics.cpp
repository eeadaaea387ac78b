/*
 * Moves units between the current player's army and garrisons, and moves the army itself, for the
 * computer planner. Transfers between the army and the province it stands in go through the
 * controller's TransferUnits as one signed count per squad. Other helpers rewrite squad counts
 * directly with SetSquadCount and AddUnits. Distances come from the shared Map(), which answers
 * for its last computation, so the order of Compute calls decides what Distance means at each
 * point.
 */
#include "players/army_tactics.h"

#include <algorithm>
#include <vector>

#include "game/player_ratings.h"
#include "players/planner_support.h"

using namespace planner;

void planner::SetSquadCount(CArmy& a, int i, int32_t n)
{
    // The count is reset and then rebuilt, so a negative n leaves the squad empty.
    CSquad* s = a.Item(i);
    s->count = 0;
    s->AddUnits(std::max(n, 0));
}

namespace {

// The army's province, when it is one of the player's own (only there do the
// army and the garrison hold the same squads).
ProvinceRecord* OwnArmyProvince(PlayerRecord* P)
{
    ProvinceRecord* q = ArmyProvince(P);
    return q && q->owner == P ? q : nullptr;
}

}  // namespace

void DropToGarrison(uint8_t k)
{
    PlayerRecord* P = Me();
    ProvinceRecord* here = OwnArmyProvince(P);
    if (!here)
        return;
    // Negative entries move units out of the army. Each nonempty squad gives k percent and at
    // least one unit: 30 units at k=20 give 6, and 3 units at k=10 still give 1.
    std::vector<int32_t> list(size_t(P->army.Count()), 0);
    for (int i = 0; i < P->army.Count(); ++i) {
        const int32_t n = SquadCount(P->army, i);
        if (n > 0)
            list[size_t(i)] = -std::max(1, n * k / 100);
    }
    P->controller->TransferUnits(here, list);
}

// keep is the percent that stays in the garrison, and at least one unit of each nonempty squad
// moves. Example: keep 25 with 40 units moves 30. A keep of 0 does nothing rather than taking
// everything.
void TakeFromGarrison(uint8_t keep)
{
    if (keep == 0)
        return;
    PlayerRecord* P = Me();
    ProvinceRecord* here = OwnArmyProvince(P);
    if (!here)
        return;
    std::vector<int32_t> list(size_t(here->garrison.Count()), 0);
    for (int i = 0; i < here->garrison.Count(); ++i) {
        const int32_t n = SquadCount(here->garrison, i);
        if (n > 0)
            list[size_t(i)] = std::max(1, n * (100 - keep) / 100);
    }
    P->controller->TransferUnits(here, list);
}

void LeaveCapitalGarrison()
{
    PlayerRecord* P = Me();
    ProvinceRecord* capital = CapitalOf(P);
    if (!capital || P->armyLocation != capital->index || P->army.Strength() == 0)
        return;
    // Any neighbour the player does not own, a neutral one included, makes the capital
    // foreign-facing.
    bool foreign = false;
    for (uint8_t n : capital->neighbours) {
        const ProvinceRecord* q = ProvinceOrNull(n);
        if (q && q->owner != P)
            foreign = true;
    }
    // The whole garrison joins the army first, and shares are then put back squad by squad.
    P->controller->TakeGarrisonIntoArmy();
    const int items = std::min(P->army.Count(), capital->garrison.Count());
    for (int i = items - 1; i >= 0; --i) {
        const int32_t count = SquadCount(P->army, i);
        const CSquadType* t = SquadTypeAt(P->army, i);
        // Ranged squads leave 80 percent and the others 40, halved when no neighbour is foreign.
        // Example: 50 archers leave 40, or 20 in a safe capital.
        int32_t k = (t && t->rangedAttack > 0) ? count * 80 / 100 : count * 40 / 100;
        if (!foreign)
            k /= 2;
        if (k == count)
            k = count - 1;
        // The garrison keeps what the army had no room for.
        k = std::min(k, capital->garrison.Item(i)->Room());
        if (k > 0) {
            SetSquadCount(P->army, i, count - k);
            capital->garrison.Item(i)->AddUnits(k);
        }
    }
}

void GatherTowards(ProvinceRecord* target)
{
    PlayerRecord* P = Me();
    CPlayerController* C = P->controller;
    // The garrison keeps a random share, and the rest joins the army before it moves.
    TakeFromGarrison(uint8_t(Draw(16) + 10));
    const int32_t d = Map().Distance(target);
    // The target is here or next door, so the army shuffles between adjacent own provinces instead
    // of walking a path.
    if (d < 2) {
        // Step sideways into a neighbouring own province from which the target
        // stays within reach, picking up its garrison.
        bool moved = true;
        while (moved) {
            moved = false;
            // Each sideways step costs a move point, and the loop stops below two.
            if (C->movePoints < 2)
                break;
            for (int r = ProvinceCount() - 1; r >= 0; --r) {
                ProvinceRecord* R = ProvinceAt(r);
                if (R->owner != P || r == P->armyLocation || Map().Distance(R) != 1)
                    continue;
                {
                    MapSnapshot keepReach;
                    // Distances are recomputed from the candidate. Example: with 4 move points and
                    // the target 2 away from it, 2 + 1 < 4, so the army steps there and keeps 3
                    // points.
                    Map().ComputeAll(uint8_t(r), uint8_t(std::max<int16_t>(C->movePoints, 0)));
                    if (Map().Distance(target) + 1 < C->movePoints) {
                        P->armyLocation = int16_t(r);
                        C->movePoints = int16_t(std::max(0, C->movePoints - 1));
                        TakeFromGarrison(uint8_t(Draw(16) + 10));
                        moved = true;
                    }
                }
                // Reach is refreshed after the snapshot's scope ends and only when a step was
                // taken.
                if (moved)
                    C->UpdateReach();
            }
        }
        return;
    }
    std::vector<uint8_t> path;
    Map().PathTo(target->index, path, nullptr);
    if (path.empty())
        return;
    const int32_t n = int32_t(path.size());
    const int32_t m = C->movePoints;
    // Starts at index min(movePoints, n - 2), so the last two path entries are never used. From
    // there it moves to every own province down to index 0, refilling from each garrison. Example:
    // n = 6 and 3 points start at index 3.
    const int32_t i0 = n - 2 >= m ? m : n - 2;
    for (int32_t i = i0; i >= 0; --i) {
        ProvinceRecord* step = ProvinceAt(path[size_t(i)]);
        if (step->owner != P)
            continue;
        C->MoveArmyTo(step);
        TakeFromGarrison(uint8_t(Draw(16) + 10));
    }
}

void PullFromNeighbourGarrisons(ProvinceRecord* target, uint8_t k, bool allowAll)
{
    PlayerRecord* P = Me();
    if (target->owner != P)
        return;
    // For each own neighbour, each squad gives k percent, capped at half its type weight and at
    // the target squad's room.
    for (int j = int(target->neighbours.size()) - 1; j >= 0; --j) {
        ProvinceRecord* y = ProvinceOrNull(target->neighbours[size_t(j)]);
        if (!y || y->owner != P)
            continue;
        const int items = std::min(y->garrison.Count(), target->garrison.Count());
        for (int i = items - 1; i >= 0; --i) {
            const int32_t cap = SquadTypeWeight(target->garrison.Item(i)) / 2;
            const int32_t have = SquadCount(y->garrison, i);
            int32_t m = std::min(have * k / 100, cap);
            // Unless allowAll is set, a pull that would empty the squad takes a third instead.
            // Example: 30 units at k = 100 with cap 50 give 10.
            if (!allowAll && m == have)
                m /= 3;
            m = std::min(m, target->garrison.Item(i)->Room());
            if (m > 0) {
                SetSquadCount(y->garrison, i, have - m);
                target->garrison.Item(i)->AddUnits(m);
            }
        }
    }
}

ProvinceRecord* NextStepTowards(ProvinceRecord* target)
{
    PlayerRecord* P = Me();
    CPlayerController* C = P->controller;
    ProvinceRecord* here = ArmyProvince(P);
    if (!here)
        return nullptr;
    // Distances now run from the target, not from the army.
    Map().ComputeAll(target->index, 0);
    // The army reaches the target when it can walk down these distances to it
    // through its own provinces.
    if (Map().ReachableWithin(here->index, C->movePoints, P)) {
        C->UpdateReach();
        return target;
    }
    std::vector<uint8_t> path;
    Map().PathTo(here->index, path, nullptr);
    C->UpdateReach();
    // The path is scanned from its last entry, and the first province in reach is returned.
    for (int i = int(path.size()) - 1; i >= 0; --i) {
        ProvinceRecord* q = ProvinceAt(path[size_t(i)]);
        if (InReach(q, P))
            return q;
    }
    return nullptr;
}

int32_t GarrisonKeepPercent(const ProvinceRecord* province)
{
    const PlayerRecord* P = Me();
    int32_t foreign = 0;
    for (uint8_t n : province->neighbours) {
        const ProvinceRecord* q = ProvinceOrNull(n);
        // Only provinces owned by another player count; neutral ones do not.
        if (q && q->owner && q->owner != P)
            ++foreign;
    }
    // Example: two foreign neighbours give 40, and four or more give 0.
    return std::max(0, 80 - 20 * foreign);
}

void FallBack()
{
    PlayerRecord* P = Me();
    ProvinceRecord* best = nullptr;
    int64_t bestValue = 0;
    for (int i = 0; i < ProvinceCount(); ++i) {
        ProvinceRecord* q = ProvinceAt(i);
        if (q->owner != P || i == P->armyLocation)
            continue;
        // Distance comes from whatever the map last computed. Farther provinces score higher, 5
        // per step on top of their defence value.
        const int64_t v = int64_t(ProvinceDefenceValue(q)) + 5 * int64_t(Map().Distance(q));
        if (!best || v > bestValue) {
            best = q;
            bestValue = v;
        }
    }
    if (best)
        MarchAlongOwnPath(best);
}

void MarchAlongOwnPath(ProvinceRecord* target)
{
    PlayerRecord* P = Me();
    std::vector<uint8_t> path;
    // The player is passed to PathTo along with the target.
    Map().PathTo(target->index, path, P);
    for (uint8_t index : path) {
        const ProvinceRecord* here = ArmyProvince(P);
        if (here)
            TakeFromGarrison(uint8_t(GarrisonKeepPercent(here)));
        P->controller->MoveArmyTo(ProvinceAt(index));
    }
}
