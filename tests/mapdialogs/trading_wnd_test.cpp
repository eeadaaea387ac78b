// The trading window: kinds picked with the radio buttons, amounts with the
// slider, exchanges accepted one after another, OK handing back the result.
#include "mapdialogs/trading_wnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/province_record.h"
#include "game/resource_bundle.h"
#include "tests/mapdialogs/operation_windows_rig.h"
#include "tests/mapdialogs/test_squads.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/markup_wnd.h"
#include "ui/scroll_bar.h"

namespace {

using operation_windows_test::OperationWindowsRig;

class TradingWndTest : public OperationWindowsRig {
protected:
    // The record as a poster fills it: the treasury and the player, no
    // rates. Without a running game every pair trades 10 for 3.
    std::unique_ptr<CTradingWnd> Make(int32_t gold, int32_t metal, int32_t stone)
    {
        m_record.treasury.SetByChars("gold", gold);
        m_record.treasury.SetByChars("metl", metal);
        m_record.treasury.SetByChars("ston", stone);
        auto wnd = std::make_unique<CTradingWnd>(Root(), CStr("TradingWnd"), true);
        wnd->Setup(&m_record);
        Open(wnd.get());
        return wnd;
    }
    // The window for the one player of a realm that earns 20 gold, 10 metal
    // and 70 stone a turn, which set the rates of its pairs.
    std::unique_ptr<CTradingWnd> MakeForRealm(SmallWorld& game)
    {
        OneRealm(game);
        game.Province(0).income.SetByChars("gold", 20);
        game.Province(0).income.SetByChars("metl", 10);
        game.Province(0).income.SetByChars("ston", 70);
        m_record.player = &game.Player(0);
        return Make(95, 30, 30);
    }
    static int32_t Shown(const CTradingWnd& wnd, const char* kind) { return wnd.Shown().GetByChars(kind); }
    TradingRequest m_record;
};

TEST_F(TradingWndTest, SetupPicksTheFirstPairAndShowsItsRate)
{
    auto wnd = Make(95, 5, 0);
    EXPECT_EQ(wnd->KindCount(), 3);
    EXPECT_EQ(wnd->PairCount(), 6);
    const TradingPair* pair = wnd->FindPair(0, 1);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->a, 10);
    EXPECT_EQ(pair->b, 3);
    EXPECT_EQ(wnd->FindPair(1, 1), nullptr);
    EXPECT_EQ(wnd->FromIndex(), 0);
    EXPECT_EQ(wnd->ToIndex(), 1);
    EXPECT_TRUE(wnd->LeftButton(0)->IsChecked());
    EXPECT_FALSE(wnd->LeftButton(1)->IsChecked());
    EXPECT_TRUE(wnd->RightButton(1)->IsChecked());
    EXPECT_FALSE(wnd->RightButton(0)->IsEnabled());  // never the kind given
    EXPECT_STREQ(wnd->RightButton(2)->Caption2().Text().Chars(), "Stone");
    EXPECT_TRUE(wnd->LeftButton(0)->ExtraPicture().HasHeader());
    EXPECT_STREQ(
        wnd->RateText()->Text().Chars(),
        "/Images/Icons/gold 10 = /Images/Icons/metl 3{br}up /Images/Icons/gold 4 = /Images/Icons/metl 1");
    EXPECT_EQ(wnd->Slider()->Max(), 28);
    EXPECT_EQ(wnd->Slider()->Page(), 1);
    EXPECT_EQ(wnd->Slider()->Pos(), 0);
    EXPECT_FALSE(wnd->AcceptButton()->IsEnabled());
}

TEST_F(TradingWndTest, TheSliderMovesGoodsBetweenTheKinds)
{
    auto wnd = Make(95, 5, 0);
    TapOn(wnd->Slider()->LastButton());
    EXPECT_EQ(wnd->Slider()->Pos(), 28);
    EXPECT_EQ(Shown(*wnd, "gold"), 1);
    EXPECT_EQ(Shown(*wnd, "metl"), 33);
    EXPECT_EQ(Shown(*wnd, "ston"), 0);
    EXPECT_STREQ(wnd->ExchangeText()->Text().Chars(),
                 "{img src=/Images/Icons/gold} 94 -> {img src=/Images/Icons/metl} 28");
    EXPECT_TRUE(wnd->AcceptButton()->IsEnabled());
    // The committed treasury does not move until Accept.
    EXPECT_EQ(wnd->Committed().GetByChars("gold"), 95);
    wnd->Slider()->SetPos(3, true, true);
    EXPECT_EQ(Shown(*wnd, "gold"), 85);
    EXPECT_EQ(Shown(*wnd, "metl"), 8);
}

