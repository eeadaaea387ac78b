#pragma once
// The build tree the tests belong to: the program, its Data/ folder and the
// tools. Every test program is told where it is (see tests/test_environment.cpp).

#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string TestBuildFolder()
{
    const char* dir = std::getenv("THARN_BUILD_DIR");
    return dir != nullptr && dir[0] != 0 ? std::string(dir) : std::string(THARN_TEST_BUILD_DIR);
}

// The data folder of the build, with its trailing slash, as the resource
// manager takes it.
inline std::string TestDataFolder()
{
    return TestBuildFolder() + "/Data/";
}

// A data folder of a test's own, `folder`/Data, with copies of the packs the
// build made, `folder` emptied first: what a run writes (saves, the log,
// preferences) stays out of the build and out of other tests' way.
inline std::filesystem::path FreshDataFolder(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    fs::remove_all(folder);
    const fs::path data = folder / "Data";
    fs::create_directories(data);
    for (const auto& entry : fs::directory_iterator(fs::path(TestBuildFolder()) / "Data"))
        if (entry.path().extension() == ".pak")
            fs::copy_file(entry.path(), data / entry.path().filename());
    return data;
}
