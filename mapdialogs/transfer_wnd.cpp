/*
 * Lets the player split each campaign squad between the army (left column) and the province's
 * garrison (right column), four squad pairs a page. Setup ties the window to a transfer request,
 * sizes the request's deltas to the army and sets up the page scroller. ShowPage then fills the
 * four shared rows for the squads from m_first on. Each bar move goes through OnTransferChanged to
 * ShowCounts, which writes that squad's delta into the request, and then to UpdateRevoltImage. OK
 * and Cancel only set the request's confirmed byte and end the modal run.
 */
#include "mapdialogs/transfer_wnd.h"

#include <algorithm>
#include <vector>

#include "core/display_surface.h"
#include "core/path_mgr.h"
#include "game/army.h"
#include "game/game_object.h"
#include "game/game_rules.h"
#include "game/player_record.h"
#include "game/running_game.h"
#include "game/squad_type.h"
#include "mapdialogs/dialog_controls.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/child_path.h"
#include "ui/markup_wnd.h"
#include "ui/scroll_bar.h"
#include "ui/text_format.h"
#include "ui/value_scroller.h"
#include "ui/window_mgr.h"

namespace {

// The row order of these tables is the order the bar handlers' fixed indices 0 to 3 rely on.
const char* const kLeftNames[CTransferWnd::kRows] = {"BtnSquadL1", "BtnSquadL2", "BtnSquadL3", "BtnSquadL4"};
const char* const kRightNames[CTransferWnd::kRows] = {"BtnSquadR1", "BtnSquadR2", "BtnSquadR3", "BtnSquadR4"};
const char* const kBarNames[CTransferWnd::kRows] = {"ScrTransfer1", "ScrTransfer2", "ScrTransfer3",
                                                    "ScrTransfer4"};

// Below this screen size the squad pictures get a narrow column.
constexpr int32_t kSmallScreen = 199;
// The wide column may still grow per picture in ColumnFor; the narrow one is used as is.
constexpr int16_t kWideColumn = 30;
constexpr int16_t kNarrowColumn = 12;

// Null for a null army or an index past its end, so a garrison with fewer squads than the army
// reads as empty slots.
const CSquad* SquadAt(const CArmy* army, int i)
{
    return army != nullptr && i >= 0 && i < army->Count() ? army->Item(i) : nullptr;
}

// A picture as wide as the column would run its weapon into the count
// beside it: the wide column grows to keep the gap a picture of the small
// screen has in it (a quarter of its width).
int16_t ColumnFor(const CButtonEx& button, int16_t column)
{
    const ImageData& picture = button.ExtraPicture();
    // Only the wide column grows, and only once a picture is loaded; e.g. a 40-wide picture gives
    // max(30, 40 + 10) = 50.
    if (column != kWideColumn || !picture.HasHeader())
        return column;
    return static_cast<int16_t>(std::max<int32_t>(column, picture.Width() + picture.Width() / 4));
}

// A negative or missing count reads as 0, so bar ranges and sums never go below 0.
int32_t CountOf(const CSquad* squad)
{
    return squad != nullptr ? std::max(int32_t(squad->count), 0) : 0;
}

CStr Number(int32_t value)
{
    CStr text;
    text.Format("%ld", static_cast<long>(value));
    return text;
}

// An empty path for an empty slot or a squad without a type; otherwise the units folder, the type
// id, then the side suffix.
CStr SquadPicture(const CSquad* squad, const char* side)
{
    if (squad == nullptr || squad->type == nullptr)
        return CStr();
    return CStr::ConcatChars(CStr::Concat(CPathMgr::Path(CPathMgr::kObjectsUnits), squad->type->typeId),
                             side);
}

}  // namespace

