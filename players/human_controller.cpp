// The human controller's turn: its notices, the wait for the user, the
// messages of castle works, robberies, random events and battles.
#include "players/human_controller.h"

#include <algorithm>

#include "core/byte_stream.h"
#include "core/ui_mgr.h"
#include "game/game_rules.h"
#include "game/game_signals.h"
#include "game/game_world.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/random_event_report.h"
#include "game/random_events.h"
#include "game/report_list.h"
#include "game/running_game.h"
#include "players/request_records.h"

namespace {
// Sound paths handed to PostMessage. Each message picks one by its tone: info for neutral notices,
// bad for losses, good for accepted diplomacy, and level for a new hero level.
const char* const kSoundInfo = "/Sounds/msg_info";
const char* const kSoundBad = "/Sounds/msg_bad";
const char* const kSoundGood = "/Sounds/msg_good";
const char* const kSoundLevel = "/Sounds/new_level";
}  // namespace

// Fills a message request and hands it to the UI. The pressed button is read back from the same
// request object after PostUiRequest returns, so the answer exists only once that call is done
// with it. A null sound becomes an empty path.
uint32_t PostMessage(const CStr& title, const CStr& body, MessageMode mode, const char* sound)
{
    MessageRequest request;
    request.title = title;
    request.text = body;
    request.buttonMode = mode;
    request.soundPath = CStr(sound ? sound : "");
    PostUiRequest(request);
    return request.result;
}

CResourceBundle DiscountedPrice(const CResourceBundle& price, const HeroRecord& hero)
{
    CResourceBundle out = price;
    // The factor in percent falls by 4 per builder point. Builder 0 gives 104 and builder 5 gives
    // 84, so a cost of 250 becomes 250*84/100 = 210. From builder 21 on the factor is 20 or less
    // and every entry becomes 0.
    const int32_t p = 104 - 4 * int32_t(hero.builder);
    for (int i = 0; i < out.Count(); ++i)
        out[i] = p <= 20 ? 0 : int32_t(int64_t(out[i]) * p / 100);
    return out;
}

CHumanController::CHumanController(PlayerRecord* p) : CPlayerController(p) {}

CHumanController::~CHumanController() = default;

bool CHumanController::Serialize(CByteStream& s)
{
    // The base's fields come first in the stream and the controller's four follow in a fixed
    // order, which storing and loading must share. A failed base step returns before any of the
    // controller's fields are touched.
    if (!CPlayerController::Serialize(s))
        return false;
    s.U8(robberyResultPending);
    s.String(robberyVictimName);
    s.I32(robberyAmount);
    s.I32(robberyExperience);
    // The outcome itself is not saved; a result still to be shown after a
    // load is shown from the amount, which only a success leaves above 0.
    if (!s.IsStoring())
        robberySucceeded = robberyAmount > 0 ? 1 : 0;
    return true;
}

bool CHumanController::ConfirmTurnEndingAction()
{
    // With confirmations off, the action goes ahead without asking.
    if (!OptionConfirms())
        return true;
    // Only an explicit Yes confirms; any other button, or no answer, cancels the action.
    return PostMessage(LocaleText("EndTurn"), LocaleText("EndTurnMsg"), MessageQuestion, "") ==
           MessageResultYes;
}

void CHumanController::ShowRobberyResult()
{
    // On success the robbery is booked in the report list and shown, and an amount below 1 picks
    // the empty-handed window instead of the success window. A failure shows only the victim's
    // name.
    if (robberySucceeded) {
        RobberyRecord record;
        record.name = robberyVictimName;
        record.amount = robberyAmount;
        Reports().AddRobberyReport(record);
        RobberyResultArgs args;
        args.victimName = robberyVictimName;
        args.amount = robberyAmount;
        args.experience = robberyExperience;
        if (robberyAmount < 1)
            PostUiRequest(UiRequestKind::RobberyEmpty, args);
        else
            PostUiRequest(UiRequestKind::RobberySuccess, args);
    } else {
        RobberyResultArgs args;
        args.victimName = robberyVictimName;
        PostUiRequest(UiRequestKind::RobberyFailure, args);
    }
    // Clearing the flag keeps PlayTurn from showing the same result again.
    robberyResultPending = 0;
}

