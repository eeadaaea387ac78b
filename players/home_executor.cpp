// Carries out the home plan: keep the capital garrisoned, run the plan's
// program (muster, neutral province, economy, robbery), trade toward a fixed
// mix and recruit into the most pressured provinces while gold lasts.
#include <algorithm>
#include <vector>

#include "game/player_ratings.h"
#include "players/ai_planner.h"
#include "players/army_tactics.h"
#include "players/home_economy.h"
#include "players/planner_support.h"

using namespace planner;

namespace {

// The shares the treasury is traded toward: gold, metal, stone.
constexpr int32_t kGoldShare = 50;
// Each share is a percentage of the treasury's gold, metal and stone together. The three add up to
// 100, and the trading code lets a kind fall five points below its share before it acts.
constexpr int32_t kMetalShare = 35;
constexpr int32_t kStoneShare = 15;

// Sum over the squad indexes with room of cost x room.
CResourceBundle RecruitRoomCost()
{
    // The room at each squad index is summed over all of the player's garrisons and priced with
    // the army's squad type at that same index. Indexes whose room is zero or negative, or whose
    // army squad has no type, add nothing. For example, a room of 4 for a type costing 10 gold
    // adds 40 gold.
    PlayerRecord* P = Me();
    CResourceBundle total;
    for (int i = 0; i < P->army.Count(); ++i) {
        const int32_t room = TypeRecruitRoom(i);
        if (room > 0 && SquadTypeAt(P->army, i))
            total.Add(CResourceBundle::MultipliedCopy(SquadTypeAt(P->army, i)->cost, room));
    }
    return total;
}

// The world's position of a resource kind, or -1 when the world has none.
int32_t KindIndex(uint32_t code)
{
    // The position in the world's kind list is also the index into a treasury, so
    // RebalanceResources skips any kind whose code is not listed.
    const std::vector<uint32_t>& kinds = World().kinds;
    for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i] == code)
            return int32_t(i);
    return -1;
}

}  // namespace

int32_t TypeRecruitRoom(int i)
{
    // Room is the type's weight minus the recruits already pending, added over every owned
    // province whose garrison has a squad at index i. Garrisons shorter than that are skipped. A
    // province with weight 10 and 3 pending adds 7.
    PlayerRecord* P = Me();
    int32_t room = 0;
    for (int q = 0; q < ProvinceCount(); ++q) {
        const ProvinceRecord* r = ProvinceAt(q);
        if (r->owner != P || i >= r->garrison.Count())
            continue;
        room += SquadTypeWeight(r->garrison.Item(i)) - r->garrison.Item(i)->pending;
    }
    return room;
}

bool CanAffordRecruitRoom()
{
    // The test is strictly greater in every kind, so a treasury that exactly matches the cost of
    // filling all room does not count as able.
    return Me()->treasury.AllGreater(RecruitRoomCost());
}

bool CanAffordRecruitsAfter(const CResourceBundle& reserve)
{
    PlayerRecord* P = Me();
    // At difficulty 3 each kind of the reserve is cut by a quarter before the test, so 40 gold
    // becomes 30. The treasury must still exceed that after the full recruit room is paid.
    CResourceBundle z = reserve;
    if (Difficulty() == 3)
        for (int i = 0; i < z.Count(); ++i)
            z[i].Add(-z[i] / 4);
    return CResourceBundle::SubtractedCopy(P->treasury, RecruitRoomCost()).AllGreater(z);
}

int64_t ForeignPressure(const ProvinceRecord* q)
{
    const PlayerRecord* P = Me();
    // Only neighbours owned by another player count; neutral and own provinces add nothing. Each
    // foreign one adds its defence value plus 10, so it weighs something even when its defence
    // value is zero.
    int64_t sum = 0;
    for (uint8_t n : q->neighbours) {
        const ProvinceRecord* r = ProvinceOrNull(n);
        if (r && r->owner && r->owner != P)
            sum += ProvinceDefenceValue(r) + 10;
    }
    return sum;
}

