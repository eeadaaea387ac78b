/*
 * A screen showing a page of markup text whose source path comes from the layout. A tap on the
 * text or on the screen around it turns one page, and a tap on the last page, or when no page is
 * selected, ends the screen's modal loop.
 */
#include "app/text_screen_wnd.h"

#include <algorithm>

#include "core/ui_mgr.h"
#include "core/ui_tree.h"
#include "ui/layout_box.h"
#include "ui/ui_link.h"
#include "ui/window_mgr.h"

namespace {

constexpr int32_t kSmallScreenWidth = 240;
constexpr int32_t kSmallScreenMargin = 5;

}  // namespace

CTextScreenWnd::CTextScreenWnd(CWindow* parent, const CStr& path) : CScreenWnd(parent, path, false)
{
    {
        // The tree is moved to this screen's path only when the scope saved its position, so
        // leaving the block puts it back before the markup window is built.
        TreeNodeScope scope;
        if (scope.Saved())
            CUIMgr::Tree().GoToPath(path.Chars());
        m_text = new CMarkupWnd(m_window, CStr(), false);
    }
    m_text->BindHandler(HandlerPenDown, this, &CTextScreenWnd::OnTextPenDown);
    // A tap beside the text turns the page as well.
    m_window->BindHandler(HandlerPenDown, this, &CTextScreenWnd::OnScreenPenDown);
    ReloadLayout(false);
}

CTextScreenWnd::~CTextScreenWnd() = default;

bool CTextScreenWnd::ReloadLayout(bool redraw)
{
    // Refresh stays off while the layout loads and is restored on both the failing and the
    // succeeding path.
    const bool was = m_link.SetRefreshEnabled(false);
    if (!LoadLayout(false)) {
        m_link.SetRefreshEnabled(was);
        return false;
    }
    // The string that follows the layout is the path of the text to load, and an empty one keeps
    // the current text.
    const CStr textPath = CUIMgr::NextString();
    if (!textPath.IsEmpty())
        m_text->LoadText(textPath.Chars());
    m_link.SetRefreshEnabled(was);
    if (was && redraw)
        m_window->Invalidate(UndefinedRect, true);
    return true;
}

void CTextScreenWnd::OnShow()
{
    const PackedRect& client = m_window->ClientRect();
    if (client.IsDefined()) {
        // The margin grows with the screen, as the letters do: 5 pixels of
        // the small screen keep the text off the frame at every size.
        const int16_t margin = static_cast<int16_t>(
            std::max<int32_t>(kSmallScreenMargin, client.Width() * kSmallScreenMargin / kSmallScreenWidth));
        m_text->SetRect(PackedRect(margin, margin, static_cast<int16_t>(client.Width() - 2 * margin),
                                   static_cast<int16_t>(client.Height() - 2 * margin)),
                        true);
    }
    m_text->SetAlign(AlignCentre, AlignCentre, true);
    m_text->Show(true, false);
    CScreenWnd::OnShow();
}

void CTextScreenWnd::NextPage()
{
    const int32_t current = m_text->CurrentPage();
    // A negative current page also ends the screen rather than selecting a page.
    if (current >= 0 && current + 1 < m_text->PageCount()) {
        m_text->SelectPage(current + 1, true);
    } else {
        EndModal(m_window);
    }
}

void CTextScreenWnd::OnTextPenDown(CWindow*, intptr_t)
{
    NextPage();
}

void CTextScreenWnd::OnScreenPenDown(CWindow*, intptr_t)
{
    NextPage();
}
