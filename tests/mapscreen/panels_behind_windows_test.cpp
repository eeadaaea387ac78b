// What the map screen's panels show behind a window the rules open in the
// middle of what they do (a battle's results, a new level and the skills
// after a battle won; the notices of a turn's opening): the state the rules
// have reached, at both screen sizes and every orientation. The screen is
// held against a whole redraw of that state, and the footprints against the
// moves the rules left the army.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/random.h"
#include "game/game_reach.h"
#include "game/game_rules.h"
#include "game/game_signals.h"
#include "game/game_world.h"
#include "game/player_controller.h"
#include "game/player_record.h"
#include "game/province_distance_map.h"
#include "game/province_record.h"
#include "game/running_game.h"
#include "game/turn_sequence.h"
#include "mapdialogs/battle_results_wnd.h"
#include "mapdialogs/random_event_wnd.h"
#include "mapdialogs/skills_wnd.h"
#include "mapdialogs/volunteers_wnd.h"
#include "mapscreen/map_frame.h"
#include "platform/headless/headless_backend.h"
#include "tests/support/windows/sized_map_window_rig.h"
#include "tests/support/world/random_event_draws.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/message_wnd.h"
#include "ui/window_mgr.h"

namespace mapwnd_test {
namespace {

constexpr uint8_t kPerson = 0;

using screen_rig::ScreenPixels;

class PanelsBehindWindows : public SizedMapWindowRig {
protected:
    void SetUp() override
    {
        SizedMapWindowRig::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(ShowMapScreenOfMission(0, MapBlocks::kRead));
        ASSERT_TRUE(GameWorld()->Player(kPerson).IsHuman());
        GameWorld()->currentPlayer = kPerson;
        // The person keeps his army's panel open: its counts are in sight.
        const CMapWnd::Panels& p = m_map->PanelControls();
        ASSERT_NE(p.campArmyToggle, nullptr);
        if (!p.campArmyToggle->IsDrawnDown())
            TapOn(p.campArmyToggle);
        NotifyCurrentPlayerChanged();
        CWindowMgr::ProcessEvents();
        ASSERT_TRUE(p.campArmy->IsVisible());
    }

    // The window over the map: the one holding the pen, or a message that
    // waits for nothing (the quick battle's).
    CWindow* WindowOverMap() const
    {
        const int32_t captures = CWindowMgr::CaptureCount();
        CWindow* top = captures > 0 ? CWindowMgr::CaptureAt(captures - 1) : nullptr;
        if (top != nullptr && top != m_map->Window() && top->IsVisible())
            return top;
        for (CWindow* w = m_map->Window()->GetFirstChild(); w != nullptr; w = w->GetNextSibling())
            if (w->IsVisible() && dynamic_cast<CMessageWnd*>(w) != nullptr)
                return w;
        return nullptr;
    }

    static std::string NameOf(CWindow* window)
    {
        if (dynamic_cast<CBattleResultsWnd*>(window) != nullptr)
            return "the battle's results";
        if (dynamic_cast<CSkillsWnd*>(window) != nullptr)
            return "the skills";
        if (dynamic_cast<CVolunteersWnd*>(window) != nullptr)
            return "the volunteers' offer";
        if (dynamic_cast<CRandomEventWnd*>(window) != nullptr)
            return "the random event";
        if (auto* box = dynamic_cast<CMessageWnd*>(window))
            return std::string("the message \"") + box->TextWindow()->Text().Chars() + "\"";
        return "a window";
    }

    // What differs behind the window shown from the state the rules have
    // reached: the footprints against the moves left, then the screen
    // against a whole redraw after the rules have told all they hold. The
    // map's own pixels are left out: its selection blinks as time passes.
    // Empty when nothing differs.
    std::string StaleBehindTheWindow()
    {
        CWindowMgr::ProcessEvents();
        std::string stale;
        const CMapWnd::Panels& p = m_map->PanelControls();
        const CPlayerController* controller = CurrentController();
        if (p.campTurns != nullptr && p.campTurns->IsVisible() && controller != nullptr &&
            std::string(p.campTurns->Text().Chars()) != std::to_string(controller->MovePoints()))
            stale += "the footprints show " + std::string(p.campTurns->Text().Chars()) +
                     " where the army has " + std::to_string(controller->MovePoints()) + " moves; ";
        const std::vector<uint8_t> shown = ScreenPixels();
        NotifyCurrentPlayerChanged();
        CWindowMgr::Root()->Invalidate();
        CWindowMgr::ProcessEvents();
        const std::vector<uint8_t> whole = ScreenPixels();
        PackedRect map = m_map->MapFrame()->MapArea();
        map.OffsetBy(m_map->MapFrame()->Window()->GetNode()->screenRect.TopLeft());
        const int width = CWindowMgr::DisplayWidth();
        int differ = 0;
        std::string first;
        for (size_t i = 0; i < shown.size(); ++i) {
            const PackedPoint at(int16_t(i % width), int16_t(i / width));
            if (shown[i] == whole[i] || map.Contains(at))
                continue;
            if (differ++ == 0)
                first = " first at (" + std::to_string(at.X()) + ", " + std::to_string(at.Y()) + ")";
        }
        if (differ > 0)
            stale +=
                std::to_string(differ) + " pixels differ from a whole redraw of the rules' state;" + first;
        return stale;
    }