void CHumanController::WaitForTurnEnd()
{
    // hold is cleared first, so an earlier SetHold cannot end the wait at once. The loop then
    // pumps UI frames until the game stops, SetHold is called or a wake is requested.
    // humanTurnActive is raised only for the length of the loop.
    hold = 0;
    Game().humanTurnActive = 1;
    while (!GameStopRequested() && !hold && !(flags & kWakeRequested))
        RunUiPumpHook();
    Game().humanTurnActive = 0;
}

void CHumanController::EmptyCampNotice()
{
    // A flight leaves what was saved of the army in the garrison where the
    // hero stands: one transfer away, not a recruitment.
    CGameWorld* world = GameWorld();
    // armyLocation is range-checked because it may be negative or past the province count. With no
    // world or a bad index, the plain message is shown.
    const int32_t at = player->armyLocation;
    const ProvinceRecord* here =
        world && at >= 0 && at < world->ProvinceCount() ? &world->Province(at) : nullptr;
    // The garrison message is used only when the hero stands in one of the player's own provinces
    // whose garrison flag is set and which holds units. It names that province.
    if (here && here->owner == player && here->garrisonFlag && here->garrison.HasUnits()) {
        CStr body;
        body.Format(LocaleText("EmptyCampGarrisonM").Chars(), here->name);
        PostMessage(LocaleText("EmptyCampT"), body, MessageTapToClose, kSoundInfo);
        return;
    }
    PostMessage(LocaleText("EmptyCampT"), LocaleText("EmptyCampM"), MessageTapToClose, kSoundInfo);
}

bool CHumanController::PlayTurn()
{
    // Gold stolen from this player is told once and then zeroed, so the notice appears a single
    // time per theft.
    if (stolenGold > 0) {
        CStr body;
        body.Format(LocaleText("TheftMsg").Chars(), long(int32_t(stolenGold)));
        PostMessage(LocaleText("TheftMsgT"), body, MessageTapToClose, kSoundBad);
        stolenGold = 0;
    }
    if (robberyResultPending)
        ShowRobberyResult();
    BasePlayTurn();
    const CReportList& list = Reports();
    // The report list is walked from its last entry to its first. Only deceased entries with a
    // non-empty body produce a message, whose text is the title followed by the body.
    for (int i = list.Count(); i-- > 0;) {
        const ReportEntry& e = list.Entry(i);
        if (e.kind != kReportDeceased || e.body.Length() == 0)
            continue;
        PostMessage(LocaleText("DeceasedMsgT"), CStr::Concat(e.title, e.body), MessageTapToClose, kSoundBad);
    }
    // The turn report is skipped on turn 0 and whenever the report option is off.
    if (OptionReport() && Game().turn != 0) {
        ReportRequestArgs args;
        args.controller = this;
        PostUiRequest(args);
    }
    // An army with no units gets the empty-camp notice before the map takes over.
    if (!player->army.HasUnits())
        EmptyCampNotice();
    NotifyCurrentPlayerChanged();
    NotifyMovePointsChanged();
    // The human-turn map flag is set only for the length of the wait and is cleared once
    // WaitForTurnEnd returns.
    SetMapUiFlags(kMapUiHumanTurn);
    WaitForTurnEnd();
    ClearMapUiFlags(kMapUiHumanTurn);
    return true;
}

bool CHumanController::ContinueTurn()
{
    // A game saved at the save point has shown nothing of the turn yet: a
    // theft, a robbery's result, the report and an empty camp are told as
    // in a turn never saved.
    if (turnDone == 0) {
        // Clearing the wake flag before replaying the turn keeps a wake stored with the game from
        // ending WaitForTurnEnd at once.
        flags &= uint8_t(~kWakeRequested);
        return PlayTurn();
    }
    // Past the save point no notices are repeated; only the base's continuation and the move
    // points are refreshed before the wait.
    BaseContinueTurn();
    NotifyMovePointsChanged();
    // The turn a loaded game goes on with is played as any other.
    SetMapUiFlags(kMapUiHumanTurn);
    WaitForTurnEnd();
    ClearMapUiFlags(kMapUiHumanTurn);
    return true;
}

