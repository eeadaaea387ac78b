/*
 * Carries the game's signals and the map screen's taps and keys to the map window.
 * ConnectGameSignals hooks most game signals straight to CMapWnd members, but passes the map mode
 * and the selected province through small adapters that check or widen their values first. The
 * menu key is connected separately, so RebuildScreen can connect it again after the panels are
 * rebuilt. Taps switch the window's mode or send a map command, and the action tap only changes
 * the rate of the command timer it shares with the window.
 */
#include "mapscreen/map_wnd_inputs.h"

#include "core/device_mgr.h"
#include "core/timer.h"
#include "game/game_signals.h"
#include "game/running_game.h"
#include "mapscreen/map_wnd.h"

void MapWndInputs::ConnectGameSignals()
{
    SigPumpUi.Connect(&m_map, &CMapWnd::OnPumpUi);
    SigCustomizePlayer.Connect(&m_map, &CMapWnd::OnCustomizePlayer);
    SigMapMode.Connect(this, &MapWndInputs::OnMapModeSignal);
    SigPlayerResources.Connect(&m_map, &CMapWnd::OnPlayerResources);
    SigPlayerTitle.Connect(&m_map, &CMapWnd::OnPlayerTitle);
    SigArmyActions.Connect(&m_map, &CMapWnd::OnArmyActions);
    SigOperationActions.Connect(&m_map, &CMapWnd::OnOperationActions);
    SigCastleActions.Connect(&m_map, &CMapWnd::OnCastleActions);
    SigProvinceInfo.Connect(&m_map, &CMapWnd::OnProvinceInfo);
    SigUiRequest.Connect(&m_map, &CMapWnd::OnUiRequest);
    SigProvinceSelected.Connect(this, &MapWndInputs::OnProvinceSelectedSignal);
    SigMapBattle.Connect(&m_map, &CMapWnd::OnMapBattle);
    SigMovePointsChanged.Connect(&m_map, &CMapWnd::OnMovePointsChanged);
    SigGameOver.Connect(&m_map, &CMapWnd::OnGameOver);
    SigAutosave.Connect(&m_map, &CMapWnd::Autosave);
}

// The connection is held in m_menuKeyConnection, and RebuildScreen calls this after each rebuild
// of the screen.
void MapWndInputs::ConnectMenuKey()
{
    SpareButtonSignal.ConnectVoid(&m_map, &CMapWnd::OnMenuKey, m_menuKeyConnection);
}

void MapWndInputs::OnMenuTap(CWindow*, intptr_t)
{
    m_map.OnMenu();
}
void MapWndInputs::OnRecruitTap(CWindow*, intptr_t)
{
    m_map.SetMode(CMapWnd::kModeRecruit, false);
}
void MapWndInputs::OnTurnTap(CWindow*, intptr_t)
{
    MapMenuCommand(MapCommand::EndTurn);
}
void MapWndInputs::OnDomainTap(CWindow*, intptr_t)
{
    m_map.SetMode(CMapWnd::kModeDomain, false);
}
void MapWndInputs::OnActionTap(CWindow*, intptr_t)
{
    // No command runs here; the tap only sets the rate of the timer that the map window was built
    // with.
    m_commandTimer.SetRate(200);
}
void MapWndInputs::OnInfoToggleTap(CWindow*, intptr_t)
{
    m_map.LayoutInfoPanel();
}
void MapWndInputs::OnOperationTap(CWindow*, intptr_t)
{
    MapMenuCommand(MapCommand::Operation);
}
void MapWndInputs::OnCastleTap(CWindow*, intptr_t)
{
    MapMenuCommand(MapCommand::Castle);
}
void MapWndInputs::OnReturnTap(CWindow*, intptr_t)
{
    m_map.SetMode(CMapWnd::kModeMap, false);
}
void MapWndInputs::OnRelsTap(CWindow*, intptr_t) {}
void MapWndInputs::OnCharEvent(CWindow*, intptr_t code)
{
    m_map.OnChar(uint16_t(code));
}

void MapWndInputs::OnMapModeSignal(int32_t mode)
{
    // Mode values outside kModeMap to kModeRecruit are dropped, because the window's per-mode
    // table holds only rows up to kModeRecruit.
    if (mode >= int32_t(CMapWnd::kModeMap) && mode <= int32_t(CMapWnd::kModeRecruit))
        m_map.OnTurnMode(uint32_t(mode));
}
void MapWndInputs::OnProvinceSelectedSignal(uint8_t province, uint8_t scroll, uint8_t mark)
{
    // The uint8_t province is widened to the window's int16_t index, so a value of 255 reaches it
    // as 255 and not as -1.
    m_map.OnProvinceSelected(province, scroll, mark);
}
