// The real program under seeded random input: taps, drags, keys, characters,
// focus changes and close requests, one script per seed, all runs over one
// data folder so that the saves of a run meet the next. Every run must end
// when its input ends, with status 0 and no sanitizer report: past its last
// line, or at one of its rare close lines. A run that ended anywhere else
// played only part of its input, however well it ended.
//
// Its taps fall anywhere: a script written before the run cannot know where
// the controls will be. The person of tests/app/play/random_person_test.cpp
// aims at them from the window tree. Neither taps the program's own ways
// out, which would end most runs long before their input.
//
// CI runs a few seeds. More by hand, e.g. on the sanitizer build:
//   THARN_RANDOM_RUNS=2000 THARN_RANDOM_FIRST_SEED=1 build-asan/tests/program_run_tests --gtest_filter=RandomInput.*
// A failing seed's script is kept and named, to be replayed with
//   THARNMOOR_VIDEO=headless THARNMOOR_DATA=<folder> THARNMOOR_SCRIPT=<script> build/zkv_2003SE
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/turned_screen.h"
#include "tests/app/program/program_run.h"
#include "tests/support/build_folder.h"
#include "tests/support/script_tap.h"

namespace fs = std::filesystem;

namespace {

constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;
// Steps of input in one run; a few seconds of the sanitizer build.
constexpr int kSteps = 1500;

int EnvNumber(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != 0 ? std::atoi(value) : fallback;
}

// The shots a script writes as it goes, into the run's data folder: the
// last line's, and the two beside each close line.
const char* const kUsedUp = "used_up.png";
std::string Marker(const char* what, int close)
{
    return std::string(what) + std::to_string(close) + ".png";
}

// The program's own ways out on the shipped 240 x 320 panel (left, top,
// right, bottom, with a little room): the title's Exit entry, and the buttons
// that open the map's and the battle's menus, whose last entries leave the
// program after a question. A pen-up there would end runs long before their
// input; the person of random_person_test.cpp opens those menus. The
// preferences a run leaves may turn the screen of the next, so the spots are
// kept clear at every turn.
constexpr int kWaysOut[][4] = {{50, 275, 189, 294}, {0, 0, 25, 25}, {0, 232, 30, 262}};

bool OnAWayOut(ScreenPoint p)
{
    for (int orientation : {0, 1, 2, 4}) {
        int x = 0, y = 0;
        TurnedScreen(kScreenWidth, kScreenHeight, orientation).PanelPoint(p.x, p.y, x, y);
        for (const auto& r : kWaysOut)
            if (x >= r[0] && y >= r[1] && x <= r[2] && y <= r[3])
                return true;
    }
    return false;
}

struct RandomScript {
    std::string text;
    int closes = 0;
};

// The script of one seed. The draws are the generator's raw numbers, so a
// seed gives the same script on every standard library. A close line is
// followed by a wait that outlasts any closing, so the shot after it is
// written only when the program did not close.
RandomScript MakeRandomScript(uint32_t seed)
{
    std::mt19937 random(seed);
    auto below = [&](uint32_t n) { return int(random() % n); };
    // The row is drawn before the column: the order the seeds' scripts have
    // always been written in.
    auto at = [&] {
        const int y = below(kScreenHeight);
        return ScreenPoint{below(kScreenWidth), y};
    };
    auto released = [&] {
        ScreenPoint p = at();
        while (OnAWayOut(p))
            p = at();
        return p;
    };
    auto text = [](ScreenPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
    auto point = [&] { return text(at()); };
    static const char* const kKeys[] = {"up", "down", "left", "right", "pageup", "pagedown", "action"};
    RandomScript script;
    std::ostringstream out;
    out << "# random input, seed " << seed << "\n";
    for (int step = 0; step < kSteps; ++step) {
        const int kind = below(1000);
        if (kind < 450) {  // a tap
            out << ScriptTap(released());
        } else if (kind < 550) {  // a drag
            out << "down " << point() << "\n";
            for (int n = 1 + below(5); n > 0; --n)
                out << "move " << point() << "\n";
            out << "up " << text(released()) << "\n";
        } else if (kind < 700) {
            out << "key " << kKeys[below(7)] << "\n";
        } else if (kind < 760) {  // typed text: letters, digits, signs, often those the game binds
            static const char kBound[] = "Ff0123456789";
            std::string text;
            for (int n = 1 + below(6); n > 0; --n)
                text += below(2) == 0 ? kBound[below(12)] : char(' ' + below(95));
            if (text.front() == ' ' || text.back() == ' ')
                text = "x" + text + "x";
            out << "char " << text << "\n";
        } else if (kind < 790) {
            out << "activate 0\nwait " << below(500) << "\nactivate 1\n";
        } else if (kind < 792 && below(4) == 0) {  // rare: it ends the run early
            out << "shot " << Marker("closing", script.closes) << "\nclose\nwait 60000\nshot "
                << Marker("kept_open", script.closes) << "\n";
            ++script.closes;
        } else {
            out << "wait " << below(1500) << "\n";
        }
    }
    out << "shot " << kUsedUp << "\n";
    script.text = out.str();
    return script;
}

// Empty when the run ended where its input did (its shots in the folder
// tell): past its last line, or at a close line, the shot before it written
// and the one after it not. Otherwise how far the input got.
std::string UnspentInput(const fs::path& shots, int closes)
{
    for (int close = 0; close < closes; ++close) {
        if (fs::exists(shots / Marker("kept_open", close)))
            continue;
        if (fs::exists(shots / Marker("closing", close)))
            return "";
        return "the program ended before close line " + std::to_string(close + 1) + " of its input";
    }
    if (fs::exists(shots / kUsedUp))
        return "";
    return "the program ended before its input did, after its " + std::to_string(closes) + " close lines";
}

TEST(RandomInput, EveryRunEndsWithItsInputWithoutAFault)
{
    const fs::path program = fs::path(TestBuildFolder()) / "zkv_2003SE";
    ASSERT_TRUE(fs::exists(program)) << program;
    const fs::path folder = fs::temp_directory_path() / ("tharn_random_" + std::to_string(::getpid()));
    const fs::path data = FreshDataFolder(folder);

    const int runs = EnvNumber("THARN_RANDOM_RUNS", 3);
    const int first = EnvNumber("THARN_RANDOM_FIRST_SEED", 1);
    int failed = 0;
    for (int seed = first; seed < first + runs; ++seed) {
        const fs::path script = folder / ("seed" + std::to_string(seed) + ".txt");
        const RandomScript input = MakeRandomScript(uint32_t(seed));
        std::ofstream(script) << input.text;
        // Only this run's shots tell where its input stood.
        std::vector<fs::path> shots;
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.path().extension() == ".png")
                shots.push_back(entry.path());
        for (const fs::path& shot : shots)
            fs::remove(shot);
        const ProgramRun r = RunProgram(program, data, script, folder / "stderr.txt");
        const std::string unspent = r.ended ? UnspentInput(data, input.closes) : "";
        const bool good = r.ended && r.status == 0 && !HasSanitizerReport(r.errors) && unspent.empty();
        if (good) {
            fs::remove(script);
            continue;
        }
        ++failed;
        ADD_FAILURE() << "seed " << seed << ": "
                      << (r.ended ? "ended with status " + std::to_string(r.status)
                                  : std::string("never ended"))
                      << (unspent.empty() ? "" : "; " + unspent) << "; script kept at " << script << "\n"
                      << r.errors.substr(0, 4000);
    }
    std::printf("random input: %d runs from seed %d, %d failed\n", runs, first, failed);
    if (failed == 0)
        fs::remove_all(folder);
}

}  // namespace
