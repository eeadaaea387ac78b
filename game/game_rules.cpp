/*
 * Reads the rules text into the one global GameRules record and computes, from it, the game's
 * formulas: covert operation chances and costs, battle and level experience, taxes, recruiting
 * limits, revolt chances and market rates. Load opens the text, and LoadFrom walks its sections in
 * a fixed order, reading positional values through ReadCostList and ReadFraction. The formulas
 * also read shared session state: the world's provinces through GameWorld(), the distance map
 * through GameDistanceMap(), and the player whose turn it is. The revolt functions that measure
 * from the capital recompute the shared distance map, so they snapshot it first and restore it
 * afterwards.
 */
#include "game/game_rules.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/int_math.h"
#include "core/pack_format.h"
#include "core/text_section_reader.h"
#include "game/game_world.h"
#include "game/player_record.h"
#include "game/province_distance_map.h"
#include "game/province_record.h"
#include "game/running_game.h"
#include "game/squad_type.h"

void RuleFraction::Add(const RuleFraction& other)
{
    uint32_t u = uint32_t(units) + other.units;
    uint32_t h = uint32_t(hundredths) + other.hundredths;
    // A denominator of 0 would divide by zero below, so it counts as 100.
    const uint32_t den = denominator ? denominator : 100;
    if (h >= den) {
        u += h / den;
        h %= den;
    }
    // Units saturate at 65535 instead of wrapping. The hundredths left are below a denominator of
    // at most 255, so they fit 16 bits.
    units = uint16_t(std::min<uint32_t>(u, 0xFFFF));
    hundredths = uint16_t(h);
}

void RuleFraction::SubtractUnits(uint16_t n)
{
    units = units > n ? uint16_t(units - n) : 0;
}

// The record is a function-local static, built on the first call with the header's initial values;
// Load writes into this same object.
GameRules& Rules()
{
    static GameRules rules;
    return rules;
}

namespace {

// Reads a count line, then up to that many "kindNN" lines into bundle; a failed read or a short
// line stops the list early.
void ReadCostList(TextSectionReader& reader, CResourceBundle& bundle)
{
    // A fresh bundle takes the kinds of the world being loaded.
    bundle = CResourceBundle();
    // Every kind starts at 0, so the kinds a list omits stay 0.
    bundle.Zero();
    const int32_t n = reader.ReadInt(0);
    for (int32_t i = 0; i < n; ++i) {
        CStr line;
        if (!reader.ReadLine(line))
            break;
        // Four letters and at least one digit: "metl5" is as good as "metl05".
        // A shorter line ends the list and is consumed with it.
        if (line.Length() < 5)
            break;
        // The first four characters form the kind code. The digits after them are the amount, and
        // atoi gives 0 where none parse.
        const uint32_t kind = FourCCFromChars(line.Chars());
        bundle.Set(kind, std::atoi(line.Chars() + 4));
    }
}

// Reads one "a.b" line: "2.25" gives 2 units and 25 hundredths, but "1.5" gives 5 hundredths,
// because each side is parsed as a whole number. A failed read leaves value untouched.
void ReadFraction(TextSectionReader& reader, RuleFraction& value)
{
    CStr line;
    if (!reader.ReadLine(line))
        return;
    const char* text = line.Chars();
    const char* dot = std::strchr(text, '.');
    if (!dot)
        return;  // a line without "." keeps the previous value
    value.units = uint16_t(std::atoi(text));
    value.hundredths = uint16_t(std::atoi(dot + 1));
    value.denominator = 100;
}

// Every province owned by the hero's player; at least 1 so the bonus terms
// never divide by zero for a player that holds nothing.
int32_t ProvincesOfHero(const HeroRecord* hero)
{
    const CGameWorld* world = GameWorld();
    int32_t n = 0;
    if (world && hero) {
        for (int i = 0; i < world->ProvinceCount(); ++i)
            if (world->Province(i).owner == hero->owner)
                ++n;
    }
    return std::max(n, 1);
}

// The percentage by which a guild in the capital of the hero's owner scales robbery chances: 100
// plus 10 per guild level, so level 2 gives 120. With no world, hero or owner, a capital index
// past the provinces, or no guild there, it is 100.
int32_t GuildFactor(const HeroRecord* hero)
{
    const CGameWorld* world = GameWorld();
    if (!world || !hero || !hero->owner)
        return 100;
    const uint8_t capital = hero->owner->capital;
    if (capital >= world->ProvinceCount())
        return 100;
    const ProvinceRecord& p = world->Province(capital);
    if (p.HasCastle() && (p.castle.buildings & kBuildingGuild))
        return 100 + 10 * p.castle.guildLevel;
    return 100;
}

// The bounds must lie within int16, so the narrowing keeps the clamped value exact.
int16_t Clamp16(int32_t v, int32_t lo, int32_t hi)
{
    return int16_t(std::clamp(v, lo, hi));
}

// A castle counts only while its percent is above 0.
bool HasStandingCastle(const ProvinceRecord* province)
{
    return province && province->HasCastle() && province->castle.percent > 0;
}

}  // namespace

