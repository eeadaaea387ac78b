// One's own assassins' strike as a person orders it from the map, and its
// report as the report window shows it: the dead are the enemy lord's, so
// they are drawn in his colour, not in the window's.

#include <gtest/gtest.h>

#include <string>

#include "core/display_surface.h"
#include "core/draw_context.h"
#include "core/raster.h"
#include "game/army.h"
#include "game/game_rules.h"
#include "game/game_world.h"
#include "game/player_colour.h"
#include "game/player_controller.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/report_list.h"
#include "game/running_game.h"
#include "game/squad_type.h"
#include "mapdialogs/decease_wnd.h"
#include "mapdialogs/game_menu.h"
#include "mapdialogs/report_wnd.h"
#include "tests/support/windows/map_window_rig.h"
#include "ui/button.h"
#include "ui/layout_box.h"
#include "ui/markup_layout.h"
#include "ui/markup_wnd.h"
#include "ui/side_colours.h"
#include "ui/window_mgr.h"

namespace mapwnd_test {
namespace {

class AssassinationReport : public MapWindowRig {
protected:
    void SetUp() override
    {
        MapWindowRig::SetUp();
        if (HasFatalFailure())
            return;
        // The rules are copied before the test changes them, so TearDown can put them back for the
        // tests that follow.
        m_rules = Rules();
        ASSERT_TRUE(ShowMapOfFirstMission());
        GameWorld()->currentPlayer = 0;
        // The map is put in its map mode so that selecting a province shows its shield panels.
        m_map->SetMode(CMapWnd::kModeMap, false);
    }
    void TearDown() override
    {
        // This undoes the test's change to deceaseBase and any other rule it set.
        Rules() = m_rules;
        MapWindowRig::TearDown();
    }
    // The report window's page as the screen shows it, against the page
    // drawn with every squad in the shades of `colour`: how many pixels the
    // screen shows otherwise. -1 when no picture of the page has side shades
    // (a squad's).
    static int PixelsUnlikeColour(CReportWnd* report, uint8_t colour)
    {
        CMarkupWnd* text = report->Messages();
        MarkupPage* page = text->Page(text->CurrentPage());
        if (page == nullptr)
            return -1;
        // This counts the pictures whose drawing changes under side shades, which are the squads'
        // pictures; pictures drawn the same either way are not counted.
        int squads = 0;
        for (const MarkupLine* line : page->Lines())
            for (CDrawableElement* element : line->Elements()) {
                auto* picture = static_cast<CImageElement*>(element->QueryInterface(IidImageElement));
                if (picture == nullptr)
                    continue;
                const ImageData& image = picture->Image();
                // Each picture is drawn twice on surfaces of its own size: once plainly and once
                // inside the colour's scope, which ends at the closing brace.
                CDrawContext plain, shaded;
                if (!plain.CreateSurface(image.Width(), image.Height()) ||
                    !shaded.CreateSurface(image.Width(), image.Height()))
                    return -1;
                DrawImage(plain, image.HotX(), image.HotY(), image, UndefinedRect);
                {
                    const SideColourScope shades(colour);
                    DrawImage(shaded, image.HotX(), image.HotY(), image, UndefinedRect);
                }
                // If even one pixel differs between the two drawings, the picture has side shades.
                bool sideShades = false;
                for (int32_t y = 0; y < image.Height(); ++y)
                    for (int32_t x = 0; x < image.Width(); ++x)
                        sideShades = sideShades || *plain.Surface().At(x, y) != *shaded.Surface().At(x, y);
                squads += sideShades ? 1 : 0;
            }
        if (squads == 0)
            return -1;
        const int32_t w = GetDisplaySurface()->Width(), h = GetDisplaySurface()->Height();
        CDrawContext expected;
        if (!expected.CreateSurface(w, h))
            return -1;
        // The expected surface starts all 0, so a 0 marks a pixel the page did not draw, and such
        // pixels are skipped when comparing.
        FillRect(expected, PackedRect(0, 0, int16_t(w - 1), int16_t(h - 1)), 0);
        // The page is drawn at the text window's client origin on the screen, so each expected
        // pixel lies over the screen pixel it should match.
        const PackedRect client = CWindow::LocalToScreen(text, text->ClientRect());
        {
            const SideColourScope shades(colour);
            page->DrawLines(expected, client.Left(), client.Top());
        }
        const CDrawContext* screen = GetDisplaySurface()->ScreenContext();
        int unlike = 0;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const uint8_t want = *expected.Surface().At(x, y);
                // Only pixels the page drew are counted. The window's frame, the map and the rest
                // of the screen are left out, so a picture drawn in the window's own shades shows
                // as unlike.
                if (want != 0 && *screen->Surface().At(x, y) != want)
                    ++unlike;
            }
        return unlike;
    }

