// Code page, PNG encoding, settings and the data-folder listing.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "platform/code_page.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "platform/platform_settings.h"
#include "platform/png_writer.h"
#include "platform/video_choice.h"

namespace {

TEST(CodePage, MapsBothWaysIncludingTheHighControlsRow)
{
    struct Case {
        uint32_t unicode;
        uint8_t byte;
    } cases[] = {{'A', 'A'},   {0x20AC, 0x80}, {0x2122, 0x99}, {0x0178, 0x9F},
                 {0xE9, 0xE9}, {0xFF, 0xFF},   {0xA0, 0xA0}};
    // Each pair must map in both directions, so the table is checked for being one-to-one at these
    // points.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unicode);
        EXPECT_EQ(UnicodeToCodePage(c.unicode), c.byte);
        EXPECT_EQ(CodePageToUnicode(c.byte), c.unicode);
    }
    // Unassigned bytes stand for themselves; characters outside the page become '?'.
    EXPECT_EQ(CodePageToUnicode(0x81), 0x81u);
    EXPECT_EQ(UnicodeToCodePage(0x81), 0x81);
    EXPECT_EQ(UnicodeToCodePage(0x4E00), '?');
    EXPECT_EQ(UnicodeToCodePage(0x0100), '?');
    // Converting to UTF-8 turns 0x80 into the three bytes of U+20AC and 0xE9 into the two bytes of
    // U+00E9, while 'a' stays one byte.
    EXPECT_EQ(CodePageToUtf8("a\x80\xE9"), "a\xE2\x82\xAC\xC3\xA9");
    // Three-byte and four-byte sequences each decode to one code point, including one beyond the
    // 16-bit range.
    EXPECT_EQ(Utf8ToUnicode("\xE2\x82\xAC\xF0\x9F\x98\x80z"), U"\u20AC\U0001F600z");
    EXPECT_EQ(Utf8ToUnicode("\xC3"), U"\uFFFD") << "a cut sequence";
    // A byte that can never start a sequence becomes U+FFFD, and decoding goes on with the next
    // byte.
    EXPECT_EQ(Utf8ToUnicode("\xFFq"), U"\uFFFDq");
}

TEST(PngWriter, MatchesAnIndependentEncodingByteForByte)
{
    // Made with another PNG/zlib implementation: 2x1, red then (0, 128, 255), stored deflate.
    const std::vector<uint8_t> expected = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
        0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x7B,
        0x40, 0xE8, 0xDD, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x01, 0x01, 0x07,
        0x00, 0xF8, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x80, 0xFF, 0x08, 0x00, 0x02, 0x7F, 0xD5,
        0x70, 0x6E, 0xAA, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // Any difference in header, checksums or data layout shows up as a byte mismatch against the
    // independent encoding.
    EXPECT_EQ(EncodePng(2, 1, {255, 0, 0, 0, 128, 255}), expected);
}

TEST(PngWriter, SplitsLargeImagesIntoStoredBlocksOfAtMost65535Bytes)
{
    const int w = 200, h = 120;  // 72120 bytes of scanlines: two blocks
    std::vector<uint8_t> rgb(w * h * 3);
    for (size_t i = 0; i < rgb.size(); ++i) {
        // i * 31 cut to a byte gives varied content, so a misplaced byte would show.
        rgb[i] = static_cast<uint8_t>(i * 31);
    }
    std::vector<uint8_t> png = EncodePng(w, h, rgb);
    size_t p = 8 + 25 + 8 + 2;  // signature, IHDR chunk, IDAT length+type, zlib header
    std::vector<uint8_t> raw;
    bool last = false;
    int blocks = 0;
    while (!last) {
        // Each block header needs 5 bytes past p: the flag byte, then the 16-bit length and its
        // complement.
        ASSERT_LT(p + 5, png.size());
        last = png[p] & 1;
        uint16_t len = png[p + 1] | (png[p + 2] << 8);
        uint16_t nlen = png[p + 3] | (png[p + 4] << 8);
        // A stored block's length must be followed by its ones' complement, as deflate requires.
        EXPECT_EQ(static_cast<uint16_t>(~len), nlen);
        raw.insert(raw.end(), png.begin() + p + 5, png.begin() + p + 5 + len);
        p += 5 + len;
        ++blocks;
    }
    EXPECT_EQ(blocks, 2);
    // All blocks together must rebuild every row's filter byte plus its 600 RGB bytes, 601 * 120
    // bytes in all.
    ASSERT_EQ(raw.size(), static_cast<size_t>((w * 3 + 1) * h));
    EXPECT_EQ(raw[0], 0);  // filter byte
    // The last row's first pixel byte sits one filter byte past the start of that row, which
    // checks that rows land in order right to the end.
    EXPECT_EQ(raw[(w * 3 + 1) * (h - 1) + 1], rgb[w * 3 * (h - 1)]);
}

