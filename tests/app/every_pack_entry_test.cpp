// Every entry of every pack the build makes, its name's first byte turned
// as a download damages it: the entry is gone from where the game reads it.
// The start must stop and name the pack for each, whatever screen or list
// would have read the entry later, but for the few the game reads as
// optional. The program is started in the test's process, once per entry.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app/application.h"
#include "core/core_main.h"
#include "core/device_mgr.h"
#include "core/log.h"
#include "core/pack_format.h"
#include "core/refused_packs.h"
#include "platform/headless/headless_backend.h"
#include "tests/support/build_folder.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

struct PackEntry {
    size_t at;         // the entry's first byte in the pack
    std::string path;  // "/Images/Battle/moat"
};

std::vector<PackEntry> EntriesOf(const std::string& pack)
{
    using namespace pack_format;
    const auto* image = reinterpret_cast<const uint8_t*>(pack.data());
    Header header;
    if (!ReadHeader(image, pack.size(), &header))
        return {};
    std::vector<PackEntry> entries;
    std::vector<std::string> along;
    for (uint32_t i = 0; i < header.entryCount; ++i) {
        const size_t entry = kHeaderSize + i * kEntrySize;
        std::string name(reinterpret_cast<const char*>(image + entry),
                         StoredNameLength(image + entry, header.scrambled));
        if (header.scrambled)
            for (size_t c = 0; c < name.size(); ++c)
                name[c] = char(uint8_t(name[c]) ^ kNameKey[c % 8]);
        along.resize(image[entry + kEntryDepth] - 1);
        along.push_back(name);
        std::string path;
        for (const std::string& part : along)
            path += "/" + part;
        entries.push_back({entry, path});
    }
    return entries;
}

struct Entries {
    const char* pattern;  // "pack path", matched whole
    const char* why;
};

// What the game reads only when it is there, each with what it does
// without it.
const Entries kOptional[] = {
    {R"((battlescreen\.pak |skins480\.pak /Skin480)/Images/Battle/title_[lcr])",
     "the battle's title bar is drawn bare without its caps"},
    {R"(game\.pak /Scenarios/scenario01/Mission00[1-3]/(author|authnotes))",
     "a mission without them names no author"},
    {R"(battlescreen\.pak /(Palettes/BattleTopImg|Images/Battle/TopImg)([2-9]|1[0-9]|2[01]))",
     "a field without a top picture or palette of its own takes the first"},
    {R"(skins(480)?\.pak /skinsizes(480)?)",
     "every text at the top is read as a skin list, whatever its name"},
    {R"(art\.pak /(Ani(/pulse)?|Images(/(checker|diamond|strip))?)|skins480\.pak /Skin480/(Ani(/pulse)?|Images/(checker|diamond|strip)))",
     "the decoders' test pictures: no screen draws them"},
    {R"((menus|skins480)\.pak /(Skin480/)?(Images/Btn/(awok|awcancel)|Skin/(awcheck|awdialog|awpanel|awscreen|awscreendark)))",
     "no window reads these pictures and skins (the message box shows Ok and Cancel): the start refuses one "
     "lost, but with no reader to tell the right spelling it may name the other copy's pack"},
};

// The patterns of a list, compiled once: thousands of entries are matched
// against them, and a pattern compiled for each would cost more than the
// starts themselves in the sanitizers' unoptimised test code.
std::vector<std::regex> Compiled(const Entries* list, size_t count)
{
    std::vector<std::regex> patterns;
    for (size_t i = 0; i < count; ++i)
        patterns.emplace_back(list[i].pattern, std::regex::optimize);
    return patterns;
}

bool Matches(const std::vector<std::regex>& patterns, const std::string& entry)
{
    for (const std::regex& pattern : patterns)
        if (std::regex_match(entry, pattern))
            return true;
    return false;
}

// Turns the byte at `at` of the file in place: a pack of megabytes is not
// written again for each of its entries.
void TurnByte(const fs::path& file, size_t at, char byte)
{
    std::fstream pack(file, std::ios::binary | std::ios::in | std::ios::out);
    pack.seekp(std::streamoff(at));
    pack.put(byte);
}

// Starts the program over the data folder on a screen of the size given;
// true when the start went through. `told` gets the packs it named.
bool Start(const fs::path& data, uint16_t width, uint16_t height, std::string* told = nullptr)
{
    HeadlessOptions options;
    options.closeAfterSteps = 0;
    options.settings.dataFolder = data.string() + "/";
    options.settings.screenWidth = width;
    options.settings.screenHeight = height;
    UseHeadlessPlatform(options);
    SetDrawContextFactory(CreateDrawContext);
    SetApplicationHooks(ApplicationHooks{InitApplication, ShutdownApplication});
    ForgetRefusedPacks();
    const bool started = CoreStartup();
    if (told != nullptr)
        *told = RefusedPacksText().Chars();
    CoreShutdown();
    SetApplicationHooks(ApplicationHooks{});
    QuitFlag = 0;
    return started;
}

// Thousands of starts take minutes in the sanitizers' build: the entries are
// dealt round to a few parts that run side by side, each on its own copy of
// the packs.
constexpr int kParts = 8;

class EveryPackEntry : public testing::TestWithParam<int> {};

TEST_P(EveryPackEntry, EachOneLostStopsTheStartNamingItsPack)
{
    const int part = GetParam();
    const fs::path folder = fs::temp_directory_path() /
                            ("tharn_entries_" + std::to_string(::getpid()) + "_" + std::to_string(part));
    const fs::path data = FreshDataFolder(folder);
    ASSERT_TRUE(Start(data, 240, 320)) << "the packs as built start";
    ASSERT_TRUE(Start(data, 480, 640));

    const std::vector<std::regex> optional = Compiled(kOptional, std::size(kOptional));
    size_t entries = 0, dealt = 0;
    std::vector<std::string> untold;
    // In one order in every part, whatever order each copy's folder lists.
    std::vector<fs::path> packs;
    for (const auto& file : fs::directory_iterator(data))
        if (file.path().extension() == ".pak")
            packs.push_back(file.path());
    std::sort(packs.begin(), packs.end());
    for (const fs::path& pack : packs) {
        const std::string name = pack.filename().string();
        // The large screen's skin is read at that size only; every other
        // pack serves the small screen.
        const bool large = name == "skins480.pak";
        const std::string built = ReadAll(pack);
        for (const PackEntry& entry : EntriesOf(built)) {
            const std::string named = name + " " + entry.path;
            if (Matches(optional, named) || dealt++ % kParts != size_t(part))
                continue;
            ++entries;
            TurnByte(pack, entry.at, char(uint8_t(built[entry.at]) ^ 1));
            std::string told;
            const bool started = large ? Start(data, 480, 640, &told) : Start(data, 240, 320, &told);
            TurnByte(pack, entry.at, built[entry.at]);
            if (started || told.find("The game data file " + name + " cannot be used") == std::string::npos)
                untold.push_back(name + " " + entry.path +
                                 (started ? " (started)" : " (another pack named)"));
        }
        WriteAll(pack, built);
    }
    EXPECT_GT(entries * kParts, 2000u) << "the entries the start checks";
    std::string list;
    for (const std::string& line : untold)
        list += line + "\n";
    EXPECT_TRUE(untold.empty()) << untold.size() << " entries lost without the start naming their pack:\n"
                                << list;
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Parts, EveryPackEntry, testing::Range(0, kParts));

}  // namespace
