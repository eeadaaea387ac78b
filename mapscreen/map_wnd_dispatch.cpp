// The dispatcher of the game logic's dialog requests and the two ways a
// battle on the map is fought: watched in the battle window, or resolved at
// once by the quick battle runner.

#include "core/core_main.h"
#include "core/ui_mgr.h"
#include "core/ui_tree.h"
#include "game/battle_seam.h"
#include "game/game_signals.h"
#include "game/player_record.h"
#include "game/running_game.h"
#include "game/ui_request.h"
#include "mapscreen/launcher_table.h"
#include "mapscreen/map_wnd.h"
#include "mapscreen/map_wnd_parts.h"
#include "ui/ui_link.h"
#include "ui/window_mgr.h"

// The rules announce what they changed when a command ends, but they ask
// and tell the person in the middle of one (a battle's results, a new
// level, the skills, the notices of a turn's opening): the panels behind a
// window would show the figures from before the command. Every window over
// the map is opened here or by a battle, so the panels are brought up to
// what the rules have reached before each.
void CMapWnd::ShowWhatTheRulesReached()
{
    NotifyCurrentPlayerChanged();
}

uint32_t CMapWnd::OnUiRequest(UiRequestKind kind, void* record)
{
    const bool wasFree = !IsMapFrameHeld();
    LockMapFrame();
    ShowWhatTheRulesReached();
    {
        // Launchers name their layouts relative to the map window's node.
        TreeNodeScope scope;
        if (scope.Saved())
            CUIMgr::Tree().GoToPath(m_link.Path().Chars());
        LauncherTable::Run(*this, kind, record);
    }
    // A window closed by the program's close reads as a refusal, and the
    // game is saved as it is left. Where that refusal would give up what the
    // person never chose to, and the last save holds this same turn, the game
    // is left as it was last saved instead, and the next resume asks again.
    if (QuitFlag && LauncherTable::QuitLeavesTheLastSave(kind))
        m_save.StopSaving();
    // The castle information window keeps the map held until it hides.
    if (wasFree && kind != UiRequestKind::CastleInfo)
        UnlockMapFrame();
    return 0;
}

void CMapWnd::OnMapBattle(MapBattleRecord* record, uint8_t automatic)
{
    if (automatic)
        RunQuickBattle(record, 0);
    else
        RunMapBattle(record, 0);
}

void CMapWnd::OnMapBattleAlt(MapBattleRecord* record, uint8_t automatic)
{
    if (automatic)
        RunQuickBattle(record, 1);
    else
        RunMapBattle(record, 1);
}

void CMapWnd::RunMapBattle(MapBattleRecord* record, uint8_t flag)
{
    if (!record)
        return;
    LockMapFrame();
    m_frameSteps.Show(false);
    DestroyDialogs();
    DestroyMapFrame();
    DestroyPanels();
    m_battles.Watch(record, flag);
    const bool goesOn = IsAppRunning() && !IsStopRequested();
    if (!goesOn) {
        if (CWindow* root = CWindowMgr::Root())
            root->Show(false, false);
    }
    RebuildScreen();
    SetMode(kModeComputer, false);
    if (goesOn) {
        m_frameSteps.Show(true);
        m_frameSteps.Invalidate();
        FrameStep();
        UnlockMapFrame();
    }
}

void CMapWnd::RunQuickBattle(MapBattleRecord* record, uint8_t flag)
{
    if (!record)
        return;
    LockMapFrame();
    ShowWhatTheRulesReached();
    const bool notice = (record->attacker && record->attacker->IsHuman()) ||
                        (record->defender && record->defender->IsHuman());
    m_battles.Resolve(record, flag, notice);
    if (!IsAppRunning() || IsStopRequested()) {
        if (CWindow* root = CWindowMgr::Root())
            root->Show(false, false);
    } else {
        FrameStep();
        UnlockMapFrame();
    }
}

void CMapWnd::OnBattleFinished()
{
    if (BattleResult != kBattleStopped)
        return;
    m_save.StopSaving();
    SetLeaveRequested(1);
}
