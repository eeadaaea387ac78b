/*
 * Runs the map's recruit mode. Enter copies the current player's army into a pool of squad kinds,
 * whose counts then hold how many more of each kind may be recruited, and sizes a province-by-kind
 * table of the units recruited in this mode. The player chooses provinces by tap and drag, picks a
 * kind with the paged squad buttons, and sets an amount with the scroller. SetRecruited hands each
 * change to MoveRecruits with that table and the choice, after which limits, buttons, markers and
 * labels are refreshed. Leave books the table into the player's record and restores the map; most
 * calls do nothing until Enter has made the pool.
 */
#include "mapscreen/recruit_mode.h"

#include <algorithm>
#include <utility>

#include "core/int_math.h"
#include "core/path_mgr.h"
#include "core/ui_mgr.h"
#include "core/ui_tree.h"
#include "game/army.h"
#include "game/game_object.h"
#include "game/game_rules.h"
#include "game/game_world.h"
#include "game/player_colour.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/recruit_placement.h"
#include "game/resource_bundle.h"
#include "game/running_game.h"
#include "game/squad_type.h"
#include "mapdialogs/dialog_controls.h"
#include "mapdialogs/item_list_wnd.h"
#include "mapdialogs/squad_descr_wnd.h"
#include "mapdialogs/trading_wnd.h"
#include "mapscreen/map_frame.h"
#include "mapscreen/map_panels.h"
#include "mapscreen/map_view.h"
#include "mapscreen/map_wnd_parts.h"
#include "players/market_exchange.h"
#include "players/request_records.h"
#include "ui/button.h"
#include "ui/frame_wnd.h"
#include "ui/label.h"
#include "ui/markup_wnd.h"
#include "ui/res_wnd.h"
#include "ui/scroll_bar.h"
#include "ui/value_scroller.h"
#include "ui/window_mgr.h"

namespace {

CGameWorld* World()
{
    return GameWorld();
}

// Null for an index outside the garrison, so a kind the garrison lacks counts as none.
CSquad* GarrisonItem(const ProvinceRecord& province, int32_t index)
{
    return index >= 0 && index < province.garrison.Count() ? province.garrison.Item(index) : nullptr;
}

}  // namespace

RecruitMode::RecruitMode(Host host) : m_host(std::move(host)) {}

RecruitMode::~RecruitMode() = default;

CMapView* RecruitMode::View() const
{
    return Frame() != nullptr ? &Frame()->View() : g_mapView;
}

// ---- Derived values --------------------------------------------------------

bool RecruitMode::IsProvinceChosen(int32_t province) const
{
    // A province counts as chosen while the view gives it a mark of zero or more.
    const CMapView* view = View();
    return view != nullptr && view->Mark(province) >= 0;
}

int32_t RecruitMode::ChosenProvinceCount() const
{
    // With no world the loop starts at -1 and the count is 0; SetRecruited and ShowRecruitProvince
    // rely on that.
    CGameWorld* world = World();
    int32_t k = 0;
    for (int32_t i = world != nullptr ? world->ProvinceCount() - 1 : -1; i >= 0; --i)
        k += IsProvinceChosen(i) ? 1 : 0;
    return k;
}

// Totals one kind's garrison count over the chosen provinces the player owns, units that stood
// there before this mode included; the garrison item is taken at the same index as the kind has in
// the pool.
int32_t RecruitMode::Recruited(int32_t index) const
{
    CGameWorld* world = World();
    int32_t sum = 0;
    for (int32_t i = world != nullptr ? world->ProvinceCount() - 1 : -1; i >= 0; --i) {
        const ProvinceRecord& p = world->Province(i);
        if (p.owner != m_player || m_player == nullptr || !IsProvinceChosen(i))
            continue;
        if (const CSquad* item = GarrisonItem(p, index))
            sum += item->count;
    }
    return sum;
}

