// What a province offers (the action masks) and the operations a turn is made
// of: moves, transfers, recruits, covert operations and castle works.
#include <algorithm>

#include "core/random.h"
#include "game/attack_support.h"
#include "game/game_rules.h"
#include "game/game_signals.h"
#include "game/game_world.h"
#include "game/player_controller.h"
#include "game/player_record.h"
#include "game/province_distance_map.h"
#include "game/province_record.h"
#include "game/report_list.h"
#include "game/running_game.h"
#include "game/squad_type.h"

namespace {

// A null argument stands for the selected province, so every mask can be asked about the
// selection; the result can still be null when nothing is selected.
const ProvinceRecord* OrSelected(const ProvinceRecord* province)
{
    return province ? province : CurrentProvince();
}

// False for a null player or province; otherwise compares the army's location index with the
// province's index.
bool ArmyStandsIn(const PlayerRecord* p, const ProvinceRecord* province)
{
    return p && province && p->armyLocation == province->index;
}

}  // namespace

// --- Masks ---

uint16_t CPlayerController::ArmyActionsAt(const ProvinceRecord* province) const
{
    province = OrSelected(province);
    if (!province)
        return kActionDisabled;
    // In an own province the army either garrisons, when it already stands there, or moves; a move
    // is marked disabled without units or without reach.
    if (province->owner == player) {
        if (ArmyStandsIn(player, province))
            return kArmyGarrison;
        return (player->army.HasUnits() && IsReachable(province)) ? kArmyMove
                                                                  : uint16_t(kArmyMove | kActionDisabled);
    }
    // Every other province lands here, unowned ones included. Attack is disabled once
    // kAttackedThisTurn is set, when the army has no units, or when the province is out of reach.
    const bool can = !(flags & kAttackedThisTurn) && player->army.HasUnits() && IsReachable(province);
    return can ? kArmyAttack : uint16_t(kArmyAttack | kActionDisabled);
}

uint16_t CPlayerController::AgentActionsAt(const ProvinceRecord* province) const
{
    province = OrSelected(province);
    if (!province)
        return kActionDisabled;
    if (province->owner == player) {
        // Taking the garrison needs the army standing in this very province, which is the one
        // TakeGarrisonIntoArmy works on.
        const bool can = province->garrison.HasUnits() && ArmyStandsIn(player, province);
        return can ? kAgentTakeGarrison : uint16_t(kAgentTakeGarrison | kActionDisabled);
    }
    // An unowned province offers no agent action at all.
    if (!province->owner)
        return kActionDisabled;
    // An enemy province must be scouted before it offers decease; until then the offer is
    // scouting.
    if (!IsScouted(province))
        return CanScout(province) ? kAgentScout : uint16_t(kAgentScout | kActionDisabled);
    return CanDecease(province) ? kAgentDecease : uint16_t(kAgentDecease | kActionDisabled);
}

uint16_t CPlayerController::RobberyActionsAt(const ProvinceRecord* province) const
{
    province = OrSelected(province);
    if (!province)
        return kActionDisabled;
    // The own-province robbery entry is never disabled.
    if (province->owner == player)
        return kRobberyOwn;
    // Robbery is offered only against the capital of another player.
    if (!province->owner || province->owner->capital != province->index)
        return kActionDisabled;
    return CanRob(province) ? kRobberyRob : uint16_t(kRobberyRob | kActionDisabled);
}

uint8_t CPlayerController::MapActionAt(const ProvinceRecord* province) const
{
    // The first enabled action wins, in the order army, agent, robbery: 1 move, 2 attack, 3
    // garrison, 5 scout, 6 decease, 8 rob, else 0. For example, an unscouted enemy capital after
    // this turn's attack, with scouting affordable and adjacent, gives 5.
    const uint16_t army = ArmyActionsAt(province);
    if (!(army & kActionDisabled)) {
        // The action kind is compared on the low four bits only.
        switch (army & 0x0F) {
        case kArmyMove:
            return 1;
        case kArmyAttack:
            return 2;
        case kArmyGarrison:
            return 3;
        default:
            break;
        }
    }
    // Taking the garrison has no map code, so an own province without an enabled army action falls
    // through and ends at 0.
    const uint16_t agent = AgentActionsAt(province);
    if (!(agent & kActionDisabled)) {
        if ((agent & 0x0F) == kAgentScout)
            return 5;
        if ((agent & 0x0F) == kAgentDecease)
            return 6;
    }
    const uint16_t rob = RobberyActionsAt(province);
    // kRobberyOwn has no map code; only an enabled robbery of a capital gives 8.
    if (!(rob & kActionDisabled) && (rob & 0x0F) == kRobberyRob)
        return 8;
    return 0;
}

