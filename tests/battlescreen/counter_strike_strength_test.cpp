// What a counter-strike costs, as the battle window draws it: a squad that
// loses men while striking in its own side's turn (only the struck squad's
// blows come back then) shows its new strength on its plate at once.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "battle/battle_flow.h"
#include "battle/battle_hooks.h"
#include "battle/battle_input.h"
#include "battlescreen/map_battle_wnd.h"
#include "battlescreen/squad_number_display.h"
#include "core/draw_context.h"
#include "core/raster.h"
#include "game/army.h"
#include "tests/battlescreen/battle_window_rig.h"

namespace battlescreen_test {
namespace {

class CounterStrikeStrengthTest : public BattleWindowRig {};

// The strength a plate shows: the field as drawn, pixel for pixel against
// plates of every count drawn alone at the same place; -1 when none fits.
int32_t DrawnStrength(CBattleFieldView& view, const CBattleSprite& sprite, const CDrawContext& field,
                      const CSquadNumberDisplay& numbers, int32_t guess)
{
    const PackedRect plate = view.SquadNumberRect(sprite);
    if (!plate.IsDefined())
        return -1;
    const bool left = (sprite.flags & kSpriteSideLeft) != 0;
    // The drawn plate against plates of that count and a few more drawn on
    // two backgrounds, which tell a plate's own pixels from what it lets
    // through.
    for (int32_t count : {guess, guess + 1, guess + 2, guess + 3, guess + 4, guess + 5}) {
        SquadDigits digits;
        CSquadNumberDisplay::SetDigits(uint32_t(count), digits);
        const int16_t width = numbers.MeasureWidth(digits, left);
        if (width != sprite.numberWidth)
            continue;
        CDrawContext a, b;
        if (!a.CreateSurface(view.fieldWidth, view.fieldHeight) ||
            !b.CreateSurface(view.fieldWidth, view.fieldHeight))
            return -1;
        FillRect(a, view.GetFieldRect(), 0);
        FillRect(b, view.GetFieldRect(), 1);
        bool same = true, any = false;
        const PackedRect rect = numbers.Area(digits, 0, 0, left);
        const int dx = plate.Left() - rect.Left(), dy = plate.Top() - rect.Top();
        numbers.Draw(digits, a, dx, dy, left);
        numbers.Draw(digits, b, dx, dy, left);
        for (int y = plate.Top(); y <= plate.Bottom() && same; ++y)
            for (int x = plate.Left(); x <= plate.Right() && same; ++x) {
                const uint8_t pa = *a.Surface().At(x, y), pb = *b.Surface().At(x, y);
                if (pa != pb)
                    continue;
                any = true;
                same = *field.Surface().At(x, y) == pa;
            }
        if (same && any)
            return count;
    }
    return -1;
}

TEST_F(CounterStrikeStrengthTest, AStrikerThatLosesMenShowsItsNewStrength)
{
    // Swordsmen and spearmen on both sides, fought by the computer on an
    // empty field: their blows come back.
    AddUnits(m_attacker, "Swordsman", 30);
    AddUnits(m_attacker, "Spearman", 30);
    AddUnits(m_defender, "Swordsman", 30);
    AddUnits(m_defender, "Spearman", 30);
    m_params.obstacleLayout = 0;
    auto* wnd = new CMapBattleWnd(nullptr, CStr("Map/MapWnd/MapBattleWnd"));
    wnd->SetBattleParams(&m_params);
    CSquadNumberDisplay numbers;
    // Each squad's strength when its side's turn began.
    std::map<const CSquad*, int32_t> atTurnStart;
    uint32_t lastPhase = 0;
    int seen = 0;
    m_hook->before = [&]() {
        if (m_hook->frames > 40000) {
            ADD_FAILURE() << "the battle did not end";
            BattleCommand(1);
        }
        CBattleFieldView& view = wnd->FieldView();
        if (!view.IsReady() || (g_battle.phase != kPhaseAttacker && g_battle.phase != kPhaseDefender))
            return;
        CArmy* own = g_battle.phase == kPhaseAttacker ? g_battle.attackerArmy : g_battle.defenderArmy;
        if (g_battle.phase != lastPhase) {
            lastPhase = g_battle.phase;
            atTurnStart.clear();
            for (int i = 0; i < own->Count(); ++i)
                atTurnStart[own->Item(i)] = own->Item(i)->count;
        }
        CDrawContext field;
        bool drawn = false;
        for (int i = 0; i < own->Count(); ++i) {
            const CSquad* squad = own->Item(i);
            if (squad->count <= 0 || squad->count >= atTurnStart[squad])
                continue;
            CBattleSprite* sprite = view.FindSprite(squad->battleHandle);
            if (sprite == nullptr || !view.SquadNumberRect(*sprite).IsDefined())
                continue;
            if (!drawn) {
                ASSERT_TRUE(field.CreateSurface(view.fieldWidth, view.fieldHeight));
                view.Draw(field);
                drawn = true;
            }
            ++seen;
            EXPECT_EQ(DrawnStrength(view, *sprite, field, numbers, squad->count), squad->count)
                << "a squad of " << atTurnStart[squad] << " struck and lost men";
        }
    };
    RunModal(wnd->Window());
    m_hook->before = nullptr;
    EXPECT_GT(seen, 0) << "some striker lost men to a counter-strike and lived";
    delete wnd;
}

}  // namespace
}  // namespace battlescreen_test
