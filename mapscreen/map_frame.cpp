/*
 * Shows the province map in a scrollable frame with a skinned border, tiled background strips, two
 * scroll bars and a corner button. Relayout works out the map area from the map's size and the
 * client rect, places the bars and strips, and clamps the origin through SetOrigin. Paint draws
 * the border and strips only when the clip reaches outside the map area. After a scroll it copies
 * the picture already on screen and draws only the uncovered bands and what the view reported
 * changed. Pen, key and scroll-bar input move the origin or fire the province events;
 * m_scrollGuard and m_originGuard keep bar moves and origin changes from calling each other back.
 * The invalidate handler, the army-move signal and the key signal are connected only when the map
 * palette loads.
 */
#include "mapscreen/map_frame.h"

#include <algorithm>
#include <cstdlib>

#include "core/device_mgr.h"
#include "core/display_surface.h"
#include "core/error_code_stack.h"
#include "core/path_mgr.h"
#include "core/raster.h"
#include "core/refused_packs.h"
#include "core/ui_mgr.h"
#include "core/ui_tree.h"
#include "game/game_signals.h"
#include "game/game_world.h"
#include "game/province_record.h"
#include "game/running_game.h"
#include "ui/link_layout.h"
#include "ui/window_mgr.h"

namespace {

// A drag starts once the pen has moved this far on either axis.
constexpr int32_t kDragThreshold = 26;
// Pixels the origin moves for each arrow key.
constexpr int32_t kKeyStep = 30;
// Below this display size the map stays at half scale.
constexpr int32_t kFullScaleMinDisplay = 281;
// Thickness of the bars and the corner button when the node gives no size, or a size of zero.
constexpr int16_t kDefaultBarThickness = 12;

// The frame that hears the keys: one map frame exists at a time.
CMapFrame* g_keyFrame = nullptr;

// Key signal handler: forwards the key to the frame registered in the constructor; once that
// frame's destructor clears g_keyFrame, keys are dropped.
void KeyThunk(intptr_t key, SignalDelegate*)
{
    if (g_keyFrame != nullptr)
        g_keyFrame->OnKey(static_cast<uint32_t>(key));
}

// Narrows to the 16-bit coordinates that the packed point and rect constructors take.
int16_t C16(int32_t v)
{
    return static_cast<int16_t>(v);
}

// Builds an inclusive rect from a size: left 10 and width 5 give right 14. A zero or negative size
// gives the undefined rect, which callers test with IsDefined before drawing or invalidating.
PackedRect RectOf(int32_t left, int32_t top, int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0)
        return UndefinedRect;
    return PackedRect(C16(left), C16(top), C16(left + width - 1), C16(top + height - 1));
}

// A horizontal bar's thickness is its height and a vertical bar's is its width. The constructor
// asks for both from the horizontal bar's node, since both bars are made from the same path.
int16_t Thickness(const CWindow* bar, bool horizontal)
{
    const PackedRect& r = bar->RequestedRect();
    if (!r.IsDefined())
        return kDefaultBarThickness;
    const int16_t t = horizontal ? r.Height() : r.Width();
    return t > 0 ? t : kDefaultBarThickness;
}

}  // namespace

