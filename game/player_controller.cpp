// The controller's state, its saved form and the seams of a turn: begin,
// province step, play, continue and end, with the turn economy (income,
// recruits, random events and the settlement of robberies).
#include "game/player_controller.h"

#include <algorithm>

#include "core/byte_stream.h"
#include "core/random.h"
#include "game/game_reach.h"
#include "game/game_rules.h"
#include "game/game_world.h"
#include "game/player_ratings.h"
#include "game/player_record.h"
#include "game/province_distance_map.h"
#include "game/province_record.h"
#include "game/random_event_report.h"
#include "game/random_events.h"
#include "game/report_list.h"
#include "game/running_game.h"
#include "game/squad_type.h"
#include "game/stream_util.h"

CPlayerController::CPlayerController(PlayerRecord* p) : player(p), reports(std::make_unique<CReportList>()) {}

CPlayerController::~CPlayerController() = default;

HeroRecord& CPlayerController::Hero() const
{
    return player->hero;
}

namespace {
// What the planner remembers between turns: where it attacked last, how often
// in a row, and whom it fought.
void StreamPlannerMemory(CByteStream& s, CPlayerController& c)
{
    // Saves before version 10 did not keep what the planner remembers; such
    // a game goes on as if the planner had just started.
    if (StreamVersion(s) < 10) {
        if (!s.IsStoring()) {
            c.lastAttackedProvince = 255;
            c.attackRepeatCount = 0;
            c.lastMilitaryTarget = nullptr;
        }
        return;
    }
    s.U8(c.lastAttackedProvince);
    s.U8(c.attackRepeatCount.StreamedValue());
    CGameWorld* world = GameWorld();
    uint8_t target = 255;
    if (s.IsStoring() && world) {
        for (int i = 0; i < world->PlayerCount(); ++i)
            if (&world->Player(i) == c.lastMilitaryTarget)
                target = uint8_t(i);
    }
    s.U8(target);
    if (!s.IsStoring()) {
        // 255 is none; another target outside the player list was never
        // fought: the file is damaged, and the target is not followed.
        if (world && target != 255 && target >= world->PlayerCount())
            FailStream(s);
        c.lastMilitaryTarget = world && target < world->PlayerCount() ? &world->Player(target) : nullptr;
    }
}
}  // namespace

bool CPlayerController::Serialize(CByteStream& s)
{
    s.I16(movePoints);
    s.U8(turnDone);
    uint32_t attacked = (flags & kAttackedThisTurn) ? 1 : 0;
    s.U32(attacked);
    if (!s.IsStoring() && attacked > 1)
        FailStream(s);
    if (!s.IsStoring())
        flags = uint8_t(attacked ? (flags | kAttackedThisTurn) : (flags & ~kAttackedThisTurn));

    uint32_t n = uint32_t(scoutedProvinces.size());
    s.U32(n);
    if (!s.IsStoring()) {
        // A scouted list longer than the map (or than what is left of the
        // stream) comes from a damaged file: refuse it instead of allocating.
        const CGameWorld* world = GameWorld();
        const uint32_t limit = world ? uint32_t(world->ProvinceCount()) : 255;
        if (n > limit || n > s.Capacity() - std::min(s.Capacity(), s.Position())) {
            // Move past the end and read once, so the stream's error flag tells
            // the loader that this save is refused.
            s.SkipTo(s.Capacity() + 1);
            uint8_t none = 0;
            s.U8(none);
            return true;
        }
        scoutedProvinces.assign(n, 0);
    }
    for (uint32_t i = n; i-- > 0;)
        s.U8(scoutedProvinces[i]);
    s.I32(pendingExperience.StreamedValue());

    uint32_t robbery = (flags & kRobberyPending) ? 1 : 0;
    s.U32(robbery);
    if (!s.IsStoring() && robbery > 1)
        FailStream(s);
    if (robbery) {
        s.I16(robberyTries);
        uint8_t index = 0;
        CGameWorld* world = GameWorld();
        if (s.IsStoring() && world) {
            for (int i = 0; i < world->PlayerCount(); ++i)
                if (&world->Player(i) == robberyTarget)
                    index = uint8_t(i);
        }
        s.U8(index);
        if (!s.IsStoring()) {
            // A target outside the player list was never ordered: the file
            // is damaged. The order is never pointed at a record that does
            // not exist.
            if (world && index >= world->PlayerCount())
                FailStream(s);
            if (world && index < world->PlayerCount()) {
                robberyTarget = &world->Player(index);
                flags |= kRobberyPending;
            } else {
                robberyTarget = nullptr;
                robberyTries = 0;
                flags &= uint8_t(~kRobberyPending);
            }
        }
    } else if (!s.IsStoring()) {
        flags &= uint8_t(~kRobberyPending);
        robberyTarget = nullptr;
        robberyTries = 0;
    }
    s.I32(stolenGold.StreamedValue());
    reports->Stream(s);
    StreamPlannerMemory(s, *this);
    // Saves before version 11 were taken at a save point or within the play,
    // never inside a turn's opening.
    if (StreamVersion(s) >= 11) {
        s.U8(openingPending);
        if (!s.IsStoring() && openingPending > 1)
            FailStream(s);
    } else if (!s.IsStoring()) {
        openingPending = 0;
    }
    return true;
}

