// The game hosted by the map window: the turn loop inside the window's
// modal run with computer and scripted human players, the map hold around
// requests, autosave and the ways a game ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>

#include "core/core_main.h"
#include "core/data_file.h"
#include "core/device_mgr.h"
#include "core/preferences.h"
#include "core/random.h"
#include "core/ui_mgr.h"
#include "game/battle_seam.h"
#include "game/game_reach.h"
#include "game/game_signals.h"
#include "game/game_world.h"
#include "game/hall_of_fame.h"
#include "game/player_controller.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/random_events.h"
#include "game/running_game.h"
#include "game/saved_game.h"
#include "game/scenario_mgr.h"
#include "game/ui_request.h"
#include "mapdialogs/hall_of_fame_wnd.h"
#include "mapdialogs/map_battle_question_wnd.h"
#include "mapdialogs/player_name_wnd.h"
#include "mapdialogs/random_event_wnd.h"
#include "mapdialogs/victory_wnd.h"
#include "mapdialogs/volunteers_wnd.h"
#include "players/request_records.h"
#include "tests/support/windows/map_window_rig.h"
#include "ui/button.h"
#include "ui/composite_wnd.h"
#include "ui/frame_wnd.h"
#include "ui/label.h"
#include "ui/markup_wnd.h"
#include "ui/message_wnd.h"
#include "ui/window_mgr.h"

namespace mapwnd_test {
namespace {

class MapFlow : public MapWindowRig {
protected:
    // The running game's first person, or its last.
    static PlayerRecord* Person(bool last = false)
    {
        PlayerRecord* person = nullptr;
        for (int i = 0; i < GameWorld()->PlayerCount(); ++i)
            if (GameWorld()->Player(i).IsHuman() && (person == nullptr || last))
                person = &GameWorld()->Player(i);
        return person;
    }
    // Between frames the person answers every window over the map, and the
    // text of each message he answers is noted.
    void AnswerNotingMessages(std::vector<std::string>& told)
    {
        m_hook->before = [this, &told] {
            const std::string text = TopMessageText();
            if (!text.empty())
                told.push_back(text);
            AnswerTopWindow();
        };
    }
};

TEST_F(MapFlow, RequestsHoldTheMapAndLeaveAHoldTheyFound)
{
    MakeMap();
    CastleInfoRequestArgs castleInfo;
    struct Case {
        const char* name;
        bool heldBefore;
        UiRequestKind kind;
        void* record;
        bool heldAfter;
    };
    using K = UiRequestKind;
    const Case cases[] = {
        {"no launcher", false, K::Unused10, nullptr, false},
        {"no launcher 12", false, K::Unused12, nullptr, false},
        {"ignored 13", false, K::Recruit, nullptr, false},
        {"ignored 32", false, K::DiplomacyAnswer, nullptr, false},
        {"unknown kind", false, K::Count, nullptr, false},
        {"negative kind", false, K(-1), nullptr, false},
        {"nested request", true, K::Recruit, nullptr, true},
        {"nested unknown", true, K(99), nullptr, true},
    };
    for (const Case& c : cases) {
        if (c.heldBefore)
            m_map->LockMapFrame();
        else
            m_map->UnlockMapFrame();
        SigUiRequest.Fire(c.kind, c.record);
        EXPECT_EQ(m_map->IsMapFrameHeld(), c.heldAfter) << c.name;
    }
    (void)castleInfo;
}

TEST_F(MapFlow, AutosaveWritesTheCurrentSlotUntilTheSaveIsForgotten)
{
    MakeMap();
    SessionInit(0);
    ASSERT_TRUE(NewGameFromMission(Map::CSrenarionMgr::MissionPath(0, 0)));
    // Without a slot there is nothing to save into.
    SigAutosave.Fire();
    EXPECT_EQ(m_map->CurrentSaveName().Length(), 0);
    for (int slot = 0; slot < SaveSlots::kCount; ++slot)
        EXPECT_FALSE(SlotFileExists(slot));

    ASSERT_TRUE(SaveSlots::Select(3));
    EXPECT_STREQ(m_map->CurrentSaveName().Chars(), SaveSlotFileName(3).Chars());
    SigAutosave.Fire();
    EXPECT_TRUE(SlotFileExists(3));
    EXPECT_EQ(SaveSlots::Check(3), uint32_t(SaveSlots::kValid));

    m_map->ForgetSave();
    EXPECT_FALSE(SlotFileExists(3));
    EXPECT_EQ(m_map->AutosaveFlag(), 0);
    SigAutosave.Fire();
    EXPECT_FALSE(SlotFileExists(3));
}

// A full disk: the person is told which slot was not saved, once a turn,
// the last good save stays, and the game goes on.
TEST_F(MapFlow, AFailedAutosaveSaysSoOnceATurn)
{
    MakeMap();
    SessionInit(0);
    ASSERT_TRUE(NewGameFromMission(Map::CSrenarionMgr::MissionPath(0, 0)));
    ASSERT_TRUE(SaveSlots::Select(3));
    Game().turn = 4;
    SigAutosave.Fire();
    ASSERT_TRUE(SlotFileExists(3));
    std::vector<std::string> told;
    AnswerNotingMessages(told);
    m_headless->RefuseFileWrites(true);
    Game().turn = 5;
    SigAutosave.Fire();
    SigAutosave.Fire();
    ASSERT_EQ(told.size(), 1u) << "once in a turn";
    EXPECT_NE(told[0].find("could not be saved in slot 4"), std::string::npos) << told[0];
    EXPECT_EQ(SaveSlots::Check(3), uint32_t(SaveSlots::kValid)) << "the last good save stays";
    Game().turn = 6;
    SigAutosave.Fire();
    EXPECT_EQ(told.size(), 2u) << "and again in the next";
    m_headless->RefuseFileWrites(false);
    SigAutosave.Fire();
    EXPECT_EQ(told.size(), 2u) << "saved: nothing to say";
    m_hook->before = nullptr;
}

// A folder that takes no files is not a full disk: the person is told the
// folder cannot be written, not to free space. A path whose parent is a file
// cannot be written even by root, for whom permissions stop nothing.
TEST_F(MapFlow, AFolderThatCannotBeWrittenIsNamedAsSuch)
{
    MakeMap();
    SessionInit(0);
    ASSERT_TRUE(NewGameFromMission(Map::CSrenarionMgr::MissionPath(0, 0)));
    ASSERT_TRUE(SaveSlots::Select(2));
    std::vector<std::string> told;
    AnswerNotingMessages(told);
    const CStr folder = DataFolder();
    const std::string file = std::string(folder.Chars()) + "a file, not a folder";
    std::ofstream(file) << "x";
    SetDataFolder(CStr(file.c_str()) + "/saves/");
    Game().turn = 3;
    SigAutosave.Fire();
    SetDataFolder(folder);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("could not be saved in slot 3: the game's folder cannot be written to"),
              std::string::npos)
        << told[0];
    EXPECT_EQ(told[0].find("disk"), std::string::npos) << told[0];
    m_headless->RefuseFileWrites(true);
    Game().turn = 4;
    SigAutosave.Fire();
    m_headless->RefuseFileWrites(false);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[1].find("the disk may be full"), std::string::npos)
        << "a full disk is still one: " << told[1];
    m_hook->before = nullptr;
    std::filesystem::remove(file);
}

