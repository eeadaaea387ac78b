#pragma once
// A control whose whole face is one text element read from its tree node:
// the label, the list label and the main menu's entry differ only in what
// they read and in the window they are (plain or pressable).

#include <cstdint>

#include "core/ref_string.h"
#include "ui/composite_wnd.h"
#include "ui/layout_box.h"
#include "ui/text_element.h"
#include "ui/ui_link.h"
#include "ui/window.h"

template <class Base, class Element>
class CTextFaceWnd : public Base, public LayoutReader {
public:
    CTextFaceWnd(CWindow* parent, const CStr& path)
        : Base(parent, UndefinedRect, CStr(), false), m_text(this), m_link(false, path, this)
    {
        m_link.SetLayoutReader(this);
    }

    // The text, link and canvas interfaces; the control's own ones are asked of it first.
    void* QueryInterface(int32_t id) override
    {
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

protected:
    Element m_text;
    CHintHelpLink m_link;
    CWindowCanvas m_canvas;
};
