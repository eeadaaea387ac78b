// An army takes a province: the march in, the defender's answer, the map
// battle, losses, statistics and experience, then capture or retreat.
#include <algorithm>

#include "game/attack_support.h"
#include "game/battle_seam.h"
#include "game/game_rules.h"
#include "game/game_signals.h"
#include "game/game_world.h"
#include "game/player_controller.h"
#include "game/player_record.h"
#include "game/province_distance_map.h"
#include "game/province_record.h"
#include "game/running_game.h"

bool HasStandingCastle(const ProvinceRecord* province)
{
    return province && province->HasCastle() && province->castle.percent > 0;
}

ArmyMoveData MarchData(const PlayerRecord* player, const ProvinceRecord* from, const ProvinceRecord* to)
{
    ArmyMoveData move;
    move.flagNumber = player->flagNumber;
    if (from) {
        move.fromX = from->points[2];
        move.fromY = from->points[3];
    }
    move.toX = to->points[2];
    move.toY = to->points[3];
    return move;
}

void MarchInto(PlayerRecord* player, ProvinceRecord* province)
{
    if (player->armyLocation == province->index)
        return;
    CGameWorld* world = GameWorld();
    const ProvinceRecord* from =
        (world && player->armyLocation >= 0 && player->armyLocation < world->ProvinceCount())
            ? &world->Province(player->armyLocation)
            : nullptr;
    player->armyLocation = province->index;
    SigArmyMove.Fire(MarchData(player, from, province));
}

void SwapCounts(CArmy& a, CArmy& b)
{
    const int n = std::min(a.Count(), b.Count());
    for (int i = 0; i < n; ++i)
        std::swap(a.Item(i)->count, b.Item(i)->count);
}

void AddCounts(CArmy& to, const CArmy& from)
{
    const int n = std::min(to.Count(), from.Count());
    for (int i = 0; i < n; ++i) {
        // A sum of an army and a garrison side by side, not a squad that
        // stands anywhere: it holds what both hold.
        to.Item(i)->count.MarkTally();
        to.Item(i)->count.Add(from.Item(i)->count);
    }
}

void MoveCounts(CArmy& to, CArmy& from)
{
    const int n = std::min(to.Count(), from.Count());
    for (int i = 0; i < n; ++i) {
        const int32_t moved = std::clamp(int32_t(from.Item(i)->count), 0, to.Item(i)->Room());
        to.Item(i)->count.Add(moved);
        from.Item(i)->count.Add(-moved);
    }
}

void JoinWhole(CArmy& to, CArmy& from)
{
    const int n = std::min(to.Count(), from.Count());
    for (int i = 0; i < n; ++i) {
        // For the battle the squad sums the two, as a tally does.
        to.Item(i)->count.MarkTally();
        to.Item(i)->count.Add(from.Item(i)->count);
        from.Item(i)->count = 0;
    }
}

void GiveBackBeyondRoom(CArmy& army, CArmy& garrison)
{
    const int n = std::min(army.Count(), garrison.Count());
    for (int i = 0; i < n; ++i) {
        CSquad& squad = *army.Item(i);
        const int32_t beyond = std::clamp(squad.count - kMaxSquadUnits, 0, garrison.Item(i)->Room());
        squad.count.Add(-beyond);
        garrison.Item(i)->count.Add(beyond);
        // The battle is over: the squad stands in an army again, within the
        // squad limit.
        SquadUnits held;
        held = int64_t(squad.count);
        squad.count.CopyFrom(held);
    }
}

CArmy LossesOf(const CArmy& before, const CArmy& after)
{
    CArmy losses(before);
    losses.SubtractCounts(after);
    return losses;
}

CArmy RetreatFor(PlayerRecord* player, ProvinceRecord* province, CArmy* army)
{
    CGameWorld* world = GameWorld();
    player->stats.retreats.Add(1);
    ++player->retreatsBooked;
    ProvinceRecord* destination = nullptr;
    const bool capitalValid =
        world && player->capital < world->ProvinceCount() && world->Province(player->capital).owner == player;
    const bool fieldArmy = player->armyLocation == province->index;
    if (fieldArmy) {
        if (capitalValid)
            destination = &world->Province(player->capital);
        player->armyLocation = player->capital;
    } else {
        const std::vector<uint8_t>& nb = province->neighbours;
        for (size_t j = nb.size(); j-- > 0 && world;) {
            if (nb[j] < world->ProvinceCount() && world->Province(nb[j]).owner == player) {
                destination = &world->Province(nb[j]);
                break;
            }
        }
        if (!destination && capitalValid)
            destination = &world->Province(player->capital);
    }
    // A capital given up has nowhere to send its defenders: they would stay
    // behind for the victor.
    if (destination == province)
        destination = nullptr;
    CArmy lost(*army);
    for (int i = 0; i < army->Count(); ++i) {
        const int32_t count = army->Item(i)->count;
        // Only as many as the garrison has room for are saved.
        const CSquad* shelter =
            destination && i < destination->garrison.Count() ? destination->garrison.Item(i) : nullptr;
        const int32_t saved = shelter ? std::min(count / 2, shelter->Room()) : 0;
        lost.Item(i)->count = count - saved;
        army->Item(i)->count = saved;
    }
    if (destination)
        MoveCounts(destination->garrison, *army);
    // The saved half has moved into the garrison: leaving it in the army as
    // well would count every retreating unit twice.
    for (int i = 0; i < army->Count(); ++i)
        army->Item(i)->count = 0;
    return lost;
}

