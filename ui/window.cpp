/*
 * Keeps windows in a tree of WindowNode records, one per attached window, linking parent, siblings
 * and children; the first child is the one drawn in front. A window's requested rectangle is
 * anchored inside its parent's client area, and the node caches the matching screen rectangle and
 * an overlap flag that the z-order and visibility calls keep current. Callbacks such as OnSize or
 * handlers may delete the window, so calls that run them hold a WindowGuard and return once it
 * reports the window gone. HandleEvent turns dispatched events into the On* calls, which run the
 * window's handlers; repaints are requested by sending a paint event through CWindowMgr::Dispatch.
 */
#include "ui/window.h"

#include <cstdlib>

#include "core/time_mgr.h"
#include "ui/side_colours.h"
#include "ui/window_mgr.h"

// ---- WindowEvent ----

PackedPoint WindowEvent::Point() const
{
    // The payload holds the point's stored words; the result is rebuilt from X() and Y() through
    // the normal constructor rather than returned as the raw copy.
    PackedPoint point;
    point.xWord = payload[0];
    point.yWord = payload[1];
    return PackedPoint(point.X(), point.Y());
}

void WindowEvent::SetPoint(const PackedPoint& point)
{
    payload[0] = point.xWord;
    payload[1] = point.yWord;
    // The two words a rectangle would use for right and bottom are cleared, so a point event
    // carries nothing left over from an earlier rectangle.
    payload[2] = 0;
    payload[3] = 0;
}

PackedRect WindowEvent::Rect() const
{
    // The four payload words are taken in the same order SetRect writes them.
    PackedRect rect;
    rect.leftWord = payload[0];
    rect.topWord = payload[1];
    rect.rightWord = payload[2];
    rect.bottomWord = payload[3];
    return PackedRect(rect.Left(), rect.Top(), rect.Right(), rect.Bottom());
}

void WindowEvent::SetRect(const PackedRect& rect)
{
    payload[0] = rect.leftWord;
    payload[1] = rect.topWord;
    payload[2] = rect.rightWord;
    payload[3] = rect.bottomWord;
}

// ---- WindowGuard ----

WindowGuard::WindowGuard(CWindow* window) : m_window(window), m_next(nullptr)
{
    // Each guard puts itself at the head of the window's list; a guard made for a null window
    // joins no list.
    if (window) {
        m_next = window->m_guards;
        window->m_guards = this;
    }
}

WindowGuard::~WindowGuard()
{
    // The window's destructor nulls m_window in every guard still listed, so a guard that outlives
    // its window has nothing to unlink.
    if (!m_window)
        return;
    // Walking pointer-to-link makes removing the head and removing a middle entry the same step,
    // so guards may be destroyed in any order.
    for (WindowGuard** link = &m_window->m_guards; *link; link = &(*link)->m_next) {
        if (*link == this) {
            *link = m_next;
            break;
        }
    }
}

// ---- Anchoring ----

