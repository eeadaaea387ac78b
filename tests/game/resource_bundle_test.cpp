/*
 * Tests the three-amount resource bundle: affordability, clamped subtraction, sign handling in
 * multiply and divide, saturating totals, comparisons, lookup of kind codes with and without an
 * active world, and streaming. Bundle fills each amount through StreamedValue, the way a read file
 * does, so values a checked setter might refuse can be used.
 */
#include <gtest/gtest.h>

#include "game/game_world.h"
#include "game/resource_bundle.h"
#include "tests/game/game_fixture.h"

namespace {
CResourceBundle Bundle(int32_t g, int32_t m, int32_t s)
{
    CResourceBundle b;
    // As a file holds them: the amounts of damaged files are among them.
    b[0].StreamedValue() = g;
    b[1].StreamedValue() = m;
    b[2].StreamedValue() = s;
    return b;
}

struct AffordCase {
    int32_t have[3];
    int32_t cost[3];
    int32_t times;
};

// Traces: 250/100 gives 2, and cost amounts of zero are ignored. Metal 10 against 20 gives 0. An
// all-zero cost gives 0, not an unlimited count. 300/100, 90/30 and 5/1 give 3, 3 and 5, of which
// the least is 3. 99 against 100 gives 0.
TEST(ResourceBundle, TimesAffordableTable)
{
    const AffordCase cases[] = {
        {{250, 10, 0}, {100, 0, 0}, 2},  {{250, 10, 0}, {100, 20, 0}, 0}, {{250, 10, 0}, {0, 0, 0}, 0},
        {{300, 90, 5}, {100, 30, 1}, 3}, {{99, 0, 0}, {100, 0, 0}, 0},
    };
    for (const AffordCase& c : cases) {
        const CResourceBundle have = Bundle(c.have[0], c.have[1], c.have[2]);
        EXPECT_EQ(have.TimesAffordable(Bundle(c.cost[0], c.cost[1], c.cost[2])), c.times)
            << c.have[0] << "/" << c.have[1] << " against " << c.cost[0] << "/" << c.cost[1];
    }
}

TEST(ResourceBundle, SubtractionNeverGoesNegative)
{
    CResourceBundle b = Bundle(5, 0, 7);
    // Each amount stops at zero: 5-10 gives 0, 0-3 gives 0, and 7-2 gives 5. SubtractFromAll(6)
    // then takes 5 down to 0.
    b.Subtract(Bundle(10, 3, 2));
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], 0);
    EXPECT_EQ(b[2], 5);
    b.SubtractFromAll(6);
    EXPECT_TRUE(b.IsZero());
}

TEST(ResourceBundle, KindLookupWithoutWorld)
{
    SetActiveWorld(nullptr);
    CResourceBundle b = Bundle(1, 2, 3);
    const uint32_t unknown = FourCC("wood");
    EXPECT_EQ(b.IndexOf(unknown), 0);
    EXPECT_EQ(b.Get(unknown), 1);  // an unknown code reads the first kind without a world
    // Set ignores the unknown code even though IndexOf maps it to 0 and Get reads index 0, so b[0]
    // keeps its 1.
    b.Set(unknown, 99);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b.IndexOf(FourCC("ston")), 2);
    EXPECT_EQ(CStr("metl"), ResourceKindName(1));
    EXPECT_EQ(CStr("ston"), ResourceKindName(2));
}

TEST(ResourceBundle, KindLookupWithWorld)
{
    CGameWorld world;
    world.kinds = {FourCC("gold"), FourCC("ston")};
    SetActiveWorld(&world);
    CResourceBundle b;
    // The bundle is sized by the world's two kinds, not the default three.
    ASSERT_EQ(b.Count(), 2);
    b.Set(FourCC("ston"), 4);
    b.Set(FourCC("metl"), 9);  // not a kind of this world: ignored
    EXPECT_EQ(b[1], 4);
    EXPECT_EQ(b.Get(FourCC("metl")), 0);
    // Without the kind, Get returns 0 while IndexOf still gives 0; the two must not be confused.
    EXPECT_EQ(b.IndexOf(FourCC("metl")), 0);
    EXPECT_EQ(CStr("ston"), ResourceKindName(1));
    SetActiveWorld(nullptr);
}

TEST(ResourceBundle, MultiplyUsesTheMagnitude)
{
    CResourceBundle b = Bundle(2, -1, 5);
    // Only the magnitude of -3 is used: 2, -1 and 5 become 6, -3 and 15. Divide(-2) takes 6 to 3
    // and -3 to -1.
    b.Multiply(-3);
    EXPECT_EQ(b[0], 6);
    EXPECT_EQ(b[1], -3);
    EXPECT_EQ(b[2], 15);
    b.Divide(-2);
    EXPECT_EQ(b[0], 3);
    EXPECT_EQ(b[1], -1);  // truncates toward zero
}

TEST(ResourceBundle, TotalSaturatesForAmountsFromDamagedFiles)
{
    // INT32_MAX plus 5 stays at INT32_MAX, and INT32_MIN minus 5 stays at INT32_MIN.
    EXPECT_EQ(Bundle(INT32_MAX, 5, 0).Total(), INT32_MAX);
    EXPECT_EQ(Bundle(INT32_MIN, -5, 0).Total(), INT32_MIN);
    EXPECT_EQ(Bundle(7, -2, 1).Total(), 6);
}

TEST(ResourceBundle, ComparisonTable)
{
    const CResourceBundle a = Bundle(5, 5, 5);
    EXPECT_TRUE(a.AllAtLeast(Bundle(5, 0, 0)));
    // AllGreater is strict, so 5 against 5 fails, while AnyAtMost is not strict and passes.
    EXPECT_FALSE(a.AllGreater(Bundle(5, 0, 0)));
    EXPECT_TRUE(a.AnyAtMost(Bundle(5, 0, 0)));
    EXPECT_FALSE(a.AnyLess(Bundle(5, 0, 0)));
    EXPECT_TRUE(a.AnyLess(Bundle(0, 6, 0)));
    EXPECT_TRUE(a.Equals(Bundle(5, 5, 5)));
    EXPECT_TRUE(a.Differs(Bundle(5, 5, 4)));
}

TEST(ResourceBundle, StreamRoundTripKeepsAmountsAbove16Bits)
{
    CResourceBundle b = Bundle(70000, -5, 123456789);
    const std::vector<uint8_t> bytes = StreamOut([&](CByteStream& s) { b.Stream(s); });
    // A 4-byte count followed by three 4-byte amounts, so 70000 and 123456789 are not cut to 16
    // bits.
    ASSERT_EQ(bytes.size(), 4u + 3 * 4);
    CResourceBundle back;
    // Zero first, so the equality can only hold if the values came from the stream.
    back.Zero();
    CStreamReader reader(bytes.data(), uint32_t(bytes.size()));
    back.Stream(reader);
    EXPECT_FALSE(reader.HasError());
    EXPECT_TRUE(back.Equals(b));
}

TEST(ResourceBundle, StreamRefusesCountsTheDataCannotHold)
{
    // A count of four billion amounts in a 12-byte buffer must not be believed.
    const uint8_t hostile[] = {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 2, 0, 0, 0};
    CResourceBundle b;
    CStreamReader reader(hostile, sizeof hostile);
    b.Stream(reader);
    EXPECT_TRUE(reader.HasError());
    // The read must not grow the bundle toward the claimed count.
    EXPECT_LE(b.Count(), 3);
}
}  // namespace
