// The squads' strength plates in a siege as the trainer sets it up, at
// every screen size the data ships: wherever two squads stand next to each
// other, of one side or of both, and all through the battle that follows,
// each plate is seen whole, on the field and clear of the panels and the
// title over it, and no plate covers another's number.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_flow.h"
#include "battle/battle_input.h"
#include "battlescreen/map_battle_wnd.h"
#include "game/squad_type.h"
#include "tests/battle/battle_fixture.h"
#include "tests/battlescreen/plates_rig.h"
#include "ui/window.h"

namespace battlescreen_test {
namespace {

using SiegePlatesTest = PlatesRig;

bool Meet(const PackedRect& a, const PackedRect& b)
{
    return a.IsDefined() && b.IsDefined() && a.Left() <= b.Right() && b.Left() <= a.Right() &&
           a.Top() <= b.Bottom() && b.Top() <= a.Bottom();
}

// What the person sees of the plates on the field as it stands: every
// fault found is added to the set.
class PlateCheck {
public:
    PlateCheck(CMapBattleWnd& wnd, std::set<std::string>& faults) : m_view(wnd.FieldView()), m_faults(faults)
    {
        // What lies over the field: the battle window's panels, and the
        // title the view draws over its sprites.
        const PackedPoint origin = wnd.FieldOrigin();
        const PackedRect window = wnd.Window()->GetNode()->screenRect;
        for (CWindow* c = wnd.Window()->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
            if (c->IsVisible()) {
                PackedRect r = c->GetNode()->screenRect;
                r.Offset(int16_t(-window.Left() - origin.X()), int16_t(-window.Top() - origin.Y()));
                m_covers.emplace_back("a panel", r);
            }
        if (!m_view.title.IsEmpty())
            m_covers.emplace_back("the title", m_view.titleRect);
    }
    // Returns the plates seen.
    int Look(const std::string& where)
    {
        const PackedRect field = m_view.GetFieldRect();
        std::vector<std::pair<std::string, PackedRect>> shown;
        for (int32_t i = 0; i < m_view.SpriteCount(); ++i) {
            const CBattleSprite& sprite = *m_view.SpriteAt(i);
            const PackedRect plate = m_view.SquadNumberRect(sprite);
            if (!plate.IsDefined())
                continue;
            const std::string name = NameOf(sprite) + "'s plate " + Text(plate) + where;
            if (plate.Left() < field.Left() || plate.Top() < field.Top() || plate.Right() > field.Right() ||
                plate.Bottom() > field.Bottom())
                m_faults.insert(name + " leaves the field " + Text(field));
            for (const auto& [what, r] : m_covers)
                if (Meet(plate, r))
                    m_faults.insert(name + " lies under " + what + " " + Text(r));
            for (const auto& [other, r] : shown)
                if (Meet(plate, r))
                    m_faults.insert(name + " meets " + other + "'s " + Text(r));
            shown.emplace_back(NameOf(sprite), plate);
        }
        return int(shown.size());
    }

private:
    CBattleFieldView& m_view;
    std::set<std::string>& m_faults;
    std::vector<std::pair<std::string, PackedRect>> m_covers;
};

// Every two squads put side by side on every pair of neighbouring cells of
// the grid, as the battle may bring them; the others stay where they were
// set up, and all go back there afterwards.
void LookSideBySide(CMapBattleWnd& wnd, std::set<std::string>& faults)
{
    CBattleFieldView& view = wnd.FieldView();
    const SquadsAtHome atHome(view);
    const std::vector<CBattleSprite*>& squads = atHome.squads;
    ASSERT_GE(squads.size(), 2u);
    std::vector<std::pair<int, PackedPoint>> cells;
    for (int cell = 0; cell < 11 * 11; ++cell)
        if (PackedPoint p; view.CellPosition(uint8_t(cell), p)) {
            p.Subtract(view.gridOrigin);
            cells.emplace_back(cell, p);
        }
    // Out of sight while two stand side by side.
    for (CBattleSprite* squad : squads)
        view.SetSpriteVisible(squad, false);
    PlateCheck check(wnd, faults);
    for (size_t a = 0; a < squads.size(); ++a)
        for (size_t b = a + 1; b < squads.size(); ++b)
            for (const auto& [ca, pa] : cells)
                for (const auto& [cb, pb] : cells) {
                    const int dx = std::abs(pa.X() - pb.X()), dy = std::abs(pa.Y() - pb.Y());
                    if ((dx == 0 && dy == 0) || dx > view.cellSize.X() || dy > view.rowPitch)
                        continue;
                    view.PlaceSprite(squads[a], pa);
                    view.PlaceSprite(squads[b], pb);
                    check.Look(" in cell " + std::to_string(ca) + " beside cell " + std::to_string(cb));
                    view.SetSpriteVisible(squads[a], false);
                    view.SetSpriteVisible(squads[b], false);
                }
    atHome.SendHome(view);
}

// The trainer's siege: four squads a side of the first types, the
// defender's fourth of the fifth, with a moat and two catapults, fought by
// the computer on both sides.
TEST_P(SiegePlatesTest, EveryPlateIsSeenWholeAndApartFromTheOthers)
{
    const auto& types = SquadTypeRegistry();
    ASSERT_GE(types.size(), 5u);
    for (size_t k = 0; k < 4; ++k) {
        AddSquad(m_attacker, types[k], GetParam().count);
        AddSquad(m_defender, types[k == 3 ? 4 : k], GetParam().count);
    }
    auto* wnd = OpenSiege(2);
    std::set<std::string> faults;
    int plates = 0;
    bool sideBySide = false;
    m_hook->before = [&]() {
        if (m_hook->frames > 40000) {
            ADD_FAILURE() << "the siege did not end";
            BattleCommand(1);
        }
        if (!wnd->FieldView().IsReady())
            return;
        if (!sideBySide && PlateCheck(*wnd, faults).Look("") >= 8) {
            sideBySide = true;
            LookSideBySide(*wnd, faults);
        }
        plates += PlateCheck(*wnd, faults).Look(" in the battle");
    };
    RunModal(wnd->Window());
    m_hook->before = nullptr;
    EXPECT_TRUE(sideBySide) << "the eight squads were set up";
    EXPECT_GT(plates, 0) << "plates were shown through the battle";
    EXPECT_EQ(faults.size(), 0u) << FirstFaults(faults);
    delete wnd;
}

INSTANTIATE_TEST_SUITE_P(Screens, SiegePlatesTest, ::testing::ValuesIn(kPlatesScreens), PlatesScreenName);

}  // namespace
}  // namespace battlescreen_test