// Every child is made from the layout under this window's path; the row vectors are sized to kRows
// before use, so indices 0 to 3 exist when the bars are bound by index.
CTransferWnd::CTransferWnd(CWindow* parent, const CStr& layoutName, bool load)
    : CFrameWnd(parent, DialogLayoutPath(layoutName), load)
{
    const CStr& path = m_link.Path();
    m_left.assign(kRows, nullptr);
    m_right.assign(kRows, nullptr);
    m_bars.assign(kRows, nullptr);
    m_rtCampaign = new CTextWnd(this, ChildPath(path, "RtCampaign"), true);
    m_rtGuardian = new CTextWnd(this, ChildPath(path, "RtGuardian"), true);
    for (int i = 0; i < kRows; ++i)
        m_left[static_cast<size_t>(i)] = new CButtonEx(this, ChildPath(path, kLeftNames[i]));
    for (int i = 0; i < kRows; ++i)
        m_right[static_cast<size_t>(i)] = new CButtonEx(this, ChildPath(path, kRightNames[i]));
    m_frame = new CFrameWnd(this, ChildPath(path, "FrameWnd"), true);
    m_frame->SetFlag(WndRaiseOnPenDown, false);
    for (int i = 0; i < kRows; ++i)
        m_bars[static_cast<size_t>(i)] = new CScrollBar(this, ChildPath(path, kBarNames[i]), true);
    m_btnOk = new CPushButton(this, ChildPath(path, "BtnOk"), true);
    m_btnCancel = new CPushButton(this, ChildPath(path, "BtnCancel"), true);
    m_imgRevolt = new CIconWnd(this, ChildPath(path, "ImgRevolt"), true);
    m_scrPages = new CValueScroller(this, ChildPath(path, "ScrPages"), true);
    m_scrPages->valueChanged.Bind(this, &CTransferWnd::OnPageChanged);

    m_btnOk->BindHandler(HandlerClick, this, &CTransferWnd::OnOk);
    m_btnCancel->BindHandler(HandlerClick, this, &CTransferWnd::OnCancel);
    // One handler per bar, because the scrolled signal passes only the bar and the handler fixes
    // the row index.
    m_bars[0]->scrolled.Bind(this, &CTransferWnd::OnTransfer1Changed);
    m_bars[1]->scrolled.Bind(this, &CTransferWnd::OnTransfer2Changed);
    m_bars[2]->scrolled.Bind(this, &CTransferWnd::OnTransfer3Changed);
    m_bars[3]->scrolled.Bind(this, &CTransferWnd::OnTransfer4Changed);
}

CTransferWnd::~CTransferWnd()
{
    PrepareDestroy();
}

void CTransferWnd::Setup(TransferRequest* record)
{
    m_record = record;
    // Cleared before the null check, so without a request no bar handler passes
    // OnTransferChanged's row test.
    m_rowCount = 0;
    if (m_record == nullptr)
        return;
    const CArmy* army = m_record->army;
    // Every campaign squad has a delta, also those on the other pages.
    const size_t squads = army != nullptr ? static_cast<size_t>(army->Count()) : 0;
    // Grows but never shrinks; added entries are 0, meaning no units move for that squad.
    if (m_record->deltas.size() < squads)
        m_record->deltas.resize(squads, 0);

    const PlayerRecord* player = CurrentPlayer();
    // The flag number is shown counted from 1; with no current player it shows 1.
    FormatTextControl(m_rtCampaign, static_cast<long>(player != nullptr ? player->flagNumber + 1 : 1));

    m_first = 0;
    // Rounds up to whole pages, e.g. 9 squads give (9 + 3) / 4 = 3 pages; an empty army still has
    // 1 page.
    const int32_t pages = std::max<int32_t>(1, (static_cast<int32_t>(squads) + kRows - 1) / kRows);
    m_scrPages->SetMin(1, false);
    m_scrPages->SetMax(pages, false);
    m_scrPages->SetValue(1, false, false);
    // A single page needs no scroller.
    m_scrPages->Window()->Show(pages >= 2, false);
    ShowPage();
}

void CTransferWnd::OnPageChanged(CValueScroller* scroller)
{
    if (m_record == nullptr)
        return;
    // Page v starts at squad (v - 1) * 4, e.g. page 3 starts at squad 8; values below 1 count as
    // page 1.
    m_first = static_cast<int16_t>((std::max<int32_t>(scroller->Value(), 1) - 1) * kRows);
    ShowPage();
    Invalidate();
}

