/*
 * Reads a fixed count of texts from its node into a list and shows the first of them.
 */
#include "ui/list_label.h"

#include "core/ui_mgr.h"
#include "core/ui_tree.h"

CListLabel::CListLabel(CWindow* parent, const CStr& path, int16_t stringCount, bool load)
    : CTextFaceWnd(parent, path), m_count(stringCount)
{
    SetTransparent(true, true);
    if (load)
        LoadLayout(false);
}

CListLabel::~CListLabel()
{
    PrepareDestroy();
    m_strings.SetSize(0);
}

void CListLabel::ReadFace(bool)
{
    const bool firstLoad = !m_loadedOnce;
    m_loadedOnce = true;
    CUiTree& tree = CUIMgr::Tree();
    for (int32_t i = 0; i < m_count; ++i)
        m_strings.Append(tree.ReadText());
    if (firstLoad && m_count > 0)
        SetText(m_strings.GetString(0), false);
    ReadAlignmentAndColour();
}
