// Measures how much the rivals' armies threaten us, and chooses what the
// home economy should do.
#include <algorithm>

#include "game/player_ratings.h"
#include "players/ai_planner.h"
#include "players/planner_support.h"

using namespace planner;

// Scores the threat in two passes: rival armies fewer than four steps from our capital decide it
// first, naming the nearest rival and the capital; only when none is that close is the strongest
// rival able to reach our provinces weighed against us.
bool CThreatEvaluator::Evaluate(CAIPlan& plan) const
{
    CThreatPlan& h = static_cast<CThreatPlan&>(plan);
    PlayerRecord* P = Me();
    h.score = 0;
    h.targetPlayer = nullptr;
    h.province = nullptr;

    // Armies standing close to our capital.
    ProvinceRecord* capital = ProvinceOrNull(P->capital);
    if (capital) {
        PlayerRecord* target = nullptr;
        int32_t targetDistance = 0;
        {
            MapSnapshot keepReach;
            Map().ComputeAll(capital->index, 0);
            for (int i = PlayerCount() - 1; i >= 0; --i) {
                PlayerRecord* o = PlayerAt(i);
                if (!IsRival(o, P))
                    continue;
                const ProvinceRecord* at = ArmyProvince(o);
                if (!at)
                    continue;
                const int32_t d = Map().Distance(at);
                if (d < 4) {
                    // Closer armies weigh far more: distance 0 adds 16*12=192, 1 adds 9*11=99, 2
                    // adds 4*10=40 and 3 adds 1*9=9, summed over every close rival.
                    h.score += (4 - d) * (4 - d) * (12 - d);
                    // The test is strict, so on equal distances the rival met first, at the higher
                    // index, stays the target.
                    if (!target || d < targetDistance) {
                        target = o;
                        targetDistance = d;
                    }
                }
            }
        }
        // A target exists exactly when something was added to the score, so the second pass starts
        // from a score of 0.
        if (target) {
            h.targetPlayer = target;
            h.province = capital;
            return true;
        }
    }

    // The strongest rival that can reach our provinces.
    int64_t own = 2 * (PlayerStrengthWithCastles(P) + PlayerStrength(P)) + 1;
    if (own == 0)
        own = 1;
    int64_t best = 0;
    for (int i = PlayerCount() - 1; i >= 0; --i) {
        PlayerRecord* o = PlayerAt(i);
        if (!IsRival(o, P))
            continue;
        MapSnapshot keepReach;
        o->controller->UpdateReach();
        int64_t v = 2 * PlayerStrengthWithCastles(o) + PlayerStrength(o) + 1;
        for (int q = ProvinceCount() - 1; q >= 0; --q) {
            if (ProvinceAt(q)->owner != P)
                continue;
            // Each of our provinces the rival can reach with its move points adds a tenth,
            // truncated: 100 becomes 110, then 121.
            if (Map().ReachableWithin(uint8_t(q), o->controller->movePoints, o))
                v = v * 110 / 100;
        }
        if (v > best) {
            best = v;
            h.targetPlayer = o;
        }
    }
    // The strongest rival's weight over ours, times five, in whole numbers: a best of 300 against
    // our 101 gives 14.
    int64_t score = best * 5 / own;
    score = (score * 100) / (std::max<int64_t>(best, 5) * 100);
    h.score = int32_t(score);
    return true;
}

