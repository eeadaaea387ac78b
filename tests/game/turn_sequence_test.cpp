// The steps of one player's turn, as every driver of the game takes them:
// their order for each way a turn comes to be played, and where a stop
// asked for at the player's announcement leaves it.
#include <string>
#include <vector>

#include "core/random.h"
#include "game/game_reach.h"
#include "game/running_game.h"
#include "game/turn_sequence.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "tests/game/model_fixture.h"

namespace {

std::vector<std::string> g_steps;
// The clock the random numbers are seeded from, and the low bits it holds
// until the next step is noted: fresh after every step, so that a seed taken
// between two steps leaves the random numbers in the one state those bits
// give.
HeadlessBackend* g_clock = nullptr;
uint16_t g_seedBits = 0x2A00;

// The clock moved on to the next tick count with the next low bits.
void FreshSeedBits()
{
    ++g_seedBits;
    const uint32_t now = g_clock->Ticks();
    g_clock->SetClock((((now >> 16) + 1) << 16) | g_seedBits);
}

// A step of the turn, after the seed from the clock taken since the step before.
void Note(const std::string& step)
{
    if (RandomState() == uint32_t(int32_t(int16_t(g_seedBits))))
        g_steps.push_back("seed");
    g_steps.push_back(step);
    FreshSeedBits();
}

// Whose turn each save holds as the current one.
std::vector<int> g_savedFor;
// The random numbers' state each save holds, and the one the provinces'
// step draws from.
std::vector<uint32_t> g_savedRandom;
uint32_t g_provincesRandom = 0;

// Writes the controller's turn steps into the one list the signals write to.
class StepController : public TestController {
public:
    using TestController::TestController;
    void BeginTurn() override
    {
        Note("begin");
        TestController::BeginTurn();
    }
    void ProvinceTurnStep() override
    {
        Note("provinces");
        g_provincesRandom = RandomState();
        TestController::ProvinceTurnStep();
    }
    bool PlayTurn() override
    {
        Note("play");
        return TestController::PlayTurn();
    }
    bool ContinueTurn() override
    {
        Note("continue");
        return TestController::ContinueTurn();
    }
    void EndTurn() override
    {
        Note("end");
        TestController::EndTurn();
    }
};

class TurnSequenceTest : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        HeadlessOptions options;
        options.closeAfterSteps = 0;
        g_clock = &UseHeadlessPlatform(options);
        FreshSeedBits();
        BuildWorld(2, {{0, {1}, true}, {1, {}, true}}, {0, 1});
        // Player 0 is a person, so that a turn played to its end leaves one.
        for (int i = 0; i < 2; ++i) {
            Player(i).DeleteController();
            Player(i).human = i == 0 ? 1 : 0;
            Player(i).controller = new StepController(&Player(i), i == 0);
        }
        g_steps.clear();
        SigPumpUi.Connect([] { Note("frame"); });
        SigAutosave.Connect([this] {
            Note("save");
            g_savedFor.push_back(World().currentPlayer);
            g_savedRandom.push_back(RandomState());
        });
        // The player's announcement is the only one to switch the map's mode.
        SigMapMode.Connect([this](int32_t) {
            Note("announce");
            if (stopAtAnnouncement)
                SetLeaveRequested(1);
        });
    }
    void TearDown() override
    {
        ModelFixture::TearDown();
        g_clock = nullptr;
        PlatformClose();
    }
    bool stopAtAnnouncement = false;
};

