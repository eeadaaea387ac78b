// The human controller's answers to the map screen: province selection,
// default actions, menu and panel commands, castle works, covert operations
// and the person's own attack flow. Every value a window hands back is
// checked before it is acted on.
#include <algorithm>

#include "core/ui_mgr.h"
#include "game/attack_support.h"
#include "game/game_rules.h"
#include "game/game_signals.h"
#include "game/game_world.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/report_list.h"
#include "game/running_game.h"
#include "game/squad_type.h"
#include "players/human_controller.h"
#include "players/market_exchange.h"
#include "players/request_records.h"

namespace {
// This is the sound played with this file's information messages.
const char* const kSoundInfo = "/Sounds/msg_info";
}  // namespace

void CHumanController::OnProvinceSelected(uint8_t index)
{
    // Action markers are requested on every selection, but SelectProvince runs only when the index
    // differs from the one already selected.
    RequestActionMarkers();
    if (Game().selectedProvince != index)
        SelectProvince(index, 0);
}

void CHumanController::OnProvinceDefaultAction(uint8_t index)
{
    // The first enabled action wins: the army's, then the agent's. The robbery flow runs only when
    // the robbery actions value is exactly kRobberyRob.
    OnProvinceSelected(index);
    if (!(ArmyActionsAt(nullptr) & kActionDisabled)) {
        ArmyCommand();
    } else if (!(AgentActionsAt(nullptr) & kActionDisabled)) {
        AgentCommand();
    } else if (RobberyActionsAt(nullptr) == kRobberyRob) {
        RefreshMapView();
        RobberyFlow(CurrentProvince());
        RefreshMapView();
    }
}

void CHumanController::OnMenuCommand(MapCommand command)
{
    switch (command) {
    case MapCommand::Operation:
        AgentCommand();
        break;
    case MapCommand::Castle: {
        // The castle command also serves robbery. kRobberyOwn opens the player's own castle,
        // kRobberyRob robs the province's owner, and any other value does nothing.
        const uint16_t r = RobberyActionsAt(nullptr);
        if (r == kRobberyOwn) {
            CastleCommand();
        } else if (r == kRobberyRob) {
            RefreshMapView();
            RobberyFlow(CurrentProvince());
            RefreshMapView();
        }
        break;
    }
    case MapCommand::EndTurn:
        // hold is set only when the turn-ending confirmation is accepted.
        if (ConfirmTurnEndingAction())
            hold = 1;
        break;
    case MapCommand::ArmyAction:
        ArmyCommand();
        break;
    default:
        break;
    }
}

void CHumanController::OnCommand(MapMenuItem item)
{
    switch (item) {
    case MapMenuItem::EndTurn:
        if (ConfirmTurnEndingAction())
            hold = 1;
        break;
    case MapMenuItem::Reports: {
        ReportRequestArgs args;
        args.controller = this;
        PostUiRequest(args);
        break;
    }
    case MapMenuItem::Market:
        TradingFlow();
        break;
    case MapMenuItem::Skills:
        SkillsDialog();
        break;
    case MapMenuItem::Recruit:
        RecruitDialog();
        break;
    default:
        break;
    }
}

void CHumanController::ArmyCommand()
{
    // Move and attack refresh the map before and after. A garrison transfer notifies the player
    // change instead. Move points are reported in every case, even when no action ran.
    ProvinceRecord* province = CurrentProvince();
    switch (ArmyActionsAt(province)) {
    case kArmyMove:
        RefreshMapView();
        MoveArmyTo(province);
        RefreshMapView();
        break;
    case kArmyAttack:
        RefreshMapView();
        AttackProvince(province, 0, 0);
        RefreshMapView();
        break;
    case kArmyGarrison:
        TransferFlow(province);
        NotifyCurrentPlayerChanged();
        break;
    default:
        break;
    }
    NotifyMovePointsChanged();
}

