// Saved games damaged in their head (the header and the mission path after
// it), one field at a time, or at their end, with the check byte sealed
// again: only the reader's own rules can tell such a file from the game's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/saved_game.h"

struct SaveHeadDamage {
    std::string what;
    std::vector<uint8_t> body;  // a sealed body, as after the version word
};

// Every header field but the world name one above and one below what it holds
// and at its limits (0 and its largest value; a text one letter longer, one
// shorter, with its first letter changed, empty and long), the header end written as the game
// writes it; the header end itself so; and the mission path spelt as no
// mission list spells it. Values the field already holds are left out.
// Empty when the body's head cannot be read.
std::vector<SaveHeadDamage> SaveHeadDamages(const std::vector<uint8_t>& body,
                                            uint16_t version = kSavedGameVersion);

// The save with bytes left over between its session and its check byte (one
// zero byte, and four), sealed again: a game never writes one.
std::vector<SaveHeadDamage> BytesLeftOver(const std::vector<uint8_t>& body);

// The save under the titles its mission may have borne when it was written
// (the world name changed as a text is above), sealed again: no damage, as
// a retitled or translated mission leaves its saves' headers behind.
std::vector<SaveHeadDamage> StaleTitles(const std::vector<uint8_t>& body,
                                        uint16_t version = kSavedGameVersion);