TEST_F(TradingWndTest, AcceptKeepsAnExchangeAndAnotherPairDropsAnUnacceptedOne)
{
    auto wnd = Make(95, 5, 0);
    wnd->Slider()->SetPos(10, true, true);  // 34 gold for 10 metal
    TapOn(wnd->AcceptButton());
    EXPECT_EQ(wnd->Committed().GetByChars("gold"), 61);
    EXPECT_EQ(wnd->Committed().GetByChars("metl"), 15);
    EXPECT_EQ(wnd->Slider()->Pos(), 0);   // a new exchange starts at 0
    EXPECT_EQ(wnd->Slider()->Max(), 18);  // from what is left: 61 * 3 / 10
    // An exchange on the slider is dropped when another kind is picked.
    wnd->Slider()->SetPos(5, true, true);
    EXPECT_EQ(Shown(*wnd, "gold"), 44);
    TapOn(wnd->RightButton(2));
    EXPECT_EQ(wnd->ToIndex(), 2);
    EXPECT_EQ(Shown(*wnd, "gold"), 61);
    EXPECT_EQ(Shown(*wnd, "metl"), 15);
    EXPECT_TRUE(wnd->RightButton(2)->IsChecked());
    EXPECT_FALSE(wnd->RightButton(1)->IsChecked());
    // Giving the kind that was to be got moves the kind to get away.
    TapOn(wnd->LeftButton(2));
    EXPECT_EQ(wnd->FromIndex(), 2);
    EXPECT_EQ(wnd->ToIndex(), 0);
    EXPECT_FALSE(wnd->RightButton(2)->IsEnabled());
    EXPECT_TRUE(wnd->RightButton(1)->IsEnabled());
    EXPECT_FALSE(wnd->LeftButton(0)->IsChecked());
    // No stone to give: no slider, no Accept.
    EXPECT_EQ(wnd->Slider()->Max(), 0);
    EXPECT_FALSE(wnd->Slider()->Window()->IsVisible());
    EXPECT_FALSE(wnd->AcceptButton()->IsVisible());
    EXPECT_EQ(Shown(*wnd, "gold"), 61);
}

TEST_F(TradingWndTest, OkAppliesTheSliderAndCancelLeavesTheTreasury)
{
    struct Case {
        bool ok;
        uint16_t result;
        uint8_t confirmed;
        int32_t gold, metal;
    };
    for (const Case c : {Case{true, ResultOk, 1, 85, 8}, Case{false, ResultCancel, 0, 95, 5}}) {
        m_record = TradingRequest{};
        auto wnd = Make(95, 5, 0);
        controls_test::StepScript* script = Script();
        script->At(2, [&] { wnd->Slider()->SetPos(3, true, true); });
        script->At(3, [&] { TapOn(c.ok ? wnd->OkButton() : wnd->CancelButton()); });
        EXPECT_EQ(RunModal(wnd.get()), c.result);
        EXPECT_EQ(m_record.confirmed, c.confirmed);
        EXPECT_EQ(m_record.treasury.GetByChars("gold"), c.gold);
        EXPECT_EQ(m_record.treasury.GetByChars("metl"), c.metal);
    }
}

// OK hands back, with the treasury, the exchanges that made it, and the
// treasury is what those exchanges leave at the player's rates: 10 metal for
// 24 gold and 1 for 3 (more units than given) accepted, then 4 metal for 1
// stone (fewer) left on the slider.
TEST_F(TradingWndTest, OkHandsBackTheExchangesThatMakeItsTreasury)
{
    SmallWorld game(1, 1);
    OneRealm(game);
    game.Province(0).income = Bundle(80, 10, 10);
    m_record.player = &game.Player(0);
    auto wnd = Make(100, 100, 100);
    controls_test::StepScript* script = Script();
    script->At(2, [&] {
        TapOn(wnd->LeftButton(1));
        EXPECT_EQ(wnd->ToIndex(), 0);
        for (int32_t steps : {10, 1}) {
            wnd->Slider()->SetPos(steps, true, true);
            TapOn(wnd->AcceptButton());
        }
        TapOn(wnd->RightButton(2));
        wnd->Slider()->SetPos(1, true, true);
    });
    script->At(3, [&] { TapOn(wnd->OkButton()); });
    EXPECT_EQ(RunModal(wnd.get()), ResultOk);
    EXPECT_TRUE(m_record.treasury.Equals(Bundle(127, 85, 101)));
    ASSERT_EQ(m_record.exchanges.size(), 3u);
    const int32_t made[3][3] = {{1, 0, 10}, {1, 0, 1}, {1, 2, 1}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(m_record.exchanges[i].from, made[i][0]) << i;
        EXPECT_EQ(m_record.exchanges[i].to, made[i][1]) << i;
        EXPECT_EQ(m_record.exchanges[i].position, made[i][2]) << i;
    }
    EXPECT_TRUE(
        IsMarketResult(m_record.player, Bundle(100, 100, 100), m_record.exchanges, m_record.treasury));
    // Set up again, the window starts with no exchange made.
    wnd->Setup(&m_record);
    Script()->At(2, [&] { TapOn(wnd->OkButton()); });
    EXPECT_EQ(RunModal(wnd.get()), ResultOk);
    EXPECT_TRUE(m_record.exchanges.empty());
    EXPECT_TRUE(m_record.treasury.Equals(Bundle(127, 85, 101)));
}

