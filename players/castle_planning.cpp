// Castles, castle works and expansion into neutral provinces for the
// computer player's home economy.
#include <algorithm>
#include <vector>

#include "game/player_ratings.h"
#include "players/ai_planner.h"
#include "players/army_tactics.h"
#include "players/home_economy.h"
#include "players/planner_support.h"

using namespace planner;

namespace {

bool IsIdleWholeCastle(const ProvinceRecord* q)
{
    // A finished castle with no work under way.
    return q->HasCastle() && q->castle.percent == 100 && q->castle.work == kWorkNone;
}

uint32_t FullWorksPoints()
{
    // The points of a castle with nothing built: 5 per catapult place plus 6 + 2 + 8 + 8 + 8 + 7 =
    // 39 for walls, moat and the four buildings.
    return uint32_t(Rules().catapultLimit) * 5 + 39;
}

// The price of a castle work for the current player: builder discount, and a
// quarter off for the hardest difficulty.
CResourceBundle WorkPrice(const CResourceBundle& list)
{
    CResourceBundle price = list;
    ApplyBuilderDiscount(price, Me()->hero);
    // Example: a price of 100 after the builder discount becomes 75.
    if (Difficulty() == 3)
        for (int i = 0; i < price.Count(); ++i)
            price[i].Add(-price[i] / 4);
    return price;
}

CResourceBundle MissingCastleCost(uint8_t percent)
{
    CResourceBundle cost = Rules().castleCost;
    for (int i = 0; i < cost.Count(); ++i)
        cost[i] = cost[i] * (100 - percent) / 100;
    return cost;
}

}  // namespace

CResourceBundle& ApplyBuilderDiscount(CResourceBundle& cost, const HeroRecord& hero)
{
    // The price is 104 percent less 4 per builder level: level 1 pays 100 percent and level 6 pays
    // 80. From level 21, p is 20 or less and everything is free. The bundle passed in is changed
    // and returned.
    const int32_t p = 104 - 4 * int32_t(hero.builder);
    for (int i = 0; i < cost.Count(); ++i)
        cost[i] = p <= 20 ? 0 : cost[i] * p / 100;
    return cost;
}

uint32_t MissingWorksPoints(const CastleState& c)
{
    // Catapults at or over the limit leave no free places rather than a negative count.
    const int32_t freePlaces = std::max(0, int32_t(Rules().catapultLimit) - int32_t(c.catapults));
    uint32_t points = uint32_t(freePlaces) * 5;
    if (!c.fortWalls)
        points += 6;
    if (!c.moat)
        points += 2;
    if (!(c.buildings & kBuildingBank))
        points += 8;
    if (!(c.buildings & kBuildingMetalMine))
        points += 8;
    if (!(c.buildings & kBuildingMarket))
        points += 8;
    if (!(c.buildings & kBuildingStoneMine))
        points += 7;
    return points;
}

// Only idle whole castles count. With none, full becomes 1 and missing 0, so the result is 100.
// Example: with a limit of 3, full is 54 per castle, and missing 27 gives 50.
int32_t CastleDevelopmentPercent()
{
    const PlayerRecord* P = Me();
    uint32_t missing = 0;
    uint32_t full = 0;
    for (int i = 0; i < ProvinceCount(); ++i) {
        const ProvinceRecord* q = ProvinceAt(i);
        if (q->owner != P || !IsIdleWholeCastle(q))
            continue;
        missing += MissingWorksPoints(q->castle);
        full += FullWorksPoints();
    }
    if (full == 0)
        full = 1;
    return int32_t((int64_t(full) - int64_t(std::min(missing, full))) * 100 / full);
}

bool BuildOrDevelop(const CHomePlan& plan)
{
    // A new castle is tried when the army can still move and half the development percent is at
    // most the plan score; otherwise a castle work is built.
    if (Me()->controller->movePoints > 0 && CastleDevelopmentPercent() / 2 <= plan.score)
        return BuildNewCastle();
    return BuildCastleWork();
}

ProvinceRecord* MostPressuredOwnProvince(int64_t* value)
{
    const PlayerRecord* P = Me();
    ProvinceRecord* best = nullptr;
    int64_t bestV = 0;
    // Scans from the highest index. Ties keep the first found, and value is 0 when the player owns
    // nothing.
    for (int i = ProvinceCount() - 1; i >= 0; --i) {
        ProvinceRecord* q = ProvinceAt(i);
        if (q->owner != P)
            continue;
        const int64_t v = ForeignPressureWithin(q, 3);
        if (!best || v > bestV) {
            best = q;
            bestV = v;
        }
    }
    if (value)
        *value = bestV;
    return best;
}

