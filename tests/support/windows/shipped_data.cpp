/*
 * Mounts the build's data folder directly and starts the path and UI managers. It then overlays
 * the screen's skin folder on the root, loads that screen's UI tree, registers the main font, sets
 * the base palette and starts the scenario store. TearDown shuts these down roughly in reverse.
 * The registered font is assigned from the bytes in m_font, which the rig keeps until its end.
 */
#include "tests/support/windows/shipped_data.h"

#include <filesystem>
#include <string>

#include "core/display_surface.h"
#include "core/font.h"
#include "core/pack_format.h"
#include "core/path_mgr.h"
#include "core/resource_mgr.h"
#include "core/ui_mgr.h"
#include "game/scenario_mgr.h"
#include "tests/support/build_folder.h"
#include "ui/skin.h"
#include "ui/ui_link.h"
#include "ui/window_mgr.h"

namespace game_windows_test {

void ShippedDataRig::SetUp()
{
    UiRig::SetUp();
    ASSERT_TRUE(CResourceMgr::InitFromFolder(TestDataFolder().c_str()));
    ASSERT_TRUE(CPathMgr::Init());
    ASSERT_TRUE(CUIMgr::Init());
    // The screen's skin folder overlays the root, as the screen layout
    // choice does at start-up.
    const bool large = std::string(Screen()) == "480x640";
    // Any screen name other than "480x640" maps the Skin240 folder; PlatformOptions makes the same
    // choice for the screen size.
    ASSERT_TRUE(CResourceMgr::MapFolder("", large ? "/Skin480" : "/Skin240"));
    ASSERT_TRUE(CUIMgr::LoadUiTree(Screen()));
    RawResource font;
    ASSERT_TRUE(CResourceMgr::LoadData("/Locale/Fonts/font", pack_format::kFontType, font));
    m_font.assign(font.data, font.data + font.size);
    FontData data;
    ASSERT_TRUE(data.Assign(m_font.data(), static_cast<uint32_t>(m_font.size())));
    ClearFontList();
    RegisterFont(data);
    RawResource palette;
    ASSERT_TRUE(CResourceMgr::LoadPalette("/Palettes/base", palette));
    // The base palette must be exactly 768 bytes before it is handed to the display.
    ASSERT_EQ(palette.size, 768);
    SetDisplayPalette(palette.data);
    ASSERT_TRUE(Map::CSrenarionMgr::Init());
}

HeadlessOptions ShippedDataRig::PlatformOptions() const
{
    HeadlessOptions options = UiRig::PlatformOptions();
    if (std::string(Screen()) == "480x640") {
        options.settings.screenWidth = 480;
        options.settings.screenHeight = 640;
    }
    return options;
}

void ShippedDataRig::TearDown()
{
    CWindowMgr::Shutdown();
    Map::CSrenarionMgr::Clear();
    ClearSkinCache();
    ClearFontList();
    SetToolkitHooks({});
    CUIMgr::Shutdown();
    CPathMgr::Shutdown();
    UiRig::TearDown();
}

bool ShippedDataRig::Exists(const char* path, const char* type)
{
    // The type string is turned into a pack type, and the lookup only reports whether the resource
    // is found.
    return CResourceMgr::FindResource(path, pack_format::MakeType(type)).IsFound();
}

}  // namespace game_windows_test
