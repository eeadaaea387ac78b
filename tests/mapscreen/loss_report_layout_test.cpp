// The turn report's battle losses, and the volunteers with their price, at
// both screen sizes and every orientation: every squad of an army lost, with
// the narrowest and the widest numbers a loss can have, stands whole inside
// the report's text, and the text inside the window, none cut by the
// window's edge.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/image_data.h"
#include "core/raster.h"
#include "game/army.h"
#include "game/game_object.h"
#include "game/report_list.h"
#include "game/squad_type.h"
#include "mapdialogs/report_wnd.h"
#include "tests/support/windows/sized_map_window_rig.h"
#include "ui/layout_box.h"
#include "ui/markup_layout.h"
#include "ui/markup_wnd.h"
#include "ui/text_element.h"
#include "ui/window_mgr.h"

namespace {

using LossReportLayout = mapwnd_test::SizedMapWindowRig;

// The words of the report's first page, the list shown in the report window;
// every line of the page stands inside the window.
std::vector<std::string> FirstPageWords(const CReportList& list)
{
    CReportWnd wnd(CWindowMgr::Root(), CStr("/Map/MapWnd/ReportWnd"), true);
    wnd.BuildPages(list);
    wnd.Show(true, true);
    FrameStep();
    std::vector<std::string> words;
    CMarkupWnd* text = wnd.Messages();
    EXPECT_GE(text->PageCount(), 1);
    const MarkupPage* page = text->PageCount() > 0 ? text->Page(0) : nullptr;
    EXPECT_NE(page, nullptr);
    if (page == nullptr)
        return words;
    EXPECT_LE(page->OuterWidth(), text->Width());
    EXPECT_LE(page->OwnHeight(), page->OuterHeight());
    for (const MarkupLine* line : page->Lines()) {
        EXPECT_GE(line->Position().X(), 0);
        EXPECT_LE(line->Position().X() + line->OwnWidth(), line->OuterWidth());
        for (CDrawableElement* element : line->Elements())
            if (auto* word = static_cast<CTextElement*>(element->QueryInterface(IidTextElement)))
                words.emplace_back(word->Text().Chars());
    }
    return words;
}

TEST_P(LossReportLayout, EveryLossStandsWholeInTheReport)
{
    const std::vector<CSquadType*>& kinds = SquadTypeRegistry();
    ASSERT_GE(kinds.size(), 5u);
    // As many kinds as a lord's army holds, then every kind there is, which
    // takes more than one line.
    for (const size_t count : {size_t(5), kinds.size()}) {
        for (const int32_t lost : {1, 3, kMaxSquadUnits}) {
            SCOPED_TRACE(std::to_string(count) + " kinds, " + std::to_string(lost) + " lost of each");
            CArmy army;
            for (size_t i = 0; i < count; ++i) {
                CSquad squad;
                squad.SetType(kinds[i]);
                squad.count = lost;
                army.AddSquadCopy(squad);
            }
            CReportList list;
            list.AddBattleReport(BattleReportRecord{0, &army, CStr("Kelpby")});
            CReportWnd wnd(CWindowMgr::Root(), CStr("/Map/MapWnd/ReportWnd"), true);
            wnd.BuildPages(list);
            wnd.Show(true, true);
            FrameStep();
            CMarkupWnd* text = wnd.Messages();
            const PackedRect inside = CWindow::LocalToScreen(&wnd, wnd.ClientRect());
            const PackedRect shown = CWindow::LocalToScreen(text, PackedRect(0, 0, text->Width() - 1, 0));
            EXPECT_GE(shown.Left(), inside.Left());
            EXPECT_LE(shown.Right(), inside.Right());
            ASSERT_GE(text->PageCount(), 1);
            // Each squad's picture with the number that follows it, in the
            // order the pages show them; the report's other pictures aside.
            std::map<const uint8_t*, std::string> icons;
            for (const CSquadType* kind : kinds) {
                ImageData icon;
                ASSERT_TRUE(
                    LoadImage((CStr("/Objects/Units/") + kind->typeId + CStr("/icon_l")).Chars(), icon));
                icons[icon.header] = kind->typeId.Chars();
            }
            std::vector<std::pair<std::string, std::string>> shownLosses;
            for (int32_t p = 0; p < text->PageCount(); ++p) {
                const MarkupPage* page = text->Page(p);
                ASSERT_NE(page, nullptr);
                EXPECT_LE(page->OuterWidth(), text->Width());
                for (const MarkupLine* line : page->Lines()) {
                    EXPECT_GE(line->Position().X(), 0);
                    EXPECT_LE(line->Position().X() + line->OwnWidth(), line->OuterWidth());
                    for (CDrawableElement* element : line->Elements()) {
                        auto* picture = static_cast<CImageElement*>(element->QueryInterface(IidImageElement));
                        auto* word = static_cast<CTextElement*>(element->QueryInterface(IidTextElement));
                        if (picture != nullptr && icons.count(picture->Image().header) != 0)
                            shownLosses.emplace_back(icons[picture->Image().header], std::string());
                        else if (word != nullptr && !shownLosses.empty() && shownLosses.back().second.empty())
                            shownLosses.back().second = word->Text().Chars();
                    }
                }
            }
            // Every squad lost stands in the report: its own icon, then its
            // number.
            ASSERT_EQ(shownLosses.size(), count);
            for (size_t i = 0; i < count; ++i) {
                EXPECT_EQ(shownLosses[i].first, kinds[i]->typeId.Chars());
                EXPECT_EQ(shownLosses[i].second, "-" + std::to_string(lost)) << kinds[i]->typeId.Chars();
            }
        }
    }
}

// A province lost without defenders: the report names who took it, every
// word of it inside the window, on the report's first page.
TEST_P(LossReportLayout, AnUndefendedLossSaysWhoTookTheProvince)
{
    CReportList list;
    list.AddUndefendedLoss(CStr("Kelpby"), CStr("Baron Osric Thane"));
    std::string words;
    for (const std::string& word : FirstPageWords(list))
        words += word + " ";
    for (const char* said : {"Kelpby", "had", "no", "defenders", "Osric", "Thane."})
        EXPECT_NE(words.find(said), std::string::npos) << said << " in: " << words;
}

// Volunteers who joined: their squad and the gold they cost, from the
// fewest to the most an offer can bring, each number whole on the report's
// first page.
TEST_P(LossReportLayout, TheVolunteersLineShowsTheirPriceWhole)
{
    const std::vector<CSquadType*>& kinds = SquadTypeRegistry();
    ASSERT_FALSE(kinds.empty());
    // The dearest type's price, as much as an offer asks of a unit.
    int32_t dearest = 0;
    for (const CSquadType* kind : kinds)
        dearest = std::max(dearest, kind->cost.Total());
    for (const int32_t joined : {1, kMaxSquadUnits}) {
        SCOPED_TRACE(std::to_string(joined) + " joined");
        CArmy army;
        CSquad squad;
        squad.SetType(kinds.front());
        squad.count = joined;
        army.AddSquadCopy(squad);
        CResourceBundle paid;
        paid.SetByChars("gold", int32_t(int64_t(joined) * dearest * 85 / 100));
        CReportList list;
        list.AddVolunteersReport(12, CStr("Volunteers"), army, paid);
        const std::vector<std::string> words = FirstPageWords(list);
        for (const std::string& said :
             {"+" + std::to_string(joined), "-" + std::to_string(paid.GetByChars("gold"))})
            EXPECT_NE(std::find(words.begin(), words.end(), said), words.end()) << said;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, LossReportLayout, ::testing::ValuesIn(mapwnd_test::kEveryScreen),
                         mapwnd_test::ScreenSizeName);

}  // namespace
