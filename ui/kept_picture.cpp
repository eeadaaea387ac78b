/*
 * Every CKeptPicture sits in a singly linked list, newest first. The constructor pushes the
 * picture, the destructor unlinks it, and NotePaint walks the list on each repaint to void the
 * pictures of other owners that the painted area overlaps.
 */
#include "ui/kept_picture.h"

namespace {
// Few windows keep a picture (one map at a time): a list walked per repaint.
CKeptPicture* g_first = nullptr;
}  // namespace

CKeptPicture::CKeptPicture(const CWindow* owner) : m_owner(owner), m_next(g_first)
{
    g_first = this;
}

CKeptPicture::~CKeptPicture()
{
    // Walking through pointers to links lets the head and inner nodes be unlinked by the same
    // code.
    for (CKeptPicture** link = &g_first; *link != nullptr; link = &(*link)->m_next) {
        if (*link == this) {
            *link = m_next;
            break;
        }
    }
}

void CKeptPicture::Keep(const PackedRect& screenArea)
{
    m_area = screenArea;
}

void CKeptPicture::NotePaint(const CWindow* window, const PackedRect& screenArea)
{
    // An undefined area voids nothing.
    if (!screenArea.IsDefined())
        return;
    for (CKeptPicture* picture = g_first; picture != nullptr; picture = picture->m_next) {
        if (picture->m_owner == window)
            continue;
        PackedRect overlap = picture->m_area;
        overlap.Intersect(screenArea);
        if (overlap.IsDefined())
            picture->Void();
    }
}