void CHumanController::AgentCommand()
{
    // Agent actions follow the same shape as ArmyCommand, and move points are reported whatever
    // ran.
    ProvinceRecord* province = CurrentProvince();
    switch (AgentActionsAt(province)) {
    case kAgentScout:
        ScoutFlow(province);
        break;
    case kAgentDecease:
        RefreshMapView();
        DeceaseFlow(province);
        RefreshMapView();
        break;
    case kAgentTakeGarrison:
        TakeGarrisonIntoArmy();
        NotifyCurrentPlayerChanged();
        break;
    default:
        break;
    }
    NotifyMovePointsChanged();
}

void CHumanController::CastleCommand()
{
    ProvinceRecord* province = CurrentProvince();
    // Only the player's own province is handled. One without a castle gets the build offer and
    // returns before the castle window is requested.
    if (!province || province->owner != player)
        return;
    if (!province->HasCastle()) {
        BuildCastleFlow(province);
        NotifyCurrentPlayerChanged();
        return;
    }
    // The castle window stays open after the request returns and reads the
    // record at every refresh, so the record lives in the controller.
    castleInfoRequest.province = province;
    castleInfoRequest.index = Game().selectedProvince;
    PostUiRequest(castleInfoRequest);
}

void CHumanController::TransferFlow(ProvinceRecord* province)
{
    // A transfer needs the province's garrison flag and units on at least one side. The deltas
    // start at zero, one per army squad, and any other case gets the cannot-transfer message.
    if (province && province->garrisonFlag && (province->garrison.HasUnits() || player->army.HasUnits())) {
        TransferRequestArgs args;
        args.army = &player->army;
        args.garrison = &province->garrison;
        args.province = province;
        args.deltas.assign(size_t(player->army.Count()), 0);
        PostUiRequest(args);
        if (args.confirmed) {
            // Through the clamping transfer: a window that asks for more than
            // stands on the other side cannot create units.
            TransferUnits(province, args.deltas);
            NotifyCurrentPlayerChanged();
        }
        return;
    }
    PostMessage(LocaleText("CantTransferT"), LocaleText("CantTransfer"), MessageTapToClose, kSoundInfo);
}

void CHumanController::TradingFlow()
{
    TradingRequestArgs args;
    // The window works on a copy of the treasury. The player's treasury is replaced only by a
    // confirmed result that passes IsMarketResult against the listed exchanges.
    args.treasury = player->treasury;
    args.player = player;
    PostUiRequest(args);
    if (!args.confirmed)
        return;
    // The treasury handed back must be what the market's exchanges leave at
    // each pair's rate; a cheap kind sold for a dear one may well bring more
    // units than it takes.
    if (!IsMarketResult(player, player->treasury, args.exchanges, args.treasury))
        return;
    player->treasury = args.treasury;
    NotifyCurrentPlayerChanged();
}

void CHumanController::RecruitDialog()
{
    RecruitRequestArgs args;
    args.player = player;
    args.army = &player->army;
    args.treasury = player->treasury;
    // The window gets each squad's weight and pending count. A reply with a different number of
    // counts is dropped.
    for (int i = 0; i < player->army.Count(); ++i) {
        args.units.push_back(SquadTypeWeight(player->army.Item(i)));
        args.counts.push_back(player->army.Item(i)->pending);
    }
    PostUiRequest(args);
    if (!args.confirmed || args.counts.size() != size_t(player->army.Count()))
        return;
    // What the new counts cost beyond those already bought must be payable.
    CResourceBundle extra;
    extra.Zero();
    // Only increases are charged: raising pending from 3 to 5 for a type costing 10 gold adds 20
    // gold, and a lowered count adds nothing. A single negative count drops the whole reply, and
    // squads without a type add no cost.
    for (int i = 0; i < player->army.Count(); ++i) {
        const CSquad* s = player->army.Item(i);
        const int32_t wanted = args.counts[size_t(i)];
        if (wanted < 0)
            return;
        if (s->type && wanted > s->pending)
            extra.Add(CResourceBundle::MultipliedCopy(s->type->cost, wanted - s->pending));
    }
    if (!player->treasury.AllAtLeast(extra))
        return;
    SetArmyPendingRecruits(args.counts);
    NotifyCurrentPlayerChanged();
}

