// A player's colour is one colour wherever it shows: the banner beside
// "Colour" in his lord's set-up, his lands on the set-up's mini-map and on
// the strategic map, and his squads. For every colour a lord can choose, at
// every screen size, the banner the set-up draws must be nearer in hue to
// his own colour's lands and squads than to those of any other colour.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/display_surface.h"
#include "core/path_mgr.h"
#include "core/preferences.h"
#include "core/resource_mgr.h"
#include "game/game_world.h"
#include "game/player_colour.h"
#include "game/player_record.h"
#include "game/running_game.h"
#include "game/scenario_mgr.h"
#include "game/squad_type.h"
#include "mapdialogs/cust_plr_wnd.h"
#include "mapdialogs/mini_map.h"
#include "mapscreen/map_view.h"
#include "players/human_controller.h"
#include "tests/support/colour_hue.h"
#include "tests/support/windows/shipped_mission_rig.h"
#include "ui/side_colours.h"
#include "ui/value_scroller.h"
#include "ui/window_mgr.h"

namespace game_windows_test {
namespace {

constexpr int kColours = kPlayerColourCount;

class BannerColours : public ShippedMissionRig, public testing::WithParamInterface<const char*> {
protected:
    const char* Screen() const override { return GetParam(); }
    std::vector<uint8_t> ScreenBytes(const PackedRect& r) const
    {
        const SurfaceDesc& s = m_display.ScreenContext()->Surface();
        std::vector<uint8_t> bytes;
        for (int y = r.Top(); y <= r.Bottom(); ++y)
            for (int x = r.Left(); x <= r.Right(); ++x)
                bytes.push_back(s.pixels[y * s.pitch + x]);
        return bytes;
    }
};

// The hue of a colour's shades as palette entries.
double HueOfEntries(const uint8_t* palette, const std::vector<uint8_t>& entries)
{
    std::vector<Rgb3> colours;
    for (uint8_t e : entries)
        colours.push_back(PaletteColour(palette, e));
    return MeanHue(colours);
}

TEST_P(BannerColours, EveryColourIsOneOnTheBannerTheLandsAndTheSquads)
{
    CGameWorld world;
    ASSERT_TRUE(LoadGameWorld(world));
    CCustPlrWnd wnd(nullptr, CStr("/Map/MapWnd/CustPlrWnd"));
    wnd.Setup(&world.Player(0));
    wnd.Show(true, true);
    CWindowMgr::ProcessEvents();
    const PackedRect icon = wnd.ColourIcon()->GetNode()->screenRect;
    ASSERT_TRUE(icon.IsDefined());
    const uint8_t* screenPalette = m_display.RawPalette();

    // The banner of each colour as the set-up draws it once the colour is
    // chosen on its scroller.
    std::array<std::vector<uint8_t>, kColours> banners;
    for (int c = 0; c < kColours; ++c) {
        wnd.ColourScroller()->SetValue(c, true, true);
        CWindowMgr::ProcessEvents();
        ASSERT_EQ(world.Player(0).flagNumber, c);
        banners[static_cast<size_t>(c)] = ScreenBytes(icon);
    }
    // The cloth: the pixels the colours paint differently (pole, knob and
    // outline are the same on every banner).
    std::vector<size_t> cloth;
    for (size_t i = 0; i < banners[0].size(); ++i)
        for (int c = 1; c < kColours; ++c)
            if (banners[static_cast<size_t>(c)][i] != banners[0][i]) {
                cloth.push_back(i);
                break;
            }
    ASSERT_GT(cloth.size(), banners[0].size() / 8) << "the banner shows its colour";

    RawResource mapPalette;
    {
        ResourceFolderScope folder;
        CResourceMgr::SetCurrentFolder(CPathMgr::Path(CPathMgr::kPalettes).Chars());
        ASSERT_TRUE(CResourceMgr::LoadPalette("Map", mapPalette));
    }
    std::array<double, kColours> bannerHue{}, miniMapHue{}, landHue{}, squadHue{};
    for (int c = 0; c < kColours; ++c) {
        std::vector<uint8_t> drawn;
        for (size_t i : cloth)
            drawn.push_back(banners[static_cast<size_t>(c)][i]);
        bannerHue[static_cast<size_t>(c)] = HueOfEntries(screenPalette, drawn);
        // The set-up's mini-map paints a province of his in his colour.
        const uint8_t province = static_cast<uint8_t>(world.Player(0).capital);
        world.Player(0).flagNumber = static_cast<uint8_t>(c);
        miniMapHue[static_cast<size_t>(c)] = HueOfEntries(screenPalette, {MiniMapPixelColour(province)});
        // The strategic map paints his lands in the owner ramp of his colour.
        std::vector<uint8_t> ramp;
        for (int e = 2; e <= 6; ++e)
            ramp.push_back(MapRampColour(c, e));
        landHue[static_cast<size_t>(c)] = HueOfEntries(mapPalette.data, ramp);
        // Squads are drawn with the side shades mapped to his colour's.
        SideColourScope scope(static_cast<uint8_t>(c));
        ASSERT_TRUE(scope.Active());
        std::vector<uint8_t> shades;
        for (int k = 4; k < kSideShadeCount - 4; ++k)
            shades.push_back(SideColourScope::DrawnIndex(static_cast<uint8_t>(kFirstSideShade + k)));
        squadHue[static_cast<size_t>(c)] = HueOfEntries(screenPalette, shades);
    }
    const char* const names[kColours] = {"red", "blue", "green", "yellow", "purple", "orange"};
    for (int c = 0; c < kColours; ++c) {
        SCOPED_TRACE(names[c]);
        const double banner = bannerHue[static_cast<size_t>(c)];
        EXPECT_EQ(NearestHue(banner, miniMapHue), c) << "banner hue " << banner;
        EXPECT_EQ(NearestHue(banner, landHue), c) << "banner hue " << banner;
        EXPECT_EQ(NearestHue(banner, squadHue), c) << "banner hue " << banner;
        EXPECT_EQ(NearestHue(landHue[static_cast<size_t>(c)], squadHue), c);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, BannerColours, testing::Values("240x320", "480x640"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "480x640" ? std::string("Large")
                                                                         : std::string("Small");
                         });

}  // namespace
}  // namespace game_windows_test
