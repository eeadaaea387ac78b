#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_ai_player.h"
#include "battle/battle_grid.h"
#include "battle/battle_hooks.h"
#include "battle/battle_input.h"
#include "battle/human_side.h"
#include "battle/order_modes.h"
#include "battle/placement_mode.h"
#include "battle/side_ai.h"
#include "battle/siege_modes.h"
#include "battle/siege_scene.h"
#include "battle/squad_battle_state.h"
#include "battle/target_scoring.h"
#include "core/preferences.h"
#include "core/random.h"
#include "game/army.h"
#include "game/battle_seam.h"
#include "tests/battle/human_side_fixture.h"

namespace {

TEST_F(HumanSideTest, PlacementMovesASquadInsideItsColumns)
{
    AddSquad(sides.attacker, types.sword, 10);
    AddSquad(sides.attacker, types.bow, 10);
    AddSquad(sides.defender, types.sword, 10);
    Begin();
    ASSERT_EQ(human->Kind(), kSideKindHuman);
    person->Then([] { BattleTapAtCell(48); });  // column 4: outside the zone
    person->Then([] { BattleTapAtCell(45); });  // row 4, column 1: free zone cell
    person->Then([] { BattleTapAtCell(45); });  // the same cell again: confirmed
    person->Then([] { BattleCommand(kButtonStart); });
    std::vector<CStr> texts;
    g_battleHooks.textEvent.Bind([&texts](const CStr& t) { texts.push_back(t); });
    RunPlacementPhase();
    EXPECT_EQ(BattleResult, kBattleNoResult);  // ended by "Start", not stopped
    EXPECT_EQ(A(0)->cell, 45u);
    EXPECT_EQ(g_battle.grid->Cell(45).occupant, A(0));
    EXPECT_EQ(g_battle.grid->Cell(13).occupant, nullptr);
    EXPECT_EQ(texts, (std::vector<CStr>{CStr("PrepareBtl"), CStr()}));
    EXPECT_EQ(human->modeIndex, kModeOrders);
}

TEST_F(HumanSideTest, ThePlacementZoneLeavesObstaclesOut)
{
    AddSquad(sides.attacker, types.sword, 10);
    AddSquad(sides.defender, types.sword, 10);
    Begin();
    CObstacle rock;
    rock.cell = 34;
    g_battle.grid->Cell(34).occupant = &rock;
    CPlacementMode mode(human);
    mode.MarkPlacementCells();
    int zone = 0;
    for (int i = 0; i < g_battle.grid->cellCount; ++i)
        zone += g_battle.highlight[size_t(i)] == 2;
    EXPECT_EQ(zone, 17);  // columns 1 and 2, rows 1-9, less the rock
    EXPECT_EQ(g_battle.highlight[34], 1);
    EXPECT_EQ(g_battle.highlight[13], 2);  // a squad does not take its cell out
    g_battle.grid->Cell(34).occupant = nullptr;
}

// A squad split in half joins back whole, a defence's squad beyond the
// squad limit (an army's and a garrison's together) as well.
TEST_F(HumanSideTest, SplittingAndJoining)
{
    for (const int32_t units : {5, kMaxSquadUnits + 50000}) {
        SCOPED_TRACE(units);
        TearDown();
        sides.attacker.army.Clear();
        sides.defender.army.Clear();
        PrefBattleOptions[4] = 1;  // splitting allowed
        AddSquad(sides.attacker, types.sword, units);
        // A defence's squad sums an army's and a garrison's for the battle.
        sides.attacker.army.Item(0)->count.MarkTally();
        sides.attacker.army.Item(0)->count = units;
        AddSquad(sides.defender, types.sword, 10);
        Begin();
        person->Then([] { BattleCommand(kButtonSplit); });
        person->Then([] { BattleTapAtCell(23); });  // a free zone cell: split there
        person->Then([] { BattleCommand(kButtonJoin); });
        person->Then([] { BattleTapAtCell(23); });  // the partner: join back
        person->Then([] { BattleCommand(kButtonStart); });
        std::vector<int32_t> afterSplit;
        person->script.insert(person->script.begin() + 2, [&] { afterSplit = Counts(sides.attacker.army); });
        RunPlacementPhase();
        EXPECT_EQ(person->offered.max, units - 1);
        EXPECT_EQ(person->offered.proposal, units / 2);  // (max + 1) / 2
        EXPECT_EQ(afterSplit, (std::vector<int32_t>{units - units / 2, units / 2}));
        EXPECT_EQ(Counts(sides.attacker.army), (std::vector<int32_t>{units}));
        EXPECT_EQ(g_battle.grid->Cell(23).occupant, A(0));
        EXPECT_EQ(g_battle.grid->Cell(13).occupant, nullptr);
    }
}

// While a move waits for its confirmation, a tap elsewhere is a tap of its
// own: on another free cell it chooses that cell, on a squad it selects it.
TEST_F(HumanSideTest, ATapBesideTheChosenCellChoosesAgain)
{
    constexpr uint8_t kBow = 0;  // the bow squad's own cell
    const struct {
        const char* what;
        std::vector<uint8_t> taps;  // after 45, a free zone cell chosen for the sword squad
        uint32_t swordCell;         // where the sword squad ends (0: where it started)
        uint32_t bowCell;           // and the bow squad
    } cases[] = {
        {"another free cell, then it again", {46, 46}, 46, 0},
        {"the other squad, then a cell twice", {kBow, 45, 45}, 0, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sides.attacker.army.Clear();
        sides.defender.army.Clear();
        AddSquad(sides.attacker, types.sword, 10);
        AddSquad(sides.attacker, types.bow, 10);
        AddSquad(sides.defender, types.sword, 10);
        Begin();
        const uint32_t swordStart = A(0)->cell;
        const uint32_t bowStart = A(1)->cell;
        person->Then([] { BattleTapAtCell(45); });
        for (const uint8_t tap : c.taps) {
            const uint8_t cell = tap == kBow ? uint8_t(bowStart) : tap;
            person->Then([cell] { BattleTapAtCell(cell); });
        }
        person->Then([] { BattleCommand(kButtonStart); });
        RunPlacementPhase();
        EXPECT_TRUE(person->script.empty());
        EXPECT_EQ(A(0)->cell, c.swordCell != 0 ? c.swordCell : swordStart);
        EXPECT_EQ(A(1)->cell, c.bowCell != 0 ? c.bowCell : bowStart);
        EndBattle();
        person.reset();
        screen.reset();
    }
}

// A stage's button pressed a second time puts the stage away: the tap that
// follows chooses where to move, and splits or joins nothing.
TEST_F(HumanSideTest, SplitOrJoinPressedAgainLeavesItsStage)
{
    const struct {
        uint32_t button;
        std::vector<int32_t> after;
    } cases[] = {{kButtonSplit, {3, 2}}, {kButtonJoin, {3, 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button == kButtonSplit ? "split" : "join");
        sides.attacker.army.Clear();
        sides.defender.army.Clear();
        PrefBattleOptions[4] = 1;  // splitting allowed
        AddSquad(sides.attacker, types.sword, 5);
        AddSquad(sides.defender, types.sword, 10);
        Begin();
        const uint32_t button = c.button;
        // Two squads of the same kind, the second on cell 23 and the first selected.
        person->Then([] { BattleCommand(kButtonSplit); });
        person->Then([] { BattleTapAtCell(23); });
        person->Then([button] { BattleCommand(button); });
        person->Then([button] { BattleCommand(button); });
        person->Then([] { BattleTapAtCell(24); });  // a free cell: a split there, were it still armed
        person->Then([] { BattleTapAtCell(23); });  // the partner: a join, were it still armed
        person->Then([] { BattleCommand(kButtonStart); });
        RunPlacementPhase();
        EXPECT_TRUE(person->script.empty());
        EXPECT_EQ(Counts(sides.attacker.army), c.after);
        EXPECT_EQ(g_battle.grid->Cell(24).occupant, nullptr);
        EndBattle();
        person.reset();
        screen.reset();
    }
}

TEST_F(HumanSideTest, SplitLimits)
{
    PrefBattleOptions[4] = 1;
    for (int i = 0; i < 6; ++i)
        AddSquad(sides.attacker, types.sword, i == 0 ? 1 : 4);
    AddSquad(sides.defender, types.sword, 10);
    Begin();
    CPlacementMode mode(human);
    mode.selected = A(0);
    EXPECT_FALSE(mode.CanSplit());  // one unit
    mode.selected = A(1);
    EXPECT_FALSE(mode.CanSplit());  // six squads already
    A(5)->count = 0;
    EXPECT_TRUE(mode.CanSplit());
    EXPECT_TRUE(mode.CanJoin());
    EXPECT_EQ(AskSplitAmount(5), 3);
}

// When both sides deploy by hand, the side that deploys second has its own
// columns alone: the first side's zone is gone, and a tap there moves none
// of its squads.
TEST_F(HumanSideTest, TheSecondSideDeploysInItsOwnColumnsAlone)
{
    sides.params.defenderSideKind = kSideKindHuman;
    AddSquad(sides.attacker, types.sword, 10);
    AddSquad(sides.defender, types.sword, 10);
    Begin();
    std::set<int> zoneColumns;
    const uint8_t start = uint8_t(D(0)->cell);
    person->Then([] { BattleCommand(kButtonStart); });  // the attacker's deployment done
    person->Then([&] {
        for (int cell = 0; cell < g_battle.grid->cellCount; ++cell)
            if (g_battle.highlight[size_t(cell)] == 2)
                zoneColumns.insert(cell % g_battle.grid->columns);
        BattleTapAtCell(45);  // row 4, column 1: the attacker's zone
    });
    person->Then([] { BattleTapAtCell(45); });
    person->Then([] { BattleCommand(kButtonStart); });
    RunPlacementPhase();
    const int columns = g_battle.grid->columns;
    EXPECT_EQ(zoneColumns, (std::set<int>{columns - 3, columns - 2}));
    EXPECT_EQ(D(0)->cell, start);
    EXPECT_EQ(g_battle.grid->Cell(45).occupant, nullptr);
}

// However few units a squad has beyond its one, the person's answer is what
// splits off: one of two, one or two of three, and the rest.
TEST_F(HumanSideTest, SplittingTheSmallestSquadsGivesWhatThePersonChose)
{
    PrefBattleOptions[4] = 1;
    struct Case {
        int32_t count;
        int32_t answer;  // 0: the offered amount
        std::vector<int32_t> after;
    };
    const Case cases[] = {{2, 0, {1, 1}}, {3, 0, {2, 1}}, {3, 2, {1, 2}}, {5, 1, {4, 1}}, {5, 4, {1, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("a squad of " + std::to_string(c.count) + ", answer " + std::to_string(c.answer));
        sides.attacker.army.Clear();
        sides.defender.army.Clear();
        AddSquad(sides.attacker, types.sword, c.count);
        AddSquad(sides.defender, types.sword, 10);
        Begin();
        person->splitAnswer = c.answer;
        std::vector<int32_t> afterSplit;
        const CArmyItem* onTheCell = nullptr;
        person->Then([] { BattleCommand(kButtonSplit); });
        person->Then([] { BattleTapAtCell(23); });
        person->Then([&] {
            afterSplit = Counts(sides.attacker.army);
            onTheCell = g_battle.grid->Cell(23).occupant;
            BattleCommand(kButtonStart);
        });
        RunPlacementPhase();
        EXPECT_TRUE(person->script.empty());
        EXPECT_EQ(person->offered.max, c.count - 1);
        ASSERT_EQ(afterSplit, c.after);
        EXPECT_EQ(onTheCell, A(1));  // the new squad stands where the person tapped
        EndBattle();
        person.reset();
        screen.reset();
    }
}

// Each confirmed move hands the deployment on to the next squad of the army,
// and after the last squad to the first again: three moves place the first
// squad, the second, then the first once more.
TEST_F(HumanSideTest, AMoveInTheDeploymentSelectsTheNextSquad)
{
    AddSquad(sides.attacker, types.sword, 10);
    AddSquad(sides.attacker, types.bow, 10);
    AddSquad(sides.defender, types.sword, 10);
    Begin();
    // Where the two squads stand after each move.
    std::vector<std::pair<uint32_t, uint32_t>> after;
    for (const uint8_t cell : {45, 46, 67}) {  // free cells of the zone's columns 1 and 2
        person->Then([cell] { BattleTapAtCell(cell); });
        person->Then([cell] { BattleTapAtCell(cell); });  // the same cell again: confirmed
        person->Then([&] { after.emplace_back(A(0)->cell, A(1)->cell); });
    }
    person->Then([] { BattleCommand(kButtonStart); });
    const uint32_t secondStart = A(1)->cell;
    RunPlacementPhase();
    using Cells = std::vector<std::pair<uint32_t, uint32_t>>;
    EXPECT_EQ(after, (Cells{{45, secondStart}, {45, 46}, {67, 46}}));
}

TEST_F(HumanTurnTest, TappingTheSameMarkTwiceCarriesTheOrderOut)
{
    AddSquad(sides.attacker, types.axe, 20);
    AddSquad(sides.defender, types.sword, 10);
    BeginTurns();
    SetMovePoints(A(0), 3);
    person->Then([] { BattleTapAtCell(60); });  // the enemy: an attack order
    person->Then([&] {
        EXPECT_EQ(PlanWord(A(0)), kPlanAttack);
        EXPECT_EQ(TargetSquad(A(0)), D(0));
        ASSERT_EQ(person->shownMarks.size(), 1u);  // without expert mode only the target
        EXPECT_EQ(person->shownMarks[0].kind, kMarkTarget);
        BattleTapAtCell(60);
    });
    human->PlayTurn();
    EXPECT_LT(D(0)->count, 10);  // it walked up and struck
    EXPECT_EQ(MovePoints(A(0)), 0);
    EXPECT_NE(BattleResult, kBattleStopped);
}

TEST_F(HumanTurnTest, ExpertModeOffersApproachDirections)
{
    PrefBattleOptions[6] = 1;
    AddSquad(sides.attacker, types.axe, 20);
    AddSquad(sides.defender, types.sword, 10);
    BeginTurns();
    std::vector<std::pair<uint8_t, uint32_t>> marks;  // cell and kind
    int32_t orderCell = -1;
    person->Then([] { BattleTapAtCell(60); });
    person->Then([&] {
        for (const ScreenMark& m : person->shownMarks)
            marks.emplace_back(m.cell, m.kind);
        BattleTapAtCell(59);  // direction 2 (left)
    });
    person->Then([&] {
        orderCell = OrderCell(A(0));
        BattleCommand(kCommandStop);
    });
    human->PlayTurn();
    // The target mark, and each cell around it marked with the direction
    // the squad would strike from.
    std::vector<std::pair<uint8_t, uint32_t>> expected{{60, kMarkTarget}};
    for (uint8_t d = 0; d < 6; ++d)
        expected.emplace_back(g_battle.grid->Neighbour(60, d), kMarkApproach + d);
    std::sort(marks.begin(), marks.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(marks, expected);
    EXPECT_EQ(orderCell, 2);
}

TEST_F(HumanTurnTest, GuardPutsASquadInDefence)
{
    AddSquad(sides.attacker, types.sword, 10);
    AddSquad(sides.defender, types.sword, 10);
    BeginTurns();
    person->Then([] { BattleCommand(kButtonGuard); });
    human->PlayTurn();
    EXPECT_EQ(DefencePercent(A(0)), kStanceDefending);
    EXPECT_EQ(MovePoints(A(0)), 0);
    EXPECT_EQ(human->modeIndex, kModeOrders);  // no squad left to act: no automatic play
    EXPECT_NE(BattleResult, kBattleStopped);
}

// A battle already won must not open the winner's turn: neither the
// turn-start notice nor a question to the person. Only the number of units
// counts, not hit points a dead squad still carries.
TEST_F(HumanTurnTest, ATurnOpensOnlyAgainstAnEnemyWithUnitsLeft)
{
    struct Case {
        const char* what;
        void (*enemy)(CArmy& army);
        bool opens;
    };
    const Case cases[] = {
        {"the last enemy squad killed last turn",
         [](CArmy& army) {
             army.Item(1)->count = 0;
             army.Item(0)->TakeDamage(army.Item(0)->TotalHitPoints());
         },
         false},
        {"enemy squads with no units but hit points left",
         [](CArmy& army) {
             for (int i = 0; i < army.Count(); ++i) {
                 army.Item(i)->count = 0;
                 army.Item(i)->hitPoints = 4;
             }
         },
         false},
        {"one living enemy unit",
         [](CArmy& army) {
             army.Item(1)->count = 0;
             army.Item(0)->TakeDamage(army.Item(0)->TotalHitPoints() - 1);
         },
         true},
    };
    int notices = 0;
    // The turn-start hook outlives the battle's other hooks: it must not be
    // left bound to this test's counter.
    struct Unbind {
        ~Unbind() { g_battleHooks.turnStart.Delete(); }
    } unbind;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SwordAgainstSword();
        AddSquad(sides.defender, types.sword, 10);
        BeginTurns();
        c.enemy(sides.defender.army);
        ASSERT_EQ(D(0)->count + D(1)->count, c.opens ? 1 : 0);
        const uint8_t stance = DefencePercent(A(0));
        ASSERT_NE(stance, kStanceDefending);
        notices = 0;
        g_battleHooks.turnStart.Bind([&] { ++notices; });
        if (c.opens)
            person->Then([] { BattleCommand(kButtonGuard); });
        human->PlayTurn();
        EXPECT_EQ(notices, c.opens ? 1 : 0);
        EXPECT_EQ(person->passes, c.opens ? 1 : 0);
        EXPECT_EQ(DefencePercent(A(0)), c.opens ? kStanceDefending : stance);
        EXPECT_TRUE(person->script.empty()) << "the person was never asked";
        person->script.clear();
        EndBattle();
        person.reset();
        screen.reset();
    }
}

TEST_F(HumanTurnTest, TappingTheSelectedSquadClearsItsOrder)
{
    AddSquad(sides.attacker, types.sword, 10);
    AddSquad(sides.defender, types.sword, 10);
    BeginTurns();
    person->Then([] { BattleTapAtCell(60); });
    person->Then([] { BattleTapAtCell(57); });
    person->Then([] { BattleTapAtCell(120); });  // the border: nothing
    person->Then([] { BattleCommand(kCommandStop); });
    human->PlayTurn();
    EXPECT_EQ(PlanWord(A(0)), kPlanNone);
    EXPECT_EQ(TargetSquad(A(0)), nullptr);
    EXPECT_EQ(D(0)->count, 10);
}

TEST_F(HumanTurnTest, AutomaticPlayFinishesTheTurn)
{
    AddSquad(sides.attacker, types.axe, 20);
    AddSquad(sides.defender, types.sword, 10);
    BeginTurns();
    human->autoByte = 1;
    human->PlayTurn();  // no input needed at all
    EXPECT_EQ(human->modeIndex, kModeAuto);
    EXPECT_LT(D(0)->count, 10);
    EXPECT_NE(g_battleStateWords.c & kButtonAuto, 0u);
    EXPECT_EQ(person->passes, 0);
}

// Auto switched off while the computer plays for the person stops the play
// once the squad then moving has finished, whether it was carrying out the
// person's orders or playing squads that had none: the squads that have not
// acted yet keep their places, and the person is asked for their orders.
TEST_F(HumanTurnTest, AutoSwitchedOffDuringAutomaticPlayHandsTheRestOfTheTurnBack)
{
    struct Case {
        const char* what;
        bool ordered[2];  // which of the two squads hold an attack order
        int mover;        // the squad that acts before the switch, -1 either
    };
    const Case cases[] = {
        {"both carrying out the person's orders", {true, true}, -1},
        // The computer's round goes from the army's last squad to the first.
        {"neither with an order, played by the computer", {false, false}, 1},
        // The computer plays the squads without orders first: the army's
        // last squad goes before the first one's order.
        {"the last squad played by the computer, the first one's order waiting", {true, false}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BeginTwoAgainstOne(types.sword);
        for (int i = 0; i < 2; ++i) {
            if (c.ordered[i]) {
                SetPlanWord(A(i), kPlanAttack);
                SetTargetSquad(A(i), D(0));
            }
        }
        const uint32_t before[2] = {A(0)->cell, A(1)->cell};
        int switchedOff = 0;
        person->whileWaiting = [&] {
            if (switchedOff++ > 0)
                return;
            PressAuto(false);
        };
        std::vector<int> moved;
        uint32_t mode = 0;
        const CSquad* selected = nullptr;
        person->Then([&] {
            for (int i = 0; i < 2; ++i)
                if (A(i)->cell != before[i])
                    moved.push_back(i);
            mode = human->modeIndex;
            selected = human->ordersMode->selected;
            BattleCommand(kCommandStop);
        });
        human->autoByte = 1;
        human->PlayTurn();
        EXPECT_TRUE(person->script.empty()) << "the person was never asked";
        person->script.clear();
        // Each row checked to its end even where another one stops short.
        [&] {
            ASSERT_GT(switchedOff, 0) << "the automatic play never waited for an animation";
            EXPECT_EQ(human->autoByte, 0);
            ASSERT_EQ(moved.size(), 1u) << "only the squad that was acting moved";
            if (c.mover >= 0) {
                EXPECT_EQ(moved[0], c.mover);
            }
            EXPECT_EQ(mode, uint32_t(kModeOrders));
            ASSERT_NE(selected, nullptr);
            EXPECT_EQ(selected, A(1 - moved[0])) << "the squad asked for is the one that has not acted";
            EXPECT_EQ(MovePoints(selected), 2) << "its move points are left to the person";
        }();
        EndBattle();
        person.reset();
        screen.reset();
    }
}

TEST_F(HumanSideTest, APersonOnAutomaticPlayFightsAWholeBattle)
{
    AddSquad(sides.attacker, types.sword, 30);
    AddSquad(sides.attacker, types.bow, 15);
    AddSquad(sides.defender, types.sword, 20);
    AddSquad(sides.defender, types.axe, 5);
    Begin();
    person->Then([] { BattleCommand(kButtonStart); });
    SetRandomState(2024);
    RunPlacementPhase();
    human->autoByte = 1;
    RunBattleTurns(100);
    EXPECT_EQ(BattleResult, kBattleEnded);
    EXPECT_TRUE(sides.attacker.army.HasUnits() != sides.defender.army.HasUnits());
    EXPECT_EQ(person->passes, 1);  // only the placement asked the person
}

TEST_F(HumanTurnTest, GivingUp)
{
    AddSquad(sides.attacker, types.sword, 10);
    AddSquad(sides.defender, types.sword, 10);
    BeginTurns();
    // A person attacking a computer: whoever is active, the person gives up.
    g_battle.activeSide = 0;
    BattleCommand(kCommandGiveUp);
    EXPECT_EQ(BattleResult, kBattleAttackerGaveUp);
    // Outside a running game a person may always give up, except the
    // defender of a capital.
    EXPECT_TRUE(human->MayGiveUp());
}

TEST_F(HumanTurnTest, ADefendingPersonAtACapitalMayNotGiveUp)
{
    sides.castle.capital = 1;
    BeginSiegeOfAPerson(10, 0);
    EXPECT_FALSE(g_battle.defenderSide->MayGiveUp());
    // Nor may a computer attacker leave a person's capital; elsewhere it may.
    EXPECT_FALSE(g_battle.attackerSide->MayGiveUp());
    sides.castle.capital = 0;
    EXPECT_TRUE(g_battle.attackerSide->MayGiveUp());
    EXPECT_TRUE(g_battle.defenderSide->MayGiveUp());
}

// A person's sword on 57 with an order to walk to a cell, the enemy's sword
// far off on 64, and the person's side on automatic play.
class StandingOrdersTest : public HumanTurnTest {
protected:
    void BeginWithAnOrder(uint8_t orderCell, bool keepOrders)
    {
        PrefBattleOptions[5] = keepOrders ? 1 : 0;
        BeginTurns();
        g_battle.defenderSide->PlaceSquadAt(D(0), 64);
        SetPlanWord(A(0), kPlanMove);
        SetOrderCell(A(0), orderCell);
        human->autoByte = 1;
    }
    void NextRound()
    {
        for (int i = 0; i < sides.attacker.army.Count(); ++i)
            SetMovePoints(A(i), 2);
        human->PlayTurn();
    }
};

// An order out of one turn's reach is kept: the squad walks its two cells a
// round until it stands where it was sent, whether the preferences keep
// orders or not.
TEST_F(StandingOrdersTest, AnOrderOutOfReachIsCarriedOnNextRound)
{
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "orders kept" : "orders not kept");
        SwordAgainstSword();
        BeginWithAnOrder(61, keep);
        human->PlayTurn();
        EXPECT_EQ(A(0)->cell, 59u);
        EXPECT_EQ(PlanWord(A(0)), kPlanMove) << "the order stays for the next round";
        NextRound();
        EXPECT_EQ(A(0)->cell, 61u);
        EXPECT_EQ(person->passes, 0) << "the automatic play never asked the person";
        EndBattle();
        person.reset();
        screen.reset();
    }
}

// Two squads sent against one enemy of a single unit: the first kills it,
// and the second's order comes to nothing. When orders are kept that squad
// waits where it stands; otherwise the automatic play spends its points as
// the battle AI would, walking at the other enemy.
TEST_F(StandingOrdersTest, ASquadWhoseOrderCameToNothingWaitsOnlyWhenOrdersAreKept)
{
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "orders kept" : "orders not kept");
        sides.attacker.army.Clear();
        sides.defender.army.Clear();
        AddSquad(sides.attacker, types.sword, 10);
        AddSquad(sides.attacker, types.sword, 10);
        AddSquad(sides.defender, types.sword, 1);
        AddSquad(sides.defender, types.sword, 10);
        PrefBattleOptions[5] = keep ? 1 : 0;
        BeginTurns();
        g_battle.defenderSide->PlaceSquadAt(D(0), 58);
        g_battle.defenderSide->PlaceSquadAt(D(1), 64);
        human->PlaceSquadAt(A(1), 35);
        for (int i = 0; i < 2; ++i) {
            SetMovePoints(A(i), 2);
            SetPlanWord(A(i), kPlanAttack);
            SetTargetSquad(A(i), D(0));
        }
        human->autoByte = 1;
        human->PlayTurn();
        ASSERT_EQ(D(0)->count, 0);
        EXPECT_EQ(A(1)->cell == 35u, keep);
        EXPECT_EQ(person->passes, 0);
        EndBattle();
        person.reset();
        screen.reset();
    }
}

// With orders kept, a squad without an order stops the automatic play before
// any order is carried out: the person is asked, and is shown the standing
// order of the squad that can still act. Without, the automatic play plays
// the whole turn and carries the order out.
TEST_F(StandingOrdersTest, WithOrdersKeptASquadWithoutOrderHandsTheTurnBack)
{
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "orders kept" : "orders not kept");
        sides.attacker.army.Clear();
        sides.defender.army.Clear();
        AddSquad(sides.attacker, types.sword, 10);
        AddSquad(sides.attacker, types.sword, 10);
        AddSquad(sides.defender, types.sword, 10);
        BeginWithAnOrder(61, keep);
        human->PlaceSquadAt(A(1), 35);
        SetMovePoints(A(1), 2);
        const CSquad* selected = nullptr;
        std::vector<ScreenMark> marks;
        if (keep) {
            person->Then([&] {
                selected = human->ordersMode->selected;
                marks = person->shownMarks;
                BattleCommand(kCommandStop);
            });
        }
        human->PlayTurn();
        if (keep) {
            EXPECT_EQ(A(0)->cell, 57u) << "no order was carried out";
            EXPECT_EQ(selected, A(0));
            ASSERT_EQ(marks.size(), 1u);
            EXPECT_EQ(marks[0].kind, kMarkDestination);
            EXPECT_EQ(marks[0].cell, 61);
        } else {
            EXPECT_EQ(A(0)->cell, 59u);
            EXPECT_EQ(person->passes, 0);
        }
        EndBattle();
        person.reset();
        screen.reset();
    }
}