bool BuildNewCastle()
{
    PlayerRecord* P = Me();
    const ProvinceRecord* capital = CapitalOf(P);
    ProvinceRecord* q = nullptr;
    if (capital) {
        int64_t bestPressure = 0;
        MapSnapshot keepReach;
        Map().Compute(capital->index, 6, 0);
        // Candidates are own castle-less provinces 2 to 4 steps from the capital; the highest
        // pressure wins across all three rings.
        for (int d = 2; d <= 4; ++d) {
            for (int i = 0; i < ProvinceCount(); ++i) {
                ProvinceRecord* r = ProvinceAt(i);
                if (r->owner != P || r->HasCastle() || Map().Distance(r) != d)
                    continue;
                const int64_t v = ForeignPressure(r);
                if (!q || v > bestPressure) {
                    q = r;
                    bestPressure = v;
                }
            }
        }
    }
    if (!q) {
        int64_t v = 0;
        // The fallback takes only the single most pressured own province, and only if it has no
        // castle.
        q = MostPressuredOwnProvince(&v);
        if (q && q->HasCastle())
            q = nullptr;
    }
    if (!q)
        return false;

    CResourceBundle cost = Rules().castleCost;
    ApplyBuilderDiscount(cost, P->hero);
    const int32_t n = P->treasury.TimesAffordable(cost);
    // With no affordable castle, or just one and a low Roll, the province only recruits and false
    // is returned.
    if (n < 1 || (n == 1 && Roll() < 30)) {
        RecruitAt(q, 90);
        return false;
    }
    P->controller->BuildCastle(q, cost);
    RecruitAt(q, 90);
    return true;
}

bool BuildCastleWork()
{
    PlayerRecord* P = Me();
    CPlayerController* C = P->controller;
    ProvinceRecord* w = nullptr;
    uint32_t fewest = 0;
    // Picks the own idle castle, other than the capital, that misses the fewest work points; ties
    // keep the highest index.
    for (int i = ProvinceCount() - 1; i >= 0; --i) {
        ProvinceRecord* q = ProvinceAt(i);
        if (q->owner != P || !IsIdleWholeCastle(q) || q->index == P->capital)
            continue;
        const uint32_t points = MissingWorksPoints(q->castle);
        if (!w || points < fewest) {
            w = q;
            fewest = points;
        }
    }
    if (!w)
        return false;
    const CastleState& c = w->castle;
    const GameRules& rules = Rules();

    uint8_t building;
    // Each branch makes its own Roll. When none hits, a building is drawn from all four and may
    // already exist, which sends the code to the moat branch.
    if (Roll() < 35 && !(c.buildings & kBuildingBank)) {
        building = kBuildingBank;
    } else if (Roll() < 40 && !(c.buildings & kBuildingMetalMine)) {
        building = kBuildingMetalMine;
    } else if (Roll() < 55 && !(c.buildings & kBuildingMarket)) {
        building = kBuildingMarket;
    } else if (Roll() < 80 && !(c.buildings & kBuildingStoneMine)) {
        building = kBuildingStoneMine;
    } else {
        static constexpr uint8_t kAny[4] = {kBuildingMarket, kBuildingBank, kBuildingMetalMine,
                                            kBuildingStoneMine};
        building = kAny[Draw(4)];
    }
    const CResourceBundle* buildingCost = building == kBuildingMarket      ? &rules.marketCost
                                          : building == kBuildingBank      ? &rules.bankCost
                                          : building == kBuildingMetalMine ? &rules.metalMineCost
                                                                           : &rules.stoneMineCost;
    const uint8_t turns = rules.worksTurns;
    // The treasury must pass AllGreater against the discounted price before the order is placed.
    auto tryOrder = [&](const CResourceBundle& list, auto&& order) {
        const CResourceBundle price = WorkPrice(list);
        if (!P->treasury.AllGreater(price))
            return false;
        order(price);
        return true;
    };
    auto catapult = [&](const CResourceBundle& price) { C->BuildCatapult(w, price, turns); };

    bool lastTry = false;
    // Catapults are tried less often as they near the limit. Example: 2 of 4 gives 62, so Roll
    // must exceed 62.
    if (c.catapults < rules.catapultLimit && int32_t(c.catapults) * 125 / rules.catapultLimit < Roll()) {
        if (tryOrder(rules.catapultCost, catapult))
            return true;
        // A failed attempt skips the walls and building choices this time; only the catapult retry
        // at the end remains.
        lastTry = true;
    }
    if (!lastTry && !c.fortWalls && Roll() < 30) {
        if (tryOrder(rules.wallsCost,
                     [&](const CResourceBundle& price) { C->BuildFortifiedWalls(w, price, turns); }))
            return true;
        lastTry = true;
    }
    if (!lastTry) {
        if (!(c.buildings & building)) {
            if (tryOrder(*buildingCost,
                         [&](const CResourceBundle& price) { C->BuildBuilding(w, building, price, turns); }))
                return true;
        } else if (!c.moat && Roll() < 40) {
            if (tryOrder(rules.moatCost,
                         [&](const CResourceBundle& price) { C->BuildMoat(w, price, turns); }))
                return true;
        }
    }
    // Whatever came before, a castle below its catapult limit gets a last chance at a catapult.
    if (c.catapults < rules.catapultLimit && tryOrder(rules.catapultCost, catapult))
        return true;
    return false;
}

