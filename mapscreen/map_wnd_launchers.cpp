// The operation-window launchers of the map window: one per dialog request
// kind. A launcher opens its window as a child of the map window, hands it
// the request record, runs it modally and deletes it; the window writes the
// user's answer into the record, which the poster reads once the request
// returns.
#include <new>
#include <type_traits>

#include "core/ui_mgr.h"
#include "game/game_over.h"
#include "game/player_colour.h"
#include "game/player_record.h"
#include "game/running_game.h"
#include "game/ui_request.h"
#include "mapdialogs/battle_results_wnd.h"
#include "mapdialogs/castle_info_wnd.h"
#include "mapdialogs/castle_work_wnd.h"
#include "mapdialogs/decease_wnd.h"
#include "mapdialogs/item_list_wnd.h"
#include "mapdialogs/map_battle_question_wnd.h"
#include "mapdialogs/ner_wnd.h"
#include "mapdialogs/prep_treb_wnd.h"
#include "mapdialogs/random_event_wnd.h"
#include "mapdialogs/robbery_wnd.h"
#include "mapdialogs/scout_wnd.h"
#include "mapdialogs/skills_wnd.h"
#include "mapdialogs/taxes_wnd.h"
#include "mapdialogs/trading_wnd.h"
#include "mapdialogs/transfer_wnd.h"
#include "mapdialogs/volunteers_wnd.h"
#include "mapscreen/map_wnd.h"
#include "players/request_records.h"
#include "ui/message_wnd.h"
#include "ui/window_mgr.h"

namespace {

// A window made for one request, its layout loaded under the map window's
// node: a window that takes whether to load it is told to.
template <typename Wnd>
Wnd* MakeWindow(CWindow* parent, const char* layout)
{
    if constexpr (std::is_constructible_v<Wnd, CWindow*, const CStr&, bool>)
        return new (std::nothrow) Wnd(parent, CStr(layout), true);
    else
        return new (std::nothrow) Wnd(parent, CStr(layout));
}

// Runs a window made for one request: modal, then deleted; the slot holds
// it meanwhile, so a second request of the kind cannot open a second window
// over it.
template <typename Wnd, typename Setup>
void RunOnce(CWindow*& slot, Wnd* window, Setup setup)
{
    if (window == nullptr)
        return;
    slot = window;
    setup(window);
    RunModal(window);
    delete window;
    slot = nullptr;
}

// The common launcher: the window is handed the record and writes the
// user's answer into it itself. A kind that keeps a slot opens nothing while
// its slot holds a window; the others pass no slot.
template <typename Wnd, typename Record>
void OpenWithRecord(CWindow* parent, CWindow*& slot, const char* layout, Record* record)
{
    if (slot != nullptr || record == nullptr)
        return;
    RunOnce(slot, MakeWindow<Wnd>(parent, layout), [&](Wnd* w) { w->Setup(record); });
}

template <typename Wnd, typename Record>
void OpenWithRecord(CWindow* parent, const char* layout, Record* record)
{
    CWindow* slot = nullptr;
    OpenWithRecord<Wnd>(parent, slot, layout, record);
}

// A window that only tells (a failed operation): nothing of the record to
// show, so it opens whatever the record.
template <typename Wnd>
void OpenNotice(CWindow* parent, const char* layout)
{
    CWindow* slot = nullptr;
    RunOnce(slot, MakeWindow<Wnd>(parent, layout), [](Wnd*) {});
}

}  // namespace

// ---- The castle works ----------------------------------------------------

namespace {

template <typename Wnd>
void OpenCastleWork(CWindow* parent, CWindow*& slot, LauncherDialogs& dialogs, const char* name,
                    CastleWorkRequestArgs* request, bool demolish)
{
    CCastleInfoWnd* info = dialogs.CastleInfo();
    if (slot != nullptr || request == nullptr)
        return;
    // The work window takes the pen from the castle panel for its run.
    if (info != nullptr)
        CWindowMgr::RemoveCapture(info);
    RunOnce(slot, MakeWindow<Wnd>(parent, name), [&](Wnd* w) { w->Setup(request); });
    if (info == nullptr)
        return;
    CWindowMgr::PushCapture(info);
    if (demolish && request->confirmed) {
        // The castle is gone: the panel closes (its hide handler frees the map).
        info->Show(false, false);
    } else {
        dialogs.RefreshCastleInfo();
    }
}

}  // namespace

