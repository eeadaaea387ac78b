#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_grid.h"
#include "battle/battle_hooks.h"
#include "battle/battle_rules.h"
#include "battle/path_map.h"
#include "battle/side_controller.h"
#include "battle/siege_scene.h"
#include "battle/squad_battle_state.h"
#include "core/random.h"
#include "game/army.h"
#include "tests/battle/battle_fixture.h"
#include "tests/support/fixture_packs.h"

namespace {

// Walls 40, fortified walls 60, gates 30, bridge 20, catapult 4 and
// trebuchet 50 hit points.
class SiegeSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PackWriter pack(1);
        ASSERT_TRUE(pack.AddText("Objects/Battle/Wall/descr", "zkqd", "40\r\n"));
        ASSERT_TRUE(pack.AddText("Objects/Battle/FortWall/descr", "zkqd", "60\r\n"));
        ASSERT_TRUE(pack.AddText("Objects/Battle/Gates/descr", "zkqd", "30\r\n"));
        ASSERT_TRUE(pack.AddText("Objects/Battle/Bridge/descr", "zkqd", "// drawbridge\r\n20\r\n"));
        data.AddPack("siege", pack);
        ASSERT_TRUE(data.Mount());
        SetShippedBattleRules();
        AddSquad(sides.attacker, types.sword, 20);
        AddSquad(sides.defender, types.sword, 20);
        sides.params.kind = kBattleSiege;
        sides.params.castle = &sides.castle;
        sides.castle.catapults = 3;
        sides.castle.gates = 30;
        for (uint8_t& s : sides.castle.segments)
            s = 40;
    }
    void TearDown() override
    {
        if (g_battle.grid)
            EndBattle();
    }
    CSiegeScene* Begin()
    {
        BeginBattle(&sides.params);
        return static_cast<CSiegeScene*>(g_battle.scene);
    }
    CArmyItem* At(uint8_t cell) { return g_battle.grid->Cell(cell).occupant; }

    FixtureData data;
    BattleSquadTypes types;
    BattleSides sides;
};

TEST_F(SiegeSceneTest, TheCastleStandsOnItsCells)
{
    sides.castle.moat = 1;
    CSiegeScene* scene = Begin();
    std::vector<std::pair<uint32_t, uint32_t>> kinds;  // kind, cell in list order
    for (int16_t i = 0; i < scene->ObjectCount(); ++i)
        kinds.push_back({scene->ObjectAt(i)->Kind(), scene->ObjectAt(i)->cell});
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {kKindWall, 95},     {kKindWall, 83},     {kKindWall, 39},     {kKindWall, 29},     {kKindGates, 60},
        {kKindBridge, 60},   {kKindTower, 106},   {kKindTower, 18},    {kKindTower, 72},    {kKindTower, 50},
        {kKindCatapult, 50}, {kKindCatapult, 72}, {kKindCatapult, 18}, {kKindTrebuchet, 0},
    };
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(At(29)->Kind(), kKindWall);
    EXPECT_EQ(At(50)->Kind(), kKindCatapult);  // catapults replace their towers
    EXPECT_EQ(At(106)->Kind(), kKindTower);
    EXPECT_EQ(At(60), nullptr);  // the gates do not occupy
    EXPECT_EQ(scene->catapults.size(), 3u);
    for (uint8_t moat : {17, 28, 38, 49, 71, 82, 94, 105})
        EXPECT_EQ(g_battle.grid->Cell(moat).state, kCellMoat) << int(moat);
    RunPlacementPhase();
    EXPECT_EQ(g_battle.grid->Cell(60).state, kCellBlocked);  // the bridge is up
    EXPECT_EQ(scene->ObjectAt(0)->hitPoints, 40);
}

TEST_F(SiegeSceneTest, FortifiedWallsMakeEverythingSturdier)
{
    sides.castle.fortWalls = 1;
    CSiegeScene* scene = Begin();
    EXPECT_EQ(scene->ObjectAt(0)->Kind(), kKindFortWall);
    EXPECT_TRUE(scene->ObjectAt(0)->IsKindOf(kKindWall));
    EXPECT_EQ(scene->ObjectAt(0)->hitPoints, 60);
    EXPECT_EQ(scene->bridge->hitPoints, 30);       // 20 x 3 / 2
    EXPECT_EQ(scene->catapults[0]->hitPoints, 6);  // 4 x 3 / 2
    EndBattle();
    sides.castle.fortWalls = 0;
    scene = Begin();
    EXPECT_EQ(scene->bridge->hitPoints, 20);
    EXPECT_EQ(scene->catapults[0]->hitPoints, 4);
}

