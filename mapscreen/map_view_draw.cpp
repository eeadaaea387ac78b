// The drawing pass of the map view. The strips hold region ids and pixel
// classes, not colours: while a strip is drawn the raster's row hook colours
// every run by the state of its region (owner colour, highlight) or fills it
// with a texture anchored to map coordinates.

#include <algorithm>
#include <cstring>

#include "core/font.h"
#include "core/four_cc.h"
#include "core/image_rows.h"
#include "core/raster.h"
#include "game/game_object.h"
#include "game/game_world.h"
#include "game/province_record.h"
#include "game/running_game.h"
#include "mapscreen/map_view.h"

// What the colouring operations share while one strip band is drawn. The
// raster's row operations are plain functions, so this lives here.
struct MapDrawPass {
    static RegionState regions[32];
    // Left edge of the current strip in map pixels; Put adds it to the strip column so the sea and
    // grass textures line up across neighbouring strips.
    static int32_t stripX;
    static const MapTexture* sea;
    static const MapTexture* grass;
    // The texture row of the last pixel row, per texture.
    static int32_t cachedRow[2];
    static const uint8_t* cachedLine[2];

    static void ResetCache()
    {
        cachedRow[0] = cachedRow[1] = -1;
        cachedLine[0] = cachedLine[1] = nullptr;
    }
    // Returns the texture row for a pixel row, wrapping with the height mask: with a 64-row
    // texture, row 130 gives 130 & 63 = 2. It returns null when the texture was not made, and it
    // caches the row pointer so the many runs of one pixel row skip the multiply.
    static const uint8_t* TextureLine(int32_t which, int32_t row)
    {
        const MapTexture* t = which == 0 ? sea : grass;
        if (t == nullptr || t->pixels == nullptr)
            return nullptr;
        const int32_t r = row & t->heightMask;
        if (cachedRow[which] != r) {
            cachedRow[which] = r;
            cachedLine[which] = t->pixels + static_cast<intptr_t>(r) * t->pitch;
        }
        return cachedLine[which];
    }
    // Colour of a region pixel (id below 31).
    static uint8_t RegionColour(uint8_t value)
    {
        // Classes 0 and 7 take ramp entry 4, or the highlight level when highlighted. Classes 1..6
        // take entry c-1, except that class 2 of a region highlighted at level 0 takes entry 0.
        // For example, value 0x45 is local id 5 in class 2, giving entry 1 of that region's owner
        // colour.
        const RegionState& s = regions[value & 31];
        const int32_t c = value >> 5;
        if (c == 0 || c == 7)
            return MapRampColour(s.owner, s.highlighted ? s.level : 4);
        int32_t e = c - 1;
        if (s.highlighted && e == 1 && s.level == 0)
            e = 0;
        return MapRampColour(s.owner, e);
    }
    // Writes count pixels of one strip value; column and row are strip coordinates.
    static void Put(uint8_t* dest, uint8_t value, int count, int column, int row)
    {
        // A region pixel is coloured by its region's state. A pixel with no region (id 31) becomes
        // river or way colour, or else sea texture for class 7 and grass texture for any other
        // class.
        if ((value & 31) != 31) {
            std::memset(dest, RegionColour(value), static_cast<size_t>(count));
            return;
        }
        if ((value >> 5) == kMapRiverClass) {
            std::memset(dest, kMapRiverColour, static_cast<size_t>(count));
            return;
        }
        if ((value >> 5) == kMapWayClass) {
            std::memset(dest, kMapWayColour, static_cast<size_t>(count));
            return;
        }
        const int32_t which = (value >> 5) == 7 ? 0 : 1;
        const MapTexture* t = which == 0 ? sea : grass;
        const uint8_t* line = TextureLine(which, row);
        if (line == nullptr) {
            // No texture of a power-of-two size: plain neutral ground.
            std::memset(dest, MapRampColour(6, 4), static_cast<size_t>(count));
            return;
        }
        // Block copies that wrap at the texture's width.
        int32_t x = (column + stripX) & t->widthMask;
        while (count > 0) {
            const int32_t n = std::min<int32_t>(count, t->widthMask + 1 - x);
            std::memcpy(dest, line + x, static_cast<size_t>(n));
            dest += n;
            count -= n;
            x = 0;
        }
    }
    static void Fill(uint8_t* dest, uint8_t colour, int count, int column, int row)
    {
        // A null destination writes nothing.
        if (dest != nullptr)
            Put(dest, colour, count, column, row);
    }
    static void Copy(uint8_t* dest, const uint8_t* source, int count, int column, int row)
    {
        if (dest == nullptr)
            return;
        // Runs of one value in a literal run go out in one piece.
        int i = 0;
        // A literal run is split into runs of equal values so that Put can memset or texture each
        // piece. Passing column + i keeps the texture aligned for each piece.
        while (i < count) {
            int j = i + 1;
            while (j < count && source[j] == source[i])
                ++j;
            Put(dest + i, source[i], j - i, column + i, row);
            i = j;
        }
    }
};

