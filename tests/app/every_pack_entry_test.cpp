// Every entry of every pack the build makes, renamed by one byte of its name
// as a download damages it, and every entry with data, one byte of that data
// changed: the start must stop and name the pack, and the entry, for each.
// The program is started in the test's process, once per change.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/application.h"
#include "core/core_main.h"
#include "core/device_mgr.h"
#include "core/log.h"
#include "core/pack_contents.h"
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
    size_t dataAt;     // its data's first byte
    size_t dataSize;   // 0: none (a folder, an empty file)
    bool isList;       // the pack's list of its own entries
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
        const bool file = image[entry + kEntryIsFile] != 0;
        entries.push_back({entry, path, file ? ReadU32(image + entry + kEntryOffset) : 0,
                           file ? ReadU32(image + entry + kEntrySizeField) : 0,
                           i + 1 == header.entryCount && name == kContentsName});
    }
    return entries;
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

TEST_P(EveryPackEntry, EachOneRenamedOrChangedStopsTheStartNamingItsPackAndTheEntry)
{
    const int part = GetParam();
    const fs::path folder = fs::temp_directory_path() /
                            ("tharn_entries_" + std::to_string(::getpid()) + "_" + std::to_string(part));
    const fs::path data = FreshDataFolder(folder);
    ASSERT_TRUE(Start(data, 240, 320)) << "the packs as built start";
    ASSERT_TRUE(Start(data, 480, 640));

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
        const std::string built = ReadAll(pack);
        const std::string refused = "The game data file " + name + " cannot be used: it is damaged (";
        // Started at the size given, the change to the byte at `at` stops
        // the start with one line, naming the pack and what it is told of.
        auto check = [&](const std::string& what, size_t at, uint16_t width, uint16_t height,
                         const std::string& named) {
            TurnByte(pack, at, char(uint8_t(built[at]) ^ 1));
            std::string told;
            const bool started = Start(data, width, height, &told);
            TurnByte(pack, at, built[at]);
            const bool one = told.rfind(refused, 0) == 0 && told.find('\n') == std::string::npos;
            if (started || !one || told.find(named) == std::string::npos)
                untold.push_back(name + " " + what + " at " + std::to_string(width) + "x" +
                                 std::to_string(height) + (started ? ": started" : ": " + told));
        };
        for (const PackEntry& entry : EntriesOf(built)) {
            if (dealt++ % kParts != size_t(part))
                continue;
            ++entries;
            // A name no path can name is refused at mount, by the entry's number.
            const std::string renamedName = entry.isList ? "it holds no list of its entries" : entry.path;
            for (const auto& [width, height] : {std::pair<uint16_t, uint16_t>{240, 320}, {480, 640}})
                check(entry.path + " renamed", entry.at + pack_format::kEntryName, width, height,
                      built[entry.at] == '.' ? "entry " : renamedName);
            if (entry.dataSize == 0)
                continue;
            // The large screen's skin is read at that size only; every other
            // pack serves the small screen.
            const bool large = name == "skins480.pak";
            check(entry.path + " changed", entry.dataAt + entry.dataSize / 2, large ? 480 : 240,
                  large ? 640 : 320,
                  entry.isList ? "its list of its entries is damaged" : "the data of its " + entry.path);
        }
        WriteAll(pack, built);
    }
    EXPECT_GT(entries * kParts, 3000u) << "the entries the start checks";
    std::string list;
    for (const std::string& line : untold)
        list += line + "\n";
    EXPECT_TRUE(untold.empty()) << untold.size()
                                << " changes without the start naming their pack and entry:\n"
                                << list;
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Parts, EveryPackEntry, testing::Range(0, kParts));

}  // namespace
