// Section texts: headers, comments, trimming and integers.
#include <gtest/gtest.h>

#include <cstring>

#include "core/text_section_reader.h"
#include "core/text_table.h"
#include "tests/support/fixture_packs.h"

namespace {

// Opens a reader over the bytes of text with all options on unless others are given.
TextSectionReader Over(const std::string& text, uint32_t options = TextSectionReader::kAllOptions)
{
    TextSectionReader reader;
    reader.OpenText(text.data(), text.size(), options);
    return reader;
}

TEST(TextSectionReaderTest, SectionEndsAtTheNextHeaderWhichStaysNext)
{
    // Only "42" is returned: the comment line and the blank line are dropped, and the trailing "//
    // the answer" and the blanks around the number are cut; the next ReadLine stops at "[cost]".
    TextSectionReader reader = Over("[main]\r\n// comment\r\n\r\n   42   // the answer\r\n[cost]\r\n7\r\n");
    ASSERT_TRUE(reader.FindSection("[main]"));
    CStr line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_STREQ(line.Chars(), "42");
    EXPECT_FALSE(reader.ReadLine(line));
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.ReadInt(-1), -1);  // still at the header
    // A section name without brackets finds "[cost]" as well.
    ASSERT_TRUE(reader.FindSection("cost"));
    EXPECT_EQ(reader.ReadInt(-1), 7);
    EXPECT_EQ(reader.ReadInt(-1), -1);  // past the last line: the default
    EXPECT_TRUE(reader.AtEnd());
}

TEST(TextSectionReaderTest, FindSectionIgnoresCaseAndTrailingText)
{
    // An empty name finds nothing; "[TREBUCHET]" followed by a comment still matches "Trebuchet".
    TextSectionReader reader = Over("x\r\n[TREBUCHET] // siege engine\r\n5\r\n");
    EXPECT_FALSE(reader.FindSection(""));
    EXPECT_FALSE(reader.FindSection("Catapult"));
    ASSERT_TRUE(reader.FindSection("Trebuchet"));
    EXPECT_EQ(reader.ReadInt(0), 5);
}

TEST(TextSectionReaderTest, LinesBeforeTheFirstHeaderReadHeadersAsLines)
{
    // No FindSection has been called, so no section bounds the reader and a header line comes back
    // like any other line.
    TextSectionReader reader = Over("1\r\n[next]\r\n2\r\n");
    CStr line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_STREQ(line.Chars(), "1");
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_STREQ(line.Chars(), "[next]");
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_STREQ(line.Chars(), "2");
}

TEST(TextSectionReaderTest, OptionsAndIntegerParsing)
{
    // A line of blanks is neither empty nor trimmed, and reads as 0.
    TextSectionReader blanks = Over("   \r\n");
    CStr line;
    ASSERT_TRUE(blanks.ReadLine(line));
    EXPECT_STREQ(line.Chars(), "   ");
    // Rewind goes back to the start, so the same blank line is read again, this time as a number.
    blanks.Rewind();
    EXPECT_EQ(blanks.ReadInt(99), 0);

    // Without options every line comes back as it is.
    TextSectionReader raw = Over("// c\r\n\r\n x // y\r\n", 0);
    std::vector<std::string> got;
    while (raw.ReadLine(line))
        got.emplace_back(line.Chars());
    // Comments and blank lines are kept as they are, and the final "\r\n" leaves an empty fourth
    // line.
    EXPECT_EQ(got, (std::vector<std::string>{"// c", "", " x // y", ""}));

    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"12abc", 12},
        {"-7", -7},
        {"+3", 3},
        {"\t 9", 9},
        {"x1", 0},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseLeadingInt(c.text), c.value) << c.text;
}

