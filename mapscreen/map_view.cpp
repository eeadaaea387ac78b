/*
 * Draws nothing itself. It loads the map's ground pictures and sprites, and a mission's map strips
 * with a descriptor that maps region ids in horizontal bands to provinces. It keeps one state byte
 * per province (a highlight flag and level) with a timer-driven blink on the selected province,
 * and works out where castles, flags, action markers and recruit markers sit. Each visual change
 * reaches its owner as a rectangle passed to m_invalidate. LoadBlocks must succeed before
 * ProvinceAt finds any province. m_strips points at either the full or the half strip set, as
 * SetHalfScale chooses.
 */
#include "mapscreen/map_view.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "core/byte_stream.h"
#include "core/core_main.h"
#include "core/device_mgr.h"
#include "core/error_code_stack.h"
#include "core/image_rows.h"
#include "core/path_mgr.h"
#include "core/preferences.h"
#include "core/raster.h"
#include "core/refused_packs.h"
#include "core/resource_mgr.h"
#include "core/time_mgr.h"
#include "game/game_rules.h"
#include "game/game_signals.h"
#include "game/game_world.h"
#include "game/player_colour.h"
#include "game/player_controller.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/running_game.h"
#include "ui/owner_timer.h"
#include "ui/ui_link.h"
#include "ui/window.h"
#include "ui/window_mgr.h"

// Set by the constructor of the newest view; a destructor clears it only while it still names that
// view.
CMapView* g_mapView = nullptr;

// Indexed in the sprite enumeration's order; the constructor loads entry i into m_sprites[i].
const char* const kMapSpriteNames[SpriteCount] = {
    "MapCapital",     "MapCastle",     "MapFlag1",      "MapFlag2",     "MapFlag3",
    "MapFlag4",       "MapFlag5",      "MapFlag6",      "DoMove",       "DoAttack",
    "DoTransfer",     "DoRecruit",     "DoScout",       "DoDecease",    "DoRobbery",
    "MapMiniCapital", "MapMiniCastle", "RecrArmyCount", "RecrArmyCntR", "RecrArmyRevolt",
};

namespace {

// Blink timer rates (tenths of events a second): a quick first step after a
// new selection, then a calm pace.
constexpr uint16_t kBlinkFirstRate = 150;
// The timer switches to this rate after its first tick, so only the first blink step comes
// quickly.
constexpr uint16_t kBlinkRate = 30;
// The pause passed to CTimeMgr::Sleep between two steps of an army-move animation.
constexpr int32_t kAnimationPause = 65;
// An animation ends when the flag is this close to its target on both axes.
constexpr int32_t kAnimationNear = 5;

CGameWorld* World()
{
    return GameWorld();
}

int32_t ProvinceCountOf(const CGameWorld* world)
{
    // Capped at kMaxMapProvinces so loops indexing m_states stay in range; with no world the count
    // is 0 and loops run no times.
    return world != nullptr ? std::min<int32_t>(world->ProvinceCount(), kMaxMapProvinces) : 0;
}

}  // namespace

// ---- Descriptor ----

int32_t MapBandPairs::ProvinceOf(uint8_t region) const
{
    // Linear search where the first pair naming the region wins; -1 when the band holds no pair
    // for it.
    for (size_t i = 0; i < regions.size(); ++i)
        if (regions[i] == region)
            return provinces[i];
    return -1;
}