CMapFrame::CMapFrame(CWindow* parent, const CStr& name)
    : CCompositeWnd(parent, name, true), m_picture(m_window), m_view(CStr())
{
    CWindow* w = m_window;
    w->SetFlag(WndSeeThrough, false);
    w->SetEventFlag(WndEventDoubleClick, true);
    w->BindHandler(HandlerPenDown, this, &CMapFrame::PenDownSlot);
    w->BindHandler(HandlerPenUp, this, &CMapFrame::PenUpSlot);
    w->BindHandler(HandlerPenMove, this, &CMapFrame::PenMoveSlot);
    w->BindHandler(HandlerClick, this, &CMapFrame::ClickSlot);
    w->BindHandler(HandlerDoubleClick, this, &CMapFrame::DoubleClickSlot);

    // Children name their nodes below the frame's own node.
    CStr base = name;
    // When the link selects the frame's node, the children's paths hang below that node's full
    // tree path; otherwise they hang below the name as given.
    if (m_link.Select())
        base = CUIMgr::Tree().SelectedPath();
    const CStr barPath = CStr::ConcatChars(base, "/ScrollBar");
    m_corner = new CTextButton(w, CStr::ConcatChars(base, "/ScrollBar/Btn_DR"), true);
    m_corner->SetAnchorMode(AnchorNone);
    m_corner->BindHandler(HandlerClick, this, &CMapFrame::OnCornerButton);
    // The corner button's size is read once here; Relayout uses it to shorten the bars and to
    // place the button.
    m_cornerSize = m_corner->RequestedRect().IsDefined()
                       ? PackedPoint(m_corner->RequestedRect().Width(), m_corner->RequestedRect().Height())
                       : PackedPoint(kDefaultBarThickness, kDefaultBarThickness);
    m_hbar = new CScrollBar(w, barPath, true);
    // The node's size gives the bars' thickness; a bar fitted to a missing
    // skin would be one pixel thin.
    m_barThickness = PackedPoint(Thickness(m_hbar->Window(), false), Thickness(m_hbar->Window(), true));
    m_hbar->SetOrientation(ScrollHorizontal);
    m_hbar->Window()->SetAnchorMode(AnchorNone);
    m_hbar->SetButtonMode(ScrollEndButtons, false);
    m_hbar->scrolled.Bind(this, &CMapFrame::OnHorzScroll);
    // The vertical bar is made from the same node as the horizontal one; only its orientation
    // differs.
    m_vbar = new CScrollBar(w, barPath, true);
    m_vbar->SetOrientation(ScrollVertical);
    m_vbar->Window()->SetAnchorMode(AnchorNone);
    m_vbar->SetButtonMode(ScrollEndButtons, false);
    m_vbar->scrolled.Bind(this, &CMapFrame::OnVertScroll);
    m_corner->Show(false, false);
    // The layout is loaded after the bars and the corner exist. They are then hidden until
    // Relayout decides which ones the map needs.
    LoadLayout(true);
    m_hbar->Window()->Show(false, false);
    m_vbar->Window()->Show(false, false);

    {
        // The current resource folder is switched only for the palette load inside this scope.
        ResourceFolderScope folder;
        CResourceMgr::SetCurrentFolder(CPathMgr::Path(CPathMgr::kPalettes).Chars());
        CResourceMgr::LoadPalette("Map", m_palette);
    }
    // A palette shorter than kPaletteSize counts as missing and is cleared. SetMapPaletteActive
    // and the destructor then treat the frame as having none, and neither the invalidate handler
    // nor the two signals are connected. The error code on top of the stack is replaced by its low
    // eight bits.
    if (m_palette.data == nullptr || m_palette.size < kPaletteSize) {
        m_palette = RawResource{};
        ShowResourceFault(CStr("Cannot load map palette"));
        PushErrorCode(PopErrorCode() & 255);
    } else {
        m_view.SetInvalidateHandler([this](const PackedRect& rect) { OnViewInvalidate(rect); });
        SigArmyMove.Connect(this, &CMapFrame::OnArmyMove);
        // Only the most recently constructed frame that loaded a palette hears the keys.
        g_keyFrame = this;
        KeySignal.Connect(&KeyThunk, m_keyConnection);
    }
    // The map area starts as the whole window rect; Relayout replaces it once the window and
    // client rects are defined.
    m_mapArea = w->WindowRect();
    Relayout();
}

CMapFrame::~CMapFrame()
{
    // Pops the display palette first if the map's was pushed. The army-move signal is disconnected
    // only when the palette's presence shows it was connected.
    SetMapPaletteActive(false);
    m_view.SetInvalidateHandler(nullptr);
    if (m_palette.data != nullptr)
        SigArmyMove.Disconnect();
    m_keyConnection.Disconnect();
    if (g_keyFrame == this)
        g_keyFrame = nullptr;
}

void* CMapFrame::QueryInterface(int32_t id)
{
    if (id == IidMapFrame)
        return this;
    return CCompositeWnd::QueryInterface(id);
}

bool CMapFrame::LoadLayout(bool keepVisibility)
{
    bool refreshWas;
    // Returns false when BeginLinkLayout declines. The skin name is read from the node between the
    // begin and end calls.
    if (!BeginLinkLayout(m_link, keepVisibility, refreshWas))
        return false;
    // The node may name a skin folder for the border and the background;
    // without one the map's own is taken, so that the border strips are
    // never left unpainted.
    const CStr skin = CUIMgr::NextString();
    LoadSkin(skin.IsEmpty() ? CStr("mapframe") : skin, false);
    EndLinkLayout(m_link, refreshWas);
    return true;
}

