/*
 * Holds the single running-game state and drives a session through it. SessionInit builds a fresh
 * world and makes it active, and NewGameFromMission or LoadSavedGame fills that world.
 * ApplyNewGameSettings and StartGame prepare the players, then RunTurnLoop or ResumeTurnLoop plays
 * rounds until a stop is requested or the game ends, and EndSession frees it all. In between, UI
 * commands go to the current player's controller, and signals keep the map and panels on the
 * current player and selected province. The turn, battle and random state are copied into a
 * session record for saving and copied back on load.
 */
#include "game/running_game.h"

#include <cinttypes>
#include <cstdio>

#include "core/byte_stream.h"
#include "core/log.h"
#include "core/random.h"
#include "game/battle_seam.h"
#include "game/engine_glue.h"
#include "game/game_over.h"
#include "game/game_reach.h"
#include "game/game_rules.h"
#include "game/game_signals.h"
#include "game/game_world.h"
#include "game/player_controller.h"
#include "game/player_ratings.h"
#include "game/player_record.h"
#include "game/province_distance_map.h"
#include "game/province_record.h"
#include "game/saved_game.h"
#include "game/squad_type.h"
#include "game/turn_sequence.h"
#include "game/ui_request.h"

RunningGameState& Game()
{
    // Created on first use and shared by every function here. The world, holder and distance map
    // it points to are replaced by SessionInit and freed by EndSession.
    static RunningGameState state;
    return state;
}

bool GameStopRequested()
{
    // The turn loops, StartGame and PauseGame check this between their steps.
    return LeaveRequested() || EngineQuitRequested();
}

CGameWorld* GameWorld()
{
    return Game().world;
}
CProvinceDistanceMap* GameDistanceMap()
{
    return Game().distanceMap;
}

namespace {

// Rebuilds what hangs on a freshly read world: the distance map and the
// rules, before the world's after-load pass needs them.
void OnWorldLoaded(CGameWorld& world)
{
    // Installed by SessionInit as the world-loaded hook. The old map is freed first because it was
    // built for the world being replaced.
    RunningGameState& g = Game();
    delete g.distanceMap;
    g.distanceMap = new CProvinceDistanceMap(&world);
    GameRules::Load();
}

// SessionInit loads these in this order, so SelectProvince's sound numbers 0, 1 and 2 mean own,
// neutral and enemy province.
const char* const kSelectionSounds[4] = {"ProvOur", "ProvNeutral", "ProvEnemy", "CampArmyMove"};

}  // namespace

void ReseedRandomFromTicks()
{
    // Only the low 16 bits of the tick count are used, as a signed value that is then
    // sign-extended. Ticks ending in 0xABCD give the seed 0xFFFFABCD, while ticks ending in 0x1234
    // give 0x1234.
    const int16_t low = int16_t(EngineTicks() & 0xFFFF);
    EngineSeedRandom(uint32_t(int32_t(low)));
}

void SessionInit(int32_t sessionMode)
{
    RunningGameState& g = Game();
    // The distance map and the holder are freed before the world they point at.
    delete g.distanceMap;
    g.distanceMap = nullptr;
    delete g.holder;
    delete g.world;
    g.world = new CGameWorld();
    g.holder = new WorldHolder{g.world};
    // The new world is made active before the hook is installed, so every later load rebuilds the
    // map for this world.
    SetActiveWorld(g.world);
    SetWorldLoadedHook(&OnWorldLoaded);
    g.sessionMode = sessionMode;
    g.selectedProvince = 0;
    SetLeaveRequested(0);
    g.battleInProgress = 0;
    g.turn = 0;
    g.gameFinished = 0;
    g.resultUnwritten = 0;
    g.endedForEverySeat = 0;
    // Every per-game flag and the owed ends are reset, so nothing carries over from an earlier
    // session.
    g.owedEnds.clear();
    ForgetTheGameAsWon();
    EngineLoadSounds("/Sounds/", kSelectionSounds, 4);
}

void EndSession()
{
    OnWorldAiHook();
    ClearSessionSignals();
    RunningGameState& g = Game();
    delete g.holder;
    g.holder = nullptr;
    delete g.distanceMap;
    g.distanceMap = nullptr;
    // The active world is cleared only if it is this session's, so a world made active elsewhere
    // stays active.
    if (ActiveWorld() == g.world)
        SetActiveWorld(nullptr);
    delete g.world;
    g.world = nullptr;
    ForgetTheGameAsWon();
}