PackedRect AnchorRect(int32_t mode, const PackedRect& r, int32_t pw, int32_t ph)
{
    // r is in the parent's client coordinates, and pw and ph are that client area's size; modes
    // not listed keep r unchanged. For the edge modes the rectangle's own offset is added to the
    // flush position: with pw 320 and r from -10 to 39 wide 50, the right edge mode places it from
    // 260 to 309, ten pixels in from the edge.
    int32_t left = r.Left(), top = r.Top(), right = r.Right(), bottom = r.Bottom();
    const int32_t rw = r.Width(), rh = r.Height();
    auto fullH = [&] {
        left = 0;
        right = pw - 1;
    };
    auto fullV = [&] {
        top = 0;
        bottom = ph - 1;
    };
    auto rightEdge = [&] {
        left = pw - rw + r.Left();
        right = left + rw - 1;
    };
    auto bottomEdge = [&] {
        top = ph - rh + r.Top();
        bottom = top + rh - 1;
    };
    // Halving rounds toward minus infinity, as an arithmetic shift does.
    auto half = [](int32_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); };
    switch (mode) {
    case AnchorFullHeight:
        fullV();
        break;
    case AnchorRightFullHeight:
        rightEdge();
        fullV();
        break;
    case AnchorFullWidth:
        fullH();
        break;
    case AnchorRight:
        rightEdge();
        break;
    case AnchorBottomFullWidth:
        fullH();
        bottomEdge();
        break;
    case AnchorBottom:
        bottomEdge();
        break;
    case AnchorBottomRight:
        rightEdge();
        bottomEdge();
        break;
    case AnchorCentre:
        left = half(pw - rw) + r.Left();
        right = left + rw - 1;
        top = half(ph - rh) + r.Top();
        bottom = top + rh - 1;
        break;
    case AnchorFill:
        fullH();
        fullV();
        break;
    default:
        break;
    }
    return PackedRect(left, top, right, bottom);
}

// ---- Construction and destruction ----

CWindow::CWindow() = default;

CWindow::CWindow(CWindow* parent, const PackedRect& rect, const CStr& text, bool visible)
{
    // The window is attached before its rectangle is set, because SetRect anchors against the
    // parent's client area, which it can only reach once linked.
    Attach(this, parent);
    if (rect.IsDefined())
        SetRect(rect, false);
    if (!text.IsEmpty())
        SetText(text, false);
    if (visible)
        Show(true, false);
}

void CWindow::PrepareDestroy()
{
    // The flag makes this run once even though the destructor calls it again after a subclass may
    // already have.
    if (IsBeingDestroyed())
        return;
    SetEventFlag(WndEventBeingDestroyed, true);
    // A modal window is ended through EndModal rather than just hidden; both happen while it is
    // still attached, so the parent still repaints the area it covered.
    if (m_node && IsReallyVisible()) {
        if (HasFlag(WndModal)) {
            EndModal(this);
        } else {
            Show(false, false);
        }
    }
}

CWindow::~CWindow()
{
    PrepareDestroy();
    // Guards are disarmed first, so any caller in the middle of a callback sees the window as
    // gone.
    for (WindowGuard* guard = m_guards; guard; guard = guard->m_next)
        guard->m_window = nullptr;
    m_guards = nullptr;
    // Deliver what is queued for the others now; ours is dropped.
    if (CWindowMgr::IsUp())
        CWindowMgr::ProcessEvents();
    // Each child's destructor detaches its own node, which unlinks it from firstChild, so this
    // loop advances; without that unlink it would delete the same child forever.
    while (m_node && m_node->firstChild) {
        CWindow* child = m_node->firstChild->window;
        delete child;
    }
    Detach();
    // Handlers are deleted last, after the window has left the tree and no more events can reach
    // it.
    for (WindowHandler*& handler : m_handlers) {
        delete handler;
        handler = nullptr;
    }
}

// ---- Tree ----

// Links a new node in front of its siblings, behind those that stay in
// front; only a raise puts a window before them.
static void LinkInFront(WindowNode* node)
{
    // Siblings that stay in front form a leading run. With siblings A and B (stay in front) and C,
    // a new ordinary D goes between B and C, while a new window that itself stays in front goes
    // before A.
    WindowNode* parent = node->parent;
    WindowNode* before = nullptr;
    if (!node->window->HasEventFlag(WndStaysInFront)) {
        for (WindowNode* s = parent->firstChild; s && s->window->HasEventFlag(WndStaysInFront);
             s = s->nextSibling)
            before = s;
    }
    WindowNode* after = before ? before->nextSibling : parent->firstChild;
    node->prevSibling = before;
    node->nextSibling = after;
    if (after)
        after->prevSibling = node;
    if (before)
        before->nextSibling = node;
    else
        parent->firstChild = node;
}

