// The preferences file: exact bytes, round trip, and damaged files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <initializer_list>

#include "core/log.h"
#include "core/preferences.h"
#include "core/sound_mgr.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "tests/support/fixture_packs.h"
#include "tests/support/sync_recorder.h"

namespace {

const std::string kDefaultFile(
    "\x09\x00\x01\x7F\x00\x00\x00\x00\x05\x05\x00\x01\x01\x01\x01\x00\x00\x01\x00\x01\x01\x01\x01"
    "\x01\x00\x00\x00\x00\x01\x00",
    30);

// Test fixture for the preferences file; it restores the defaults before and after each test so
// that preference globals changed in one test cannot reach the next.
class Preferences : public ::testing::Test {
protected:
    // SetDefaults runs before each test so that every case begins from the values that the default
    // file holds.
    void SetUp() override { CPreferencesMgr::SetDefaults(); }
    void TearDown() override { CPreferencesMgr::SetDefaults(); }
    // Loads from a file of these bytes (none: no file), then saves.
    std::string LoadThenSave(const std::string* bytes)
    {
        if (bytes)
            m_data.folder().Write("zkvprefs.sav", *bytes);
        // Each test expects Load to report success even when the file is missing or is one it does
        // not take.
        EXPECT_TRUE(CPreferencesMgr::Load());
        CPreferencesMgr::Save();
        return m_data.folder().Read("zkvprefs.sav");
    }
    FixtureData m_data;
};

TEST_F(Preferences, FilesWithoutPreferencesGiveDefaultsAndAreRewritten)
{
    struct Case {
        const char* what;
        bool present;
        std::string bytes;
    } cases[] = {
        {"missing", false, ""},
        {"version 5", true, std::string("\x05\x00\x00\x00\x00\x00\x00\x00", 8)},
        {"one byte", true, std::string("\x09", 1)},
        // A save cut short after the version word leaves exactly this; the
        // changes of later sessions must still reach the file.
        {"version word only", true, std::string("\x09\x00", 2)},
    };
    for (const auto& c : cases) {
        // The sentinel 3 differs from the default 127, so a load that left the old value in place
        // would fail the check below.
        PrefVolume = 3;  // a value the load must replace
        std::string written = LoadThenSave(c.present ? &c.bytes : nullptr);
        EXPECT_EQ(written, kDefaultFile) << c.what;
        EXPECT_EQ(PrefVolume, 127) << c.what;
        EXPECT_EQ(CSoundMgr::MasterVolume(), 127) << c.what;
    }
}

// Neither can be read: the start must neither wait on the pipe for a writer
// nor take anything from them.
TEST_F(Preferences, APipeOrAFolderInPlaceOfTheFileGivesTheDefaultsAtOnce)
{
    // This is only the path of the preferences file; each case then creates a pipe or folder there
    // in place of a regular file.
    const std::string file = m_data.folder().File("zkvprefs.sav");
    struct Case {
        const char* what;
        std::function<int()> make;
    } cases[] = {
        {"a pipe", [&] { return mkfifo(file.c_str(), 0600); }},
        {"a folder", [&] { return mkdir(file.c_str(), 0700); }},
    };
    for (const Case& c : cases) {
        // Both mkfifo and mkdir return 0 on success, so a nonzero result means the case never set
        // up what it tests.
        ASSERT_EQ(c.make(), 0) << c.what;
        PrefVolume = 3;
        EXPECT_TRUE(CPreferencesMgr::Load()) << c.what;
        EXPECT_EQ(PrefVolume, 127) << c.what;
        EXPECT_EQ(CSoundMgr::MasterVolume(), 127) << c.what;
        // The pipe or empty folder is removed so the next case can create its own at the same
        // path.
        std::filesystem::remove(file);
    }
}

TEST_F(Preferences, ChangedValuesRoundTripInFileOrder)
{
    // The later Save writes a file only because Load marked the defaults as needing to be saved.
    ASSERT_TRUE(CPreferencesMgr::Load());  // no file: defaults, marked for saving
    // What the preference windows change during a session.
    PrefSoundOn = 0;
    PrefVolume = 200;
    PrefScreenMode = 2;
    PrefBrightness = 10;
    PrefContrast = 0;
    const uint8_t battle[7] = {0, 0, 1, 0, 1, 1, 1};
    const uint8_t map[7] = {1, 0, 0, 0, 1, 0, 0};
    for (int i = 0; i < 7; ++i) {
        PrefBattleOptions[i] = battle[i];
        PrefMapOptions[i] = map[i];
    }
    PrefNewGame[0] = 4;
    PrefNewGame[1] = 7;
    PrefNewGame[2] = 3;
    CPreferencesMgr::Save();
    // A completed Save clears the dirty mark.
    EXPECT_FALSE(CPreferencesMgr::IsDirty());
    // The version word comes first, then sound, volume as four bytes, and then mode, brightness
    // and contrast. The options follow in file order, which differs from index order, and the
    // comments give the indices written.
    const std::string expected("\x09\x00\x00\xC8\x00\x00\x00\x02\x0A\x00"
                               "\x01\x01\x00\x00\x00\x01\x01"  // battle options 4 2 3 1 0 5 6
                               "\x00\x01\x00\x00\x01\x00\x00"  // map options 1 0 2 3 4 5 6
                               "\x07\x00\x04\x00\x03\x00",     // new-game values 1 0 2
                               30);
    EXPECT_EQ(m_data.folder().Read("zkvprefs.sav"), expected);

    // Resetting to defaults before the reload means every value checked below can only have come
    // from the file.
    CPreferencesMgr::SetDefaults();
    ASSERT_TRUE(CPreferencesMgr::Load());
    EXPECT_EQ(PrefSoundOn, 0);
    EXPECT_EQ(PrefVolume, 200);
    EXPECT_EQ(PrefScreenMode, 2);
    EXPECT_EQ(PrefBrightness, 10);
    EXPECT_EQ(PrefContrast, 0);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(PrefBattleOptions[i], battle[i]) << i;
        EXPECT_EQ(PrefMapOptions[i], map[i]) << i;
    }
    EXPECT_EQ(PrefNewGame[0], 4);
    EXPECT_EQ(PrefNewGame[1], 7);
    EXPECT_EQ(PrefNewGame[2], 3);
    // A successful save leaves no temporary file behind.
    EXPECT_FALSE(m_data.folder().Exists("zkvprefs~.sav"));
}