void CPlayerController::OnNewGame()
{
    player->armyLocation = player->capital;
}

void CPlayerController::UpdateReach() const
{
    CProvinceDistanceMap* map = GameDistanceMap();
    if (!map)
        return;
    if (player->armyLocation < 0 || player->armyLocation >= map->Count()) {
        map->Reset();  // an army off the map reaches nothing
        return;
    }
    map->Compute(uint8_t(player->armyLocation), uint8_t(std::max<int16_t>(movePoints, 0)), 0);
}

void CPlayerController::BeginTurn()
{
    turnDone = 0;
    openingPending = 1;
    flags &= uint8_t(~(kAttackedThisTurn | kWakeRequested));
    movePoints = kTurnMovePoints;
    UpdateReach();
    stolenGold = 0;
    CGameWorld* world = GameWorld();
    for (int i = world ? world->PlayerCount() : 0; i-- > 0;) {
        CPlayerController* other = world->Player(i).controller;
        if (!other || other == this)
            continue;
        if ((other->flags & kRobberyPending) && other->robberyTarget == player)
            other->SettleRobbery();
    }
}

void CPlayerController::ProvinceTurnStep()
{
    openingPending = 0;
    RandomEventStep();
    CGameWorld* world = GameWorld();
    for (int i = 0; world && i < world->ProvinceCount(); ++i) {
        ProvinceRecord& p = world->Province(i);
        if (p.owner == player && p.HasCastle())
            p.castle.BeginTurnStep(*player);
        // Completing a capital's castle may end this player (never in practice,
        // but a controller deleted under us must not be used further).
        if (!player->controller)
            return;
    }
}

void CPlayerController::BasePlayTurn()
{
    if (pendingExperience != 0) {
        const int32_t gained = pendingExperience;
        pendingExperience = 0;
        player->hero.AddExperience(gained);
    }
    // The treasury line tells what the play starts with: it is written once
    // the turn's robberies, random events and castle works have changed the
    // treasury. A game saved at the save point by an earlier build holds a
    // line taken before them, which gives way.
    if (Game().turn > 1) {
        reports->DropUnshown(kReportTreasury);
        CStr title;
        ReportTitle(kReportTreasury, title);
        reports->AddWithResourceLine(kReportTreasury, title, player->treasury);
    }
    reports->StartTurn();
    turnDone = 1;
}

bool CPlayerController::PlayTurn()
{
    BasePlayTurn();
    return true;
}

void CPlayerController::BaseContinueTurn()
{
    flags &= uint8_t(~kWakeRequested);
    UpdateReach();
    if (turnDone == 0)
        BasePlayTurn();
}

bool CPlayerController::ContinueTurn()
{
    BaseContinueTurn();
    return true;
}

void CPlayerController::EndTurn()
{
    scoutedProvinces.clear();
    SettleArmies();
    CollectIncome();
    CGameWorld* world = GameWorld();
    for (int i = 0; world && i < world->ProvinceCount(); ++i) {
        ProvinceRecord& p = world->Province(i);
        if (p.owner == player && p.HasCastle())
            p.castle.EndTurnStep(*player);
    }
}

bool CPlayerController::CanLevelUp() const
{
    return int64_t(player->hero.experience) >= int64_t(NextLevelThreshold(&player->hero));
}

void CPlayerController::LevelUp()
{
    player->hero.level = uint8_t(LevelFromValue(player->hero.experience));
}

void CPlayerController::GainExperience(int32_t amount)
{
    player->hero.AddExperience(amount);
}

// --- Turn economy ---

CResourceBundle CPlayerController::ProvinceIncome(uint8_t provinceIndex) const
{
    const CGameWorld* world = GameWorld();
    if (!world || provinceIndex >= world->ProvinceCount()) {
        CResourceBundle none;
        none.Zero();
        return none;
    }
    return ::ProvinceIncome(&world->Province(provinceIndex));
}

CResourceBundle CPlayerController::TotalIncome() const
{
    return PlayerTotalIncome(player);
}

