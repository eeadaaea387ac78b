// What the map shows where a panel over it opens, closes or changes its
// size, after the taps that follow, where a scroll not yet drawn meets other
// changes, and after every kind of window that lies over it, closed any way,
// whatever the map does next: on the largest mission's map, at both screen
// sizes and every orientation, the map's pixels on the screen are those of
// the map drawn again whole, and the rest of the screen is what it was
// before the window opened (or, where the window changed what the screen
// shows, what a whole redraw of the screen draws).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/device_mgr.h"
#include "core/draw_context.h"
#include "game/game_signals.h"
#include "game/game_world.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/running_game.h"
#include "game/ui_request.h"
#include "mapdialogs/game_menu.h"
#include "mapscreen/map_frame.h"
#include "tests/support/windows/sized_map_window_rig.h"
#include "ui/button.h"
#include "ui/frame_wnd.h"
#include "ui/help_mgr.h"
#include "ui/hint_mgr.h"
#include "ui/message_wnd.h"
#include "ui/window_mgr.h"

namespace mapwnd_test {
namespace {

using screen_rig::ScreenPixels;

// One thing a person does on the map, named for the failure it would show.
struct Step {
    const char* what;
    std::function<void()> run;
};

class UncoveredMap : public SizedMapWindowRig {
protected:
    // The map's frame at its place, this wide and high, and the screen drawn.
    void ResizeFrame(int16_t width, int16_t height)
    {
        CWindow* frame = m_frame->Window();
        const PackedRect placed = frame->WindowRect();
        frame->SetRect(PackedRect(placed.Left(), placed.Top(), int16_t(placed.Left() + width - 1),
                                  int16_t(placed.Top() + height - 1)),
                       true);
        m_map->Window()->Invalidate();
        CWindowMgr::ProcessEvents();
    }
    void SetUp() override
    {
        SizedMapWindowRig::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(ShowMapScreenOfMission(2, MapBlocks::kRead));
        CWindowMgr::ProcessEvents();
    }

    // The screen's pixels of the frame's map area, row by row.
    std::vector<uint8_t> MapPixels() const
    {
        PackedRect area = m_frame->MapArea();
        area.OffsetBy(m_frame->Window()->GetNode()->screenRect.TopLeft());
        return ScreenPixels(area);
    }

    // Runs the step and the repaints it asks for; the map's pixels that then
    // differ from the map drawn whole.
    int StalePixelsAfter(const std::function<void()>& step)
    {
        step();
        CWindowMgr::ProcessEvents();
        const std::vector<uint8_t> shown = MapPixels();
        m_frame->Window()->Invalidate();
        CWindowMgr::ProcessEvents();
        const std::vector<uint8_t> whole = MapPixels();
        if (shown.size() != whole.size())
            return -1;
        int stale = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            stale += shown[i] != whole[i] ? 1 : 0;
        return stale;
    }

    // The provinces whose castles stand highest and lowest on the map.
    std::pair<uint8_t, uint8_t> TopAndBottomProvinces() const
    {
        CGameWorld* world = GameWorld();
        uint8_t top = 0, bottom = 0;
        for (int i = 0; i < world->ProvinceCount(); ++i) {
            const ProvinceRecord& p = world->Province(i);
            if (p.points[1] < world->Province(top).points[1])
                top = uint8_t(i);
            if (p.points[1] > world->Province(bottom).points[1])
                bottom = uint8_t(i);
        }
        return {top, bottom};
    }

    // The map's pixels on the screen that differ from the map drawn whole at
    // its origin now, drawn aside so that the screen and the frame's picture
    // stay as they are: a fault in the picture the frame believes it holds
    // shows at the move that copies it.
    int StalePixelsNow() const
    {
        const PackedRect area = m_frame->MapArea();
        CDrawContext whole;
        if (!whole.CreateSurface(area.Width(), area.Height()))
            return -1;
        whole.PushOrigin(m_frame->Origin());
        m_frame->View().Draw(whole);
        whole.PopOrigin();
        const std::vector<uint8_t> shown = MapPixels();
        if (shown.size() != size_t(area.Width()) * size_t(area.Height()))
            return -1;
        int stale = 0;
        size_t i = 0;
        for (int y = 0; y < area.Height(); ++y)
            for (int x = 0; x < area.Width(); ++x, ++i)
                stale += shown[i] != *whole.Surface().At(x, y) ? 1 : 0;
        return stale;
    }

