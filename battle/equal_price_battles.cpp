/*
 * Sets bought squads against each other in battles without a screen and tallies the outcomes. Buy
 * turns each purchase into one squad. FightPurchases builds two local player records, seeds the
 * random state and runs both as computer sides, then reads won, unhurt and lost off the armies
 * that are left. FightEveryTypeAgainstEveryOther repeats this for every ordered pair of different
 * field types, every layout and every round, advancing the seed by one for each battle.
 */
#include "battle/equal_price_battles.h"

#include <algorithm>

#include "battle/battle_flow.h"
#include "battle/quick_battle.h"
#include "battle/side_controller.h"
#include "core/random.h"
#include "game/army.h"
#include "game/battle_seam.h"
#include "game/player_record.h"
#include "game/resource_bundle.h"
#include "game/squad_type.h"

namespace {

void Buy(CArmy& army, const std::vector<Purchase>& purchases)
{
    for (const Purchase& p : purchases) {
        CSquad squad;
        squad.SetType(p.type);
        // With 100 gold at a unit price of 30 this buys 3 units; a price of 0 counts as 1, and
        // gold below the price still buys 1 unit.
        squad.count = std::max<int32_t>(1, p.gold / std::max<int32_t>(1, UnitPrice(p.type)));
        army.AddSquadCopy(squad);
    }
}

int32_t Soldiers(const CArmy& army)
{
    int32_t n = 0;
    for (int i = 0; i < army.Count(); ++i)
        n += std::max<int32_t>(0, army.Item(i)->count);
    return n;
}

bool Won(const CArmy& army, const CArmy& foe, uint32_t result)
{
    // A win needs the ended result, units of one's own left and none left to the foe; a stopped
    // battle, or one where both sides still have units, is won by nobody.
    return result == kBattleEnded && army.HasUnits() && !foe.HasUnits();
}

}  // namespace

int32_t UnitPrice(const CSquadType* type)
{
    // For a cost of 20 gold, 5 metal and no stone, this gives 20 + 15 = 35.
    return type->cost.Get(FourCC("gold")) + 3 * type->cost.Get(FourCC("metl")) +
           3 * type->cost.Get(FourCC("ston"));
}

std::vector<const CSquadType*> FieldSquadTypes()
{
    std::vector<const CSquadType*> types;
    for (const CSquadType* type : SquadTypeRegistry())
        if (type->moveSpeed > 0 && type->hp > 0 && UnitPrice(type) > 0)
            types.push_back(type);
    return types;
}

PurchasedBattle FightPurchases(const std::vector<Purchase>& mine, const std::vector<Purchase>& theirs,
                               bool attacking, uint8_t layout, uint32_t seed)
{
    // The attacker is always player 0 and the defender player 1.
    PlayerRecord me, them;
    me.playerId = attacking ? 0 : 1;
    them.playerId = attacking ? 1 : 0;
    Buy(me.army, mine);
    Buy(them.army, theirs);
    const int32_t myBefore = Soldiers(me.army);
    const int32_t theirBefore = Soldiers(them.army);
    BattleParams params;
    params.attacker = attacking ? &me : &them;
    params.defender = attacking ? &them : &me;
    params.attackerSideKind = kSideKindComputer;
    params.defenderSideKind = kSideKindComputer;
    params.obstacleLayout = layout;
    // Kept at 0 because the records are locals of this call.
    params.ownsParticipants = 0;
    SetRandomState(seed);
    const uint32_t result = RunBattleWithoutScreen(params);
    PurchasedBattle battle;
    battle.mine.won = Won(me.army, them.army, result);
    battle.theirs.won = Won(them.army, me.army, result);
    // Unhurt compares the total soldier count before and after, so a win with any loss is not
    // unhurt.
    battle.mine.unhurt = battle.mine.won && Soldiers(me.army) == myBefore;
    battle.theirs.unhurt = battle.theirs.won && Soldiers(them.army) == theirBefore;
    // Lost mirrors the other side's win, so a battle cut by the round guard leaves all three flags
    // false on both sides.
    battle.mine.lost = battle.theirs.won;
    battle.theirs.lost = battle.mine.won;
    return battle;
}

void OutcomeCount::Add(const BattleOutcome& outcome)
{
    won += outcome.won;
    unhurt += outcome.unhurt;
    lost += outcome.lost;
    ++fought;
}

EqualPriceDuels FightEveryTypeAgainstEveryOther(int32_t price, int32_t layouts, int32_t rounds)
{
    EqualPriceDuels duels;
    duels.types = FieldSquadTypes();
    const size_t n = duels.types.size();
    duels.counts.assign(n, OutcomeCount{});
    duels.wins.assign(n, std::vector<int32_t>(n, 0));
    duels.attackingWins = duels.wins;
    duels.defendingWins = duels.wins;
    // The first round takes the seeds it always took, so a single round
    // fights the battles it fought before rounds were counted.
    uint32_t seed = 1;
    // With 3 types, 2 layouts and 1 round this fights 3·2·2 = 12 battles, with seeds 1 to 12; the
    // a != b test skips a type against itself.
    for (int32_t round = 0; round < rounds; ++round)
        for (size_t a = 0; a < n; ++a)
            for (size_t b = 0; b < n; ++b)
                for (int32_t layout = 0; layout < layouts && a != b; ++layout) {
                    // a attacks b: the battle counts for both.
                    const PurchasedBattle battle = FightPurchases(
                        {{duels.types[a], price}}, {{duels.types[b], price}}, true, uint8_t(layout), seed++);
                    duels.counts[a].Add(battle.mine);
                    duels.counts[b].Add(battle.theirs);
                    duels.wins[a][b] += battle.mine.won;
                    duels.wins[b][a] += battle.theirs.won;
                    // Indexed by role: attackingWins[a][b] counts a's wins when attacking b, and
                    // defendingWins[b][a] counts b's wins when defending against a.
                    duels.attackingWins[a][b] += battle.mine.won;
                    duels.defendingWins[b][a] += battle.theirs.won;
                }
    return duels;
}