bool CWindow::Attach(CWindow* window, CWindow* parent)
{
    // A second Attach of an attached window fails, so a window is never linked twice.
    if (!window || window->m_node)
        return false;
    WindowNode* parentNode = nullptr;
    if (parent) {
        parentNode = parent->m_node;
    } else if (CWindow* root = CWindowMgr::Root(); root && root != window) {
        parentNode = root->m_node;
    }
    // On allocation failure the window is left unattached and every tree call on it does nothing.
    WindowNode* node = new (std::nothrow) WindowNode;
    if (!node)
        return false;
    node->window = window;
    node->parent = parentNode;
    if (parentNode)
        LinkInFront(node);
    window->m_node = node;
    return true;
}

void CWindow::Detach()
{
    if (!m_node)
        return;
    // Activity is handed to a sibling while the node is still linked, so Deactivate can still find
    // that sibling.
    Deactivate();
    CWindowMgr::ForgetWindow(this);
    WindowNode* node = m_node;
    if (WindowNode* parent = node->parent) {
        if (parent->firstChild == node)
            parent->firstChild = node->nextSibling;
        // Parent links that name this node are cleared, so the parent never keeps a pointer to the
        // freed node.
        if (parent->activeChild == node)
            parent->activeChild = nullptr;
        if (parent->modalChild == node)
            parent->modalChild = nullptr;
    }
    if (node->prevSibling)
        node->prevSibling->nextSibling = node->nextSibling;
    if (node->nextSibling)
        node->nextSibling->prevSibling = node->prevSibling;
    // Children still attached lose their parent rather than keep a freed one.
    for (WindowNode* child = node->firstChild; child; child = child->nextSibling)
        child->parent = nullptr;
    m_node = nullptr;
    delete node;
}

CWindow* CWindow::GetParent() const
{
    // Each tree getter returns null for a detached window and at the ends of a list.
    return (m_node && m_node->parent) ? m_node->parent->window : nullptr;
}
CWindow* CWindow::GetNextSibling() const
{
    return (m_node && m_node->nextSibling) ? m_node->nextSibling->window : nullptr;
}
CWindow* CWindow::GetPrevSibling() const
{
    return (m_node && m_node->prevSibling) ? m_node->prevSibling->window : nullptr;
}
CWindow* CWindow::GetFirstChild() const
{
    return (m_node && m_node->firstChild) ? m_node->firstChild->window : nullptr;
}
CWindow* CWindow::GetActiveChild() const
{
    return (m_node && m_node->activeChild) ? m_node->activeChild->window : nullptr;
}

bool CWindow::IsAttached(const CWindow* window)
{
    // Also checks that the node points back to this window, not only that a node pointer is set.
    return window && window->m_node && window->m_node->window == window;
}

bool CWindow::IsReallyVisible() const
{
    // Visible only when this window and every ancestor carry the visible flag; a detached window
    // is judged by its own flag alone.
    for (const CWindow* w = this; w; w = w->GetParent()) {
        if (!w->IsVisible())
            return false;
    }
    return true;
}

// ---- Geometry ----

void CWindow::UpdateScreenRects(WindowNode* node)
{
    // A node with no parent uses its rectangle as it is. A child whose rectangle or parent screen
    // rectangle is undefined becomes undefined, and so does its whole subtree below. A parent at
    // (100,50) with a child rectangle (10,10)-(59,29) gives (110,60)-(159,79).
    CWindow* w = node->window;
    PackedRect rect = w->m_rect;
    if (node->parent && rect.IsDefined() && node->parent->screenRect.IsDefined()) {
        rect.OffsetBy(node->parent->screenRect.TopLeft());
    } else if (node->parent) {
        rect = UndefinedRect;
    }
    node->screenRect = rect;
    for (WindowNode* child = node->firstChild; child; child = child->nextSibling)
        UpdateScreenRects(child);
}