    // What the screen shows follows from these alone: every window shown,
    // where and in which state, the map's place and scale, and the province
    // selected (the map's own pixels are held to the map drawn whole).
    std::string WhatTheScreenShows() const
    {
        std::ostringstream shows;
        std::function<void(const CWindow*)> walk = [&](const CWindow* window) {
            const PackedRect r = window->GetNode()->screenRect;
            shows << window << ' ' << r.Left() << ',' << r.Top() << ',' << r.Right() << ',' << r.Bottom()
                  << ' ' << window->IsEnabled() << ' ' << window->Text().Chars();
            if (const auto* pressable = dynamic_cast<const CPressable*>(window))
                shows << " down " << pressable->IsDrawnDown();
            shows << '\n';
            for (const CWindow* child = window->GetFirstChild(); child != nullptr;
                 child = child->GetNextSibling())
                if (child->IsVisible())
                    walk(child);
        };
        walk(CWindowMgr::Root());
        shows << "origin " << m_frame->Origin().X() << ',' << m_frame->Origin().Y() << " half "
              << m_frame->View().IsHalfScale() << " selected " << int(Game().selectedProvince) << " mode "
              << m_map->Mode();
        return shows.str();
    }

    // The screen as a window opens over it.
    struct ScreenBefore {
        std::vector<uint8_t> pixels;
        std::string shows;
    };
    ScreenBefore TakeScreenBefore() const { return {ScreenPixels(), WhatTheScreenShows()}; }

    // Once the window has gone: the pixels that differ from the screen before
    // it opened, when the screen shows the same things, else from the screen
    // drawn again whole; the map's pixels are left to the map drawn whole,
    // in which the selection blinks as time passes. Empty when none differs;
    // otherwise how many and the first of them.
    std::string ScreenChangedFrom(const ScreenBefore& before)
    {
        std::vector<uint8_t> expected = before.pixels;
        const char* against = "the screen before the window opened";
        const std::vector<uint8_t> shown = ScreenPixels();
        if (WhatTheScreenShows() != before.shows) {
            CWindowMgr::Root()->Invalidate();
            CWindowMgr::ProcessEvents();
            expected = ScreenPixels();
            against = "the screen drawn again whole";
        }
        PackedRect map = m_frame->MapArea();
        map.OffsetBy(m_frame->Window()->GetNode()->screenRect.TopLeft());
        const int width = CWindowMgr::DisplayWidth();
        int changed = 0;
        std::ostringstream first;
        for (size_t row = 0; row < shown.size(); row += size_t(width)) {
            if (std::memcmp(&shown[row], &expected[row], size_t(width)) == 0)
                continue;
            for (size_t i = row; i < row + size_t(width); ++i) {
                const PackedPoint at(int16_t(i - row), int16_t(row / width));
                if (shown[i] == expected[i] || map.Contains(at))
                    continue;
                if (changed++ == 0)
                    first << " first at (" << at.X() << ", " << at.Y() << "): " << int(shown[i]) << " where "
                          << against << " has " << int(expected[i]);
            }
        }
        return changed == 0 ? std::string()
                            : std::to_string(changed) + " pixels differ from " + against + ";" + first.str();
    }

    // The window over the map waiting for the person, if any.
    CWindow* WindowOverMap() const
    {
        const int32_t captures = CWindowMgr::CaptureCount();
        CWindow* top = captures > 0 ? CWindowMgr::CaptureAt(captures - 1) : nullptr;
        return top != nullptr && top != m_map->Window() && top != m_frame->Window() && top->IsVisible()
                   ? top
                   : nullptr;
    }

    // A tap on the screen inside the map's area, as far from the window as
    // the area allows.
    PackedPoint MapPointBeside(const CWindow* window) const
    {
        PackedRect area = m_frame->MapArea();
        area.OffsetBy(m_frame->Window()->GetNode()->screenRect.TopLeft());
        const PackedRect w = window->GetNode()->screenRect;
        const PackedPoint corners[] = {PackedPoint(area.Left() + 2, area.Top() + 2),
                                       PackedPoint(area.Right() - 2, area.Top() + 2),
                                       PackedPoint(area.Left() + 2, area.Bottom() - 2),
                                       PackedPoint(area.Right() - 2, area.Bottom() - 2)};
        for (const PackedPoint& corner : corners)
            if (!w.Contains(corner))
                return corner;
        return corners[0];
    }

