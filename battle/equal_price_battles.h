#pragma once
// Squad types set against each other at an equal price: each side buys its
// squads for a sum of gold (a metal or a stone counted as 3 gold, as the
// mines yield them alike) and the battle AI fights both sides on the open
// field without a screen. Every battle is seeded by its own number, so the
// same types at the same price fight the same battles run after run.

#include <cstdint>
#include <vector>

class CSquadType;

// What one unit of the type costs in gold.
int32_t UnitPrice(const CSquadType* type);

// The squad types that can fight in the field: they move, have hit points
// and a price.
std::vector<const CSquadType*> FieldSquadTypes();

struct Purchase {
    const CSquadType* type;
    int32_t gold;  // spent on as many whole units as it buys, at least one
};

// One side's end of a battle. A battle the round guard cuts is won and lost
// by neither.
struct BattleOutcome {
    bool won = false;
    bool unhurt = false;  // won without losing a soldier
    bool lost = false;
};

struct PurchasedBattle {
    BattleOutcome mine, theirs;
};

// Fights the squads bought for `mine` against those bought for `theirs`,
// `mine` attacking or defending, on the obstacle layout, after seeding the
// battle's random numbers.
PurchasedBattle FightPurchases(const std::vector<Purchase>& mine, const std::vector<Purchase>& theirs,
                               bool attacking, uint8_t layout, uint32_t seed);

struct OutcomeCount {
    int32_t won = 0;
    int32_t unhurt = 0;
    int32_t lost = 0;
    int32_t fought = 0;
    void Add(const BattleOutcome& outcome);
};

// Every field type against every other, one squad bought for `price` each:
// `a` attacks `b` and `b` attacks `a` on each of the first `layouts`
// obstacle layouts, `rounds` times over with a seed of its own each time.
struct EqualPriceDuels {
    std::vector<const CSquadType*> types;  // FieldSquadTypes()
    std::vector<OutcomeCount> counts;      // each type's battles, as attacker and defender
    // wins[a][b]: the battles of a against b (both roles, every layout) a won.
    std::vector<std::vector<int32_t>> wins;
    // The same battles by the role a fought them in: attacking b, or
    // defending against b's attack. Each pair fought `layouts * rounds` in
    // each role.
    std::vector<std::vector<int32_t>> attackingWins;
    std::vector<std::vector<int32_t>> defendingWins;
};
EqualPriceDuels FightEveryTypeAgainstEveryOther(int32_t price, int32_t layouts, int32_t rounds = 1);
