// The maps our mission compiler paints, read by the map view: every province
// is found under its own castle and army points at both scales, its rect
// holds them, and the view paints the whole map with the army on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/pack_format.h"
#include "core/path_mgr.h"
#include "core/preferences.h"
#include "core/raster.h"
#include "core/resource_mgr.h"
#include "core/task_mgr.h"
#include "game/controller_factory.h"
#include "game/game_world.h"
#include "game/player_controller.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/running_game.h"
#include "game/scenario_mgr.h"
#include "game/squad_type.h"
#include "mapscreen/map_view.h"
#include "players/ai_controller.h"
#include "tests/support/build_folder.h"
#include "tests/support/colour_hue.h"
#include "ui/ui_link.h"

namespace {

class ShippedMaps : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CResourceMgr::InitFromFolder(TestDataFolder().c_str()));
        ASSERT_TRUE(CPathMgr::Init());
        ASSERT_TRUE(CTaskMgr::Init());
        InitRasterOps();
        LoadSquadTypes();
        Map::CSrenarionMgr::Init();
    }
    void TearDown() override
    {
        EndSession();
        Map::CSrenarionMgr::Clear();
        FreeSquadTypes();
        SetActiveWorld(nullptr);
        CTaskMgr::Shutdown();
        CPathMgr::Shutdown();
        CResourceMgr::Shutdown();
    }
};

bool Inside(const ProvinceRecord& p, int x, int y)
{
    return x >= p.rect[0] && x <= p.rect[2] && y >= p.rect[1] && y <= p.rect[3];
}

// The map as the view draws it at its current scale over a surface filled
// with `fill`, row by row.
std::vector<uint8_t> DrawnMap(CMapView& view, const PackedPoint& size, uint8_t fill)
{
    CDrawContext dc;
    EXPECT_TRUE(dc.CreateSurface(size.X(), size.Y()));
    std::vector<uint8_t> pixels;
    if (dc.Surface().pixels == nullptr)
        return pixels;
    for (int y = 0; y < size.Y(); ++y)
        std::fill_n(dc.Surface().At(0, y), size.X(), fill);
    view.Draw(dc);
    for (int y = 0; y < size.Y(); ++y)
        pixels.insert(pixels.end(), dc.Surface().At(0, y), dc.Surface().At(0, y) + size.X());
    return pixels;
}

// The whole map as the view draws it at a scale, with the province under each
// pixel and the colours any land shows.
struct PaintedMap {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    std::vector<int> province;
    std::set<uint8_t> land;
};

PaintedMap PaintMap(CMapView& view, bool half)
{
    view.SetHalfScale(half);
    const PackedPoint size = half ? view.HalfMapSize() : view.FullMapSize();
    PaintedMap map;
    map.width = size.X();
    map.height = size.Y();
    map.pixels = DrawnMap(view, size, 0);
    if (map.pixels.size() != size_t(map.width) * size_t(map.height))
        return map;
    map.province.resize(map.pixels.size());
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) {
            const size_t k = size_t(y) * map.width + x;
            map.province[k] = view.ProvinceAt(PackedPoint(x, y));
            if (map.province[k] >= 0)
                map.land.insert(map.pixels[k]);
        }
    return map;
}

// The colours of a picture of the map's folder.
std::set<uint8_t> PictureColours(const char* name)
{
    ResourceFolderScope folder;
    CResourceMgr::SetCurrentFolder(CPathMgr::Path(CPathMgr::kImagesMap).Chars());
    ImageData image;
    std::set<uint8_t> colours;
    if (!LoadImage(name, image) || !image.HasHeader())
        return colours;
    CDrawContext dc;
    if (!dc.CreateSurface(image.Width(), image.Height()))
        return colours;
    DrawImage(dc, image.HotX(), image.HotY(), image, UndefinedRect);
    for (int y = 0; y < image.Height(); ++y)
        colours.insert(dc.Surface().At(0, y), dc.Surface().At(0, y) + image.Width());
    return colours;
}

// The colours of the shipped map under its palette: the sea's and the open
// country's, and how far apart two entries look.
struct MapColours {
    // Colours as far apart as a light and a dark shade of one ramp of the
    // owners' colours: a person tells them apart at a glance.
    static constexpr double kTellApart = 48;
    RawResource palette;
    std::set<uint8_t> sea, open;

    void Load()
    {
        ASSERT_TRUE(CResourceMgr::LoadPalette("/Palettes/Map", palette));
        ASSERT_GE(palette.size, kPaletteSize);
        sea = PictureColours("map_sea");
        open = PictureColours("map_grass");
        ASSERT_FALSE(sea.empty());
        ASSERT_FALSE(open.empty());
    }
    double Distance(uint8_t a, uint8_t b) const
    {
        const Rgb3 x = PaletteColour(palette.data, a), y = PaletteColour(palette.data, b);
        double d = 0;
        for (int i = 0; i < 3; ++i)
            d += (double(x[size_t(i)]) - y[size_t(i)]) * (double(x[size_t(i)]) - y[size_t(i)]);
        return std::sqrt(d);
    }
};