// With the battle AI as the program installs it, a squad sent one cell off
// and told to go at once (the destination tapped twice) gets there, and its
// order is done. When orders are kept it has none next round; otherwise the
// battle AI spent the rest of its turn giving it one of its own, which the
// person is shown next round: the enemy as its target.
TEST_F(StandingOrdersTest, ASquadThatReachedItsDestinationHasNoOrderOnlyWhenOrdersAreKept)
{
    InstallBattleAiPlayer();
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "orders kept" : "orders not kept");
        SwordAgainstSword();
        PrefBattleOptions[5] = keep ? 1 : 0;
        BeginTurns();
        person->Then([] { BattleTapAtCell(58); });
        person->Then([] { BattleTapAtCell(58); });
        human->PlayTurn();
        ASSERT_EQ(A(0)->cell, 58u);
        const CSquad* selected = nullptr;
        std::vector<ScreenMark> marks;
        person->Then([&] {
            selected = human->ordersMode->selected;
            marks = person->shownMarks;
            BattleCommand(kCommandStop);
        });
        NextRound();
        EXPECT_EQ(selected, A(0));
        if (keep) {
            EXPECT_TRUE(marks.empty());
        } else {
            ASSERT_EQ(marks.size(), 1u);
            EXPECT_EQ(marks[0].kind, kMarkTarget);
            EXPECT_EQ(marks[0].cell, 60);
        }
        EndBattle();
        person.reset();
        screen.reset();
    }
}