void CHumanController::BuildCastleFlow(ProvinceRecord* province)
{
    // The price is the castle cost after the hero's discount. turns is 100 divided by the per-turn
    // rate, rounded up: builder 0 gives a rate of 15 and 7 turns, builder 1 gives 20 and 5 turns.
    const CResourceBundle price = DiscountedPrice(Rules().castleCost, player->hero);
    const int32_t rate = 5 * player->hero.builder + 15;
    CastleWorkRequestArgs args;
    args.price = price;
    args.turns = uint8_t((100 + rate - 1) / rate);
    args.affordable = player->treasury.AllAtLeast(price) ? 1 : 0;
    if (args.affordable)
        args.remaining = CResourceBundle::SubtractedCopy(player->treasury, price);
    PostUiRequest(UiRequestKind::BuildCastle, args);
    // A confirmation counts only if the treasury covered the price when the window was opened.
    if (args.affordable && args.confirmed)
        BuildCastle(province, price);
}

void CHumanController::CastleWork(ProvinceRecord* province, UiRequestKindFor<CastleWorkRequestArgs> kind,
                                  const CResourceBundle& price, uint8_t turns, uint32_t command)
{
    // command is the same bit code RunProvinceCommand switches on. turns reaches the window
    // unchanged for every work except completion and repair.
    CastleWorkRequestArgs args;
    args.price = price;
    args.turns = turns;
    // The window's message speaks of the damage to mend (a completion) or of
    // the condition the fast repair is priced by.
    if (command == 1) {
        // With the castle at 70 percent, a completion shows 30, the damage, and carries its turns
        // in secondCount, while a repair shows 70.
        args.turns = uint8_t(100 - std::min<int>(province->castle.percent, 100));
        args.secondCount = turns;
    } else if (command == 2) {
        args.turns = province->castle.percent;
    }
    switch (command) {
    // These codes tell the window which building it speaks of. Moat, catapult and walls leave the
    // building field untouched.
    case 64:
        args.building = kBuildingMarket;
        break;
    case 128:
        args.building = kBuildingBank;
        break;
    case 256:
        args.building = kBuildingTavern;
        break;
    case 512:
        args.building = kBuildingGuild;
        break;
    case 1024:
        args.building = kBuildingMetalMine;
        break;
    case 2048:
        args.building = kBuildingStoneMine;
        break;
    default:
        break;
    }
    // remaining, the treasury after payment, is filled only when the price can be met.
    args.affordable = player->treasury.AllAtLeast(price) ? 1 : 0;
    if (args.affordable)
        args.remaining = CResourceBundle::SubtractedCopy(player->treasury, price);
    PostUiRequest(kind, args);
    // Nothing starts unless the price was payable and the player confirmed.
    if (!args.affordable || !args.confirmed)
        return;
    const GameRules& rules = Rules();
    switch (command) {
    case 1:
        // A completion is started with the rules' completion turns.
        CompleteCastle(province, price, rules.completeCastleTurns);
        break;
    case 2:
        RepairCastle(province, price);
        break;
    case 8:
        BuildMoat(province, price, turns);
        break;
    case 16:
        BuildCatapult(province, price, turns);
        break;
    case 32:
        BuildFortifiedWalls(province, price, turns);
        break;
    case 64:
        BuildBuilding(province, kBuildingMarket, price, turns);
        break;
    case 128:
        BuildBuilding(province, kBuildingBank, price, turns);
        break;
    case 256:
        BuildBuilding(province, kBuildingTavern, price, turns);
        break;
    case 512:
        BuildBuilding(province, kBuildingGuild, price, turns);
        break;
    case 1024:
        BuildBuilding(province, kBuildingMetalMine, price, turns);
        break;
    case 2048:
        BuildBuilding(province, kBuildingStoneMine, price, turns);
        break;
    default:
        // An unknown command returns without notifying.
        return;
    }
    NotifyCurrentPlayerChanged();
}