    // The ways a person closes a window over the map. Each acts once; a
    // window that the way does not close is closed as its own answer would.
    // The menu's items are not tapped: a tap on the menu falls on its frame.
    struct Closing {
        const char* what;
        std::function<void(CWindow*)> close;
    };
    std::vector<Closing> Closings()
    {
        auto isMenu = [this](const CWindow* top) { return top == m_map->GameMenu(); };
        auto tapOn = [isMenu](CWindow* top) {
            const PackedRect r = top->GetNode()->screenRect;
            screen_rig::FireTap(isMenu(top) ? PackedPoint(int16_t(r.Left() + 3), int16_t(r.Top() + 3))
                                            : CentreOf(top));
        };
        return {
            {"a tap on it", tapOn},
            {"a tap on the map", [this](CWindow* top) { screen_rig::FireTap(MapPointBeside(top)); }},
            {"a tap elsewhere",
             [](CWindow*) { screen_rig::FireTap(PackedPoint(1, int16_t(CWindowMgr::DisplayHeight() - 2))); }},
            {"its own button",
             [tapOn](CWindow* top) {
                 auto* box = dynamic_cast<CMessageWnd*>(top);
                 auto* help = dynamic_cast<CHelpWnd*>(top);
                 if (box != nullptr && box->OkButton() != nullptr && box->OkButton()->IsVisible())
                     screen_rig::FireTap(CentreOf(box->OkButton()));
                 else if (help != nullptr && help->CloseButton() != nullptr)
                     screen_rig::FireTap(CentreOf(help->CloseButton()));
                 else
                     tapOn(top);
             }},
            // The menu key closes the menu; under any other window the keys
            // scroll the map, and the window is then tapped.
            {"a key",
             [this, isMenu, tapOn](CWindow* top) {
                 if (isMenu(top)) {
                     m_map->OnMenuKey();
                     return;
                 }
                 KeySignal.FireKey(MapKeyDown);
                 KeySignal.FireKey(MapKeyRight);
                 tapOn(top);
             }},
        };
    }

    // Runs the opening of a window over the map; whatever window comes over
    // the map is closed the way given, then by its own answer.
    void OpenAndClose(const std::function<void()>& open, const Closing& closing)
    {
        int tries = 0;
        CWindow* last = nullptr;
        m_hook->before = [&] {
            CWindow* top = WindowOverMap();
            if (top == nullptr)
                return;
            if (top != last) {
                last = top;
                tries = 0;
            }
            if (tries++ == 0) {
                closing.close(top);
            } else if (tries > 3) {
                top->SetModalResult(ResultOk);
                EndModal(top);
            }
        };
        open();
        for (int frames = 0; WindowOverMap() != nullptr && frames < 50; ++frames)
            FrameStep();
        m_hook->before = nullptr;
        CWindowMgr::ProcessEvents();
        EXPECT_EQ(QuitFlag, 0) << "nothing waits for ever";
    }

