#pragma once
// Controls whose whole face is one shadowed text: the label ("Lbl" nodes) and
// the main menu's entry. Also the caption element that repaints its window
// when it changes, which other controls embed.

#include <cstdint>

#include "ui/button.h"
#include "ui/text_element.h"
#include "ui/text_face_wnd.h"
#include "ui/ui_link.h"
#include "ui/window.h"

// A text element whose relayout repaints its whole window: the caption is
// the shadowed kind, the plain one serves list labels and resource rows.
template <class Element>
class CWindowText : public Element {
public:
    explicit CWindowText(CWindow* window)
        : Element(CStr(), kUnknownSize, kUnknownSize, 0, 0, true, 0), m_window(window)
    {}
    void Relayout() override
    {
        if (m_window != nullptr)
            m_window->Invalidate();
    }

private:
    CWindow* m_window;
};

using CWindowCaption = CWindowText<CShadowTextElement>;
using CWindowTextElement = CWindowText<CTextElement>;

enum LabelInterfaceId : int32_t {
    IidLabel = 13,
    IidMenuItem = 16,
};

class CLabel : public CTextFaceWnd<CWindow, CWindowCaption, IidLabel> {
public:
    CLabel(CWindow* parent, const CStr& path, bool load);
    ~CLabel() override { PrepareDestroy(); }

    CWindowCaption& Caption() { return m_text; }

private:
    void ReadFace(bool keepVisibility) override;
};

// Makes a label under the parent bound to the tree's selected node and reads
// it (the factory the tree links use for "Label" children).
CWindow* CreateLabelFromSelectedNode(CWindow* parent);

class CMenuItem : public CTextFaceWnd<CPressable, CWindowCaption, IidMenuItem> {
public:
    CMenuItem(CWindow* parent, const CStr& path, bool load);
    ~CMenuItem() override { PrepareDestroy(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnStateChanged(bool sound) override;

    void SetShadowSize(uint8_t size, bool refresh);
    void UpdateTextColor();

    CWindowCaption& Caption() { return m_text; }
    uint8_t upShadowSize = 3;
    uint8_t normalColour = 15;
    uint8_t pressedColour = 15;
    uint8_t disabledColour = 7;

private:
    void ReadFace(bool) override;
};