bool MapDescriptor::Read(const uint8_t* data, uint32_t size)
{
    strips.clear();
    if (data == nullptr)
        return false;
    // Layout read: u16 width, u16 second value, u8 strip count; then per strip a u8 band count;
    // per band a u8 pair count followed by (region, province) byte pairs.
    CStreamReader reader(data, size);
    uint8_t count = 0;
    reader.U16(width);
    reader.U16(second);
    reader.U8(count);
    if (reader.HasError())
        return false;
    // The strip count is one byte, so at most 255 strips are sized before their bytes are checked.
    strips.resize(count);
    for (auto& strip : strips) {
        uint8_t bands = 0;
        reader.U8(bands);
        if (reader.HasError())
            return false;
        strip.resize(bands);
        for (auto& band : strip) {
            uint8_t pairs = 0;
            reader.U8(pairs);
            // Each pair takes two bytes: a count the data cannot hold is refused
            // before anything is sized by it.
            if (reader.HasError() || reader.Position() + 2u * pairs > size)
                return false;
            band.regions.resize(pairs);
            band.provinces.resize(pairs);
            for (uint8_t p = 0; p < pairs; ++p) {
                reader.U8(band.regions[p]);
                reader.U8(band.provinces[p]);
            }
        }
    }
    // This last check covers the final pair reads, which the loop itself never checks.
    return !reader.HasError();
}

// ---- Owner colours ----

uint8_t MapOwnerColour(const ProvinceRecord& province)
{
    // Owner ids above 254 or at or past the neutral id all get ramp 6.
    if (province.ownerId > 254 || province.ownerId >= ProvinceRecord::kNeutralId)
        return 6;
    // The map's own ramp 6 is the colour of land without a lord.
    const uint8_t colour = PlayerColour(province.owner);
    return colour < kPlayerColourCount ? colour : 6;
}

uint8_t MapRampColour(int32_t owner, int32_t entry)
{
    // The result is 128 + 8 × owner + offset; for example, owner 2 and entry 0 give 128 + 16 + 7 =
    // 151. An owner outside 0..6 becomes 6, and an entry outside 0..4 becomes 4.
    static const uint8_t kOffsets[5] = {7, 6, 1, 0, 4};
    if (owner < 0 || owner > 6)
        owner = 6;
    if (entry < 0 || entry > 4)
        entry = 4;
    return static_cast<uint8_t>(128 + 8 * owner + kOffsets[entry]);
}

// ---- Construction ----

CMapView::CMapView(const CStr& missionFolder)
{
    // The global is set before anything can fail, so even a view left unusable is the one
    // g_mapView names.
    g_mapView = this;
    // The timer is registered before any load, so the destructor's removal always has a task to
    // remove.
    m_blinkTimer = new OwnerTimer<CMapView>(this, &CMapView::OnBlinkTimer);
    CTaskMgr::AddTask(m_blinkTimer);
    const CStr images = CPathMgr::Path(CPathMgr::kImagesMap);
    const char* missing = nullptr;
    {
        ResourceFolderScope folder;
        CResourceMgr::SetCurrentFolder(images.Chars());
        // Only the four ground pictures decide success, and the first one that fails is recorded;
        // a missing sprite is tolerated and only leaves its rectangle undefined.
        ImageData* const pictures[] = {&m_grass, &m_sea, &m_landBg, &m_landBgSel};
        for (size_t i = 0; i < std::size(pictures); ++i)
            if (!LoadImage(kMapGroundNames[i], *pictures[i]) && missing == nullptr)
                missing = kMapGroundNames[i];
        for (int32_t i = 0; i < SpriteCount; ++i)
            LoadImage(kMapSpriteNames[i], m_sprites[i]);
    }
    if (missing != nullptr) {
        ShowResourceFault(CStr("Cannot load map resources"));
        // Keeps only the low byte of the top error code.
        PushErrorCode(PopErrorCode() & 255);
        // Returning here leaves m_usable at 0 with no signals connected, which the destructor
        // checks before disconnecting.
        return;
    }
    for (int32_t i = 0; i < SpriteCount; ++i) {
        const ImageData& s = m_sprites[i];
        if (!s.HasHeader())
            continue;
        // The rectangle is relative to the hot spot: for a 10×8 sprite with hot spot (4,7) it is
        // (-4,-7,5,0).
        m_spriteRects[i] =
            PackedRect(-s.HotX(), -s.HotY(), s.Width() - 1 - s.HotX(), s.Height() - 1 - s.HotY());
    }
    PrepareTextures();
    m_usable = 1;
    SigProvinceChanged.Connect(this, &CMapView::OnProvinceChanged);
    SigMapViewRefresh.Connect(this, &CMapView::OnRefresh);
    SigActionMarkers.Connect(this, &CMapView::OnActionMarkers);
    // Blocks load here only when a folder is given; otherwise the owner calls LoadBlocks later.
    if (!missionFolder.IsEmpty())
        LoadBlocks(missionFolder);
}

