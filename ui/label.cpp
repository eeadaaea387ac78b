#include "ui/label.h"

#include "core/ui_mgr.h"
#include "core/ui_tree.h"
#include "ui/link_layout.h"

// ---- CLabel ----

CLabel::CLabel(CWindow* parent, const CStr& path, bool load) : CTextFaceWnd(parent, path)
{
    SetTransparent(true, true);
    if (load)
        m_link.Reload(false);
}

void* CLabel::QueryInterface(int32_t id)
{
    if (id == IidLabel)
        return static_cast<CWindow*>(this);
    return CTextFaceWnd::QueryInterface(id);
}

bool CLabel::LoadLayout(bool keepVisibility)
{
    bool refreshWas;
    if (!BeginLinkLayout(m_link, keepVisibility, refreshWas))
        return false;
    const CStr text = CUIMgr::Tree().ReadText();
    if (!keepVisibility)
        SetText(text, false);
    const uint8_t alignH = static_cast<uint8_t>(CUIMgr::NextAlignH());
    m_text.SetAlign(alignH, static_cast<uint8_t>(m_text.Alignment() >> 4));
    const uint8_t alignV = static_cast<uint8_t>(CUIMgr::NextAlignV());
    m_text.SetAlign(m_text.Alignment() & 0x0F, alignV);
    m_text.foreground = static_cast<uint8_t>(CUIMgr::Tree().ReadValue());
    EndLinkLayout(m_link, refreshWas);
    return true;
}

CWindow* CreateLabelFromSelectedNode(CWindow* parent)
{
    auto* label = new (std::nothrow) CLabel(parent, CStr(), false);
    if (label == nullptr)
        return nullptr;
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

void* CMenuItem::QueryInterface(int32_t id)
{
    if (id == IidMenuItem)
        return static_cast<CWindow*>(this);
    return CTextFaceWnd::QueryInterface(id);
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
    m_text.shadowSize = IsDrawnDown() ? 0 : size;
    m_text.Measure();
    if (refresh)
        m_text.Relayout();
}

void CMenuItem::UpdateTextColor()
{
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
    m_text.shadowSize = IsDrawnDown() ? 0 : upShadowSize;
    m_text.Measure();
    UpdateTextColor();
    CPressable::OnStateChanged(sound);
}

bool CMenuItem::LoadLayout(bool keepVisibility)
{
    bool refreshWas;
    if (!BeginLinkLayout(m_link, keepVisibility, refreshWas))
        return false;
    CUiTree& tree = CUIMgr::Tree();
    SetText(tree.ReadText(), false);
    normalColour = static_cast<uint8_t>(tree.ReadValue());
    UpdateTextColor();
    pressedColour = static_cast<uint8_t>(tree.ReadValue());
    UpdateTextColor();
    disabledColour = static_cast<uint8_t>(tree.ReadValue());
    UpdateTextColor();
    m_text.shadowColour = static_cast<uint8_t>(tree.ReadValue());
    SetShadowSize(static_cast<uint8_t>(tree.ReadValue()), false);
    m_text.SetShadowPos(static_cast<uint32_t>(CUIMgr::NextNumber()), false);
    EndLinkLayout(m_link, refreshWas);
    return true;
}