// Each child's requested rectangle is applied again, so its anchor is worked out against the new
// client area.
void CWindow::LayoutChildren()
{
    if (!m_node)
        return;
    WindowNode* child = m_node->firstChild;
    while (child) {
        // The next sibling is read first, because the child's SetRect runs callbacks that may
        // delete the child and its node.
        WindowNode* next = child->nextSibling;
        CWindow* w = child->window;
        w->SetRect(w->m_requested, true);
        child = next;
    }
}

// What a shown window no longer covers after a move or a change of size is
// its parent's to paint again: the screen still holds the window's old
// picture there, and a see-through part of whatever lies there now (a
// panel's rounded corner) would show that picture until the next window
// over it closes and the parent repaints.
static void RepaintUncovered(CWindow* parent, const PackedRect& before, const PackedRect& after)
{
    // No repaint is needed when the window was not shown before or kept exactly the same
    // rectangle; when the new rectangle is undefined, the whole old one is repainted.
    if (!before.IsDefined() || (after.IsDefined() && before == after))
        return;
    PackedRect overlap = before;
    overlap.Intersect(after);
    if (!overlap.IsDefined()) {
        parent->Invalidate(before, true);
        return;
    }
    PackedRect pieces[4];
    // Subtract gives up to four pieces of the old rectangle outside the new one; pieces that come
    // out undefined are skipped.
    before.Subtract(after, pieces[0], pieces[1], pieces[2], pieces[3]);
    for (const PackedRect& piece : pieces)
        if (piece.IsDefined())
            parent->Invalidate(piece, true);
}

void CWindow::SetRect(const PackedRect& rect, bool invalidate)
{
    // An undefined rectangle is ignored, so the window keeps both its placement and its requested
    // rectangle.
    if (!rect.IsDefined())
        return;
    // A call made from the window's own layout leaves the repaint to the
    // call that started it, which knows where the window stood first.
    const bool shown = !HasFlag(WndInLayout) && GetParent() != nullptr && IsReallyVisible();
    const PackedRect before = shown ? m_rect : UndefinedRect;
    // The unanchored request is stored, so a later parent layout can anchor it again against a
    // different client size.
    m_requested = rect;
    CWindow* parent = GetParent();
    if (parent && parent->m_client.IsDefined()) {
        const PackedRect& pc = parent->m_client;
        PackedRect placed = AnchorRect(m_anchor, rect, pc.Width(), pc.Height());
        // Anchoring yields client coordinates; adding the client's origin turns them into the
        // parent's coordinates, where m_rect lives.
        placed.Offset(pc.Left(), pc.Top());
        m_rect = placed;
    } else {
        m_rect = rect;
    }
    // The client area is in the window's own coordinates: its rectangle moved to the origin and
    // shrunk by the margins.
    m_client = m_rect;
    m_client.MoveToOrigin();
    m_client.Deflate(m_margins);
    // A nested call from OnSize stores the new rectangles and stops; the outer call then does the
    // layout, screen rectangles and repaint once.
    if (HasFlag(WndInLayout))
        return;
    // Screen rectangles are updated before OnSize so its handlers see current positions, and again
    // after the children have been placed.
    if (m_node)
        UpdateScreenRects(m_node);
    WindowGuard guard(this);
    SetFlag(WndInLayout, true);
    OnSize();
    if (!guard.Alive())
        return;
    SetFlag(WndInLayout, false);
    LayoutChildren();
    if (!guard.Alive())
        return;
    if (m_node)
        UpdateScreenRects(m_node);
    if (IsVisible()) {
        UpdateOverlap(this);
        // The windows below may now be covered, or no longer: a stale flag
        // would let their repaints draw over this window.
        for (WindowNode* below = m_node ? m_node->nextSibling : nullptr; below; below = below->nextSibling) {
            UpdateOverlap(below->window);
        }
    }
    if (shown)
        RepaintUncovered(GetParent(), before, m_rect);
    if (invalidate)
        Invalidate(UndefinedRect, true);
}

