// Chooses the province of another player that the field army should attack.
#include <algorithm>
#include <vector>

#include "game/player_ratings.h"
#include "players/ai_planner.h"
#include "players/planner_support.h"

using namespace planner;

namespace {

// One entry per player record while the evaluator runs.
struct MilitaryTargetEntry {
    // The rival whose border provinces this entry gathers.
    PlayerRecord* player = nullptr;
    // Counts our border edges that touch this player. It is later rescaled to 0..30 against the
    // largest count among rivals.
    uint8_t contacts = 0;
    // The best border province found so far for this player. Its score starts as the border scan's
    // strength ratio and is reweighted in the choice loop.
    ProvinceRecord* candidate = nullptr;
    int32_t value = 0;
    // LeaderRule sets this to 20. The executor lowers the strength it needs by this percent.
    int16_t bonusPercent = 0;
    // The rival's EconomyScore, truncated to 16 bits. It is used only to compare the leader with
    // the others.
    int16_t power = 0;
};

// A null player has no capital, so land with no owner never counts as one.
bool IsCapitalOf(const ProvinceRecord* q, const PlayerRecord* p)
{
    return p && q->index == p->capital;
}

// A neighbour of the capital that a rival holds in strength, scouted first:
// strike back at it when the army is strong enough. True when the choice was
// made (whether or not the plan was filled).
bool CounterAttackChoice(CMilitaryPlan& m, PlayerRecord* P, CPlayerController* C, int32_t D)
{
    // Without a capital province there is nothing to strike back from, and the caller moves on.
    ProvinceRecord* capital = ProvinceOrNull(P->capital);
    if (!capital)
        return false;
    ProvinceRecord* candidate = nullptr;
    // Neighbours are scanned from last to first. The first one that qualifies is kept, and only a
    // stronger one that is in reach replaces it.
    for (int k = int(capital->neighbours.size()) - 1; k >= 0; --k) {
        ProvinceRecord* n = ProvinceOrNull(capital->neighbours[size_t(k)]);
        if (!n || !IsRival(n->owner, P))
            continue;
        // A neighbour that cannot be scouted, or whose scouting fails, is skipped.
        if (!C->CanScout(n) || !C->Scout(n))
            continue;
        const PlayerRecord* o = n->owner;
        // A province qualifies when it has a garrison or when its owner's field army stands there.
        const bool qualifies = n->garrison.HasUnits() || (o->armyLocation == n->index && o->army.HasUnits());
        if (!qualifies)
            continue;
        if (!candidate) {
            candidate = n;
        } else if (ProvinceDefenceValue(n) > ProvinceDefenceValue(candidate) && InReach(n, P)) {
            candidate = n;
        }
    }
    // A candidate out of reach returns false, so the caller falls through to its other checks.
    if (!candidate || !InReach(candidate, P))
        return false;

    const ProvinceRecord* armyProvince = ArmyProvince(P);
    // Our side is the defence value of the province the army stands in, or 0 when there is no such
    // province.
    const int64_t a = armyProvince ? ProvinceDefenceValue(armyProvince) : 0;
    // Four times the enemy value, forced to at least 1, so the score division below never divides
    // by zero.
    int64_t e4 = 4 * ProvinceDefenceValue(candidate);
    if (e4 == 0)
        e4 = 1;
    const Ratio r = AttackRatio(D);
    // The strike needs 5a > 4e·r.a/r.b. For example, e=100 with r.a=3 and r.b=2 needs a > 120.
    if (a * 5 <= e4 * r.a / r.b)
        return true;  // too weak to strike back
    // The score is 25a/(4e). For example, a=200 and e=100 give 12.
    m.score = int32_t(a * 25 / e4);
    m.targetPlayer = candidate->owner;
    m.targetProvince = candidate;
    return true;
}

// Among the rivals, the one whose economy leads the others by far gets the
// planner's attention, now and then.
void LeaderRule(std::vector<MilitaryTargetEntry>& entries, const PlayerRecord* P)
{
    int leader = -1;
    // Stores every rival's score in power and picks the highest positive one. Because the scan
    // runs backwards and needs strictly more, a tie goes to the higher index.
    for (int i = int(entries.size()) - 1; i >= 0; --i) {
        MilitaryTargetEntry& e = entries[size_t(i)];
        if (!IsRival(e.player, P))
            continue;
        e.power = int16_t(EconomyScore(e.player));
        if (e.power > 0 && (leader < 0 || e.power > entries[size_t(leader)].power))
            leader = i;
    }
    if (leader < 0)
        return;
    // The lead over the closest rival decides; the leader itself is left out.
    int32_t d = 100;
    for (int i = int(entries.size()) - 1; i >= 0; --i) {
        const MilitaryTargetEntry& e = entries[size_t(i)];
        if (i == leader || !IsRival(e.player, P))
            continue;
        d = std::min<int32_t>(d, entries[size_t(leader)].power - e.power);
    }
    // Only a roll above 85 together with a lead above 40 doubles the leader's value and sets the
    // 20 percent bonus. For example, powers 90 and 45 give d=45, which qualifies.
    if (Roll() > 85 && d > 40) {
        entries[size_t(leader)].value *= 2;
        entries[size_t(leader)].bonusPercent = 20;
    }
}

}  // namespace