// Byte positions in the file, after the version word.
enum FileAt : size_t {
    // These offsets count from the start of the file, so the version word occupies bytes 0 and 1.
    // Volume spans four little-endian bytes from 3 to 6, and mission, scenario and difficulty take
    // two little-endian bytes each.
    kSoundAt = 2,
    kVolumeAt = 3,
    kModeAt = 7,
    kBrightnessAt = 8,
    kContrastAt = 9,
    kFirstBattleOptionAt = 10,
    kFirstMapOptionAt = 17,
    kMissionAt = 24,
    kScenarioAt = 26,
    kDifficultyAt = 28,
};

// Overwrites consecutive bytes from `at` without changing the length. For example, WithBytes(file,
// kVolumeAt, {0, 1, 0, 0}) sets bytes 3 to 6 and so stores volume 256.
std::string WithBytes(std::string file, size_t at, std::initializer_list<uint8_t> bytes)
{
    for (uint8_t b : bytes)
        file[at++] = static_cast<char>(b);
    return file;
}

TEST_F(Preferences, DamagedFilesAreReadAsTheDefaultsAndSaidSoInTheLog)
{
    // Volume 42: had anything of the file been taken, it would show.
    const std::string ours = WithBytes(kDefaultFile, kVolumeAt, {42});
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"cut short after the screen mode", ours.substr(0, 8)},
        {"one byte missing", ours.substr(0, ours.size() - 1)},
        {"one byte too many", ours + '\x01'},
        {"five megabytes too many", ours + std::string(5 << 20, '\x0A')},
        {"sound 2", WithBytes(ours, kSoundAt, {2})},
        {"volume 256", WithBytes(ours, kVolumeAt, {0, 1, 0, 0})},
        {"volume -1", WithBytes(ours, kVolumeAt, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"a fifth screen mode", WithBytes(ours, kModeAt, {4})},
        {"brightness 11", WithBytes(ours, kBrightnessAt, {11})},
        {"contrast 255", WithBytes(ours, kContrastAt, {255})},
        {"the first battle option 2", WithBytes(ours, kFirstBattleOptionAt, {2})},
        {"the last battle option 2", WithBytes(ours, kFirstBattleOptionAt + 6, {2})},
        {"the first map option 2", WithBytes(ours, kFirstMapOptionAt, {2})},
        {"the last map option 255", WithBytes(ours, kFirstMapOptionAt + 6, {255})},
        {"mission -1", WithBytes(ours, kMissionAt, {0xFF, 0xFF})},
        {"scenario -32768", WithBytes(ours, kScenarioAt, {0x00, 0x80})},
        {"difficulty -1", WithBytes(ours, kDifficultyAt, {0xFF, 0xFF})},
        {"difficulty 4", WithBytes(ours, kDifficultyAt, {4, 0})},
    };
    // Each case opens the log again before the load, and afterwards its text is searched for the
    // damage message.
    for (const Case& c : cases) {
        LogOpen();
        PrefVolume = 3;  // a value the load must replace
        // Brightness gets a second sentinel, 9 against a default of 5, so a field read after
        // volume would also be caught.
        PrefBrightness = 9;
        const std::string written = LoadThenSave(&c.bytes);
        EXPECT_EQ(PrefVolume, 127) << c.what;
        EXPECT_EQ(PrefBrightness, 5) << c.what;
        EXPECT_EQ(CSoundMgr::MasterVolume(), 127) << c.what;
        // Because the damaged file is not taken, the state stays at the defaults, and saving it
        // writes exactly the default file.
        EXPECT_EQ(written, kDefaultFile) << c.what << ": the defaults replace it at exit";
        EXPECT_NE(m_data.folder().Read("zkvlog.sav").find("MAIN: the preferences in zkvprefs are damaged"),
                  std::string::npos)
            << c.what;
    }
}

