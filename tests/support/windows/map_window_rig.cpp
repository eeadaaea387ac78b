/*
 * Sets up and drives the map window over the game's own packs. LoadData copies the build's pack
 * files into the rig's data folder and starts the path, UI, skin, resolution and font layers in
 * that order. SetUp resets the map options, squad types, controller factory and scenario store,
 * and TearDown undoes them after deleting the map. Tests build the map with MakeMap, then either
 * only show it or also start a mission through the session calls. They act on it with Tap and
 * AnswerTopWindow, which the frame hook can call between frames.
 */
#include "tests/support/windows/map_window_rig.h"

#include <algorithm>
#include <filesystem>

#include "app/root_screen_wnd.h"
#include "core/device_mgr.h"
#include "core/font.h"
#include "core/path_mgr.h"
#include "core/preferences.h"
#include "core/raster.h"
#include "core/resource_mgr.h"
#include "core/ui_mgr.h"
#include "game/controller_factory.h"
#include "game/game_signals.h"
#include "game/running_game.h"
#include "game/saved_game.h"
#include "game/scenario_mgr.h"
#include "game/squad_type.h"
#include "mapdialogs/battle_results_wnd.h"
#include "mapdialogs/cust_plr_wnd.h"
#include "mapdialogs/hall_of_fame_wnd.h"
#include "mapdialogs/map_battle_question_wnd.h"
#include "mapdialogs/player_name_wnd.h"
#include "mapdialogs/victory_wnd.h"
#include "mapscreen/map_frame.h"
#include "players/ai_controller.h"
#include "players/human_controller.h"
#include "tests/support/build_folder.h"
#include "ui/message_wnd.h"
#include "ui/skin_mgr.h"
#include "ui/ui_link.h"
#include "ui/ui_resolution.h"

namespace mapwnd_test {

namespace {
// Installed as the game's controller factory: a player marked human gets a person's controller,
// any other player a computer controller.
CPlayerController* MakeController(PlayerRecord* player, bool human)
{
    if (human)
        return new CHumanController(player);
    return new CAIController(player);
}
}  // namespace

void MapWindowRig::LoadData()
{
    // Clears the leave request before anything starts; TearDown clears it again as its last step.
    SetLeaveRequested(0);
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(TestDataFolder())) {
        // Only the pack files are copied. std::filesystem::copy_file throws when a file of that
        // name is already in the target folder.
        if (entry.path().extension() != ".pak")
            continue;
        fs::copy_file(entry.path(), m_data.folder().path() / entry.path().filename());
    }
    // Each layer needs the ones before it. A failed ASSERT returns from LoadData at once, so the
    // later layers are never started.
    ASSERT_TRUE(CPathMgr::Init());
    m_mounted = true;
    ASSERT_TRUE(m_data.Mount());
    ASSERT_TRUE(CUIMgr::Init());
    ASSERT_TRUE(CSkinMgr::Init());
    ASSERT_TRUE(SelectUIResolution());
    ASSERT_TRUE(LoadFonts());
}

RootWindowFactory MapWindowRig::RootWindow() const
{
    return &NewRootScreenWnd;
}

void MapWindowRig::SetUp()
{
    ScreenRig::SetUp();
    ASSERT_FALSE(HasFatalFailure());
    // TearDown expects the frame count to stay below this limit, so a test that reaches 20000
    // frames is reported as stopped while waiting.
    m_hook->frameLimit = 20000;

    // Options the tests rely on: no confirmations, no turn report,
    // battles fought in the battle window unless a test asks otherwise.
    for (uint8_t& option : PrefMapOptions)
        option = 0;
    // The types are freed before loading so that no earlier test's set is left behind or loaded
    // twice.
    FreeSquadTypes();
    LoadSquadTypes();
    SetControllerFactory(&MakeController);
    ASSERT_TRUE(Map::CSrenarionMgr::Init());
    // No save slot is selected at the start; StartInSlot selects one itself.
    SaveSlots::Deselect();
}

void MapWindowRig::TearDown()
{
    EXPECT_LT(m_hook->frames, m_hook->frameLimit) << "the test was stopped waiting";
    // The map window goes first, before the session ends and the window manager shuts down under
    // it.
    delete m_map;
    m_map = nullptr;
    EndSession();
    SigGameOver.Disconnect();
    CWindowMgr::Shutdown();
    SetFrameHook(nullptr);
    m_hook = nullptr;
    SetRootScreenWndFactory(nullptr);
    SaveSlots::Deselect();
    Map::CSrenarionMgr::Clear();
    SetControllerFactory(nullptr);
    FreeSquadTypes();
    CSkinMgr::Shutdown();
    ClearFontList();
    SetPaletteList(PaletteList{});
    ScreenRig::TearDown();
    SetLeaveRequested(0);
}