CMapView::~CMapView()
{
    if (g_mapView == this)
        g_mapView = nullptr;
    // Disconnects only when the constructor got far enough to connect.
    if (m_usable) {
        SigProvinceChanged.Disconnect();
        SigMapViewRefresh.Disconnect();
        SigActionMarkers.Disconnect();
    }
    ReleaseBlocks();
    if (m_blinkTimer != nullptr) {
        CTaskMgr::RemoveTask(m_blinkTimer);
        delete m_blinkTimer;
    }
}

// ---- Blocks ----

std::vector<CStr> MapBlockNames(size_t strips)
{
    // Two names per strip, block then domblock, so strip i's full picture is entry 2i and its half
    // picture entry 2i+1; for 2 strips: block0, domblock0, block1, domblock1.
    std::vector<CStr> names;
    for (size_t i = 0; i < strips; ++i) {
        CStr name;
        name.Format("block%ld", static_cast<long>(i));
        names.push_back(name);
        name.Format("domblock%ld", static_cast<long>(i));
        names.push_back(name);
    }
    return names;
}

void CMapView::ReleaseBlocks()
{
    m_fullStrips.clear();
    m_halfStrips.clear();
    m_blocksLoaded = 0;
}

bool CMapView::LoadBlocks(const CStr& folder)
{
    // Releasing first means any failure below leaves the view with no blocks and m_blocksLoaded at
    // 0.
    ReleaseBlocks();
    ResourceFolderScope scope;
    CResourceMgr::SetCurrentFolder(folder.Chars());
    // A mission's map that cannot be read leaves the person no map to play
    // on.
    auto fault = [] {
        ShowResourceFault(CStr("Cannot load map resources"));
        return false;
    };
    RawResource raw;
    if (!CResourceMgr::LoadData("map", pack_format::kDataType, raw))
        return fault();
    MapDescriptor descriptor;
    // An empty strip list is refused as well, since the strip heights below are read from entry 0.
    if (!descriptor.Read(raw.data, raw.size) || descriptor.strips.empty())
        return fault();
    // The strip width is the smallest power of two that the strip count covers.
    int32_t k = 0;
    // k ends as the smallest shift with width >> k no greater than the strip count: width 1024
    // with 4 strips stops at k = 8, since 1024 >> 8 = 4, giving 256-wide strips.
    while ((descriptor.width >> k) > static_cast<int32_t>(descriptor.strips.size()))
        ++k;
    const size_t n = descriptor.strips.size();
    // Pictures load into locals and reach the members only after all of them succeed.
    std::vector<ImageData> full(n), half(n);
    int32_t fullWidth = 0, halfWidth = 0;
    const std::vector<CStr> names = MapBlockNames(n);
    for (size_t i = 0; i < n; ++i) {
        if (!LoadImage(names[2 * i].Chars(), full[i]))
            return fault();
        if (!LoadImage(names[2 * i + 1].Chars(), half[i]))
            return fault();
        fullWidth += full[i].Width();
        halfWidth += half[i].Width();
    }
    m_descriptor = std::move(descriptor);
    m_fullStrips = std::move(full);
    m_halfStrips = std::move(half);
    m_fullStripShift = k;
    // A zoom shift of 1 applies when the full strips together are at least twice the descriptor
    // width; for example, 2048 pixels against width 1024.
    m_zoomShift = fullWidth >= 2 * static_cast<int32_t>(m_descriptor.width) ? 1 : 0;
    m_fullSize = PackedPoint(static_cast<int16_t>(fullWidth), static_cast<int16_t>(m_fullStrips[0].Height()));
    m_halfSize = PackedPoint(static_cast<int16_t>(halfWidth), static_cast<int16_t>(m_halfStrips[0].Height()));
    // Reapplies the current scale so the shifts, size and strip set follow the new blocks.
    SetHalfScale(m_half != 0);
    m_blocksLoaded = 1;
    return true;
}

