/*
 * Checks squad-number plates: how a count is split into digits kept least significant first, how
 * counts of five figures or more become whole thousands plus a mark, and how a plate is drawn and
 * measured. The digit tests call the static SetDigits and SetPlateDigits directly. The drawing
 * tests, on the BattleScreenRig fixture, fill a fresh 64 x 12 surface with colour 0, draw a plate
 * and read one row back column by column. The expected rows therefore spell out the border, digit
 * and mark columns in the order they are drawn.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battlescreen/squad_number_display.h"
#include "core/draw_context.h"
#include "core/raster.h"
#include "tests/battlescreen/battle_screen_rig.h"

namespace battlescreen_test {
namespace {

class SquadNumbersTest : public BattleScreenRig {};

// Copies the digits out in stored order, through Count and indexing, so a whole list can be
// compared in one EXPECT_EQ.
std::vector<uint8_t> ListOf(const SquadDigits& digits)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < digits.Count(); ++i)
        out.push_back(digits[i]);
    return out;
}

TEST(SquadDigitsTest, DigitsAreKeptLeastSignificantFirst)
{
    struct Case {
        uint32_t value;
        std::vector<uint8_t> digits;
    };
    const Case cases[] = {
        {0, {}},
        {7, {7}},
        {120, {0, 2, 1}},
        {1005, {5, 0, 0, 1}},
        {4294967295u, {5, 9, 2, 7, 6, 9, 4, 9, 2, 4}},
    };
    SquadDigits digits;
    for (const Case& c : cases) {
        digits.Add(9);  // left over from an earlier value
        // The 9 added just before means each case also checks that SetDigits drops whatever the
        // list held; for 0 the result must be empty, not {9}.
        CSquadNumberDisplay::SetDigits(c.value, digits);
        EXPECT_EQ(ListOf(digits), c.digits) << c.value;
    }
}

// A squad's plate keeps every digit up to four figures, and from five on
// gives the whole thousands before the mark, so that a full squad's plate
// is no wider than four figures.
TEST(SquadDigitsTest, LargeCountsAreWrittenInWholeThousands)
{
    constexpr uint8_t K = CSquadNumberDisplay::kThousands;
    struct Case {
        uint32_t value;
        std::vector<uint8_t> digits;
    };
    // Up to 9999 every digit is kept. From 10000 the count is divided by 1000 and the mark K is
    // stored first. For example, 131586 gives 131, stored as {K, 1, 3, 1}, and 99999 gives 99, so
    // the thousands are cut off, not rounded.
    const Case cases[] = {
        {0, {}},
        {250, {0, 5, 2}},
        {9999, {9, 9, 9, 9}},
        {10000, {K, 0, 1}},
        {99999, {K, 9, 9}},
        {131586, {K, 1, 3, 1}},
        {263172, {K, 3, 6, 2}},
    };
    SquadDigits digits;
    for (const Case& c : cases) {
        digits.Add(9);  // left over from an earlier value
        CSquadNumberDisplay::SetPlateDigits(c.value, digits);
        EXPECT_EQ(ListOf(digits), c.digits) << c.value;
    }
}

// The colours along the plate's middle row, one per column.
std::vector<uint8_t> Row(const CDrawContext& dc, int y, int from, int to)
{
    std::vector<uint8_t> row;
    for (int x = from; x <= to; ++x)
        row.push_back(*dc.Surface().At(x, y));
    return row;
}

TEST_F(SquadNumbersTest, PlatesAreDrawnEdgeToEdgeMostSignificantFirst)
{
    CSquadNumberDisplay numbers;
    CDrawContext dc;
    ASSERT_TRUE(dc.CreateSurface(64, 12));
    FillRect(dc, PackedRect(0, 0, 63, 11), 0);
    SquadDigits digits;
    CSquadNumberDisplay::SetDigits(120, digits);
    // Drawn at x = 3, y = 2. Column 2 keeps the background and columns 3 and 4 hold the left
    // border. Then come the digits 1, 2, 0, which is the stored list read backwards, and finally
    // two right-border columns.
    numbers.Draw(digits, dc, 3, 2, true);
    std::vector<uint8_t> expected = {0, kLeftBorderColour, kLeftBorderColour};
    for (int d : {1, 2, 0})
        expected.insert(expected.end(), size_t(DigitWidth(d)), uint8_t(kLeftDigitBase + d));
    expected.insert(expected.end(), 2, kRightBorderColour);
    expected.push_back(0);
    EXPECT_EQ(Row(dc, 4, 2, 2 + int(expected.size()) - 1), expected);
    EXPECT_EQ(*dc.Surface().At(4, 1), 0) << "the plate's top is at y";
    EXPECT_EQ(*dc.Surface().At(4, 2), kLeftBorderColour);
    // The width is two border columns on each side plus the three digit widths spelled out above,
    // which the test fixes at 4, 5 and 3.
    EXPECT_EQ(numbers.MeasureWidth(digits, true), 2 + 4 + 5 + 3 + 2);

    // The right-hand set has its own (narrower) borders and colours.
    CDrawContext right;
    ASSERT_TRUE(right.CreateSurface(64, 12));
    FillRect(right, PackedRect(0, 0, 63, 11), 0);
    CSquadNumberDisplay::SetDigits(7, digits);
    numbers.Draw(digits, right, 0, 0, false);
    // The right-hand set has one border column on each side. The left one is still
    // kLeftBorderColour and the right one kRightBorderColour, and its digit colours are offset
    // from kRightDigitBase.
    std::vector<uint8_t> seven = {kLeftBorderColour};
    seven.insert(seven.end(), size_t(DigitWidth(7)), uint8_t(kRightDigitBase + 7));
    seven.push_back(kRightBorderColour);
    seven.push_back(0);
    EXPECT_EQ(Row(right, 2, 0, int(seven.size()) - 1), seven);
    EXPECT_EQ(numbers.MeasureWidth(digits, false), 1 + DigitWidth(7) + 1);
}

TEST_F(SquadNumbersTest, TheThousandsMarkFollowsTheThousands)
{
    CSquadNumberDisplay numbers;
    struct Case {
        bool leftSet;
        int border;
        uint8_t digitBase, mark;
    };
    for (const Case& c : {Case{true, 2, kLeftDigitBase, kLeftThousandsColour},
                          Case{false, 1, kRightDigitBase, kRightThousandsColour}}) {
        CDrawContext dc;
        ASSERT_TRUE(dc.CreateSurface(64, 12));
        FillRect(dc, PackedRect(0, 0, 63, 11), 0);
        SquadDigits digits;
        CSquadNumberDisplay::SetPlateDigits(263172, digits);
        numbers.Draw(digits, dc, 0, 0, c.leftSet);
        // For 263172 SetPlateDigits stores {K, 3, 6, 2}. It is drawn as 2, 6, 3, then the mark
        // over kThousandsWidth columns in the set's own mark colour, then the right border.
        std::vector<uint8_t> expected(size_t(c.border), kLeftBorderColour);
        for (int d : {2, 6, 3})
            expected.insert(expected.end(), size_t(DigitWidth(d)), uint8_t(c.digitBase + d));
        expected.insert(expected.end(), size_t(kThousandsWidth), c.mark);
        expected.insert(expected.end(), size_t(c.border), kRightBorderColour);
        expected.push_back(0);
        EXPECT_EQ(Row(dc, 2, 0, int(expected.size()) - 1), expected) << c.leftSet;
        EXPECT_EQ(numbers.MeasureWidth(digits, c.leftSet), int(expected.size()) - 1) << c.leftSet;
        // Area's right edge is inclusive: drawn at x = 0 it is one less than the measured width.
        EXPECT_EQ(numbers.Area(digits, 0, 0, c.leftSet).Right(), int(expected.size()) - 2) << c.leftSet;
    }
}

TEST_F(SquadNumbersTest, APlateIsClippedByTheContext)
{
    CSquadNumberDisplay numbers;
    CDrawContext dc;
    ASSERT_TRUE(dc.CreateSurface(64, 12));
    FillRect(dc, PackedRect(0, 0, 63, 11), 0);
    // Only columns 0 to 5 are drawable. The test expects column 5 to show a digit of 88 and column
    // 6 to keep the background 0.
    ASSERT_TRUE(dc.PushClip(PackedRect(0, 0, 5, 11)));
    SquadDigits digits;
    CSquadNumberDisplay::SetDigits(88, digits);
    numbers.Draw(digits, dc, 0, 0, true);
    EXPECT_EQ(*dc.Surface().At(5, 1), uint8_t(kLeftDigitBase + 8));
    EXPECT_EQ(*dc.Surface().At(6, 1), 0);
}

}  // namespace
}  // namespace battlescreen_test
