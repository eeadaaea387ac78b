/*
 * Implements the pressable controls and the icon window. CPressable turns pen events into press
 * and check state in pressFlags, holds the pen capture, and reports each state change to an owned
 * state handler. CButton adds a skin whose look (normal, pushed or disabled) follows that state,
 * skin sounds, and a picture and caption that share the client width. Each subclass's LoadLayout
 * reads its own values from the UI tree in a fixed order between BeginLayout and EndLayout.
 * WindowGuard checks follow every call that can run outside code, because that code may destroy
 * the window.
 */
#include "ui/button.h"

#include <algorithm>

#include "core/draw_context.h"
#include "core/font.h"
#include "core/path_mgr.h"
#include "core/raster.h"
#include "core/resource_mgr.h"
#include "core/ui_mgr.h"
#include "ui/greyed_picture.h"
#include "ui/window_mgr.h"

namespace {

// Names that are empty or start with '/' or ':' are returned unchanged; any other name is put
// after the path of the given slot.
CStr UnderFolder(int slot, const CStr& name)
{
    if (name.IsEmpty() || name.At(0) == '/' || name.At(0) == ':')
        return name;
    return CStr::Concat(CPathMgr::Path(slot), name);
}

// Maps kUnknownSize to 0, so a part that was never measured counts as absent in the width
// arithmetic.
int16_t KnownOrZero(int16_t size)
{
    return size == kUnknownSize ? 0 : size;
}

}  // namespace

// ---- CPressable ----

CPressable::CPressable(CWindow* parent, const PackedRect& rect, const CStr& text, bool visible)
    : CWindow(parent, rect, text, visible)
{
    SetEventFlag(WndEventDoubleClick, false);
}

CPressable::~CPressable()
{
    // The state handler belongs to the window; SetStateHandler also deletes the handler it
    // replaces.
    PrepareDestroy();
    delete m_stateHandler;
    m_stateHandler = nullptr;
}

void* CPressable::QueryInterface(int32_t id)
{
    return id == IidPressable ? static_cast<CWindow*>(this) : CWindow::QueryInterface(id);
}

bool CPressable::TakesPresses() const
{
    // Push and toggle buttons always take presses; a radio takes them only while unchecked, so a
    // tap can never uncheck it. Any other mode ignores presses.
    return mode == PressPush || mode == PressToggle || (mode == PressRadio && !IsChecked());
}

bool CPressable::IsDrawnDown() const
{
    // Pressed XOR checked, so while the pen holds a checked toggle it is drawn up, previewing the
    // state a release will give.
    return IsPressed() != IsChecked();
}

void CPressable::SetStateHandler(WindowHandler* handler)
{
    delete m_stateHandler;
    m_stateHandler = handler;
}

void CPressable::OnStateChanged(bool sound)
{
    // The handler receives 1 when sound is wanted and 0 when not.
    if (m_stateHandler)
        m_stateHandler->Invoke(this, sound ? 1 : 0);
}

void CPressable::OnPenDown(const PackedPoint& point)
{
    // The base pen-down and the state handler can both destroy this window, so it is checked after
    // each of them.
    WindowGuard guard(this);
    CWindow::OnPenDown(point);
    if (!guard.Alive())
        return;
    if (TakesPresses()) {
        pressFlags |= PressPressed;
        OnStateChanged(true);
        if (!guard.Alive())
            return;
        Invalidate(UndefinedRect, true);
    }
    // One entry per press, even when a pen-up went missing.
    const int32_t count = CWindowMgr::CaptureCount();
    if (count == 0 || CWindowMgr::CaptureAt(count - 1) != this)
        CWindowMgr::PushCapture(this);
}