// Sums only this mode's recruits of one kind over the chosen own provinces, reading the table at
// province * m_kinds + kind: with m_kinds 4, kind 1 of province 2 is slot 9.
int32_t RecruitMode::RecruitedHere(int32_t index) const
{
    CGameWorld* world = World();
    if (world == nullptr || index < 0 || index >= m_kinds)
        return 0;
    int32_t sum = 0;
    for (int32_t i = world->ProvinceCount() - 1; i >= 0; --i) {
        const size_t slot =
            static_cast<size_t>(i) * static_cast<size_t>(m_kinds) + static_cast<size_t>(index);
        // Slots past the table's end, such as provinces beyond those counted at Enter, add
        // nothing.
        if (world->Province(i).owner == m_player && IsProvinceChosen(i) && slot < m_recruitedHere.size())
            sum += m_recruitedHere[slot];
    }
    return sum;
}

// Counts every kind recruited into one province in this mode, whether or not it is chosen and
// whoever owns it; this total feeds the map's per-province markers.
int32_t RecruitMode::WaitingIn(int32_t province) const
{
    if (province < 0 || m_kinds <= 0)
        return 0;
    const size_t first = static_cast<size_t>(province) * static_cast<size_t>(m_kinds);
    int32_t sum = 0;
    for (size_t slot = first; slot < first + static_cast<size_t>(m_kinds) && slot < m_recruitedHere.size();
         ++slot)
        sum += m_recruitedHere[slot];
    return sum;
}

// ---- Entering and leaving ----------------------------------------------------

void RecruitMode::Enter()
{
    CGameWorld* world = World();
    // Drag scrolling is off for the whole mode, and Leave turns it back on.
    if (Frame() != nullptr) {
        Frame()->SetHalfScale(false, true);
        Frame()->dragScrollEnabled = 0;
    }
    m_player = CurrentPlayer();
    if (Panels().recruitAction != nullptr)
        Panels().recruitAction->SetSideColour(PlayerColour(m_player), true);
    m_pool = std::make_unique<CArmy>();
    if (m_player != nullptr)
        m_pool->CopyFrom(m_player->army);
    // The pool keeps only the kinds: their counts and hit points are zeroed here, and the counts
    // are filled with recruit limits further down.
    for (int32_t i = 0; i < m_pool->Count(); ++i) {
        m_pool->Item(i)->count = 0;
        m_pool->Item(i)->hitPoints = 0;
    }
    // m_kinds fixes the table's stride for the whole visit; the table holds ProvinceCount *
    // m_kinds zeros, so 20 provinces and 5 kinds give 100 slots.
    m_kinds = m_pool->Count();
    m_recruitedHere.assign(
        static_cast<size_t>(world != nullptr ? world->ProvinceCount() : 0) * static_cast<size_t>(m_kinds), 0);
    const int32_t capital = m_player != nullptr ? m_player->capital : -1;
    const bool capitalValid = world != nullptr && capital >= 0 && capital < world->ProvinceCount();
    if (Frame() != nullptr && capitalValid)
        Frame()->CenterOnProvince(&world->Province(capital), true);
    ShowTreasury(Panels().recruitTreasury);
    if (CMapView* view = View()) {
        view->ClearRecruitCounts();
        view->SetRecruitMode(true, 0, false);
    }
    BuildSquadButtons();
    UpdateRecruitLimits();
    // Set to -1 so that SelectSquad(0) is not skipped by its same-index check; the limits are set
    // before it because RefreshRecruitCounts builds the scroller's top from them.
    m_selectedSquad = -1;
    SelectSquad(0, false);
    // The choice starts empty and then holds the capital alone, when the capital is a valid
    // province.
    ClearProvinceMarks(false);
    if (capitalValid)
        MarkProvince(capital, true, false);
}

void RecruitMode::Leave()
{
    if (Frame() != nullptr)
        Frame()->dragScrollEnabled = 1;
    if (CMapView* view = View()) {
        RedrawMarkers();
        view->SetRecruitMode(false, 0, false);
        view->ClearRecruitCounts();
    }
    // Recruits are booked before the pool counts are zeroed and the table is cleared, since
    // BookRecruits reads both.
    if (m_pool != nullptr) {
        BookRecruits();
        for (int32_t i = 0; i < m_pool->Count(); ++i)
            m_pool->Item(i)->count = 0;
    }
    ClearProvinceMarks(false);
    m_recruitedHere.clear();
    if (m_player != nullptr)
        ShowBundle(Panels().mapTopTreasury, m_player->treasury, true);
    NotifyCurrentPlayerChanged();
}

