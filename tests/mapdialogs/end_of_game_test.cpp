// The end of a game: the victory and defeat windows' two modes and four
// pages, the statistics they show, and the flow that follows a victory:
// the name window, the new hall-of-fame entry and the hall of fame itself.

#include "mapdialogs/victory_wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data_file.h"
#include "game/ended_game_record.h"
#include "game/game_over.h"
#include "game/game_world.h"
#include "game/hall_of_fame.h"
#include "game/player_colour.h"
#include "game/running_game.h"
#include "game/saved_game.h"
#include "game/scenario_mgr.h"
#include "game/squad_type.h"
#include "mapdialogs/game_statistics_wnd.h"
#include "mapdialogs/hall_of_fame_wnd.h"
#include "mapdialogs/item_list_wnd.h"
#include "mapdialogs/player_name_wnd.h"
#include "mapscreen/map_wnd.h"
#include "platform/headless/headless_backend.h"
#include "players/human_controller.h"
#include "tests/support/art_fixtures.h"
#include "tests/support/windows/game_windows_rig.h"
#include "tools/encode/image_encoder.h"
#include "tools/encode/palette_encoder.h"
#include "ui/composite_wnd.h"
#include "ui/keyboard_wnd.h"
#include "ui/markup_wnd.h"
#include "ui/message_wnd.h"
#include "ui/side_colours.h"
#include "ui/value_scroller.h"
#include "ui/window_mgr.h"

namespace game_windows_test {
namespace {

class EndOfGameTest : public GameWindowsRig {
protected:
    void SetUp() override
    {
        GameWindowsRig::SetUp();
        UseTurnScoredHallOfFame();
        ASSERT_TRUE(LoadMissionWorld(0, 0, m_world));
        RunningGameState& game = Game();
        game.world = &m_world;
        game.missionPath = Map::CSrenarionMgr::MissionPath(0, 0);
        game.turn = 17;
        game.difficulty = 2;
        PlayerRecord& p = m_world.Player(0);
        p.human = 1;
        p.controller = new CHumanController(&p);
        // Five battles: two won, three lost, one of them left by retreat.
        p.stats.victories = 2;
        p.stats.defeats = 3;
        p.stats.retreats = 1;
        p.stats.stolen.SetByChars("gold", 55);
        p.hero.experience.StreamedValue() = 600;
        m_map = new CWindow(nullptr, PackedRect(0, 0, 239, 319), CStr(), true);
    }
    void TearDown() override
    {
        delete m_map;
        Game().world = nullptr;
        Game().missionPath = CStr();
        SetActiveWorld(nullptr);
        GameWindowsRig::TearDown();
    }
    // Squad pictures of side shades only, and a units palette whose shades
    // of each colour are 18 entries of the screen's palette of their own,
    // from 42 on: a squad on the screen tells the colour it was drawn in.
    void AddData(PackWriter& pack) override
    {
        for (const char* type : {"Pike", "Bow"}) {
            const std::string folder = std::string("Objects/Units/") + type;
            ASSERT_TRUE(pack.AddFile(folder + "/Icon_l", "img",
                                     MustEncode(EncodeImage(SolidPicture(10, 8, kSecondSideShade + 3), {}))));
            ASSERT_TRUE(pack.AddFile(folder + "/Icon_r", "img",
                                     MustEncode(EncodeImage(SolidPicture(10, 8, kFirstSideShade + 3), {}))));
        }
        std::vector<Rgb> units(256);
        for (int i = 0; i < 8 * kSideShadeCount; ++i) {
            // The rig's screen palette holds (v, 255 - v, 7v) at entry v.
            const int v = kFirstShadeEntry + i;
            units[size_t(i)] = Rgb{uint8_t(v), uint8_t(255 - v), uint8_t((v * 7) & 0xFF)};
        }
        ASSERT_TRUE(pack.AddFile("Palettes/BattleUnits", "pal", MustEncode(EncodePalette(units))));
        // Of different lengths, so that a window tells which one it holds.
        ASSERT_TRUE(pack.AddFile("Sounds/game_victory", "wav", ToneWav(30000)));
        ASSERT_TRUE(pack.AddFile("Sounds/game_lose", "wav", ToneWav(60000)));
    }
    // The colour whose shades hold a screen entry; -1 for none.
    static int ShadeColour(uint8_t entry)
    {
        return entry >= kFirstShadeEntry && entry < kFirstShadeEntry + 8 * kSideShadeCount
                   ? (entry - kFirstShadeEntry) / kSideShadeCount
                   : -1;
    }
    static constexpr int kFirstShadeEntry = 42;

