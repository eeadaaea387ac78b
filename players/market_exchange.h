// The rule every exchange at the market obeys, shared by the market window
// that makes the exchanges and by the controller that takes the result: the
// slider's position on a pair (the kind given, the kind got) decides what is
// given and got at the pair's rate, and no exchange gives more than the
// treasury holds of the kind given.
#pragma once

#include <cstdint>
#include <vector>

#include "game/game_rules.h"
#include "game/resource_bundle.h"

class PlayerRecord;

// One exchange as the market's slider set it.
struct MarketExchange {
    int16_t from = 0;
    int16_t to = 0;
    int32_t position = 0;
};

// Makes one exchange on the treasury at a rate of a for b (a units of the
// kind given buy b of the kind got). False, with the treasury and `made` left
// as they were, when the kinds are not two kinds of the treasury or the
// position lies outside the slider's range for what the treasury holds;
// position 0 is no exchange and always allowed.
bool ApplyMarketExchange(CResourceBundle& treasury, const MarketExchange& exchange, int32_t a, int32_t b,
                         TradingExchange* made = nullptr);

// The same at the rate that the player's income gives the pair.
bool ApplyMarketExchange(const PlayerRecord* player, CResourceBundle& treasury,
                         const MarketExchange& exchange);

// Whether `result` is exactly what these exchanges, made in order at the
// player's rates on the treasury the market was opened with, leave.
bool IsMarketResult(const PlayerRecord* player, const CResourceBundle& opened,
                    const std::vector<MarketExchange>& exchanges, const CResourceBundle& result);
