// The choice of screen layout: the skin size texts are read line by line,
// the display's modes are matched against skins that have a complete UI
// tree, the orientation preference picks the mode and the key turn, and the
// chosen skin folder overlays the root.

#include "ui/ui_resolution.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/device_mgr.h"
#include "core/display_surface.h"
#include "core/draw_context.h"
#include "core/pack_format.h"
#include "core/path_mgr.h"
#include "core/preferences.h"
#include "core/raster.h"
#include "core/resource_mgr.h"
#include "core/ui_mgr.h"
#include "platform/headless/headless_backend.h"
#include "tests/support/fixture_packs.h"
#include "tests/support/ui_tree_writer.h"
#include "tools/pack/pack_writer.h"

namespace {

// Each case pairs one line with whether it must parse; width, height and folder are checked only
// for the lines that do. Leading blanks and tabs, runs of blanks, trailing words and a final
// carriage return are accepted, while a missing folder, non-digits, a width over 16 bits and a
// minus sign are refused.
TEST(SkinSizeLine, ReadsWidthHeightAndFolderAndRefusesTheRest)
{
    struct Case {
        const char* line;
        bool ok;
        int width, height;
        const char* folder;
    } cases[] = {
        {"240 320 Skin240", true, 240, 320, "Skin240"},
        {"\t 480\t640  Big  trailing words", true, 480, 640, "Big"},
        {"320 240 Wide\r", true, 320, 240, "Wide"},
        {"240 320", false, 0, 0, ""},       // no folder
        {"240x320 Skin", false, 0, 0, ""},  // not digits up to a blank
        {"240 3a0 Skin", false, 0, 0, ""},
        {"", false, 0, 0, ""},
        {"   ", false, 0, 0, ""},
        {"70000 320 Huge", false, 0, 0, ""},  // not a 16-bit width
        {"-240 320 Neg", false, 0, 0, ""},
    };
    // SCOPED_TRACE puts the line text on every failure report; the continue skips the field
    // checks, so the zero and empty fields of refused cases are never compared.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SkinSizeEntry entry;
        ASSERT_EQ(ParseSkinSizeLine(CStr(c.line), entry), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(entry.width, c.width);
        EXPECT_EQ(entry.height, c.height);
        EXPECT_STREQ(entry.folder.Chars(), c.folder);
    }
    // A line is never read past its own length, whatever follows it.
    const char bytes[] = {'1', ' ', '2', ' ', 'A', 'B', 'C'};
    SkinSizeEntry entry;
    // The CStr covers only the five bytes "1 2 A" of an array with no terminator, so the folder
    // must come out as "A" and not "ABC".
    ASSERT_TRUE(ParseSkinSizeLine(CStr(bytes, 5), entry));
    EXPECT_STREQ(entry.folder.Chars(), "A");
}

// Handed to SetDrawContextFactory; the nothrow form of new yields null instead of throwing when
// allocation fails.
inline CDrawContext* NewContext()
{
    return new (std::nothrow) CDrawContext;
}

// A display of a given physical size and a pack of skin size texts, skin
// folders and UI trees.
class UiResolutionTest : public testing::Test {
protected:
    // Describes one run: the physical screen size, what goes into the pack, and the value written
    // into PrefScreenMode before selection.
    struct Setup {
        int screenWidth = 240, screenHeight = 320;
        std::vector<std::string> sizeTexts;          // root "txt" resources
        // Every name here gets both a "uit" and a "uib" resource holding the same one-node tree
        // "Main"; names in treesWithoutNames get the "uib" part alone, which makes a partial
        // layout.
        std::vector<std::string> trees;              // "WxH" with both resources
        std::vector<std::string> treesWithoutNames;  // "WxH" with "uib" only
        std::vector<std::string> skinFolders;
        uint8_t preference = 0;
    };
    // The platform, display and key orientation are set up first, then the pack is built and
    // mounted, and only then are the path and UI managers started; the preference is stored last.
    void Start(const Setup& s)
    {
        HeadlessOptions options;
        options.closeAfterSteps = 0;
        options.settings.screenWidth = s.screenWidth;
        options.settings.screenHeight = s.screenHeight;
        m_headless = &UseHeadlessPlatform(options);
        SetDrawContextFactory(NewContext);
        ASSERT_TRUE(m_display.Open());
        SetDisplaySurface(&m_display);
        SetKeyOrientation(0);

        PackWriter pack(100);
        // Numbering the size texts sizes0, sizes1 and so on gives each its own resource name.
        int n = 0;
        for (const std::string& text : s.sizeTexts)
            pack.AddText("sizes" + std::to_string(n++), "txt", text);
        std::vector<uint8_t> pool, table;
        ui_tree_fixture::WriteUiTree({{0, "Main", {}}}, pool, table);
        for (const std::string& t : s.trees) {
            pack.AddFile("UI/" + t, "uit", pool);
            pack.AddFile("UI/" + t, "uib", table);
        }
        for (const std::string& t : s.treesWithoutNames)
            pack.AddFile("UI/" + t, "uib", table);
        // Each skin folder gets a "probe" text holding its own name, and the root has none, so a
        // root lookup of "/probe" shows which folder, if any, overlays it.
        for (const std::string& f : s.skinFolders)
            pack.AddText(f + "/probe", "txt", f);
        // GraphError is the locale text the failing cases expect to see in a message box.
        pack.AddText("Locale/locale", "txt", "GraphError=No layout fits.\r\n");
        m_data.AddPack("sizes", pack);
        ASSERT_TRUE(m_data.Mount());
        ASSERT_TRUE(CPathMgr::Init());
        ASSERT_TRUE(CUIMgr::Init());
        PrefScreenMode = s.preference;
    }
    // The looping tests call this between cases and the framework calls it again at the end; it
    // resets the key orientation to 0 so each case starts upright.
    void TearDown() override
    {
        CUIMgr::Shutdown();
        CResourceMgr::Shutdown();
        CPathMgr::Shutdown();
        SetDisplaySurface(nullptr);
        m_display.Close();
        SetKeyOrientation(0);
    }
    // The folder whose probe a root lookup finds.
    std::string Overlaid()
    {
        // An empty result means no skin folder overlays the root.
        RawResource text;
        if (!CResourceMgr::LoadText("/probe", pack_format::kTextType, text))
            return "";
        return std::string(reinterpret_cast<const char*>(text.data), text.size);
    }
    // Collects the four OrientationAvailable flags so that one comparison checks them all; a
    // single upright skin gives {1, 0, 1, 0}.
    std::vector<int> Available()
    {
        return {OrientationAvailable[0], OrientationAvailable[1], OrientationAvailable[2],
                OrientationAvailable[3]};
    }