std::vector<CStr> ShippedMissionPaths()
{
    std::vector<CStr> paths;
    for (int n = 0; n < Map::CSrenarionMgr::TotalMissions(); ++n) {
        int scenario = 0, mission = 0;
        EXPECT_TRUE(Map::CSrenarionMgr::MissionFromIndex(n, &scenario, &mission));
        paths.push_back(Map::CSrenarionMgr::MissionPath(scenario, mission));
    }
    return paths;
}

TEST_F(ShippedMaps, EveryProvinceLiesUnderItsPointsAndTheWholeMapIsPainted)
{
    ASSERT_GE(Map::CSrenarionMgr::TotalMissions(), 3);
    for (int n = 0; n < Map::CSrenarionMgr::TotalMissions(); ++n) {
        int scenario = 0, mission = 0;
        ASSERT_TRUE(Map::CSrenarionMgr::MissionFromIndex(n, &scenario, &mission));
        const CStr path = Map::CSrenarionMgr::MissionPath(scenario, mission);
        SCOPED_TRACE(path.Chars());
        SessionInit(0);
        ASSERT_TRUE(NewGameFromMission(path));
        CGameWorld& world = *Game().world;
        CMapView view(path);
        ASSERT_TRUE(view.IsUsable());
        ASSERT_TRUE(view.BlocksLoaded());
        for (int i = 0; i < world.ProvinceCount(); ++i) {
            const ProvinceRecord& p = world.Province(i);
            for (int k = 0; k < 2; ++k) {
                const int x = p.points[2 * k], y = p.points[2 * k + 1];
                EXPECT_TRUE(Inside(p, x, y)) << i;
                view.SetHalfScale(false);
                EXPECT_EQ(view.ProvinceAt(PackedPoint(x, y)), i) << p.name.Chars();
                view.SetHalfScale(true);
                EXPECT_EQ(view.ProvinceAt(PackedPoint(x >> 1, y >> 1)), i) << p.name.Chars();
            }
        }
        view.SetHalfScale(false);
        const PackedPoint size = view.FullMapSize();
        auto drawn = [&view, &size](uint8_t fill) { return DrawnMap(view, size, fill); };
        const std::vector<uint8_t> plain = drawn(0);
        ASSERT_EQ(plain.size(), size_t(size.X()) * size_t(size.Y()));
        // Whatever lay there before, every pixel is the map's own.
        EXPECT_EQ(drawn(0xFF), plain) << "pixels the view leaves undrawn";
        // The first player's army stands in his capital, as in a human turn,
        // and shows there.
        Game().humanTurnActive = 1;
        world.currentPlayer = 0;
        world.Player(0).armyLocation = world.Player(0).capital;
        EXPECT_NE(drawn(0), plain) << "the army is drawn";
        Game().humanTurnActive = 0;
        EndSession();
    }
}