TEST_F(TurnSequenceTest, EachEntryTakesItsStepsInItsOrder)
{
    struct Case {
        const char* name;
        uint8_t player;  // 0 is a person, 1 the computer
        TurnEntry entry;
        bool stop;
        TurnEnd end;
        std::vector<std::string> steps;
    };
    // The announcement draws a frame of its own. A person's turn is saved
    // once begun, before his announcement shows him anything, and again at
    // its save point; a loaded game's later turns open as a round's do. A
    // turn's random numbers are seeded from the clock once it is begun, and
    // never again before its provinces' step: a game saved as it was begun
    // draws, resumed, what it would have drawn.
    const Case cases[] = {
        {"a round's turn",
         1,
         TurnEntry::kRound,
         false,
         TurnEnd::kEnded,
         {"frame", "begin", "seed", "announce", "frame", "provinces", "save", "play", "end"}},
        {"a person's round turn",
         0,
         TurnEntry::kRound,
         false,
         TurnEnd::kEnded,
         {"frame", "begin", "seed", "save", "announce", "frame", "provinces", "save", "play", "end"}},
        {"a later turn of a loaded game's round",
         1,
         TurnEntry::kResumedRound,
         false,
         TurnEnd::kEnded,
         {"frame", "begin", "seed", "announce", "frame", "provinces", "save", "play", "end"}},
        {"a person's later turn of a loaded game's round",
         0,
         TurnEntry::kResumedRound,
         false,
         TurnEnd::kEnded,
         {"frame", "begin", "seed", "save", "announce", "frame", "provinces", "save", "play", "end"}},
        {"the turn a loaded game stands in",
         1,
         TurnEntry::kLoadedTurn,
         false,
         TurnEnd::kEnded,
         {"frame", "seed", "announce", "frame", "continue", "end"}},
        // A game saved as a turn was begun takes the rest of its opening, with
        // the random numbers it was saved with, and plays the turn from its
        // start.
        {"a loaded person's turn saved as it was begun",
         0,
         TurnEntry::kLoadedBeforeOpening,
         false,
         TurnEnd::kEnded,
         {"frame", "announce", "frame", "provinces", "save", "play", "end"}},
        {"a loaded turn saved as it was begun",
         1,
         TurnEntry::kLoadedBeforeOpening,
         false,
         TurnEnd::kEnded,
         {"frame", "announce", "frame", "provinces", "save", "play", "end"}},
        {"a loaded turn saved as it was begun, left",
         0,
         TurnEntry::kLoadedBeforeOpening,
         true,
         TurnEnd::kLeft,
         {"frame", "announce", "frame", "provinces", "save"}},
        // Left at the announcement: the turn is begun and reaches its save
        // point first, in a round and in a loaded game's round alike.
        {"a round's turn left",
         1,
         TurnEntry::kRound,
         true,
         TurnEnd::kLeft,
         {"frame", "begin", "seed", "announce", "frame", "provinces", "save"}},
        {"a later turn left",
         1,
         TurnEntry::kResumedRound,
         true,
         TurnEnd::kLeft,
         {"frame", "begin", "seed", "announce", "frame", "provinces", "save"}},
        {"a person's later turn left",
         0,
         TurnEntry::kResumedRound,
         true,
         TurnEnd::kLeft,
         {"frame", "begin", "seed", "save", "announce", "frame", "provinces", "save"}},
        // The sim's round draws no frame before the turn, and takes the
        // loaded turn's announcement again at the save point.
        {"a round's turn as a loaded game plays it",
         1,
         TurnEntry::kRoundAsLoaded,
         false,
         TurnEnd::kEnded,
         {"begin", "seed", "announce", "frame", "provinces", "save", "frame", "seed", "announce", "frame",
          "play", "end"}},
        {"a round's turn as loaded, left",
         1,
         TurnEntry::kRoundAsLoaded,
         true,
         TurnEnd::kLeft,
         {"begin", "seed", "announce", "frame", "provinces", "save"}},
        {"the loaded turn left",
         1,
         TurnEntry::kLoadedTurn,
         true,
         TurnEnd::kLeft,
         {"frame", "seed", "announce", "frame"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_steps.clear();
        g_savedFor.clear();
        g_savedRandom.clear();
        SetLeaveRequested(0);
        // The turn before was the other player's.
        World().currentPlayer = uint8_t(1 - c.player);
        stopAtAnnouncement = c.stop;
        EXPECT_EQ(PlayPlayerTurn(c.player, c.entry), c.end);
        EXPECT_EQ(g_steps, c.steps);
        EXPECT_EQ(World().currentPlayer, c.player);
        // Every save holds the turn being opened, never the one before.
        for (const int saved : g_savedFor)
            EXPECT_EQ(saved, c.player);
        // A person's turn is saved as it is begun with the random numbers its
        // provinces' step draws from: resumed, it draws the same events.
        if (c.player == 0 && c.entry != TurnEntry::kLoadedBeforeOpening &&
            c.entry != TurnEntry::kLoadedTurn) {
            ASSERT_FALSE(g_savedRandom.empty());
            EXPECT_EQ(g_savedRandom.front(), g_provincesRandom);
        }
    }
    SetLeaveRequested(0);
}

// The sim stops at the save point and may save there: the halves run apart
// take the steps the whole turn takes, with the driver's own around the play.
TEST_F(TurnSequenceTest, TheHalvesOfATurnTakeTheWholeTurnsSteps)
{
    ASSERT_TRUE(OpenPlayerTurn(1, TurnEntry::kRound));
    EXPECT_EQ(g_steps, (std::vector<std::string>{"begin", "seed", "announce", "frame", "provinces", "save"}));
    g_steps.clear();
    TurnPlayHooks hooks;
    hooks.beforePlay = [](uint8_t index) { Note("before " + std::to_string(index)); };
    hooks.afterPlay = [](uint8_t index) { Note("after " + std::to_string(index)); };
    EXPECT_EQ(PlayOpenedTurn(1, TurnEntry::kRound, hooks), TurnEnd::kEnded);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"before 1", "play", "after 1", "end"}));
}

