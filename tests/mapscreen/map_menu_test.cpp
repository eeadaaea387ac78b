// The in-game menu of the map window: the report item follows the current
// player's reports, and the items that end the game ask first and then end
// it with or without its save.

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "core/core_main.h"
#include "core/device_mgr.h"
#include "core/preferences.h"
#include "core/ui_mgr.h"
#include "game/game_signals.h"
#include "game/game_world.h"
#include "game/player_controller.h"
#include "game/player_record.h"
#include "game/report_list.h"
#include "game/running_game.h"
#include "game/saved_game.h"
#include "game/scenario_mgr.h"
#include "mapdialogs/game_menu.h"
#include "tests/support/windows/map_window_rig.h"
#include "ui/button.h"
#include "ui/frame_wnd.h"
#include "ui/label.h"
#include "ui/message_wnd.h"
#include "ui/ui_link.h"
#include "ui/window_mgr.h"

namespace mapwnd_test {
namespace {

CWindow* MenuItem(const CGameMenu* menu, MapMenuItem item)
{
    return menu->FindItem(uint16_t(item));
}

class MapMenu : public MapWindowRig {
protected:
    void SetUp() override
    {
        MapWindowRig::SetUp();
        if (HasFatalFailure())
            return;
        FreshGame();
    }
    // A new map window on a new game of the first mission, in map mode.
    void FreshGame()
    {
        delete m_map;
        ASSERT_TRUE(ShowMapOfFirstMission());
        Game().world->currentPlayer = 0;
        m_map->SetMode(CMapWnd::kModeMap, false);
    }

