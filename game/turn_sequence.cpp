#include "game/turn_sequence.h"

#include <span>

#include "game/engine_glue.h"
#include "game/game_over.h"
#include "game/game_reach.h"
#include "game/game_signals.h"
#include "game/game_world.h"
#include "game/player_controller.h"
#include "game/player_ratings.h"
#include "game/player_record.h"
#include "game/running_game.h"

namespace {

enum class Step : uint8_t {
    kFrame,           // the screens draw a frame
    kLeaveIfStopped,  // a stop asked for leaves the turn here
    kBegin,           // the controller's BeginTurn
    kSeed,            // the random numbers seeded from the clock for the turn's draws
    kSaveBegun,       // a person's turn saved as soon as it is begun
    kReach,           // where the player's army can go with the moves it has left
    kAnnounce,        // BeginPlayerTurn: the player's capital, the map's mode, the notice
    kProvinces,       // the controller's ProvinceTurnStep
    kSavePoint,       // the autosave
    kPlay,            // the controller's PlayTurn
    kContinue,        // the controller's ContinueTurn
};

constexpr Step kRoundEntry[] = {Step::kFrame, Step::kLeaveIfStopped};
// Until the save point the slot holds the turn before, and a person's
// opening shows him windows (his turn's notice, the volunteers' offer, the
// random events, the castle works done) at which the battery may die: the
// turn before is saved again once this one is begun, so that a kill there
// costs it nothing. A save can only hold a begun turn (a loaded game takes
// up its current player's turn where it stands), so every turn is begun
// before anything is shown, a loaded game's later ones too. The turn's
// random numbers are seeded before that save, so that the opening a loaded
// game takes again draws the events this one would have drawn: a kill at an
// event's window neither loses a gift nor escapes a loss.
constexpr Step kRoundOpening[] = {Step::kBegin,     Step::kSeed,      Step::kSaveBegun,     Step::kAnnounce,
                                  Step::kProvinces, Step::kSavePoint, Step::kLeaveIfStopped};

// In a loaded game's round a stop is heeded first.
constexpr Step kResumedEntry[] = {Step::kLeaveIfStopped, Step::kFrame};
// A loaded game knows nobody's reach until it is worked out: the
// announcement shows what the army can do on the selected province.
constexpr Step kLoadedOpening[] = {Step::kReach, Step::kSeed, Step::kAnnounce, Step::kLeaveIfStopped};
// A game saved as the turn was begun (or left with the next player's turn
// begun) takes the rest of the opening as the round would have, with the
// random numbers it was saved with, and plays the turn from its start.
constexpr Step kRestOfOpening[] = {Step::kReach, Step::kAnnounce, Step::kProvinces, Step::kSavePoint,
                                   Step::kLeaveIfStopped};
// The sim sets its clock for each half of a turn instead of drawing a frame
// before it, and takes at the save point what a loaded game takes there, so
// that a game saved at any save point plays on to the same bytes.
constexpr Step kAsLoadedBeforePlay[] = {Step::kFrame, Step::kSeed, Step::kAnnounce};

struct TurnOrder {
    std::span<const Step> entry;
    std::span<const Step> opening;
    std::span<const Step> beforePlay;
    Step play;
};

const TurnOrder& OrderOf(TurnEntry entry)
{
    static const TurnOrder kOrders[] = {
        {kRoundEntry, kRoundOpening, {}, Step::kPlay},
        {kResumedEntry, kRoundOpening, {}, Step::kPlay},
        {kResumedEntry, kLoadedOpening, {}, Step::kContinue},
        {{}, kRoundOpening, kAsLoadedBeforePlay, Step::kPlay},
        {kResumedEntry, kRestOfOpening, {}, Step::kPlay},
    };
    return kOrders[static_cast<uint8_t>(entry)];
}

// False when the turn is to be left.
bool Take(Step step, uint8_t index)
{
    CPlayerController* controller = GameWorld()->Player(index).controller;
    switch (step) {
    case Step::kFrame:
        RunUiPumpHook();
        break;
    case Step::kLeaveIfStopped:
        return !GameStopRequested();
    case Step::kBegin:
        if (controller)
            controller->BeginTurn();
        break;
    case Step::kSeed:
        ReseedRandomFromTicks();
        break;
    case Step::kSaveBegun:
        // A computer's opening shows nobody anything: its save point comes
        // soon enough.
        if (GameWorld()->Player(index).IsHuman()) {
            GameWorld()->currentPlayer = index;
            SigAutosave.Fire();
        }
        break;
    case Step::kReach:
        if (controller)
            controller->UpdateReach();
        break;
    case Step::kAnnounce:
        BeginPlayerTurn(index);
        break;
    case Step::kProvinces:
        if (controller)
            controller->ProvinceTurnStep();
        break;
    case Step::kSavePoint:
        SigAutosave.Fire();
        break;
    case Step::kPlay:
        if (controller)
            controller->PlayTurn();
        break;
    case Step::kContinue:
        if (controller)
            controller->ContinueTurn();
        break;
    }
    return true;
}

bool TakeAll(std::span<const Step> steps, uint8_t index)
{
    for (const Step step : steps)
        if (!Take(step, index))
            return false;
    return true;
}

// A player eliminated in his own turn has nothing left to end. A stop asked
// for during the play hands the turn on, so that the game saved as it is left
// goes on with the next player.
TurnEnd EndTurn(PlayerRecord& player)
{
    NoteTheGameAsWon();
    if (!player.controller)
        return TurnEnd::kEnded;
    if (GameStopRequested()) {
        AdvanceToNextPlayer();
        return TurnEnd::kLeft;
    }
    player.controller->EndTurn();
    EngineLog("MAIN", FormatTurnLogLine(Game().turn, 0, 0));
    return HumanPlayersRemain() == 0 ? TurnEnd::kNoPersonLeft : TurnEnd::kEnded;
}

}  // namespace

