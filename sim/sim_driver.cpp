#include "sim/sim_driver.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "battle/map_battle.h"
#include "core/byte_stream.h"
#include "core/path_mgr.h"
#include "core/random.h"
#include "core/resource_mgr.h"
#include "core/ui_mgr.h"
#include "game/controller_factory.h"
#include "game/game_signals.h"
#include "game/game_world.h"
#include "game/pack_access.h"
#include "game/player_controller.h"
#include "game/player_record.h"
#include "game/running_game.h"
#include "game/saved_game.h"
#include "game/squad_type.h"
#include "game/turn_sequence.h"
#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "players/ai_controller.h"
#include "players/human_controller.h"

namespace {

constexpr uint16_t kSaveVersion = kSavedGameVersion;

uint32_t g_seed = 0;
// A loaded game goes on through the running game's own resumption.
bool g_resumePending = false;
// The player whose turn stands at its save point (after its province step,
// where the game saves itself); -1 between rounds.
int g_pausedAt = -1;
SimPlayTurnHook g_playHook = nullptr;

CPlayerController* MakeComputerPlayer(PlayerRecord* player, bool)
{
    return new CAIController(player);
}

// While a saved game is read, its people get a person's controller: the
// file holds a longer controller part for them than for a computer player.
CPlayerController* MakeControllerAsSaved(PlayerRecord* player, bool human)
{
    if (human)
        return new CHumanController(player);
    return new CAIController(player);
}

// A loaded game's people hand their seats to computer players, which take
// over what every controller keeps (the turn's state, the scouted provinces,
// the planner's memory); what only a person's controller keeps (a result
// still to be shown) goes. False when that part cannot be carried over.
bool SeatComputersForPeople(CGameWorld& world)
{
    for (int i = 0; i < world.PlayerCount(); ++i) {
        PlayerRecord& player = world.Player(i);
        if (!player.IsHuman())
            continue;
        if (!player.controller) {
            player.human = 0;
            continue;
        }
        CSizeCounter counter;
        counter.SetVersion(kSavedGameVersion);
        player.controller->CPlayerController::Serialize(counter);
        std::vector<uint8_t> kept(counter.Capacity());
        CStreamWriter writer(kept.data(), uint32_t(kept.size()));
        writer.SetVersion(kSavedGameVersion);
        player.controller->CPlayerController::Serialize(writer);
        player.SetHuman(0);
        CStreamReader reader(kept.data(), uint32_t(kept.size()));
        reader.SetVersion(kSavedGameVersion);
        if (writer.HasError() || !player.controller || !player.controller->Serialize(reader) ||
            reader.HasError())
            return false;
    }
    return true;
}

// A frame step of the headless device: the screens would draw one frame in
// this time.
void PumpOneFrame()
{
    if (HeadlessBackend* h = ActiveHeadlessPlatform())
        h->AdvanceClock(50);
}

// Computer players post no dialog requests; should one come, it is declined.
uint32_t DeclineRequest(UiRequestKind, void*)
{
    return 2;
}

void BindHarnessSignals()
{
    SigMapBattle.Connect(&ResolveMapBattle);
    SigPumpUi.Connect(&PumpOneFrame);
    SigUiRequest.Connect(&DeclineRequest);
}

// The two halves of a turn: up to the save point, and the play after it.
enum class TurnHalf : uint32_t {
    Opening = 0,
    Play = 1
};

// The virtual clock before each half of a player's turn, so that the
// generator's reseeds depend only on the seed, the round and the seat, and
// a game loaded at a save point draws what the game never saved would.
void SetClockForTurn(int32_t round, int seat, TurnHalf half = TurnHalf::Opening)
{
    if (HeadlessBackend* h = ActiveHeadlessPlatform())
        h->SetClock(kHeadlessClockStart + g_seed * 7919u + uint32_t(round) * 977u + uint32_t(seat) * 131u +
                    uint32_t(half) * 61u);
}

void ClockForOpening(uint8_t seat)
{
    SetClockForTurn(Game().turn, seat);
}

// The turn stands at its save point, where a game may be saved; the play
// half draws from a clock of its own.
void AtSavePoint(uint8_t seat)
{
    g_pausedAt = -1;
    SetClockForTurn(Game().turn, seat, TurnHalf::Play);
}

void BeforePlay(uint8_t seat)
{
    // The steps since the save point give the same state again when taken
    // twice: a game saved here is still saved at its save point.
    if (g_playHook) {
        g_pausedAt = seat;
        g_playHook(seat, true);
        g_pausedAt = -1;
    }
}

void AfterPlay(uint8_t seat)
{
    if (g_playHook)
        g_playHook(seat, false);
    // A stop asked for inside a battle has no person to answer it here; the
    // harness plays on.
    SetLeaveRequested(0);
    Game().battleInProgress = 0;
}

constexpr TurnPlayHooks kSimHooks{&ClockForOpening, &AtSavePoint, &BeforePlay, &AfterPlay};

// One player is left, or none: no turn of the game is to be played again.
bool GameIsOver()
{
    return OnlyOnePlayerLeft() || CountActivePlayers() == 0;
}

// The first player of the next round to its save point, as the turn loop
// opens it; false when the game is over. Nothing asks for a stop in a
// computer's opening.
bool OpenNextRound()
{
    RunningGameState& g = Game();
    if (GameIsOver())
        return false;
    OpenRound();
    for (int i = 0; i < g.world->PlayerCount(); ++i) {
        if (g.world->Player(i).controller) {
            ClockForOpening(uint8_t(i));
            OpenPlayerTurn(uint8_t(i), TurnEntry::kRoundAsLoaded);
            g_pausedAt = i;
            return true;
        }
    }
    return false;
}

// The rest of a turn from its save point. A game loaded there goes on as the
// game goes on with a loaded game; a game never saved takes the same steps
// before its play (TurnEntry::kRoundAsLoaded), so the two play alike.
void FinishTurn(int seat)
{
    AtSavePoint(uint8_t(seat));
    if (g_resumePending) {
        g_resumePending = false;
        // Every seat is a computer's: the running game ends its loop after
        // the interrupted turn, and the harness plays the rest of the round.
        ResumeTurnLoop();
        return;
    }
    PlayOpenedTurn(uint8_t(seat), TurnEntry::kRoundAsLoaded, kSimHooks);
}

// The players of the round after the one whose turn was just finished. Every
// seat is a computer's: a turn's end finds no person left, and the harness
// plays on all the same.
void PlayRestOfRound(int after)
{
    RoundPlay rest;
    rest.firstEntry = TurnEntry::kRoundAsLoaded;
    rest.laterEntry = TurnEntry::kRoundAsLoaded;
    rest.hooks = kSimHooks;
    rest.endsWithoutPerson = false;
    PlayRound(after + 1, rest);
}

bool StartsWithNoCase(const CStr& text, const char* prefix)
{
    return strncasecmp(text.Chars(), prefix, std::strlen(prefix)) == 0;
}

bool EqualsNoCase(const CStr& text, const char* other)
{
    return strcasecmp(text.Chars(), other) == 0;
}

int WinnerId()
{
    CGameWorld* w = GameWorld();
    if (!w || !OnlyOnePlayerLeft())
        return -1;
    for (int i = 0; i < w->PlayerCount(); ++i)
        if (w->Player(i).controller)
            return w->Player(i).playerId;
    return -1;
}

enum class SaveFileRead : uint8_t {
    kRead,
    kMissing,
    kTooLarge,  // larger than any save of ours: not read whole
};

SaveFileRead ReadSaveFile(const std::string& file, std::vector<uint8_t>& bytes)
{
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!f)
        return SaveFileRead::kMissing;
    bytes.clear();
    uint8_t chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + n);
        // The version word comes before the body the limit is for.
        if (bytes.size() > size_t(kMaxSaveFileBytes) + 2)
            return SaveFileRead::kTooLarge;
    }
    return SaveFileRead::kRead;
}