// Static: whatever object it is called on, it fills the global record from Rules(). It fails when
// the text cannot be opened and otherwise returns LoadFrom's result.
bool GameRules::Load()
{
    TextSectionReader reader;
    if (!reader.Open("/Rules/Map/map", pack_format::kTextTableType, 15))
        return false;
    return Rules().LoadFrom(reader);
}

// Values are positional: within a section, each ReadInt, ReadCostList and ReadFraction takes the
// next entry, so the calls must keep the text's order. Sections are looked up as [castle],
// [trading], [operations], [battle], [common], and a missing one returns false at once.
bool GameRules::LoadFrom(TextSectionReader& r)
{
    if (!r.FindSection("[castle]"))
        return false;
    castleGold = r.ReadInt(5);
    bankGold = r.ReadInt(5);
    castleUnused3 = r.ReadInt(7);
    castleUnused4 = r.ReadInt(5);
    catapultLimit = uint8_t(r.ReadInt(2));
    castleUnused6 = uint8_t(r.ReadInt(4));
    castleExperience = r.ReadInt(250);
    worksExperience = r.ReadInt(50);
    ReadCostList(r, castleCost);
    ReadCostList(r, moatCost);
    ReadCostList(r, catapultCost);
    ReadCostList(r, wallsCost);
    ReadCostList(r, marketCost);
    ReadCostList(r, tavernCost);
    ReadCostList(r, bankCost);
    // The guild lists follow one another, one for each entry of guildCost.
    for (auto& g : guildCost)
        ReadCostList(r, g);
    ReadCostList(r, metalMineCost);
    ReadCostList(r, stoneMineCost);
    ReadCostList(r, metalMineIncome);
    ReadCostList(r, stoneMineIncome);
    ReadFraction(r, castleFraction);

    if (!r.FindSection("[trading]"))
        return false;
    tradingUnused[0] = r.ReadInt(300);
    tradingUnused[1] = r.ReadInt(10);
    tradingUnused[2] = r.ReadInt(10);

    if (!r.FindSection("[operations]"))
        return false;
    ReadCostList(r, scoutCost);
    scoutCastleFactor = r.ReadInt(0);
    scoutBase = r.ReadInt(0);
    scoutStep = r.ReadInt(0);
    scoutBonus = r.ReadInt(0);
    ReadCostList(r, deceaseCost);
    deceaseMovePoints = r.ReadInt(0);
    deceaseKillPercent = r.ReadInt(0);
    deceaseCapPerStealth = r.ReadInt(0);
    deceaseBase = r.ReadInt(0);
    deceaseStep = r.ReadInt(0);
    deceaseBonus = r.ReadInt(0);
    maxRaiders = r.ReadInt(0);
    ReadFraction(r, operationsFraction);
    killExpChunk = r.ReadInt(0);
    killExpValue = r.ReadInt(0);
    killExpDrop = r.ReadInt(0);
    ReadCostList(r, robberyCost);
    robberyMovePoints = r.ReadInt(0);
    robberyGoldPercent = r.ReadInt(0);
    robberyBase = r.ReadInt(0);
    robberyStep = r.ReadInt(0);
    robberyBonus = r.ReadInt(0);
    robberyTriesBase = r.ReadInt(0);
    ReadFraction(r, robberyFraction);
    robberyExpFactor = r.ReadInt(0);
    robberyExpCap = r.ReadInt(0);

    if (!r.FindSection("[battle]"))
        return false;
    battleBase = r.ReadInt(0);
    battleFactor = r.ReadInt(0);
    catapultExperience = r.ReadInt(0);
    moatBonus = r.ReadInt(0);
    wallsBonus = r.ReadInt(0);
    ReadCostList(r, siegeCost);
    captureExperience = r.ReadInt(0);
    emptyCaptureExperience = r.ReadInt(0);

    if (!r.FindSection("[common]"))
        return false;
    ReadFraction(r, satisfactionStart);
    ReadFraction(r, satisfactionStartKind2);
    // The random generator is reseeded only once every section has been found.
    ReseedRandomFromTicks();
    return true;
}

