// The squads' strength plates on an open field, at every screen size the
// data ships: each plate lies on its own squad's cell, in the part of the
// cell that no neighbouring cell shares, wherever on the field the squad
// stands and whatever its side, type and strength. So in rows full of
// squads, as the deployment and the battle bring them, no plate covers a
// neighbour's figure or plate.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "battle/battle_flow.h"
#include "battle/battle_input.h"
#include "battlescreen/map_battle_wnd.h"
#include "game/squad_type.h"
#include "tests/battle/battle_fixture.h"
#include "tests/battlescreen/plates_rig.h"

namespace battlescreen_test {
namespace {

using OpenFieldPlatesTest = PlatesRig;

// The part of a cell that is its own: its full width, between the row above
// and the row below, whose hexagons reach into its corners.
PackedRect OwnPart(const CBattleFieldView& view, const PackedPoint& centre)
{
    const int left = centre.X() - view.halfCell.X();
    const int quarter = view.cellSize.Y() / 4;
    return PackedRect(int16_t(left), int16_t(centre.Y() - quarter), int16_t(left + view.cellSize.X() - 1),
                      int16_t(centre.Y() + quarter - 1));
}

bool Within(const PackedRect& inner, const PackedRect& outer)
{
    return inner.Left() >= outer.Left() && inner.Right() <= outer.Right() && inner.Top() >= outer.Top() &&
           inner.Bottom() <= outer.Bottom();
}

// Every squad shown on every cell of the field in turn; all go back to
// where they stood afterwards. Returns the plates looked at.
int LookOnEveryCell(CBattleFieldView& view, std::set<std::string>& faults)
{
    const SquadsAtHome atHome(view);
    int plates = 0;
    for (CBattleSprite* squad : atHome.squads)
        for (int cell = 0; cell < 11 * 11; ++cell) {
            PackedPoint centre;
            if (!view.CellPosition(uint8_t(cell), centre))
                continue;
            PackedPoint at = centre;
            at.Subtract(view.gridOrigin);
            view.PlaceSprite(squad, at);
            const PackedRect plate = view.SquadNumberRect(*squad);
            const PackedRect own = OwnPart(view, centre);
            ++plates;
            if (!Within(plate, own))
                faults.insert(NameOf(*squad) + "'s plate " + Text(plate) + " leaves cell " +
                              std::to_string(cell) + "'s own part " + Text(own));
        }
    atHome.SendHome(view);
    return plates;
}

// The squads that stand on a cell, as the battle goes on: each plate on its
// own cell, and no two plates meet.
int LookAtTheStandingSquads(CBattleFieldView& view, std::set<std::string>& faults)
{
    std::vector<std::pair<std::string, PackedRect>> shown;
    for (int32_t i = 0; i < view.SpriteCount(); ++i) {
        const CBattleSprite& sprite = *view.SpriteAt(i);
        const PackedRect plate = view.SquadNumberRect(sprite);
        if (!plate.IsDefined())
            continue;
        for (int cell = 0; cell < 11 * 11; ++cell) {
            PackedPoint centre;
            if (!view.CellPosition(uint8_t(cell), centre) || !(centre == sprite.PixelPosition()))
                continue;
            if (!Within(plate, OwnPart(view, centre)))
                faults.insert(NameOf(sprite) + "'s plate " + Text(plate) + " leaves cell " +
                              std::to_string(cell) + " in the battle");
        }
        for (const auto& [other, r] : shown)
            if (plate.Left() <= r.Right() && r.Left() <= plate.Right() && plate.Top() <= r.Bottom() &&
                r.Top() <= plate.Bottom())
                faults.insert(NameOf(sprite) + "'s plate " + Text(plate) + " meets " + other + "'s " +
                              Text(r));
        shown.emplace_back(NameOf(sprite), plate);
    }
    return int(shown.size());
}

// Six squads a side, of every shipped type between them, on an empty field,
// fought by the computer on both sides.
TEST_P(OpenFieldPlatesTest, EveryPlateKeepsToItsOwnSquadsCell)
{
    const auto& types = SquadTypeRegistry();
    ASSERT_GE(types.size(), 6u);
    for (size_t k = 0; k < 6; ++k) {
        AddSquad(m_attacker, types[k], GetParam().count);
        AddSquad(m_defender, types[types.size() - 1 - k], GetParam().count);
    }
    m_params.obstacleLayout = 0;
    auto* wnd = new CMapBattleWnd(nullptr, CStr("Map/MapWnd/MapBattleWnd"));
    wnd->SetBattleParams(&m_params);
    std::set<std::string> faults;
    int onEveryCell = 0, inTheBattle = 0;
    m_hook->before = [&]() {
        if (m_hook->frames > 40000) {
            ADD_FAILURE() << "the battle did not end";
            BattleCommand(1);
        }
        CBattleFieldView& view = wnd->FieldView();
        if (!view.IsReady())
            return;
        if (onEveryCell == 0 && LookAtTheStandingSquads(view, faults) == 12)
            onEveryCell = LookOnEveryCell(view, faults);
        inTheBattle += LookAtTheStandingSquads(view, faults);
    };
    RunModal(wnd->Window());
    m_hook->before = nullptr;
    EXPECT_EQ(onEveryCell, 12 * 81) << "every squad was shown on every cell";
    EXPECT_GT(inTheBattle, 0) << "plates were shown through the battle";
    EXPECT_EQ(faults.size(), 0u) << FirstFaults(faults);
    delete wnd;
}

INSTANTIATE_TEST_SUITE_P(Screens, OpenFieldPlatesTest, ::testing::ValuesIn(kPlatesScreens), PlatesScreenName);

}  // namespace
}  // namespace battlescreen_test