int32_t CPlayerController::SumProvinceIncome(int32_t kindIndex) const
{
    const CGameWorld* world = GameWorld();
    int32_t sum = 0;
    for (int i = 0; world && i < world->ProvinceCount(); ++i) {
        const ProvinceRecord& p = world->Province(i);
        if (p.owner == player && kindIndex >= 0 && kindIndex < p.income.Count())
            sum += p.income[kindIndex];
    }
    return sum;
}

int16_t CPlayerController::CountProvinces() const
{
    const CGameWorld* world = GameWorld();
    int16_t n = 0;
    for (int i = 0; world && i < world->ProvinceCount(); ++i)
        if (world->Province(i).owner == player)
            ++n;
    return n;
}

int16_t CPlayerController::CountCastles() const
{
    const CGameWorld* world = GameWorld();
    int16_t n = 0;
    for (int i = 0; world && i < world->ProvinceCount(); ++i) {
        const ProvinceRecord& p = world->Province(i);
        if (p.owner == player && p.HasCastle())
            ++n;
    }
    return n;
}

int16_t CPlayerController::CountCastlesWithBit1() const
{
    const CGameWorld* world = GameWorld();
    int16_t n = 0;
    for (int i = 0; world && i < world->ProvinceCount(); ++i) {
        const ProvinceRecord& p = world->Province(i);
        if (p.owner == player && p.HasCastle() && (p.castle.buildings & kBuildingMarket))
            ++n;
    }
    return n;
}

CResourceBundle TaxedIncome(const CResourceBundle& income, uint8_t taxPercent)
{
    // The taxes window shows income x the level's percent as what the player
    // collects; collecting the plain income would make low taxes free.
    CResourceBundle taxed = income;
    const int32_t percent = TaxPercent(TaxLevelFromPercent(taxPercent));
    for (int i = 0; i < taxed.Count(); ++i)
        taxed[i] = int32_t(int64_t(taxed[i]) * percent / 100);
    return taxed;
}

void CPlayerController::CollectIncome()
{
    const CResourceBundle income = TaxedIncome(TotalIncome(), player->taxPercent);
    ApplyTaxLevel(TaxLevelFromPercent(player->taxPercent), &player->hero);
    CStr title;
    ReportTitle(kReportTaxes, title);
    reports->AddWithResourceLine(kReportTaxes, title, income);
    player->Earn(income);
}

int32_t CPlayerController::JoinRecruits(CSquad& squad, int32_t recruits)
{
    const int32_t joining = std::clamp(recruits, 0, squad.Room());
    squad.AddUnits(joining);
    // Units that joined the squad since the order can leave no room for
    // some of the recruits: they are not taken, and not paid for.
    if (recruits > joining && squad.type)
        player->Unspend(CResourceBundle::MultipliedCopy(squad.type->cost, recruits - joining));
    return joining;
}

void CPlayerController::SettlePendingUnits(CArmy* army, CArmy* tally)
{
    for (int i = army->Count(); i-- > 0;) {
        CSquad* s = army->Item(i);
        const int32_t p = s->pending;
        if (p == 0)
            continue;
        s->pending = 0;
        const int32_t joined = JoinRecruits(*s, p);
        if (i < tally->Count())
            tally->Item(i)->count.Add(joined);
    }
}

void CPlayerController::SettleArmies()
{
    // The turn's recruits of a kind, over every garrison and the camp: a
    // tally, which holds more than one squad.
    CArmy tally(player->army);
    for (int i = 0; i < tally.Count(); ++i) {
        tally.Item(i)->count.MarkTally();
        tally.Item(i)->count = 0;
        tally.Item(i)->pending = 0;
    }
    CGameWorld* world = GameWorld();
    ProvinceRecord* camp = nullptr;
    for (int i = 0; world && i < world->ProvinceCount(); ++i) {
        ProvinceRecord& p = world->Province(i);
        if (p.owner != player)
            continue;
        if (player->armyLocation == i) {
            camp = &p;
            continue;
        }
        SettlePendingUnits(&p.garrison, &tally);
    }
    if (camp) {
        CArmy joined(player->army);
        bool any = false;
        for (int i = joined.Count(); i-- > 0;) {
            CSquad* g = i < camp->garrison.Count() ? camp->garrison.Item(i) : nullptr;
            if (g && g->pending > 0) {
                const int32_t recruits = g->pending;
                g->pending = 0;
                // Paid at the garrison's type, which is the army's slot's.
                CSquad& squad = *player->army.Item(i);
                const int32_t n = JoinRecruits(squad, recruits);
                joined.Item(i)->count = n;
                tally.Item(i)->count.Add(n);
                any = true;
            } else {
                joined.Item(i)->count = 0;
            }
        }
        if (any) {
            CStr title;
            ReportTitle(kReportCampRecruitment, title);
            reports->AddWithArmyLine(kReportCampRecruitment, title, joined, 0);
        }
    }
    if (tally.HasUnits()) {
        player->stats.recruited.Merge(tally);
        CStr title;
        ReportTitle(kReportRecruitment, title);
        reports->AddWithArmyLine(kReportRecruitment, title, tally, 0);
    }
}