void CHumanController::SkillsDialog()
{
    HeroRecord& hero = player->hero;
    SkillsRequestArgs args;
    args.name = player->name;
    // The window gets the three skills in a fixed order (battle, builder, stealth) and writes its
    // choice back into the same array. That array is read only when the window is confirmed.
    args.skills[0] = hero.battle;
    args.skills[1] = hero.builder;
    args.skills[2] = hero.stealth;
    args.level = hero.level;
    args.experience = hero.experience;
    args.nextLevelAt = NextLevelThreshold(&hero);
    args.pendingLevelUps = PendingLevelUps(&hero);
    PostUiRequest(args);
    if (!args.confirmed)
        return;
    // The window may only hand out the pending points: no skill may fall and
    // the sum may grow by at most the points pending.
    const uint8_t before[3] = {hero.battle, hero.builder, hero.stealth};
    int32_t added = 0;
    // Example with skills 3,2,1 and 2 points pending: an answer of 4,3,1 adds 2 and is kept. An
    // answer of 4,3,2 adds 3 and is dropped, and 2,5,1 is dropped because battle fell. A rejected
    // answer leaves the hero unchanged.
    for (int i = 0; i < 3; ++i) {
        if (args.skills[i] < before[i])
            return;
        added += args.skills[i] - before[i];
    }
    if (added > args.pendingLevelUps)
        return;
    hero.battle = args.skills[0];
    hero.builder = args.skills[1];
    hero.stealth = args.skills[2];
}

void CHumanController::LevelUp()
{
    // The base decides whether a level is gained. The message and the skills dialog follow only
    // when the level really changed.
    const uint8_t before = player->hero.level;
    CPlayerController::LevelUp();
    if (player->hero.level == before)
        return;
    CStr body;
    body.Format(LocaleText("NextLevelM").Chars(), long(player->hero.level));
    PostMessage(LocaleText("NextLevelT"), body, MessageTapToClose, kSoundLevel);
    SkillsDialog();
}

void CHumanController::GainExperience(int32_t amount)
{
    // In a hot seat the device is in another person's hands until this
    // player's turn: a level-up shown now would let that person spend this
    // player's skill points, so it waits for the turn, as a defence does.
    if (player != CurrentPlayer()) {
        // Experience for a player who is not current is parked in pendingExperience instead of
        // being added to the hero.
        pendingExperience.Gain(amount);
        return;
    }
    player->hero.AddExperience(amount);
}

bool CHumanController::AnswerDiplomacyProposal(uint8_t playerIndex, uint32_t kind)
{
    DiplomacyRequestArgs args;
    CGameWorld* world = GameWorld();
    // An out-of-range index leaves the name empty, but the question is still posted.
    if (world && playerIndex < world->PlayerCount())
        args.name = world->Player(playerIndex).name;
    args.kind = kind;
    PostUiRequest(args);
    // For kinds 0 and 1 the window's answer is ignored and the proposal counts as accepted. Other
    // kinds take the user's answer, where nonzero means yes.
    if (kind == 0 || kind == 1)
        return true;
    return args.answer != 0;
}

namespace {

CStr NameOfPlayer(uint8_t index)
{
    CGameWorld* world = GameWorld();
    // Returns an empty name when there is no world or the index is past the player count.
    return (world && index < world->PlayerCount()) ? world->Player(index).name : CStr();
}

}  // namespace

void CHumanController::OnDiplomacyAccepted(uint8_t playerIndex, uint32_t response, uint32_t relation)
{
    const CStr name = NameOfPlayer(playerIndex);
    // Relations 1 and 2 have their own title and body keys. Any other relation uses the neutral
    // keys, where response 1 picks the acceptance text and anything else the informing text. For
    // example, relation 0 with response 2 gives DiplRespTN and DiplRespInformN.
    const char* title = relation == 1 ? "DiplRespTW" : relation == 2 ? "DiplRespTA" : "DiplRespTN";
    const char* body = relation == 1   ? "DiplRespInformW"
                       : relation == 2 ? "DiplRespAcceptA"
                       : response == 1 ? "DiplRespAcceptN"
                                       : "DiplRespInformN";
    CStr text;
    text.Format(LocaleText(body).Chars(), name);
    PostMessage(LocaleText(title), text, MessageTapToClose, kSoundGood);
    Reports().AddDiplomacyInfo(int(relation), int(response), name);
}

void CHumanController::OnDiplomacyDeclined(uint8_t playerIndex, uint32_t, uint32_t relation)
{
    const CStr name = NameOfPlayer(playerIndex);
    // Only relation 2 has its own decline keys; every other relation, 1 included, falls back to
    // the neutral ones. The response argument is not used.
    const char* title = relation == 2 ? "DiplRespTA" : "DiplRespTN";
    const char* body = relation == 2 ? "DiplRespDeclineA" : "DiplRespDeclineN";
    CStr text;
    text.Format(LocaleText(body).Chars(), name);
    PostMessage(LocaleText(title), text, MessageTapToClose, kSoundBad);
    Reports().AddDiplomacyDecline(int(relation), name);
}

