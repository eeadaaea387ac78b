/*
 * Checks and makes market exchanges on a treasury. The overload that takes a rate checks the kinds
 * and the slider position, then moves what TradingAtPosition yields. The player overload first
 * fetches the pair's rates through TradingRates. IsMarketResult replays the exchanges in order on
 * a copy of the opened treasury and compares the outcome with the result.
 */
#include "players/market_exchange.h"

bool ApplyMarketExchange(CResourceBundle& treasury, const MarketExchange& exchange, int32_t a, int32_t b,
                         TradingExchange* made)
{
    const int32_t kinds = treasury.Count();
    if (exchange.from < 0 || exchange.from >= kinds || exchange.to < 0 || exchange.to >= kinds ||
        exchange.from == exchange.to || exchange.position < 0)
        return false;
    // The slider's upper bound depends on both what is held of the kind given and the room left
    // below kMaxAmount in the kind got.
    if (exchange.position >
        TradingSliderMax(treasury[exchange.from], kMaxAmount - treasury[exchange.to], a, b))
        return false;
    const TradingExchange e = TradingAtPosition(exchange.position, a, b);
    treasury[exchange.from].Add(-int64_t(e.give));
    treasury[exchange.to].Add(e.get);
    if (made != nullptr)
        *made = e;
    return true;
}

bool ApplyMarketExchange(const PlayerRecord* player, CResourceBundle& treasury,
                         const MarketExchange& exchange)
{
    int32_t a = 0;
    int32_t b = 0;
    TradingRates(player, exchange.from, exchange.to, &a, &b);
    return ApplyMarketExchange(treasury, exchange, a, b);
}

bool IsMarketResult(const PlayerRecord* player, const CResourceBundle& opened,
                    const std::vector<MarketExchange>& exchanges, const CResourceBundle& result)
{
    CResourceBundle treasury = opened;
    for (const MarketExchange& exchange : exchanges) {
        if (!ApplyMarketExchange(player, treasury, exchange))
            return false;
    }
    return treasury.Count() == result.Count() && treasury.Equals(result);
}