// The scout cost is the rules' bundle, multiplied by scoutCastleFactor when the target province
// has a castle.
void GameRules::ScoutCost(CResourceBundle& out, const ProvinceRecord* province) const
{
    out = scoutCost;
    if (province && province->HasCastle())
        out.Multiply(scoutCastleFactor);
}

// Both heroes must be non-null. The chance is base + stealth difference x step + bonus shared over
// the target's provinces, held to 15..95: base 50, stealth 3 against 1, step 5 and a bonus of 20
// over 4 provinces give 50 + 10 + 5 = 65.
int16_t GameRules::ScoutChance(const HeroRecord* own, const HeroRecord* target) const
{
    const int32_t n = ProvincesOfHero(target);
    const int32_t c =
        scoutBase + (int32_t(own->stealth) - int32_t(target->stealth)) * scoutStep + scoutBonus / n;
    return Clamp16(c, 15, 95);
}

int16_t GameRules::RobberyTries(const HeroRecord* hero) const
{
    return int16_t(robberyTriesBase + hero->stealth);
}

// Shaped like ScoutChance, then scaled by both sides' guild factors and held to 15..90: 60 with a
// level-2 guild against none gives 60 x 120 / 100 = 72.
int16_t GameRules::RobberyChance(const HeroRecord* own, const HeroRecord* victim) const
{
    const int32_t n = ProvincesOfHero(victim);
    const int32_t a =
        robberyBase + (int32_t(own->stealth) - int32_t(victim->stealth)) * robberyStep + robberyBonus / n;
    const int32_t c = a * GuildFactor(own) / GuildFactor(victim);
    return Clamp16(c, 15, 90);
}

// Multiplies in 64 bits before dividing by 10: factor 3 and amount 50 give 15, capped at
// robberyExpCap.
int32_t GameRules::RobberyLoot(int32_t amount) const
{
    return std::min(robberyExpCap, int32_t(int64_t(robberyExpFactor) * amount / 10));
}

namespace {
// The raiders' cost is counted with an 8-bit multiplier, so no more than
// 255 are ever offered.
constexpr int32_t kMostRaidersPriced = 255;
}  // namespace

// Example: 5 tries, a gold price of 10 and 32 gold in the treasury offer 3 raiders.
int32_t GameRules::RobberyRaidersOffered(const HeroRecord* hero, const CResourceBundle& treasury) const
{
    const int32_t tries = RobberyTries(hero);
    // Without a price the gold sets no limit (a price of 0 must not divide).
    const int32_t price = robberyCost.GetByChars("gold");
    const int32_t affordable = price > 0 ? treasury.GetByChars("gold") / price : tries;
    const int16_t m = static_cast<int16_t>(tries < affordable ? tries : affordable);
    return std::min<int32_t>(m, kMostRaidersPriced);
}

// Only the low 8 bits of the count are multiplied, which kMostRaidersPriced keeps the offers
// within.
CResourceBundle GameRules::RaidersCost(const CResourceBundle& perRaider, int32_t raiders)
{
    return CResourceBundle::MultipliedCopy(perRaider, raiders & 0xFF);
}

// The treasury's count is then held to maxRaiders and to 255.
int32_t GameRules::DeceaseRaidersOffered(const CResourceBundle& treasury) const
{
    // With a free operation only the rules' limit counts.
    int32_t m = deceaseCost.IsZero() ? maxRaiders : treasury.TimesAffordable(deceaseCost);
    if (maxRaiders < m)
        m = maxRaiders;
    return std::min(m, kMostRaidersPriced);
}