// An action marker tells what a tap on a province does; it never hides the
// province's castle, at either screen size and either scale of the map.
TEST_F(ShippedMaps, NoActionMarkerLiesOverACastle)
{
    int castles = 0;
    for (const char* skin : {"", "/Skin480"}) {
        if (*skin != 0) {
            ASSERT_TRUE(CResourceMgr::MapFolder("", skin));
        }
        for (int n = 0; n < Map::CSrenarionMgr::TotalMissions(); ++n) {
            int scenario = 0, mission = 0;
            ASSERT_TRUE(Map::CSrenarionMgr::MissionFromIndex(n, &scenario, &mission));
            const CStr path = Map::CSrenarionMgr::MissionPath(scenario, mission);
            SCOPED_TRACE(std::string(path.Chars()) + skin);
            SessionInit(0);
            ASSERT_TRUE(NewGameFromMission(path));
            CGameWorld& world = *Game().world;
            CMapView view(path);
            ASSERT_TRUE(view.BlocksLoaded());
            // No shipped army stands on its castle; a mission's may: the
            // first castle's province gets its army there.
            for (int i = 0; i < world.ProvinceCount(); ++i) {
                ProvinceRecord& p = world.Province(i);
                if (p.HasCastle()) {
                    p.points[2] = p.points[0];
                    p.points[3] = p.points[1];
                    break;
                }
            }
            for (const bool half : {false, true}) {
                view.SetHalfScale(half);
                // What a whole refresh and a change of the markers repaint:
                // a marker moved beside its castle is repainted there, or it
                // stays on the map after it has gone.
                std::vector<PackedRect> refreshed, remarked;
                view.markersShown = 1;
                view.SetInvalidateHandler([&](const PackedRect& r) { refreshed.push_back(r); });
                view.OnRefresh();
                view.SetInvalidateHandler([&](const PackedRect& r) { remarked.push_back(r); });
                view.OnActionMarkers();
                view.SetInvalidateHandler(nullptr);
                const auto repainted = [](const std::vector<PackedRect>& rects, const PackedRect& m) {
                    return std::any_of(rects.begin(), rects.end(), [&](const PackedRect& r) {
                        return r.Left() <= m.Left() && r.Top() <= m.Top() && r.Right() >= m.Right() &&
                               r.Bottom() >= m.Bottom();
                    });
                };
                for (int i = 0; i < world.ProvinceCount(); ++i) {
                    const ProvinceRecord& p = world.Province(i);
                    const PackedRect castle =
                        view.SpriteRectAt(view.CastleSpriteOf(p), view.ScaledPoint(p.points[0], p.points[1]));
                    if (!castle.IsDefined()) {
                        // Nothing to keep clear of: a move stands on the army's
                        // point, every other marker on the castle's.
                        for (int32_t marker = SpriteDoMove; marker <= SpriteDoRobbery; ++marker) {
                            const int k = marker == SpriteDoMove ? 2 : 0;
                            EXPECT_EQ(view.MarkerPoint(p, marker),
                                      view.ScaledPoint(p.points[k], p.points[k + 1]))
                                << p.name.Chars() << ": marker " << marker;
                        }
                        continue;
                    }
                    ++castles;
                    for (int32_t marker = SpriteDoMove; marker <= SpriteDoRobbery; ++marker) {
                        const PackedRect m = view.SpriteRectAt(marker, view.MarkerPoint(p, marker));
                        ASSERT_TRUE(m.IsDefined()) << marker;
                        const bool meets = m.Left() <= castle.Right() && castle.Left() <= m.Right() &&
                                           m.Top() <= castle.Bottom() && castle.Top() <= m.Bottom();
                        EXPECT_FALSE(meets) << p.name.Chars() << (half ? " half" : " full") << ": marker "
                                            << marker << " over the castle";
                        if (marker == SpriteDoMove || marker == SpriteDoAttack) {
                            EXPECT_TRUE(repainted(refreshed, m))
                                << p.name.Chars() << ": marker " << marker << " not repainted by a refresh";
                        }
                        EXPECT_TRUE(repainted(remarked, m)) << p.name.Chars() << ": marker " << marker
                                                            << " not repainted when the markers change";
                    }
                }
            }
            EndSession();
        }
    }
    EXPECT_GT(castles, 0);
}

// On the 480 x 640 screen the skin folder's strips are twice the size of
// the mission's map: the view counts strips, bands, points and rectangles at
// twice the size, so every province is still found under its own points.
TEST_F(ShippedMaps, TheLargeScreensStripsShowEveryProvinceAtTwiceItsPlace)
{
    std::vector<CStr> paths;
    std::vector<PackedPoint> smallSizes;
    for (int n = 0; n < Map::CSrenarionMgr::TotalMissions(); ++n) {
        int scenario = 0, mission = 0;
        ASSERT_TRUE(Map::CSrenarionMgr::MissionFromIndex(n, &scenario, &mission));
        paths.push_back(Map::CSrenarionMgr::MissionPath(scenario, mission));
        CMapView small(paths.back());
        ASSERT_TRUE(small.BlocksLoaded());
        smallSizes.push_back(small.FullMapSize());
    }
    // What the start-up does on that screen.
    ASSERT_TRUE(CResourceMgr::MapFolder("", "/Skin480"));
    for (size_t n = 0; n < paths.size(); ++n) {
        SCOPED_TRACE(paths[n].Chars());
        SessionInit(0);
        ASSERT_TRUE(NewGameFromMission(paths[n]));
        CGameWorld& world = *Game().world;
        CMapView view(paths[n]);
        ASSERT_TRUE(view.BlocksLoaded());
        EXPECT_EQ(view.FullMapSize().X(), 2 * smallSizes[n].X());
        EXPECT_EQ(view.FullMapSize().Y(), 2 * smallSizes[n].Y());
        EXPECT_EQ(view.HalfMapSize().X(), smallSizes[n].X());
        for (const bool half : {false, true}) {
            view.SetHalfScale(half);
            for (int i = 0; i < world.ProvinceCount(); ++i) {
                const ProvinceRecord& p = world.Province(i);
                const PackedRect rect = view.ProvinceRect(i);
                for (int k = 0; k < 2; ++k) {
                    const int x = p.points[2 * k], y = p.points[2 * k + 1];
                    const PackedPoint at = view.ScaledPoint(x, y);
                    EXPECT_EQ(at.X(), half ? x : 2 * x);
                    EXPECT_EQ(at.Y(), half ? y : 2 * y);
                    EXPECT_EQ(view.ProvinceAt(at), i) << p.name.Chars() << (half ? " half" : " full");
                    EXPECT_TRUE(at.X() >= rect.Left() && at.X() <= rect.Right() && at.Y() >= rect.Top() &&
                                at.Y() <= rect.Bottom())
                        << p.name.Chars();
                }
            }
        }
        EndSession();
    }
}