void CHumanController::RunProvinceCommand(uint32_t command)
{
    // Every command needs the current province to be the player's own and to have a castle.
    ProvinceRecord* province = CurrentProvince();
    if (!province || !province->HasCastle() || province->owner != player)
        return;
    const GameRules& rules = Rules();
    const CastleState& castle = province->castle;
    const HeroRecord& hero = player->hero;
    const uint8_t turns = rules.worksTurns;
    // Works are priced with the hero's discount, and every work here uses the rules' single turn
    // figure.
    auto discounted = [&](const CResourceBundle& b) { return DiscountedPrice(b, hero); };
    auto has = [&](uint8_t bit) { return (castle.buildings & bit) != 0; };
    switch (command) {
    case 1: {
        // The full castle cost is scaled by the missing percent and then discounted. A cost of 400
        // gold at 70 percent condition gives 120 before the discount.
        CResourceBundle price = rules.castleCost;
        for (int i = 0; i < price.Count(); ++i)
            price[i] = price[i] * (100 - castle.percent) / 100;
        CastleWork(province, UiRequestKind::CompleteCastle, discounted(price), rules.completeCastleTurns, 1);
        break;
    }
    case 2: {
        // Priced by the condition, as the castle window has always shown it.
        CResourceBundle price = rules.castleCost;
        // The repair price takes no discount and passes 0 turns. CastleWork replaces the number
        // shown with the condition.
        for (int i = 0; i < price.Count(); ++i)
            price[i] = price[i] * castle.percent / 100;
        CastleWork(province, UiRequestKind::RepairCastle, price, 0, 2);
        break;
    }
    case 4: {
        // The refund sums the castle, bank, market, tavern, walls, moat and every catapult,
        // applies the discount, then takes half of that scaled by condition. A total of 1000
        // becomes 500, and 400 at 80 percent.
        CResourceBundle refund = rules.castleCost;
        if (has(kBuildingBank))
            refund.Add(rules.bankCost);
        if (has(kBuildingMarket))
            refund.Add(rules.marketCost);
        if (has(kBuildingTavern))
            refund.Add(rules.tavernCost);
        if (castle.fortWalls)
            refund.Add(rules.wallsCost);
        if (castle.moat)
            refund.Add(rules.moatCost);
        refund.Add(CResourceBundle::MultipliedCopy(rules.catapultCost, castle.catapults));
        refund = discounted(refund);
        for (int i = 0; i < refund.Count(); ++i)
            refund[i] = refund[i] * 50 / 100 * castle.percent / 100;
        CastleWorkRequestArgs args;
        args.price = refund;
        // The demolition pays out rather than costs, so it is always marked affordable.
        args.affordable = 1;
        PostUiRequest(UiRequestKind::DemolishCastle, args);
        if (args.confirmed) {
            DemolishCastle(province, refund);
            NotifyCurrentPlayerChanged();
        }
        break;
    }
    case 8:
        // Each of these works is offered only while it is not yet in place. The catapult is
        // offered without such a test.
        if (!castle.moat)
            CastleWork(province, UiRequestKind::DigMoat, discounted(rules.moatCost), turns, 8);
        break;
    case 16:
        CastleWork(province, UiRequestKind::AddCatapult, discounted(rules.catapultCost), turns, 16);
        break;
    case 32:
        if (!castle.fortWalls)
            CastleWork(province, UiRequestKind::AddWalls, discounted(rules.wallsCost), turns, 32);
        break;
    case 64:
        if (!has(kBuildingMarket))
            CastleWork(province, UiRequestKind::AddBuilding, discounted(rules.marketCost), turns, 64);
        break;
    case 128:
        if (!has(kBuildingBank))
            CastleWork(province, UiRequestKind::AddBuilding, discounted(rules.bankCost), turns, 128);
        break;
    case 256:
        if (!has(kBuildingTavern))
            CastleWork(province, UiRequestKind::AddBuilding, discounted(rules.tavernCost), turns, 256);
        break;
    case 512:
        // Guild levels 0 to 3 are offered, each priced by its own guildCost entry, with the index
        // capped at 3.
        if (castle.guildLevel < 4)
            CastleWork(province, UiRequestKind::AddBuilding,
                       discounted(rules.guildCost[std::min<int>(castle.guildLevel, 3)]), turns, 512);
        break;
    case 1024:
        if (!has(kBuildingMetalMine))
            CastleWork(province, UiRequestKind::AddBuilding, discounted(rules.metalMineCost), turns, 1024);
        break;
    case 2048:
        if (!has(kBuildingStoneMine))
            CastleWork(province, UiRequestKind::AddBuilding, discounted(rules.stoneMineCost), turns, 2048);
        break;
    default:
        break;
    }
}