void CPressable::OnPenMove(const PackedPoint& point)
{
    // Moves are handled only after a pen-down on this window. The point is local, so inside means
    // 0..Width-1 by 0..Height-1; with Width 40, x 40 is outside.
    if (!HasFlag(WndPenPressed))
        return;
    WindowGuard guard(this);
    const bool inside = point.X() >= 0 && point.Y() >= 0 && point.X() < Width() && point.Y() < Height();
    const bool forward = (pressFlags & PressForwardMoves) != 0;
    if (TakesPresses()) {
        if (inside) {
            if (!IsPressed()) {
                pressFlags |= PressPressed;
                OnStateChanged(true);
                if (!guard.Alive())
                    return;
                Invalidate(UndefinedRect, true);
            }
            // Without PressForwardMoves, the handler hears only moves inside a control that takes
            // presses. With it, every move is passed on once the state has been updated.
            if (!forward)
                InvokeHandler(HandlerPenMove, reinterpret_cast<intptr_t>(&point));
        } else if (IsPressed()) {
            // Sliding out drops the pressed look without a click; sliding back in presses again.
            pressFlags &= ~PressPressed;
            OnStateChanged(true);
            if (!guard.Alive())
                return;
            Invalidate(UndefinedRect, true);
        }
    }
    if (guard.Alive() && forward)
        InvokeHandler(HandlerPenMove, reinterpret_cast<intptr_t>(&point));
}

void CPressable::OnPenUp(const PackedPoint& point)
{
    if (!HasFlag(WndPenPressed))
        return;
    WindowGuard guard(this);
    // Capture is released first on every path, greyed or not.
    CWindowMgr::RemoveCapture(this);
    if (!IsEnabled()) {
        // Greyed while the pen held it: a control drawn greyed never acts,
        // so it is let go without a click, and a toggle keeps its state. The
        // pen's lifting is still told, so that a drag its owner follows ends.
        const bool wasPressed = IsPressed();
        pressFlags &= ~PressPressed;
        SetFlag(WndPenPressed, false);
        if (wasPressed) {
            OnStateChanged(false);
            if (!guard.Alive())
                return;
            Invalidate(UndefinedRect, true);
        }
        InvokeHandler(HandlerPenUp, reinterpret_cast<intptr_t>(&point));
        return;
    }
    if (IsPressed()) {
        pressFlags &= ~PressPressed;
        // A push button goes back up with its release sound here; toggles and radios keep their
        // look and flip the checked bit instead.
        if (mode == PressPush) {
            OnStateChanged(true);
            if (!guard.Alive())
                return;
            Invalidate(UndefinedRect, true);
        } else if (mode == PressToggle || (mode == PressRadio && !IsChecked())) {
            // pressed XOR checked stays the same: the look does not change.
            pressFlags ^= PressChecked;
        }
        CWindow::OnPenUp(point);
        return;
    }
    // The pen went down here but came up unpressed, that is, outside. Only with
    // PressReleaseAnywhere does the base pen-up still run.
    if (pressFlags & PressReleaseAnywhere) {
        CWindow::OnPenUp(point);
        if (!guard.Alive())
            return;
    }
    SetFlag(WndPenPressed, false);
}

void CPressable::SetChecked(bool checked, bool redraw)
{
    // Setting the current value changes nothing and does not call the handler.
    if (IsChecked() == checked)
        return;
    // The flag is set before OnStateChanged, so the look and the handler see the new state. The
    // change is made silently.
    pressFlags = checked ? (pressFlags | PressChecked) : (pressFlags & ~PressChecked);
    WindowGuard guard(this);
    OnStateChanged(false);
    if (guard.Alive() && redraw)
        Invalidate(UndefinedRect, true);
}

void CPressable::SetCheckedRelease(bool checked, bool redraw)
{
    // Clearing pressed first makes the drawn state follow the new checked value alone, even while
    // the pen is still down.
    pressFlags &= ~PressPressed;
    SetChecked(checked, redraw);
}

// ---- ButtonCaption ----

void ButtonCaption::SetText(const CStr& text)
{
    m_text = text;
}

void ButtonCaption::Measure()
{
    // Font 0 is used for both measuring and drawing, so the measured size matches what Draw puts
    // on screen.
    const FontData& font = SelectFont(0);
    SetOwnSize(MeasureTextWidth(m_text, font), static_cast<int16_t>(MeasureTextHeight(m_text, font)));
}

void ButtonCaption::Draw(CDrawContext& dc, int32_t dx, int32_t dy)
{
    // Nothing is drawn before there is text and a layout has given the caption a position.
    if (m_text.IsEmpty() || !m_position.IsDefined())
        return;
    DrawText(dc, m_position.X() + dx, m_position.Y() + dy, m_text, foreground, 0, true, SelectFont(0));
}

// ---- CButton ----