// Needs the world that SessionInit makes. Reads the mission file under missionPath, then loads it
// into the world along with its texts. Any failed step, or a world without players, returns false,
// and missionPath stays set even then. On success, player 0 is current and its capital is selected
// with scrolling.
bool NewGameFromMission(const CStr& missionPath)
{
    RunningGameState& g = Game();
    if (!g.world)
        return false;
    g.missionPath = missionPath;
    std::vector<uint8_t> bytes;
    if (!EngineLoadData(CStr::ConcatChars(missionPath, "/mission"), bytes))
        return false;
    CStreamReader reader(bytes.data(), uint32_t(bytes.size()));
    if (!LoadWorldFromStream(reader, *g.world))
        return false;
    if (!LoadMissionTexts(*g.world, missionPath))
        return false;
    SigMapMode.Fire(kModeComputer);
    g.world->currentPlayer = 0;
    if (g.world->PlayerCount() == 0)
        return false;
    SigPlayerResources.Fire(&g.world->Player(0).treasury);
    SelectProvince(g.world->Player(0).capital, 1);
    return true;
}

// Hands the requested number of human seats to players in order. While seats remain, a player with
// an assignment from 1 to 127 is left unchanged and any other player becomes human. Once the seats
// run out, every later player becomes a computer, including those from 1 to 127. With two humans
// and assignments 0, 5, 0, 0, the players become human, unchanged, human and computer.
void ApplyNewGameSettings(const NewGameSettings& settings)
{
    RunningGameState& g = Game();
    g.difficulty = settings.difficulty;
    int32_t humans = settings.humans;
    for (int i = 0; g.world && i < g.world->PlayerCount(); ++i) {
        PlayerRecord& p = g.world->Player(i);
        if (humans > 0) {
            if (p.assignment >= 1 && p.assignment <= 127)
                continue;
            p.SetHuman(1);
            --humans;
        } else {
            p.SetHuman(0);
        }
    }
}

// Counts the players whose assignment is 0, but reports at least 1, even with none or with no
// world.
int32_t CountAssignablePlayers(const CGameWorld* world)
{
    int32_t n = 0;
    for (int i = 0; world && i < world->PlayerCount(); ++i)
        if (world->Player(i).assignment == 0)
            ++n;
    return n < 1 ? 1 : n;
}

// Counts assignment 0 as well as 128 and above.
int32_t CountFixedComputerPlayers(const CGameWorld* world)
{
    int32_t n = 0;
    for (int i = 0; world && i < world->PlayerCount(); ++i) {
        const uint8_t a = world->Player(i).assignment;
        if (a == 0 || a >= 128)
            ++n;
    }
    return n;
}

void StartGame()
{
    RunningGameState& g = Game();
    // A stop request between players returns early, before ratings are computed and before the
    // first-turn notice is armed.
    for (int i = 0; g.world && i < g.world->PlayerCount(); ++i) {
        if (GameStopRequested())
            return;
        PlayerRecord& p = g.world->Player(i);
        if (p.IsHuman())
            SigCustomizePlayer.Fire(&p);
        if (p.controller)
            p.controller->OnNewGame();
    }
    ComputePlayerRatings(g.holder);
    OnNewGameAiHook();
    g.firstNoticePending = 1;
    RunUiPumpHook();
    g.battleInProgress = 0;
    g.turn = 0;
}

namespace {
// The players of the running world of whom `counted` holds.
template <typename Predicate>
uint8_t CountPlayers(Predicate counted)
{
    const CGameWorld* w = GameWorld();
    uint8_t n = 0;
    for (int i = 0; w && i < w->PlayerCount(); ++i)
        if (counted(w->Player(i)))
            ++n;
    return n;
}
}  // namespace

uint8_t CountActivePlayers()
{
    // A player counts as active while its controller pointer is set.
    return CountPlayers([](const PlayerRecord& p) { return p.controller != nullptr; });
}

uint8_t CountHumanPlayers()
{
    return CountPlayers([](const PlayerRecord& p) { return p.IsHuman(); });
}

uint8_t HumanPlayersRemain()
{
    return CountPlayers([](const PlayerRecord& p) { return p.IsHuman() && p.controller != nullptr; });
}