RegionState MapDrawPass::regions[32];
int32_t MapDrawPass::stripX = 0;
const MapTexture* MapDrawPass::sea = nullptr;
const MapTexture* MapDrawPass::grass = nullptr;
int32_t MapDrawPass::cachedRow[2] = {-1, -1};
const uint8_t* MapDrawPass::cachedLine[2] = {nullptr, nullptr};

namespace {

void DrawRegionSpansHook(int x, int y, const PackedRect& clip, PixelBlock block, uint32_t tableSize,
                         bool wideLengths, bool transparent, ImageFillOpFn, ImageCopyOpFn, uint16_t pitch,
                         uint8_t* dest)
{
    // Clears the line cache before each image is decoded, so no row pointer from an earlier image
    // is reused.
    MapDrawPass::ResetCache();
    DecodeImageRows(x, y, clip, block, tableSize, wideLengths, transparent, MapDrawPass::Fill,
                    MapDrawPass::Copy, pitch, dest);
}

// The wrap masks need power-of-two sizes that fit a byte mask (at most 128). On any failure,
// pixels stays null and Put falls back to plain neutral ground.
bool MakeTexture(const ImageData& image, MapTexture& texture)
{
    texture.pixels = nullptr;
    if (!image.HasHeader())
        return false;
    const uint8_t wBit = SingleBitIndex(image.Width()), hBit = SingleBitIndex(image.Height());
    if (wBit > 7 || hBit > 7)
        return false;
    if (!texture.surface.CreateSurface(image.Width(), image.Height()))
        return false;
    DrawImage(texture.surface, image.HotX(), image.HotY(), image, UndefinedRect);
    texture.pixels = texture.surface.Surface().pixels;
    texture.pitch = texture.surface.Surface().pitch;
    texture.widthMask = static_cast<uint8_t>(image.Width() - 1);
    texture.heightMask = static_cast<uint8_t>(image.Height() - 1);
    return true;
}

}  // namespace

void CMapView::PrepareTextures()
{
    // Restores the caller's palette-lock state once both textures are built.
    const bool wasLocked = IsPaletteLocked();
    SetPaletteLock(true);
    MakeTexture(m_sea, m_seaTexture);
    MakeTexture(m_grass, m_grassTexture);
    SetPaletteLock(wasLocked);
    // Resets every region to neutral and unhighlighted, so no state from a previous draw remains.
    for (RegionState& r : MapDrawPass::regions)
        r = RegionState{};
}

void CMapView::DrawSprite(CDrawContext& dc, int32_t sprite, int32_t x, int32_t y) const
{
    // SpriteNone (-1) and other out-of-range indexes draw nothing. The point is scaled before
    // drawing.
    if (sprite < 0 || sprite >= SpriteCount)
        return;
    const PackedPoint p = ScaledPoint(x, y);
    DrawImage(dc, p.X(), p.Y(), m_sprites[sprite], UndefinedRect);
}

void CMapView::DrawRecruitMarker(CDrawContext& dc, const ProvinceRecord& province) const
{
    // With nothing recruited, only the revolt picture is drawn, and only when the chance exceeds
    // 3. Otherwise the count picture is drawn, in its revolt variant from chance 4 on, with the
    // signed count (such as "+3") centred on the army point. Counts above 99 use font 1.
    const int32_t n = RecruitCountOf(province);
    const int16_t chance = RevoltChanceOf(province.index);
    const int32_t ax = province.points[2], ay = province.points[3];
    if (n == 0) {
        if (chance > 3)
            DrawSprite(dc, SpriteRecruitRevolt, ax, ay);
        return;
    }
    DrawSprite(dc, chance < 4 ? SpriteRecruitCount : SpriteRecruitCountRevolt, ax, ay);
    CStr text;
    text.Format("%+ld", static_cast<long>(n));
    const FontData& font = SelectFont(n > 99 ? 1 : 0);
    const PackedPoint p = ScaledPoint(ax, ay);
    DrawText(dc, p.X() - MeasureTextWidth(text, font) / 2, p.Y() - MeasureTextHeight(text, font) / 2, text, 8,
             0, true, font);
}

