#include "tools/uitc/ui_tree_buttons.h"

#include <sstream>

bool UiTreeButtons::Parse(const std::string& fileName, const std::string& text, std::string* error)
{
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string first;
        if (!(words >> first))
            continue;
        std::set<std::string>* into = first == "skin" ? &m_skins : first == "hint" ? &m_hintButtons : nullptr;
        std::string word;
        bool any = false;
        while (into != nullptr && words >> word) {
            into->insert(word);
            any = true;
        }
        if (!any) {
            *error = fileName + ":" + std::to_string(lineNumber) + ": a rule is \"skin <name>...\" or " +
                     "\"hint <path>...\"";
            return false;
        }
    }
    return true;
}

bool UiTreeButtons::IsButton(const std::vector<std::string>& strings) const
{
    for (const std::string& s : strings)
        if (m_skins.count(s))
            return true;
    return false;
}