// The clamp comes before the castle cut, so a castle lowers the range to 11..67: 90 x 75 / 100 =
// 67 and 15 gives 11.
int16_t GameRules::DeceaseChance(const HeroRecord* own, const HeroRecord* target,
                                 const ProvinceRecord* province) const
{
    const int32_t n = ProvincesOfHero(target);
    int32_t c =
        deceaseBase + (int32_t(own->stealth) - int32_t(target->stealth)) * deceaseStep + deceaseBonus / n;
    c = std::clamp(c, 15, 90);
    if (province && province->HasCastle())
        c = c * 75 / 100;
    return int16_t(c);
}

// Sums value x kills / 10 over chunks of killExpChunk kills, lowering the value by killExpDrop
// after each chunk: chunk 10, value 20, drop 5 and 25 kills give 20 + 15 + 5 = 40. Both running
// values are clamped to 32 bits every chunk.
int32_t GameRules::DeceaseExperience(int32_t n) const
{
    // In 64 bits: the rules text is data, and a hostile drop must not wrap.
    int64_t e = 0;
    int64_t v = killExpValue;
    while (n > 0) {
        // A chunk of 0 or less would never shrink n; take the whole rest at once.
        const int32_t k = killExpChunk > 0 ? std::min(n, killExpChunk) : n;
        e += v * k / 10;
        v -= killExpDrop;
        n -= k;
        e = std::clamp<int64_t>(e, INT32_MIN, INT32_MAX);
        v = std::clamp<int64_t>(v, INT32_MIN, INT32_MAX);
    }
    // The value per unit falls with every chunk and turns negative for a
    // large kill: a strike that succeeds never costs the hero experience.
    return int32_t(std::max<int64_t>(e, 0));
}

// Counts what the loser lost plus a fifth of the winner's losses, then takes base + factor x that.
// A standing castle cuts a defender's win to 70 per cent and raises a capture to 150, or to 200 at
// the owner's capital, plus the moat and walls bonuses. Example: loser 100 to 40 and winner 100 to
// 90 give 60 + 2 = 62; base 10 and factor 2 give 134, and taking a capital with a moat bonus of 20
// gives 288.
int16_t GameRules::BattleValue(uint32_t winnerBefore, uint32_t loserBefore, uint32_t winnerAfter,
                               uint32_t loserAfter, uint8_t attackerWon, const ProvinceRecord* province) const
{
    const int64_t v = (int64_t(loserBefore) - int64_t(loserAfter)) +
                      (int64_t(winnerBefore) - int64_t(winnerAfter)) * 20 / 100;
    int64_t e = battleBase + int64_t(battleFactor) * v;
    if (HasStandingCastle(province) && !attackerWon) {
        e = e * 7 / 10;
    } else if (HasStandingCastle(province)) {
        const bool capital = province->owner && province->owner->capital == province->index;
        e = capital ? e * 20 / 10 : e * 15 / 10;
        if (province->castle.moat)
            e += moatBonus;
        if (province->castle.fortWalls)
            e += wallsBonus;
    }
    return BattleExperience(e);
}

int16_t BattleExperience(int64_t value)
{
    return int16_t(std::clamp<int64_t>(value, 0, INT16_MAX));
}

// Level 1 lies below 250 experience, with one more for each doubling: 250 gives 2, while 500 and
// 700 give 3. The 64-bit threshold passes any int32 experience without wrapping.
int32_t LevelFromValue(int32_t experience)
{
    int32_t level = 1;
    int64_t t = 250;
    while (experience >= t) {
        ++level;
        t *= 2;
    }
    return level;
}

namespace {
// 250 x 2^shift, saturated to 32 bits; negative shifts give 0 as they
// always have.
uint64_t Threshold(int32_t shift)
{
    if (shift < 0)
        return 0;
    if (shift >= 32)
        return 0xFFFFFFFFull;
    // Up to shift 31, the 64-bit shift cannot overflow; the result is capped at the largest 32-bit
    // value.
    return std::min<uint64_t>(uint64_t(250) << shift, 0xFFFFFFFFull);
}
// Bounds both threshold loops below.
constexpr int32_t kMaxLevelUps = 64;
}  // namespace

// A skill sum's thresholds start at shift sum - 6, so a sum of 6 has 250, 500, 1000 and so on, and
// experience 600 returns 1000. Sums below 6 begin with zero thresholds, which any experience of 0
// or more passes.
uint32_t NextLevelThresholdFor(uint32_t skillSum, int32_t experience)
{
    for (int32_t k = 0; k <= kMaxLevelUps; ++k) {
        const uint64_t t = Threshold(int32_t(skillSum) - 6 + k);
        if (int64_t(experience) < int64_t(t))
            return uint32_t(t);
    }
    return 0xFFFFFFFFu;
}

