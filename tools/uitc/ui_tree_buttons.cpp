#include "tools/uitc/ui_tree_buttons.h"

#include "tools/uitc/rule_lines.h"

bool UiTreeButtons::Parse(const std::string& fileName, const std::string& text, std::string* error)
{
    return ForEachRule(fileName, text, error, [this](const std::string& first, std::istringstream& words) {
        std::set<std::string>* into = first == "skin" ? &m_skins : first == "hint" ? &m_hintButtons : nullptr;
        std::string word;
        bool any = false;
        while (into != nullptr && words >> word) {
            into->insert(word);
            any = true;
        }
        return any ? std::string() : std::string("a rule is \"skin <name>...\" or \"hint <path>...\"");
    });
}

bool UiTreeButtons::IsButton(const std::vector<std::string>& strings) const
{
    for (const std::string& s : strings)
        if (m_skins.count(s))
            return true;
    return false;
}