void RecruitMode::BookRecruits()
{
    // The units were placed as they were paid for; the lord's record, which
    // the end of the game reads, learns of them as the mode is left (what
    // was taken back meanwhile is not in it).
    if (m_player == nullptr || m_kinds <= 0)
        return;
    // A copy of the pool carries the kinds, and each count becomes the sum of that kind's column,
    // every m_kinds-th slot from slot kind: with m_kinds 3 and two provinces, kind 1 sums slots 1
    // and 4. Nothing is merged when every sum is 0.
    CArmy booked(*m_pool);
    bool any = false;
    for (int32_t kind = 0; kind < m_kinds && kind < booked.Count(); ++kind) {
        int32_t n = 0;
        for (size_t slot = static_cast<size_t>(kind); slot < m_recruitedHere.size();
             slot += static_cast<size_t>(m_kinds))
            n += m_recruitedHere[slot];
        booked.Item(kind)->count = n;
        any = any || n > 0;
    }
    if (any)
        m_player->stats.recruited.Merge(booked);
}

void RecruitMode::ShowTreasury(CResWnd* control)
{
    if (m_player != nullptr)
        ShowBundle(control, m_player->treasury, true);
}

void RecruitMode::BindControls()
{
    const MapPanels& p = Panels();
    // Both the turn button and the apply button leave the mode through OnApplyTap.
    if (p.recruitTurn)
        p.recruitTurn->BindHandler(HandlerClick, this, &RecruitMode::OnApplyTap);
    if (p.recruitApply)
        p.recruitApply->BindHandler(HandlerClick, this, &RecruitMode::OnApplyTap);
    if (p.recruitClear)
        p.recruitClear->BindHandler(HandlerClick, this, &RecruitMode::OnClearTap);
    if (p.recruitInfo)
        p.recruitInfo->BindHandler(HandlerClick, this, &RecruitMode::OnInfoTap);
    if (p.recruitMarket)
        p.recruitMarket->BindHandler(HandlerClick, this, &RecruitMode::OnMarketTap);
    if (p.recruitPages)
        p.recruitPages->valueChanged.Bind(this, &RecruitMode::OnPageChanged);
    if (p.recruitScroller) {
        // The label beside it shows the numbers; the scroller has none.
        p.recruitScroller->scrolled.Bind(this, &RecruitMode::OnScrollerMoved);
        // A move during a drag only updates the label; the scroller's end is what sets the amount.
        p.recruitScroller->scrollEnded.Bind(this, &RecruitMode::OnScrollerSet);
    }
}

// ---- Squad buttons -----------------------------------------------------------

void RecruitMode::ForgetLostSquadButtons()
{
    // If any remembered button is no longer a child of the action panel, every pointer is dropped,
    // not deleted, and the count is set to 0. The next BuildSquadButtons then makes a fresh set
    // instead of working on windows the panel no longer holds.
    for (int32_t i = 0; i < m_squadButtonCount; ++i) {
        bool standing = false;
        for (CWindow* child = Panels().recruitAction ? Panels().recruitAction->GetFirstChild() : nullptr;
             child; child = child->GetNextSibling())
            standing = standing || child == m_squadButtons[i];
        if (!standing) {
            for (int32_t j = 0; j < m_squadButtonCount; ++j)
                m_squadButtons[j] = nullptr;
            m_squadButtonCount = 0;
            return;
        }
    }
}

