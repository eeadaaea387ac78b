// The real program, run headless over a data folder of its own: the
// resource managers start from the built packs, the preferences survive
// from one run to the next, and a start without packs fails cleanly.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/pack_contents.h"
#include "core/pack_format.h"
#include "tests/app/program_rig.h"
#include "tests/support/build_folder.h"
#include "tests/support/fixture_packs.h"

namespace fs = std::filesystem;

namespace {

std::string BuildDir()
{
    return TestBuildFolder();
}

// Runs the program with the folder as its data folder, on a device screen of
// the size given, played by the script when one is given; returns the exit
// status and fills the standard error output.
int RunProgram(const TempFolder& data, std::string* errors, const std::string& screen = "240x320",
               const std::string& script = "")
{
    std::string errorFile = data.File("stderr.txt");
    std::string scripted;
    if (!script.empty()) {
        data.Write("script.txt", script);
        scripted =
            "THARNMOOR_SCRIPT='" + data.File("script.txt") + "' THARNMOOR_SHOTS='" + data.path() + "' ";
    }
    std::string command = "env -u SDL_VIDEODRIVER THARNMOOR_VIDEO=headless THARNMOOR_SCREEN=" + screen + " " +
                          scripted + "THARNMOOR_DATA='" + data.path() + "' '" + BuildDir() +
                          "/zkv_2003SE' 2>'" + errorFile + "' >/dev/null";
    int status = std::system(command.c_str());
    *errors = data.Read("stderr.txt");
    fs::remove(errorFile);
    return status;
}

void CopyBuiltPacks(const TempFolder& data)
{
    for (const auto& entry : fs::directory_iterator(BuildDir() + "/Data")) {
        if (entry.path().extension() == ".pak") {
            fs::copy_file(entry.path(), data.File(entry.path().filename().string()));
        }
    }
}

const std::string kDefaultPreferences(
    "\x09\x00\x01\x7F\x00\x00\x00\x00\x05\x05\x00\x01\x01\x01\x01\x00\x00\x01\x00\x01\x01\x01\x01"
    "\x01\x00\x00\x00\x00\x01\x00",
    30);

TEST(ResourceStartUp, BuiltPacksStartTheManagersAndPreferencesPersist)
{
    TempFolder data;
    CopyBuiltPacks(data);
    std::string errors;
    ASSERT_EQ(RunProgram(data, &errors), 0) << errors;
    std::string log = data.Read("zkvlog.sav");
    size_t at = 0;
    for (const char* line : {
             "\tMAIN: Initializing CPathMgr... \r\n\tMAIN: CPathMgr initialization ok. \r\n",
             "\tMAIN: Initializing CResourceMgr... \r\n",
             "\t\tRESOURCE_MGR: Adding mapping entries... \r\n\tMAIN: CResourceMgr initialization ok. \r\n",
             "\tMAIN: Initializing CPreferencesMgr... \r\n\tMAIN: CPreferencesMgr initialization ok. \r\n",
             "\tMAIN: Initializing CUIMgr... \r\n\t\tUI_MGR: Getting locale file... \r\n"
             "\t\tUI_MGR: Sorting locale... \r\n\tMAIN: CUIMgr initialization ok. \r\n",
         }) {
        size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing in order: " << line << "\n" << log;
        at = found;
    }
    EXPECT_EQ(data.Read("zkvprefs.sav"), kDefaultPreferences);

    // The next run reads the file back and writes the same values again.
    std::string changed = kDefaultPreferences;
    changed[2] = 0;                       // sound off
    changed[3] = static_cast<char>(200);  // volume
    changed[28] = 2;                      // difficulty
    ASSERT_TRUE(data.Write("zkvprefs.sav", changed));
    ASSERT_EQ(RunProgram(data, &errors), 0) << errors;
    EXPECT_EQ(data.Read("zkvprefs.sav"), changed);
    EXPECT_FALSE(data.Exists("zkvprefs~.sav"));
}

TEST(ResourceStartUp, FailuresStopTheStartUpAtTheirStep)
{
    struct Case {
        const char* what;
        bool withPack;
        bool withStray;  // a file that is no pack beside it
        const char* failedLine;
        const char* absentLine;
    } cases[] = {
        {"no packs", false, true, "\tMAIN: CResourceMgr initialization failed. \r\n",
         "Initializing CPreferencesMgr"},
        // The packs are mounted, but one file is none: the start goes no further.
        {"a stray file", true, true, "\tMAIN: CResourceMgr initialization ok. \r\n",
         "Initializing CPreferencesMgr"},
        {"no locale", true, false, "\tMAIN: CUIMgr initialization failed. \r\n", "Initializing CSkinMgr"},
    };
    for (const auto& c : cases) {
        TempFolder data;
        if (c.withPack) {
            PackWriter writer(1);
            ASSERT_TRUE(writer.AddText("Locale/other", "txt", "x=y"));
            ASSERT_TRUE(writer.WriteFile(data.File("only.pak")));
        }
        if (c.withStray) {
            ASSERT_TRUE(data.Write("stray.pak", "not a pack at all"));
        }
        std::string errors;
        const int status = RunProgram(data, &errors);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0)
            << c.what << ": a failed start ends in failure";
        std::string log = data.Read("zkvlog.sav");
        EXPECT_NE(log.find(c.failedLine), std::string::npos) << c.what << "\n" << log;
        EXPECT_NE(log.find("MAIN: Application initialization failed. \r\n"), std::string::npos) << c.what;
        EXPECT_EQ(log.find(c.absentLine), std::string::npos) << c.what;
        // The stray file is what the person can mend, told in the one box shown.
        if (c.withStray) {
            EXPECT_EQ(errors.rfind("tharnmoor: [Error!] The game data file stray.pak cannot be used", 0), 0u)
                << c.what << ": " << errors;
        }
        EXPECT_EQ(errors.find("[Error!]", errors.find("[Error!]") + 1), std::string::npos)
            << c.what << ": " << errors;
        // Nothing was loaded, so nothing is saved: no preferences file appears
        // from a start that never reached the preferences.
        if (!c.withPack) {
            EXPECT_FALSE(data.Exists("zkvprefs.sav")) << c.what;
        }
    }
}