void CWindow::SetMargins(const PackedRect& margins, bool invalidate)
{
    // Without a defined rectangle only the margins are stored; the client area follows when
    // SetRect next runs.
    m_margins = margins;
    if (m_rect.IsDefined()) {
        m_client = m_rect;
        m_client.MoveToOrigin();
        m_client.Deflate(m_margins);
    }
    // A SetMargins called from OnMarginsChanged stores its margins but runs no callbacks or
    // layout; the outer call lays out with the final values.
    if (HasEventFlag(WndEventInMarginsChange))
        return;
    WindowGuard guard(this);
    SetEventFlag(WndEventInMarginsChange, true);
    OnMarginsChanged();
    if (!guard.Alive())
        return;
    SetEventFlag(WndEventInMarginsChange, false);
    LayoutChildren();
    if (!guard.Alive())
        return;
    if (m_node)
        UpdateScreenRects(m_node);
    if (IsVisible())
        UpdateOverlap(this);
    if (invalidate)
        Invalidate(UndefinedRect, true);
}

void CWindow::SetText(const CStr& text, bool invalidate)
{
    m_text = text;
    // A SetText made from OnTextChanged stores its text and returns, so the callback cannot
    // recurse.
    if (HasEventFlag(WndEventInTextChange))
        return;
    WindowGuard guard(this);
    SetEventFlag(WndEventInTextChange, true);
    OnTextChanged();
    if (!guard.Alive())
        return;
    SetEventFlag(WndEventInTextChange, false);
    if (invalidate)
        Invalidate(UndefinedRect, true);
}

// ---- Visibility, activity, z-order ----

void CWindow::Show(bool show, bool raise)
{
    // The flag is set before any early return, so hiding an already hidden or parentless window
    // only clears the flag.
    const bool was = IsVisible();
    SetFlag(WndVisible, show);
    CWindow* parent = GetParent();
    if (!show) {
        if (!was || !parent)
            return;
        Deactivate();
        // When the front window hides and raise is asked for, the sibling behind it is brought
        // forward to take the front place.
        if (raise && m_node->parent->firstChild == m_node && m_node->nextSibling) {
            m_node->nextSibling->window->BringToFront(false);
        }
        parent->Invalidate(m_rect, true);
        UpdateOverlap(parent);
        OnHide();
        return;
    }
    // A shown window becomes its parent's active child only when the parent has none.
    if (parent && !parent->m_node->activeChild)
        SetActive();
    if (!raise) {
        Invalidate(UndefinedRect, true);
    } else if (!RaiseChain(true)) {
        Invalidate(UndefinedRect, true);
    }
    UpdateOverlap(this);
    if (m_node) {
        for (WindowNode* below = m_node->nextSibling; below; below = below->nextSibling)
            UpdateOverlap(below->window);
    }
    OnShow();
}

void CWindow::Enable(bool enable, bool invalidate)
{
    // Setting the current state again runs no callbacks and no repaint.
    if (IsEnabled() == enable)
        return;
    SetFlag(WndEnabled, enable);
    WindowGuard guard(this);
    if (enable) {
        CWindow* parent = GetParent();
        if (parent && !parent->m_node->activeChild)
            SetActive();
        OnEnable();
    } else {
        Deactivate();
        OnDisable();
    }
    // Enabling or disabling runs callbacks that may delete the window, so the repaint waits on the
    // guard.
    if (guard.Alive() && invalidate)
        Invalidate(UndefinedRect, true);
}

void CWindow::SetActive()
{
    // A parent has at most one active child, and the old one loses its flag here; a window without
    // a parent only gets the flag.
    if (IsActive())
        return;
    SetFlag(WndActive, true);
    if (m_node && m_node->parent) {
        WindowNode* parent = m_node->parent;
        if (parent->activeChild && parent->activeChild != m_node)
            parent->activeChild->window->SetFlag(WndActive, false);
        parent->activeChild = m_node;
    }
}

