// Whether every squad type is worth its price: each type against each other
// one squad against one squad, both bought for the same price (300 gold, a
// metal or a stone counted as 3 gold, as the mines yield them alike), on the
// open field with the battle AI on both sides, as attacker and as defender
// over the first three obstacle layouts (66 battles a type). A second table
// sets an army of shooters with a melee screen against the same price of
// shooters alone, each against every type bought for the same price.
//
//   bench --benchmark_filter=SquadBalance
//
// prints the tables (with the wins of each type against each other) and
// reports, as counters, the most wins of a type, the fewest, the most wins
// without losing a soldier, the types beaten by every other, and of the
// mixed armies how many won more than their shooters alone. Every battle is seeded
// by its own number: the tables are the same run after run. The one-against-one
// battles are those the squad balance test fights and holds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "battle/battle_ai_player.h"
#include "battle/battle_rules.h"
#include "battle/equal_price_battles.h"
#include "bench/bench_engine.h"
#include "game/squad_type.h"
#include "sim/sim_driver.h"

namespace {

constexpr int32_t kPrice = 300;
constexpr int kLayouts = 3;

bool IsShooter(const CSquadType* type)
{
    return (type->rangedAttack & 0x0F) > 0;
}

void BM_SquadBalance(benchmark::State& state)
{
    if (!BenchStartEngine(state))
        return;
    if (!LoadBattleRules("/rules/battle/battle")) {
        state.SkipWithError("no battle rules in the data");
        SimStopEngine();
        return;
    }
    InstallBattleAiPlayer();
    EqualPriceDuels duels;
    // Half the price in a shooter type and half in a melee type that screens
    // it, against the whole price in that shooter type alone.
    struct Mixed {
        const CSquadType* shooter;
        const CSquadType* screen;
        OutcomeCount mixed;
        const OutcomeCount* alone;
    };
    std::vector<Mixed> mixes;
    std::vector<OutcomeCount> alone;
    for (auto _ : state) {
        duels = FightEveryTypeAgainstEveryOther(kPrice, kLayouts);
        mixes.clear();
        const std::vector<const CSquadType*>& types = duels.types;
        const size_t n = types.size();
        alone.assign(n, OutcomeCount{});
        // Every army meets every type as attacker and as defender on the
        // three layouts, with the same seeds.
        auto fightEveryType = [&](const std::vector<Purchase>& army, OutcomeCount& tally) {
            uint32_t mixSeed = 7919;
            for (const CSquadType* foe : types)
                for (bool attacking : {true, false})
                    for (int layout = 0; layout < kLayouts; ++layout)
                        tally.Add(FightPurchases(army, {{foe, kPrice}}, attacking, uint8_t(layout), mixSeed++)
                                      .mine);
        };
        for (size_t s = 0; s < n; ++s) {
            if (!IsShooter(types[s]))
                continue;
            fightEveryType({{types[s], kPrice}}, alone[s]);
            for (const CSquadType* screen : types) {
                if (IsShooter(screen))
                    continue;
                Mixed& m = mixes.emplace_back(Mixed{types[s], screen, {}, &alone[s]});
                fightEveryType({{types[s], kPrice / 2}, {screen, kPrice / 2}}, m.mixed);
            }
        }
    }
    const std::vector<const CSquadType*>& types = duels.types;
    const size_t n = types.size();
    const std::vector<OutcomeCount>& tallies = duels.counts;
    const std::vector<std::vector<int32_t>>& wins = duels.wins;
    std::printf("\nSquads of equal price (%d gold), one against one, %d layouts, attacking and defending\n",
                kPrice, kLayouts);
    std::printf("| type | price | count | won | won without losing a soldier |\n|---|---|---|---|---|\n");
    std::vector<size_t> rank(n);
    for (size_t i = 0; i < n; ++i)
        rank[i] = i;
    std::stable_sort(rank.begin(), rank.end(),
                     [&](size_t x, size_t y) { return tallies[x].won > tallies[y].won; });
    int most = 0, fewest = 1 << 30, mostUnhurt = 0;
    for (size_t i : rank) {
        const int32_t price = UnitPrice(types[i]);
        std::printf("| %s | %d | %d | %d of %d | %d |\n", types[i]->name.Chars(), price, kPrice / price,
                    tallies[i].won, tallies[i].fought, tallies[i].unhurt);
        most = std::max(most, tallies[i].won);
        fewest = std::min(fewest, tallies[i].won);
        mostUnhurt = std::max(mostUnhurt, tallies[i].unhurt);
    }
    std::printf("\nBattles won (of %d) by the row's type against the column's\n%-12s", 2 * kLayouts, "");
    for (size_t b : rank)
        std::printf(" %4.4s", types[b]->name.Chars());
    std::printf("\n");
    for (size_t a : rank) {
        std::printf("%-12s", types[a]->name.Chars());
        for (size_t b : rank)
            if (a == b)
                std::printf("    -");
            else
                std::printf(" %4d", wins[a][b]);
        std::printf("\n");
    }
    int beatenByAll = 0;
    for (size_t a = 0; a < n; ++a) {
        int beaten = 0;
        for (size_t b = 0; b < n; ++b)
            beaten += a != b && wins[a][b] == 0;
        beatenByAll += beaten == int(n) - 1;
    }
    std::printf("\nShooters (half the price) with a melee screen (the other half) against the whole price in "
                "shooters alone, each against every type (%d battles)\n",
                mixes.empty() ? 0 : mixes.front().mixed.fought);
    std::printf("| shooters | screen | mixed won | mixed unhurt | alone won | alone unhurt "
                "|\n|---|---|---|---|---|---|\n");
    int mixedBetter = 0;
    for (const Mixed& m : mixes) {
        std::printf("| %s | %s | %d | %d | %d | %d |\n", m.shooter->name.Chars(), m.screen->name.Chars(),
                    m.mixed.won, m.mixed.unhurt, m.alone->won, m.alone->unhurt);
        mixedBetter += m.mixed.won > m.alone->won;
    }
    state.counters["most_wins"] = most;
    state.counters["fewest_wins"] = fewest;
    state.counters["most_unhurt_wins"] = mostUnhurt;
    state.counters["beaten_by_every_other"] = beatenByAll;
    state.counters["mixed_better"] = mixedBetter;
    state.counters["mixes"] = double(mixes.size());
    UnloadBattleRules();
    SimStopEngine();
}
BENCHMARK(BM_SquadBalance)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
