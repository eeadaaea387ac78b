// The battle trainer's set-up window driven as a player would: the initial
// choices and what they show, the choices written into the battle record on
// "Start", the armies composed in the recruit window, and cancelling.
#include <gtest/gtest.h>

#include "battle/battle_flow.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "mapdialogs/recruit_wnd.h"
#include "mapdialogs/trainer_setup_wnd.h"
#include "tests/mapdialogs/battle_dialogs_rig.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/label.h"
#include "ui/message_wnd.h"
#include "ui/res_wnd.h"
#include "ui/scroll_bar.h"
#include "ui/value_scroller.h"

namespace {

using battle_dialogs_test::BattleDialogsRig;
using battle_dialogs_test::StepScript;

// The trainer window is a child of the root, the recruit window a child of
// the trainer window.
using screen_rig::OpenDialog;

// Lists each squad's count in army order, so a whole army is compared in one expectation; the
// player must be non-null, as it is dereferenced without a check.
std::vector<int32_t> ArmyCounts(const PlayerRecord* player)
{
    std::vector<int32_t> counts;
    for (int i = 0; i < player->army.Count(); ++i)
        counts.push_back(player->army.Item(i)->count);
    return counts;
}

// Each test scripts its taps as numbered steps and then calls RunBattleTrainerSetup; the steps
// take effect during that call, while its windows are open. params is the record for the tests
// that run the set-up once.
class TrainerSetupTest : public BattleDialogsRig {
protected:
    CTrainerSetupWnd* Trainer() { return OpenDialog<CTrainerSetupWnd>(Root()); }
    // Searches only under the open trainer window, so it finds the recruit window only while the
    // trainer window is also open.
    CRecruitWnd* Recruit() { return OpenDialog<CRecruitWnd>(Trainer()); }
    // A tap on the first or last button of one of the trainer's scrollers.
    void TapScroller(StepScript* script, int step, CValueScroller* (CTrainerSetupWnd::*scroller)() const,
                     bool last)
    {
        // The lambda is kept and called when its step runs, because the trainer window exists only
        // inside RunBattleTrainerSetup, after the script is built; the scroller is therefore
        // looked up afresh at that step.
        TapAt(script, step, [this, scroller, last]() -> CWindow* {
            // Calls whichever scroller accessor the caller passed, such as Moat or BattleType, on
            // the trainer window open at that step.
            CValueScroller* s = (Opened(Trainer())->*scroller)();
            // Both arms are cast to CWindow* so the conditional has one type, matching the
            // lambda's declared return type.
            return last ? static_cast<CWindow*>(s->LastButton()) : static_cast<CWindow*>(s->FirstButton());
        });
    }
    void TapStart(StepScript* script, int step)
    {
        TapAt(script, step, [this] { return Opened(Trainer())->StartButton(); });
    }