bool OnlyOnePlayerLeft()
{
    return CountActivePlayers() == 1;
}

// Gives the player's one-based position among the human players, in player order: with humans at
// indexes 1 and 3, the player at index 3 is seat 2. A player that is not found, or not human, gets
// the number of human players.
uint8_t HumanSeat(const PlayerRecord* player)
{
    const CGameWorld* w = GameWorld();
    uint8_t n = 0;
    for (int i = 0; w && i < w->PlayerCount(); ++i) {
        const PlayerRecord& p = w->Player(i);
        if (!p.IsHuman())
            continue;
        ++n;
        if (&p == player)
            return n;
    }
    return n;
}

PlayerRecord* CurrentPlayer()
{
    CGameWorld* w = GameWorld();
    // Null when there is no world or when the current index is past the player list.
    if (!w || w->currentPlayer >= w->PlayerCount())
        return nullptr;
    return &w->Player(w->currentPlayer);
}

CPlayerController* CurrentController()
{
    PlayerRecord* p = CurrentPlayer();
    return p ? p->controller : nullptr;
}

ProvinceRecord* CurrentProvince()
{
    CGameWorld* w = GameWorld();
    if (!w || Game().selectedProvince >= w->ProvinceCount())
        return nullptr;
    return &w->Province(Game().selectedProvince);
}

void CurrentControllerSelectProvince(uint8_t index)
{
    if (CPlayerController* c = CurrentController())
        c->OnProvinceSelected(index);
}

void CurrentControllerProvinceAction(uint8_t index)
{
    if (CPlayerController* c = CurrentController())
        c->OnProvinceDefaultAction(index);
}

void MapMenuCommand(MapCommand command)
{
    // Leave and Pause are handled here. Pause toggles, and switching it on blocks inside PauseGame
    // until it is switched off or a stop is requested. Any other command goes to the current
    // controller, if there is one.
    if (command == MapCommand::Leave) {
        SetLeaveRequested(1);
    } else if (command == MapCommand::Pause) {
        Game().paused = Game().paused ? 0 : 1;
        if (Game().paused)
            PauseGame();
    } else if (CPlayerController* c = CurrentController()) {
        c->OnMenuCommand(command);
    }
}

void MapGameCommand(MapMenuItem item)
{
    if (item == MapMenuItem::EndGame || item == MapMenuItem::LeaveGame) {
        SetLeaveRequested(1);
    } else if (CPlayerController* c = CurrentController()) {
        c->OnCommand(item);
    }
}

void RunCastleOperation(uint32_t bits)
{
    CPlayerController* c = CurrentController();
    // Province commands run only for a human controller.
    if (c && c->IsHuman())
        c->RunProvinceCommand(bits);
}

void PauseGame()
{
    // Pumps the UI while paused, with the running flag cleared, and sets the flag again once the
    // pause is lifted or a stop is requested.
    ClearMapUiFlags(kMapUiRunning);
    while (Game().paused && !GameStopRequested())
        RunUiPumpHook();
    SetMapUiFlags(kMapUiRunning);
}

void PlaySelectionSound(int32_t n)
{
    if (n >= 0 && n < 4)
        EnginePlaySound(n);
}

void UpdateProvinceActions(uint8_t index)
{
    // Indexes past the province list are ignored. The agent and robbery actions are sent only when
    // there is a current controller.
    CGameWorld* w = GameWorld();
    if (!w || index >= w->ProvinceCount())
        return;
    ProvinceRecord* p = &w->Province(index);
    SigProvinceInfo.Fire(p);
    if (CPlayerController* c = CurrentController()) {
        SigOperationActions.Fire(c->AgentActionsAt(p));
        SigCastleActions.Fire(c->RobberyActionsAt(p));
    }
}

void SelectProvince(uint8_t index, uint8_t scroll)
{
    CGameWorld* w = GameWorld();
    if (!w || index >= w->ProvinceCount())
        return;
    RunningGameState& g = Game();
    // The sound and the selection signal fire only when the province changes. The sound is 0 when
    // the owner is the current player, 2 for another owner and 1 for no owner. The actions are
    // refreshed even when the same province is selected again.
    if (index != g.selectedProvince) {
        const PlayerRecord* owner = w->Province(index).owner;
        PlaySelectionSound(owner == CurrentPlayer() ? 0 : owner ? 2 : 1);
        SigProvinceSelected.Fire(index, scroll, 1);
    }
    g.selectedProvince = index;
    UpdateProvinceActions(index);
    if (CPlayerController* c = CurrentController())
        SigArmyActions.Fire(c->ArmyActionsAt(&w->Province(index)));
}