    // Opens the menu with its icon; in the menu the script taps the item
    // (none: taps nothing and closes it with the menu key), and answers the
    // question that follows with "Ok" or "Cancel".
    void ChooseFromMenu(std::optional<MapMenuItem> item, bool confirm, bool* reportEnabled = nullptr,
                        std::vector<std::string>* told = nullptr)
    {
        m_hook->before = [=, this] {
            CGameMenu* menu = m_map->GameMenu();
            if (menu->IsVisible()) {
                if (reportEnabled)
                    *reportEnabled = MenuItem(menu, MapMenuItem::Reports)->IsEnabled();
                if (!item)
                    SpareButtonSignal.FireKey(0);
                else
                    Tap(MenuItem(menu, *item));
                return;
            }
            const int32_t n = CWindowMgr::CaptureCount();
            auto* box = n > 0 ? dynamic_cast<CMessageWnd*>(CWindowMgr::CaptureAt(n - 1)) : nullptr;
            if (box && box->IsVisible()) {
                if (told)
                    told->push_back(TopMessageText());
                Tap(confirm ? box->OkButton() : box->CancelButton());
            }
        };
        Tap(m_map->PanelControls().mapTopMenu);
        CWindowMgr::ProcessEvents();
        m_hook->before = nullptr;
    }
};

// The menu icon of every view's top panel opens the menu, over the map,
// the domains and the recruiting alike.
TEST_F(MapMenu, TheMenuIconOfEveryViewOpensTheMenu)
{
    const CMapWnd::Panels& p = m_map->PanelControls();
    const struct {
        const char* view;
        uint32_t mode;
        CWindow* icon;
    } cases[] = {
        {"map", CMapWnd::kModeMap, p.mapTopMenu},
        {"domains", CMapWnd::kModeDomain, p.domainTopMenu},
        {"recruiting", CMapWnd::kModeRecruit, p.recruitTopMenu},
    };
    for (const auto& c : cases) {
        m_map->SetMode(c.mode, false);
        ASSERT_TRUE(c.icon->IsVisible()) << c.view;
        bool opened = false;
        m_hook->before = [&] {
            if (m_map->GameMenu()->IsVisible()) {
                opened = true;
                SpareButtonSignal.FireKey(0);
            }
        };
        Tap(c.icon);
        CWindowMgr::ProcessEvents();
        m_hook->before = nullptr;
        EXPECT_TRUE(opened) << c.view;
        EXPECT_FALSE(m_map->GameMenu()->IsVisible()) << c.view;
    }
}

TEST_F(MapMenu, TheReportItemNeedsAReportAfterTheFirstTurn)
{
    CPlayerController* controller = CurrentController();
    struct Case {
        int32_t turn;
        bool report;
        bool enabled;
    };
    for (const Case& c : {Case{0, true, false}, Case{3, false, false}, Case{3, true, true}}) {
        Game().turn = c.turn;
        controller->Reports().Clear();
        if (c.report)
            controller->Reports().AddPlain(1, CStr("The harvest was good."));
        bool enabled = !c.enabled;
        ChooseFromMenu(std::nullopt, false, &enabled);
        EXPECT_EQ(enabled, c.enabled) << "turn " << c.turn << " report " << c.report;
        EXPECT_FALSE(m_map->GameMenu()->IsVisible());
        EXPECT_FALSE(m_map->IsMapFrameHeld());
    }
}

TEST_F(MapMenu, EndingTheGameForgetsItsSaveQuittingToTheMenuKeepsIt)
{
    struct Case {
        const char* name;
        MapMenuItem item;
        bool confirm;
        bool leaves;
        bool saveKept;
        bool quits;
    };
    const Case cases[] = {
        {"end game, cancelled", MapMenuItem::EndGame, false, false, true, false},
        {"end game", MapMenuItem::EndGame, true, true, false, false},
        {"quit to the menu", MapMenuItem::LeaveGame, true, true, true, false},
        {"quit to the menu, cancelled", MapMenuItem::LeaveGame, false, false, true, false},
        {"exit the program", MapMenuItem::QuitProgram, true, false, true, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SaveSlots::Select(2));
        SigAutosave.Fire();
        ASSERT_TRUE(SlotFileExists(2));
        SetLeaveRequested(0);
        QuitFlag = 0;
        ChooseFromMenu(c.item, c.confirm);
        EXPECT_EQ(LeaveRequested(), c.leaves) << c.name;
        EXPECT_EQ(SlotFileExists(2), c.saveKept) << c.name;
        EXPECT_EQ(QuitFlag != 0, c.quits) << c.name;
        QuitFlag = 0;
        SetLeaveRequested(0);
        SaveSlots::Delete(2);
        FreshGame();
    }
}

// Both ways out of a game save it, and each question says so and where it
// goes: going back to the title screen is not taken for closing the program.
TEST_F(MapMenu, TheTwoWaysOutAskApartAndEachSaysTheGameIsSaved)
{
    const struct {
        const char* name;
        MapMenuItem item;
        const char* goesTo;
    } cases[] = {
        {"save and quit", MapMenuItem::LeaveGame, "title screen"},
        {"exit the program", MapMenuItem::QuitProgram, "Close the program"},
    };
    std::vector<std::string> questions;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> told;
        ChooseFromMenu(c.item, false, nullptr, &told);
        ASSERT_EQ(told.size(), 1u) << "the question alone";
        EXPECT_NE(told[0].find(c.goesTo), std::string::npos) << told[0];
        std::string said = told[0];
        for (char& ch : said)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_NE(said.find("save"), std::string::npos) << told[0];
        EXPECT_FALSE(LeaveRequested());
        EXPECT_EQ(QuitFlag, 0);
        questions.push_back(told[0]);
    }
    EXPECT_NE(questions[0], questions[1]);
}

// A full disk when the person leaves: he is told his game was not saved and
// stays in it, so that he can free some space and leave again.
TEST_F(MapMenu, LeavingAGameThatCannotBeSavedSaysSoAndStaysInIt)
{
    for (const MapMenuItem item : {MapMenuItem::LeaveGame, MapMenuItem::QuitProgram}) {
        SCOPED_TRACE(item == MapMenuItem::LeaveGame ? "save and quit" : "exit the program");
        ASSERT_TRUE(SaveSlots::Select(2));
        m_headless->RefuseFileWrites(true);
        std::vector<std::string> told;
        ChooseFromMenu(item, true, nullptr, &told);
        EXPECT_FALSE(LeaveRequested());
        EXPECT_EQ(QuitFlag, 0);
        EXPECT_FALSE(SlotFileExists(2));
        ASSERT_EQ(told.size(), 2u) << "the question, then what was not saved";
        EXPECT_NE(told[1].find("could not be saved in slot 3"), std::string::npos) << told[1];

        m_headless->RefuseFileWrites(false);
        told.clear();
        ChooseFromMenu(item, true, nullptr, &told);
        EXPECT_EQ(told.size(), 1u) << "only the question";
        EXPECT_TRUE(SlotFileExists(2)) << "saved as he leaves";
        EXPECT_TRUE(LeaveRequested() || QuitFlag != 0);
        QuitFlag = 0;
        SetLeaveRequested(0);
        SaveSlots::Delete(2);
        FreshGame();
    }
}

// The end-of-game keys ask first, in the box of the menu's End game, but
// each names the end it books: "F" a victory, with its chance of the hall of
// fame, "f" a defeat. Only "Ok" ends the game and takes its save.
TEST_F(MapMenu, TheEndOfGameKeysAskFirstAndSayWhichEndTheyBook)
{
    struct Question {
        std::string title, text;
        uint32_t mode = 0;
    };
    // Answers the question on top with Ok or Cancel and notes what it asked;
    // any other window (the end-of-game screens after Ok) is closed.
    auto answer = [this](bool confirm, std::vector<Question>& asked) {
        m_hook->before = [this, confirm, &asked] {
            const int32_t n = CWindowMgr::CaptureCount();
            CWindow* top = n > 0 ? CWindowMgr::CaptureAt(n - 1) : nullptr;
            auto* box = dynamic_cast<CMessageWnd*>(top);
            if (box && box->IsVisible() && box->Mode() == MessageQuestion) {
                asked.push_back({box->Text().Chars(), box->TextWindow()->Text().Chars(), box->Mode()});
                Tap(confirm ? box->OkButton() : box->CancelButton());
                return;
            }
            AnswerTopWindow();
        };
    };
    std::vector<Question> fromMenu;
    Tap(m_map->PanelControls().mapTopMenu);
    m_hook->before = [&, this] {
        if (m_map->GameMenu()->IsVisible()) {
            Tap(MenuItem(m_map->GameMenu(), MapMenuItem::EndGame));
            return;
        }
        const int32_t n = CWindowMgr::CaptureCount();
        auto* box = n > 0 ? dynamic_cast<CMessageWnd*>(CWindowMgr::CaptureAt(n - 1)) : nullptr;
        if (box && box->IsVisible()) {
            fromMenu.push_back({box->Text().Chars(), box->TextWindow()->Text().Chars(), box->Mode()});
            Tap(box->CancelButton());
        }
    };
    CWindowMgr::ProcessEvents();
    m_hook->before = nullptr;
    ASSERT_EQ(fromMenu.size(), 1u);
    ASSERT_FALSE(fromMenu[0].text.empty());

    struct Key {
        uint16_t code;
        const char* textKey;
        const char* end;  // the word of the end it books
        bool hallOfFame;  // whether it speaks of the hall of fame
    };
    for (const Key& k :
         {Key{'F', "EndGameWinM", "victory", true}, Key{'f', "EndGameLossM", "defeat", false}}) {
        const uint16_t key = k.code;
        for (const bool confirm : {false, true}) {
            const std::string name = std::string(1, char(key)) + (confirm ? " confirmed" : " cancelled");
            FreshGame();
            ASSERT_TRUE(SaveSlots::Select(2));
            SigAutosave.Fire();
            ASSERT_TRUE(SlotFileExists(2));
            SetLeaveRequested(0);
            std::vector<Question> asked;
            answer(confirm, asked);
            m_map->Window()->OnChar(key);
            m_hook->before = nullptr;
            ASSERT_EQ(asked.size(), 1u) << name;
            EXPECT_EQ(asked[0].title, fromMenu[0].title) << name;
            EXPECT_EQ(asked[0].text, std::string(LocaleText(k.textKey).Chars())) << name;
            EXPECT_NE(asked[0].text.find(k.end), std::string::npos) << name << ": " << asked[0].text;
            EXPECT_EQ(asked[0].text.find("hall of fame") != std::string::npos, k.hallOfFame)
                << name << ": " << asked[0].text;
            EXPECT_EQ(asked[0].mode, fromMenu[0].mode) << name;
            EXPECT_EQ(LeaveRequested(), confirm) << name;
            EXPECT_EQ(SlotFileExists(2), !confirm) << name;
            if (!confirm) {
                EXPECT_EQ(m_map->Mode(), uint32_t(CMapWnd::kModeMap)) << name;
                EXPECT_FALSE(m_map->IsMapFrameHeld()) << name;
            }
            SetLeaveRequested(0);
            SaveSlots::Delete(2);
        }
    }
}

}  // namespace
}  // namespace mapwnd_test

