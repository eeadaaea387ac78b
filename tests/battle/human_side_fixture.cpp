/*
 * Builds the fixtures for battles with a side played by hand: a scripted person bound to the
 * battle hooks, and helpers that save and restore the preferences and the installed battle AI,
 * begin a battle and place squads. The person's wait hook drives each battle: every wait empties
 * the event queue, then runs whileWaiting during animations or else takes one scripted step,
 * stopping the battle once the script is empty. TearDown checks the script before it ends any
 * running battle and deletes the hooks.
 */
#include "tests/battle/human_side_fixture.h"

#include "battle/battle_input.h"
#include "battle/human_side.h"
#include "battle/order_modes.h"
#include "battle/siege_scene.h"
#include "battle/squad_battle_state.h"
#include "core/preferences.h"
#include "game/army.h"
#include "game/battle_seam.h"

ScriptedPerson::ScriptedPerson()
{
    g_battleHooks.waitStep.Bind([this]() {
        // Events are removed from the back until none is queued, so no animation is left waiting.
        while (!g_battleEventQueue.empty())
            RemoveQueuedBattleEvent(g_battleEventQueue.back());
        // The script is not advanced while animations play, and such waits do not count in passes.
        if (g_waitingForEvents) {
            if (whileWaiting)
                whileWaiting();
            return;
        }
        ++passes;
        if (script.empty()) {
            BattleCommand(kCommandStop);
            return;
        }
        // The step is popped before it runs, so it may push further steps to the front, which run
        // on the next passes.
        auto step = script.front();
        script.pop_front();
        step();
    });
    g_battleHooks.markList.Bind([this](const std::vector<ScreenMark*>* list) {
        shownMarks.clear();
        for (const ScreenMark* m : *list)
            shownMarks.push_back(*m);
    });
    g_battleHooks.hideMarks.Bind([this]() { shownMarks.clear(); });
    g_battleHooks.splitAmount.Bind([this](SplitAmountRecord* r) {
        offered = *r;
        // A splitAnswer of 0 leaves the battle's proposal as the answer; offered keeps what was
        // proposed either way.
        if (splitAnswer > 0)
            r->proposal = splitAnswer;
    });
}

void PressAuto(bool on)
{
    // The bit in state word C is set before the command, as the window would leave the button
    // drawn.
    SetBattleStateBitsC(kButtonAuto, on);
    BattleCommand(kButtonAuto);
}

void HumanSideTest::SetUp()
{
    SetShippedBattleRules();
    // The seven option bytes are restored in TearDown; every one is then zeroed for the test.
    for (int i = 0; i < 7; ++i)
        saved[i] = PrefBattleOptions[i];
    savedAi = InstalledBattleAi();
    for (uint8_t& o : PrefBattleOptions)
        o = 0;
    sides.params.noScreen = 0;
    sides.params.attackerSideKind = kSideKindHuman;
    sides.params.defenderSideKind = kSideKindMute;
}

void HumanSideTest::TearDown()
{
    if (person) {
        EXPECT_TRUE(person->script.empty()) << person->script.size() << " scripted steps never ran";
    }
    if (g_battle.grid)
        EndBattle();
    DeleteBattleHooks();
    InstallBattleAi(savedAi);
    for (int i = 0; i < 7; ++i)
        PrefBattleOptions[i] = saved[i];
}

void HumanSideTest::Begin()
{
    screen = std::make_unique<ScreenDouble>();
    person = std::make_unique<ScriptedPerson>();
    BeginBattle(&sides.params);
    // The cast holds because SetUp made the attacker the human side.
    human = static_cast<CHumanSideController*>(g_battle.attackerSide);
}

void HumanTurnTest::BeginTurns()
{
    Begin();
    human->PlaceSquadAt(A(0), 57);
    g_battle.defenderSide->PlaceSquadAt(D(0), 60);
    human->currentMode = human->ordersMode;
    human->modeIndex = kModeOrders;
    SetMovePoints(A(0), 2);
    // Side 1 is the attacker, so the person's turn is the active one.
    g_battle.activeSide = 1;
}

void HumanTurnTest::BeginTwoAgainstOne(const CSquadType* second)
{
    sides.attacker.army.Clear();
    sides.defender.army.Clear();
    AddSquad(sides.attacker, types.sword, 10);
    AddSquad(sides.attacker, second, 10);
    AddSquad(sides.defender, types.sword, 10);
    BeginTurns();
    human->PlaceSquadAt(A(1), 35);
    SetMovePoints(A(1), 2);
}

CSiegeScene* HumanTurnTest::BeginSiegeOfAPerson(int32_t attackers, uint8_t catapults)
{
    AddSquad(sides.attacker, types.sword, attackers);
    AddSquad(sides.defender, types.sword, 10);
    sides.params.kind = kBattleSiege;
    sides.params.castle = &sides.castle;
    sides.castle.catapults = catapults;
    sides.params.attackerSideKind = kSideKindMute;
    sides.params.defenderSideKind = kSideKindHuman;
    screen = std::make_unique<ScreenDouble>();
    BeginBattle(&sides.params);
    return static_cast<CSiegeScene*>(g_battle.scene);
}

CSiegeScene* HumanTurnTest::BeginSiegeWithAnAttackerBeforeTheMoat(int32_t attackers, uint8_t catapults)
{
    sides.attacker.army.Clear();
    sides.defender.army.Clear();
    CSiegeScene* scene = BeginSiegeOfAPerson(attackers, catapults);
    person = std::make_unique<ScriptedPerson>();  // after the screen: it takes the waits over
    g_battle.attackerSide->PlaceSquadAt(A(0), 59);
    return scene;
}
