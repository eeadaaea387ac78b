#pragma once
// A control whose whole face is one text element read from its tree node:
// the label, the list label and the main menu's entry differ only in what
// they read, in the interface they answer to and in the window they are
// (plain or pressable).

#include <cstdint>

#include "core/ref_string.h"
#include "core/ui_mgr.h"
#include "ui/composite_wnd.h"
#include "ui/layout_box.h"
#include "ui/link_layout.h"
#include "ui/text_element.h"
#include "ui/ui_link.h"
#include "ui/window.h"

template <class Base, class Element, int32_t OwnInterface>
class CTextFaceWnd : public Base, public LayoutReader {
public:
    CTextFaceWnd(CWindow* parent, const CStr& path)
        : Base(parent, UndefinedRect, CStr(), false), m_text(this), m_link(false, path, this)
    {
        m_link.SetLayoutReader(this);
    }

    // The control's own interface, then the text, link and canvas ones.
    void* QueryInterface(int32_t id) override
    {
        if (id == OwnInterface)
            return static_cast<CWindow*>(this);
        switch (id) {
        case IidTextElement:
        case IidDrawable:
        case IidAlignedBox:
            return static_cast<CAlignedBox*>(&m_text);
        case IidHintHelpLink:
        case IidUiTreeLink:
            return &m_link;
        case IidWindowCanvas:
            return &m_canvas;
        default:
            return Base::QueryInterface(id);
        }
    }

    void Paint(const PackedRect& rect) override
    {
        if (!m_canvas.IsBound() || !m_canvas.PushClip(rect))
            return;
        m_text.Draw(m_canvas, this->ClientRect().Left(), this->ClientRect().Top());
        m_canvas.PopClip();
    }

    void OnSize() override
    {
        Base::OnSize();
        m_canvas.Attach(this);
        if (this->ClientRect().IsDefined())
            m_text.SetOuterSize(this->ClientRect().Width(), this->ClientRect().Height());
    }

    void OnTextChanged() override
    {
        Base::OnTextChanged();
        m_text.SetText(this->Text(), false);
    }

    void SetTransparent(bool on, bool redraw)
    {
        this->SetFlag(WndSeeThrough, on);
        m_text.noFill = on ? 1 : 0;
        if (redraw)
            this->Invalidate();
    }

    CHintHelpLink& Link() { return m_link; }

    // The reading protocol around the control's own values, once for every
    // text face.
    bool LoadLayout(bool keepVisibility) override
    {
        bool refreshWas;
        if (!BeginLinkLayout(m_link, keepVisibility, refreshWas))
            return false;
        ReadFace(keepVisibility);
        EndLinkLayout(m_link, refreshWas);
        return true;
    }

protected:
    // The control's own values of its node, in their order.
    virtual void ReadFace(bool keepVisibility) = 0;

    // The values a label's node ends with: the horizontal alignment, the
    // vertical one and the text colour.
    void ReadAlignmentAndColour()
    {
        const uint8_t alignH = static_cast<uint8_t>(CUIMgr::NextAlignH());
        m_text.SetAlign(alignH, static_cast<uint8_t>(m_text.Alignment() >> 4));
        const uint8_t alignV = static_cast<uint8_t>(CUIMgr::NextAlignV());
        m_text.SetAlign(m_text.Alignment() & 0x0F, alignV);
        m_text.foreground = static_cast<uint8_t>(CUIMgr::NextNumber());
    }

    Element m_text;
    CHintHelpLink m_link;
    CWindowCanvas m_canvas;
};