SessionState SessionNow()
{
    SessionState s = SessionFromGlobals();
    // The harness plays on past a stopped battle: its saves never stand in one.
    s.battleInProgress = 0;
    return s;
}

}  // namespace

bool SimStartEngine(const std::string& dataFolder, std::string& error)
{
    HeadlessOptions options;
    options.closeAfterSteps = 0;
    UseHeadlessPlatform(options);
    // Games between computer players read the missions, the squad types and
    // the rules of the map and of battles; the pictures, sounds and windows
    // of the other packs would only take memory.
    if (!CResourceMgr::InitFromFolder(dataFolder.c_str(), {"base", "game", "rules", "battle"})) {
        error = "no game data in " + dataFolder;
        return false;
    }
    // Reports keep their titles as texts; a save read later in the game must
    // hold the same words the game would have written.
    if (!CPathMgr::Init() || !CUIMgr::Init()) {
        error = "no locale texts in " + dataFolder;
        CResourceMgr::Shutdown();
        return false;
    }
    FreeSquadTypes();
    LoadSquadTypes();
    SetControllerFactory(&MakeComputerPlayer);
    return true;
}

void SimStopEngine()
{
    SimEndGame();
    SetControllerFactory(nullptr);
    FreeSquadTypes();
    CUIMgr::Shutdown();
    CPathMgr::Shutdown();
    CResourceMgr::Shutdown();
}