void CMapWnd::OpenBuildCastleWnd(CastleWorkRequestArgs* record)
{
    OpenWithRecord<CBuildCastleWnd>(Window(), m_dialogs.Slot(UiRequestKind::BuildCastle), "BuildCastleWnd",
                                    record);
}

void CMapWnd::OpenDemolishCastleWnd(CastleWorkRequestArgs* record)
{
    OpenCastleWork<CDemolishCastleWnd>(Window(), m_dialogs.Slot(UiRequestKind::DemolishCastle), m_dialogs,
                                       "DemolishCastleWnd", record, true);
}
void CMapWnd::OpenCompleteCastleWnd(CastleWorkRequestArgs* record)
{
    OpenCastleWork<CCompleteCastleWnd>(Window(), m_dialogs.Slot(UiRequestKind::CompleteCastle), m_dialogs,
                                       "CompleteCastleWnd", record, false);
}
void CMapWnd::OpenRepairCastleWnd(CastleWorkRequestArgs* record)
{
    OpenCastleWork<CRepairCastleWnd>(Window(), m_dialogs.Slot(UiRequestKind::RepairCastle), m_dialogs,
                                     "RepairCastleWnd", record, false);
}
void CMapWnd::OpenDigMoatWnd(CastleWorkRequestArgs* record)
{
    OpenCastleWork<CDigMoatWnd>(Window(), m_dialogs.Slot(UiRequestKind::DigMoat), m_dialogs, "DigMoatWnd",
                                record, false);
}
void CMapWnd::OpenAddCatapultWnd(CastleWorkRequestArgs* record)
{
    OpenCastleWork<CAddCatapultWnd>(Window(), m_dialogs.Slot(UiRequestKind::AddCatapult), m_dialogs,
                                    "AddCatapultWnd", record, false);
}
void CMapWnd::OpenAddWallsWnd(CastleWorkRequestArgs* record)
{
    OpenCastleWork<CAddWallsWnd>(Window(), m_dialogs.Slot(UiRequestKind::AddWalls), m_dialogs, "AddWallsWnd",
                                 record, false);
}
void CMapWnd::OpenAddBuildingWnd(CastleWorkRequestArgs* record)
{
    OpenCastleWork<CAddBuildingWnd>(Window(), m_dialogs.Slot(UiRequestKind::AddBuilding), m_dialogs,
                                    "AddBuildingWnd", record, false);
}

// ---- The castle panel (not modal) ----------------------------------------

void CMapWnd::OpenCastleInfoWnd(CastleInfoRequestArgs* record)
{
    if (record == nullptr)
        return;
    if (m_dialogs.CastleInfo() == nullptr) {
        m_dialogs.KeepCastleInfo(MakeWindow<CCastleInfoWnd>(Window(), "CastleInfoWnd"));
        if (m_dialogs.CastleInfo() == nullptr)
            return;
    }
    CCastleInfoWnd* info = m_dialogs.CastleInfo();
    info->BindHandler(HandlerHide, this, &CMapWnd::OnCastleInfoClosed);
    m_dialogs.SetupCastleInfo(record);
    info->Show(true, false);
    // A second request while the panel is open must not stack it twice: one
    // hide would then leave it holding the pen with the map below dead.
    CWindowMgr::RemoveCapture(info);
    CWindowMgr::PushCapture(info);
    info->BringToFront(true);
}

// ---- Ignored kinds ---------------------------------------------------------

void CMapWnd::IgnoreRequest13(RecruitRequestArgs*) {}
void CMapWnd::IgnoreRequest32(DiplomacyRequestArgs*) {}

// ---- The player's own operations -----------------------------------------