void CWindow::Deactivate()
{
    if (!IsActive() || !m_node || !m_node->parent)
        return;
    SetFlag(WndActive, false);
    // Activity passes to the next sibling, or the previous one when this is the last; a lone child
    // leaves the parent with no active child.
    WindowNode* next = m_node->nextSibling ? m_node->nextSibling : m_node->prevSibling;
    m_node->parent->activeChild = next;
    if (next)
        next->window->SetFlag(WndActive, true);
}

void CWindow::BringToFront(bool invalidate)
{
    // A window that is already in front, or has no parent, is left where it is.
    if (!m_node || !m_node->parent || m_node->parent->firstChild == m_node)
        return;
    WindowNode* node = m_node;
    WindowNode* parent = node->parent;
    if (node->prevSibling)
        node->prevSibling->nextSibling = node->nextSibling;
    if (node->nextSibling)
        node->nextSibling->prevSibling = node->prevSibling;
    node->prevSibling = nullptr;
    // The node goes to the very head, ahead of any siblings that stay in front.
    node->nextSibling = parent->firstChild;
    parent->firstChild->prevSibling = node;
    parent->firstChild = node;
    // Moving one node changes what covers every sibling behind it, so all of them get their
    // overlap flags again.
    UpdateOverlap(this);
    for (WindowNode* below = node->nextSibling; below; below = below->nextSibling)
        UpdateOverlap(below->window);
    if (invalidate)
        Invalidate(UndefinedRect, true);
}

bool CWindow::RaiseChain(bool invalidate)
{
    CWindow* outermost = nullptr;
    // Every ancestor level that is not already in front and raises on pen down is brought forward;
    // the last one raised is the outermost, whose repaint covers the others.
    for (WindowNode* node = m_node; node && node->parent; node = node->parent) {
        if (node->parent->firstChild != node && node->window->HasFlag(WndRaiseOnPenDown)) {
            node->window->BringToFront(false);
            outermost = node->window;
        }
    }
    if (outermost && invalidate) {
        outermost->Invalidate(UndefinedRect, true);
        return true;
    }
    return false;
}

static bool Meets(const PackedRect& a, const PackedRect& b)
{
    if (!a.IsDefined() || !b.IsDefined())
        return false;
    // Edges are inclusive, so rectangles sharing a single column or row of pixels meet; an
    // undefined rectangle never meets anything.
    return a.Left() <= b.Right() && b.Left() <= a.Right() && a.Top() <= b.Bottom() && b.Top() <= a.Bottom();
}

void CWindow::UpdateOverlap(CWindow* window)
{
    if (!window || !window->m_node || !window->IsVisible())
        return;
    WindowNode* node = window->m_node;
    // The flag is reset and set again only when a visible window in front meets this one's screen
    // rectangle, checked among its own siblings and then among each ancestor's siblings.
    node->overlapped = 0;
    bool overlapped = false;
    for (WindowNode* level = node; level->parent && !overlapped;) {
        for (WindowNode* above = level->prevSibling; above; above = above->prevSibling) {
            if (above->window->IsVisible() && Meets(above->screenRect, node->screenRect)) {
                overlapped = true;
                break;
            }
        }
        if (overlapped)
            break;
        level = level->parent;
        // The climb goes on only through ancestors that are themselves overlapped; an uncovered
        // ancestor shields everything inside it.
        if (!level->overlapped)
            break;
    }
    if (!overlapped)
        return;
    node->overlapped = 1;
    // The children of an overlapped window get their flags again, since what covers it may also
    // cover them.
    for (WindowNode* child = node->firstChild; child; child = child->nextSibling)
        UpdateOverlap(child->window);
}

// ---- Repaint ----

