// A close request from the system ends the program wherever the person is,
// a battle included: the battle ends unfinished, nothing of it is saved, and
// the program shuts down normally.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/program/program_run.h"
#include "tests/app/program_rig.h"
#include "tests/app/shipped_screen_points.h"
#include "tests/support/build_folder.h"

namespace fs = std::filesystem;

namespace {

using namespace shipped_points;

// Runs the program twice over one data folder: once closed by a close line mid-battle, once ending
// when its script runs out. Both runs must end with status 0.
TEST(CloseRequest, DuringABattleEndsTheProgram)
{
    const fs::path program = fs::path(TestBuildFolder()) / "zkv_2003SE";
    ASSERT_TRUE(fs::exists(program)) << program;
    // The process id keeps concurrent test processes out of each other's folders.
    const fs::path folder = fs::temp_directory_path() / ("tharn_close_" + std::to_string(::getpid()));
    const fs::path data = FreshDataFolder(folder);
    struct Case {
        const char* what;
        const char* ending;
    } cases[] = {
        {"the close button", "close\nwait 60000\nshot after_close.png\n"},
        {"the end of a scripted run", ""},
    };
    for (const Case& c : cases) {
        // The menu's battle trainer, its Start, then the battle's first turn.
        const fs::path script = folder / "script.txt";
        // The close case waits 60000 after the close line, which outlasts any closing, so
        // after_close.png is written only if the program kept running.
        std::ofstream(script) << "wait 500\nshot title.png\n" + ScriptTap(kMenuBattle) + "wait 1300\n" +
                                     ScriptTap(kTrainerStart) + "wait 3300\nshot battle.png\n" + c.ending;
        const ProgramRun r = RunProgram(program, data, script, folder / "stderr.txt");
        EXPECT_TRUE(r.ended) << c.what;
        EXPECT_EQ(r.status, 0) << c.what << "\n" << r.errors;
        program_test::Shot title, battle;
        ASSERT_TRUE(title.Load(data / "title.png") && battle.Load(data / "battle.png")) << c.what;
        // A plaque that differs from the title's shows the battle screen was up before the
        // script's ending.
        EXPECT_NE(program_test::Plaque(battle), program_test::Plaque(title))
            << c.what << ": the battle was reached";
        EXPECT_FALSE(fs::exists(data / "after_close.png")) << c.what << ": the close ended the run";
        // Reads the whole log as bytes; a missing log gives an empty string, and the find below
        // then fails.
        const std::string log = [&] {
            std::ifstream in(data / "zkvlog.sav", std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }();
        EXPECT_NE(log.find("MAIN: All main initialization complete."), std::string::npos) << c.what;
        // Removing both shots makes the next case load only the shots its own run wrote.
        fs::remove(data / "title.png");
        fs::remove(data / "battle.png");
    }
    fs::remove_all(folder);
}

}  // namespace
