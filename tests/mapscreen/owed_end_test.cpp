// The end of a game owed to a person who is not at the device (a person
// knocked out in another's turn; each person told that another ended the
// game for every seat) as a close at any of its windows leaves it: the
// resumed game shows him his end once, shows nothing else of the turn
// again, and then goes on as the game that was never closed.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/preferences.h"
#include "core/random.h"
#include "core/ui_mgr.h"
#include "game/game_reach.h"
#include "game/game_signals.h"
#include "game/game_world.h"
#include "game/hall_of_fame.h"
#include "game/player_controller.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/running_game.h"
#include "game/saved_game.h"
#include "mapdialogs/battle_results_wnd.h"
#include "mapdialogs/skills_wnd.h"
#include "mapdialogs/victory_wnd.h"
#include "platform/headless/headless_backend.h"
#include "tests/support/windows/map_window_rig.h"
#include "ui/composite_wnd.h"
#include "ui/message_wnd.h"
#include "ui/window_mgr.h"

// An owed end as a failing expectation names it.
void PrintTo(const OwedEnd& end, std::ostream* out)
{
    *out << "{player " << int(end.player) << ", kind " << int(end.kind) << ", ended by " << int(end.endedBy)
         << ", victory " << int(end.victory) << ", turn " << end.turn << "}";
}

