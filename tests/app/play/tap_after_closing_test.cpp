// A balloon or a notice that a tap closes takes that tap and no other: the
// tap after it acts at once, with nothing lost between them.
//
// The castle window's guild, while a work is under way, shows its hint
// balloon. Wherever the closing tap falls (the balloon, the window's Close,
// the guild again, the map's menu beside the window), it only closes the
// balloon; the next tap on Close closes the window, and the one after on
// the map's menu opens the menu.
//
// The "Empty camp" notice comes right after the turn's report once the
// lord's army has been beaten: the report's OK brings it at once, the tap
// meant for the map's menu closes it and opens nothing, and the next tap on
// the menu opens it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/app/play/person_rig.h"
#include "ui/button.h"
#include "ui/hint_mgr.h"
#include "ui/window.h"

namespace play_test {
namespace {

constexpr const char* kMenuButton = "MapTopPanel/IcoMenu";
constexpr const char* kMenu = "/Map/MapWnd/MainMenu";
constexpr const char* kHourglass = "/Map/MapWnd/MapTopPanel/BtnTurn";
// The computer's turn with its marches and battles.
constexpr int kClosingComputerFrames = 20000;

class TapAfterClosingTest : public PersonRig {
protected:
    static bool BalloonUp() { return CHintMgr::Balloon() != nullptr && CHintMgr::Balloon()->IsVisible(); }
    CWindow* Castle() const { return FindKind("CCastleInfoWnd"); }
    CWindow* Notice(const std::string& title) const
    {
        CWindow* message = FindKind("CMessageWnd");
        return message != nullptr && message->Text().Chars() == title ? message : nullptr;
    }
    // A point of the shipped 240 x 320 map, on this screen.
    void TapMapAt(int x, int y) { TapAt(x * Size().width / 240, y * Size().height / 320); }
    // Two taps on one spot: the province's own action (a march, an attack).
    void DoubleTapMapAt(int x, int y)
    {
        TapMapAt(x, y);
        TapMapAt(x, y);
        Frames(10);
    }
    // The map's menu, closed again with a tap beside it.
    ::testing::AssertionResult CloseMenu()
    {
        TapAt(2, Size().height - 3);
        if (Shown(kMenu))
            return ::testing::AssertionFailure() << "the menu stays after a tap beside it\n" << Describe();
        return ::testing::AssertionSuccess();
    }
    // Lets the game go on until done, answering what comes as a person who
    // goes on would: battles fought quickly, reports and messages OK.
    bool AnswerUntil(const std::function<bool()>& done, int frames)
    {
        return Until(
            [&] {
                if (done())
                    return true;
                for (const char* question : {"/Map/MapWnd/MapBtlDefendWnd", "/Map/MapWnd/MapBtlAttackWnd"}) {
                    const std::string path = question;
                    if (!Shown(path + "/BtnOk"))
                        continue;
                    auto* quick = dynamic_cast<CButton*>(Find(path + "/CbQuick"));
                    if (quick != nullptr && !quick->IsChecked())
                        TapOn(quick);
                    Tap(path + "/BtnOk");
                    return false;
                }
                if (CWindow* results = Find("/Map/MapWnd/BattleResultsWnd")) {
                    TapOn(results);
                    return false;
                }
                if (!Tap("/Map/MapWnd/ReportWnd/BtnOk"))
                    AnswerMessage();
                return false;
            },
            frames);
    }
    bool OurTurn() const
    {
        CWindow* hourglass = Find(kHourglass);
        return hourglass != nullptr && hourglass->IsEnabled() && FindKind("CMessageWnd") == nullptr &&
               !Shown("/Map/MapWnd/ReportWnd");
    }
    // The computer's turn after the person's ended, then the person's again.
    bool AwaitTurn()
    {
        AnswerUntil(
            [&] {
                CWindow* hourglass = Find(kHourglass);
                return hourglass == nullptr || !hourglass->IsEnabled();
            },
            kWindowFrames);
        return AnswerUntil([&] { return OurTurn(); }, kClosingComputerFrames);
    }
};

TEST_P(TapAfterClosingTest, TheTapAfterAHintBalloonIsClosedActsAtOnce)
{
    ASSERT_TRUE(StartNewGame());
    ASSERT_TRUE(Until([&] { return AnswerMessage(); }, kWindowFrames)) << "the turn notice\n" << Describe();
    ASSERT_TRUE(WaitFor(kHourglass)) << Describe();
    ASSERT_TRUE(Tap("ProvinceDetails/BtnProvArmy"));
    ASSERT_TRUE(WaitFor("CastleDetails/BtnCastleCtrl")) << Describe();
    ASSERT_TRUE(Tap("CastleDetails/BtnCastleCtrl"));
    ASSERT_TRUE(Until([&] { return Castle() != nullptr; }, kWindowFrames)) << Describe();
    // A tavern under way: the castle is busy, and the guild only tells of
    // itself.
    ASSERT_TRUE(Tap("BtnTavrn"));
    ASSERT_TRUE(Until([&] { return FindKind("CAddBuildingWnd") != nullptr; }, kWindowFrames)) << Describe();
    ASSERT_TRUE(Tap("BtnOk"));
    ASSERT_TRUE(Until([&] { return FindKind("CAddBuildingWnd") == nullptr; }, kWindowFrames)) << Describe();

    for (const char* closingSpot : {"the balloon", "BtnExit", "BtnGuild", kMenuButton}) {
        SCOPED_TRACE(closingSpot);
        if (Castle() == nullptr) {
            ASSERT_TRUE(Tap("CastleDetails/BtnCastleCtrl"));
            ASSERT_TRUE(Until([&] { return Castle() != nullptr; }, kWindowFrames)) << Describe();
        }
        ASSERT_TRUE(Tap("BtnGuild"));
        ASSERT_TRUE(BalloonUp()) << "the guild's hint\n" << Describe();
        Look("guild_hint");
        CWindow* spot = std::string(closingSpot) == "the balloon" ? CHintMgr::Balloon() : Find(closingSpot);
        ASSERT_NE(spot, nullptr) << Describe();
        TapOn(spot);
        EXPECT_FALSE(BalloonUp()) << "one tap closes the balloon";
        EXPECT_NE(Castle(), nullptr) << "the closing tap closed the castle window too";
        EXPECT_FALSE(Shown(kMenu)) << "the closing tap opened the menu too";

        ASSERT_TRUE(Tap("BtnExit"));
        EXPECT_EQ(Castle(), nullptr) << "the tap on Close after the balloon\n" << Describe();
        ASSERT_TRUE(Tap(kMenuButton));
        EXPECT_TRUE(Shown(kMenu)) << "the tap on the map's menu after Close\n" << Describe();
        Look("menu_after_the_balloon");
        ASSERT_TRUE(CloseMenu());
    }
    EXPECT_EQ(Describe(TextFaults()), "");
}

TEST_P(TapAfterClosingTest, TheTapAfterTheEmptyCampNoticeIsClosedActsAtOnce)
{
    ASSERT_TRUE(StartNewGame());
    ASSERT_TRUE(Until([&] { return AnswerMessage(); }, kWindowFrames)) << "the turn notice\n" << Describe();
    ASSERT_TRUE(WaitFor(kHourglass)) << Describe();
    // The lord's footmen stay home: the knights alone take the field.
    ASSERT_TRUE(Tap("MapCampArmy/BtnAction"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/TransferWnd")) << Describe();
    for (const char* bar : {"ScrTransfer1", "ScrTransfer2", "ScrTransfer3", "ScrTransfer4"}) {
        CWindow* scroller = Find(std::string("TransferWnd/") + bar);
        ASSERT_NE(scroller, nullptr) << Describe();
        // Its rightmost button moves the squad to the garrison, one a tap.
        CWindow* more = nullptr;
        for (CWindow* c = scroller->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
            if (c->IsVisible() &&
                (more == nullptr || c->GetNode()->screenRect.Left() > more->GetNode()->screenRect.Left()))
                more = c;
        ASSERT_NE(more, nullptr);
        for (int i = 0; i < 25; ++i)
            TapOn(more);
    }
    ASSERT_TRUE(Tap("TransferWnd/BtnOk"));
    ASSERT_TRUE(WaitFor(kHourglass)) << Describe();

    // The knights take the empty province above the capital, which ends
    // the turn; the computer takes it back from them.
    DoubleTapMapAt(50, 75);
    ASSERT_TRUE(AwaitTurn()) << Describe();
    // They attack the enemy's province beside the capital, and fall.
    DoubleTapMapAt(95, 118);
    ASSERT_TRUE(AnswerUntil([&] { return Shown("/Map/MapWnd/ReportWnd/BtnOk") && Notice("") == nullptr; },
                            kClosingComputerFrames))
        << Describe();
    // The report of the turn after the battle: with an empty camp, so
    // first the report of the turn the army fell in is let go.
    int reports = 0;
    for (; reports < 3 && Shown("/Map/MapWnd/ReportWnd/BtnOk"); ++reports) {
        Look("turn_report");
        ASSERT_TRUE(Tap("/Map/MapWnd/ReportWnd/BtnOk"));
        if (Notice("Empty camp") != nullptr)
            break;
        ASSERT_TRUE(AnswerUntil([&] { return Shown("/Map/MapWnd/ReportWnd/BtnOk"); }, kClosingComputerFrames))
            << Describe();
    }
    ASSERT_NE(Notice("Empty camp"), nullptr) << "the report's OK brings the notice at once\n" << Describe();
    Look("empty_camp");

    // The tap meant for the map's menu closes the notice and no more.
    ASSERT_TRUE(Tap(kMenuButton));
    EXPECT_EQ(Notice("Empty camp"), nullptr) << "one tap closes the notice\n" << Describe();
    EXPECT_FALSE(Shown(kMenu)) << "the tap that closed the notice opened the menu too";
    ASSERT_TRUE(Tap(kMenuButton));
    EXPECT_TRUE(Shown(kMenu)) << "the tap on the map's menu after the notice\n" << Describe();
    Look("menu_after_the_notice");
    ASSERT_TRUE(CloseMenu());
    EXPECT_EQ(Describe(TextFaults()), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, TapAfterClosingTest, ::testing::ValuesIn(kSizes), SizeName);

}  // namespace
}  // namespace play_test
