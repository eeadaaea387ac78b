/*
 * Implements a scroll bar made of a tiled track, optional tick marks, a draggable thumb and up to
 * four buttons: two that jump to the ends and two that step while held. Its state is a range
 * m_min..m_max, a position m_pos, a page size and a step. The layout chain runs SetOrientation,
 * FitThickness, ComputeTrack, SizeThumb, PlaceThumb and PlaceButtons, each working from the pixel
 * rects the earlier ones left. Pen drags, track presses, held step buttons and end-button clicks
 * all end in a new m_pos. The scrolled signal fires only when m_pos differs from the last position
 * told, and scrollEnded closes each gesture or repeat tick.
 */
#include "ui/scroll_bar.h"

#include <algorithm>

#include "core/path_mgr.h"
#include "core/raster.h"
#include "core/resource_mgr.h"
#include "core/ui_mgr.h"
#include "ui/link_layout.h"
#include "ui/scroll_geometry.h"
#include "ui/skin.h"
#include "ui/window_mgr.h"

namespace {

constexpr int32_t kAnchorAsRequested = 5;  // none of the anchored modes

// A pen handler's argument carries the address of a PackedPoint; the reference is good only for
// the length of the call.
const PackedPoint& PointArg(intptr_t argument)
{
    return *reinterpret_cast<const PackedPoint*>(argument);
}

// Clamps before narrowing, so out-of-range coordinates saturate instead of wrapping. For example,
// 3000 becomes 2047 and -5000 becomes -2047.
int16_t C16(int32_t value)
{
    return static_cast<int16_t>(std::clamp<int32_t>(value, -2047, 2047));
}

// The part names for one axis. The first five are appended to the skin folder as button skins;
// track and tick are image names loaded from the current folder.
struct PartNames {
    const char* first;
    const char* back;
    const char* forward;
    const char* last;
    const char* thumb;
    const char* track;
    const char* tick;
};
constexpr PartNames kVerticalParts{"/Btn_UU",   "/Btn_U",   "/Btn_D", "/Btn_DD",
                                   "/Btn_Vert", "client_v", "tick_v"};
constexpr PartNames kHorizontalParts{"/Btn_LL",   "/Btn_L",   "/Btn_R", "/Btn_RR",
                                     "/Btn_Horz", "client_h", "tick_h"};

}  // namespace

CScrollBar::CScrollBar(CWindow* parent, const CStr& path, bool load)
    : CCompositeWnd(parent, path, false),
      m_timer(new OwnerTimer<CScrollBar>(this, &CScrollBar::OnRepeatTimer)),
      m_first(new CButton(m_window, CStr(), false)),
      m_last(new CButton(m_window, CStr(), false)),
      m_back(new CButton(m_window, CStr(), false)),
      m_forward(new CButton(m_window, CStr(), false)),
      m_thumb(new CButton(m_window, CStr(), false))
{
    m_thumb->pressFlags |= PressForwardMoves | PressReleaseAnywhere;
    m_thumb->Show(true, false);
    // The near buttons keep their requested place, while the far buttons are anchored bottom-right
    // so they follow the far end.
    for (CButton* button : {m_first, m_back})
        button->SetAnchorMode(kAnchorAsRequested);
    for (CButton* button : {m_forward, m_last})
        button->SetAnchorMode(AnchorBottomRight);
    for (CButton* button : {m_first, m_back, m_forward, m_last}) {
        if (button->RequestedRect().IsDefined())
            button->SetRect(button->RequestedRect(), false);
    }
    for (CButton* button : {m_first, m_last, m_back, m_forward, m_thumb})
        button->SetRect(PackedRect(0, 0, 0, 0), false);
    m_first->BindHandler(HandlerClick, this, &CScrollBar::OnFirstClick);
    m_last->BindHandler(HandlerClick, this, &CScrollBar::OnLastClick);
    // The step buttons report press state rather than clicks, so HoldStateChanged can start and
    // stop repeating.
    m_back->SetStateHandler(new (std::nothrow)
                                WindowMemberHandler<CScrollBar>(this, &CScrollBar::OnBackState));
    m_forward->SetStateHandler(new (std::nothrow)
                                   WindowMemberHandler<CScrollBar>(this, &CScrollBar::OnForwardState));
    m_thumb->BindHandler(HandlerPenDown, this, &CScrollBar::OnThumbPenDown);
    m_thumb->BindHandler(HandlerPenMove, this, &CScrollBar::OnThumbPenMove);
    m_thumb->BindHandler(HandlerPenUp, this, &CScrollBar::OnThumbPenUp);
    // Pens that land on the bar and miss every button go to the track handler.
    m_window->BindHandler(HandlerPenDown, this, &CScrollBar::OnTrackPenDown);
    if (load)
        LoadLayout(false);
}

