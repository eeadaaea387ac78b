// Reading the rules text "map" and the event chances.
#include <string>

#include "core/text_section_reader.h"
#include "game/random_events.h"
#include "tests/game/model_fixture.h"

namespace {

// Texts are split at CRLF only, so the tests write them that way.
std::string Crlf(std::initializer_list<const char*> lines)
{
    // Every line, the last one included, gets its CRLF, so {"a", "b"} becomes "a\r\nb\r\n" and the
    // reader never meets a final line without its break.
    std::string text;
    for (const char* l : lines) {
        text += l;
        text += "\r\n";
    }
    return text;
}

// Runs GameRules::LoadFrom over a text held in memory and passes on its result. The tests expect
// false when the text ends inside [castle] or lacks the [trading] header, and true once all five
// section headers appear in order, even with no lines under them.
bool LoadRules(GameRules& rules, const std::string& text)
{
    TextSectionReader reader;
    reader.OpenText(text.data(), text.size(), 15);
    return rules.LoadFrom(reader);
}

// The rules' bundles take the resource kinds of the world in play.
class RulesTextTest : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        // One player owns one province with no links, and that province is also its capital.
        // BuildWorld takes the player count, the province specs and the capitals, in that order.
        BuildWorld(1, {{0, {}}}, {0});
    }
};

TEST_F(RulesTextTest, APartialCastleSectionKeepsTheDefaults)
{
    GameRules rules;
    // The castle section starts with castleGold and bankGold. The text stops after them, so the
    // load reports false, yet it keeps the two values it did read. catapultLimit (2), the two
    // experiences (250, 50) and the castle cost keep their defaults.
    EXPECT_FALSE(LoadRules(rules, Crlf({"[castle]", "7", "3"})));
    EXPECT_EQ(rules.castleGold, 7);
    EXPECT_EQ(rules.bankGold, 3);
    EXPECT_EQ(rules.catapultLimit, 2);
    EXPECT_EQ(rules.castleExperience, 250);
    EXPECT_EQ(rules.worksExperience, 50);
    EXPECT_TRUE(rules.castleCost.IsZero());
}

TEST_F(RulesTextTest, CostListsEndAtAShortLineWhichIsConsumed)
{
    GameRules rules;
    // The first eight numbers fill castleGold, bankGold, castleUnused3, castleUnused4,
    // catapultLimit, castleUnused6, castleExperience and worksExperience. Each cost list then
    // gives a count and up to that many lines, each a kind followed by an amount.
    LoadRules(rules, Crlf({"[castle]", "1", "2", "0", "0", "4", "0", "100", "20",
                           // castleCost: two entries announced, the second line ends it
                           "2", "gold100", "ab",
                           // moatCost follows directly
                           "1", "metl5", "1", "ston 12"}));
    EXPECT_EQ(rules.castleCost.Get(FourCC("gold")), 100);
    // "ab" is too short to hold a kind and an amount, so it ends castleCost after one entry and is
    // not read as metal. It is still consumed, which is why the next line "1" starts moatCost
    // instead of being skipped.
    EXPECT_EQ(rules.castleCost.Get(FourCC("metl")), 0);
    // Five characters are enough for a one-digit amount.
    EXPECT_EQ(rules.moatCost.Get(FourCC("metl")), 5);
    // A space may sit between the four-letter kind and the amount: "ston 12" reads as 12 stone in
    // catapultCost, the third list.
    EXPECT_EQ(rules.catapultCost.Get(FourCC("ston")), 12);
}