// The first save of a new game fails: the person hears of it before his
// first turn, and the game goes on to it.
TEST_F(MapFlow, ANewGameThatCannotBeSavedSaysSoAndGoesOn)
{
    MakeMap();
    ASSERT_TRUE(SaveSlots::Select(6));
    m_map->SetNewGameOptions(Options(1));
    m_headless->RefuseFileWrites(true);
    std::vector<std::string> told;
    bool personPlays = false;
    m_hook->before = [&] {
        const std::string text = TopMessageText();
        if (text.find("could not be saved") != std::string::npos)
            told.push_back(text);
        if (AnswerTopWindow() || !GameWorld())
            return;
        if (!personPlays && Game().humanTurnActive && (CurrentMapUiState().bits & kMapUiHumanTurn) != 0) {
            personPlays = true;
            MapGameCommand(MapMenuItem::LeaveGame);
        }
    };
    ASSERT_EQ(m_map->RunGame(0), 1);
    RunModal(m_map->Window());
    m_hook->before = nullptr;
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("could not be saved in slot 7"), std::string::npos) << told[0];
    EXPECT_TRUE(personPlays) << "the game went on to the person's turn";
    EXPECT_FALSE(SlotFileExists(6));
    m_headless->RefuseFileWrites(false);
}

// A game of one person and one computer on a full disk: the autosave fails
// at each turn of the round, and the person is told once a round.
TEST_F(MapFlow, AFullDiskIsToldOnceARound)
{
    MakeMap();
    ASSERT_TRUE(SaveSlots::Select(4));
    m_map->SetNewGameOptions(Options(1));
    m_headless->RefuseFileWrites(true);
    std::vector<int32_t> toldInTurn;
    int32_t lastTurnPlayed = 0;
    m_hook->before = [&] {
        if (TopMessageText().find("could not be saved") != std::string::npos)
            toldInTurn.push_back(Game().turn);
        if (AnswerTopWindow() || !GameWorld())
            return;
        if (!Game().humanTurnActive || (CurrentMapUiState().bits & kMapUiHumanTurn) == 0 ||
            Game().turn == lastTurnPlayed)
            return;
        lastTurnPlayed = Game().turn;
        MapGameCommand(Game().turn < 4 ? MapMenuItem::EndTurn : MapMenuItem::LeaveGame);
    };
    ASSERT_EQ(m_map->RunGame(0), 1);
    RunModal(m_map->Window());
    m_hook->before = nullptr;
    EXPECT_EQ(lastTurnPlayed, 4);
    EXPECT_EQ(toldInTurn, (std::vector<int32_t>{1, 2, 3, 4}));
    m_headless->RefuseFileWrites(false);
}

TEST_F(MapFlow, ForgettingWithoutASlotOnlyClearsTheAutosave)
{
    MakeMap();
    ASSERT_TRUE(SaveSlots::Select(2));
    SessionInit(0);
    ASSERT_TRUE(NewGameFromMission(Map::CSrenarionMgr::MissionPath(0, 0)));
    SigAutosave.Fire();
    ASSERT_TRUE(SlotFileExists(2));
    SaveSlots::Deselect();
    m_map->ForgetSave();
    EXPECT_EQ(m_map->AutosaveFlag(), 0);
    EXPECT_TRUE(SlotFileExists(2));
}

