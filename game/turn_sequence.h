// The steps of a player's turn, written once in their order, for everything
// that plays turns: the turn loop, the rest of the round a loaded game
// finishes, the sim and the benchmarks.
//
// A turn has three phases: its entry (a frame and a stop test), its opening
// (the turn begun, the player announced, the provinces' step) up to the save
// point where the game saves itself and where a loaded game goes on, and its
// play with its end. A game saved as a person's turn is begun goes on with
// the rest of that turn's opening. A driver that stops at the save point
// (the sim, which may save there) runs the opening and the play apart.
#pragma once

#include <cstdint>

// How a turn comes to be played.
enum class TurnEntry : uint8_t {
    kRound,                // a round's turn, from its beginning
    kResumedRound,         // a later player's turn in the round a loaded game finishes
    kLoadedTurn,           // the turn a loaded game stands in, from its save point
    kRoundAsLoaded,        // a round's turn whose play half takes the loaded turn's steps again (the sim)
    kLoadedBeforeOpening,  // the turn a loaded game stands in, saved as it was begun: the rest of its opening
};

// What became of a turn.
enum class TurnEnd : uint8_t {
    kEnded,         // played and ended (or its player was eliminated)
    kLeft,          // a stop was asked for: the round is left
    kNoPersonLeft,  // ended, and no person with a controller is left
};

// What a driver does around the halves of a player's turn (the sim sets its
// clock for each half, times the play and may save before it); any may be
// null. The opening hooks are taken by a whole turn only.
struct TurnPlayHooks {
    void (*beforeOpening)(uint8_t index) = nullptr;
    void (*atSavePoint)(uint8_t index) = nullptr;
    void (*beforePlay)(uint8_t index) = nullptr;
    void (*afterPlay)(uint8_t index) = nullptr;
};

// The opening, up to and through the save point. False when a stop asked
// for on the way leaves the turn.
bool OpenPlayerTurn(uint8_t index, TurnEntry entry);
// The play from the save point, and the turn's end.
TurnEnd PlayOpenedTurn(uint8_t index, TurnEntry entry, const TurnPlayHooks& hooks = {});

// All three phases.
TurnEnd PlayPlayerTurn(uint8_t index, TurnEntry entry, const TurnPlayHooks& hooks = {});

// A new round: counted (never past the last turn a game reaches), and its
// round-start step taken.
void OpenRound();

// What became of a round.
enum class RoundEnd : uint8_t {
    kPlayed,
    kLeft,      // a stop was asked for
    kGameOver,  // one player is left, or no person
};

// How a round is played: the entry of its first turn and of the later ones,
// the driver's hooks around each turn, and whether a turn that leaves no
// person ends the game (the sim plays computer players on without one).
struct RoundPlay {
    TurnEntry firstEntry = TurnEntry::kRound;
    TurnEntry laterEntry = TurnEntry::kRound;
    TurnPlayHooks hooks;
    bool endsWithoutPerson = true;
};

// The turns of a round from seat first on, each player with a controller in
// seat order, until one player is left.
RoundEnd PlayRound(int first, const RoundPlay& play = {});