void CMapView::SetHalfScale(bool half)
{
    m_half = half ? 1 : 0;
    const int32_t down = half ? 1 : 0;
    // For example, a strip shift of 8 with zoom 1 at half scale gives 8 + 1 - 1 = 8; the band
    // shift is 7 + 1 - 1 = 7 and the mask is 127.
    m_stripShift = std::max(m_fullStripShift + m_zoomShift - down, 0);
    m_bandShift = 7 + m_zoomShift - down;
    m_bandMask = (1 << m_bandShift) - 1;
    m_mapSize = half ? m_halfSize : m_fullSize;
    m_strips = half ? &m_halfStrips : &m_fullStrips;
}

int32_t CMapView::ProvinceAt(const PackedPoint& point) const
{
    if (!m_blocksLoaded || !point.IsDefined() || point.X() < 0 || point.Y() < 0)
        return -1;
    // With a strip shift of 8, x = 600 falls in strip 2 at x 88 within it.
    const int32_t strip = point.X() >> m_stripShift;
    const int32_t x = point.X() & ((1 << m_stripShift) - 1);
    if (strip >= static_cast<int32_t>(m_strips->size()))
        return -1;
    const ImageData& image = (*m_strips)[static_cast<size_t>(strip)];
    // Outside the picture the probe reads 0, which is a region id like any other.
    if (x >= image.Width() || point.Y() >= image.Height())
        return -1;
    // The low five bits are the region id, and 31 marks a pixel with no province.
    const uint8_t region = ImageHitTest(x, point.Y(), image) & 31;
    if (region == 31)
        return -1;
    const auto& bands = m_descriptor.strips[static_cast<size_t>(strip)];
    // With a band shift of 7, y = 300 lies in band 2.
    const size_t band = static_cast<size_t>(point.Y() >> m_bandShift);
    if (band >= bands.size())
        return -1;
    const int32_t province = bands[band].ProvinceOf(region);
    // A pair naming a province the world does not have is no province.
    CGameWorld* world = World();
    // Without a world only the negative case is refused.
    if (province < 0 || (world != nullptr && province >= world->ProvinceCount()))
        return -1;
    return province;
}

// ---- Selection and highlight ----

uint8_t CMapView::ProvinceState(int32_t index) const
{
    // An index out of range reads as state 0, which is neither highlighted nor levelled.
    return index >= 0 && index < kMaxMapProvinces ? m_states[index] : 0;
}

PackedRect CMapView::ProvinceRect(int32_t index) const
{
    CGameWorld* world = World();
    if (world == nullptr || index < 0 || index >= world->ProvinceCount())
        return UndefinedRect;
    const ProvinceRecord& p = world->Province(index);
    // Half scale uses the stored half rectangle, full scale the four rect values; a zoom then
    // widens the rectangle to cover every pixel: left 10 and right 20 with zoom 1 become 20 and
    // 41.
    const PackedRect r = m_half ? p.halfRect : PackedRect(p.rect[0], p.rect[1], p.rect[2], p.rect[3]);
    if (m_zoomShift == 0 || !r.IsDefined())
        return r;
    const int32_t z = m_zoomShift;
    return PackedRect(static_cast<int16_t>(r.Left() << z), static_cast<int16_t>(r.Top() << z),
                      static_cast<int16_t>(((r.Right() + 1) << z) - 1),
                      static_cast<int16_t>(((r.Bottom() + 1) << z) - 1));
}

void CMapView::RequestInvalidate(const PackedRect& rect) const
{
    // Undefined rectangles, and calls made before the owner sets m_invalidate, are dropped.
    if (m_invalidate && rect.IsDefined())
        m_invalidate(rect);
}

