/*
 * Fills a ScreenView from a drawing context: its rectangles move by the context's offset into
 * screen coordinates, and the screen's area comes from the root context, or from the context
 * itself when it has none.
 */
#include "core/screen_view.h"

#include "core/draw_context.h"

PackedRect ScreenView::OnScreen(PackedRect rect) const
{
    if (rect.IsDefined())
        rect.Offset(offset.X(), offset.Y());
    return rect;
}

ScreenView ViewOnScreen(const CDrawContext& dc)
{
    ScreenView view;
    // An offset never set reads as none.
    if (dc.Offset().IsDefined())
        view.offset = dc.Offset();
    PackedRect window = dc.BaseClip();
    window.Intersect(dc.Surface().area);
    view.window = view.OnScreen(window);
    view.clip = view.OnScreen(dc.GetClipRect());
    const CDrawContext* root = dc.Root() != nullptr ? dc.Root() : &dc;
    view.screen = root->Surface().area;
    // Screen point (0, 0) is the surface point minus the offset, so an offset of (10, 5) gives the
    // surface byte at (-10, -5).
    view.pixels = dc.Surface().At(-view.offset.X(), -view.offset.Y());
    view.pitch = dc.Surface().pitch;
    return view;
}