TEST(TextSectionReaderTest, OpensTextResourcesOfBothTypes)
{
    FixtureData data;
    PackWriter writer(1);
    ASSERT_TRUE(writer.AddText("Objects/Battle/Gates/descr", "zkqd", "// gates\r\n120\r\n"));
    ASSERT_TRUE(writer.AddText("Rules/battle/battle", "txt", "// melee base\r\n41\r\n"));
    data.AddPack("p", writer);
    ASSERT_TRUE(data.Mount());
    const struct {
        const char* name;
        ResourceType type;
        bool found;
        int32_t value;  // the first number, 33 when nothing was opened
    } cases[] = {
        {"/Objects/Battle/Gates/descr", pack_format::kTextTableType, true, 120},
        {"/Rules/battle/battle", pack_format::kTextType, true, 41},
        // A name is found under its own type only.
        {"/Rules/battle/battle", pack_format::kTextTableType, false, 33},
        {"/Objects/Battle/Gates/descr", pack_format::kTextType, false, 33},
    };
    // Open reports whether the name exists under that type; when it fails, ReadInt returns its
    // default of 33.
    for (const auto& c : cases) {
        TextSectionReader reader;
        EXPECT_EQ(reader.Open(c.name, c.type, TextSectionReader::kAllOptions), c.found) << c.name;
        EXPECT_EQ(reader.ReadInt(33), c.value) << c.name;
    }
    TextSectionReader missing;
    // A name that is not in the pack fails to open, and the reader then gives only defaults.
    EXPECT_FALSE(missing.Open("/Objects/Battle/Wall/descr", pack_format::kTextTableType, 15));
    EXPECT_EQ(missing.ReadInt(33), 33);
}

TEST(TextTableTest, IndentedNamesAndValues)
{
    // Tabs give the depth, and the comment line is not a node, so the nodes are Main, Menu, Item,
    // the deeper Item, Item, Other and Item: 7.
    const std::string text = "Main (1, 2)\r\n"
                             "\tMenu (\"New game\", 7)\r\n"
                             "\t// not a node\r\n"
                             "\tItem (a)\r\n"
                             "\t\tItem (deep)\r\n"
                             "\tItem (b)\r\n"
                             "Other\r\n"
                             "\tItem (c)\r\n";
    CTextTable table;
    table.Build(text.data(), text.size());
    EXPECT_EQ(table.NodeCount(), 7u);
    // Find ignores case, and FoundPath gives the path in the form it was asked for.
    ASSERT_TRUE(table.Find("/main/menu"));
    EXPECT_STREQ(table.FoundPath().Chars(), "/main/menu");
    // Each ReadValue takes the next value in the parentheses, with the quotes removed.
    EXPECT_STREQ(table.ReadValue().Chars(), "New game");
    EXPECT_STREQ(table.ReadValue().Chars(), "7");
    ASSERT_TRUE(table.Find("/Main/Item"));
    EXPECT_STREQ(table.ReadValue().Chars(), "a");
    ASSERT_TRUE(table.FindNext());  // passes over the deeper "Item"
    EXPECT_STREQ(table.ReadValue().Chars(), "b");
    EXPECT_FALSE(table.FindNext());  // "Other/Item" has another parent
    EXPECT_FALSE(table.Find("/Main/Men"));
    ASSERT_TRUE(table.Find("/Other"));
    ASSERT_TRUE(table.Find("Item"));  // relative to the current node
    EXPECT_STREQ(table.ReadValue().Chars(), "c");
}

TEST(TextTableTest, QuotedValuesKeepBlanksAndEscapes)
{
    const std::string text = "Key (\"a\\tb\\\\c\", x y ,\"\")\r\n";
    CTextTable table;
    table.Build(text.data(), text.size());
    ASSERT_TRUE(table.Find("Key"));
    EXPECT_STREQ(table.ReadValue().Chars(), "a\tb\\c");
    EXPECT_STREQ(table.ReadValue().Chars(), "xy");
    EXPECT_STREQ(table.ReadValue().Chars(), "");
}

}  // namespace
