// The steps of a player's turn, written once in their order, for everything
// that plays turns: the turn loop, the rest of the round a loaded game
// finishes, the sim and the benchmarks.
//
// A turn has three phases: its entry (a frame and a stop test), its opening
// (the turn begun, the player announced, the provinces' step) up to the save
// point where the game saves itself and where a loaded game goes on, and its
// play with its end. A driver that stops at the save point (the sim, which
// may save there) runs the opening and the play apart.
#pragma once

#include <cstdint>

// How a turn comes to be played.
enum class TurnEntry : uint8_t {
    kRound,         // a round's turn, from its beginning
    kResumedRound,  // a later player's turn in the round a loaded game finishes
    kLoadedTurn,    // the turn a loaded game stands in, from its save point
};

// What became of a turn.
enum class TurnEnd : uint8_t {
    kEnded,         // played and ended (or its player was eliminated)
    kLeft,          // a stop was asked for: the round is left
    kNoPersonLeft,  // ended, and no person with a controller is left
};

// What a driver does around a player's play (the sim times it and may save
// before it); either may be null.
struct TurnPlayHooks {
    void (*beforePlay)(uint8_t index) = nullptr;
    void (*afterPlay)(uint8_t index) = nullptr;
};

// The opening, up to and through the save point. False when a stop asked
// for on the way leaves the turn.
bool OpenPlayerTurn(uint8_t index, TurnEntry entry);
// The play from the save point, and the turn's end.
TurnEnd PlayOpenedTurn(uint8_t index, TurnEntry entry, const TurnPlayHooks& hooks = {});

// All three phases.
TurnEnd PlayPlayerTurn(uint8_t index, TurnEntry entry);
