// Whether a siege can be won, and what the trebuchet does for it: the
// battle AI on both sides, the shipped rules and data, a garrison as the
// first mission starts it (a province's, strength 32, and a capital's, 92)
// against a lord's starting army scaled to 1 to 8 times its strength, at the
// two kinds of castle the missions have and at a capital with fortified
// walls, with and without a trebuchet, 100 seeds each. The battles are fought
// as the map fights them (RunBattleWithoutScreen, with its round guard).
//
//   bench --benchmark_filter=SiegeBalance
//
// prints the table (attacker wins of 100 / mean wall segments down at the
// end; a castle 60 starts with two down) and reports, for the sieges with a
// trebuchet, the counters the balance is held to: wins at 1x, 3x and 4x,
// and the lowest mean of walls down from 3x to 6x. Every battle is seeded by its
// own number: the table is the same run after run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "battle/battle_ai_player.h"
#include "battle/battle_flow.h"
#include "battle/battle_rules.h"
#include "battle/quick_battle.h"
#include "battle/side_controller.h"
#include "bench/bench_engine.h"
#include "core/random.h"
#include "game/army.h"
#include "game/battle_seam.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/squad_type.h"
#include "sim/sim_driver.h"

namespace {

struct CastleKind {
    const char* name;
    const char* key;  // of its counters
    uint8_t percent;
    bool moat, fortWalls;
    uint8_t catapults;
};
// "castle 60" of the missions (half built: two wall segments and the gates
// stand), a capital ("castle 100 moat catapults 1"), and a capital whose
// lord has built fortified walls.
constexpr CastleKind kCastleKinds[] = {
    {"castle 60", "half", 60, false, false, 0},
    {"capital", "capital", 100, true, false, 1},
    {"fortified capital", "fortified", 100, true, true, 1},
};

struct Squads {
    const char* type;
    int32_t count;
};
struct Garrison {
    const char* name;
    const char* key;
    std::vector<Squads> squads;
};
// The garrisons the first mission starts with: a province's and a capital's.
const Garrison kGarrisons[] = {
    {"province (32)", "province", {{"Militia", 6}, {"Spearman", 2}, {"Archer", 3}}},
    {"capital (92)", "capital", {{"Militia", 10}, {"Spearman", 6}, {"Swordsman", 4}, {"Archer", 6}}},
};
// A lord's army as the first mission starts it (strength 196), scaled.
const std::vector<Squads> kLordsArmy = {
    {"Militia", 20}, {"Spearman", 10}, {"Swordsman", 8}, {"Archer", 10}, {"Horseman", 4}};
constexpr int kSeeds = 100;
constexpr int kRatios = 8;

bool Fill(CArmy& army, const std::vector<Squads>& squads, double scale)
{
    for (const Squads& s : squads) {
        const CSquadType* type = FindSquadType(CStr(s.type));
        if (!type)
            return false;
        CSquad squad;
        squad.SetType(type);
        squad.count = int32_t(std::lround(s.count * scale));
        army.AddSquadCopy(squad);
    }
    return true;
}

int StandingWalls(const CastleState& castle)
{
    int n = 0;
    for (uint8_t segment : castle.segments)
        n += segment > 0;
    return n;
}

struct Siege {
    bool won = false;
    int walls = 0;  // wall segments down when the battle ended
};

bool FightSiege(const Garrison& garrison, const CastleKind& kind, int ratio, bool trebuchet, uint32_t seed,
                Siege& out)
{
    PlayerRecord attacker, defender;
    attacker.playerId = 0;
    defender.playerId = 1;
    attacker.hero.battle = defender.hero.battle = 3;
    attacker.hero.builder = defender.hero.builder = 2;
    if (!Fill(defender.army, garrison.squads, 1.0))
        return false;
    if (!Fill(attacker.army, kLordsArmy, double(ratio) * defender.army.Strength() / 196.0))
        return false;
    attacker.army.flagB = trebuchet ? 1 : 0;
    CastleState castle;
    castle.Reset();
    castle.moat = kind.moat ? 1 : 0;
    castle.fortWalls = kind.fortWalls ? 1 : 0;
    castle.catapults = kind.catapults;
    castle.percent = kind.percent;
    castle.DefencesFromPercent();
    BattleParams params;
    params.attacker = &attacker;
    params.defender = &defender;
    params.attackerSideKind = kSideKindComputer;
    params.defenderSideKind = kSideKindComputer;
    params.kind = kBattleSiege;
    params.castle = &castle;
    params.ownsParticipants = 0;
    SetRandomState(seed);
    const uint32_t result = RunBattleWithoutScreen(params);
    out.won = result == kBattleEnded && attacker.army.HasUnits() && !defender.army.HasUnits();
    out.walls = CastleState::kSegments - StandingWalls(castle);
    return true;
}

struct Row {
    int wins[kRatios] = {};
    int walls[kRatios] = {};
};

void BM_SiegeBalance(benchmark::State& state)
{
    std::string error;
    if (!SimStartEngine(BenchDataFolder(), error) || !LoadBattleRules("/rules/battle/battle")) {
        state.SkipWithError(("no shipped data: " + error).c_str());
        return;
    }
    InstallBattleAiPlayer();
    std::vector<Row> rows;
    for (auto _ : state) {
        rows.clear();
        for (const Garrison& garrison : kGarrisons)
            for (const CastleKind& kind : kCastleKinds)
                for (bool trebuchet : {false, true}) {
                    Row& row = rows.emplace_back();
                    for (int ratio = 1; ratio <= kRatios; ++ratio)
                        for (int seed = 1; seed <= kSeeds; ++seed) {
                            Siege siege;
                            if (!FightSiege(garrison, kind, ratio, trebuchet, uint32_t(seed), siege)) {
                                state.SkipWithError("a squad type of the table is not in the data");
                                UnloadBattleRules();
                                SimStopEngine();
                                return;
                            }
                            row.wins[ratio - 1] += siege.won;
                            row.walls[ratio - 1] += siege.walls;
                        }
                }
    }
    std::printf("\nSieges: attacker wins of %d / mean walls down at the end, by attacker's strength\n",
                kSeeds);
    std::printf("%-14s %-18s %-6s", "garrison", "castle", "treb.");
    for (int ratio = 1; ratio <= kRatios; ++ratio)
        std::printf("  %9dx", ratio);
    std::printf("\n");
    // The balance is held to the sieges with a trebuchet: next to no wins at
    // 1x, some at 3x, at least three in four at 4x, and a wall down on
    // average from 3x to 6x.
    size_t r = 0;
    for (const Garrison& garrison : kGarrisons)
        for (const CastleKind& kind : kCastleKinds)
            for (bool trebuchet : {false, true}) {
                const Row& row = rows[r++];
                std::printf("%-14s %-18s %-6s", garrison.name, kind.name, trebuchet ? "yes" : "no");
                for (int i = 0; i < kRatios; ++i)
                    std::printf("  %2d / %4.2f", row.wins[i], double(row.walls[i]) / kSeeds);
                std::printf("\n");
                if (!trebuchet)
                    continue;
                double fewestWalls = 4;
                for (int i = 2; i < 6; ++i)
                    fewestWalls = std::min(fewestWalls, double(row.walls[i]) / kSeeds);
                const std::string key = std::string(garrison.key) + "_garrison_" + kind.key + "_castle_";
                state.counters[key + "wins_1x"] = row.wins[0];
                state.counters[key + "wins_3x"] = row.wins[2];
                state.counters[key + "wins_4x"] = row.wins[3];
                state.counters[key + "walls_3x_6x"] = fewestWalls;
            }
    UnloadBattleRules();
    SimStopEngine();
}
BENCHMARK(BM_SiegeBalance)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
