// What a person of a hot seat sees behind a page addressed to him alone:
// the screen the device is handed on with (the whole map small, and nobody's
// panels, planning title, army flag or marks), whether the page is his
// turn's notice, his knock-out's or the end of the game another person chose
// for every seat, live or in a game resumed at it, or his defence in another
// person's turn; and a knocked-out person's lost game and statistics,
// resumed, are the live ones. At both screen sizes and every orientation, the
// whole screen is compared pixel by pixel with the live one's.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/core_main.h"
#include "core/display_surface.h"
#include "core/draw_context.h"
#include "core/raster.h"
#include "game/game_world.h"
#include "game/player_record.h"
#include "game/running_game.h"
#include "game/saved_game.h"
#include "game/ui_request.h"
#include "mapdialogs/battle_results_wnd.h"
#include "mapdialogs/map_battle_question_wnd.h"
#include "mapdialogs/statistics_pages.h"
#include "mapdialogs/victory_wnd.h"
#include "mapscreen/map_frame.h"
#include "mapscreen/map_view.h"
#include "players/request_records.h"
#include "tests/support/windows/sized_map_window_rig.h"
#include "ui/composite_wnd.h"
#include "ui/markup_wnd.h"
#include "ui/message_wnd.h"
#include "ui/value_scroller.h"
#include "ui/window_mgr.h"

namespace mapwnd_test {
namespace {

// The whole screen as the device shows it: the 8-bit buffer and its palette.
struct Screen {
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> palette;
};

// How many pixels differ; a palette that differs counts every pixel.
size_t PixelsApart(const Screen& a, const Screen& b)
{
    if (a.pixels.size() != b.pixels.size() || a.palette != b.palette)
        return std::max(a.pixels.size(), b.pixels.size());
    size_t apart = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        apart += a.pixels[i] != b.pixels[i] ? 1 : 0;
    return apart;
}

class HandOverScreen : public SizedMapWindowRig {
protected:
    static constexpr int kSlot = 3;
    // The slot as it stood when ReadPages closed the game.
    std::vector<char> m_slotAtClose;

