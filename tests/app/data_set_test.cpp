// The built data set: what the game relies on in our own packs.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/locale_table.h"
#include "core/pack_contents.h"
#include "core/pack_format.h"
#include "core/resource_mgr.h"
#include "tests/support/build_folder.h"
#include "tests/support/fixture_packs.h"

namespace fs = std::filesystem;

namespace {

std::string BuiltDataFolder()
{
    return TestDataFolder();
}

TEST(DataSet, PacksMountAndTheLocaleHasKeyValueLinesWithUniqueKeys)
{
    FixtureData log;  // keeps the mount's log out of the build's data folder
    ASSERT_TRUE(CResourceMgr::InitFromFolder(BuiltDataFolder().c_str()));
    // Every built pack passes the mount's checks (a damaged one would be skipped).
    size_t built = 0;
    for (const auto& entry : fs::directory_iterator(BuiltDataFolder())) {
        built += entry.path().extension() == ".pak" ? 1 : 0;
    }
    EXPECT_EQ(CResourceMgr::Packs().size(), built);
    TextLines text;
    ASSERT_TRUE(CResourceMgr::LoadTextLines("/Locale/locale", pack_format::kTextType, text));
    std::set<std::string> keys;
    for (size_t i = 0; i < text.lines.size(); ++i) {
        const CStr& line = text.lines[i];
        if (line.IsEmpty() || (line.At(0) == '/' && line.At(1) == '/'))
            continue;
        EXPECT_GE(line.FindChar('='), 1) << "line " << i + 1 << ": " << line.Chars();
        std::string key(line.Chars(), LocaleKeyLength(line.Chars()));
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_TRUE(keys.insert(key).second) << "line " << i + 1 << " repeats the key " << key;
    }
    // Keys the game's code asks for.
    for (const char* key : {"graphError", "quitgamet", "quitgamem", "reprndevt1", "reprndevt2", "reprndevt4",
                            "reprndevt8", "easy", "normal", "hard", "expert"}) {
        std::string folded(key);
        for (char& c : folded)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(keys.count(folded), 1u) << key;
    }
}

// Every file of a mounted pack by its path as the lookup compares it (letter
// case folded), with its type; but the pack's list of its own entries, which
// every pack holds and the start reads from the pack itself.
std::vector<std::string> FilesOf(const ResourcePack& pack)
{
    using namespace pack_format;
    std::vector<std::string> files, along;
    for (uint32_t i = 0; i < pack.entryCount; ++i) {
        const uint8_t* entry = pack.directory + i * kEntrySize;
        along.resize(entry[kEntryDepth] - 1u);
        std::string name;
        const size_t length = StoredNameLength(entry + kEntryName, pack.scrambled);
        for (size_t c = 0; c < length; ++c) {
            const uint8_t b =
                pack.scrambled ? uint8_t(entry[kEntryName + c] ^ kNameKey[c % 8]) : entry[kEntryName + c];
            name += char(std::tolower(b));
        }
        along.push_back(name);
        if (entry[kEntryIsFile] == 0)
            continue;
        ResourceType type = ReadU32(entry + kEntryType);
        if (pack.scrambled)
            type ^= kTypeKey;
        if (type == kContentsType)
            continue;
        std::string path;
        for (const std::string& step : along)
            path += "/" + step;
        files.push_back(path + " of type " + TypeToString(type));
    }
    return files;
}

// A resource shipped in two packs is drawn from whichever carries the newer
// order key, and no field of a pack can show that key is wrong: each path
// lives in one pack, so that the order of the packs cannot change a screen.
// The skin folders of both screen sizes are held to it alike, and each skin
// folder itself lies in one pack, as only the newest one's is mapped.
TEST(DataSet, NoResourceIsShippedInTwoPacks)
{
    FixtureData log;
    ASSERT_TRUE(CResourceMgr::InitFromFolder(BuiltDataFolder().c_str()));
    std::map<std::string, std::string> holder;  // path -> the first pack that holds it
    std::set<std::string> twice;
    for (const ResourcePack* pack : CResourceMgr::Packs())
        for (const std::string& file : FilesOf(*pack)) {
            const auto [at, first] = holder.emplace(file, pack->name.Chars());
            if (!first && at->second != pack->name.Chars())
                twice.insert(file + " in " + at->second + ".pak and " + pack->name.Chars() + ".pak");
        }
    for (const char* skin : {"/Skin240", "/Skin480"}) {
        std::vector<ResourceRef> folders;
        EXPECT_TRUE(CResourceMgr::FindAll(skin, pack_format::kFolderType, folders)) << skin;
        EXPECT_EQ(folders.size(), 1u) << skin << " lies in one pack";
        std::string folded(skin);
        for (char& c : folded)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto under = holder.lower_bound(folded + "/");
        EXPECT_TRUE(under != holder.end() && under->first.rfind(folded + "/", 0) == 0)
            << "the files under " << skin << " are seen";
    }
    std::string listed;
    for (const std::string& line : twice)
        listed += "\n  " + line;
    EXPECT_TRUE(twice.empty()) << twice.size() << " resources are shipped twice:" << listed;
}

}  // namespace