bool CPlayerController::IsScouted(const ProvinceRecord* province) const
{
    // A linear search of the scouted indices; a null province is never scouted.
    return province && std::find(scoutedProvinces.begin(), scoutedProvinces.end(), province->index) !=
                           scoutedProvinces.end();
}

bool CPlayerController::IsAdjacentToOwn(const ProvinceRecord* province) const
{
    const CGameWorld* world = GameWorld();
    if (!world || !province)
        return false;
    // Scans every province for one the player owns that neighbours the target, so the cost grows
    // with the province count.
    for (int i = 0; i < world->ProvinceCount(); ++i) {
        const ProvinceRecord& p = world->Province(i);
        if (p.owner == player && AreNeighbours(&p, province))
            return true;
    }
    return false;
}

bool CPlayerController::CanScout(const ProvinceRecord* province) const
{
    // Only a province held by another player can be scouted.
    if (!province || !province->owner || province->owner == player)
        return false;
    CResourceBundle price;
    // The price depends on the province; the treasury must cover it and the province must border
    // own land.
    Rules().ScoutCost(price, province);
    return player->treasury.AllAtLeast(price) && IsAdjacentToOwn(province);
}

bool CPlayerController::CanDecease(const ProvinceRecord* province) const
{
    const GameRules& rules = Rules();
    // Checked in order: move points, an enemy owner, the base deceaseCost in the treasury, then a
    // defended province next to own land. Decease itself spends RaidersCost scaled by the raider
    // count.
    if (!province || movePoints < rules.deceaseMovePoints)
        return false;
    if (!province->owner || province->owner == player)
        return false;
    if (!player->treasury.AllAtLeast(rules.deceaseCost))
        return false;
    return IsDefended(province) && IsAdjacentToOwn(province);
}

bool CPlayerController::CanRob(const ProvinceRecord* province) const
{
    const GameRules& rules = Rules();
    // Capitals are not checked here; RobberyActionsAt limits the offer to capitals.
    if (!province || movePoints < rules.robberyMovePoints)
        return false;
    if (!province->owner || province->owner == player)
        return false;
    return player->treasury.AllAtLeast(rules.robberyCost);
}

// --- Moves and transfers ---

void CPlayerController::MoveArmyTo(ProvinceRecord* province)
{
    // Returns without effect for null, for the army's own location, or for an unreachable
    // province. Move points fall by the distance the current distance map gives for the target.
    if (!province || ArmyStandsIn(player, province) || !IsReachable(province))
        return;
    PlaySelectionSound(3);
    movePoints = int16_t(movePoints - GameDistanceMap()->Distance(province->index));
    MarchInto(player, province);
    UpdateReach();
    // Reach, map view and status signals are refreshed after the march, in that order.
    RefreshMapView();
    FirePlayerStatusSignals();
}

void CPlayerController::MoveAlongPath(ProvinceRecord* province)
{
    CProvinceDistanceMap* map = GameDistanceMap();
    CGameWorld* world = GameWorld();
    if (!province || !map || !world || ArmyStandsIn(player, province) || movePoints <= 0)
        return;
    if (player->armyLocation < 0 || player->armyLocation >= map->Count())
        return;
    // Recomputes the distance map from the army's location; MoveArmyTo later charges distances
    // from this same map.
    map->Compute(uint8_t(player->armyLocation), 0, 0);
    std::vector<uint8_t> path;
    map->PathTo(province->index, path, nullptr);
    std::vector<ProvinceRecord*> steps;
    // Steps are collected first, stopping at the first province not owned by the player, so the
    // army walks only through own land. For example, a path army, B own, C own, D enemy yields
    // steps B and C.
    for (uint8_t index : path) {
        if (index == player->armyLocation)
            continue;
        ProvinceRecord* p = &world->Province(index);
        if (p->owner != player)
            break;
        steps.push_back(p);
    }
    // One MoveArmyTo per step until move points run out; a step out of reach is not moved to, and
    // the loop goes on.
    for (ProvinceRecord* p : steps) {
        if (movePoints <= 0)
            break;
        // Each earlier move changed the army's position, so reach is updated before the next step
        // is checked.
        UpdateReach();
        MoveArmyTo(p);
    }
    UpdateReach();
}

