// The castle work windows, the siege-engine question and the
// not-enough-resources notice, driven as a player would: the numbers of the
// request shown, Ok offered only when the player can pay, the answer written
// back into the request.
#include <memory>

#include "mapdialogs/castle_work_wnd.h"
#include "mapdialogs/ner_wnd.h"
#include "mapdialogs/prep_treb_wnd.h"
#include "players/request_records.h"
#include "tests/mapdialogs/dialog_rig.h"
#include "ui/button.h"
#include "ui/markup_wnd.h"
#include "ui/res_wnd.h"

namespace dialog_test {
namespace {

// Builds a resource bundle from gold, metal and stone amounts, set by their four-character keys.
// The expectations below rely on a resource control listing only nonzero amounts: Bundle(300, 20,
// 0) is expected to show as "300 20", with no stone entry.
CResourceBundle Bundle(int32_t gold, int32_t metal, int32_t stone)
{
    CResourceBundle b;
    b.SetByChars("gold", gold);
    b.SetByChars("metl", metal);
    b.SetByChars("ston", stone);
    return b;
}

// The amounts a resource control shows, as "icon amount" pairs.
std::string AmountsOf(CResWnd* control)
{
    if (control == nullptr)
        return "<none>";
    // Amounts are joined by single spaces with none leading or trailing; a control with no items
    // gives the empty string.
    std::string text;
    for (int i = 0; i < control->ItemCount(); ++i) {
        if (!text.empty())
            text += " ";
        text += control->Amount(i)->Text().Chars();
    }
    return text;
}

// The window's layout is found under "/Map/MapWnd/" by the layout name the member maps to.
std::unique_ptr<CCastleWorkWnd> MakeWork(CastleWorkMember member)
{
    const CStr path = CStr::ConcatChars(CStr("/Map/MapWnd/"), CastleWorkLayoutOf(member).layoutName);
    // Demolition has its own window class, which takes no member. Every other member shares
    // CCastleWorkWnd and passes the member in.
    switch (member) {
    case MemberDemolishCastle:
        return std::make_unique<CDemolishCastleWnd>(nullptr, path);
    default:
        return std::make_unique<CCastleWorkWnd>(nullptr, path, member);
    }
}

class CastleWorkTest : public DialogRig {};

// Each case gives the member, whether the player can pay, the turn and second counts, and a
// building bit. It also names the control that carries the message and the expected text.
// resLeftString is the index of the string shown in RtResLeft, and descrString is the index of the
// building description, with -1 meaning none is checked.
TEST_F(CastleWorkTest, EachMemberShowsItsMessageAndOffersOkOnlyWhenAffordable)
{
    const struct {
        CastleWorkMember member;
        uint8_t affordable;
        uint8_t first, second;
        uint32_t building;
        const char* messageControl;
        const char* message;
        int resLeftString;
        int descrString;
    } cases[] = {
        {MemberBuildCastle, 1, 5, 0, 0, "RtMessage", "Takes 5 turns", 0, -1},
        {MemberBuildCastle, 0, 5, 0, 0, "RtMessage", "Takes 5 turns", 1, -1},
        {MemberCompleteCastle, 1, 35, 2, 0, "RtCaption", "Mend 35% in 2 turns", 0, -1},
        {MemberCompleteCastle, 0, 35, 2, 0, "RtCaption", "Mend 35% in 2 turns", 1, -1},
        {MemberRepairCastle, 1, 60, 0, 0, "RtAmount", "Castle at 60%", 0, -1},
        {MemberDigMoat, 0, 1, 0, 0, "RtMessage", "Takes 1 turns", 1, -1},
        {MemberAddCatapult, 1, 2, 0, 0, "RtMessage", "Takes 2 turns", 0, -1},
        {MemberAddWalls, 0, 3, 0, 0, "RtMessage", "Takes 3 turns", 1, -1},
        // A building chooses its description and its refusal.
        {MemberAddBuilding, 0, 1, 0, 0x01, "RtMessage", "Takes 1 turns", 1, 0},
        {MemberAddBuilding, 1, 1, 0, 0x02, "RtMessage", "Takes 1 turns", 0, 2},
        {MemberAddBuilding, 0, 1, 0, 0x04, "RtMessage", "Takes 1 turns", 2, 1},
        {MemberAddBuilding, 0, 1, 0, 0x08, "RtMessage", "Takes 1 turns", 4, 3},
        {MemberAddBuilding, 0, 1, 0, 0x10, "RtMessage", "Takes 1 turns", 5, 4},
        {MemberAddBuilding, 0, 1, 0, 0x20, "RtMessage", "Takes 1 turns", 6, 5},
    };
    // Refusals used for buildings, indexed by resLeftString. Index 0 is the "Left:" caption used
    // when the player can pay. For example, building 0x04 when unaffordable expects index 2 "no
    // tavern" and description 1 "tavern", while 0x02 when affordable expects "Left:" and
    // description 2 "bank".
    const char* refusals[] = {"Left:",    "no market", "no tavern", "no bank",
                              "no guild", "no metal",  "no stone"};
    // For every member other than a building there are only two strings: "Left:" when the player
    // can pay and "Too poor" when not.
    const char* plainRefusals[] = {"Left:", "Too poor"};
    const char* descriptions[] = {"market", "tavern", "bank", "guild", "metal mine", "stone mine"};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(CastleWorkLayoutOf(c.member).layoutName) + " affordable " +
                     std::to_string(c.affordable) + " building " + std::to_string(c.building));
        CastleWorkRequestArgs request;
        request.affordable = c.affordable;
        request.turns = c.first;
        request.secondCount = c.second;
        request.building = c.building;
        // Price and remaining are the same in every case, so the cost control always reads "300
        // 20".
        request.price = Bundle(300, 20, 0);
        request.remaining = Bundle(700, 5, 40);
        auto wnd = MakeWork(c.member);
        wnd->Setup(&request);
        EXPECT_EQ(TextOf(wnd->Control(c.messageControl)), c.message);
        EXPECT_EQ(AmountsOf(wnd->ResControl("ResCost")), "300 20");
        // The index of the string the window chose is checked as well as its text, so a wrong
        // choice that happens to share a text still fails.
        EXPECT_EQ(wnd->ShownString("RtResLeft"), c.resLeftString);
        const bool building = c.member == MemberAddBuilding;
        EXPECT_EQ(TextOf(wnd->Control("RtResLeft")),
                  building ? refusals[c.resLeftString] : plainRefusals[c.resLeftString]);
        if (c.descrString >= 0) {
            EXPECT_EQ(TextOf(wnd->Control("RtDescr")), descriptions[c.descrString]);
        }
        // Ok and the remaining-resources control appear only when the player can pay. Cancel is
        // offered in every case.
        EXPECT_EQ(wnd->OkButton()->IsVisible(), c.affordable != 0);
        EXPECT_EQ(wnd->Control("ResLeft")->IsVisible(), c.affordable != 0);
        EXPECT_TRUE(wnd->CancelButton()->IsVisible());
        // The amounts left are checked only when that control is visible.
        if (c.affordable) {
            EXPECT_EQ(AmountsOf(wnd->ResControl("ResLeft")), "700 5 40");
        }
    }
}