// Each job on a thread of its own, four at a time: the program's runs are
// independent of each other.
void RunFourAtATime(size_t count, const std::function<void(size_t)>& job)
{
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (size_t i = next++; i < count; i = next++)
                job(i);
        });
    for (std::thread& thread : threads)
        thread.join();
}

// One byte of a pack turned into another.
struct ByteChange {
    std::string what;
    size_t at;
    uint8_t to = 0;  // 0: the byte's lowest bit turned
};

std::string Changed(const std::string& pack, size_t at, uint8_t to)
{
    std::string damaged = pack;
    damaged[at] = char(to != 0 ? to : uint8_t(damaged[at]) ^ 1);
    return damaged;
}

// The pack's header, when it and the entry table it counts lie within the pack.
bool ReadWholeHeader(const std::string& pack, pack_format::Header& header)
{
    using namespace pack_format;
    const auto* image = reinterpret_cast<const uint8_t*>(pack.data());
    return ReadHeader(image, pack.size(), &header) &&
           kHeaderSize + header.entryCount * kEntrySize <= pack.size();
}

// Every field of the first entry of each class (folders, and files of each
// type) in the pack: the first character of its name made one no path can
// name, the byte that ends it, its type, offset, size or subtree step, depth,
// kind and, for a folder, its child count. A byte of a file's own data is left
// out: no field of the format can show it wrong.
std::vector<ByteChange> OneByteChangesOfEveryEntryClass(const std::string& pack)
{
    using namespace pack_format;
    const auto* image = reinterpret_cast<const uint8_t*>(pack.data());
    Header header;
    if (!ReadWholeHeader(pack, header))
        return {};
    std::vector<ByteChange> changes;
    std::set<ResourceType> classes;
    for (uint32_t i = 0; i < header.entryCount; ++i) {
        const size_t entry = kHeaderSize + i * kEntrySize;
        const ResourceType type = ReadU32(image + entry + kEntryType) ^ (header.scrambled ? kTypeKey : 0);
        if (!classes.insert(type).second)
            continue;
        const bool file = image[entry + kEntryIsFile] != 0;
        const std::string name = "entry " + std::to_string(i) + " (" + TypeToString(type) + ") ";
        const size_t nameEnd = std::min(StoredNameLength(image + entry, header.scrambled), kNameSize - 1);
        changes.push_back({name + "name made a path's separator", entry + kEntryName, '/'});
        for (const auto& [field, offset] : std::initializer_list<std::pair<const char*, size_t>>{
                 {"name end", kEntryName + nameEnd},
                 {"type", kEntryType},
                 {"offset", kEntryOffset},
                 {file ? "size" : "step", file ? kEntrySizeField : kEntryStep},
                 {"depth", kEntryDepth},
                 {"kind", kEntryIsFile}})
            changes.push_back({name + field, entry + offset});
        if (!file)
            changes.push_back({name + "child count", entry + kEntryChildCount});
    }
    return changes;
}

