// The real program, run headless in a temporary data folder: its log byte
// for byte, the start-up marker, the failure messages and the screenshot.

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/build_folder.h"
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads the file as raw bytes, so CR LF pairs and NULs survive; a file that is absent or
// unreadable gives an empty string because the stream buffer then yields nothing.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each test gets its own folder under the system temp directory with a Data subfolder, runs the
// built program there, and reads back the program's log and standard error from that folder.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = fs::path(TestBuildFolder()) / "zkv_2003SE";
        // A fatal assertion in SetUp ends the test before its body runs, so no test starts without
        // the built binary.
        ASSERT_TRUE(fs::exists(program)) << program;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder name joins the process id and the test name, so parallel test processes and
        // separate tests do not share a folder.
        folder =
            fs::temp_directory_path() / ("tharn_prog_" + std::to_string(::getpid()) + "_" + info->name());
        // Clears anything left by an earlier process that had the same id and test name.
        fs::remove_all(folder);
        data = folder / "Data";
        fs::create_directories(data);
    }
    // Removes the log, screenshots, script and stderr capture together with the data folder.
    void TearDown() override { fs::remove_all(folder); }

    // Runs the program with the script (none when empty); returns its exit code.
    int Run(const std::string& script = "")
    {
        // `settings` comes first, so a test can change or replace the platform settings by
        // assigning it before calling Run; the data and shot folders always point into this test's
        // folder.
        std::string env =
            settings + " THARNMOOR_DATA='" + data.string() + "' THARNMOOR_SHOTS='" + folder.string() + "'";
        if (!script.empty()) {
            // The temporary stream is flushed and closed at the end of this statement, before the
            // program reads the script.
            std::ofstream(folder / "script.txt") << script;
            env += " THARNMOOR_SCRIPT='" + (folder / "script.txt").string() + "'";
        }
        // `cd` makes any relative file the program writes land in the test folder; `env -u
        // SDL_VIDEODRIVER` drops the caller's driver, so only one named in `settings` reaches the
        // program; standard error goes to stderr.txt.
        std::string command = "cd '" + folder.string() + "' && env -u SDL_VIDEODRIVER " + env + " '" +
                              program.string() + "' 2>'" + (folder / "stderr.txt").string() + "'";
        int status = std::system(command.c_str());
        // A normal exit gives its exit code; death by a signal gives -1, which no test here
        // expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The packs the build made, so the application layer can start.
    void InstallPacks()
    {
        // copy_file fails on a file that already exists, so calling this twice needs the data
        // folder and `packs` cleared first, as the skin test does.
        for (const auto& entry : fs::directory_iterator(program.parent_path() / "Data")) {
            if (entry.path().extension() == ".pak") {
                fs::copy_file(entry.path(), data / entry.path().filename());
                packs.push_back(data / entry.path().filename());
            }
        }
        // Sorted so the expected per-pack lines of the exact-log test follow a fixed order, which
        // that test requires the program to open the packs in.
        std::sort(packs.begin(), packs.end());
        ASSERT_FALSE(packs.empty()) << "the build makes the packs";
    }
    std::string Log() { return ReadFile(data / "zkvlog.sav"); }
    std::string Errors() { return ReadFile(folder / "stderr.txt"); }

    // `folder` is the per-test root; `data` is its Data subfolder, passed as THARNMOOR_DATA.
    fs::path program, folder, data;
    // Full paths of the copied packs in sorted order, as the log prints them.
    std::vector<fs::path> packs;
    // The platform's settings of the next run, beside its folders and script.
    std::string settings = "THARNMOOR_VIDEO=headless";
};

// The core's start-up log, shared by the successful start and the start with no packs; tests
// compare it byte for byte, so the trailing spaces, tabs and CR LF endings matter.
const char kCoreUp[] = "MAIN: Starting core... \r\n"
                       "\tMAIN: Memory info: Free: 0; Max chunk: 0  \r\n"
                       "\tMAIN: Initializing CDeviceMgr... \r\n"
                       "\tMAIN: CDeviceMgr initialization ok. \r\n"
                       "\tMAIN: Initializing CTimeMgr... \r\n"
                       "\tMAIN: CTimeMgr initialization ok. \r\n"
                       "\tMAIN: Initializing CSoundMgr... \r\n"
                       "\tMAIN: CSoundMgr initialization ok. \r\n"
                       "\tMAIN: Initializing CTaskMgr... \r\n"
                       "\tMAIN: CTaskMgr initialization ok. \r\n"
                       "MAIN: Core initialized. \r\n"
                       "MAIN: Initializing application... \r\n";