std::vector<CStr> SimMissionPaths()
{
    std::vector<CStr> scenarios;
    ListPackFolders(CStr("/Scenarios/"), scenarios);
    // The first scenario of the game goes first, the others as listed.
    for (size_t i = 1; i < scenarios.size(); ++i) {
        if (EqualsNoCase(scenarios[i], "scenario01")) {
            CStr first = scenarios[i];
            scenarios.erase(scenarios.begin() + long(i));
            scenarios.insert(scenarios.begin(), first);
            break;
        }
    }
    std::vector<CStr> paths;
    for (const CStr& s : scenarios) {
        std::vector<CStr> children;
        const CStr folder = CStr::ConcatChars(CStr("/Scenarios/"), s.Chars());
        ListPackFolders(CStr::ConcatChars(folder, "/"), children);
        int missions = 0;
        for (const CStr& c : children)
            if (StartsWithNoCase(c, "Mission"))
                ++missions;
        for (int m = 1; m <= missions; ++m) {
            char name[32];
            std::snprintf(name, sizeof name, "/Mission%03d", m);
            paths.push_back(CStr::ConcatChars(folder, name));
        }
    }
    return paths;
}

bool SimNewGame(int mission, int32_t difficulty, uint32_t seed, std::string& error)
{
    const std::vector<CStr> paths = SimMissionPaths();
    if (mission < 0 || size_t(mission) >= paths.size()) {
        error =
            "no mission " + std::to_string(mission) + " (the data has " + std::to_string(paths.size()) + ")";
        return false;
    }
    if (difficulty < 0 || difficulty > 3) {
        error = "difficulty must be 0 to 3";
        return false;
    }
    g_seed = seed;
    g_resumePending = false;
    g_pausedAt = -1;
    SimEndGame();
    SetClockForTurn(0, 0);
    SessionInit(0);
    BindHarnessSignals();
    if (!NewGameFromMission(paths[size_t(mission)])) {
        error = std::string("cannot read mission ") + paths[size_t(mission)].Chars();
        return false;
    }
    NewGameSettings settings;
    settings.difficulty = difficulty;
    settings.humans = 0;
    ApplyNewGameSettings(settings);
    StartGame();
    return true;
}