CButton::CButton(CWindow* parent, const CStr& path, bool load)
    : CPressable(parent, UndefinedRect, CStr(), false),
      m_link(false, path, this),
      m_picture("", kUnknownSize, kUnknownSize),
      m_look(&DefaultButtonSkin().normal),
      m_skin(&DefaultButtonSkin())
{
    // The link reads this button's layout values through this reader.
    m_link.SetLayoutReader(this);
    m_picture.SetAlign(AlignCentre, AlignCentre);
    if (load)
        LoadLayout(false);
}

CButton::~CButton()
{
    PrepareDestroy();
}

void* CButton::QueryInterface(int32_t id)
{
    switch (id) {
    case IidButton:
        return static_cast<CWindow*>(this);
    case IidSkinTarget:
        return static_cast<CSkinTarget*>(this);
    case IidUiTreeLink:
    case IidHintHelpLink:
        return &m_link;
    case IidWindowCanvas:
        return &m_canvas;
    default:
        return CPressable::QueryInterface(id);
    }
}

CStr CButton::ButtonPicturePath(const CStr& name)
{
    return UnderFolder(CPathMgr::kImagesButtons, name);
}

// Always returns 1.
uint32_t CButton::SetSkin(const CStr& name, bool redraw)
{
    // A name that is empty or cached as a frame skin gives no button skin:
    // the button keeps the default look rather than a null skin.
    CButtonSkin* skin = GetButtonSkin(name);
    m_skin = skin ? skin : &DefaultButtonSkin();
    // The look is picked from the new skin by the same rules as OnStateChanged: disabled, else
    // pushed when drawn down, else normal.
    if (!IsEnabled()) {
        m_look = &m_skin->disabled;
    } else {
        m_look = IsDrawnDown() ? &m_skin->pushed : &m_skin->normal;
    }
    WindowGuard guard(this);
    // A new skin can have another frame size, so the rect and the content are fitted again.
    OnSize();
    if (guard.Alive() && redraw)
        Invalidate(UndefinedRect, true);
    return 1;
}

void CButton::OnStateChanged(bool sound)
{
    // A drawn-down button takes the pushed look even when disabled.
    if (IsDrawnDown()) {
        m_look = &m_skin->pushed;
        if (sound)
            PlaySkinSound(m_skin->push);
    } else {
        m_look = IsEnabled() ? &m_skin->normal : &m_skin->disabled;
        if (sound)
            PlaySkinSound(m_skin->release);
    }
    // The base is called last, so the state handler sees the updated look.
    CPressable::OnStateChanged(sound);
}

void CButton::OnEnable()
{
    m_look = IsDrawnDown() ? &m_skin->pushed : &m_skin->normal;
    CWindow::OnEnable();
}

void CButton::OnDisable()
{
    m_look = &m_skin->disabled;
    CWindow::OnDisable();
}

void CButton::OnPenDown(const PackedPoint& point)
{
    // The sound plays before the base call, which may destroy the window and with it m_skin.
    PlaySkinSound(m_skin->penDown);
    CPressable::OnPenDown(point);
}

void CButton::OnPenUp(const PackedPoint& point)
{
    PlaySkinSound(m_skin->penUp);
    CPressable::OnPenUp(point);
}

void CButton::OnClick(const PackedPoint& point)
{
    PlaySkinSound(m_skin->click);
    InvokeHandler(HandlerClick, reinterpret_cast<intptr_t>(&point));
}

void CButton::OnSize()
{
    // Order matters: the rect is fitted to the skin, then the canvas is attached at the final
    // size, then the content is laid out inside the resulting client area.
    CWindow::OnSize();
    FitToSkin();
    m_canvas.Attach(this);
    LayoutContent();
}

void CButton::FitToSkin()
{
    // With no loaded skin, the requested rect is kept as it is.
    if (!m_skin->IsLoaded())
        return;
    SetRect(m_look->FitRect(RequestedRect()), false);
}