// Returns true whatever loads. The border's middle piece is given no image name, since the map is
// drawn there.
bool CMapFrame::LoadSkin(const CStr& name, bool redraw)
{
    {
        ResourceFolderScope folder;
        CResourceMgr::SetCurrentFolder(CStr::Concat(CPathMgr::Path(CPathMgr::kSkin), name).Chars());
        m_background.Clear();
        LoadImage("frame_bg", m_background);
        m_border = CFrameSkin();
        m_border.Load("frame_ul", "frame_u", "frame_ur", "frame_l", "", "frame_r", "frame_dl", "frame_d",
                      "frame_dr");
    }
    if (m_window != nullptr && redraw)
        m_window->Invalidate();
    return true;
}

void CMapFrame::SetMapPaletteActive(bool on)
{
    // Does nothing when the palette is already in the requested state or is missing, so pushes and
    // pops of the display palette stay paired.
    if ((m_paletteActive != 0) == on || m_palette.data == nullptr)
        return;
    m_paletteActive = on ? 1 : 0;
    if (on) {
        SetPaletteLock(true);
        PushPalette();
        SetDisplayPalette(m_palette.data);
    } else {
        SetPaletteLock(false);
        PopPalette();
    }
}

// ---- Geometry ----

PackedPoint CMapFrame::ToView(const PackedPoint& point) const
{
    // Turns a window point into a map-picture point by subtracting the map area's corner and the
    // origin, which is zero or negative. Example: area left 10, origin x -100 and point x 50 give
    // view x 140.
    return PackedPoint(C16(point.X() - m_origin.X() - m_mapArea.Left()),
                       C16(point.Y() - m_origin.Y() - m_mapArea.Top()));
}

int32_t CMapFrame::ProvinceAtPoint(const PackedPoint& point) const
{
    // Returns -1 for a point outside the map area, or before the blocks are loaded.
    if (!m_view.BlocksLoaded() || !m_mapArea.IsDefined() || !m_mapArea.Contains(point))
        return -1;
    return m_view.ProvinceAt(ToView(point));
}

// Clamps the origin so that both coordinates are at most 0 and the map's far edge does not come
// inside the area. Example: map 600 wide, area 200, request -500 gives -400. A map narrower than
// the area always sits at 0.
void CMapFrame::SetOrigin(const PackedPoint& requested, bool redraw)
{
    const PackedPoint size = m_view.MapSize();
    const int32_t areaW = m_mapArea.IsDefined() ? m_mapArea.Width() : 0;
    const int32_t areaH = m_mapArea.IsDefined() ? m_mapArea.Height() : 0;
    int32_t x = std::min<int32_t>(requested.X(), 0), y = std::min<int32_t>(requested.Y(), 0);
    if (x + size.X() < areaW)
        x = std::min(areaW - size.X(), 0);
    if (y + size.Y() < areaH)
        y = std::min(areaH - size.Y(), 0);
    const int32_t dx = x - m_origin.X(), dy = y - m_origin.Y();
    m_origin = PackedPoint(C16(x), C16(y));
    // Nothing is invalidated and the bars are left alone when the clamped origin equals the
    // current one.
    if (dx == 0 && dy == 0)
        return;
    // The picture on the screen stays at the origin it was drawn at until a
    // paint moves it, however many changes come first.
    if (redraw && m_mapArea.IsDefined())
        m_window->Invalidate(m_mapArea, true);
    // When the change came from a bar (m_originGuard set), the bars are left as they are.
    // Otherwise they follow at the negated origin, and m_scrollGuard keeps their scrolled signals
    // from calling SetOrigin back.
    if (!m_originGuard) {
        m_scrollGuard = 1;
        m_hbar->SetPos(-x, redraw, false);
        m_vbar->SetPos(-y, redraw, false);
        m_scrollGuard = 0;
    }
}