void RecruitMode::BuildSquadButtons()
{
    ForgetLostSquadButtons();
    // At most kMaxSquadButtons buttons exist; any further kinds are paged through them.
    const int32_t n = std::min<int32_t>(m_pool != nullptr ? m_pool->Count() : 0, kMaxSquadButtons);
    // Buttons are remade only when their number changes; with the same number the existing buttons
    // are kept and just refreshed.
    if (n != m_squadButtonCount) {
        for (int32_t i = 0; i < m_squadButtonCount; ++i) {
            delete m_squadButtons[i];
            m_squadButtons[i] = nullptr;
        }
        m_squadButtonCount = 0;
        if (Panels().recruitAction != nullptr) {
            const CStr panel = MapWndPath(m_host.layoutPath, "RecruitActionPanel");
            for (int32_t i = 0; i < n; ++i) {
                CStr name;
                name.Format("BtnSquad%ld", static_cast<long>(i + 1));
                auto* button =
                    new CSquadButton(Panels().recruitAction, MapWndPath(panel, name.Chars()), true);
                button->BindHandler(HandlerClick, this, &RecruitMode::OnSquadButtonTap);
                // The first number is the garrisons' total, those there
                // before included: a plus sign would read as an addition.
                button->Face().flags =
                    static_cast<uint8_t>(button->Face().flags & ~(SquadIconSignFirst | SquadIconSignSecond));
                button->mode = PressRadio;
                m_squadButtons[i] = button;
            }
            m_squadButtonCount = n;
        }
    }
    m_firstShown = 0;
    const int32_t kinds = m_pool != nullptr ? m_pool->Count() : 0;
    // Pages round up and number at least one: twice kMaxSquadButtons plus one kinds give three
    // pages. The pager is shown only from two pages up.
    const int32_t pages = std::max<int32_t>(1, (kinds + kMaxSquadButtons - 1) / kMaxSquadButtons);
    if (CValueScroller* scroller = Panels().recruitPages) {
        scroller->SetMin(1, false);
        scroller->SetMax(pages, false);
        scroller->SetValue(1, false, false);
        ShowWindow(scroller->Window(), pages >= 2);
    }
    ShowSquadPage(false);
}

void RecruitMode::ShowSquadPage(bool redraw)
{
    ForgetLostSquadButtons();
    const int32_t kinds = m_pool != nullptr ? m_pool->Count() : 0;
    for (int32_t i = 0; i < m_squadButtonCount; ++i) {
        const int32_t kind = m_firstShown + i;
        CSquadButton* button = m_squadButtons[i];
        // Button i shows kind m_firstShown + i; on a short last page, the buttons past the last
        // kind are hidden.
        ShowWindow(button, kind < kinds);
        if (kind >= kinds)
            continue;
        SetSquadIconSquad(button->Face(), m_pool->Item(kind), SquadFaceLeft);
        // The button's count is the garrisons' total, and its health slot carries this mode's
        // recruits alone.
        button->Face().SetCount(Recruited(kind));
        button->Face().SetHealth(RecruitedHere(kind));
        button->SetCheckedRelease(kind == m_selectedSquad, redraw);
        if (redraw)
            button->Invalidate();
    }
}

void RecruitMode::OnPageChanged(CValueScroller* scroller)
{
    if (scroller == nullptr || m_pool == nullptr)
        return;
    // Page values start at 1; a value below 1 is read as the first page.
    m_firstShown = (std::max<int32_t>(scroller->Value(), 1) - 1) * kMaxSquadButtons;
    ShowSquadPage(true);
    // The first kind of the page is chosen, as the first is on entering.
    SelectSquad(m_firstShown, true);
}

void RecruitMode::UpdateRecruitLimits()
{
    if (m_player == nullptr || m_pool == nullptr)
        return;
    for (int32_t i = 0; i < m_pool->Count(); ++i) {
        CSquad* item = m_pool->Item(i);
        // Each pool count is replaced by the limit GarrisonRecruitLimit gives for that kind;
        // RefreshRecruitCounts adds it to the recruited total to get the scroller's top.
        item->count = GarrisonRecruitLimit(m_player, item, i);
    }
}