// Two provinces the mission keeps apart (a cut border, or corners that meet)
// must not look like neighbours: wherever one comes within a pixel of the
// painted map of the other, on either screen and at either scale, the
// pixels between them are river, in colours that neither the sea, nor open
// country, nor any land of the map shows, also where the border runs into
// the sea; and the two never touch.
TEST_F(ShippedMaps, ProvincesThatAreNotNeighboursAreKeptApartByARiverUpToTheShore)
{
    MapColours colours;
    ASSERT_NO_FATAL_FAILURE(colours.Load());
    const std::set<uint8_t>& sea = colours.sea;
    const std::set<uint8_t>& open = colours.open;
    auto distance = [&colours](uint8_t a, uint8_t b) { return colours.Distance(a, b); };
    const std::vector<CStr> paths = ShippedMissionPaths();
    int borders = 0;
    for (const bool large : {false, true}) {
        if (large) {
            ASSERT_TRUE(CResourceMgr::MapFolder("", "/Skin480"));
        }
        for (const CStr& path : paths) {
            SessionInit(0);
            ASSERT_TRUE(NewGameFromMission(path));
            const CGameWorld& world = *Game().world;
            CMapView view(path);
            ASSERT_TRUE(view.BlocksLoaded());
            for (const bool half : {false, true}) {
                SCOPED_TRACE(std::string(path.Chars()) + (large ? " 480x640" : " 240x320") +
                             (half ? " half" : " full"));
                const PaintedMap painted = PaintMap(view, half);
                const int w = painted.width, h = painted.height;
                const std::vector<uint8_t>& pixels = painted.pixels;
                ASSERT_EQ(pixels.size(), size_t(w) * size_t(h));
                const std::vector<int>& province = painted.province;
                const std::set<uint8_t>& land = painted.land;
                // A river colour: one of no province, no sea and no open
                // country, far from all of them.
                auto isRiver = [&](size_t k) {
                    const uint8_t c = pixels[k];
                    if (province[k] >= 0 || sea.count(c) || open.count(c) || land.count(c))
                        return false;
                    for (const std::set<uint8_t>* others :
                         {&sea, &open, static_cast<const std::set<uint8_t>*>(&land)})
                        for (uint8_t o : *others)
                            if (distance(c, o) < MapColours::kTellApart)
                                return false;
                    return true;
                };
                // One pixel of the painted map: two where the large screen
                // doubles it.
                const int reach = large && !half ? 3 : 2;
                std::set<std::pair<int, int>> touching, unseen, seen;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const int a = province[size_t(y) * w + x];
                        if (a < 0)
                            continue;
                        const auto& near = world.Province(a).neighbours;
                        // Pixels that meet only at a corner do not read as a
                        // border: a walk goes along the rows and columns.
                        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                            bool river = true;
                            for (int step = 1; step <= reach; ++step) {
                                const int px = x + dx * step, py = y + dy * step;
                                if (px < 0 || py < 0 || px >= w || py >= h)
                                    break;
                                const size_t k = size_t(py) * w + px;
                                const int b = province[k];
                                if (b < 0) {
                                    river = river && isRiver(k);
                                    continue;
                                }
                                if (b != a && std::find(near.begin(), near.end(), uint8_t(b)) == near.end()) {
                                    const std::pair<int, int> pair{std::min(a, b), std::max(a, b)};
                                    if (step == 1)
                                        touching.insert(pair);
                                    else if (!river)
                                        unseen.insert(pair);
                                    else
                                        seen.insert(pair);
                                }
                                break;
                            }
                        }
                    }
                auto names = [&world](const std::set<std::pair<int, int>>& pairs) {
                    std::string text;
                    for (auto [a, b] : pairs)
                        text += std::string(" ") + world.Province(a).name.Chars() + "/" +
                                world.Province(b).name.Chars();
                    return text;
                };
                EXPECT_TRUE(touching.empty()) << "touch:" << names(touching);
                EXPECT_TRUE(unseen.empty()) << "no river between:" << names(unseen);
                borders += int(seen.size());
            }
            EndSession();
        }
    }
    // The shipped missions cut borders: the check has rivers to look at.
    EXPECT_GT(borders, 0);
}