void CHumanController::ScoutFlow(ProvinceRecord* province)
{
    // Scouting needs an owned province, and the price is checked once, before the loop. Each
    // failed attempt reports its failure and asks again, until the player declines, CanScout
    // refuses or an attempt succeeds.
    if (!province || !province->owner)
        return;
    CResourceBundle price;
    Rules().ScoutCost(price, province);
    if (!player->treasury.AllAtLeast(price)) {
        NotEnoughResourcesArgs nerr;
        nerr.price = price;
        nerr.mode = NotEnoughFor::Scouting;
        PostUiRequest(nerr);
        return;
    }
    for (;;) {
        if (!CanScout(province))
            return;
        ScoutRequestArgs args;
        args.price = price;
        args.ownerName = province->owner->name;
        args.provinceName = province->name;
        args.chance = Rules().ScoutChance(&player->hero, &province->owner->hero);
        PostUiRequest(args);
        if (!args.confirmed)
            return;
        if (Scout(province))
            break;
        NotifyCurrentPlayerChanged();
        ScoutResultArgs failure;
        failure.provinceName = province->name;
        PostUiRequest(UiRequestKind::ScoutFailure, failure);
    }
    ScoutResultArgs success;
    success.provinceName = province->name;
    // On success the window sees the castle, if there is one, and the garrison. The owner's army
    // is added when it stands in this province.
    success.castle = province->HasCastle() ? &province->castle : nullptr;
    success.garrison.CopyFrom(province->garrison);
    PlayerRecord* owner = province->owner;
    success.owner = owner;
    if (owner && owner->armyLocation == province->index)
        AddCounts(success.garrison, owner->army);
    PostUiRequest(UiRequestKind::ScoutSuccess, success);
    NotifyCurrentPlayerChanged();
}

void CHumanController::DeceaseFlow(ProvinceRecord* province)
{
    // As with scouting, this needs an owned province and the cost of one raider before the window
    // opens.
    if (!province || !province->owner)
        return;
    const GameRules& rules = Rules();
    if (!player->treasury.AllAtLeast(rules.deceaseCost)) {
        NotEnoughResourcesArgs nerr;
        nerr.price = rules.deceaseCost;
        PostUiRequest(nerr);
        return;
    }
    DeceaseRequestArgs args;
    args.ownerName = province->owner->name;
    args.provinceName = province->name;
    args.treasury = player->treasury;
    args.movePoints = rules.deceaseMovePoints;
    args.chance = rules.DeceaseChance(&player->hero, &province->owner->hero, province);
    args.maxRaiders = rules.DeceaseRaidersOffered(player->treasury);
    args.raiderCost = rules.deceaseCost;
    PostUiRequest(args);
    if (!args.confirmed)
        return;
    // At least one raider, at most the rules' limit and what can be paid.
    const int32_t affordable = player->treasury.TimesAffordable(rules.deceaseCost);
    int32_t raiders = std::min(args.raiders, rules.maxRaiders > 0 ? rules.maxRaiders : args.raiders);
    if (!rules.deceaseCost.IsZero())
        raiders = std::min(raiders, affordable);
    if (raiders < 1 || !ConfirmTurnEndingAction())
        return;
    RefreshMapView();
    // The experience gained is read as the difference across Decease.
    const int32_t before = player->hero.experience;
    CArmy killed;
    if (Decease(province, int16_t(raiders), &killed)) {
        DeceaseResultArgs result;
        result.provinceName = province->name;
        result.killed.CopyFrom(killed);
        result.experience = player->hero.experience - before;
        result.owner = province->owner;
        Reports().AddAssassinationReport(*province, killed);
        RefreshMapView();
        PostUiRequest(UiRequestKind::DeceaseSuccess, result);
    } else {
        RefreshMapView();
        DeceaseResultArgs result;
        result.provinceName = province->name;
        PostUiRequest(UiRequestKind::DeceaseFailure, result);
    }
    NotifyCurrentPlayerChanged();
    SetHold();
}

