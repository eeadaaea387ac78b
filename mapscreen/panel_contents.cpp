/*
 * Builds and fills the squad lists and castle controls that the map panels share, and sets the
 * computer panel's title. A list is made to hide emptied squads. Filling it sets its colour and
 * empty text before the squads. A castle control falls back to the empty text when the province
 * has no castle.
 */
#include "mapscreen/panel_contents.h"

#include "game/player_colour.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "mapdialogs/castle_wnd.h"
#include "mapdialogs/item_list_wnd.h"
#include "mapscreen/map_wnd_parts.h"
#include "ui/markup_wnd.h"

CItemListWnd* PanelContents::CreateArmyList(CWindow* parent, const CStr& path)
{
    CItemListWnd* list = new CItemListWnd(parent, path, true);
    list->SetDisplayFlags(true, false, false);
    // A panel lists what stands there: a squad whose units are gone is not.
    list->options |= ItemListHideEmpty;
    return list;
}

CCastleWnd* PanelContents::CreateCastleControl(CWindow* parent, const CStr& path)
{
    return new CCastleWnd(parent, path, true);
}

void PanelContents::FillArmyList(CItemListWnd* list, const CArmy* army, const PlayerRecord* owner,
                                 const char* emptyKey)
{
    if (!list)
        return;
    list->SetSideColour(PlayerColour(owner), false);
    if (emptyKey)
        list->SetEmptyText(LocalizedText(emptyKey));
    // A null army clears the list, which then shows the empty text set above.
    if (army)
        list->Fill(*army, 0, true, false, false);
    else
        list->Clear(true);
}

void PanelContents::ShowCastleStatus(CCastleWnd* control, ProvinceRecord* province, const char* emptyKey,
                                     const char* emptyHintKey)
{
    if (!control)
        return;
    if (province && province->HasCastle()) {
        control->UpdateStatus(&province->castle);
        return;
    }
    control->ShowNoCastle(LocalizedText(emptyKey), emptyHintKey);
}

void PanelContents::ShowComputerTurnTitle(CTextWnd* title, const PlayerRecord* player)
{
    // Only a computer player's name is written; a null player or a person blanks the title.
    if (player != nullptr && !player->IsHuman()) {
        FormatOwnString(title, 0, player->name);
    } else if (title) {
        title->SetText(CStr(), true);
    }
}