namespace {

struct NeutralChoice {
    int32_t score = 0;
    ProvinceRecord* province = nullptr;
};

// A reachable unowned neighbour of the capital scores 101 and is named as the province; otherwise
// no province is named, and the score grows with unowned land and falls with how much of it is
// reachable.
NeutralChoice NeutralScore(PlayerRecord* P)
{
    NeutralChoice result;
    if (ProvinceRecord* capital = ProvinceOrNull(P->capital)) {
        for (int k = int(capital->neighbours.size()) - 1; k >= 0; --k) {
            ProvinceRecord* x = ProvinceOrNull(capital->neighbours[size_t(k)]);
            if (x && !x->owner && InReach(x, P)) {
                result.score = 101;
                result.province = x;
                return result;
            }
        }
    }
    int32_t n = 0;
    int32_t m = 0;
    for (int i = 0; i < ProvinceCount(); ++i) {
        const ProvinceRecord* q = ProvinceAt(i);
        if (q->owner)
            continue;
        ++n;
        if (InReach(q, P))
            ++m;
    }
    // Either count being zero gives m, which is then 0, since m never exceeds n.
    if (m < 1 || n < 1) {
        result.score = m;
        return result;
    }
    // Of 20 provinces, 10 unowned and 5 of them reachable give 60 - 30 + 20 = 50.
    result.score = 60 - 60 * m / n + 40 * n / ProvinceCount();
    return result;
}

struct RobberyChoice {
    int32_t score = 0;
    PlayerRecord* victim = nullptr;
};

// Scores robbing a rival only when we can pay the robbery cost, have a first squad type, cannot
// afford three of its squads, and Roll() comes under 30; the score is capped at 70.
RobberyChoice RobberyScore(PlayerRecord* P)
{
    RobberyChoice result;
    if (P->treasury.AnyLess(Rules().robberyCost))
        return result;
    if (P->army.Count() == 0 || !SquadTypeAt(P->army, 0))
        return result;
    const CResourceBundle k3 = CResourceBundle::MultipliedCopy(SquadTypeAt(P->army, 0)->cost, 3);
    // AnyLess is true when some resource falls short, so a treasury covering three squads in every
    // resource returns here with no score.
    if (!P->treasury.AnyLess(k3))
        return result;
    if (Roll() >= 30)
        return result;

    PlayerRecord* victim = nullptr;
    CResourceBundle victimIncome;
    for (int i = PlayerCount() - 1; i >= 0; --i) {
        PlayerRecord* o = PlayerAt(i);
        if (!IsRival(o, P))
            continue;
        const CResourceBundle income = o->controller->TotalIncome();
        // A rival displaces the current victim only with greater income in every resource; the
        // first one examined is taken unconditionally.
        if (!victim || income.AllGreater(victimIncome)) {
            victim = o;
            victimIncome = income;
        }
    }
    if (!victim)
        return result;
    result.victim = victim;
    result.score = std::min(victimIncome.TimesAffordable(P->controller->TotalIncome()), 70);
    return result;
}

// A random Draw(11) when we own nothing or unowned land covers at least 15 plus Draw(16) percent
// of the map; otherwise our share of the map less the share of our provinces holding castles.
int32_t EconomyScoreOfHome(PlayerRecord* P)
{
    const int32_t r = Draw(11);
    int32_t neutral = 0, own = 0, castles = 0;
    for (int i = 0; i < ProvinceCount(); ++i) {
        const ProvinceRecord* q = ProvinceAt(i);
        if (!q->owner)
            ++neutral;
        if (q->owner == P) {
            ++own;
            if (q->HasCastle())
                ++castles;
        }
    }
    // This return also spares the divisions below a zero divisor, since owning a province means
    // the count is above zero.
    if (own == 0)
        return r;
    const int32_t t = Draw(16) + 15;
    if (neutral * 100 / ProvinceCount() >= t)
        return r;
    // Owning 8 of 20 provinces with 2 castles gives 20 - 12 = 8; results under 1 become 6.
    const int32_t v = own * 50 / ProvinceCount() - castles * 50 / own;
    return v < 1 ? 6 : v;
}

}  // namespace

bool CHomeEvaluator::Evaluate(CAIPlan& plan) const
{
    CHomePlan& k = static_cast<CHomePlan&>(plan);
    PlayerRecord* P = Me();
    k.score = 0;
    k.targetPlayer = nullptr;
    k.province = nullptr;

    if (CapitalHasEnemyNeighbour(P)) {
        k.province = ProvinceOrNull(P->capital);
        k.score = 50;
        k.kind = kHomeMuster;
        if (Roll() < 15)
            k.kind = kHomeEconomy;
        return true;
    }
    if (!P->army.HasUnits()) {
        k.score = 100;
        k.province = ArmyProvince(P);
        k.kind = kHomeMuster;
        return true;
    }
    const NeutralChoice a = NeutralScore(P);
    const RobberyChoice b = RobberyScore(P);
    const int32_t c = EconomyScoreOfHome(P);
    const int32_t m = std::max(b.score, c);
    // Neutral must beat both others strictly and robbery must beat economy strictly, so ties go to
    // economy.
    if (a.score > m) {
        k.score = a.score;
        k.province = a.province;
        k.kind = kHomeNeutral;
    } else if (c < b.score) {
        k.score = b.score;
        k.targetPlayer = b.victim;
        k.kind = kHomeRobbery;
    } else {
        k.score = c;
        k.kind = kHomeEconomy;
    }
    return true;
}