void CMapFrame::CenterOnProvince(const ProvinceRecord* province, bool redraw)
{
    if (province == nullptr || !m_mapArea.IsDefined())
        return;
    // Puts the province's third and fourth points, scaled to the view's current scale, at the
    // area's centre, clamped to the map's edges. Example: area 200 wide, map 1000, point x 500
    // gives x -400; a point at x 50 gives 0.
    const PackedPoint p = m_view.ScaledPoint(province->points[2], province->points[3]);
    const PackedPoint size = m_view.MapSize();
    const int32_t w = m_mapArea.Width(), h = m_mapArea.Height();
    int32_t x = w / 2 - p.X();
    if (x > 0)
        x = 0;
    if (x <= w - size.X())
        x = w - size.X();
    int32_t y = h / 2 - p.Y();
    if (y > 0)
        y = 0;
    if (y <= h - size.Y())
        y = h - size.Y();
    SetOrigin(PackedPoint(C16(x), C16(y)), redraw);
}

void CMapFrame::SetHalfScale(bool half, bool redraw)
{
    // Half scale is taken only when the full map does not fit the area, and full scale only on a
    // display at least kFullScaleMinDisplay in both dimensions. Otherwise the request leaves the
    // scale as it was.
    const bool wasHalf = m_view.IsHalfScale();
    if (wasHalf != half) {
        const PackedPoint full = m_view.FullMapSize();
        if (half) {
            if (m_mapArea.IsDefined() && (m_mapArea.Width() < full.X() || m_mapArea.Height() < full.Y()))
                m_view.SetHalfScale(true);
        } else {
            CDisplaySurface* display = GetDisplaySurface();
            if (display != nullptr && display->Width() >= kFullScaleMinDisplay &&
                display->Height() >= kFullScaleMinDisplay)
                m_view.SetHalfScale(false);
        }
    }
    // The picture on the screen is of the other scale.
    if (m_view.IsHalfScale() != wasHalf)
        m_shownOrigin = UndefinedPoint;
    // The map size changes with the scale, so the area and bars are worked out again and the
    // origin is clamped to the new size.
    Relayout();
    SetOrigin(m_origin, redraw);
    if (redraw)
        m_window->Invalidate();
}