// The window works out each pair's rate from the income of the record's
// player, whoever opened it: the game menu's poster and the recruit mode
// hand over only the treasury and the player.
TEST_F(TradingWndTest, EachPairsRateComesFromTheRecordsPlayer)
{
    SmallWorld game(1, 1);
    auto wnd = MakeForRealm(game);
    ASSERT_EQ(wnd->PairCount(), 6);
    // The market's figures worked by hand. The realm earns 20 gold, 10 metal
    // and 70 stone of 100: shares 20, 10, 70, the smallest 10, so the kinds
    // stand at 20, 10 and 70. Without a market the kind given counts 65/32
    // of its figure (rounded down), the pair is reduced to lowest terms, and
    // 10 given fetch 60 % of the other's share of 10, at least 1 where
    // there was any. Gold for metal: 40 to 10 is 4 to 1, 10 fetch 2.5 -> 2,
    // 60 % -> 1.
    const struct {
        int from, to;
        int32_t a, b;
    } rates[] = {
        {0, 1, 10, 1},   // 40 : 10 = 4 : 1; 2 -> 1
        {1, 0, 10, 6},   // 20 : 20 = 1 : 1; 10 -> 6
        {0, 2, 10, 10},  // 40 : 70 = 4 : 7; 17 -> 10
        {2, 0, 10, 1},   // 142 : 20 = 71 : 10; 1 -> 0, at least 1
        {1, 2, 10, 21},  // 20 : 70 = 2 : 7; 35 -> 21
        {2, 1, 10, 0},   // 142 : 10 = 71 : 5; nothing for 10 given
    };
    for (const auto& r : rates) {
        SCOPED_TRACE(std::to_string(r.from) + " to " + std::to_string(r.to));
        const TradingPair* pair = wnd->FindPair(r.from, r.to);
        ASSERT_NE(pair, nullptr);
        EXPECT_EQ(pair->a, r.a);
        EXPECT_EQ(pair->b, r.b);
    }
    // Stone, which this player earns most of, comes cheap: gold buys more
    // of it than it buys of gold.
    EXPECT_GT(wnd->FindPair(0, 2)->b, wnd->FindPair(2, 0)->b);
    EXPECT_GT(wnd->Slider()->Max(), 0);
    EXPECT_TRUE(wnd->AcceptButton()->IsVisible());
}