// After the locale: the skins, the screen layout (silent), the window
// manager with its root window, hints, help, and the application object.
const char kApplicationUp[] = "\tMAIN: Initializing CSkinMgr... \r\n"
                              "\tMAIN: CSkinMgr initialization ok. \r\n"
                              "\tMAIN: Initializing CWindowMgr... \r\n"
                              "\t\tWINDOW_MGR: Creating screen window... \r\n"
                              "\tMAIN: CWindowMgr initialization ok. \r\n"
                              "\tMAIN: Initializing CHintMgr... \r\n"
                              "\t\tHINT_MGR: Creating hint window... \r\n"
                              "\tMAIN: CHintMgr initialization ok. \r\n"
                              "\tMAIN: Initializing CHelpMgr... \r\n"
                              "\tMAIN: CHelpMgr initialization ok. \r\n"
                              "\tMAIN: Initializing Drevik Application.\r\nGame ver: v1.10r\r\n \r\n"
                              "\tQRAPP: Syncronizing preferences... \r\n"
                              "\tQRAPP: Creating main screen... \r\n"
                              "\tQRAPP: Initializing Map::CSrenarionMgr... \r\n"
                              "\tQRAPP: Initializing CBatlAniCacheMgr... \r\n"
                              "\tQRAPP: Creating main menu... \r\n";

// The whole log when the device manager fails: the core stops at its first manager and nothing of
// the application is logged.
const char kDeviceFailed[] = "MAIN: Starting core... \r\n"
                             "\tMAIN: Memory info: Free: 0; Max chunk: 0  \r\n"
                             "\tMAIN: Initializing CDeviceMgr... \r\n"
                             "\tMAIN: CDeviceMgr initialization failed. \r\n"
                             "MAIN: Core initialization failed. \r\n";

TEST_F(ProgramTest, StartsRunsAndEndsByItselfWithTheExactLog)
{
    // A log left by an earlier run is deleted first.
    std::ofstream(data / "zkvlog.sav") << "old run\r\n";
    // Had the stale log been appended to, the exact comparison below would fail on its "old run"
    // line.
    InstallPacks();
    ASSERT_EQ(Run(), 0);
    std::string opened;
    for (const auto& pack : packs) {
        // Two lines per pack; with three packs, six lines, in the sorted order of `packs`.
        opened += "\t\t\tRESOURCE_MGR: Found file " + pack.string() + " \r\n";
        opened += "\t\t\tRESOURCE_MGR: " + pack.string() + " opened \r\n";
    }
    EXPECT_EQ(Log(), std::string(kCoreUp) +
                         "\tMAIN: Initializing CPathMgr... \r\n"
                         "\tMAIN: CPathMgr initialization ok. \r\n"
                         "\tMAIN: Initializing CResourceMgr... \r\n"
                         "\t\tRESOURCE_MGR: Initializing resource loader... \r\n"
                         "\t\tRESOURCE_MGR: Initializing generic manager... \r\n"
                         "\t\tRESOURCE_MGR: Opening resource files... \r\n" +
                         opened +
                         "\t\tRESOURCE_MGR: Adding mapping entries... \r\n"
                         "\tMAIN: CResourceMgr initialization ok. \r\n"
                         "\tMAIN: Initializing CPreferencesMgr... \r\n"
                         "\tMAIN: CPreferencesMgr initialization ok. \r\n"
                         "\tMAIN: Initializing CUIMgr... \r\n"
                         "\t\tUI_MGR: Getting locale file... \r\n"
                         "\t\tUI_MGR: Sorting locale... \r\n"
                         "\tMAIN: CUIMgr initialization ok. \r\n" +
                         kApplicationUp +
                         "MAIN: Application initialization ok. \r\n"
                         "MAIN: All main initialization complete. \r\n");
    // The start-up marker is removed once the core has started.
    EXPECT_FALSE(fs::exists(data / "zkvInitTest.sav")) << "the marker goes once the core is up";
    EXPECT_EQ(Errors(), "") << "no message box";
}