void FirePlayerStatusSignals()
{
    SigPlayerTitle.Fire(CurrentPlayer());
    if (CPlayerController* c = CurrentController()) {
        ProvinceRecord* p = CurrentProvince();
        SigArmyActions.Fire(c->ArmyActionsAt(p));
        SigOperationActions.Fire(c->AgentActionsAt(p));
        SigCastleActions.Fire(c->RobberyActionsAt(p));
    }
    SigMapViewRefresh.Fire();
}

void NotifyCurrentPlayerChanged()
{
    if (PlayerRecord* p = CurrentPlayer())
        SigPlayerResources.Fire(&p->treasury);
    UpdateProvinceActions(Game().selectedProvince);
    FirePlayerStatusSignals();
    SigMovePointsChanged.Fire();
}

// Needs a world and a valid player index. For a human, the turn notice is posted while the map
// shows computer mode, and then the map is handed over. With one human, the notice appears only on
// the first turn after a start or a resume. With two or more, firstNoticePending stays set, so
// every human turn gets a hot-seat notice.
void BeginPlayerTurn(uint8_t index)
{
    RunningGameState& g = Game();
    g.world->currentPlayer = index;
    PlayerRecord& player = g.world->Player(index);
    SelectProvince(player.capital, 1);
    if (player.IsHuman()) {
        if (g.firstNoticePending) {
            g.humanTurnActive = 0;
            SigMapMode.Fire(kModeComputer);
            PlayerTurnNotice notice;
            notice.hotSeat = CountHumanPlayers() >= 2 ? 1 : 0;
            notice.player = &player;
            PostUiRequest(notice);
            g.firstNoticePending = CountHumanPlayers() >= 2 ? 1 : 0;
        }
        SigMapMode.Fire(kModeMap);
        g.humanTurnActive = 1;
    } else {
        g.humanTurnActive = 0;
        SigMapMode.Fire(kModeComputer);
    }
    SigPlayerResources.Fire(&player.treasury);
    FirePlayerStatusSignals();
    RunUiPumpHook();
}

CStr FormatTurnLogLine(int32_t turn, uint64_t freeMemory, uint64_t largestBlock)
{
    char text[96];
    // snprintf cuts any text longer than the 96-byte buffer.
    std::snprintf(text, sizeof text, "Turn #%ld; Free: %" PRIu64 "; Max chunk: %" PRIu64 " ", long(turn),
                  freeMemory, largestBlock);
    return CStr(text);
}

namespace {

void SetGameFinished()
{
    Game().gameFinished = IsGameFinished() ? 1 : 0;
}

// The game is saved as the user leaves, but never with a battle half fought
// (its armies are not where a loaded game expects them), and never once it
// has ended, unless an end is still owed to a person who has not seen it: a
// close while the end is shown would otherwise bring the game back to be
// played to the same end again, or lose what he was owed.
void SaveAsTheGameIsLeft(bool roundWentOn)
{
    if (!roundWentOn || Game().battleInProgress || (IsGameFinished() && !OwesAnEnd()))
        return;
    SigAutosave.Fire();
}

// Every way out of the turn loop, in a game begun in this sitting or
// resumed, leaves the game saved and marked alike.
void LeaveTheTurnLoop(bool roundWentOn)
{
    // An autosave is considered only when the loop ended by a stop request, not when a round ended
    // the game.
    if (GameStopRequested())
        SaveAsTheGameIsLeft(roundWentOn);
    SetGameFinished();
}

}  // namespace

void RunTurnLoop()
{
    RunningGameState& g = Game();
    SetLeaveRequested(0);
    g.gameFinished = 0;
    bool go = true;
    // Rounds are played until a stop is requested, a round ends the game or the world is gone. go
    // turns false only after a game-over round, and that false keeps SaveAsTheGameIsLeft from
    // autosaving a finished game.
    while (!GameStopRequested() && go && g.world) {
        OpenRound();
        go = PlayRound(0) != RoundEnd::kGameOver;
    }
    LeaveTheTurnLoop(go);
}