CScrollBar::~CScrollBar()
{
    delete m_timer;
    m_timer = nullptr;
}

void* CScrollBar::QueryInterface(int32_t id)
{
    if (id == IidScrollBar)
        return this;
    if (id == IidSkinTarget)
        return static_cast<CSkinTarget*>(this);
    return CCompositeWnd::QueryInterface(id);
}

// ---- Axis helpers ----

int32_t CScrollBar::Length(const PackedRect& rect) const
{
    return Vertical() ? rect.Height() : rect.Width();
}
int32_t CScrollBar::Near(const PackedRect& rect) const
{
    return Vertical() ? rect.Top() : rect.Left();
}
int32_t CScrollBar::Far(const PackedRect& rect) const
{
    return Vertical() ? rect.Bottom() : rect.Right();
}

// Replaces only the rect's span along the scroll axis and keeps its edges across it; both new
// edges go through C16.
PackedRect CScrollBar::WithSpan(const PackedRect& rect, int32_t nearEdge, int32_t farEdge) const
{
    if (Vertical())
        return PackedRect(rect.Left(), C16(nearEdge), rect.Right(), C16(farEdge));
    return PackedRect(C16(nearEdge), rect.Top(), C16(farEdge), rect.Bottom());
}

void CScrollBar::MoveThumbTo(const PackedRect& rect)
{
    const PackedRect old = m_thumb->WindowRect();
    m_thumb->SetRect(rect, false);
    const PackedRect now = m_thumb->WindowRect();
    // Both rects are repainted so the old place is cleared, but only when the thumb actually
    // moved.
    if (!(old == now)) {
        m_window->Invalidate(old, true);
        m_window->Invalidate(now, true);
    }
}

// ---- Configuration ----

uint32_t CScrollBar::SetSkin(const CStr& folder, bool redraw)
{
    m_skinFolder = folder;
    // The current orientation is applied again so every part is reloaded from the new folder.
    // Before any orientation is known this does nothing, because SetOrientation ignores
    // ScrollUnset.
    SetOrientation(m_orientation);
    if (redraw)
        m_window->Invalidate();
    return 1;
}

void CScrollBar::SetOrientation(uint32_t orientation)
{
    if (orientation == ScrollUnset)
        return;
    m_orientation = orientation;
    const PartNames& names = Vertical() ? kVerticalParts : kHorizontalParts;
    // The folder is pushed so the track and tick images load from the skin folder, and it is
    // popped before layout runs.
    PushResourceFolder();
    CStr folder = CPathMgr::Path(CPathMgr::kSkin);
    folder.Append(m_skinFolder);
    CResourceMgr::SetCurrentFolder(folder.Chars());
    m_first->SetSkin(CStr::ConcatChars(m_skinFolder, names.first), false);
    m_back->SetSkin(CStr::ConcatChars(m_skinFolder, names.back), false);
    m_forward->SetSkin(CStr::ConcatChars(m_skinFolder, names.forward), false);
    m_last->SetSkin(CStr::ConcatChars(m_skinFolder, names.last), false);
    m_thumb->SetSkin(CStr::ConcatChars(m_skinFolder, names.thumb), false);
    m_trackImage.Clear();
    m_tickImage.Clear();
    LoadImage(names.track, m_trackImage);
    LoadImage(names.tick, m_tickImage);
    PopResourceFolder();
    // All five buttons are reset to empty rects before the layout chain places them for the new
    // orientation.
    for (CButton* button : {m_first, m_last, m_back, m_forward, m_thumb})
        button->SetRect(PackedRect(0, 0, 0, 0), false);
    FitThickness();
    SizeThumb();
    PlaceThumb();
    PlaceButtons();
}

