// The battle window's dialogs: the side banner, the split count, the squad
// description, the battle menu, and the two panels that come from the map
// dialogs (squad statistics and the menu itself).

#include <memory>

#include "battle/battle_flow.h"
#include "battle/battle_hooks.h"
#include "battle/battle_input.h"
#include "battle/side_controller.h"
#include "battlescreen/battle_menu_item.h"
#include "battlescreen/map_battle_wnd.h"
#include "core/core_main.h"
#include "core/ui_mgr.h"
#include "game/army.h"
#include "game/player_record.h"
#include "game/squad_type.h"
#include "mapdialogs/game_menu.h"
#include "mapdialogs/prefs_wnds.h"
#include "mapdialogs/split_squad_wnd.h"
#include "mapdialogs/squad_descr_wnd.h"
#include "ui/frame_wnd.h"
#include "ui/help_mgr.h"
#include "ui/message_wnd.h"
#include "ui/window_mgr.h"

namespace {

// A question box: true when the first button was taken. The box is the
// battle window's child: a box under the root could not run while the
// battle window is the root's modal child.
bool Confirm(CWindow* owner, const char* titleKey, const char* textKey)
{
    CStr text;
    GetLocaleText(textKey, text);
    auto* box = new CMessageWnd(owner);
    box->Setup(text, CStr(titleKey), MessageQuestion, CStr("/Sounds/msg_qst"), true);
    const bool yes = box->ModalResult() == MessageResultYes;
    delete box;
    return yes;
}

}  // namespace

void CMapBattleWnd::CreatePanels()
{
    // Both panels are children of the battle window's own window. OnMenu does nothing until the
    // menu exists.
    m_rightPanel = new CSquadStatsPanel(m_window, CStr("RightPanel"));
    m_rightPanel->UpdateMargins();
    m_battleMenu = new CGameMenu(m_window, CStr("BattleMenu"));
}

void CMapBattleWnd::UpdateStatsPanel(const CSquadType* type)
{
    // Without CreatePanels there is no panel to update.
    if (m_rightPanel)
        m_rightPanel->SetSquadType(type);
}

void CMapBattleWnd::ShowSideBanner(CSideController* side, uint8_t placement)
{
    if (!m_params || !side)
        return;
    const bool attacker = side->IsAttackerSide();
    // Two flags pick one of four titles: placement with the attacker gives "BtlPlacTA", and a turn
    // of the defender gives "BtlTurnTD".
    const char* titleKey =
        placement ? (attacker ? "BtlPlacTA" : "BtlPlacTD") : (attacker ? "BtlTurnTA" : "BtlTurnTD");
    const PlayerRecord* player = attacker ? m_params->attacker : m_params->defender;
    CStr format;
    GetLocaleText(placement ? "BtlPlacM" : "BtlTurnM", format);
    CStr text;
    // A side with no player record gets an empty name in the text.
    text.Format(format.Chars(), player ? player->name : CStr());
    auto* box = new CMessageWnd(m_window);
    box->Setup(text, CStr(titleKey), MessageTapToClose, CStr("/Sounds/battle_new_turn"), true);
    delete box;
}

void CMapBattleWnd::AskSplitCount(SplitAmountRecord* record)
{
    if (!record)
        return;
    // Animations are paused for the modal dialog and resumed afterwards.
    m_fieldView.PauseAnimations();
    m_splitWnd = new CSplitSquadWnd(m_window, CStr(CSplitSquadWnd::kLayoutPath));
    // Negative bounds are clamped: a max of -3 gives a dialog size of 0.
    m_splitWnd->size = uint32_t(record->max > 0 ? record->max : 0);
    m_splitWnd->chosen = uint32_t(record->proposal > 0 ? record->proposal : 0);
    const uint16_t result = RunModal(m_splitWnd);
    // Only OK returns the chosen count. Any other result writes 0 into the record.
    record->proposal = result == ResultOk ? int32_t(m_splitWnd->chosen) : 0;
    delete m_splitWnd;
    // m_splitWnd is non-null only while the dialog is open.
    m_splitWnd = nullptr;
    m_fieldView.ResumeAnimations();
}

void CMapBattleWnd::OnSquadInfoButton()
{
    if (!m_currentSquad)
        return;
    m_fieldView.PauseAnimations();
    auto* descr = new CSquadDescrWnd(m_window, CStr("/Map/MapWnd/RecruitWnd/SquadDescrWnd"));
    descr->Setup(m_currentSquad->type);
    RunModal(descr);
    delete descr;
    m_fieldView.ResumeAnimations();
}

void CMapBattleWnd::OnMenu()
{
    if (!m_battleMenu)
        return;
    m_fieldView.PauseAnimations();
    CSideController* active = ActiveSide();
    // Retreat is offered only when there is an active side and it may give up.
    m_battleMenu->EnableItem(uint16_t(BattleMenuItem::Retreat), active && active->MayGiveUp());
    const uint16_t result = RunModal(m_battleMenu);
    // The menu's result is offset by kGameMenuResultBase. Subtracting it gives the item.
    const auto item = BattleMenuItem(uint16_t(result - kGameMenuResultBase));
    // A quit raised during the menu returns at once, with animations left paused.
    if (QuitFlag)
        return;
    switch (item) {
    case BattleMenuItem::Retreat:
        if (Confirm(m_window, "RetreatMsgT", campaignBattle ? "RetreatMsg" : "RetreatTrainingM"))
            BattleCommand(kCommandGiveUp);
        break;
    case BattleMenuItem::BattlePrefs:
    case BattleMenuItem::GamePrefs: {
        std::unique_ptr<CDialog> prefs;
        if (item == BattleMenuItem::BattlePrefs)
            prefs =
                std::make_unique<CBattlePrefsWnd>(m_window, CStr("/Map/MapWnd/MapBattleWnd/BattlePrefsWnd"));
        else
            prefs = std::make_unique<CGamePrefsWnd>(m_window, CStr("/Map/MapWnd/GamePrefsWnd"));
        // The options change how the whole field is drawn.
        if (RunModal(prefs.get()) == ResultOk)
            OnFieldDirty(m_fieldView.GetFieldRect());
        // The dialog is destroyed before the active side is refreshed.
        prefs.reset();
        RefreshActiveSide();
        break;
    }
    case BattleMenuItem::EndBattle:
        if (Confirm(m_window, "QuitGameT", "EndBattleM")) {
            // After a confirmed stop or quit the method returns without resuming animations.
            BattleCommand(kCommandStop);
            return;
        }
        break;
    case BattleMenuItem::Quit:
        if (Confirm(m_window, "QuitGameT", campaignBattle ? "QuitBattleM" : "QuitTrainingM")) {
            RequestQuit();
            return;
        }
        break;
    case BattleMenuItem::Help:
        CHelpMgr::ShowHelp("", "/locale/battlehelp");
        break;
    default:
        break;
    }
    // Reached after a cancel, a refused question, help, the options or a retreat.
    m_fieldView.ResumeAnimations();
}
