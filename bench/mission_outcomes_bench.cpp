// Who wins the shipped missions when computer lords hold every seat: each
// mission at the four difficulties with 40 seeds each, 300 rounds at most,
// as `sim --mission N --difficulty D --seed S --rounds 300` plays them.
//
//   bench --benchmark_filter=MissionOutcomes
//
// MissionOutcomes/<mission>/0 plays the lords as the mission makes them;
// MissionOutcomes/<mission>/1 gives every lord the first lord's hero (skills,
// kind, contentment) and leaning, so that only the map tells the seats
// apart. Each prints the wins of every seat of 160 games and the games no
// one had won after 300 rounds, and reports them as counters with the share
// of the fairest and of the most favoured seat (100 = its fair share of the
// 160 games). Replays are exact: the table is the same run after run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_engine.h"
#include "core/ref_string.h"
#include "game/game_world.h"
#include "game/player_record.h"
#include "game/running_game.h"
#include "sim/sim_driver.h"

namespace {

constexpr int kDifficulties = 4;
constexpr uint32_t kSeeds = 40;
constexpr int32_t kRounds = 300;

void EveryLordLikeTheFirst(CGameWorld& world)
{
    const PlayerRecord& first = world.Player(0);
    for (int i = 1; i < world.PlayerCount(); ++i) {
        PlayerRecord& p = world.Player(i);
        p.hero.battle = first.hero.battle;
        p.hero.builder = first.hero.builder;
        p.hero.stealth = first.hero.stealth;
        p.hero.kind = first.hero.kind;
        p.hero.satisfaction = first.hero.satisfaction;
        p.personality = first.personality;
    }
}

void BM_MissionOutcomes(benchmark::State& state)
{
    if (!BenchStartEngine(state))
        return;
    const int mission = int(state.range(0));
    const bool equalLords = state.range(1) != 0;
    const std::vector<CStr> paths = SimMissionPaths();
    if (size_t(mission) >= paths.size()) {
        state.SkipWithError("the data has no such mission");
        SimStopEngine();
        return;
    }
    std::vector<int> wins;
    std::vector<int> personalities;
    int undecided = 0, games = 0;
    for (auto _ : state) {
        wins.clear();
        undecided = games = 0;
        for (int difficulty = 0; difficulty < kDifficulties; ++difficulty)
            for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
                std::string error;
                if (!SimNewGame(mission, difficulty, seed, error)) {
                    state.SkipWithError(error.c_str());
                    SimStopEngine();
                    return;
                }
                CGameWorld& world = *GameWorld();
                if (equalLords)
                    EveryLordLikeTheFirst(world);
                wins.resize(size_t(world.PlayerCount()));
                personalities.resize(wins.size());
                for (int i = 0; i < world.PlayerCount(); ++i)
                    personalities[size_t(i)] = world.Player(i).personality;
                const SimOutcome outcome = SimPlay(kRounds);
                ++games;
                if (outcome.winner >= 0 && size_t(outcome.winner) < wins.size())
                    ++wins[size_t(outcome.winner)];
                else
                    ++undecided;
            }
    }
    SimEndGame();
    SimStopEngine();
    if (wins.empty())
        return;

    std::printf("\n%s, %s: wins of %d games (leaning in brackets)\n", paths[size_t(mission)].Chars(),
                equalLords ? "every lord like the first" : "the mission's lords", games);
    for (size_t i = 0; i < wins.size(); ++i)
        std::printf("  seat %zu (%3d): %3d\n", i, personalities[i], wins[i]);
    std::printf("  no winner:  %3d\n", undecided);

    const double fairShare = double(games) / double(wins.size());
    for (size_t i = 0; i < wins.size(); ++i)
        state.counters["seat" + std::to_string(i)] = wins[i];
    state.counters["none"] = undecided;
    state.counters["fewest_pct_of_fair"] = 100.0 * *std::min_element(wins.begin(), wins.end()) / fairShare;
    state.counters["most_pct_of_fair"] = 100.0 * *std::max_element(wins.begin(), wins.end()) / fairShare;
}
BENCHMARK(BM_MissionOutcomes)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"mission", "equal_lords"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
