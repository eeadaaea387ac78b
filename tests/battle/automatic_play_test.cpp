// A side played by hand on automatic play: the battle AI decides for it as
// it does for a computer side, at a castle too, while the orders a person
// gives stay the person's; Auto switched off hands the rest of the turn back,
// and only that turn's play is stopped.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_ai_player.h"
#include "battle/battle_ai_strategy.h"
#include "battle/battle_flow.h"
#include "battle/battle_hooks.h"
#include "battle/battle_input.h"
#include "battle/battle_scene.h"
#include "battle/battle_trainer.h"
#include "battle/human_side.h"
#include "battle/order_modes.h"
#include "battle/side_ai.h"
#include "battle/squad_battle_state.h"
#include "core/random.h"
#include "core/resource_mgr.h"
#include "game/army.h"
#include "game/battle_seam.h"
#include "game/squad_type.h"
#include "tests/battle/battle_fixture.h"
#include "tests/battle/human_side_fixture.h"
#include "tests/support/build_folder.h"

namespace {

// What a battle showed: every event the engine posted, in order, with the
// turn and phase it came in; then the result and what is left of each army.
struct BattleRecord {
    std::vector<std::string> lines;
    uint32_t result = 0;
    std::vector<int32_t> attackers, defenders;
};

class TrainerSiegeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CResourceMgr::InitFromFolder(TestDataFolder().c_str()));
        LoadSquadTypes();
        ASSERT_GE(SquadTypeRegistry().size(), 4u) << "the shipped squad types";
        m_saved = InstalledBattleAi();
        // The battle AI as the program installs it.
        InstallBattleAiPlayer();
    }
    void TearDown() override
    {
        if (g_battle.grid)
            EndBattle();
        DeleteBattleHooks();
        g_trainerSetupWindow.Delete();
        InstallBattleAi(m_saved);
        FreeSquadTypes();
        CResourceMgr::Shutdown();
    }

    // The trainer's set-up as its window opens (a siege of a castle with moat,
    // fortified walls and two catapults, the computer defending), fought to
    // its end. A person on the attacking side places the squads where the
    // battle AI would and presses the clock before the first turn.
    BattleRecord Fight(uint32_t attackerKind)
    {
        BattleRecord record;
        BattleParams params;
        g_trainerSetupWindow.Bind([attackerKind](BattleParams* p, uint32_t) -> uint16_t {
            p->kind = kBattleSiege;
            p->castle->moat = 1;
            p->castle->fortWalls = 1;
            p->castle->catapults = 2;
            p->attackerSideKind = attackerKind;
            p->defenderSideKind = kSideKindComputer;
            p->powerOption = 1;
            return 1;
        });
        if (!RunBattleTrainerSetup(&params, 0)) {
            ADD_FAILURE() << "the set-up was cancelled";
            return record;
        }
        ScreenDouble screen;
        g_battleHooks.battleEvent.Bind([&record](const BattleEvent* e) {
            const std::string when = g_battle.running ? "turn " + std::to_string(g_battle.turnCounter) +
                                                            " phase " + std::to_string(g_battle.phase)
                                                      : "before the turns";
            record.lines.push_back(when + ": object " + std::to_string(e->battleHandle) + " code " +
                                   std::to_string(e->code) + " at " + std::to_string(e->coords[2]) + "," +
                                   std::to_string(e->coords[3]));
        });
        g_battleHooks.waitStep.Bind([]() {
            while (!g_battleEventQueue.empty())
                RemoveQueuedBattleEvent(g_battleEventQueue.back());
            if (g_waitingForEvents)
                return;
            if (g_battle.phase == kPhasePlacement && g_battle.activeSide == 1) {
                AiPlaceSquads(g_battle.attackerSide);
                BattleCommand(kButtonStart);
                return;
            }
            ADD_FAILURE() << "the person was asked for more than the placement";
            BattleCommand(kCommandStop);
        });
        // Auto carries out the orders it gave in the turn before and plays
        // squads left without an order even when they cannot move, where the
        // computer clears its orders every turn and goes round again only
        // when a squad can still move: the two fight the same battle only
        // while those come out alike, as they do from this draw.
        SetRandomState(6);
        BeginBattle(&params);
        if (attackerKind == kSideKindHuman)
            static_cast<CHumanSideController*>(g_battle.attackerSide)->autoByte = 1;
        RunPlacementPhase();
        RunBattleTurns(100);
        record.result = BattleResult;
        record.attackers = Counts(params.attacker->army);
        record.defenders = Counts(params.defender->army);
        EndBattle();
        return record;
    }

    BattleAiInstall m_saved;
};

