// The siege engines of a side played by hand: the attacker's trebuchet
// shot where the person aims it, the castle's catapults fired one after the
// other, by hand or on Auto.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "battle/battle_ai_player.h"
#include "battle/battle_grid.h"
#include "battle/battle_hooks.h"
#include "battle/battle_input.h"
#include "battle/battle_rules.h"
#include "battle/battle_scene.h"
#include "battle/human_side.h"
#include "battle/order_modes.h"
#include "battle/siege_modes.h"
#include "battle/siege_scene.h"
#include "game/army.h"
#include "tests/battle/human_side_fixture.h"

namespace {

TEST_F(HumanTurnTest, TheCatapultModeSkipsADestroyedCatapult)
{
    person = std::make_unique<ScriptedPerson>();
    CSiegeScene* scene = BeginSiegeOfAPerson(10, 3);
    scene->CatapultAtIndex(1)->Damage(100);
    auto* defender = static_cast<CHumanSideController*>(g_battle.defenderSide);
    CCatapultMode& mode = *defender->catapultMode;
    mode.nextIndex = 0;
    mode.NextCatapult();
    EXPECT_EQ(mode.current, scene->CatapultAtIndex(0));
    mode.NextCatapult();
    EXPECT_EQ(mode.current, scene->CatapultAtIndex(2));
    mode.NextCatapult();
    EXPECT_EQ(mode.done, 1);
}

// A defending person's turn opens with the castle's catapults only while an
// enemy squad that still stands is before the moat line, the only ground the
// catapults reach; with nothing there to aim at the person is asked for the
// orders at once.
TEST_F(HumanTurnTest, TheCatapultsOpenTheDefendersTurnOnlyWithAnEnemyBeforeTheMoatLine)
{
    struct Enemy {
        uint8_t cell;
        bool fallen;
    };
    struct Case {
        const char* what;
        std::vector<Enemy> enemies;  // in army order
        uint8_t catapults;
        uint32_t firstMode;  // the mode the person is first asked in
    };
    const Case cases[] = {
        {"one just before the line", {{59, false}}, 2, kModeCatapult},
        {"one at the field's far edge", {{56, false}}, 2, kModeCatapult},
        {"all past the line", {{61, false}, {63, false}}, 2, kModeOrders},
        {"the only one before the line fallen", {{59, true}, {63, false}}, 2, kModeOrders},
        {"the first of the army before the line", {{59, false}, {63, false}}, 2, kModeCatapult},
        {"the last of the army before the line", {{63, false}, {59, false}}, 2, kModeCatapult},
        {"one before the line, and a fallen one there too", {{58, true}, {59, false}}, 2, kModeCatapult},
        {"one before the line but no catapult to fire", {{59, false}}, 0, kModeOrders},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sides.attacker.army.Clear();
        sides.defender.army.Clear();
        for (size_t i = 1; i < c.enemies.size(); ++i)
            AddSquad(sides.attacker, types.sword, 10);
        BeginSiegeOfAPerson(10, c.catapults);
        person = std::make_unique<ScriptedPerson>();  // after the screen: it takes the waits over
        for (size_t i = 0; i < c.enemies.size(); ++i) {
            ASSERT_EQ(g_battle.grid->Cell(c.enemies[i].cell).occupant, nullptr) << int(c.enemies[i].cell);
            g_battle.attackerSide->PlaceSquadAt(A(int(i)), c.enemies[i].cell);
            if (c.enemies[i].fallen)
                A(int(i))->count = 0;
        }
        auto* defender = static_cast<CHumanSideController*>(g_battle.defenderSide);
        uint32_t mode = 0;
        const CTurnMode* current = nullptr;
        person->Then([&] {
            mode = defender->modeIndex;
            current = defender->currentMode;
            BattleCommand(kCommandStop);
        });
        g_battle.activeSide = 0;
        defender->PlayTurn();
        EXPECT_EQ(mode, c.firstMode);
        EXPECT_EQ(current, c.firstMode == kModeCatapult ? static_cast<CTurnMode*>(defender->catapultMode)
                                                        : static_cast<CTurnMode*>(defender->ordersMode));
        EXPECT_TRUE(person->script.empty()) << "the person was never asked";
        person->script.clear();
        EndBattle();
        person.reset();
        screen.reset();
    }
}

TEST_F(HumanTurnTest, AutoAfterAHandShotFiresEachCatapultOnce)
{
    // Three catapults, the first destroyed, the second fired by hand: "Auto"
    // on the third fires the third, never the second again.
    CSiegeScene* scene = BeginSiegeOfAPerson(100, 3);
    A(0)->cell = 59;  // before the moat line
    g_battle.grid->Cell(59).occupant = A(0);
    scene->CatapultAtIndex(0)->Damage(100);
    auto* defender = static_cast<CHumanSideController*>(g_battle.defenderSide);
    CCatapultMode& mode = *defender->catapultMode;
    mode.nextIndex = 0;
    mode.NextCatapult();
    ASSERT_EQ(mode.current, scene->CatapultAtIndex(1));
    mode.current->targetCell = 59;
    mode.Fire();
    ASSERT_EQ(mode.current, scene->CatapultAtIndex(2));
    mode.current->targetCell = 0;
    defender->autoByte = 1;
    mode.OnCode(kButtonAuto);
    auto shots = [this](const CSiegeCatapult* c) {
        constexpr uint16_t kShotPose = 0x303;  // the pose an engine shows as it shoots
        int n = 0;
        for (const BattleEvent& e : screen->events)
            n += e.battleHandle == c->battleHandle && e.code == kShotPose;
        return n;
    };
    EXPECT_EQ(shots(scene->CatapultAtIndex(1)), 1);
    EXPECT_EQ(shots(scene->CatapultAtIndex(2)), 1);
    EXPECT_EQ(mode.done, 1);
}

// A catapult fires only on the second tap of its target, whether the
// person chooses the target afresh or taps the one it kept from the turn
// before; the first tap shows it.
TEST_F(HumanTurnTest, ACatapultFiresOnTheSecondTapOfItsTarget)
{
    struct Case {
        const char* what;
        uint8_t kept;  // the catapult's target as the turn begins
    };
    const Case cases[] = {{"a target chosen afresh", 0}, {"the target kept from the turn before", 59}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSiegeScene* scene = BeginSiegeWithAnAttackerBeforeTheMoat(100, 1);
        CSiegeCatapult* catapult = scene->catapults[0];
        catapult->targetCell = c.kept;
        auto shots = [&] {
            constexpr uint16_t kShotPose = 0x303;  // the pose an engine shows as it shoots
            int n = 0;
            for (const BattleEvent& e : screen->events)
                n += e.battleHandle == catapult->battleHandle && e.code == kShotPose;
            return n;
        };
        auto* defender = static_cast<CHumanSideController*>(g_battle.defenderSide);
        std::vector<int> seen;  // shots after each tap
        bool shown = false;
        person->Then([] { BattleTapAtCell(59); });
        person->Then([&] {
            seen.push_back(shots());
            for (const ScreenMark& m : person->shownMarks)
                shown = shown || m.cell == 59;
            BattleTapAtCell(59);
        });
        person->Then([&] {
            seen.push_back(shots());
            EXPECT_EQ(defender->modeIndex, kModeOrders) << "the only catapult fired: the orders come";
            BattleCommand(kCommandStop);
        });
        g_battle.activeSide = 0;
        defender->PlayTurn();
        EXPECT_EQ(seen, (std::vector<int>{0, 1}));
        EXPECT_TRUE(shown) << "the first tap showed the target";
        person->script.clear();
        EndBattle();
        person.reset();
        screen.reset();
    }
}

TEST_F(HumanTurnTest, ATrebuchetWithNothingToHitEndsAtOnce)
{
    AddSquad(sides.attacker, types.sword, 10);
    AddSquad(sides.defender, types.sword, 10);
    sides.params.kind = kBattleSiege;
    sides.params.castle = &sides.castle;  // walls of 0 hit points: all down
    Begin();
    RunPlacementPhase();
    CTrebuchetMode& mode = *human->trebuchetMode;
    mode.done = 0;
    mode.MarkTargets();
    EXPECT_EQ(mode.done, 1);
    EXPECT_TRUE(mode.marks.empty());
}

// A saved battle keeps the trebuchet's aim only while it is armed: the
// record of an unarmed trebuchet holds no target, and reads back unarmed.
TEST_F(HumanSideTest, TheTrebuchetsRecordHoldsATargetOnlyWhenArmed)
{
    SwordAgainstSword();
    sides.params.kind = kBattleSiege;
    sides.params.castle = &sides.castle;
    sides.castle.catapults = 2;
    Begin();
    g_battle.scene->Prepare();
    auto* scene = static_cast<CSiegeScene*>(g_battle.scene);
    ASSERT_NE(scene->trebuchet, nullptr);
    CTrebuchetMode& mode = *human->trebuchetMode;
    mode.done = 0;
    mode.armed = 1;
    scene->trebuchet->targetCell = 83;
    const std::vector<uint8_t> armed = StreamOut([&](CByteStream& s) { mode.Serialize(&s); });
    mode.armed = 0;
    const std::vector<uint8_t> unarmed = StreamOut([&](CByteStream& s) { mode.Serialize(&s); });
    EXPECT_LT(unarmed.size(), armed.size()) << "no target without an aim";
    // Read back over an armed mode aiming elsewhere: unarmed, the stream read to its end.
    mode.armed = 1;
    scene->trebuchet->targetCell = 39;
    CStreamReader reader(unarmed.data(), uint32_t(unarmed.size()));
    ASSERT_TRUE(mode.Serialize(&reader));
    EXPECT_EQ(mode.armed, 0);
    EXPECT_EQ(reader.Position(), unarmed.size());
    CStreamReader armedReader(armed.data(), uint32_t(armed.size()));
    ASSERT_TRUE(mode.Serialize(&armedReader));
    EXPECT_EQ(mode.armed, 1);
    EXPECT_EQ(scene->trebuchet->targetCell, 83);
}

// A shot the person aims by hand lands on the object tapped, where the
// battle AI would not aim: the AI takes the weakest wall (39, of 5 points)
// and no catapult while a wall stands.
TEST_F(HumanSideTest, TheTrebuchetHitsWhatThePersonTapped)
{
    struct Case {
        const char* what;
        bool catapult;  // else the wall on 83, of 20 points
    };
    const Case cases[] = {{"a strong wall", false}, {"a catapult behind standing walls", true}};
    InstallBattleAiPlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SwordAgainstSword();
        sides.params.kind = kBattleSiege;
        sides.params.castle = &sides.castle;
        const uint8_t segments[] = {20, 5, 20, 20};
        for (int k = 0; k < 4; ++k)
            sides.castle.segments[k] = segments[k];
        sides.castle.catapults = 2;
        Begin();
        g_battle.scene->Prepare();
        // Every shot hits, and hard enough to see.
        g_battleRules.trebuchetHitChance = 100;
        g_battleRules.trebuchetDamage = 3;
        auto* scene = static_cast<CSiegeScene*>(g_battle.scene);
        CArmyItem* target = nullptr;
        std::map<const CArmyItem*, int32_t> before;
        for (CArmyItem* o : scene->objects) {
            before[o] = o->hitPoints;
            if (c.catapult ? o == scene->catapults[0] : o->IsKindOf(kKindWall) && o->cell == 83)
                target = o;
        }
        ASSERT_NE(target, nullptr);
        const uint8_t cell = uint8_t(target->cell);
        bool marked = false;
        person->Then([&] {
            for (const ScreenMark& m : person->shownMarks)
                marked = marked || (m.cell == cell && m.kind == kMarkEngineObject);
            BattleTapAtCell(cell);
        });
        g_battle.activeSide = 1;
        human->PlayTurn();
        EXPECT_TRUE(marked) << "the target was offered";
        for (CArmyItem* o : scene->objects) {
            if (o->cell == cell)
                EXPECT_EQ(o->hitPoints, std::max(before[o] - 3, 0)) << "hit on " << o->cell;
            else
                EXPECT_EQ(o->hitPoints, before[o]) << "untouched on " << o->cell;
        }
        EndBattle();
        person.reset();
        screen.reset();
    }
}

}  // namespace