    struct Opening {
        const char* what;
        std::function<void()> open;
    };
    // Every kind of window that lies over the map, as the game opens it.
    std::vector<Opening> Openings()
    {
        std::vector<Opening> openings;
        // Every hint of every control shown with the map.
        for (CWindow* control : ControlsWithHints(m_map->Window()))
            openings.push_back({"a control's hint", [control] {
                                    const PackedPoint centre(int16_t(control->Width() / 2),
                                                             int16_t(control->Height() / 2));
                                    CHintMgr::ShowHintFor(control, centre);
                                }});
        openings.push_back({"a message box", [this] {
                                MessageRequest request;
                                request.text = CStr("A message over the map.");
                                request.title = CStr("Message");
                                request.buttonMode = MessageOk;
                                m_map->ShowRecordMessage(&request);
                            }});
        openings.push_back({"the turn notice", [this] {
                                PlayerTurnNotice notice;
                                notice.player = CurrentPlayer();
                                m_map->ShowNextPlayerMessage(&notice);
                            }});
        openings.push_back({"a hot seat's turn notice", [this] {
                                PlayerTurnNotice notice;
                                notice.hotSeat = 1;
                                notice.player = CurrentPlayer();
                                m_map->ShowNextPlayerMessage(&notice);
                            }});
        openings.push_back({"the game menu", [this] { m_map->OnMenu(); }});
        openings.push_back(
            {"the game information from the menu", [this] { OpenMenuItem(MapMenuItem::GameInfo); }});
        openings.push_back(
            {"the map preferences from the menu", [this] { OpenMenuItem(MapMenuItem::MapPrefs); }});
        openings.push_back({"the help pages", [] { CHelpMgr::ShowHelp("HelpNEMTitle", "HelpNEM"); }});
        const CMapWnd::Panels& p = m_map->PanelControls();
        openings.push_back(
            {"the map's help from the top bar", [this, &p] { TapOn(CHelpMgr::HelpButtonOf(p.mapTop)); }});
        openings.push_back({"the garrison panel", [this, &p] { TapOn(p.provArmyToggle); }});
        openings.push_back({"the camp army", [this, &p] { TapOn(p.campArmyToggle); }});
        // The recruit panels take the place of the map's and give it back
        // at their own button.
        openings.push_back({"the recruit panel", [this, &p] {
                                TapOn(p.mapTopRecruit);
                                TapOn(p.recruitTurn);
                            }});
        return openings;
    }

    // The menu run, and one of its items tapped: the item's window comes
    // over the map.
    void OpenMenuItem(MapMenuItem item)
    {
        bool tapped = false;
        const std::function<void()> closer = m_hook->before;
        m_hook->before = [&] {
            CGameMenu* menu = m_map->GameMenu();
            if (!tapped && menu != nullptr && menu->IsVisible()) {
                tapped = true;
                if (CWindow* entry = menu->FindItem(uint16_t(item)))
                    screen_rig::FireTap(CentreOf(entry));
                return;
            }
            if (closer)
                closer();
        };
        m_map->OnMenu();
        m_hook->before = closer;
    }

    // The visible controls under the window whose taps open a hint.
    static std::vector<CWindow*> ControlsWithHints(CWindow* window)
    {
        std::vector<CWindow*> found;
        for (CWindow* child = window->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
            if (!child->IsVisible())
                continue;
            auto* link = static_cast<CHintHelpLink*>(child->QueryInterface(IidHintHelpLink));
            if (link != nullptr && link->Hint() != nullptr && !link->Hint()->Text().IsEmpty())
                found.push_back(child);
            for (CWindow* inner : ControlsWithHints(child))
                found.push_back(inner);
        }
        return found;
    }

