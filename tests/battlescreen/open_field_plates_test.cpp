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
#include "tests/battlescreen/battle_window_rig.h"

namespace battlescreen_test {
namespace {

// A screen size and the soldiers of every squad: the trainer's ten, and
// the hundreds a campaign's armies grow to.
struct Field {
    int width, height;
    int32_t count;
};

class OpenFieldPlatesTest : public BattleWindowRig, public ::testing::WithParamInterface<Field> {
protected:
    HeadlessOptions PlatformOptions() const override
    {
        HeadlessOptions options = BattleWindowRig::PlatformOptions();
        options.settings.screenWidth = GetParam().width;
        options.settings.screenHeight = GetParam().height;
        return options;
    }
};

std::string Text(const PackedRect& r)
{
    std::ostringstream out;
    out << r.Left() << "," << r.Top() << "-" << r.Right() << "," << r.Bottom();
    return out.str();
}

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

std::string NameOf(const CBattleSprite& sprite)
{
    return std::string((sprite.flags & kSpriteSideLeft) ? "left" : "right") + " squad " +
           std::to_string(sprite.battleId);
}

// Every squad shown on every cell of the field in turn; all go back to
// where they stood afterwards. Returns the plates looked at.
int LookOnEveryCell(CBattleFieldView& view, std::set<std::string>& faults)
{
    std::vector<CBattleSprite*> squads;
    std::vector<PackedPoint> homes;
    for (int32_t i = 0; i < view.SpriteCount(); ++i)
        if (CBattleSprite* sprite = view.SpriteAt(i); view.SquadNumberRect(*sprite).IsDefined()) {
            squads.push_back(sprite);
            PackedPoint home = sprite->PixelPosition();
            home.Subtract(view.gridOrigin);
            homes.push_back(home);
        }
    int plates = 0;
    for (CBattleSprite* squad : squads)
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
    for (size_t i = 0; i < squads.size(); ++i)
        view.PlaceSprite(squads[i], homes[i]);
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
    std::string first;
    int listed = 0;
    for (auto f = faults.begin(); f != faults.end() && listed < 30; ++f, ++listed)
        first += *f + "\n";
    EXPECT_EQ(faults.size(), 0u) << first;
    delete wnd;
}

INSTANTIATE_TEST_SUITE_P(Screens, OpenFieldPlatesTest,
                         ::testing::Values(Field{240, 320, 10}, Field{240, 320, 250}, Field{480, 640, 10},
                                           Field{480, 640, 250}),
                         [](const ::testing::TestParamInfo<Field>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height) + "_squadsOf" +
                                    std::to_string(info.param.count);
                         });

}  // namespace
}  // namespace battlescreen_test