void CMapFrame::Relayout()
{
    CWindow* w = m_window;
    // Does nothing until the bars exist and both the window and client rects are defined.
    if (w == nullptr || m_hbar == nullptr || m_vbar == nullptr || !w->WindowRect().IsDefined() ||
        !w->ClientRect().IsDefined())
        return;
    const PackedRect client = w->ClientRect();
    const PackedPoint size = m_view.MapSize();
    const int32_t mw = size.X(), mh = size.Y();
    const int32_t cw = client.Width(), ch = client.Height();
    const int32_t barH = m_barThickness.Y(), barW = m_barThickness.X();
    m_scrollGuard = 1;

    // Bars are decided in two passes because each takes room from the other. Example: map 300×300,
    // client 300×295, bar 12. No horizontal bar at first; a vertical bar is needed since 295 <
    // 300, which cuts the width to 288. That calls for a horizontal bar after all, and the height
    // becomes 283.
    int32_t areaW = std::min(mw, cw), areaH = std::min(mh, ch);
    bool horz = areaW < mw;
    if (horz)
        areaH = std::min(mh, ch - barH);
    const bool vert = areaH < mh;
    if (vert)
        areaW = std::min(mw, cw - barW);
    if (!horz && areaW < mw) {
        horz = true;
        areaH = std::min(mh, ch - barH);
    }
    // Each bar runs from 0 to the hidden part of the map, with the visible part as its page.
    if (horz) {
        m_hbar->SetMin(0, false);
        m_hbar->SetMax(mw - areaW, false);
        m_hbar->SetPage(areaW, false);
    }
    if (vert) {
        m_vbar->SetMin(0, false);
        m_vbar->SetMax(mh - areaH, false);
        m_vbar->SetPage(areaH, false);
    }
    // A map smaller than the client is centred in the room the bars leave. Example: client 400
    // wide, map 300, no vertical bar: 100 spare, so 50 on each side. No spare puts it at the
    // client's corner.
    int32_t spareW = cw - mw - (vert ? barW : 0);
    int32_t spareH = ch - mh - (horz ? barH : 0);
    spareW = spareW < 1 ? 0 : spareW / 2;
    spareH = spareH < 1 ? 0 : spareH / 2;
    // The old corner decides below whether the whole window or only its gain is repainted.
    const PackedPoint oldCorner = m_mapArea.IsDefined() ? m_mapArea.TopLeft() : UndefinedPoint;
    m_mapArea = RectOf(client.Left() + spareW, client.Top() + spareH, areaW, areaH);

    // Border strips: the client rect less the bordered map area.
    for (PackedRect& strip : m_strips)
        strip = UndefinedRect;
    // Four background strips cover what lies outside the map and its border: full-width strips at
    // the top and bottom, and left and right strips at the border's height.
    if (m_mapArea.IsDefined()) {
        PackedRect border = m_mapArea;
        border.Inflate(PackedRect(m_border.LeftWidth(), m_border.TopHeight(), m_border.RightWidth(),
                                  m_border.BottomHeight()));
        border.Intersect(client);
        if (border.IsDefined()) {
            m_strips[0] = RectOf(client.Left(), client.Top(), cw, border.Top() - client.Top());
            m_strips[1] = RectOf(client.Left(), border.Bottom() + 1, cw, client.Bottom() - border.Bottom());
            m_strips[2] = RectOf(client.Left(), border.Top(), border.Left() - client.Left(), border.Height());
            m_strips[3] =
                RectOf(border.Right() + 1, border.Top(), client.Right() - border.Right(), border.Height());
        }
    }
    // Clamped again without drawing, since the area or the map size may have changed.
    SetOrigin(m_origin, false);

    const PackedRect frame = w->WindowRect();
    // When the map area's corner moved, the whole window is repainted. Otherwise only the right
    // and bottom bands the window gained since the last relayout are. Example: width 300 before
    // and 340 now invalidates x 300 to 339.
    if (relayoutRepaint) {
        const bool moved =
            oldCorner.IsDefined() && m_mapArea.IsDefined() && !(oldCorner == m_mapArea.TopLeft());
        if (moved) {
            w->Invalidate();
        } else if (m_prevFrame.IsDefined()) {
            // What the frame gained, in its own coordinates.
            PackedRect now = frame;
            now.MoveToOrigin();
            const int32_t oldW = m_prevFrame.Width(), oldH = m_prevFrame.Height();
            if (now.Width() > oldW)
                w->Invalidate(RectOf(oldW, 0, now.Width() - oldW, now.Height()), true);
            if (now.Height() > oldH)
                w->Invalidate(RectOf(0, oldH, now.Width(), now.Height() - oldH), true);
        }
    }
    m_prevFrame = frame;

    // A bar or the corner that moves or hides leaves its old place to the
    // frame, which the window manager has paint it again.
    const int32_t hLength = cw - (vert ? m_cornerSize.X() : 0);
    const int32_t vLength = ch - (horz ? m_cornerSize.Y() : 0);
    if (horz)
        m_hbar->Window()->SetRect(RectOf(0, ch - barH, hLength, barH), false);
    if (vert)
        m_vbar->Window()->SetRect(RectOf(cw - barW, 0, barW, vLength), false);
    if (horz && vert)
        m_corner->SetRect(
            RectOf(cw - m_cornerSize.X(), ch - m_cornerSize.Y(), m_cornerSize.X(), m_cornerSize.Y()), false);
    m_hbar->Window()->Show(horz, false);
    m_vbar->Window()->Show(vert, false);
    m_corner->Show(horz && vert, false);
    m_scrollGuard = 0;
}

bool CMapFrame::LoadMapBlocks(const CStr& missionFolder)
{
    // New blocks may have another size, so the shown picture is forgotten, the layout is redone
    // and the whole window is invalidated; the result is the blocks' load result alone.
    const bool ok = m_view.LoadBlocks(missionFolder);
    m_shownOrigin = UndefinedPoint;
    Relayout();
    if (m_window != nullptr)
        m_window->Invalidate();
    return ok;
}

// ---- Painting ----

void CMapFrame::DrawView(const PackedRect& clip)
{
    // The canvas origin is set to the map area's corner plus the scroll origin, so the view draws
    // in its own map coordinates. Each push is popped only when it succeeded.
    if (!clip.IsDefined() || !m_canvas.PushClip(clip))
        return;
    if (m_canvas.PushOrigin(
            PackedPoint(C16(m_mapArea.Left() + m_origin.X()), C16(m_mapArea.Top() + m_origin.Y())))) {
        m_view.Draw(m_canvas);
        m_canvas.PopOrigin();
    }
    m_canvas.PopClip();
}