// Ok must end the run with result 1 and write confirmed = 1. Cancel must end it with result 2 and
// write 0.
TEST_F(CastleWorkTest, OkAndCancelWriteTheAnswerAndEndTheRun)
{
    const struct {
        CastleWorkMember member;
        const char* button;
        uint16_t result;
        uint8_t confirmed;
    } cases[] = {
        {MemberBuildCastle, "BtnOk", 1, 1},    {MemberBuildCastle, "BtnCancel", 2, 0},
        {MemberAddBuilding, "BtnOk", 1, 1},    {MemberRepairCastle, "BtnCancel", 2, 0},
        {MemberDemolishCastle, "BtnOk", 1, 1}, {MemberDemolishCastle, "BtnCancel", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(CastleWorkLayoutOf(c.member).layoutName) + " " + c.button);
        CastleWorkRequestArgs request;
        request.affordable = 1;
        request.building = 0x02;
        // confirmed starts at a value other than the expected one (0 before an Ok, 7 before a
        // Cancel), so the check after the run proves the window wrote the field.
        request.confirmed = c.confirmed ? 0 : 7;  // the window must write it
        auto wnd = MakeWork(c.member);
        wnd->Setup(&request);
        CCastleWorkWnd* w = wnd.get();
        // The tap ends the run: a run that went on would quit when the
        // script ran out, with another result.
        Script({Idle(), TapStep([w, &c] { return w->Control(c.button); })});
        EXPECT_EQ(RunModal(w), c.result);
        EXPECT_EQ(request.confirmed, c.confirmed);
        // The run also hides the window it ran.
        EXPECT_FALSE(w->IsVisible());
    }
}

// With affordable = 0 the Ok button is hidden.
TEST_F(CastleWorkTest, AnUnaffordableWorkOnlyCancelsAndAQuitIsARefusal)
{
    CastleWorkRequestArgs request;
    request.affordable = 0;
    request.price = Bundle(900, 0, 0);
    auto wnd = MakeWork(MemberDigMoat);
    wnd->Setup(&request);
    CCastleWorkWnd* w = wnd.get();
    // A tap where Ok would be hits nothing; the run goes on until the quit.
    const PackedPoint ok = CentreOf(w->Control("BtnOk"));
    Script({Idle(), [this, ok] { Tap(ok.X(), ok.Y()); }, Idle()});
    // Only the script running out ends the run, giving ResultQuit, and confirmed keeps its default
    // of 0.
    EXPECT_EQ(RunModal(w), ResultQuit);
    EXPECT_EQ(request.confirmed, 0);
}