    static int VisiblePage(StatisticsPages& pages)
    {
        int shown = 0, which = 0;
        for (int n = 1; n <= 4; ++n)
            if (pages.Page(n)->Window()->IsVisible()) {
                ++shown;
                which = n;
            }
        return shown == 1 ? which : -shown;
    }

    CGameWorld m_world;
    CWindow* m_map = nullptr;
};

TEST_F(EndOfGameTest, TheMessageComesFirstThenOnePageAtATime)
{
    CVictoryWnd wnd(m_map, CStr("/Map/MapWnd/VictoryWnd"));
    wnd.Fill(1, &m_world.Player(0));
    wnd.Window()->Show(true, true);
    EXPECT_EQ(wnd.Mode(), CVictoryWnd::ModeMessage);
    EXPECT_EQ(Text(wnd.Message()), "You won Reedwater.");
    EXPECT_FALSE(wnd.ExitButton()->IsVisible());
    EXPECT_FALSE(wnd.PageScroller()->Window()->IsVisible());
    EXPECT_EQ(VisiblePage(wnd.Pages()), 0);
    TapWindow(wnd.Message());
    EXPECT_EQ(wnd.Mode(), CVictoryWnd::ModeStatistics);
    EXPECT_FALSE(wnd.Message()->IsVisible());
    EXPECT_TRUE(wnd.ExitButton()->IsVisible());
    EXPECT_EQ(VisiblePage(wnd.Pages()), 1);
    for (int page = 2; page <= 4; ++page) {
        wnd.PageScroller()->SetValue(page, true, true);
        EXPECT_EQ(VisiblePage(wnd.Pages()), page);
    }
    TapWindow(wnd.Window());  // a tap in statistics mode changes nothing
    EXPECT_EQ(wnd.Mode(), CVictoryWnd::ModeStatistics);
    EXPECT_EQ(VisiblePage(wnd.Pages()), 4);
}

TEST_F(EndOfGameTest, TheVictoryAndTheDefeatEachPlayTheirOwnSound)
{
    const struct {
        uint8_t victory;
        const char* path;
        const char* message;
        uint32_t soundLength;
    } cases[] = {
        {1, "/Map/MapWnd/VictoryWnd", "You won Reedwater.", 30000},
        {0, "/Map/MapWnd/DefeatWnd", "You lost Reedwater.", 60000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CVictoryWnd wnd(m_map, CStr(c.path));
        wnd.Fill(c.victory, &m_world.Player(0));
        EXPECT_EQ(Text(wnd.Message()), c.message);
        EXPECT_EQ(wnd.Sound().Sample().length, c.soundLength);
    }
}

// A game that ends in an enemy's turn leaves the map window in his colour;
// the hall of fame opens its statistics over the title, in no colour. The
// hall keeps no lord's colour with a result: the end's statistics and the
// hall's of the same result draw every squad alike, in the neutral shades,
// the enemies he killed too, whatever the number of lords.
TEST_F(EndOfGameTest, TheEndAndTheHallShowTheSquadsInOneColour)
{
    ASSERT_EQ(m_world.PlayerCount(), 3);
    PlayerRecord& lord = m_world.Player(0);
    for (int i = 0; i < 3; ++i)
        m_world.Player(i).flagNumber = uint8_t(i);
    // A squad in every list of the statistics.
    for (CArmy* army : {&lord.stats.recruited, &lord.stats.joined, &lord.stats.assassinated, &lord.stats.lost,
                        &lord.stats.killed}) {
        for (const char* type : {"Pike", "Bow"}) {
            CSquad squad;
            squad.SetType(FindSquadType(CStr(type)));
            squad.count = 4;
            army->AddSquadCopy(squad);
        }
    }
    m_map->SetSideColour(PlayerColour(&m_world.Player(1)), false);
    CWindow title(nullptr, PackedRect(0, 0, 239, 319), CStr(), true);
    const struct {
        const char* what;
        int players;
        bool hall;  // the hall of fame's statistics, else the end's
    } cases[] = {{"the end, three lords", 3, false},
                 {"the end, two lords", 2, false},
                 {"the hall, three lords", 3, true},
                 {"the hall, two lords", 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_world.SetPlayerCount(c.players);
        std::unique_ptr<CVictoryWnd> end;
        std::unique_ptr<CGameStatisticsWnd> hall;
        StatisticsPages* pages = nullptr;
        if (c.hall) {
            CHallOfFameEntry entry;
            entry.FillFromPlayer(lord, RunningHallOfFameGame(lord));
            hall = std::make_unique<CGameStatisticsWnd>(&title, CStr("/Map/MapWnd/VictoryWnd"));
            hall->Fill(entry);
            hall->Window()->Show(true, true);
            pages = &hall->Pages();
        } else {
            end = std::make_unique<CVictoryWnd>(m_map, CStr("/Map/MapWnd/DefeatWnd"));
            end->Fill(0, &lord);
            end->Window()->Show(true, true);
            end->SetMode(CVictoryWnd::ModeStatistics);
            pages = &end->Pages();
        }
        const struct {
            const char* list;
            CItemListWnd* window;
        } lists[] = {{"recruited", pages->recruited},
                     {"joined", pages->joined},
                     {"assassinated", pages->assassinated},
                     {"at the end", pages->finalArmy},
                     {"lost", pages->lost},
                     {"killed", pages->killed}};
        for (const auto& l : lists) {
            SCOPED_TRACE(l.list);
            int page = 0;
            for (int n = 1; n <= StatisticsPages::kPageCount && page == 0; ++n)
                for (const CWindow* w = l.window; w != nullptr; w = w->GetParent())
                    if (w == pages->Page(n)->Window())
                        page = n;
            ASSERT_NE(page, 0);
            pages->ShowPage(page);
            CWindowMgr::ProcessEvents();
            // The pixels of the list on the screen, by the colour whose
            // shades they are.
            int neutral = 0, lords = 0;
            const PackedRect rect = CWindow::LocalToScreen(l.window, l.window->ClientRect());
            for (int y = std::max<int>(rect.Top(), 0); y <= std::min<int>(rect.Bottom(), 319); ++y)
                for (int x = std::max<int>(rect.Left(), 0); x <= std::min<int>(rect.Right(), 239); ++x) {
                    const int colour = ShadeColour(ScreenPixel(x, y));
                    neutral += colour == kNeutralColour;
                    lords += colour >= 0 && colour < kPlayerColourCount;
                }
            EXPECT_GT(neutral, 0) << "its squads are drawn, in the neutral shades";
            EXPECT_EQ(lords, 0) << "no squad in a lord's shades";
        }
    }
}

TEST_F(EndOfGameTest, ThePagesShowThePlayersStatistics)
{
    CVictoryWnd wnd(m_map, CStr("/Map/MapWnd/DefeatWnd"));
    wnd.Fill(0, &m_world.Player(0));
    StatisticsPages& pages = wnd.Pages();
    EXPECT_EQ(Text(wnd.Message()), "You lost Reedwater.");
    EXPECT_EQ(Text(pages.turns), "Turns: 17");
    EXPECT_EQ(Text(pages.difficulty), "Difficulty: Hard");
    EXPECT_EQ(Text(pages.score), "Score: 983");
    EXPECT_EQ(Text(pages.hero), "Aldra: 1/2/3, level 3 (600)");
    EXPECT_EQ(Text(pages.totalBattles), "Battles: 5");
    EXPECT_EQ(Text(pages.victories), "Won: 2");
    EXPECT_EQ(Text(pages.defeats), "Lost: 2");
    EXPECT_EQ(Text(pages.retreats), "Retreats: 1");
    EXPECT_EQ(Text(pages.stolen), "55 gold");
    EXPECT_GT(pages.finalArmy->ItemCount(), 0) << "garrisons and field army";
    EXPECT_EQ(pages.killed->ItemCount(), 0);
}

// A battle left by retreat is booked as a defeat and as a retreat: it is
// shown once, among the retreats, so that the lines add up to the battles
// fought, at the end of the game and in the stored result the hall of fame
// opens, read back from its file.
TEST_F(EndOfGameTest, EachBattleIsShownOnce)
{
    struct Case {
        const char* what;
        int32_t victories, defeats, retreats;
        const char* battles;
        const char* lost;
    };
    const Case cases[] = {
        {"a retreat", 0, 1, 1, "Battles: 1", "Lost: 0"},
        {"a win", 1, 0, 0, "Battles: 1", "Lost: 0"},
        {"a plain defeat", 0, 1, 0, "Battles: 1", "Lost: 1"},
        {"a win, a retreat and a plain defeat", 1, 2, 1, "Battles: 3", "Lost: 1"},
        {"a win, three retreats and two plain defeats", 1, 5, 3, "Battles: 6", "Lost: 2"},
        // No game books a retreat without its defeat; a file might.
        {"more retreats than defeats", 0, 1, 2, "Battles: 2", "Lost: 0"},
    };
    PlayerRecord& lord = m_world.Player(0);
    for (ScoreWeights& block : HallOfFameConfig().blocks)
        block.base = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lord.stats.victories = c.victories;
        lord.stats.defeats = c.defeats;
        lord.stats.retreats = c.retreats;
        const std::string won = "Won: " + std::to_string(c.victories);
        const std::string retreats = "Retreats: " + std::to_string(c.retreats);
        {
            CVictoryWnd end(m_map, CStr("/Map/MapWnd/VictoryWnd"));
            end.Fill(1, &lord);
            EXPECT_EQ(Text(end.Pages().totalBattles), c.battles) << "at the end";
            EXPECT_EQ(Text(end.Pages().victories), won);
            EXPECT_EQ(Text(end.Pages().defeats), c.lost);
            EXPECT_EQ(Text(end.Pages().retreats), retreats);
        }
        FreeHallOfFame();
        std::remove(m_data.folder().File("zkvhof0.sav").c_str());
        ASSERT_TRUE(AddToHallOfFame(lord, RunningHallOfFameGame(lord)));
        ASSERT_TRUE(LoadHallOfFameFile());
        CHallOfFameEntry stored;
        ASSERT_TRUE(HallOfFameGetEntry(Game().missionPath, 0, stored));
        EXPECT_EQ(stored.battles, c.victories + c.defeats + c.retreats) << "the file keeps the tallies' sum";
        CGameStatisticsWnd details(m_map, CStr("/Map/MapWnd/VictoryWnd"));
        details.Fill(stored);
        EXPECT_EQ(Text(details.Pages().totalBattles), c.battles) << "in the hall of fame";
        EXPECT_EQ(Text(details.Pages().victories), won);
        EXPECT_EQ(Text(details.Pages().defeats), c.lost);
        EXPECT_EQ(Text(details.Pages().retreats), retreats);
    }
    FreeHallOfFame();
}

TEST_F(EndOfGameTest, TheStatisticsOfAStoredResultScoreAgain)
{
    CHallOfFameEntry entry;
    HallOfFameGame game{&m_world, Game().missionPath, 40, 0};
    entry.FillFromPlayer(m_world.Player(0), game);
    entry.score = 1;  // as a file might hold it; the window scores it itself
    CGameStatisticsWnd wnd(m_map, CStr("/Map/MapWnd/VictoryWnd"));
    wnd.Fill(entry);
    wnd.Window()->Show(true, true);
    EXPECT_EQ(Text(wnd.Pages().score), "Score: 960");
    EXPECT_EQ(Text(wnd.Pages().difficulty), "Difficulty: Easy");
    EXPECT_EQ(VisiblePage(wnd.Pages()), 1);
    EXPECT_EQ(wnd.PageScroller()->Min(), 1);
    EXPECT_EQ(wnd.PageScroller()->Max(), 4);
}

// The army lists point into squads; the entry a window is filled from is
// the caller's and may be gone by the time a person taps an icon.
TEST_F(EndOfGameTest, TheArmyListsOutliveTheEntryTheyWereFilledFrom)
{
    CHallOfFameEntry expected;
    expected.FillFromPlayer(m_world.Player(0), HallOfFameGame{&m_world, Game().missionPath, 17, 2});
    ASSERT_GT(expected.finalArmy.Count(), 0);
    auto checkLists = [&](StatisticsPages& pages, const char* what) {
        ASSERT_EQ(pages.finalArmy->ItemCount(), expected.finalArmy.Count()) << what;
        for (int32_t i = 0; i < pages.finalArmy->ItemCount(); ++i) {
            const CSquad* squad = pages.finalArmy->Squad(i);
            ASSERT_EQ(squad->Kind(), kKindSquad) << what << ": a living squad " << i;
            ASSERT_NE(expected.finalArmy.FindByTypeId(squad->type->typeId), nullptr) << what << " " << i;
        }
        pages.ShowPage(3);
        TapWindow(pages.finalArmy);
    };
    {
        CVictoryWnd wnd(m_map, CStr("/Map/MapWnd/VictoryWnd"));
        wnd.Fill(1, &m_world.Player(0));
        wnd.Window()->Show(true, true);
        wnd.SetMode(CVictoryWnd::ModeStatistics);
        checkLists(wnd.Pages(), "victory");
    }
    {
        CGameStatisticsWnd wnd(m_map, CStr("/Map/MapWnd/VictoryWnd"));
        {
            CHallOfFameEntry stored;
            stored.Assign(expected);
            wnd.Fill(stored);
        }
        wnd.Window()->Show(true, true);
        checkLists(wnd.Pages(), "stored result");
    }
}

struct FlowCase {
    const char* what;
    uint8_t victory;
    int humans;       // human players with the human flag
    bool qualifies;   // the hall of fame takes the result
    bool acceptName;  // the name window is answered with Ok
    bool nameWindow, hallOfFame;
    const char* finalName;
    int entries;
};

TEST_F(EndOfGameTest, AVictoryLeadsToTheNameWindowAndTheHallOfFame)
{
    const FlowCase cases[] = {
        {"lone winner", 1, 1, true, true, true, true, "Aldra!", 1},
        {"cancelled name", 1, 1, true, false, true, true, "Aldra", 1},
        {"hot seat", 1, 2, true, true, false, false, "Aldra", 0},
        {"not good enough", 1, 1, false, true, false, false, "Aldra", 0},
        {"defeat", 0, 1, true, true, false, false, "Aldra", 0},
    };
    for (const FlowCase& c : cases) {
        FreeHallOfFame();
        m_world.Player(0).name = CStr("Aldra");
        m_world.Player(1).human = c.humans >= 2 ? 1 : 0;
        for (ScoreWeights& block : HallOfFameConfig().blocks)
            block.base = c.qualifies ? 1000 : 0;
        bool sawName = false, sawHall = false;
        std::vector<std::function<void()>> steps = {
            [&] {
                auto* screen = FindScreen<CVictoryWnd>(m_map);
                ASSERT_NE(screen, nullptr);
                TapWindow(screen->Message());
            },
            [&] { TapIn(m_map, &CVictoryWnd::ExitButton); },
        };
        if (c.nameWindow) {
            steps.push_back([&] {
                auto* names = FindChild<CPlayerNameWnd>(m_map);
                ASSERT_NE(names, nullptr);
                sawName = true;
                EXPECT_EQ(Text(names->NameLabel()), "Aldra");
                names->Keyboard()->OnKey('!');
                TapWindow(c.acceptName ? names->OkButton() : names->CancelButton());
            });
        }
        if (c.hallOfFame) {
            steps.push_back([&] {
                auto* hall = FindScreen<CHallOfFameWnd>(m_map);
                ASSERT_NE(hall, nullptr);
                sawHall = true;
                EXPECT_EQ(Text(hall->RowAt(0).playerName), std::string("1. ") + c.finalName);
                TapWindow(hall->ReturnButton());
            });
        }
        Script(steps);
        RunEndOfGameWindows(m_map, c.victory, &m_world.Player(0),
                            EnterTheEndedGame(c.victory, &m_world.Player(0)));
        EXPECT_EQ(sawName, c.nameWindow) << c.what;
        EXPECT_EQ(sawHall, c.hallOfFame) << c.what;
        EXPECT_STREQ(m_world.Player(0).name.Chars(), c.finalName) << c.what;
        EXPECT_EQ(HallOfFameCount(Game().missionPath), c.entries) << c.what;
        EXPECT_EQ(m_map->GetFirstChild(), nullptr) << c.what << ": every window was deleted";
    }
}

// A full disk when the result is written: the winner is told it is not in
// the hall of fame's file before the hall of fame shows.
TEST_F(EndOfGameTest, AResultThatCannotBeWrittenIsToldBeforeTheHallOfFame)
{
    FreeHallOfFame();
    m_world.Player(0).name = CStr("Aldra");
    m_world.Player(1).human = 0;
    for (ScoreWeights& block : HallOfFameConfig().blocks)
        block.base = 1000;
    HeadlessBackend* headless = ActiveHeadlessPlatform();
    ASSERT_NE(headless, nullptr);
    headless->RefuseFileWrites(true);
    std::string told;
    bool sawHall = false;
    Script({[&] { TapIn(m_map, &CVictoryWnd::Message); }, [&] { TapIn(m_map, &CVictoryWnd::ExitButton); },
            [&] { TapIn(m_map, &CPlayerNameWnd::OkButton); },
            [&] {
                auto* box = FindChild<CMessageWnd>(m_map);
                ASSERT_NE(box, nullptr);
                told = box->TextWindow()->Text().Chars();
                TapWindow(box->OkButton());
            },
            [&] {
                auto* hall = FindScreen<CHallOfFameWnd>(m_map);
                ASSERT_NE(hall, nullptr);
                sawHall = true;
                TapWindow(hall->ReturnButton());
            }});
    RunEndOfGameWindows(m_map, 1, &m_world.Player(0), EnterTheEndedGame(1, &m_world.Player(0)));
    headless->RefuseFileWrites(false);
    EXPECT_EQ(told, "Not written into the hall of fame");
    EXPECT_TRUE(sawHall);
    EXPECT_EQ(m_map->GetFirstChild(), nullptr) << "every window was deleted";
}

// The names of the current mission's results as the file holds them, read
// as the next start of the program would read them.
std::vector<std::string> NamesOnDisk()
{
    std::vector<std::string> names;
    LoadHallOfFameFile();
    CHallOfFameEntry entry;
    for (int i = 0; HallOfFameGetEntry(Game().missionPath, i, entry); ++i)
        names.emplace_back(entry.playerName.Chars());
    return names;
}

// The files a finished game's end touches, as they stand at one moment:
// the game's save, the hall of fame's file and the record that ties them.
struct EndFiles {
    static constexpr const char* kNames[] = {"zkvsave03.sav", "zkvhof0.sav", "zkvended.sav"};
    std::optional<std::string> bytes[std::size(kNames)];

    static EndFiles Read(const TempFolder& folder)
    {
        EndFiles files;
        for (size_t i = 0; i < std::size(kNames); ++i)
            if (folder.Exists(kNames[i]))
                files.bytes[i] = folder.Read(kNames[i]);
        return files;
    }
    // Puts the folder back as these files stood, missing ones missing.
    void Write(const TempFolder& folder) const
    {
        for (size_t i = 0; i < std::size(kNames); ++i) {
            if (bytes[i])
                ASSERT_TRUE(folder.Write(kNames[i], *bytes[i])) << kNames[i];
            else
                std::remove(folder.File(kNames[i]).c_str());
        }
    }
};

// The end as the map window runs it: the result goes on disk and the
// finished game's save goes before any end window shows, and a kill at any
// step of the files in between leaves the next start the game or its result.
TEST_F(EndOfGameTest, TheResultIsOnDiskBeforeTheFinishedGamesSaveGoes)
{
    enum class Ending {
        CloseInVictoryWindow,
        CloseInNameWindow,
        TypedName
    };
    struct Case {
        const char* what;
        Ending ending;
        std::vector<std::string> onDisk;
    };
    const Case cases[] = {
        {"closed while the statistics show", Ending::CloseInVictoryWindow, {"Aldra"}},
        {"closed in the name window", Ending::CloseInNameWindow, {"Aldra"}},
        {"a typed name", Ending::TypedName, {"Aldra!"}},
    };
    const std::string hallFile = m_data.folder().File("zkvhof0.sav");
    for (const Case& c : cases) {
        FreeHallOfFame();
        std::remove(hallFile.c_str());
        ASSERT_TRUE(m_data.folder().Write("zkvsave03.sav", "\x09\x00the finished game"));
        ASSERT_TRUE(SaveSlots::Select(3));
        m_world.Player(0).name = CStr("Aldra");
        auto map = std::make_unique<CMapWnd>(m_map, CStr("/Map/MapWnd"));
        // What a kill would leave at each step of the files.
        std::vector<EndFiles> left;
        SetDataFileStepHook([&] { left.push_back(EndFiles::Read(m_data.folder())); });
        // Whatever ends the program from here on (a kill, a close) finds
        // these on disk: the result under the lord's name, and no save that
        // could be finished a second time.
        std::vector<std::string> whileShown;
        bool saveWhileShown = true;
        size_t stepsBeforeShown = 0;
        auto lookAtTheDisk = [&] {
            stepsBeforeShown = left.size();
            saveWhileShown = m_data.folder().Exists("zkvsave03.sav");
            whileShown = NamesOnDisk();
        };
        CWindow* ends = map->Window();
        std::vector<std::function<void()>> steps = {[&] {
            lookAtTheDisk();
            if (c.ending == Ending::CloseInVictoryWindow)
                QuitFlag = 1;
            else
                TapIn(ends, &CVictoryWnd::Message);
        }};
        if (c.ending != Ending::CloseInVictoryWindow) {
            steps.push_back([&] { TapIn(ends, &CVictoryWnd::ExitButton); });
            steps.push_back([&] {
                auto* names = FindChild<CPlayerNameWnd>(ends);
                ASSERT_NE(names, nullptr);
                names->Keyboard()->OnKey('!');
                if (c.ending == Ending::CloseInNameWindow)
                    QuitFlag = 1;
                else
                    TapWindow(names->OkButton());
            });
        }
        if (c.ending == Ending::TypedName)
            steps.push_back([&] { TapIn(ends, &CHallOfFameWnd::ReturnButton); });
        Script(steps);
        map->OnGameOver(1, &m_world.Player(0));
        SetDataFileStepHook(nullptr);
        // The map window ends the session it hosts; the world is the test's.
        Game().world = nullptr;
        map.reset();
        Game().world = &m_world;
        QuitFlag = 0;
        EXPECT_GT(stepsBeforeShown, 0u) << c.what << ": the end wrote before its first window";
        EXPECT_FALSE(saveWhileShown) << c.what;
        EXPECT_EQ(whileShown, std::vector<std::string>{"Aldra"}) << c.what;
        EXPECT_FALSE(m_data.folder().Exists("zkvsave03.sav")) << c.what;
        // Once the end is on disk its record goes, so no start settles it again.
        EXPECT_FALSE(m_data.folder().Exists("zkvended.sav")) << c.what;
        EXPECT_EQ(NamesOnDisk(), c.onDisk) << c.what << ": one entry, under its final name";
        EXPECT_EQ(Game().resultUnwritten, 0) << c.what;
        // Each of those steps settled as the next start settles it, before it
        // counts the slots: the game is there to resume, or its result is in
        // the hall of fame, never both and never neither.
        for (size_t i = 0; i < left.size(); ++i) {
            left[i].Write(m_data.folder());
            SettleEndedGame();
            const bool resumable = m_data.folder().Exists("zkvsave03.sav");
            const bool entered = !NamesOnDisk().empty();
            EXPECT_NE(resumable, entered)
                << c.what << " at step " << i << ": " << (resumable ? "both" : "neither");
        }
    }
    FreeHallOfFame();
    SaveSlots::ReleaseCurrent();
}

}  // namespace
}  // namespace game_windows_test
