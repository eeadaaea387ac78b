// The game hosted by the map window: starting a new or saved game, the turn
// loop inside the show handler, autosave, the in-game menu's commands, the
// end-of-game keys and the hide handler that ends the session.

#include <vector>

#include "core/core_main.h"
#include "core/log.h"
#include "core/preferences.h"
#include "core/ui_mgr.h"
#include "game/game_over.h"
#include "game/game_signals.h"
#include "game/game_world.h"
#include "game/player_controller.h"
#include "game/player_record.h"
#include "game/report_list.h"
#include "game/running_game.h"
#include "game/scenario_mgr.h"
#include "game/ui_request.h"
#include "mapdialogs/game_menu.h"
#include "mapscreen/map_wnd.h"
#include "mapscreen/map_wnd_parts.h"
#include "ui/window_mgr.h"

void CMapWnd::SetNewGameOptions(const NewGameOptions& options)
{
    m_options.scenario = options.scenario;
    m_options.mission = options.mission;
    m_options.difficulty = options.difficulty;
    m_options.playMode = options.playMode;
    m_options.humans = options.humans;
}

CStr CMapWnd::CurrentSaveName() const
{
    return GameSaveSlot::FileName();
}

void CMapWnd::ForgetSave()
{
    m_save.Forget();
}

void CMapWnd::DeleteFinishedGameSave()
{
    m_save.DeleteIfFinished();
}

uint8_t CMapWnd::RunGame(uint8_t resume)
{
    SessionInit(int32_t(m_options.playMode));
    m_loaded = 0;
    if (resume) {
        if (!LoadSavedGame(CurrentSaveName())) {
            GameFlowWindows::ShowStartFailure("LoadFailT", "LoadFailM");
            EndSession();
            return 0;
        }
        // A game in which nobody is human would play itself out unseen and
        // then delete its file: it is refused and the file stays.
        if (CountHumanPlayers() == 0) {
            LogWrite(CStr("MAIN: saved game has no human player"));
            GameFlowWindows::ShowStartFailure("LoadFailT", "LoadNoHumanM");
            EndSession();
            return 0;
        }
        m_frameSteps.LoadMapBlocks(Game().missionPath);
        m_loaded = 1;
    } else {
        const CStr path = Map::CSrenarionMgr::MissionPath(m_options.scenario, m_options.mission);
        m_frameSteps.LoadMapBlocks(path);
        // A mission that does not load leaves a world without players, whose
        // turn loop would never end: the game is refused instead.
        if (!NewGameFromMission(path)) {
            GameFlowWindows::ShowStartFailure("MissionFailT", "MissionFailM");
            EndSession();
            return 0;
        }
        NewGameSettings settings;
        settings.difficulty = int32_t(m_options.difficulty);
        settings.humans = m_options.humans;
        ApplyNewGameSettings(settings);
        StartGame();
    }
    if (IsStopRequested() || GameStopRequested()) {
        m_save.StopSaving();
        if (CWindow* root = CWindowMgr::Root())
            root->Show(false, false);
    }
    return 1;
}

void CMapWnd::OnShow()
{
    CCompositeWnd::OnShow();
    // Showing the window again while its game runs must not start a second
    // turn loop inside the first.
    if (m_inTurnLoop)
        return;
    SetMode(kModeComputer, false);
    m_frameSteps.SetPaletteActive(true);
    m_frameSteps.Show(true);
    if (!m_loaded) {
        m_window->Invalidate();
        PrefNewGame[0] = int16_t(m_options.scenario);
        PrefNewGame[1] = int16_t(m_options.mission);
    }
    m_inTurnLoop = true;
    if (m_loaded)
        ResumeTurnLoop();
    else
        RunTurnLoop();
    m_inTurnLoop = false;
    LockMapFrame();
    DeleteFinishedGameSave();
    EndModal(m_window);
}