    Screen Shot() const
    {
        Screen shot;
        const SurfaceDesc& screen = GetDisplaySurface()->ScreenContext()->Surface();
        for (int y = screen.area.Top(); y <= screen.area.Bottom(); ++y)
            for (int x = screen.area.Left(); x <= screen.area.Right(); ++x)
                shot.pixels.push_back(*screen.At(x, y));
        shot.palette.assign(m_display.RawPalette(), m_display.RawPalette() + kPaletteSize);
        return shot;
    }
    // The window over the map waiting for the person, if any.
    CWindow* TopWindow() const
    {
        const int32_t n = CWindowMgr::CaptureCount();
        CWindow* top = n > 0 ? CWindowMgr::CaptureAt(n - 1) : nullptr;
        return top != nullptr && top != m_map->Window() && top->IsVisible() ? top : nullptr;
    }
    // The screen the window stands over: the window is hidden for the shot
    // and shown again.
    Screen ShotBehind(CWindow* window) const
    {
        window->Show(false, true);
        CWindowMgr::ProcessEvents();
        Screen behind = Shot();
        window->Show(true, true);
        CWindowMgr::ProcessEvents();
        return behind;
    }
    // What a person handed the device may see: the computer turns' screen
    // without a title, the map whole.
    void ExpectHandOverScreen(const std::string& when)
    {
        SCOPED_TRACE(when);
        EXPECT_EQ(m_map->Mode(), uint32_t(CMapWnd::kModeComputer));
        ExpectScreenOfItsMode(when.c_str());
        const CMapWnd::Panels& p = m_map->PanelControls();
        ASSERT_NE(p.aiPlayer, nullptr);
        EXPECT_STREQ(p.aiPlayer->Text().Chars(), "") << "nobody is planning";
        CMapFrame* frame = m_map->MapFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->Window()->IsVisible());
        const PackedPoint map = frame->View().MapSize();
        EXPECT_GE(frame->MapArea().Width(), map.X()) << "the whole map is shown";
        EXPECT_GE(frame->MapArea().Height(), map.Y()) << "the whole map is shown";
    }
    std::filesystem::path SlotFile() const
    {
        return m_data.folder().File(std::string(SaveSlotFileName(kSlot).Chars()) + ".sav");
    }
    // The persons of the running game, in seat order.
    static std::vector<PlayerRecord*> Persons()
    {
        std::vector<PlayerRecord*> persons;
        for (int i = 0; i < GameWorld()->PlayerCount(); ++i)
            if (GameWorld()->Player(i).IsHuman())
                persons.push_back(&GameWorld()->Player(i));
        return persons;
    }
    // A person waiting for his play, who ends his turn with the turn button.
    bool PersonWaits() const
    {
        return Game().humanTurnActive && CurrentPlayer() != nullptr && CurrentPlayer()->IsHuman() &&
               m_map->Mode() == CMapWnd::kModeMap && (CurrentMapUiState().bits & kMapUiHumanTurn) != 0;
    }
    // The page addressed to the second person on top: his notice, his lost
    // game, or a page of its statistics; "" when none.
    std::string SecondPersonsPage(const std::string& secondName) const
    {
        CWindow* top = TopWindow();
        if (auto* box = dynamic_cast<CMessageWnd*>(top))
            return std::string(box->TextWindow()->Text().Chars()).rfind(secondName, 0) == 0 ? "the notice"
                                                                                            : "";
        auto* composite =
            top != nullptr ? static_cast<CCompositeWnd*>(top->QueryInterface(IidCompositeWnd)) : nullptr;
        auto* end = dynamic_cast<CVictoryWnd*>(composite);
        if (end == nullptr || secondName != end->Window()->Text().Chars())
            return "";
        if (end->Mode() == CVictoryWnd::ModeMessage)
            return "the lost game";
        return "statistics page " + std::to_string(end->PageScroller()->Value());
    }
    // Runs the game, the person answering every window but the second
    // person's pages of the turn: each is shot once drawn and read on, every
    // page of the statistics turned, until the page of that number, where the
    // game is closed. Between frames with no window to answer, play acts
    // for the person whose turn it is, true when it did. What was answered
    // before the first of his pages is returned.
    std::vector<std::string> ReadPages(const std::string& secondName, int32_t turn, size_t closeAt,
                                       std::vector<Screen>& pages, const std::function<bool()>& play)
    {
        std::vector<std::string> before;
        std::string onPage;
        int frames = 0;
        bool played = false;
        m_hook->before = [&] {
            if (QuitFlag || !GameWorld())
                return;
            const std::string page = Game().turn == turn ? SecondPersonsPage(secondName) : "";
            if (!page.empty()) {
                if (page != onPage) {
                    onPage = page;
                    frames = 0;
                }
                if (++frames < 3)
                    return;
                if (frames == 3) {
                    pages.push_back(Shot());
                    if (page == "the notice")
                        ExpectHandOverScreen(onPage);
                    if (pages.size() == closeAt + 1) {
                        std::ifstream in(SlotFile(), std::ios::binary);
                        m_slotAtClose.assign(std::istreambuf_iterator<char>(in),
                                             std::istreambuf_iterator<char>());
                        return RequestQuit();
                    }
                }
                auto* end = dynamic_cast<CVictoryWnd*>(
                    static_cast<CCompositeWnd*>(TopWindow()->QueryInterface(IidCompositeWnd)));
                if (end != nullptr && end->Mode() == CVictoryWnd::ModeStatistics &&
                    end->PageScroller()->Value() < end->PageScroller()->Max())
                    return end->PageScroller()->SetValue(end->PageScroller()->Value() + 1, true, true);
                AnswerTopWindow();
                return;
            }
            if (AnswerTopWindow(pages.empty() ? &before : nullptr))
                return;
            // A person's own screen is drawn a while before he acts.
            if (!PersonWaits())
                played = false;
            else if (!played)
                played = play();
        };
        RunModal(m_map->Window());
        QuitFlag = 0;
        m_hook->before = nullptr;
        return before;
    }
    // A new game of a hot seat of two in the mission.
    void StartHotSeat(uint16_t mission)
    {
        CMapWnd::NewGameOptions options = Options(2);
        options.mission = mission;
        ASSERT_NO_FATAL_FAILURE(StartInSlot(kSlot, options));
    }
    // The game as the program leaves it, and the title screen shown again.
    void LeaveTheGame()
    {
        delete m_map;
        m_map = nullptr;
        EndSession();
        CWindowMgr::Root()->Show(true, true);
    }
};

// A game closed at a notice for the second person, or killed there (the
// slot as it stands at the notice), resumes at his notice over the very
// screen the live one stood over: the same pixels, the box's included. His
// turn's notice, in the first mission and in the second, whose map is too
// large for the screen, in the first round and in a later one; his knock-out
// in the first person's turn, after which his lost game and each page of
// its statistics stand where the live ones stand; and the end the first
// person chose for every seat, as a victory and as a defeat.
TEST_P(HandOverScreen, AResumedNoticeShowsWhatTheLiveOneShows)
{
    // What the first person does in his turn of the notice's round; none:
    // he ends his turn.
    using Act = std::function<void(PlayerRecord & second)>;
    const auto endForEverySeat = [this](uint16_t key) {
        return [this, key](PlayerRecord&) { m_map->Window()->OnChar(key); };
    };
    struct Case {
        const char* name;
        uint16_t mission;
        int32_t turn;  // of the notice
        bool killed;   // else closed
        Act act;
        size_t pages;  // the second person reads, the notice first
    };
    const Case cases[] = {
        {"the first mission, closed in the first round", 0, 1, false, nullptr, 1},
        {"the first mission, killed in the second round", 0, 2, true, nullptr, 1},
        {"a large map, closed", 1, 2, false, nullptr, 1},
        {"a large map, killed", 1, 2, true, nullptr, 1},
        {"a knock-out, closed", 0, 1, false, [](PlayerRecord& second) { PlayerEliminated(&second); },
         2 + StatisticsPages::kPageCount},
        {"the end as a victory, closed", 0, 1, false, endForEverySeat('F'), 1},
        {"the end as a defeat, closed", 0, 1, false, endForEverySeat('f'), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string secondName;
        // A game from its start, its second person's pages shot once drawn,
        // and the game closed at the page of that number.
        const auto play = [&](size_t closeAt) {
            std::vector<Screen> pages;
            StartHotSeat(c.mission);
            PlayerRecord* first = Persons().at(0);
            PlayerRecord* second = Persons().at(1);
            secondName = second->name.Chars();
            ReadPages(secondName, c.turn, closeAt, pages, [&] {
                if (!PersonWaits())
                    return false;
                if (c.act && CurrentPlayer() == first && Game().turn == c.turn) {
                    c.act(*second);
                    return true;
                }
                Tap(m_map->PanelControls().mapTopTurn);
                return true;
            });
            return pages;
        };
        // The live pages after the notice come from a game not closed there.
        std::vector<Screen> live;
        if (c.pages > 1) {
            live = play(c.pages - 1);
            LeaveTheGame();
            SaveSlots::Delete(kSlot);
            ASSERT_EQ(live.size(), c.pages) << "he read his pages";
        }
        const std::vector<Screen> closed = play(0);
        ASSERT_EQ(closed.size(), 1u) << "the second person's notice came";
        const std::vector<char> slotAtNotice = m_slotAtClose;
        live.resize(std::max<size_t>(live.size(), 1));
        live[0] = closed[0];
        LeaveTheGame();
        if (c.killed) {
            std::ofstream out(SlotFile(), std::ios::binary | std::ios::trunc);
            out.write(slotAtNotice.data(), std::streamsize(slotAtNotice.size()));
        }

        MakeMap();
        ASSERT_TRUE(SaveSlots::Select(kSlot));
        ASSERT_EQ(m_map->RunGame(1), 1);
        std::vector<Screen> resumed;
        const std::vector<std::string> before =
            ReadPages(secondName, c.turn, c.pages - 1, resumed, [] { return false; });
        EXPECT_TRUE(before.empty()) << "the resumed game opened with his notice, not "
                                    << ::testing::PrintToString(before);
        ASSERT_EQ(resumed.size(), c.pages);
        for (size_t i = 0; i < c.pages; ++i)
            EXPECT_EQ(PixelsApart(live[i], resumed[i]), 0u) << "page " << i;
        LeaveTheGame();
        SaveSlots::Delete(kSlot);
    }
}

// The pages the person whose turn it is never reads (the other person's
// knock-out, the end of the game he chose for every seat with the F or f
// key, and the other person's defence of a province he attacks: its
// question and its results) come in the middle of his turn, over his map,
// his treasury and his army: each stands over the screen of the live
// hand-over, the same pixels as behind the notice that handed him the
// device, in the first mission and in the large one.
TEST_P(HandOverScreen, APageForAnotherPersonStandsOverTheHandOver)
{
    // What brings the page for the second person in the first one's turn,
    // and how the page is told from the windows over the map.
    struct Case {
        const char* name;
        std::function<void(PlayerRecord& first, PlayerRecord& second)> bring;
        std::function<bool(CWindow* top)> isPage;
        bool turnGoesOn = false;  // the first person's turn goes on after the page
    };
    std::string notice;  // the text of the notice a case brings
    const auto noticeShown = [&](CWindow* top) {
        auto* box = dynamic_cast<CMessageWnd*>(top);
        return box != nullptr && box->TextWindow()->Text().Chars() == notice;
    };
    const auto endForEverySeat = [&](uint16_t key, const char* text) {
        return [&notice, key, text, this](PlayerRecord& first, PlayerRecord& second) {
            notice = LocaleFormat(text, second.name, first.name, Game().turn).Chars();
            m_map->Window()->OnChar(key);
        };
    };
    CArmy attacking, defending;
    const Case cases[] = {
        {"the end as a victory", endForEverySeat('F', "PlrEndedWinM"), noticeShown},
        {"the end as a defeat", endForEverySeat('f', "PlrEndedLossM"), noticeShown},
        {"a knock-out",
         [&](PlayerRecord&, PlayerRecord& second) {
             const HeroRecord& hero = second.hero;
             notice =
                 LocaleFormat("PlrInvFinishM", int32_t(second.flagNumber + 1), second.name,
                              int32_t(hero.battle), int32_t(hero.builder), int32_t(hero.stealth), Game().turn)
                     .Chars();
             PlayerEliminated(&second);
         },
         noticeShown},
        {"the defence's question",
         [&](PlayerRecord& first, PlayerRecord& second) {
             attacking.CopyFrom(first.army);
             defending.CopyFrom(second.army);
             BattleQuestionArgs question;
             question.provinceName = GameWorld()->Province(second.capital).name;
             question.playerName = second.name;
             question.attacking = &attacking;
             question.defending = &defending;
             question.attacker = &first;
             question.defender = &second;
             PostUiRequest(UiRequestKind::BattleDefend, question);
         },
         [](CWindow* top) { return dynamic_cast<CMapBattleQuestionWnd*>(top) != nullptr; }, true},
        {"the defence's results",
         [](PlayerRecord& first, PlayerRecord& second) {
             BattleResultArgs results;
             results.won = 1;
             results.ownLosses.CopyFrom(second.army);
             results.enemyLosses.CopyFrom(first.army);
             results.own = &second;
             results.enemy = &first;
             PostUiRequest(results);
         },
         [](CWindow* top) { return dynamic_cast<CBattleResultsWnd*>(top) != nullptr; }, true},
    };
    for (const uint16_t mission : {uint16_t(0), uint16_t(1)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in mission " + std::to_string(mission));
            ASSERT_NO_FATAL_FAILURE(StartHotSeat(mission));
            PlayerRecord* first = Persons().at(0);
            PlayerRecord* second = Persons().at(1);
            Screen handedOn, behindPage;
            bool acted = false, pageShown = false, flagShown = false;
            int framesInTurn = 0;
            m_hook->before = [&] {
                if (QuitFlag || !GameWorld())
                    return;
                CWindow* top = TopWindow();
                if (top != nullptr && !acted && CurrentPlayer() == first && handedOn.pixels.empty()) {
                    // The live hand-over to the first person.
                    handedOn = ShotBehind(top);
                } else if (top != nullptr && acted && !pageShown && c.isPage(top)) {
                    pageShown = true;
                    behindPage = ShotBehind(top);
                    ExpectHandOverScreen("behind the page");
                }
                if (AnswerTopWindow())
                    return;
                // The page over, the first person's turn goes on over his own
                // map, his army's flag on it again.
                if (acted && pageShown && PersonWaits() && CurrentPlayer() == first) {
                    flagShown = m_map->MapFrame()->View().FlagSpriteOf(
                                    GameWorld()->Province(first->armyLocation)) != int32_t(SpriteNone);
                    return RequestQuit();
                }
                // The first person's turn shows his own screen a while first.
                if (acted || !PersonWaits() || CurrentPlayer() != first || ++framesInTurn < 3)
                    return;
                acted = true;
                c.bring(*first, *second);
                if (!c.turnGoesOn)
                    RequestQuit();
            };
            RunModal(m_map->Window());
            QuitFlag = 0;
            ASSERT_TRUE(acted);
            EXPECT_TRUE(pageShown) << "the page for the second person was shown";
            ASSERT_FALSE(handedOn.pixels.empty());
            EXPECT_EQ(PixelsApart(handedOn, behindPage), 0u);
            if (c.turnGoesOn) {
                EXPECT_TRUE(flagShown) << "the first person's army flag is shown again after the page";
            }
            LeaveTheGame();
            SaveSlots::Delete(kSlot);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HandOverScreen, ::testing::ValuesIn(kEveryScreen), ScreenSizeName);

}  // namespace
}  // namespace mapwnd_test