void CMapFrame::Paint(const PackedRect& rect)
{
    // Returns at once when the canvas is not bound or the paint rect clips to nothing.
    if (!m_canvas.IsBound() || !m_canvas.PushClip(rect))
        return;
    const PackedRect client = m_window->ClientRect();
    // Most paints during the computer turns are a flag or an army inside the
    // map; the border and the strips around it are left as they are then.
    const PackedRect clip = m_canvas.CurrentClip();
    // The border and strips are skipped when the clip lies wholly within the map area. They are
    // also skipped when the map area starts at the client's corner, where this code draws no
    // border.
    const bool insideMap = m_mapArea.IsDefined() && m_mapArea.Contains(clip.TopLeft()) &&
                           m_mapArea.Contains(PackedPoint(clip.Right(), clip.Bottom()));
    if (!insideMap && m_mapArea.IsDefined() && client.IsDefined() &&
        !(m_mapArea.TopLeft() == client.TopLeft())) {
        PackedRect border = m_mapArea;
        border.Inflate(PackedRect(m_border.LeftWidth(), m_border.TopHeight(), m_border.RightWidth(),
                                  m_border.BottomHeight()));
        if (m_border.IsLoaded()) {
            // The skin draws at the top-left of a context of its own size; a
            // context made that way starts unclipped, so it takes the paint's
            // clip, moved into its own coordinates.
            CDrawContext around;
            around.AttachTo(m_canvas, border);
            PackedRect aroundClip = clip;
            aroundClip.Offset(C16(-border.Left()), C16(-border.Top()));
            if (around.PushClip(aroundClip)) {
                PackedRect inner = border;
                inner.MoveToOrigin();
                m_border.Draw(around, inner);
            }
        }
        // Strips are tiled only when the background image has a header.
        for (const PackedRect& strip : m_strips)
            if (strip.IsDefined() && m_background.HasHeader())
                TileImage(m_canvas, strip, m_background);
    }
    if (m_mapArea.IsDefined() && m_canvas.PushClip(m_mapArea)) {
        PackedRect update = rect;
        update.Intersect(m_mapArea);
        // Only a paint covering the whole map area may move the picture; a partial paint goes to
        // the branch below.
        const bool whole = rect.Contains(m_mapArea.TopLeft()) &&
                           rect.Contains(PackedPoint(m_mapArea.Right(), m_mapArea.Bottom()));
        const bool scrolled = m_shownOrigin.IsDefined() && !(m_shownOrigin == m_origin);
        const int32_t dx = scrolled ? m_origin.X() - m_shownOrigin.X() : 0;
        const int32_t dy = scrolled ? m_origin.Y() - m_shownOrigin.Y() : 0;
        const int32_t w = m_mapArea.Width(), h = m_mapArea.Height();
        if (whole) {
            // The picture kept from the last whole paint must still be at the same screen place,
            // and the scroll must be smaller than the area. The old picture is then copied by the
            // scroll amount and only the uncovered bands are drawn. Example: area 200×150, dx -30:
            // the picture moves 30 left and a band 30 wide at the right edge is drawn.
            if (scrolled && PictureShown() && std::abs(dx) < w && std::abs(dy) < h) {
                PackedRect target = m_mapArea;
                target.Offset(C16(dx), C16(dy));
                m_canvas.CopyFrom(target, m_canvas, m_mapArea);
                const int32_t ax = std::abs(dx), ay = std::abs(dy);
                // When both axes moved, the side band skips the rows the top or bottom band draws,
                // so no pixel is drawn twice.
                const int32_t stripTop = dy > 0 ? m_mapArea.Top() + ay : m_mapArea.Top();
                if (ax > 0)
                    DrawView(
                        RectOf(dx > 0 ? m_mapArea.Left() : m_mapArea.Right() - ax + 1, stripTop, ax, h - ay));
                if (ay > 0)
                    DrawView(RectOf(m_mapArea.Left(), dy > 0 ? m_mapArea.Top() : m_mapArea.Bottom() - ay + 1,
                                    w, ay));
                // The view's changes since the last whole paint are in map coordinates. They are
                // redrawn at the new origin because the copied picture holds them as they were.
                if (m_viewChanged.IsDefined()) {
                    PackedRect changed = m_viewChanged;
                    changed.Offset(C16(m_origin.X() + m_mapArea.Left()), C16(m_origin.Y() + m_mapArea.Top()));
                    changed.Intersect(m_mapArea);
                    if (changed.IsDefined())
                        DrawView(changed);
                }
            } else {
                DrawView(update);
            }
            // The next scroll copy relies on these three: the origin now on screen, the picture's
            // place and an emptied change rect.
            m_shownOrigin = m_origin;
            m_picture.Keep(ScreenMapArea());
            m_viewChanged = UndefinedRect;
        } else {
            if (scrolled) {
                // Part of a scrolled picture cannot be moved on its own: the
                // whole area follows in the next paint, over a picture that
                // is now partly at one origin and partly at the other.
                m_window->Invalidate(m_mapArea, true);
                m_shownOrigin = UndefinedPoint;
            }
            DrawView(update);
        }
        m_canvas.PopClip();
    }
    m_canvas.PopClip();
}