// Counts the thresholds the experience has reached from the same start, stopping at the saturated
// one or at kMaxLevelUps. A sum of 6 with 1200 experience reaches 250, 500 and 1000, giving 3; a
// sum of 5 with 0 experience reaches only the zero threshold, giving 1.
int32_t PendingLevelUpsFor(uint32_t skillSum, int32_t experience)
{
    int32_t n = 0;
    while (n < kMaxLevelUps) {
        const uint64_t t = Threshold(int32_t(skillSum) - 6 + n);
        if (t == 0xFFFFFFFFull || int64_t(experience) < int64_t(t))
            break;
        ++n;
    }
    return n;
}

uint32_t NextLevelThreshold(const HeroRecord* hero)
{
    return NextLevelThresholdFor(uint32_t(hero->battle) + hero->builder + hero->stealth, hero->experience);
}

int32_t PendingLevelUps(const HeroRecord* hero)
{
    return PendingLevelUpsFor(uint32_t(hero->battle) + hero->builder + hero->stealth, hero->experience);
}

// Builder 3 gives 30 a turn.
int32_t CastleBuildRate(int32_t builder)
{
    return builder * 5 + 15;
}

// Level 2 and every value outside 0..3 give 100 per cent.
int32_t TaxPercent(int32_t level)
{
    switch (level) {
    case 0:
        return 40;
    case 1:
        return 70;
    case 3:
        return 130;
    default:
        return 100;
    }
}

// The percent is taken as its low 8 bits. Up to 40 is level 0, 41..70 level 1, 71..100 level 2,
// and anything above is level 3.
int32_t TaxLevelFromPercent(int32_t percent)
{
    const uint8_t p = uint8_t(percent);
    if (p <= 40)
        return 0;
    if (p <= 70)
        return 1;
    if (p <= 100)
        return 2;
    return 3;
}

// Satisfaction gained per turn, in hundredths: 9 at level 0, 3 at level 1, none otherwise.
int32_t TaxGrowth(int32_t level)
{
    return level == 0 ? 9 : level == 1 ? 3 : 0;
}
int32_t TaxMoraleDelta(int32_t level)
{
    return level == 3 ? -1 : 0;
}

// Levels 0 and 1 add 0.09 or 0.03 to the hero's satisfaction, with carry; level 3 takes one whole
// unit, not below 0; any other level leaves it alone.
void ApplyTaxLevel(int32_t level, HeroRecord* hero)
{
    if (!hero)
        return;
    if (level == 0 || level == 1) {
        RuleFraction f;
        f.hundredths = uint16_t(TaxGrowth(level));
        hero->satisfaction.Add(f);
    } else if (level == 3) {
        hero->satisfaction.SubtractUnits(1);
    }
}

// An income of 250 at level 0 gives 100. The rate is 9 at level 0, 3 at level 1, 0 at level 2 and
// -10 at level 3.
TaxOutlook TaxOutlookOf(int32_t level, int32_t incomeBase)
{
    TaxOutlook outlook;
    outlook.percent = uint8_t(TaxPercent(level));
    outlook.income = int32_t(int64_t(incomeBase) * outlook.percent / 100);
    outlook.satisfactionRate = TaxMoraleDelta(level) * 10 + TaxGrowth(level);
    return outlook;
}

// A missing squad or type, or a buy quantity below 1, weighs 1.
int32_t SquadTypeWeight(const CSquad* squad)
{
    if (!squad || !squad->type)
        return 1;
    return std::max<int32_t>(1, squad->type->buyQuantity);
}

// Example: 4 owned provinces, weight 10 and 25 units already in that slot leave room for 15; if
// the treasury pays for 8, the limit is 8.
int32_t GarrisonRecruitLimit(const PlayerRecord* player, const CSquad* squad, int32_t slot)
{
    const CGameWorld* world = GameWorld();
    if (!player || !squad || !world)
        return 0;
    int32_t owned = 0;
    int32_t held = 0;
    for (int32_t i = world->ProvinceCount() - 1; i >= 0; --i) {
        const ProvinceRecord& p = world->Province(i);
        if (p.owner != player)
            continue;
        ++owned;
        // A slot past a province's garrison counts nothing there.
        if (const CSquad* kept = slot >= 0 && slot < p.garrison.Count() ? p.garrison.Item(slot) : nullptr)
            held += kept->count;
    }
    const int32_t room = owned * SquadTypeWeight(squad) - held;
    const int32_t affordable = squad->type ? player->treasury.TimesAffordable(squad->type->cost) : 0;
    // A limit below what is already there offers nothing more.
    return std::max(0, std::min(room, affordable));
}