int64_t ForeignPressureWithin(const ProvinceRecord* q, uint8_t radius)
{
    const PlayerRecord* P = Me();
    int64_t sum = 0;
    // Distances are computed out to the radius from q. The d >= 1 test leaves q itself out, so the
    // same per-province value as ForeignPressure is summed over every foreign province within the
    // radius.
    MapSnapshot keepReach;
    Map().ComputeAll(q->index, radius);
    for (int i = 0; i < ProvinceCount(); ++i) {
        const ProvinceRecord* r = ProvinceAt(i);
        const int32_t d = Map().Distance(r);
        if (d >= 1 && d <= radius && r->owner && r->owner != P)
            sum += ProvinceDefenceValue(r) + 10;
    }
    return sum;
}

ProvinceRecord* FindPressuredProvince(int32_t start, int32_t depth)
{
    PlayerRecord* P = Me();
    if (!ProvinceOrNull(start))
        return nullptr;
    // A depth of 0 means no limit but the province count. The ring loop also ends at the unreached
    // distance, and the start itself, at distance 0, is never chosen.
    const int32_t limit = depth != 0 ? depth : ProvinceCount();
    ProvinceRecord* best = nullptr;
    int64_t bestV = 0;
    MapSnapshot keepReach;
    Map().ComputeAll(uint8_t(start), uint8_t(std::clamp(depth, 0, 255)));
    // Rings are searched outward, and the first ring holding any candidate ends the search, so a
    // nearer province always wins over a farther one. Within a ring every value carries the same
    // factor limit + 1 - d.
    for (int32_t d = 1; d <= limit && d < CProvinceDistanceMap::kUnreached; ++d) {
        for (int i = 0; i < ProvinceCount(); ++i) {
            ProvinceRecord* q = ProvinceAt(i);
            if (q->owner != P || Map().Distance(q) != d)
                continue;
            // Castle provinces hold on their own; only the capital is counted.
            if (q->HasCastle() && q->index != P->capital)
                continue;
            const int64_t v = ForeignPressure(q) * (limit + 1 - d);
            // A province above the best replaces it. One above four fifths of the best replaces it
            // on a roll under 50, or when its income is at least as large in every kind. An empty
            // garrison wins when its value is more than a third of the best, and the best then
            // becomes its value times one and a half. With a best of 90, an empty province valued
            // 40 takes over, since 120 > 90, and sets the best to 60.
            if (!best || v > bestV) {
                best = q;
                bestV = v;
            } else if (v > bestV * 4 / 5) {
                if (Roll() < 50 || q->income.AllAtLeast(best->income)) {
                    best = q;
                    bestV = v;
                }
            } else if (!q->garrison.HasUnits() && v * 3 > bestV) {
                best = q;
                bestV = v * 3 / 2;
            }
        }
        if (best)
            break;
    }
    return best;
}

int32_t CapitalGarrisonPercent()
{
    PlayerRecord* P = Me();
    const ProvinceRecord* capital = ProvinceOrNull(P->capital);
    if (!capital)
        return 10;
    // c[d] counts foreign provinces at distance d from the capital; index 0 is unused. One rival
    // at distance 1 and two at distance 2 give 70 + 40 = 110, clamped to 90. With none at all the
    // result is the floor of 10, as it is for a missing capital.
    int32_t c[5] = {0, 0, 0, 0, 0};
    {
        MapSnapshot keepReach;
        Map().ComputeAll(capital->index, 4);
        for (int i = 0; i < ProvinceCount(); ++i) {
            const ProvinceRecord* r = ProvinceAt(i);
            const int32_t d = Map().Distance(r);
            if (d >= 1 && d <= 4 && r->owner && r->owner != P)
                ++c[d];
        }
    }
    return std::clamp(c[1] * 70 + c[2] * 20 + c[3] * 4 + c[4], 10, 90);
}

