// The UI description tree: paths, repeated names, values, and damaged tables.
#include <gtest/gtest.h>

#include "core/pack_format.h"
#include "core/path_mgr.h"
#include "core/resource_mgr.h"
#include "core/ui_mgr.h"
#include "core/ui_tree.h"
#include "tests/support/fixture_packs.h"

namespace {

// One node of a test tree: its depth, its name, and the values stored after its name offset.
struct NodeSpec {
    int depth;
    std::string name;
    std::vector<int16_t> values;
};

// Writes the string pool ("uit") and the node table ("uib") of a tree given
// in pre-order; subtree sizes are computed from the depths.
void BuildTree(const std::vector<NodeSpec>& tree, std::vector<uint8_t>* names, std::vector<uint8_t>* nodes)
{
    // The node table starts with a 16-bit node count; the pool holds the names back to back, each
    // ended by a zero byte.
    names->clear();
    nodes->assign(2, 0);
    pack_format::WriteU16(nodes->data(), static_cast<uint16_t>(tree.size()));
    for (size_t i = 0; i < tree.size(); ++i) {
        // The name's start in the pool, stored as the first value of the record.
        uint16_t offset = static_cast<uint16_t>(names->size());
        names->insert(names->end(), tree[i].name.begin(), tree[i].name.end());
        names->push_back(0);
        // The subtree size counts the node and every following node deeper than it; for "MainMenu"
        // (index 2, depth 1) the depths 2, 3, 2, 2, 2 follow and then "Map" at depth 0, so end is
        // 8 and the size is 6.
        size_t end = i + 1;
        while (end < tree.size() && tree[end].depth > tree[i].depth)
            ++end;
        // Record layout: 16-bit subtree size, a depth byte and a value-count byte that leaves out
        // the name offset, then each 16-bit value, low byte first.
        uint8_t record[4];
        pack_format::WriteU16(record, static_cast<uint16_t>(end - i));
        record[2] = static_cast<uint8_t>(tree[i].depth);
        record[3] = static_cast<uint8_t>(tree[i].values.size());
        nodes->insert(nodes->end(), record, record + 4);
        std::vector<int16_t> values{static_cast<int16_t>(offset)};
        values.insert(values.end(), tree[i].values.begin(), tree[i].values.end());
        for (int16_t value : values) {
            nodes->push_back(static_cast<uint8_t>(value));
            nodes->push_back(static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8));
        }
    }
}

const std::vector<NodeSpec> kLayout = {
    {0, "Main", {}},
    {1, "ScreenWnd", {1, 12, 0, 0, 0, 0}},
    {1, "MainMenu", {0, 5, -30, 150, 480, 426}},
    {2, "Label", {7}},
    {3, "Deep", {}},
    {2, "Label", {8}},
    {2, "Other", {}},
    {2, "Label", {9}},
    {0, "Map", {}},
    {1, "MapWnd", {15, 15}},  // 15: the offset of "MainMenu" in the names
};

class UiTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test in this fixture starts from kLayout loaded fresh.
        BuildTree(kLayout, &m_names, &m_nodes);
        ASSERT_TRUE(m_tree.LoadFromViews(m_names.data(), static_cast<uint32_t>(m_names.size()),
                                         m_nodes.data(), static_cast<uint32_t>(m_nodes.size())));
    }
    std::vector<uint8_t> m_names, m_nodes;
    CUiTree m_tree;
};

TEST_F(UiTreeTest, PathsResolveByNameWithoutCase)
{
    EXPECT_EQ(m_tree.NodeCount(), 10);
    struct Case {
        const char* path;
        int node;  // -1: refused
    } cases[] = {
        {"/Main/MainMenu", 2}, {"/main/mainmenu", 2},   {"/Map/MapWnd", 9}, {"/Main/Deep", -1},
        {"/Main/", -1},        {"/Main//MainMenu", -1}, {"MainMenu", -1},   {"/Nothing", -1},
    };
    for (const auto& c : cases) {
        // Each case works on a copy, so a node selected by one case does not carry into the next.
        CUiTree tree = m_tree;
        EXPECT_EQ(tree.ResolvePath(c.path), c.node >= 0) << c.path;
        EXPECT_EQ(tree.SelectedNode(), c.node >= 0 ? c.node : -1) << c.path;
    }
    // A relative path resolves from the current node only.
    ASSERT_TRUE(m_tree.GoToPath("/Main"));
    ASSERT_TRUE(m_tree.ResolvePath("MainMenu/Label/Deep"));
    EXPECT_STREQ(m_tree.SelectedPath().Chars(), "/Main/MainMenu/Label/Deep");
    // A refused GoToPath keeps the current node at Main, node 0.
    EXPECT_FALSE(m_tree.GoToPath("/Main/"));
    EXPECT_EQ(m_tree.CurrentNode(), 0);
}

TEST_F(UiTreeTest, ValuesStartAfterTheNameAndRepeatedNamesFollow)
{
    ASSERT_TRUE(m_tree.ResolvePath("/Main/MainMenu"));
    std::vector<int16_t> got;
    // Seven reads against six values: the seventh shows that a read past the end gives 0.
    for (int i = 0; i < 7; ++i)
        got.push_back(m_tree.ReadValue());
    EXPECT_EQ(got, (std::vector<int16_t>{0, 5, -30, 150, 480, 426, 0}));  // 0 past the last value

    // NextSameName moves to the next sibling with the same name, so the three Labels give 7, 8 and
    // 9.
    ASSERT_TRUE(m_tree.ResolvePath("/Main/MainMenu/Label"));
    std::vector<int16_t> labels{m_tree.ReadValue()};
    while (m_tree.NextSameName())
        labels.push_back(m_tree.ReadValue());
    EXPECT_EQ(labels, (std::vector<int16_t>{7, 8, 9}));  // "Other" between is passed over

    ASSERT_TRUE(m_tree.GoToPath("/Main"));
    ASSERT_TRUE(m_tree.PushNode());
    ASSERT_TRUE(m_tree.GoToPath("/Map"));
    ASSERT_TRUE(m_tree.PopNode());
    EXPECT_STREQ(m_tree.CurrentPath().Chars(), "/Main");
    // One push and one pop leave the stack empty, so this pop is refused.
    EXPECT_FALSE(m_tree.PopNode());
    // kStackSize pushes fill the stack, and the one after that is refused.
    for (int i = 0; i < CUiTree::kStackSize; ++i)
        ASSERT_TRUE(m_tree.PushNode());
    EXPECT_FALSE(m_tree.PushNode());
}