bool CWindow::Invalidate(const PackedRect& rect, bool merge)
{
    // A window whose rectangle was never set cannot take a paint and returns false without
    // dispatching.
    if (!m_rect.IsDefined())
        return false;
    WindowEvent event;
    event.target = this;
    event.type = EventPaint;
    // An undefined rectangle means the whole window in its own coordinates: a 100 by 40 window
    // sends (0,0)-(99,39).
    event.SetRect(rect.IsDefined() ? rect : PackedRect(0, 0, m_rect.Width() - 1, m_rect.Height() - 1));
    // PaintMerge is zeroed only for this one dispatch and restored afterwards, even when it was
    // zeroed before.
    const uint8_t saved = PaintMerge;
    if (!merge)
        PaintMerge = 0;
    const bool result = CWindowMgr::Dispatch(event);
    PaintMerge = saved;
    return result;
}

bool CWindow::InvalidateThrough(const PackedRect& rect)
{
    // The see-through flag is set only for this one dispatch, and the previous value is put back.
    const bool was = HasFlag(WndSeeThrough);
    SetFlag(WndSeeThrough, true);
    const bool result = Invalidate(rect, true);
    SetFlag(WndSeeThrough, was);
    return result;
}

PackedRect CWindow::LocalToScreen(const CWindow* window, const PackedRect& rect)
{
    PackedRect result = rect;
    // The rectangle is returned unchanged when it, the window's node, or the node's screen
    // rectangle is missing.
    if (result.IsDefined() && window && window->m_node && window->m_node->screenRect.IsDefined()) {
        result.OffsetBy(window->m_node->screenRect.TopLeft());
    }
    return result;
}

// ---- Handlers ----

void CWindow::SetHandler(HandlerSlot slot, WindowHandler* handler)
{
    // The window takes ownership of the handler in every case; an invalid slot deletes it at once,
    // and a valid one deletes the handler it replaces.
    if (slot < 0 || slot >= HandlerSlotCount) {
        delete handler;
        return;
    }
    delete m_handlers[slot];
    m_handlers[slot] = handler;
}

void CWindow::InvokeHandler(HandlerSlot slot, intptr_t argument)
{
    // An empty or invalid slot does nothing.
    if (slot >= 0 && slot < HandlerSlotCount && m_handlers[slot])
        m_handlers[slot]->Invoke(this, argument);
}

// ---- Default slots ----

void* CWindow::QueryInterface(int32_t id)
{
    // The base class answers only IidWindow.
    return id == IidWindow ? this : nullptr;
}
void CWindow::Paint(const PackedRect&) {}
void CWindow::OnSize()
{
    InvokeHandler(HandlerSize);
}
void CWindow::OnMarginsChanged()
{
    InvokeHandler(HandlerMarginsChanged);
}
void CWindow::OnTextChanged()
{
    InvokeHandler(HandlerTextChanged);
}
void CWindow::OnPenMove(const PackedPoint& point)
{
    // The handler gets the point's address as its argument, so it can read the point only during
    // this call.
    InvokeHandler(HandlerPenMove, reinterpret_cast<intptr_t>(&point));
}
void CWindow::OnChar(uint16_t code)
{
    InvokeHandler(HandlerChar, code);
}
void CWindow::OnActivate()
{
    InvokeHandler(HandlerActivate);
}
void CWindow::OnDeactivate()
{
    InvokeHandler(HandlerDeactivate);
}
void CWindow::OnClick(const PackedPoint& point)
{
    InvokeHandler(HandlerClick, reinterpret_cast<intptr_t>(&point));
}
void CWindow::OnDoubleClick(const PackedPoint& point)
{
    InvokeHandler(HandlerDoubleClick, reinterpret_cast<intptr_t>(&point));
}
void CWindow::OnShow()
{
    InvokeHandler(HandlerShow);
}
void CWindow::OnHide()
{
    InvokeHandler(HandlerHide);
}
void CWindow::OnEnable()
{
    InvokeHandler(HandlerEnable);
}
void CWindow::OnDisable()
{
    InvokeHandler(HandlerDisable);
}

