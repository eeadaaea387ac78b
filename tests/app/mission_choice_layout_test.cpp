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
#include "tests/support/windows/map_window_rig.h"
#include "ui/markup_wnd.h"
#include "ui/window_mgr.h"

namespace {

struct Screen {
    int width, height, orientation;
    const char* name;
};

class MissionChoiceLayout : public mapwnd_test::MapWindowRig, public ::testing::WithParamInterface<Screen> {
protected:
    HeadlessOptions PlatformOptions() const override
    {
        HeadlessOptions options = MapWindowRig::PlatformOptions();
        options.settings.screenWidth = GetParam().width;
        options.settings.screenHeight = GetParam().height;
        options.settings.orientation = GetParam().orientation;
        return options;
    }
};

TEST_P(MissionChoiceLayout, TheMiniMapShowsItsFrameWholeAndTheFactsKeepClearOfIt)
{
    const int scale = GetParam().width / 240;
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

constexpr Screen kScreens[] = {
    {240, 320, 0, "240x320"},       {480, 640, 0, "480x640"},       {240, 320, 1, "240x320_at90"},
    {480, 640, 1, "480x640_at90"},  {240, 320, 2, "240x320_at180"}, {480, 640, 2, "480x640_at180"},
    {240, 320, 4, "240x320_at270"}, {480, 640, 4, "480x640_at270"},
};
INSTANTIATE_TEST_SUITE_P(Screens, MissionChoiceLayout, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
