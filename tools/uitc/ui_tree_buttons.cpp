/*
 * Reads the button rules through ForEachRule into three name sets and a help-button size, then
 * answers whether a node is a button (by name prefix or by a string naming a skin). UiTreeSource
 * asks IsButton and KeepsItsHint while it checks a compiled tree.
 */
#include "tools/uitc/ui_tree_buttons.h"

#include "tools/uitc/rule_lines.h"

bool UiTreeButtons::Parse(const std::string& fileName, const std::string& text, std::string* error)
{
    // "help" is handled on its own; any other first word picks a set to fill, and an unknown word
    // leaves `into` null, so no word is read and the rule fails with the usage message.
    return ForEachRule(fileName, text, error, [this](const std::string& first, std::istringstream& words) {
        if (first == "help") {
            // Both sizes must read as numbers above 0; a later help rule replaces an earlier one.
            if (!(words >> m_helpWidth >> m_helpHeight) || m_helpWidth <= 0 || m_helpHeight <= 0)
                return std::string("a help rule is \"help <width> <height>\", both above 0");
            return std::string();
        }
        std::set<std::string>* into = first == "skin"   ? &m_skins
                                      : first == "name" ? &m_prefixes
                                      : first == "hint" ? &m_hintButtons
                                                        : nullptr;
        std::string word;
        bool any = false;
        // Repeated words collapse in the set; a skin, name or hint rule with no words fails
        // because `any` stays false.
        while (into != nullptr && words >> word) {
            into->insert(word);
            any = true;
        }
        return any ? std::string()
                   : std::string("a rule is \"skin <name>...\", \"name <prefix>...\", \"hint <path>...\" or "
                                 "\"help <width> <height>\"");
    });
}

bool UiTreeButtons::IsButton(const std::string& name, const std::vector<std::string>& strings) const
{
    // Plain prefix match, case-sensitive: the prefix "Btn" makes "BtnMoat" a button.
    for (const std::string& prefix : m_prefixes)
        if (name.compare(0, prefix.size(), prefix) == 0)
            return true;
    // Any one string value equal to a skin name is enough.
    for (const std::string& s : strings)
        if (m_skins.count(s))
            return true;
    return false;
}