void CScrollBar::SetMin(int32_t value, bool redraw)
{
    m_min = value;
    // Only this bound is enforced here: raising the minimum drags the position up with it.
    if (m_pos < m_min)
        m_pos = m_min;
    SizeThumb();
    PlaceThumb();
    if (redraw && m_track.IsDefined())
        m_window->Invalidate(m_track, true);
}

void CScrollBar::SetMax(int32_t value, bool redraw)
{
    m_max = value;
    if (m_pos > m_max)
        m_pos = m_max;
    SizeThumb();
    PlaceThumb();
    if (redraw && m_track.IsDefined())
        m_window->Invalidate(m_track, true);
}

void CScrollBar::SetPos(int32_t value, bool redraw, bool notify)
{
    m_pos = ClampScrollPosition(value, m_min, m_max);
    PlaceThumb();
    // The owner knows a position it set itself: the next move is told from
    // there, even one back to the position told last.
    if (!notify)
        m_lastNotified = m_pos;
    else if (m_pos != m_lastNotified)
        OnScrolled();
    // Only the track is repainted, which covers the thumb's old and new places.
    if (redraw && m_track.IsDefined())
        m_window->Invalidate(m_track, true);
}

void CScrollBar::SetPage(int32_t value, bool redraw)
{
    m_page = value;
    SizeThumb();
    PlaceThumb();
    if (redraw && m_track.IsDefined())
        m_window->Invalidate(m_track, true);
}

void CScrollBar::SetTicks(bool on, bool redraw)
{
    // Setting the current state again does nothing, and no repaint happens.
    if (((flags & ScrollTicks) != 0) == on)
        return;
    flags = static_cast<uint8_t>(on ? (flags | ScrollTicks) : (flags & ~ScrollTicks));
    PlaceThumb();
    if (redraw)
        m_window->Invalidate();
}

void CScrollBar::SetButtonMode(uint32_t mode, bool redraw)
{
    if (mode == m_buttonMode)
        return;
    m_buttonMode = mode;
    // Each bit controls a pair: ScrollEndButtons the first/last buttons and ScrollStepButtons the
    // back/forward buttons.
    m_first->Show((mode & ScrollEndButtons) != 0, false);
    m_last->Show((mode & ScrollEndButtons) != 0, false);
    m_back->Show((mode & ScrollStepButtons) != 0, false);
    m_forward->Show((mode & ScrollStepButtons) != 0, false);
    PlaceButtons();
    if (redraw)
        m_window->Invalidate();
}

void CScrollBar::OnScrolled()
{
    // The position is recorded before the signal fires, so a handler that calls SetPos works from
    // the new value.
    m_lastNotified = m_pos;
    scrolled(this);
}

void CScrollBar::OnScrollEnded()
{
    scrollEnded(this);
}

bool CScrollBar::LoadLayout(bool keepVisibility)
{
    bool refreshWas;
    if (!BeginLinkLayout(m_link, keepVisibility, refreshWas))
        return false;
    // Only the first load reads the range; later reloads keep what the owner set.
    const bool firstLoad = !m_loadedOnce;
    m_loadedOnce = true;
    SetSkin(CUIMgr::NextString(), false);
    SetOrientation(static_cast<uint32_t>(CUIMgr::NextOrientation()));
    SetButtonMode(static_cast<uint32_t>(CUIMgr::NextNumber()), false);
    SetTicks(CUIMgr::NextBool(), false);
    if (firstLoad) {
        // The maximum is widened to 32767 before the minimum is read, so SetMin works against a
        // wide range; the real maximum is read right after. On a reload these four values are not
        // read from the layout at all.
        SetMax(32767, false);
        SetMin(CUIMgr::NextNumber(), false);
        SetMax(CUIMgr::NextNumber(), false);
        m_step = CUIMgr::NextNumber();
        SetPage(CUIMgr::NextNumber(), false);
        if (m_window->IsVisible())
            m_window->Invalidate();
    }
    EndLinkLayout(m_link, refreshWas);
    return true;
}