TEST(PlatformSettings, ReadsTheEnvironmentAndKeepsDefaultsForNonsense)
{
    std::map<std::string, std::string> env;
    // The lambda captures nothing and reaches the map through this static pointer; reassigning env
    // below changes what it finds.
    static std::map<std::string, std::string>* current = nullptr;
    current = &env;
    auto lookup = [](const char* name) -> const char* {
        auto it = current->find(name);
        return it == current->end() ? nullptr : it->second.c_str();
    };
    // With nothing set, the defaults apply: 240x320, orientation 0, scale 2 and no video named.
    PlatformSettings d = ReadPlatformSettings(lookup);
    EXPECT_EQ(d.screenWidth, 240);
    EXPECT_EQ(d.screenHeight, 320);
    EXPECT_EQ(d.orientation, 0);
    EXPECT_EQ(d.scale, 2);
    EXPECT_EQ(d.video, "");

    env = {{"THARNMOOR_VIDEO", "headless"}, {"THARNMOOR_DATA", "/tmp/d"}, {"THARNMOOR_SCREEN", "480x640"},
           {"THARNMOOR_ORIENTATION", "4"},  {"THARNMOOR_SCALE", "3"},     {"THARNMOOR_SCRIPT", "s.txt"},
           {"THARNMOOR_SHOTS", "shots"}};
    PlatformSettings s = ReadPlatformSettings(lookup);
    EXPECT_EQ(s.video, "headless");
    // The data folder is given a trailing slash.
    EXPECT_EQ(s.dataFolder, "/tmp/d/");
    EXPECT_EQ(s.screenWidth, 480);
    EXPECT_EQ(s.screenHeight, 640);
    EXPECT_EQ(s.orientation, 4);
    EXPECT_EQ(s.scale, 3);
    EXPECT_EQ(s.script, "s.txt");
    EXPECT_EQ(s.shots, "shots");

    // A screen value without exactly one 'x' between two numbers, or outside the allowed size, as
    // with 10x10 and 4000x300, keeps the 240x320 default; orientation 3 and scale 0 fall back to
    // their defaults as well.
    for (const char* bad : {"640", "x480", "10x10", "4000x300", "240x320x2", "abc"}) {
        env = {{"THARNMOOR_SCREEN", bad}, {"THARNMOOR_ORIENTATION", "3"}, {"THARNMOOR_SCALE", "0"}};
        PlatformSettings b = ReadPlatformSettings(lookup);
        EXPECT_EQ(b.screenWidth, 240) << bad;
        EXPECT_EQ(b.screenHeight, 320) << bad;
        EXPECT_EQ(b.orientation, 0);
        EXPECT_EQ(b.scale, 2);
    }
}