// Every pack the build makes, at the screen size that needs it: damaged in
// each way a download or a disk can damage it, or replaced by a folder, it
// stops the start with one message that names the file and what is wrong
// with it, before anything is read from the packs. Any field of any class of
// entry changed stops it just as well, named.
TEST(ResourceStartUp, ADamagedPackIsNamedWithItsFaultAndTheGameDoesNotStart)
{
    struct Pack {
        const char* file;
        const char* screen;
        // A damage in the data the pack holds, beyond the damages of every
        // pack below; none when the pack has no row of its own.
        const char* dataDamage = nullptr;
        std::string (*damageData)(const std::string& pack) = nullptr;
        const char* dataFault = nullptr;
    } packs[] = {
        {"art.pak", "240x320"},
        {"base.pak", "240x320"},
        {"battle.pak", "240x320"},
        {"battlescreen.pak", "240x320"},
        {"game.pak", "240x320"},
        {"mapdialogs.pak", "240x320"},
        {"mapview.pak", "240x320"},
        {"menus.pak", "240x320"},
        {"rules.pak", "240x320"},
        // Its skin list, "240 320 Skin240": the folder's name loses its last
        // digit, which its own list tells.
        {"skins.pak", "240x320", "a byte of its skin list changed",
         [](const std::string& p) {
             std::string damaged = p;
             damaged[p.rfind("240 320 Skin240") + 14] ^= 1;
             return damaged;
         },
         "it is damaged (the data of its /skinsizes is not what its list names)"},
        {"skins480.pak", "480x640"},
    };
    struct Damage {
        const char* what;
        std::string (*apply)(const std::string& pack);  // null: a folder takes the pack's name
        const char* fault;
    } damages[] = {
        {"a folder in its place", nullptr, "it is a folder, not a file"},
        {"empty", [](const std::string&) { return std::string(); }, "it is empty"},
        {"cut short", [](const std::string& p) { return p.substr(0, p.size() / 2); },
         "it is damaged (entry "},
        {"not a pack", [](const std::string& p) { return "PK" + p.substr(2); }, "it is not a game data file"},
        {"bad directory",
         [](const std::string& p) {
             std::string damaged = p;
             damaged[16 + 28] = 7;  // the first entry's depth
             return damaged;
         },
         "it is damaged (entry 0 has a bad depth)"},
    };

    size_t built = 0;
    for (const auto& entry : fs::directory_iterator(BuildDir() + "/Data"))
        built += entry.path().extension() == ".pak" ? 1 : 0;
    EXPECT_EQ(built, std::size(packs)) << "every pack the build makes has a row here";

    struct Start {
        const Pack* pack = nullptr;
        std::string what;
        std::function<std::string(const std::string&)> apply;  // empty: a folder takes the pack's name
        const char* fault = nullptr;                           // the start of what is told
        std::string errors, log;
        int status = 0;
    };
    // Changes that once stopped the start without a word of the pack, with
    // what is said now: the pack's own list names the entry that differs.
    struct Silent {
        const char* file;
        const char* what;
        size_t (*at)(const std::string& pack);
        const char* fault;
    } silent[] = {
        {"base.pak", "a byte of the locale's name", [](const std::string&) { return size_t{16 + 30}; },
         "it is damaged (it holds /Locale/mocale where its list names /Locale/locale)"},
        {"base.pak", "a byte of the locale's type", [](const std::string&) { return size_t{16 + 30 + 16}; },
         "it is damaged (entry 1 has the unknown type uxt)"},
        {"base.pak", "a byte of the layout tree's offset",
         [](const std::string&) { return size_t{16 + 3 * 30 + 20}; },
         "it is damaged (entry 3 data does not follow the data before it)"},
        // "240 320 Skin240" names 340 x 320, next to the layout of 240 x 320.
        {"skins.pak", "the first byte of its skin list",
         [](const std::string& p) { return p.rfind("240 320 Skin240"); },
         "it is damaged (the data of its /skinsizes is not what its list names)"},
    };
    std::vector<Start> starts;
    for (const Silent& n : silent) {
        Start start;
        start.pack = &*std::find_if(std::begin(packs), std::end(packs),
                                    [&](const Pack& p) { return std::string(p.file) == n.file; });
        start.what = n.what;
        const auto at = n.at;
        start.apply = [at](const std::string& p) {
            std::string damaged = p;
            damaged[at(p)] ^= 1;
            return damaged;
        };
        start.fault = n.fault;
        starts.push_back(start);
    }
    for (const Pack& pack : packs) {
        std::vector<Damage> all(std::begin(damages), std::end(damages));
        if (pack.damageData != nullptr)
            all.push_back(Damage{pack.dataDamage, pack.damageData, pack.dataFault});
        for (const Damage& damage : all) {
            Start start;
            start.pack = &pack;
            start.what = damage.what;
            if (damage.apply != nullptr)
                start.apply = damage.apply;
            start.fault = damage.fault;
            starts.push_back(start);
        }
        std::ifstream in(BuildDir() + "/Data/" + pack.file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (const ByteChange& change : OneByteChangesOfEveryEntryClass(bytes)) {
            Start start;
            start.pack = &pack;
            start.what = change.what;
            start.apply = [change](const std::string& p) { return Changed(p, change.at, change.to); };
            start.fault = "it is damaged (";
            starts.push_back(start);
        }
    }
    RunFourAtATime(starts.size(), [&](size_t i) {
        Start& start = starts[i];
        TempFolder data;
        CopyBuiltPacks(data);
        if (start.apply) {
            data.Write(start.pack->file, start.apply(data.Read(start.pack->file)));
        } else {
            fs::remove(data.File(start.pack->file));
            fs::create_directory(data.File(start.pack->file));
        }
        start.status = RunProgram(data, &start.errors, start.pack->screen);
        start.log = data.Read("zkvlog.sav");
    });

    for (const Start& start : starts) {
        SCOPED_TRACE(std::string(start.pack->file) + " " + start.what);
        ASSERT_TRUE(WIFEXITED(start.status));
        EXPECT_EQ(WEXITSTATUS(start.status), 1);
        const std::string named = std::string("tharnmoor: [Error!] The game data file ") + start.pack->file +
                                  " cannot be used: " + start.fault;
        EXPECT_EQ(start.errors.rfind(named, 0), 0u) << "the box names the pack and its fault:\n"
                                                    << start.errors;
        EXPECT_EQ(start.errors.find("[Error!]", named.size()), std::string::npos)
            << "no other box guesses at the cause:\n"
            << start.errors;
        std::set<std::string> lines;
        for (size_t at = 0, end; at < start.errors.size(); at = end + 1) {
            end = std::min(start.errors.find('\n', at), start.errors.size());
            EXPECT_TRUE(lines.insert(start.errors.substr(at, end - at)).second)
                << "each fault is told once:\n"
                << start.errors;
        }
        EXPECT_NE(
            start.log.find(std::string("MAIN: the game data file ") + start.pack->file + " cannot be used: "),
            std::string::npos)
            << "the log names the pack too";
        EXPECT_EQ(start.log.find("Initializing CPreferencesMgr"), std::string::npos)
            << "the start stops before it reads the packs";
    }
}

// The byte offset of the directory entry at the path ("Images/Icons/hp") in
// the pack, or 0 when it holds none.
size_t EntryAt(const std::string& pack, const std::string& path)
{
    using namespace pack_format;
    const auto* image = reinterpret_cast<const uint8_t*>(pack.data());
    Header header;
    if (!ReadWholeHeader(pack, header) || header.scrambled)
        return 0;
    std::vector<std::string> along;
    for (uint32_t i = 0; i < header.entryCount; ++i) {
        const size_t entry = kHeaderSize + i * kEntrySize;
        along.resize(image[entry + kEntryDepth] - 1);
        along.emplace_back(reinterpret_cast<const char*>(image + entry),
                           StoredNameLength(image + entry, false));
        std::string at;
        for (const std::string& name : along)
            at += (at.empty() ? "" : "/") + name;
        if (at == path)
            return entry;
    }
    return 0;
}

// A resource the game reads by name, renamed in the pack that serves it by
// one byte, as a download damages it: the screens would play on with a
// stand-in or nothing (an older pack's copy, a text badge, a gap in the
// report, a black title, a bare battlefield, blank buttons). The start stops
// instead, at either screen size, naming that pack and the entry its own
// list names there, though other packs hold copies of the same names. As
// built, the packs start.
TEST(ResourceStartUp, AResourceTheGameReadsByNameLostToADamageStopsTheStartNamed)
{
    const struct Case {
        const char* file;   // none: the packs as built
        const char* entry;  // the entry whose name's first byte turns
    } cases[] = {
        {nullptr, nullptr},
        // Pictures.
        {"game.pak", "Images/Icons/stons"},
        {"battlescreen.pak", "Objects/Units/Swordsman/icon_l"},
        {"battlescreen.pak", "Objects/Units/Archer/icon_r"},
        {"mapdialogs.pak", "Images"},
        {"mapdialogs.pak", "Objects/Units/Knight/UnitInfo"},
        {"mapview.pak", "Images/Icons/metl"},
        // Palettes: the large skin holds a palette list of its own.
        {"art.pak", "Palettes"},
        {"battlescreen.pak", "Palettes"},
        {"mapview.pak", "Palettes/Map"},
        // Rules tables.
        {"battle.pak", "Rules/Battle/obstacles"},
        {"rules.pak", "Rules/Map/events"},
        // Button pictures, which the large skin draws copies of.
        {"battlescreen.pak", "Images/Btn"},
        {"skins480.pak", "Skin480/Images/Btn/awok"},
        {"skins.pak", "Skin240/Images/Btn/EndTurn"},
        // A squad type's texts.
        {"game.pak", "Objects/Units/Knight/unit"},
        // Layouts, and what they name by path.
        {"skins480.pak", "UI"},
        {"battlescreen.pak", "Locale/battlehelp"},
        {"skins.pak", "Texts/Help/gameout"},
        // Sounds.
        {"art.pak", "Sounds"},
        {"mapdialogs.pak", "Sounds/vol_check"},
    };
    struct Run {
        const Case* c;
        std::string screen, errors, log;
        int status = 0;
    };
    std::vector<Run> runs;
    for (const Case& c : cases)
        for (const char* screen : {"240x320", "480x640"})
            runs.push_back(Run{&c, screen, {}, {}, 0});
    RunFourAtATime(runs.size(), [&](size_t i) {
        Run& run = runs[i];
        TempFolder data;
        CopyBuiltPacks(data);
        if (run.c->file != nullptr) {
            const std::string pack = data.Read(run.c->file);
            const size_t at = EntryAt(pack, run.c->entry);
            ASSERT_NE(at, 0u) << run.c->file << " holds " << run.c->entry;
            data.Write(run.c->file, Changed(pack, at, 0));
        }
        run.status = RunProgram(data, &run.errors, run.screen);
        run.log = data.Read("zkvlog.sav");
    });
    for (const Run& run : runs) {
        SCOPED_TRACE(std::string(run.c->file != nullptr ? run.c->file : "the packs as built") + " " +
                     (run.c->entry != nullptr ? run.c->entry : "") + " at " + run.screen);
        ASSERT_TRUE(WIFEXITED(run.status));
        if (run.c->file == nullptr) {
            EXPECT_EQ(WEXITSTATUS(run.status), 0);
            EXPECT_EQ(run.errors, "");
            continue;
        }
        const std::string entry = std::string("/") + run.c->entry;
        std::string renamed = entry;
        renamed[entry.rfind('/') + 1] ^= 1;
        const std::string fault =
            "it is damaged (it holds " + renamed + " where its list names " + entry + ")";
        EXPECT_EQ(WEXITSTATUS(run.status), 1);
        EXPECT_EQ(run.errors, std::string("tharnmoor: [Error!] The game data file ") + run.c->file +
                                  " cannot be used: " + fault + ". Please install the game again.\n");
        EXPECT_NE(run.log.find(std::string("MAIN: the game data file ") + run.c->file +
                               " cannot be used: " + fault),
                  std::string::npos)
            << run.log;
    }
}

// An entry of a pack as its writer was given it: a folder, or a file with
// its type and data.
struct WrittenEntry {
    std::string path;  // "Palettes/BattleTopImg30", from the pack's root
    ResourceType type;
    bool isFile;
    std::string data;
};

// The pack's entries in the order of its directory, names unscrambled, but
// its list of its own entries: the writer makes that anew. False when the
// pack does not read.
bool ReadWrittenEntries(const std::string& pack, pack_format::Header& header,
                        std::vector<WrittenEntry>& entries)
{
    using namespace pack_format;
    const auto* image = reinterpret_cast<const uint8_t*>(pack.data());
    if (!ReadWholeHeader(pack, header))
        return false;
    std::vector<std::string> along;
    for (uint32_t i = 0; i < header.entryCount; ++i) {
        const size_t entry = kHeaderSize + i * kEntrySize;
        std::string name(reinterpret_cast<const char*>(image + entry),
                         StoredNameLength(image + entry, header.scrambled));
        if (header.scrambled)
            for (size_t c = 0; c < name.size(); ++c)
                name[c] = char(uint8_t(name[c]) ^ kNameKey[c % 8]);
        if (i + 1 == header.entryCount && image[entry + kEntryDepth] == 1 && name == kContentsName)
            break;
        along.resize(image[entry + kEntryDepth] - 1);
        along.push_back(name);
        std::string path;
        for (const std::string& part : along)
            path += (path.empty() ? "" : "/") + part;
        const bool file = image[entry + kEntryIsFile] != 0;
        const size_t offset = file ? ReadU32(image + entry + kEntryOffset) : 0;
        const size_t size = file ? ReadU32(image + entry + kEntrySizeField) : 0;
        if (offset + size > pack.size())
            return false;
        entries.push_back({path, ReadU32(image + entry + kEntryType) ^ (header.scrambled ? kTypeKey : 0),
                           file, pack.substr(offset, size)});
    }
    return true;
}

// The pack written again by the pack writer with its order key and its
// scrambling, every entry kept in its order but the one at `leftOut` of the
// type, a folder with everything in it (an empty path: none left out), so
// the list it ends with agrees with it; empty when the pack does not read or
// holds no such entry.
std::string WrittenAgainWithout(const std::string& pack, const std::string& leftOut, const char* type)
{
    pack_format::Header header;
    std::vector<WrittenEntry> entries;
    if (!ReadWrittenEntries(pack, header, entries))
        return {};
    PackWriter writer(header.orderKey, header.scrambled);
    bool found = leftOut.empty();
    bool folderLeftOut = false;
    for (const WrittenEntry& entry : entries) {
        if (entry.path == leftOut && entry.type == pack_format::MakeType(type)) {
            found = true;
            folderLeftOut = !entry.isFile;
            continue;
        }
        if (folderLeftOut && entry.path.rfind(leftOut + "/", 0) == 0)
            continue;
        const bool added = entry.isFile
                               ? writer.AddFile(entry.path, entry.type,
                                                std::vector<uint8_t>(entry.data.begin(), entry.data.end()))
                               : writer.AddFolder(entry.path);
        if (!added)
            return {};
    }
    const std::vector<uint8_t> image = writer.Build();
    return found ? std::string(image.begin(), image.end()) : std::string();
}

// A pack set whole by its packs' own lists that lacks a resource the game
// reads by name, as an older or a partial install has it: the start stops,
// naming what is missing, where playing on would show a battlefield in a
// palette of none, a mission without its map, a squad without its texts or a
// game with no scenario to play. Each is left out at the screen size that reads it; at the large one the
// large skin's copies of the map's blocks and the battle's buttons stand in.
// Every pack written again with nothing left out starts as built.
TEST(ResourceStartUp, APackWithoutAResourceTheGameReadsStopsTheStartNamingIt)
{
    const struct Case {
        const char* file;   // none: every pack written again, nothing left out
        const char* entry;  // the file left out
        const char* type;
        const char* screen;
        const char* toldBefore = "";  // what a loader that met the gap told first
    } cases[] = {
        {nullptr, nullptr, nullptr, "240x320"},
        {nullptr, nullptr, nullptr, "480x640"},
        // A layout a battle can be given, high in the palette list.
        {"battlescreen.pak", "Palettes/BattleTopImg30", "pal", "240x320"},
        {"battlescreen.pak", "Palettes/BattleTopImg30", "pal", "480x640"},
        // A mission's map, and a block of a map that reads.
        {"game.pak", "Scenarios/scenario01/Mission002/map", "dat", "240x320"},
        {"game.pak", "Scenarios/scenario01/Mission002/map", "dat", "480x640"},
        {"game.pak", "Scenarios/scenario01/Mission003/block5", "img", "240x320"},
        // A squad type's texts, whose loader tells of them too.
        {"game.pak", "Objects/Units/Knight/unit", "txt", "240x320",
         "tharnmoor: [Error!] Unable to load localized strings for unit Knight!\n"},
        {"game.pak", "Objects/Units/Knight/unit", "txt", "480x640",
         "tharnmoor: [Error!] Unable to load localized strings for unit Knight!\n"},
        // Every scenario, while another pack's folder of the missions'
        // previews stays: nothing would be there to play.
        {"game.pak", "Scenarios", "...", "240x320"},
        {"game.pak", "Scenarios", "...", "480x640"},
        // Resources read by a name fixed in the code.
        {"battlescreen.pak", "Images/Btn/BtlAtk", "img", "240x320"},
        {"skins.pak", "Texts/Help/gameout", "txt", "480x640"},
    };
    std::vector<std::string> builtPacks;
    for (const auto& entry : fs::directory_iterator(BuildDir() + "/Data"))
        if (entry.path().extension() == ".pak")
            builtPacks.push_back(entry.path().filename().string());
    struct Run {
        std::string errors, log;
        int status = 0;
    };
    std::vector<Run> runs(std::size(cases));
    RunFourAtATime(runs.size(), [&](size_t i) {
        const Case& c = cases[i];
        TempFolder data;
        CopyBuiltPacks(data);
        for (const std::string& file : builtPacks) {
            if (c.file != nullptr && file != c.file)
                continue;
            const std::string built = data.Read(file);
            const std::string written = WrittenAgainWithout(built, c.entry != nullptr ? c.entry : "", c.type);
            ASSERT_FALSE(written.empty()) << file << " is written again without " << (c.entry ? c.entry : "");
            if (c.file == nullptr) {
                EXPECT_TRUE(written == built) << file << " is written again as built";
            }
            ASSERT_TRUE(data.Write(file, written));
        }
        runs[i].status = RunProgram(data, &runs[i].errors, c.screen);
        runs[i].log = data.Read("zkvlog.sav");
    });
    for (size_t i = 0; i < runs.size(); ++i) {
        const Case& c = cases[i];
        const Run& run = runs[i];
        SCOPED_TRACE(c.file != nullptr
                         ? std::string(c.file) + " without " + c.entry + " (" + c.type + ") at " + c.screen
                         : std::string("every pack written again at ") + c.screen);
        ASSERT_TRUE(WIFEXITED(run.status));
        if (c.file == nullptr) {
            EXPECT_EQ(WEXITSTATUS(run.status), 0);
            EXPECT_EQ(run.errors, "");
            continue;
        }
        const std::string missing = std::string("/") + c.entry;
        EXPECT_EQ(WEXITSTATUS(run.status), 1);
        EXPECT_EQ(run.errors, c.toldBefore + ("tharnmoor: [Error!] The game data " + missing) +
                                  " is missing or damaged. Please install the game again.\n");
        EXPECT_NE(run.log.find("MAIN: the game data " + missing + " is missing or cannot be read"),
                  std::string::npos)
            << run.log;
        EXPECT_NE(run.log.find("MAIN: Application initialization failed. \r\n"), std::string::npos)
            << run.log;
    }
}

// The order key of a pack's header says which copy of a resource shipped in
// two packs is drawn, and no field can show that it is wrong. With every
// resource in one pack, a key moved to the top or the bottom of the order
// leaves the set-up and the new game's map with its army strip as they are
// with the keys as built.
TEST(ResourceStartUp, AnOrderKeyMovedToEitherEndLeavesTheScreensAsTheyAre)
{
    using namespace program_test;
    constexpr size_t kOrderByte = 9;  // the second byte of the header's order key
    struct Run {
        std::string file, screen;  // no file: the packs as built
        uint8_t key = 0;
        std::string setup, map, errors;
        int status = 0;
    };
    std::vector<Run> runs;
    auto add = [&runs](const std::string& file, const std::string& screen, uint8_t key) {
        Run run;
        run.file = file;
        run.screen = screen;
        run.key = key;
        runs.push_back(run);
    };
    add("", "240x320", 0);
    add("", "480x640", 0);
    add("game.pak", "480x640", 0xFF);
    for (const auto& entry : fs::directory_iterator(BuildDir() + "/Data")) {
        if (entry.path().extension() != ".pak")
            continue;
        // The skins of the large screen are drawn only there.
        const std::string file = entry.path().filename().string();
        for (const uint8_t key : {uint8_t{0xFF}, uint8_t{0}})
            add(file, file == "skins480.pak" ? "480x640" : "240x320", key);
    }
    RunFourAtATime(runs.size(), [&](size_t i) {
        Run& run = runs[i];
        const int scale = run.screen == "480x640" ? 2 : 1;
        auto tap = [scale](ScreenPoint at) { return Tap(Scaled(at, scale)); };
        TempFolder data;
        CopyBuiltPacks(data);
        if (!run.file.empty()) {
            std::string bytes = data.Read(run.file);
            ASSERT_GT(bytes.size(), kOrderByte);
            bytes[kOrderByte] = char(run.key);
            data.Write(run.file, bytes);
        }
        run.status = RunProgram(data, &run.errors, run.screen,
                                "wait 500\n" + tap(kMenuNewGame) + "wait 500\nshot setup.png\n" +
                                    tap(kNewGameStart) + "wait 1000\n" + tap(kLordStart) + "wait 3000\n" +
                                    tap(kMessageButton) + "wait 1500\nshot map.png\n");
        run.setup = data.Read("setup.png");
        run.map = data.Read("map.png");
    });
    const Run& small = runs[0];
    const Run& large = runs[1];
    for (const Run* built : {&small, &large}) {
        ASSERT_EQ(built->status, 0) << built->screen << ": " << built->errors;
        ASSERT_FALSE(built->map.empty()) << built->screen << ": the map was reached";
    }
    for (size_t i = 2; i < runs.size(); ++i) {
        const Run& run = runs[i];
        const Run& built = run.screen == small.screen ? small : large;
        SCOPED_TRACE(run.file + " with its order key's byte made " + std::to_string(run.key) + " at " +
                     run.screen);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        EXPECT_TRUE(run.setup == built.setup) << "the set-up's screen changed";
        EXPECT_TRUE(run.map == built.map) << "the map's screen changed";
    }
}

}  // namespace