TEST_F(TrainerSiegeTest, APersonOnAutomaticPlayFightsAsAComputerAttacker)
{
    const BattleRecord computer = Fight(kSideKindComputer);
    const BattleRecord person = Fight(kSideKindHuman);
    ASSERT_EQ(computer.result, uint32_t(kBattleEnded));
    EXPECT_EQ(person.result, computer.result);
    EXPECT_EQ(person.attackers, computer.attackers);
    EXPECT_EQ(person.defenders, computer.defenders);
    ASSERT_EQ(person.lines.size(), computer.lines.size());
    for (size_t i = 0; i < person.lines.size(); ++i)
        ASSERT_EQ(person.lines[i], computer.lines[i]) << "event " << i;
}

// A squad of a shipped type as a case raises it, in army order.
struct Raised {
    const char* type;
    int32_t count;
};
using RaisedArmy = std::vector<Raised>;

// A lord's starting army and three others of the shipped squad types.
const RaisedArmy kLordsArmy = {
    {"Militia", 20}, {"Spearman", 10}, {"Swordsman", 8}, {"Archer", 10}, {"Horseman", 4}};
const RaisedArmy kFootAndArchers = {{"Militia", 15}, {"Swordsman", 8}, {"Archer", 10}};
const RaisedArmy kShootersAndAxes = {{"Archer", 10}, {"Axeman", 10}, {"Crossbowman", 10}, {"Fenrunner", 10}};
const RaisedArmy kGarrison = {{"Militia", 12}, {"Spearman", 6}, {"Archer", 8}};

// A training battle between two armies; a siege is of a castle with a moat,
// plain walls and one catapult. The person's squads stay as they were lined
// up, or go where the battle AI would place them; the computer always places
// its own.
struct TrainerBattle {
    const char* name;
    uint32_t kind;
    RaisedArmy attacker, defender;
    bool personAttacks;
    bool linedUp;
};

class AutoAgainstComputerTest : public TrainerSiegeTest {
protected:
    void TearDown() override
    {
        Finish();
        TrainerSiegeTest::TearDown();
    }