void CMapView::SetHighlight(int32_t level, int32_t province, bool notify)
{
    // -1 stands for the selection; with nothing selected the index stays negative and the call
    // returns.
    if (province == -1)
        province = m_selected;
    if (province < 0 || province >= kMaxMapProvinces)
        return;
    uint8_t& state = m_states[province];
    const bool on = (state & kProvinceHighlighted) != 0;
    // A level below 0 removes the highlight and returns early when there is none.
    if (level < 0) {
        if (!on)
            return;
        state = static_cast<uint8_t>(state & ~kProvinceHighlighted);
    } else {
        // The level's low two bits sit at bit 3 with the highlight flag; level 2 becomes (2 << 3)
        // | flag.
        const uint8_t wanted = static_cast<uint8_t>(((level & 3) << 3) | kProvinceHighlighted);
        // An unchanged level returns without a repaint request.
        if (on && (state & kProvinceLevelMask) == (wanted & kProvinceLevelMask))
            return;
        state = static_cast<uint8_t>((state & ~(kProvinceHighlighted | kProvinceLevelMask)) | wanted);
    }
    if (notify)
        RequestInvalidate(ProvinceRect(province));
}

void CMapView::SelectProvince(int32_t index)
{
    if (index == m_selected)
        return;
    // The old selection loses its highlight, with a repaint, before the index changes.
    if (m_selected >= 0)
        SetHighlight(-1, m_selected, true);
    m_selected = index;
    if (index >= 0) {
        // A new selection restarts the blink at phase 0 with the quick first rate.
        m_blinkPhase = 0;
        m_blinkTimer->SetRate(kBlinkFirstRate);
        m_blinkTimer->suspended = 0;
    } else {
        m_blinkTimer->suspended = 1;
    }
}

void CMapView::HoldBlink(bool hold)
{
    // Without a selection there is nothing to blink: the timer stays held.
    m_blinkTimer->suspended = (hold || m_selected < 0) ? 1 : 0;
}

bool CMapView::IsBlinkHeld() const
{
    return m_blinkTimer->suspended != 0;
}

void CMapView::OnBlinkTimer()
{
    // While a move animation runs, the timer drives its steps instead of the blink.
    if (m_busy) {
        AnimationStep();
        return;
    }
    m_blinkTimer->SetRate(kBlinkRate);
    // Phases run 0 → 2 → 1 → -2 → 0; the level |phase| - 1 gives 1, 0, 1 and then -1, which
    // removes the highlight.
    switch (m_blinkPhase) {
    case 0:
        m_blinkPhase = 2;
        break;
    case 2:
        m_blinkPhase = 1;
        break;
    case 1:
        m_blinkPhase = -2;
        break;
    default:
        m_blinkPhase = 0;
        break;
    }
    SetHighlight(std::abs(m_blinkPhase) - 1, m_selected, true);
}

// ---- Sprites ----

PackedPoint CMapView::ScaledPoint(int32_t x, int32_t y) const
{
    // With zoom 1, x 50 becomes 100 at full scale and 50 at half scale.
    const int32_t down = m_half ? 1 : 0;
    return PackedPoint(static_cast<int16_t>((x << m_zoomShift) >> down),
                       static_cast<int16_t>((y << m_zoomShift) >> down));
}

void CMapView::InvalidateSpriteAt(int32_t sprite, int32_t x, int32_t y)
{
    // Sprites that failed to load have no rectangle and are skipped.
    if (sprite < 0 || sprite >= SpriteCount || !m_spriteRects[sprite].IsDefined())
        return;
    const PackedPoint p = ScaledPoint(x, y);
    PackedRect r = m_spriteRects[sprite];
    r.Offset(p.X(), p.Y());
    RequestInvalidate(r);
}

PackedRect CMapView::SpriteRectAt(int32_t sprite, const PackedPoint& at) const
{
    if (sprite < 0 || sprite >= SpriteCount || !m_spriteRects[sprite].IsDefined())
        return UndefinedRect;
    PackedRect r = m_spriteRects[sprite];
    r.Offset(at.X(), at.Y());
    return r;
}

