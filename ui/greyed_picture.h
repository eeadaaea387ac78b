#pragma once
// The greyed look of a disabled control's picture. Many button pictures carry
// their word baked into the image ("Trade", "OK", "Cancel"), so the look
// keeps every pixel of the picture where it is and only changes its colour:
// each colour becomes a muted grey of its own brightness, squeezed towards
// the middle so that it is duller than the live picture yet still reads
// against the darker face of a disabled skin. Pixels the picture leaves
// transparent stay as the face was drawn.

#include <cstdint>

#include "core/image_rows.h"

// The palette entry each colour index is greyed to, for a palette of 768 RGB
// bytes. The 256 entries are searched once per palette: the table is kept
// with the palette it was made for and made again only when the palette
// changes. Only entries below the side shades are chosen (the battle screen
// repaints those), never entry 0, so no pixel of a picture turns black.
const uint8_t* GreyedColours(const uint8_t* palette);

// While it lives, pictures are drawn greyed with the palette on the screen
// (through the operations in force, so a side colour still applies); with no
// screen they are drawn as painted. Scopes nest.
class GreyedPictureScope {
public:
    GreyedPictureScope();
    ~GreyedPictureScope();
    GreyedPictureScope(const GreyedPictureScope&) = delete;
    GreyedPictureScope& operator=(const GreyedPictureScope&) = delete;

private:
    ImageRowHook m_previous;
};
