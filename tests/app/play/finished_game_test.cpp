// A game played to its end, and the program closed or killed while the end
// is shown: at its message, its statistics, the winner's name and the hall
// of fame; a resumed game too; and killed at each step of the files its end
// writes. The next start offers nothing to resume, and
// the hall of fame holds the result once. The end is brought about in the
// game itself, as a battle would: the computers fall while the person's
// turn waits for him, or the person falls while a computer plays.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/data_file.h"

#include "game/game_world.h"
#include "game/hall_of_fame.h"
#include "game/player_record.h"
#include "game/running_game.h"
#include "game/saved_game.h"
#include "tests/app/play/person_rig.h"
#include "ui/window.h"

namespace play_test {
namespace {

using FinishedGameTest = PersonRig;

TEST_P(FinishedGameTest, AGameClosedAtItsEndIsNotPlayedAgain)
{
    enum class Ending {
        Closed,
        Killed,  // the disk as the program left it, nothing more written
    };
    struct Case {
        bool victory;
        const char* endedAt;  // the window shown when the program ends
        Ending ending;
        bool resumed;  // the game was saved and quit, and resumed, before its end
    };
    const Case cases[] = {
        {true, "/Map/MapWnd/VictoryWnd/BtnExit", Ending::Closed, false},
        {true, "/Main/PlayerNameWnd", Ending::Closed, false},
        {true, "/Main/HallOfFameWnd", Ending::Closed, false},
        {false, "/Map/MapWnd/DefeatWnd/BtnExit", Ending::Closed, false},
        {false, "/Map/MapWnd/DefeatWnd/BtnExit", Ending::Closed, true},
        {true, "/Map/MapWnd/VictoryWnd/RtMessage", Ending::Killed, false},
        {true, "/Map/MapWnd/VictoryWnd/BtnExit", Ending::Killed, false},
        {true, "/Main/PlayerNameWnd", Ending::Killed, false},
        {true, "/Main/HallOfFameWnd", Ending::Killed, false},
        {false, "/Map/MapWnd/DefeatWnd/RtMessage", Ending::Killed, false},
        {false, "/Map/MapWnd/DefeatWnd/BtnExit", Ending::Killed, true},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.victory ? "victory, " : "defeat, ") + (c.resumed ? "resumed, " : "") +
                     (c.ending == Ending::Killed ? "killed at " : "closed at ") + c.endedAt);
        if (first) {
            ASSERT_TRUE(StartNewGame());
        } else {
            // Every victory finds room in an empty hall of fame.
            std::filesystem::remove(DataFolder() / "zkvhof0.sav");
            ASSERT_TRUE(StartAgain());
            // The title, the new game (the picker, should it ask for a slot) and the lord.
            for (const char* control : {"/Main/MainMenu/Map", "/Map/NewGameWnd/BtnStart",
                                        "/Main/PickSlotWnd/BtnOk", "/Map/MapWnd/CustPlrWnd/BtnStart"}) {
                if (WaitFor(control, 60)) {
                    ASSERT_TRUE(Tap(control));
                }
            }
        }
        first = false;
        // The person's turn waits for him.
        auto turnWaits = [&] {
            AnswerMessage();
            CWindow* turn = Find("/Map/MapWnd/MapTopPanel/BtnTurn");
            return turn != nullptr && turn->IsEnabled();
        };
        ASSERT_TRUE(Until(turnWaits, kWindowFrames * 10)) << Describe();
        if (c.resumed) {
            ASSERT_TRUE(Tap("TopPanel/IcoMenu"));
            ASSERT_TRUE(WaitFor("/Map/MapWnd/MainMenu")) << Describe();
            ASSERT_TRUE(TapText("Save and quit"));
            ASSERT_TRUE(Until([&] { return AnswerMessage() ? false : Shown("/Main/MainMenu/ResumeGame"); },
                              kWindowFrames))
                << Describe();
            ASSERT_TRUE(Tap("/Main/MainMenu/ResumeGame"));
            ASSERT_TRUE(Until(turnWaits, kWindowFrames * 10)) << Describe();
        }
        ASSERT_NE(GameWorld(), nullptr);
        const CStr mission = Game().missionPath;
        const int entered = HallOfFameCount(mission);
        PlayerRecord* person = CurrentPlayer();
        ASSERT_TRUE(person != nullptr && person->IsHuman());
        if (c.victory) {
            OnProgramThread([person] {
                for (int i = 0; i < GameWorld()->PlayerCount(); ++i)
                    if (&GameWorld()->Player(i) != person && GameWorld()->Player(i).controller)
                        PlayerEliminated(&GameWorld()->Player(i));
            });
            ASSERT_TRUE(Tap("/Map/MapWnd/MapTopPanel/BtnTurn"));
        } else {
            ASSERT_TRUE(Tap("/Map/MapWnd/MapTopPanel/BtnTurn"));
            ASSERT_TRUE(Until(
                [&] { return (GameWorld() && CurrentPlayer() != person) || (AnswerMessage() && false); },
                kWindowFrames * 10));
            OnProgramThread([person] { PlayerEliminated(person); });
        }
        const std::string end = c.victory ? "/Map/MapWnd/VictoryWnd" : "/Map/MapWnd/DefeatWnd";
        // The end of the turn is confirmed, and the notices of the turns
        // that follow are read.
        ASSERT_TRUE(Until([&] { return Shown(end + "/RtMessage") || (AnswerMessage() && false); },
                          kWindowFrames * 10))
            << Describe();
        // The message's tap leads to the statistics, their Exit to the
        // winner's name, its OK to the hall.
        const struct {
            std::string window, button, shot;
        } road[] = {{end + "/RtMessage", end + "/RtMessage", "message"},
                    {end + "/BtnExit", end + "/BtnExit", "statistics"},
                    {"/Main/PlayerNameWnd", "/Main/PlayerNameWnd/BtnOk", "name"},
                    {"/Main/HallOfFameWnd", "", "hall_of_fame"}};
        for (const auto& step : road) {
            ASSERT_TRUE(WaitFor(step.window)) << Describe();
            if (step.window == c.endedAt) {
                Look((c.ending == Ending::Killed ? "killed_at_the_" : "closed_at_the_") + step.shot);
                break;
            }
            ASSERT_TRUE(Tap(step.button));
        }
        // A kill leaves the disk as it is now: the data folder is kept as it
        // stands, and put back for the next start once the program is gone.
        const std::filesystem::path leftByTheKill = DataFolder().parent_path() / "left_by_the_kill";
        if (c.ending == Ending::Killed) {
            std::filesystem::remove_all(leftByTheKill);
            std::filesystem::copy(DataFolder(), leftByTheKill, std::filesystem::copy_options::recursive);
        }
        Send(WM_CLOSE, 0, 0);
        ASSERT_TRUE(UntilEnded(kWindowFrames * 10)) << Describe();
        if (c.ending == Ending::Killed) {
            std::filesystem::remove_all(DataFolder());
            std::filesystem::rename(leftByTheKill, DataFolder());
        }