namespace {

int32_t ForceOf(const CSquad* squad)
{
    return squad && squad->type ? squad->type->forceCoefficient : 0;
}

// A distance is measured against an eighth of the province count, never less than 5: 64 provinces
// give 8 and 30 give 5.
int32_t DistanceDivisor()
{
    const CGameWorld* world = GameWorld();
    const int32_t n = world ? world->ProvinceCount() : 0;
    return std::max(5, n / 8);
}

// The slot weight w of the revolt formulas: what a full garrison of the
// player's armies would be worth.
int32_t SlotWeight(const PlayerRecord* player)
{
    // Force x weight summed over the army's squads, at least 1, because StrengthRank divides by
    // it.
    int32_t w = 0;
    for (int i = 0; i < player->army.Count(); ++i) {
        const CSquad* s = player->army.Item(i);
        w += ForceOf(s) * SquadTypeWeight(s);
    }
    return std::max(w, 1);
}

int64_t GarrisonPendingStrength(const PlayerRecord* player, const ProvinceRecord* province)
{
    int64_t s = 0;
    // Army slot i pairs with garrison slot i, only as far as both lists go.
    const int n = std::min(player->army.Count(), province->garrison.Count());
    for (int i = 0; i < n; ++i)
        s += ForceOf(player->army.Item(i)) * province->garrison.Item(i)->pending;
    return s;
}

// Ranks a garrison's strength against the slot weight from 0 to 7: g 80 and w 10 give 797, held to
// 7, while g 5 and w 100 give 2. A negative strength ranks 0.
int32_t StrengthRank(int64_t g, int32_t w)
{
    if (g < 0)
        return 0;
    return int32_t(std::clamp<int64_t>(g * 100 / w - 3, 0, 7));
}

// Satisfaction of 26 units or more cuts the chance to 70 per cent, 16..25 cuts it to 85, and below
// 2 raises it to 120; the result is capped at 100. Difficulty 1..3 cuts further to 80, 70 or 60
// per cent, but only while the player whose turn it is (CurrentPlayer, not the argument) is not
// human.
int32_t ScaleBySatisfactionAndDifficulty(const PlayerRecord* player, int32_t c)
{
    const uint16_t L = player->hero.satisfaction.units;
    if (L >= 26)
        c = c * 70 / 100;
    else if (L >= 16)
        c = c * 85 / 100;
    else if (L < 2)
        c = c * 120 / 100;
    c = std::min(c, 100);
    const PlayerRecord* current = CurrentPlayer();
    if (current && !current->IsHuman()) {
        switch (Game().difficulty) {
        case 1:
            c = c * 80 / 100;
            break;
        case 2:
            c = c * 70 / 100;
            break;
        case 3:
            c = c * 60 / 100;
            break;
        default:
            break;
        }
    }
    return std::max(c, 0);
}

// A province with a castle, or with one being built, never revolts.
bool RevoltImpossible(const ProvinceRecord* province)
{
    return province->HasCastle() || province->castle.work == kWorkBuildCastle;
}

}  // namespace

// The distance comes from the session's distance map as last computed. The base is 80 x distance /
// divisor, at most 80, and each rank removes a seventh: distance 3, divisor 5 and rank 2 give base
// 48, then (100 - 28) x 48 / 100 = 34. Rank 7 gives 0.
int16_t RevoltChance(const PlayerRecord* player, const ProvinceRecord* province)
{
    if (!player || !province || RevoltImpossible(province))
        return 0;
    const CProvinceDistanceMap* map = GameDistanceMap();
    const int32_t d = map ? map->Distance(province->index) : 0;
    const int32_t base = std::min(80, d * 80 / DistanceDivisor());
    const int32_t w = SlotWeight(player);
    const int64_t g = province->garrison.Strength() + GarrisonPendingStrength(player, province);
    const int32_t r = StrengthRank(g, w);
    const int32_t c = (100 - r * 100 / 7) * base / 100;
    return int16_t(ScaleBySatisfactionAndDifficulty(player, c));
}