void RecruitMode::SelectSquad(int32_t index, bool redraw)
{
    // Selecting the same kind again does nothing, which is why Enter sets -1 first.
    if (index == m_selectedSquad)
        return;
    if (m_pool == nullptr || index < 0 || index >= m_pool->Count())
        return;
    ForgetLostSquadButtons();
    RedrawMarkers();
    m_selectedSquad = index;
    // A kind off the shown page turns to the page that holds it: kind 13 with kMaxSquadButtons 6
    // gives a first shown kind of 12 and a pager value of 3.
    if (index < m_firstShown || index >= m_firstShown + kMaxSquadButtons) {
        m_firstShown = index / kMaxSquadButtons * kMaxSquadButtons;
        if (CValueScroller* scroller = Panels().recruitPages)
            scroller->SetValue(index / kMaxSquadButtons + 1, redraw, false);
        ShowSquadPage(redraw);
    }
    if (CMapView* view = View()) {
        view->SetRecruitMode(true, static_cast<uint8_t>(index), false);
        CGameWorld* world = World();
        view->ClearRecruitCounts();
        // Every province's marker gets the total of all kinds waiting there, not just the newly
        // selected kind.
        for (int32_t i = 0; world != nullptr && i < world->ProvinceCount(); ++i)
            view->SetRecruitCount(i, WaitingIn(i));
    }
    RedrawMarkers();
    for (int32_t i = 0; i < m_squadButtonCount; ++i)
        m_squadButtons[i]->SetCheckedRelease(m_firstShown + i == index, redraw);
    const CSquad* squad = m_pool->Item(index);
    const CSquadType* type = squad->type;
    if (Panels().recruitSquadName && type)
        Panels().recruitSquadName->SetText(type->name, redraw);
    if (type)
        ShowBundle(Panels().recruitCost, type->cost, redraw);
    if (Panels().recruitSquadIcon && type) {
        // The icon path is the units folder, then the type id, then /icon_r.
        CStr image = CPathMgr::Path(CPathMgr::kObjectsUnits);
        image.Append(type->typeId);
        image.Append(CStr("/icon_r"));
        Panels().recruitSquadIcon->SetImage(image, redraw);
    }
    RefreshRecruitCounts(true, redraw);
}

void RecruitMode::RefreshRecruitCounts(bool updateScroller, bool redraw)
{
    ForgetLostSquadButtons();
    const int32_t kinds = m_pool != nullptr ? m_pool->Count() : 0;
    for (int32_t i = 0; i < m_squadButtonCount && m_firstShown + i < kinds; ++i) {
        m_squadButtons[i]->Face().SetCount(Recruited(m_firstShown + i));
        m_squadButtons[i]->Face().SetHealth(RecruitedHere(m_firstShown + i));
        m_squadButtons[i]->Invalidate();
    }
    // The scroller is left alone when that is asked for, or when no valid kind is selected.
    if (!updateScroller || m_pool == nullptr || m_selectedSquad < 0 || m_selectedSquad >= m_pool->Count())
        return;
    // a is the kind's garrison total over the chosen provinces, t is that total plus the remaining
    // limit, and floor is the units there before this mode, below which the scroller cannot go.
    // The label always shows totals. With several provinces the scroller works per province, each
    // value divided rounding up: k 2, a 5, t 9 and floor 1 give min 1, max 5 and position 3.
    const int32_t k = ChosenProvinceCount();
    int32_t a = Recruited(m_selectedSquad);
    int32_t t = a + m_pool->Item(m_selectedSquad)->count;
    // Below this only units that stood there before would go.
    int32_t floor = a - RecruitedHere(m_selectedSquad);
    if (CScrollBar* scroller = Panels().recruitScroller)
        ShowWindow(scroller->Window(), t >= 1);
    if (Panels().recruitValue) {
        CStr text;
        text.Format("%ld/%ld", static_cast<long>(a), static_cast<long>(t));
        Panels().recruitValue->SetText(text, redraw);
    }
    if (k > 1) {
        a = DivideRoundingUp(a, k);
        t = DivideRoundingUp(t, k);
        floor = DivideRoundingUp(floor, k);
    }
    if (CScrollBar* scroller = Panels().recruitScroller) {
        scroller->SetMin(floor, false);
        scroller->SetMax(t, false);
        scroller->SetPos(a, redraw, false);
    }
}

// ---- Recruiting and giving back ----------------------------------------------

void RecruitMode::RedrawMarkers()
{
    if (CMapView* view = View())
        view->RefreshRecruitMarkers();
}