        ASSERT_TRUE(StartAgain());
        ASSERT_TRUE(WaitFor("/Main/MainMenu/ResumeGame")) << Describe();
        Look("title_after_the_close");
        EXPECT_FALSE(Find("/Main/MainMenu/ResumeGame")->IsEnabled()) << "nothing is left to resume";
        EXPECT_EQ(HallOfFameCount(mission), entered + (c.victory ? 1 : 0)) << "the result is entered once";
        Send(WM_CLOSE, 0, 0);
        ASSERT_TRUE(UntilEnded(kWindowFrames * 10)) << Describe();
    }
    EXPECT_EQ(Describe(TextFaults()), "");
}

// The game's own files of the data folder (not its packs, the log, nor the
// start-up marker that only turns the log on), by name: what a kill leaves
// of what the game writes.
using GameFiles = std::map<std::string, std::string>;

GameFiles FilesIn(const std::filesystem::path& folder)
{
    GameFiles files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".sav" || name == "zkvlog.sav" || name == "zkvInitTest.sav")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[name].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

void PutFiles(const std::filesystem::path& folder, const GameFiles& files)
{
    for (const auto& [name, bytes] : FilesIn(folder))
        std::filesystem::remove(folder / name);
    for (const auto& [name, bytes] : files)
        std::ofstream(folder / name, std::ios::binary) << bytes;
}