PackedPoint CMapView::MarkerPoint(const ProvinceRecord& province, int32_t marker) const
{
    // The move marker sits at the army point (points 2 and 3); all other markers sit at the castle
    // point (points 0 and 1).
    const bool atArmy = marker == SpriteDoMove;
    const PackedPoint anchor = atArmy ? ScaledPoint(province.points[2], province.points[3])
                                      : ScaledPoint(province.points[0], province.points[1]);
    const PackedRect castle =
        SpriteRectAt(CastleSpriteOf(province), ScaledPoint(province.points[0], province.points[1]));
    const PackedRect own = SpriteRectAt(marker, anchor);
    // With no castle sprite, a missing marker sprite, or no overlap between the two, the marker
    // stays at its anchor.
    if (!castle.IsDefined() || !own.IsDefined())
        return anchor;
    const bool meets = own.Left() <= castle.Right() && castle.Left() <= own.Right() &&
                       own.Top() <= castle.Bottom() && castle.Top() <= own.Bottom();
    if (!meets)
        return anchor;
    // Beside the castle, level with its middle: the marker tells what a tap
    // does there, and the castle still shows whose it is and how strong.
    const PackedRect& shape = m_spriteRects[marker];
    // x puts the marker's left edge one pixel right of the castle; y centres it on the castle's
    // middle. For a castle from -10 to 10 and a shape from -8 to 0, y = (0 + 8 - 0) / 2 = 4, so
    // the marker spans -4..4.
    return PackedPoint(
        static_cast<int16_t>(castle.Right() + 1 - shape.Left()),
        static_cast<int16_t>((castle.Top() + castle.Bottom() - shape.Top() - shape.Bottom()) / 2));
}

void CMapView::InvalidateMarker(const ProvinceRecord& province, int32_t marker)
{
    const PackedRect r = SpriteRectAt(marker, MarkerPoint(province, marker));
    if (r.IsDefined())
        RequestInvalidate(r);
}

int32_t CMapView::CastleSpriteOf(const ProvinceRecord& province) const
{
    if (!province.HasCastle())
        return SpriteNone;
    // A capital takes the capital sprite, its mini form at half scale, ahead of the plain castle.
    if (province.castle.capital)
        return m_half ? SpriteMiniCapital : SpriteCapital;
    return m_half ? SpriteMiniCastle : SpriteCastle;
}

int32_t CMapView::FlagSpriteOf(const ProvinceRecord& province) const
{
    const PlayerRecord* owner = province.owner;
    if (owner == nullptr || province.ownerId >= ProvinceRecord::kNeutralId)
        return SpriteNone;
    // A flag shows only in a province the current player owns, while flags are not hidden and a
    // human turn is active.
    if (flagsHidden || owner != CurrentPlayer() || !Game().humanTurnActive)
        return SpriteNone;
    const uint8_t colour = PlayerColour(owner);
    // The flag also needs that player's army in this very province and a colour within the player
    // range.
    if (owner->armyLocation != province.index || colour >= kPlayerColourCount)
        return SpriteNone;
    return SpriteFlag1 + colour;
}

int32_t CMapView::ActionMarkerOf(const ProvinceRecord& province) const
{
    if (!markersShown)
        return SpriteNone;
    // When PrefMapOptions[2] is set, markers show only on the selected province.
    if (PrefMapOptions[2] != 0 && province.index != m_selected)
        return SpriteNone;
    const CPlayerController* controller = CurrentController();
    if (controller == nullptr || !controller->IsInteractive())
        return SpriteNone;
    // Only action codes 1, 2, 3, 5, 6 and 8 have a marker; any other code gets none.
    switch (controller->MapActionAt(&province)) {
    case 1:
        return SpriteDoMove;
    case 2:
        return SpriteDoAttack;
    case 3:
        return SpriteDoTransfer;
    case 5:
        return SpriteDoScout;
    case 6:
        return SpriteDoDecease;
    case 8:
        return SpriteDoRobbery;
    default:
        return SpriteNone;
    }
}