TEST_F(SiegeSceneTest, AFallenWallFillsTheMoatBeforeIt)
{
    sides.castle.moat = 1;
    sides.castle.segments[2] = 0;  // the wall on cell 83 is down already
    CSiegeScene* scene = Begin();
    RunPlacementPhase();
    EXPECT_EQ(g_battle.grid->Cell(82).state, kCellGround);
    EXPECT_EQ(At(83)->flags, 1u);  // the ruin can be walked over
    EXPECT_TRUE(IsCellPassable(g_battle.grid, 83));
    // Knocking down the wall on 29 fills moat cell 28.
    EXPECT_EQ(g_battle.grid->Cell(28).state, kCellMoat);
    scene->HitObjectsAtCell(29, 40);
    EXPECT_EQ(At(29)->hitPoints, 0);
    EXPECT_EQ(g_battle.grid->Cell(28).state, kCellGround);
    EXPECT_EQ(g_battle.grid->Cell(38).state, kCellMoat);
}

TEST_F(SiegeSceneTest, TheDrawbridge)
{
    CSiegeScene* scene = Begin();
    RunPlacementPhase();
    EXPECT_FALSE(scene->bridge->IsOpen());
    scene->OpenBridge();
    EXPECT_EQ(g_battle.grid->Cell(60).state, kCellGround);
    // A squad in the gate keeps the bridge down.
    CSquad* squad = sides.defender.army.Item(0);
    g_battle.defenderSide->PlaceSquadAt(squad, 60);
    scene->CloseBridge();
    EXPECT_TRUE(scene->bridge->IsOpen());
    g_battle.defenderSide->PlaceSquadAt(squad, 64);
    scene->ToggleBridge();
    EXPECT_FALSE(scene->bridge->IsOpen());
    EXPECT_EQ(g_battle.grid->Cell(60).state, kCellBlocked);
    // A destroyed bridge falls open and stays open.
    scene->bridge->Damage(100);
    EXPECT_TRUE(scene->bridge->IsOpen());
    EXPECT_EQ(g_battle.grid->Cell(60).state, kCellGround);
    scene->ToggleBridge();
    EXPECT_TRUE(scene->bridge->IsOpen());
    EXPECT_FALSE(scene->BridgeIntact());
}

TEST_F(SiegeSceneTest, TheTrebuchetReloadsAfterItWasDestroyed)
{
    sides.attacker.hero.builder = 2;  // 27 / 10 = 2 turns
    CSiegeScene* scene = Begin();
    ASSERT_NE(scene->trebuchet, nullptr);
    EXPECT_EQ(scene->trebuchet->hitPoints, 50);
    EXPECT_EQ(scene->trebuchet->Countdown(), -1);
    scene->TurnStep();
    EXPECT_EQ(scene->trebuchet->Countdown(), -1);  // idle stays idle
    scene->trebuchet->Damage(60);
    EXPECT_EQ(scene->trebuchet->hitPoints, 0);
    EXPECT_EQ(scene->trebuchet->Countdown(), 2);
    scene->TurnStep();
    scene->TurnStep();
    EXPECT_EQ(scene->trebuchet->hitPoints, 0);
    scene->TurnStep();
    EXPECT_EQ(scene->trebuchet->hitPoints, 50);
    EXPECT_EQ(scene->trebuchet->Countdown(), -1);
}

TEST_F(SiegeSceneTest, NoTrebuchetWhenTheArmyBringsNone)
{
    sides.attacker.army.flagB = 0;
    CSiegeScene* scene = Begin();
    EXPECT_EQ(scene->trebuchet, nullptr);
}

TEST_F(SiegeSceneTest, TheEndWritesTheDefencesBack)
{
    CSiegeScene* scene = Begin();
    RunPlacementPhase();
    scene->catapults[0]->Damage(10);
    scene->catapults[2]->Damage(10);
    scene->HitObjectsAtCell(39, 15);  // wall segment 1
    scene->HitObjectsAtCell(60, 12);  // gates and bridge
    scene->Finish();
    EXPECT_EQ(sides.castle.catapults, 1);
    EXPECT_EQ(sides.castle.segments[0], 40);
    EXPECT_EQ(sides.castle.segments[1], 25);
    EXPECT_EQ(sides.castle.gates, 18);
}

