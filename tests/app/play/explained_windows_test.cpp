// The windows a new player meets and wonders about, each opened as a person
// opens it and read beside its help, page by page: the game options from
// the title, the mission choice, the lord's set-up, the map and its
// domains, the transfer, the castle with a work under way, the two ways out
// of the game menu, the raiders and the assassins with one and with more
// sent, the recruit panel over a province that may revolt, the turn report,
// and the end of a lost game with its statistics. Where a text carries a
// rule, the person reads it off the screen: the counter's caption, the
// chance that stays while the cost grows, the questions that differ, one
// name for the game's options window, the game's own word for a mission's
// difficulty, a place named without an article. Every text drawn is
// checked as the played games' are.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/packed_geometry.h"
#include "tests/app/play/person_rig.h"
#include "ui/help_mgr.h"
#include "ui/markup_wnd.h"
#include "ui/message_wnd.h"
#include "ui/value_scroller.h"
#include "ui/window.h"

namespace play_test {
namespace {

// Two taps on one spot within half a second are a double tap.
constexpr int kPastDoubleTap = 12;

std::string Lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

class ExplainedWindowsTest : public PersonRig {
protected:
    void TapMore(const std::string& scroller)
    {
        if (CWindow* more = ScrollerEnd(Find(scroller), true))
            TapOn(more);
    }
    void TapLess(const std::string& scroller)
    {
        if (CWindow* less = ScrollerEnd(Find(scroller), false))
            TapOn(less);
    }
    // Taps messages and notices away until the map's own panel is back.
    bool BackOnTheMap()
    {
        return Until(
            [&] {
                if (Tap("/Map/MapWnd/ReportWnd/BtnOk"))
                    return false;
                if (AnswerMessage())
                    return false;
                return Shown("/Map/MapWnd/MapTopPanel/BtnTurn") && Shown("ProvinceDetails/RtProvince");
            },
            kWindowFrames);
    }
    // Selects a province as a person finds it: taps over the map until the
    // panel below names it. False when no tap reached it.
    bool SelectProvince(const std::string& name)
    {
        if (m_found.count(name)) {
            TapAt(m_found[name].X(), m_found[name].Y());
            Frames(kPastDoubleTap);
            if (TextOf("ProvinceDetails/RtProvince") == name)
                return true;
        }
        const PackedRect r = WholeMapInView();
        if (!r.IsDefined())
            return false;
        for (const PackedPoint& p : MapTapGrid(r)) {
            TapAt(p.X(), p.Y());
            Frames(kPastDoubleTap);
            if (TextOf("ProvinceDetails/RtProvince") != name)
                continue;
            // A tap on a border leaves the province named before: the
            // point holds when a tap elsewhere and back names it again.
            TapAt(r.Left() + 1, r.Top() + 1);
            Frames(kPastDoubleTap);
            TapAt(p.X(), p.Y());
            Frames(kPastDoubleTap);
            if (TextOf("ProvinceDetails/RtProvince") == name) {
                m_found[name] = p;
                return true;
            }
        }
        return false;
    }
    // The province's panel shows its troops and castle.
    void OpenProvinceDetails()
    {
        if (!Shown("ArmyDetails/BtnRecruit") && !Shown("CastleDetails/BtnCastleCtrl"))
            Tap("ProvinceDetails/BtnProvArmy");
        Frames(5);
    }
    std::map<std::string, PackedPoint> m_found;
};

TEST_P(ExplainedWindowsTest, ANewPlayerReadsEachPuzzlingWindowBesideItsHelp)
{
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(WaitFor("/Main/MainMenu/Map")) << Describe();

    // The title's entry and the window it opens bear one name.
    const std::string entry = TextOf("/Main/MainMenu/Preferences");
    ASSERT_TRUE(Tap("/Main/MainMenu/Preferences"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/GamePrefsWnd/BtnCancel")) << Describe();
    EXPECT_EQ(Lower(TextOf("/Map/MapWnd/GamePrefsWnd")), Lower(entry));
    Look("title_game_options");
    EXPECT_FALSE(ReadHelp(Find("/Map/MapWnd/GamePrefsWnd"), "game_options").empty());
    ASSERT_TRUE(Tap("/Map/MapWnd/GamePrefsWnd/BtnCancel"));
    ASSERT_TRUE(WaitFor("/Main/MainMenu/Map")) << Describe();

    // The mission choice names a difficulty in the word the game uses.
    ASSERT_TRUE(Tap("/Main/MainMenu/Map"));
    ASSERT_TRUE(WaitFor("/Map/NewGameWnd/BtnSelMiss")) << Describe();
    ASSERT_TRUE(Tap("/Map/NewGameWnd/BtnSelMiss"));
    ASSERT_TRUE(WaitFor("SelScenarioWnd/BtnOk")) << Describe();
    {
        const std::string line = TextOf("FrameRight/RtDifficulty");
        const std::string word = line.substr(line.find(':') + 2);
        const std::set<std::string> levels = {"Easy", "Normal", "Hard", "Expert"};
        EXPECT_TRUE(levels.count(word)) << line;
    }
    Look("mission_choice");
    EXPECT_FALSE(ReadHelp(Find("SelScenarioWnd"), "mission_choice").empty());
    ASSERT_TRUE(Tap("SelScenarioWnd/BtnCancel"));
    ASSERT_TRUE(WaitFor("/Map/NewGameWnd/BtnStart")) << Describe();

    // The lord's set-up with its small map.
    ASSERT_TRUE(Tap("/Map/NewGameWnd/BtnStart"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/CustPlrWnd/BtnStart")) << Describe();
    Look("lord");
    EXPECT_FALSE(ReadHelp(Find("/Map/MapWnd/CustPlrWnd"), "lord").empty());
    ASSERT_TRUE(Tap("/Map/MapWnd/CustPlrWnd/BtnStart"));
    ASSERT_TRUE(BackOnTheMap()) << Describe();
    Look("map");
    EXPECT_FALSE(ReadHelp(Find("/Map/MapWnd/MapTopPanel"), "map").empty());

    // The transfer: rows for four squad kinds of the five.
    ASSERT_TRUE(Tap("MapCampArmy/BtnAction"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/TransferWnd")) << Describe();
    EXPECT_TRUE(Shown("TransferWnd/ScrTransfer4"));
    Look("transfer");
    EXPECT_FALSE(ReadHelp(Find("/Map/MapWnd/TransferWnd"), "transfer").empty());
    ASSERT_TRUE(Tap("TransferWnd/BtnCancel"));
    ASSERT_TRUE(BackOnTheMap()) << Describe();

    // The capital's castle, idle and then with a work under way.
    OpenProvinceDetails();
    ASSERT_TRUE(Tap("CastleDetails/BtnCastleCtrl")) << Describe();
    ASSERT_TRUE(Until([&] { return FindKind("CCastleInfoWnd") != nullptr; }, kWindowFrames)) << Describe();
    Look("castle");
    ASSERT_TRUE(Tap("BtnTavrn"));
    ASSERT_TRUE(Until([&] { return FindKind("CAddBuildingWnd") != nullptr; }, kWindowFrames)) << Describe();
    ASSERT_TRUE(Tap("BtnOk"));
    ASSERT_TRUE(Until([&] { return FindKind("CAddBuildingWnd") == nullptr; }, kWindowFrames)) << Describe();
    Look("castle_at_work");
    EXPECT_FALSE(ReadHelp(FindKind("CCastleInfoWnd"), "castle").empty());
    ASSERT_TRUE(Tap("BtnExit"));
    ASSERT_TRUE(BackOnTheMap()) << Describe();

    // The game menu: its two ways out ask apart; the game's options are
    // named as the menu names them.
    ASSERT_TRUE(Tap("MapTopPanel/IcoMenu"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/MainMenu")) << Describe();
    Look("game_menu");
    EXPECT_FALSE(ReadHelp(Find("/Map/MapWnd/MainMenu"), "game_menu").empty());
    std::vector<std::string> questions;
    for (const char* item : {"Save and quit", "Exit the program"}) {
        SCOPED_TRACE(item);
        if (!Shown("/Map/MapWnd/MainMenu")) {
            ASSERT_TRUE(Tap("MapTopPanel/IcoMenu"));
            ASSERT_TRUE(WaitFor("/Map/MapWnd/MainMenu")) << Describe();
        }
        ASSERT_TRUE(TapText(item));
        CWindow* box = nullptr;
        ASSERT_TRUE(Until([&] { return (box = FindKind("CMessageWnd")) != nullptr; }, kWindowFrames))
            << Describe();
        std::string question;
        for (const std::string& line : Read(box))
            question += line + " ";
        questions.push_back(question);
        Look(std::string("question_") + (questions.size() == 1 ? "title" : "program"));
        auto* message = dynamic_cast<CMessageWnd*>(box);
        ASSERT_TRUE(message != nullptr && message->CancelButton() != nullptr) << Describe();
        TapOn(message->CancelButton());
        ASSERT_TRUE(Until([&] { return FindKind("CMessageWnd") == nullptr; }, kWindowFrames)) << Describe();
        ASSERT_TRUE(BackOnTheMap()) << Describe();
    }
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_NE(questions[0], questions[1]) << "Save and quit and Exit the program ask the same";
    ASSERT_TRUE(Tap("MapTopPanel/IcoMenu"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/MainMenu")) << Describe();
    ASSERT_TRUE(TapText("Game options"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/GamePrefsWnd/BtnCancel")) << Describe();
    EXPECT_EQ(Lower(TextOf("/Map/MapWnd/GamePrefsWnd")), "game options");
    ASSERT_TRUE(Tap("/Map/MapWnd/GamePrefsWnd/BtnCancel"));
    ASSERT_TRUE(BackOnTheMap()) << Describe();

    // Raiders against the enemy's capital: one and two sent, the chance
    // the same, the cost double.
    ASSERT_TRUE(SelectProvince("Lowfield")) << Describe();
    OpenProvinceDetails();
    ASSERT_TRUE(Tap("CastleDetails/BtnCastleCtrl")) << Describe();
    ASSERT_TRUE(WaitFor("RobberyWnd")) << Describe();
    {
        CWindow* robbery = Find("RobberyWnd");
        const std::string one = TextIn(robbery, "RtChance"), oneCost = TextIn(robbery, "RtCost");
        Look("robbery_one");
        // The chance's caption tells how the raiders' chances add up.
        ASSERT_TRUE(TapIn(robbery, "LblChance"));
        ASSERT_TRUE(Until([&] { return FindKind("CHintWnd") != nullptr; }, 40)) << Describe();
        Look("robbery_chance_hint");
        TapOn(FindKind("CHintWnd"));
        Frames(5);
        ASSERT_NE(ScrollerEnd(FindIn(robbery, "ScrRaiders"), true), nullptr) << Describe();
        TapOn(ScrollerEnd(FindIn(robbery, "ScrRaiders"), true));
        Frames(2);
        const std::string two = TextIn(robbery, "RtChance");
        EXPECT_NE(TextIn(robbery, "RtCost"), oneCost) << "two raiders cost more";
        EXPECT_EQ(two.substr(0, two.find('%')), one.substr(0, one.find('%'))) << one << " / " << two;
        EXPECT_NE(Lower(TextIn(robbery, "LblChance")).find("each"), std::string::npos);
        Look("robbery_more");
    }
    EXPECT_FALSE(ReadHelp(Find("RobberyWnd"), "robbery").empty());
    ASSERT_TRUE(TapIn(Find("RobberyWnd"), "BtnCancel"));
    ASSERT_TRUE(BackOnTheMap()) << Describe();

    // The army marches to Alderwick and takes its garrison along: the
    // province left bare may revolt, as the recruit panel's map shows.
    ASSERT_TRUE(SelectProvince("Alderwick")) << Describe();
    {
        const PackedPoint p = m_found["Alderwick"];
        TapAt(p.X(), p.Y());
        TapAt(p.X(), p.Y());
        Frames(20);
    }
    ASSERT_TRUE(BackOnTheMap()) << Describe();
    OpenProvinceDetails();
    ASSERT_TRUE(Tap("ArmyDetails/BtnRecruit")) << "the garrison into the army\n" << Describe();
    ASSERT_TRUE(BackOnTheMap()) << Describe();
    ASSERT_TRUE(Tap("MapTopPanel/BtnRecruit"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/RecruitActionPanel/BtnApply")) << Describe();
    {
        CWindow* caption = Find("RecruitActionPanel/LblRecrCap");
        CWindow* counter = Find("RecruitActionPanel/LblRecrVal");
        ASSERT_NE(caption, nullptr) << "the counter's numbers are named\n" << Describe();
        ASSERT_NE(counter, nullptr) << Describe();
        EXPECT_FALSE(TextOf("RecruitActionPanel/LblRecrCap").empty());
        const PackedRect c = caption->GetNode()->screenRect, v = counter->GetNode()->screenRect;
        EXPECT_TRUE(c.Bottom() < v.Top() && c.Left() < v.Right() && v.Left() < c.Right())
            << "the caption stands over the counter";
    }
    Look("recruit");
    // The counter says what its numbers are when tapped.
    ASSERT_TRUE(Tap("RecruitActionPanel/LblRecrVal"));
    ASSERT_TRUE(Until([&] { return FindKind("CHintWnd") != nullptr; }, 40)) << Describe();
    Look("recruit_counter_hint");
    TapOn(FindKind("CHintWnd"));
    Frames(5);
    EXPECT_FALSE(ReadHelp(Find("/Map/MapWnd/RecruitTopPanel"), "recruit").empty());
    ASSERT_TRUE(Tap("RecruitActionPanel/BtnApply"));
    ASSERT_TRUE(BackOnTheMap()) << Describe();

    // Scouts into Swanmere until they see it, then the assassins' question
    // with one and two sent.
    ASSERT_TRUE(SelectProvince("Swanmere")) << Describe();
    OpenProvinceDetails();
    for (int sent = 0; sent < 8 && FindKind("CDeceaseWnd") == nullptr; ++sent) {
        ASSERT_TRUE(Tap("ArmyDetails/BtnRecruit")) << Describe();
        Until([&] { return FindKind("CScoutWnd") != nullptr || FindKind("CDeceaseWnd") != nullptr; }, 40);
        if (CWindow* scouting = FindKind("CScoutWnd")) {
            TapIn(scouting, "BtnOk");
            Until(
                [&] {
                    return FindKind("CScoutSuccessWnd") != nullptr || FindKind("CScoutFailureWnd") != nullptr;
                },
                kWindowFrames);
            if (CWindow* news = FindKind("CScoutSuccessWnd") ? FindKind("CScoutSuccessWnd")
                                                             : FindKind("CScoutFailureWnd"))
                TapOn(news);
            Frames(10);
            if (CWindow* again = FindKind("CScoutWnd"))
                TapIn(again, "BtnCancel");
            Frames(5);
        }
    }
    if (CWindow* question = FindKind("CDeceaseWnd")) {
        const std::string one = TextIn(question, "RtChance");
        Look("assassination_one");
        const std::string oneCost = TextIn(question, "RtCost");
        ASSERT_NE(ScrollerEnd(FindIn(question, "ScrRaiders"), true), nullptr) << Describe();
        TapOn(ScrollerEnd(FindIn(question, "ScrRaiders"), true));
        Frames(2);
        const std::string two = TextIn(question, "RtChance");
        EXPECT_NE(TextIn(question, "RtCost"), oneCost) << "two assassins cost more";
        EXPECT_EQ(two.substr(0, two.find('%')), one.substr(0, one.find('%'))) << one << " / " << two;
        Look("assassination_more");
        EXPECT_FALSE(ReadHelp(question, "assassination").empty());
        ASSERT_TRUE(TapIn(question, "BtnCancel"));
    } else {
        ADD_FAILURE() << "the scouts never saw Swanmere\n" << Describe();
    }
    ASSERT_TRUE(BackOnTheMap()) << Describe();

    // The turn ends; the next one opens with its report.
    ASSERT_TRUE(Tap("/Map/MapWnd/MapTopPanel/BtnTurn"));
    ASSERT_TRUE(Until(
        [&] {
            if (Shown("/Map/MapWnd/ReportWnd/BtnOk"))
                return true;
            AnswerMessage();
            return false;
        },
        kWindowFrames * 10))
        << Describe();
    Look("turn_report");
    EXPECT_FALSE(ReadHelp(Find("/Map/MapWnd/ReportWnd"), "turn_report").empty());
    ASSERT_TRUE(BackOnTheMap()) << Describe();

    // The domains, with the map as they show it, and the map after them.
    ASSERT_TRUE(Tap("MapTopPanel/BtnDomain"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/DomainInfoPanel/RtSkills")) << Describe();
    Look("domains");
    ASSERT_TRUE(Tap("DomainTopPanel/BtnReturn"));
    ASSERT_TRUE(BackOnTheMap()) << Describe();
    Look("map_after_domains");

    // The game given up: the defeat, its statistics and their help.
    Type("f");
    ASSERT_TRUE(Until(
        [&] {
            if (Shown("/Map/MapWnd/DefeatWnd"))
                return true;
            AnswerMessage();
            return false;
        },
        kWindowFrames))
        << Describe();
    Look("defeat");
    EXPECT_EQ(TextOf("/Map/MapWnd/DefeatWnd/RtMessage").find("the Reedwater "), std::string::npos)
        << TextOf("/Map/MapWnd/DefeatWnd/RtMessage");
    ASSERT_TRUE(Tap("/Map/MapWnd/DefeatWnd/RtMessage"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/DefeatWnd/BtnExit")) << Describe();
    for (int page = 1; page <= 4; ++page) {
        Look("statistics_page" + std::to_string(page));
        if (page < 4)
            TapMore("/Map/MapWnd/DefeatWnd/ScrStat");
    }
    EXPECT_FALSE(ReadHelp(Find("/Map/MapWnd/DefeatWnd"), "statistics").empty());
    ASSERT_TRUE(Tap("/Map/MapWnd/DefeatWnd/BtnExit"));
    ASSERT_TRUE(WaitFor("/Main/MainMenu/Map")) << Describe();

    EXPECT_EQ(Describe(TextFaults()), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, ExplainedWindowsTest, ::testing::ValuesIn(AtEveryOrientation(kSizes)),
                         SizeName);

}  // namespace
}  // namespace play_test
