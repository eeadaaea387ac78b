// The numbers a game keeps stop at their limits whichever way they move. (The
// reader's bounds are the same limits: the saved game's tables hold a save at
// each edge and one past it.)
#include <cstdint>
#include <functional>

#include <gtest/gtest.h>

#include "game/army.h"
#include "game/game_object.h"
#include "game/player_controller.h"
#include "game/resource_bundle.h"

namespace {

TEST(NumberLimits, EachStopsAtItsLimitBothWays)
{
    // Each case moves a value in a lambda and names the value it must end at.
    struct Case {
        const char* what;
        std::function<int64_t()> moved;
        int64_t expected;
    };
    const Case cases[] = {
        {"an amount grown past the most",
         [] {
             // One below the limit plus 5 would pass it, and the value must stop at kMaxAmount
             // instead.
             Amount a = kMaxAmount - 1;
             a.Add(5);
             return int64_t(a);
         },
         kMaxAmount},
        {"an amount lowered past the least",
         [] {
             Amount a = -kMaxAmount + 1;
             a.Add(-5);
             return int64_t(a);
         },
         -kMaxAmount},
        {"an amount set past the most",
         [] {
             // Assigning a value past the limit stops at kMaxAmount, the same as adding past it.
             Amount a = int64_t(INT32_MAX) + 9;
             return int64_t(a);
         },
         kMaxAmount},
        {"a tally grown past the most",
         [] {
             Tally t = kMaxAmount;
             t.Add(1);
             return int64_t(t);
         },
         kMaxAmount},
        {"a tally lowered below none",
         [] {
             // A Tally never goes negative: 3 lowered by 4 stops at 0.
             Tally t = 3;
             t.Add(-4);
             return int64_t(t);
         },
         0},
        {"a tally's gain below none",
         [] {
             // Unlike Add, a negative Gain leaves a Tally unchanged at 10.
             Tally t = 10;
             t.Gain(-5);
             return int64_t(t);
         },
         10},
        {"experience gained past the most",
         [] {
             Experience e;
             e.Gain(kMaxAmount);
             e.Gain(1);
             return int64_t(e);
         },
         kMaxAmount},
        {"experience's negative gain",
         [] {
             // A negative gain is ignored, so 700 stays 700 rather than dropping to 40.
             Experience e;
             e.Gain(700);
             e.Gain(-660);
             return int64_t(e);
         },
         700},
        {"a byte of attacks in a row past 255",
         [] {
             // The limit comes from the field's own type, so this case follows whatever type
             // attackRepeatCount declares.
             decltype(CPlayerController::attackRepeatCount) n = UINT8_MAX;
             n.Add(1);
             return int64_t(n);
         },
         UINT8_MAX},
        {"a byte of attacks in a row below none",
         [] {
             // A default-constructed counter is expected to start at 0 and stay there when
             // lowered.
             decltype(CPlayerController::attackRepeatCount) n;
             n.Add(-1);
             return int64_t(n);
         },
         0},
        {"recruits past a squad's most",
         [] {
             SquadRecruits r = kMaxSquadUnits;
             r.Add(1);
             return int64_t(r);
         },
         kMaxSquadUnits},
        {"a squad grown past its most",
         [] {
             CSquad s;
             s.count = kMaxSquadUnits;
             // A squad stops at kMaxSquadUnits, a narrower limit than kMaxAmount, both when units
             // are added and when its count is assigned below.
             s.AddUnits(1);
             return int64_t(s.count);
         },
         kMaxSquadUnits},
        {"a squad set past its most",
         [] {
             CSquad s;
             s.count = kMaxAmount;
             return int64_t(s.count);
         },
         kMaxSquadUnits},
        {"a squad lowered below none",
         [] {
             CSquad s;
             s.count = 2;
             s.count.Add(-3);
             return int64_t(s.count);
         },
         0},
        {"a squad's units copied into a fuller one",
         [] {
             CSquad full;
             // MarkTally lets this count hold kMaxAmount; copying it into a plain squad caps it at
             // kMaxSquadUnits.
             full.count.MarkTally();
             full.count = kMaxAmount;
             CSquad s;
             s.count = full.count;
             return int64_t(s.count);
         },
         kMaxSquadUnits},
        {"a tally's squad past the most",
         [] {
             CSquad s;
             s.count = kMaxSquadUnits;
             CArmy tally;
             // Adding a full squad 600 times is expected to leave the first item at kMaxAmount,
             // not kMaxSquadUnits.
             for (int i = 0; i < 600; ++i)
                 tally.AddItem(s);
             return int64_t(tally.Item(0)->count);
         },
         kMaxAmount},
        {"a bundle added past the most",
         [] {
             CResourceBundle b;
             b[0] = kMaxAmount;
             CResourceBundle more;
             more[0] = 5;
             b.Add(more);
             return int64_t(b[0]);
         },
         kMaxAmount},
        {"a bundle grown in every kind past the most",
         [] {
             CResourceBundle b;
             b[1] = kMaxAmount - 1;
             // AddToAll is expected to stop at kMaxAmount in this kind, like Add.
             b.AddToAll(9);
             return int64_t(b[1]);
         },
         kMaxAmount},
        {"a bundle multiplied past the most",
         [] {
             CResourceBundle b;
             b[2] = kMaxAmount / 2;
             // Half the limit times 1000 overshoots, and the product must stop at kMaxAmount.
             b.Multiply(1000);
             return int64_t(b[2]);
         },
         kMaxAmount},
        {"a bundle's kind set past the least",
         [] {
             CResourceBundle b;
             // Assigning below the least stops at -kMaxAmount, which mirrors the upper limit.
             b[0] = int64_t(INT32_MIN);
             return int64_t(b[0]);
         },
         -kMaxAmount},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.moved(), c.expected) << c.what;
}

}  // namespace
