// The mission choice built from the shipped layouts and missions at both
// screen sizes and every orientation: for every mission the mini-map shows
// its preview and the frame around it whole, and the facts below it keep a
// gap from it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/new_game_wnd.h"
#include "app/sel_scenario_wnd.h"
#include "game/scenario_mgr.h"
#include "mapdialogs/mini_map.h"
#include "tests/support/screen/whole_figures.h"
#include "tests/support/windows/sized_map_window_rig.h"
#include "ui/help_mgr.h"
#include "ui/markup_wnd.h"
#include "ui/window_mgr.h"

namespace {

using MissionChoiceLayout = mapwnd_test::SizedMapWindowRig;

TEST_P(MissionChoiceLayout, TheMiniMapShowsItsFrameWholeAndTheFactsKeepClearOfIt)
{
    const int scale = Scale();
    CNewGameWnd wnd(nullptr, CStr("/Map/NewGameWnd"));
    wnd.Show(true, true);
    CSelScenarioWnd* choice = wnd.Selection();
    choice->Show(true, true);
    ASSERT_GT(choice->TotalMissions(), 0);
    for (int16_t n = 0; n < choice->TotalMissions(); ++n) {
        choice->Select(n);
        SCOPED_TRACE(choice->MissionText()->Text().Chars());
        ASSERT_TRUE(choice->MiniMap()->HasPicture());
        screen_check::FigureRecorder recorder;
        CWindowMgr::Root()->Invalidate(UndefinedRect, true);
        FrameStep();
        FrameStep();
        // The preview and the frame's corners: every picture it draws.
        const PackedRect map = choice->MiniMap()->GetNode()->screenRect;
        const std::vector<screen_check::SeenFigure> figures = recorder.FiguresIn(map);
        EXPECT_GE(figures.size(), 5u) << "the preview and the frame's four corners";
        EXPECT_EQ(screen_check::FigureRecorder::Describe(figures), "");
        // The difficulty line below keeps two pixels of the small screen free.
        const PackedRect below = choice->DifficultyText()->GetNode()->screenRect;
        EXPECT_GE(below.Top() - map.Bottom() - 1, 2 * scale);
    }
}

// The help buttons a person sees: those of the shown windows.
void CollectShownHelpButtons(CWindow* window, std::vector<CHelpButton*>& found)
{
    for (CWindow* child = window->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        if (!child->IsVisible())
            continue;
        if (auto* help = dynamic_cast<CHelpButton*>(child))
            found.push_back(help);
        CollectShownHelpButtons(child, found);
    }
}

// The choice opened from the new game window covers it up to its title:
// one help button shows, the choice's own, and the new game window's comes
// back with it once the choice is closed.
TEST_P(MissionChoiceLayout, TheChoiceShowsOneHelpButton)
{
    // Windows get their help buttons from the help manager, as in the program.
    ASSERT_EQ(CHelpMgr::Init(), 1u);
    struct HelpScope {
        ~HelpScope() { CHelpMgr::Shutdown(); }
    } help;
    CNewGameWnd wnd(CWindowMgr::Root(), CStr("/Map/NewGameWnd"));
    wnd.Show(true, true);
    CSelScenarioWnd* choice = wnd.Selection();
    std::vector<CHelpButton*> before;
    CollectShownHelpButtons(CWindowMgr::Root(), before);
    ASSERT_EQ(before.size(), 1u) << "the new game window's";
    ASSERT_EQ(before[0]->GetParent(), &wnd);
    std::vector<CHelpButton*> during;
    bool looked = false;
    m_hook->before = [&] {
        if (!choice->IsVisible() || looked)
            return;
        looked = true;
        CollectShownHelpButtons(CWindowMgr::Root(), during);
        Tap(choice->CancelButton());
    };
    Tap(wnd.SelectButton());
    for (int i = 0; i < 3 && !looked; ++i)
        FrameStep();
    m_hook->before = nullptr;
    ASSERT_TRUE(looked) << "the choice was shown";
    ASSERT_EQ(during.size(), 1u);
    EXPECT_EQ(during[0]->GetParent(), choice) << "the choice's own help";
    std::vector<CHelpButton*> after;
    CollectShownHelpButtons(CWindowMgr::Root(), after);
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(Screens, MissionChoiceLayout, ::testing::ValuesIn(mapwnd_test::kEveryScreen),
                         mapwnd_test::ScreenSizeName);

}  // namespace