TEST_F(ProgramTest, NoPacksFailTheApplicationOnceWithItsMessage)
{
    // The data folder is empty here, so the resource manager finds no pack and logs no "Found
    // file" line.
    ASSERT_EQ(Run(), 1) << "a failed start ends in failure";
    EXPECT_EQ(Log(), std::string(kCoreUp) + "\tMAIN: Initializing CPathMgr... \r\n"
                                            "\tMAIN: CPathMgr initialization ok. \r\n"
                                            "\tMAIN: Initializing CResourceMgr... \r\n"
                                            "\t\tRESOURCE_MGR: Initializing resource loader... \r\n"
                                            "\t\tRESOURCE_MGR: Initializing generic manager... \r\n"
                                            "\t\tRESOURCE_MGR: Opening resource files... \r\n"
                                            "\tMAIN: CResourceMgr initialization failed. \r\n"
                                            "MAIN: Application initialization failed. \r\n");
    EXPECT_EQ(Errors(), "tharnmoor: [Error!] Application initialization failed. See log file for details.\n");
    // The marker follows the core's success, not the application's.
    EXPECT_FALSE(fs::exists(data / "zkvInitTest.sav")) << "the core was up: no warning next time";
}

TEST_F(ProgramTest, LeftOverMarkerWarnsFirstThenStartsNormally)
{
    // A marker left behind, as a failed core start would leave it, with the content that failure
    // writes.
    std::ofstream(data / "zkvInitTest.sav", std::ios::binary) << "Error";
    InstallPacks();
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(Errors(),
              "tharnmoor: [Error!] Previous load was failed. Log enabled, press 'OK' to continue.\n");
    // sizeof counts the terminating NUL, hence the minus one; only the prefix is checked because
    // the rest matches the full start.
    EXPECT_EQ(Log().substr(0, sizeof kCoreUp - 1), kCoreUp);
    EXPECT_FALSE(fs::exists(data / "zkvInitTest.sav"));
}

TEST_F(ProgramTest, DeviceThatCannotStartFailsTheCoreAndLeavesTheMarker)
{
    for (const char* part : {"window", "display", "input"}) {
        SCOPED_TRACE(part);
        // Removing the marker first keeps the earlier iteration's marker from adding a warning to
        // this run's stderr.
        fs::remove(data / "zkvInitTest.sav");
        // The script's "refuse" command makes the named part of the device fail to start, which
        // fails the device manager.
        ASSERT_EQ(Run(std::string("refuse ") + part + "\n"), 1);
        EXPECT_EQ(Log(), kDeviceFailed);
        EXPECT_EQ(Errors(), "tharnmoor: [Error!] Core initialization failed. See log file for details.\n");
        EXPECT_EQ(ReadFile(data / "zkvInitTest.sav"), "Error") << "the next start will warn";
    }
    // The next start warns, and then fails the same way again.
    ASSERT_EQ(Run("refuse input\n"), 1);
    // The loop's last iteration left the marker, so this run warns first and then fails the same
    // way.
    EXPECT_EQ(Errors(), "tharnmoor: [Error!] Previous load was failed. Log enabled, press 'OK' to continue.\n"
                        "tharnmoor: [Error!] Core initialization failed. See log file for details.\n");
}

// A scripted run ends when its script does and writes the shots it asks
// for as the device shows its screen: turned a quarter, a shot is as wide as
// the panel is high.
TEST_F(ProgramTest, ScriptedRunsTakeScreenshotsAsTheDeviceShowsTheScreen)
{
    InstallPacks();
    const struct {
        const char* settings;
        const char* script;
        const char* shot;
        int width, height;
    } cases[] = {
        {"", "wait 200\ndown 10 10\nup 10 10\nkey action\nchar x\nshot start.png\n", "start.png", 240, 320},
        {" THARNMOOR_ORIENTATION=1", "wait 200\nshot turned.png\n", "turned.png", 320, 240},
    };
    // Each case appends its settings to the base settings instead of to the previous case's.
    const std::string plain = settings;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        // An empty case setting keeps the default orientation: 240 wide, 320 high.
        settings = plain + c.settings;
        ASSERT_EQ(Run(c.script), 0);
        const std::string png = ReadFile(folder / c.shot);
        // More than 24 bytes, so both two-byte reads below stay inside the string.
        ASSERT_GT(png.size(), 24u);
        // Bytes 1 to 3 of the PNG signature.
        EXPECT_EQ(png.substr(1, 3), "PNG");
        // IHDR: width and height, big-endian.
        auto at = [&](size_t i) {
            // Reads a big-endian 16-bit value; the IHDR width and height are 32-bit at bytes 16
            // and 20, so their low halves sit at 18 and 22; 320 stored as 00 00 01 40 gives
            // 1*256+64 = 320.
            return static_cast<unsigned char>(png[i]) * 256 + static_cast<unsigned char>(png[i + 1]);
        };
        EXPECT_EQ(at(18), c.width);
        EXPECT_EQ(at(22), c.height);
        // The scripted run still completes the full start-up before it ends.
        EXPECT_NE(Log().find("All main initialization complete."), std::string::npos);
    }
}

