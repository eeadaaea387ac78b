#pragma once
// What a game can reach: the bounds that every number read back from a saved
// game or the hall of fame is held to. Each follows from the rules, the data
// or a limit of the game's own; a file holding more is damaged.

#include <cstdint>

#include "core/ref_string.h"

class CArmy;
class CPlayerStats;
class CResourceBundle;
struct RuleFraction;

// The rules set no last turn (no mission's turn limit is played), so the
// bound is the game's own: the turn is shown in six digits, and every sum
// over the turns (scores, satisfaction's growth) stays within 32 bits.
constexpr int32_t kMaxTurn = 999999;
// The turn after this one. The count stays at kMaxTurn from there on, so a
// game at the last turn goes on and saves a turn it can read back.
int32_t NextTurn(int32_t turn);

// Difficulties run 0 (easy) to 3.
constexpr int32_t kMaxDifficulty = 3;

// Every move of a turn starts from the turn's three move points; moves and
// covert operations are only ordered while the points pay for them.
constexpr int16_t kTurnMovePoints = 3;

// Report kinds: the turn's own (0 to 9, 21 and 22) and the random events'
// (10 plus the event's kind).
constexpr uint32_t kMaxReportKind = 22;
// Our bound on one report text. The longest the game builds is the army line
// of a full army: kMaxArmySlots squads of about 45 characters of mark-up and
// count each besides the squad's type id, well within this.
constexpr int32_t kMaxReportTextLength = 4096;

// Amounts (treasuries, taxes collected) stay within kMaxAmount either way;
// tallies (experience among them) only ever grow from 0 to it. The limits are
// the types' own (Amount, Tally): the reader refuses only what they cannot
// hold.
bool IsAmount(int64_t value);
bool IsCount(int64_t value);
bool AmountsFit(const CResourceBundle& bundle);
bool CountsFit(const CArmy& army);
// The statistics' bundles, tallies and the ratings (0 to 100: a share of the
// best player's).
bool StatisticsFit(const CPlayerStats& stats);

// Names are entered, and written by the mission compiler, with at most
// kPlayerNameLength characters.
bool NameWithinReach(const CStr& name);

// The most skill points a hero of this experience can hold: the starting
// points and one for every threshold the experience reaches (the threshold
// for a sum of skills doubles with every point).
int32_t HeroSkillPointsFor(int32_t experience);
// The same for the most experience (kMaxAmount).
int32_t MostHeroSkillPoints();
// A hero holds no more than its starting points unless its experience bought
// the last point it holds.
bool HeroSkillsWithinReach(int32_t battle, int32_t builder, int32_t stealth, int32_t experience);
// A level starts at 1 and is only ever raised to the level of the experience.
bool HeroLevelWithinReach(int32_t level, int32_t experience);
// Hero kinds are a byte of the mission.
constexpr uint32_t kMaxHeroKind = 255;
// Satisfaction starts at the rules' value for the hero's kind and grows by at
// most the lowest tax level's share each turn; only whole units are taken.
bool SatisfactionWithinReach(const RuleFraction& satisfaction, uint32_t kind, int32_t turn);
// The leaning is taken from the hero's battle and builder skills, or is a
// player record's own until then. A game begins with the starting skills, but
// saves before version 10 took it from the skills the hero held then, and
// such a game saved again keeps it: any skills the hero's experience could
// have bought may have given it.
bool PersonalityWithinReach(uint8_t personality, int32_t experience);

// A castle's progress per turn is set when a work starts: a castle being
// built gains 5 x builder + 15 a turn, the most of any work.
int32_t MostCastleProgress();
// The longest a work takes: a castle built by a hero without builder skill.
int32_t MostCastleTurnsLeft();