void CMapWnd::OnHide()
{
    CCompositeWnd::OnHide();
    if (CWindow* root = CWindowMgr::Root(); root && root->IsVisible())
        root->Show(false, false);
    LockMapFrame();
    m_frameSteps.Show(false);
    EndSession();
    m_frameSteps.ReleaseMapBlocks();
    m_frameSteps.SetPaletteActive(false);
}

void CMapWnd::Autosave()
{
    m_save.Autosave();
}

void CMapWnd::OnPumpUi()
{
    // The person whose turn saw another's end waits for his hand again, his
    // turn not ended by what brought that end about: his map comes back.
    if (m_handOverAfterAnEnd && m_pumpDepth == 0 && Game().humanTurnActive) {
        m_handOverAfterAnEnd = false;
        EndHandOverScreen(m_beforeHandOver);
        m_frameSteps.Show(true);
        m_frameSteps.Invalidate();
        NotifyCurrentPlayerChanged();
    }
    ++m_pumpDepth;
    FrameStep();
    --m_pumpDepth;
}

void CMapWnd::OnChar(uint16_t code)
{
    if (code != 'F' && code != 'f')
        return;
    // A stray key must not throw a game away: it asks first, as the menu's
    // End game does, and says which end it books.
    const bool victory = code == 'F';
    const bool wasHeld = IsMapFrameHeld();
    LockMapFrame();
    const bool confirmed =
        m_flowWindows.AskQuestion("EndGameT", victory ? "EndGameWinM" : "EndGameLossM") == MessageResultYes;
    if (!wasHeld)
        UnlockMapFrame();
    if (!confirmed)
        return;
    // The end is everybody's: the one at the device is not knocked out of a
    // game that goes on, and each other person is told who ended it, and how.
    EndTheGameForEverySeat();
    PlayerRecord* ender = CurrentPlayer();
    // Each other person is owed his notice until he has read it: a close on
    // the way leaves the ended game in its slot for the rest to be told.
    const std::vector<PlayerTurnNotice> notices = NoticesOfTheEndForEverySeat(victory ? 1 : 0, ender);
    OweTheEndForEverySeat(notices);
    OnGameOver(victory ? 1 : 0, ender);
    for (const PlayerTurnNotice& notice : notices) {
        if (GameStopRequested())
            break;
        ShowNextPlayerMessage(&notice);
        if (!GameStopRequested()) {
            PaidTheEnd(*notice.player);
            m_save.DeleteIfFinished();
        }
    }
    // The game is over for good: it leaves the turn loop and cannot be
    // resumed, unless its save is all that holds its result or what is
    // still owed.
    if (Game().resultUnwritten || OwesAnEnd())
        m_save.StopSaving();
    else
        ForgetSave();
    SetLeaveRequested(1);
}

void CMapWnd::OnMenu()
{
    const bool wasHeld = IsMapFrameHeld();
    LockMapFrame();
    const CPlayerController* controller = CurrentController();
    const bool reports = Game().turn != 0 && controller && controller->Reports().Count() > 0;
    const uint16_t result = m_menu.Run(reports);
    // A menu closed without a choice (the menu key, a quit) answers below the
    // item range.
    if (result >= kGameMenuResultBase && result != kGameMenuNoChoice) {
        const auto item = MapMenuItem(result - kGameMenuResultBase);
        switch (item) {
        case MapMenuItem::GameInfo:
        case MapMenuItem::MapPrefs:
        case MapMenuItem::GamePrefs:
            m_menu.RunItemWindow(item);
            break;
        case MapMenuItem::EndGame:
            if (m_flowWindows.AskQuestion("EndGameT", "EndGameM") == MessageResultYes) {
                ForgetSave();
                MapGameCommand(MapMenuItem::EndGame);
            }
            break;
        case MapMenuItem::LeaveGame:
            // Both ways out save the game; the question says where this one
            // goes, so that it is not taken for closing the program.
            if (m_flowWindows.AskQuestion("QuitGameT", "LeaveToTitleM") == MessageResultYes &&
                m_save.SavedBeforeLeaving())
                MapGameCommand(MapMenuItem::LeaveGame);
            break;
        case MapMenuItem::QuitProgram:
            if (m_flowWindows.AskQuestion("QuitGameT", "QuitGameM") == MessageResultYes &&
                m_save.SavedBeforeLeaving())
                RequestQuit();
            break;
        default:
            MapGameCommand(item);
            break;
        }
    }
    if (!wasHeld)
        UnlockMapFrame();
}

