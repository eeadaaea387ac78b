// The start checks the resources the game reads by fixed names from one
// list; a read added with a name the list lacks would go unchecked, and a
// damage to it untold. This holds every fixed resource path written in the
// game's code to the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/fixed_resources.h"

namespace fs = std::filesystem;

namespace {

// Each fixed path in the text and where it is: whole paths in quotes, names
// loaded from the palettes' folder, and names joined to a folder of the
// path table. Paths with placeholders ("/UI/<w>x<h>") are built, not fixed.
std::multimap<std::string, std::string> FixedPathsIn(const std::string& text, const std::string& where)
{
    static const std::regex whole(
        "\"(/(?:Rules|Palettes|Images|Objects|Locale|Sounds|Texts|Skin|UI|Scenarios|Ani)(?:/\\w+)+)\"");
    static const std::regex palette("Load(?:Palette|PaletteTable)\\(\"(\\w+)\"");
    static const std::regex joined("CPathMgr::(k\\w+)\\)\\s*\\+\\s*\"(\\w+)\"");
    static const std::map<std::string, std::string> folders = {
        {"kPalettes", "/Palettes/"}, {"kLocale", "/Locale/"}, {"kLocaleFonts", "/Locale/Fonts/"},
        {"kSounds", "/Sounds/"},     {"kRules", "/Rules/"},   {"kImagesButtons", "/Images/Btn/"}};
    std::multimap<std::string, std::string> paths;
    for (std::sregex_iterator it(text.begin(), text.end(), whole), end; it != end; ++it)
        paths.emplace((*it)[1], where);
    for (std::sregex_iterator it(text.begin(), text.end(), palette), end; it != end; ++it)
        paths.emplace("/Palettes/" + (*it)[1].str(), where);
    for (std::sregex_iterator it(text.begin(), text.end(), joined), end; it != end; ++it) {
        const auto folder = folders.find((*it)[1]);
        paths.emplace(folder == folders.end() ? "(the folder " + (*it)[1].str() + ")" + (*it)[2].str()
                                              : folder->second + (*it)[2].str(),
                      where);
    }
    return paths;
}

TEST(FixedResources, EveryFixedPathTheGameReadsIsChecked)
{
    std::set<std::string> listed;
    for (const FixedResource& resource : FixedResources())
        listed.insert(resource.path);

    const fs::path root = THARN_TEST_SOURCE_DIR;
    size_t found = 0;
    for (const char* folder :
         {"app", "battle", "battlescreen", "core", "game", "mapdialogs", "mapscreen", "players", "ui"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const fs::path& file = entry.path();
            // The check names the data it loads itself.
            if ((file.extension() != ".cpp" && file.extension() != ".h") ||
                file.filename().string().starts_with("game_data_check"))
                continue;
            std::ifstream in(file);
            const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            for (const auto& [path, where] : FixedPathsIn(text, fs::relative(file, root).string())) {
                ++found;
                EXPECT_TRUE(listed.contains(path))
                    << where << " reads " << path << ", which the start does not check";
            }
        }
    }
    // The scan still finds the reads it knows the forms of.
    EXPECT_GT(found, std::size(kStartUpFonts) + 20);
}

TEST(FixedResources, TheScanFindsEachFormOfAFixedRead)
{
    const auto paths = FixedPathsIn("reader.Open(\"/Rules/Battle/obstacles\", 7);\n"
                                    "LoadPalette(\"BattleUnits\", units);\n"
                                    "(CPathMgr::Path(CPathMgr::kPalettes) + \"Map\").Chars();\n"
                                    "\"/UI/<w>x<h>\" \"/Objects/Units/%s/Icon_l\" \"/Images/Btn/\"",
                                    "here");
    std::set<std::string> names;
    for (const auto& [path, where] : paths)
        names.insert(path);
    EXPECT_EQ(names,
              (std::set<std::string>{"/Rules/Battle/obstacles", "/Palettes/BattleUnits", "/Palettes/Map"}));
}

}  // namespace