bool MapWindowRig::LoadFonts()
{
    // All three fonts are read before the font list is cleared, so a failed read leaves the
    // registered fonts untouched. The palette list, however, is already replaced by then.
    FontData fonts[3];
    ResourceFolderScope folder;
    PaletteTable palettes;
    CResourceMgr::SetCurrentFolder(CPathMgr::Path(CPathMgr::kPalettes).Chars());
    if (!CResourceMgr::LoadPaletteTable("pallist", palettes))
        return false;
    SetPaletteList(PaletteList{palettes.data, palettes.count});
    SelectPalette(0);
    CResourceMgr::SetCurrentFolder(CPathMgr::Path(CPathMgr::kLocaleFonts).Chars());
    // Registration order follows this array: font, smallnum, smallestnum.
    const char* const names[] = {"font", "smallnum", "smallestnum"};
    for (int i = 0; i < 3; ++i)
        if (!LoadFont(names[i], fonts[i]))
            return false;
    ClearFontList();
    for (const FontData& font : fonts)
        RegisterFont(font);
    return true;
}

CMapWnd* MapWindowRig::MakeMap()
{
    m_map = new CMapWnd(CWindowMgr::Root(), CStr("/Map/MapWnd"));
    return m_map;
}

void MapWindowRig::ShowMapWithoutGame()
{
    // Only the visible flag is set. The show handler, which would start a game, is not run.
    m_map->Window()->SetFlag(WndVisible, true);
}

bool MapWindowRig::StartFirstMission(int16_t humans, int32_t difficulty)
{
    return StartMission(0, humans, difficulty);
}

bool MapWindowRig::StartMission(int mission, int16_t humans, int32_t difficulty)
{
    SessionInit(0);
    // Returns false before any settings are applied when the mission cannot be read.
    if (!NewGameFromMission(Map::CSrenarionMgr::MissionPath(0, mission)))
        return false;
    NewGameSettings settings;
    settings.difficulty = difficulty;
    settings.humans = humans;
    // The difficulty and the number of people are applied after the mission is loaded.
    ApplyNewGameSettings(settings);
    return true;
}

bool MapWindowRig::ShowMapOfFirstMission()
{
    MakeMap();
    ShowMapWithoutGame();
    return StartFirstMission();
}

void MapWindowRig::StartInSlot(int slot, const CMapWnd::NewGameOptions& options)
{
    MakeMap();
    ASSERT_TRUE(SaveSlots::Select(slot));
    m_map->SetNewGameOptions(options);
    // Each frame first answers whatever window is on top, so the custom-player and name-entry
    // windows of the game start get tapped. The run is expected to end with result 1.
    m_hook->before = [&] { AnswerTopWindow(); };
    ASSERT_EQ(m_map->RunGame(0), 1);
}

CMapWnd::NewGameOptions MapWindowRig::Options(uint8_t humans, uint32_t difficulty)
{
    CMapWnd::NewGameOptions o;
    // Always the first mission of the first scenario; only the people and the difficulty vary.
    o.scenario = 0;
    o.mission = 0;
    o.difficulty = difficulty;
    o.humans = humans;
    return o;
}

void MapWindowRig::Tap(CWindow* window)
{
    ASSERT_NE(window, nullptr);
    // The rectangle's right and bottom are the last pixels, so a window 40 wide whose left edge is
    // at screen x 100 spans 100 to 139, and the tap falls at x 119.
    const PackedRect r =
        CWindow::LocalToScreen(window, PackedRect(0, 0, window->Width() - 1, window->Height() - 1));
    const PackedPoint p((r.Left() + r.Right()) / 2, (r.Top() + r.Bottom()) / 2);
    screen_rig::FireTap(p);
}

std::string MapWindowRig::TopMessageText()
{
    // Only the top of the capture stack is looked at. A hidden box, or any other kind of window
    // there, gives "".
    const int32_t n = CWindowMgr::CaptureCount();
    auto* box = n > 0 ? dynamic_cast<CMessageWnd*>(CWindowMgr::CaptureAt(n - 1)) : nullptr;
    return box && box->IsVisible() ? box->TextWindow()->Text().Chars() : "";
}

