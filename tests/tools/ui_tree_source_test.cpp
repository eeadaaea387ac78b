// The UI tree compiler: sources of several files become one tree that the
// game's reader walks by path, with its numbers and strings intact.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui_tree.h"
#include "tools/uitc/ui_tree_source.h"

namespace {

struct Compiled {
    std::vector<uint8_t> pool;
    std::vector<uint8_t> table;
    CUiTree tree;
};

bool Compile(const std::vector<std::pair<std::string, std::string>>& files, Compiled* out, std::string* error,
             const UiTreeScaling* scaling = nullptr)
{
    UiTreeSource source;
    if (scaling != nullptr)
        source.ScaleBy(*scaling);
    for (const auto& [name, text] : files) {
        if (!source.AddFile(name, text, error))
            return false;
    }
    if (!source.Compile(&out->pool, &out->table, error))
        return false;
    return out->tree.LoadFromViews(out->pool.data(), static_cast<uint32_t>(out->pool.size()),
                                   out->table.data(), static_cast<uint32_t>(out->table.size()));
}

std::vector<int16_t> Values(CUiTree& tree, int count)
{
    std::vector<int16_t> values;
    for (int i = 0; i < count; ++i)
        values.push_back(tree.ReadValue());
    return values;
}

TEST(UiTreeSource, FilesMergeIntoOneTreeWithPathNodesPlacedInsideOthers)
{
    Compiled c;
    std::string error;
    ASSERT_TRUE(Compile({{"a.ui", "# the custom player window lives inside the map window\n"
                                  "Map/MapWnd/CustPlrWnd 1 2\n"
                                  "  Ok \"OkBtn\"\n"
                                  "Main/PickSlotWnd 9\n"},
                         {"b.ui", "Main\n"
                                  "  ScreenWnd 0 0 240 320 \"Title screen\"  # rect and caption\n"
                                  "Map\n"
                                  "  MapWnd -1 0x7FFF 65535 -32768\n"
                                  "    Panel 3\n"
                                  "    Item 1\n"
                                  "    Item 2\n"}},
                        &c, &error))
        << error;
    CUiTree& t = c.tree;

    ASSERT_TRUE(t.ResolvePath("/Main/ScreenWnd"));
    EXPECT_EQ(Values(t, 4), (std::vector<int16_t>{0, 0, 240, 320}));
    EXPECT_STREQ(t.StringAt(static_cast<uint16_t>(t.ReadValue())).Chars(), "Title screen");

    ASSERT_TRUE(t.ResolvePath("/map/mapwnd"));  // names compare without case
    EXPECT_EQ(Values(t, 5), (std::vector<int16_t>{-1, 0x7FFF, -1, -32768, 0}));

    // The path node went inside the plain node another file wrote, after its
    // own children, so both files' windows are found.
    ASSERT_TRUE(t.ResolvePath("/Map/MapWnd/CustPlrWnd"));
    EXPECT_EQ(Values(t, 2), (std::vector<int16_t>{1, 2}));
    ASSERT_TRUE(t.ResolvePath("/Map/MapWnd/CustPlrWnd/Ok"));
    EXPECT_STREQ(t.StringAt(static_cast<uint16_t>(t.ReadValue())).Chars(), "OkBtn");
    ASSERT_TRUE(t.ResolvePath("/Map/MapWnd/Panel"));
    EXPECT_EQ(t.ReadValue(), 3);
    ASSERT_TRUE(t.ResolvePath("/Main/PickSlotWnd"));
    EXPECT_EQ(t.ReadValue(), 9);

    // Repeated sibling names stay siblings, in their order.
    ASSERT_TRUE(t.ResolvePath("/Map/MapWnd/Item"));
    EXPECT_EQ(t.ReadValue(), 1);
    ASSERT_TRUE(t.NextSameName());
    EXPECT_EQ(t.ReadValue(), 2);
    EXPECT_FALSE(t.NextSameName());
}

TEST(UiTreeSource, StringsAreStoredOnceInWindows1252)
{
    Compiled c;
    std::string error;
    ASSERT_TRUE(
        Compile({{"a.ui", "A \"Caf\xC3\xA9\" \"x\\\"y\\\\\"\n  B \"Caf\xC3\xA9\" \"\"\n"}}, &c, &error))
        << error;
    ASSERT_TRUE(c.tree.ResolvePath("/A"));
    const int16_t first = c.tree.ReadValue();
    const int16_t second = c.tree.ReadValue();
    EXPECT_STREQ(c.tree.StringAt(static_cast<uint16_t>(first)).Chars(), "Caf\xE9");
    EXPECT_STREQ(c.tree.StringAt(static_cast<uint16_t>(second)).Chars(), "x\"y\\");
    ASSERT_TRUE(c.tree.ResolvePath("/A/B"));
    EXPECT_EQ(c.tree.ReadValue(), first);
    EXPECT_EQ(c.tree.ReadValue(), 0);  // the empty string is offset 0
}

TEST(UiTreeSource, FaultySourcesAreRefusedWithFileAndLine)
{
    struct Case {
        std::vector<std::pair<std::string, std::string>> files;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{{"a.ui", "A\n   B\n"}}, "a.ui:2: the indent must be a multiple of two spaces"},
        {{{"a.ui", "A\n\tB\n"}}, "a.ui:2: indent with spaces, not TABs"},
        {{{"a.ui", "A\n    B\n"}}, "a.ui:2: the node is indented more than one level below its parent"},
        {{{"a.ui", "A \"open\n"}}, "a.ui:1: a string is not closed"},
        {{{"a.ui", "A \"\\n\"\n"}}, "a.ui:1: only \\\" and \\\\ may follow a backslash"},
        {{{"a.ui", "A 65536\n"}}, "a.ui:1: \"65536\" is neither a 16-bit number nor a string"},
        {{{"a.ui", "A -32769\n"}}, "a.ui:1: \"-32769\" is neither"},
        {{{"a.ui", "A 12px\n"}}, "a.ui:1: \"12px\" is neither"},
        {{{"a.ui", "A \"\xE2\x82\xAC\xE2\x98\x83\"\n"}}, "a.ui:1: string:"},
        {{{"a.ui", "\"A\"\n"}}, "a.ui:1: a node starts with its name"},
        {{{"a.ui", "A\n  B/C\n"}}, "a.ui:2: only a top node may be a path"},
        {{{"a.ui", "A//B\n"}}, "a.ui:1: a path node names its path as A/B/C"},
        {{{"a.ui", "Main\n"}, {"b.ui", "main 1\n"}}, "b.ui:1: the top node \"main\" is also written in a.ui"},
        {{{"a.ui", "Map\n  MapWnd\n"}, {"b.ui", "Map/MapWnd 1\n"}},
         "b.ui:1: \"Map/MapWnd\" is already written at a.ui:2"},
    };
    for (const Case& c : cases) {
        Compiled out;
        std::string error;
        EXPECT_FALSE(Compile(c.files, &out, &error)) << c.message;
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error << "\nwanted: " << c.message;
    }
}

