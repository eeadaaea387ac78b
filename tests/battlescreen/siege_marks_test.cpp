// The trebuchet aimed by hand, on the shipped art at every screen size: the
// marks of its targets stand raised over their objects, reaching over the
// neighbouring walls, the bridge and the gate, and a tap anywhere on a mark
// as it is drawn, its icon included, aims at that mark's own object; and a
// mark on the trebuchet itself stands over it.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_flow.h"
#include "battle/battle_grid.h"
#include "battle/battle_hooks.h"
#include "battle/battle_input.h"
#include "battle/computer_side.h"
#include "battle/turn_mode.h"
#include "battlescreen/map_battle_wnd.h"
#include "core/draw_context.h"
#include "core/path_mgr.h"
#include "core/preferences.h"
#include "core/raster.h"
#include "core/resource_mgr.h"
#include "tests/battlescreen/battle_window_rig.h"
#include "ui/window.h"

namespace battlescreen_test {
namespace {

struct MarkScreen {
    int width, height;
};

void PrintTo(const MarkScreen& screen, std::ostream* out)
{
    *out << screen.width << "x" << screen.height;
}

std::string MarkScreenName(const ::testing::TestParamInfo<MarkScreen>& info)
{
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// The side whose turn it is, writing down the cells its taps reach.
class TapRecorder : public CMuteComputerSideController {
public:
    void OnCellTap(uint8_t cell) override { taps.push_back("cell " + std::to_string(cell)); }
    void OnCellAltTap(uint8_t cell) override { taps.push_back("second tap on cell " + std::to_string(cell)); }
    void OnInputCode(uint32_t code) override { taps.push_back("code " + std::to_string(code)); }
    std::vector<std::string> taps;
};

class SiegeMarkTest : public screen_rig::SizedRig<BattleWindowRig, MarkScreen> {
protected:
    void SetUp() override
    {
        SizedRig::SetUp();
        m_savedAiming = PrefBattleOptions[2];
        PrefBattleOptions[2] = 0;  // the attacker's trebuchet aimed by hand
    }
    void TearDown() override
    {
        PrefBattleOptions[2] = m_savedAiming;
        SizedRig::TearDown();
    }
    uint8_t m_savedAiming = 0;
};

// Pictures of the battle's own folder, by name.
bool LoadBattleImages(std::initializer_list<std::pair<const char*, ImageData*>> images)
{
    PushResourceFolder();
    bool loaded = CResourceMgr::SetCurrentFolder(CPathMgr::Path(CPathMgr::kImagesBattle).Chars());
    for (const auto& image : images)
        loaded = loaded && LoadImage(image.first, *image.second);
    PopResourceFolder();
    return loaded;
}

// For every pixel of the field, the index of the mark drawn topmost there
// (its frame and its icon), or -1.
std::vector<int> MarkOwners(const std::vector<CommandCell>& marks, int width, int height)
{
    ImageData frame, icon;
    const bool loaded = LoadBattleImages({{"CmdCell", &frame}, {"CmdAtkTreb", &icon}});
    std::vector<int> owners(size_t(width * height), -1);
    if (!loaded) {
        ADD_FAILURE() << "the marks' pictures did not load";
        return owners;
    }
    for (size_t i = 0; i < marks.size(); ++i) {
        CDrawContext dc;
        if (!dc.CreateSurface(width, height)) {
            ADD_FAILURE() << "no surface";
            return owners;
        }
        FillRect(dc, PackedRect(0, 0, int16_t(width - 1), int16_t(height - 1)), 0);
        const PackedPoint at = marks[i].position;
        DrawImage(dc, at.X(), at.Y(), frame, UndefinedRect);
        DrawImage(dc, at.X(), at.Y(), icon, UndefinedRect);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (*dc.Surface().At(x, y) != 0)
                    owners[size_t(y * width + x)] = int(i);
    }
    return owners;
}

TEST_P(SiegeMarkTest, ATapAnywhereOnATargetsMarkAimsTheTrebuchetAtItsObject)
{
    AddUnits(m_attacker, "Swordsman", 10);
    AddUnits(m_attacker, "Crossbowman", 10);
    AddUnits(m_defender, "Warden", 10);
    AddUnits(m_defender, "Ranger", 10);
    m_params.attackerSideKind = 0;  // played by hand
    auto* wnd = OpenSiege(2);
    CBattleFieldView& view = wnd->FieldView();
    const int width = GetParam().width, height = GetParam().height;

    // Per marked cell: the taps on its mark, and where those that went
    // astray went, with the first of them.
    struct Taps {
        int total = 0, astray = 0;
        std::set<std::string> reached;
        std::string first;
    };
    std::map<uint8_t, Taps> byMark;
    bool started = false, looked = false;
    uint64_t startTapped = 0;
    m_hook->before = [&]() {
        if (m_hook->frames > 40000) {
            ADD_FAILURE() << "the trebuchet never offered its targets";
            BattleCommand(kCommandStop);
            return;
        }
        if (!started) {
            CWindow* start = wnd->CommandControl(kButtonStart);
            if (g_battle.phase == kPhasePlacement && start->IsReallyVisible() && start->IsEnabled()) {
                const PackedRect r = CWindow::LocalToScreen(
                    start, PackedRect(0, 0, int16_t(start->Width() - 1), int16_t(start->Height() - 1)));
                Tap((r.Left() + r.Right()) / 2, (r.Top() + r.Bottom()) / 2);
                started = true;
                startTapped = m_hook->frames;
            }
            return;
        }
        if (looked || m_hook->frames < startTapped + 6 || !view.HasCommandCells())
            return;
        const std::vector<CommandCell> marks = view.CommandCells();
        for (const CommandCell& mark : marks)
            if (!mark.enabled || mark.icon != kMarkEngineObject)
                return;  // not the trebuchet's turn yet
        looked = true;
        const std::vector<int> owners = MarkOwners(marks, width, height);
        // Taps that only write down where they land, as if the person aiming
        // had made them.
        TapRecorder recorder;
        recorder.Init(g_battle.attackerSide->SetupPtr());
        CSideController* aiming = g_battle.attackerSide;
        ASSERT_EQ(g_battle.activeSide, 1);
        g_battle.attackerSide = &recorder;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int owner = owners[size_t(y * width + x)];
                if (owner < 0)
                    continue;
                const uint8_t cell = marks[size_t(owner)].cell;
                Taps& taps = byMark[cell];
                ++taps.total;
                recorder.taps.clear();
                view.OnTap(PackedPoint(int16_t(x), int16_t(y)));
                if (recorder.taps.size() == 1 && recorder.taps[0] == "cell " + std::to_string(cell))
                    continue;
                ++taps.astray;
                taps.reached.insert(recorder.taps.empty() ? std::string("nothing") : recorder.taps[0]);
                if (taps.first.empty())
                    taps.first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        g_battle.attackerSide = aiming;
        BattleCommand(kCommandStop);
    };
    RunModal(wnd->Window());
    m_hook->before = nullptr;
    delete wnd;

    ASSERT_TRUE(looked) << "the trebuchet's targets were marked";
    // Four walls, the gate and two catapults stand whole.
    EXPECT_EQ(byMark.size(), 7u);
    for (const auto& [cell, taps] : byMark) {
        std::string reached;
        for (const std::string& r : taps.reached)
            reached += " " + r;
        EXPECT_EQ(taps.astray, 0) << "the mark on cell " << int(cell) << ": " << taps.astray << " of "
                                  << taps.total << " taps on it went astray, the first at " << taps.first
                                  << ", to" << reached;
    }
}

// The field as the view draws it, and what `over` draws on it.
std::vector<uint8_t> FieldPixels(CBattleFieldView& view, int width, int height,
                                 const std::function<void(CDrawContext&)>& over)
{
    CDrawContext dc;
    if (!dc.CreateSurface(width, height)) {
        ADD_FAILURE() << "no surface";
        return {};
    }
    FillRect(dc, PackedRect(0, 0, int16_t(width - 1), int16_t(height - 1)), 0);
    view.Draw(dc);
    if (over)
        over(dc);
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(*dc.Surface().At(x, y));
    return pixels;
}

// Cell 0 is the trebuchet's, which has no place on the grid: the mark of a
// squad that shoots at the trebuchet stands half a cell right of and half a
// cell above the grid's top-left corner, over the trebuchet.
TEST_P(SiegeMarkTest, AShotAtTheTrebuchetIsMarkedHalfACellInFromTheGridsCorner)
{
    AddUnits(m_attacker, "Swordsman", 10);
    AddUnits(m_defender, "Ranger", 10);
    m_params.attackerSideKind = 0;  // played by hand: the battle waits in its placement
    auto* wnd = OpenSiege(2);
    CBattleFieldView& view = wnd->FieldView();
    const int width = GetParam().width, height = GetParam().height;
    ImageData icon;
    ASSERT_TRUE(LoadBattleImages({{"CmdRngAtk", &icon}}));

    bool looked = false;
    m_hook->before = [&]() {
        if (looked)
            return;
        if (m_hook->frames > 40000) {
            ADD_FAILURE() << "the siege never reached its placement";
            BattleCommand(kCommandStop);
            return;
        }
        if (g_battle.phase != kPhasePlacement || !g_battle.grid)
            return;
        looked = true;
        // The mark as the engine makes it: at the cell's point on the grid,
        // which cell 0 has none of, and not to be tapped.
        ScreenMark shot;
        shot.kind = kMarkShot;
        shot.cell = 0;
        shot.wait = 0;
        shot.point = UndefinedPoint;
        EXPECT_FALSE(g_battle.grid->CellToPoint(0, shot.point));
        std::vector<ScreenMark*> marks = {&shot};
        g_battleHooks.hideMarks.Fire();
        const std::vector<uint8_t> bare = FieldPixels(view, width, height, nullptr);
        const PackedPoint at(int16_t(view.gridOrigin.X() + view.cellSize.X() / 2),
                             int16_t(view.gridOrigin.Y() - view.cellSize.Y() / 2));
        const std::vector<uint8_t> expected = FieldPixels(view, width, height, [&](CDrawContext& dc) {
            DrawImage(dc, at.X(), at.Y(), icon, UndefinedRect);
        });
        g_battleHooks.markList.Fire(&marks);
        const std::vector<uint8_t> shown = FieldPixels(view, width, height, nullptr);
        g_battleHooks.hideMarks.Fire();
        BattleCommand(kCommandStop);
        EXPECT_NE(bare, expected) << "the mark shows on the field";
        EXPECT_EQ(shown.size(), expected.size());
        int wrong = 0;
        for (size_t i = 0; i < shown.size() && i < expected.size(); ++i)
            wrong += shown[i] != expected[i] ? 1 : 0;
        EXPECT_EQ(wrong, 0) << "pixels of the field that differ from the mark drawn at (" << at.X() << ", "
                            << at.Y() << ")";
    };
    RunModal(wnd->Window());
    m_hook->before = nullptr;
    delete wnd;
    EXPECT_TRUE(looked) << "the siege reached its placement";
}

INSTANTIATE_TEST_SUITE_P(Screens, SiegeMarkTest,
                         ::testing::Values(MarkScreen{240, 320}, MarkScreen{480, 640}), MarkScreenName);

}  // namespace
}  // namespace battlescreen_test
