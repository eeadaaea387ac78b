#pragma once
// What of a game's end is still owed to a person who was not at the device
// when it came. The game keeps it, and its save with it, until he has been
// shown it: a close on the way leaves it to the resumed game, which shows it
// before anything else.

#include <cstdint>
#include <vector>

#include "core/ref_string.h"

class CGameWorld;

enum class OwedEndKind : uint8_t {
    kKnockedOut = 1,         // his own end: the notice, the lost game and its statistics
    kEndedForEverySeat = 2,  // the notice that another ended the game for every seat
};

struct OwedEnd {
    uint8_t player = 0;  // his index among the world's players
    OwedEndKind kind = OwedEndKind::kKnockedOut;
    // Who ended the game for every seat, and whether as his victory.
    uint8_t endedBy = 0;
    uint8_t victory = 0;
    int32_t turn = 0;  // the turn the end came in, which is what he is told
    bool operator==(const OwedEnd&) const = default;
};

// What the game may owe, in a world as it stands in a turn: an end owed to a
// person, once, that came in a turn already played; his knock-out once he is
// out of the game while another person plays on; an end for every seat
// while he is still in it, brought about in this turn by another player
// (a person, or the computer lord in whose turn the keys were pressed).
// Empty when the list is sound, else why it is not. The game holds what it
// saves to this, and the reader what a save brings, so that a save the game
// writes is one it takes back.
CStr OwedEndsFault(const std::vector<OwedEnd>& owed, const CGameWorld& world, int32_t turn);
