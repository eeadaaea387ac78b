#include "game/game_reach.h"

#include <algorithm>
#include <bitset>

#include "game/army.h"
#include "game/game_rules.h"
#include "game/game_world.h"
#include "game/player_record.h"
#include "game/resource_bundle.h"

namespace {
constexpr int32_t kHighestRating = 100;

bool IsRating(int16_t value)
{
    return value >= 0 && value <= kHighestRating;
}
}  // namespace

int32_t NextTurn(int32_t turn)
{
    return turn < kMaxTurn ? turn + 1 : kMaxTurn;
}

bool IsAmount(int64_t value)
{
    return value >= -kMaxAmount && value <= kMaxAmount;
}

bool IsCount(int64_t value)
{
    return value >= 0 && value <= kMaxAmount;
}

bool AmountsFit(const CResourceBundle& bundle)
{
    for (int i = 0; i < bundle.Count(); ++i)
        if (!IsAmount(bundle[i]))
            return false;
    return true;
}

bool CountsFit(const CArmy& army)
{
    for (int i = 0; i < army.Count(); ++i)
        if (!IsCount(army.Item(i)->count))
            return false;
    return true;
}

bool StatisticsFit(const CPlayerStats& stats)
{
    for (const CResourceBundle* bundle : {&stats.taxes, &stats.spent, &stats.stolen, &stats.theft})
        if (!AmountsFit(*bundle))
            return false;
    for (const CArmy* army :
         {&stats.recruited, &stats.joined, &stats.killed, &stats.lost, &stats.finalArmy, &stats.assassinated})
        if (!CountsFit(*army))
            return false;
    return IsCount(stats.battles) && IsCount(stats.victories) && IsCount(stats.defeats) &&
           IsCount(stats.retreats) && IsRating(stats.incomeRating) && IsRating(stats.strengthRating);
}

bool NameWithinReach(const CStr& name)
{
    return name.Length() <= kPlayerNameLength;
}

int32_t MostHeroSkillPoints()
{
    static const int32_t most = [] {
        int32_t sum = kHeroStartSkillPoints;
        while (PendingLevelUpsFor(uint32_t(sum), kMaxAmount) >= 1)
            ++sum;
        return sum;
    }();
    return most;
}

bool HeroSkillsWithinReach(int32_t battle, int32_t builder, int32_t stealth, int32_t experience)
{
    if (battle < 0 || builder < 0 || stealth < 0)
        return false;
    const int32_t sum = battle + builder + stealth;
    if (sum <= kHeroStartSkillPoints)
        return true;
    // The last point was bought at one point less, with the experience the
    // hero has now at most.
    return PendingLevelUpsFor(uint32_t(sum - 1), experience) >= 1;
}

bool HeroLevelWithinReach(int32_t level, int32_t experience)
{
    return level >= 1 && level <= LevelFromValue(experience);
}

bool SatisfactionWithinReach(const RuleFraction& satisfaction, uint32_t kind, int32_t turn)
{
    const RuleFraction& start = kind == 2 ? Rules().satisfactionStartKind2 : Rules().satisfactionStart;
    // Income, and with it the tax level's growth, comes once a turn; the
    // turn a game starts in counts too.
    // The lowest tax level adds the most hundredths a turn.
    const int64_t grown = int64_t(start.hundredths) + int64_t(TaxGrowth(0)) * (int64_t(turn) + 1);
    const int64_t most = std::min<int64_t>(int64_t(start.units) + grown / 100, 0xFFFF);
    if (satisfaction.units > most)
        return false;
    // Growth carries whole units out of the hundredths; until the first, the
    // rules' own hundredths stand.
    return satisfaction.hundredths < 100 || satisfaction.hundredths == start.hundredths;
}

bool PersonalityWithinReach(uint8_t personality)
{
    static const std::bitset<256> reachable = [] {
        std::bitset<256> set;
        // A player record's own leaning until a game sets it.
        set.set(PlayerRecord().personality);
        // The leaning is taken from the skills a game starts with and kept
        // as it is, however many points the hero buys later.
        const int32_t most = kHeroStartSkillPoints;
        for (int32_t battle = 0; battle <= most; ++battle)
            for (int32_t builder = 0; battle + builder <= most; ++builder)
                set.set(PersonalityFromSkills(uint8_t(battle), uint8_t(builder)));
        return set;
    }();
    return reachable.test(personality);
}

int32_t MostCastleProgress()
{
    return CastleBuildRate(MostHeroSkillPoints());
}

int32_t MostCastleTurnsLeft()
{
    const int32_t slowest = CastleBuildRate(0);
    const int32_t building = (100 + slowest - 1) / slowest;
    return std::max({building, int32_t(Rules().completeCastleTurns), int32_t(Rules().worksTurns)});
}