// A repeated name is looked for among the node's own siblings only: a
// record of another depth ends the search, even when it bears the name.
TEST(UiTreeSameName, TheSearchEndsAtARecordOfAnotherDepth)
{
    // Dlg's Label is at depth 2, and Main's two Labels are at depth 1 after it.
    const std::vector<NodeSpec> layout = {
        {0, "Main", {}}, {1, "Dlg", {}}, {2, "Label", {1}}, {1, "Label", {2}}, {1, "Label", {3}},
    };
    std::vector<uint8_t> names, nodes;
    BuildTree(layout, &names, &nodes);
    const struct {
        const char* path;
        std::vector<int16_t> values;
    } cases[] = {
        {"/Main/Dlg/Label", {1}},
        {"/Main/Label", {2, 3}},
    };
    for (const auto& c : cases) {
        // A fresh tree for each case, so the previous search cannot shift the starting point.
        CUiTree tree;
        ASSERT_TRUE(tree.LoadFromViews(names.data(), static_cast<uint32_t>(names.size()), nodes.data(),
                                       static_cast<uint32_t>(nodes.size())));
        ASSERT_TRUE(tree.ResolvePath(c.path)) << c.path;
        std::vector<int16_t> got{tree.ReadValue()};
        while (tree.NextSameName())
            got.push_back(tree.ReadValue());
        EXPECT_EQ(got, c.values) << c.path;
    }
}

TEST_F(UiTreeTest, DamagedTablesAreRefused)
{
    // Patches one byte of a copy of the good node table.
    auto patched = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> nodes = m_nodes;
        nodes[at] = value;
        return nodes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> nodes;
    } cases[] = {
        {"truncated", std::vector<uint8_t>(m_nodes.begin(), m_nodes.end() - 3)},
        {"count past the records", patched(0, 11)},
        {"subtree size 0", patched(2, 0)},
        {"subtree past the end", patched(2, 40)},
        {"subtree too short", patched(2, 1)},
        {"first depth not 0", patched(4, 1)},
    };
    for (const auto& c : cases) {
        CUiTree tree;
        EXPECT_FALSE(tree.LoadFromViews(m_names.data(), static_cast<uint32_t>(m_names.size()), c.nodes.data(),
                                        static_cast<uint32_t>(c.nodes.size())))
            << c.what;
    }
    // Name offsets outside the pool read as empty names.
    EXPECT_STREQ(m_tree.StringAt(60000).Chars(), "");
}

TEST(UiMgrTree, LoadedFromThePacksAndReadThroughTheManager)
{
    FixtureData data;
    std::vector<uint8_t> names, nodes;
    BuildTree(kLayout, &names, &nodes);
    PackWriter writer(1);
    // The name pool and the node table share one name and differ only in type.
    ASSERT_TRUE(writer.AddFile("UI/240x320", "uit", names));
    ASSERT_TRUE(writer.AddFile("UI/240x320", "uib", nodes));
    ASSERT_TRUE(writer.AddText("Locale/locale", "txt", "MainMenu=Main menu\r\n"));
    data.AddPack("p", writer);
    ASSERT_TRUE(data.Mount());
    // Both managers are initialised before the tree is loaded through CUIMgr.
    CPathMgr::Init();
    ASSERT_TRUE(CUIMgr::Init());
    ASSERT_TRUE(CResourceMgr::SetCurrentFolder("/Locale"));
    // No tree of that name is in the pack, so the load fails.
    EXPECT_FALSE(CUIMgr::LoadUiTree("480x640"));
    ASSERT_TRUE(CUIMgr::LoadUiTree("240x320"));
    EXPECT_STREQ(CResourceMgr::CurrentFolder().Chars(), "/Locale");  // the folder is restored
    EXPECT_STREQ(CUIMgr::UiTreePath().Chars(), "240x320");
    EXPECT_FALSE(CUIMgr::LoadUiTree("480x640"));
    EXPECT_STREQ(CUIMgr::UiTreePath().Chars(), "240x320");  // the old tree stays

    ASSERT_TRUE(CUIMgr::Tree().ResolvePath("/Main/ScreenWnd"));
    // ScreenWnd's first value, 1, reads as true, and the next, 12, as a number.
    EXPECT_TRUE(CUIMgr::NextBool());
    EXPECT_EQ(CUIMgr::NextNumber(), 12);
    ASSERT_TRUE(CUIMgr::Tree().ResolvePath("/Map/MapWnd"));
    // MapWnd's first value, 15, is read as an offset into the name pool, giving "MainMenu";
    // ReadText takes the second 15 and maps that name through the locale line "MainMenu=Main
    // menu".
    EXPECT_STREQ(CUIMgr::NextString().Chars(), "MainMenu");
    EXPECT_STREQ(CUIMgr::Tree().ReadText().Chars(), "Main menu");  // through the locale
    CUIMgr::Shutdown();
}

}  // namespace