// A link joins provinces whose land does not meet (a bridge, a pass): the
// map shows it, on either screen and at either scale, as a way in a colour
// of its own (no land, sea, river or open country shows one like it) that
// runs unbroken from the land of one to the land of the other; and an army
// standing in either marches over it to the other in one move.
TEST_F(ShippedMaps, ProvincesJoinedWhereTheirLandDoesNotMeetAreJoinedByAWayAnArmyTakes)
{
    MapColours colours;
    ASSERT_NO_FATAL_FAILURE(colours.Load());
    const std::vector<CStr> paths = ShippedMissionPaths();
    SetControllerFactory(
        [](PlayerRecord* player, bool) -> CPlayerController* { return new CAIController(player); });
    int ways = 0;
    for (const bool large : {false, true}) {
        if (large) {
            ASSERT_TRUE(CResourceMgr::MapFolder("", "/Skin480"));
        }
        for (const CStr& path : paths) {
            SessionInit(0);
            ASSERT_TRUE(NewGameFromMission(path));
            CGameWorld& world = *Game().world;
            CMapView view(path);
            ASSERT_TRUE(view.BlocksLoaded());
            std::set<std::pair<int, int>> apart;  // linked, their land apart at some size or scale
            for (const bool half : {false, true}) {
                SCOPED_TRACE(std::string(path.Chars()) + (large ? " 480x640" : " 240x320") +
                             (half ? " half" : " full"));
                const PaintedMap painted = PaintMap(view, half);
                const int w = painted.width, h = painted.height;
                const std::vector<uint8_t>& pixels = painted.pixels;
                ASSERT_EQ(pixels.size(), size_t(w) * size_t(h));
                const std::vector<int>& province = painted.province;
                const std::set<uint8_t>& land = painted.land;
                const std::set<uint8_t> river{kMapRiverColour};
                for (const std::set<uint8_t>* others : std::initializer_list<const std::set<uint8_t>*>{
                         &colours.sea, &colours.open, &land, &river})
                    for (const uint8_t o : *others)
                        ASSERT_GE(colours.Distance(kMapWayColour, o), MapColours::kTellApart)
                            << "the way looks like entry " << int(o);
                auto isWay = [&](size_t k) { return province[k] < 0 && pixels[k] == kMapWayColour; };
                // The ways, each a run of way pixels joined along rows and
                // columns, with the provinces whose land lies beside it.
                std::vector<int> wayOf(pixels.size(), -1);
                std::vector<std::set<int>> beside;
                constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (size_t start = 0; start < pixels.size(); ++start) {
                    if (!isWay(start) || wayOf[start] >= 0)
                        continue;
                    beside.emplace_back();
                    std::vector<size_t> todo{start};
                    wayOf[start] = int(beside.size()) - 1;
                    while (!todo.empty()) {
                        const size_t k = todo.back();
                        todo.pop_back();
                        const int x = int(k % size_t(w)), y = int(k / size_t(w));
                        for (const auto& d : kSteps) {
                            const int nx = x + d[0], ny = y + d[1];
                            if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                                continue;
                            const size_t n = size_t(ny) * w + nx;
                            if (province[n] >= 0)
                                beside.back().insert(province[n]);
                            else if (isWay(n) && wayOf[n] < 0) {
                                wayOf[n] = wayOf[start];
                                todo.push_back(n);
                            }
                        }
                    }
                }
                std::set<std::pair<int, int>> touching;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const int a = province[size_t(y) * w + x];
                        if (a < 0)
                            continue;
                        for (const auto& d : kSteps)
                            if (x + d[0] < w && y + d[1] < h && x + d[0] >= 0 && y + d[1] >= 0) {
                                const int b = province[size_t(y + d[1]) * w + x + d[0]];
                                if (b >= 0 && b != a)
                                    touching.emplace(std::min(a, b), std::max(a, b));
                            }
                    }
                for (int a = 0; a < world.ProvinceCount(); ++a)
                    for (const uint8_t b : world.Province(a).neighbours) {
                        if (b <= a || touching.count({a, b}))
                            continue;
                        apart.emplace(a, b);
                        const bool joined =
                            std::any_of(beside.begin(), beside.end(),
                                        [&](const std::set<int>& s) { return s.count(a) && s.count(b); });
                        EXPECT_TRUE(joined) << "no way between " << world.Province(a).name.Chars() << " and "
                                            << world.Province(b).name.Chars();
                        ways += joined ? 1 : 0;
                    }
            }
            // The army of the first lord, with a single move left, marches
            // over each of them both ways, through his own land.
            PlayerRecord& lord = world.Player(0);
            ASSERT_NE(lord.controller, nullptr);
            world.currentPlayer = 0;
            for (const auto& [a, b] : apart)
                for (const auto& [from, to] : {std::pair{a, b}, {b, a}}) {
                    SCOPED_TRACE(std::string(world.Province(from).name.Chars()) + " to " +
                                 world.Province(to).name.Chars());
                    world.Province(from).SetOwner(&lord);
                    world.Province(to).SetOwner(&lord);
                    lord.armyLocation = uint8_t(from);
                    lord.controller->movePoints = 1;
                    lord.controller->UpdateReach();
                    EXPECT_EQ(lord.controller->ArmyActionsAt(&world.Province(to)), kArmyMove);
                    lord.controller->MoveArmyTo(&world.Province(to));
                    EXPECT_EQ(lord.armyLocation, to);
                    EXPECT_EQ(lord.controller->movePoints, 0);
                }
            EndSession();
        }
    }
    SetControllerFactory(nullptr);
    // The shipped missions link provinces apart: the check has ways to look at.
    EXPECT_GT(ways, 0);
}