TEST_F(MapFlow, AFinishedGameLosesItsSaveAnUnfinishedOneKeepsIt)
{
    struct Case {
        uint32_t finished;
        uint8_t resultUnwritten;  // the hall of fame could not take the result
        bool saveKept;
    };
    for (const Case c : {Case{0, 0, true}, Case{1, 0, false}, Case{1, 1, true}}) {
        delete m_map;
        MakeMap();
        ASSERT_TRUE(SaveSlots::Select(1));
        SessionInit(0);
        ASSERT_TRUE(NewGameFromMission(Map::CSrenarionMgr::MissionPath(0, 0)));
        SigAutosave.Fire();
        ASSERT_TRUE(SlotFileExists(1));
        Game().gameFinished = c.finished;
        Game().resultUnwritten = c.resultUnwritten;
        m_map->DeleteFinishedGameSave();
        EXPECT_EQ(SlotFileExists(1), c.saveKept) << c.finished << c.resultUnwritten;
        EXPECT_EQ(m_map->AutosaveFlag(), c.finished == 0 ? 1 : 0) << c.finished << c.resultUnwritten;
        EndSession();
        SaveSlots::Delete(1);
    }
}

TEST_F(MapFlow, ABattleStoppedFromItsMenuEndsTheGameWithoutSaving)
{
    struct Case {
        uint32_t result;
        bool stops;
    };
    for (const Case& c :
         {Case{kBattleStopped, true}, Case{kBattleEnded, false}, Case{kBattleAttackerGaveUp, false}}) {
        delete m_map;
        MakeMap();
        SetLeaveRequested(0);
        BattleResult = c.result;
        m_map->OnBattleFinished();
        EXPECT_EQ(LeaveRequested(), c.stops) << c.result;
        EXPECT_EQ(m_map->AutosaveFlag(), c.stops ? 0 : 1) << c.result;
    }
    BattleResult = kBattleNoResult;
    SetLeaveRequested(0);
}

TEST_F(MapFlow, EndOfGameKeysEndTheGameInAnyMode)
{
    std::vector<std::string> windows;
    m_hook->before = [&] { AnswerTopWindow(&windows); };
    for (const uint16_t key : {uint16_t('F'), uint16_t('f')}) {
        for (const uint32_t mode : {uint32_t(CMapWnd::kModeMap), uint32_t(CMapWnd::kModeComputer)}) {
            delete m_map;
            MakeMap();
            ASSERT_TRUE(SaveSlots::Select(4));
            SessionInit(0);
            ASSERT_TRUE(NewGameFromMission(Map::CSrenarionMgr::MissionPath(0, 0)));
            SigAutosave.Fire();
            SetLeaveRequested(0);
            m_map->SetMode(mode, false);
            // The window's character handler, as the window manager calls it.
            m_map->Window()->OnChar(key);
            EXPECT_TRUE(LeaveRequested()) << char(key);
            EXPECT_FALSE(SlotFileExists(4)) << char(key);
            EXPECT_EQ(m_map->AutosaveFlag(), 0);
            // The end-of-game screen was shown, and the map screen is built
            // again after it.
            EXPECT_NE(std::find(windows.begin(), windows.end(), "end of game"), windows.end());
            windows.clear();
            EXPECT_NE(m_map->PanelControls().mapTop, nullptr);
            SetLeaveRequested(0);
        }
    }
}

// In a hot seat the end-of-game keys end the game for every seat: the one at
// the device is shown the end of the whole game, not the knock-out of a game
// the others play on, and each other person is then told who ended it, and
// how.
TEST_F(MapFlow, EndOfGameKeysInAHotSeatTellEachPerson)
{
    struct Case {
        uint16_t key;
        const char* told;
    };
    for (const Case& c : {Case{'F', "PlrEndedWinM"}, Case{'f', "PlrEndedLossM"}}) {
        SCOPED_TRACE(std::string(1, char(c.key)));
        delete m_map;
        MakeMap();
        ASSERT_TRUE(SaveSlots::Select(4));
        ASSERT_TRUE(StartFirstMission(2));
        SigAutosave.Fire();
        PlayerRecord* ender = Person();
        PlayerRecord* other = Person(true);
        ASSERT_NE(ender, other);
        ASSERT_NE(other->controller, nullptr);
        GameWorld()->currentPlayer = ender->playerId;
        const CStr othersPlayOn = CUIMgr::Locale().Resolve(CVictoryWnd::kOutOfTheGameHelp);
        std::vector<std::string> told, ends;
        m_hook->before = [&] {
            const int32_t n = CWindowMgr::CaptureCount();
            CWindow* top = n > 0 ? CWindowMgr::CaptureAt(n - 1) : nullptr;
            auto* composite =
                top ? static_cast<CCompositeWnd*>(top->QueryInterface(IidCompositeWnd)) : nullptr;
            if (auto* end = dynamic_cast<CVictoryWnd*>(composite);
                end && end->Mode() == CVictoryWnd::ModeMessage)
                ends.push_back(end->Link().Help()->Text() == othersPlayOn ? "the others play on" : "the end");
            if (const std::string text = TopMessageText(); !text.empty())
                told.push_back(text);
            AnswerTopWindow();
        };
        SetLeaveRequested(0);
        m_map->Window()->OnChar(c.key);
        m_hook->before = nullptr;
        EXPECT_TRUE(LeaveRequested());
        EXPECT_EQ(ends, std::vector<std::string>{"the end"});
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.back(), LocaleFormat(c.told, other->name, ender->name, int32_t(Game().turn)).Chars())
            << "the other person is told last, over the map";
        for (size_t i = 0; i + 1 < told.size(); ++i)
            EXPECT_EQ(told[i].find(other->name.Chars()), std::string::npos) << told[i];
        SetLeaveRequested(0);
        EndSession();
    }
}