namespace {

// The beaten side pulls out and what the retreat cost it joins its losses.
// Returns the strength that got away: the battle's experience counts it as
// alive, though it now stands in a garrison instead of the army.
uint32_t RetreatFromBattle(PlayerRecord* player, ProvinceRecord* province, CArmy* army, CArmy& losses)
{
    const CArmy beaten(*army);
    const CArmy lost = RetreatFor(player, province, army);
    AddCounts(losses, lost);
    return uint32_t(LossesOf(beaten, lost).Strength());
}

}  // namespace

bool CPlayerController::IsDefended(const ProvinceRecord* province) const
{
    if (!province)
        return false;
    if (province->garrison.HasUnits())
        return true;
    const PlayerRecord* owner = province->owner;
    return owner && owner->armyLocation == province->index && owner->army.HasUnits();
}

bool CPlayerController::IsReachable(const ProvinceRecord* province) const
{
    const CProvinceDistanceMap* map = GameDistanceMap();
    // The walk may pass over own provinces that the map marks as a border,
    // as it does around an army standing on another's land; a province
    // whose distance the points left cannot pay is never in reach.
    return province && map && map->ReachableWithin(province->index, movePoints, player) &&
           map->Distance(province->index) <= movePoints;
}

void CPlayerController::Retreat(ProvinceRecord* province, CArmy* army)
{
    // No winner is known here: only the owner's side of the losses is booked.
    player->stats.lost.Merge(RetreatFor(player, province, army));
}

void CPlayerController::CaptureProvince(ProvinceRecord* province)
{
    PlayerRecord* owner = province->owner;
    if (owner && owner->capital == province->index) {
        CaptureCapital(province);
        return;
    }
    if (owner && owner->armyLocation == province->index)
        owner->armyLocation = owner->capital;
    province->SetOwner(player);
    SigProvinceChanged.Fire(province->index);
    RunUiPumpHook();
}

void CPlayerController::CaptureCapital(ProvinceRecord* province)
{
    PlayerRecord* old = province->owner;
    FirePlayerStatusSignals();
    CGameWorld* world = GameWorld();
    for (int i = 0; world && i < world->ProvinceCount(); ++i) {
        ProvinceRecord& p = world->Province(i);
        if (&p == province || p.owner != old)
            continue;
        p.SetOwner(player);
        SigProvinceChanged.Fire(p.index);
    }
    province->SetOwner(player);
    CastleState& castle = province->castle;
    castle.catapults = std::min<uint8_t>(castle.catapults, 2);
    castle.capital = 0;
    castle.buildings = 0;
    castle.guildLevel = 0;
    SigProvinceChanged.Fire(province->index);
    // The loser's end is shown with the capital already the winner's: her
    // statistics score what she holds, as a save made during them scores it.
    PlayerEliminated(old);
    RunUiPumpHook();
}