    // Runs what the rules do; at each window that comes over the map the
    // panels behind it are checked once, and the window is closed.
    // The windows met, in order.
    std::vector<std::string> CheckEachWindowWhile(const std::function<void()>& rulesAct)
    {
        std::vector<std::string> met;
        std::set<CWindow*> checked;
        m_hook->before = [&] {
            CWindow* top = WindowOverMap();
            if (top == nullptr) {
                checked.clear();
                return;
            }
            if (checked.insert(top).second) {
                const std::string name = NameOf(top);
                met.push_back(name);
                const std::string stale = StaleBehindTheWindow();
                EXPECT_EQ(stale, "") << "behind " << name;
            }
            // A message that waits for nothing goes when the battle is over.
            if (CWindowMgr::CaptureCount() > 0 &&
                top == CWindowMgr::CaptureAt(CWindowMgr::CaptureCount() - 1)) {
                top->SetModalResult(ResultOk);
                EndModal(top);
            }
        };
        rulesAct();
        m_hook->before = nullptr;
        CWindowMgr::ProcessEvents();
        return met;
    }
};

// The person's army stands beside a computer lord's capital, far the
// stronger, with experience a point short of his next level; he takes the
// capital in a quick battle that costs him soldiers. Behind the quick
// battle's notice, the results, the new level and the skills, the panels
// show the army as the battle left it.
TEST_P(PanelsBehindWindows, ABattleWonShowsWhatItCostBehindItsResultsTheNewLevelAndTheSkills)
{
    CGameWorld& w = *GameWorld();
    PlayerRecord& person = w.Player(kPerson);
    ProvinceRecord* capital = nullptr;
    ProvinceRecord* beside = nullptr;
    for (int i = 0; i < w.PlayerCount() && capital == nullptr; ++i) {
        PlayerRecord& lord = w.Player(i);
        if (i == kPerson || lord.IsHuman() || lord.capital >= w.ProvinceCount())
            continue;
        ProvinceRecord& c = w.Province(lord.capital);
        for (const uint8_t n : c.neighbours)
            if (beside == nullptr && n != c.index && n < w.ProvinceCount())
                beside = &w.Province(n);
        if (beside != nullptr)
            capital = &c;
    }
    ASSERT_NE(capital, nullptr);
    ASSERT_TRUE(capital->garrison.HasUnits());
    beside->SetOwner(&person);
    person.armyLocation = beside->index;
    for (int i = 0; i < person.army.Count(); ++i)
        person.army.Item(i)->count = 60;
    const int32_t level = LevelFromValue(person.hero.experience);
    person.hero.experience.StreamedValue() = (250 << (level - 1)) - 1;
    person.controller->movePoints = kTurnMovePoints;
    person.controller->UpdateReach();
    SelectProvince(capital->index, 1);
    NotifyCurrentPlayerChanged();
    CWindowMgr::ProcessEvents();
    const int64_t before = person.army.Strength();

    SetRandomState(0xBA77);
    const std::vector<std::string> met =
        CheckEachWindowWhile([&] { person.controller->AttackProvince(capital, 1, 1); });

    EXPECT_EQ(capital->owner, &person) << "the capital taken";
    EXPECT_LT(person.army.Strength(), before) << "the battle cost soldiers";
    const auto seen = [&](const std::string& name) {
        for (const std::string& m : met)
            if (m.find(name) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(seen("the battle's results"));
    EXPECT_TRUE(seen("the skills"));
    EXPECT_GE(met.size(), 4u) << "the quick battle, the results, the new level and the skills";
}

// The person's turn opens on his turn's notice, or on a random event his
// province step brings: the volunteers' offer, a revolt. His last turn left
// no moves; the new one gives them back before anything is shown, and
// behind each window the panels show the moves, the treasury and the
// provinces as the opening left them.
TEST_P(PanelsBehindWindows, TheNoticesOfATurnsOpeningShowTheTurnAsItStands)
{
    struct Case {
        const char* what;
        Drawn event;
        bool notice;  // the turn's notice comes first
        bool unrest;  // he holds the province farthest from his capital, ungarrisoned
        const char* window;
    };
    const Case cases[] = {
        {"the turn's notice", Drawn::kNothing, true, false, "the message"},
        {"the volunteers' offer", Drawn::kVolunteers, false, false, "the volunteers' offer"},
        {"a revolt", Drawn::kRevolt, false, true, "the random event"},
    };
    CGameWorld& w = *GameWorld();
    PlayerRecord& person = w.Player(kPerson);
    // Random events come from the sixth turn on.
    Game().turn = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.unrest) {
            ASSERT_NE(GiveAFarUnguardedProvince(person), nullptr);
        }
        const int64_t ticks = RandomStateBringing(person, c.event, true);
        ASSERT_GE(ticks, 0);
        // The end of his last turn, as the panels showed it.
        person.controller->movePoints = 0;
        person.controller->UpdateReach();
        NotifyCurrentPlayerChanged();
        CWindowMgr::ProcessEvents();
        Game().firstNoticePending = c.notice ? 1 : 0;
        // The turn's random numbers are seeded from the clock.
        const uint32_t now = m_headless->Ticks();
        m_headless->SetClock((((now >> 16) + 1) << 16) | uint32_t(ticks));
        const std::vector<std::string> met =
            CheckEachWindowWhile([&] { OpenPlayerTurn(kPerson, TurnEntry::kRound); });
        ASSERT_FALSE(met.empty());
        EXPECT_EQ(met.front().rfind(c.window, 0), 0u) << met.front();
        EXPECT_EQ(person.controller->MovePoints(), kTurnMovePoints);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PanelsBehindWindows, ::testing::ValuesIn(kEveryScreen), ScreenSizeName);

}  // namespace
}  // namespace mapwnd_test