void RecruitMode::SetRecruited(int32_t index, int32_t target)
{
    CGameWorld* world = World();
    const int32_t k = ChosenProvinceCount();
    // Needs at least one chosen province and a kind that lies inside both the pool and the table's
    // stride; otherwise nothing moves.
    if (k == 0 || world == nullptr || m_player == nullptr || m_pool == nullptr || index < 0 ||
        index >= m_pool->Count() || index >= m_kinds)
        return;
    RedrawMarkers();
    // The choice goes to MoveRecruits as one flag per province, and the change as target minus the
    // current total: a target of 4 against a total of 7 asks for -3.
    std::vector<bool> chosen(static_cast<size_t>(world->ProvinceCount()));
    for (int32_t i = 0; i < world->ProvinceCount(); ++i)
        chosen[static_cast<size_t>(i)] = IsProvinceChosen(i);
    MoveRecruits(*world, *m_player, *m_pool->Item(index), index, m_kinds, target - Recruited(index),
                 m_recruitedHere, chosen, [this](int32_t province, int32_t) {
                     // A province's marker counts every kind waiting there,
                     // whichever kind is chosen now.
                     if (CMapView* view = View())
                         view->SetRecruitCount(province, WaitingIn(province));
                 });
    RedrawMarkers();
    // Limits are recomputed after the move, so the pool counts the scroller reads are current.
    UpdateRecruitLimits();
}

// ---- Province marks ----------------------------------------------------------

void RecruitMode::ClearProvinceMarks(bool redraw)
{
    CGameWorld* world = World();
    if (CMapView* view = View())
        for (int32_t i = 0; world != nullptr && i < world->ProvinceCount(); ++i)
            view->SetHighlight(-1, i, redraw);
    // The province label follows the now empty choice.
    ShowRecruitProvince(redraw);
}

void RecruitMode::MarkProvince(int32_t province, bool on, bool redraw)
{
    if (CMapView* view = View())
        view->SetHighlight(on ? 0 : -1, province, redraw);
    // The counts and scroller are refreshed and redrawn whatever redraw says, since the totals
    // depend on which provinces are chosen.
    RefreshRecruitCounts(true, true);
    ShowRecruitProvince(redraw);
}

void RecruitMode::ShowRecruitProvince(bool redraw)
{
    CTextWnd* text = Panels().recruitProvince;
    if (text == nullptr)
        return;
    // String 0 is shown for no choice, 2 for several provinces, 3 for the capital alone, and 1
    // with the province's name for any other single province.
    const int32_t k = ChosenProvinceCount();
    if (k == 0) {
        text->ShowString(0, redraw);
        return;
    }
    if (k > 1) {
        text->ShowString(2, redraw);
        return;
    }
    // A k of one or more means the world was found, as ChosenProvinceCount counts nothing without
    // it.
    CGameWorld* world = World();
    for (int32_t i = world->ProvinceCount() - 1; i >= 0; --i) {
        if (!IsProvinceChosen(i))
            continue;
        const ProvinceRecord& p = world->Province(i);
        // A single chosen province that the player does not own leaves the label as it was.
        if (p.owner != m_player || m_player == nullptr)
            return;
        if (m_player->capital == i)
            text->ShowString(3, redraw);
        else
            FormatOwnString(text, 1, p.name.Chars());
        return;
    }
}

// ---- Map events and controls -------------------------------------------------

void RecruitMode::PenDown(int16_t province)
{
    CGameWorld* world = World();
    // Only the player's own provinces can be chosen; a tap starts a new choice holding that
    // province alone.
    if (world == nullptr || province < 0 || province >= world->ProvinceCount())
        return;
    if (m_player == nullptr || world->Province(province).owner != m_player)
        return;
    ClearProvinceMarks(true);
    MarkProvince(province, true, true);
}

void RecruitMode::Drag(int16_t province)
{
    CGameWorld* world = World();
    if (world == nullptr || province < 0 || province >= world->ProvinceCount())
        return;
    if (m_player == nullptr || world->Province(province).owner != m_player)
        return;
    // A drag adds provinces to the choice without clearing it.
    MarkProvince(province, true, true);
}

void RecruitMode::ResourcesChanged()
{
    // Limits come first, then the counts that use them, then the treasury shown.
    UpdateRecruitLimits();
    RefreshRecruitCounts(true, true);
    ShowTreasury(Panels().recruitTreasury);
}

void RecruitMode::OnSquadButtonTap(CWindow* control, intptr_t)
{
    // The tapped button's place on the page gives the kind.
    for (int32_t i = 0; i < m_squadButtonCount; ++i)
        if (m_squadButtons[i] == control)
            SelectSquad(m_firstShown + i, true);
}

void RecruitMode::OnApplyTap(CWindow*, intptr_t)
{
    // What was recruited stays: it was paid when it was set.
    if (m_host.leave)
        m_host.leave();
}