// A non-null transfer needs one entry per squad of the player's army, and force x entry is taken
// out of the garrison. pending adds the recruits under way. afterMove gives 0 where the army
// already stands and otherwise also scales by the distance as the map stands.
int16_t RevoltChanceAfterTransfer(const PlayerRecord* player, const ProvinceRecord* province,
                                  const int32_t* transfer, uint8_t pending, uint8_t afterMove)
{
    if (!player || !province || RevoltImpossible(province))
        return 0;
    if (afterMove && player->armyLocation == province->index)
        return 0;
    CProvinceDistanceMap* map = GameDistanceMap();
    const int32_t d2 = map ? map->Distance(province->index) : 0;
    int32_t d1 = d2;
    // The capital's distances overwrite the map, so it is snapshotted and restored. A capital
    // outside the map leaves both distances at the current one.
    if (map && player->capital < map->Count()) {
        map->SaveSnapshot();
        map->ComputeAll(player->capital, 0);
        d1 = map->Distance(province->index);
        map->RestoreSnapshot();
    }
    const int32_t div = DistanceDivisor();
    const int32_t base1 = std::min(80, d1 * 80 / div);
    const int32_t base2 = std::min(80, d2 * 80 / div);
    const int32_t w = SlotWeight(player);
    int64_t s = 0;
    if (transfer) {
        for (int i = 0; i < player->army.Count(); ++i)
            s -= int64_t(ForceOf(player->army.Item(i))) * transfer[i];
    }
    if (pending)
        s += GarrisonPendingStrength(player, province);
    // The strength is floored at 0 after the removals.
    const int64_t g = std::max<int64_t>(0, province->garrison.Strength() + s);
    const int32_t r = StrengthRank(g, w);
    int32_t c = (100 - r * 100 / 7) * base1 / 100;
    if (afterMove)
        c = c * base2 / 100;
    return int16_t(ScaleBySatisfactionAndDifficulty(player, c));
}

int16_t RevoltChanceOfPlannedTransfer(const PlayerRecord* player, const ProvinceRecord* province,
                                      const std::vector<int32_t>& deltas)
{
    // The rule reads one delta per squad of the army: hand it a list of
    // exactly that length whatever the plan holds.
    std::vector<int32_t> transfer(player ? size_t(player->army.Count()) : 0, 0);
    std::copy_n(deltas.begin(), std::min(transfer.size(), deltas.size()), transfer.begin());
    // With no army there are no deltas, and a null transfer skips the removal. Recruits under way
    // are counted, and the army is not moved.
    return RevoltChanceAfterTransfer(player, province, transfer.empty() ? nullptr : transfer.data(), 1, 0);
}

std::vector<int16_t> RevoltChancesFromCapital(const PlayerRecord* player)
{
    const CGameWorld* world = GameWorld();
    const int32_t n = world ? world->ProvinceCount() : 0;
    std::vector<int16_t> chances(size_t(n), 0);
    if (!world || !player)
        return chances;
    CProvinceDistanceMap* distances = GameDistanceMap();
    // The snapshot comes before ComputeAll so the session's map returns afterwards. With the
    // capital out of range, the distances stay as they were.
    if (distances) {
        distances->SaveSnapshot();
        if (player->capital < n)
            distances->ComputeAll(player->capital, 0);
    }
    for (int32_t i = 0; i < n; ++i) {
        const ProvinceRecord& p = world->Province(i);
        if (p.owner == player)
            chances[size_t(i)] = RevoltChance(player, &p);
    }
    if (distances)
        distances->RestoreSnapshot();
    return chances;
}