// Both the lowest and the highest value of every field must load without a damage message and save
// back byte for byte.
TEST_F(Preferences, EveryValueTheWindowsCanSetIsTakenAsItIs)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::function<bool()> taken;
    } cases[] = {
        {"the lowest values",
         WithBytes(WithBytes(WithBytes(kDefaultFile, kSoundAt, {0, 0, 0, 0, 0, 0, 0, 0}),
                             kFirstBattleOptionAt, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
                   kMissionAt, {0, 0, 0, 0, 0, 0}),
         [] {
             return PrefSoundOn == 0 && PrefVolume == 0 && PrefScreenMode == 0 && PrefBrightness == 0 &&
                    PrefContrast == 0 && PrefBattleOptions[6] == 0 && PrefMapOptions[6] == 0 &&
                    PrefNewGame[2] == 0;
         }},
        {"the highest values",
         WithBytes(WithBytes(WithBytes(kDefaultFile, kSoundAt, {1, 255, 0, 0, 0, 3, 10, 10}),
                             kFirstBattleOptionAt, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}),
                   kMissionAt, {0xFF, 0x7F, 0xFF, 0x7F, 3, 0}),
         [] {
             // The bytes FF 7F read little-endian give 32767, the largest signed 16-bit value, for
             // both mission and scenario.
             return PrefSoundOn == 1 && PrefVolume == 255 && PrefScreenMode == 3 && PrefBrightness == 10 &&
                    PrefContrast == 10 && PrefBattleOptions[4] == 1 && PrefMapOptions[1] == 1 &&
                    PrefNewGame[0] == 32767 && PrefNewGame[1] == 32767 && PrefNewGame[2] == 3;
         }},
    };
    for (const Case& c : cases) {
        LogOpen();
        m_data.folder().Write("zkvprefs.sav", c.bytes);
        ASSERT_TRUE(CPreferencesMgr::Load()) << c.what;
        EXPECT_TRUE(c.taken()) << c.what;
        // After a load, the sound manager's master volume follows the loaded PrefVolume.
        EXPECT_EQ(CSoundMgr::MasterVolume(), PrefVolume) << c.what;
        EXPECT_EQ(m_data.folder().Read("zkvlog.sav").find("damaged"), std::string::npos) << c.what;
        CPreferencesMgr::Save();
        // Saving must reproduce exactly the bytes that were loaded, which shows that no field was
        // altered on the way in.
        EXPECT_EQ(m_data.folder().Read("zkvprefs.sav"), c.bytes) << c.what;
    }
}