TEST(UiTreeSource, TreesBeyondTheFormatsLimitsAreRefused)
{
    // 300 values on a node, and a pool past 16-bit offsets.
    std::string wide = "A";
    for (int i = 0; i < 300; ++i)
        wide += " 1";
    Compiled c;
    std::string error;
    EXPECT_FALSE(Compile({{"a.ui", wide + "\n"}}, &c, &error));
    EXPECT_NE(error.find("at most 255 values"), std::string::npos) << error;

    std::string big;
    for (int i = 0; i < 800; ++i)
        big += "N" + std::to_string(i) + " \"" + std::string(90, 'a' + i % 26) + std::to_string(i) + "\"\n";
    EXPECT_FALSE(Compile({{"a.ui", big}}, &c, &error));
    EXPECT_NE(error.find("at most 65535 fit"), std::string::npos) << error;
}

}  // namespace

namespace {

// A larger screen's tree from the small one's sources: only the values the
// rules name as pixels are multiplied; flags, anchors, colours, counts and
// strings stay, and the first matching rule decides.
TEST(UiTreeScaling, OnlyThePixelValuesTheRulesNameAreMultiplied)
{
    UiTreeScaling scaling;
    std::string error;
    ASSERT_TRUE(scaling.Parse("rules.txt",
                              "factor 2   # twice the size\n"
                              "MessageWnd 1 2 3 4\n"
                              "Menu/*     3 4 5 6 8\n"
                              "Army*      3 4 5 6 10\n"
                              "*Army      3 4 5 6 10\n"
                              "*          3 4 5 6\n",
                              &error))
        << error;
    Compiled c;
    ASSERT_TRUE(Compile({{"a.ui", "Main\n"
                                  "  Wnd 1 11 -4 3 224 270 \"Dialog\" 15\n"
                                  "    Lbl 1 0 4 2 100 14 \"Key\" 2 1 216\n"
                                  "    Snd_ \"/Sounds/x\" 1 2 3 4 5 6\n"
                                  "    Short 1 2 3 4\n"
                                  "  MessageWnd 70 120 150 50\n"
                                  "  Menu\n"
                                  "    Entry 1 0 0 16 136 16 \"Key\" 1 216\n"
                                  "  ArmyCtrl 1 2 0 0 200 40 \"None\" 2 1 36 0\n"
                                  "  GuardArmy 1 2 0 0 200 40 \"None\" 2 1 36 0\n"
                                  "  ResCost 1 2 0 0 200 40 \"None\" 2 1 15 0\n"
                                  "  Skinned 1 0 0 0 10 10 \"Skin\" \"Pic\"\n"}},
                        &c, &error, &scaling))
        << error;
    const struct {
        const char* path;
        std::vector<int16_t> values;  // strings skipped: -1
    } cases[] = {
        {"/Main/Wnd", {1, 11, -8, 6, 448, 540, -1, 15}},
        {"/Main/Wnd/Lbl", {1, 0, 8, 4, 200, 28, -1, 2, 1, 216}},
        {"/Main/Wnd/Snd_", {-1, 1, 2, 3, 4, 5, 6}},  // no head: a string comes first
        {"/Main/Wnd/Short", {1, 2, 3, 4}},           // no head: too few values
        {"/Main/MessageWnd", {140, 240, 300, 100}},
        {"/Main/Menu/Entry", {1, 0, 0, 32, 272, 32, -1, 2, 216}},
        {"/Main/ArmyCtrl", {1, 2, 0, 0, 400, 80, -1, 2, 1, 72, 0}},
        {"/Main/GuardArmy", {1, 2, 0, 0, 400, 80, -1, 2, 1, 72, 0}},
        {"/Main/ResCost", {1, 2, 0, 0, 400, 80, -1, 2, 1, 15, 0}},
        {"/Main/Skinned", {1, 0, 0, 0, 20, 20, -1, -1}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.path);
        ASSERT_TRUE(c.tree.ResolvePath(k.path));
        for (size_t i = 0; i < k.values.size(); ++i) {
            const int16_t value = c.tree.ReadValue();
            if (k.values[i] != -1) {
                EXPECT_EQ(value, k.values[i]) << "value " << i + 1;
            }
        }
    }
}

TEST(UiTreeScaling, FaultyRulesAndOverflowingValuesAreRefused)
{
    const struct {
        const char* rules;
        const char* message;
    } faulty[] = {
        {"factor 0\n", "r.txt:1: the factor is a whole number from 1 to 8"},
        {"factor two\n", "r.txt:1: the factor is"},
        {"\nLbl\n", "r.txt:2: the rule for \"Lbl\" names no value"},
        {"Lbl 0\n", "r.txt:1: \"0\" is not a value position from 1 to 255"},
        {"Lbl 3x\n", "r.txt:1: \"3x\" is not a value position"},
        {"L*b 3\n", "r.txt:1: a pattern is a name with at most a leading or a trailing '*'"},
    };
    for (const auto& k : faulty) {
        UiTreeScaling scaling;
        std::string error;
        EXPECT_FALSE(scaling.Parse("r.txt", k.rules, &error)) << k.rules;
        EXPECT_EQ(error.rfind(k.message, 0), 0u) << "got: " << error << "\nwanted: " << k.message;
    }

    UiTreeScaling scaling;
    std::string error;
    ASSERT_TRUE(scaling.Parse("r.txt", "factor 2\n* 3 4 5 6\n", &error)) << error;
    Compiled c;
    EXPECT_FALSE(Compile({{"a.ui", "Wnd 1 0 0 0 20000 10\n"}}, &c, &error, &scaling));
    EXPECT_EQ(error, "a.ui:1: value 5 times 2 is not a 16-bit number");
}

}  // namespace