TEST_F(MapFlow, AGameOfComputerPlayersRunsInsideTheModalRunAndEndsTheSession)
{
    MakeMap();
    ASSERT_TRUE(SaveSlots::Select(5));
    // Scenario 0, mission 1: numbers that differ, so neither can stand in
    // for the other on the way to the game and the preferences.
    CMapWnd::NewGameOptions options = Options(0);
    options.mission = 1;
    m_map->SetNewGameOptions(options);
    ASSERT_EQ(m_map->RunGame(0), 1);
    ASSERT_NE(GameWorld(), nullptr);
    EXPECT_STREQ(Game().missionPath.Chars(), Map::CSrenarionMgr::MissionPath(0, 1).Chars());
    std::vector<uint32_t> modes;
    bool savedDuringTurn = false;
    m_hook->before = [&] {
        if (modes.empty() || modes.back() != m_map->Mode())
            modes.push_back(m_map->Mode());
        if (SlotFileExists(5))
            savedDuringTurn = true;
    };
    const uint16_t result = RunModal(m_map->Window());
    (void)result;
    // With no person left the loop ends after the first player's turn.
    EXPECT_EQ(GameWorld(), nullptr);
    EXPECT_FALSE(m_map->Window()->IsVisible());
    EXPECT_FALSE(CWindowMgr::Root()->IsVisible());
    EXPECT_TRUE(m_map->IsMapFrameHeld());
    EXPECT_EQ(PrefNewGame[0], 0);
    EXPECT_EQ(PrefNewGame[1], 1);
    ASSERT_FALSE(modes.empty());
    for (uint32_t m : modes)
        EXPECT_EQ(m, uint32_t(CMapWnd::kModeComputer));
    // The turn was saved after it began, but a game without a person left
    // is over: its save goes and cannot be resumed.
    EXPECT_TRUE(savedDuringTurn);
    EXPECT_FALSE(SlotFileExists(5));
    EXPECT_EQ(m_map->AutosaveFlag(), 0);
}

TEST_F(MapFlow, AScriptedPersonEndsTurnsWithTheTurnButtonUntilHeLeaves)
{
    MakeMap();
    ASSERT_TRUE(SaveSlots::Select(6));
    m_map->SetNewGameOptions(Options(1));
    // The game start shows the person's custom-player window first.
    std::vector<std::string> atStart;
    m_hook->before = [&] { AnswerTopWindow(&atStart); };
    ASSERT_EQ(m_map->RunGame(0), 1);
    EXPECT_EQ(atStart, std::vector<std::string>{"custom player"});
    PlayerRecord* person = Person(true);
    ASSERT_NE(person, nullptr);
    int turnsEnded = 0;
    int computerFrames = 0;
    bool wrongMode = false;
    bool tapPending = false;
    int visit = 0;
    std::vector<uint32_t> modesSeen;
    int messagesClosed = 0;
    m_hook->before = [&] {
        if (!GameWorld())
            return;
        if (AnswerTopWindow()) {
            ++messagesClosed;
            return;
        }
        const bool personPlays = Game().humanTurnActive && CurrentPlayer() == person;
        // The person acts once his turn waits for him, on the map; the
        // computer players play in the computer-turn mode.
        const bool waiting = personPlays && (CurrentMapUiState().bits & kMapUiHumanTurn) != 0;
        if (waiting && m_map->Mode() == CMapWnd::kModeComputer)
            wrongMode = true;
        if (CurrentPlayer() != person && m_map->Mode() != CMapWnd::kModeComputer)
            wrongMode = true;
        if (!waiting) {
            if (!personPlays)
                ++computerFrames;
            tapPending = false;
            return;
        }
        if (tapPending)
            return;
        // On his second turn he looks at his domain and his recruits, and
        // comes back to the map each time.
        if (turnsEnded == 2 && visit < 7) {
            switch (visit++) {
            case 0:
                Tap(m_map->PanelControls().mapTopDomain);
                break;
            case 1:
                modesSeen.push_back(m_map->Mode());
                break;
            case 2:
                Tap(m_map->PanelControls().domainReturn);
                break;
            case 3:
                modesSeen.push_back(m_map->Mode());
                Tap(m_map->PanelControls().mapTopRecruit);
                break;
            case 4:
                modesSeen.push_back(m_map->Mode());
                break;
            case 5:
                Tap(m_map->PanelControls().recruitApply);
                break;
            case 6:
                modesSeen.push_back(m_map->Mode());
                break;
            }
            return;
        }
        if (turnsEnded == 3) {
            // As the in-game menu's "quit to the menu" does.
            MapGameCommand(MapMenuItem::LeaveGame);
            return;
        }
        ++turnsEnded;
        tapPending = true;
        Tap(m_map->PanelControls().mapTopTurn);
    };
    RunModal(m_map->Window());
    EXPECT_EQ(turnsEnded, 3);
    EXPECT_EQ(modesSeen, (std::vector<uint32_t>{CMapWnd::kModeDomain, CMapWnd::kModeMap,
                                                CMapWnd::kModeRecruit, CMapWnd::kModeMap}));
    EXPECT_FALSE(wrongMode);
    EXPECT_GT(computerFrames, 0);
    EXPECT_EQ(GameWorld(), nullptr);
    // Leaving keeps the game: it was saved on the way out.
    EXPECT_TRUE(SlotFileExists(6));
    EXPECT_EQ(SaveSlots::Check(6), uint32_t(SaveSlots::kValid));
}