void CPlayerController::RandomEventStep()
{
    if (Game().turn < 6)
        return;
    RandomEventChances table;
    RandomEvents::LoadChances(table);
    ProvinceRecord* province = nullptr;
    RandomEventReport report;
    report.kind = RandomEvents::Pick(table, player, &province);
    report.province = province;
    if (report.kind == kEventNone || !province)
        return;
    switch (report.kind) {
    case kEventRevolt:
        report.units.CopyFrom(province->garrison);
        RandomEvents::ApplyRevolt(table, province);
        if (province->owner == player)
            report.units.Clear();
        break;
    case kEventVolunteers: {
        CSquad squad;
        CResourceBundle price;
        RandomEvents::ApplyVolunteers(table, province, &squad, &price);
        if (squad.count > 0) {
            Recruit(province, &squad, &price);
            if (squad.count > 0) {
                report.units.AddSquadCopy(squad);
                report.paid = price;
            }
        }
        break;
    }
    case kEventLostTaxes:
        // The report tells what the treasury lost, not the province's whole
        // income: the tax percent and an emptier treasury take less.
        report.amounts = RandomEvents::ApplyIncomeLoss(table, province);
        break;
    case kEventGarrisonLosses: {
        report.units.CopyFrom(province->garrison);
        RandomEvents::ApplyGarrisonLosses(table, province);
        for (int i = 0; i < report.units.Count() && i < province->garrison.Count(); ++i)
            report.units.Item(i)->count =
                std::max(0, report.units.Item(i)->count - province->garrison.Item(i)->count);
        break;
    }
    default:
        break;
    }
    ReportRandomEvent(&report);
}

bool CPlayerController::SettleRobbery()
{
    if (!(flags & kRobberyPending))
        return false;
    if (robberyTarget && robberyTries > 0 && robberyTarget->controller) {
        int32_t loot = 0;
        Rob(robberyTarget, robberyTries, &loot);
        robberyTarget->controller->stolenGold.Add(loot);
    }
    flags &= uint8_t(~kRobberyPending);
    robberyTarget = nullptr;
    robberyTries = 0;
    return false;
}

int32_t ScaleLootByDifficulty(int32_t amount, int32_t difficulty)
{
    switch (difficulty) {
    case 0:
        return int32_t(int64_t(amount) * 4 / 3);
    case 2:
        return int32_t(int64_t(amount) * 3 / 4);
    case 3:
        return int32_t(int64_t(amount) * 3 / 5);
    default:
        return amount;
    }
}

bool CPlayerController::Rob(PlayerRecord* victim, int16_t tries, int32_t* loot)
{
    if (!victim || !victim->controller)
        return false;
    *loot = 0;
    bool success = false;
    const GameRules& rules = Rules();
    const uint32_t gold = FourCC("gold");
    const int32_t have = victim->treasury.Get(gold);
    const int32_t perTry = int32_t(int64_t(have) * rules.robberyGoldPercent / 100);
    const int32_t cap = int32_t(int64_t(have) * 75 / 100);
    const int16_t chance = rules.RobberyChance(&player->hero, &victim->hero);
    for (int16_t t = 0; t < tries; ++t) {
        if (int32_t(NextRandom() % 101) < chance) {
            success = true;
            *loot += perTry;
            if (*loot >= cap) {
                *loot = cap;
                break;
            }
        }
    }
    if (!success)
        return false;
    CResourceBundle taken;
    taken.Zero();
    taken.Set(gold, *loot);
    victim->Lose(taken);
    if (!victim->IsHuman()) {
        *loot = ScaleLootByDifficulty(*loot, Game().difficulty);
        taken.Set(gold, *loot);
    }
    player->stats.stolen.Add(taken);
    player->Gain(taken);
    pendingExperience.Gain(rules.RobberyLoot(*loot));
    victim->stats.theft.Add(taken);
    if (victim->IsHuman()) {
        RobberyRecord record;
        record.name = player->name;
        record.amount = *loot;
        victim->controller->Reports().AddTheftReport(record);
    }
    return true;
}

void CPlayerController::OnCastleBuilt(ProvinceRecord*)
{
    player->hero.AddExperience(Rules().CastleExperience());
}

bool CPlayerController::OnProvinceAttacked(CArmy*, ProvinceRecord*, uint8_t* flee, uint8_t* automatic)
{
    *flee = 0;
    *automatic = 1;
    return true;
}