    // The battle set up through the trainer and placed, its person's side
    // played by a person (on the device) or by the computer.
    void Begin(const TrainerBattle& b, uint32_t personKind, uint32_t seed)
    {
        for (const RaisedArmy* army : {&b.attacker, &b.defender})
            for (const Raised& r : *army)
                ASSERT_NE(FindSquadType(CStr(r.type)), nullptr)
                    << r.type << ": our packs ship every squad type";
        g_trainerSetupWindow.Bind([&b, personKind](BattleParams* p, uint32_t) -> uint16_t {
            p->kind = b.kind;
            p->castle->moat = 1;
            p->castle->fortWalls = 0;
            p->castle->catapults = 1;
            for (PlayerRecord* player : {p->attacker, p->defender}) {
                player->army.Clear();
                player->slotTypes.clear();
            }
            for (const Raised& r : b.attacker)
                AddSquad(*p->attacker, FindSquadType(CStr(r.type)), r.count);
            for (const Raised& r : b.defender)
                AddSquad(*p->defender, FindSquadType(CStr(r.type)), r.count);
            p->attackerSideKind = b.personAttacks ? personKind : kSideKindComputer;
            p->defenderSideKind = b.personAttacks ? kSideKindComputer : personKind;
            p->powerOption = 1;
            return 1;
        });
        ASSERT_TRUE(RunBattleTrainerSetup(&params, 0)) << "the set-up was cancelled";
        screen = std::make_unique<ScreenDouble>();
        const bool linedUp = b.linedUp;
        g_battleHooks.waitStep.Bind([linedUp]() {
            while (!g_battleEventQueue.empty())
                RemoveQueuedBattleEvent(g_battleEventQueue.back());
            if (g_waitingForEvents)
                return;
            if (g_battle.phase == kPhasePlacement) {
                if (!linedUp)
                    AiPlaceSquads(g_battle.activeSide == 1 ? g_battle.attackerSide : g_battle.defenderSide);
                BattleCommand(kButtonStart);
                return;
            }
            ADD_FAILURE() << "the person was asked for more than the placement";
            BattleCommand(kCommandStop);
        });
        SetRandomState(seed);
        BeginBattle(&params);
        own = b.personAttacks ? &params.attacker->army : &params.defender->army;
        enemy = b.personAttacks ? &params.defender->army : &params.attacker->army;
        person = b.personAttacks ? g_battle.attackerSide : g_battle.defenderSide;
        if (personKind == kSideKindHuman)
            static_cast<CHumanSideController*>(person)->autoByte = 1;
        RunPlacementPhase();
    }
    void Finish()
    {
        if (g_battle.grid)
            EndBattle();
        screen.reset();
        params.FreeParticipants();
        own = enemy = nullptr;
        person = nullptr;
    }
    // True when the person's side is left standing alone.
    bool Won(const TrainerBattle& b, uint32_t personKind, uint32_t seed)
    {
        Begin(b, personKind, seed);
        if (!own)
            return false;
        RunBattleTurns(100);
        const bool won = BattleResult == kBattleEnded && own->HasUnits() && !enemy->HasUnits();
        Finish();
        return won;
    }
    // The order each squad of the person's army holds: plan, cell or
    // direction, and the index of its target in the enemy army.
    std::vector<std::string> OrdersHeld() const
    {
        std::vector<std::string> orders;
        for (int i = 0; i < own->Count(); ++i) {
            const CSquad* s = own->Item(i);
            orders.push_back(std::to_string(PlanWord(s)) + " " + std::to_string(OrderCell(s)) + " " +
                             std::to_string(enemy->IndexOf(TargetSquad(s))));
        }
        return orders;
    }

    BattleParams params;
    std::unique_ptr<ScreenDouble> screen;
    CArmy* own = nullptr;
    CArmy* enemy = nullptr;
    CSideController* person = nullptr;
};

// Which squad takes which target depends on the round in which the squads
// get their orders (a squad passes over a target the squads before it
// already cover): Auto hands the orders out in the round of the computer's
// own turn, in the field and before a castle, attacking and defending.
TEST_F(AutoAgainstComputerTest, AutoHandsOutTheOrdersTheComputerGivesItsOwnSide)
{
    const TrainerBattle cases[] = {
        {"lords' armies in the field, the person attacking", kBattleOpenField, kLordsArmy, kLordsArmy, true,
         false},
        {"lords' armies in the field, the person defending", kBattleOpenField, kLordsArmy, kLordsArmy, false,
         false},
        {"a lord besieging the person's shooters and axes", kBattleSiege, kLordsArmy, kShootersAndAxes, false,
         false},
        {"the person's lord besieging a garrison", kBattleSiege, kLordsArmy, kGarrison, true, false},
    };
    for (const TrainerBattle& b : cases)
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE(std::string(b.name) + ", seed " + std::to_string(seed));
            ASSERT_NO_FATAL_FAILURE(Begin(b, kSideKindHuman, seed));
            for (int i = 0; i < own->Count(); ++i)
                if (own->Item(i)->count > 0)
                    SetMovePoints(own->Item(i), own->Item(i)->type->moveSpeed);
            g_battle.turnCounter = 1;
            const uint32_t state = RandomState();
            static_cast<CHumanSideController*>(person)->autoMode->AutoPlaySquads(false);
            const std::vector<std::string> automatic = OrdersHeld();
            own->ResetBattleStates();
            SetRandomState(state);
            AiPlayTurn(person);
            const std::vector<std::string> computer = OrdersHeld();
            EXPECT_EQ(automatic, computer);
            EXPECT_TRUE(std::any_of(computer.begin(), computer.end(), [](const std::string& o) {
                return o[0] != '0';
            })) << "the computer gave orders";
            Finish();
        }
}

