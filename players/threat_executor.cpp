// Carries out the threat plan: strengthen the province the threatening
// player can reach, then strike at, rob or raid the strongest rival
// neighbour of the capital by chance.
#include <algorithm>
#include <vector>

#include "game/player_ratings.h"
#include "players/ai_planner.h"
#include "players/army_tactics.h"
#include "players/planner_support.h"

using namespace planner;

// Attacks x only when it is in reach and, unless a roll of 95 or more comes up, when the defence
// of the army's province reaches e times the attack ratio. Before the attack, the garrison joins
// the army and DropToGarrison(10) is called.
void CThreatExecutor::StrikeProvince(ProvinceRecord* x)
{
    PlayerRecord* P = Me();
    if (!InReach(x, P))
        return;
    const int64_t e = ProvinceDefenceValue(x);
    const ProvinceRecord* here = ArmyProvince(P);
    const int64_t a = here ? ProvinceDefenceValue(here) : 0;
    const Ratio ratio = AttackRatio(Difficulty());
    if (Roll() < 95 && a < e * ratio.a / ratio.b)
        return;
    P->controller->TakeGarrisonIntoArmy();
    DropToGarrison(10);
    P->controller->AttackProvince(x, uint8_t(!(x->owner && x->owner->IsHuman())), 0);
}

// Orders a robbery against a rival when enough move points remain. The number of tries is what the
// treasury can pay, capped by the rules' RobberyTries for the hero.
void CThreatExecutor::RobOwner(ProvinceRecord* x)
{
    PlayerRecord* P = Me();
    CPlayerController* C = P->controller;
    if (!IsRival(x->owner, P) || C->movePoints < Rules().robberyMovePoints)
        return;
    const int32_t n =
        std::min<int32_t>(P->treasury.TimesAffordable(Rules().robberyCost), Rules().RobberyTries(&P->hero));
    // A robbery already bought this turn stays the one that is carried out.
    if (n > 0 && !(C->flags & kRobberyPending))
        C->OrderRobbery(x->owner, int16_t(n));
}

// Sends as many raiders as the treasury affords, up to maxRaiders, against a rival when enough
// move points remain.
void CThreatExecutor::DeceaseAt(ProvinceRecord* x)
{
    PlayerRecord* P = Me();
    CPlayerController* C = P->controller;
    if (!IsRival(x->owner, P) || C->movePoints < Rules().deceaseMovePoints)
        return;
    const int32_t n = std::min(P->treasury.TimesAffordable(Rules().deceaseCost), Rules().maxRaiders);
    if (n > 0) {
        CArmy killed;
        C->Decease(x, int16_t(n), &killed);
    }
}

void CThreatExecutor::ReinforceFromNeighbours(ProvinceRecord* x)
{
    PullFromNeighbourGarrisons(x, 50, false);
}

// Returns false when the target player has no controller or when no province to strengthen is
// found, and true otherwise.
bool CThreatExecutor::Execute()
{
    CThreatPlan& h = static_cast<CThreatPlan&>(m_plan);
    PlayerRecord* P = Me();
    CPlayerController* C = P->controller;
    const int32_t D = Difficulty();
    if (!h.targetPlayer || !h.targetPlayer->controller)
        return false;

    // f, the strongest foreign neighbour, supplies the defence e the garrison is measured against.
    // It is also the target of the random actions at the end.
    ProvinceRecord* f = StrongestForeignNeighbour(P);
    const int64_t e = f ? ProvinceDefenceValue(f) : 0;
    ProvinceRecord* capital = ProvinceOrNull(P->capital);

    // The province to strengthen.
    ProvinceRecord* b = h.province;
    // With no province in the plan, the scan picks our weakest province that the threatening
    // player can reach, and the capital takes the pick whenever the scan meets it. A roll above 70
    // switches to the capital, and a further roll above 80 to an owned neighbour of it.
    if (!b) {
        MapSnapshot keepReach;
        PlayerRecord* t = h.targetPlayer;
        // The target's reach is refreshed before ReachableWithin tests it.
        t->controller->UpdateReach();
        for (int i = ProvinceCount() - 1; i >= 0; --i) {
            ProvinceRecord* r = ProvinceAt(i);
            if (r->owner != P || !Map().ReachableWithin(uint8_t(i), t->controller->movePoints, t))
                continue;
            if (!b || r == capital || ProvinceDefenceValue(r) < ProvinceDefenceValue(b))
                b = r;
        }
        if (Roll() > 70) {
            b = capital;
            if (Roll() > 80 && capital) {
                const int count = int(capital->neighbours.size());
                const int pick = count ? Draw(count) : 0;
                ProvinceRecord* n = count ? ProvinceOrNull(capital->neighbours[size_t(pick)]) : nullptr;
                b = n && n->owner == P ? n : capital;
            }
        }
    }
    if (!b)
        return false;

    // When the capital is to be strengthened, the army takes the next step toward it and strikes
    // that step if it is enemy land.
    if (b == capital) {
        ProvinceRecord* y = NextStepTowards(b);
        if (y) {
            if (y->owner != P) {
                StrikeProvince(y);
            } else {
                C->MoveArmyTo(y);
            }
        }
    }

    if (b->owner == P) {
        const int slots = b->garrison.Count();
        std::vector<int32_t> list(size_t(slots), 0);
        // Orders are costed against a copy of the treasury, so each order lowers what later slots
        // can buy.
        CResourceBundle budget = P->treasury;
        const bool castle = b->HasCastle();
        auto order = [&](int i, int32_t n) {
            list[size_t(i)] = n;
            if (n > 0)
                budget.Subtract(CResourceBundle::MultipliedCopy(SquadTypeAt(b->garrison, i)->cost, n));
        };
        // In a castle, ranged squads are ordered first at Draw(21)+80 percent of what is
        // affordable.
        if (castle) {
            for (int i = slots - 1; i >= 0; --i) {
                const CSquadType* t = SquadTypeAt(b->garrison, i);
                if (!t || t->rangedAttack == 0)
                    continue;
                int32_t n = std::min(SquadTypeWeight(b->garrison.Item(i)), budget.TimesAffordable(t->cost));
                n = n * (Draw(21) + 80) / 100;
                order(i, n);
            }
        }
        for (int i = slots - 1; i >= 0; --i) {
            const CSquadType* t = SquadTypeAt(b->garrison, i);
            if (!t || (castle && t->rangedAttack > 0))
                continue;
            int32_t n = std::min(SquadTypeWeight(b->garrison.Item(i)), budget.TimesAffordable(t->cost));
            n = n * (Draw(31) + 50) / 100;
            // The other squads get Draw(31)+50 percent, then the plan score capped at 50 percent.
            // For example, 10 affordable with a draw of 20 gives 7, and a score of 30 cuts that to
            // 2.
            n = n * std::min(h.score, 50) / 100;
            order(i, n);
        }
        C->SetGarrisonPendingRecruits(b, list);
        // A garrison below 125 percent of f's defence draws on the neighbouring garrisons.
        if (b->garrison.Strength() < e * 5 / 4)
            ReinforceFromNeighbours(b);
    }

    if (f) {
        // The strike, the robbery and the raid are rolled separately, so any, all or none may
        // happen. D=0 uses lower chances.
        const int32_t strike = D == 0 ? 30 : 40;
        const int32_t rob = D == 0 ? 40 : 45;
        const int32_t raid = D == 0 ? 50 : 60;
        if (Roll() < strike)
            StrikeProvince(f);
        if (Roll() < rob)
            RobOwner(f);
        if (Roll() < raid)
            DeceaseAt(f);
    }
    return true;
}