void CPlayerController::TransferUnits(ProvinceRecord* province, const std::vector<int32_t>& deltas)
{
    if (!province)
        return;
    CArmy& army = player->army;
    CArmy& garrison = province->garrison;
    // Squads are paired by position; only the first n, the shortest of army, garrison and deltas,
    // are touched. A positive delta moves units from garrison to army, a negative one the other
    // way.
    const int n = std::min({army.Count(), garrison.Count(), int(deltas.size())});
    for (int i = 0; i < n; ++i) {
        int32_t d = deltas[size_t(i)];
        // An outgoing delta is limited by the army's units and the garrison squad's room: d -10
        // with 4 in the army and room 6 gives max(-10, -4, -6) = -4.
        if (d < 0)
            d = std::max({d, -int32_t(army.Item(i)->count), -garrison.Item(i)->Room()});
        // An incoming delta is limited by the garrison's units and the army squad's room: d 7 with
        // 5 in the garrison and room 3 gives 3.
        if (d > 0)
            d = std::min({d, int32_t(garrison.Item(i)->count), army.Item(i)->Room()});
        // The same d goes into one side and out of the other, so the total of each pair stays
        // unchanged.
        army.Item(i)->count.Add(d);
        garrison.Item(i)->count.Add(-d);
    }
}

void CPlayerController::TakeGarrisonIntoArmy()
{
    CGameWorld* world = GameWorld();
    // The army's location must be a valid province index and that province must be owned by the
    // player.
    if (!world || player->armyLocation < 0 || player->armyLocation >= world->ProvinceCount())
        return;
    ProvinceRecord& p = world->Province(player->armyLocation);
    if (p.owner != player)
        return;
    MoveCounts(player->army, p.garrison);
}

namespace {

void SetPending(PlayerRecord* player, CArmy& army, const std::vector<int32_t>& counts)
{
    // Counts are target pending totals, not increments; only the difference from the current
    // pending is paid or refunded.
    const int n = std::min(army.Count(), int(counts.size()));
    for (int i = 0; i < n; ++i) {
        CSquad* s = army.Item(i);
        // Recruits join the units already there, within the squad's room.
        const int32_t wanted = std::clamp(counts[size_t(i)], 0, s->Room());
        // For example, pending 3 and wanted 5 give -2, so twice the type's cost is spent; pending
        // 5 and wanted 1 give 4, so four times the cost is refunded.
        const int32_t difference = s->pending - wanted;
        // A squad without a type changes its pending count at no cost.
        if (s->type && difference < 0) {
            player->Spend(CResourceBundle::MultipliedCopy(s->type->cost, -difference));
        } else if (s->type && difference > 0) {
            player->Unspend(CResourceBundle::MultipliedCopy(s->type->cost, difference));
        }
        s->pending = wanted;
    }
}

}  // namespace

void CPlayerController::SetArmyPendingRecruits(const std::vector<int32_t>& counts)
{
    SetPending(player, player->army, counts);
}

void CPlayerController::SetGarrisonPendingRecruits(ProvinceRecord* province,
                                                   const std::vector<int32_t>& counts)
{
    // Pending recruits are set only in a garrison the player owns.
    if (province && province->owner == player)
        SetPending(player, province->garrison, counts);
}

bool CPlayerController::Recruit(ProvinceRecord*, CSquad* squad, CResourceBundle* price)
{
    // The offer was sized by what the treasury can pay, so paying exactly
    // the price (or holding none of a kind the price does not ask for) is
    // enough.
    if (!squad || !price || !player->treasury.AllAtLeast(*price))
        return false;
    player->Spend(*price);
    // Searches from the last squad to the first, so the last squad of the recruited type receives
    // the units.
    for (int i = player->army.Count(); i-- > 0;) {
        CSquad* s = player->army.Item(i);
        if (s->type == squad->type) {
            s->AddUnits(squad->count);
            break;
        }
    }
    // The recruited squad is recorded in the joined statistics.
    player->stats.joined.AddItem(*squad);
    return true;
}

// --- Covert operations ---