// ---- Layout ----

void CScrollBar::FitThickness()
{
    if (m_orientation == ScrollUnset)
        return;
    PackedRect requested = m_window->RequestedRect();
    if (requested.IsDefined()) {
        if (Vertical()) {
            // Edges are inclusive, so the thickness is made equal to the thumb's. For example,
            // left 10 with a 16-wide thumb gives right 25.
            requested.SetRight(C16(requested.Left() + m_thumb->Width() - 1));
        } else {
            requested.SetBottom(C16(requested.Top() + m_thumb->Height() - 1));
        }
        m_window->SetRect(requested, false);
    }
    ComputeTrack();
}

void CScrollBar::ComputeTrack()
{
    if (m_orientation == ScrollUnset)
        return;
    if (!m_window->WindowRect().IsDefined()) {
        m_track = UndefinedRect;
        return;
    }
    PackedRect track = m_window->WindowRect();
    // The track is in the window's own coordinates, so the thumb and the buttons can be placed
    // against it.
    track.MoveToOrigin();
    int32_t nearEdge = Near(track);
    int32_t farEdge = Far(track);
    // Each visible pair shortens the track from both ends. For example, with vertical edges 0 and
    // 199 and all four buttons 16 long, the track runs from 32 to 167.
    if (m_buttonMode & ScrollEndButtons) {
        nearEdge += Length(m_first->WindowRect());
        farEdge -= Length(m_last->WindowRect());
    }
    if (m_buttonMode & ScrollStepButtons) {
        nearEdge += Length(m_back->WindowRect());
        farEdge -= Length(m_forward->WindowRect());
    }
    m_track = WithSpan(track, nearEdge, farEdge);
}

void CScrollBar::SizeThumb()
{
    if (m_orientation == ScrollUnset || !m_track.IsDefined() || !m_thumb->WindowRect().IsDefined())
        return;
    const PackedRect thumb = m_thumb->WindowRect();
    // Shorter than its skin's two ends and middle, a thumb is drawn as a
    // sliver of them that beside an end button reads as no thumb at all.
    int32_t shortest = 0;
    if (const CFrameSkin* look = m_thumb->Look()) {
        const ImageData& middle = Vertical() ? look->leftEdge : look->topEdge;
        const int32_t middleLength = !middle.HasHeader() ? 0 : Vertical() ? middle.Height() : middle.Width();
        shortest = middleLength + (Vertical() ? look->TopHeight() + look->BottomHeight()
                                              : look->LeftWidth() + look->RightWidth());
    }
    // The length from the range and page is raised to the skin's shortest, and the track's length
    // caps both. For example, with a computed 5, a shortest of 24 and a track of 130, the thumb is
    // 24 long.
    const int32_t length =
        std::min(std::max(ScrollThumbLength(Length(m_track), m_page, m_min, m_max), shortest),
                 std::max(Length(m_track), 0));
    // The near edge stays where it was; PlaceThumb moves it afterwards.
    m_thumb->SetRect(WithSpan(thumb, Near(thumb), Near(thumb) + length - 1), false);
}

void CScrollBar::PlaceThumb()
{
    if (m_orientation == ScrollUnset || !m_track.IsDefined() || !m_thumb->WindowRect().IsDefined())
        return;
    const PackedRect thumb = m_thumb->WindowRect();
    // The offset maps m_pos into the track's free length, which is the track minus the thumb.
    const int32_t offset = ScrollThumbOffset(m_pos, m_min, m_max, Length(m_track), Length(thumb));
    const int32_t nearEdge = Near(m_track) + offset;
    m_thumb->SetRect(WithSpan(thumb, nearEdge, nearEdge + Length(thumb) - 1), false);
}

