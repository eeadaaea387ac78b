/*
 * Starts the application layer over the data packs for the battle window tests and sets up the two
 * players and the battle parameters. LoadData brings up paths, resources from DataFolder, the UI,
 * skins, the resolution, palettes and fonts. SetUp then adds hints, help, squad types and the
 * animation cache, and sets m_started. TearDown checks m_started, so a setup that stopped early
 * skips the shutdowns. Helpers add squads by type name, open a siege and queue taps.
 */
#include "tests/battlescreen/battle_window_rig.h"

#include <unistd.h>

#include "app/root_screen_wnd.h"
#include "battle/battle_hooks.h"
#include "battlescreen/batl_ani_cache_mgr.h"
#include "battlescreen/map_battle_wnd.h"
#include "core/data_file.h"
#include "core/device_mgr.h"
#include "core/draw_context.h"
#include "core/font.h"
#include "core/path_mgr.h"
#include "core/raster.h"
#include "core/resource_mgr.h"
#include "core/ui_mgr.h"
#include "game/army.h"
#include "game/squad_type.h"
#include "platform/platform.h"
#include "tests/battle/battle_fixture.h"
#include "tests/support/build_folder.h"
#include "ui/help_mgr.h"
#include "ui/hint_mgr.h"
#include "ui/skin_mgr.h"
#include "ui/ui_resolution.h"
#include "ui/window_mgr.h"

namespace battlescreen_test {

namespace {

// The palette list and the three fonts, as the application loads them.
bool LoadPalettesAndFonts()
{
    // Each load runs only if the ones before it succeeded. The resource folder is popped on both
    // outcomes, and the palettes and fonts are installed only when all of them have loaded.
    PaletteTable palettes;
    FontData fonts[3];
    PushResourceFolder();
    bool ok = CResourceMgr::SetCurrentFolder(CPathMgr::Path(CPathMgr::kPalettes).Chars()) &&
              CResourceMgr::LoadPaletteTable("pallist", palettes) &&
              CResourceMgr::SetCurrentFolder(CPathMgr::Path(CPathMgr::kLocaleFonts).Chars());
    const char* const names[] = {"font", "smallnum", "smallestnum"};
    for (int i = 0; ok && i < 3; ++i)
        ok = LoadFont(names[i], fonts[i]);
    PopResourceFolder();
    if (!ok)
        return false;
    SetPaletteList(PaletteList{palettes.data, palettes.count});
    ClearFontList();
    for (const FontData& font : fonts)
        RegisterFont(font);
    return true;
}

}  // namespace

void BattleWindowRig::LoadData()
{
    ASSERT_TRUE(CPathMgr::Init());
    ASSERT_TRUE(CResourceMgr::InitFromFolder(DataFolder().c_str()));
    ASSERT_TRUE(CUIMgr::Init());
    ASSERT_NE(CSkinMgr::Init(), 0u);
    ASSERT_TRUE(SelectUIResolution());
    ASSERT_TRUE(LoadPalettesAndFonts());
}

std::string BattleWindowRig::DataFolder() const
{
    return TestDataFolder();
}

RootWindowFactory BattleWindowRig::RootWindow() const
{
    return &NewRootScreenWnd;
}

void BattleWindowRig::SetUp()
{
    ScreenRig::SetUp();
    // If the screen rig's setup, LoadData included, has failed, SetUp stops here and m_started
    // stays false.
    ASSERT_FALSE(HasFatalFailure());
    CHintMgr::Init();
    CHelpMgr::Init();
    LoadSquadTypes();
    CBatlAniCacheMgr::Init();
    m_started = true;

    ShowOnScreen(m_attacker, m_defender, m_params);
    m_castle.Reset();
    // This is the default layout; tests that need an empty field set it to 0.
    m_params.obstacleLayout = 2;
}

void BattleWindowRig::TearDown()
{
    if (!m_started)
        return;
    CBatlAniCacheMgr::Shutdown();
    FreeSquadTypes();
    CHelpMgr::Shutdown();
    CHintMgr::Shutdown();
    CWindowMgr::Shutdown();
    SetFrameHook(nullptr);
    SetRootScreenWndFactory(nullptr);
    CSkinMgr::Shutdown();
    ClearFontList();
    CUIMgr::Shutdown();
    CResourceMgr::Shutdown();
    CPathMgr::Shutdown();
    ScreenRig::TearDown();
    ResetPaletteStack();
    SetPaletteLock(false);
}

const CSquadType* BattleWindowRig::Type(const char* typeId) const
{
    return FindSquadType(CStr(typeId));
}

void BattleWindowRig::AddUnits(PlayerRecord& player, const char* typeId, int32_t count)
{
    const CSquadType* type = Type(typeId);
    ASSERT_NE(type, nullptr) << typeId;
    AddSquad(player, type, count);
}

CMapBattleWnd* BattleWindowRig::OpenSiege(uint8_t catapults)
{
    // percent has to be set before DefencesFromPercent derives the castle's defences from it. The
    // caller deletes the returned window.
    m_castle.Reset();
    m_castle.percent = 100;
    m_castle.DefencesFromPercent();
    m_castle.moat = 1;
    m_castle.catapults = catapults;
    m_params.kind = kBattleSiege;
    m_params.castle = &m_castle;
    auto* wnd = new CMapBattleWnd(nullptr, CStr("Map/MapWnd/MapBattleWnd"));
    wnd->SetBattleParams(&m_params);
    return wnd;
}

void BattleWindowRig::Tap(int x, int y)
{
    screen_rig::FireTap(PackedPoint(x, y));
}

}  // namespace battlescreen_test