namespace {

// The two kinds' rates after the market step, reduced to lowest terms:
// ra of kind A are worth rb of kind B before the market's cut.
void ReducedTradingRates(const PlayerRecord* player, int32_t kindA, int32_t kindB, int32_t& ra, int32_t& rb)
{
    const CGameWorld* world = GameWorld();
    // Without a world, three kinds are assumed, and the income vector keeps at least one entry.
    const int kinds = world ? int(world->kinds.size()) : 3;
    std::vector<int64_t> income(size_t(std::max(kinds, 1)), 0);
    int64_t total = 0;
    int32_t markets = 0;
    if (world && player) {
        for (int p = 0; p < world->ProvinceCount(); ++p) {
            const ProvinceRecord& prov = world->Province(p);
            if (prov.owner != player)
                continue;
            for (int i = 0; i < kinds && i < prov.income.Count(); ++i)
                income[size_t(i)] += prov.income[i];
            if (prov.HasCastle() && (prov.castle.buildings & kBuildingMarket))
                ++markets;
        }
    }
    for (int i = 0; i < kinds; ++i)
        total += income[size_t(i)];
    std::vector<int32_t> rate(income.size(), 10);
    // A player without own income trades at the neutral rate 10 for every kind.
    if (total > 0) {
        std::vector<int32_t> share(income.size(), 0);
        int32_t m = 0;
        for (int i = 0; i < kinds; ++i) {
            share[size_t(i)] = int32_t(income[size_t(i)] * 100 / total);
            m = i == 0 ? share[0] : std::min(m, share[size_t(i)]);
        }
        // Each kind rates its share plus 10 less the lowest share, so the least-earned kind rates
        // 10: shares 50, 30 and 20 give rates 40, 20 and 10. Kinds out of range rate 10.
        for (int i = 0; i < kinds; ++i)
            rate[size_t(i)] = share[size_t(i)] + 10 - m;
    }
    auto rateOf = [&](int32_t k) { return k >= 0 && k < kinds ? rate[size_t(k)] : 10; };
    ra = rateOf(kindA);
    rb = rateOf(kindB);
    // More markets shrink f: none gives 64, one gives 54, five give 33, and six or more would fall
    // below 33 and take 32. A is therefore scaled by (f + 1) / 32, from about 2 down to 33/32.
    int32_t f = 1024 / (3 * markets + 16);
    if (f < 33)
        f = 32;
    ra = (f + 1) * ra / 32;
    // Counting down from the smaller rate, the first common divisor is the greatest, so the pair
    // ends in lowest terms; a zero rate skips the loop.
    for (int32_t d = std::min(ra, rb); d >= 1; --d) {
        if (ra % d == 0 && rb % d == 0) {
            ra /= d;
            rb /= d;
            break;
        }
    }
}

}  // namespace

// Normalizes to 10 of A and keeps 60 per cent of B, at least 1 where B is positive. Example with
// no markets, A rate 10 and B rate 40: 20 and 40 reduce to 1 and 2, so b = 2 x 10 / 1 = 20, then
// 20 x 60 / 100 = 12.
void TradingRates(const PlayerRecord* player, int32_t kindA, int32_t kindB, int32_t* a, int32_t* b)
{
    int32_t ra = 0, rb = 0;
    ReducedTradingRates(player, kindA, kindB, ra, rb);
    // A zero rate for A would divide by zero.
    if (ra == 0)
        ra = 1;
    rb = rb * 10 / ra;
    ra = 10;
    if (rb > 0) {
        rb = rb * 60 / 100;
        if (rb == 0)
            rb = 1;
    }
    *a = ra;
    *b = rb;
}

// Example: 50 held and room 30 at 10 for 25 (dear) stop at 30 x 10 / 25 = 12 given; at 10 for 12,
// they stop at min(60, 30) = 30 got.
int32_t TradingSliderMax(int32_t have, int32_t room, int32_t a, int32_t b)
{
    if (have <= 0 || room <= 0 || a <= 0 || b <= 0)
        return 0;
    // A step given gets b / a rounded up, so the last step that fits the
    // room is the room's worth at the rate, rounded down.
    if (b >= a + 10)
        return static_cast<int32_t>(std::min<int64_t>(have, static_cast<int64_t>(room) * a / b));
    return static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(have) * b / a, room));
}

// Position 12 at 10 for 25 gives 12 and gets 30; position 30 at 10 for 12 gets 30 and gives 300 /
// 12 rounded up, 25. A position of 0 or less, or a rate of 0, exchanges nothing.
TradingExchange TradingAtPosition(int32_t position, int32_t a, int32_t b)
{
    TradingExchange exchange;
    if (position <= 0 || a <= 0 || b <= 0)
        return exchange;
    if (b >= a + 10) {
        exchange.give = position;
        exchange.get = DivideRoundingUp(static_cast<int64_t>(position) * b, a);
    } else {
        exchange.get = position;
        exchange.give = DivideRoundingUp(static_cast<int64_t>(position) * a, b);
    }
    return exchange;
}
