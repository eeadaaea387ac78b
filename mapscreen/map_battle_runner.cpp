/*
 * Has a battle on the map fought in one of two ways. Watch builds a battle window beneath the map
 * window's layout node and runs it modally. Resolve hands the battle to the quick battle runner,
 * optionally under a message box with no buttons. Both pass the record through FightMapBattle with
 * a callback that receives the battle's parameters, and both report the end through the stored
 * battleOver callback.
 */
#include "mapscreen/map_battle_runner.h"

#include <utility>

#include "battle/battle_flow.h"
#include "battle/map_battle.h"
#include "battlescreen/map_battle_wnd.h"
#include "core/core_main.h"
#include "core/ui_mgr.h"
#include "core/ui_tree.h"
#include "game/battle_seam.h"
#include "mapdialogs/quick_battle.h"
#include "mapscreen/map_wnd_parts.h"
#include "ui/message_wnd.h"
#include "ui/side_colours.h"
#include "ui/window_mgr.h"

MapBattleRunner::MapBattleRunner(CWindow* window, const CStr& layoutPath, std::function<void()> battleOver)
    : m_window(window), m_layoutPath(layoutPath), m_battleOver(std::move(battleOver))
{}

void MapBattleRunner::Watch(MapBattleRecord* record, uint8_t flag)
{
    FightMapBattle(*record, MapBattleView::kWatched, [this, flag](BattleParams& params) {
        {
            TreeNodeScope scope;
            // The map window's layout node is selected only when the scope could save the current
            // one, so the window's path is read beneath that node.
            if (scope.Saved())
                CUIMgr::Tree().GoToPath(m_layoutPath.Chars());
            m_battleWnd = new CMapBattleWnd(m_window, MapWndPath(m_layoutPath, "MapBattleWnd"));
        }
        // The battle screen puts both sides' shades into its palette itself.
        m_battleWnd->Window()->SetSideColour(kPaintedSideColour, false);
        m_battleWnd->battleOverHandler = [this] { m_battleOver(); };
        m_battleWnd->SetBattleParams(&params);
        m_battleWnd->resumeFlag = flag;
        m_battleWnd->campaignBattle = 1;
        RunModal(m_battleWnd->Window());
        // The member is cleared before the delete, so BattleWnd returns null while the window is
        // being destroyed.
        CMapBattleWnd* battle = m_battleWnd;
        m_battleWnd = nullptr;
        delete battle;
    });
}

void MapBattleRunner::Resolve(MapBattleRecord* record, uint8_t flag, bool notice)
{
    CMessageWnd* box = nullptr;
    if (notice) {
        box = new CMessageWnd(m_window);
        box->Setup(LocalizedText("QuickBtlM"), LocalizedText("QuickBtlT"), MessageNoButtons, CStr(), false);
        // Steps one frame so the notice is on screen before the quick battle starts.
        FrameStep();
    }
    FightMapBattle(*record, MapBattleView::kUnwatched, [this, flag](BattleParams& params) {
        CQuickBattle runner;
        runner.BindFinished(this, &MapBattleRunner::OnBattleOver);
        runner.SetBattle(&params);
        runner.Run(flag);
    });
    // The notice is hidden and deleted only after FightMapBattle returns, so it stays up for the
    // whole quick battle.
    if (box) {
        box->Show(false, false);
        delete box;
    }
}

void MapBattleRunner::OnBattleOver()
{
    m_battleOver();
}