namespace mapwnd_test {
namespace {

TEST_F(MapMenu, WindowItemsOpenTheirWindowOverTheMap)
{
    struct Case {
        MapMenuItem item;
        const char* layout;
    };
    for (const Case& c :
         {Case{MapMenuItem::GameInfo, "GameInfoWnd"}, Case{MapMenuItem::MapPrefs, "MapPrefsWnd"},
          Case{MapMenuItem::GamePrefs, "GamePrefsWnd"}}) {
        CStr seen;
        bool held = false;
        m_hook->before = [&] {
            CGameMenu* menu = m_map->GameMenu();
            if (menu->IsVisible()) {
                Tap(MenuItem(menu, c.item));
                return;
            }
            const int32_t n = CWindowMgr::CaptureCount();
            CWindow* top = n > 0 ? CWindowMgr::CaptureAt(n - 1) : nullptr;
            auto* frame = dynamic_cast<CFrameWnd*>(top);
            if (!frame || !frame->IsVisible() || frame == static_cast<CWindow*>(menu))
                return;
            seen = frame->Link().Path();
            held = m_map->IsMapFrameHeld();
            EndModal(frame);
        };
        Tap(m_map->PanelControls().mapTopMenu);
        CWindowMgr::ProcessEvents();
        m_hook->before = nullptr;
        EXPECT_STREQ(seen.Chars(), (std::string("/Map/MapWnd/") + c.layout).c_str());
        EXPECT_TRUE(held);
        EXPECT_FALSE(m_map->IsMapFrameHeld());
    }
}

}  // namespace
}  // namespace mapwnd_test
