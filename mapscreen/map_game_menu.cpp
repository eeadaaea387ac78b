/*
 * Holds the map window's in-game menu and runs it, or one of its item windows, modally. Create
 * builds the menu only when none exists, so repeated calls keep the same menu. Destroy, Close,
 * IsShown and Run all handle a missing menu without acting. Item windows are built under the map
 * window's layout path, run modally and deleted when the run returns.
 */
#include "mapscreen/map_game_menu.h"

#include "mapdialogs/game_info_wnd.h"
#include "mapdialogs/game_menu.h"
#include "mapdialogs/map_prefs_wnd.h"
#include "mapdialogs/prefs_wnds.h"
#include "mapscreen/map_wnd_parts.h"
#include "ui/window_mgr.h"

void MapGameMenu::Create()
{
    if (!m_menu)
        m_menu = new CGameMenu(m_window, MapWndPath(m_layoutPath, "MainMenu"));
}

void MapGameMenu::Destroy()
{
    // The member is cleared before the delete, so IsShown, Close and Run see no menu from then on.
    CGameMenu* menu = m_menu;
    m_menu = nullptr;
    delete menu;
}

bool MapGameMenu::IsShown() const
{
    return m_menu && m_menu->IsVisible();
}

void MapGameMenu::Close()
{
    if (m_menu)
        EndModal(m_menu);
}

uint16_t MapGameMenu::Run(bool reportsEnabled)
{
    if (!m_menu)
        return 0;
    // The reports item is enabled or disabled anew before each run, so a state from an earlier run
    // never carries over.
    m_menu->EnableItem(uint16_t(MapMenuItem::Reports), reportsEnabled);
    return RunModal(m_menu);
}

void MapGameMenu::RunItemWindow(MapMenuItem item)
{
    CWindow* window = nullptr;
    // Every item other than GameInfo and MapPrefs gets the game-preferences path, but a window is
    // made only for the three named items.
    const CStr path = MapWndPath(m_layoutPath, item == MapMenuItem::GameInfo   ? "GameInfoWnd"
                                               : item == MapMenuItem::MapPrefs ? "MapPrefsWnd"
                                                                               : "GamePrefsWnd");
    if (item == MapMenuItem::GameInfo)
        window = new CGameInfoWnd(m_window, path);
    if (item == MapMenuItem::MapPrefs)
        window = new CMapPrefsWnd(m_window, path);
    if (item == MapMenuItem::GamePrefs)
        window = new CGamePrefsWnd(m_window, path);
    // Any other item leaves window null, and nothing is run.
    if (!window)
        return;
    RunModal(window);
    delete window;
}