bool SimLoadGame(const std::string& file, uint32_t seed, std::string& error)
{
    g_seed = seed;
    SimEndGame();
    // A refused save is told in the game's own words.
    const auto refuse = [&](const char* message) {
        error = file + ": " + LocaleText(message).Chars();
        return false;
    };
    std::vector<uint8_t> bytes;
    switch (ReadSaveFile(file, bytes)) {
    case SaveFileRead::kMissing:
        error = "cannot open " + file;
        return false;
    case SaveFileRead::kTooLarge:
        return refuse("InvalidSlotM");
    case SaveFileRead::kRead:
        break;
    }
    if (bytes.size() < 2)
        return refuse("InvalidSlotM");
    // The game offers a save only when its slot passes this check, which
    // also holds the mission the save names to the mission it was played
    // on: the reader alone would take a save renamed to another mission.
    const uint16_t version = uint16_t(bytes[0] | (bytes[1] << 8));
    const uint8_t* body = bytes.data() + 2;
    const uint32_t bodySize = uint32_t(bytes.size() - 2);
    if (CheckSaveBody(version, body, bodySize) != SaveSlots::kValid)
        return refuse("InvalidSlotM");
    SetClockForTurn(0, 0);
    SessionInit(0);
    BindHarnessSignals();
    RunningGameState& g = Game();
    SessionState session;
    SetControllerFactory(&MakeControllerAsSaved);
    const bool read =
        ReadSavedGame(SavedGameParts{*g.world, g.missionPath, session}, body, bodySize, version);
    SetControllerFactory(&MakeComputerPlayer);
    if (!read || !SeatComputersForPeople(*g.world)) {
        SimEndGame();
        return refuse("LoadFailM");
    }
    g.turn = session.turn;
    g.world->currentPlayer = session.currentPlayer;
    g.selectedProvince = session.selectedProvince;
    g.sessionMode = session.sessionMode;
    g.difficulty = session.difficulty;
    SetRandomState(session.randomState);
    BindHarnessSignals();
    // The game stands inside the saved player's turn, at its save point; a
    // game that had ended stays as it ended, with no turn to go on with.
    const bool over = GameIsOver();
    g_pausedAt = over ? -1 : session.currentPlayer;
    g_resumePending = !over;
    return true;
}

SimOutcome SimPlay(int32_t maxRounds)
{
    SimOutcome out;
    RunningGameState& g = Game();
    if (!g.world)
        return out;
    // A round interrupted at a save point is finished first and counts.
    if (g_pausedAt >= 0 && maxRounds > 0) {
        const int seat = g_pausedAt;
        if (g.world->Player(seat).controller)
            FinishTurn(seat);
        g_pausedAt = -1;
        g_resumePending = false;
        PlayRestOfRound(seat);
        ++out.roundsPlayedNow;
    }
    while (out.roundsPlayedNow < maxRounds && OpenNextRound()) {
        const int seat = g_pausedAt;
        FinishTurn(seat);
        PlayRestOfRound(seat);
        ++out.roundsPlayedNow;
    }
    out.rounds = g.turn;
    out.winner = WinnerId();
    return out;
}

bool SimSaveBytes(std::vector<uint8_t>& out)
{
    RunningGameState& g = Game();
    if (!g.world)
        return false;
    // The game saves itself inside a player's turn and goes on from there
    // when loaded; between rounds the next turn is opened to that point.
    if (g_pausedAt < 0)
        OpenNextRound();
    SessionState session = SessionNow();
    std::vector<uint8_t> body;
    if (!WriteSavedGame(SavedGameParts{*g.world, g.missionPath, session}, body))
        return false;
    out.clear();
    out.push_back(uint8_t(kSaveVersion & 0xFF));
    out.push_back(uint8_t(kSaveVersion >> 8));
    out.insert(out.end(), body.begin(), body.end());
    return true;
}

bool SimSaveFile(const std::string& file, std::string& error)
{
    std::vector<uint8_t> bytes;
    if (!SimSaveBytes(bytes)) {
        error = "the game could not be saved";
        return false;
    }
    // As the game saves: the whole file under another name first, so that a
    // run killed while writing leaves the old save as it was.
    const std::string temporary = file + "_new";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    bool written = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f && std::fclose(f) != 0)
        written = false;
    if (!written || !ReplaceFileDurably(temporary, file)) {
        std::remove(temporary.c_str());
        error = "cannot write " + file;
        return false;
    }
    return true;
}

void SimEndGame()
{
    if (Game().world)
        EndSession();
}

void SimSetPlayTurnHook(SimPlayTurnHook hook)
{
    g_playHook = hook;
}