void CButton::LayoutContent()
{
    if (!m_skin->IsLoaded() || !ClientRect().IsDefined())
        return;
    const int32_t cw = ClientRect().Width(), ch = ClientRect().Height();
    const int32_t pw = m_picture.Image().HasHeader() ? KnownOrZero(m_picture.OwnWidth()) : 0;
    const int32_t tw = m_caption.Text().IsEmpty() ? 0 : KnownOrZero(m_caption.OwnWidth());
    int32_t pictureBox = 0, captionBox = 0;
    // The client width is shared in proportion to the measured widths. With cw 90, pw 20 and tw
    // 40, the picture gets 20*90/60 = 30 and the caption 60. Any remainder from the division goes
    // to the caption, and with neither part present both boxes are 0.
    if (pw != 0 && tw != 0) {
        pictureBox = pw * cw / (pw + tw);
        captionBox = cw - pictureBox;
    } else if (pw != 0) {
        pictureBox = cw;
    } else if (tw != 0) {
        captionBox = cw;
    }
    m_picture.SetOuterSize(static_cast<int16_t>(pictureBox), static_cast<int16_t>(ch));
    m_picture.SetAlign(AlignCentre, AlignCentre);
    m_caption.SetOuterSize(static_cast<int16_t>(captionBox), static_cast<int16_t>(ch));
    m_caption.SetAlign(AlignCentre, AlignCentre);
}

void CButton::OnTextChanged()
{
    m_caption.SetText(Text());
    m_caption.Measure();
    m_caption.Relayout();
    LayoutContent();
}

void CButton::SetImage(const CStr& name, bool redraw)
{
    m_picture.SetImage(name.Chars(), false);
    LayoutContent();
    if (redraw)
        Invalidate(UndefinedRect, true);
}

void CButton::Paint(const PackedRect& rect)
{
    if (!m_canvas.IsBound() || !m_canvas.PushClip(rect))
        return;
    // The frame covers the whole window in inclusive coordinates, which is why the right and
    // bottom are Width()-1 and Height()-1.
    if (frameDrawn && m_look)
        m_look->Draw(m_canvas, PackedRect(0, 0, Width() - 1, Height() - 1));
    const PackedRect& client = ClientRect();
    if (IsEnabled()) {
        m_picture.Draw(m_canvas, client.Left(), client.Top());
    } else {
        // Screening the picture broke the words baked into it; greying its
        // colours keeps every stroke whole.
        GreyedPictureScope greyed;
        m_picture.Draw(m_canvas, client.Left(), client.Top());
    }
    // The caption starts after the picture's box, so the two never overlap. An unknown or negative
    // width counts as 0.
    m_caption.Draw(m_canvas, client.Left() + std::max<int32_t>(0, KnownOrZero(m_picture.OuterWidth())),
                   client.Top());
    m_canvas.PopClip();
}

bool CButton::BeginLayout(bool keepVisibility, bool& refreshWas)
{
    // refreshWas carries the earlier refresh setting out to EndLayout. On failure it is restored
    // here, so the link is not left with refresh off.
    refreshWas = m_link.SetRefreshEnabled(false);
    if (!m_link.ReloadLink(keepVisibility)) {
        m_link.SetRefreshEnabled(refreshWas);
        return false;
    }
    return true;
}

void CButton::EndLayout(bool refreshWas)
{
    m_link.SetRefreshEnabled(refreshWas);
    // A single refresh after all values are read, and only if refresh was on before.
    if (refreshWas)
        m_link.Refresh();
}

bool CButton::LoadLayout(bool keepVisibility)
{
    bool was = false;
    if (!BeginLayout(keepVisibility, was))
        return false;
    // CButton reads, in this order, skin, picture, text and colour; the tree node's values must
    // come in the same order. Only the low byte of the colour is kept.
    SetSkin(CUIMgr::NextString(), false);
    SetImage(ButtonPicturePath(CUIMgr::NextString()), true);
    SetText(CUIMgr::Tree().ReadText(), false);
    m_caption.foreground = static_cast<uint8_t>(CUIMgr::Tree().ReadValue() & 0xFF);
    EndLayout(was);
    return true;
}

// ---- The button family ----

CPushButton::CPushButton(CWindow* parent, const CStr& path, bool load) : CButton(parent, path, false)
{
    // The base was built with load false, so its own read order never runs; the values are read
    // here in this class's order.
    if (load)
        LoadLayout(false);
}

void* CPushButton::QueryInterface(int32_t id)
{
    return id == IidPushButton ? static_cast<CWindow*>(this) : CButton::QueryInterface(id);
}

bool CPushButton::LoadLayout(bool keepVisibility)
{
    bool was = false;
    if (!BeginLayout(keepVisibility, was))
        return false;
    // Here the picture comes before the skin, the reverse of CButton's order.
    const CStr picture = CUIMgr::NextString();
    const CStr skin = CUIMgr::NextString();
    SetImage(ButtonPicturePath(picture), true);
    SetSkin(skin, false);
    EndLayout(was);
    return true;
}