// A castle damaged in an earlier siege stands as it was left: each wall
// segment and the gates with the hit points the castle kept, and a siege
// that hits nothing writes the same back.
TEST_F(SiegeSceneTest, ADamagedCastleStandsAsItWasLeft)
{
    const uint8_t segments[CastleState::kSegments] = {40, 5, 0, 33};
    for (int k = 0; k < CastleState::kSegments; ++k)
        sides.castle.segments[k] = segments[k];
    sides.castle.gates = 12;
    CSiegeScene* scene = Begin();
    RunPlacementPhase();
    const struct {
        uint8_t cell;
        uint32_t kind;
        int32_t hitPoints;
    } parts[] = {
        {29, kKindWall, 40}, {39, kKindWall, 5},   {83, kKindWall, 0},
        {95, kKindWall, 33}, {60, kKindGates, 12},
    };
    for (const auto& p : parts) {
        const CArmyItem* found = nullptr;
        for (CArmyItem* o : scene->objects)
            if (o->cell == p.cell && o->Kind() == p.kind)
                found = o;
        ASSERT_NE(found, nullptr) << int(p.cell);
        EXPECT_EQ(found->hitPoints, p.hitPoints) << int(p.cell);
    }
    scene->Finish();
    for (int k = 0; k < CastleState::kSegments; ++k)
        EXPECT_EQ(sides.castle.segments[k], segments[k]) << k;
    EXPECT_EQ(sides.castle.gates, 12);
}

TEST_F(SiegeSceneTest, CatapultsShootOnlyBeforeTheMoatLine)
{
    CSiegeScene* scene = Begin();
    RunPlacementPhase();
    CSquad* squad = sides.attacker.army.Item(0);  // 20 swords on cell 13
    g_battle.attackerSide->PlaceSquadAt(squad, 59);
    // 59 lies before the moat cell 60 of its row; the shot value is 4 - 2 +
    // draw % 4 (seed 0 draws 16838: value 4): 4 x 50 / 10 = 20, less 30 %: 14, at least 15.
    SetRandomState(0);
    scene->FireCatapult(&sides.defender.hero, scene->catapults[0], 59);
    EXPECT_EQ(squad->TotalHitPoints(), 200 - 15);
    g_battle.attackerSide->PlaceSquadAt(squad, 62);
    scene->FireCatapult(&sides.defender.hero, scene->catapults[0], 62);
    EXPECT_EQ(squad->TotalHitPoints(), 185);
}

TEST_F(SiegeSceneTest, ASquadKilledByACatapultLeavesItsCell)
{
    CSiegeScene* scene = Begin();
    RunPlacementPhase();
    CSquad* squad = sides.attacker.army.Item(0);
    squad->count = 1;
    squad->hitPoints = 5;
    g_battle.attackerSide->PlaceSquadAt(squad, 58);
    scene->FireCatapult(&sides.defender.hero, scene->catapults[1], 58);
    EXPECT_EQ(squad->count, 0);
    EXPECT_EQ(At(58), nullptr);
}

TEST_F(SiegeSceneTest, CatapultsByIndex)
{
    sides.castle.catapults = 2;
    CSiegeScene* scene = Begin();
    EXPECT_EQ(scene->CatapultAtIndex(0), scene->catapults[0]);
    EXPECT_EQ(scene->CatapultAtIndex(1), scene->catapults[1]);
    EXPECT_EQ(scene->CatapultAtIndex(2), nullptr);
    EXPECT_EQ(scene->CatapultAtIndex(9), nullptr);
    scene->catapults[1]->Damage(10);
    EXPECT_EQ(scene->LivingCatapultCount(), 1);
}

TEST_F(SiegeSceneTest, OnlyCatapultsWithATowerTakePart)
{
    // Seven catapults, four towers: the three left over neither stand on the
    // field nor count, and the castle still owns them after the battle.
    sides.castle.catapults = 7;
    CSiegeScene* scene = Begin();
    EXPECT_EQ(scene->catapults.size(), 4u);
    EXPECT_EQ(scene->LivingCatapultCount(), 4);
    for (int16_t i = 0; i < scene->ObjectCount(); ++i) {
        if (scene->ObjectAt(i)->Kind() == kKindCatapult) {
            EXPECT_NE(scene->ObjectAt(i)->cell, 0u);
        }
    }
    scene->catapults[2]->Damage(10);
    scene->Finish();
    EXPECT_EQ(sides.castle.catapults, 6);
}

