#pragma once
// Every resource the game reads by a name written in its code, wherever the
// read is. The start checks each of them, so a pack that lost one to a
// damage stops the start named rather than leaving a screen black, a
// battlefield bare or a panel's buttons blank later on. A test holds every
// fixed path of the code to this list.

#include <span>

#include "core/pack_format.h"

struct FixedResource {
    const char* path;
    ResourceType type;
};

// The names of the palettes the pictures are drawn in, read before any
// window is made.
inline constexpr FixedResource kPaletteList{"/Palettes/pallist", pack_format::kPaletteTableType};
// The start-up fonts, which get the numbers 0, 1 and 2 in this order.
inline constexpr FixedResource kStartUpFonts[] = {
    {"/Locale/Fonts/font", pack_format::kFontType},
    {"/Locale/Fonts/smallnum", pack_format::kFontType},
    {"/Locale/Fonts/smallestnum", pack_format::kFontType},
};

// All of them, the two above included.
std::span<const FixedResource> FixedResources();