void FillEmptyGarrisons()
{
    PlayerRecord* P = Me();
    // Provinces are walked from the last index down, and only own provinces with an empty garrison
    // pull units from their neighbours.
    for (int i = ProvinceCount() - 1; i >= 0; --i) {
        ProvinceRecord* q = ProvinceAt(i);
        if (q->owner == P && !q->garrison.HasUnits())
            PullFromNeighbourGarrisons(q, 15, false);
    }
}

bool NeedsRebalance(const CResourceBundle& b, int32_t g, int32_t m, int32_t s)
{
    // A roll of 81 or more asks for a rebalance whatever the mix, and so does an empty treasury.
    // Otherwise some kind must sit more than five points under its share: with shares of 50/35/15,
    // 44 percent gold triggers it but 45 does not.
    if (Roll() >= 81)
        return true;
    const int32_t G = b.Get(kGold), M = b.Get(kMetal), S = b.Get(kStone);
    const int64_t T = int64_t(G) + M + S;
    if (T == 0)
        return true;
    return int64_t(G) * 100 / T < g - 5 || int64_t(M) * 100 / T < m - 5 || int64_t(S) * 100 / T < s - 5;
}

void TradeForShare(int32_t source, int32_t amount, int32_t total, int32_t target, int16_t deficit)
{
    PlayerRecord* P = Me();
    int32_t a = 0, b = 0;
    TradingRates(P, source, target, &a, &b);
    if (a == 0 || total == 0)
        return;
    // The deficit is first scaled by the source's part of the total and then applied to the amount
    // as a percentage. An amount of 600 out of a total of 1000 with a deficit of 20 gives 20 * 600
    // / 1000 = 12, so 72 units are given. The rate returns b units for every a given.
    int64_t give = int64_t(amount) * (int64_t(deficit) * amount / total) / 100;
    int64_t get = int64_t(b) * give / a;
    // What the treasury has no room for is not bought, and what would have
    // paid for it is kept.
    const int64_t room = int64_t(kMaxAmount) - P->treasury[target];
    // With a = 3 and b = 2, a give of 90 would get 60. If there is room for only 40, the gain
    // drops to 40 and the payment to the rounded-up 60 that buys it.
    if (get > room && b > 0) {
        get = std::max<int64_t>(room, 0);
        give = std::min(give, (get * a + b - 1) / b);
    }
    if (get > 0) {
        // The source kind is never driven below zero.
        P->treasury[source] = std::max<int64_t>(P->treasury[source] - give, 0);
        P->treasury[target].Add(get);
    }
}

void RebalanceResources(int32_t g, int32_t m, int32_t s)
{
    PlayerRecord* P = Me();
    const int32_t G = P->treasury.Get(kGold), M = P->treasury.Get(kMetal), S = P->treasury.Get(kStone);
    const int64_t T = int64_t(G) + M + S;
    if (T == 0)
        return;
    // Shares are whole percentages, and the division truncates them.
    const int32_t shareG = int32_t(int64_t(G) * 100 / T);
    const int32_t shareM = int32_t(int64_t(M) * 100 / T);
    const int32_t shareS = int32_t(int64_t(S) * 100 / T);
    // Excess is a share's distance above its target plus five. Metal is sold when its excess is
    // positive and the largest. Stone is sold when its excess is at least 1 and above gold's, and
    // gold when its own excess is positive; with no excess anywhere nothing is traded. A treasury
    // of 200/700/100 gives shares of 20/70/10 and excesses of -35/30/-10, so metal is sold, with
    // gold's deficit 30 and stone's 5.
    const int32_t eG = shareG - g - 5, eM = shareM - m - 5, eS = shareS - s - 5;
    uint32_t source;
    if (eM > 0 && eM > std::max(eG, eS)) {
        source = kMetal;
    } else if (eS >= 1 && eS > eG) {
        source = kStone;
    } else if (eG > 0) {
        source = kGold;
    } else {
        return;
    }
    const int16_t dG = int16_t(std::max(0, g - shareG));
    const int16_t dM = int16_t(std::max(0, m - shareM));
    const int16_t dS = int16_t(std::max(0, s - shareS));
    const int32_t sourceIndex = KindIndex(source);
    if (sourceIndex < 0)
        return;
    // The source amount is read once, so both trades are sized from the treasury as it stood
    // before either. The second trade may find less left, and TradeForShare then stops the source
    // at zero.
    const int32_t amount = P->treasury[sourceIndex];
    if (amount == 0)
        return;
    const struct {
        uint32_t kind;
        int16_t deficit;
    } targets[3] = {{kGold, dG}, {kMetal, dM}, {kStone, dS}};
    for (const auto& t : targets) {
        const int32_t targetIndex = KindIndex(t.kind);
        if (t.kind == source || targetIndex < 0)
            continue;
        TradeForShare(sourceIndex, amount, int32_t(std::min<int64_t>(T, INT32_MAX)), targetIndex, t.deficit);
    }
}

