// The battle dialogs on the shipped data: the program's own start-up (skins,
// screen layout, fonts, windows) over the built packs, then each dialog
// built from its layout in the shipped UI tree, with its texts and sounds
// found; and the trainer set-up played through the device's scripted input.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/application.h"
#include "battle/battle_flow.h"
#include "battle/battle_trainer.h"
#include "core/core_main.h"
#include "core/device_mgr.h"
#include "core/display_surface.h"
#include "core/draw_context.h"
#include "core/font.h"
#include "core/image_data.h"
#include "core/sound_mgr.h"
#include "core/ui_mgr.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/squad_type.h"
#include "mapdialogs/battle_results_wnd.h"
#include "mapdialogs/item_list_wnd.h"
#include "mapdialogs/map_battle_question_wnd.h"
#include "mapdialogs/recruit_wnd.h"
#include "mapdialogs/split_squad_wnd.h"
#include "mapdialogs/trainer_setup_wnd.h"
#include "platform/headless/headless_backend.h"
#include "platform/input_script.h"
#include "platform/platform_settings.h"
#include "players/request_records.h"
#include "tests/support/build_folder.h"
#include "tests/support/script_tap.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/label.h"
#include "ui/markup_wnd.h"
#include "ui/res_wnd.h"
#include "ui/scroll_bar.h"
#include "ui/value_scroller.h"
#include "ui/window_mgr.h"

namespace fs = std::filesystem;

namespace {

// Each call hands out a new draw context; the headless platform is given this as its factory in
// SetUp.
CDrawContext* MakeContext()
{
    return new CDrawContext;
}

// Each test starts the whole program over a fresh data folder on the headless platform, and
// TearDown takes it back down in the reverse order.
class ShippedBattleDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps test programs that run at once out of each other's
        // folders; TearDown removes the folder with everything in it.
        folder = fs::temp_directory_path() / ("tharn_battle_dialogs_" + std::to_string(::getpid()));
        const fs::path data = FreshDataFolder(folder);
        HeadlessOptions options;
        options.settings.dataFolder = data.string() + "/";
        options.closeAfterSteps = 0;
        // The shots go where the program puts its own (THARNMOOR_SHOTS), else
        // with the data.
        shots = ReadPlatformSettingsFromEnvironment().shots;
        // Without THARNMOOR_SHOTS the platform's shot folder is the temporary one, so anything
        // written there goes when TearDown removes it.
        options.settings.shots = shots.empty() ? folder.string() : shots;
        platform = &UseHeadlessPlatform(options);
        SetDrawContextFactory(MakeContext);
        SetApplicationHooks({InitApplication, ShutdownApplication});
        // QuitFlag is cleared before start-up and again in TearDown, so a quit raised in one test
        // does not end the next one early.
        QuitFlag = 0;
        ASSERT_TRUE(CoreStartup());
        LoadSquadTypes();
        // The tests index the registry at 0 to 3, so fewer than four shipped types fails the
        // set-up here rather than reading past the end.
        ASSERT_GE(SquadTypeRegistry().size(), 4u);
    }
    void TearDown() override
    {
        FreeSquadTypes();
        CoreShutdown();
        SetApplicationHooks({});
        QuitFlag = 0;
        fs::remove_all(folder);
    }
    // Shows the window over the title screen and writes the screen as a PNG
    // into THARNMOOR_SHOTS, when that is set.
    void Look(CWindow* window, const std::string& name)
    {
        window->Show(true, true);
        // Two frames are run after showing, so the shot and the screen rects the checks read
        // follow the shown window.
        for (int i = 0; i < 2; ++i)
            FrameStep();
        if (!shots.empty())
            platform->Screenshot("shipped_" + name + ".png");
    }
    // Every control lies inside its dialog, which lies on the screen.
    static void ExpectInside(const CWindow* dialog, std::initializer_list<const CWindow*> controls)
    {
        // The screen is 240 by 320 and the rect's edges are inclusive, hence 239 and 319; a dialog
        // at Left 4 that is 232 wide has Right 235.
        const PackedRect d = dialog->GetNode()->screenRect;
        EXPECT_GE(d.Left(), 0);
        EXPECT_GE(d.Top(), 0);
        EXPECT_LE(d.Right(), 239);
        EXPECT_LE(d.Bottom(), 319);
        // The index names a failing control by its place in the list given.
        int i = 0;
        for (const CWindow* control : controls) {
            const PackedRect r = control->GetNode()->screenRect;
            EXPECT_TRUE(r.IsDefined()) << "control " << i;
            EXPECT_GT(control->Width(), 0) << "control " << i;
            EXPECT_GE(r.Left(), d.Left()) << "control " << i;
            EXPECT_LE(r.Right(), d.Right()) << "control " << i;
            EXPECT_GE(r.Top(), d.Top()) << "control " << i;
            EXPECT_LE(r.Bottom(), d.Bottom()) << "control " << i;
            ++i;
        }
    }
    void Script(const std::string& text)
    {
        auto script = std::make_unique<InputScript>();
        // A script that does not parse fails the test with the parser's own message; the platform
        // takes the script over.
        ASSERT_TRUE(script->Parse(text)) << script->Error();
        platform->UseScript(std::move(script));
    }
    static std::string Tap(const CWindow* window)
    {
        const PackedRect r = window->GetNode()->screenRect;
        // The tap goes to the centre of the control's screen rect, by integer halves: Left 120 and
        // Right 219 give x 169.
        return ScriptTap({(r.Left() + r.Right()) / 2, (r.Top() + r.Bottom()) / 2});
    }

    fs::path folder;
    std::string shots;
    HeadlessBackend* platform = nullptr;
};