// Demolition shows Ok even with affordable = 0, and shows the price as a gain. For a refund of 450
// the bundle holds 450 gold and 45 stone, which is expected to read "450 45". A refund of 0 shows
// nothing.
TEST_F(CastleWorkTest, ADemolitionShowsTheRefundAndAlwaysOffersOk)
{
    for (int32_t refund : {0, 450}) {
        CastleWorkRequestArgs request;
        request.affordable = 0;
        request.price = Bundle(refund, 0, refund / 10);
        auto wnd = MakeWork(MemberDemolishCastle);
        wnd->Setup(&request);
        EXPECT_TRUE(wnd->OkButton()->IsVisible());
        EXPECT_TRUE(wnd->CancelButton()->IsVisible());
        EXPECT_EQ(AmountsOf(wnd->ResControl("ResGain")), refund ? "450 45" : "");
        EXPECT_EQ(TextOf(wnd->Control("RtMessage")), "Tear it down?");
    }
}

// The siege-engine window keeps Ok visible but enables it only when the player can pay. The
// resources-left control is hidden otherwise, and its caption switches to "Too poor".
TEST_F(CastleWorkTest, TheSiegeEngineQuestionDisablesOkWhenThePlayerCannotPay)
{
    for (uint8_t affordable : {1, 0}) {
        SCOPED_TRACE(affordable);
        SiegeRequestArgs request;
        request.affordable = affordable;
        request.price = Bundle(250, 10, 0);
        request.remaining = Bundle(50, 0, 3);
        CPrepTrebWnd wnd(nullptr, CStr("/Map/MapWnd/PrepTrebWnd"));
        wnd.Setup(&request);
        EXPECT_EQ(AmountsOf(wnd.Cost()), "250 10");
        EXPECT_EQ(TextOf(wnd.ResourcesLeftText()), affordable ? "Left:" : "Too poor");
        EXPECT_EQ(wnd.ResourcesLeft()->IsVisible(), affordable != 0);
        EXPECT_TRUE(wnd.OkButton()->IsVisible());
        EXPECT_EQ(wnd.OkButton()->IsEnabled(), affordable != 0);
        EXPECT_EQ(TextOf(wnd.Description()), "A siege engine");
        // Ok first, then Cancel: without the money only Cancel closes it.
        std::vector<std::function<void()>> steps{Idle(), TapStep([&wnd] { return wnd.OkButton(); })};
        // When Ok is disabled its tap does nothing, so a Cancel tap is appended to end the run
        // with ResultCancel.
        if (!affordable)
            steps.push_back(TapStep([&wnd] { return wnd.CancelButton(); }));
        Script(steps);
        EXPECT_EQ(RunModal(&wnd), affordable ? ResultOk : ResultCancel);
        // confirmed ends equal to affordable: 1 after Ok, 0 after Cancel.
        EXPECT_EQ(request.confirmed, affordable);
    }
}

// The notice's message follows the request mode. Mode 7 is not a named mode and is expected to
// give the same text as NotEnoughFor::Other.
TEST_F(CastleWorkTest, TheNoticeShowsTheCostAndTheMessageOfTheOperation)
{
    const struct {
        uint32_t mode;
        const char* text;
    } cases[] = {{uint32_t(NotEnoughFor::Other), "No assassins"},
                 {uint32_t(NotEnoughFor::Robbery), "No robbers"},
                 {uint32_t(NotEnoughFor::Scouting), "No scouts"},
                 {7, "No assassins"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        NotEnoughResourcesArgs request;
        request.mode = NotEnoughFor(c.mode);
        request.price = Bundle(120, 0, 0);
        CNERWnd wnd(nullptr, CStr("/Map/MapWnd/NERWnd"));
        wnd.Setup(&request);
        EXPECT_EQ(TextOf(wnd.Message()), c.text);
        EXPECT_EQ(AmountsOf(wnd.Cost()), "120");
        Script({Idle(), TapStep([&wnd] { return wnd.CloseButton(); })});
        RunModal(&wnd);
        EXPECT_FALSE(wnd.IsVisible());
        // Closing the notice with its button must not set the quit flag.
        EXPECT_EQ(QuitFlag, 0);
    }
}

// An affordable building window, once shown, is checked to lie wholly on the screen.
TEST_F(CastleWorkTest, AnAffordableBuildingLiesWhole)
{
    CastleWorkRequestArgs request;
    request.affordable = 1;
    request.turns = 2;
    request.building = 0x02;
    request.price = Bundle(300, 20, 0);
    request.remaining = Bundle(700, 5, 40);
    auto wnd = MakeWork(MemberAddBuilding);
    wnd->Setup(&request);
    wnd->Show(true, true);
    EXPECT_TRUE(screen_rig::LiesWhole(wnd.get()));
}

}  // namespace
}  // namespace dialog_test