// Offsets the map area by the node's screen rect. Undefined when either is undefined, which makes
// PictureShown false.
PackedRect CMapFrame::ScreenMapArea() const
{
    const WindowNode* node = m_window != nullptr ? m_window->GetNode() : nullptr;
    if (node == nullptr || !node->screenRect.IsDefined() || !m_mapArea.IsDefined())
        return UndefinedRect;
    PackedRect area = m_mapArea;
    area.OffsetBy(node->screenRect.TopLeft());
    return area;
}

bool CMapFrame::PictureShown() const
{
    // False until a whole paint sets m_shownOrigin, and after a hide, a scale change or new blocks
    // reset it.
    return m_shownOrigin.IsDefined() && m_picture.HeldAt(ScreenMapArea());
}

void CMapFrame::OnViewInvalidate(const PackedRect& rect)
{
    if (!rect.IsDefined() || !m_mapArea.IsDefined() || m_window == nullptr)
        return;
    // The change is gathered in map coordinates for the scroll copy. It is also turned into a
    // window rect at the current origin to invalidate; a change outside the visible area only
    // joins the gathered rect.
    m_viewChanged.Union(rect);
    PackedRect r = rect;
    r.Offset(C16(m_origin.X() + m_mapArea.Left()), C16(m_origin.Y() + m_mapArea.Top()));
    r.Intersect(m_mapArea);
    if (r.IsDefined())
        m_window->Invalidate(r, true);
}

void CMapFrame::OnSize()
{
    CCompositeWnd::OnSize();
    // The area and bars follow the new size.
    Relayout();
}

void CMapFrame::OnShow()
{
    CCompositeWnd::OnShow();
    // The frame takes key focus while shown and gives it back in OnHide.
    CWindowMgr::PushKeyFocus(m_window);
}

void CMapFrame::OnHide()
{
    // Other windows draw where the map was.
    m_shownOrigin = UndefinedPoint;
    CWindowMgr::PopKeyFocus(m_window);
    CCompositeWnd::OnHide();
}

// ---- Input ----

void CMapFrame::Fire(const ProvinceEvent& event, int32_t province) const
{
    // Fires only for a province that was found (index 0 or above) and a bound handler; the index
    // is narrowed to 16 bits.
    if (province >= 0 && event)
        event(static_cast<uint16_t>(province));
}

void CMapFrame::OnPenDown(const PackedPoint& point)
{
    // Each input handler drops its input while the view reports busy.
    if (m_view.IsBusy())
        return;
    // The pen-down point is the anchor the drag threshold is measured from.
    m_anchor = point;
    // Blinking is held from pen down to pen up.
    m_view.HoldBlink(true);
    Fire(onProvincePenDown, ProvinceAtPoint(point));
}

void CMapFrame::OnPenUp(const PackedPoint& point)
{
    if (m_view.IsBusy())
        return;
    m_view.HoldBlink(false);
    Fire(onProvincePenUp, ProvinceAtPoint(point));
}

void CMapFrame::OnPenMove(const PackedPoint& point)
{
    if (m_view.IsBusy() || !m_window->HasFlag(WndPenPressed))
        return;
    // With drag scrolling on, the map moves only once the pen has gone kDragThreshold pixels on an
    // axis from the anchor. From then on each move shifts the origin by the pen's step, and the
    // anchor follows the pen. Example: down at (100,100), then (110,120) does nothing, and
    // (100,130) starts the drag and moves the origin by (0,30).
    if (dragScrollEnabled) {
        if (!m_dragging) {
            if (!m_anchor.IsDefined() || (std::abs(point.X() - m_anchor.X()) < kDragThreshold &&
                                          std::abs(point.Y() - m_anchor.Y()) < kDragThreshold))
                return;
            m_dragging = 1;
        }
        const PackedPoint next(C16(m_origin.X() + point.X() - m_anchor.X()),
                               C16(m_origin.Y() + point.Y() - m_anchor.Y()));
        m_anchor = point;
        SetOrigin(next, true);
        return;
    }
    const int32_t province = ProvinceAtPoint(point);
    // Hover fires only when the pen reaches a different province. Leaving the map keeps
    // m_lastHovered, so coming back to the same province fires nothing.
    if (province >= 0 && province != m_lastHovered) {
        m_lastHovered = province;
        Fire(onProvinceHover, province);
    }
}