// Auto plays a person's side as well as the computer plays the same side,
// the person's squads lined up as they came or placed as the computer
// would: wherever the computer's play wins, Auto wins too.
TEST_F(AutoAgainstComputerTest, AutoWinsWhereTheComputerWinsWithTheSameArmies)
{
    struct Case {
        TrainerBattle battle;
        std::vector<uint32_t> seeds;
    };
    // Lined up, the person's squads start where the computer would not put
    // its own, and armies of equal price win or lose by the draw: the lord
    // whose squads stay lined up attacks a weaker army.
    const Case cases[] = {
        {{"the person's lord attacking foot and archers, lined up", kBattleOpenField, kLordsArmy,
          kFootAndArchers, true, true},
         {1, 2, 3}},
        {{"the person's lord defending against foot and archers", kBattleOpenField, kFootAndArchers,
          kLordsArmy, false, false},
         {1, 2, 3, 4, 5, 6}},
        {{"the person's lord holding a castle", kBattleSiege, kLordsArmy, kLordsArmy, false, false},
         {1, 2, 3}},
    };
    for (const Case& c : cases)
        for (uint32_t seed : c.seeds) {
            SCOPED_TRACE(std::string(c.battle.name) + ", seed " + std::to_string(seed));
            const bool computerWon = Won(c.battle, kSideKindComputer, seed);
            EXPECT_TRUE(computerWon) << "a case in which the computer's play wins";
            if (computerWon) {
                EXPECT_TRUE(Won(c.battle, kSideKindHuman, seed)) << "Auto lost";
            }
        }
}

// A melee squad before a castle whose walls all stand: the battle AI sends
// it to the weakest wall (39, of 5 points; its outer side is 38) when the AI
// plays the side, not when it only carries out what a person decided.
TEST(AutomaticPlayDecisions, TheWallIsTheAisChoiceOnlyWhenTheAiPlaysTheSide)
{
    struct Case {
        const char* name;
        uint32_t sideKind;
        uint32_t mode;      // the person's turn mode
        uint8_t loneSquad;  // 255: the automatic mode plays every squad
        bool toTheWall;
    };
    const Case cases[] = {
        {"a computer side", kSideKindMute, 0, 255, true},
        {"a person on automatic play", kSideKindHuman, kModeAuto, 255, true},
        {"a person's squad played on its own", kSideKindHuman, kModeAuto, 0, false},
        {"a person giving orders", kSideKindHuman, kModeOrders, 255, false},
    };
    const BattleAiInstall saved = InstalledBattleAi();
    InstallBattleAiPlayer();
    SetShippedBattleRules();
    BattleSquadTypes types;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleSides sides;
        AddSquad(sides.attacker, types.sword, 10);
        AddSquad(sides.defender, types.sword, 10);
        const uint8_t segments[] = {20, 5, 20, 20};
        for (int k = 0; k < 4; ++k)
            sides.castle.segments[k] = segments[k];
        sides.params.kind = kBattleSiege;
        sides.params.castle = &sides.castle;
        sides.params.noScreen = 0;
        sides.params.attackerSideKind = c.sideKind;
        ScreenDouble screen;
        BeginBattle(&sides.params);
        g_battle.scene->Prepare();
        if (auto* person = dynamic_cast<CHumanSideController*>(g_battle.attackerSide)) {
            person->modeIndex = c.mode;
            person->currentMode = c.mode == kModeAuto ? static_cast<CTurnMode*>(person->autoMode)
                                                      : static_cast<CTurnMode*>(person->ordersMode);
            person->autoMode->loneSquad = c.loneSquad;
        }
        CSquad* own = sides.attacker.army.Item(0);
        g_battle.attackerSide->PlaceSquadAt(own, 57);
        g_battle.defenderSide->PlaceSquadAt(sides.defender.army.Item(0), 59);
        SetMovePoints(own, 2);

        AiPlaySquad(g_battle.attackerSide, own);
        EXPECT_EQ(PlanWord(own) == kPlanMove && OrderCell(own) == 38, c.toTheWall);
        EndBattle();
    }
    InstallBattleAi(saved);
}

