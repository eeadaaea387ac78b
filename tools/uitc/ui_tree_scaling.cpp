/*
 * Parses the scaling rules, a factor from 1 to 8 and rules that say which value positions of
 * matching nodes hold pixels, and answers, for one node, the positions to multiply. Rules keep
 * their file order, and in PixelValues the first rule that fits a node decides alone. Positions
 * are written from 1 in the file, kept from 0, and handed back only where the node holds a number
 * there.
 */
#include "tools/uitc/ui_tree_scaling.h"

#include "tools/uitc/rule_lines.h"

namespace {

bool Matches(const std::string& pattern, const std::string& name)
{
    // Four pattern forms: "*" fits any name, "*Wnd" fits names ending in "Wnd", "Btn*" fits names
    // starting with "Btn", anything else fits only the same name, case-sensitive.
    if (pattern == "*")
        return true;
    if (!pattern.empty() && pattern.front() == '*') {
        const std::string end = pattern.substr(1);
        // The size test keeps the compare inside the name: "Wnd" does not end in "MapWnd".
        return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
    }
    if (!pattern.empty() && pattern.back() == '*')
        return name.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return name == pattern;
}

// A window head is six number values in a row from the first; a string in any of them means no
// head.
bool HasHead(const std::vector<bool>& isNumber)
{
    if (isNumber.size() < 6)
        return false;
    for (size_t i = 0; i < 6; ++i)
        if (!isNumber[i])
            return false;
    return true;
}

}  // namespace

bool UiTreeScaling::Parse(const std::string& fileName, const std::string& text, std::string* error)
{
    return ForEachRule(fileName, text, error, [this](const std::string& first, std::istringstream& words) {
        if (first == "factor") {
            if (!(words >> m_factor) || m_factor < 1 || m_factor > 8)
                return std::string("the factor is a whole number from 1 to 8");
            return std::string();
        }
        Rule rule;
        // Only the first '/' splits: "Map/Btn*" gives parent "Map" and pattern "Btn*"; with no
        // '/', the parent stays empty and the rule fits under any parent.
        const size_t slash = first.find('/');
        rule.parent = slash == std::string::npos ? "" : first.substr(0, slash);
        rule.pattern = slash == std::string::npos ? first : first.substr(slash + 1);
        // A '*' found from the second character on is refused unless it is the last character, so
        // "a*b" fails while "*b" and "a*" pass.
        if (rule.pattern.empty() || rule.pattern.find('*', 1) < rule.pattern.size() - 1)
            return std::string("a pattern is a name with at most a leading or a trailing '*'");
        std::string word;
        while (words >> word) {
            size_t used = 0;
            int position = 0;
            try {
                // stoi throws on text with no leading digits or on overflow; setting `used` to 0
                // then makes the check below refuse it, as it refuses "3x", where only one
                // character is used.
                position = std::stoi(word, &used);
            } catch (...) {
                used = 0;
            }
            if (used != word.size() || position < 1 || position > 255)
                return "\"" + word + "\" is not a value position from 1 to 255";
            // Stored from 0: the word "2" names the second value, kept as 1.
            rule.positions.push_back(static_cast<size_t>(position - 1));
        }
        if (rule.positions.empty())
            return "the rule for \"" + first + "\" names no value";
        m_rules.push_back(rule);
        return std::string();
    });
}

std::vector<size_t> UiTreeScaling::PixelValues(const std::string& parent, const std::string& name,
                                               const std::vector<bool>& isNumber) const
{
    std::vector<size_t> found;
    for (const Rule& rule : m_rules) {
        // A rule with a parent fits only nodes whose direct parent has exactly that name.
        if (!rule.parent.empty() && rule.parent != parent)
            continue;
        // The bare "*" rule reaches only nodes with a window head, so folders and value lists
        // under any parent are left unscaled.
        if (!Matches(rule.pattern, name) || (rule.pattern == "*" && !HasHead(isNumber)))
            continue;
        // Positions past the node's values or holding a string are skipped without an error.
        for (size_t position : rule.positions)
            if (position < isNumber.size() && isNumber[position])
                found.push_back(position);
        // The first fitting rule ends the search even when it yields no position.
        break;
    }
    return found;
}
