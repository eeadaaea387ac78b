// Every help text of the game shown in the help window, at both screen
// sizes and every orientation: the first line of each page keeps a clear
// gap under the window's caption, half a line, however full the page is.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/font.h"
#include "core/locale_table.h"
#include "core/ui_mgr.h"
#include "tests/support/windows/sized_map_window_rig.h"
#include "ui/help_mgr.h"
#include "ui/markup_wnd.h"
#include "ui/ui_link.h"
#include "ui/window_mgr.h"

namespace {

// The ink of every line drawn, measured as it is drawn.
std::vector<PackedRect> g_inks;

void RecordInk(const DrawnTextLine& drawn)
{
    PackedRect area = drawn.line;
    area.Intersect(drawn.clip);
    area.Intersect(drawn.screen);
    PackedRect ink = UndefinedRect;
    for (int32_t y = area.Top(); area.IsDefined() && y <= area.Bottom(); ++y)
        for (int32_t x = area.Left(); x <= area.Right(); ++x)
            if (drawn.pixels[static_cast<std::ptrdiff_t>(y) * drawn.pitch + x] == drawn.foreground)
                ink.Union(PackedRect(x, y, x, y));
    if (ink.IsDefined())
        g_inks.push_back(ink);
}

bool Inside(const PackedRect& inner, const PackedRect& outer)
{
    return inner.Left() >= outer.Left() && inner.Top() >= outer.Top() && inner.Right() <= outer.Right() &&
           inner.Bottom() <= outer.Bottom();
}

// The help texts the windows' help buttons open: every one of the skin's,
// and the battle screen's.
std::vector<std::string> HelpKeys()
{
    std::vector<std::string> keys{"/Locale/battlehelp"};
    const std::filesystem::path folder =
        std::filesystem::path(THARN_TEST_SOURCE_DIR) / "data/skins/Texts/Help";
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".txt")
            keys.push_back("/Texts/Help/" + entry.path().stem().string());
    std::sort(keys.begin(), keys.end());
    return keys;
}

using HelpPagesLayout = mapwnd_test::SizedMapWindowRig;

TEST_P(HelpPagesLayout, EveryPagesFirstLineKeepsAGapUnderTheCaption)
{
    const std::vector<std::string> keys = HelpKeys();
    ASSERT_GT(keys.size(), 10u);
    CHelpWnd wnd(nullptr, CStr("/Main/HelpWnd"), true);
    // Half a line of the help's font: what a short page, centred, keeps at
    // the least.
    const int32_t gap = SelectFont(0).Height() / 2;
    ASSERT_GT(gap, 0);
    int pages = 0;
    for (const std::string& key : keys) {
        CHelpText help{CStr()};
        help.SetText(CUIMgr::Locale().Resolve(key.c_str()));
        ASSERT_FALSE(help.Text().IsEmpty()) << key;
        wnd.SetPage(help, false);
        wnd.Show(true, false);
        PackedRect caption = wnd.TitleRect();
        ASSERT_TRUE(caption.IsDefined() && caption.Height() > 0) << key << " has a caption";
        caption.Offset(wnd.GetNode()->screenRect.Left(), wnd.GetNode()->screenRect.Top());
        for (int32_t page = 0; page < wnd.TextWindow()->PageCount(); ++page, ++pages) {
            wnd.TextWindow()->SelectPage(page, false);
            g_inks.clear();
            SetDrawnTextObserver(RecordInk);
            CWindowMgr::Root()->Invalidate(UndefinedRect, true);
            FrameStep();
            FrameStep();
            SetDrawnTextObserver(nullptr);
            const PackedRect text = wnd.TextWindow()->GetNode()->screenRect;
            int32_t first = 10000;
            for (const PackedRect& ink : g_inks)
                if (Inside(ink, text))
                    first = std::min<int32_t>(first, ink.Top());
            ASSERT_LT(first, 10000) << key << " page " << page + 1 << " shows a line";
            EXPECT_GE(first - caption.Bottom() - 1, gap) << key << " page " << page + 1;
        }
        wnd.Reset(CStr(), false);
    }
    EXPECT_GT(pages, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, HelpPagesLayout, ::testing::ValuesIn(mapwnd_test::kEveryScreen),
                         mapwnd_test::ScreenSizeName);

}  // namespace