void RobVictim(PlayerRecord* v)
{
    PlayerRecord* P = Me();
    CPlayerController* C = P->controller;
    const int32_t D = Difficulty();
    const int32_t r = Roll();
    // The chance of skipping falls as difficulty rises: the robbery is skipped on a roll below 40,
    // 50 or 60 for difficulty 3, difficulty 2 and anything lower.
    if ((D == 3 && r < 40) || (D == 2 && r < 50) || (D < 2 && r < 60))
        return;
    if (!v) {
        // With no victim given, the scan starts at the last player and keeps the first rival met.
        // A later rival replaces it only when that rival's total income is greater in every kind.
        CResourceBundle chosenIncome;
        for (int i = PlayerCount() - 1; i >= 0; --i) {
            PlayerRecord* o = PlayerAt(i);
            if (!IsRival(o, P))
                continue;
            const CResourceBundle income = o->controller->TotalIncome();
            if (!v || income.AllGreater(chosenIncome)) {
                v = o;
                chosenIncome = income;
            }
        }
    }
    // A victim that left the game would never be robbed, and the price paid
    // would be lost; a robbery already bought this turn is the one carried out;
    // an attack may have spent the move points a robbery needs.
    if (!IsRival(v, P) || (C->flags & kRobberyPending) || C->movePoints < Rules().robberyMovePoints)
        return;
    // The tries are the smaller of how often the treasury pays the robbery cost and how many tries
    // the hero allows. No robbery is ordered when either is zero.
    const int32_t n =
        std::min<int32_t>(P->treasury.TimesAffordable(Rules().robberyCost), Rules().RobberyTries(&P->hero));
    if (n > 0)
        C->OrderRobbery(v, int16_t(n));
}