void CTransferWnd::ShowPage()
{
    // Needs a request; both callers check m_record before calling.
    const CArmy* army = m_record->army;
    const CArmy* garrison = m_record->garrison;
    const int32_t squads = army != nullptr ? army->Count() : 0;
    // Squads left from m_first, at most 4, e.g. 9 squads on page 3 give 1 row.
    m_rowCount = static_cast<int16_t>(std::clamp<int32_t>(squads - m_first, 0, kRows));
    for (int i = 0; i < kRows; ++i) {
        // Every row is hidden first so rows past m_rowCount, kept from a longer page, disappear.
        m_left[static_cast<size_t>(i)]->Show(false, false);
        m_right[static_cast<size_t>(i)]->Show(false, false);
        m_bars[static_cast<size_t>(i)]->Window()->Show(false, false);
    }
    int16_t column = kWideColumn;
    // The narrow column is used when even the longer side of the display is under kSmallScreen.
    if (const CDisplaySurface* display = GetDisplaySurface()) {
        if (std::max(display->Width(), display->Height()) < kSmallScreen)
            column = kNarrowColumn;
    }
    for (int i = 0; i < m_rowCount; ++i) {
        CButtonEx* left = m_left[static_cast<size_t>(i)];
        CButtonEx* right = m_right[static_cast<size_t>(i)];
        CScrollBar* bar = m_bars[static_cast<size_t>(i)];
        const int squad = m_first + i;
        const CSquad* own = SquadAt(army, squad);
        const CSquad* kept = SquadAt(garrison, squad);
        for (CButtonEx* button : {left, right}) {
            // The base column is set before the picture loads, and widened only after, since
            // ColumnFor reads the loaded picture.
            button->columnWidth = column;
            button->Invalidate();
            button->SetChecked(false, true);
        }
        left->SetPicture(SquadPicture(own, "/Icon_r"), true);
        // An empty garrison slot shows the army squad's picture, so units moved there keep their
        // kind.
        right->SetPicture(SquadPicture(kept != nullptr ? kept : own, "/Icon_l"), true);
        for (CButtonEx* button : {left, right})
            button->columnWidth = ColumnFor(*button, column);
        // A pair with no units on either side gets disabled buttons and a hidden bar.
        if (CountOf(own) == 0 && CountOf(kept) == 0) {
            left->Enable(false, true);
            right->Enable(false, true);
            bar->Window()->Show(false, false);
            bar->Window()->Enable(false, false);
        } else {
            left->Enable(true, true);
            right->Enable(true, true);
            // The bar runs from 0 to all units of the pair; its position is the garrison's count
            // after the move.
            bar->SetMax(CountOf(own) + CountOf(kept), false);
            bar->SetMin(0, false);
            // Reported, so that the player's next move is reported from here.
            bar->SetPos(CountOf(kept) - m_record->deltas[static_cast<size_t>(squad)], true, true);
            bar->Window()->Enable(true, false);
            bar->Window()->Show(true, false);
        }
        // The bars are shared by the pages and report only a move from where
        // they last reported, so a row that comes back to a position is never
        // told of it: the row's counts and delta are taken from the bar here.
        ShowCounts(i);
        left->Show(true, false);
        right->Show(true, false);
    }
    // The warning is recomputed from all deltas, those of other pages included.
    UpdateRevoltImage();
}

void CTransferWnd::OnTransfer1Changed(CScrollBar*)
{
    OnTransferChanged(0);
}
void CTransferWnd::OnTransfer2Changed(CScrollBar*)
{
    OnTransferChanged(1);
}
void CTransferWnd::OnTransfer3Changed(CScrollBar*)
{
    OnTransferChanged(2);
}
void CTransferWnd::OnTransfer4Changed(CScrollBar*)
{
    OnTransferChanged(3);
}

void CTransferWnd::OnTransferChanged(int row)
{
    // Moves from a row not on this page, or before Setup, are ignored.
    if (m_record == nullptr || row < 0 || row >= m_rowCount)
        return;
    ShowCounts(row);
    UpdateRevoltImage();
}

void CTransferWnd::ShowCounts(int row)
{
    const int squad = m_first + row;
    // A squad without a delta entry is left alone.
    if (static_cast<size_t>(squad) >= m_record->deltas.size())
        return;
    const int32_t own = CountOf(SquadAt(m_record->army, squad));
    const int32_t kept = CountOf(SquadAt(m_record->garrison, squad));
    // A pair with nobody on either side has no bar to read: nothing moves.
    const CScrollBar* bar = m_bars[static_cast<size_t>(row)];
    // E.g. 5 in the army, 3 in the garrison, bar at 1: delta 2, left shows 7, right shows 1; a
    // positive delta moves units into the army.
    const int32_t delta = own + kept > 0 ? kept - bar->Pos() : 0;
    m_record->deltas[static_cast<size_t>(squad)] = delta;
    m_left[static_cast<size_t>(row)]->SetText2(Number(own + delta), true);
    m_right[static_cast<size_t>(row)]->SetText2(Number(kept - delta), true);
}

void CTransferWnd::UpdateRevoltImage()
{
    if (m_record == nullptr)
        return;
    // Judged from the current player, the request's province and every squad's delta.
    const int16_t chance =
        RevoltChanceOfPlannedTransfer(CurrentPlayer(), m_record->province, m_record->deltas);
    m_imgRevolt->Show(chance > 0, false);
}

void CTransferWnd::OnOk(CWindow*, intptr_t)
{
    // confirmed is the only field OK and Cancel set differently; the deltas stay as the bars left
    // them.
    if (m_record != nullptr)
        m_record->confirmed = 1;
    SetModalResult(ResultOk);
    EndModal(this);
}

void CTransferWnd::OnCancel(CWindow*, intptr_t)
{
    if (m_record != nullptr)
        m_record->confirmed = 0;
    SetModalResult(ResultCancel);
    EndModal(this);
}