// A backend named is had or the run fails; only a run that names none falls
// back from the window to headless.
TEST(VideoChoice, ABackendNamedIsAPromiseAndOnlyTheUnnamedChoiceFallsBack)
{
    // Each row gives the name set, whether SDL2 was built in, whether a display is there, and the
    // choice expected; names match exactly, so 'SDL' and 'window' are refusals.
    const struct {
        const char* named;
        bool sdlBuilt, display;
        VideoChoice expected;
    } cases[] = {
        {"sdl", false, true, VideoChoice::Unmet},          {"sdl", false, false, VideoChoice::Unmet},
        {"sdl", true, false, VideoChoice::Window},         {"sdl", true, true, VideoChoice::Window},
        {"headless", true, true, VideoChoice::Headless},   {"headless", false, false, VideoChoice::Headless},
        {"", true, true, VideoChoice::WindowElseHeadless}, {"", true, false, VideoChoice::Headless},
        {"", false, true, VideoChoice::Headless},          {"SDL", true, true, VideoChoice::Unmet},
        {"window", false, false, VideoChoice::Unmet},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "'" << c.named << "' sdl " << c.sdlBuilt << " display " << c.display);
        const VideoDecision d = ChooseVideo(c.named, c.sdlBuilt, c.display);
        EXPECT_EQ(d.choice, c.expected);
        // A refusal text comes with an unmet choice, and only with one.
        EXPECT_EQ(d.refusal.empty(), c.expected != VideoChoice::Unmet) << d.refusal;
    }
    EXPECT_EQ(ChooseVideo("sdl", false, true).refusal,
              "THARNMOOR_VIDEO=sdl asks for a window, but this program was built without SDL2");
}

TEST(DataFolder, ListsPacksOfAnyCaseSortedAndSkipsEverythingElse)
{
    namespace fs = std::filesystem;
    // The process id keeps concurrent runs from sharing one folder.
    fs::path dir = fs::temp_directory_path() / ("tharn_packs_" + std::to_string(::getpid()));
    // Folders named like packs, in either letter case, must not be listed as packs; they are
    // reported as entries that are not files.
    fs::create_directories(dir / "folder.pak");
    fs::create_directories(dir / "Other.PAK");
    fs::create_directories(dir / "notes");
    // Files differing only in case, names that merely contain pak or end in .paks, and an
    // unrelated save file.
    for (const char* name :
         {"b.PAK", "a.pak", "c.Pak", "B.pak", "notes.txt", "x.paks", "pak", "zkvlog.sav"}) {
        std::ofstream(dir / name) << "x";
    }
    // A dangling link, a link to a real pack and a named pipe; of the three, only the link to a
    // file counts as a pack.
    fs::create_symlink(dir / "gone", dir / "gone.pak");
    fs::create_symlink(dir / "a.pak", dir / "link.pak");
    ASSERT_EQ(mkfifo((dir / "pipe.pak").c_str(), 0600), 0);
    std::vector<PackEntryNotAFile> notFiles;
    // Sorted bytewise, so uppercase 'B.pak' comes before every lowercase name; folders, the pipe
    // and the dangling link are left out.
    EXPECT_EQ(ListPackFiles(dir.string(), &notFiles),
              (std::vector<std::string>{"B.pak", "a.pak", "b.PAK", "c.Pak", "link.pak"}));
    std::vector<std::pair<std::string, bool>> named;
    for (const PackEntryNotAFile& e : notFiles)
        named.emplace_back(e.name, e.folder);
    // Entries that are not files come out sorted too, with folders flagged true; the dangling link
    // and the pipe are both flagged false.
    EXPECT_EQ(named,
              (std::vector<std::pair<std::string, bool>>{
                  {"Other.PAK", true}, {"folder.pak", true}, {"gone.pak", false}, {"pipe.pak", false}}))
        << "the pack entries that are no files, each said to be a folder or not";
    // A trailing slash on the folder changes nothing, and a missing folder yields an empty list
    // rather than an error.
    EXPECT_EQ(ListPackFiles(dir.string() + "/"), ListPackFiles(dir.string()));
    EXPECT_TRUE(ListPackFiles((dir / "missing").string()).empty());
    fs::remove_all(dir);
}