void CWindow::OnPenDown(const PackedPoint& point)
{
    // The chain is raised before the handler runs; the pressed flag is set only if the window
    // survived, and OnPenUp needs that flag before it reports a click.
    WindowGuard guard(this);
    if (HasFlag(WndRaiseOnPenDown))
        RaiseChain(true);
    InvokeHandler(HandlerPenDown, reinterpret_cast<intptr_t>(&point));
    if (guard.Alive())
        SetFlag(WndPenPressed, true);
}

void CWindow::OnPenUp(const PackedPoint& point)
{
    WindowGuard guard(this);
    InvokeHandler(HandlerPenUp, reinterpret_cast<intptr_t>(&point));
    // A release with no pen-down on this window, or after the handler deleted it, reports no
    // click.
    if (!guard.Alive() || !HasFlag(WndPenPressed))
        return;
    SetFlag(WndPenPressed, false);
    // Without the double-click event flag, every release is a plain click and no click history is
    // kept.
    if (!HasEventFlag(WndEventDoubleClick)) {
        OnClick(point);
        return;
    }
    const uint32_t now = CTimeMgr::GetTicks();
    // A second release less than 5 pixels away on each axis within half a second of ticks makes a
    // double click: a click at (10,10) followed by one at (13,8) in time qualifies, while one at
    // (15,10) does not.
    const bool near = m_hasLastClick && std::abs(point.X() - m_lastClickPoint.X()) < 5 &&
                      std::abs(point.Y() - m_lastClickPoint.Y()) < 5;
    if (near && now - m_lastClickTime <= CTimeMgr::TicksPerSecond() / 2) {
        // The double click uses up the first click, so a third tap starts a new pair.
        m_lastClickTime = 0;
        m_hasLastClick = false;
        OnDoubleClick(point);
        return;
    }
    m_lastClickTime = now;
    m_hasLastClick = true;
    m_lastClickPoint = point;
    OnClick(point);
}

void CWindow::SetSideColour(uint8_t colour, bool redraw)
{
    // Setting the same colour again skips the repaint.
    if (m_sideColour == colour)
        return;
    m_sideColour = colour;
    if (redraw)
        Invalidate();
}

uint8_t CWindow::SideColour() const
{
    // Returns the nearest colour set on the window or an ancestor; a window with none set uses its
    // parent's.
    for (const CWindow* w = this; w != nullptr; w = w->GetParent())
        if (w->m_sideColour != kNoSideColour)
            return w->m_sideColour;
    return kNoSideColour;
}

void CWindow::HandleEvent(const WindowEvent& event)
{
    switch (event.type) {
    case EventPenDown:
        OnPenDown(event.Point());
        break;
    case EventPenUp:
        OnPenUp(event.Point());
        break;
    case EventPenMove:
        OnPenMove(event.Point());
        break;
    case EventChar:
        OnChar(event.Code());
        break;
    case EventPaint: {
        // The inherited colour holds only while Paint runs, since the scope ends with this case's
        // block.
        SideColourScope colour(SideColour());
        Paint(event.Rect());
        break;
    }
    case EventActivate:
        OnActivate();
        break;
    case EventDeactivate:
        OnDeactivate();
        break;
    // Other event types are ignored by the base window.
    default:
        break;
    }
}

bool CWindow::HitTest(const PackedPoint& screenPoint)
{
    if (!m_node)
        return false;
    PackedRect rect = m_node->screenRect;
    if (!rect.IsDefined())
        return false;
    // The screen rectangle is clipped to the parent's, so a part of a child outside its parent
    // does not take the pen; only the direct parent is used for clipping.
    if (m_node->parent) {
        rect.Intersect(m_node->parent->screenRect);
        if (!rect.IsDefined())
            return false;
    }
    return rect.Contains(screenPoint);
}