    BattleParams params;
};

TEST_F(TrainerSetupTest, OpensOnASiegeOfAHumanAgainstTheComputer)
{
    StepScript* script = Script();
    // The checks run while the window is open; the Cancel tap in the next step closes it.
    script->At(2, [&] {
        CTrainerSetupWnd* wnd = Trainer();
        ASSERT_NE(wnd, nullptr);
        EXPECT_EQ(wnd->Text(), CStr("Battle trainer"));
        struct Shown {
            CValueScroller* scroller;
            const char* text;
        };
        const Shown shown[] = {{wnd->BattleType(), "Siege"},   {wnd->Moat(), "Yes"},
                               {wnd->Walls(), "Yes"},          {wnd->Catapults(), "2"},
                               {wnd->AttackerType(), "Human"}, {wnd->DefenderType(), "Computer"}};
        for (const Shown& s : shown)
            EXPECT_EQ(s.scroller->ValueLabel()->Text(), CStr(s.text));
        // The layout scroller already holds 1 in a siege, but it stays hidden until the battle
        // type becomes the open field.
        EXPECT_EQ(wnd->ObstacleLayout()->Value(), 1);
        EXPECT_FALSE(wnd->ObstacleLayout()->Window()->IsVisible());
        EXPECT_FALSE(wnd->SeedLabel()->IsVisible());
        for (CLabel* label : {wnd->MoatLabel(), wnd->WallsLabel(), wnd->CatapultsLabel()})
            EXPECT_TRUE(label->IsVisible());
    });
    TapAt(script, 3, [this] { return Opened(Trainer())->CancelButton(); });
    // Cancel makes the routine return false.
    EXPECT_FALSE(RunBattleTrainerSetup(&params, Root()));
    // Cancelled: the routine freed the players and the castle it made.
    EXPECT_EQ(params.attacker, nullptr);
    EXPECT_EQ(params.castle, nullptr);
}

TEST_F(TrainerSetupTest, StartWritesTheChoicesIntoTheBattleRecord)
{
    struct Case {
        const char* name;
        // The flags say which taps the case makes; the fields after them are what the record must
        // hold on Start.
        bool openField, noMoat, noWalls, fourCatapults, seed100, atkComputer, dfdHuman;
        uint32_t kind;
        uint8_t layout, moat, walls, catapults;
        uint32_t atk, dfd;
    };
    // The open field leaves the castle's defences as the routine made them
    // (then completed at 100 per cent); the siege leaves the layout alone.
    const Case cases[] = {
        {"siege as it opens", false, false, false, false, false, false, false, kBattleSiege, 0, 1, 1, 2, 0,
         1},
        {"siege, bare castle", false, true, true, true, false, true, true, kBattleSiege, 0, 0, 0, 4, 1, 0},
        {"open field 100", true, false, false, false, true, false, false, kBattleOpenField, 100, 0, 0, 0, 0,
         1},
        {"open field, computers", true, true, true, true, false, true, false, kBattleOpenField, 1, 0, 0, 0, 1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh record per case, so nothing written by an earlier case can satisfy a later one.
        BattleParams record;
        StepScript* script = Script();
        // Each tap takes the next step, so Start always lands on the step after the last tap;
        // "siege, bare castle" taps at 2 to 6 (moat, walls, catapults, attacker, defender) and
        // starts at 7.
        int step = 2;
        // The castle taps come before the battle-type tap, since the open field hides the moat,
        // walls and catapult scrollers; the layout tap comes after it, since the layout scroller
        // is hidden in a siege.
        if (c.noMoat)
            TapScroller(script, step++, &CTrainerSetupWnd::Moat, false);
        if (c.noWalls)
            TapScroller(script, step++, &CTrainerSetupWnd::Walls, false);
        if (c.fourCatapults)
            TapScroller(script, step++, &CTrainerSetupWnd::Catapults, true);
        if (c.openField)
            TapScroller(script, step++, &CTrainerSetupWnd::BattleType, false);
        if (c.seed100)
            TapScroller(script, step++, &CTrainerSetupWnd::ObstacleLayout, true);
        if (c.atkComputer)
            TapScroller(script, step++, &CTrainerSetupWnd::AttackerType, true);
        if (c.dfdHuman)
            TapScroller(script, step++, &CTrainerSetupWnd::DefenderType, false);
        TapStart(script, step);
        ASSERT_TRUE(RunBattleTrainerSetup(&record, Root()));
        EXPECT_EQ(record.kind, c.kind);
        EXPECT_EQ(record.obstacleLayout, c.layout);
        ASSERT_NE(record.castle, nullptr);
        EXPECT_EQ(record.castle->percent, 100);
        // The moat, walls and catapult columns are compared only for a siege; for the open field
        // they are left unchecked.
        if (c.kind == kBattleSiege) {
            EXPECT_EQ(record.castle->moat, c.moat);
            EXPECT_EQ(record.castle->fortWalls, c.walls);
            EXPECT_EQ(record.castle->catapults, c.catapults);
        }
        EXPECT_EQ(record.attackerSideKind, c.atk);
        EXPECT_EQ(record.defenderSideKind, c.dfd);
        // powerOption is 1 in every case, whatever the taps.
        EXPECT_EQ(record.powerOption, 1u);
        EXPECT_EQ(Trainer(), nullptr) << "the window is gone after the run";
    }
}

TEST_F(TrainerSetupTest, TheOpenFieldHidesTheSiegeControlsAndBack)
{
    StepScript* script = Script();
    TapScroller(script, 2, &CTrainerSetupWnd::BattleType, false);
    script->At(3, [&] {
        CTrainerSetupWnd* wnd = Trainer();
        ASSERT_NE(wnd, nullptr);
        EXPECT_EQ(wnd->BattleType()->ValueLabel()->Text(), CStr("Open field"));
        EXPECT_TRUE(wnd->ObstacleLayout()->Window()->IsVisible());
        EXPECT_TRUE(wnd->SeedLabel()->IsVisible());
        for (CValueScroller* s : {wnd->Moat(), wnd->Walls(), wnd->Catapults()})
            EXPECT_FALSE(s->Window()->IsVisible());
        for (CLabel* l : {wnd->MoatLabel(), wnd->WallsLabel(), wnd->CatapultsLabel()})
            EXPECT_FALSE(l->IsVisible());
    });
    // The last button of the battle type returns from the open field to Siege, hiding the layout
    // again and showing the castle scrollers.
    TapScroller(script, 4, &CTrainerSetupWnd::BattleType, true);
    script->At(5, [&] {
        CTrainerSetupWnd* wnd = Trainer();
        ASSERT_NE(wnd, nullptr);
        EXPECT_EQ(wnd->BattleType()->ValueLabel()->Text(), CStr("Siege"));
        EXPECT_FALSE(wnd->ObstacleLayout()->Window()->IsVisible());
        EXPECT_TRUE(wnd->Catapults()->Window()->IsVisible());
    });
    // Starting after the round trip confirms that the record takes the kind shown last, not the
    // one chosen first.
    TapStart(script, 6);
    ASSERT_TRUE(RunBattleTrainerSetup(&params, Root()));
    EXPECT_EQ(params.kind, kBattleSiege);
}

TEST_F(TrainerSetupTest, TheArmiesAreComposedInTheRecruitWindow)
{
    StepScript* script = Script();
    // The attacking army: the first squad to the most, the second to none.
    TapAt(script, 2, [this] { return Opened(Trainer())->OwnArmyButton(); });
    script->At(3, [&] {
        CRecruitWnd* recruit = Recruit();
        ASSERT_NE(recruit, nullptr);
        EXPECT_EQ(recruit->Text(), CStr("Compose army"));
        // Four squads are offered, and the quantity bar's range ends at the trainer's army limit;
        // its position 10 is the first squad's count in the routine's army.
        EXPECT_EQ(recruit->OfferedCount(), 4);
        EXPECT_EQ(recruit->Quantity()->Max(), CTrainerSetupWnd::kArmyLimit);
        EXPECT_EQ(recruit->Quantity()->Pos(), 10);
    });
    // The last button sets the first squad to the top of the range, which the final counts show as
    // 99; the second squad is then selected and emptied with the first button, and OK keeps both
    // changes.
    TapAt(script, 4, [this] { return Opened(Recruit())->Quantity()->LastButton(); });
    TapAt(script, 5, [this] { return Opened(Recruit())->SquadButton(1); });
    TapAt(script, 6, [this] { return Opened(Recruit())->Quantity()->FirstButton(); });
    TapAt(script, 7, [this] { return Opened(Recruit())->OkButton(); });
    // The defending army: changed, then the recruit window cancelled.
    TapAt(script, 8, [this] { return Opened(Trainer())->EnemyArmyButton(); });
    // This change to the defending army is thrown away by the Cancel that follows, so the defender
    // keeps ten of each squad.
    TapAt(script, 9, [this] { return Opened(Recruit())->Quantity()->FirstButton(); });
    TapAt(script, 10, [this] { return Opened(Recruit())->CancelButton(); });
    // Cancel closes the recruit window and leaves the trainer window open for Start.
    script->At(11, [&] { EXPECT_EQ(Recruit(), nullptr); });
    TapStart(script, 12);
    ASSERT_TRUE(RunBattleTrainerSetup(&params, Root()));
    // Squad 0 is at 99 and squad 1 at 0 from the changes kept by OK; the untouched squads keep 10.
    EXPECT_EQ(ArmyCounts(params.attacker), (std::vector<int32_t>{99, 0, 10, 10}));
    EXPECT_EQ(ArmyCounts(params.defender), (std::vector<int32_t>{10, 10, 10, 10}));
    EXPECT_EQ(params.defender->army.Item(3)->type->typeId, CStr("Horse"));
    EXPECT_EQ(params.attacker->name, CStr("Red"));
    EXPECT_EQ(params.defender->name, CStr("Blue"));
}

// Each army is composed in the colour its side has on the battle field:
// the attacker green (flag 2), the defender orange (flag 5).
TEST_F(TrainerSetupTest, EachArmyIsComposedInItsSidesColourOnTheField)
{
    // Each case names the side, the trainer button that opens its recruit window, and the flag
    // colour that this window and its squad buttons must use.
    const struct {
        const char* side;
        CMenuItem* (CTrainerSetupWnd::*button)() const;
        uint8_t colour;
    } cases[] = {{"attacker", &CTrainerSetupWnd::OwnArmyButton, 2},
                 {"defender", &CTrainerSetupWnd::EnemyArmyButton, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        StepScript* script = Script();
        TapAt(script, 2, [this, &c] { return (Opened(Trainer())->*c.button)(); });
        // Set inside the step so the test fails if the step never ran, since the expectations in
        // it would then never be checked.
        bool looked = false;
        script->At(3, [&] {
            CRecruitWnd* recruit = Recruit();
            ASSERT_NE(recruit, nullptr);
            EXPECT_EQ(recruit->SideColour(), c.colour);
            EXPECT_EQ(recruit->SquadButton(0)->SideColour(), c.colour);
            looked = true;
        });
        TapAt(script, 4, [this] { return Opened(Recruit())->CancelButton(); });
        TapAt(script, 5, [this] { return Opened(Trainer())->CancelButton(); });
        // Cancelling the recruit window and then the trainer window makes the run return false.
        EXPECT_FALSE(RunBattleTrainerSetup(&params, Root()));
        EXPECT_TRUE(looked);
    }
}

TEST_F(TrainerSetupTest, AnArmyOfNoUnitsIsRefusedWithAMessage)
{
    StepScript* script = Script();
    TapAt(script, 2, [this] { return Opened(Trainer())->EnemyArmyButton(); });
    int step = 3;
    // Each of the four squads is selected and set to zero with the first button, leaving the
    // defending army with no units.
    for (int i = 0; i < 4; ++i) {
        TapAt(script, step++, [this, i] { return Opened(Recruit())->SquadButton(i); });
        TapAt(script, step++, [this] { return Opened(Recruit())->Quantity()->FirstButton(); });
    }
    // The recruit window's OK accepts the empty army; the refusal comes only when Start is tapped.
    TapAt(script, step++, [this] { return Opened(Recruit())->OkButton(); });
    TapStart(script, step++);
    bool told = false;
    script->At(step++, [&] {
        // The message box opens as a child of the trainer window, not of the root.
        CMessageWnd* box = OpenDialog<CMessageWnd>(Trainer());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->TextWindow()->Text(), CStr("No units"));
        told = true;
        // Tapping the box dismisses it, so the next step can see the trainer window alone.
        TapOn(box);
    });
    script->At(step++, [&] {
        ASSERT_NE(Trainer(), nullptr) << "the set-up stays open to mend the army";
        EXPECT_EQ(OpenDialog<CMessageWnd>(Trainer()), nullptr);
    });
    // The set-up is cancelled after the refusal, so the run returns false; told proves that the
    // message step ran.
    TapAt(script, step, [this] { return Opened(Trainer())->CancelButton(); });
    EXPECT_FALSE(RunBattleTrainerSetup(&params, Root()));
    EXPECT_TRUE(told);
}

TEST_F(TrainerSetupTest, EverySetUpOpensOnTheInitialChoicesAndFreshArmies)
{
    // The first set-up: every choice changed, the attacking army recomposed,
    // and the battle started.
    StepScript* script = Script();
    // The battle type goes to the open field first, so the layout scroller is visible for its tap
    // at step 3.
    TapScroller(script, 2, &CTrainerSetupWnd::BattleType, false);
    TapScroller(script, 3, &CTrainerSetupWnd::ObstacleLayout, true);
    TapScroller(script, 4, &CTrainerSetupWnd::AttackerType, true);
    TapScroller(script, 5, &CTrainerSetupWnd::DefenderType, false);
    // Back to Siege so the moat, walls and catapult scrollers are visible for steps 7 to 9; the
    // battle type returns to the open field at step 13, before Start.
    TapScroller(script, 6, &CTrainerSetupWnd::BattleType, true);
    TapScroller(script, 7, &CTrainerSetupWnd::Moat, false);
    TapScroller(script, 8, &CTrainerSetupWnd::Walls, false);
    TapScroller(script, 9, &CTrainerSetupWnd::Catapults, true);
    TapAt(script, 10, [this] { return Opened(Trainer())->OwnArmyButton(); });
    TapAt(script, 11, [this] { return Opened(Recruit())->Quantity()->LastButton(); });
    TapAt(script, 12, [this] { return Opened(Recruit())->OkButton(); });
    TapScroller(script, 13, &CTrainerSetupWnd::BattleType, false);
    TapStart(script, 14);
    ASSERT_TRUE(RunBattleTrainerSetup(&params, Root()));
    ASSERT_EQ(params.kind, kBattleOpenField);
    // The layout of 100 chosen at step 3 survives the round trip through Siege.
    ASSERT_EQ(params.obstacleLayout, 100);
    // Only the first squad changed, to 99, by the last button in the recruit window.
    ASSERT_EQ(ArmyCounts(params.attacker), (std::vector<int32_t>{99, 10, 10, 10}));

    // The next set-up shows the table's initial values again.
    BattleParams again;
    // A new script for the second run, which writes into its own fresh record.
    script = Script();
    script->At(2, [&] {
        CTrainerSetupWnd* wnd = Trainer();
        ASSERT_NE(wnd, nullptr);
        struct Shown {
            CValueScroller* scroller;
            int32_t value;
            const char* text;
        };
        // Each scroller's value and caption must match the initial ones, not those left by the
        // first run: a siege is value 1, the computer is 1 and the human 0.
        const Shown shown[] = {{wnd->BattleType(), 1, "Siege"},    {wnd->Moat(), 1, "Yes"},
                               {wnd->Walls(), 1, "Yes"},           {wnd->Catapults(), 2, "2"},
                               {wnd->AttackerType(), 0, "Human"},  {wnd->DefenderType(), 1, "Computer"},
                               {wnd->ObstacleLayout(), 1, nullptr}};
        for (const Shown& s : shown) {
            EXPECT_EQ(s.scroller->Value(), s.value);
            // The layout entry has no caption to compare, so only its value is checked.
            if (s.text != nullptr) {
                EXPECT_EQ(s.scroller->ValueLabel()->Text(), CStr(s.text));
            }
        }
        EXPECT_FALSE(wnd->ObstacleLayout()->Window()->IsVisible());
        EXPECT_TRUE(wnd->Catapults()->Window()->IsVisible());
    });
    // The armies are the routine's new ones: the recruit window offers ten
    // of each squad.
    TapAt(script, 3, [this] { return Opened(Trainer())->OwnArmyButton(); });
    script->At(4, [&] {
        ASSERT_NE(Recruit(), nullptr);
        // Position 10, rather than the 99 left by the first run, shows that the attacking army was
        // made anew.
        EXPECT_EQ(Recruit()->Quantity()->Pos(), 10);
    });
    TapAt(script, 5, [this] { return Opened(Recruit())->CancelButton(); });
    TapStart(script, 6);
    ASSERT_TRUE(RunBattleTrainerSetup(&again, Root()));
    // Starting with no changes gives the defaults: a siege of a human attacker against a computer
    // defender, with moat, walls and two catapults.
    EXPECT_EQ(again.kind, kBattleSiege);
    EXPECT_EQ(again.attackerSideKind, 0u);
    EXPECT_EQ(again.defenderSideKind, 1u);
    ASSERT_NE(again.castle, nullptr);
    EXPECT_EQ(again.castle->moat, 1);
    EXPECT_EQ(again.castle->fortWalls, 1);
    EXPECT_EQ(again.castle->catapults, 2);
    EXPECT_EQ(ArmyCounts(again.attacker), (std::vector<int32_t>{10, 10, 10, 10}));
    EXPECT_EQ(ArmyCounts(again.defender), (std::vector<int32_t>{10, 10, 10, 10}));
}

}  // namespace
