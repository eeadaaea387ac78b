/*
 * Text-face windows that read their look from the UI tree. CLabel is a transparent text. CMenuItem
 * is a pressable text with normal, pressed and disabled colours and a shadow that is dropped while
 * it is drawn down. Both read their values in ReadFace, in the order the tree holds them.
 */
#include "ui/label.h"

#include "core/ui_mgr.h"
#include "core/ui_tree.h"

// ---- CLabel ----

CLabel::CLabel(CWindow* parent, const CStr& path, bool load) : CTextFaceWnd(parent, path)
{
    SetTransparent(true, true);
    if (load)
        m_link.Reload(false);
}

void CLabel::ReadFace(bool keepVisibility)
{
    // The text is read even when it is not used, so the tree is past it before alignment and
    // colour are read.
    const CStr text = CUIMgr::Tree().ReadText();
    if (!keepVisibility)
        SetText(text, false);
    ReadAlignmentAndColour();
}

CWindow* CreateLabelFromSelectedNode(CWindow* parent)
{
    auto* label = new (std::nothrow) CLabel(parent, CStr(), false);
    if (label == nullptr)
        return nullptr;
    // A label made this way reads the tree's selected node instead of a path; null only when
    // allocation fails.
    label->Link().BindSelectedNode();
    label->Link().Reload(false);
    return label;
}

// ---- CMenuItem ----

CMenuItem::CMenuItem(CWindow* parent, const CStr& path, bool load) : CTextFaceWnd(parent, path)
{
    m_text.SetAlign(AlignCentre, AlignCentre);
    SetTransparent(true, false);
    if (load)
        m_link.Reload(false);
}

void CMenuItem::OnEnable()
{
    CPressable::OnEnable();
    UpdateTextColor();
}

void CMenuItem::OnDisable()
{
    CPressable::OnDisable();
    UpdateTextColor();
}

void CMenuItem::SetShadowSize(uint8_t size, bool refresh)
{
    upShadowSize = size;
    // upShadowSize keeps the size for when the item comes up again; while drawn down the text has
    // no shadow. It is measured again because the shadow changes its size.
    m_text.shadowSize = IsDrawnDown() ? 0 : size;
    m_text.Measure();
    if (refresh)
        m_text.Relayout();
}

void CMenuItem::UpdateTextColor()
{
    // Disabled takes precedence over pressed: a disabled item drawn down still gets
    // disabledColour.
    if (!IsEnabled()) {
        m_text.foreground = disabledColour;
    } else if (IsDrawnDown()) {
        m_text.foreground = pressedColour;
    } else {
        m_text.foreground = normalColour;
    }
}

void CMenuItem::OnStateChanged(bool sound)
{
    // The text is updated before the base call, so the state handler sees the new look.
    m_text.shadowSize = IsDrawnDown() ? 0 : upShadowSize;
    m_text.Measure();
    UpdateTextColor();
    CPressable::OnStateChanged(sound);
}

void CMenuItem::ReadFace(bool)
{
    CUiTree& tree = CUIMgr::Tree();
    SetText(tree.ReadText(), false);
    // Each colour is applied as soon as it is read, so the foreground always matches the colour in
    // force.
    normalColour = static_cast<uint8_t>(tree.ReadValue());
    UpdateTextColor();
    pressedColour = static_cast<uint8_t>(tree.ReadValue());
    UpdateTextColor();
    disabledColour = static_cast<uint8_t>(tree.ReadValue());
    UpdateTextColor();
    m_text.shadowColour = static_cast<uint8_t>(tree.ReadValue());
    SetShadowSize(static_cast<uint8_t>(tree.ReadValue()), false);
    // The shadow position comes from CUIMgr::NextNumber, not from the tree's ReadValue.
    m_text.SetShadowPos(static_cast<uint32_t>(CUIMgr::NextNumber()), false);
}
