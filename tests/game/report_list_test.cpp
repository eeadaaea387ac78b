/*
 * Tests the report list end to end. Entries are added through the typed Add methods or AddPlain,
 * StartTurn then puts them in reading order by kind and marks them shown, and the next StartTurn
 * drops them. Titles come from locale texts filled with the report's values, and army and resource
 * lines become the markup bodies. Streaming keeps the shown count and rejects malformed data.
 * Tests that build a locale or set an active world clear it again, because later tests expect
 * every key to read as itself and no world to be active.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/ui_mgr.h"
#include "game/army.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/report_list.h"
#include "tests/game/game_fixture.h"

namespace {
// Collects the titles in index order, so one comparison checks both the entries present and their
// order.
std::vector<std::string> Titles(const CReportList& list)
{
    std::vector<std::string> titles;
    for (int i = 0; i < list.Count(); ++i)
        titles.emplace_back(list.Entry(i).title.Chars());
    return titles;
}

// The report reads by kind, in the order 0, 8, 7, 6, 2, 3, 9, 4, 5, 20, 22,
// 21, 10 to 19, 1; kinds outside it come after. Within a kind, and among the
// kinds outside it, the last entry added comes first.
TEST(ReportList, AtTheStartOfATurnEntriesGoByKindInTheFixedOrderTheLastAddedFirst)
{
    struct Added {
        uint32_t kind;
        std::string title;
    };
    struct Case {
        const char* what;
        std::vector<Added> added;
        std::vector<std::string> shown;
    };
    // The expected reading order, used twice: walked backwards to add one entry per kind, and
    // forwards as the titles that should be shown.
    const uint32_t order[] = {0,  8,  7,  6,  2,  3,  9,  4,  5,  20, 22, 21,
                              10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 1};
    std::vector<Added> everyKindBackwards;
    std::vector<std::string> everyKindInOrder;
    for (uint32_t kind : order)
        everyKindInOrder.push_back("kind " + std::to_string(kind));
    // Counting down with i-- > 0 visits 22 down to 0 and stops before the unsigned index wraps;
    // adding the last kind first shows that the order comes from the kind and not from when an
    // entry was added.
    for (size_t i = std::size(order); i-- > 0;)
        everyKindBackwards.push_back({order[i], everyKindInOrder[i]});
    // In the third case, kinds 23 and 40 are outside the order and come last, with 23 first
    // because it was added later; the two battles also come out newest first.
    const Case cases[] = {
        {"taxes, battle, taxes",
         {{kReportTaxes, "first taxes"}, {kReportBattle, "battle"}, {kReportTaxes, "second taxes"}},
         {"second taxes", "first taxes", "battle"}},
        {"every kind of the order, added from the last kind to the first", everyKindBackwards,
         everyKindInOrder},
        {"a turn as it went",
         {{kReportTaxes, "taxes"},
          {kReportRecruitment, "recruits"},
          {kReportBattle, "first battle"},
          {kReportTreasury, "treasury"},
          {kReportDeceased, "assassins"},
          {40, "first odd one"},
          {kReportBattle, "second battle"},
          {kReportCovert, "scout"},
          {23, "second odd one"},
          {kReportCastleWork, "moat"},
          {12, "event"}},
         {"taxes", "scout", "assassins", "recruits", "second battle", "first battle", "moat", "event",
          "treasury", "second odd one", "first odd one"}},
    };
    for (const Case& c : cases) {
        CReportList list;
        for (const Added& a : c.added)
            list.AddPlain(a.kind, CStr(a.title.c_str()));
        // Ordering is checked only after StartTurn; all the entries then count as shown.
        list.StartTurn();
        EXPECT_EQ(Titles(list), c.shown) << c.what;
        EXPECT_EQ(list.ShownCount(), int(c.shown.size())) << c.what;
    }
}

// Each report of a covert operation, a battle or assassins takes its title
// from its own text with its values, under its own kind.
// A report of a kind whose title is the kind's own text.
std::function<void(CReportList&)> TitledBy(uint32_t kind)
{
    // The closure captures the kind by value, so each case keeps its own kind after TitledBy
    // returns.
    return [kind](CReportList& l) {
        CStr title;
        ReportTitle(kind, title);
        l.AddPlain(kind, title);
    };
}

TEST(ReportList, EachReportTakesItsTitleFromItsOwnTextWithItsValues)
{
    std::vector<CStr> texts;
    for (const char* line :
         {"RepRobbery=Took %ld from %s", "RepTheft=Lost %ld", "RepBattleWin=Won at %s",
          "RepBattleLost=Lost at %s", "RepDeceased=Struck at %s", "RepScout=Seen in %s", "RepTaxes=Tax",
          "RepTreasury=Gold", "RepRecruitment=Hired", "RepCampRecr=Joined", "RepDecease=Killed"})
        texts.emplace_back(line);
    // Each line is a key and its text separated by "=". The %ld and %s slots are filled by the Add
    // methods below, for example 120 and "Borun" become "Took 120 from Borun".
    CUIMgr::Locale().Build(std::move(texts));
    ProvinceRecord province;
    province.name = "Elmfold";
    // An empty army; the expected assassins title depends only on the province's name.
    const CArmy none;
    const struct {
        const char* what;
        std::function<void(CReportList&)> add;
        uint32_t kind;
        const char* title;
    } cases[] = {
        {"robbery",
         [](CReportList& l) {
             l.AddRobberyReport(RobberyRecord{CStr("Borun"), 120});
         },
         kReportCovert, "Took 120 from Borun"},
        {"theft",
         [](CReportList& l) {
             l.AddTheftReport(RobberyRecord{CStr("Borun"), 35});
         },
         kReportCovert, "Lost 35"},
        {"battle won",
         [](CReportList& l) {
             // The first field picks the text: 1 gives RepBattleWin and 0 gives RepBattleLost, as
             // the two expected titles show.
             l.AddBattleReport(BattleReportRecord{1, nullptr, CStr("Elmfold")});
         },
         kReportBattle, "Won at Elmfold"},
        {"battle lost",
         [](CReportList& l) {
             l.AddBattleReport(BattleReportRecord{0, nullptr, CStr("Elmfold")});
         },
         kReportBattle, "Lost at Elmfold"},
        {"assassins", [&](CReportList& l) { l.AddDeceasedReport(province, none); }, kReportDeceased,
         "Struck at Elmfold"},
        {"scouts", [&](CReportList& l) { l.AddScoutReport(province); }, kReportCovert, "Seen in Elmfold"},
        {"taxes", TitledBy(kReportTaxes), kReportTaxes, "Tax"},
        {"treasury", TitledBy(kReportTreasury), kReportTreasury, "Gold"},
        {"recruitment", TitledBy(kReportRecruitment), kReportRecruitment, "Hired"},
        {"recruits joining", TitledBy(kReportCampRecruitment), kReportCampRecruitment, "Joined"},
        {"assassination", TitledBy(kReportDecease), kReportDecease, "Killed"},
    };
    for (const auto& c : cases) {
        CReportList list;
        c.add(list);
        // ASSERT rather than EXPECT, so Entry(0) is never read from an empty list.
        ASSERT_EQ(list.Count(), 1) << c.what;
        EXPECT_EQ(list.Entry(0).kind, c.kind) << c.what;
        EXPECT_STREQ(list.Entry(0).title.Chars(), c.title) << c.what;
    }
    // Clears the table so later tests see keys as their own text.
    CUIMgr::Locale().Clear();
}

// The assassin's own report of a strike: the dead are the province's lord's,
// so they are shown in that lord's colour, under the province's name, and
// are not taken for the assassin's losses (the window's colour).
TEST(ReportList, AStrikeOfOnesAssassinsShowsTheLordsDeadInTheLordsColour)
{
    // The first %s takes the province name and the second takes the lord's name, which gives "In
    // Elmfold Borun lost:".
    CUIMgr::Locale().Build({CStr("RepDeceaseDone=In %s %s lost:")});
    CArmy killed;
    CSquad dead;
    dead.name = "Pike";
    dead.count = 2;
    // The killed army holds one squad of two Pike, which appears as "-2" in the body.
    killed.AddSquadCopy(dead);
    // The first flag's colour is a colour like any other.
    for (const uint8_t flag : {uint8_t(0), uint8_t(2)}) {
        SCOPED_TRACE(int(flag));
        PlayerRecord lord;
        lord.name = "Borun";
        lord.flagNumber = flag;
        ProvinceRecord province;
        province.name = "Elmfold";
        province.owner = &lord;
        CReportList list;
        list.AddAssassinationReport(province, killed);
        ASSERT_EQ(list.Count(), 1);
        EXPECT_EQ(list.Entry(0).kind, kReportDecease);
        EXPECT_STREQ(list.Entry(0).title.Chars(), "In Elmfold Borun lost:");
        // The side attribute carries the lord's flag number. With flag 0 it still appears as
        // side=0, which is what the loop over 0 and 2 checks.
        const std::string body =
            "{p align=center valign=bottom}{img src=/Objects/Units/Pike/icon_l side=" + std::to_string(flag) +
            "} -2 ";
        EXPECT_EQ(std::string(list.Entry(0).body.Chars()), body);
    }
    // Any other army line keeps the window's colour.
    EXPECT_STREQ(ArmyLine(killed, '-').Chars(),
                 "{p align=center valign=bottom}{img src=/Objects/Units/Pike/icon_l} -2 ");
    // Clears the locale so the keys read as themselves again.
    CUIMgr::Locale().Clear();
}

// Trace: "old" is shown at the first StartTurn and "new" is added after it. The reloaded list
// keeps a shown count of 1, so its StartTurn drops only "old".
TEST(ReportList, ShownEntriesGoAtTheNextTurnAndTheCountSurvivesASave)
{
    CReportList list;
    list.AddPlain(kReportTaxes, CStr("old"));
    list.StartTurn();
    list.AddPlain(kReportBattle, CStr("new"));
    const std::vector<uint8_t> bytes = StreamOut([&](CByteStream& s) { list.Stream(s); });
    CReportList back;
    CStreamReader reader(bytes.data(), uint32_t(bytes.size()));
    back.Stream(reader);
    ASSERT_FALSE(reader.HasError());
    EXPECT_EQ(back.ShownCount(), 1);
    // Writing the loaded list again gives identical bytes, so nothing is lost or reordered in the
    // round trip.
    EXPECT_EQ(StreamOut([&](CByteStream& s) { back.Stream(s); }), bytes);
    back.StartTurn();
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(CStr("new"), back.Entry(0).title);
}

TEST(ReportList, HostileStreamsAreRefused)
{
    CReportList list;
    list.AddPlain(kReportTaxes, CStr("a"));
    std::vector<uint8_t> bytes = StreamOut([&](CByteStream& s) { list.Stream(s); });
    struct Case {
        size_t at;
        uint8_t value;
    };
    // The offsets follow the layout of a one-entry stream: the shown count starts at byte 0 and
    // the entry count is at byte 2.
    const Case cases[] = {
        {2, 0xFF},  // an entry count far beyond the data
        {0, 5},     // more entries shown than there are
        {0, 0xFF},  // a negative shown count (low byte)
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = bytes;
        bad[c.at] = c.value;
        // For the negative case both of the first two bytes become 0xFF.
        if (c.value == 0xFF && c.at == 0)
            bad[1] = 0xFF;
        CReportList back;
        CStreamReader reader(bad.data(), uint32_t(bad.size()));
        back.Stream(reader);
        EXPECT_TRUE(reader.HasError()) << c.at;
        // A refused stream leaves the list empty with no shown entries, so no partly read entries
        // remain.
        EXPECT_EQ(back.Count(), 0) << c.at;
        EXPECT_EQ(back.ShownCount(), 0) << c.at;
    }
}

TEST(ReportBodies, ArmyAndResourceLines)
{
    TestSquadTypes types;
    CArmy army;
    CSquad squad;
    squad.SetType(types.sword);
    squad.count = 0;
    army.AddSquadCopy(squad);
    // A squad of zero units gives no line at all.
    EXPECT_TRUE(ArmyLine(army, '-').IsEmpty());
    squad.SetType(types.bow);
    squad.count = 12;
    army.AddSquadCopy(squad);
    // The zero Sword squad is still in the army but is skipped; only the Bow appears.
    EXPECT_EQ(CStr("{p align=center valign=bottom}{img src=/Objects/Units/Bow/icon_l} -12 "),
              ArmyLine(army, '-'));
    EXPECT_EQ(CStr("{p align=center valign=bottom}{img src=/Objects/Units/Bow/icon_l} +12 "),
              ArmyLine(army, '+'));
    // With no active world the resource kinds are the defaults, which give the golds, metls and
    // stons icons.
    SetActiveWorld(nullptr);
    CResourceBundle b;
    b[0] = 5;
    b[1] = -2;
    b[2] = 0;
    // With the sign flag true, non-negative amounts get "+", including +0; with it false only
    // negatives carry a sign.
    EXPECT_EQ(CStr("{p align=center}{ico src=golds} +5  {ico src=metls} -2  {ico src=stons} +0  "),
              ResourceLine(b, true));
    EXPECT_EQ(CStr("{p align=center}{ico src=golds} 5  {ico src=metls} -2  {ico src=stons} 0  "),
              ResourceLine(b, false));
}
}  // namespace

namespace {
// The fixture's provinces 2 and 4 give the two cases: a neutral province with no garrison, and one
// holding 8 Swords and 2 Bows.
TEST(ReportList, CovertAndDiplomacyTitles)
{
    // Without a locale table every key reads as itself.
    TestSquadTypes types;
    CGameWorld world;
    BuildFixtureWorld(world);
    CReportList list;
    list.AddScoutReport(world.Province(2));  // neutral: no garrison
    list.AddScoutReport(world.Province(4));
    list.AddDiplomacyInfo(3, 0, CStr("Borun"));
    list.AddDiplomacyInfo(0, 1, CStr("Borun"));
    ASSERT_EQ(list.Count(), 4);
    // With no locale, the "NoArmy" key itself is the body of a scout report on an empty province.
    EXPECT_EQ(CStr("NoArmy"), list.Entry(0).body);
    EXPECT_EQ(CStr("{p align=center valign=bottom}{img src=/Objects/Units/Sword/icon_l} 8 "
                   "{img src=/Objects/Units/Bow/icon_l} 2 "),
              list.Entry(1).body);
    // The first AddDiplomacyInfo call (3, 0) adds an entry with an empty title; the second (0, 1)
    // gets the DiplRepAN key under the diplomacy kind.
    EXPECT_TRUE(list.Entry(2).title.IsEmpty());
    EXPECT_EQ(CStr("DiplRepAN"), list.Entry(3).title);
    EXPECT_EQ(list.Entry(3).kind, uint32_t(kReportDiplomacy));
    // Clears the active world so the next test starts without one.
    SetActiveWorld(nullptr);
}
}  // namespace