bool CPlayerController::Scout(ProvinceRecord* province)
{
    if (!province || !province->owner)
        return false;
    // The price is spent before the roll, so a failed scout still costs.
    CResourceBundle price;
    Rules().ScoutCost(price, province);
    player->Spend(price);
    // The roll runs from 0 to 100 inclusive; it succeeds below the chance. With a chance of 40,
    // rolls 0 to 39 succeed, 40 of 101 outcomes.
    const int32_t roll = int32_t(NextRandom() % 101);
    if (roll >= Rules().ScoutChance(&player->hero, &province->owner->hero))
        return false;
    // A province is added to the scouted list at most once.
    if (!IsScouted(province))
        scoutedProvinces.push_back(province->index);
    return true;
}

bool CPlayerController::Decease(ProvinceRecord* province, int16_t raiders, CArmy* killed)
{
    const GameRules& rules = Rules();
    PlayerRecord* owner = province ? province->owner : nullptr;
    if (!owner || !killed || movePoints < rules.deceaseMovePoints)
        return false;
    // Move points and the price scaled by raiders go before any roll, so a failed attempt still
    // costs both.
    movePoints = int16_t(movePoints - rules.deceaseMovePoints);
    killed->Clear();
    player->Spend(GameRules::RaidersCost(rules.deceaseCost, raiders));
    const int16_t chance = rules.DeceaseChance(&player->hero, &owner->hero, province);
    bool success = false;
    // Each raider makes one roll, stopping at the first success; zero raiders roll nothing and
    // fail.
    for (int16_t i = 0; i < raiders && !success; ++i)
        success = int32_t(NextRandom() % 101) < chance;
    if (!success)
        return false;

    const bool armyHere = ArmyStandsIn(owner, province);
    // The defence is a copy, used only for its strength and counts; losses are taken from the real
    // garrison and army below.
    CArmy defence(province->garrison);
    if (armyHere)
        AddCounts(defence, owner->army);
    int32_t killedValue = 0;
    // The kill cap is the smaller of killPercent of the defence strength and stealth times
    // deceaseCapPerStealth; the product is widened to 64 bits before dividing. Strength 2000,
    // percent 10, stealth 5 and 30 per stealth give min(200, 150) = 150, or 75 with a standing
    // castle.
    int32_t capValue = int32_t(std::min<int64_t>(int64_t(defence.Strength()) * rules.deceaseKillPercent / 100,
                                                 int32_t(player->hero.stealth) * rules.deceaseCapPerStealth));
    if (HasStandingCastle(province))
        capValue /= 2;
    // Walks squads from last to first; positions past the owner's army are skipped because the
    // type comes from the owner's army.
    for (int i = defence.Count(); i-- > 0;) {
        if (i >= owner->army.Count())
            continue;
        const CSquadType* type = owner->army.Item(i)->type;
        const int32_t force = type ? type->forceCoefficient : 0;
        // killPercent of the count, plus one when that is positive: 25 units at 10 percent give q
        // 2 and n 3; 5 units give q 0 and are skipped.
        const int32_t q = defence.Item(i)->count * rules.deceaseKillPercent / 100;
        int32_t n = q + (q > 0 ? 1 : 0);
        if (n < 1)
            continue;
        // Shrinks n until its value fits under the cap: with 140 killed, cap 150 and force 4, n 3
        // gives 152, so n drops to 2 for 148. A squad with force 0 is never shrunk.
        while (n > 0 && killedValue + n * force > capValue)
            --n;
        if (n <= 0)
            continue;
        int32_t rest = n;
        // Losses come out of the garrison first; the rest comes from the owner's army only when it
        // stands here.
        if (i < province->garrison.Count()) {
            CSquad* g = province->garrison.Item(i);
            const int32_t fromGarrison = std::min(rest, int32_t(g->count));
            g->count.Add(-fromGarrison);
            rest -= fromGarrison;
        }
        if (armyHere && rest > 0)
            owner->army.Item(i)->count.Add(-rest);
        killedValue += n * force;
        CSquad dead;
        dead.SetType(type);
        // The dead of a garrison and the army beside it together: a tally.
        dead.count.MarkTally();
        dead.count = n;
        killed->AddSquadCopy(dead);
        player->stats.assassinated.AddItem(dead);
    }
    // A successful roll that killed no value still fails, after the price was spent.
    if (killedValue <= 0)
        return false;
    // Only a human owner with a controller receives the report.
    if (owner->IsHuman() && owner->controller)
        owner->controller->Reports().AddDeceasedReport(*province, *killed);
    player->hero.AddExperience(rules.DeceaseExperience(killedValue));
    SetHold();
    return true;
}

