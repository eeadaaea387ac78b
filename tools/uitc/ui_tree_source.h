#pragma once
// Compiles the readable sources of a UI description tree into the two
// resources the game loads: the string pool ("uit") and the node table
// ("uib"), in the layout core/ui_tree.h reads.
//
// Source format, one node per line:
//   Name value value ...      # a comment
// A value is an integer (decimal, may be negative, or 0x hex; stored in 16
// bits) or a "quoted string" (\" and \\ escapes; UTF-8 here, Windows-1252
// in the pool) whose value is its offset in the pool. Two spaces of indent
// per level give the depth. Several files make one tree: their plain top
// nodes follow one another in file order, and a top node whose name holds
// '/' ("Map/MapWnd/CustPlrWnd") is placed, after every plain node of every
// file has been read, as the last child of the node of that path (missing
// parts of the path are made empty), so that one file can add a window to
// a layout that another file owns.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/uitc/ui_tree_buttons.h"
#include "tools/uitc/ui_tree_scaling.h"

class UiTreeSource {
public:
    // Makes the compiled tree that of a screen `scaling.Factor()` times as
    // large: the pixel values the rules name are multiplied.
    void ScaleBy(const UiTreeScaling& scaling) { m_scaling = scaling; }
    // Lays the windows out on a screen of that size when compiling, and
    // refuses two sibling frames shown together that overlap: a tap on
    // either raises it over the other, which then stays hidden under it.
    void LayOutOn(int width, int height)
    {
        m_screenWidth = width;
        m_screenHeight = height;
    }
    // Makes Compile refuse a "Hint_" child under a button that does not keep
    // its own hint (ui_tree_buttons.h).
    void CheckButtonsBy(const UiTreeButtons& buttons) { m_buttons = buttons; }
    // Adds one source file's text; false with "file:line: message" on error.
    bool AddFile(const std::string& fileName, const std::string& text, std::string* error);
    // Builds the pool and the node table; false with a message when the tree
    // does not fit the format's limits or breaks the button rules.
    bool Compile(std::vector<uint8_t>* pool, std::vector<uint8_t>* table, std::string* error);

private:
    struct Node {
        std::string name;
        std::vector<int32_t> numbers;      // the values; strings hold -1 - index
        std::vector<std::string> strings;  // the string values, Windows-1252
        std::vector<size_t> children;      // indexes into m_nodes
        std::string where;                 // "file:line" for messages
        bool implicit = false;             // made for a path, not written
    };
    size_t NewNode();
    size_t FindChild(size_t parent, const std::string& name) const;

    std::vector<Node> m_nodes{Node{}};                             // node 0 holds the top nodes
    std::vector<std::pair<std::string, std::string>> m_topOwners;  // name, file
    struct PathNode {
        std::string path;
        size_t node;
    };
    std::vector<PathNode> m_pathNodes;
    UiTreeScaling m_scaling;
    int m_screenWidth = 0, m_screenHeight = 0;
    UiTreeButtons m_buttons;
    bool ScalePixels(std::string* error);
    bool CheckButtons(std::string* error) const;
    // ui_tree_frames.cpp
    // inFrame: the node's windows lie in a frame's client, not on the screen.
    bool ShownFramesApart(size_t node, int width, int height, std::string* error, bool inFrame = false) const;
};
