/*
 * Works out province and player income, the percentage ratings kept in each player's stats, and
 * the strength, defence and economy scores. ProvinceIncome is the base that TotalIncomeIn,
 * EconomyScore and the ratings sum, and GarrisonStrengthOf and OwnedCount feed the strength
 * figures. ComputePlayerRatings sums over the world it is handed. Every other score reads the
 * running game's world through GameWorld(), and so does OwnedCount wherever it is called from.
 */
#include "game/player_ratings.h"

#include <algorithm>

#include "game/game_rules.h"
#include "game/game_world.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/running_game.h"

// A null province gives an all-zero bundle. The castle gold, the bank's gold and the mines'
// bundles are added only when the province has a castle, so building bits on a province without
// one add nothing.
CResourceBundle ProvinceIncome(const ProvinceRecord* province)
{
    CResourceBundle income;
    income.Zero();
    if (!province)
        return income;
    income.Add(province->income);
    if (province->HasCastle()) {
        const GameRules& rules = Rules();
        const uint32_t gold = FourCC("gold");
        income.Set(gold, income.Get(gold) + rules.castleGold);
        const uint8_t bits = province->castle.buildings;
        if (bits & kBuildingBank)
            income.Set(gold, income.Get(gold) + rules.bankGold);
        if (bits & kBuildingMetalMine)
            income.Add(rules.metalMineIncome);
        if (bits & kBuildingStoneMine)
            income.Add(rules.stoneMineIncome);
    }
    return income;
}

namespace {

// The ratings are worked out for the world a save was read into, which need
// not be the running game's yet: every sum takes the world it is given.
CResourceBundle TotalIncomeIn(const CGameWorld* world, const PlayerRecord* player)
{
    CResourceBundle total;
    total.Zero();
    if (!world || !player)
        return total;
    for (int i = 0; i < world->ProvinceCount(); ++i) {
        const ProvinceRecord& p = world->Province(i);
        if (p.owner == player)
            total.Add(ProvinceIncome(&p));
    }
    return total;
}

// With onlyWithGarrisonFlag set, only provinces whose garrisonFlag is on count; the ratings pass
// true and PlayerStrength and PlayerStrengthWithCastles pass false.
int64_t GarrisonStrengthOf(const CGameWorld* world, const PlayerRecord* player, bool onlyWithGarrisonFlag)
{
    int64_t s = 0;
    if (!world)
        return 0;
    for (int i = 0; i < world->ProvinceCount(); ++i) {
        const ProvinceRecord& p = world->Province(i);
        if (p.owner != player)
            continue;
        if (onlyWithGarrisonFlag && !p.garrisonFlag)
            continue;
        s += p.garrison.Strength();
    }
    return s;
}

// Always counts in GameWorld(), not in a world passed to a caller.
int32_t OwnedCount(const PlayerRecord* player)
{
    const CGameWorld* world = GameWorld();
    int32_t n = 0;
    if (!world)
        return 0;
    for (int i = 0; i < world->ProvinceCount(); ++i)
        if (world->Province(i).owner == player)
            ++n;
    return n;
}

}  // namespace

CResourceBundle PlayerTotalIncome(const PlayerRecord* player)
{
    return TotalIncomeIn(GameWorld(), player);
}

// Income ratings skip players without a controller, which keep whatever rating they had, while
// strength ratings cover every player. Each rating is the player's figure as a percent of the best
// one, or 100 for everyone when the best is below 1: incomes 50 and 200 give 25 and 100.
void ComputePlayerRatings(WorldHolder* holder)
{
    CGameWorld* world = holder ? holder->world : nullptr;
    if (!world)
        return;
    // Makes each province's index equal its position, which ProvinceDefenceValue relies on when it
    // compares armyLocation with index.
    for (int i = 0; i < world->ProvinceCount(); ++i)
        world->Province(i).index = uint8_t(i);
    int32_t bestIncome = 0;
    std::vector<int32_t> income(size_t(world->PlayerCount()), 0);
    for (int i = 0; i < world->PlayerCount(); ++i) {
        const PlayerRecord& p = world->Player(i);
        if (!p.controller)
            continue;
        income[size_t(i)] = TotalIncomeIn(world, &p).Total();
        bestIncome = std::max(bestIncome, income[size_t(i)]);
    }
    for (int i = 0; i < world->PlayerCount(); ++i) {
        PlayerRecord& p = world->Player(i);
        if (!p.controller)
            continue;
        p.stats.incomeRating = int16_t(bestIncome < 1 ? 100 : int64_t(income[size_t(i)]) * 100 / bestIncome);
    }
    int64_t bestStrength = 0;
    std::vector<int64_t> strength(size_t(world->PlayerCount()), 0);
    for (int i = 0; i < world->PlayerCount(); ++i) {
        const PlayerRecord& p = world->Player(i);
        // Strength here is the army plus only the garrisons whose flag is on.
        strength[size_t(i)] = p.army.Strength() + GarrisonStrengthOf(world, &p, true);
        bestStrength = std::max(bestStrength, strength[size_t(i)]);
    }
    for (int i = 0; i < world->PlayerCount(); ++i) {
        world->Player(i).stats.strengthRating =
            int16_t(bestStrength < 1 ? 100 : strength[size_t(i)] * 100 / bestStrength);
    }
}