void CMapWnd::OnGameOver(uint8_t victory, PlayerRecord* player)
{
    if (!player)
        return;
    LockMapFrame();
    // Before anything is shown: a close in the windows below must not save
    // the ended game back into its slot, and a kill must not leave it there
    // to be played to its end again. The result goes on disk first, and the
    // slot stays while it is all that holds a result the file could not take.
    if (EndsTheGame(victory, *player))
        m_save.GameEnded();
    const bool entered = EnterTheEndedGame(victory, player);
    m_save.DeleteIfFinished();
    PlayerTurnNotice notice;
    const bool told = DefeatNotice(victory, player, notice);
    // A person knocked out while others play on is owed his end until he has
    // seen the whole of it: a close on the way saves it with the game.
    const bool owed = told && !EndsTheGame(victory, *player);
    if (owed)
        OweTheKnockOut(*player);
    if (told)
        ShowNextPlayerMessage(&notice);
    HideModePanels();
    DestroyDialogs();
    DestroyMapFrame();
    DestroyPanels();
    m_flowWindows.RunGameOverWindows(victory, player, entered);
    if (owed && !GameStopRequested())
        PaidTheEnd(*player);
    // A name the file took at last frees the slot kept for the result.
    m_save.DeleteIfFinished();
    // A knock-out a resumed game owed may be told when the winner alone is
    // left: his own end is still to come, on the screen built again.
    const bool over = IsGameFinished() && !owed;
    const bool goesOn = IsAppRunning() && !IsStopRequested() && !GameStopRequested() && !over;
    if (!goesOn) {
        if (CWindow* root = CWindowMgr::Root())
            root->Show(false, false);
    }
    RebuildScreen();
    // A person knocked out of a hot seat has left: the rebuilt screen is
    // shown to those who play on, its panels filled again for whoever's turn
    // it is. Knocked out in another person's turn, she fell to his attack,
    // which ends it: the hand-over screen stands on, and nothing of his game
    // shows before the next notice, unless his turn waits for him again.
    if (goesOn) {
        const PlayerRecord* current = CurrentPlayer();
        NotifyCurrentPlayerChanged();
        if (current != nullptr && current != player && current->IsHuman() && CountHumanPlayers() >= 2) {
            m_beforeHandOver = ShowHandOverScreen();
            m_beforeHandOver.frameShown = true;
            m_handOverAfterAnEnd = true;
        } else {
            m_frameSteps.Show(true);
            m_frameSteps.Invalidate();
        }
    }
    UnlockMapFrame();
}

void CMapWnd::RebuildScreen()
{
    CreatePanels();
    if (!m_mapFrame) {
        CreateMapFrame();
        m_frameSteps.LoadMapBlocks(Game().missionPath);
        // The torn-down frame gave its palette back with the screen; the new
        // one is drawn in the map's colours only once it puts its own up.
        m_frameSteps.SetPaletteActive(true);
        LayoutModePanels(false);
        ShowModePanels();
        EnterMode();
        m_frameSteps.Invalidate();
        OnProvinceSelected(SelectedProvinceIndex(), 1, 1);
    } else {
        ShowModePanels();
    }
    if (m_panels.provArmyToggle && !m_panels.provArmyToggle->IsVisible())
        LayoutInfoPanel();
    m_inputs.ConnectMenuKey();
}
