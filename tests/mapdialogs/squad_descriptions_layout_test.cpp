// Every shipped squad type's description at both screen sizes and every
// orientation: its words stand whole on the window's one page, every line
// inside the text's box and the box inside the window, none cut.

#include <gtest/gtest.h>

#include <string>

#include "game/squad_type.h"
#include "mapdialogs/squad_descr_wnd.h"
#include "tests/support/screen/screen_rig.h"
#include "tests/support/windows/sized_map_window_rig.h"
#include "ui/markup_layout.h"
#include "ui/markup_wnd.h"
#include "ui/window_mgr.h"

namespace {

using SquadDescriptionsLayout = mapwnd_test::SizedMapWindowRig;

TEST_P(SquadDescriptionsLayout, EveryDescriptionStandsWholeOnOnePage)
{
    const std::vector<CSquadType*>& types = SquadTypeRegistry();
    ASSERT_GE(types.size(), 12u);
    for (const CSquadType* type : types) {
        SCOPED_TRACE(type->typeId.Chars());
        CSquadDescrWnd wnd(CWindowMgr::Root(), CStr(kSquadDescrLayout));
        wnd.Setup(type);
        wnd.Show(true, true);
        FrameStep();
        const PackedRect r = wnd.GetNode()->screenRect;
        EXPECT_TRUE(r.Left() >= 0 && r.Top() >= 0 && r.Right() < GetParam().width &&
                    r.Bottom() < GetParam().height);
        EXPECT_EQ(screen_rig::ShownOutside(&wnd), "");
        CTextWnd* text = wnd.ExtrasText();
        EXPECT_EQ(text->Text(), type->extras);
        ASSERT_EQ(text->PageCount(), 1) << type->extras.Chars();
        const MarkupPage* page = text->Page(0);
        ASSERT_NE(page, nullptr);
        EXPECT_LE(page->OwnHeight(), page->OuterHeight()) << type->extras.Chars();
        EXPECT_LE(page->OuterWidth(), text->Width());
        for (const MarkupLine* line : page->Lines()) {
            EXPECT_GE(line->Position().X(), 0);
            EXPECT_LE(line->Position().X() + line->OwnWidth(), line->OuterWidth());
        }
        wnd.Show(false, false);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SquadDescriptionsLayout, ::testing::ValuesIn(mapwnd_test::kEveryScreen),
                         mapwnd_test::ScreenSizeName);

}  // namespace
