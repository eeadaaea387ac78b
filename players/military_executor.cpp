// Carries out the military plan: bring the army within reach, scout the
// target, weigh the army against its defence, fall back or gather troops
// when too weak, leave a garrison behind, attack, and mend a captured castle.
#include <algorithm>

#include "game/player_ratings.h"
#include "players/ai_planner.h"
#include "players/army_tactics.h"
#include "players/planner_support.h"

using namespace planner;

namespace {

// The rules' price list scaled by (100 - percent) / 100, amount by amount.
CResourceBundle MissingCastleCost(uint8_t percent)
{
    // Each amount is cut by integer division. For example, 250 at 60 percent leaves 100.
    CResourceBundle cost = Rules().castleCost;
    for (int i = 0; i < cost.Count(); ++i)
        cost[i] = cost[i] * (100 - percent) / 100;
    return cost;
}

}  // namespace

// Returns false when this call makes no attack. Returns true after a move toward the target or
// after an attack.
bool CMilitaryExecutor::Execute()
{
    CMilitaryPlan& m = static_cast<CMilitaryPlan&>(m_plan);
    PlayerRecord* P = Me();
    CPlayerController* C = P->controller;
    const int32_t D = Difficulty();

    ProvinceRecord* x = m.targetProvince;
    if (!x || !x->owner)
        return false;
    // The target player is refreshed from the province's current owner.
    m.targetPlayer = x->owner;

    // Out of reach, the target becomes the next step on the path. A step we own is only moved to,
    // while an enemy step is attacked in place of the target.
    if (!InReach(x, P)) {
        x = NextStepTowards(x);
        m.targetProvince = x;
        if (!x)
            return false;
        if (x->owner == P) {
            C->MoveAlongPath(x);
            return true;
        }
    }

    // Scouting.
    if (x->owner && !C->IsScouted(x) && Roll() >= 61) {
        CResourceBundle cost;
        Rules().ScoutCost(cost, x);
        // Without funds for a scout, the army gathers on a roll under 15 and otherwise goes on
        // unscouted. With funds, n is capped at 3, so at most four scout attempts are made.
        if (!P->treasury.AllGreater(cost)) {
            if (Roll() < 15) {
                GatherTowards(x);
                return false;
            }
        } else {
            int32_t n = P->treasury.TimesAffordable(cost);
            if (n >= 4)
                n = 3;
            bool scouted = false;
            for (int32_t attempt = 0; attempt < n + 1 && !scouted; ++attempt)
                scouted = C->Scout(x);
            if (!scouted) {
                if (D == 0 || Roll() > 50) {
                    GatherTowards(x);
                    return false;
                }
            }
        }
    }

    // A full castle with too little for a siege halts the attack on a roll under 50.
    if (x->owner && x->HasCastle() && x->castle.percent == 100 && P->treasury.AnyLess(Rules().siegeCost)) {
        if (Roll() < 50)
            return false;
    }

    const int64_t e = ProvinceDefenceValue(x);
    int64_t a = P->army.Strength();
    const Ratio ratio = AttackRatio(D);
    // For example, e=100 with ratio 3/2 and a 20 percent bonus needs 120.
    int64_t need = e * ratio.a / ratio.b;
    need = need * (100 - m.bonusPercent) / 100;

    // On a roll under 80, a short army gathers troops when it has at least half of e and falls
    // back otherwise, and its strength is read again. Then, on a roll under 60 or always at D=3,
    // an army still short falls back and quits.
    if (Roll() < 80 && a < need) {
        if (a >= e / 2) {
            GatherTowards(x);
        } else {
            FallBack();
        }
        a = P->army.Strength();
    }
    if (Roll() < 60 || D == 3) {
        if (a < need) {
            FallBack();
            return false;
        }
    }

    if (P->armyLocation != P->capital) {
        // Away from the capital, the amount dropped is Draw(9)+5, or Draw(4)+5 at D=0. At the
        // capital, LeaveCapitalGarrison decides what stays.
        DropToGarrison(uint8_t(D != 0 ? Draw(9) + 5 : Draw(4) + 5));
    } else {
        LeaveCapitalGarrison();
    }

    // Computer defenders give up part of their garrison against an attacker of
    // about their own strength.
    if (IsComputer(m.targetPlayer) && a / 2 < e && e < a) {
        // A computer defender facing between e and 2e of attack keeps two thirds of each squad.
        for (int i = 0; i < x->garrison.Count(); ++i) {
            SetSquadCount(x->garrison, i, SquadCount(x->garrison, i) * 2 / 3);
        }
    }

    // The copy holds the squad counts before the battle, for the floor applied after it.
    const CArmy before(P->army);
    const bool capitalHit = IsComputer(m.targetPlayer) && x->index == m.targetPlayer->capital;

    C->AttackProvince(x, uint8_t(!(m.targetPlayer && m.targetPlayer->IsHuman())), 0);

    // After taking a computer player's capital, each squad keeps at least kKeep percent of its
    // count before the battle. For example, 100 at D=2 never drops below 43.
    if (capitalHit && x->owner == P) {
        static constexpr int32_t kKeep[4] = {0, 35, 43, 60};
        const int32_t k = kKeep[std::clamp(D, 0, 3)];
        const int items = std::min(P->army.Count(), before.Count());
        for (int i = 0; i < items; ++i) {
            const int32_t floor = SquadCount(before, i) * k / 100;
            if (SquadCount(P->army, i) <= floor)
                SetSquadCount(P->army, i, floor);
        }
    }

    // A captured unfinished castle is completed only when the treasury beats its missing share of
    // the price.
    if (x->owner == P && x->HasCastle() && x->castle.percent < 100) {
        const CResourceBundle cost = MissingCastleCost(x->castle.percent);
        if (P->treasury.AllGreater(cost))
            C->CompleteCastle(x, cost, Rules().completeCastleTurns);
    }
    return true;
}
