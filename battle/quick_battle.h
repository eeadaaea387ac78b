#pragma once
// A battle fought to its end without the battle screen: both sides are
// played by the computer, and the result goes back into BattleResult.

#include <cstdint>
#include <functional>

struct BattleParams;

// Rounds after which a battle the computer plays alone (without screen, or
// on the battle screen with a person's side on automatic) is given up by
// the attacker: two sides that cannot reach each other (melee attackers
// without a trebuchet before a closed castle) would otherwise turn for
// ever. Every battle that can end, over every pair of unit types and every
// kind of castle, ends within 100 rounds (bench BM_BattleLength); the guard
// stays far above that, so that it never cuts a battle that was still being
// decided. The attacker gives up rather than the battle ending undecided:
// it never got into the castle, so the defender holds it.
constexpr int32_t kQuickBattleRoundLimit = 500;

// Fights the battle that BeginBattle set up to its end: placement and turns,
// or, with resume set, from where a restored battle stood. The rounds the
// computer plays alone are held to kQuickBattleRoundLimit. Every battle of
// the game runs here, watched or not.
void FightSetUpBattle(uint8_t resume);
// Runs a battle set up from params to its end without a screen, the one
// runner of every unwatched battle (the map's, the sim's, the benchmarks'):
// begins it, or with resume set goes on with the battle restored from a
// saved game, fights it, calls decided once it is decided (before the
// engine tears it down) and returns the result. A block without both sides,
// or a siege without its castle, cannot be set up: it ends as a stopped
// battle instead of reaching into what is not there.
uint32_t RunBattleWithoutScreen(BattleParams& params, uint8_t resume = 0,
                                const std::function<void()>& decided = {});