bool OpenPlayerTurn(uint8_t index, TurnEntry entry)
{
    return TakeAll(OrderOf(entry).opening, index);
}

TurnEnd PlayOpenedTurn(uint8_t index, TurnEntry entry, const TurnPlayHooks& hooks)
{
    TakeAll(OrderOf(entry).beforePlay, index);
    if (hooks.beforePlay)
        hooks.beforePlay(index);
    Take(OrderOf(entry).play, index);
    if (hooks.afterPlay)
        hooks.afterPlay(index);
    return EndTurn(GameWorld()->Player(index));
}

TurnEnd PlayPlayerTurn(uint8_t index, TurnEntry entry, const TurnPlayHooks& hooks)
{
    if (!TakeAll(OrderOf(entry).entry, index))
        return TurnEnd::kLeft;
    if (hooks.beforeOpening)
        hooks.beforeOpening(index);
    if (!OpenPlayerTurn(index, entry))
        return TurnEnd::kLeft;
    if (hooks.atSavePoint)
        hooks.atSavePoint(index);
    return PlayOpenedTurn(index, entry, hooks);
}

void OpenRound()
{
    Game().turn = NextTurn(Game().turn);
    OnRoundStart();
}

RoundEnd PlayRound(int first, const RoundPlay& play)
{
    CGameWorld& world = *Game().world;
    for (int i = first; i < world.PlayerCount(); ++i) {
        PlayerRecord& player = world.Player(i);
        if (!player.controller)
            continue;
        if (OnlyOnePlayerLeft()) {
            SigGameOver.Fire(1, &player);
            return RoundEnd::kGameOver;
        }
        switch (PlayPlayerTurn(uint8_t(i), i == first ? play.firstEntry : play.laterEntry, play.hooks)) {
        case TurnEnd::kLeft:
            return RoundEnd::kLeft;
        case TurnEnd::kNoPersonLeft:
            if (play.endsWithoutPerson)
                return RoundEnd::kGameOver;
            break;
        case TurnEnd::kEnded:
            break;
        }
    }
    return RoundEnd::kPlayed;
}
