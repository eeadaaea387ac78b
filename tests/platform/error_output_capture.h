#pragma once
// What the process's standard error receives while an action runs, kept
// from the terminal: read back from a temporary file put in its place.

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace platform_test {

inline std::string ErrorOutputOf(const std::function<void()>& action)
{
    std::fflush(stderr);
    std::FILE* file = std::tmpfile();
    if (file == nullptr)
        return "(no temporary file)";
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(::fileno(file), STDERR_FILENO);
    action();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::string text;
    std::rewind(file);
    char buffer[512];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, got);
    std::fclose(file);
    return text;
}

}  // namespace platform_test
