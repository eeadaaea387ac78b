// A person trades at the market through both of its doors, the game menu's
// "Market" and the recruit panel's coins: metal for gold, which brings more
// units than it takes, and metal for stone, which brings fewer. Whatever the
// market shows when OK is tapped is the treasury the map's top bar shows
// afterwards and the treasury the market opens with the next time.

#include <gtest/gtest.h>

#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "tests/app/play/person_rig.h"
#include "ui/res_wnd.h"
#include "ui/text_element.h"
#include "ui/window.h"

namespace play_test {
namespace {

class MarketDoorsTest : public PersonRig {
protected:
    // The amounts a treasury control shows, as a person reads them; empty
    // when none is shown.
    std::vector<int> Amounts(const std::string& pathTail) const
    {
        std::vector<int> amounts;
        if (auto* res = dynamic_cast<CResWnd*>(Find(pathTail)))
            for (int32_t i = 0; i < res->ItemCount(); ++i)
                amounts.push_back(std::atoi(res->Amount(i)->Text().Chars()));
        return amounts;
    }
    static std::string Line(const std::vector<int>& amounts)
    {
        std::string text;
        for (int a : amounts)
            text += (text.empty() ? "" : "/") + std::to_string(a);
        return text;
    }
    // Messages answered until the map's own panel shows and nothing else
    // comes for a while.
    bool OnTheMap()
    {
        for (int quiet = 0, frames = 0; frames < kWindowFrames; ++frames) {
            if (AnswerMessage()) {
                quiet = 0;
                continue;
            }
            Frames(1);
            quiet = Shown("/Map/MapWnd/MapTopPanel/BtnTurn") ? quiet + 1 : 0;
            if (quiet >= 20)
                return true;
        }
        return false;
    }
    // Opens the market through a door: the game menu's item, or the coins of
    // the recruit panel.
    ::testing::AssertionResult OpenMarket(bool fromRecruits)
    {
        if (fromRecruits) {
            if (!Tap("RecruitTopPanel/BtnMarket"))
                return ::testing::AssertionFailure() << "no coins\n" << Describe();
        } else {
            if (!Tap("MapTopPanel/IcoMenu") || !WaitFor("/Map/MapWnd/MainMenu") || !TapText("Market"))
                return ::testing::AssertionFailure() << "no market in the game menu\n" << Describe();
        }
        if (!WaitFor("/Map/MapWnd/TradingWnd"))
            return ::testing::AssertionFailure() << "the market did not open\n" << Describe();
        return ::testing::AssertionSuccess();
    }
    // The treasury of the panel the door leads back to.
    std::vector<int> Bar(bool fromRecruits) const
    {
        return Amounts(fromRecruits ? "RecruitTopPanel/ResTreasury" : "MapTopPanel/ResTreasury");
    }
};

TEST_P(MarketDoorsTest, WhatTheMarketShowsAtOkIsTheTreasuryKeptThroughEitherDoor)
{
    ASSERT_TRUE(StartNewGame());
    ASSERT_TRUE(OnTheMap()) << Describe();
    const struct {
        const char* what;
        bool fromRecruits;
        const char* get;  // the button of the kind got; metal is given
        bool moreUnits;   // more units got than given
    } trades[] = {
        {"menu_metal_for_gold", false, "TradingWnd/BtnResR1", true},
        {"menu_metal_for_stone", false, "TradingWnd/BtnResR3", false},
        {"coins_metal_for_gold", true, "TradingWnd/BtnResR1", true},
        {"coins_metal_for_stone", true, "TradingWnd/BtnResR3", false},
    };
    for (const auto& t : trades) {
        SCOPED_TRACE(t.what);
        if (t.fromRecruits && !Shown("RecruitTopPanel/BtnMarket")) {
            ASSERT_TRUE(Tap("/Map/MapWnd/MapTopPanel/BtnRecruit"));
            ASSERT_TRUE(WaitFor("RecruitTopPanel/BtnMarket")) << Describe();
        }
        const std::vector<int> before = Bar(t.fromRecruits);
        ASSERT_EQ(before.size(), 3u) << Describe();
        ASSERT_TRUE(OpenMarket(t.fromRecruits));
        ASSERT_EQ(Amounts("TradingWnd/ResTreasury"), before) << "the market opens on the treasury";
        ASSERT_TRUE(Tap("TradingWnd/BtnResL2"));
        ASSERT_TRUE(Tap(t.get));
        ASSERT_TRUE(WaitFor("FrameWnd/ScrTrading")) << Describe();
        {
            const PackedRect r = Find("FrameWnd/ScrTrading")->GetNode()->screenRect;
            TapAt(r.Left() + r.Width() / 3, (r.Top() + r.Bottom()) / 2);
        }
        ASSERT_TRUE(Tap("FrameWnd/BtnAccept"));
        Frames(2);
        Look(t.what);
        const std::vector<int> shown = Amounts("TradingWnd/ResTreasury");
        ASSERT_EQ(shown.size(), before.size());
        ASSERT_NE(shown, before) << "nothing was traded";
        const int given = before[1] - shown[1];
        const int got = std::accumulate(shown.begin(), shown.end(), 0) -
                        std::accumulate(before.begin(), before.end(), 0) + given;
        EXPECT_GT(given, 0);
        EXPECT_EQ(got > given, t.moreUnits) << "gave " << given << " metal, got " << got;
        ASSERT_TRUE(Tap("TradingWnd/BtnOk"));
        ASSERT_TRUE(Until([&] { return !Shown("/Map/MapWnd/TradingWnd"); }, kWindowFrames)) << Describe();
        Frames(4);
        EXPECT_EQ(Line(Bar(t.fromRecruits)), Line(shown)) << "the bar after OK";
        Look(std::string(t.what) + "_kept");
        // Opened again, the market starts from the treasury kept.
        ASSERT_TRUE(OpenMarket(t.fromRecruits));
        EXPECT_EQ(Line(Amounts("TradingWnd/ResTreasury")), Line(shown)) << "the market opened again";
        ASSERT_TRUE(Tap("TradingWnd/BtnCancel"));
        ASSERT_TRUE(Until([&] { return !Shown("/Map/MapWnd/TradingWnd"); }, kWindowFrames)) << Describe();
        if (t.fromRecruits) {
            // Back on the map, its own bar shows the same.
            ASSERT_TRUE(Tap("RecruitActionPanel/BtnApply"));
            ASSERT_TRUE(OnTheMap()) << Describe();
            EXPECT_EQ(Line(Bar(false)), Line(shown)) << "the map's bar after the recruit panel";
        }
    }
    EXPECT_TRUE(TextFaults().empty()) << Describe(TextFaults());
}

INSTANTIATE_TEST_SUITE_P(Screens, MarketDoorsTest, ::testing::ValuesIn(kSizes), SizeName);

}  // namespace
}  // namespace play_test