// The rate line gives the pair's figures and, where they do not divide into
// single units, the smallest trade, which each trade rounds up: one unit
// given fetches the share rounded up, or one unit got costs it.
TEST_F(TradingWndTest, TheRateLineSaysHowATradeRounds)
{
    SmallWorld game(1, 1);
    auto wnd = MakeForRealm(game);
    const struct {
        int from, to;
        const char* rate;
    } cases[] = {
        {0, 1, "/Images/Icons/gold 10 = /Images/Icons/metl 1"},  // one got costs 10: even
        {1, 0,
         "/Images/Icons/metl 10 = /Images/Icons/gold 6{br}up /Images/Icons/metl 2 = /Images/Icons/gold 1"},
        {0, 2, "/Images/Icons/gold 10 = /Images/Icons/ston 10"},
        {2, 0, "/Images/Icons/ston 10 = /Images/Icons/gold 1"},
        // Counted in units given: one fetches 2.1, rounded up to 3.
        {1, 2,
         "/Images/Icons/metl 10 = /Images/Icons/ston 21{br}up /Images/Icons/metl 1 = /Images/Icons/ston 3"},
        {2, 1, "no rate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        TapOn(wnd->LeftButton(c.from));
        TapOn(wnd->RightButton(c.to));
        ASSERT_EQ(wnd->FromIndex(), c.from);
        ASSERT_EQ(wnd->ToIndex(), c.to);
        EXPECT_STREQ(wnd->RateText()->Text().Chars(), c.rate);
    }
}

// A treasury that holds the most of the kind got allows no exchange into it:
// the slider stops before anything is given for what cannot be kept, and the
// line of the exchange says the kind is full rather than asking for more of
// what is given.
TEST_F(TradingWndTest, AFullKindTakesNoExchangeAndSaysSo)
{
    SmallWorld game(1, 1);
    OneRealm(game);
    m_record.player = &game.Player(0);
    auto wnd = Make(kMaxAmount, kMaxAmount, 30);
    TapOn(wnd->LeftButton(1));
    ASSERT_EQ(wnd->FromIndex(), 1);
    ASSERT_EQ(wnd->ToIndex(), 0);
    ASSERT_GT(wnd->FindPair(1, 0)->b, 0);
    EXPECT_EQ(wnd->Slider()->Max(), 0);
    EXPECT_FALSE(wnd->AcceptButton()->IsVisible());
    EXPECT_STREQ(wnd->ExchangeText()->Text().Chars(), "/Images/Icons/gold is full");
    // Stone has room: the same metal buys it.
    TapOn(wnd->RightButton(2));
    ASSERT_EQ(wnd->ToIndex(), 2);
    EXPECT_GT(wnd->Slider()->Max(), 0);
}

// A pair whose rate b is 0 allows no exchange: its maximum is 0, the slider
// and Trade are hidden, the slider gives and gets 0, and the line of the
// exchange says why. The pair is still picked like any other.
TEST_F(TradingWndTest, APairWhoseRateIsZeroAllowsNoExchange)
{
    SmallWorld game(1, 1);
    OneRealm(game);
    CResourceBundle& income = game.Province(0).income;
    income.SetByChars("gold", 90);
    income.SetByChars("metl", 1);
    income.SetByChars("ston", 9);
    m_record.player = &game.Player(0);
    // Rates 99, 10 and 18; gold's 99 is 201 after the market step, so 10 gold
    // buy 10 x 10 / 201 of metal: 0.
    auto wnd = Make(95, 30, 30);
    ASSERT_EQ(wnd->KindCount(), 3);
    EXPECT_EQ(wnd->FindPair(0, 1)->a, 10);
    EXPECT_EQ(wnd->FindPair(0, 1)->b, 0);
    EXPECT_EQ(wnd->FromIndex(), 0);
    EXPECT_EQ(wnd->ToIndex(), 1);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(wnd->LeftButton(k)->IsEnabled()) << k;
        EXPECT_EQ(wnd->RightButton(k)->IsEnabled(), k != 0) << k;
    }
    EXPECT_STREQ(wnd->RateText()->Text().Chars(), "no rate") << "no figure of 0 to read as a price";
    EXPECT_EQ(wnd->Slider()->Max(), 0);
    EXPECT_FALSE(wnd->Slider()->Window()->IsVisible());
    EXPECT_FALSE(wnd->AcceptButton()->IsVisible());
    EXPECT_STREQ(wnd->ExchangeText()->Text().Chars(), "/Images/Icons/gold buys no /Images/Icons/metl");
    // A slider moved all the same trades nothing.
    wnd->Slider()->SetPos(5, true, true);
    EXPECT_TRUE(wnd->Shown().Equals(wnd->Committed()));
    EXPECT_EQ(Shown(*wnd, "gold"), 95);
    EXPECT_EQ(Shown(*wnd, "metl"), 30);
    // The other way round the rate buys something.
    TapOn(wnd->LeftButton(1));
    EXPECT_EQ(wnd->FromIndex(), 1);
    EXPECT_EQ(wnd->ToIndex(), 0);
    EXPECT_GT(wnd->FindPair(1, 0)->b, 0);
    EXPECT_GT(wnd->Slider()->Max(), 0);
    EXPECT_TRUE(wnd->Slider()->Window()->IsVisible());
    EXPECT_TRUE(wnd->AcceptButton()->IsVisible());
}

// A rate above 0 with too little of the kind given for its least exchange:
// nothing to slide, and the window says what that exchange takes.
TEST_F(TradingWndTest, TooLittleToGiveSaysWhatTheLeastExchangeTakes)
{
    auto wnd = Make(95, 5, 0);  // 10 for 3: one unit got takes 4
    TapOn(wnd->LeftButton(2));
    EXPECT_EQ(wnd->Slider()->Max(), 0);
    EXPECT_FALSE(wnd->Slider()->Window()->IsVisible());
    EXPECT_STREQ(wnd->ExchangeText()->Text().Chars(), "need /Images/Icons/ston 4 for /Images/Icons/metl 1");
}

}  // namespace

namespace {

// The picture column of every kind button is four and a half blanks of
// font 0 wide, whatever the other fonts are.
TEST_F(TradingWndTest, TheKindPicturesTakeFourAndAHalfBlanksOfTheFirstFont)
{
    const struct {
        uint8_t firstFontBlank;
        int16_t column;
    } cases[] = {{6, 27}, {5, 22}, {8, 36}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.firstFontBlank));
        ClearFontList();
        m_fonts.clear();
        AddPatternFont(10, c.firstFontBlank);
        AddPatternFont(7, 4);
        auto wnd = Make(95, 5, 0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(wnd->LeftButton(i)->columnWidth, c.column) << i;
            EXPECT_EQ(wnd->RightButton(i)->columnWidth, c.column) << i;
        }
    }
}

}  // namespace
