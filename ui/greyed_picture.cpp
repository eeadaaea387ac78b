#include "ui/greyed_picture.h"

#include <cstring>

#include "core/display_surface.h"
#include "core/image_rows.h"
#include "core/raster.h"
#include "ui/side_colours.h"

namespace {

// A colour of brightness b (0..255) greys to kFloor + b * kSpan / 256: white
// lands near 200 and black near 48, a quarter darker at the top and lifted
// at the bottom. Light words on a dark disabled face keep better than 4:1,
// and a dark outline stays an outline instead of vanishing into black.
constexpr int32_t kFloor = 48;
constexpr int32_t kSpan = 152;

int32_t Brightness(const uint8_t* rgb)
{
    return (299 * rgb[0] + 587 * rgb[1] + 114 * rgb[2]) / 1000;
}

uint8_t NearestGrey(const uint8_t* palette, int32_t level)
{
    const uint8_t grey[3] = {uint8_t(level), uint8_t(level), uint8_t(level)};
    return NearestPaletteEntry(palette, grey);
}

struct GreyTable {
    bool valid = false;
    uint8_t palette[kPaletteSize] = {};
    uint8_t entries[256] = {};
};

GreyTable g_table;

// The table and the row operations of the picture being drawn.
const uint8_t* g_greys = nullptr;
ImageFillOpFn g_fill = nullptr;
ImageCopyOpFn g_copy = nullptr;

void GreyedFill(uint8_t* dest, uint8_t colour, int count, int column, int row)
{
    g_fill(dest, g_greys[colour], count, column, row);
}

void GreyedCopy(uint8_t* dest, const uint8_t* source, int count, int column, int row)
{
    CopyMapped(g_copy, dest, source, count, column, row, [](uint8_t colour) { return g_greys[colour]; });
}

void GreyedRows(int x, int y, const PackedRect& clip, PixelBlock block, uint32_t tableSize, bool wideLengths,
                bool transparent, ImageFillOpFn fill, ImageCopyOpFn copy, uint16_t pitch, uint8_t* dest)
{
    // The palette is read here, not when the scope opens: drawing the
    // picture has just made its own palette current.
    const CDisplaySurface* display = GetDisplaySurface();
    if (display == nullptr) {
        DecodeImageRows(x, y, clip, block, tableSize, wideLengths, transparent, fill, copy, pitch, dest);
        return;
    }
    g_greys = GreyedColours(display->RawPalette());
    g_fill = fill;
    g_copy = copy;
    DecodeImageRows(x, y, clip, block, tableSize, wideLengths, transparent, GreyedFill, GreyedCopy, pitch,
                    dest);
}

}  // namespace

const uint8_t* GreyedColours(const uint8_t* palette)
{
    if (g_table.valid && std::memcmp(g_table.palette, palette, kPaletteSize) == 0)
        return g_table.entries;
    std::memcpy(g_table.palette, palette, kPaletteSize);
    for (int i = 0; i < 256; ++i)
        g_table.entries[i] = NearestGrey(palette, kFloor + Brightness(palette + 3 * i) * kSpan / 256);
    g_table.valid = true;
    return g_table.entries;
}

GreyedPictureScope::GreyedPictureScope() : m_previous(g_imageRowHook)
{
    g_imageRowHook = GreyedRows;
}

GreyedPictureScope::~GreyedPictureScope()
{
    g_imageRowHook = m_previous;
}
