/*
 * Builds the squad dialogs over the map window from the map's layouts. Build first fills the
 * request records the dialogs point to, with copies of one army. It then creates the windows as
 * children of the map window, lists them by name in windows and hides them all. The records live
 * in this object, and the destructor deletes every listed window.
 */
#include "tests/support/windows/squad_dialogs.h"

#include "core/ui_mgr.h"
#include "core/ui_tree.h"
#include "game/army.h"
#include "game/player_record.h"
#include "mapdialogs/battle_results_wnd.h"
#include "mapdialogs/decease_wnd.h"
#include "mapdialogs/item_list_wnd.h"
#include "mapdialogs/map_battle_question_wnd.h"
#include "mapdialogs/random_event_wnd.h"
#include "mapdialogs/scout_wnd.h"
#include "mapdialogs/volunteers_wnd.h"
#include "mapscreen/map_wnd.h"
#include "ui/ui_link.h"

namespace mapwnd_test {

SquadDialogs::~SquadDialogs()
{
    for (const auto& [name, dialog] : windows)
        delete dialog;
}

bool SquadDialogs::Build(CMapWnd& map, const CArmy& army, PlayerRecord* own, PlayerRecord* enemy,
                         bool withOffers)
{
    // Every record gets its own copy of the same army, and every province name is "Swanmere".
    m_results.ownLosses.CopyFrom(army);
    m_results.enemyLosses.CopyFrom(army);
    m_results.own = own;
    m_results.enemy = enemy;
    m_volunteers.provinceName = CStr("Swanmere");
    m_volunteers.squad.CopyFrom(army);
    m_event.kind = 1;
    m_event.units.CopyFrom(army);
    m_scouted.provinceName = CStr("Swanmere");
    m_scouted.garrison.CopyFrom(army);
    m_deceased.provinceName = CStr("Swanmere");
    m_deceased.killed.CopyFrom(army);

    // The windows are built while the UI tree stands at /Map/MapWnd. Returning false here builds
    // none.
    TreeNodeScope scope;
    if (!scope.Saved() || !CUIMgr::Tree().GoToPath("/Map/MapWnd"))
        return false;
    // One question per layout, keyed by the layout's name, with the same army given as both sides.
    for (const char* layout : {CMapBattleQuestionWnd::kAttackLayout, CMapBattleQuestionWnd::kDefendLayout}) {
        auto* question = new CMapBattleQuestionWnd(map.Window(), CStr(layout));
        question->Setup(CStr("Swanmere"), own->name, &army, &army, true, 0);
        windows.push_back({layout, question});
    }
    auto* window = new CBattleResultsWnd(map.Window(), CStr("BattleResultsWnd"));
    window->Setup(&m_results);
    windows.push_back({"battle results", window});
    // Five windows are added without offers and seven with them. A second Build appends to the
    // same list.
    if (withOffers) {
        auto* offer = new CVolunteersWnd(map.Window(), CStr("VolunteersWnd"), true);
        offer->Setup(&m_volunteers);
        windows.push_back({"volunteers", offer});
        auto* revolt = new CRandomEventWnd(map.Window(), CStr("RandomEventWnd"), true);
        revolt->Setup(&m_event);
        windows.push_back({"random event", revolt});
    }
    auto* scout = new CScoutSuccessWnd(map.Window(), CStr("ScoutSuccessWnd"));
    scout->Setup(&m_scouted);
    windows.push_back({"scout success", scout});
    auto* assassin = new CDeceaseSuccessWnd(map.Window(), CStr("DeceaseSuccessWnd"));
    assassin->Setup(&m_deceased);
    windows.push_back({"assassination success", assassin});
    // Hidden without a redraw, until a test shows one.
    for (const auto& [name, dialog] : windows)
        dialog->Show(false, false);
    return true;
}

std::vector<std::pair<std::string, CItemListWnd*>> SquadDialogs::ListsOf(const std::string& name,
                                                                         CWindow* dialog)
{
    std::vector<std::pair<std::string, CItemListWnd*>> lists;
    // Only direct children are searched. Lists are numbered in child order, e.g. "scout success
    // list 0", "scout success list 1".
    for (CWindow* child = dialog->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        if (auto* list = dynamic_cast<CItemListWnd*>(child))
            lists.push_back({name + " list " + std::to_string(lists.size()), list});
    return lists;
}

}  // namespace mapwnd_test
