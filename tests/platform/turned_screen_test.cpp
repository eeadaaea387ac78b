// The screen as shown and the panel as stored: where a panel pixel is shown,
// and back. The scripted person taps what the screen shows through these.
#include "platform/turned_screen.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(TurnedScreen, EachPanelCornerIsShownWhereTheTurnPutsItAndTurnsBack)
{
    // A 320 x 240 panel; where its pixel (0, 0) and its pixel (319, 0) are shown.
    const struct {
        int orientation;
        int width, height;
        int originX, originY;
        int rightX, rightY;
    } cases[] = {
        {0, 320, 240, 0, 0, 319, 0},
        {1, 240, 320, 239, 0, 239, 319},
        {2, 320, 240, 319, 239, 0, 239},
        {4, 240, 320, 0, 319, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "orientation " << c.orientation);
        const TurnedScreen shown(320, 240, c.orientation);
        ASSERT_EQ(shown.Width(), c.width);
        ASSERT_EQ(shown.Height(), c.height);
        int x = -1, y = -1;
        shown.ShownPoint(0, 0, x, y);
        EXPECT_EQ(x, c.originX);
        EXPECT_EQ(y, c.originY);
        shown.ShownPoint(319, 0, x, y);
        EXPECT_EQ(x, c.rightX);
        EXPECT_EQ(y, c.rightY);
        for (const auto& [panelX, panelY] : {std::pair{0, 0}, std::pair{319, 239}, std::pair{17, 201}}) {
            int backX = -1, backY = -1;
            shown.ShownPoint(panelX, panelY, x, y);
            shown.PanelPoint(x, y, backX, backY);
            EXPECT_EQ(backX, panelX) << panelX << "," << panelY;
            EXPECT_EQ(backY, panelY) << panelX << "," << panelY;
        }
    }
}

}  // namespace
