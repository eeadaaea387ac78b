// A person's turn opening (his notice, the random events, the volunteers'
// offer, the castle works done, what his play opens with) as a kill or a
// close leaves it: the game resumed from the slot plays on as the game that
// was never stopped.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/preferences.h"
#include "core/random.h"
#include "core/ui_mgr.h"
#include "game/game_reach.h"
#include "game/game_signals.h"
#include "game/game_world.h"
#include "game/player_controller.h"
#include "game/player_record.h"
#include "game/province_distance_map.h"
#include "game/province_record.h"
#include "game/random_events.h"
#include "game/report_list.h"
#include "game/running_game.h"
#include "game/saved_game.h"
#include "mapdialogs/random_event_wnd.h"
#include "mapdialogs/volunteers_wnd.h"
#include "platform/headless/headless_backend.h"
#include "players/human_controller.h"
#include "tests/support/windows/map_window_rig.h"
#include "tests/support/world/random_event_draws.h"
#include "ui/button.h"
#include "ui/window_mgr.h"

namespace mapwnd_test {
namespace {

class TurnOpening : public MapWindowRig {
protected:
    std::filesystem::path SlotFile(int slot) const
    {
        return m_data.folder().File(std::string(SaveSlotFileName(slot).Chars()) + ".sav");
    }
    std::vector<char> SlotBytes(int slot) const
    {
        std::ifstream in(SlotFile(slot), std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void PutSlotBytes(int slot, const std::vector<char>& bytes) const
    {
        std::ofstream out(SlotFile(slot), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    // The clock moved on to the next tick count whose low bits are these: a
    // turn seeded from it draws what that seed draws, whatever frames came
    // before.
    void PinTicks(uint16_t low)
    {
        const uint32_t now = m_headless->Ticks();
        m_headless->SetClock((((now >> 16) + 1) << 16) | low);
    }
    // The window over the map waiting for the person, if any.
    CWindow* TopWindow() const
    {
        const int32_t captures = CWindowMgr::CaptureCount();
        CWindow* top = captures > 0 ? CWindowMgr::CaptureAt(captures - 1) : nullptr;
        return top != nullptr && top != m_map->Window() && top->IsVisible() ? top : nullptr;
    }
    // What a window over the map is to the person who reads it: his turn's
    // notice comes while the map shows the computer's panels.
    std::string WindowName(CWindow* top) const
    {
        if (m_map->Mode() == CMapWnd::kModeComputer)
            return "notice";
        if (dynamic_cast<CVolunteersWnd*>(top) != nullptr)
            return "volunteers";
        if (dynamic_cast<CRandomEventWnd*>(top) != nullptr)
            return "random event";
        const std::string text = TopMessageText();
        return text.empty() ? typeid(*top).name() : text;
    }
};

// The volunteers' window over the map, when one is shown.
CVolunteersWnd* VolunteersOfferShown(CMapWnd& map)
{
    for (CWindow* w = map.Window()->GetFirstChild(); w != nullptr; w = w->GetNextSibling())
        if (auto* offer = dynamic_cast<CVolunteersWnd*>(w); offer != nullptr && w->IsVisible())
            return offer;
    return nullptr;
}

// Where the save of the game never stopped and that of the resumed game
// part: "" when they are the same.
std::string WhereSavesPart(const std::vector<char>& never, const std::vector<char>& resumed)
{
    const auto parted = std::mismatch(never.begin(), never.end(), resumed.begin(), resumed.end());
    if (parted.first == never.end() && parted.second == resumed.end())
        return "";
    std::string where = "the saves of " + std::to_string(never.size()) + " and " +
                        std::to_string(resumed.size()) + " bytes part at byte " +
                        std::to_string(parted.first - never.begin());
    if (parted.first != never.end() && parted.second != resumed.end())
        where += ", " + std::to_string(uint8_t(*parted.first)) + " against " +
                 std::to_string(uint8_t(*parted.second));
    return where;
}

// In a hot seat of two people the second person's opening (his turn's
// notice, the volunteers' offer, a random event, a castle's work done) comes
// before his turn's save point. The first person's finished turn is saved as
// soon as the second's is begun, so a kill (the slot as it stands at a
// window) or a close (the offer declined, the game saved as it is left) at
// any of those windows costs nobody a turn: resumed, the first person's
// march is kept, and the second person's turn goes on with all its moves.
TEST_F(TurnOpening, AKillOrACloseInTheNextPersonsOpeningCostsNobodyATurn)
{
    constexpr int kSlot = 5;
    struct Case {
        const char* name;
        Drawn event;
        // The windows of the second person's opening, in the order shown:
        // the program is closed at the offer, else once his play begins.
        std::vector<std::string> windows;
    };
    const Case cases[] = {
        {"the volunteers' offer", Drawn::kVolunteers, {"notice", "volunteers"}},
        {"another random event", Drawn::kOtherEvent, {"notice", "random event", "castle work"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(StartInSlot(kSlot, Options(2)));
        CGameWorld& world = *GameWorld();
        int first = -1, second = -1;
        for (int i = 0; i < world.PlayerCount(); ++i)
            if (world.Player(i).IsHuman())
                (first < 0 ? first : second) = i;
        ASSERT_GE(first, 0);
        ASSERT_GT(second, first);
        // Nobody plays between them: no other save point comes between.
        for (int i = first + 1; i < second; ++i)
            ASSERT_EQ(world.Player(i).controller, nullptr);
        PlayerRecord& marcher = world.Player(first);
        PlayerRecord& opened = world.Player(second);
        int target = -1;
        for (const uint8_t n : world.Province(marcher.capital).neighbours)
            if (n < world.ProvinceCount() && world.Province(n).owner == &marcher)
                target = n;
        ASSERT_GE(target, 0) << "a province of his own beside the first person's capital";
        ASSERT_EQ(opened.armyLocation, opened.capital);
        // The second person's capital finishes a market as his turn opens.
        ProvinceRecord& works = world.Province(opened.capital);
        ASSERT_TRUE(works.HasCastle());
        works.castle.work = kWorkMarket;
        works.castle.turnsLeft = 0;
        // Random events come from the sixth turn on: the first round is the sixth.
        Game().turn = 5;

        int64_t noEvent = -1, event = -1;
        int step = 0;
        std::vector<std::string> shown;
        std::vector<std::vector<char>> slotAtWindow;
        CResourceBundle marcherTreasury, openedTreasury;
        int16_t openedArmyAt = -1;
        // What the second person has as the program is closed.
        auto closeNow = [&] {
            openedArmyAt = opened.armyLocation;
            openedTreasury = opened.treasury;
            RequestQuit();
        };
        m_hook->before = [&] {
            if (QuitFlag || !GameWorld())
                return;
            // The random events each person's province step draws: none for
            // the first, the case's for the second, from the tick count his
            // turn is seeded with.
            const bool marcherNext = CurrentPlayer() == &marcher && step == 3;
            if (CurrentPlayer() == &marcher && !marcherNext) {
                if (noEvent < 0)
                    noEvent = RandomStateBringing(marcher, Drawn::kNothing);
                if (noEvent >= 0)
                    SetRandomState(uint32_t(noEvent));
            } else if (marcherNext) {
                if (event < 0)
                    event = RandomStateBringing(opened, c.event, true);
                if (event >= 0)
                    PinTicks(uint16_t(event));
            }
            CWindow* top = TopWindow();
            if (CurrentPlayer() == &opened && top != nullptr) {
                // What a kill here would leave in the slot.
                slotAtWindow.push_back(SlotBytes(kSlot));
                marcherTreasury = marcher.treasury;
                if (VolunteersOfferShown(*m_map) != nullptr) {
                    shown.push_back("volunteers");
                    // A close here declines the offer.
                    closeNow();
                    return;
                }
                shown.push_back(dynamic_cast<CRandomEventWnd*>(top) != nullptr ? "random event"
                                : shown.empty()                                ? "notice"
                                                                               : "castle work");
                if (!AnswerTopWindow()) {
                    top->SetModalResult(ResultOk);
                    EndModal(top);
                }
                return;
            }
            if (CurrentPlayer() == &opened && Game().humanTurnActive &&
                (CurrentMapUiState().bits & kMapUiHumanTurn) != 0) {
                // His opening is over: the program is closed in his play.
                closeNow();
                return;
            }
            if (AnswerTopWindow())
                return;
            if (!(Game().humanTurnActive && CurrentPlayer() == &marcher &&
                  m_map->Mode() == CMapWnd::kModeMap && (CurrentMapUiState().bits & kMapUiHumanTurn) != 0))
                return;
            if (step == 0) {
                ++step;
                m_map->OnProvincePenDown(int16_t(target));
            } else if (step == 1) {
                ++step;
                Tap(m_map->PanelControls().campAction);
            } else if (step == 2 && marcher.armyLocation == target) {
                ++step;
                Tap(m_map->PanelControls().mapTopTurn);
            }
        };
        RunModal(m_map->Window());
        QuitFlag = 0;
        ASSERT_GE(noEvent, 0);
        ASSERT_GE(event, 0);
        ASSERT_EQ(step, 3) << "the first person marched and ended his turn";
        EXPECT_EQ(shown, c.windows);
        EXPECT_EQ(m_map->AutosaveFlag(), 1) << "the game is saved as it is left";
        const std::vector<char> savedAsLeft = SlotBytes(kSlot);
        delete m_map;
        m_map = nullptr;

        // Each window's slot is the same save, and each resumes as the close's does.
        std::vector<std::pair<std::string, std::vector<char>>> resumes;
        for (size_t i = 0; i < slotAtWindow.size(); ++i) {
            EXPECT_TRUE(slotAtWindow[i] == slotAtWindow[0]) << "killed at " << shown[i];
            resumes.push_back(
                {"killed at " + (i < shown.size() ? shown[i] : std::string("?")), slotAtWindow[i]});
        }
        resumes.push_back({"closed", savedAsLeft});
        for (const auto& [how, bytes] : resumes) {
            SCOPED_TRACE(how);
            PutSlotBytes(kSlot, bytes);
            MakeMap();
            ASSERT_EQ(m_map->RunGame(1), 1);
            CGameWorld& resumed = *GameWorld();
            EXPECT_EQ(resumed.Player(first).armyLocation, target) << "the first person's march is kept";
            EXPECT_TRUE(resumed.Player(first).treasury.Equals(marcherTreasury))
                << "his turn's end is kept: his income is in";
            EXPECT_EQ(CurrentPlayer(), &resumed.Player(second)) << "the second person's turn goes on";
            EXPECT_EQ(resumed.Player(second).armyLocation, openedArmyAt);
            EXPECT_EQ(resumed.Player(second).controller->movePoints, kTurnMovePoints)
                << "his turn is begun: every move is his";
            if (how == "closed") {
                EXPECT_TRUE(resumed.Player(second).treasury.Equals(openedTreasury))
                    << "what he had as the program was closed: an offer declined, not paid";
            }
            EndSession();
            delete m_map;
            m_map = nullptr;
        }
        SaveSlots::Delete(kSlot);
    }
}

// What a person has and what his turn has told him, as a game played on
// from a kill is compared with the game never stopped.
std::string Holdings(const CGameWorld& world)
{
    std::string out;
    for (int i = 0; i < world.PlayerCount(); ++i) {
        const PlayerRecord& p = world.Player(i);
        out += "player " + std::to_string(i) + ": treasury";
        for (int k = 0; k < p.treasury.Count(); ++k)
            out += " " + std::to_string(p.treasury[k]);
        out += "; army at " + std::to_string(p.armyLocation) + ":";
        for (int k = 0; k < p.army.Count(); ++k)
            out += " " + std::to_string(int32_t(p.army.Item(k)->count));
        out += "; hero " + std::to_string(int32_t(p.hero.experience)) + " " +
               std::to_string(p.hero.satisfaction.units);
        if (p.controller)
            out += "; reports " + std::to_string(p.controller->Reports().Count());
        out += "\n";
    }
    for (int i = 0; i < world.ProvinceCount(); ++i) {
        const ProvinceRecord& p = world.Province(i);
        out += "province " + std::to_string(i) + " of " + (p.owner ? p.owner->name.Chars() : "nobody") +
               ": garrison";
        for (int k = 0; k < p.garrison.Count(); ++k)
            out += " " + std::to_string(int32_t(p.garrison.Item(k)->count));
        if (p.HasCastle())
            out += "; castle work " + std::to_string(p.castle.work) + " in " +
                   std::to_string(p.castle.turnsLeft) + ", buildings " + std::to_string(p.castle.buildings);
        out += "\n";
    }
    return out;
}

// A kill anywhere in a person's opening costs him nothing either: the save
// taken as his turn is begun knows that his opening is still to come, and
// the game resumed from it takes the opening as the game never stopped does,
// with the random numbers it was saved with: the same event (a gift is not
// lost, a desertion not escaped), the volunteers' offer again, the castle
// work done that turn, and what his play opens with (a robbery's result, the
// report). Killed at each window, resumed and played on two rounds, each
// game is the game never stopped: the same windows from the kill on, the
// same save at the end, byte for byte. Until his play begins the resumed
// game's clock tells other times than the killed game's did, as a program
// started again does: an opening that drew anew from the clock would not
// draw what the killed one drew. In a hot seat of two people, and for one
// person against a computer, whose turn before the person's is kept.
TEST_F(TurnOpening, AKillAnywhereInAPersonsOpeningCostsHimNothing)
{
    constexpr int kSlot = 6;
    struct Seats {
        const char* name;
        uint8_t humans;
        int32_t openedTurn;  // the turn of the person's opening that is killed
    };
    // The turn's report is shown as his play opens.
    const uint8_t reportShown = PrefMapOptions[4];
    PrefMapOptions[4] = 1;
    int kills = 0;
    const Seats seatings[] = {{"a hot seat of two", 2, 6}, {"one person against a computer", 1, 7}};
    struct Case {
        const char* name;
        Drawn event;
        bool works;           // a castle work is done as the turn opens
        bool robbery;         // his robbery of last turn is told as his play opens
        bool unrest = false;  // he holds the province farthest from his capital, ungarrisoned
    };
    const Case cases[] = {
        {"the notice", Drawn::kNothing, false, false},
        {"the volunteers' offer", Drawn::kVolunteers, false, false},
        {"a revolt", Drawn::kRevolt, false, false, true},
        {"a desertion", Drawn::kDesertion, false, false},
        {"lost taxes", Drawn::kLostTaxes, false, false},
        {"a castle work done", Drawn::kNothing, true, false},
        {"a robbery's result", Drawn::kNothing, false, true},
    };
    for (const Seats& seats : seatings) {
        SCOPED_TRACE(seats.name);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            // The players' seats, from the mission's.
            int opened = -1, before = -1;
            {
                ASSERT_TRUE(StartFirstMission(seats.humans));
                CGameWorld& world = *GameWorld();
                for (int i = 0; i < world.PlayerCount(); ++i)
                    if (world.Player(i).IsHuman())
                        opened = i;
                ASSERT_GE(opened, 0);
                // The player whose turn comes just before his.
                for (int i = opened + world.PlayerCount() - 1; i > opened && before < 0; --i)
                    if (world.Player(i % world.PlayerCount()).controller)
                        before = i % world.PlayerCount();
                ASSERT_GE(before, 0);
                EndSession();
            }
            int64_t ticks = -1;

            struct Run {
                std::vector<std::string> windows;
                std::vector<std::vector<char>> slotAtWindow;
                std::vector<char> slotAtEnd;
                std::string holdings;
                int32_t endTurn = -1;
            };
            // A new game, or the game in the slot, played to the windows of
            // the person's opening (with the slot a kill at each leaves) and
            // on two rounds, to the person's turn where the game is compared.
            const auto play = [&](const std::vector<char>* slot, Run& run) {
                if (slot == nullptr) {
                    ASSERT_NO_FATAL_FAILURE(StartInSlot(kSlot, Options(seats.humans)));
                    // Random events come from the sixth turn on.
                    Game().turn = seats.openedTurn - 2;
                } else {
                    PutSlotBytes(kSlot, *slot);
                    // The program started again at another time.
                    m_headless->SetClock(m_headless->Ticks() + 4321);
                    MakeMap();
                    ASSERT_TRUE(SaveSlots::Select(kSlot));
                    ASSERT_EQ(m_map->RunGame(1), 1) << m_data.Log();
                }
                CGameWorld& w = *GameWorld();
                bool prepared = slot != nullptr;
                bool openedBegun = slot != nullptr;
                bool hisPlayBegun = false;
                std::string soughtFor;
                bool tapPending = false;
                m_hook->before = [&] {
                    if (QuitFlag || !GameWorld())
                        return;
                    const int current = w.currentPlayer;
                    const int32_t turn = Game().turn;
                    if (!prepared && current == before &&
                        turn == seats.openedTurn - (before > opened ? 1 : 0)) {
                        // What the person's next opening brings besides the event.
                        prepared = true;
                        PlayerRecord& person = w.Player(opened);
                        if (c.unrest) {
                            ASSERT_NE(GiveAFarUnguardedProvince(person), nullptr);
                            w.Player(current).controller->UpdateReach();
                        }
                        if (c.works) {
                            ProvinceRecord& capital = w.Province(person.capital);
                            capital.castle.work = kWorkBank;
                            capital.castle.turnsLeft = 0;
                        }
                        if (c.robbery) {
                            auto* robber = dynamic_cast<CHumanController*>(person.controller);
                            robber->robberyResultPending = 1;
                            robber->robberyVictimName = w.Player(before).name;
                            robber->robberyAmount = 25;
                            robber->robberySucceeded = 1;
                        }
                    }
                    // The seed that brings the event to the world as it stands
                    // when his turn is begun: sought again whenever the turn
                    // before changed it.
                    openedBegun = openedBegun || (prepared && current == opened && turn == seats.openedTurn);
                    if (prepared && !openedBegun && current == before) {
                        const std::string now = Holdings(w);
                        if (now != soughtFor) {
                            soughtFor = now;
                            ticks = RandomStateBringing(w.Player(opened), c.event, true);
                        }
                    }
                    const bool inOpening = current == opened && turn == seats.openedTurn &&
                                           (CurrentMapUiState().bits & kMapUiHumanTurn) == 0;
                    hisPlayBegun = hisPlayBegun || (current == opened && turn == seats.openedTurn &&
                                                    (CurrentMapUiState().bits & kMapUiHumanTurn) != 0);
                    // From the turn before the person's on, every turn draws
                    // from the same seed, whatever frames came before: the
                    // games compared draw alike. The resumed game was started
                    // again at another time: from the load through the rest
                    // of his opening its clock has other low bits, so that an
                    // opening that drew anew from the clock would not draw
                    // what the killed one drew; once his play has begun, both
                    // games pin the same ticks.
                    const uint16_t pinned = uint16_t(std::max<int64_t>(ticks, 0));
                    PinTicks(slot != nullptr && !hisPlayBegun ? uint16_t(pinned ^ 0x5A5A) : pinned);
                    if (CWindow* top = TopWindow()) {
                        if (inOpening) {
                            run.windows.push_back(WindowName(top));
                            run.slotAtWindow.push_back(SlotBytes(kSlot));
                        }
                        if (CVolunteersWnd* offer = VolunteersOfferShown(*m_map)) {
                            Tap(offer->YesButton());
                        } else if (!AnswerTopWindow()) {
                            top->SetModalResult(ResultOk);
                            EndModal(top);
                        }
                        return;
                    }
                    const bool waiting = w.Player(current).IsHuman() && Game().humanTurnActive &&
                                         m_map->Mode() == CMapWnd::kModeMap &&
                                         (CurrentMapUiState().bits & kMapUiHumanTurn) != 0;
                    if (!waiting) {
                        tapPending = false;
                        return;
                    }
                    if (current == opened && turn == seats.openedTurn + 2) {
                        // The slot as the game left it, saved at his save
                        // point: the players' ratings (the hall of fame's
                        // measure) too are those the game started with.
                        run.slotAtEnd = SlotBytes(kSlot);
                        run.holdings = Holdings(w);
                        run.endTurn = turn;
                        RequestQuit();
                    } else if (!tapPending) {
                        tapPending = true;
                        Tap(m_map->PanelControls().mapTopTurn);
                    }
                };
                RunModal(m_map->Window());
                QuitFlag = 0;
                EndSession();
                delete m_map;
                m_map = nullptr;
            };

            Run never;
            ASSERT_NO_FATAL_FAILURE(play(nullptr, never));
            ASSERT_GE(ticks, 0) << "a seed brings the event";
            ASSERT_EQ(never.endTurn, seats.openedTurn + 2) << "two rounds were played on";
            ASSERT_FALSE(never.windows.empty());
            const std::vector<std::string> told = never.windows;
            if (c.event != Drawn::kNothing) {
                EXPECT_NE(std::find(told.begin(), told.end(), "random event"), told.end())
                    << ::testing::PrintToString(told);
            }
            if (c.event == Drawn::kVolunteers) {
                EXPECT_NE(std::find(told.begin(), told.end(), "volunteers"), told.end())
                    << ::testing::PrintToString(told);
            }
            for (size_t i = 0; i < never.slotAtWindow.size(); ++i) {
                SCOPED_TRACE("killed at " + told[i]);
                ++kills;
                Run resumed;
                ASSERT_NO_FATAL_FAILURE(play(&never.slotAtWindow[i], resumed));
                // The windows from the first one the same save was left at,
                // after the notice that greets a resumed game.
                size_t from = 0;
                while (never.slotAtWindow[from] != never.slotAtWindow[i])
                    ++from;
                std::vector<std::string> expected(told.begin() + long(from), told.end());
                if (expected.empty() || expected.front() != "notice")
                    expected.insert(expected.begin(), "notice");
                EXPECT_EQ(resumed.windows, expected);
                EXPECT_EQ(resumed.endTurn, never.endTurn);
                EXPECT_EQ(resumed.holdings, never.holdings);
                EXPECT_EQ(WhereSavesPart(never.slotAtEnd, resumed.slotAtEnd), "")
                    << "the game saved at the end is the same";
            }
            SaveSlots::Delete(kSlot);
        }
    }
    PrefMapOptions[4] = reportShown;
    RecordProperty("kills", kills);
}

}  // namespace
}  // namespace mapwnd_test