void CMapView::Draw(CDrawContext& dc)
{
    // Without loaded strips nothing is drawn: no ground, sprites or markers.
    if (!m_blocksLoaded || m_strips->empty())
        return;
    CGameWorld* world = GameWorld();
    // With no world the count is 0, so every band entry is reset to neutral and no province
    // pictures are drawn.
    const int32_t provinces = world != nullptr ? world->ProvinceCount() : 0;
    const int32_t stripWidth = 1 << m_stripShift;
    const int32_t bandHeight = 1 << m_bandShift;

    MapDrawPass::sea = &m_seaTexture;
    MapDrawPass::grass = &m_grassTexture;
    // The region-colouring hook is in force only while strips are drawn. It is restored afterwards
    // so sprites and text use normal image decoding.
    const ImageRowHook previousHook = g_imageRowHook;
    g_imageRowHook = DrawRegionSpansHook;
    for (size_t i = 0; i < m_strips->size(); ++i) {
        const ImageData& strip = (*m_strips)[i];
        const int32_t x = static_cast<int32_t>(i) * stripWidth;
        if (!IsImageVisible(dc, x, 0, strip, UndefinedRect))
            continue;
        MapDrawPass::stripX = x;
        const auto& bands = m_descriptor.strips[i];
        for (size_t j = 0; j < bands.size(); ++j) {
            const int32_t y = static_cast<int32_t>(j) * bandHeight;
            const MapBandPairs& band = bands[j];
            // Entries past this band's pairs keep what the previous band set.
            for (size_t p = 0; p < band.provinces.size() && p < 32; ++p) {
                RegionState& r = MapDrawPass::regions[p];
                const int32_t index = band.provinces[p];
                // A province index beyond the world's provinces is drawn as neutral ground.
                if (index >= provinces) {
                    r = RegionState{};
                    continue;
                }
                const ProvinceRecord& province = world->Province(index);
                r.owner = MapOwnerColour(province);
                const uint8_t state = ProvinceState(index);
                r.level = static_cast<uint8_t>((state & kProvinceLevelMask) >> 3);
                r.highlighted = (state & kProvinceHighlighted) ? 1 : 0;
            }
            // Clipping to the band's rows makes each band use the region table just filled. With
            // 128-row bands, band 2 covers rows 256..383.
            DrawImage(dc, x, y, strip, PackedRect(0, y, stripWidth - 1, y + bandHeight - 1));
        }
    }
    g_imageRowHook = previousHook;

    for (int32_t i = 0; i < provinces; ++i) {
        const ProvinceRecord& p = world->Province(i);
        const int32_t castle = CastleSpriteOf(p);
        // While a march is animated, no province flag is drawn; the marching flag is drawn last
        // instead.
        const int32_t flag = m_busy ? SpriteNone : FlagSpriteOf(p);
        // The picture whose point is lower on the map is drawn second, so it overlaps the other.
        if (p.points[3] >= p.points[1]) {
            DrawSprite(dc, castle, p.points[0], p.points[1]);
            DrawSprite(dc, flag, p.points[2], p.points[3]);
        } else {
            DrawSprite(dc, flag, p.points[2], p.points[3]);
            DrawSprite(dc, castle, p.points[0], p.points[1]);
        }
        if (markersShown) {
            const int32_t marker = ActionMarkerOf(p);
            if (marker >= 0 && marker < SpriteCount) {
                const PackedPoint at = MarkerPoint(p, marker);
                DrawImage(dc, at.X(), at.Y(), m_sprites[marker], UndefinedRect);
            }
        }
    }
    if (m_recruitMode) {
        const PlayerRecord* player = CurrentPlayer();
        for (int32_t i = 0; i < provinces; ++i) {
            const ProvinceRecord& p = world->Province(i);
            // Recruit markers appear only on the current player's own provinces.
            if (p.owner == player && player != nullptr)
                DrawRecruitMarker(dc, p);
        }
    }
    // The marching flag is shown at the animation point only during a human turn.
    if (m_busy && Game().humanTurnActive)
        DrawSprite(dc, m_movingSprite, m_animPoint.X(), m_animPoint.Y());
}