void RecruitMode::OnClearTap(CWindow*, intptr_t)
{
    // Asks for each kind's total in the chosen provinces to become 0; with no province chosen,
    // SetRecruited returns and nothing changes.
    for (int32_t i = 0; i < m_kinds; ++i)
        SetRecruited(i, 0);
    RefreshRecruitCounts(true, true);
    ShowTreasury(Panels().recruitTreasury);
}

void RecruitMode::OnScrollerMoved(CScrollBar* scroller)
{
    if (scroller != nullptr)
        OnScrollChanging(scroller->Pos(), scroller->Max());
}

void RecruitMode::OnScrollerSet(CScrollBar* scroller)
{
    // A drag is paid once, when the pen lets go; a step of the buttons is a
    // set position of its own, paid at once.
    if (scroller != nullptr)
        OnScrollSet(scroller->Pos());
}

void RecruitMode::OnScrollChanging(int32_t position, int32_t maximum)
{
    if (m_pool == nullptr || m_selectedSquad < 0 || m_selectedSquad >= m_pool->Count())
        return;
    const int32_t k = ChosenProvinceCount();
    // With several provinces, the per-province position and top are multiplied back into totals,
    // capped at the most possible: k 2, position 3, top 5 and a cap of 9 show 6/9.
    if (k > 1) {
        const int32_t c = Recruited(m_selectedSquad) + m_pool->Item(m_selectedSquad)->count;
        position = std::min(position * k, c);
        maximum = std::min(maximum * k, c);
    }
    if (Panels().recruitValue) {
        CStr text;
        text.Format("%ld/%ld", static_cast<long>(position), static_cast<long>(maximum));
        Panels().recruitValue->SetText(text, true);
    }
}

void RecruitMode::OnScrollSet(int32_t position)
{
    if (m_pool == nullptr || m_selectedSquad < 0 || m_selectedSquad >= m_pool->Count())
        return;
    const int32_t k = ChosenProvinceCount();
    int32_t v = position;
    // The per-province value is scaled back up by k and capped at the kind's total plus its limit
    // before it is set.
    if (k > 1)
        v = std::min(v * k, Recruited(m_selectedSquad) + m_pool->Item(m_selectedSquad)->count);
    SetRecruited(m_selectedSquad, v);
    RefreshRecruitCounts(true, true);
    ShowTreasury(Panels().recruitTreasury);
}

void RecruitMode::OnInfoTap(CWindow*, intptr_t)
{
    if (m_pool == nullptr || m_selectedSquad < 0 || m_selectedSquad >= m_pool->Count())
        return;
    // Shows the selected kind's type description modally, then deletes the window.
    auto* window = new CSquadDescrWnd(m_host.window, CStr("/Map/MapWnd/RecruitWnd/SquadDescrWnd"));
    window->Setup(m_pool->Item(m_selectedSquad)->type);
    RunModal(window);
    delete window;
}

void RecruitMode::OnMarketTap(CWindow*, intptr_t)
{
    if (m_player == nullptr)
        return;
    // The market works on a copy of the treasury kept in the record; the player's treasury changes
    // only if the trade is confirmed and IsMarketResult accepts it.
    TradingRequest record;
    record.treasury = m_player->treasury;
    record.player = m_player;
    record.confirmed = 0;
    CTradingWnd* window = nullptr;
    {
        // The market's layout name resolves under the map window's node.
        TreeNodeScope scope;
        // The tree moves to the map window's node only when the scope has saved the current node.
        if (scope.Saved())
            CUIMgr::Tree().GoToPath(m_host.layoutPath.Chars());
        window = new CTradingWnd(m_host.window, CStr("TradingWnd"), true);
    }
    window->Setup(&record);
    RunModal(window);
    delete window;
    // Both doors to the market hold its result to the same rule, so a trade
    // is kept or refused alike whichever way the market was opened.
    if (!record.confirmed || !IsMarketResult(m_player, m_player->treasury, record.exchanges, record.treasury))
        return;
    m_player->treasury = record.treasury;
    // The host is told of the new treasury, and then the mode's limits, counts and treasury panel
    // are refreshed.
    if (m_host.treasuryChanged)
        m_host.treasuryChanged(&m_player->treasury);
    ResourcesChanged();
}