TEST_F(RulesTextTest, AWholeTextInOrder)
{
    GameRules rules;
    // The comment line before [castle] is passed over. After the eight numbers come castleCost,
    // moatCost, five lists from catapultCost to the bank's, four guild levels and four more lists
    // ending in stoneMineIncome, and then castleFraction as "1.50".
    const std::string text = Crlf({"// balance of the map",
                                   "[castle]",
                                   "6",
                                   "4",
                                   "7",
                                   "5",
                                   "3",
                                   "4",
                                   "300",
                                   "40",
                                   "1",
                                   "gold200",  // castle
                                   "2",
                                   "gold50",
                                   "ston30",  // moat
                                   "1",
                                   "gold40",
                                   "1",
                                   "gold60",
                                   "1",
                                   "gold70",
                                   "1",
                                   "gold80",
                                   "1",
                                   "gold90",  // catapult..bank
                                   "1",
                                   "gold10",
                                   "1",
                                   "gold20",
                                   "1",
                                   "gold30",
                                   "1",
                                   "gold40",  // guild levels
                                   "1",
                                   "gold55",
                                   "1",
                                   "gold65",
                                   "1",
                                   "metl 3",
                                   "1",
                                   "ston 4",  // mines and their income
                                   "1.50",
                                   "[trading]",
                                   "300",
                                   "10",
                                   "10",
                                   "[operations]",
                                   "1",
                                   "gold25",
                                   "2",
                                   "40",
                                   "5",
                                   "30",  // scouting
                                   "1",
                                   "gold100",
                                   "1",
                                   "25",
                                   "10",
                                   "35",
                                   "5",
                                   "20",
                                   "4",
                                   "0.0",
                                   "10",
                                   "30",
                                   "5",  // decease
                                   "1",
                                   "gold50",
                                   "1",
                                   "10",
                                   "40",
                                   "5",
                                   "20",
                                   "2",
                                   "1.5",
                                   "3",
                                   "150",  // robbery
                                   "[battle]",
                                   "20",
                                   "2",
                                   "15",
                                   "10",
                                   "20",
                                   "1",
                                   "gold30",
                                   "40",
                                   "60",
                                   "[common]",
                                   "5.0",
                                   "0.5"});
    EXPECT_TRUE(LoadRules(rules, text));
    EXPECT_EQ(rules.castleGold, 6);
    EXPECT_EQ(rules.catapultLimit, 3);
    EXPECT_EQ(rules.castleExperience, 300);
    EXPECT_EQ(rules.moatCost.Get(FourCC("ston")), 30);
    // guildCost holds the four guild-level lists in order, so index 3 is the fourth list, gold40.
    EXPECT_EQ(rules.guildCost[3].Get(FourCC("gold")), 40);
    EXPECT_EQ(rules.stoneMineIncome.Get(FourCC("ston")), 4);
    // A fraction keeps its two parts apart, as units and hundredths: "1.50" gives 1 and 50.
    EXPECT_EQ(rules.castleFraction.units, 1);
    EXPECT_EQ(rules.castleFraction.hundredths, 50);
    // Scouting reads its cost list, then the castle factor 2, then base 40, step 5 and bonus 30.
    EXPECT_EQ(rules.scoutCastleFactor, 2);
    EXPECT_EQ(rules.scoutBonus, 30);
    // After decease's cost and six numbers come maxRaiders 4, a fraction "0.0", and then
    // killExpChunk 10, killExpValue 30 and killExpDrop 5.
    EXPECT_EQ(rules.maxRaiders, 4);
    EXPECT_EQ(rules.killExpDrop, 5);
    EXPECT_EQ(rules.robberyGoldPercent, 10);
    EXPECT_EQ(rules.robberyFraction.hundredths, 5) << "1.5 means one and five hundredths";
    EXPECT_EQ(rules.robberyExpCap, 150);
    // [battle] reads battleBase, battleFactor, catapultExperience, moatBonus and wallsBonus before
    // siegeCost, then captureExperience 40 and emptyCaptureExperience 60.
    EXPECT_EQ(rules.siegeCost.Get(FourCC("gold")), 30);
    EXPECT_EQ(rules.emptyCaptureExperience, 60);
    // [common] holds two fractions. "5.0" gives 5 units to satisfactionStart, and "0.5" gives 0
    // units and 5 hundredths to satisfactionStartKind2.
    EXPECT_EQ(rules.satisfactionStart.units, 5);
    EXPECT_EQ(rules.satisfactionStartKind2.units, 0);
    EXPECT_EQ(rules.satisfactionStartKind2.hundredths, 5);
}