TEST_F(Preferences, DisplayLevels)
{
    struct Case {
        uint8_t option;
        uint8_t brightness;
        uint8_t contrast;
    } cases[] = {{0, 58, 37}, {5, 128, 128}, {10, 198, 219}};
    for (const auto& c : cases) {
        // Options 0, 5 and 10 are the ends and the middle of the 0 to 10 range that the
        // damaged-file test accepts for brightness and contrast.
        EXPECT_EQ(CPreferencesMgr::BrightnessLevel(c.option), c.brightness);
        EXPECT_EQ(CPreferencesMgr::ContrastLevel(c.option), c.contrast);
    }
}

TEST_F(Preferences, FailedSaveKeepsThePreviousFileAndSaysSoInTheLog)
{
    std::string old = kDefaultFile;
    // Byte 3 holds the low byte of the volume. Setting it to 99 sets this file apart from the
    // defaults, so a kept file can be told from a rewritten one.
    old[3] = 99;
    const std::string temporary = m_data.folder().File("zkvprefs~.sav");
    struct Case {
        const char* what;
        std::function<void()> fail, mend;
    } cases[] = {
        {"the temporary file cannot be created where a folder stands",
         [&] { std::filesystem::create_directory(temporary); }, [&] { std::filesystem::remove(temporary); }},
        {"the disk refuses the write, as a full one does",
         [] {
             // The headless platform with refuseWrites set makes writes fail, and PlatformClose
             // below undoes it.
             HeadlessOptions refusing;
             refusing.refuseWrites = true;
             UseHeadlessPlatform(refusing);
         },
         [] { PlatformClose(); }},
    };
    for (const Case& c : cases) {
        m_data.folder().Write("zkvprefs.sav", old);
        ASSERT_TRUE(CPreferencesMgr::Load()) << c.what;
        PrefVolume = 12;
        LogOpen();
        c.fail();
        CPreferencesMgr::Save();
        // The failure is undone before the checks, so the reads below work on a normal folder.
        c.mend();
        EXPECT_EQ(m_data.folder().Read("zkvprefs.sav"), old) << c.what;
        // A failed save must not leave a temporary file, even when the failure came after the file
        // was created.
        EXPECT_FALSE(m_data.folder().Exists("zkvprefs~.sav")) << c.what;
        EXPECT_NE(
            m_data.folder().Read("zkvlog.sav").find("MAIN: the preferences could not be saved into zkvprefs"),
            std::string::npos)
            << c.what;
    }
}

TEST_F(Preferences, SaveReachesTheDiskBeforeAndAfterItsRename)
{
    ASSERT_TRUE(CPreferencesMgr::Load());
    // The recorder collects the paths synced while it exists, and Paths() returns them in order.
    SyncRecorder syncs;
    CPreferencesMgr::Save();
    // The canonical path is used because the recorded sync paths are compared as full resolved
    // paths.
    const std::string folder = std::filesystem::canonical(m_data.folder().path()).string();
    // The new file's bytes before it takes the name, the folder's entry after.
    EXPECT_EQ(syncs.Paths(), (std::vector<std::string>{folder + "/zkvprefs~.sav", folder}));
    EXPECT_EQ(m_data.folder().Read("zkvprefs.sav"), kDefaultFile);
}

TEST_F(Preferences, LoadRemovesTheFileOfASaveCutShortAndReadsNoPartOfALongerFile)
{
    // A killed save leaves its temporary file; the next start must not keep it.
    m_data.folder().Write("zkvprefs~.sav", std::string("\x09\x00\x01", 3));
    // A file longer than the fields we write is not one of ours.
    std::string longer = kDefaultFile;
    // Volume 42 marks the file, so if any part of it were taken, PrefVolume would show 42 instead
    // of 127.
    longer[3] = 42;
    longer += std::string(1 << 16, '\x7F');
    m_data.folder().Write("zkvprefs.sav", longer);
    // Load both removes the leftover temporary file and refuses the over-long file, then rewrites
    // the defaults on Save.
    ASSERT_TRUE(CPreferencesMgr::Load());
    EXPECT_FALSE(m_data.folder().Exists("zkvprefs~.sav"));
    EXPECT_EQ(PrefVolume, 127);
    CPreferencesMgr::Save();
    EXPECT_EQ(m_data.folder().Read("zkvprefs.sav"), kDefaultFile);
}

}  // namespace