bool MapWindowRig::AnswerTopWindow(std::vector<std::string>* answered)
{
    // The battle question and the battle results run as the map
    // window's modal children. The rig's tree has no layout for them:
    // the person declines to fight (a battle would wait for his hand on
    // the battle screen) and closes the results.
    for (CWindow* w = m_map->Window()->GetFirstChild(); w != nullptr; w = w->GetNextSibling()) {
        if (!w->IsVisible())
            continue;
        if (dynamic_cast<CMapBattleQuestionWnd*>(w) != nullptr ||
            dynamic_cast<CBattleResultsWnd*>(w) != nullptr) {
            if (answered)
                answered->push_back("battle");
            w->SetModalResult(ResultCancel);
            EndModal(w);
            return true;
        }
    }
    // Otherwise the top of the capture stack is answered. Nothing captured, the map itself on top,
    // or a hidden top window give false.
    const int32_t n = CWindowMgr::CaptureCount();
    if (n == 0)
        return false;
    CWindow* top = CWindowMgr::CaptureAt(n - 1);
    if (!top || top == m_map->Window() || !top->IsVisible())
        return false;
    auto note = [answered](const char* kind) {
        if (answered)
            answered->push_back(kind);
    };
    if (auto* box = dynamic_cast<CMessageWnd*>(top)) {
        // A box without buttons cannot be answered, so false tells the caller that nothing was
        // done.
        if (box->Mode() == MessageNoButtons)
            return false;
        note("message");
        // The Ok button when the box has a visible one, otherwise the text window, which a tap
        // also closes.
        Tap(box->OkButton() && box->OkButton()->IsVisible() ? static_cast<CWindow*>(box->OkButton())
                                                            : static_cast<CWindow*>(box->TextWindow()));
        return true;
    }
    if (auto* custom = dynamic_cast<CCustPlrWnd*>(top)) {
        note("custom player");
        Tap(custom->StartButton());
        return true;
    }
    if (auto* name = dynamic_cast<CPlayerNameWnd*>(top)) {
        note("player name");
        Tap(name->OkButton());
        return true;
    }
    // The end-of-game and hall-of-fame screens are composites: the captured window is their member
    // window, and the screen is reached through its composite interface. A null result fails both
    // casts below.
    auto* composite = static_cast<CCompositeWnd*>(top->QueryInterface(IidCompositeWnd));
    if (auto* victory = dynamic_cast<CVictoryWnd*>(composite)) {
        // The message mode is tapped on its message, and the statistics are left through the exit
        // button.
        note(victory->Mode() == CVictoryWnd::ModeMessage ? "end of game" : "statistics");
        Tap(victory->Mode() == CVictoryWnd::ModeMessage ? static_cast<CWindow*>(victory->Message())
                                                        : static_cast<CWindow*>(victory->ExitButton()));
        return true;
    }
    if (auto* hall = dynamic_cast<CHallOfFameWnd*>(composite)) {
        note("hall of fame");
        Tap(hall->ReturnButton());
        return true;
    }
    return false;
}

void MapWindowRig::ExpectScreenOfItsMode(const char* when)
{
    ASSERT_NE(m_map->MapFrame(), nullptr) << when;
    EXPECT_TRUE(m_map->MapFrame()->IsPaletteActive()) << when;
    // The map palette is read from the palettes folder, and its first kPaletteSize bytes must
    // equal the palette the display shows.
    RawResource palette;
    {
        ResourceFolderScope folder;
        CResourceMgr::SetCurrentFolder(CPathMgr::Path(CPathMgr::kPalettes).Chars());
        ASSERT_TRUE(CResourceMgr::LoadPalette("Map", palette)) << when;
    }
    ASSERT_GE(palette.size, kPaletteSize);
    EXPECT_TRUE(std::equal(palette.data, palette.data + kPaletteSize, m_display.RawPalette()))
        << when << ": the screen shows another palette than the map's";

    const CMapWnd::Panels& p = m_map->PanelControls();
    struct Panel {
        const char* name;
        const CWindow* window;
        uint32_t mode;
    };
    const Panel panels[] = {
        {"MapTopPanel", p.mapTop, CMapWnd::kModeMap},
        {"MapInfoPanel", p.info, CMapWnd::kModeMap},
        {"DomainTopPanel", p.domainTop, CMapWnd::kModeDomain},
        {"DomainInfoPanel", p.domainInfo, CMapWnd::kModeDomain},
        {"AIInfoPanel", p.aiInfo, CMapWnd::kModeComputer},
        {"RecruitTopPanel", p.recruitTop, CMapWnd::kModeRecruit},
        {"RecruitActionPanel", p.recruitAction, CMapWnd::kModeRecruit},
    };
    // Each panel must be visible exactly when its mode is the current one: in kModeDomain only
    // DomainTopPanel and DomainInfoPanel are shown.
    for (const Panel& panel : panels) {
        ASSERT_NE(panel.window, nullptr) << when << ": " << panel.name;
        EXPECT_EQ(panel.window->IsVisible(), panel.mode == m_map->Mode())
            << when << ": " << panel.name << " in mode " << m_map->Mode();
    }
    // The camp army strip belongs to the map mode alone.
    if (m_map->Mode() != CMapWnd::kModeMap) {
        EXPECT_FALSE(p.campArmy->IsVisible()) << when << ": MapCampArmy";
    }
}

bool MapWindowRig::SlotFileExists(int slot) const
{
    // The slot's file name with ".sav" added, looked up in the rig's temporary data folder.
    return std::filesystem::exists(
        m_data.folder().File(std::string(SaveSlotFileName(slot).Chars()) + ".sav"));
}

}  // namespace mapwnd_test