    HeadlessBackend* m_headless = nullptr;
    CDisplaySurface m_display;
    FixtureData m_data;
};

// The first text gives A and B, the second a bad line and C; a count of three shows that the bad
// line is dropped without stopping the rest.
TEST_F(UiResolutionTest, SkinSizeListKeepsListingAndLineOrder)
{
    Setup s;
    s.sizeTexts = {"240 320 A\r\n320 240 B", "bad line\r\n240 320 C"};
    Start(s);
    SkinSizeList list;
    LoadSkinSizeList(list);
    ASSERT_EQ(list.Count(), 3);
    std::vector<std::string> folders;
    for (int i = 0; i < list.Count(); ++i)
        folders.push_back(list.GetAt(i)->folder.Chars());
    // The pack lists its newest entries first; within a text the lines keep their order.
    EXPECT_EQ(FindSkinSize(list, 320, 240), folders[0] == "B" ? 0 : 1);
    // A size that no entry names yields -1.
    EXPECT_EQ(FindSkinSize(list, 100, 100), -1);
    // Two entries have 240x320, and which of A or C comes first depends on the listing order, so
    // either one is accepted.
    const int first = FindSkinSize(list, 240, 320);
    ASSERT_GE(first, 0);
    EXPECT_TRUE(folders[first] == "A" || folders[first] == "C");
    list.RemoveAll();
}

// The expected mode width and height carry a sign and are compared as they stand, for example -240
// and -320 for the upside-down case. Example: with preference 1 and only the 240x320 skin, the
// flags are {1, 0, 1, 0}, so the mode stays 240x320, keys stay 0 and PrefScreenMode is rewritten
// to 0. A listed Wide skin without a 320x240 tree is treated the same way.
TEST_F(UiResolutionTest, PreferencePicksTheModeTheKeyTurnAndTheSkin)
{
    struct Case {
        const char* what;
        uint8_t preference;
        std::vector<std::string> sizes, trees;
        int width, height, keys;
        uint8_t preferenceAfter;
        std::vector<int> available;
        const char* folder;
    } cases[] = {
        {"upright", 0, {"240 320 Tall"}, {"240x320"}, 240, 320, 0, 0, {1, 0, 1, 0}, "Tall"},
        {"upside down", 2, {"240 320 Tall"}, {"240x320"}, -240, -320, 2, 2, {1, 0, 1, 0}, "Tall"},
        {"a side not offered falls back",
         1,
         {"240 320 Tall"},
         {"240x320"},
         240,
         320,
         0,
         0,
         {1, 0, 1, 0},
         "Tall"},
        {"out of range counts as 0", 7, {"240 320 Tall"}, {"240x320"}, 240, 320, 0, 0, {1, 0, 1, 0}, "Tall"},
        {"both sizes: turned left",
         1,
         {"240 320 Tall\r\n320 240 Wide"},
         {"240x320", "320x240"},
         -320,
         -240,
         3,
         1,
         {1, 1, 1, 1},
         "Wide"},
        {"both sizes: turned right",
         3,
         {"240 320 Tall\r\n320 240 Wide"},
         {"240x320", "320x240"},
         320,
         240,
         1,
         3,
         {1, 1, 1, 1},
         "Wide"},
        {"only the swapped skin", 0, {"320 240 Wide"}, {"320x240"}, 320, 240, 0, 0, {1, 0, 1, 0}, "Wide"},
        {"a skin without its tree is ignored",
         1,
         {"240 320 Tall\r\n320 240 Wide"},
         {"240x320"},
         240,
         320,
         0,
         0,
         {1, 0, 1, 0},
         "Tall"},
    };
    // Each case builds a fresh platform and pack through Start and ends with its own TearDown, so
    // no case sees another's mounted data or key orientation.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Setup s;
        s.sizeTexts = c.sizes;
        s.trees = c.trees;
        s.skinFolders = {"Tall", "Wide"};
        s.preference = c.preference;
        Start(s);
        ASSERT_TRUE(SelectUIResolution());
        EXPECT_EQ(m_display.CurrentMode().Width(), c.width);
        EXPECT_EQ(m_display.CurrentMode().Height(), c.height);
        EXPECT_EQ(GetKeyOrientation(), c.keys);
        EXPECT_EQ(PrefScreenMode, c.preferenceAfter);
        EXPECT_EQ(Available(), c.available);
        EXPECT_EQ(Overlaid(), c.folder) << "the chosen skin folder overlays the root";
        // The tree path is built from the absolute sizes, so a mode of -320 by -240 expects
        // "320x240".
        CStr tree;
        tree.Format("%dx%d", std::abs(c.width), std::abs(c.height));
        EXPECT_STREQ(CUIMgr::UiTreePath().Chars(), tree.Chars()) << CUIMgr::UiTreePath().Chars();
        // A successful selection must not show any message box.
        EXPECT_TRUE(m_headless->MessageBoxes().empty());
        TearDown();
    }
}

