#pragma once
// A battle with a side played by hand: the person at the device scripted
// step by step, a screen double for the animations, and the battle
// preferences all off for the length of a test.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "battle/battle_hooks.h"
#include "battle/side_ai.h"
#include "battle/turn_mode.h"
#include "tests/battle/battle_fixture.h"

class CHumanSideController;
class CSiegeScene;
class CSquad;

// The person at the device: each pass of the screen's loop finishes the
// animations and carries out the next scripted action; with nothing left to
// do the person stops the battle, so no test can hang. A step the battle
// never came to fails the test as it ends: its checks would otherwise pass
// unseen.
struct ScriptedPerson {
    ScriptedPerson();
    void Then(std::function<void()> step) { script.push_back(std::move(step)); }
    std::deque<std::function<void()>> script;
    // What the person does while an animation plays.
    std::function<void()> whileWaiting;
    std::vector<ScreenMark> shownMarks;
    SplitAmountRecord offered;
    int32_t splitAnswer = 0;
    int passes = 0;  // passes that waited for the person, not for animations
};

// The person presses "Auto", the button left drawn down (on) or up (off) as
// the battle window leaves it.
void PressAuto(bool on);

// The attacker played by hand, the defender by a computer that does nothing;
// a battle AI a test installs is taken out again as it ends.
class HumanSideTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void Begin();
    CSquad* A(int i) { return sides.attacker.army.Item(i); }
    CSquad* D(int i) { return sides.defender.army.Item(i); }
    // The armies of an earlier case cleared, a sword squad of 10 on each side.
    void SwordAgainstSword()
    {
        sides.attacker.army.Clear();
        sides.defender.army.Clear();
        AddSquad(sides.attacker, types.sword, 10);
        AddSquad(sides.defender, types.sword, 10);
    }

    BattleSquadTypes types;
    BattleSides sides;
    std::unique_ptr<ScreenDouble> screen;
    std::unique_ptr<ScriptedPerson> person;
    CHumanSideController* human = nullptr;
    uint8_t saved[7];
    BattleAiInstall savedAi;
};

class HumanTurnTest : public HumanSideTest {
protected:
    // Begins with the placement done: the attacker's sword on 57, the
    // defender's on 60.
    void BeginTurns();
    // As BeginTurns with a second squad of the person's, of the given type,
    // on 35, both with their move points; the armies of an earlier case are
    // cleared.
    void BeginTwoAgainstOne(const CSquadType* second);
    // A computer besieging a person's castle of so many catapults, begun
    // before the placement.
    CSiegeScene* BeginSiegeOfAPerson(int32_t attackers, uint8_t catapults);
    // The same with the armies of an earlier case cleared, the person's
    // waits scripted anew and the attacker's first squad on 59, just before
    // the moat line.
    CSiegeScene* BeginSiegeWithAnAttackerBeforeTheMoat(int32_t attackers, uint8_t catapults);
};