bool RecruitAt(ProvinceRecord* x, int32_t k)
{
    PlayerRecord* P = Me();
    ProvinceRecord* here = ArmyProvince(P);
    // Without a province, a roll under 35 takes the army's province. Otherwise it takes the most
    // pressured province within 3 of the army, then within 3 of the capital, and falls back to the
    // army's province.
    if (!x) {
        if (Roll() < 35) {
            x = here;
        } else {
            x = here ? FindPressuredProvince(here->index, 3) : nullptr;
            if (!x)
                x = FindPressuredProvince(P->capital, 3);
            if (!x)
                x = here;
        }
    }
    // Units are only ever bought into one of the player's own garrisons.
    if (!x || !x->owner || x->owner != P)
        return false;

    // Up to three rounds of trading toward the fixed mix run before pricing, since NeedsRebalance
    // can also return true on the roll alone.
    if (NeedsRebalance(P->treasury, kGoldShare, kMetalShare, kStoneShare)) {
        for (int i = 0; i < 3; ++i) {
            RebalanceResources(kGoldShare, kMetalShare, kStoneShare);
            if (!NeedsRebalance(P->treasury, kGoldShare, kMetalShare, kStoneShare))
                break;
        }
    }

    // Recruits are priced against a working copy of the treasury. The real treasury is not charged
    // here; only the pending counts are set at the end.
    CResourceBundle budget = P->treasury;
    const int n = x->garrison.Count();
    std::vector<int32_t> priority(size_t(n), 0);
    int best = -1;
    for (int i = n - 1; i >= 0; --i) {
        const CSquadType* t = SquadTypeAt(x->garrison, i);
        if (!t)
            continue;
        const int32_t a = budget.TimesAffordable(t->cost);
        // Ranged types in a castle province weigh hit points, melee and ranged attack. Elsewhere
        // hit points count more in the army's own province. A type with 10 hp and 5 melee there
        // scores 50 + 40, plus 2 for each time the budget pays its cost, so 102 when it pays 6
        // times. Ties for best go to the highest index, since the scan runs downward with a strict
        // test.
        int32_t p;
        if (x->HasCastle() && t->rangedAttack > 0) {
            p = t->hp * 7 + t->meleeAttack * 8 + t->rangedAttack * 10;
        } else if (x == here) {
            p = t->hp * 5 + t->meleeAttack * 8;
        } else {
            p = t->hp * 3 + t->meleeAttack * 8;
        }
        p += 2 * a;
        priority[size_t(i)] = p;
        if (best < 0 || p > priority[size_t(best)])
            best = i;
    }

    // This is a selection sort: the largest remaining priority is taken each time and then zeroed,
    // so order[0] holds the highest.
    std::vector<int> order(size_t(n), 0);
    for (int s = 0; s < n; ++s) {
        int m = s;
        for (int j = 0; j < n; ++j)
            if (priority[size_t(j)] > priority[size_t(m)])
                m = j;
        order[size_t(s)] = m;
        priority[size_t(m)] = 0;
    }

    std::vector<int32_t> list(size_t(n), 0);
    bool ordered = false;
    // order is walked from its end, so lower priorities take their share of the budget before the
    // best type does.
    for (int s = n - 1; s >= 0; --s) {
        const int i = order[size_t(s)];
        const CSquadType* t = SquadTypeAt(x->garrison, i);
        if (!t)
            continue;
        // Never order more than the room left: a negative order would take
        // units away when the turn's recruits join.
        int32_t c = std::max(0, std::min(TypeRecruitRoom(i), budget.TimesAffordable(t->cost)));
        // Every type but the best is cut to 70 percent unless that would leave nothing: 10 becomes
        // 7, while 1 stays 1. The k percentage comes after, so 7 at k = 50 gives 3.
        if (i != best && c * 70 / 100 > 0)
            c = c * 70 / 100;
        c = c * k / 100;
        list[size_t(i)] = c;
        if (c > 0) {
            budget.Subtract(CResourceBundle::MultipliedCopy(t->cost, c));
            ordered = true;
        }
    }
    P->controller->SetGarrisonPendingRecruits(x, list);
    return ordered;
}