void ResumeTurnLoop()
{
    RunningGameState& g = Game();
    SetLeaveRequested(0);
    // A saved battle cannot be resumed; the game goes on as if it had been
    // abandoned before it began.
    g.battleInProgress = 0;
    g.firstNoticePending = 1;
    // The players' ratings are the ones the game was started with, which
    // its save holds: a game played in many sittings scores as one played
    // in one.
    OnNewGameAiHook();
    g.gameFinished = 0;
    if (!g.world)
        return;
    // A game closed as its winning turn was handed on is won as that turn
    // ended, in the turn its last rival fell.
    NoteTheGameAsWon();
    // What the game owed the people who were not at the device when it was
    // closed comes first; a game ended for every seat was kept only for that.
    TellWhatIsOwed();
    if (GameStopRequested()) {
        LeaveTheTurnLoop(true);
        return;
    }
    if (g.endedForEverySeat) {
        g.gameFinished = 1;
        return;
    }
    // The rest of the round the game was saved in: no new round is counted.
    RoundPlay rest;
    const CPlayerController* current = CurrentController();
    // A controller whose opening has not run yet resumes before that opening; otherwise its loaded
    // turn goes on.
    rest.firstEntry =
        current && current->openingPending ? TurnEntry::kLoadedBeforeOpening : TurnEntry::kLoadedTurn;
    rest.laterEntry = TurnEntry::kResumedRound;
    // Plays from the saved current player to the end of that round, and RunTurnLoop then carries
    // on with full rounds.
    const bool go = PlayRound(g.world->currentPlayer, rest) != RoundEnd::kGameOver;
    if (GameStopRequested() || !go) {
        LeaveTheTurnLoop(go);
        return;
    }
    RunTurnLoop();
}

void AdvanceToNextPlayer()
{
    CPlayerController* c = CurrentController();
    CGameWorld* w = GameWorld();
    // Does nothing without a world or a controller, or when the current turn is already done.
    if (!w || !c || c->IsTurnDone())
        return;
    c->EndTurn();
    // Passing the last player wraps to player 0 and advances the turn through NextTurn. The next
    // player's controller, if any, then begins its turn.
    w->currentPlayer = uint8_t(w->currentPlayer + 1);
    if (w->currentPlayer >= w->PlayerCount()) {
        Game().turn = NextTurn(Game().turn);
        w->currentPlayer = 0;
    }
    if (CPlayerController* next = CurrentController())
        next->BeginTurn();
}

void PlayerEliminated(PlayerRecord* player)
{
    if (!player)
        return;
    // The current player's turn is marked done before its controller is deleted, and a human gets
    // the game-over signal first.
    if (player == CurrentPlayer() && player->controller)
        player->controller->MarkTurnDone();
    if (player->IsHuman())
        SigGameOver.Fire(0, player);
    player->DeleteController();
}

void StartMapBattle(PlayerRecord* attacker, PlayerRecord* defender, ProvinceRecord* province,
                    uint8_t automatic)
{
    RunningGameState& g = Game();
    // The stored automatic flag also includes the quick-battle option, while the record gets only
    // the argument.
    g.battle.automatic = (automatic || OptionQuickBattles()) ? 1 : 0;
    g.battle.attackerId = attacker->playerId;
    // The sides and the province go into the shared state before the signal, so a save taken
    // meanwhile holds them through SessionFromGlobals.
    g.battle.defenderId = defender->playerId;
    g.battle.provinceIndex = province->index;
    MapBattleRecord record;
    record.automatic = automatic;
    record.difficulty = g.difficulty;
    // A castle with a non-zero percent makes the battle a siege, fought at the castle rather than
    // in the open field.
    record.siege = (province->HasCastle() && province->castle.percent != 0) ? 1 : 0;
    record.attacker = attacker;
    record.attackerMode = automatic ? kSideAutomatic : attacker->IsHuman() ? kSideHuman : kSideComputer;
    record.defender = defender;
    record.defenderMode = automatic ? kSideAutomatic : defender->IsHuman() ? kSideHuman : kSideComputer;
    if (record.siege)
        record.castle = &province->castle;
    else
        record.openField = province;
    g.battleInProgress = 1;
    SigMapBattle.Fire(&record, automatic);
    PrepareBattleArmy(attacker, &attacker->army);
    PrepareBattleArmy(defender, &defender->army);
    // When the battle was stopped, battleInProgress stays set and a leave is requested, so
    // SaveAsTheGameIsLeft skips the autosave.
    if (BattleResult == kBattleStopped)
        SetLeaveRequested(1);
    else
        g.battleInProgress = 0;
}

