// The battle preferences window: the boxes follow the battle options when
// it opens, OK writes them back (numbers inverted, both trebuchet flags from
// one box), Cancel changes nothing.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "core/preferences.h"
#include "mapdialogs/prefs_wnds.h"
#include "tests/mapdialogs/operation_windows_rig.h"
#include "ui/button.h"
#include "ui/check_box.h"

namespace {

using operation_windows_test::OperationWindowsRig;
using Options = std::array<uint8_t, 7>;

// Fixture for the battle preferences window; it reads and writes the global PrefBattleOptions
// array directly, so each test sets the seven values before building a window.
class BattlePrefsTest : public OperationWindowsRig {
protected:
    // Restores the preference defaults before the rig's own teardown, so options a case wrote do
    // not carry into the next test.
    void TearDown() override
    {
        CPreferencesMgr::SetDefaults();
        OperationWindowsRig::TearDown();
    }
    // Copies the seven values into PrefBattleOptions by index, in the order named by the Case
    // comment: grid, numbers, two trebuchet flags, split, keep orders, expert.
    static void SetOptions(const Options& o)
    {
        for (int i = 0; i < 7; ++i)
            PrefBattleOptions[i] = o[static_cast<size_t>(i)];
    }
    // Reads the same seven slots back, so a whole options set can be compared with one EXPECT_EQ.
    static Options Current()
    {
        Options o{};
        for (int i = 0; i < 7; ++i)
            o[static_cast<size_t>(i)] = PrefBattleOptions[i];
        return o;
    }
};

TEST_F(BattlePrefsTest, TheBoxesFollowTheOptions)
{
    struct Case {
        Options options;  // grid, numbers, trebs 1, trebs 2, split, keep orders, expert
        bool grid, hideNumbers, trebs, split, expert;
    };
    // The numbers box is the inverse of its option: in the second row the numbers option is 0, so
    // the hide box is down. Keep orders (index 5) has no box checked here.
    const Case cases[] = {
        {{1, 1, 1, 1, 0, 0, 0}, true, false, true, false, false},  // the defaults: numbers drawn
        {{0, 0, 0, 0, 1, 1, 1}, false, true, false, true, true},
        {{1, 1, 1, 0, 0, 0, 0}, true, false, true, false, false},  // one trebuchet flag is enough
        {{1, 1, 0, 1, 0, 0, 0}, true, false, true, false, false},
    };
    for (const Case& c : cases) {
        SetOptions(c.options);
        // A fresh window for each case, so opening it reads the options just set.
        CBattlePrefsWnd wnd(Root(), CStr(kBattlePrefsLayout));
        Open(&wnd);
        EXPECT_EQ(wnd.GridBox()->IsDrawnDown(), c.grid);
        EXPECT_EQ(wnd.NumbersBox()->IsDrawnDown(), c.hideNumbers);
        EXPECT_EQ(wnd.AutoTrebsBox()->IsDrawnDown(), c.trebs);
        EXPECT_EQ(wnd.AllowSplitBox()->IsDrawnDown(), c.split);
        EXPECT_EQ(wnd.ExpertModeBox()->IsDrawnDown(), c.expert);
    }
}

TEST_F(BattlePrefsTest, OkWritesTheBoxesAndCancelLeavesTheOptions)
{
    struct Case {
        Options before;
        bool ok;
        uint16_t result;
        Options after;
    };
    // Every run taps "CbNumbers", "CbAutoTrebs" and "CbExpertMode".
    const Case cases[] = {
        {{1, 1, 1, 1, 0, 0, 0}, true, ResultOk, {1, 0, 0, 0, 0, 0, 1}},
        {{1, 1, 1, 0, 0, 1, 0}, true, ResultOk, {1, 0, 0, 0, 0, 1, 1}},
        {{1, 1, 0, 0, 0, 0, 1}, true, ResultOk, {1, 0, 1, 1, 0, 0, 0}},
        {{1, 1, 1, 0, 0, 0, 0}, false, ResultCancel, {1, 1, 1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SetOptions(c.before);
        auto wnd = std::make_unique<CBattlePrefsWnd>(Root(), CStr(kBattlePrefsLayout));
        // Steps 2 to 4 tap the boxes in order, and step 5 closes the window with OK or Cancel.
        controls_test::StepScript* script = Script();
        script->At(2, [&] { TapOn(wnd->NumbersBox()); });
        script->At(3, [&] { TapOn(wnd->AutoTrebsBox()); });
        script->At(4, [&] { TapOn(wnd->ExpertModeBox()); });
        script->At(5, [&] { TapOn(c.ok ? wnd->OkButton() : wnd->CancelButton()); });
        // The value RunModal returns tells which button closed the window.
        EXPECT_EQ(RunModal(wnd.get()), c.result);
        EXPECT_EQ(Current(), c.after);
    }
}

}  // namespace