TEST_F(ShippedBattleDialogs, TheTrainerSetUpAndItsRecruitWindow)
{
    BattleParams params;
    MakeTrainerPlayers(&params);
    CSquad squad;
    squad.count = 10;
    // Four shipped types of ten units each, with the slot types kept in the same order as the
    // army's squads.
    for (int i = 0; i < 4; ++i) {
        squad.SetType(SquadTypeRegistry()[size_t(i)]);
        params.attacker->army.AddSquadCopy(squad);
        params.attacker->slotTypes.push_back(squad.type->typeId);
    }
    auto* wnd = new CTrainerSetupWnd(&params, nullptr, CStr(CTrainerSetupWnd::kLayoutPath));
    EXPECT_EQ(wnd->Text(), CStr("Battle trainer"));
    EXPECT_EQ(wnd->BattleType()->ValueLabel()->Text(), CStr("Siege"));
    EXPECT_EQ(wnd->DefenderType()->ValueLabel()->Text(), CStr("Computer"));
    ExpectInside(wnd, {wnd->BattleType()->Window(), wnd->Moat()->Window(), wnd->Catapults()->Window(),
                       wnd->AttackerType()->Window(), wnd->DefenderType()->Window(), wnd->OwnArmyButton(),
                       wnd->EnemyArmyButton(), wnd->StartButton(), wnd->CancelButton()});
    Look(wnd, "trainer");
    // The arrow on Start ends half a space or more before its caption, as a
    // picture and its word stand in a column.
    const ButtonExPlacement start = wnd->StartButton()->Placement();
    const ImageData& arrow = wnd->StartButton()->ExtraPicture();
    ASSERT_TRUE(start.drawPicture);
    // The gap runs from the picture's right edge to the caption. With a space 5 pixels wide, half
    // is 2 by integer division, so at least 2 pixels must lie between them.
    EXPECT_GE(start.captionX - (start.pictureX + arrow.BlockX() + arrow.BlockWidth()),
              SelectFont(0).GetGlyph(' ').width / 2);
    auto* recruit = new CRecruitWnd(wnd, CStr(CTrainerSetupWnd::kRecruitPath));
    // The title is set from the locale's TrainerRecruit entry; the check below reads what the
    // shipped locale gives for it.
    recruit->SetText(CUIMgr::Locale().Lookup("TrainerRecruit"), false);
    RecruitRequestArgs record;
    record.player = params.attacker;
    record.army = &params.attacker->army;
    record.counts = {10, 25, 0, 99};
    record.limits = {99, 99, 99, 99};
    recruit->Setup(&record);
    // Selecting slot 1 shows the second squad, so its type label must be registry entry 1's name.
    recruit->Select(1);
    EXPECT_EQ(recruit->Text(), CStr("Compose the army"));
    EXPECT_EQ(recruit->TypeLabel()->Text(), SquadTypeRegistry()[1]->name);
    ExpectInside(recruit, {recruit->SquadButton(0), recruit->SquadButton(3), recruit->TypeLabel(),
                           recruit->DescrButton(), recruit->Quantity()->Window(), recruit->OkButton(),
                           recruit->CancelButton()});
    Look(recruit, "recruit");
    delete recruit;
    delete wnd;
}

TEST_F(ShippedBattleDialogs, TheSplitWindowAndItsText)
{
    auto* wnd = new CSplitSquadWnd(nullptr, CStr(CSplitSquadWnd::kLayoutPath));
    wnd->size = 14;
    wnd->chosen = 5;
    Look(wnd, "split");
    // With 14 units and 5 chosen, 14 − 5 = 10 stay and 5 leave, and the two lines are joined by
    // the markup break.
    EXPECT_EQ(wnd->SplitText()->Text(), CStr("Units staying in the squad: 10{br}Units in the new squad: 5"));
    ExpectInside(wnd, {wnd->OkButton(), wnd->CancelButton(), wnd->Slider()->Window(), wnd->SplitText()});
    delete wnd;
}