BattleOutcome FightForProvince(CPlayerController& attacker, ProvinceRecord* province, uint8_t automatic,
                               uint8_t defenderFlees)
{
    PlayerRecord* player = attacker.player;
    PlayerRecord* owner = province->owner;
    BattleOutcome out;
    const bool castle = HasStandingCastle(province);
    const CResourceBundle treasuryBefore = player->treasury;
    const CResourceBundle spentBefore = player->stats.spent;
    if (castle) {
        out.siegeDamage = province->castle.catapults;
        player->Spend(Rules().siegeCost);
    }
    // The defenders are brought together: the garrison joins the owner's army
    // where it stands, otherwise the two exchange places for the battle.
    const bool armyHere = owner->armyLocation == province->index;
    const CArmy garrisonBefore(province->garrison);
    const CArmy ownerArmyBefore(owner->army);
    if (armyHere) {
        // Every defender fights, however full the army: a squad of the army
        // and one of the garrison side by side still fit every sum of the
        // battle.
        JoinWhole(owner->army, province->garrison);
    } else {
        SwapCounts(province->garrison, owner->army);
    }
    const uint32_t defBefore = uint32_t(owner->army.Strength());
    const uint32_t attBefore = uint32_t(player->army.Strength());
    const CArmy attCopy(player->army);
    const CArmy defCopy(owner->army);

    uint32_t result = kBattleNoResult;
    if (!defenderFlees && player->army.HasUnits() && owner->army.HasUnits()) {
        BattleResult = kBattleNoResult;
        StartMapBattle(player, owner, province, automatic);
        result = BattleResult;
        if (result == kBattleStopped) {
            // Nothing of a stopped battle may stay: the defenders go back where
            // they stood and the siege price is returned.
            province->garrison.CopyFrom(garrisonBefore);
            owner->army.CopyFrom(ownerArmyBefore);
            player->treasury = treasuryBefore;
            player->stats.spent = spentBefore;
            out.stopped = true;
            return out;
        }
    }
    if (castle)
        out.siegeDamage -= province->castle.catapults;

    out.defenderWon = !defenderFlees && (result == kBattleAttackerGaveUp || !player->army.HasUnits());
    const GameRules& rules = Rules();
    if (out.defenderWon) {
        player->stats.defeats.Add(1);
        owner->stats.victories.Add(1);
        out.attackerLosses = LossesOf(attCopy, player->army);
        out.defenderLosses = LossesOf(defCopy, owner->army);
        uint32_t attAfter = uint32_t(player->army.Strength());
        if (result == kBattleAttackerGaveUp)
            attAfter = RetreatFromBattle(player, province, &player->army, out.attackerLosses);
        player->armyLocation = player->capital;
        out.experience =
            rules.BattleValue(defBefore, attBefore, uint32_t(owner->army.Strength()), attAfter, 0, province);
    } else {
        player->stats.victories.Add(1);
        owner->stats.defeats.Add(1);
        out.attackerLosses = LossesOf(attCopy, player->army);
        out.defenderLosses = LossesOf(defCopy, owner->army);
        uint32_t defAfter = uint32_t(owner->army.Strength());
        if (defenderFlees || result == kBattleDefenderGaveUp)
            defAfter = RetreatFromBattle(owner, province, &owner->army, out.defenderLosses);
        int64_t e =
            rules.BattleValue(attBefore, defBefore, uint32_t(player->army.Strength()), defAfter, 1, province);
        if (castle)
            e += int64_t(out.siegeDamage) * rules.catapultExperience;
        out.experience = BattleExperience(e);
    }
    player->stats.lost.Merge(out.attackerLosses);
    player->stats.killed.Merge(out.defenderLosses);
    owner->stats.lost.Merge(out.defenderLosses);
    owner->stats.killed.Merge(out.attackerLosses);
    if (armyHere)
        GiveBackBeyondRoom(owner->army, province->garrison);
    else
        SwapCounts(province->garrison, owner->army);
    return out;
}

void CPlayerController::AttackProvince(ProvinceRecord* province, uint8_t automatic, uint8_t)
{
    if (!province || !IsReachable(province) || !player->army.HasUnits())
        return;
    if (province->index == lastAttackedProvince) {
        attackRepeatCount.Add(1);
    } else {
        lastAttackedProvince = province->index;
        attackRepeatCount = 0;
    }
    if (player->armyLocation >= 0)
        SigProvinceChanged.Fire(uint8_t(player->armyLocation));
    MarchInto(player, province);
    PlayerRecord* owner = province->owner;
    uint8_t flee = 0;
    if (owner && owner->controller)
        owner->controller->OnProvinceAttacked(&player->army, province, &flee, &automatic);

    if (!owner || !IsDefended(province)) {
        if (owner && HasStandingCastle(province))
            player->Spend(Rules().siegeCost);
        if (owner) {
            player->stats.victories.Add(1);
            owner->stats.defeats.Add(1);
        }
        CaptureProvince(province);
        movePoints = 0;
    } else {
        const BattleOutcome out = FightForProvince(*this, province, automatic, flee);
        if (out.stopped)
            return;
        if (out.defenderWon) {
            if (owner->controller)
                owner->controller->ReportBattleResult(
                    1, player, province, const_cast<CArmy*>(&out.attackerLosses),
                    const_cast<CArmy*>(&out.defenderLosses), out.experience);
        } else {
            GainExperience(out.experience);
            if (owner->controller)
                owner->controller->ReportBattleResult(0, player, province,
                                                      const_cast<CArmy*>(&out.attackerLosses),
                                                      const_cast<CArmy*>(&out.defenderLosses), 0);
            CaptureProvince(province);
        }
        movePoints = 0;
    }
    flags |= kAttackedThisTurn;
    UpdateReach();
    NotifyCurrentPlayerChanged();
}