// ---- Recruit markers ----

void CMapView::SetRecruitMode(bool on, uint8_t recruitIndex, bool refresh)
{
    m_recruitMode = on ? 1 : 0;
    m_recruitIndex = recruitIndex;
    // Entering the mode recomputes the revolt chances for the current player.
    if (on)
        ComputeRevoltChances();
    if (refresh)
        RefreshRecruitMarkers();
}

int16_t CMapView::RevoltChanceOf(int32_t province) const
{
    // An index outside the computed list reads 0.
    return province >= 0 && province < static_cast<int32_t>(m_revoltChances.size())
               ? m_revoltChances[static_cast<size_t>(province)]
               : 0;
}

void CMapView::ComputeRevoltChances()
{
    m_revoltChances = RevoltChancesFromCapital(CurrentPlayer());
}

int32_t CMapView::RecruitCountOf(const ProvinceRecord& province) const
{
    // Provinces past the stored counts read 0; SetRecruitCount grows the list on demand, filling
    // the new entries with zeros.
    return province.index < m_recruitCounts.size() ? m_recruitCounts[province.index] : 0;
}

void CMapView::SetRecruitCount(int32_t province, int32_t count)
{
    if (province < 0 || province >= kMaxMapProvinces)
        return;
    if (static_cast<size_t>(province) >= m_recruitCounts.size())
        m_recruitCounts.resize(static_cast<size_t>(province) + 1, 0);
    m_recruitCounts[static_cast<size_t>(province)] = count;
}

void CMapView::ClearRecruitCounts()
{
    m_recruitCounts.clear();
}

int32_t CMapView::Mark(int32_t province) const
{
    const uint8_t state = ProvinceState(province);
    // Gives the highlight level, or -1 when the province is not highlighted.
    return (state & kProvinceHighlighted) ? (state & kProvinceLevelMask) >> 3 : -1;
}

void CMapView::InvalidateRecruitMarker(const ProvinceRecord& province)
{
    // The recruit marker is placed at the army point.
    InvalidateSpriteAt(SpriteRecruitCount, province.points[2], province.points[3]);
}

void CMapView::RefreshRecruitMarkers()
{
    if (!m_recruitMode)
        return;
    // Chances are recomputed before the repaint, so markers drawn from them use the current
    // capital's figures.
    ComputeRevoltChances();
    CGameWorld* world = World();
    PlayerRecord* player = CurrentPlayer();
    for (int32_t i = 0; i < ProvinceCountOf(world); ++i) {
        const ProvinceRecord& p = world->Province(i);
        // Only the current player's provinces with at least one recruit are repainted.
        if (p.owner == player && RecruitCountOf(p) > 0)
            InvalidateRecruitMarker(p);
    }
}

// ---- Game signals ----

void CMapView::OnProvinceChanged(uint8_t index)
{
    // 255 names no province of its own: it stands for the selected one.
    const int32_t province = index == 255 ? m_selected : index;
    // With nothing selected, 255 gives a negative index and nothing is repainted.
    if (province >= 0)
        RequestInvalidate(ProvinceRect(province));
}

void CMapView::OnRefresh()
{
    CGameWorld* world = World();
    PlayerRecord* player = CurrentPlayer();
    for (int32_t i = 0; i < ProvinceCountOf(world); ++i) {
        const ProvinceRecord& p = world->Province(i);
        // All six flag spots and both castle forms are repainted whichever applies, so a sprite
        // that has just vanished is cleared too.
        for (int32_t flag = 0; flag < 6; ++flag)
            InvalidateSpriteAt(SpriteFlag1 + flag, p.points[2], p.points[3]);
        InvalidateSpriteAt(m_half ? SpriteMiniCastle : SpriteCastle, p.points[0], p.points[1]);
        InvalidateSpriteAt(m_half ? SpriteMiniCapital : SpriteCapital, p.points[0], p.points[1]);
        if (markersShown) {
            InvalidateSpriteAt(SpriteDoMove, p.points[2], p.points[3]);
            InvalidateSpriteAt(SpriteDoAttack, p.points[0], p.points[1]);
            InvalidateMarker(p, SpriteDoMove);
            InvalidateMarker(p, SpriteDoAttack);
        }
        if (m_recruitMode && p.owner == player && RecruitCountOf(p) > 0)
            InvalidateRecruitMarker(p);
    }
}