// A person's turn notice comes up in the computer-turn mode, whose panel
// says who is planning: no one is then, neither the person, whose name must
// not be read as a computer's, nor a computer lord whose turn came before.
TEST_F(MapFlow, ThePersonsTurnNoticeSaysNoOneIsPlanning)
{
    struct Case {
        const char* name;
        uint16_t mission;
        uint8_t humans;
    };
    // Alone in the first mission the person plays first; the two persons of
    // the second play after its two computer lords from the second round on.
    for (const Case& c : {Case{"one person, first", 0, 1}, Case{"persons after computer lords", 1, 2}}) {
        SCOPED_TRACE(c.name);
        delete m_map;
        CMapWnd::NewGameOptions options = Options(c.humans);
        options.mission = c.mission;
        ASSERT_NO_FATAL_FAILURE(StartInSlot(7, options));
        std::set<std::string> titlesUnderTheNotice;
        bool computerPlayed = false;
        bool tapPending = false;
        // The persons end their turns with the turn button until a computer
        // lord has played, and leave at the next person's turn.
        m_hook->before = [&] {
            if (!GameWorld())
                return;
            const PlayerRecord* player = CurrentPlayer();
            if (player && !player->IsHuman())
                computerPlayed = true;
            const bool human = player && player->IsHuman();
            if (!TopMessageText().empty() && human && m_map->Mode() == CMapWnd::kModeComputer) {
                const CTextWnd* title = m_map->PanelControls().aiPlayer;
                titlesUnderTheNotice.insert(title && title->IsVisible() ? title->Text().Chars() : "(hidden)");
                AnswerTopWindow();
                return;
            }
            if (AnswerTopWindow())
                return;
            const bool waiting =
                human && Game().humanTurnActive && (CurrentMapUiState().bits & kMapUiHumanTurn) != 0;
            if (!waiting) {
                tapPending = false;
                return;
            }
            if (computerPlayed) {
                MapGameCommand(MapMenuItem::LeaveGame);
            } else if (!tapPending) {
                tapPending = true;
                Tap(m_map->PanelControls().mapTopTurn);
            }
        };
        RunModal(m_map->Window());
        EXPECT_TRUE(computerPlayed);
        EXPECT_EQ(titlesUnderTheNotice, std::set<std::string>{""});
    }
}

}  // namespace
}  // namespace mapwnd_test