void CScrollBar::PlaceButtons()
{
    if (m_orientation == ScrollUnset)
        return;
    const int32_t thickness = Vertical() ? m_window->Width() : m_window->Height();
    int32_t nearCursor = 0;
    // farCursor starts at 0 and goes negative for the far buttons, which are anchored bottom-right
    // in the constructor.
    int32_t farCursor = 0;
    auto place = [&](CButton* button, int32_t at) {
        PackedRect rect = Vertical() ? PackedRect(0, C16(at), C16(thickness - 1), C16(at))
                                     : PackedRect(C16(at), 0, C16(at), C16(thickness - 1));
        button->SetRect(rect, false);
    };
    if (m_buttonMode & ScrollEndButtons) {
        place(m_first, nearCursor);
        place(m_last, farCursor);
        nearCursor += Length(m_first->WindowRect());
        farCursor -= Length(m_last->WindowRect());
    }
    if (m_buttonMode & ScrollStepButtons) {
        // The step buttons go inside the end buttons, next to the track.
        place(m_back, nearCursor);
        place(m_forward, farCursor);
    }
    ComputeTrack();
}

void CScrollBar::OnSize()
{
    // The bar's own parts are fitted to the new size before the base class handles it.
    FitThickness();
    SizeThumb();
    PlaceThumb();
    CCompositeWnd::OnSize();
}

// ---- Pen ----

void CScrollBar::DragThumb(int32_t dx, int32_t dy)
{
    if (m_orientation == ScrollUnset || !m_track.IsDefined())
        return;
    const PackedRect thumb = m_thumb->WindowRect();
    if (!thumb.IsDefined())
        return;
    // The pen's move along the axis is limited using the thumb's and the track's edges, so the
    // same limited offset moves the thumb and sets the position.
    const int32_t d =
        LimitScrollDrag(Vertical() ? dy : dx, Near(thumb), Far(thumb), Near(m_track), Far(m_track));
    const int32_t nearEdge = Near(thumb) + d;
    const PackedRect moved = WithSpan(thumb, nearEdge, Far(thumb) + d);
    const int32_t position =
        ScrollDragPosition(nearEdge - Near(m_track), m_min, m_max, Length(m_track), Length(thumb));
    // The thumb follows the pen pixel by pixel, while m_pos is the clamped value derived from it;
    // with ticks on, pen up snaps the thumb to m_pos.
    m_pos = ClampScrollPosition(position, m_min, m_max);
    MoveThumbTo(moved);
    if (m_pos != m_lastNotified)
        OnScrolled();
}

void CScrollBar::OnThumbPenDown(CWindow*, intptr_t point)
{
    // The point is kept in the thumb's coordinates; OnTrackPenDown builds its forwarded point in
    // the same way.
    m_dragAnchor = PointArg(point);
}

void CScrollBar::OnThumbPenMove(CWindow*, intptr_t point)
{
    // Moves count only while the thumb is held down.
    if (!m_thumb->HasFlag(WndPenPressed))
        return;
    const PackedPoint& p = PointArg(point);
    DragThumb(p.X() - m_dragAnchor.X(), p.Y() - m_dragAnchor.Y());
}

void CScrollBar::OnThumbPenUp(CWindow*, intptr_t)
{
    // After a drag the thumb is snapped to the place that m_pos gives, so it lines up with a tick.
    if (flags & ScrollTicks) {
        const PackedRect old = m_thumb->WindowRect();
        PlaceThumb();
        const PackedRect now = m_thumb->WindowRect();
        if (!(old == now)) {
            m_window->Invalidate(old, true);
            m_window->Invalidate(now, true);
        }
    }
    OnScrollEnded();
}