namespace {

// Frames shown side by side in one window keep apart: one lying over
// another is raised over it by a tap and hides it for good. Frames hidden
// at first (the modal dialogs, shown one at a time), other controls, bars
// the window stacks itself, and frames of different windows may overlap.
TEST(UiTreeSource, SiblingFramesShownTogetherMustNotOverlap)
{
    const struct {
        const char* source;
        const char* refused;  // the start of the message, or null when compiled
    } cases[] = {
        // A bottom panel the full width and a panel inside its right part.
        {"Map\n"
         "  Wnd 0 12 0 0 0 0\n"
         "    Bottom 1 8 0 0 240 87 \"\" \"Panel\" 15\n"
         "    Right 1 0 118 258 122 62 \"\" \"Panel\" 15\n",
         "a.ui:4: \"Right\" overlaps its sibling \"Bottom\" (a.ui:3)"},
        // Side by side, each anchored to the bottom.
        {"Map\n"
         "  Wnd 0 12 0 0 0 0\n"
         "    Bottom 1 9 0 0 118 87 \"\" \"Panel\" 15\n"
         "    Right 1 10 0 0 122 87 \"\" \"Panel\" 15\n",
         nullptr},
        // A right-anchored panel one pixel into the other.
        {"Map\n"
         "  Wnd 0 12 0 0 0 0\n"
         "    Bottom 1 9 0 0 119 87 \"\" \"Panel\" 15\n"
         "    Right 1 10 0 0 122 87 \"\" \"Panel\" 15\n",
         "a.ui:4: \"Right\" overlaps"},
        // Centred frames of one window, both shown.
        {"Main/Wnd 1 12 0 0 0 0\n"
         "  One 1 11 0 0 100 100 \"T\" \"Dialog\" 15\n"
         "  Two 1 11 40 40 100 100 \"T\" \"Dialog\" 15\n",
         "a.ui:3: \"Two\" overlaps its sibling \"One\""},
        // Dialogs hidden until shown, one at a time.
        {"Main/Wnd 1 12 0 0 0 0\n"
         "  One 0 11 0 0 100 100 \"T\" \"Dialog\" 15\n"
         "  Two 1 11 0 0 100 100 \"T\" \"Dialog\" 15\n",
         nullptr},
        // Labels and pictures over a frame are not frames.
        {"Main/Wnd 1 12 0 0 0 0\n"
         "  One 1 0 0 0 100 100 \"T\" \"Dialog\" 15\n"
         "  Lbl 1 0 10 10 50 14 \"Key\" 2 1 15\n"
         "  Pic 1 0 10 10 20 20 \"Pic\" 1 1\n",
         nullptr},
        // Bars the window stacks itself.
        {"Map\n"
         "  Wnd 0 12 0 0 0 0\n"
         "    Top 1 4 0 0 0 26 \"\" \"Panel\" 0\n"
         "    TopToo 1 4 0 0 0 26 \"\" \"Panel\" 0\n"
         "    Info 1 8 0 0 0 30 \"\" \"Panel\" 0\n"
         "    Army 1 8 0 0 0 54 \"\" \"Panel\" 0\n",
         nullptr},
        // Frames of two windows.
        {"Main\n"
         "  A 1 0 0 0 100 100\n"
         "    One 1 0 0 0 100 100 \"T\" \"Panel\" 15\n"
         "  B 1 0 0 0 100 100\n"
         "    Two 1 0 0 0 100 100 \"T\" \"Panel\" 15\n",
         nullptr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.source);
        UiTreeSource source;
        source.LayOutOn(240, 320);
        std::string error;
        ASSERT_TRUE(source.AddFile("a.ui", k.source, &error)) << error;
        std::vector<uint8_t> pool, table;
        const bool compiled = source.Compile(&pool, &table, &error);
        if (k.refused == nullptr) {
            EXPECT_TRUE(compiled) << error;
        } else {
            EXPECT_FALSE(compiled);
            EXPECT_EQ(error.rfind(k.refused, 0), 0u) << "got: " << error;
        }
    }
}

// A hint under a button would take its tap: the compiler refuses one under
// any button but those that keep their own hint, wherever the button's
// window is placed, and names the hint's file and line and the button.
TEST(UiTreeButtons, AHintThatWouldTakeAButtonsTapIsRefused)
{
    UiTreeButtons buttons;
    std::string error;
    ASSERT_TRUE(buttons.Parse("buttons.txt",
                              "skin Button SquadBtn   # the skins of buttons\n"
                              "name Btn\n"
                              "hint Map/Castle/BtnMoat\n",
                              &error))
        << error;
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        std::string message;  // empty: compiled
    };
    const std::vector<Case> cases = {
        {"an action button with a hint",
         {{"a.ui",
           "Map\n  Recruit 0 0 0 0 10 10\n    BtnDescr 1 0 0 0 9 9 \"\" \"SquadBtn\"\n      Hint_ \"K\"\n"}},
         "a.ui:4: \"Map/Recruit/BtnDescr\" is a button: a hint under it would take its tap"},
        {"a button that names its skin first",
         {{"a.ui", "Map\n  BtnDomain 1 6 0 0 9 9 \"Button\" \"Domain\" \"\" 216\n    Hint_ \"K\"\n"}},
         "a.ui:3: \"Map/BtnDomain\" is a button"},
        {"a button of a window placed by its path",
         {{"a.ui", "Map\n"},
          {"b.ui", "Map/Castle 0 0 0 0 10 10\n  BtnExit 1 0 0 0 9 9 \"Close\" \"Button\"\n"
                   "    Hint_ \"K\"\n"}},
         "b.ui:3: \"Map/Castle/BtnExit\" is a button"},
        {"a picture button without a skin, known by its name",
         {{"a.ui", "Map\n  BtnOwnArmy 1 0 0 0 9 9 \"Army\"\n    Hint_ \"K\"\n"}},
         "a.ui:3: \"Map/BtnOwnArmy\" is a button"},
        {"a button that keeps its own hint",
         {{"a.ui", "Map\n"},
          {"b.ui", "Map/Castle 0 0 0 0 10 10\n  BtnMoat 1 0 0 0 9 9 \"Moat\" \"Button\"\n"
                   "    Hint_ \"K\"\n"}},
         ""},
        {"a picture and a label with hints, a button without",
         {{"a.ui",
           "Map\n  IcoSquad 1 0 0 0 9 9 \"\" 1 1\n    Hint_ \"K\"\n  LblCost 1 0 0 0 9 9 \"Cost\" 2 1 15\n"
           "    Hint_ \"K\"\n  BtnOk 1 0 0 0 9 9 \"Ok\" \"Button\"\n"}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiTreeSource source;
        source.CheckButtonsBy(buttons);
        bool added = true;
        for (const auto& [name, text] : c.files)
            added = added && source.AddFile(name, text, &error);
        ASSERT_TRUE(added) << error;
        std::vector<uint8_t> pool, table;
        error.clear();
        EXPECT_EQ(source.Compile(&pool, &table, &error), c.message.empty());
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error << "\nwanted: " << c.message;
    }
    // A rule that is neither form is refused with its line.
    UiTreeButtons broken;
    EXPECT_FALSE(broken.Parse("buttons.txt", "skin Button\nhints Map/BtnA\n", &error));
    EXPECT_EQ(error.rfind("buttons.txt:2: a rule is", 0), 0u) << error;
}

}  // namespace

namespace {

// Compiles a.ui laid out on the small screen, or on the large one with the
// scaling given, checked by the button rules: it compiles when `refused` is
// null, else it is refused with a message beginning so.
void ExpectCompiledOrRefused(const std::string& text, const UiTreeButtons& buttons,
                             const UiTreeScaling* large, const char* refused)
{
    UiTreeSource source;
    source.LayOutOn(large != nullptr ? 480 : 240, large != nullptr ? 640 : 320);
    source.CheckButtonsBy(buttons);
    if (large != nullptr)
        source.ScaleBy(*large);
    std::string error;
    ASSERT_TRUE(source.AddFile("a.ui", text, &error)) << error;
    std::vector<uint8_t> pool, table;
    const bool compiled = source.Compile(&pool, &table, &error);
    if (refused == nullptr) {
        EXPECT_TRUE(compiled) << error;
    } else {
        EXPECT_FALSE(compiled);
        EXPECT_EQ(error.rfind(refused, 0), 0u) << "got: " << error;
    }
}

// Buttons shown in one row keep a clear gap, so a tap meant for one never
// lands on its neighbour; a tool strip of like buttons, and two buttons in
// the very same place that their window shows one at a time, are left be.
// On the large screen the gap is as much larger as the screen.
TEST(UiTreeButtons, ButtonsInARowKeepAClearGap)
{
    UiTreeButtons buttons;
    std::string error;
    ASSERT_TRUE(buttons.Parse("buttons.txt", "skin Button\nname Btn\n", &error)) << error;
    UiTreeScaling twice;
    ASSERT_TRUE(twice.Parse("s.txt", "factor 2\n* 3 4 5 6\n", &error)) << error;
    // A dialog whose Ok is 80 wide from x 8; the second button's line follows.
    auto dialog = [](const std::string& second) {
        return "Main/Wnd 0 11 0 0 224 236 \"T\" \"Dialog\" 15\n"
               "  BtnOk 1 0 8 184 80 22 \"Ok\" \"Button\"\n" +
               second;
    };
    const struct {
        const char* what;
        std::string source;
        bool large;
        const char* refused;  // the start of the message, or null when compiled
    } cases[] = {
        {"a bin half a row higher, touching Ok",
         dialog("  BtnDelete 1 0 88 168 36 20 \"awdelete\" \"Button\"\n"), false,
         "a.ui:3: the button \"BtnDelete\" stands 0 pixels from the button \"BtnOk\" (a.ui:2)"},
        {"a bin two pixels from Ok", dialog("  BtnDelete 1 0 90 185 36 20 \"awdelete\" \"Button\"\n"), false,
         "a.ui:3: the button \"BtnDelete\" stands 2 pixels from"},
        {"a bin lying over Ok", dialog("  BtnDelete 1 0 80 185 36 20 \"awdelete\" \"Button\"\n"), false,
         "a.ui:3: the button \"BtnDelete\" stands over the button \"BtnOk\""},
        {"a bin four pixels from Ok", dialog("  BtnDelete 1 0 92 185 36 20 \"awdelete\" \"Button\"\n"), false,
         nullptr},
        {"the same at twice the size: eight pixels",
         dialog("  BtnDelete 1 0 92 185 36 20 \"awdelete\" \"Button\"\n"), true, nullptr},
        {"three pixels apart at twice the size: six",
         dialog("  BtnDelete 1 0 91 185 36 20 \"awdelete\" \"Button\"\n"), true,
         "a.ui:3: the button \"BtnDelete\" stands 6 pixels from"},
        {"a button in the row below", dialog("  BtnDelete 1 0 88 206 36 20 \"awdelete\" \"Button\"\n"), false,
         nullptr},
        {"a hidden button beside it", dialog("  BtnDelete 0 0 88 185 36 20 \"awdelete\" \"Button\"\n"), false,
         nullptr},
        {"a picture beside it, not a button", dialog("  ImgLine 1 0 88 185 36 20 \"awline\" 1 1\n"), false,
         nullptr},
        {"a tool strip of like buttons two apart", dialog("  BtnMore 1 0 90 184 80 22 \"More\" \"Button\"\n"),
         false, nullptr},
        {"two buttons in the same place", dialog("  BtnAgain 1 0 8 184 80 22 \"Again\" \"Button\"\n"), false,
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectCompiledOrRefused(c.source, buttons, c.large ? &twice : nullptr, c.refused);
    }
}

}  // namespace

namespace {

// A window laid on the screen over another covers the help button in the
// screen's top right corner whole or leaves it whole, shown or not (the
// windows that open over others start hidden); a window inside a frame's
// client is that frame's to place. Without a help rule nothing is checked.
TEST(UiTreeButtons, AWindowOverAnotherLeavesItsHelpButtonWhole)
{
    UiTreeButtons buttons;
    std::string error;
    ASSERT_TRUE(buttons.Parse("buttons.txt", "skin Button\nname Btn\nhelp 16 16\n", &error)) << error;
    UiTreeButtons noHelp;
    ASSERT_TRUE(noHelp.Parse("buttons.txt", "skin Button\n", &error)) << error;
    UiTreeScaling twice;
    ASSERT_TRUE(twice.Parse("s.txt", "factor 2\n* 3 4 5 6\n", &error)) << error;
    const struct {
        const char* what;
        std::string source;
        bool large, withRule;
        const char* refused;  // the start of the message, or null when compiled
    } cases[] = {
        {"a centred window reaching 4 pixels into it", "Main/Wnd 0 11 0 0 232 304 \"T\" \"Dialog\" 15\n",
         false, true,
         "a.ui:1: \"Wnd\" cuts the help button in the screen's top right corner (224,0 to 240,16)"},
        {"the same at twice the size", "Main/Wnd 0 11 0 0 232 304 \"T\" \"Dialog\" 15\n", true, true,
         "a.ui:1: \"Wnd\" cuts the help button in the screen's top right corner (448,0 to 480,32)"},
        {"a window below it", "Main/Wnd 0 0 4 16 232 280 \"T\" \"Dialog\" 15\n", false, true, nullptr},
        {"a window covering the screen", "Main/Wnd 0 0 0 0 240 320 \"T\" \"Dialog\" 15\n", false, true,
         nullptr},
        {"a window left of it", "Main/Wnd 0 0 0 0 200 320 \"T\" \"Dialog\" 15\n", false, true, nullptr},
        {"a window ending a pixel short of the screen's edge",
         "Main/Wnd 1 0 0 0 239 320 \"T\" \"Dialog\" 15\n", false, true,
         "a.ui:1: \"Wnd\" cuts the help button"},
        {"a panel in a frame's client",
         "Main/Wnd 0 0 0 0 240 320 \"T\" \"Dialog\" 15\n"
         "  Panel 0 0 0 4 228 292 \"\" \"Panel\" 15\n",
         false, true, nullptr},
        {"no help rule", "Main/Wnd 0 11 0 0 232 304 \"T\" \"Dialog\" 15\n", false, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectCompiledOrRefused(c.source, c.withRule ? buttons : noHelp, c.large ? &twice : nullptr,
                                c.refused);
    }
    // A help rule needs both sizes.
    UiTreeButtons bad;
    EXPECT_FALSE(bad.Parse("buttons.txt", "help 16\n", &error));
    EXPECT_EQ(error, "buttons.txt:1: a help rule is \"help <width> <height>\", both above 0");
}

}  // namespace