namespace mapwnd_test {
namespace {

constexpr int kSlot = 3;
// The turn of the knock-out: random events come from the sixth turn on.
constexpr int32_t kTurn = 6;
// The seats of the Saltmere hot seat.
constexpr int kFirst = 0, kSecond = 1, kThird = 2;

class EndOwed : public MapWindowRig {
protected:
    // The hall of fame's weights, as the program loads them at its start:
    // the statistics score what a player holds.
    void SetUp() override
    {
        MapWindowRig::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(LoadGameConfig());
    }
    // The Saltmere lowlands for three people and a computer lord.
    static CMapWnd::NewGameOptions HotSeatOfThree()
    {
        CMapWnd::NewGameOptions options = Options(3);
        options.mission = 1;
        return options;
    }
    // Every reseed of the game takes the same low bits of the clock, so that
    // each game played from the start plays alike, whatever frames came
    // before.
    void PinTicks()
    {
        const uint32_t now = m_headless->Ticks();
        m_headless->SetClock((((now >> 16) + 1) << 16) | 0x2468);
    }
    // The window waiting for the person over the map, if any: the battle's
    // result stands among the map's children.
    CWindow* WindowShown() const
    {
        for (CWindow* w = m_map->Window()->GetFirstChild(); w != nullptr; w = w->GetNextSibling())
            if (w->IsVisible() && dynamic_cast<CBattleResultsWnd*>(w) != nullptr)
                return w;
        const int32_t captures = CWindowMgr::CaptureCount();
        CWindow* top = captures > 0 ? CWindowMgr::CaptureAt(captures - 1) : nullptr;
        return top != nullptr && top != m_map->Window() && top->IsVisible() ? top : nullptr;
    }
    // What the window is to the person who reads it.
    static std::string NameOf(CWindow* shown)
    {
        if (dynamic_cast<CBattleResultsWnd*>(shown) != nullptr)
            return "the battle's result";
        if (dynamic_cast<CSkillsWnd*>(shown) != nullptr)
            return "skills";
        if (auto* box = dynamic_cast<CMessageWnd*>(shown))
            return box->TextWindow()->Text().Chars();
        auto* composite = static_cast<CCompositeWnd*>(shown->QueryInterface(IidCompositeWnd));
        if (auto* end = dynamic_cast<CVictoryWnd*>(composite)) {
            if (end->Mode() == CVictoryWnd::ModeMessage)
                return std::string("the end of ") + end->Window()->Text().Chars();
            // The figures that score what the player holds as her end is
            // shown, which a resumed game shows alike.
            StatisticsPages& pages = end->Pages();
            return std::string("the statistics of ") + end->Window()->Text().Chars() + " (" +
                   pages.turns->Text().Chars() + ", " + pages.score->Text().Chars() + ")";
        }
        return "a window";
    }
    void Answer(CWindow* shown)
    {
        if (!AnswerTopWindow()) {
            shown->SetModalResult(ResultOk);
            EndModal(shown);
        }
    }
    bool PersonWaits() const
    {
        const CGameWorld& w = *GameWorld();
        return w.Player(w.currentPlayer).IsHuman() && Game().humanTurnActive &&
               m_map->Mode() == CMapWnd::kModeMap && (CurrentMapUiState().bits & kMapUiHumanTurn) != 0;
    }
    // The game as it stands, as a save holds it.
    static std::vector<uint8_t> GameNow()
    {
        SessionState session = SessionFromGlobals();
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(WriteSavedGame(SavedGameParts{*GameWorld(), Game().missionPath, session}, bytes));
        return bytes;
    }
    // The attacker's army stands beside the victim's capital, far the
    // stronger, and takes it in a battle that brings him his next level.
    static void TakeTheCapital(CGameWorld& w, int attacker, int victim)
    {
        PlayerRecord& first = w.Player(attacker);
        ProvinceRecord& capital = w.Province(w.Player(victim).capital);
        ProvinceRecord* beside = nullptr;
        for (const uint8_t n : capital.neighbours)
            if (beside == nullptr && n != capital.index)
                beside = &w.Province(n);
        ASSERT_NE(beside, nullptr);
        beside->SetOwner(&first);
        first.armyLocation = beside->index;
        for (int i = 0; i < first.army.Count(); ++i)
            first.army.Item(i)->count = 200;
        const int32_t level = LevelFromValue(first.hero.experience);
        first.hero.experience.StreamedValue() = (250 << (level - 1)) - 1;
        first.controller->movePoints = kTurnMovePoints;
        first.controller->UpdateReach();
        SetRandomState(0xBA77);
        first.controller->AttackProvince(&capital, 1, 1);
    }
    // Where the game that strikes is played from.
    enum class Sitting {
        kNew,                // a new game, begun in this sitting
        kResumedToStrike,    // the game left in the slot before the strike
        kResumedAfterStrike  // the game left in the slot after it
    };
    // A game played on turn after turn until, in the turn of the knock-out,
    // the attacker takes the victim's capital; from then on each window
    // shown is named in `windows` and answered, unless `closeHere` asks for
    // the close there. `done`, asked whenever a person waits after the
    // strike, may stop the play; it also stops when the game is over.
    // Each strike, an attacker against a victim, comes in its attacker's
    // turn: a computer lord's as it is played, a person's as he waits for
    // his hand (an attack ends a person's turn).
    struct Strike {
        int attacker;
        int victim;
    };
    void PlayTheStrike(const CMapWnd::NewGameOptions& options, Sitting sitting, std::vector<Strike> strikes,
                       std::vector<std::string>& windows,
                       const std::function<bool(const std::vector<std::string>&)>& closeHere,
                       const std::function<bool()>& done)
    {
        if (sitting == Sitting::kNew) {
            ASSERT_NO_FATAL_FAILURE(StartInSlot(kSlot, options));
            Game().turn = kTurn - 1;
        } else {
            ASSERT_NO_FATAL_FAILURE(Resume());
        }
        CGameWorld& w = *GameWorld();
        const int attacker = strikes.empty() ? -1 : strikes.front().attacker;
        if (sitting == Sitting::kResumedAfterStrike)
            strikes.clear();
        // Windows are named from the first strike on.
        bool began = strikes.empty(), striking = false, tapPending = false;
        // A computer lord's battle against a person is fought on the battle
        // screen unless battles are quick: the rig has no battle screen.
        PrefMapOptions[0] = 1;
        const auto strikeNow = [&](bool computersTurn) {
            return !strikes.empty() && !striking && w.currentPlayer == strikes.front().attacker &&
                   Game().turn == kTurn && w.Player(strikes.front().attacker).IsHuman() != computersTurn;
        };
        const auto strike = [&] {
            began = true;
            // Taken off first: the strike's own frames run this hook again.
            const Strike next = strikes.front();
            strikes.erase(strikes.begin());
            striking = true;
            TakeTheCapital(w, next.attacker, next.victim);
            striking = false;
        };
        m_hook->before = [&] {
            if (QuitFlag || !GameWorld())
                return;
            PinTicks();
            if (strikeNow(true) && m_map->Mode() == CMapWnd::kModeComputer && WindowShown() == nullptr)
                return strike();
            if (began)
                m_timeline.push_back(WindowShown() != nullptr ? "a window"
                                     : m_map->Mode() == CMapWnd::kModeMap
                                         ? "the map of " + std::string(CurrentPlayer()->name.Chars())
                                         : "no map");
            if (CWindow* shown = WindowShown()) {
                if (!began)
                    return Answer(shown);
                // The next person's opening draws alike whatever came
                // before it: its random events are not what is compared.
                if (m_map->Mode() == CMapWnd::kModeComputer && w.currentPlayer != attacker)
                    SetRandomState(0x5EED);
                windows.push_back(NameOf(shown));
                if (closeHere(windows))
                    return RequestQuit();
                return Answer(shown);
            }
            if (!PersonWaits()) {
                tapPending = false;
                return;
            }
            if (began && strikes.empty() && done())
                return RequestQuit();
            if (striking)
                return;
            if (strikeNow(false))
                return strike();
            if (!tapPending) {
                tapPending = true;
                Tap(m_map->PanelControls().mapTopTurn);
            }
        };
        RunModal(m_map->Window());
        m_hook->before = nullptr;
        PrefMapOptions[0] = 0;
    }
    // A new game played to the turn of the knock-out and closed as the
    // attacker waits for his hand, before he strikes: the slot holds the
    // game for another sitting.
    void LeaveBeforeTheStrike(const CMapWnd::NewGameOptions& options, int attacker)
    {
        std::vector<std::string> none;
        ASSERT_NO_FATAL_FAILURE(StartInSlot(kSlot, options));
        Game().turn = kTurn - 1;
        bool tapPending = false;
        m_hook->before = [&] {
            if (QuitFlag || !GameWorld())
                return;
            if (CWindow* shown = WindowShown())
                return Answer(shown);
            if (!PersonWaits()) {
                tapPending = false;
                return;
            }
            if (GameWorld()->currentPlayer == attacker && Game().turn == kTurn)
                return RequestQuit();
            if (!tapPending) {
                tapPending = true;
                Tap(m_map->PanelControls().mapTopTurn);
            }
        };
        RunModal(m_map->Window());
        m_hook->before = nullptr;
        EndRun();
        ASSERT_TRUE(SlotFileExists(kSlot));
    }
    void EndRun()
    {
        QuitFlag = 0;
        EndSession();
        SetLeaveRequested(0);
        delete m_map;
        m_map = nullptr;
    }
    void Resume()
    {
        // The program started again at another time.
        m_headless->SetClock(m_headless->Ticks() + 4321);
        MakeMap();
        ASSERT_TRUE(SaveSlots::Select(kSlot));
        ASSERT_EQ(m_map->RunGame(1), 1) << m_data.Log();
        m_owedOnResume = Game().owedEnds;
    }
    // What the slot owed as it was resumed.
    std::vector<OwedEnd> m_owedOnResume;
    // What each frame from the first strike on showed: a window, a person's
    // map, or neither.
    std::vector<std::string> m_timeline;
};

// The first person takes the third's capital in his turn: the battle's
// result, his new level and his skills, then the third person's notice, her
// lost game and her statistics. A close at each of them saves the game with
// her end still owed; resumed, she is shown it whole, once, before the
// second person's turn, and the game goes on as the one never closed.
TEST_F(EndOwed, AKnockedOutPersonIsShownHerEndOnceWhereverTheGameIsClosed)
{
    struct Run {
        std::vector<std::string> windows;  // from the strike on, or from the resume
        std::vector<uint8_t> game;         // as the second person's turn waits for him
        int32_t turn = -1;
    };
    // A new game played to the strike and on to the second person's turn,
    // closed at the window of that number from the strike on (-1: never);
    // or, resumed, the game left in the slot.
    const auto play = [&](int closeAt, bool resumed, Run& run) {
        PlayTheStrike(
            HotSeatOfThree(), resumed ? Sitting::kResumedAfterStrike : Sitting::kNew, {{kFirst, kThird}},
            run.windows,
            [&](const std::vector<std::string>& windows) { return int(windows.size()) - 1 == closeAt; },
            [&] {
                if (GameWorld()->currentPlayer != kSecond)
                    return false;
                run.game = GameNow();
                run.turn = Game().turn;
                return true;
            });
    };

    Run never;
    m_timeline.clear();
    ASSERT_NO_FATAL_FAILURE(play(-1, false, never));
    EndRun();
    ASSERT_EQ(never.turn, kTurn) << "the second person's turn came";
    // The first person's strike ended his turn: from its first window to
    // the second person's notice nothing of his game shows, between two
    // pages for others.
    {
        const auto pages = std::find(m_timeline.begin(), m_timeline.end(), "a window");
        const auto firstMap = std::find(pages, m_timeline.end(), "the map of Lady Wenna Tide");
        const auto secondMap = std::find(m_timeline.begin(), m_timeline.end(), "the map of Ser Halden Brine");
        EXPECT_EQ(firstMap, m_timeline.end())
            << "frame " << (firstMap - m_timeline.begin()) << " of " << ::testing::PrintToString(m_timeline);
        EXPECT_NE(secondMap, m_timeline.end()) << "the second person's map comes after his notice";
    }
    const std::string hers = "Mother Gorse, your game is over.";
    const auto told = std::find_if(never.windows.begin(), never.windows.end(),
                                   [&](const std::string& w) { return w.find(hers) == 0; });
    ASSERT_NE(told, never.windows.end()) << ::testing::PrintToString(never.windows);
    const size_t herEnd = size_t(told - never.windows.begin());
    // The first person's windows before her end: the battle, his level.
    ASSERT_GE(herEnd, 2u) << ::testing::PrintToString(never.windows);
    // Her end, then the second person's turn notice.
    const std::vector<std::string> expected(never.windows.begin() + long(herEnd), never.windows.end());
    ASSERT_EQ(expected.size(), 4u) << ::testing::PrintToString(expected);
    EXPECT_EQ(expected[1], "the end of Mother Gorse");
    EXPECT_EQ(expected[2].rfind("the statistics of Mother Gorse (", 0), 0u) << expected[2];
    EXPECT_NE(expected[0].find("It ended in turn 6."), std::string::npos) << expected[0];

    const OwedEnd herEndOwed{uint8_t(kThird), OwedEndKind::kKnockedOut, 0, 0, kTurn};
    for (size_t closeAt = 0; closeAt < herEnd + 3; ++closeAt) {
        SCOPED_TRACE("closed at " + never.windows[closeAt]);
        Run closed;
        ASSERT_NO_FATAL_FAILURE(play(int(closeAt), false, closed));
        EndRun();
        ASSERT_EQ(closed.windows.size(), closeAt + 1);
        ASSERT_TRUE(SlotFileExists(kSlot)) << "the close saved the game";
        Run resumed;
        ASSERT_NO_FATAL_FAILURE(play(-1, true, resumed));
        EndRun();
        EXPECT_EQ(m_owedOnResume, std::vector<OwedEnd>{herEndOwed}) << "the slot owes her end, and only hers";
        EXPECT_EQ(resumed.windows, expected) << "her end once, then the second person's turn";
        EXPECT_EQ(resumed.turn, never.turn);
        EXPECT_EQ(resumed.game, never.game) << "the game goes on as the one never closed";
    }
    // Resumed and closed again at her statistics, she is still owed her end.
    {
        Run closed;
        ASSERT_NO_FATAL_FAILURE(play(int(herEnd) + 1, false, closed));
        EndRun();
        Run closedAgain;
        ASSERT_NO_FATAL_FAILURE(play(2, true, closedAgain));
        EndRun();
        EXPECT_EQ(closedAgain.windows, std::vector<std::string>(expected.begin(), expected.begin() + 3));
        Run resumed;
        ASSERT_NO_FATAL_FAILURE(play(-1, true, resumed));
        EndRun();
        EXPECT_EQ(resumed.windows, expected);
        EXPECT_EQ(resumed.game, never.game);
    }
    SaveSlots::Delete(kSlot);
}

// Knock-outs in other shapes: the computer lord takes a person's capital in
// his own turn, and two people fall in one round (the first person takes the
// third's capital, the computer lord the second's). A close at any window of
// an end, from its battle's result to the loser's statistics, leaves a slot
// the game takes back owing that end alone; resumed, it is shown once,
// whole, and no end is shown again.
TEST_F(EndOwed, EveryKnockOutOfARoundIsOwedUntilShownWholeWhereverTheGameIsClosed)
{
    m_hook->frameLimit = 100000;
    constexpr int kComputer = 3;
    const char* names[] = {"Lady Wenna Tide", "Ser Halden Brine", "Mother Gorse"};
    struct Case {
        const char* what;
        std::vector<Strike> strikes;
    };
    const Case cases[] = {{"by the computer lord", {{kComputer, kThird}}},
                          {"two people in one round", {{kFirst, kThird}, {kComputer, kSecond}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto play = [&](int closeAt, bool resumed, std::vector<std::string>& windows) {
            PlayTheStrike(
                HotSeatOfThree(), resumed ? Sitting::kResumedAfterStrike : Sitting::kNew, c.strikes, windows,
                [&](const std::vector<std::string>& shown) { return int(shown.size()) - 1 == closeAt; },
                [] { return true; });
            EndRun();
        };
        std::vector<std::string> never;
        ASSERT_NO_FATAL_FAILURE(play(-1, false, never));
        // Where each victim's end begins: her notice, her lost game and her
        // statistics.
        std::vector<size_t> ends;
        for (const Strike& strike : c.strikes) {
            const std::string hers = std::string(names[strike.victim]) + ", your game is over.";
            const auto at = std::find_if(never.begin(), never.end(),
                                         [&](const std::string& w) { return w.rfind(hers, 0) == 0; });
            ASSERT_NE(at, never.end()) << ::testing::PrintToString(never);
            ends.push_back(size_t(at - never.begin()));
        }
        ASSERT_TRUE(std::is_sorted(ends.begin(), ends.end()));
        ASSERT_LE(ends.back() + 3, never.size());
        for (size_t i = 0; i < ends.size(); ++i) {
            // A close before the capital falls (the defender's question, the
            // battle half fought) keeps the game as it was last saved: her
            // knock-out is owed from her battle's result on.
            const auto result = std::find(std::make_reverse_iterator(never.begin() + long(ends[i])),
                                          never.rend(), "the battle's result");
            ASSERT_NE(result, never.rend()) << ::testing::PrintToString(never);
            const size_t fallen = size_t(never.rend() - result) - 1;
            const std::vector<std::string> herEnd(never.begin() + long(ends[i]),
                                                  never.begin() + long(ends[i] + 3));
            const OwedEnd owed{uint8_t(c.strikes[i].victim), OwedEndKind::kKnockedOut, 0, 0, kTurn};
            for (size_t closeAt = fallen; closeAt < ends[i] + 3; ++closeAt) {
                SCOPED_TRACE("closed at " + never[closeAt]);
                std::vector<std::string> closed;
                ASSERT_NO_FATAL_FAILURE(play(int(closeAt), false, closed));
                ASSERT_TRUE(SlotFileExists(kSlot));
                std::vector<std::string> resumed;
                ASSERT_NO_FATAL_FAILURE(play(-1, true, resumed));
                EXPECT_EQ(m_owedOnResume, std::vector<OwedEnd>{owed}) << "her end, and no end already shown";
                ASSERT_GE(resumed.size(), herEnd.size()) << ::testing::PrintToString(resumed);
                EXPECT_EQ(std::vector<std::string>(resumed.begin(), resumed.begin() + long(herEnd.size())),
                          herEnd);
                for (size_t k = herEnd.size(); k < resumed.size(); ++k)
                    EXPECT_EQ(resumed[k].find("your game is over"), std::string::npos)
                        << "shown again: " << resumed[k];
            }
        }
        SaveSlots::Delete(kSlot);
    }
}

// In a hot seat of two the first person takes the other's capital: he is
// left alone, and his victory comes once the other has been shown his end.
// Whether the game was begun in this sitting or resumed from its slot, a
// close at any window from the battle's result to the other's statistics
// keeps the game in its slot with that end owed; resumed, the other is
// shown his end, then the first his victory, and the game is gone.
TEST_F(EndOwed, AKnockOutThatLeavesOnePersonIsToldBeforeHisVictory)
{
    constexpr int kOther = 1;
    const std::string told = ", your game is over";
    for (const Sitting sitting : {Sitting::kNew, Sitting::kResumedToStrike}) {
        SCOPED_TRACE(sitting == Sitting::kNew ? "a game begun in this sitting" : "a resumed game");
        // Closed at the window of that number from the strike on (-1: never).
        const auto play = [&](int closeAt, Sitting from, std::vector<std::string>& windows) {
            if (from == Sitting::kResumedToStrike) {
                ASSERT_NO_FATAL_FAILURE(LeaveBeforeTheStrike(Options(2), kFirst));
            }
            PlayTheStrike(
                Options(2), from, {{kFirst, kOther}}, windows,
                [&](const std::vector<std::string>& shown) { return int(shown.size()) - 1 == closeAt; },
                [] { return false; });
            EndRun();
        };
        std::vector<std::string> never;
        ASSERT_NO_FATAL_FAILURE(play(-1, sitting, never));
        EXPECT_FALSE(SlotFileExists(kSlot)) << "the game over is gone";
        const auto notice = std::find_if(never.begin(), never.end(), [&](const std::string& w) {
            return w.find(told) != std::string::npos;
        });
        ASSERT_NE(notice, never.end()) << ::testing::PrintToString(never);
        const size_t hisEnd = size_t(notice - never.begin());
        const std::vector<std::string> expected(notice, never.end());
        ASSERT_GE(expected.size(), 4u) << ::testing::PrintToString(expected);
        EXPECT_EQ(expected[expected.size() - 2].rfind("the end of ", 0), 0u) << "his victory comes last";

        // The battle's result, the first person's level and skills, then
        // the other's notice, lost game and statistics.
        for (size_t closeAt = 0; closeAt < hisEnd + 3; ++closeAt) {
            SCOPED_TRACE("closed at " + never[closeAt]);
            std::vector<std::string> closed;
            ASSERT_NO_FATAL_FAILURE(play(int(closeAt), sitting, closed));
            ASSERT_TRUE(SlotFileExists(kSlot)) << "the game is kept for the end still owed";
            std::vector<std::string> resumed;
            ASSERT_NO_FATAL_FAILURE(play(-1, Sitting::kResumedAfterStrike, resumed));
            const OwedEnd hisEndOwed{uint8_t(kOther), OwedEndKind::kKnockedOut, 0, 0, kTurn};
            EXPECT_EQ(m_owedOnResume, std::vector<OwedEnd>{hisEndOwed});
            // A close hands the winning turn on, and the hand-on collects
            // that turn's income: the winner's resumed score counts it, his
            // turns and everything of the loser's end are as never closed.
            const auto withoutScore = [](std::vector<std::string> windows) {
                if (!windows.empty())
                    windows.back() = windows.back().substr(0, windows.back().find(", Score: "));
                return windows;
            };
            EXPECT_EQ(withoutScore(resumed), withoutScore(expected));
            EXPECT_EQ(std::vector<std::string>(resumed.begin(), resumed.end() - 1),
                      std::vector<std::string>(expected.begin(), expected.end() - 1));
            EXPECT_FALSE(SlotFileExists(kSlot)) << "once told, the game over is gone";
        }
    }
}

// The end-of-game keys in a hot seat of three, pressed in the first
// person's turn or in the computer lord's: the ender's end, then the notice
// to each other person of who ended the game and how. A close at any of
// them keeps the ended game in its slot with the notices not yet read, and
// so does a kill at a notice (the slot as it stands there); resumed, the
// slot owes just those, they are shown each once, and the game is over.
TEST_F(EndOwed, TheNoticesOfAnEndForEverySeatAreEachShownOnce)
{
    // Four ends, each played to every window twice over.
    m_hook->frameLimit = 100000;
    constexpr int kComputer = 3;
    const CStr names[] = {"Lady Wenna Tide", "Ser Halden Brine", "Mother Gorse", "Captain Rusk"};
    struct Case {
        uint16_t key;
        int ender;
    };
    for (const Case c : {Case{'F', kFirst}, Case{'f', kFirst}, Case{'F', kComputer}, Case{'f', kComputer}}) {
        SCOPED_TRACE(std::string(1, char(c.key)) + " in the turn of " + names[c.ender].Chars());
        struct Run {
            std::vector<std::string> windows;  // after the question, or from the resume
            std::vector<OwedEnd> owed;         // what the resumed slot owed
        };
        const std::string slotFile = std::string(SaveSlotFileName(kSlot).Chars()) + ".sav";
        std::string killedSlot;  // the slot as a kill at the window closed at leaves it
        const auto play = [&](int closeAt, bool resumed, Run& run) {
            if (resumed) {
                ASSERT_NO_FATAL_FAILURE(Resume());
                run.owed = Game().owedEnds;
            } else {
                ASSERT_NO_FATAL_FAILURE(StartInSlot(kSlot, HotSeatOfThree()));
                Game().turn = kTurn - 1;
            }
            bool pressed = resumed, asked = resumed, tapPending = false;
            m_hook->before = [&] {
                if (QuitFlag || !GameWorld())
                    return;
                if (CWindow* shown = WindowShown()) {
                    if (pressed && !asked) {
                        asked = true;
                        return Answer(shown);
                    }
                    if (!pressed)
                        return Answer(shown);
                    run.windows.push_back(NameOf(shown));
                    if (int(run.windows.size()) - 1 == closeAt) {
                        killedSlot = m_data.folder().Read(slotFile);
                        return RequestQuit();
                    }
                    return Answer(shown);
                }
                // The key reaches the map window between the frames of
                // either turn: a person's that waits for him, or the
                // computer lord's while it plays.
                const bool turnOfTheEnder =
                    GameWorld()->currentPlayer == c.ender &&
                    (c.ender == kComputer ? m_map->Mode() == CMapWnd::kModeComputer : PersonWaits());
                if (!pressed && turnOfTheEnder && Game().turn == kTurn) {
                    pressed = true;
                    m_map->Window()->OnChar(c.key);
                    return;
                }
                // The people end their turns until the computer lord's.
                if (!PersonWaits()) {
                    tapPending = false;
                } else if (!pressed && !tapPending && c.ender == kComputer) {
                    tapPending = true;
                    Tap(m_map->PanelControls().mapTopTurn);
                }
            };
            RunModal(m_map->Window());
            m_hook->before = nullptr;
        };
        Run never;
        ASSERT_NO_FATAL_FAILURE(play(-1, false, never));
        EndRun();
        EXPECT_FALSE(SlotFileExists(kSlot)) << "the ended game is gone";
        // Each other person, in the order of the seats, is told who ended
        // the game, and is owed that notice until he has read it.
        const char* form = c.key == 'F' ? "PlrEndedWinM" : "PlrEndedLossM";
        std::vector<std::string> notices;
        std::vector<OwedEnd> owed;
        for (const int seat : {kFirst, kSecond, kThird}) {
            if (seat == c.ender)
                continue;
            notices.push_back(LocaleFormat(form, names[seat], names[c.ender], kTurn).Chars());
            owed.push_back(OwedEnd{uint8_t(seat), OwedEndKind::kEndedForEverySeat, uint8_t(c.ender),
                                   uint8_t(c.key == 'F' ? 1 : 0), kTurn});
        }
        ASSERT_GE(never.windows.size(), notices.size());
        const size_t firstNotice = never.windows.size() - notices.size();
        EXPECT_EQ(std::vector<std::string>(never.windows.begin() + long(firstNotice), never.windows.end()),
                  notices);
        for (size_t closeAt = 0; closeAt < never.windows.size(); ++closeAt) {
            for (const bool killed : {false, true}) {
                // Before the notices the ender's own pages stand: a kill
                // there is his turn's, played again from its save point.
                if (killed && closeAt < firstNotice)
                    continue;
                SCOPED_TRACE(std::string(killed ? "killed" : "closed") + " at " + never.windows[closeAt]);
                Run closed;
                ASSERT_NO_FATAL_FAILURE(play(int(closeAt), false, closed));
                EndRun();
                ASSERT_EQ(closed.windows.size(), closeAt + 1);
                if (killed) {
                    ASSERT_FALSE(killedSlot.empty()) << "the ended game stood in its slot";
                    ASSERT_TRUE(m_data.folder().Write(slotFile, killedSlot));
                }
                ASSERT_TRUE(SlotFileExists(kSlot)) << "the notices still owed are kept";
                Run resumed;
                ASSERT_NO_FATAL_FAILURE(play(-1, true, resumed));
                EXPECT_EQ(m_map->AutosaveFlag(), 0);
                EndRun();
                const size_t from = std::max(closeAt, firstNotice);
                EXPECT_EQ(resumed.owed,
                          std::vector<OwedEnd>(owed.begin() + long(from - firstNotice), owed.end()))
                    << "the slot owes the notices not yet read";
                EXPECT_EQ(resumed.windows,
                          std::vector<std::string>(never.windows.begin() + long(from), never.windows.end()));
                EXPECT_FALSE(SlotFileExists(kSlot)) << "once told, the ended game is gone";
            }
        }
        // Resumed, and killed at its second notice: the slot as it stands
        // there owes what is not yet read, and the first is not shown again.
        Run closed, killedOnResume, resumed;
        ASSERT_NO_FATAL_FAILURE(play(int(firstNotice), false, closed));
        EndRun();
        ASSERT_NO_FATAL_FAILURE(play(1, true, killedOnResume));
        EndRun();
        ASSERT_FALSE(killedSlot.empty());
        ASSERT_TRUE(m_data.folder().Write(slotFile, killedSlot));
        ASSERT_NO_FATAL_FAILURE(play(-1, true, resumed));
        EndRun();
        EXPECT_EQ(resumed.owed, std::vector<OwedEnd>(owed.begin() + 1, owed.end()));
        EXPECT_EQ(resumed.windows, std::vector<std::string>(notices.begin() + 1, notices.end()));
    }
}

// The end-of-game keys on a disk that takes no more: the slot cannot hold
// what the other people are still to be told. Whoever is at the device is
// told so, once, before anything of the end; a close before every notice is
// read leaves the slot with the game as it was last saved.
TEST_F(EndOwed, AnEndThatCannotBeSavedIsToldOnceAndTheSlotKeepsWhatItHeld)
{
    const std::string slotFile = std::string(SaveSlotFileName(kSlot).Chars()) + ".sav";
    const std::string notSaved = LocaleFormat("NotSavedEndM", long(kSlot + 1)).Chars();
    for (const bool closeAtANotice : {false, true}) {
        SCOPED_TRACE(closeAtANotice ? "closed at the first notice" : "every notice read");
        ASSERT_NO_FATAL_FAILURE(StartInSlot(kSlot, HotSeatOfThree()));
        Game().turn = kTurn - 1;
        std::string before;
        std::vector<std::string> windows;
        bool pressed = false, asked = false;
        m_hook->before = [&] {
            if (QuitFlag || !GameWorld())
                return;
            if (CWindow* shown = WindowShown()) {
                if (pressed && asked) {
                    windows.push_back(NameOf(shown));
                    if (closeAtANotice &&
                        windows.back().find("the game is over for every lord") != std::string::npos)
                        return RequestQuit();
                }
                asked = asked || pressed;
                return Answer(shown);
            }
            if (!pressed && PersonWaits() && GameWorld()->currentPlayer == kFirst) {
                pressed = true;
                before = m_data.folder().Read(slotFile);
                m_headless->RefuseFileWrites(true);
                m_map->Window()->OnChar('F');
            }
        };
        RunModal(m_map->Window());
        m_hook->before = nullptr;
        m_headless->RefuseFileWrites(false);
        EndRun();
        ASSERT_FALSE(windows.empty());
        EXPECT_EQ(windows.front(), notSaved) << "told before anything of the end";
        EXPECT_EQ(std::count(windows.begin(), windows.end(), notSaved), 1)
            << ::testing::PrintToString(windows);
        ASSERT_FALSE(before.empty());
        if (closeAtANotice)
            EXPECT_TRUE(m_data.folder().Read(slotFile) == before)
                << "the slot keeps the game as it was last saved";
        else
            EXPECT_FALSE(SlotFileExists(kSlot)) << "once every notice is read, the ended game is gone";
    }
    SaveSlots::Delete(kSlot);
}

}  // namespace
}  // namespace mapwnd_test
