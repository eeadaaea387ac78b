#include "game/game_reach.h"

#include <algorithm>
#include <bitset>
#include <vector>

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
    return Amount::Holds(value);
}

bool IsCount(int64_t value)
{
    return Tally::Holds(value);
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
    return stats.battles.WithinLimits() && stats.victories.WithinLimits() && stats.defeats.WithinLimits() &&
           stats.retreats.WithinLimits() && IsRating(stats.incomeRating) && IsRating(stats.strengthRating);
}

bool NameWithinReach(const CStr& name)
{
    return name.Length() <= kPlayerNameLength;
}

int32_t HeroSkillPointsFor(int32_t experience)
{
    int32_t sum = kHeroStartSkillPoints;
    while (PendingLevelUpsFor(uint32_t(sum), experience) >= 1)
        ++sum;
    return sum;
}

int32_t MostHeroSkillPoints()
{
    static const int32_t most = HeroSkillPointsFor(kMaxAmount);
    return most;
}

bool HeroSkillsWithinReach(int32_t battle, int32_t builder, int32_t stealth, int32_t experience)
{
    if (battle < 0 || builder < 0 || stealth < 0)
        return false;
    return battle + builder + stealth <= HeroSkillPointsFor(experience);
}

bool HeroLevelWithinReach(int32_t level, int32_t experience)
{
    return level >= 1 && level <= LevelFromValue(experience);
}

bool SatisfactionWithinReach(const RuleFraction& satisfaction, uint32_t kind, int32_t turn)
{
    const RuleFraction& start = kind == 2 ? Rules().satisfactionStartKind2 : Rules().satisfactionStart;
    // Income, and with it the tax level's growth, comes once a turn; the
    // turn a game starts in counts too. The lowest tax level adds the most
    // hundredths a turn. The whole value is held, not only its units: a
    // value with more hundredths than the turns gave would pass a unit
    // further than the bound at a turn to come.
    const int64_t most =
        int64_t(start.units) * 100 + start.hundredths + int64_t(TaxGrowth(0)) * (int64_t(turn) + 1);
    // Growth carries whole units out of the hundredths; until the first, the
    // rules' own hundredths stand.
    if (satisfaction.hundredths >= 100 && satisfaction.hundredths != start.hundredths)
        return false;
    // The units stop at 0xFFFF, where any hundredths may stand.
    if (satisfaction.units == 0xFFFF)
        return most >= int64_t(0xFFFF) * 100;
    return int64_t(satisfaction.units) * 100 + satisfaction.hundredths <= most;
}

bool PersonalityWithinReach(uint8_t personality, int32_t experience)
{
    // One set of leanings for each count of skill points, from the starting
    // points to the most any hero holds.
    static const std::vector<std::bitset<256>> reachable = [] {
        std::vector<std::bitset<256>> sets(size_t(MostHeroSkillPoints()) + 1);
        for (int32_t most = kHeroStartSkillPoints; most <= MostHeroSkillPoints(); ++most) {
            std::bitset<256>& set = sets[size_t(most)];
            // A player record's own leaning until a game sets it.
            set.set(PlayerRecord().personality);
            for (int32_t battle = 0; battle <= most; ++battle)
                for (int32_t builder = 0; battle + builder <= most; ++builder)
                    set.set(PersonalityFromSkills(uint8_t(battle), uint8_t(builder)));
        }
        return sets;
    }();
    const int32_t points = std::min(HeroSkillPointsFor(experience), MostHeroSkillPoints());
    return reachable[size_t(points)].test(personality);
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