void CHumanController::RobberyFlow(ProvinceRecord* province)
{
    const GameRules& rules = Rules();
    // Robbery needs an owned province with a castle and the move points the rules ask for, then
    // the cost of one try.
    if (!province || !province->owner || !province->HasCastle() || movePoints < rules.robberyMovePoints)
        return;
    if (!player->treasury.AllAtLeast(rules.robberyCost)) {
        NotEnoughResourcesArgs nerr;
        nerr.price = rules.robberyCost;
        nerr.mode = NotEnoughFor::Robbery;
        PostUiRequest(nerr);
        return;
    }
    RobberyRequestArgs args;
    args.victimName = province->owner->name;
    args.treasury = player->treasury;
    args.movePoints = uint32_t(rules.robberyMovePoints);
    args.chance = rules.RobberyChance(&player->hero, &province->owner->hero);
    args.maxRaiders = rules.RobberyRaidersOffered(&player->hero, player->treasury);
    args.raiderCost = rules.robberyCost;
    PostUiRequest(args);
    if (!args.confirmed)
        return;
    // The window's tries are capped at 32767 so they fit the int16_t passed on. They are then
    // capped at the hero's tries and, when the cost is not zero, at what the treasury pays.
    int32_t tries =
        std::min<int32_t>(int32_t(std::min<uint32_t>(args.tries, 32767)), rules.RobberyTries(&player->hero));
    if (!rules.robberyCost.IsZero())
        tries = std::min(tries, player->treasury.TimesAffordable(rules.robberyCost));
    if (tries < 1 || !ConfirmTurnEndingAction())
        return;
    RefreshMapView();
    // If OrderRobbery returns false, the turn is not held and nothing is notified.
    if (!OrderRobbery(province->owner, int16_t(tries)))
        return;
    NotifyCurrentPlayerChanged();
    SetHold();
}

bool CHumanController::AttackQuestion(ProvinceRecord* province, uint8_t* automatic)
{
    // A standing castle first asks for the siege price. An unaffordable or declined siege ends the
    // attack before the battle question.
    if (HasStandingCastle(province)) {
        SiegeRequestArgs siege;
        siege.price = Rules().siegeCost;
        siege.affordable = player->treasury.AllAtLeast(siege.price) ? 1 : 0;
        if (siege.affordable)
            siege.remaining = CResourceBundle::SubtractedCopy(player->treasury, siege.price);
        PostUiRequest(siege);
        if (!siege.affordable || !siege.confirmed)
            return false;
    }
    // The defenders are the garrison plus the owner's army when it stands there. They are shown
    // only for a scouted province.
    CArmy defenders(province->garrison);
    PlayerRecord* owner = province->owner;
    if (owner && owner->armyLocation == province->index)
        AddCounts(defenders, owner->army);
    BattleQuestionArgs args;
    args.provinceName = province->name;
    args.playerName = owner ? owner->name : CStr();
    args.attacking = &player->army;
    args.defending = IsScouted(province) ? &defenders : nullptr;
    args.attacker = player;
    args.defender = owner;
    args.mode = BattleQuestion::Attack;
    // Whoever attacks may still call it off: the question offers Cancel.
    args.mayRetreat = 1;
    args.castle = province->HasCastle() ? 1 : 0;
    // automatic is both input and output: the player's choice of a quick battle is written back
    // for FightForProvince.
    args.quick = *automatic;
    PostUiRequest(UiRequestKind::BattleAttack, args);
    *automatic = args.quick;
    return args.confirmed != 0;
}