// A castle laid out with fewer towers than it has catapults fields one
// catapult a tower, and the catapult indices past its towers name none.
TEST_F(SiegeSceneTest, AShortTowerListFieldsACatapultATower)
{
    // A list of its own, so that nothing of a longer one lies past its end.
    g_siegeLayout.towerCells = std::vector<uint8_t>{50, 72};
    sides.castle.catapults = 3;
    CSiegeScene* scene = Begin();
    ASSERT_EQ(scene->catapults.size(), 2u);
    for (uint8_t k = 0; k < 4; ++k) {
        EXPECT_EQ(scene->CatapultAtIndex(k), k < 2 ? scene->catapults[k] : nullptr) << int(k);
        EXPECT_EQ(CatapultCell(k), k < 2 ? g_siegeLayout.towerCells[k] : 0) << int(k);
    }
}

TEST_F(SiegeSceneTest, AShotWhoseMissileHasNoVisualDoesNotHoldTheBattle)
{
    // The screen makes every visual but the catapults' missiles, and like a
    // real screen it finishes only the animations of visuals it made.
    sides.params.noScreen = 0;
    ScreenDouble screen;
    g_battleHooks.visualCreation.Bind(
        [&screen](VisualRequest* r) { r->battleId = r->kind == kKindMissile ? 0 : screen.nextId++; });
    int steps = 0;
    g_battleHooks.waitStep.Bind([&steps]() {
        for (size_t i = g_battleEventQueue.size(); i-- > 0;)
            if (g_battleEventQueue[i] != 0)
                RemoveQueuedBattleEvent(g_battleEventQueue[i]);
        if (++steps > 100)
            g_battle.stopFlag = 1;  // what a person would end up doing
    });
    CSiegeScene* scene = Begin();
    CSquad* squad = sides.attacker.army.Item(0);
    squad->cell = 59;
    g_battle.grid->Cell(59).occupant = squad;
    scene->FireCatapult(&sides.defender.hero, scene->catapults[0], 59);
    EXPECT_FALSE(IsBattleStopped()) << "the screen waited for a visual that does not exist";
    EXPECT_LT(squad->TotalHitPoints(), 20 * 10);
    QueueBattleEvent(0);
    EXPECT_TRUE(g_battleEventQueue.empty());
}

TEST_F(SiegeSceneTest, TheTrebuchetBreaksWalls)
{
    CSiegeScene* scene = Begin();
    RunPlacementPhase();
    SetRandomState(0);  // draws 16838: 16838 % 101 = 72, a hit
    scene->FireTrebuchet(&sides.attacker.hero, 29);
    EXPECT_EQ(At(29)->hitPoints, 39);
    scene->trebuchet->Damage(100);
    scene->FireTrebuchet(&sides.attacker.hero, 29);  // not loaded: no shot
    EXPECT_EQ(At(29)->hitPoints, 39);
}

TEST_F(SiegeSceneTest, ObjectsStreamBack)
{
    CSiegeScene* scene = Begin();
    RunPlacementPhase();
    scene->HitObjectsAtCell(83, 40);
    scene->bridge->further = 0xDEADBEEF;
    const std::vector<uint8_t> bytes = StreamOut([scene](CByteStream& s) { scene->Serialize(&s); });
    scene->ObjectAt(1)->hitPoints = 40;
    scene->ObjectAt(1)->flags = 0;
    scene->bridge->further = 0;
    CStreamReader reader(bytes.data(), uint32_t(bytes.size()));
    ASSERT_TRUE(scene->Serialize(&reader));
    EXPECT_EQ(scene->ObjectAt(1)->hitPoints, 0);
    EXPECT_EQ(scene->ObjectAt(1)->flags, 1u);
    EXPECT_EQ(scene->bridge->further, 0xDEADBEEFu);
    // An object record that names another cell than the object's is damaged.
    std::vector<uint8_t> bad = bytes;
    bad[1] = 40;  // the first wall stands on 95
    CStreamReader badReader(bad.data(), uint32_t(bad.size()));
    EXPECT_FALSE(scene->Serialize(&badReader));
}

}  // namespace