TEST(DataFolder, DefaultsToDataBesideTheProgramAndFollowsTheSetting)
{
    // No data folder is set, so the default next to the program is used.
    HeadlessOptions o;
    UseHeadlessPlatform(o);
    std::string program = GetProgramPath();
    ASSERT_FALSE(program.empty());
    // Everything up to the last slash of the program path, then Data/; for /a/b/prog that gives
    // /a/b/Data/.
    EXPECT_EQ(GetDataFolderPath(), program.substr(0, program.rfind('/') + 1) + "Data/");
    o.settings.dataFolder = "/somewhere/else/";
    // Installing again with a folder set replaces the default at once.
    UseHeadlessPlatform(o);
    EXPECT_EQ(GetDataFolderPath(), "/somewhere/else/");
    PlatformClose();
}

TEST(DataFolder, ReplacesAFileWholeOrNotAtAll)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("tharn_replace_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto read = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    std::ofstream(dir / "file.sav") << "old";
    std::ofstream(dir / "file_new.sav") << "new and longer";
    // The new file takes the old one's place whole, and the new name is gone afterwards.
    EXPECT_TRUE(ReplaceFileDurably((dir / "file_new.sav").string(), (dir / "file.sav").string()));
    EXPECT_EQ(read(dir / "file.sav"), "new and longer");
    EXPECT_FALSE(fs::exists(dir / "file_new.sav"));
    // Nothing to put in place: the old file stays.
    EXPECT_FALSE(ReplaceFileDurably((dir / "missing.sav").string(), (dir / "file.sav").string()));
    EXPECT_EQ(read(dir / "file.sav"), "new and longer");
    fs::remove_all(dir);
}

// A pipe in place of a file would block an ordinary open until something
// wrote into it: every mode must come back at once, refusing what is not a
// regular file, while regular files open, read and write as ever.
TEST(DataFolder, OnlyRegularFilesOpenAndNoOpenWaits)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("tharn_open_" + std::to_string(::getpid()));
    fs::create_directories(dir / "folder.sav");
    ASSERT_EQ(mkfifo((dir / "pipe.sav").c_str(), 0600), 0);
    std::ofstream(dir / "file.sav") << "kept";
    struct Case {
        const char* name;
        bool opens;
        std::vector<int> errors;  // what a refusal may say; never "no such file"
    } cases[] = {
        {"file.sav", true, {}},
        {"folder.sav", false, {EISDIR}},
        {"pipe.sav", false, {EINVAL, ENXIO}},
    };
    for (const Case& c : cases) {
        // Read, update, append and truncating write modes all go through the same refusal.
        for (const char* mode : {"rb", "r+b", "ab", "w+b"}) {
            const std::string path = (dir / c.name).string();
            // errno is zeroed and saved straight after the call, so the check below sees only what
            // OpenFile set.
            errno = 0;
            FILE* f = OpenFile(path, mode);
            const int error = errno;
            EXPECT_EQ(f != nullptr, c.opens) << c.name << " " << mode;
            if (f) {
                std::fclose(f);
                continue;
            }
            EXPECT_NE(std::find(c.errors.begin(), c.errors.end(), error), c.errors.end())
                << c.name << " " << mode << ": errno " << error;
        }
    }
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.sav")) << "a refused pipe is left as it was";
    // A regular file still reads what it holds, and writes as asked, blocking as usual.
    std::ofstream(dir / "file.sav") << "kept";
    FILE* f = OpenFile((dir / "file.sav").string(), "r+b");
    ASSERT_NE(f, nullptr);
    char bytes[5] = {};
    // Four bytes are read into a zeroed five-byte buffer, which leaves the terminator for the
    // string check.
    EXPECT_EQ(std::fread(bytes, 1, 4, f), 4u);
    EXPECT_STREQ(bytes, "kept");
    std::fclose(f);
    // Append mode adds after the existing bytes, so the file ends up as kept!.
    f = OpenFile((dir / "file.sav").string(), "ab");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fwrite("!", 1, 1, f), 1u);
    std::fclose(f);
    std::ifstream in(dir / "file.sav");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "kept!");
    errno = 0;
    // A missing file is refused with ENOENT, the one error the refusals above must never give.
    EXPECT_EQ(OpenFile((dir / "missing.sav").string(), "rb"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    fs::remove_all(dir);
}

}  // namespace
