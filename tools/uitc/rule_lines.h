#pragma once
// The rules files of the UI compiler (scaling, buttons) share one form: a
// rule a line, its first word saying what it is, '#' starting a comment.

#include <functional>
#include <sstream>
#include <string>

// Calls `rule` with the first word and the rest of every line that holds a
// rule. `rule` answers an empty text, or what is wrong with the line, which
// ends the reading as "file:line: message" in `error` (false).
inline bool
ForEachRule(const std::string& fileName, const std::string& text, std::string* error,
            const std::function<std::string(const std::string& first, std::istringstream& rest)>& rule)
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
        const std::string fault = rule(first, words);
        if (!fault.empty()) {
            *error = fileName + ":" + std::to_string(lineNumber) + ": " + fault;
            return false;
        }
    }
    return true;
}
