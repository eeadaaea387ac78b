/*
 * Recolours squad pictures while a SideColourScope lives. Its constructor saves the shared index
 * map and the global image fill and copy ops, points both side-shade ranges of the map at the
 * palette entries nearest the colour's 18 shades, and installs ops that draw every index through
 * the map. The destructor puts back what was saved, so nested scopes must end in the reverse order
 * of their creation. The nearest entries are kept for up to eight colour and palette pairs.
 */
#include "ui/side_colours.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "core/display_surface.h"
#include "core/path_mgr.h"
#include "core/resource_mgr.h"
#include "ui/ui_link.h"

namespace {

// Translates each picture index before it is drawn; it is the identity except over the side shades
// while a scope is active.
uint8_t g_map[256];
bool g_mapReady = false;

void IdentityMap()
{
    for (int i = 0; i < 256; ++i)
        g_map[i] = uint8_t(i);
    g_mapReady = true;
}

void MappedFill(uint8_t* dest, uint8_t colour, int count, int column, int row)
{
    DefaultImageFill(dest, g_map[colour], count, column, row);
}

// The column and row are ignored; each source index is drawn through the map.
void MappedCopy(uint8_t* dest, const uint8_t* source, int count, int, int)
{
    if (dest == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        dest[i] = g_map[source[i]];
}

// The nearest entries of every side shade take thousands of distance sums,
// and a screen paints many windows in one colour over one palette: the
// shades found are kept per colour, with the palette and the shades they
// were found for, so a palette change finds them again.
struct FoundShades {
    bool valid = false;
    uint8_t colour = 0;
    uint8_t palette[3 * kFirstSideShade] = {};
    uint8_t units[3 * kSideShadeCount] = {};
    uint8_t entries[kSideShadeCount] = {};
};
FoundShades g_found[8];
int g_nextFound = 0;

const uint8_t* ShadesFor(uint8_t colour, const uint8_t* palette, const uint8_t* units)
{
    // A hit needs the same colour, the same 18 unit shades and the same first 220 palette entries,
    // which are the only ones NearestPaletteEntry reads.
    for (const FoundShades& f : g_found)
        if (f.valid && f.colour == colour && std::memcmp(f.units, units, sizeof f.units) == 0 &&
            std::memcmp(f.palette, palette, sizeof f.palette) == 0)
            return f.entries;
    FoundShades& f = g_found[g_nextFound];
    // Round robin: a ninth distinct set overwrites the oldest slot.
    g_nextFound = (g_nextFound + 1) % int(std::size(g_found));
    f.valid = true;
    f.colour = colour;
    std::memcpy(f.palette, palette, sizeof f.palette);
    std::memcpy(f.units, units, sizeof f.units);
    for (int k = 0; k < kSideShadeCount; ++k)
        f.entries[k] = NearestPaletteEntry(palette, units + 3 * k);
    return f.entries;
}

}  // namespace

SideColourScope::SideColourScope(uint8_t colour)
{
    if (colour == kNoSideColour || colour == kPaintedSideColour)
        return;
    const CDisplaySurface* display = GetDisplaySurface();
    if (display == nullptr)
        return;
    RawResource units;
    {
        ResourceFolderScope folder;
        CResourceMgr::SetCurrentFolder(CPathMgr::Path(CPathMgr::kPalettes).Chars());
        if (!CResourceMgr::LoadPalette("BattleUnits", units))
            return;
    }
    // 18 shades of 3 bytes per colour, so colour 2 starts at byte 108 and needs a palette of at
    // least 162 bytes.
    const uint32_t first = uint32_t(colour) * kSideShadeCount * 3;
    if (units.data == nullptr || first + kSideShadeCount * 3 > units.size)
        return;
    // Built lazily so that indices outside the side shades draw unchanged.
    if (!g_mapReady)
        IdentityMap();
    // Saved before any change, so an inner scope restores the outer scope's mapping rather than
    // the identity.
    std::memcpy(m_savedMap, g_map, sizeof g_map);
    m_savedFill = ImageFillOp;
    m_savedCopy = ImageCopyOp;
    const uint8_t* entries = ShadesFor(colour, display->RawPalette(), units.data + first);
    for (int k = 0; k < kSideShadeCount; ++k) {
        // Both sides' ranges get the same shades, so "Icon_r" and "Icon_l" pictures look alike.
        g_map[kFirstSideShade + k] = entries[k];
        g_map[kSecondSideShade + k] = entries[k];
    }
    ImageFillOp = MappedFill;
    ImageCopyOp = MappedCopy;
    m_active = true;
}

SideColourScope::~SideColourScope()
{
    if (!m_active)
        return;
    std::memcpy(g_map, m_savedMap, sizeof g_map);
    ImageFillOp = m_savedFill;
    ImageCopyOp = m_savedCopy;
}

uint8_t SideColourScope::DrawnIndex(uint8_t index)
{
    if (!g_mapReady)
        IdentityMap();
    // The map is only applied while a scope's fill op is installed; otherwise the index is drawn
    // as given.
    return ImageFillOp == MappedFill ? g_map[index] : index;
}

uint8_t NearestPaletteEntry(const uint8_t* palette, const uint8_t* rgb)
{
    // Only entries 1 to 219 are searched. The squared distance is weighted 3, 4 and 2 for red,
    // green and blue, reaching at most 585225, which fits in int32. The strict comparison keeps
    // the lower index on ties, and an exact match gives 0.
    int best = 1;
    int32_t bestDistance = INT32_MAX;
    for (int i = 1; i < kFirstSideShade; ++i) {
        const int32_t dr = int32_t(palette[3 * i]) - rgb[0];
        const int32_t dg = int32_t(palette[3 * i + 1]) - rgb[1];
        const int32_t db = int32_t(palette[3 * i + 2]) - rgb[2];
        const int32_t d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return uint8_t(best);
}