namespace mapwnd_test {
namespace {

TEST_F(MapFlow, AGameThatCannotStartIsRefusedWithAMessage)
{
    struct Case {
        const char* name;
        uint8_t resume;
        uint16_t mission;
    };
    for (const Case& c : {Case{"missing save", 1, 0}, Case{"missing mission", 0, 99}}) {
        delete m_map;
        MakeMap();
        ASSERT_TRUE(SaveSlots::Select(8));
        SaveSlots::Delete(8);
        CMapWnd::NewGameOptions options = Options(1);
        options.mission = c.mission;
        m_map->SetNewGameOptions(options);
        std::vector<std::string> windows;
        m_hook->before = [&] { AnswerTopWindow(&windows); };
        EXPECT_EQ(m_map->RunGame(c.resume), 0) << c.name;
        EXPECT_EQ(windows, std::vector<std::string>{"message"}) << c.name;
        EXPECT_EQ(GameWorld(), nullptr) << c.name;
        EXPECT_EQ(m_map->IsLoadedGame(), 0) << c.name;
    }
}

TEST_F(MapFlow, ASavedGameResumesInsideTheWindow)
{
    // A game of one person is saved into slot 0 and left.
    ASSERT_NO_FATAL_FAILURE(StartInSlot(0, Options(1)));
    SigAutosave.Fire();
    ASSERT_TRUE(SlotFileExists(0));
    EndSession();

    delete m_map;
    MakeMap();
    ASSERT_EQ(m_map->RunGame(1), 1);
    EXPECT_EQ(m_map->IsLoadedGame(), 1);
    ASSERT_NE(GameWorld(), nullptr);
    // The person leaves as soon as his turn waits for him.
    std::vector<std::string> windows;
    bool personWaited = false;
    m_hook->before = [&] {
        if (AnswerTopWindow(&windows))
            return;
        if (GameWorld() && Game().humanTurnActive && CurrentPlayer()->IsHuman() &&
            m_map->Mode() == CMapWnd::kModeMap) {
            personWaited = true;
            MapGameCommand(MapMenuItem::LeaveGame);
        }
    };
    RunModal(m_map->Window());
    EXPECT_TRUE(personWaited);
    EXPECT_EQ(GameWorld(), nullptr);
    EXPECT_TRUE(SlotFileExists(0));
    // A resumed game opens with the notice of whose turn it is.
    ASSERT_FALSE(windows.empty());
    EXPECT_EQ(windows.front(), "message");
}

// What the map's panels show of a province: the three action buttons and
// the moves left.
struct ProvinceButtons {
    std::vector<std::pair<bool, bool>> buttons;  // shown, usable
    std::string moves;
    bool operator==(const ProvinceButtons&) const = default;
};

ProvinceButtons ButtonsOf(const CMapWnd::Panels& p)
{
    ProvinceButtons shown;
    for (const CWindow* button :
         {static_cast<const CWindow*>(p.campAction), static_cast<const CWindow*>(p.operationAction),
          static_cast<const CWindow*>(p.castleAction)})
        shown.buttons.emplace_back(button && button->IsVisible(), button && button->IsEnabled());
    shown.moves = p.campTurns && p.campTurns->IsVisible() ? p.campTurns->Text().Chars() : "";
    return shown;
}

// A resumed game opens on the capital of the person whose turn it is. His
// army left it earlier in the turn and can march back: the map shows there
// what a tap on the capital shows, the march offered.
TEST_F(MapFlow, AResumedTurnShowsTheSelectedProvinceAsATapOnItDoes)
{
    ASSERT_NO_FATAL_FAILURE(StartInSlot(1, Options(1)));
    PlayerRecord* person = &GameWorld()->Player(0);
    ASSERT_TRUE(person->IsHuman());
    // A province of his own beside his capital.
    int target = -1;
    for (uint8_t n : GameWorld()->Province(person->capital).neighbours)
        if (GameWorld()->Province(n).owner == person)
            target = n;
    ASSERT_GE(target, 0);
    int step = 0;
    bool marched = false;
    m_hook->before = [&] {
        if (!GameWorld() || AnswerTopWindow())
            return;
        if (!(Game().humanTurnActive && CurrentPlayer() == person && m_map->Mode() == CMapWnd::kModeMap &&
              (CurrentMapUiState().bits & kMapUiHumanTurn) != 0))
            return;
        if (person->armyLocation == target) {
            marched = true;
            MapGameCommand(MapMenuItem::LeaveGame);
        } else if (step == 0) {
            ++step;
            m_map->OnProvincePenDown(int16_t(target));
        } else if (step == 1) {
            ++step;
            Tap(m_map->PanelControls().campAction);
        }
    };
    RunModal(m_map->Window());
    ASSERT_TRUE(marched);
    ASSERT_TRUE(SlotFileExists(1));

    delete m_map;
    MakeMap();
    ASSERT_EQ(m_map->RunGame(1), 1);
    // As resumed, then once the person has tapped his army's province and
    // his capital again.
    std::vector<ProvinceButtons> seen;
    int taps = 0;
    m_hook->before = [&] {
        if (!GameWorld() || AnswerTopWindow())
            return;
        const PlayerRecord* player = CurrentPlayer();
        if (!(Game().humanTurnActive && player->IsHuman() && m_map->Mode() == CMapWnd::kModeMap &&
              (CurrentMapUiState().bits & kMapUiHumanTurn) != 0))
            return;
        if (taps == 0) {
            seen.push_back(ButtonsOf(m_map->PanelControls()));
            EXPECT_EQ(Game().selectedProvince, player->capital);
            m_map->OnProvincePenDown(player->armyLocation);
        } else if (taps == 1) {
            m_map->OnProvincePenDown(player->capital);
        } else if (taps == 2) {
            seen.push_back(ButtonsOf(m_map->PanelControls()));
            MapGameCommand(MapMenuItem::LeaveGame);
        }
        ++taps;
    };
    RunModal(m_map->Window());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0] == seen[1]);
    ASSERT_FALSE(seen[1].buttons.empty());
    EXPECT_EQ(seen[1].buttons[0], std::make_pair(true, true)) << "the march back to the capital";
}

TEST_F(MapFlow, AQuitDuringTheGameStartLeavesNothingToSaveAndTheScreenHidden)
{
    MakeMap();
    ASSERT_TRUE(SaveSlots::Select(3));
    m_map->SetNewGameOptions(Options(1));
    // The program is closed while the custom-player window is open.
    m_hook->before = [&] {
        if (CWindowMgr::CaptureCount() > 0 && !QuitFlag)
            RequestQuit();
    };
    ASSERT_EQ(m_map->RunGame(0), 1);
    EXPECT_EQ(m_map->AutosaveFlag(), 0);
    EXPECT_FALSE(CWindowMgr::Root()->IsVisible());
    QuitFlag = 0;
}

}  // namespace
}  // namespace mapwnd_test