void CHumanController::CastleMessage(const char* bodyKey, ProvinceRecord* province)
{
    CStr body;
    // A null province is formatted with an empty name. Every works message shares the BuildCompT
    // title and the info sound.
    body.Format(LocaleText(bodyKey).Chars(), province ? province->name : CStr());
    PostMessage(LocaleText("BuildCompT"), body, MessageTapToClose, kSoundInfo);
}

// The base already grants the castle experience; the message is all the
// person gets on top (one award per castle).
void CHumanController::OnCastleBuilt(ProvinceRecord* province)
{
    CPlayerController::OnCastleBuilt(province);
    CastleMessage("CaslBuildComp", province);
}

void CHumanController::OnCastleCompleted(ProvinceRecord* province)
{
    CastleMessage("CaslComplComp", province);
    // The experience goes straight to the hero through AddExperience, not through GainExperience,
    // so it is never parked until this player's turn.
    player->hero.AddExperience(Rules().CastleExperience());
}

void CHumanController::OnMarketBuilt(ProvinceRecord* province)
{
    CastleMessage("CaslBuildCompMark", province);
}
void CHumanController::OnBankBuilt(ProvinceRecord* province)
{
    CastleMessage("CaslBuildCompBank", province);
}
void CHumanController::OnMetalMineBuilt(ProvinceRecord* province)
{
    CastleMessage("CaslBuildCompMetlMine", province);
}
void CHumanController::OnStoneMineBuilt(ProvinceRecord* province)
{
    CastleMessage("CaslBuildCompStonMine", province);
}

bool CHumanController::SettleRobbery()
{
    // Nothing happens unless a robbery was marked pending.
    if (!(flags & kRobberyPending))
        return false;
    // A robbery needs a target that has a controller and at least one try. An invalid one is
    // dropped without any result being kept.
    const bool valid = robberyTarget && robberyTarget->controller && robberyTries > 0;
    if (valid) {
        robberyVictimName = robberyTarget->name;
        robberyAmount = 0;
        robberyExperience = 0;
        // Amount and experience are zeroed before Rob writes the amount, and experience is derived
        // from the loot only on success. The amount is then added to the victim controller's
        // stolenGold, which its next PlayTurn reports as a theft.
        robberySucceeded = Rob(robberyTarget, robberyTries, &robberyAmount) ? 1 : 0;
        if (robberySucceeded)
            robberyExperience = Rules().RobberyLoot(robberyAmount);
        robberyTarget->controller->stolenGold.Add(robberyAmount);
    }
    // The pending flag, the target and the tries are cleared on both paths, so each robbery is
    // settled at most once.
    flags &= uint8_t(~kRobberyPending);
    robberyTarget = nullptr;
    robberyTries = 0;
    if (!valid)
        return false;
    robberyResultPending = 1;
    return true;
}

void CHumanController::ReportRandomEvent(RandomEventReport* report)
{
    if (!report || report->kind == kEventNone)
        return;
    // Events other than a revolt are dropped when they carry neither units nor amounts; a revolt
    // is reported even when empty.
    if (report->kind != kEventRevolt && !report->units.HasUnits() && report->amounts.IsZero())
        return;
    CStr key;
    // The title key is built from the event's kind number, and the report id is that kind plus 10.
    // The localized title serves as the format for the province name.
    key.Format("RepRndEvt%ld", long(report->kind));
    const CStr title = LocaleText(key.Chars());
    const CStr provinceName = report->province ? report->province->name : CStr();
    if (report->kind == kEventVolunteers) {
        Reports().AddVolunteersReport(10 + report->kind, title, report->units, report->paid);
    } else if (report->kind == kEventLostTaxes) {
        // One province's taxes were lost, not the turn's: the line names it
        // and gives what left the treasury.
        CStr text;
        text.Format(title.Chars(), provinceName);
        Reports().AddWithResourceLine(10 + report->kind, text, report->amounts);
    } else {
        CStr text;
        text.Format(title.Chars(), provinceName);
        Reports().AddPlain(10 + report->kind, text);
    }
    // Volunteers whose units add up to zero strength go into the report list but get no window.
    if (report->kind == kEventVolunteers && report->units.Strength() == 0)
        return;
    RandomEventRequestArgs args;
    args.playerName = player->name;
    args.provinceName = provinceName;
    args.kind = report->kind;
    args.amounts = report->amounts;
    args.units.CopyFrom(report->units);
    // heldOff is set only for a revolt in a province this player still owns.
    args.heldOff =
        report->kind == kEventRevolt && report->province && report->province->owner == player ? 1 : 0;
    PostUiRequest(args);
}