void CMapFrame::OnClick(const PackedPoint&)
{
    if (m_view.IsBusy())
        return;
    // The drag flag is cleared only here, so a drag lasts until the click that ends the press.
    m_dragging = 0;
}

void CMapFrame::OnDoubleClick(const PackedPoint& point)
{
    if (m_view.IsBusy())
        return;
    Fire(onProvinceDoubleClick, ProvinceAtPoint(point));
}

void CMapFrame::OnKey(uint32_t key)
{
    if (m_view.IsBusy())
        return;
    // The origin moves opposite to the view, so Up adds kKeyStep to y; SetOrigin clamps at the
    // map's edges.
    switch (key) {
    case MapKeyUp:
        SetOrigin(PackedPoint(m_origin.X(), C16(m_origin.Y() + kKeyStep)), true);
        break;
    case MapKeyDown:
        SetOrigin(PackedPoint(m_origin.X(), C16(m_origin.Y() - kKeyStep)), true);
        break;
    case MapKeyLeft:
        SetOrigin(PackedPoint(C16(m_origin.X() + kKeyStep), m_origin.Y()), true);
        break;
    case MapKeyRight:
        SetOrigin(PackedPoint(C16(m_origin.X() - kKeyStep), m_origin.Y()), true);
        break;
    case MapKeyAction:
        CenterOnProvince(CurrentProvince(), true);
        break;
    default:
        break;
    }
}

void CMapFrame::OnHorzScroll(CScrollBar* bar)
{
    // Ignores bar moves that SetOrigin or Relayout made themselves.
    if (m_scrollGuard)
        return;
    // m_originGuard stops SetOrigin from setting the bars that already hold this position.
    m_originGuard = 1;
    SetOrigin(PackedPoint(C16(-bar->Pos()), m_origin.Y()), true);
    m_originGuard = 0;
}

void CMapFrame::OnVertScroll(CScrollBar* bar)
{
    if (m_scrollGuard)
        return;
    m_originGuard = 1;
    SetOrigin(PackedPoint(m_origin.X(), C16(-bar->Pos())), true);
    m_originGuard = 0;
}

void CMapFrame::OnCornerButton(CWindow*, intptr_t)
{
    if (m_view.IsBusy())
        return;
    const PackedPoint size = m_view.MapSize();
    // Asks for the most negative origin, which SetOrigin clamps to the map's bottom-right end.
    SetOrigin(PackedPoint(C16(-size.X()), C16(-size.Y())), true);
}

void CMapFrame::OnArmyMove(const ArmyMoveData& move)
{
    CWindow* window = m_window;
    // The window captures input while the view animates the move. The guard tells whether the
    // window outlived the animation, and only then is the capture removed.
    WindowGuard alive(window);
    CWindowMgr::PushCapture(window);
    m_view.AnimateMove(move.flagNumber, PackedPoint(move.fromX, move.fromY), PackedPoint(move.toX, move.toY),
                       window);
    if (alive.Alive())
        CWindowMgr::RemoveCapture(window);
}

// ---- Member window slots ----

void CMapFrame::PenDownSlot(CWindow*, intptr_t point)
{
    // The handler's argument carries the address of the pen point.
    OnPenDown(*reinterpret_cast<const PackedPoint*>(point));
}
void CMapFrame::PenUpSlot(CWindow*, intptr_t point)
{
    OnPenUp(*reinterpret_cast<const PackedPoint*>(point));
}
void CMapFrame::PenMoveSlot(CWindow*, intptr_t point)
{
    OnPenMove(*reinterpret_cast<const PackedPoint*>(point));
}
void CMapFrame::ClickSlot(CWindow*, intptr_t point)
{
    OnClick(*reinterpret_cast<const PackedPoint*>(point));
}
void CMapFrame::DoubleClickSlot(CWindow*, intptr_t point)
{
    OnDoubleClick(*reinterpret_cast<const PackedPoint*>(point));
}