namespace mapwnd_test {
namespace {

// The program closed while the end of a game is shown (the statistics, the
// winner's name, the hall of fame) must not write the finished game back
// into its slot: the next start would offer to resume it, play its end
// again and enter the same result in the hall of fame a second time.
TEST_F(MapFlow, AGameThatHasEndedIsNeverSavedAgain)
{
    constexpr int kSlot = 8;
    // The shipped rules, by which a quick victory qualifies.
    ASSERT_TRUE(LoadGameConfig());
    struct Case {
        uint8_t victory;
        const char* closedAt;  // as AnswerTopWindow names the window
    };
    for (const Case& c :
         {Case{1, "statistics"}, Case{1, "player name"}, Case{1, "hall of fame"}, Case{0, "statistics"}}) {
        SCOPED_TRACE(std::string(c.victory ? "victory, " : "defeat, ") + "closed at the " + c.closedAt);
        delete m_map;
        MakeMap();
        ASSERT_TRUE(SaveSlots::Select(kSlot));
        m_map->SetNewGameOptions(Options(1));
        m_hook->before = [&] { AnswerTopWindow(); };
        ASSERT_EQ(m_map->RunGame(0), 1);
        const CStr mission = Game().missionPath;
        LoadHallOfFameFile();
        const int entered = HallOfFameCount(mission);
        PlayerRecord* person = Person(true);
        ASSERT_NE(person, nullptr);

        bool struck = false, savedBefore = false, savedWhileShown = true;
        int savingAtTheEnd = -1;
        std::vector<std::string> seen;
        m_hook->before = [&] {
            if (QuitFlag || !GameWorld())
                return;
            const int32_t n = CWindowMgr::CaptureCount();
            CWindow* top = n > 0 ? CWindowMgr::CaptureAt(n - 1) : nullptr;
            auto* composite =
                top ? static_cast<CCompositeWnd*>(top->QueryInterface(IidCompositeWnd)) : nullptr;
            auto* ending = dynamic_cast<CVictoryWnd*>(composite);
            const bool closeHere =
                (std::string(c.closedAt) == "statistics" && ending &&
                 ending->Mode() == CVictoryWnd::ModeStatistics) ||
                (std::string(c.closedAt) == "player name" && dynamic_cast<CPlayerNameWnd*>(top)) ||
                (std::string(c.closedAt) == "hall of fame" && dynamic_cast<CHallOfFameWnd*>(composite));
            if (closeHere) {
                seen.push_back(c.closedAt);
                savingAtTheEnd = m_map->AutosaveFlag();
                savedWhileShown = SlotFileExists(kSlot);
                RequestQuit();
                return;
            }
            if (AnswerTopWindow(&seen) || struck)
                return;
            // The end is brought about outside the turn of whoever loses:
            // the computers fall while the person's turn waits for him, the
            // person while a computer plays.
            const bool personWaits = Game().humanTurnActive && CurrentPlayer() == person &&
                                     (CurrentMapUiState().bits & kMapUiHumanTurn) != 0;
            const bool computerPlays = Game().turn > 1 && CurrentPlayer() != person;
            if (c.victory && personWaits) {
                struck = true;
                savedBefore = SlotFileExists(kSlot);
                for (int i = 0; i < GameWorld()->PlayerCount(); ++i)
                    if (&GameWorld()->Player(i) != person && GameWorld()->Player(i).controller)
                        PlayerEliminated(&GameWorld()->Player(i));
                Tap(m_map->PanelControls().mapTopTurn);
            } else if (!c.victory && computerPlays) {
                struck = true;
                savedBefore = SlotFileExists(kSlot);
                PlayerEliminated(person);
            } else if (!c.victory && personWaits) {
                Tap(m_map->PanelControls().mapTopTurn);
            }
        };
        RunModal(m_map->Window());
        QuitFlag = 0;
        ASSERT_TRUE(struck);
        EXPECT_TRUE(savedBefore) << "the game was in its slot before it ended";
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), c.closedAt) << "the program was closed there";
        EXPECT_EQ(savingAtTheEnd, 0) << "the slot takes no save once the end is shown";
        EXPECT_FALSE(savedWhileShown) << "a kill while the end is shown leaves nothing to resume";
        EXPECT_FALSE(SlotFileExists(kSlot)) << "nothing is left to resume";
        EXPECT_EQ(m_map->AutosaveFlag(), 0);
        LoadHallOfFameFile();
        EXPECT_EQ(HallOfFameCount(mission), entered + c.victory) << "the result is in the hall of fame once";
        EndSession();
        SetLeaveRequested(0);
    }
    FreeHallOfFame();
}

// What a province holds, as the invasion question finds it.
struct ProvinceHolding {
    int owner = -1;
    int squads = 0;
    int32_t strength = 0;
    bool operator==(const ProvinceHolding&) const = default;
};

void PrintTo(const ProvinceHolding& h, std::ostream* os)
{
    *os << "owner " << h.owner << ", " << h.squads << " squads of strength " << h.strength;
}

ProvinceHolding HoldingOf(const ProvinceRecord& province)
{
    return {province.owner ? int(province.owner->playerId) : -1, province.garrison.Count(),
            province.garrison.Strength()};
}