void CMapView::OnActionMarkers()
{
    if (!markersShown)
        return;
    CGameWorld* world = World();
    for (int32_t i = 0; i < ProvinceCountOf(world); ++i) {
        const ProvinceRecord& p = world->Province(i);
        // A marker may have gone as well as come: both anchors are repainted.
        for (int32_t s = SpriteDoMove; s <= SpriteDoRobbery; ++s) {
            if (s == SpriteDoMove)
                InvalidateSpriteAt(s, p.points[2], p.points[3]);
            else
                InvalidateSpriteAt(s, p.points[0], p.points[1]);
            InvalidateMarker(p, s);
        }
    }
}

// ---- Army-move animation ----

void CMapView::AnimateMove(uint8_t flagNumber, const PackedPoint& from, const PackedPoint& to, CWindow* host)
{
    // Flag numbers above 5 use the sixth flag sprite.
    const int32_t sprite = SpriteFlag1 + std::min<int32_t>(flagNumber, 5);
    // With PrefMapOptions[3] at 0 there is no animation: only the old and new spots are repainted.
    if (PrefMapOptions[3] == 0) {
        InvalidateSpriteAt(sprite, from.X(), from.Y());
        InvalidateSpriteAt(sprite, to.X(), to.Y());
        return;
    }
    m_blinkTimer->suspended = 1;
    m_busy = 1;
    m_movingSprite = sprite;
    m_animPoint = from;
    // Each step is a quarter of the distance: from (0,0) to (40,20) the step is (10,5), and the
    // fifth AnimationStep call, at (40,20), ends the move.
    m_animStep = PackedPoint(static_cast<int16_t>((to.X() - from.X()) >> 2),
                             static_cast<int16_t>((to.Y() - from.Y()) >> 2));
    m_animTarget = to;
    // The root window is disabled for the whole loop and enabled again after it.
    CWindow* root = CWindowMgr::Root();
    if (root != nullptr)
        root->Enable(false, false);
    // The loop ends when the application stops, the move finishes, or the watched host window goes
    // away.
    WindowGuard hostAlive(host);
    while (IsAppRunning() && m_busy) {
        AnimationStep();
        CTimeMgr::Sleep(kAnimationPause);
        FrameStep();
        if (host != nullptr && !hostAlive.Alive())
            break;
    }
    if (CWindowMgr::Root() != nullptr)
        CWindowMgr::Root()->Enable(true, false);
    if (host != nullptr && !hostAlive.Alive())
        return;
    // Only when the host survived are the busy flag and the blink hold released; HoldBlink keeps
    // the timer held when nothing is selected.
    m_busy = 0;
    HoldBlink(false);
}

void CMapView::AnimationStep()
{
    if (!m_busy)
        return;
    // The old spot is repainted before the flag moves and the new one after, so no trail is left.
    InvalidateSpriteAt(m_movingSprite, m_animPoint.X(), m_animPoint.Y());
    if (std::abs(m_animTarget.X() - m_animPoint.X()) < kAnimationNear &&
        std::abs(m_animTarget.Y() - m_animPoint.Y()) < kAnimationNear) {
        m_busy = 0;
        return;
    }
    m_animPoint = PackedPoint(static_cast<int16_t>(m_animPoint.X() + m_animStep.X()),
                              static_cast<int16_t>(m_animPoint.Y() + m_animStep.Y()));
    InvalidateSpriteAt(m_movingSprite, m_animPoint.X(), m_animPoint.Y());
}
