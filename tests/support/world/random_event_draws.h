#pragma once
// The random events of a player's turn opening, drawn on purpose: the state
// of the random generator from which his province step brings the event a
// test wants to see.

#include <cstdint>

class PlayerRecord;
class ProvinceRecord;

// A random event the current player's province step may bring, as a window
// shows it to a person.
enum class Drawn : uint8_t {
    kNothing,
    kVolunteers,  // an offer he can pay for
    kRevolt,
    kDesertion,   // garrison losses that take soldiers
    kLostTaxes,   // taxes lost from a treasury that holds something
    kOtherEvent,  // any of the three above
};

// A state of the random generator from which the player's random events in
// his turn bring the event wanted; -1 when none is found. With fromTicks, the
// low bits of a tick count that seed such a state.
int64_t RandomStateBringing(PlayerRecord& player, Drawn wanted, bool fromTicks = false);

// Unrest for the player to draw: the province farthest from his capital with
// no castle, no capital and no army standing in it becomes his, with an empty
// garrison. Null when the world has none such.
ProvinceRecord* GiveAFarUnguardedProvince(PlayerRecord& player);