void CHumanController::AttackProvince(ProvinceRecord* province, uint8_t automatic, uint8_t resume)
{
    // Three cases follow: a neutral province is taken after the turn-end confirmation, an owned
    // but undefended one is won without battle, and a defended one is fought. Each case that
    // completes spends all move points and holds the turn.
    if (!province || !IsReachable(province) || !player->army.HasUnits())
        return;
    // The signal fires for the province the army is leaving, before MarchInto moves it.
    if (player->armyLocation >= 0)
        SigProvinceChanged.Fire(uint8_t(player->armyLocation));
    const GameRules& rules = Rules();
    PlayerRecord* owner = province->owner;
    if (!owner) {
        if (!ConfirmTurnEndingAction())
            return;
        MarchInto(player, province);
        CaptureProvince(province);
        player->hero.AddExperience(rules.captureExperience);
        movePoints = 0;
        SetHold();
    } else if (!IsDefended(province)) {
        // resume skips both the question and the confirmation.
        if (!resume) {
            // A province scouted this turn is known to be empty: nothing to
            // ask before the attack.
            if (!IsScouted(province) && !AttackQuestion(province, &automatic))
                return;
            if (!ConfirmTurnEndingAction())
                return;
        }
        player->stats.victories.Add(1);
        owner->stats.defeats.Add(1);
        // A siege price the treasury falls short of takes what there is.
        if (HasStandingCastle(province))
            player->Spend(rules.siegeCost);
        MarchInto(player, province);
        PostMessage(LocaleText("Attack"), LocaleText("AtkProvEmpty"), MessageTapToClose, kSoundInfo);
        // An owner's army that stood in the lost province is placed back at his capital.
        if (owner->armyLocation == province->index)
            owner->armyLocation = owner->capital;
        CaptureProvince(province);
        CStr text;
        text.Format(LocaleText("RepBtlWinNoDefender").Chars(), province->name);
        Reports().AddPlain(kReportBattle, text);
        // In a hot seat the owner is not at the device now and is asked
        // nothing: his next turn's report tells him the province fell, and
        // to whom. An owner knocked out with his capital has no report.
        if (owner->IsHuman() && owner->controller)
            owner->controller->Reports().AddUndefendedLoss(province->name, player->name);
        player->hero.AddExperience(rules.emptyCaptureExperience);
        movePoints = 0;
        SetHold();
    } else {
        if (!resume) {
            if (!AttackQuestion(province, &automatic))
                return;
            if (!ConfirmTurnEndingAction())
                return;
        }
        MarchInto(player, province);
        // A retreat is detected by the booked retreats changing across the battle.
        const uint32_t retreatsBefore = player->retreatsBooked;
        const BattleOutcome out = FightForProvince(*this, province, automatic, 0);
        // A stopped battle returns before the reports, the move points and the attack flag.
        if (out.stopped)
            return;
        if (owner->IsHuman() && owner->controller) {
            BattleReportRecord theirs;
            theirs.won = out.defenderWon ? 1 : 0;
            theirs.army = &out.defenderLosses;
            theirs.name = province->name;
            owner->controller->Reports().AddBattleReport(theirs);
        }
        // The defender's experience goes through his controller when he has one, or straight to
        // his hero otherwise. The attacker's window shows experience only on a win.
        if (out.defenderWon) {
            if (owner->controller)
                owner->controller->GainExperience(out.experience);
            else
                owner->hero.AddExperience(out.experience);
        }
        BattleReportRecord mine;
        mine.won = out.defenderWon ? 0 : 1;
        mine.army = &out.attackerLosses;
        mine.name = province->name;
        Reports().AddBattleReport(mine);
        BattleResultArgs result;
        result.won = mine.won;
        result.retreated = player->retreatsBooked != retreatsBefore ? 1 : 0;
        result.ownLosses.CopyFrom(out.attackerLosses);
        result.enemyLosses.CopyFrom(out.defenderLosses);
        result.own = player;
        result.enemy = owner;
        result.experience = out.defenderWon ? 0 : out.experience;
        PostUiRequest(result);
        if (!out.defenderWon) {
            // Only a win captures the province.
            GainExperience(out.experience);
            CaptureProvince(province);
        }
        movePoints = 0;
        SetHold();
    }
    // Only a completed attack reaches this point, so the attack flag and the reach update follow a
    // capture or a fought battle.
    flags |= kAttackedThisTurn;
    UpdateReach();
    NotifyCurrentPlayerChanged();
}