void PrepareBattleArmy(PlayerRecord* player, CArmy* army)
{
    // Rebuilds the army as one squad per known type, in the player's slot order, each holding the
    // sum of every squad of that type. Unknown type ids are skipped, and a negative sum becomes 0.
    // An army of spear 5, bow 3 and spear 2 with slots spear and bow becomes spear 7 and bow 3.
    CArmy rebuilt;
    for (const CStr& id : player->slotTypes) {
        const CSquadType* type = FindSquadType(id);
        if (!type)
            continue;
        int32_t sum = 0;
        bool summed = false;
        for (int i = 0; i < army->Count(); ++i) {
            const CSquad* s = army->Item(i);
            if (s->type == type) {
                sum += s->count;
                summed = summed || s->count.IsTally();
            }
        }
        CSquad squad;
        squad.SetType(type);
        // A side that sums an army and a garrison keeps what both hold.
        if (summed)
            squad.count.MarkTally();
        squad.count = sum < 0 ? 0 : sum;
        rebuilt.AddSquadCopy(squad);
    }
    // Pending recruits belong to the slots, not to the battle: keep them.
    for (int i = 0; i < rebuilt.Count() && i < army->Count(); ++i)
        rebuilt.Item(i)->pending = army->Item(i)->pending;
    army->CopyFrom(rebuilt);
}

SessionState SessionFromGlobals()
{
    const RunningGameState& g = Game();
    // Mirrors GlobalsFromSession: every field copied here is restored there.
    SessionState s;
    s.turn = g.turn;
    s.currentPlayer = g.world ? g.world->currentPlayer : 0;
    s.selectedProvince = g.selectedProvince;
    s.sessionMode = g.sessionMode;
    s.difficulty = g.difficulty;
    s.battleInProgress = g.battleInProgress;
    s.battleAutomatic = g.battle.automatic;
    s.battleAttacker = g.battle.attackerId;
    s.battleDefender = g.battle.defenderId;
    s.battleProvince = g.battle.provinceIndex;
    s.randomState = RandomState();
    s.owedEnds = g.owedEnds;
    return s;
}

namespace {

void GlobalsFromSession(const SessionState& s)
{
    // endedForEverySeat is only set here, never cleared; SessionInit is what resets it.
    RunningGameState& g = Game();
    g.turn = s.turn;
    if (g.world)
        g.world->currentPlayer = s.currentPlayer;
    g.selectedProvince = s.selectedProvince;
    g.sessionMode = s.sessionMode;
    g.difficulty = s.difficulty;
    g.battleInProgress = s.battleInProgress;
    g.battle =
        BattleInProgressRecord{s.battleAutomatic, s.battleAttacker, s.battleDefender, s.battleProvince};
    SetRandomState(s.randomState);
    g.owedEnds = s.owedEnds;
    // A game saved while the end of the game for every seat was being told
    // is ended: it is resumed only to tell the rest.
    for (const OwedEnd& end : s.owedEnds)
        if (end.kind == OwedEndKind::kEndedForEverySeat)
            g.endedForEverySeat = 1;
}

}  // namespace

bool SaveGame(const CStr& fileName)
{
    RunningGameState& g = Game();
    if (!g.world)
        return false;
    // Needs a world. The session record is built from the globals and written with the world and
    // mission path by the file-level SaveGame overload.
    SessionState session = SessionFromGlobals();
    // What is owed of an end is held to the reader's own rule: a save the
    // reader would refuse is not written over the last one it takes.
    if (const CStr fault = OwedEndsFault(session.owedEnds, *g.world, session.turn); !fault.IsEmpty()) {
        LogWrite(CStr("MAIN: the game was not saved, as its reader would refuse it: ") + fault);
        return false;
    }
    return SaveGame(fileName, SavedGameParts{*g.world, g.missionPath, session});
}

bool LoadSavedGame(const CStr& fileName)
{
    RunningGameState& g = Game();
    if (!g.world)
        return false;
    SessionState session;
    if (!LoadSavedGame(fileName, SavedGameParts{*g.world, g.missionPath, session}))
        return false;
    // The globals are taken from the session only after a successful load.
    GlobalsFromSession(session);
    return true;
}