bool CPlayerController::OrderRobbery(PlayerRecord* victim, int16_t tries)
{
    const GameRules& rules = Rules();
    // Only one robbery may be pending; the target and tries are stored, and the move points and
    // the price scaled by tries are taken at once.
    if (!victim || (flags & kRobberyPending) || movePoints < rules.robberyMovePoints)
        return false;
    movePoints = int16_t(movePoints - rules.robberyMovePoints);
    player->Spend(GameRules::RaidersCost(rules.robberyCost, tries));
    flags |= kRobberyPending;
    robberyTarget = victim;
    robberyTries = tries;
    SetHold();
    return true;
}

// --- Castle works ---

void CPlayerController::BuildCastle(ProvinceRecord* province, const CResourceBundle& cost)
{
    if (!province)
        return;
    player->Spend(cost);
    // A new castle starts from a reset state at 0 percent.
    province->castleFlag = 1;
    province->castle.Reset();
    province->castle.percent = 0;
    const int32_t rate = CastleBuildRate(player->hero.builder);
    // Turns round up: a rate of 30 gives (100 + 29) / 30 = 4 turns.
    const int32_t turns = (100 + rate - 1) / rate;
    province->castle.StartBuild(kWorkBuildCastle, uint8_t(turns), uint8_t(rate));
    RefreshMapView();
}

// The per-turn rate is the remaining percent divided by turns, remainder dropped: 40 percent built
// and 3 turns give 60 / 3 = 20. Zero turns count as one.
void CPlayerController::CompleteCastle(ProvinceRecord* province, const CResourceBundle& cost, uint8_t turns)
{
    if (!province)
        return;
    player->hero.AddExperience(Rules().WorksExperience());
    player->Spend(cost);
    if (turns == 0)
        turns = 1;
    province->castle.StartBuild(kWorkCompleteCastle, turns,
                                uint8_t((100 - province->castle.percent) / turns));
}

void CPlayerController::RepairCastle(ProvinceRecord* province, const CResourceBundle& cost)
{
    if (!province)
        return;
    player->hero.AddExperience(Rules().WorksExperience());
    player->Spend(cost);
    // A repair sets the castle to 100 percent at once and starts repair work with zero turns and
    // zero rate.
    province->castle.percent = 100;
    province->castle.StartBuild(kWorkRepair, 0, 0);
}

void CPlayerController::DemolishCastle(ProvinceRecord* province, const CResourceBundle& refund)
{
    if (!province)
        return;
    // Demolition clears the castle and gains the refund; no experience is given.
    province->castleFlag = 0;
    province->castle.Reset();
    player->Gain(refund);
}

namespace {
// Other works share this: experience and cost are taken when the work starts, and the work carries
// no rate.
void StartWork(CPlayerController& c, ProvinceRecord* province, uint32_t kind, const CResourceBundle& cost,
               uint8_t turns)
{
    if (!province)
        return;
    c.player->hero.AddExperience(Rules().WorksExperience());
    c.player->Spend(cost);
    province->castle.StartBuild(kind, turns, 0);
}
}  // namespace

void CPlayerController::BuildMoat(ProvinceRecord* province, const CResourceBundle& cost, uint8_t turns)
{
    StartWork(*this, province, kWorkMoat, cost, turns);
}

void CPlayerController::BuildCatapult(ProvinceRecord* province, const CResourceBundle& cost, uint8_t turns)
{
    StartWork(*this, province, kWorkCatapult, cost, turns);
}

void CPlayerController::BuildFortifiedWalls(ProvinceRecord* province, const CResourceBundle& cost,
                                            uint8_t turns)
{
    StartWork(*this, province, kWorkFortWalls, cost, turns);
}

void CPlayerController::BuildBuilding(ProvinceRecord* province, uint8_t buildingBit,
                                      const CResourceBundle& cost, uint8_t turns)
{
    // An unknown building bit returns before anything is spent or started.
    uint32_t kind = 0;
    switch (buildingBit) {
    case kBuildingMarket:
        kind = kWorkMarket;
        break;
    case kBuildingBank:
        kind = kWorkBank;
        break;
    case kBuildingTavern:
        kind = kWorkTavern;
        break;
    case kBuildingGuild:
        kind = kWorkGuildLevel;
        break;
    case kBuildingMetalMine:
        kind = kWorkMetalMine;
        break;
    case kBuildingStoneMine:
        kind = kWorkStoneMine;
        break;
    default:
        return;
    }
    StartWork(*this, province, kind, cost, turns);
}
