#pragma once
// Which nodes of a UI tree are buttons, and which buttons carry their own
// hint. A tap on a button is its action; a "Hint_" child under a button
// would bind the hint balloon to that tap instead (the link of every window
// with a hint does so), so only the buttons the game builds to keep their
// own hint text, for their owner to show, may have one.
//
// Rules text, one rule a line ('#' starts a comment):
//   skin <name>...     button skins: a node that names one is a button
//   name <prefix>...   a node whose name begins with one is a button, skin
//                      or none (a picture button drawn without a frame)
//   hint <path>...     the full path of a button that keeps its own hint
//                      ("Map/MapWnd/CastleInfoWnd/BtnMoat")
//   help <w> <h>       the size of a window's help button on the small
//                      screen: a screen's bars and screens keep theirs in
//                      the screen's top right corner

#include <set>
#include <string>
#include <vector>

class UiTreeButtons {
public:
    // False with "file:line: message" when the text breaks the form above.
    bool Parse(const std::string& fileName, const std::string& text, std::string* error);
    bool Empty() const { return m_skins.empty(); }
    // A node is a button when its name begins with a button prefix or one of
    // its string values names a button skin.
    bool IsButton(const std::string& name, const std::vector<std::string>& strings) const;
    bool KeepsItsHint(const std::string& path) const { return m_hintButtons.count(path) != 0; }
    // The help button's width and height on the small screen; 0 when no
    // rule gave them.
    int HelpWidth() const { return m_helpWidth; }
    int HelpHeight() const { return m_helpHeight; }

private:
    std::set<std::string> m_skins;
    std::set<std::string> m_prefixes;
    std::set<std::string> m_hintButtons;
    int m_helpWidth = 0;
    int m_helpHeight = 0;
};
