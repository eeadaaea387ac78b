// Help and hints in the real program: the title screen's help button opens
// its page and the menu comes back when it is closed; on the map a picture
// button does what it does however long the pen stays on it, and no hint
// balloon takes its place.

#include <gtest/gtest.h>

#include <string>

#include "tests/app/program_rig.h"

namespace {

using namespace program_test;
using HelpProgramTest = ProgramRig;

TEST_F(HelpProgramTest, TheTitleScreenOpensItsHelpPageAndComesBack)
{
    ASSERT_EQ(Run("wait 500\nshot title.png\n" + Tap(kTitleHelp) + "wait 300\nshot help.png\n" +
                  Tap(kHelpClose) + "wait 300\nshot back.png\n"),
              0);
    const Shot title = Load("title.png"), help = Load("help.png"), back = Load("back.png");
    EXPECT_NE(Plaque(help), Plaque(title)) << "the help page covers the menu";
    EXPECT_EQ(Plaque(back), Plaque(title)) << "closed, the same menu is back";
    EXPECT_EQ(ReadFile(folder / "stderr.txt"), "");
}

TEST_F(HelpProgramTest, ALongPressOnTheRecruitButtonRecruitsAndShowsNoHint)
{
    // A new game up to the map: set-up, the lord's window, the turn notice.
    const std::string start = "wait 500\n" + StartNewGame() + Tap(kMessageButton) + "wait 1500\n";
    // The pen held on the recruit button for more than a second, then lifted.
    const std::string recruitPoint =
        std::to_string(kMapRecruit.x) + " " + std::to_string(kMapRecruit.y) + "\n";
    ASSERT_EQ(Run(start + "shot map.png\ndown " + recruitPoint + "wait 1200\nshot held.png\nup " +
                  recruitPoint + "wait 800\nshot recruit.png\n"),
              0);
    const Shot map = Load("map.png"), held = Load("held.png"), recruit = Load("recruit.png");
    // Under the top bar a balloon would hang; the bottom panels tell the mode.
    const auto below = [](const Shot& s) { return s.Area(0, 26, 239, 60); };
    const auto panels = [](const Shot& s) { return s.Area(0, 250, 239, 319); };
    EXPECT_EQ(below(held), below(map)) << "no hint balloon comes of the held pen";
    EXPECT_EQ(panels(held), panels(map)) << "the press is not done before the pen is lifted";
    EXPECT_NE(panels(recruit), panels(map)) << "lifting the pen opens the recruit panels";
}

}  // namespace