// A video backend asked for by name and not to be had fails the start as a
// device without a window does, and says why; it never runs on without a screen.
TEST_F(ProgramTest, AVideoBackendAskedForThatCannotBeHadFailsTheStartAndSaysWhy)
{
    InstallPacks();
    const struct {
        const char* settings;
        const char* why;
    } cases[] = {
        // No such SDL video driver: a build with SDL2 cannot open its window,
        // a build without it has none to open.
        {"THARNMOOR_VIDEO=sdl SDL_VIDEODRIVER=tharn_none",
         "tharnmoor: THARNMOOR_VIDEO=sdl asks for a window, but "},
        {"THARNMOOR_VIDEO=vulkan",
         "tharnmoor: THARNMOOR_VIDEO=vulkan names no video backend (sdl or headless)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        fs::remove(data / "zkvInitTest.sav");
        // Assigned, not appended: the headless default is dropped and only the case's own settings
        // reach the program.
        settings = c.settings;
        // In the sdl case, `env` unsets SDL_VIDEODRIVER before it applies the assignments, so the
        // driver set here is the one the program sees.
        ASSERT_EQ(Run(), 1);
        EXPECT_EQ(Log(), kDeviceFailed);
        const std::string errors = Errors();
        // A prefix test: only the start of the sdl message is fixed, since how it ends differs by
        // build.
        EXPECT_EQ(errors.rfind(c.why, 0), 0u) << errors;
        // The core failure message may follow the reason anywhere later in stderr.
        EXPECT_NE(errors.find("tharnmoor: [Error!] Core initialization failed. See log file for details.\n"),
                  std::string::npos)
            << errors;
    }
}

TEST_F(ProgramTest, UnreadableScriptIsReportedAndTheRunStillEnds)
{
    InstallPacks();
    ASSERT_EQ(Run("jump 1 2\n"), 0);
    EXPECT_NE(Errors().find("script line 1"), std::string::npos) << Errors();
}

}  // namespace

namespace {

TEST_F(ProgramTest, MissingSkinOrFontsStopTheStartAfterTheSkinsAndEverythingStillShutsDown)
{
    struct Case {
        const char* pack;  // left out of the data folder
        const char* errors;
    } cases[] = {
        // The one box that says why is all the person is shown.
        {"skins.pak", "tharnmoor: [Error!] No screen layout fits this device.\n"},
        {"art.pak", "tharnmoor: [Error!] Application initialization failed. See log file for details.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        // Clearing the data folder and `packs` lets InstallPacks copy again without copy_file
        // failing on existing files or `packs` growing across cases.
        fs::remove_all(data);
        fs::create_directories(data);
        packs.clear();
        InstallPacks();
        // Leaves out just this case's pack; the others stay installed.
        fs::remove(data / c.pack);
        ASSERT_EQ(Run(), 1);
        const std::string log = Log();
        const std::string tail = "\tMAIN: Initializing CSkinMgr... \r\n"
                                 "\tMAIN: CSkinMgr initialization ok. \r\n"
                                 "MAIN: Application initialization failed. \r\n";
        ASSERT_GE(log.size(), tail.size());
        // The log must end right after the skin manager succeeds, so the start stops there for
        // either missing pack.
        EXPECT_EQ(log.substr(log.size() - tail.size()), tail) << log;
        // Exactly one message each: the layout one without skins.pak, the generic application one
        // without art.pak.
        EXPECT_EQ(Errors(), c.errors);
        // The preferences file appears even though the start failed, so shutdown still runs after
        // the failure.
        EXPECT_TRUE(fs::exists(data / "zkvprefs.sav")) << "the preferences were saved at shutdown";
    }
}

}  // namespace