bool CHomeExecutor::Execute()
{
    CHomePlan& k = static_cast<CHomePlan&>(m_plan);
    PlayerRecord* P = Me();
    CPlayerController* C = P->controller;
    const int32_t D = Difficulty();

    // The capital is topped up first. An empty garrison gets 90 percent of its room; a manned one,
    // on a roll under 60, gets the share CapitalGarrisonPercent derives from nearby rivals.
    if (ProvinceRecord* capital = CapitalOf(P)) {
        if (capital->garrison.HasUnits()) {
            if (Roll() < 60)
                RecruitAt(capital, CapitalGarrisonPercent());
        } else {
            RecruitAt(capital, 90);
        }
    }

    // If the army is still empty after taking the garrison, the plan is replaced by a muster at
    // the army's province with score 100, whatever kind had been planned.
    C->TakeGarrisonIntoArmy();
    if (!P->army.HasUnits()) {
        C->TakeGarrisonIntoArmy();
        if (!P->army.HasUnits()) {
            k.kind = kHomeMuster;
            k.province = ArmyProvince(P);
            k.score = 100;
        }
    }

    // The plan's program runs only while the army stands in one of the player's own provinces.
    // Otherwise the player builds if it can afford its recruit room, expands, and robs above
    // difficulty 0.
    const ProvinceRecord* here = ArmyProvince(P);
    if (here && here->owner == P) {
        switch (k.kind) {
        case kHomeMuster:
            RecruitAt(k.province, 100);
            if (Roll() < 30)
                FallBack();
            if (CanAffordRecruitRoom()) {
                if (Roll() < 71) {
                    BuildOrDevelop(k);
                } else {
                    BuildCastleWork();
                }
            }
            ExpandToNeutral(nullptr);
            break;
        case kHomeNeutral:
            if (D != 0)
                RecruitAt(nullptr, 100);
            if (CanAffordRecruitRoom()) {
                if (Roll() < 81) {
                    BuildOrDevelop(k);
                } else {
                    BuildCastleWork();
                }
            }
            ExpandToNeutral(k.province);
            break;
        case kHomeEconomy:
            BuildOrDevelop(k);
            RecruitAt(nullptr, 100);
            // Building goes on while the treasury pays the castle cost at least five times and
            // each build reports success. A roll picks development or a castle work each time.
            for (;;) {
                if (P->treasury.TimesAffordable(Rules().castleCost) < 5)
                    break;
                const bool more = Roll() < 51 ? BuildOrDevelop(k) : BuildCastleWork();
                if (!more)
                    break;
            }
            if (D != 0)
                ExpandToNeutral(nullptr);
            break;
        case kHomeRobbery:
        default:
            if (CanAffordRecruitsAfter(Rules().castleCost)) {
                if (Roll() < 61) {
                    BuildOrDevelop(k);
                } else {
                    BuildCastleWork();
                }
            }
            RobVictim(k.targetPlayer);
            if (D == 2 || D == 3)
                RecruitAt(nullptr, 100);
            if (D != 0)
                ExpandToNeutral(nullptr);
            break;
        }
    } else {
        if (CanAffordRecruitRoom())
            BuildOrDevelop(k);
        ExpandToNeutral(nullptr);
        if (D != 0)
            RobVictim(nullptr);
    }

    // When the treasury is still out of its mix and the recruit room is affordable, a castle work
    // is bought.
    if (NeedsRebalance(P->treasury, kGoldShare, kMetalShare, kStoneShare) && CanAffordRecruitRoom())
        BuildCastleWork();

    const int32_t owned = C->CountProvinces();
    if (owned > 0) {
        // share is 100 / owned clamped to 7..30: two provinces give 50, cut to 30, and twenty give
        // 5, raised to 7.
        const int32_t share = std::clamp(100 / owned, 7, 30);
        int32_t depth = 1;
        // Each round ends by chance (one in five), so the loop is short; the cap
        // only guards against a generator stuck in a cycle.
        for (int rounds = 0; rounds < 1000; ++rounds) {
            // The search widens from the capital. Depth grows by one after an empty search and on
            // a roll under 50 after a success. The rounds end when RecruitAt orders nothing or
            // gold drops to 5 or less.
            ProvinceRecord* q = FindPressuredProvince(P->capital, depth);
            if (q) {
                if (!RecruitAt(q, share))
                    break;
                if (Roll() < 50)
                    ++depth;
            } else {
                ++depth;
            }
            if (Roll() < 20)
                break;
            if (P->treasury.Get(kGold) <= 5)
                break;
        }
        // Last, every own province still left with an empty garrison pulls units from its
        // neighbours.
        FillEmptyGarrisons();
    }
    return true;
}