// The map's palette gives the owners' colours to a range of the base
// palette's entries while the map is up. What is drawn over the map takes
// none of those entries, or it shows an owner's colour instead of its own.

// The base palette and the map's, whole.
void LoadBaseAndMapPalettes(RawResource& base, RawResource& map)
{
    ASSERT_TRUE(CResourceMgr::LoadPalette("/Palettes/base", base));
    ASSERT_TRUE(CResourceMgr::LoadPalette("/Palettes/Map", map));
    ASSERT_GE(base.size, kPaletteSize);
    ASSERT_GE(map.size, kPaletteSize);
}

// The entries of a picture that the map's palette shows in another colour
// than the base palette, " 131 160"; "-" when there is no such picture.
std::string RepaintedEntries(const std::string& path, const RawResource& base, const RawResource& map)
{
    ImageData image;
    if (!LoadImage(path.c_str(), image))
        return "-";
    CDrawContext dc;
    if (!dc.CreateSurface(image.Width(), image.Height()))
        return "(no surface)";
    DrawImage(dc, 0, 0, image, UndefinedRect);
    std::set<int> repainted;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const uint8_t c = *dc.Surface().At(x, y);
            if (c != 0 && !std::equal(base.data + 3 * c, base.data + 3 * c + 3, map.data + 3 * c))
                repainted.insert(c);
        }
    std::string entries;
    for (int c : repainted)
        entries += " " + std::to_string(c);
    return entries;
}

// The skins of buttons, frames, panels, scroll bars and check boxes.
TEST_F(ShippedMaps, SkinsShownOverTheMapKeepTheirColoursUnderItsPalette)
{
    RawResource base, map;
    ASSERT_NO_FATAL_FAILURE(LoadBaseAndMapPalettes(base, map));
    std::vector<std::string> buttonParts, frameParts;
    for (const char* look : {"", "_push", "_dis"})
        for (const char* part : {"btn_l", "btn_c", "btn_r", "btn_u", "btn_m", "btn_d"})
            buttonParts.push_back(std::string(part) + look);
    for (const char* part : {"client", "frame_ul", "frame_u", "frame_ur", "frame_l", "frame_r", "frame_dl",
                             "frame_d", "frame_dr", "title_l", "title_c", "title_r"})
        frameParts.emplace_back(part);
    const std::vector<std::string> checkParts{"checked", "unchecked"};
    const struct {
        const char* skin;
        const std::vector<std::string>& parts;
    } kSkins[] = {
        {"Button", buttonParts},
        {"BtnHelp", buttonParts},
        {"ValueScroller/Btn_LL", buttonParts},
        {"ValueScroller/Btn_RR", buttonParts},
        {"ScrollBar/Btn_UU", buttonParts},
        {"ScrollBar/Btn_Horz", buttonParts},
        {"ScrollBar/Btn_Vert", buttonParts},
        {"CheckBox", checkParts},
        {"Dialog", frameParts},
        {"SquadDialog", frameParts},
        {"Scroll", frameParts},
        {"Hint", frameParts},
        {"Panel", frameParts},
        {"SquadPanel", frameParts},
    };
    for (const char* size : {"/Skin240", "/Skin480"})
        for (const auto& s : kSkins) {
            int pictures = 0;
            for (const std::string& part : s.parts) {
                const std::string path = std::string(size) + "/Skin/" + s.skin + "/" + part;
                const std::string entries = RepaintedEntries(path, base, map);
                if (entries == "-")
                    continue;  // each skin has the parts of its kind only
                ++pictures;
                EXPECT_EQ(entries, "") << path << " takes entries the map repaints";
            }
            EXPECT_GT(pictures, 0) << size << "/Skin/" << s.skin;
        }
}