void CMapWnd::OpenSkillsWnd(SkillsRequestArgs* record)
{
    OpenWithRecord<CSkillsWnd>(Window(), "SkillsWnd", record);
}
void CMapWnd::OpenTransferWnd(TransferRequestArgs* record)
{
    OpenWithRecord<CTransferWnd>(Window(), m_dialogs.Slot(UiRequestKind::Transfer), "TransferWnd", record);
}
void CMapWnd::OpenTradingWnd(TradingRequestArgs* record)
{
    OpenWithRecord<CTradingWnd>(Window(), m_dialogs.Slot(UiRequestKind::Trading), "TradingWnd", record);
}
void CMapWnd::OpenTaxesWnd(TaxesRequestArgs* record)
{
    OpenWithRecord<CTaxesWnd>(Window(), m_dialogs.Slot(UiRequestKind::Taxes), "TaxesWnd", record);
}
void CMapWnd::OpenRandomEventWnd(RandomEventRequestArgs* record)
{
    OpenWithRecord<CRandomEventWnd>(Window(), "RandomEventWnd", record);
}
void CMapWnd::OpenVolunteersWnd(VolunteersRequestArgs* record)
{
    OpenWithRecord<CVolunteersWnd>(Window(), "VolunteersWnd", record);
}

// ---- Covert operations ---------------------------------------------------

void CMapWnd::OpenDeceaseWnd(DeceaseRequestArgs* record)
{
    OpenWithRecord<CDeceaseWnd>(Window(), m_dialogs.Slot(UiRequestKind::Decease), "DeceaseWnd", record);
}
void CMapWnd::OpenDeceaseFailureWnd(DeceaseResultArgs*)
{
    OpenNotice<CDeceaseFailureWnd>(Window(), "DeceaseFailureWnd");
}
void CMapWnd::OpenDeceaseSuccessWnd(DeceaseResultArgs* record)
{
    OpenWithRecord<CDeceaseSuccessWnd>(Window(), "DeceaseSuccessWnd", record);
}

void CMapWnd::OpenRobberyWnd(RobberyRequestArgs* record)
{
    OpenWithRecord<CRobberyWnd>(Window(), m_dialogs.Slot(UiRequestKind::Robbery), "RobberyWnd", record);
}
void CMapWnd::OpenRobberyEmptyWnd(RobberyResultArgs* record)
{
    OpenWithRecord<CRobberyEmptyWnd>(Window(), "RobberyEmptyWnd", record);
}
void CMapWnd::OpenRobberyFailureWnd(RobberyResultArgs*)
{
    OpenNotice<CRobberyFailureWnd>(Window(), "RobberyFailureWnd");
}
void CMapWnd::OpenRobberySuccessWnd(RobberyResultArgs* record)
{
    OpenWithRecord<CRobberySuccessWnd>(Window(), "RobberySuccessWnd", record);
}

void CMapWnd::OpenScoutWnd(ScoutRequestArgs* record)
{
    OpenWithRecord<CScoutWnd>(Window(), m_dialogs.Slot(UiRequestKind::Scout), "ScoutWnd", record);
}
void CMapWnd::OpenScoutFailureWnd(ScoutResultArgs* record)
{
    OpenWithRecord<CScoutFailureWnd>(Window(), "ScoutFailureWnd", record);
}
void CMapWnd::OpenScoutSuccessWnd(ScoutResultArgs* record)
{
    OpenWithRecord<CScoutSuccessWnd>(Window(), "ScoutSuccessWnd", record);
}

void CMapWnd::OpenNERWnd(NotEnoughResourcesArgs* record)
{
    OpenWithRecord<CNERWnd>(Window(), m_dialogs.Slot(UiRequestKind::NotEnoughResources), "NERWnd", record);
}

void CMapWnd::OpenPrepTrebWnd(SiegeRequestArgs* record)
{
    OpenWithRecord<CPrepTrebWnd>(Window(), "PrepTrebWnd", record);
}

// ---- Battles -------------------------------------------------------------

namespace {

// A page for the defender of a hot seat, shown in the turn of the person who
// attacked him: the device is handed to him for it.
bool InAnotherPersonsTurn(const PlayerRecord* addressee)
{
    const PlayerRecord* current = CurrentPlayer();
    return addressee != nullptr && current != nullptr && addressee != current && addressee->IsHuman() &&
           current->IsHuman();
}

}  // namespace

void CMapWnd::OpenBattleResultsWnd(const BattleResultArgs* record)
{
    if (record == nullptr || !InAnotherPersonsTurn(record->own)) {
        OpenWithRecord<CBattleResultsWnd>(Window(), "BattleResultsWnd", record);
        return;
    }
    const HandOverScreen replaced = ShowHandOverScreen();
    OpenWithRecord<CBattleResultsWnd>(Window(), "BattleResultsWnd", record);
    EndHandOverScreen(replaced);
}