// The orders mode asks the person first for a squad that shoots and can
// still move, then for one that can move and has no order of its own (or
// stands guard), then for any that can move, and, when none can, for an idle
// one; among equals the army's order decides. "Guard" on each squad asked for
// shows the whole order a turn goes in; "Turn" on a squad without an order
// has nothing to carry out and passes on to the next squad.
TEST_F(HumanTurnTest, TheOrdersModeAsksForShootersFirstThenSquadsWithoutOrders)
{
    struct Squad {
        bool bow;
        uint32_t plan;  // an attack order aims at the enemy's squad
        uint16_t moves;
        bool fallen;
    };
    constexpr Squad kSword{false, kPlanNone, 2, false};
    constexpr Squad kBow{true, kPlanNone, 2, false};
    constexpr Squad kSwordAttacking{false, kPlanAttack, 2, false};
    struct Case {
        const char* what;
        std::vector<Squad> squads;  // on 57, 35 and 79
        std::vector<int> asked;     // the squads asked for, in turn
        const char* presses = "";   // on each: 'T' "Turn", else "Guard"
    };
    const Case cases[] = {
        {"a shooter behind a swordsman", {kSword, kBow}, {1, 0}},
        {"a shooter in front", {kBow, kSword}, {0, 1}},
        {"a shooter between two", {kSword, kBow, kSword}, {1, 0, 2}},
        {"a shooter last of three", {kSword, kSword, kBow}, {2, 0, 1}},
        {"a shooter with an order of its own", {kSword, {true, kPlanAttack, 2, false}}, {1, 0}},
        {"a shooter without moves", {kSwordAttacking, {true, kPlanNone, 0, false}}, {0}},
        {"a fallen shooter", {kSword, {true, kPlanNone, 2, true}}, {0}},
        {"a squad without an order before one with", {kSwordAttacking, kSword}, {1, 0}},
        {"a guarding squad counts as one without an order",
         {kSwordAttacking, {false, kPlanGuard, 2, false}},
         {1, 0}},
        {"each rule in turn", {kSwordAttacking, kSword, kBow}, {2, 1, 0}},
        {"all with orders: the first that can move", {{false, kPlanAttack, 0, false}, kSwordAttacking}, {1}},
        {"none can move: the one without an order",
         {{false, kPlanAttack, 0, false}, {false, kPlanNone, 0, false}},
         {1}},
        {"none can move, all with orders: nobody",
         {{false, kPlanAttack, 0, false}, {true, kPlanAttack, 0, false}},
         {}},
        {"\"Turn\" without an order", {kSword, kSword}, {0, 1, 0}, "T"},
        {"\"Turn\" without an order, on a shooter", {kSword, kBow}, {1, 0, 1}, "T"},
    };
    const uint8_t cells[] = {57, 35, 79};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sides.attacker.army.Clear();
        sides.defender.army.Clear();
        for (const Squad& q : c.squads)
            AddSquad(sides.attacker, q.bow ? types.bow : types.sword, 10);
        AddSquad(sides.defender, types.sword, 10);
        BeginTurns();
        for (size_t i = 0; i < c.squads.size(); ++i) {
            const Squad& q = c.squads[i];
            CSquad* s = A(int(i));
            human->PlaceSquadAt(s, cells[i]);
            SetMovePoints(s, q.moves);
            SetPlanWord(s, q.plan);
            if (q.plan == kPlanAttack)
                SetTargetSquad(s, D(0));
            if (q.fallen)
                s->count = 0;
        }
        std::vector<int> asked;
        for (size_t n = 0; n < c.asked.size(); ++n) {
            const uint32_t button = n < strlen(c.presses) && c.presses[n] == 'T' ? kButtonTurn : kButtonGuard;
            person->Then([&, button] {
                const CSquad* selected = human->ordersMode->selected;
                asked.push_back(selected ? sides.attacker.army.IndexOf(selected) : -1);
                BattleCommand(button);
            });
        }
        human->PlayTurn();
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(person->passes, int(c.asked.size())) << "the person was asked once more";
        EXPECT_NE(BattleResult, kBattleStopped);
        person->script.clear();
        EndBattle();
        person.reset();
        screen.reset();
    }
}