// On a square screen one skin fits both ways, so all four flags are set, preference 3 is kept, and
// the keys turn by 1, just as in the "turned right" case.
TEST_F(UiResolutionTest, ASquareScreenOffersEveryOrientation)
{
    Setup s;
    s.screenWidth = 240;
    s.screenHeight = 240;
    s.sizeTexts = {"240 240 Square"};
    s.trees = {"240x240"};
    s.skinFolders = {"Square"};
    s.preference = 3;
    Start(s);
    ASSERT_TRUE(SelectUIResolution());
    EXPECT_EQ(Available(), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(PrefScreenMode, 3);
    EXPECT_EQ(GetKeyOrientation(), 1);
}

// A screen no layout is made for is told so; a layout that is there in
// part is the fault of the pack that holds the part.
TEST_F(UiResolutionTest, NoFittingSkinShowsTheLocaleMessageAndFails)
{
    // The first two cases lack a matching size entry and get the locale text. In the third, the
    // listed size has only a "uib" resource, so the message names the pack sizes.pak, which holds
    // the skin list, and the size 240x320.
    struct Case {
        const char* what;
        std::vector<std::string> sizes, trees, treesWithoutNames;
        const char* message;
    } cases[] = {
        {"no skin size text", {}, {"240x320"}, {}, "No layout fits."},
        {"a size the screen has not", {"480 640 Big"}, {"480x640"}, {}, "No layout fits."},
        {"the tree lacks its names",
         {"240 320 Tall"},
         {},
         {"240x320"},
         "The game data file sizes.pak cannot be used: it is damaged (its skin list names the size 240x320, "
         "for "
         "which no game data file holds a layout)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Setup s;
        s.sizeTexts = c.sizes;
        s.trees = c.trees;
        s.treesWithoutNames = c.treesWithoutNames;
        s.skinFolders = {"Tall", "Big"};
        Start(s);
        // A failed selection must show exactly one message box.
        EXPECT_FALSE(SelectUIResolution());
        ASSERT_EQ(m_headless->MessageBoxes().size(), 1u);
        EXPECT_NE(m_headless->MessageBoxes()[0].find(c.message), std::string::npos)
            << m_headless->MessageBoxes()[0];
        // A failed selection leaves the root without an overlaid skin folder.
        EXPECT_EQ(Overlaid(), "") << "nothing overlays the root";
        TearDown();
    }
}

}  // namespace