CTextButton::CTextButton(CWindow* parent, const CStr& path, bool load) : CButton(parent, path, false)
{
    if (load)
        LoadLayout(false);
}

void* CTextButton::QueryInterface(int32_t id)
{
    return id == IidTextButton ? static_cast<CWindow*>(this) : CButton::QueryInterface(id);
}

bool CTextButton::LoadLayout(bool keepVisibility)
{
    bool was = false;
    if (!BeginLayout(keepVisibility, was))
        return false;
    // Only the skin is read from the tree.
    SetSkin(CUIMgr::NextString(), false);
    EndLayout(was);
    return true;
}

CHintButton::CHintButton(CWindow* parent, const CStr& path, bool keepText, bool load)
    : CButton(parent, path, false), m_keepText(keepText ? 1 : 0)
{
    if (load)
        LoadLayout(false);
    // Runs after the load, so the hint text stays on the link only in keep mode.
    SetHintMode(keepText);
}

void* CHintButton::QueryInterface(int32_t id)
{
    return id == IidHintButton ? static_cast<CWindow*>(this) : CButton::QueryInterface(id);
}

bool CHintButton::LoadLayout(bool keepVisibility)
{
    bool was = false;
    if (!BeginLayout(keepVisibility, was))
        return false;
    const CStr picture = CUIMgr::NextString();
    const CStr skin = CUIMgr::NextString();
    SetImage(ButtonPicturePath(picture), true);
    SetSkin(skin, false);
    EndLayout(was);
    // Every reload reads the node's hint again: it is the button's own text,
    // and without keep mode the link must not show it on every tap.
    if (m_link.Hint() && !m_link.Hint()->Text().IsEmpty())
        m_hintText = m_link.Hint()->Text();
    SetHintMode(m_keepText != 0);
    return true;
}

void CHintButton::SetHintMode(bool keep)
{
    m_keepText = keep ? 1 : 0;
    // In keep mode the link's hint is left as it is.
    if (!keep && m_link.Hint())
        m_link.Hint()->SetText(CStr());
}

void CHintButton::ShowHint(const PackedPoint* point)
{
    // Outside keep mode the text is put back on the hint only while the hook runs, then emptied
    // again. The hook gets m_hintText in both modes.
    CHintText* hint = m_link.Hint();
    if (!m_keepText && hint)
        hint->SetText(m_hintText);
    if (GetToolkitHooks().showHintFor)
        GetToolkitHooks().showHintFor(this, m_hintText, point);
    if (!m_keepText && hint)
        hint->SetText(CStr());
}

CImageButton::CImageButton(CWindow* parent, const CStr& path, bool load)
    : CTextButton(parent, path, false), m_overlay("", kUnknownSize, kUnknownSize)
{
    if (load)
        LoadLayout(false);
}

bool CImageButton::LoadLayout(bool keepVisibility)
{
    bool was = false;
    if (!BeginLayout(keepVisibility, was))
        return false;
    // Reads the overlay name, then the skin. An empty overlay name leaves the earlier overlay in
    // place.
    const CStr overlay = CUIMgr::NextString();
    const CStr skin = CUIMgr::NextString();
    if (!overlay.IsEmpty()) {
        ResourceFolderScope scope;
        // A relative overlay name is looked up in the button images folder for the duration of the
        // scope.
        if (overlay.At(0) != '/')
            CResourceMgr::SetCurrentFolder(CPathMgr::Path(CPathMgr::kImagesButtons).Chars());
        m_overlay.SetImage(overlay.Chars(), false);
    }
    SetSkin(skin, false);
    LayoutContent();
    EndLayout(was);
    return true;
}

void CImageButton::LayoutContent()
{
    CButton::LayoutContent();
    // The overlay spans the whole window, frame included, not just the client area.
    m_overlay.SetOuterSize(Width(), Height());
    m_overlay.SetAlign(AlignCentre, AlignCentre);
}

void CImageButton::Paint(const PackedRect& rect)
{
    CButton::Paint(rect);
    // The base has already popped its clip, so the overlay needs its own. It is drawn last, over
    // the frame, picture and caption.
    if (!m_canvas.IsBound() || !m_canvas.PushClip(rect))
        return;
    m_overlay.Draw(m_canvas, 0, 0);
    m_canvas.PopClip();
}