ProvinceRecord* FindNeutralNear(int32_t start, int32_t depth)
{
    PlayerRecord* P = Me();
    if (!ProvinceOrNull(start))
        return nullptr;
    // Reach is recorded for every province before the map is recomputed from start.
    std::vector<uint8_t> reach(size_t(ProvinceCount()), 0);
    for (int i = 0; i < ProvinceCount(); ++i)
        reach[size_t(i)] = InReach(ProvinceAt(i), P) ? 1 : 0;

    // A depth of 0 lets the search run over as many rings as there are provinces.
    const int32_t limit = depth != 0 ? depth : ProvinceCount();
    ProvinceRecord* best = nullptr;
    int64_t bestV = 0;
    MapSnapshot keepReach;
    Map().ComputeAll(uint8_t(start), uint8_t(std::clamp(depth, 0, 255)));
    // Rings are searched outward from distance 1, stopping at the first ring that holds a neutral
    // province.
    for (int32_t d = 1; d <= limit - 1 && d < CProvinceDistanceMap::kUnreached; ++d) {
        for (int i = 0; i < ProvinceCount(); ++i) {
            ProvinceRecord* q = ProvinceAt(i);
            if (q->owner || Map().Distance(q) != d)
                continue;
            const int64_t v = ForeignPressure(q);
            bool take;
            if (!best) {
                take = true;
            } else if (reach[size_t(i)] && !reach[best->index]) {
                take = true;
            } else {
                take = v < bestV || (v * 2 / 3 < bestV && q->income.AllGreater(best->income));
            }
            if (take) {
                best = q;
                bestV = v;
            }
        }
        if (best)
            break;
    }
    return best;
}

void ExpandToNeutral(ProvinceRecord* t)
{
    PlayerRecord* P = Me();
    CPlayerController* C = P->controller;
    // Nothing more is done once the player has attacked this turn.
    if (C->flags & kAttackedThisTurn)
        return;
    if (!t) {
        // Looks near the capital within 4 steps, then near each other own castle within 3, from
        // the highest index.
        t = FindNeutralNear(P->capital, 4);
        for (int i = ProvinceCount() - 1; i >= 0 && !t; --i) {
            const ProvinceRecord* r = ProvinceAt(i);
            if (r->owner == P && r->HasCastle() && r->index != P->capital)
                t = FindNeutralNear(i, 3);
        }
    }
    C->UpdateReach();
    if (!t) {
        // The last choice is any neutral province in reach, with pressure measured within 2 steps;
        // a rival within a quarter more pressure wins if it is richer.
        int64_t bestV = 0;
        for (int i = ProvinceCount() - 1; i >= 0; --i) {
            ProvinceRecord* q = ProvinceAt(i);
            if (q->owner || !InReach(q, P))
                continue;
            const int64_t v = ForeignPressureWithin(q, 2);
            if (!t || v < bestV || (v * 4 / 5 < bestV && q->income.AllGreater(t->income))) {
                t = q;
                bestV = v;
            }
        }
    }
    if (!t)
        return;

    // At the capital the army leaves a defended garrison; elsewhere it drops only a small random
    // share.
    if (P->armyLocation == P->capital) {
        LeaveCapitalGarrison();
    } else {
        DropToGarrison(uint8_t(Draw(16) + 5));
    }
    if (!P->army.HasUnits()) {
        // An empty army takes 70 percent of the local garrison, and gives up if that still leaves
        // it empty.
        TakeFromGarrison(30);
        if (!P->army.HasUnits())
            return;
    }
    // A walk crosses only our own land and stops in front of anything else;
    // when the way to the target leads through a neutral province within
    // reach, that one is taken first, or the army would stand still there
    // turn after turn.
    if (C->movePoints > 0 && t->owner != P && !InReach(t, P)) {
        ProvinceRecord* step = NextStepTowards(t);
        if (step && !step->owner)
            t = step;
    }
    if (C->movePoints > 0 && t->owner != P && InReach(t, P)) {
        C->AttackProvince(t, 0, 0);
        RecruitAt(t, 100);
        // A captured castle that is unfinished and idle is completed when the treasury covers the
        // missing share.
        if (t->owner == P && t->HasCastle() && t->castle.percent < 100 && t->castle.work == kWorkNone) {
            const CResourceBundle cost = MissingCastleCost(t->castle.percent);
            if (P->treasury.AllGreater(cost))
                C->CompleteCastle(t, cost, Rules().completeCastleTurns);
        }
    } else {
        // A target out of reach is walked towards.
        C->MoveAlongPath(t);
    }
}
