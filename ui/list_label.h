#pragma once
// CListLabel: a plain-text label that reads a fixed number of localized
// strings from its node into a list and shows the first of them.

#include <cstdint>

#include "core/string_list.h"
#include "ui/label.h"
#include "ui/text_face_wnd.h"

constexpr int32_t IidListLabel = 33;

class CListLabel : public CTextFaceWnd<CWindow, CWindowTextElement, IidListLabel> {
public:
    CListLabel(CWindow* parent, const CStr& path, int16_t stringCount, bool load);
    ~CListLabel() override;

    CStringList& Strings() { return m_strings; }
    CWindowTextElement& TextElement() { return m_text; }

private:
    void ReadFace(bool) override;

    CStringList m_strings;
    int16_t m_count;
    bool m_loadedOnce = false;
};
