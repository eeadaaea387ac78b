#pragma once
// What of a game's end is still owed to a person who was not at the device
// when it came. The game keeps it, and its save with it, until he has been
// shown it: a close on the way leaves it to the resumed game, which shows it
// before anything else.

#include <cstdint>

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