// Without a person left the game is over after the turn that found it so,
// unless the round is played on, as the sim plays computer players against
// each other; the driver's hooks frame every turn's halves.
TEST_F(TurnSequenceTest, ARoundWithoutAPersonEndsUnlessPlayedOn)
{
    Player(0).human = 0;
    for (const bool playedOn : {false, true}) {
        SCOPED_TRACE(playedOn ? "played on" : "ends");
        g_steps.clear();
        World().currentPlayer = 0;
        RoundPlay play;
        play.endsWithoutPerson = !playedOn;
        play.hooks.beforeOpening = [](uint8_t index) { Note("open " + std::to_string(index)); };
        play.hooks.atSavePoint = [](uint8_t index) { Note("saved " + std::to_string(index)); };
        EXPECT_EQ(PlayRound(0, play), playedOn ? RoundEnd::kPlayed : RoundEnd::kGameOver);
        std::vector<std::string> opened;
        for (const std::string& step : g_steps)
            if (step.rfind("open ", 0) == 0 || step.rfind("saved ", 0) == 0)
                opened.push_back(step);
        EXPECT_EQ(opened, playedOn ? (std::vector<std::string>{"open 0", "saved 0", "open 1", "saved 1"})
                                   : (std::vector<std::string>{"open 0", "saved 0"}));
    }
}

// A stop asked for during the play leaves the turn without ending it. A turn
// still under way (a person leaving from inside it) is handed on, so that the
// game saved as it is left goes on with the next player, whose turn is begun;
// a turn already played out is left to be taken up again as it stands.
TEST_F(TurnSequenceTest, AStopDuringThePlayHandsOnATurnStillUnderWay)
{
    for (const bool underWay : {true, false}) {
        SCOPED_TRACE(underWay ? "under way" : "played out");
        g_steps.clear();
        World().currentPlayer = 0;
        static_cast<TestController*>(Player(0).controller)->onPlay = [underWay](TestController& c) {
            c.turnDone = underWay ? 0 : 1;
            SetLeaveRequested(1);
        };
        EXPECT_EQ(PlayPlayerTurn(0, TurnEntry::kRound), TurnEnd::kLeft);
        std::vector<std::string> steps{"frame", "begin",     "seed", "save", "announce",
                                       "frame", "provinces", "save", "play"};
        if (underWay) {
            steps.push_back("end");
            steps.push_back("begin");
        }
        EXPECT_EQ(g_steps, steps);
        EXPECT_EQ(World().currentPlayer, underWay ? 1 : 0);
        SetLeaveRequested(0);
    }
}

// The turn count stops at the last turn a saved game may hold, so a game
// played there goes on and saves a turn it reads back.
TEST_F(TurnSequenceTest, ARoundNeverCountsPastTheLastTurn)
{
    const int32_t kept = Game().turn;
    const struct {
        int32_t before;
        int32_t after;
    } cases[] = {{0, 1}, {kMaxTurn - 1, kMaxTurn}, {kMaxTurn, kMaxTurn}};
    for (const auto& c : cases) {
        Game().turn = c.before;
        OpenRound();
        EXPECT_EQ(Game().turn, c.after) << c.before;
        // A stop in the last player's play hands the turn on into the next
        // round, which counts as a round opened does.
        Game().turn = c.before;
        World().currentPlayer = uint8_t(World().PlayerCount() - 1);
        static_cast<TestController*>(CurrentController())->turnDone = 0;
        AdvanceToNextPlayer();
        EXPECT_EQ(World().currentPlayer, 0);
        EXPECT_EQ(Game().turn, c.after) << "handed on at " << c.before;
    }
    Game().turn = kept;
}
}  // namespace