namespace {

// The answer of a battle question is the launcher's to write: accepted when
// the window ended with Ok (a quit is a refusal), and the quick-battle box.
void AskBattleQuestion(CWindow* parent, const char* layout, BattleQuestionArgs* request)
{
    CMapBattleQuestionWnd* wnd = new (std::nothrow) CMapBattleQuestionWnd(parent, CStr(layout));
    if (wnd == nullptr)
        return;
    // The attacker may always turn back; a defender only where fleeing does
    // not give up the capital.
    const bool cancelAllowed = request->mode == BattleQuestion::Attack || request->mayRetreat != 0;
    wnd->Setup(request->provinceName, request->playerName, request->attacking, request->defending,
               cancelAllowed, request->castle);
    wnd->InvadeList()->SetSideColour(PlayerColour(request->attacker), false);
    wnd->GuardList()->SetSideColour(PlayerColour(request->defender), false);
    const uint16_t result = RunModal(wnd);
    request->confirmed = result == ResultOk ? 1 : 0;
    request->quick = wnd->IsQuickChecked() ? 1 : 0;
    delete wnd;
}

}  // namespace

void CMapWnd::OpenMapBtlAttackWnd(BattleQuestionArgs* record)
{
    if (record != nullptr) {
        AskBattleQuestion(Window(), CMapBattleQuestionWnd::kAttackLayout, record);
    }
}

void CMapWnd::OpenMapBtlDefendWnd(BattleQuestionArgs* record)
{
    if (record == nullptr)
        return;
    if (!InAnotherPersonsTurn(record->defender)) {
        AskBattleQuestion(Window(), CMapBattleQuestionWnd::kDefendLayout, record);
        return;
    }
    const HandOverScreen replaced = ShowHandOverScreen();
    AskBattleQuestion(Window(), CMapBattleQuestionWnd::kDefendLayout, record);
    EndHandOverScreen(replaced);
}

// ---- Messages ------------------------------------------------------------

void CMapWnd::ShowNextPlayerMessage(const PlayerTurnNotice* notice)
{
    if (notice == nullptr || notice->player == nullptr)
        return;
    const PlayerRecord& player = *notice->player;
    CStr titleFormat, textFormat;
    GetLocaleText(notice->gameFinished ? "PlrInvFinishT" : "PlrTurnT", titleFormat);
    CStr title, text;
    title.Format(titleFormat.Chars(), static_cast<int32_t>(HumanSeat(&player)));
    // An end tells the turn it came in, which a resumed game shows later.
    const int32_t turn = notice->gameFinished ? TurnOfTheEnd(player) : Game().turn;
    if (notice->endedBy != nullptr) {
        GetLocaleText(notice->endedAsVictory ? "PlrEndedWinM" : "PlrEndedLossM", textFormat);
        text.Format(textFormat.Chars(), player.name, notice->endedBy->name, turn);
    } else {
        GetLocaleText(notice->gameFinished ? "PlrInvFinishM" : "PlrTurnM", textFormat);
        text.Format(textFormat.Chars(), static_cast<int32_t>(player.flagNumber + 1), player.name,
                    static_cast<int32_t>(player.hero.battle), static_cast<int32_t>(player.hero.builder),
                    static_cast<int32_t>(player.hero.stealth), turn);
    }
    CMessageWnd* box = new (std::nothrow) CMessageWnd(Window());
    if (box == nullptr)
        return;
    // The notice is read by the person it names alone, whatever the screen
    // showed the person before him.
    const HandOverScreen replaced = ShowHandOverScreen();
    box->Setup(text, title, notice->hotSeat ? MessageOk : MessageTapToClose, CStr("/Sounds/new_turn"), true);
    delete box;
    EndHandOverScreen(replaced);
}

void CMapWnd::ShowRecordMessage(MessageRequest* request)
{
    if (request == nullptr)
        return;
    CMessageWnd* box = new (std::nothrow) CMessageWnd(Window());
    if (box == nullptr)
        return;
    box->Setup(request->text, request->title, request->buttonMode, request->soundPath, true);
    request->result = box->ModalResult();
    delete box;
}

// ---- The castle panel's hide handler ---------------------------------------

void CMapWnd::OnCastleInfoClosed(CWindow*, intptr_t)
{
    if (CCastleInfoWnd* info = m_dialogs.CastleInfo())
        CWindowMgr::RemoveCapture(info);
    UnlockMapFrame();
}