// ---- CIconWnd ----

CIconWnd::CIconWnd(CWindow* parent, const CStr& path, bool load)
    : CWindow(parent, UndefinedRect, CStr(), false),
      m_picture("", kUnknownSize, kUnknownSize),
      m_link(false, path, this)
{
    m_link.SetLayoutReader(this);
    if (load)
        LoadLayout(false);
}

CIconWnd* CIconWnd::CreateFromSelectedNode(CWindow* parent)
{
    // Returns null when allocation fails.
    CIconWnd* icon = new (std::nothrow) CIconWnd(parent, CStr(), false);
    if (!icon)
        return nullptr;
    // Binds to the node selected in the tree instead of a path, then reads it.
    icon->m_link.BindSelectedNode();
    icon->m_link.SetCreatedFromTree(true);
    icon->LoadLayout(false);
    return icon;
}

void* CIconWnd::QueryInterface(int32_t id)
{
    switch (id) {
    case IidIconWnd:
        return static_cast<CWindow*>(this);
    case IidUiTreeLink:
    case IidHintHelpLink:
        return &m_link;
    case IidWindowCanvas:
        return &m_canvas;
    case IidImageElement:
    case IidDrawable:
    case IidAlignedBox:
        return &m_picture;
    default:
        return CWindow::QueryInterface(id);
    }
}

bool CIconWnd::LoadLayout(bool keepVisibility)
{
    const bool was = m_link.SetRefreshEnabled(false);
    if (!m_link.ReloadLink(keepVisibility)) {
        m_link.SetRefreshEnabled(was);
        return false;
    }
    // The name is always read so that later values stay in step; the image is set only when
    // visibility is not being kept.
    const CStr name = CUIMgr::NextString();
    if (!keepVisibility)
        SetImage(UnderFolder(CPathMgr::kImagesIcons, name), true);
    PackedRect rect = RequestedRect();
    bool changed = false;
    if (rect.IsDefined() && m_picture.Image().HasHeader()) {
        // A zero width or height is filled from the image, in inclusive coordinates: with left 10
        // and a 32-pixel image, right becomes 41.
        if (Width() == 0) {
            rect.SetRight(rect.Left() + m_picture.Image().Width() - 1);
            changed = true;
        }
        if (Height() == 0) {
            rect.SetBottom(rect.Top() + m_picture.Image().Height() - 1);
            changed = true;
        }
    }
    if (changed)
        SetRect(rect, true);
    // Only the low four bits of each of the next two numbers are used as horizontal and vertical
    // alignment.
    const uint8_t alignH = static_cast<uint8_t>(CUIMgr::NextNumber() & 0x0F);
    const uint8_t alignV = static_cast<uint8_t>(CUIMgr::NextNumber() & 0x0F);
    m_picture.SetAlign(alignH, alignV);
    m_link.SetRefreshEnabled(was);
    if (was)
        m_link.Refresh();
    return true;
}

bool CIconWnd::SetImage(const CStr& name, bool relayout)
{
    if (!m_picture.SetImage(name.Chars(), relayout))
        return false;
    // The window is treated as see-through exactly when the image has the transparent flag.
    SetFlag(WndSeeThrough, (m_picture.Image().Flags() & kImageTransparent) != 0);
    FitPicture();
    InvalidateThrough(UndefinedRect);
    return true;
}

void CIconWnd::FitPicture()
{
    // Before the first layout there is no client area, so the picture keeps its size until OnSize.
    if (!ClientRect().IsDefined())
        return;
    m_picture.SetOuterSize(ClientRect().Width(), ClientRect().Height());
}

void CIconWnd::OnSize()
{
    CWindow::OnSize();
    m_canvas.Attach(this);
    FitPicture();
}

void CIconWnd::OnMarginsChanged()
{
    CWindow::OnMarginsChanged();
    FitPicture();
}

void CIconWnd::Paint(const PackedRect& rect)
{
    if (!m_canvas.IsBound() || !m_canvas.PushClip(rect))
        return;
    m_picture.Draw(m_canvas, ClientRect().Left(), ClientRect().Top());
    m_canvas.PopClip();
}