// The pictures the windows over the map show: every squad type's portrait in
// the description window, the icons and the button faces, each as the game
// finds it at either size (in the screen's skin folder, else in the root).
TEST_F(ShippedMaps, PicturesOfTheWindowsOverTheMapKeepTheirColoursUnderItsPalette)
{
    RawResource base, map;
    ASSERT_NO_FATAL_FAILURE(LoadBaseAndMapPalettes(base, map));
    const std::string units = CPathMgr::Path(CPathMgr::kObjectsUnits).Chars();
    ASSERT_FALSE(SquadTypeRegistry().empty());
    for (const std::string skin : {"/Skin240", "/Skin480"}) {
        std::set<std::string> paths;
        for (const CSquadType* type : SquadTypeRegistry())
            paths.insert(units + type->typeId.Chars() + "/UnitInfo");
        for (const char* folder : {"/Images/Icons", "/Images/Btn"}) {
            std::vector<CStr> names;
            for (const std::string& root : {std::string(), skin})
                CResourceMgr::ListFolder((root + folder).c_str(), nullptr, pack_format::kImageType, names);
            EXPECT_FALSE(names.empty()) << skin << folder;
            for (const CStr& name : names)
                paths.insert(std::string(folder) + "/" + name.Chars());
        }
        // The title screen's logo shows on the title screen alone, in its
        // whole palette.
        paths.erase("/Images/Icons/Title");
        for (const std::string& path : paths) {
            std::string entries = RepaintedEntries(skin + path, base, map);
            if (entries == "-")
                entries = RepaintedEntries(path, base, map);
            EXPECT_EQ(entries, "") << path << " at " << skin << " takes entries the map repaints";
        }
    }
}

}  // namespace

#include "core/display_surface.h"
#include "core/ui_mgr.h"
#include "mapscreen/map_frame.h"
#include "tests/support/screen/ui_rig.h"
#include "ui/skin.h"