// Auto switched off stops only the automatic play it interrupted: the side's
// next one plays, whether the person switches Auto back on in the same turn
// or the side plays the next round automatically. The second sword, first in
// the computer's round, acts when the switch comes; the first, left to the
// person, is the one to watch.
TEST_F(HumanTurnTest, AutomaticPlayAfterAutoWasSwitchedOffPlaysAgain)
{
    struct Case {
        const char* what;
        bool sameTurn;
    };
    const Case cases[] = {
        {"Auto switched back on in the same turn", true},
        {"the next round played automatically", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BeginTwoAgainstOne(types.sword);
        bool switchedOff = false;
        person->whileWaiting = [&] {
            if (!switchedOff)
                PressAuto(false);
            switchedOff = true;
        };
        bool handedBack = false;
        person->Then([&] {
            handedBack = human->modeIndex == kModeOrders && human->ordersMode->selected == A(0);
            if (c.sameTurn)
                PressAuto(true);
            else
                BattleCommand(kButtonGuard);
        });
        human->autoByte = 1;
        human->PlayTurn();
        ASSERT_TRUE(switchedOff) << "the automatic play never waited for an animation";
        ASSERT_TRUE(handedBack) << "the stop handed the first sword to the person";
        if (!c.sameTurn) {
            ASSERT_EQ(A(0)->cell, 57u) << "guarded where it stood";
            for (int i = 0; i < 2; ++i)
                SetMovePoints(A(i), 2);
            human->autoByte = 1;
            human->PlayTurn();
        }
        EXPECT_NE(A(0)->cell, 57u) << "the later automatic play moved it";
        EXPECT_TRUE(person->script.empty());
        EndBattle();
        person.reset();
        screen.reset();
    }
}

// Orders the automatic play could not carry out (their target fell to the
// first sword's blow) leave their squads to the battle AI, one after the
// other. Auto switched off while the first of them walks: the last one is
// not played, keeps its place and its points, and the person is asked for
// its orders.
TEST_F(HumanTurnTest, AutoSwitchedOffWhileTheAiPlaysOrderedSquadsHandsTheRestBack)
{
    InstallBattleAiPlayer();
    AddSquad(sides.attacker, types.sword, 10);
    AddSquad(sides.attacker, types.sword, 10);
    AddSquad(sides.attacker, types.sword, 10);
    AddSquad(sides.defender, types.sword, 1);
    AddSquad(sides.defender, types.sword, 10);
    BeginTurns();
    g_battle.defenderSide->PlaceSquadAt(D(0), 58);
    g_battle.defenderSide->PlaceSquadAt(D(1), 64);
    human->PlaceSquadAt(A(1), 35);
    human->PlaceSquadAt(A(2), 79);
    for (int i = 0; i < 3; ++i) {
        SetMovePoints(A(i), 2);
        SetPlanWord(A(i), kPlanAttack);
        SetTargetSquad(A(i), D(0));
    }
    // Auto goes off at the second sword's first step.
    bool switchedOff = false;
    person->whileWaiting = [&] {
        if (switchedOff || screen->events.empty() || screen->events.back().battleHandle != A(1)->battleHandle)
            return;
        switchedOff = true;
        PressAuto(false);
    };
    uint32_t mode = 0;
    const CSquad* selected = nullptr;
    person->Then([&] {
        mode = human->modeIndex;
        selected = human->ordersMode->selected;
        BattleCommand(kCommandStop);
    });
    human->autoByte = 1;
    human->PlayTurn();
    ASSERT_EQ(D(0)->count, 0) << "the first sword's order was carried out";
    ASSERT_TRUE(switchedOff) << "the second sword was never played";
    EXPECT_NE(A(1)->cell, 35u);
    EXPECT_EQ(A(2)->cell, 79u) << "the third sword was not played";
    EXPECT_EQ(MovePoints(A(2)), 2) << "its move points are left to the person";
    EXPECT_EQ(mode, uint32_t(kModeOrders));
    EXPECT_EQ(selected, A(2));
}

}  // namespace
