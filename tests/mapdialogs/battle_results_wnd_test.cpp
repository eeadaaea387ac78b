// The battle results window: won or lost with its sound and caption, the
// losses of both sides in the squad lists, the experience line, and the tap
// anywhere that closes it.
#include <gtest/gtest.h>

#include "core/sound_mgr.h"
#include "mapdialogs/battle_results_wnd.h"
#include "mapdialogs/item_list_wnd.h"
#include "players/request_records.h"
#include "tests/mapdialogs/battle_dialogs_rig.h"
#include "ui/label.h"
#include "ui/markup_wnd.h"

namespace {

using battle_dialogs_test::BattleDialogsRig;
using battle_dialogs_test::StepScript;

// Fixture that builds results windows from a BattleResultArgs record and fills the loss armies
// squad by squad.
class BattleResultsWndTest : public BattleDialogsRig {
protected:
    // The type index points into SquadTypeRegistry, so it must be below the registry's size. Each
    // call adds one squad with the given count.
    void AddLoss(CArmy& army, int type, int32_t count)
    {
        CSquad squad;
        squad.SetType(SquadTypeRegistry()[size_t(type)]);
        squad.count = count;
        army.AddSquadCopy(squad);
    }
    // The window is made with new and the caller deletes it. Setup gets the record's address, and
    // every caller keeps the record alive until that delete.
    CBattleResultsWnd* Make(const BattleResultArgs& record)
    {
        auto* wnd = new CBattleResultsWnd(Root(), CStr("/Map/MapWnd/BattleResultsWnd"));
        wnd->Setup(&record);
        return wnd;
    }
};

TEST_F(BattleResultsWndTest, WonOrLostWithOrWithoutExperience)
{
    struct Case {
        uint32_t won;
        int32_t experience;
        const char* caption;
        uint32_t soundLength;  // the victory sound is 40000 samples, the defeat 80000
        bool expShown;
        const char* expText;
        bool valueShown;
        const char* valueText;
    };
    // A lost battle hides the experience caption; an experience above 0
    // still shows its number.
    const Case cases[] = {
        {1, 120, "Won", 40000, true, "Experience", true, "120"},
        {1, 0, "Won", 40000, true, "No experience", false, ""},
        {0, 0, "Lost", 80000, false, "No experience", false, ""},
        {0, 35, "Lost", 80000, false, "Experience", true, "35"},
    };
    for (const Case& c : cases) {
        // Tags any failure with the caption and experience of the case that produced it.
        SCOPED_TRACE(std::string(c.caption) + " " + std::to_string(c.experience));
        BattleResultArgs record;
        record.won = c.won;
        record.experience = c.experience;
        CBattleResultsWnd* wnd = Make(record);
        EXPECT_EQ(wnd->Text(), CStr(c.caption));
        // The sample's length tells which sound was picked: 40000 for victory, 80000 for defeat.
        EXPECT_EQ(wnd->Sound().Sample().length, c.soundLength);
        EXPECT_EQ(wnd->ExpLabel()->IsVisible(), c.expShown);
        EXPECT_EQ(wnd->ExpLabel()->Text(), CStr(c.expText));
        EXPECT_EQ(wnd->ExpValue()->IsVisible(), c.valueShown);
        // A hidden value's text is not checked; only a shown value must read the number.
        if (c.valueShown) {
            EXPECT_EQ(wnd->ExpValue()->Text(), CStr(c.valueText));
        }
        delete wnd;
    }
}

TEST_F(BattleResultsWndTest, TheListsShowEachSidesLosses)
{
    BattleResultArgs record;
    record.won = 1;
    // One own squad (type 0, 4 men) and two enemy squads (types 1 and 2, counts 7 and 3). The list
    // keeps the order in which they were added, so enemy entry 1 is type 2 and icon 0 reads 7.
    AddLoss(record.ownLosses, 0, 4);
    AddLoss(record.enemyLosses, 1, 7);
    AddLoss(record.enemyLosses, 2, 3);
    CBattleResultsWnd* wnd = Make(record);
    ASSERT_EQ(wnd->OwnerLost()->ItemCount(), 1);
    ASSERT_EQ(wnd->EnemyLost()->ItemCount(), 2);
    EXPECT_EQ(wnd->OwnerLost()->Squad(0)->type, SquadTypeRegistry()[0]);
    EXPECT_EQ(wnd->EnemyLost()->Squad(1)->type, SquadTypeRegistry()[2]);
    EXPECT_EQ(wnd->EnemyLost()->Icon(0)->First().Text(), CStr("7"));
    delete wnd;
    // Nothing lost: the lists show their empty-list text.
    BattleResultArgs none;
    // A default record has empty loss armies, so each list falls back to its empty-list text
    // window.
    wnd = Make(none);
    EXPECT_EQ(wnd->OwnerLost()->ItemCount(), 0);
    ASSERT_NE(wnd->OwnerLost()->EmptyTextWnd(), nullptr);
    EXPECT_EQ(wnd->OwnerLost()->EmptyTextWnd()->Text(), CStr("None"));
    delete wnd;
}

// The sound manager must be up for the sound to play, and it is shut down after the last tap case.
TEST_F(BattleResultsWndTest, ATapAnywhereClosesItAndTheSoundPlaysOnShow)
{
    ASSERT_TRUE(CSoundMgr::Init());
    BattleResultArgs won;
    won.won = 1;
    won.experience = 10;
    AddLoss(won.ownLosses, 0, 4);
    BattleResultArgs retreated;
    retreated.retreated = 1;
    AddLoss(retreated.ownLosses, 0, 4);
    using Target = CWindow* (*)(CBattleResultsWnd*);
    // The records are held by reference to the two locals above, which outlive the loop. The
    // retreated record is the only one that has a retreat line to tap.
    const struct {
        const char* name;
        const BattleResultArgs& record;
        Target target;
    } taps[] = {
        {"the own losses", won, [](CBattleResultsWnd* w) -> CWindow* { return w->OwnerLost(); }},
        {"the experience", won, [](CBattleResultsWnd* w) -> CWindow* { return w->ExpValue(); }},
        {"the window", won, [](CBattleResultsWnd* w) -> CWindow* { return w; }},
        {"the retreat's line", retreated, [](CBattleResultsWnd* w) -> CWindow* { return w->RetreatLine(); }},
    };
    for (const auto& tap : taps) {
        SCOPED_TRACE(tap.name);
        const Target target = tap.target;
        CBattleResultsWnd* wnd = Make(tap.record);
        StepScript* script = Script();
        bool playing = false;
        // The sound is sampled at step 2, before the tap at step 3 closes the window.
        script->At(2, [&] { playing = wnd->Sound().IsPlaying(); });
        // wnd and target are captured by value, because the loop variables change on the next
        // pass.
        TapAt(script, 3, [wnd, target] { return target(wnd); });
        RunModal(wnd);
        EXPECT_TRUE(playing);
        EXPECT_FALSE(wnd->IsVisible());
        EXPECT_LT(script->steps, 10) << "closed by the tap, not by the rig's limit";
        delete wnd;
    }
    CSoundMgr::Shutdown();
}

}  // namespace