void CScrollBar::OnTrackPenDown(CWindow*, intptr_t point)
{
    if (m_orientation == ScrollUnset)
        return;
    const PackedPoint& p = PointArg(point);
    const PackedRect thumb = m_thumb->WindowRect();
    if (!thumb.IsDefined())
        return;
    // The thumb's centre is dragged to the pen. For example, a thumb from 40 to 59 has centre 49,
    // and a pen at 120 asks for a move of 71 before the track limits it.
    const int32_t cx = FloorHalf(thumb.Left() + thumb.Right());
    const int32_t cy = FloorHalf(thumb.Top() + thumb.Bottom());
    DragThumb(p.X() - cx, p.Y() - cy);
    // The thumb takes the pen where it now lies, so the drag goes on.
    const PackedRect moved = m_thumb->WindowRect();
    WindowEvent event;
    event.target = m_thumb;
    event.type = EventPenDown;
    // The point is given relative to the thumb's new top-left, which becomes the drag anchor for
    // the moves that follow.
    event.SetPoint(PackedPoint(C16(p.X() - moved.Left()), C16(p.Y() - moved.Top())));
    CWindowMgr::Dispatch(event);
}

// ---- Repeat ----

void CScrollBar::HoldStateChanged(CButton* button, int32_t sign)
{
    // Pressing restarts the repeat with the step signed for the direction. For example, step 3 on
    // the back button gives a delta of -3. Releasing only suspends the timer.
    if (button->IsDrawnDown()) {
        m_counter = 0;
        m_delta = sign * m_step;
        m_timer->SetRate(RepeatStartRate);
        m_timer->suspended = 0;
    } else {
        m_timer->suspended = 1;
    }
}

void CScrollBar::OnBackState(CWindow*, intptr_t)
{
    HoldStateChanged(m_back, -1);
}
void CScrollBar::OnForwardState(CWindow*, intptr_t)
{
    HoldStateChanged(m_forward, 1);
}

void CScrollBar::OnRepeatTimer()
{
    m_timer->SetRate(NextRepeatRate(m_counter));
    // The product is taken in 64 bits and added with saturation, so large steps or multipliers
    // cannot wrap the position.
    const int64_t delta =
        static_cast<int64_t>(m_delta) * RepeatMultiplier(m_counter, (flags & ScrollAccelerate) != 0);
    SetPos(SaturatingAdd(m_pos, delta), true, true);
    // Each repeat tick is reported as a finished scroll, as well as through SetPos.
    OnScrollEnded();
    // The counter drives both the next rate and the multiplier, so holding longer can move faster.
    ++m_counter;
}

void CScrollBar::OnFirstClick(CWindow*, intptr_t)
{
    SetPos(m_min, true, true);
    OnScrollEnded();
}

void CScrollBar::OnLastClick(CWindow*, intptr_t)
{
    SetPos(m_max, true, true);
    OnScrollEnded();
}

// ---- Paint ----

void CScrollBar::TickPlaces(std::vector<int32_t>& places) const
{
    places.clear();
    // No ticks are returned when the bar has no orientation, ticks are off, there is no tick
    // image, the range is empty or there is no track.
    if (m_orientation == ScrollUnset || !(flags & ScrollTicks) || !m_tickImage.HasHeader() ||
        m_max == m_min || !m_track.IsDefined())
        return;
    const int32_t size = Vertical() ? m_tickImage.Height() : m_tickImage.Width();
    const int32_t thumbLength = Vertical() ? m_thumb->Height() : m_thumb->Width();
    // The places are the near-edge coordinates of each tick along the axis; they are computed from
    // the track's span, the thumb's length and the range.
    ScrollTickPlaces(Near(m_track), Length(m_track), thumbLength, m_min, m_max, size, places);
}

void CScrollBar::Paint(const PackedRect& rect)
{
    if (!m_canvas.IsBound() || !m_canvas.PushClip(rect))
        return;
    // The track image is tiled only inside the track, so the button areas are left to the buttons.
    if (m_track.IsDefined() && m_trackImage.HasHeader())
        TileImage(m_canvas, m_track, m_trackImage);
    std::vector<int32_t> places;
    TickPlaces(places);
    for (int32_t c : places) {
        if (Vertical()) {
            // Ticks sit at 0 across the bar and at their computed place along it.
            DrawImage(m_canvas, 0, c, m_tickImage, UndefinedRect);
        } else {
            DrawImage(m_canvas, c, 0, m_tickImage, UndefinedRect);
        }
    }
    m_canvas.PopClip();
}