// Any owner other than p counts, whatever the standing between them.
bool planner::CapitalHasEnemyNeighbour(const PlayerRecord* p)
{
    const ProvinceRecord* capital = ProvinceOrNull(p->capital);
    if (!capital)
        return false;
    for (uint8_t n : capital->neighbours) {
        const ProvinceRecord* q = ProvinceOrNull(n);
        if (q && q->owner && q->owner != p)
            return true;
    }
    return false;
}

// Fills the military plan with a target player, a province and a score, and returns true on every
// path. Early exits leave the score at 0.
bool CMilitaryEvaluator::Evaluate(CAIPlan& plan) const
{
    CMilitaryPlan& m = static_cast<CMilitaryPlan&>(plan);
    PlayerRecord* P = Me();
    CPlayerController* C = P->controller;
    const int32_t D = Difficulty();

    m.score = 0;
    // There is no plan when the player has already attacked this turn or the field army has no
    // units.
    if ((C->flags & kAttackedThisTurn) || !P->army.HasUnits())
        return true;
    // Reach is refreshed before the InReach tests below use it.
    C->UpdateReach();
    m.score = 0;
    m.targetPlayer = nullptr;
    m.targetProvince = nullptr;

    // An enemy next to the capital makes a counter-attack the first choice. Failing that, an army
    // at home stays put, and an army elsewhere goes on only on a roll of 10 or less.
    if (CapitalHasEnemyNeighbour(P)) {
        if (CounterAttackChoice(m, P, C, D))
            return true;
        if (P->armyLocation == P->capital)
            return true;
        if (Roll() > 10)
            return true;
    }

    const ProvinceRecord* armyProvince = ArmyProvince(P);
    // S is the attack force: the field army plus the garrison of the province it stands in.
    const int64_t S = int64_t(armyProvince ? armyProvince->garrison.Strength() : 0) + P->army.Strength();

    const int provinceCount = ProvinceCount();
    // The entries follow PlayerAt order, so entries[i] belongs to PlayerAt(i).
    std::vector<MilitaryTargetEntry> entries(static_cast<size_t>(PlayerCount()));
    for (int i = 0; i < PlayerCount(); ++i)
        entries[size_t(i)].player = PlayerAt(i);
    // Looks up an owner's entry by pointer. An owner not in the list gets the first entry.
    auto entryOf = [&](const PlayerRecord* o) -> MilitaryTargetEntry& {
        for (MilitaryTargetEntry& e : entries)
            if (e.player == o)
                return e;
        return entries.front();
    };

    // Steps from the capital over the whole map; 1 where the distance is 0.
    std::vector<int16_t> dist(size_t(provinceCount), 1);
    // Distances are read right after ComputeAll fills them from the capital. Without a capital
    // every distance stays 1, which keeps the quotient below from dividing by zero.
    if (ProvinceOrNull(P->capital)) {
        MapSnapshot keepReach;
        Map().ComputeAll(P->capital, 0);
        for (int i = 0; i < provinceCount; ++i) {
            const int16_t d = Map().Distance(uint8_t(i));
            dist[size_t(i)] = d == 0 ? 1 : d;
        }
    }

    const int64_t myStrength = PlayerStrength(P);
    // Indexed by difficulty. A rival's capital counts at 30 percent of its defence at D=0 and at
    // 70 percent at D=3, so low difficulty makes capitals more attractive.
    static constexpr int32_t kCapitalWeight[4] = {30, 50, 60, 70};

    // Border scan: every rival province next to one of ours, scored by how
    // easily the army standing where it is would take it.
    for (int qi = provinceCount - 1; qi >= 0; --qi) {
        const ProvinceRecord* q = ProvinceAt(qi);
        if (q->owner != P)
            continue;
        for (int k = int(q->neighbours.size()) - 1; k >= 0; --k) {
            const int ni = q->neighbours[size_t(k)];
            if (ni >= qi)
                continue;
            ProvinceRecord* n = ProvinceAt(ni);
            // The province attacked last is skipped once attackRepeatCount exceeds 3.
            if (ni == C->lastAttackedProvince && C->attackRepeatCount > 3)
                continue;
            PlayerRecord* o = n->owner;
            if (!IsRival(o, P))
                continue;
            MilitaryTargetEntry& e = entryOf(o);
            e.contacts = uint8_t(e.contacts + 1);
            // Once a rival has a positive candidate in reach, provinces out of reach no longer
            // replace it, though the contact above was still counted.
            if (e.candidate && e.value > 0 && InReach(e.candidate, P) && !InReach(n, P))
                continue;

            // w is the defence to beat, taken as 10 for an undefended province. Above D=0 it grows
            // 20 percent next to the current candidate and shrinks 30 percent when in reach.
            // Capitals are scaled by kCapitalWeight. For example, a capital of 200 at D=1 in reach
            // gives 200·50/100·70/100 = 70.
            int64_t w = ProvinceDefenceValue(n);
            if (w == 0)
                w = 10;
            if (D != 0 && e.candidate && AreNeighbours(n, e.candidate))
                w = w * 120 / 100;
            const bool capitalOfOwner = IsCapitalOf(n, o);
            if (capitalOfOwner)
                w = w * kCapitalWeight[std::clamp(D, 0, 3)] / 100;
            if (D != 0 && InReach(n, P))
                w = w * 70 / 100;
            if (w == 0)
                w = 1;
            // s is how many times the force covers w. For example, S=700 and w=70 give 10.
            int64_t s = S / w;
            const int64_t theirStrength = PlayerStrength(o);
            // Against a much weaker owner the score grows: 150 percent for a capital when we are
            // over five times stronger, and 130 percent when over four times stronger. Both can
            // apply.
            if (capitalOfOwner && myStrength > 5 * theirStrength)
                s = s * 150 / 100;
            if (myStrength > 4 * theirStrength)
                s = s * 130 / 100;
            if (e.candidate) {
                // A province farther from our capital than the candidate is divided by the integer
                // distance quotient. For example, 6 steps against 2 divides s by 3. Nearer ones
                // are never raised.
                int32_t quotient = dist[size_t(ni)] / dist[e.candidate->index];
                if (quotient < 1)
                    quotient = 1;
                s /= quotient;
            }
            s = std::min(s, S);

            // A rival's first candidate is always taken. A later province must beat 1.5 times the
            // held value and then be in reach or win a roll above 80. Otherwise it replaces the
            // candidate only when it is in reach and the candidate is not.
            bool take = false;
            if (!e.candidate) {
                take = true;
            } else {
                if (s > e.value * 3 / 2) {
                    if (Roll() > 80 || InReach(n, P))
                        take = true;
                }
                if (!take) {
                    if (InReach(e.candidate, P) || !InReach(n, P))
                        continue;
                    take = true;
                }
            }
            e.value = s;
            e.candidate = n;
        }
    }

    // LeaderRule works on the raw border values, before the scaling below.
    LeaderRule(entries, P);

    // Normalise.
    int32_t maxContacts = 0;
    int32_t maxValue = 0;
    for (const MilitaryTargetEntry& e : entries) {
        if (!IsRival(e.player, P))
            continue;
        maxContacts = std::max<int32_t>(maxContacts, e.contacts);
        maxValue = std::max(maxValue, e.value);
    }
    // Forcing the maxima to at least 1 and 3 guards the divisions that follow.
    if (maxContacts == 0)
        maxContacts = 1;
    if (maxValue < 4)
        maxValue = 3;
    for (MilitaryTargetEntry& e : entries)
        e.contacts = uint8_t(e.contacts * 30 / maxContacts);

    // Choose.
    for (int i = PlayerCount() - 1; i >= 0; --i) {
        PlayerRecord* o = PlayerAt(i);
        if (!IsRival(o, P))
            continue;
        MilitaryTargetEntry& e = entries[size_t(i)];
        const int32_t r = Draw(11);
        // The value is scaled by 60 plus Draw(11) plus the contact share, over the largest value.
        // For example, the largest value with full contacts and a draw of 5 becomes 95.
        e.value = e.value * (r + 60 + e.contacts) / maxValue;
        // Below D=3, a human rival gets 40 percent more on a roll above 70. Last evaluation's
        // target gets 30 percent more.
        if (D != 3 && o->controller->IsHuman()) {
            if (Roll() > 70)
                e.value = e.value * 140 / 100;
        }
        if (o == C->lastMilitaryTarget)
            e.value = e.value * 130 / 100;
        const bool reachE = e.candidate && InReach(e.candidate, P);
        const bool reachM = m.targetProvince && InReach(m.targetProvince, P);
        bool take;
        // While the score is 0 any rival takes the plan. Otherwise a higher value wins when
        // reachability matches, and a reachable plan target is never given up. An unreachable plan
        // target yields to a reachable rival unless that rival has at most half the score and a
        // roll under 71 comes up.
        if (m.score == 0) {
            take = true;
        } else if (e.value > m.score && reachE == reachM) {
            take = true;
        } else if (reachM || !reachE) {
            take = false;
        } else {
            take = !(e.value <= m.score / 2 && Roll() < 71);
        }
        if (take) {
            m.score = e.value;
            m.targetPlayer = o;
            m.targetProvince = e.candidate;
            m.bonusPercent = e.bonusPercent;
        }
    }

    // Weak fallback: with no good border target, go for the weakest rival's
    // capital.
    if (m.score < Draw(35) + 1) {
        // The entry is myStrength/(2·theirs+1), capped at INT32_MAX, for each player with a
        // controller, and -1 otherwise. For example, 1000 against 99 gives 5.
        std::vector<int32_t> values(size_t(PlayerCount()), -1);
        int32_t maxWeak = 0;
        for (int i = 0; i < PlayerCount(); ++i) {
            const PlayerRecord* o = PlayerAt(i);
            if (o->controller)
                values[size_t(i)] =
                    int32_t(std::min<int64_t>(myStrength / (2 * PlayerStrength(o) + 1), INT32_MAX));
            maxWeak = std::max(maxWeak, values[size_t(i)]);
        }
        if (maxWeak < 4)
            maxWeak = 3;
        m.score = 0;
        m.targetPlayer = nullptr;
        for (int i = PlayerCount() - 1; i >= 0; --i) {
            PlayerRecord* o = PlayerAt(i);
            if (!IsRival(o, P))
                continue;
            // Each rival scores value·50/maxWeak, and the highest positive score aims the plan at
            // that rival's capital. If none is positive, the plan ends with no target player and a
            // score of 0.
            const int32_t value = values[size_t(i)] * 50 / maxWeak;
            if (value > m.score) {
                m.score = value;
                m.targetPlayer = o;
                m.targetProvince = ProvinceOrNull(o->capital);
                m.bonusPercent = entries[size_t(i)].bonusPercent;
            }
        }
    }

    // An enemy beside our capital cuts the score to 30 percent. So does, in the first 10 turns, a
    // target that holds under a sixth of the provinces.
    if (CapitalHasEnemyNeighbour(P))
        m.score = m.score * 30 / 100;
    if (m.targetPlayer && m.targetPlayer->controller && Game().turn < 10) {
        if (m.targetPlayer->controller->CountProvinces() < provinceCount / 6)
            m.score = m.score * 30 / 100;
    }
    // Strong players are not held back when every rival is weak: the planner
    // keeps pressing toward the end of the game.
    C->lastMilitaryTarget = m.targetPlayer;
    return true;
}