bool CHumanController::Recruit(ProvinceRecord* province, CSquad* squad, CResourceBundle* price)
{
    VolunteersRequestArgs args;
    if (province)
        args.provinceName = province->name;
    args.price = *price;
    // The window works on a copy of the squad. Recruiting happens only when the user confirms and
    // the base's Recruit succeeds.
    args.squad.AddSquadCopy(*squad);
    PostUiRequest(args);
    if (args.confirmed && CPlayerController::Recruit(province, squad, price)) {
        NotifyCurrentPlayerChanged();
        return true;
    }
    // On refusal or failure the squad's count is zeroed, so the caller sees nothing recruited.
    squad->count = 0;
    return false;
}

bool CHumanController::OnProvinceAttacked(CArmy* attackerArmy, ProvinceRecord* province, uint8_t* flee,
                                          uint8_t* automatic)
{
    // The results window tells a defence given up by what the statistics
    // then book.
    retreatsBeforeDefence = player->retreatsBooked;
    fledDefence = false;
    // The defenders are the garrison plus the player's army when it stands in the attacked
    // province. They are merged into a local army that the window reads through a pointer during
    // the request.
    CArmy defenders(province->garrison);
    if (player->armyLocation == province->index)
        defenders.Merge(player->army);
    // The user is asked only when there are defenders. Without them the province is lost, with a
    // report entry and a message naming the attacker; both paths return true.
    if (defenders.HasUnits()) {
        BattleQuestionArgs args;
        args.provinceName = province->name;
        args.playerName = player->name;
        args.attacking = attackerArmy;
        args.defending = &defenders;
        args.attacker = CurrentPlayer();
        args.defender = player;
        args.mayRetreat = player->capital != province->index ? 1 : 0;
        args.castle = province->HasCastle() ? 1 : 0;
        PostUiRequest(UiRequestKind::BattleDefend, args);
        *automatic = args.quick;
        // Fleeing from the capital would hand it over without a fight.
        *flee = (args.confirmed || !args.mayRetreat) ? 0 : 1;
        fledDefence = *flee != 0;
        return true;
    }
    const PlayerRecord* attacker = CurrentPlayer();
    const CStr taker = attacker ? attacker->name : CStr();
    Reports().AddUndefendedLoss(province->name, taker);
    PostMessage(LocaleText("OurProvEmptyT"), LocaleFormat("OurProvEmpty", province->name, taker),
                MessageTapToClose, kSoundBad);
    return true;
}

void CHumanController::ReportBattleResult(uint8_t defenderWon, PlayerRecord* attacker,
                                          ProvinceRecord* province, CArmy* attackerLosses,
                                          CArmy* defenderLosses, int16_t experience)
{
    BattleReportRecord record;
    record.won = defenderWon;
    record.army = defenderLosses;
    record.name = province ? province->name : CStr();
    Reports().AddBattleReport(record);
    BattleResultArgs args;
    args.won = defenderWon;
    // A loss counts as a retreat when the player's retreat count changed since OnProvinceAttacked
    // stored it, and as a flight when Flee was the answer. Both markers are then reset, so the
    // next attack starts from the current count.
    args.retreated = defenderWon == 0 && player->retreatsBooked != retreatsBeforeDefence ? 1 : 0;
    args.fled = defenderWon == 0 && fledDefence ? 1 : 0;
    retreatsBeforeDefence = player->retreatsBooked;
    fledDefence = false;
    if (defenderLosses)
        args.ownLosses.CopyFrom(*defenderLosses);
    if (attackerLosses)
        args.enemyLosses.CopyFrom(*attackerLosses);
    args.experience = experience;
    args.own = player;
    args.enemy = attacker;
    PostUiRequest(args);
    // The defence experience is parked in pendingExperience instead of being added to the hero
    // now.
    if (experience != 0)
        pendingExperience.Gain(experience);
    // The attack has already booked these losses in this player's statistics;
    // booking them here again would count every defence twice.
}