// While the battle waits for its animations the person's commands are
// dropped, all but "Auto", which may be switched at any moment.
TEST_F(HumanTurnTest, WhileTheAnimationsPlayOnlyAutoIsTaken)
{
    struct Case {
        const char* what;
        uint32_t button;
        bool waiting;
        bool guarded;  // the squad asked for was put in defence
        bool autoOn;
    };
    const Case cases[] = {
        {"\"Guard\" at rest", kButtonGuard, false, true, false},
        {"\"Guard\" while animations play", kButtonGuard, true, false, false},
        {"\"Turn\" while animations play", kButtonTurn, true, false, false},
        {"\"Auto\" while animations play", kButtonAuto, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SwordAgainstSword();
        BeginTurns();
        SetPlanWord(A(0), kPlanAttack);
        SetTargetSquad(A(0), D(0));
        bool guarded = false;
        bool autoOn = false;
        person->Then([&] {
            g_waitingForEvents = c.waiting;
            if (c.button == kButtonAuto)
                PressAuto(true);
            else
                BattleCommand(c.button);
            g_waitingForEvents = false;
            guarded = DefencePercent(A(0)) == kStanceDefending;
            autoOn = human->autoByte != 0;
            BattleCommand(kCommandStop);
        });
        human->PlayTurn();
        EXPECT_EQ(guarded, c.guarded);
        EXPECT_EQ(autoOn, c.autoOn);
        EXPECT_EQ(D(0)->count, 10) << "nobody struck";
        EndBattle();
        person.reset();
        screen.reset();
    }
}

// A battle restored in the middle of a defending person's catapult stage
// goes on from there: to the catapults still to fire, and after them, or
// straight away when they all had fired, to the person's orders.
TEST_F(HumanTurnTest, ARestoredCatapultStageGoesOnToTheOrders)
{
    struct Case {
        const char* what;
        uint8_t done;                 // the stage as it was saved
        std::vector<uint32_t> modes;  // the modes the person is asked in
    };
    const Case cases[] = {
        {"every catapult fired", 1, {kModeOrders}},
        {"a catapult still to fire", 0, {kModeCatapult, kModeOrders}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSiegeScene* scene = BeginSiegeWithAnAttackerBeforeTheMoat(10, 1);
        auto* defender = static_cast<CHumanSideController*>(g_battle.defenderSide);
        g_battle.activeSide = 0;
        defender->modeIndex = kModeCatapult;
        defender->currentMode = defender->catapultMode;
        defender->catapultMode->done = c.done;
        defender->catapultMode->nextIndex = 0;
        std::vector<uint32_t> modes;
        // At the catapult the person aims at the enemy and fires; asked for
        // orders, he stops.
        person->Then([&] {
            modes.push_back(defender->modeIndex);
            if (defender->modeIndex != kModeCatapult) {
                BattleCommand(kCommandStop);
                return;
            }
            BattleTapAtCell(59);
            person->script.push_front([&] {
                BattleTapAtCell(59);
                person->script.push_front([&] {
                    modes.push_back(defender->modeIndex);
                    BattleCommand(kCommandStop);
                });
            });
        });
        defender->ContinueTurn();
        EXPECT_EQ(modes, c.modes);
        EXPECT_EQ(scene->catapults[0]->targetCell, c.done ? 0 : 59);
        person->script.clear();
        EndBattle();
        person.reset();
        screen.reset();
    }
}

// Carrying out a turn, the squads that shoot act before the others, wherever
// they stand in the army: the archers' volley comes before the swordsmen
// walk.
TEST_F(HumanTurnTest, ShootersActFirstInAnAutomaticTurn)
{
    BeginTwoAgainstOne(types.bow);
    human->currentMode = human->autoMode;
    human->modeIndex = kModeAuto;
    screen->events.clear();
    human->autoMode->ExecuteOrders();
    auto firstEventOf = [&](const CSquad* squad) {
        for (size_t i = 0; i < screen->events.size(); ++i)
            if (screen->events[i].battleHandle == squad->battleHandle)
                return int(i);
        return -1;
    };
    const int archers = firstEventOf(A(1));
    const int swordsmen = firstEventOf(A(0));
    ASSERT_GE(archers, 0) << "the archers acted";
    ASSERT_GE(swordsmen, 0) << "the swordsmen acted";
    EXPECT_LT(archers, swordsmen);
    EXPECT_LT(D(0)->count, 10) << "the volley hit";
}

// The order a squad was given is named to the screen, whose action button
// shows it: a blow, a shot or a move.
TEST_F(HumanTurnTest, AnOrderShownNamesItsKindToTheScreen)
{
    AddSquad(sides.attacker, types.sword, 10);
    AddSquad(sides.attacker, types.bow, 10);
    AddSquad(sides.defender, types.sword, 10);
    BeginTurns();
    std::vector<uint32_t> named;
    g_battleHooks.orderInfo.Bind([&named](uint32_t order) { named.push_back(order); });
    SetAttackOrder(A(0), D(0), 0);
    human->ordersMode->ShowOrder(A(0));
    SetAttackOrder(A(1), D(0), 0);
    human->ordersMode->ShowOrder(A(1));
    SetMoveOrder(A(0), 46);
    human->ordersMode->ShowOrder(A(0));
    g_battleHooks.orderInfo.Delete();
    EXPECT_EQ(named, (std::vector<uint32_t>{1, 2, 3}));
}

TEST_F(HumanTurnTest, TheModeRecordStreamsBack)
{
    AddSquad(sides.attacker, types.sword, 10);
    AddSquad(sides.attacker, types.bow, 10);
    AddSquad(sides.defender, types.sword, 10);
    BeginTurns();
    human->ordersMode->done = 0;
    human->ordersMode->selected = A(1);
    const std::vector<uint8_t> bytes = StreamOut([&](CByteStream& s) { human->Serialize(&s); });
    human->ordersMode->selected = A(0);
    human->modeIndex = 0;
    human->currentMode = nullptr;
    CStreamReader reader(bytes.data(), uint32_t(bytes.size()));
    ASSERT_TRUE(human->Serialize(&reader));
    EXPECT_EQ(human->modeIndex, kModeOrders);
    EXPECT_EQ(human->currentMode, human->ordersMode);
    EXPECT_EQ(human->ordersMode->selected, A(1));
    // A siege mode named in an open-field record is refused.
    std::vector<uint8_t> bad = bytes;
    bad[2 * 23] = kModeCatapult;
    CStreamReader badReader(bad.data(), uint32_t(bad.size()));
    EXPECT_FALSE(human->Serialize(&badReader));
}

}  // namespace

namespace {

// What a person sees of the battle window's commands in each phase of a
// battle both sides of which are played on the device, with splitting
// allowed: the buttons shown (word A) and, of those, the ones that act (A
// and B). The attacker leads two squads of one type (they may join), the
// defender one (it may only split).
TEST_F(HumanSideTest, EachPhaseShowsAndEnablesItsOwnButtons)
{
    constexpr uint32_t kCommands = kButtonMenu | kButtonSplit | kButtonJoin | kButtonStart | kButtonTurn |
                                   kButtonBridge | kButtonGuard | kButtonAuto;
    constexpr uint32_t kPlacing = kButtonMenu | kButtonSplit | kButtonJoin | kButtonStart;
    constexpr uint32_t kOrdering = kButtonMenu | kButtonGuard | kButtonAuto;
    struct Seen {
        uint32_t shown = 0, acting = 0;
        bool operator==(const Seen&) const = default;
    };
    struct Case {
        bool siege;
        Seen attackerPlacing, defenderPlacing, attackerOrdering, defenderOrdering;
    };
    const Case cases[] = {
        {false,
         {kPlacing, kButtonMenu | kButtonStart | kButtonSplit | kButtonJoin},
         {kPlacing, kButtonMenu | kButtonStart | kButtonSplit},
         {kOrdering, kOrdering},
         {kOrdering, kOrdering}},
        // Only the defender of a castle works its bridge; the gate and the
        // cell inside it are free, so the button acts.
        {true,
         {kPlacing, kButtonMenu | kButtonStart | kButtonSplit | kButtonJoin},
         {kPlacing, kButtonMenu | kButtonStart | kButtonSplit},
         {kOrdering, kOrdering},
         {kOrdering | kButtonBridge, kOrdering | kButtonBridge}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.siege ? "siege" : "open field");
        sides.attacker.army.Clear();
        sides.defender.army.Clear();
        sides.params.noScreen = 0;
        sides.params.attackerSideKind = kSideKindHuman;
        sides.params.defenderSideKind = kSideKindHuman;
        sides.params.kind = c.siege ? kBattleSiege : kBattleOpenField;
        sides.params.castle = c.siege ? &sides.castle : nullptr;
        sides.castle = CastleState{};
        sides.castle.moat = 1;
        sides.attacker.army.flagB = 0;  // no trebuchet: the orders come first
        PrefBattleOptions[4] = 1;
        AddSquad(sides.attacker, types.sword, 10);
        AddSquad(sides.attacker, types.sword, 10);
        AddSquad(sides.defender, types.sword, 10);
        screen = std::make_unique<ScreenDouble>();
        std::map<std::string, Seen> seen;
        // The person looks at the buttons at each wait for him, then starts
        // the battle from the placement and guards every squad in the turns.
        g_battleHooks.waitStep.Bind([&seen]() {
            while (!g_battleEventQueue.empty())
                RemoveQueuedBattleEvent(g_battleEventQueue.back());
            if (g_waitingForEvents)
                return;
            const bool attacker = g_battle.activeSide != 0;
            auto* side =
                static_cast<CHumanSideController*>(attacker ? g_battle.attackerSide : g_battle.defenderSide);
            const bool placing = side->modeIndex == kModePlacement;
            const std::string key = std::string(attacker ? "attacker " : "defender ") +
                                    (placing                          ? "placing"
                                     : side->modeIndex == kModeOrders ? "ordering"
                                                                      : "other");
            const uint32_t a = g_battleStateWords.a & kCommands;
            seen.emplace(key, Seen{a, a & g_battleStateWords.b});
            if (seen.size() >= 4 || key.ends_with("other") || g_battle.turnCounter > 2)
                BattleCommand(kCommandStop);
            else
                BattleCommand(placing ? kButtonStart : kButtonGuard);
        });
        BeginBattle(&sides.params);
        RunPlacementPhase();
        RunBattleTurns(4);
        auto check = [&seen](const char* key, const Seen& expected) {
            const auto at = seen.find(key);
            ASSERT_NE(at, seen.end()) << key << " was never seen";
            EXPECT_EQ(at->second.shown, expected.shown) << key << ": shown";
            EXPECT_EQ(at->second.acting, expected.acting) << key << ": enabled";
        };
        check("attacker placing", c.attackerPlacing);
        check("defender placing", c.defenderPlacing);
        check("attacker ordering", c.attackerOrdering);
        check("defender ordering", c.defenderOrdering);
        EXPECT_EQ(seen.size(), 4u) << "no other mode came";
        EndBattle();
        screen.reset();
    }
}

}  // namespace
