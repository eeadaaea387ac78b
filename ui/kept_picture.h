#pragma once
// CKeptPicture: a picture a window keeps on the screen between its paints,
// so that it can move it instead of drawing it again (the map's scroll).
//
// The screen holds the picture only while no other window has painted over
// it. The window manager tells the kept pictures of every repaint it hands
// out, and a picture that another window paints over, in any part, is void
// until its owner keeps it again after painting it whole. So whatever lay
// over it and went (a hint, a message, a menu, a dialog, a panel), and a
// parent that painted its ground under it, voids it without anybody having
// to tell its owner.

#include "core/packed_geometry.h"

class CWindow;

class CKeptPicture {
public:
    explicit CKeptPicture(const CWindow* owner);
    ~CKeptPicture();
    CKeptPicture(const CKeptPicture&) = delete;
    CKeptPicture& operator=(const CKeptPicture&) = delete;

    // The owner has just painted the picture whole over this screen area.
    void Keep(const PackedRect& screenArea);
    void Void() { m_area = UndefinedRect; }
    // Whether the screen still shows the picture kept, there and at that size.
    bool HeldAt(const PackedRect& screenArea) const { return m_area.IsDefined() && m_area == screenArea; }

    // A repaint of the window over this screen area, as the window manager
    // hands it out: every picture of another owner that it meets is void.
    static void NotePaint(const CWindow* window, const PackedRect& screenArea);

private:
    const CWindow* m_owner;
    PackedRect m_area = UndefinedRect;
    CKeptPicture* m_next = nullptr;
};