// A won game's end writes its result into the hall of fame, then under the
// name the winner types, and removes the game's save. Killed after any of
// its file steps, the next start finds the game to resume and no entry, or
// the entry and nothing to resume: never both (the game would enter twice)
// and never neither.
TEST_P(FinishedGameTest, AKillAtAnyFileStepOfTheEndLeavesTheGameOrItsEntry)
{
    ASSERT_TRUE(StartNewGame());
    auto turnWaits = [&] {
        AnswerMessage();
        CWindow* turn = Find("/Map/MapWnd/MapTopPanel/BtnTurn");
        return turn != nullptr && turn->IsEnabled();
    };
    ASSERT_TRUE(Until(turnWaits, kWindowFrames * 10)) << Describe();
    ASSERT_NE(GameWorld(), nullptr);
    const CStr mission = Game().missionPath;
    const int entered = HallOfFameCount(mission);
    PlayerRecord* person = CurrentPlayer();
    ASSERT_TRUE(person != nullptr && person->IsHuman());

    // Each state the end leaves the folder in, once.
    std::vector<GameFiles> left = {FilesIn(DataFolder())};
    struct HookOff {
        ~HookOff() { SetDataFileStepHook(nullptr); }
    } hookOff;
    SetDataFileStepHook([&] {
        GameFiles now = FilesIn(DataFolder());
        if (now != left.back())
            left.push_back(std::move(now));
    });
    OnProgramThread([person] {
        for (int i = 0; i < GameWorld()->PlayerCount(); ++i)
            if (&GameWorld()->Player(i) != person && GameWorld()->Player(i).controller)
                PlayerEliminated(&GameWorld()->Player(i));
    });
    ASSERT_TRUE(Tap("/Map/MapWnd/MapTopPanel/BtnTurn"));
    ASSERT_TRUE(Until([&] { return Shown("/Map/MapWnd/VictoryWnd/RtMessage") || (AnswerMessage() && false); },
                      kWindowFrames * 10))
        << Describe();
    ASSERT_TRUE(Tap("/Map/MapWnd/VictoryWnd/RtMessage"));
    ASSERT_TRUE(WaitFor("/Map/MapWnd/VictoryWnd/BtnExit")) << Describe();
    ASSERT_TRUE(Tap("/Map/MapWnd/VictoryWnd/BtnExit"));
    // A name of his own: the entry is written again under it.
    ASSERT_TRUE(WaitFor("/Main/PlayerNameWnd")) << Describe();
    ASSERT_TRUE(Tap("/Main/PlayerNameWnd/BtnClear"));
    ASSERT_TRUE(TapText("e")) << Describe();
    ASSERT_EQ(TextOf("/Main/PlayerNameWnd/Name"), "e");
    ASSERT_TRUE(Tap("/Main/PlayerNameWnd/BtnOk"));
    ASSERT_TRUE(WaitFor("/Main/HallOfFameWnd")) << Describe();
    Look("hall_of_fame");
    Send(WM_CLOSE, 0, 0);
    ASSERT_TRUE(UntilEnded(kWindowFrames * 10)) << Describe();
    SetDataFileStepHook(nullptr);
    // Before the end, the entry written, the entry renamed, and the steps
    // between.
    ASSERT_GE(left.size(), 4u);

    for (size_t i = 0; i < left.size(); ++i) {
        std::string files;
        for (const auto& [name, bytes] : left[i])
            files += " " + name;
        SCOPED_TRACE("killed at step " + std::to_string(i) + " of " + std::to_string(left.size()) +
                     ", leaving" + files);
        PutFiles(DataFolder(), left[i]);
        ASSERT_TRUE(StartAgain());
        ASSERT_TRUE(WaitFor("/Main/MainMenu/ResumeGame")) << Describe();
        const bool resumable = Find("/Main/MainMenu/ResumeGame")->IsEnabled();
        const int entries = HallOfFameCount(mission);
        EXPECT_EQ(entries, resumable ? entered : entered + 1)
            << (resumable ? "the game to resume and its entry" : "neither the game nor its entry");
        if (i == 0) {
            EXPECT_TRUE(resumable) << "the game was saved before its end";
        }
        if (i + 1 == left.size()) {
            EXPECT_FALSE(resumable) << "the end was written whole";
        }
        Send(WM_CLOSE, 0, 0);
        ASSERT_TRUE(UntilEnded(kWindowFrames * 10)) << Describe();
    }
    EXPECT_EQ(Describe(TextFaults()), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, FinishedGameTest, ::testing::Values(kSizes[0]), SizeName);

}  // namespace
}  // namespace play_test
