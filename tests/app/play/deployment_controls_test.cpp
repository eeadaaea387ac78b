// A person deploys both sides of a training battle, in a siege and on an
// open field, and looks at the battle window's commands: in the deployment
// only the menu and "Start" are there to use. Taps where the other commands
// stand do nothing: the defender's drawbridge stays up and the deployment
// goes on. Against the computer, its turn offers him "Auto" alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_hooks.h"
#include "battlescreen/battle_field_view.h"
#include "battlescreen/map_battle_wnd.h"
#include "tests/app/play/person_rig.h"
#include "ui/composite_wnd.h"
#include "ui/window.h"
#include "ui/window_mgr.h"

namespace play_test {
namespace {

struct Command {
    uint32_t bit;
    const char* name;
};
constexpr Command kCommands[] = {{kButtonMenu, "Menu"},   {kButtonSplit, "Split"}, {kButtonJoin, "Join"},
                                 {kButtonStart, "Start"}, {kButtonAuto, "Auto"},   {kButtonBridge, "Bridge"},
                                 {kButtonGuard, "Guard"}, {kButtonTurn, "Turn"}};

// What a person sees of the drawbridge: whether it lies across the moat (a
// raised bridge is drawn with its gate), the picture it shows and where.
struct BridgeLook {
    bool shown = false;
    const uint8_t* animation = nullptr;
    int frame = -1;
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const BridgeLook&) const = default;
};

class DeploymentControlsTest : public PersonRig {
protected:
    CMapBattleWnd* Battle()
    {
        CWindow* window = Find("MapBattleWnd");
        if (window == nullptr)
            return nullptr;
        return static_cast<CMapBattleWnd*>(
            static_cast<CCompositeWnd*>(window->QueryInterface(IidCompositeWnd)));
    }
    // The scroller's end button: "more" is its rightmost, "less" its leftmost.
    void TapEnd(const std::string& scroller, bool more)
    {
        CWindow* end = nullptr;
        CWindow* s = Find(scroller);
        ASSERT_NE(s, nullptr) << scroller << "\n" << Describe();
        for (CWindow* c = s->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
            const int16_t left = c->GetNode()->screenRect.Left();
            if (c->IsVisible() && (end == nullptr || (more ? left > end->GetNode()->screenRect.Left()
                                                           : left < end->GetNode()->screenRect.Left())))
                end = c;
        }
        ASSERT_NE(end, nullptr) << scroller;
        TapOn(end);
        Frames(2);
    }
    // Answers the side banners until that side's deployment waits for the
    // person's "Start".
    bool WaitForDeployment()
    {
        return Until(
            [&] {
                if (AnswerMessage())
                    return false;
                CMapBattleWnd* battle = Battle();
                if (battle == nullptr)
                    return false;
                CWindow* start = battle->CommandControl(kButtonStart);
                return start->IsReallyVisible() && start->IsEnabled();
            },
            kWindowFrames);
    }
    std::vector<BridgeLook> Bridges()
    {
        std::vector<BridgeLook> looks;
        CBattleFieldView& view = Battle()->FieldView();
        for (int32_t i = 0; i < view.SpriteCount(); ++i) {
            const CBattleSprite& sprite = *view.SpriteAt(i);
            if (sprite.kind != kSpriteBridge)
                continue;
            const PackedRect& r = sprite.player.FrameRect();
            looks.push_back(BridgeLook{sprite.IsVisible(), sprite.player.Animation().header,
                                       sprite.player.FrameIndex(), r.Left(), r.Top(), r.Right(), r.Bottom()});
        }
        return looks;
    }
    // One side's deployment: only the menu and "Start" are shown; the place
    // of every other command is tapped, and nothing comes of it.
    void LookAtTheDeployment(const std::string& step, bool siege)
    {
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(WaitForDeployment()) << step << "\n" << Describe();
        Look(step);
        CMapBattleWnd* battle = Battle();
        ASSERT_NE(battle, nullptr);
        std::string shown;
        for (const Command& c : kCommands) {
            CWindow* control = battle->CommandControl(c.bit);
            if (control->IsReallyVisible())
                shown +=
                    std::string(shown.empty() ? "" : " ") + c.name + (control->IsEnabled() ? "" : "(greyed)");
        }
        EXPECT_EQ(shown, "Menu Start") << step;
        const std::vector<BridgeLook> bridge = Bridges();
        EXPECT_EQ(bridge.empty(), !siege) << step << ": a siege has its drawbridge, an open field none";
        const CStr title = battle->FieldView().title;
        for (const Command& c : kCommands) {
            CWindow* control = battle->CommandControl(c.bit);
            if (c.bit == kButtonMenu || c.bit == kButtonStart)
                continue;
            const PackedRect r = control->GetNode()->screenRect;
            ASSERT_TRUE(r.IsDefined()) << c.name;
            TapAt((r.Left() + r.Right()) / 2, (r.Top() + r.Bottom()) / 2);
            Frames(20);
            SCOPED_TRACE(std::string(step) + ", a tap where \"" + c.name + "\" stands");
            EXPECT_EQ(FindKind("CMessageWnd"), nullptr) << "no side's turn was announced\n" << Describe();
            CWindow* start = battle->CommandControl(kButtonStart);
            EXPECT_TRUE(start->IsReallyVisible() && start->IsEnabled()) << "the deployment goes on";
            EXPECT_EQ(battle->FieldView().title, title);
            EXPECT_TRUE(Bridges() == bridge) << "the drawbridge stays as it was";
        }
        Look(step + "_after_taps");
    }
    // The trainer set up for a person on both sides (or a person attacking
    // the computer); a siege has its moat.
    void StartTraining(bool siege, bool personDefends = true)
    {
        ASSERT_TRUE(StartProgram());
        ASSERT_TRUE(WaitFor("/Main/MainMenu/Battle")) << Describe();
        ASSERT_TRUE(Tap("/Main/MainMenu/Battle"));
        ASSERT_TRUE(WaitFor("/Battle/BattleTrainerWnd/BtnStart")) << Describe();
        TapEnd("BattleTrainerWnd/ScrBtlType", siege);
        if (siege)
            TapEnd("BattleTrainerWnd/ScrSiegeMoat", true);
        TapEnd("BattleTrainerWnd/ScrAtkType", false);
        if (personDefends)
            TapEnd("BattleTrainerWnd/ScrDfdType", false);
        Look(siege ? "trainer_siege" : "trainer_open_field");
        ASSERT_TRUE(Tap("BattleTrainerWnd/BtnStart"));
        ASSERT_TRUE(WaitFor("BottomPanel")) << Describe();
    }
};

// A siege is deployed by its defender first, an open field by its attacker.
TEST_P(DeploymentControlsTest, InASiegeEachSideDeploysWithTheMenuAndStartAlone)
{
    StartTraining(true);
    LookAtTheDeployment("siege_defender", true);
    ASSERT_TRUE(TapIn(Find("BottomPanel"), "Start"));
    LookAtTheDeployment("siege_attacker", true);
    EXPECT_EQ(Describe(TextFaults()), "");
}

TEST_P(DeploymentControlsTest, OnAnOpenFieldEachSideDeploysWithTheMenuAndStartAlone)
{
    StartTraining(false);
    LookAtTheDeployment("open_field_attacker", false);
    ASSERT_TRUE(TapIn(Find("BottomPanel"), "Start"));
    LookAtTheDeployment("open_field_defender", false);
    EXPECT_EQ(Describe(TextFaults()), "");
}

// A person attacking the computer guards his squads through his first turn.
// While the computer plays its turn, "Auto" is there to tap, and nothing
// else of his commands: tapped, it puts his side on automatic play, and the
// battle is fought to its end without asking him for another order.
TEST_P(DeploymentControlsTest, AutoTappedInTheComputersTurnPlaysThePersonsSideToTheEnd)
{
    StartTraining(false, false);
    ASSERT_TRUE(WaitForDeployment()) << Describe();
    ASSERT_TRUE(TapIn(Find("BottomPanel"), "Start"));
    auto offered = [&](uint32_t bit) {
        CMapBattleWnd* battle = Battle();
        CWindow* control = battle != nullptr ? battle->CommandControl(bit) : nullptr;
        return control != nullptr && control->IsReallyVisible() && control->IsEnabled();
    };
    // Guard, squad after squad, until the turn passes to the computer.
    bool guarded = false, computersTurn = false, ordersAgain = false;
    int hiddenFor = 0;
    ASSERT_TRUE(Until(
        [&] {
            if (AnswerMessage())
                return false;
            if (offered(kButtonGuard)) {
                hiddenFor = 0;
                if (computersTurn) {
                    ordersAgain = true;
                    return true;
                }
                guarded = true;
                TapOn(Battle()->CommandControl(kButtonGuard));
                return false;
            }
            if (guarded && offered(kButtonAuto) && !offered(kButtonTurn)) {
                computersTurn = true;
                Look("computers_turn");
                TapOn(Battle()->CommandControl(kButtonAuto));
                return true;
            }
            // Guard gone for a while: the computer's turn has come.
            hiddenFor = guarded ? hiddenFor + 1 : 0;
            computersTurn = computersTurn || hiddenFor > 10;
            return false;
        },
        20 * kWindowFrames))
        << Describe();
    EXPECT_FALSE(ordersAgain) << "the computer's turn went by without offering \"Auto\"";
    ASSERT_TRUE(guarded);
    // The rest of the battle plays itself; the person only closes its notices.
    bool askedForOrders = false;
    EXPECT_TRUE(Until(
        [&] {
            if (AnswerMessage())
                return false;
            askedForOrders = askedForOrders || offered(kButtonGuard);
            return Battle() == nullptr && Shown("/Main/MainMenu/Battle");
        },
        200 * kWindowFrames))
        << Describe();
    EXPECT_FALSE(askedForOrders) << "the person's side on automatic play asked for orders";
    EXPECT_EQ(Describe(TextFaults()), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, DeploymentControlsTest, ::testing::ValuesIn(kSizes), SizeName);

}  // namespace
}  // namespace play_test
