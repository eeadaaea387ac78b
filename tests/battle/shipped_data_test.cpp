/*
 * Tests run against the build's own data folder, which SetUp mounts through CResourceMgr. They
 * check that the rules text read from the packs matches SetShippedBattleRules and that every
 * obstacle layout keeps to columns 3 to 8 and off the border. They also check that the drawbridge
 * has hit points and that the shipped squad types fight a siege to its end. TearDown ends any
 * battle still open, resets the battle AI, frees the squad types and shuts the resource manager
 * down, so each test starts from the same state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "battle/battle_flow.h"
#include "battle/battle_grid.h"
#include "battle/battle_rules.h"
#include "battle/battle_scene.h"
#include "battle/map_battle.h"
#include "battle/side_ai.h"
#include "core/pack_format.h"
#include "core/random.h"
#include "core/resource_mgr.h"
#include "core/text_section_reader.h"
#include "game/army.h"
#include "game/battle_seam.h"
#include "game/squad_type.h"
#include "tests/battle/battle_fixture.h"
#include "tests/support/build_folder.h"

namespace {

std::string DataFolderOfTheBuild()
{
    return TestDataFolder();
}

class ShippedBattleData : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CResourceMgr::InitFromFolder(DataFolderOfTheBuild().c_str())); }
    // EndBattle is called only while a grid exists, so a test that returned before its battle
    // ended leaves nothing for the next one.
    void TearDown() override
    {
        if (g_battle.grid)
            EndBattle();
        InstallBattleAi(BattleAiInstall{});
        FreeSquadTypes();
        CResourceMgr::Shutdown();
    }
};

TEST_F(ShippedBattleData, TheRulesTextHasEverySection)
{
    // LoadBattleRules and SetShippedBattleRules write the same globals, so the loaded values are
    // copied out before the shipped ones overwrite them for the comparison.
    ASSERT_TRUE(LoadBattleRules("/rules/battle/battle"));
    const BattleRules read = g_battleRules;
    const SiegeLayout layout = g_siegeLayout;
    SetShippedBattleRules();
    const BattleRules& r = g_battleRules;
    EXPECT_EQ(read.meleeBase, r.meleeBase);
    EXPECT_EQ(read.meleeAttackerSkill, r.meleeAttackerSkill);
    EXPECT_EQ(read.meleeDefenderSkill, r.meleeDefenderSkill);
    EXPECT_EQ(read.rangedPercent, r.rangedPercent);
    EXPECT_EQ(read.rangedBase, r.rangedBase);
    EXPECT_EQ(read.trebuchetDamage, r.trebuchetDamage);
    EXPECT_EQ(read.trebuchetHitChance, r.trebuchetHitChance);
    EXPECT_EQ(read.trebuchetReload, r.trebuchetReload);
    EXPECT_EQ(read.catapultDamage, r.catapultDamage);
    EXPECT_EQ(read.siegeDamageCut, r.siegeDamageCut);
    EXPECT_EQ(read.siegeCountMax, r.siegeCountMax);
    EXPECT_EQ(read.siegeCountMin, r.siegeCountMin);
    EXPECT_EQ(read.cellCosts, r.cellCosts);
    EXPECT_EQ(layout.wallCells, g_siegeLayout.wallCells);
    EXPECT_EQ(layout.towerCells, g_siegeLayout.towerCells);
    EXPECT_EQ(layout.gateCell, g_siegeLayout.gateCell);
    EXPECT_EQ(layout.moatCells, g_siegeLayout.moatCells);
    // The moat line has one cell on every playable row.
    CBattleGrid grid;
    // Cell i must lie on row i + 1 (cell / columns), so the nine cells cover rows 1 to 9 in order.
    ASSERT_EQ(layout.moatCells.size(), 9u);
    for (size_t i = 0; i < layout.moatCells.size(); ++i)
        EXPECT_EQ(layout.moatCells[i] / grid.columns, int(i) + 1);
}

TEST_F(ShippedBattleData, ObstaclesKeepOffTheBorderAndTheStartingColumns)
{
    TextSectionReader reader;
    ASSERT_TRUE(
        reader.Open("/Rules/Battle/obstacles", pack_format::kTextTableType, TextSectionReader::kAllOptions));
    // The table gives the number of layouts first. Each layout k then has a section "[k]" holding
    // a count n, followed by n pairs of a name line and a cell number.
    const int32_t layouts = reader.ReadInt(0);
    ASSERT_GE(layouts, 2);
    CBattleGrid grid;
    for (int32_t k = 0; k < layouts; ++k) {
        CStr section;
        section.Format("[%ld]", long(k));
        ASSERT_TRUE(reader.FindSection(section.Chars())) << k;
        // A default of -1 makes a missing count or cell fail the range checks below instead of
        // reading as 0.
        const int32_t n = reader.ReadInt(-1);
        ASSERT_GE(n, 0) << k;
        for (int32_t i = 0; i < n; ++i) {
            CStr name;
            ASSERT_TRUE(reader.ReadLine(name)) << "layout " << k;
            const int32_t cell = reader.ReadInt(-1);
            ASSERT_GE(cell, 0);
            ASSERT_LT(cell, grid.cellCount);
            EXPECT_FALSE(grid.IsBorder(uint8_t(cell))) << "layout " << k << " cell " << cell;
            // The column is the cell modulo the grid's width. Columns 0 to 2 and 9 onward are left
            // free for the armies to start in.
            const int column = cell % grid.columns;
            EXPECT_TRUE(column >= 3 && column <= 8) << "layout " << k << " cell " << cell;
        }
    }
}

TEST_F(ShippedBattleData, TheDrawbridgeHasHitPoints)
{
    // Default 0 makes a missing bridge entry fail the check.
    EXPECT_GT(ReadBattleObjectNumber(CStr("Bridge"), 0), 0);
}

TEST_F(ShippedBattleData, AShippedArmyFightsAQuickBattle)
{
    LoadSquadTypes();
    // The test needs at least two registered types, since the armies use types[0] and types[1].
    ASSERT_GE(SquadTypeRegistry().size(), 2u) << "our packs ship every squad type";
    BattleSides sides;
    const auto& types = SquadTypeRegistry();
    AddSquad(sides.attacker, types[0], 25);
    AddSquad(sides.attacker, types[1], 20);
    AddSquad(sides.defender, types[1], 20);
    AddSquad(sides.defender, types[0], 15);
    sides.castle.catapults = 2;
    for (uint8_t& s : sides.castle.segments)
        s = 20;
    sides.castle.gates = 30;
    MapBattleRecord record;
    record.siege = 1;
    record.castle = &sides.castle;
    record.attacker = &sides.attacker;
    record.defender = &sides.defender;
    SetRandomState(42);
    ResolveMapBattle(&record, 1);
    // Giving up is also accepted, since the side modes are left at the record's defaults and the
    // AI may abandon the siege. Either way the battle grid must be freed afterwards.
    EXPECT_TRUE(BattleResult == kBattleEnded || BattleResult == kBattleAttackerGaveUp);
    EXPECT_EQ(g_battle.grid, nullptr);
}

// The siege balance of the shipped data, fought by the battle AI on both
// sides as the map fights it: a province's starting garrison (strength 32)
// in a capital (moat, one catapult), with plain or fortified walls, against
// a lord's starting army scaled to a multiple of its strength, 100 seeds
// each. A trebuchet breaks a wall and takes the castle at four times the
// garrison's strength three times in four, and now and then at three times;
// an equal army does not, nor a fourfold one without a trebuchet.
TEST_F(ShippedBattleData, TheTrebuchetDecidesTheSiegeOfACapital)
{
    LoadSquadTypes();
    struct Squads {
        const char* type;
        int32_t count;
    };
    const Squads garrison[] = {{"Militia", 6}, {"Spearman", 2}, {"Archer", 3}};
    // The lord's army of strength 196, at the garrison's strength.
    const Squads lordsArmy[] = {
        {"Militia", 20}, {"Spearman", 10}, {"Swordsman", 8}, {"Archer", 10}, {"Horseman", 4}};
    for (const Squads& s : lordsArmy)
        ASSERT_NE(FindSquadType(CStr(s.type)), nullptr) << s.type << ": our packs ship every squad type";
    struct Case {
        int ratio;
        bool trebuchet, fortified;
        int minWins, maxWins;  // of kSeeds
        double minWallsDown;   // on average
    };
    constexpr uint32_t kSeeds = 100;
    // Each case bounds the wins out of 100 seeds. For example, four times the garrison's strength
    // with a trebuchet needs 75 to 100 wins and at least one wall down per siege on average, while
    // the same army without a trebuchet may win at most 25.
    const Case cases[] = {
        {1, true, false, 0, 25, 0},  {3, true, false, 1, 100, 1}, {4, true, false, 75, 100, 1},
        {5, true, false, 0, 100, 1}, {6, true, false, 0, 100, 1}, {4, false, false, 0, 25, 0},
        {1, true, true, 0, 25, 0},   {3, true, true, 1, 100, 1},  {4, true, true, 75, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ratio) + "x, " + (c.trebuchet ? "trebuchet" : "no trebuchet") +
                     (c.fortified ? ", fortified walls" : ""));
        int wins = 0, wallsDown = 0;
        for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
            BattleSides sides;
            // Equal hero skills on both sides leave army size, the trebuchet and the wall kind as
            // the only differences between cases.
            sides.attacker.hero.battle = sides.defender.hero.battle = 3;
            sides.attacker.hero.builder = sides.defender.hero.builder = 2;
            for (const Squads& s : garrison)
                AddSquad(sides.defender, FindSquadType(CStr(s.type)), s.count);
            for (const Squads& s : lordsArmy)
                AddSquad(sides.attacker, FindSquadType(CStr(s.type)),
                         int32_t(std::lround(s.count * c.ratio * 32 / 196.0)));
            sides.attacker.army.flagB = c.trebuchet ? 1 : 0;
            sides.castle.moat = 1;
            sides.castle.fortWalls = c.fortified ? 1 : 0;
            sides.castle.catapults = 1;
            // The castle's defences are derived from 100 percent, so each siege starts at full
            // strength for its wall kind.
            sides.castle.percent = 100;
            sides.castle.DefencesFromPercent();
            MapBattleRecord record;
            record.siege = 1;
            record.castle = &sides.castle;
            record.attacker = &sides.attacker;
            record.defender = &sides.defender;
            SetRandomState(seed);
            ResolveMapBattle(&record, 1);
            // A siege counts as won only if the battle ended and the garrison has no units left. A
            // surrender or a stopped battle is not a win.
            wins += BattleResult == kBattleEnded && !sides.defender.army.HasUnits();
            for (uint8_t segment : sides.castle.segments)
                wallsDown += segment == 0;
        }
        EXPECT_GE(wins, c.minWins);
        EXPECT_LE(wins, c.maxWins);
        EXPECT_GE(wallsDown / double(kSeeds), c.minWallsDown);
    }
}

}  // namespace