// Sections without lines still load, and every number they lack takes its
// default, whatever an earlier load left: a rules text cut short plays with
// these values.
TEST_F(RulesTextTest, EmptySectionsGiveEveryNumberItsDefault)
{
    // Member pointers let one loop first spoil and then check every int32_t field that has a plain
    // default. Fields of other types are handled one by one after the loop.
    const struct {
        const char* name;
        int32_t GameRules::*field;
        int32_t value;
    } defaults[] = {
        {"castleGold", &GameRules::castleGold, 5},
        {"bankGold", &GameRules::bankGold, 5},
        {"castleUnused3", &GameRules::castleUnused3, 7},
        {"castleUnused4", &GameRules::castleUnused4, 5},
        {"castleExperience", &GameRules::castleExperience, 250},
        {"worksExperience", &GameRules::worksExperience, 50},
        {"scoutCastleFactor", &GameRules::scoutCastleFactor, 0},
        {"scoutBase", &GameRules::scoutBase, 0},
        {"scoutStep", &GameRules::scoutStep, 0},
        {"scoutBonus", &GameRules::scoutBonus, 0},
        {"deceaseMovePoints", &GameRules::deceaseMovePoints, 0},
        {"deceaseKillPercent", &GameRules::deceaseKillPercent, 0},
        {"deceaseCapPerStealth", &GameRules::deceaseCapPerStealth, 0},
        {"deceaseBase", &GameRules::deceaseBase, 0},
        {"deceaseStep", &GameRules::deceaseStep, 0},
        {"deceaseBonus", &GameRules::deceaseBonus, 0},
        {"maxRaiders", &GameRules::maxRaiders, 0},
        {"killExpChunk", &GameRules::killExpChunk, 0},
        {"killExpValue", &GameRules::killExpValue, 0},
        {"killExpDrop", &GameRules::killExpDrop, 0},
        {"robberyMovePoints", &GameRules::robberyMovePoints, 0},
        {"robberyGoldPercent", &GameRules::robberyGoldPercent, 0},
        {"robberyBase", &GameRules::robberyBase, 0},
        {"robberyStep", &GameRules::robberyStep, 0},
        {"robberyBonus", &GameRules::robberyBonus, 0},
        {"robberyTriesBase", &GameRules::robberyTriesBase, 0},
        {"robberyExpFactor", &GameRules::robberyExpFactor, 0},
        {"robberyExpCap", &GameRules::robberyExpCap, 0},
        {"battleBase", &GameRules::battleBase, 0},
        {"battleFactor", &GameRules::battleFactor, 0},
        {"catapultExperience", &GameRules::catapultExperience, 0},
        {"moatBonus", &GameRules::moatBonus, 0},
        {"wallsBonus", &GameRules::wallsBonus, 0},
        {"captureExperience", &GameRules::captureExperience, 0},
        {"emptyCaptureExperience", &GameRules::emptyCaptureExperience, 0},
    };
    GameRules rules;
    // 99 is no field's default, so a field the empty sections left untouched shows 99 instead of
    // matching its default by chance.
    for (const auto& d : defaults)
        rules.*d.field = 99;
    rules.catapultLimit = 99;
    rules.castleUnused6 = 99;
    for (int i = 0; i < 3; ++i)
        rules.tradingUnused[i] = 99;
    rules.scoutCost = rules.deceaseCost = rules.robberyCost = rules.siegeCost = Bundle(99);
    // Five headers with no lines between them still count as a full load and give true.
    EXPECT_TRUE(LoadRules(rules, Crlf({"[castle]", "[trading]", "[operations]", "[battle]", "[common]"})));
    for (const auto& d : defaults)
        EXPECT_EQ(rules.*d.field, d.value) << d.name;
    EXPECT_EQ(rules.catapultLimit, 2);
    EXPECT_EQ(rules.castleUnused6, 4);
    // The three [trading] numbers default to 300, 10 and 10, the same values the whole text gives.
    EXPECT_EQ(rules.tradingUnused[0], 300);
    EXPECT_EQ(rules.tradingUnused[1], 10);
    EXPECT_EQ(rules.tradingUnused[2], 10);
    for (const CResourceBundle* cost :
         {&rules.scoutCost, &rules.deceaseCost, &rules.robberyCost, &rules.siegeCost})
        EXPECT_TRUE(cost->IsZero());
}

TEST_F(RulesTextTest, AMissingTradingSectionEndsTheLoad)
{
    GameRules rules;
    // Without the [trading] header the load stops. castleGold 9, read before that point, stays,
    // but the [operations] and [battle] lines after it are never applied, so scoutCost stays zero
    // and battleBase stays 0.
    EXPECT_FALSE(LoadRules(rules, Crlf({"[castle]", "9", "[operations]", "1", "gold25", "[battle]", "77"})));
    EXPECT_EQ(rules.castleGold, 9);
    EXPECT_TRUE(rules.scoutCost.IsZero());
    EXPECT_EQ(rules.battleBase, 0);
}

TEST_F(RulesTextTest, AFractionWithoutADotKeepsTheOldValue)
{
    GameRules rules;
    // Set before loading so that a value the load leaves alone shows as 8.
    rules.satisfactionStart.units = 8;
    const std::string text =
        Crlf({"[castle]", "[trading]", "[operations]", "[battle]", "[common]", "12", "0.5"});
    // "12" has no dot, so satisfactionStart stays as it was, yet the line is used up. The next
    // line, "0.5", still reaches satisfactionStartKind2, and the load succeeds.
    EXPECT_TRUE(LoadRules(rules, text));
    EXPECT_EQ(rules.satisfactionStart.units, 8);
    EXPECT_EQ(rules.satisfactionStartKind2.hundredths, 5);
}

TEST(EventChances, SixNumbersFromTheFirstLineCutToBytes)
{
    // Four lines for six numbers: the fifth and sixth have no line of their own.
    const std::string text = Crlf({"30", "0", "300", "25"});
    TextSectionReader reader;
    reader.OpenText(text.data(), text.size(), 15);
    RandomEventChances table;
    RandomEvents::LoadChancesFrom(reader, table);
    EXPECT_EQ(table.eventChance, 30);
    // The value is kept in a byte: 300 − 256 = 44.
    EXPECT_EQ(table.volunteerFactor, 44);  // 300 cut to 8 bits
    EXPECT_EQ(table.volunteerChance, 25);
    // The sixth number, which has no line, reads as 0.
    EXPECT_EQ(table.unused6, 0);
}

}  // namespace