    // What the map does after a window over it has gone.
    std::vector<Step> Moves()
    {
        CGameWorld* world = GameWorld();
        const std::pair<uint8_t, uint8_t> ends = TopAndBottomProvinces();
        const uint8_t top = ends.first, bottom = ends.second;
        auto tapOnScreen = [](const PackedRect& r, int fx, int fy) {
            screen_rig::FireTap(PackedPoint(int16_t(r.Left() + (r.Width() - 1) * fx / 4),
                                            int16_t(r.Top() + (r.Height() - 1) * fy / 4)));
            CWindowMgr::ProcessEvents();
        };
        return {
            {"the right arrow", [] { KeySignal.FireKey(MapKeyRight); }},
            {"the left arrow", [] { KeySignal.FireKey(MapKeyLeft); }},
            {"the down arrow", [] { KeySignal.FireKey(MapKeyDown); }},
            {"the up arrow", [] { KeySignal.FireKey(MapKeyUp); }},
            {"the action key's centring", [] { KeySignal.FireKey(MapKeyAction); }},
            {"a drag",
             [this] {
                 PackedRect area = m_frame->MapArea();
                 area.OffsetBy(m_frame->Window()->GetNode()->screenRect.TopLeft());
                 const int cx = (area.Left() + area.Right()) / 2, cy = (area.Top() + area.Bottom()) / 2;
                 const int d = 36 * Scale();
                 PenDown(cx, cy);
                 PenMove(cx - d / 2, cy - d / 3);
                 PenMove(cx - d, cy - d / 2);
                 PenUp(cx - d, cy - d / 2);
             }},
            {"the horizontal bar",
             [this, tapOnScreen] {
                 if (m_frame->HorzBar()->Window()->IsVisible())
                     tapOnScreen(m_frame->HorzBar()->Window()->GetNode()->screenRect, 3, 2);
             }},
            {"the vertical bar",
             [this, tapOnScreen] {
                 if (m_frame->VertBar()->Window()->IsVisible())
                     tapOnScreen(m_frame->VertBar()->Window()->GetNode()->screenRect, 2, 1);
             }},
            {"the corner button",
             [this] {
                 if (m_frame->CornerButton()->IsVisible())
                     TapOn(m_frame->CornerButton());
             }},
            {"a change of scale", [this] { m_frame->SetHalfScale(!m_frame->View().IsHalfScale(), true); }},
            {"selecting the highest province", [top] { SelectProvince(top, 1); }},
            {"selecting the lowest province", [bottom] { SelectProvince(bottom, 1); }},
            {"an army's move",
             [world, top, bottom] {
                 const ProvinceRecord& from = world->Province(bottom);
                 const ProvinceRecord& to = world->Province(top);
                 ArmyMoveData move;
                 move.flagNumber = CurrentPlayer() != nullptr ? CurrentPlayer()->flagNumber : 0;
                 move.fromX = from.points[2];
                 move.fromY = from.points[3];
                 move.toX = to.points[2];
                 move.toY = to.points[3];
                 SigArmyMove.Fire(move);
             }},
        };
    }
};

TEST_P(UncoveredMap, TheGarrisonPanelAndTheCampArmyLeaveTheMapAsDrawnWhole)
{
    const CMapWnd::Panels& p = m_map->PanelControls();
    // Lambdas take no structured bindings with every compiler we build with.
    const std::pair<uint8_t, uint8_t> ends = TopAndBottomProvinces();
    const uint8_t top = ends.first, bottom = ends.second;
    const std::vector<Step> steps = {
        {"selecting the lowest province", [&] { SelectProvince(bottom, 1); }},
        {"opening the garrison panel", [&] { TapOn(p.provArmyToggle); }},
        {"closing the garrison panel", [&] { TapOn(p.provArmyToggle); }},
        {"tapping the highest province", [&] { SelectProvince(top, 0); }},
        {"opening the garrison panel again", [&] { TapOn(p.provArmyToggle); }},
        {"selecting the lowest province again", [&] { SelectProvince(bottom, 1); }},
        {"hiding the camp army", [&] { TapOn(p.campArmyToggle); }},
        {"closing the garrison panel again", [&] { TapOn(p.provArmyToggle); }},
        {"showing the camp army", [&] { TapOn(p.campArmyToggle); }},
        {"tapping the highest province again", [&] { SelectProvince(top, 0); }},
    };
    for (const Step& step : steps)
        EXPECT_EQ(StalePixelsAfter(step.run), 0) << "after " << step.what;
}

// Each mode's panels hide as the next mode's show, the scale of the map may
// change with them, and a tap in the domains view scrolls to the lord's
// capital.
TEST_P(UncoveredMap, EachModesPanelsLeaveTheMapAsDrawnWhole)
{
    const CMapWnd::Panels& p = m_map->PanelControls();
    // Lambdas take no structured bindings with every compiler we build with.
    const std::pair<uint8_t, uint8_t> ends = TopAndBottomProvinces();
    const uint8_t top = ends.first, bottom = ends.second;
    CGameWorld* world = GameWorld();
    // A province of another lord, whose capital the domains view scrolls to.
    int16_t foreign = -1;
    for (int i = 0; i < world->ProvinceCount() && foreign < 0; ++i)
        if (world->Province(i).owner && world->Province(i).owner != CurrentPlayer())
            foreign = int16_t(i);
    ASSERT_GE(foreign, 0);
    const std::vector<Step> steps = {
        {"selecting the lowest province", [&] { SelectProvince(bottom, 1); }},
        {"opening the garrison panel", [&] { TapOn(p.provArmyToggle); }},
        {"showing the domains", [&] { TapOn(p.mapTopDomain); }},
        {"tapping another lord's province", [&] { m_map->OnProvincePenDown(foreign); }},
        {"returning to the map", [&] { TapOn(p.domainReturn); }},
        {"selecting the highest province", [&] { SelectProvince(top, 1); }},
        {"recruiting", [&] { m_map->SetMode(CMapWnd::kModeRecruit, false); }},
        {"leaving the recruiting", [&] { m_map->SetMode(CMapWnd::kModeMap, false); }},
        {"closing the garrison panel", [&] { TapOn(p.provArmyToggle); }},
        {"the computer's turn", [&] { m_map->SetMode(CMapWnd::kModeComputer, false); }},
        {"selecting the lowest province in it", [&] { SelectProvince(bottom, 1); }},
        {"the person's turn", [&] { m_map->SetMode(CMapWnd::kModeMap, false); }},
    };
    for (const Step& step : steps)
        EXPECT_EQ(StalePixelsAfter(step.run), 0) << "after " << step.what;
}

// A scroll not yet drawn meets a hide, a change of scale, a paint of part of
// the map or a change of the map itself. The frame is made smaller than the
// map at either scale, so that the map scrolls at both and keeps its place
// and size as the scale changes: the picture on the screen could then be
// moved where it must be drawn again. The small screen keeps the map at half
// scale.
TEST_P(UncoveredMap, AScrollNotYetDrawnLeavesTheMapAsDrawnWhole)
{
    CWindow* frame = m_frame->Window();
    ResizeFrame(int16_t(120 * Scale()), int16_t(90 * Scale()));
    ASSERT_GT(m_frame->View().FullMapSize().X() / 2, m_frame->MapArea().Width());
    ASSERT_GT(m_frame->View().FullMapSize().Y() / 2, m_frame->MapArea().Height());

    const uint8_t top = TopAndBottomProvinces().first;
    CMapView& view = m_frame->View();
    // A change of scale or of place whose repaint is left for later (as a
    // mode that is entered leaves it) is drawn by the paints that follow,
    // which find the map scrolled.
    const std::vector<Step> steps = {
        {"scrolling down and right",
         [&] {
             KeySignal.FireKey(MapKeyDown);
             KeySignal.FireKey(MapKeyRight);
         }},
        {"scrolling down, then going to half scale",
         [&] {
             KeySignal.FireKey(MapKeyDown);
             m_frame->SetHalfScale(true, false);
         }},
        {"scrolling up, then going to full scale",
         [&] {
             KeySignal.FireKey(MapKeyUp);
             m_frame->SetHalfScale(false, false);
         }},
        {"scrolling down, then hiding the map while the screen is drawn and showing it",
         [&] {
             KeySignal.FireKey(MapKeyDown);
             frame->Show(false, true);
             CWindowMgr::ProcessEvents();
             frame->Show(true, true);
         }},
        {"centring on the highest province, then marking it",
         [&] {
             m_frame->CenterOnProvince(&GameWorld()->Province(top), false);
             view.SetHighlight(0, top, true);
         }},
        {"unmarking the highest province, then scrolling down",
         [&] {
             view.SetHighlight(-1, top, true);
             KeySignal.FireKey(MapKeyDown);
         }},
    };
    for (const Step& step : steps)
        EXPECT_EQ(StalePixelsAfter(step.run), 0) << "after " << step.what;
}

// A map narrower than its frame's width but shorter than its height stands
// centred below the frame's top: a change of the map not yet drawn when it
// scrolls sideways is drawn again at its place, below that top.
TEST_P(UncoveredMap, AChangeBeforeASidewaysScrollOfACentredMapIsDrawnWhereItIs)
{
    m_frame->SetHalfScale(true, true);
    CWindowMgr::ProcessEvents();
    ResizeFrame(int16_t(120 * Scale()), int16_t(m_frame->View().FullMapSize().Y() / 2 + 40 * Scale()));
    ASSERT_GT(m_frame->View().FullMapSize().X() / 2, m_frame->MapArea().Width());
    ASSERT_GT(m_frame->MapArea().Top(), 0) << "the map stands below the frame's top";

    const uint8_t top = TopAndBottomProvinces().first;
    CMapView& view = m_frame->View();
    const std::vector<Step> steps = {
        {"marking the highest province, then scrolling right",
         [&] {
             view.SetHighlight(0, top, true);
             KeySignal.FireKey(MapKeyRight);
         }},
        {"unmarking it, then scrolling left",
         [&] {
             view.SetHighlight(-1, top, true);
             KeySignal.FireKey(MapKeyLeft);
         }},
    };
    for (const Step& step : steps)
        EXPECT_EQ(StalePixelsAfter(step.run), 0) << "after " << step.what;
}

// Every kind of window that lies over the map (every control's hint, a
// message box, the turn notices, the game menu and the windows of its items,
// the help pages, the panels), closed every way a person closes it, and
// then each thing the map does: the map shows what a whole redraw would, and
// once the window has gone the rest of the screen is as it was before it
// opened (as a whole redraw draws it, where the window changed what shows).
TEST_P(UncoveredMap, EveryWindowOverTheMapClosedAnyWayLeavesTheMapAsDrawnWhole)
{
    ASSERT_EQ(StalePixelsNow(), 0) << "the map drawn aside is the map drawn whole";
    const std::vector<Opening> openings = Openings();
    ASSERT_GT(openings.size(), 10u) << "the map's controls carry hints";
    const std::vector<Closing> closings = Closings();
    const std::vector<Step> moves = Moves();
    size_t next = 0;
    for (const Opening& opening : openings) {
        for (const Closing& closing : closings) {
            // Each pair meets the moves in turn, so that every move follows
            // every kind of window and every way of closing it.
            const Step& move = moves[next++ % moves.size()];
            const ScreenBefore before = TakeScreenBefore();
            OpenAndClose(opening.open, closing);
            ASSERT_EQ(WindowOverMap(), nullptr) << opening.what << " closed by " << closing.what;
            EXPECT_EQ(StalePixelsNow(), 0) << "after " << opening.what << " closed by " << closing.what;
            EXPECT_EQ(ScreenChangedFrom(before), "")
                << "after " << opening.what << " closed by " << closing.what;
            move.run();
            CWindowMgr::ProcessEvents();
            EXPECT_EQ(StalePixelsNow(), 0)
                << "after " << opening.what << " closed by " << closing.what << ", then " << move.what;
        }
    }
}

// A walk of windows opened and closed and moves of the map, seeded: after
// each step the map is what a whole redraw would draw, and after each window
// the rest of the screen is what it was before the window opened (or what a
// whole redraw draws, where the window changed what the screen shows). A
// failure names the seed; more seeds by hand, e.g. from 100:
//   THARN_MAP_WALK_FIRST_SEED=100 build/tests/mapscreen_tests --gtest_filter='*RandomWalk*'
TEST_P(UncoveredMap, ARandomWalkOfWindowsAndMovesLeavesTheMapAsDrawnWhole)
{
    constexpr int kSeeds = 3;
    constexpr int kSteps = 120;
    const char* first = std::getenv("THARN_MAP_WALK_FIRST_SEED");
    const int firstSeed = first != nullptr && *first != 0 ? std::atoi(first) : 1;
    const std::vector<Opening> openings = Openings();
    const std::vector<Closing> closings = Closings();
    const std::vector<Step> moves = Moves();
    for (int seed = firstSeed; seed < firstSeed + kSeeds; ++seed) {
        std::mt19937 random(static_cast<uint32_t>(seed));
        auto pick = [&random](size_t n) {
            return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(random));
        };
        std::vector<std::string> walked;
        for (int step = 0; step < kSteps; ++step) {
            std::string screenChange;
            if (pick(2) == 0) {
                const Opening& opening = openings[pick(openings.size())];
                const Closing& closing = closings[pick(closings.size())];
                walked.push_back(std::string(opening.what) + " closed by " + closing.what);
                const ScreenBefore before = TakeScreenBefore();
                OpenAndClose(opening.open, closing);
                // The map first, before a whole redraw of the screen could
                // hide what the map left.
                if (const int stale = StalePixelsNow(); stale != 0)
                    screenChange = std::to_string(stale) + " pixels of the map differ from a whole redraw";
                else
                    screenChange = ScreenChangedFrom(before);
            } else {
                const Step& move = moves[pick(moves.size())];
                walked.push_back(move.what);
                move.run();
                CWindowMgr::ProcessEvents();
                if (const int stale = StalePixelsNow(); stale != 0)
                    screenChange = std::to_string(stale) + " pixels of the map differ from a whole redraw";
            }
            if (!screenChange.empty()) {
                std::string road;
                for (const std::string& s : walked)
                    road += "\n  " + s;
                ADD_FAILURE() << "seed " << seed << ", step " << step << ": " << screenChange << " after"
                              << road;
                break;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, UncoveredMap, ::testing::ValuesIn(kEveryScreen), ScreenSizeName);

}  // namespace
}  // namespace mapwnd_test
