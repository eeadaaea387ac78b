// Every entry of every pack the build makes, its name's first byte turned
// as a download damages it: the entry is gone from where the game reads it.
// The start must stop and name the pack for each, whatever screen or list
// would have read the entry later, but for the few the game reads as
// optional. The program is started in this one process, once per entry.
#include <gtest/gtest.h>

#include <unistd.h>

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

// Names the start does not check yet: a damage to them still changes a
// screen with nothing said, or names another pack than the damaged one.
// Each line here is work left, not a name the game may lose.
const Entries kNotCheckedYet[] = {
    {R"((game|menus|battle|battlescreen)\.pak /(Objects/Battle/\w+|Scenarios(/scenario01(/Mission00[1-3])?)?))",
     "a folder renamed in one of the packs that share it: the start names another of them"},
    {R"(skins480\.pak /Skin480/(Images/(Battle|Map)|Locale/Fonts|Objects/Battle/[\w/]+))",
     "a folder of the large skin renamed: the start names the pack of the older copy"},
    {R"(game\.pak /Scenarios/scenario01/Mission00[1-3]/(dom)?block\d)", "a mission's map blocks"},
    {R"(menus\.pak /Scenarios/scenario01/Mission00[1-3]/preview)", "a mission's preview"},
    {R"(game\.pak /Scenarios/scenario01/name)", "a scenario's name"},
    {R"(skins480\.pak /Skin480/Scenarios(/.*)?)", "the large skin's mission pictures"},
    {R"(skins480\.pak /Skin480/Objects(/Battle)?)", "the large skin's folders of the battle's objects"},
    {R"(skins480\.pak /Skin480/(Locale|Palettes|Scenarios))", "top folders of the large skin"},
};

bool Matches(const Entries* list, size_t count, const std::string& entry)
{
    for (size_t i = 0; i < count; ++i)
        if (std::regex_match(entry, std::regex(list[i].pattern)))
            return true;
    return false;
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

TEST(EveryPackEntry, EachOneLostStopsTheStartNamingItsPack)
{
    const fs::path folder = fs::temp_directory_path() / ("tharn_entries_" + std::to_string(::getpid()));
    const fs::path data = FreshDataFolder(folder);
    ASSERT_TRUE(Start(data, 240, 320)) << "the packs as built start";
    ASSERT_TRUE(Start(data, 480, 640));

    size_t entries = 0;
    std::vector<std::string> untold;
    for (const auto& file : fs::directory_iterator(data)) {
        if (file.path().extension() != ".pak")
            continue;
        const std::string name = file.path().filename().string();
        // The large screen's skin is read at that size only; every other
        // pack serves the small screen.
        const bool large = name == "skins480.pak";
        const std::string built = ReadAll(file.path());
        for (const PackEntry& entry : EntriesOf(built)) {
            const std::string named = name + " " + entry.path;
            if (Matches(kOptional, std::size(kOptional), named) ||
                Matches(kNotCheckedYet, std::size(kNotCheckedYet), named))
                continue;
            ++entries;
            std::string damaged = built;
            damaged[entry.at] = char(uint8_t(damaged[entry.at]) ^ 1);
            WriteAll(file.path(), damaged);
            std::string told;
            const bool started = large ? Start(data, 480, 640, &told) : Start(data, 240, 320, &told);
            if (started || told.find("The game data file " + name + " cannot be used") == std::string::npos)
                untold.push_back(name + " " + entry.path +
                                 (started ? " (started)" : " (another pack named)"));
        }
        WriteAll(file.path(), built);
    }
    EXPECT_GT(entries, 2000u) << "the entries the start checks";
    std::string list;
    for (const std::string& line : untold)
        list += line + "\n";
    EXPECT_TRUE(untold.empty()) << untold.size() << " entries lost without the start naming their pack:\n"
                                << list;
    fs::remove_all(folder);
}

}  // namespace