// Sums all garrisons, three times the army and one per owned province: garrisons 40, army 10 and 5
// provinces give 40 + 30 + 5 = 75.
int64_t PlayerStrength(const PlayerRecord* player)
{
    if (!player)
        return 0;
    return GarrisonStrengthOf(GameWorld(), player, false) + 3 * int64_t(player->army.Strength()) +
           OwnedCount(player);
}

// The army does not count here. Each own castle is worth 15 + 3 per wall + 2 per moat + 8 per
// catapult, tripled: one wall and one catapult give 26, so 78.
int64_t PlayerStrengthWithCastles(const PlayerRecord* player)
{
    const CGameWorld* world = GameWorld();
    if (!player || !world)
        return 0;
    int32_t castles = 0;
    for (int i = 0; i < world->ProvinceCount(); ++i) {
        const ProvinceRecord& p = world->Province(i);
        if (p.owner != player || !p.HasCastle())
            continue;
        castles += 15 + 3 * p.castle.fortWalls + 2 * p.castle.moat + 8 * p.castle.catapults;
    }
    return GarrisonStrengthOf(world, player, false) + 3 * castles + OwnedCount(player);
}

// The wall and moat part counts only while no wall segment is down, and catapults always count.
// The garrison counts only with its flag on, and the owner's army only when it stands here. Two
// walls and one moat, intact, with no troops give 3 × 23 = 69.
int64_t ProvinceDefenceValue(const ProvinceRecord* province)
{
    if (!province)
        return 0;
    int32_t c = 0;
    if (province->HasCastle()) {
        const CastleState& k = province->castle;
        if (!k.AnyWallSegmentDown())
            c = 15 + 3 * k.fortWalls + 2 * k.moat;
        c += 8 * k.catapults;
    }
    int64_t s = 0;
    if (province->garrisonFlag)
        s += province->garrison.Strength();
    if (province->owner && province->owner->armyLocation == province->index)
        s += province->owner->army.Strength();
    return 3 * c + s;
}

// Scans the capital's neighbour list from its end and replaces the best only on a strictly higher
// value, so on a tie the neighbour nearest the end of the list wins. Gives null when the capital
// index is out of range or no neighbour belongs to another player.
ProvinceRecord* StrongestForeignNeighbour(const PlayerRecord* player)
{
    CGameWorld* world = GameWorld();
    if (!player || !world || player->capital >= world->ProvinceCount())
        return nullptr;
    const std::vector<uint8_t>& nb = world->Province(player->capital).neighbours;
    ProvinceRecord* best = nullptr;
    int64_t bestValue = 0;
    for (size_t j = nb.size(); j-- > 0;) {
        if (nb[j] >= world->ProvinceCount())
            continue;
        ProvinceRecord& p = world->Province(nb[j]);
        if (!p.owner || p.owner == player)
            continue;
        const int64_t v = ProvinceDefenceValue(&p);
        if (!best || v > bestValue) {
            best = &p;
            bestValue = v;
        }
    }
    return best;
}

// Gives up to 60 points for the share of provinces owned, plus 40% of the average percent share
// per resource kind. Own income includes castle bonuses while the world total counts only base
// income, so a share can exceed 100. With 5 of 20 provinces and an average share of 50, the score
// is 15 + 20 = 35.
int32_t EconomyScore(const PlayerRecord* player)
{
    const CGameWorld* world = GameWorld();
    if (!player || !world || world->ProvinceCount() == 0)
        return 0;
    const int kinds = int(world->kinds.size());
    CResourceBundle own;
    own.Zero();
    CResourceBundle all;
    all.Zero();
    for (int i = 0; i < world->ProvinceCount(); ++i) {
        const ProvinceRecord& p = world->Province(i);
        all.Add(p.income);
        if (p.owner == player)
            own.Add(ProvinceIncome(&p));
    }
    int32_t shares = 0;
    for (int k = 0; k < kinds && k < own.Count() && k < all.Count(); ++k)
        shares += all[k] > 0 ? int32_t(int64_t(own[k]) * 100 / all[k]) : 0;
    const int32_t average = kinds > 0 ? shares / kinds : 0;
    return OwnedCount(player) * 60 / world->ProvinceCount() + average * 40 / 100;
}

int64_t ArmyStrength(const CArmy* army)
{
    return army ? army->Strength() : 0;
}

// Returns 0 for every pair.
int32_t PlayerRelation(const PlayerRecord*, const PlayerRecord*)
{
    return 0;
}

void OnRoundStart() {}
void OnNewGameAiHook() {}
void OnWorldAiHook() {}