// The battle question over the map, when one is shown.
CWindow* BattleQuestionShown(CMapWnd& map)
{
    for (CWindow* w = map.Window()->GetFirstChild(); w != nullptr; w = w->GetNextSibling())
        if (w->IsVisible() && dynamic_cast<CMapBattleQuestionWnd*>(w) != nullptr)
            return w;
    return nullptr;
}

// Closing the program while "... is invaded! will you fight?" waits is no
// choice to flee: the province is not given up, nothing is saved, and the
// next resume plays the computer's turn again and asks again.
TEST_F(MapFlow, AClosingAtTheInvasionQuestionLeavesTheGameAsLastSaved)
{
    constexpr int kSlot = 7;
    // A hot seat of two people and two computers.
    CMapWnd::NewGameOptions options = Options(2);
    options.mission = 1;
    ASSERT_NO_FATAL_FAILURE(StartInSlot(kSlot, options));
    CGameWorld& world = *GameWorld();
    PlayerRecord* computer = nullptr;
    PlayerRecord* person = Person();
    for (int i = 0; i < world.PlayerCount(); ++i)
        if (world.Player(i).controller && !world.Player(i).IsHuman() && computer == nullptr)
            computer = &world.Player(i);
    ASSERT_NE(computer, nullptr);
    ASSERT_NE(person, nullptr);
    // A province beside the computer's capital becomes the person's, with a
    // small garrison, and the computer's army there is strong enough to take
    // it: the computer attacks it in its first turn.
    const ProvinceRecord& capital = world.Province(computer->capital);
    ProvinceRecord* invaded = nullptr;
    for (const uint8_t n : capital.neighbours)
        if (invaded == nullptr && n < world.ProvinceCount() && world.Province(n).castle.capital == 0 &&
            !world.Province(n).HasCastle())
            invaded = &world.Province(n);
    ASSERT_NE(invaded, nullptr);
    ASSERT_GT(person->army.Count(), 0);
    // Both keep the mission's squad slots: a few in the first, and a great
    // many in the computer's.
    const ProvinceRecord& home = world.Province(person->capital);
    ASSERT_GT(home.garrison.Count(), 0);
    invaded->SetOwner(person);
    invaded->garrisonFlag = 1;
    invaded->garrison.CopyFrom(home.garrison);
    for (int i = 0; i < invaded->garrison.Count(); ++i)
        invaded->garrison.Item(i)->count = i == 0 ? 3 : 0;
    ASSERT_GT(computer->army.Count(), 0);
    computer->army.Item(0)->count = 400;
    computer->armyLocation = computer->capital;
    const ProvinceHolding before = HoldingOf(*invaded);
    const uint8_t invadedIndex = invaded->index;
    const uint8_t computerId = computer->playerId;

    // The people end their turns; at the question the program is closed.
    std::vector<ProvinceHolding> asked;
    m_hook->before = [&] {
        if (QuitFlag || !GameWorld())
            return;
        if (BattleQuestionShown(*m_map)) {
            asked.push_back(HoldingOf(GameWorld()->Province(invadedIndex)));
            RequestQuit();
            return;
        }
        if (AnswerTopWindow())
            return;
        if (Game().humanTurnActive && CurrentPlayer()->IsHuman() &&
            (CurrentMapUiState().bits & kMapUiHumanTurn) != 0)
            Tap(m_map->PanelControls().mapTopTurn);
    };
    RunModal(m_map->Window());
    QuitFlag = 0;
    ASSERT_EQ(asked, std::vector<ProvinceHolding>{before})
        << "the computer attacked and the person was asked";
    EXPECT_EQ(m_map->AutosaveFlag(), 0) << "nothing saved after the close";
    ASSERT_TRUE(SlotFileExists(kSlot));

    // Resumed, the province and its garrison are whole, and the computer's
    // attack asks the question again.
    delete m_map;
    MakeMap();
    ASSERT_EQ(m_map->RunGame(1), 1);
    EXPECT_EQ(HoldingOf(GameWorld()->Province(invadedIndex)), before);
    EXPECT_EQ(CurrentPlayer()->playerId, computerId) << "the computer's turn is played again";
    RunModal(m_map->Window());
    QuitFlag = 0;
    EXPECT_EQ(asked, (std::vector<ProvinceHolding>{before, before}));
    EndSession();
    SaveSlots::Delete(kSlot);
}

// A person's defeat ends the game only when no other person plays on: in a
// game of two the other goes on, and the game goes on being saved.
TEST_F(MapFlow, ADefeatThatLeavesAPersonPlayingKeepsTheGameSaved)
{
    MakeMap();
    ASSERT_TRUE(SaveSlots::Select(8));
    m_map->SetNewGameOptions(Options(2));
    std::vector<std::string> windows;
    m_hook->before = [&] { AnswerTopWindow(&windows); };
    ASSERT_EQ(m_map->RunGame(0), 1);
    PlayerRecord* defeated = Person();
    ASSERT_EQ(HumanPlayersRemain(), 2);
    ASSERT_EQ(m_map->AutosaveFlag(), 1) << "saved as the game began";
    SigGameOver.Fire(0, defeated);
    EXPECT_NE(std::find(windows.begin(), windows.end(), "end of game"), windows.end())
        << "the defeat was shown";
    EXPECT_EQ(m_map->AutosaveFlag(), 1);
    EndSession();
}

}  // namespace
}  // namespace mapwnd_test