    GameRules m_rules;
};

TEST_F(AssassinationReport, TheStrikeOrderedFromTheMapIsReportedInTheEnemyLordsColour)
{
    CGameWorld* world = GameWorld();
    PlayerRecord* person = CurrentPlayer();
    CPlayerController* controller = CurrentController();
    ProvinceRecord* target = nullptr;
    // The loop takes the first province in index order that another player owns and that borders
    // one of the person's own.
    for (int i = 0; i < world->ProvinceCount() && target == nullptr; ++i) {
        ProvinceRecord& p = world->Province(i);
        if (p.owner != nullptr && p.owner != person && controller->IsAdjacentToOwn(&p))
            target = &p;
    }
    ASSERT_NE(target, nullptr) << "no enemy province beside the person's";
    PlayerRecord* lord = target->owner;
    // Colours far apart from the window's, the lord's not the person's.
    person->flagNumber = 0;
    lord->flagNumber = 3;
    ASSERT_TRUE(person->army.HasUnits());
    // The garrison is replaced with one squad of 40, of the type of the person's first army unit,
    // so the report has a squad picture to measure.
    target->garrison.Clear();
    CSquad squad;
    squad.type = person->army.Item(0)->type;
    squad.name = squad.type->typeId;
    squad.count = 40;
    target->garrison.AddSquadCopy(squad);
    person->hero.stealth = 10;
    Rules().deceaseBase = 200;  // every assassin gets in
    // He gets one move point more than the strike needs, the target as his only scouted province,
    // and twice the strike's gold cost.
    controller->movePoints = int16_t(Rules().deceaseMovePoints + 1);
    controller->scoutedProvinces.assign(1, target->index);
    person->treasury.SetByChars("gold", Rules().deceaseCost.GetByChars("gold") * 2);
    Game().turn = 3;  // the reports are offered after the first turn
    // Selecting the target puts its shield on the panels.
    CurrentControllerSelectProvince(target->index);
    // The shield shows the province's garrison and the assassins' button.
    const CMapWnd::Panels& p = m_map->PanelControls();
    // If the assassins' button is hidden, the army toggle is tapped once and its events are run
    // before the button is checked.
    if (!p.operationAction->IsReallyVisible()) {
        Tap(p.provArmyToggle);
        CWindowMgr::ProcessEvents();
    }
    ASSERT_TRUE(p.operationAction->IsReallyVisible());

    bool asked = false, struck = false;
    // unlike starts at -2 because that value is neither a count nor the -1 of PixelsUnlikeColour,
    // so "never shown" can be told from "no squad picture".
    int unlike = -2, reportFrames = 0;
    // Before each frame, the hook answers the topmost visible captured window. It confirms the
    // question, dismisses the success window, measures and then closes the report, and while the
    // game menu is open it picks its Reports item.
    m_hook->before = [&] {
        const int32_t n = CWindowMgr::CaptureCount();
        CWindow* top = n > 0 ? CWindowMgr::CaptureAt(n - 1) : nullptr;
        if (top == nullptr || !top->IsVisible())
            return;
        if (auto* question = dynamic_cast<CDeceaseWnd*>(top)) {
            asked = true;
            Tap(question->OkButton());
        } else if (dynamic_cast<CDeceaseSuccessWnd*>(top) != nullptr) {
            struck = true;
            Tap(top);
        } else if (auto* report = dynamic_cast<CReportWnd*>(top)) {
            // Looked at once the window has painted.
            if (++reportFrames < 3)
                return;
            unlike = PixelsUnlikeColour(report, lord->flagNumber);
            Tap(report->OkButton());
        } else if (m_map->GameMenu()->IsVisible()) {
            Tap(m_map->GameMenu()->FindItem(uint16_t(MapMenuItem::Reports)));
        }
    };
    // The tap opens the question. ProcessEvents then runs the frames in which the hook answers the
    // question and the success window.
    Tap(p.operationAction);
    CWindowMgr::ProcessEvents();
    ASSERT_TRUE(asked) << "the assassins were not offered";
    ASSERT_TRUE(struck) << "the assassins did not strike";
    // The report names where they struck and whose the dead were.
    const CReportList& reports = controller->Reports();
    ASSERT_GT(reports.Count(), 0);
    // The newest entry is taken as the strike's report.
    const std::string title = reports.Entry(reports.Count() - 1).title.Chars();
    EXPECT_NE(title.find(target->name.Chars()), std::string::npos) << title;
    EXPECT_NE(title.find(lord->name.Chars()), std::string::npos) << title;
    // The top menu is opened, and the hook then opens Reports, measures the page and closes it.
    Tap(p.mapTopMenu);
    CWindowMgr::ProcessEvents();
    // The hook is cleared before the checks so that no later frame taps anything.
    m_hook->before = nullptr;
    ASSERT_NE(unlike, -2) << "the report window was not shown";
    ASSERT_NE(unlike, -1) << "the report shows no squad picture";
    EXPECT_EQ(unlike, 0) << "pixels of the dead not in the lord's colour";
}

}  // namespace
}  // namespace mapwnd_test
