#pragma once
// Where a drawing context's surface lies on the screen, for the observers of
// pictures and lines that check what was drawn against what a person sees.

#include <cstdint>

#include "core/packed_geometry.h"

class CDrawContext;

struct ScreenView {
    PackedPoint offset{0, 0};  // the context's surface point (0, 0) on the screen
    // The context's whole window and its current clip, in screen coordinates,
    // and the area of the screen itself.
    PackedRect window, clip, screen;
    // The 8-bit screen: the byte of screen point (0, 0) and the bytes from
    // one row to the next.
    const uint8_t* pixels = nullptr;
    int32_t pitch = 0;

    // A rectangle of the context's surface, moved to screen coordinates.
    PackedRect OnScreen(PackedRect rect) const;
};

ScreenView ViewOnScreen(const CDrawContext& dc);