TEST_F(ShippedBattleDialogs, TheResultsAndTheQuestions)
{
    BattleResultArgs result;
    result.won = 1;
    result.experience = 40;
    CSquad squad;
    squad.SetType(SquadTypeRegistry()[0]);
    squad.count = 6;
    result.ownLosses.AddSquadCopy(squad);
    squad.SetType(SquadTypeRegistry()[2]);
    squad.count = 12;
    result.enemyLosses.AddSquadCopy(squad);
    result.enemyLosses.AddSquadCopy(squad);
    auto* results = new CBattleResultsWnd(nullptr, CStr("/Map/MapWnd/BattleResultsWnd"));
    results->Setup(&result);
    EXPECT_EQ(results->Text(), CStr("Victory!"));
    // A sample longer than zero shows the results window found its sound in the packs.
    EXPECT_GT(results->Sound().Sample().length, 0u) << "the victory sound is in the packs";
    Look(results, "results");
    EXPECT_FALSE(results->RetreatLine()->IsVisible()) << "a victory is no retreat";
    delete results;
    result.won = 0;
    result.experience = 0;
    // A battle lost by retreat keeps the defeat's caption and says under the
    // lists that it was a retreat; one lost to the last soldier does not. A
    // flight, booked as a retreat too, says that no battle was fought.
    const struct {
        const char* name;
        uint32_t retreated, fled;
        // An empty line here means that no retreat line may be shown.
        const char* line;  // empty: none shown
    } defeats[] = {
        {"fought to the end", 0, 0, ""},
        {"retreated", 1, 0, "You retreated from the battle."},
        {"fled", 1, 1, "You fled without a battle."},
    };
    for (const auto& d : defeats) {
        SCOPED_TRACE(d.name);
        result.retreated = d.retreated;
        result.fled = d.fled;
        results = new CBattleResultsWnd(nullptr, CStr("/Map/MapWnd/BattleResultsWnd"));
        results->Setup(&result);
        EXPECT_EQ(results->Text(), CStr("Defeat"));
        EXPECT_GT(results->Sound().Sample().length, 0u) << "the defeat sound is in the packs";
        // `*d.line != 0` tests the line for emptiness, so the line must be visible exactly when
        // the table gives text for it.
        EXPECT_EQ(results->RetreatLine()->IsVisible(), *d.line != 0);
        if (*d.line != 0) {
            EXPECT_EQ(results->RetreatLine()->Text(), CStr(d.line));
            ExpectInside(results, {results->OwnerLost(), results->EnemyLost(), results->RetreatLine()});
            Look(results, std::string("results_") + d.name);
        }
        delete results;
    }

    // The attack and the defence question are built from their own layouts under the map window's
    // path, and both are checked the same way.
    for (const char* layout : {CMapBattleQuestionWnd::kAttackLayout, CMapBattleQuestionWnd::kDefendLayout}) {
        SCOPED_TRACE(layout);
        auto* question =
            new CMapBattleQuestionWnd(nullptr, CStr::ConcatCharsLeft("/Map/MapWnd/", CStr(layout)));
        question->Setup(CStr("Greywater"), CStr("Lord Aldric"), &result.ownLosses, &result.enemyLosses, true,
                        1);
        // Find gives -1 when the name is absent, so each text has to contain the name it was set
        // up with.
        EXPECT_NE(question->ProvinceText()->Text().Find("Greywater"), -1);
        EXPECT_NE(question->PlayerText()->Text().Find("Lord Aldric"), -1);
        // The attacker's Cancel only calls the attack off: it is not named
        // for the battle's costly retreat.
        const bool attack = std::string(layout) == CMapBattleQuestionWnd::kAttackLayout;
        EXPECT_EQ(question->CancelButton()->Caption().Text(), CStr(attack ? "Call off" : "Flee"));
        ExpectInside(question, {question->ProvinceText(), question->PlayerText(), question->InvadeList(),
                                question->GuardList(), question->QuickBox(), question->OkButton(),
                                question->CancelButton()});
        Look(question, layout);
        delete question;
    }
}

TEST_F(ShippedBattleDialogs, TheTrainerIsSetUpByTapsOnTheScreen)
{
    BattleParams params;
    // Where the buttons are: the same layout the routine's window reads.
    std::string script;
    {
        // The probe runs on scratch parameters, so the real ones stay untouched until the routine
        // runs. Processing events gives its controls their screen rects, and the probe is gone
        // before the script is played.
        BattleParams scratch;
        CTrainerSetupWnd probe(&scratch, nullptr, CStr(CTrainerSetupWnd::kLayoutPath));
        probe.Show(true, false);
        CWindowMgr::ProcessEvents();
        // Each tap is preceded by a 100-ms wait. The taps pick the battle type's first choice and
        // the attacker type's last, then Start.
        script = "wait 100\n" + Tap(probe.BattleType()->FirstButton()) + "wait 100\n" +
                 Tap(probe.AttackerType()->LastButton()) + "wait 100\n" + Tap(probe.StartButton());
    }
    Script(script);
    ASSERT_TRUE(RunBattleTrainerSetup(&params, nullptr));
    // The first battle type gives an open field, and the attacker's last choice gives kind 1. The
    // defender, never tapped, is expected at kind 1 as well.
    EXPECT_EQ(params.kind, kBattleOpenField);
    EXPECT_EQ(params.attackerSideKind, 1u);
    EXPECT_EQ(params.defenderSideKind, 1u);
    ASSERT_NE(params.attacker, nullptr);
    // No squads were added here, so the four in the attacker's army come from the set-up routine
    // itself.
    EXPECT_EQ(params.attacker->army.Count(), 4);
}

}  // namespace