namespace {

// The map frame built from the shipped layout on a 240 x 320 screen.
class ShippedMapFrame : public ui_test::UiRig {
protected:
    // A new game of the last mission, whose map is the largest; its path.
    static bool StartLargestMission(CStr& path)
    {
        const int last = Map::CSrenarionMgr::TotalMissions() - 1;
        int scenario = 0, mission = 0;
        if (!Map::CSrenarionMgr::MissionFromIndex(last, &scenario, &mission))
            return false;
        path = Map::CSrenarionMgr::MissionPath(scenario, mission);
        SessionInit(0);
        return NewGameFromMission(path);
    }
    void SetUp() override
    {
        UiRig::SetUp();
        ASSERT_TRUE(CResourceMgr::InitFromFolder(TestDataFolder().c_str()));
        ASSERT_TRUE(CPathMgr::Init());
        ASSERT_TRUE(CTaskMgr::Init());
        ASSERT_TRUE(CUIMgr::Init());
        ASSERT_TRUE(CUIMgr::LoadUiTree("240x320"));
        LoadSquadTypes();
        Map::CSrenarionMgr::Init();
    }
    void TearDown() override
    {
        EndSession();
        Map::CSrenarionMgr::Clear();
        FreeSquadTypes();
        SetActiveWorld(nullptr);
        CWindowMgr::Shutdown();
        ClearSkinCache();
        CUIMgr::Shutdown();
        CTaskMgr::Shutdown();
        CPathMgr::Shutdown();
        CResourceMgr::Shutdown();
        UiRig::TearDown();
    }
};

TEST_F(ShippedMapFrame, TheLargestMapScrollsInAFrameOfTheScreen)
{
    CStr path;
    ASSERT_TRUE(StartLargestMission(path));
    // The test root draws nothing: the screen around the frame starts black.
    FillRect(*GetDisplaySurface()->ScreenContext(), PackedRect(0, 0, 239, 319), 0);
    CMapFrame frame(Root(), CStr("/Map/MapWnd/MapFrame"));
    ASSERT_TRUE(frame.PaletteLoaded());
    frame.Window()->SetRect(PackedRect(0, 40, 239, 259), false);
    frame.Window()->Show(true, false);
    ASSERT_TRUE(frame.LoadMapBlocks(path));
    frame.SetMapPaletteActive(true);
    frame.CenterOnProvince(&Game().world->Province(Game().world->Player(0).capital), true);
    CWindowMgr::ProcessEvents();
    // The map is wider and higher than the area: both bars, 10 thick, and the corner.
    EXPECT_TRUE(frame.HorzBar()->Window()->IsVisible());
    EXPECT_TRUE(frame.VertBar()->Window()->IsVisible());
    EXPECT_TRUE(frame.CornerButton()->IsVisible());
    EXPECT_EQ(frame.VertBar()->Window()->Width(), 10);
    EXPECT_EQ(frame.HorzBar()->Window()->Height(), 10);
    EXPECT_EQ(frame.MapArea(), PackedRect(0, 0, 229, 209));
    frame.OnCornerButton(nullptr, 0);
    CWindowMgr::ProcessEvents();
    // At half scale the whole map fits: no bars, the map centred.
    frame.SetHalfScale(true, true);
    CWindowMgr::ProcessEvents();
    EXPECT_TRUE(frame.View().IsHalfScale());
    EXPECT_FALSE(frame.HorzBar()->Window()->IsVisible());
    EXPECT_FALSE(frame.VertBar()->Window()->IsVisible());
    frame.SetMapPaletteActive(false);
}

PackedPoint At(int x, int y)
{
    return PackedPoint(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

// The frame's pixels on the screen, row by row.
std::vector<uint8_t> DrawnFrame(CMapFrame& frame)
{
    const PackedRect r = frame.Window()->GetNode()->screenRect;
    const SurfaceDesc& s = GetDisplaySurface()->ScreenContext()->Surface();
    std::vector<uint8_t> bytes;
    for (int y = r.Top(); y <= r.Bottom(); ++y)
        for (int x = r.Left(); x <= r.Right(); ++x)
            bytes.push_back(*s.At(x, y));
    return bytes;
}

// A drag moves what is on the screen and draws only what it uncovers: after
// a drag in any direction the frame must show exactly what a whole new
// picture at the new place shows.
TEST_F(ShippedMapFrame, ADraggedMapShowsWhatAWholeRedrawShows)
{
    CStr path;
    ASSERT_TRUE(StartLargestMission(path));
    FillRect(*GetDisplaySurface()->ScreenContext(), PackedRect(0, 0, 239, 319), 0);
    CMapFrame frame(Root(), CStr("/Map/MapWnd/MapFrame"));
    // A frame smaller than the map's, so that it scrolls a good way both
    // ways.
    frame.Window()->SetRect(PackedRect(20, 40, 179, 159), false);
    frame.Window()->Show(true, false);
    ASSERT_TRUE(frame.LoadMapBlocks(path));
    frame.SetMapPaletteActive(true);
    const PackedRect area = frame.MapArea();
    const PackedPoint size = frame.View().MapSize();
    // The drags below stay clear of the map's edges from its middle.
    constexpr int kReach = 50;
    ASSERT_GE(size.X() - area.Width(), 2 * kReach) << "the map scrolls sideways";
    ASSERT_GE(size.Y() - area.Height(), 2 * kReach) << "the map scrolls up and down";
    const PackedPoint middle = At((area.Width() - size.X()) / 2, (area.Height() - size.Y()) / 2);
    // Near the top left corner the picture moves by little against where it
    // stands: a move worked out from the wrong origins would still fit the
    // frame, and be copied to the wrong place instead of drawn again whole.
    const PackedPoint nearCorner = At(-(kReach + 5), -(kReach + 5));
    const PackedRect onScreen = frame.Window()->GetNode()->screenRect;
    const int px = onScreen.Left() + area.Left() + area.Width() / 2;
    const int py = onScreen.Top() + area.Top() + area.Height() / 2;
    const struct {
        const char* name;
        int dx, dy;
        PackedPoint from;
    } drags[] = {{"right", 1, 0, middle},
                 {"left", -1, 0, middle},
                 {"down", 0, 1, middle},
                 {"up", 0, -1, middle},
                 {"down right", 1, 1, middle},
                 {"up left", -1, -1, middle},
                 {"up right", 1, -1, middle},
                 {"down left", -1, 1, middle},
                 {"right, near the left edge", 1, 0, nearCorner},
                 {"down, near the top edge", 0, 1, nearCorner},
                 {"down right, near the corner", 1, 1, nearCorner}};
    // What the screen shows while the pen is still on it, against the
    // frame drawn whole again.
    auto expectWholePicture = [&frame](const char* when) {
        const std::vector<uint8_t> dragged = DrawnFrame(frame);
        frame.Window()->Invalidate();
        CWindowMgr::ProcessEvents();
        EXPECT_TRUE(dragged == DrawnFrame(frame))
            << when << ": the dragged picture differs from a whole redraw";
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(d.name);
        frame.SetOrigin(d.from, true);
        CWindowMgr::ProcessEvents();
        // The pen moves far enough to start a drag, then on in two steps
        // before the screen is drawn again.
        PenDown(px, py);
        PenMove(px + 30 * d.dx, py + 30 * d.dy);
        ASSERT_TRUE(frame.IsDragging());
        expectWholePicture("one step");
        PenMoveSignal.FirePoint(At(px + 41 * d.dx, py + 41 * d.dy));
        PenMoveSignal.FirePoint(At(px + kReach * d.dx, py + kReach * d.dy));
        CWindowMgr::ProcessEvents();
        EXPECT_EQ(frame.Origin(), At(d.from.X() + kReach * d.dx, d.from.Y() + kReach * d.dy));
        expectWholePicture("two steps");
        PenUp(px + kReach * d.dx, py + kReach * d.dy);
    }
    frame.SetMapPaletteActive(false);
}

}  // namespace
