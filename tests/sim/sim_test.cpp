// Whole games between computer players through the harness: a seeded game
// replays to the same bytes, every mission ends with a winner at every
// difficulty, and the program refuses saved games it cannot take.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/ui_mgr.h"
#include "game/army.h"
#include "game/game_object.h"
#include "game/game_reach.h"
#include "game/game_rules.h"
#include "game/game_world.h"
#include "game/player_controller.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/report_list.h"
#include "game/running_game.h"
#include "game/saved_game.h"
#include "game/squad_type.h"
#include "sim/sim_driver.h"
#include "tests/support/build_folder.h"
#include "tests/support/world/save_head_damages.h"

namespace {

// A sane game of our scenario ends well within this many rounds (the longest
// of the seeds below, the largest mission at difficulty 1 seed 4, takes 418).
constexpr int32_t kRoundLimit = 500;
// More rounds than the first mission lasts.
constexpr int32_t kReportRounds = 30;

// Test cases run as parallel processes, and several builds share one
// temporary folder: every file name carries the process id.
std::string TempFile(const char* name)
{
    return ::testing::TempDir() + "tharn_sim_" + std::to_string(::getpid()) + "_" + name;
}

std::string BuildDir()
{
    return TestBuildFolder();
}

class SimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(SimStartEngine(BuildDir() + "/Data/", error)) << error;
    }
    void TearDown() override { SimStopEngine(); }
};

std::vector<uint8_t> PlayAndSave(int mission, int32_t difficulty, uint32_t seed, int32_t rounds)
{
    std::string error;
    EXPECT_TRUE(SimNewGame(mission, difficulty, seed, error)) << error;
    SimPlay(rounds);
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(SimSaveBytes(bytes));
    return bytes;
}

TEST_F(SimTest, TheDataHoldsMissionsOfGrowingSize)
{
    const std::vector<CStr> missions = SimMissionPaths();
    ASSERT_GE(missions.size(), 3u);
    // Each mission holds more provinces than the one before it: the first
    // is a lord's first game, the last the longest.
    int32_t before = 0;
    for (size_t i = 0; i < missions.size(); ++i) {
        std::string error;
        ASSERT_TRUE(SimNewGame(int(i), 1, 1, error)) << missions[i].Chars() << ": " << error;
        const int32_t provinces = Game().world->ProvinceCount();
        EXPECT_GT(provinces, before) << missions[i].Chars();
        before = provinces;
    }
}

TEST_F(SimTest, ASeededGameReplaysToTheSameBytes)
{
    const int last = int(SimMissionPaths().size()) - 1;
    const std::vector<uint8_t> first = PlayAndSave(last, 2, 31337, 25);
    const std::vector<uint8_t> second = PlayAndSave(last, 2, 31337, 25);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    // Another seed plays another game.
    const std::vector<uint8_t> other = PlayAndSave(last, 2, 4242, 25);
    EXPECT_NE(first, other);
}

TEST_F(SimTest, ASavedGameLoadsAndPlaysOn)
{
    const std::string file = TempFile("sim_resume.sav");
    std::string error;
    ASSERT_TRUE(SimNewGame(0, 1, 7, error)) << error;
    SimPlay(5);
    ASSERT_TRUE(SimSaveFile(file, error)) << error;
    std::vector<uint8_t> saved;
    ASSERT_TRUE(SimSaveBytes(saved));
    ASSERT_TRUE(SimLoadGame(file, 7, error)) << error;
    // The game was saved where the game saves itself: inside the first
    // player's turn of the next round.
    EXPECT_EQ(Game().turn, 6);
    // Loading and saving again changes nothing.
    std::vector<uint8_t> again;
    ASSERT_TRUE(SimSaveBytes(again));
    EXPECT_EQ(again, saved);
    const SimOutcome more = SimPlay(3);
    if (more.winner < 0) {
        EXPECT_EQ(more.rounds, 8);
    }
    std::remove(file.c_str());
}

// Every report title any player held after any turn of a game, with the
// kind of its report.
std::vector<std::pair<uint32_t, std::string>> g_reportTitles;

void NoteReportTitles(int, bool)
{
    for (int i = 0; i < GameWorld()->PlayerCount(); ++i) {
        const CPlayerController* controller = GameWorld()->Player(i).GetController();
        if (controller == nullptr)
            continue;
        const CReportList& reports = controller->Reports();
        for (int r = 0; r < reports.Count(); ++r)
            if (!reports.Entry(r).title.IsEmpty())
                g_reportTitles.emplace_back(reports.Entry(r).kind, reports.Entry(r).title.Chars());
    }
}

// The reports a sim game leaves in its save are read by a person who resumes
// it: their titles are texts, not the keys of the texts, and the texts that
// name a province or an amount have it filled in.
TEST_F(SimTest, ReportTitlesAreTranslatedTexts)
{
    std::string error;
    ASSERT_TRUE(SimNewGame(0, 1, 7, error)) << error;
    g_reportTitles.clear();
    SimSetPlayTurnHook(&NoteReportTitles);
    SimPlay(kReportRounds);
    SimSetPlayTurnHook(nullptr);
    const char* const keys[] = {"RepTaxes",   "RepTreasury",  "RepRecruitment", "RepCampRecr",
                                "RepDecease", "RepScout",     "RepDeceased",    "RepRobbery",
                                "RepTheft",   "RepBattleWin", "RepBattleLost",  "RepBtlWinNoDefender"};
    // A key shows as one word with a capital inside it ("RepTaxes"), whether
    // the locale holds it or not; no text of ours is written so.
    const std::regex keyShaped("[A-Za-z0-9]*[a-z][A-Z][A-Za-z0-9]*");
    std::set<uint32_t> kinds;
    for (const auto& [kind, title] : g_reportTitles) {
        kinds.insert(kind);
        for (const char* key : keys)
            EXPECT_EQ(title.find(key), std::string::npos) << "a report of kind " << kind << ": " << title;
        EXPECT_EQ(title.find('%'), std::string::npos) << "a report of kind " << kind << ": " << title;
        EXPECT_EQ(std::string(LocaleText(title.c_str()).Chars()), title)
            << "a report of kind " << kind << " titled with a locale key";
        EXPECT_FALSE(std::regex_match(title, keyShaped)) << "a report of kind " << kind << ": " << title;
    }
    EXPECT_TRUE(kinds.contains(kReportTreasury) && kinds.contains(kReportRecruitment) &&
                kinds.contains(kReportCampRecruitment))
        << "the computer players' turns report their treasury and recruits";
    g_reportTitles.clear();
}

// A save made inside a player's turn, as the game makes it.
std::vector<uint8_t> g_midTurnSave;
constexpr int32_t kSaveRound = 4;
constexpr int kSaveSeat = 2;

void SaveInsideTheTurn(int seat, bool before)
{
    if (before && seat == kSaveSeat && Game().turn == kSaveRound && g_midTurnSave.empty())
        SimSaveBytes(g_midTurnSave);
}

TEST_F(SimTest, AGameSavedInsideATurnGoesOnAsIfNeverSaved)
{
    const int last = int(SimMissionPaths().size()) - 1;
    std::string error;
    ASSERT_TRUE(SimNewGame(last, 1, 2024, error)) << error;
    SimPlay(7);
    std::vector<uint8_t> straight;
    ASSERT_TRUE(SimSaveBytes(straight));

    // The same game, saved inside the third player's turn of round 4; saving
    // changes nothing of the game that plays on.
    g_midTurnSave.clear();
    ASSERT_TRUE(SimNewGame(last, 1, 2024, error)) << error;
    SimSetPlayTurnHook(&SaveInsideTheTurn);
    SimPlay(7);
    SimSetPlayTurnHook(nullptr);
    ASSERT_FALSE(g_midTurnSave.empty());
    std::vector<uint8_t> saver;
    ASSERT_TRUE(SimSaveBytes(saver));
    EXPECT_EQ(saver, straight);

    // Loaded, the game goes on in that player's turn and ends the same.
    const std::string file = TempFile("sim_mid_turn.sav");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(g_midTurnSave.data()), std::streamsize(g_midTurnSave.size()));
    }
    ASSERT_TRUE(SimLoadGame(file, 2024, error)) << error;
    EXPECT_EQ(GameWorld()->currentPlayer, kSaveSeat);
    EXPECT_EQ(Game().turn, kSaveRound);
    EXPECT_EQ(SimPlay(4).rounds, 7);
    std::vector<uint8_t> resumed;
    ASSERT_TRUE(SimSaveBytes(resumed));
    EXPECT_EQ(resumed, straight);
    std::remove(file.c_str());
}

// Saves taken at several turns of one game, as the hook sees them.
struct SavePoint {
    int32_t round;
    int seat;
    std::vector<uint8_t> bytes;
};
std::vector<SavePoint> g_savePoints;

void SaveAtEveryPoint(int seat, bool before)
{
    for (SavePoint& point : g_savePoints)
        if (before && point.seat == seat && point.round == Game().turn && point.bytes.empty())
            SimSaveBytes(point.bytes);
}

// Saved at turns spread over the game, by seats in turn, a game plays on to
// the bytes of the game never saved: neither saving nor loading may change
// what a computer player remembers (whom it fought, where it attacked last)
// or how it leans (its personality after its hero grew).
TEST_F(SimTest, GamesSavedAtManyTurnsGoOnAsIfNeverSaved)
{
    struct Case {
        int mission;  // counted back from the largest
        int32_t difficulty;
        uint32_t seed;
        int32_t rounds;
    };
    const Case cases[] = {{0, 3, 35, 40}, {0, 2, 11, 40}, {1, 3, 7, 30}, {0, 1, 2024, 30}};
    const int largest = int(SimMissionPaths().size()) - 1;
    const std::string file = TempFile("sim_many_points.sav");
    for (const Case& c : cases) {
        const int mission = largest - c.mission;
        std::string error;
        ASSERT_TRUE(SimNewGame(mission, c.difficulty, c.seed, error)) << error;
        const int seats = GameWorld()->PlayerCount();
        SimPlay(c.rounds);
        std::vector<uint8_t> neverSaved;
        ASSERT_TRUE(SimSaveBytes(neverSaved));

        ASSERT_TRUE(SimNewGame(mission, c.difficulty, c.seed, error)) << error;
        g_savePoints.clear();
        for (int32_t round = 3; round < c.rounds; round += 5)
            g_savePoints.push_back({round, int(round) % seats, {}});
        SimSetPlayTurnHook(&SaveAtEveryPoint);
        SimPlay(c.rounds);
        SimSetPlayTurnHook(nullptr);
        std::vector<uint8_t> straight;
        ASSERT_TRUE(SimSaveBytes(straight));
        // Saving is no move: the game saved on the way plays as the one never saved.
        EXPECT_TRUE(straight == neverSaved)
            << "mission " << mission << " difficulty " << c.difficulty << " seed " << c.seed;

        for (const SavePoint& point : g_savePoints) {
            if (point.bytes.empty())
                continue;  // the game ended or the seat was out before this point
            {
                std::ofstream out(file, std::ios::binary | std::ios::trunc);
                out.write(reinterpret_cast<const char*>(point.bytes.data()),
                          std::streamsize(point.bytes.size()));
            }
            ASSERT_TRUE(SimLoadGame(file, c.seed, error)) << error;
            SimPlay(c.rounds - point.round + 1);
            std::vector<uint8_t> resumed;
            ASSERT_TRUE(SimSaveBytes(resumed));
            EXPECT_TRUE(resumed == straight)
                << "mission " << mission << " difficulty " << c.difficulty << " seed " << c.seed
                << " saved in round " << point.round << " seat " << point.seat;
        }
    }
    std::remove(file.c_str());
}

TEST_F(SimTest, AGameSavedAfterAPlayerWasEliminatedLoads)
{
    const int last = int(SimMissionPaths().size()) - 1;
    std::string error;
    ASSERT_TRUE(SimNewGame(last, 2, 99, error)) << error;
    // Play on until someone has lost its capital, but not the whole game.
    for (int r = 0; r < kRoundLimit && CountActivePlayers() == GameWorld()->PlayerCount(); ++r)
        SimPlay(1);
    ASSERT_LT(CountActivePlayers(), GameWorld()->PlayerCount());
    ASSERT_GT(CountActivePlayers(), 1);
    const std::string file = TempFile("sim_eliminated.sav");
    ASSERT_TRUE(SimSaveFile(file, error)) << error;
    std::vector<uint8_t> saved;
    ASSERT_TRUE(SimSaveBytes(saved));
    const uint8_t active = CountActivePlayers();
    ASSERT_TRUE(SimLoadGame(file, 99, error)) << error;
    EXPECT_EQ(CountActivePlayers(), active);
    std::vector<uint8_t> again;
    ASSERT_TRUE(SimSaveBytes(again));
    EXPECT_EQ(again, saved);
    std::remove(file.c_str());
}

// A game the reader takes plays on to saves it takes again, however the file
// came to be: written by the game of version 9 after its heroes levelled, or
// changed by a person where the reader cannot tell (the province under an
// army given to a rival or to nobody; a turn begun with its move points
// spent; heroes as satisfied as the turn lets them be). Each game is changed
// at its save point, saved, loaded, and then saved and loaded again after
// each of its next rounds.
TEST_F(SimTest, SavesTheReaderTakesPlayOnToSavesItTakesAgain)
{
    // A change answers how many players it changed.
    using Change = int (*)(CGameWorld&);
    struct Case {
        const char* what;
        int mission;
        int32_t difficulty;
        uint32_t seed;
        int32_t rounds;
        uint16_t version;
        Change change;
    };
    // Every army that stands on its own land away from its capital finds it
    // under the next player's flag.
    const Change armiesOnAnothersLand = [](CGameWorld& w) {
        int changed = 0;
        for (int i = 0; i < w.PlayerCount(); ++i) {
            PlayerRecord& p = w.Player(i);
            ProvinceRecord& here = w.Province(p.armyLocation);
            if (p.controller && here.owner == &p && p.capital != p.armyLocation)
                here.owner = &w.Player((i + 1) % w.PlayerCount()), ++changed;
        }
        return changed;
    };
    // Every army that stands on its own land away from its capital finds it
    // neutral.
    const Change armiesOnNeutralLand = [](CGameWorld& w) {
        int changed = 0;
        for (int i = 0; i < w.PlayerCount(); ++i) {
            PlayerRecord& p = w.Player(i);
            ProvinceRecord& here = w.Province(p.armyLocation);
            if (p.controller && here.owner == &p && p.capital != p.armyLocation)
                here.owner = nullptr, ++changed;
        }
        return changed;
    };
    const Change movePointsSpent = [](CGameWorld& w) {
        int changed = 0;
        for (int i = 0; i < w.PlayerCount(); ++i)
            if (CPlayerController* c = w.Player(i).controller)
                c->movePoints = 0, ++changed;
        return changed;
    };
    // As much satisfaction as the lowest taxes give from the first turn on.
    const Change satisfiedHeroes = [](CGameWorld& w) {
        int changed = 0;
        for (int i = 0; i < w.PlayerCount(); ++i, ++changed) {
            PlayerRecord& p = w.Player(i);
            const RuleFraction& start =
                p.hero.kind == 2 ? Rules().satisfactionStartKind2 : Rules().satisfactionStart;
            const int32_t most = start.units * 100 + start.hundredths + TaxGrowth(0) * (Game().turn + 1);
            p.taxPercent = uint8_t(TaxPercent(0));
            p.hero.satisfaction = {uint16_t(most / 100), uint16_t(most % 100), 100};
        }
        return changed;
    };
    const Case cases[] = {
        {"a save of version 9 after 60 rounds", 2, 1, 42, 60, 9, nullptr},
        {"a save of version 9 after 60 rounds at the hardest", 2, 3, 7, 60, 9, nullptr},
        {"armies on another's land", 2, 1, 42, 10, kSavedGameVersion, armiesOnAnothersLand},
        {"armies on another's land at the hardest", 1, 3, 5, 6, kSavedGameVersion, armiesOnAnothersLand},
        {"armies on neutral land", 2, 2, 11, 10, kSavedGameVersion, armiesOnNeutralLand},
        {"move points spent", 2, 3, 3, 12, kSavedGameVersion, movePointsSpent},
        {"satisfied heroes", 1, 1, 19, 8, kSavedGameVersion, satisfiedHeroes},
    };
    const std::string file = TempFile("sim_taken.sav");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        ASSERT_TRUE(SimNewGame(c.mission, c.difficulty, c.seed, error)) << error;
        SimPlay(c.rounds);
        std::vector<uint8_t> atSavePoint;
        ASSERT_TRUE(SimSaveBytes(atSavePoint));
        RunningGameState& g = Game();
        if (c.change) {
            ASSERT_GT(c.change(*g.world), 0) << "the change finds what it changes";
        }
        SessionState session = SessionFromGlobals();
        std::vector<uint8_t> body;
        ASSERT_TRUE(WriteSavedGame(SavedGameParts{*g.world, g.missionPath, session}, body, c.version));
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            const uint8_t version[2] = {uint8_t(c.version & 0xFF), uint8_t(c.version >> 8)};
            out.write(reinterpret_cast<const char*>(version), 2);
            out.write(reinterpret_cast<const char*>(body.data()), std::streamsize(body.size()));
        }
        bool taken = SimLoadGame(file, c.seed, error);
        EXPECT_TRUE(taken) << "the changed save is taken: " << error;
        for (int32_t round = 1; taken && round <= 3; ++round) {
            SimPlay(1);
            ASSERT_TRUE(SimSaveFile(file, error)) << error;
            taken = SimLoadGame(file, c.seed, error);
            EXPECT_TRUE(taken) << "after round " << round << ": " << error;
        }
    }
    std::remove(file.c_str());
}

// Every squad of an army or a garrison at the most units a squad holds, with
// as many recruits pending: a game that ran long enough gets there.
int FillSquads(CArmy& army)
{
    for (int k = 0; k < army.Count(); ++k) {
        army.Item(k)->count = int64_t(kMaxSquadUnits);
        army.Item(k)->pending = kMaxSquadUnits;
    }
    return army.Count();
}

bool SquadsFull(const CArmy& army)
{
    for (int k = 0; k < army.Count(); ++k)
        if (army.Item(k)->count != kMaxSquadUnits || army.Item(k)->pending != kMaxSquadUnits)
            return false;
    return true;
}

int FillArmies(CGameWorld& w)
{
    int filled = 0;
    for (int i = 0; i < w.PlayerCount(); ++i)
        if (w.Player(i).controller)
            filled += FillSquads(w.Player(i).army);
    return filled;
}

bool ArmiesFull(const CGameWorld& w)
{
    for (int i = 0; i < w.PlayerCount(); ++i)
        if (w.Player(i).controller && !SquadsFull(w.Player(i).army))
            return false;
    return true;
}

int FillGarrisons(CGameWorld& w)
{
    int filled = 0;
    for (int i = 0; i < w.ProvinceCount(); ++i)
        filled += FillSquads(w.Province(i).garrison);
    return filled;
}

bool GarrisonsFull(const CGameWorld& w)
{
    for (int i = 0; i < w.ProvinceCount(); ++i)
        if (!SquadsFull(w.Province(i).garrison))
            return false;
    return true;
}

// The armies' and garrisons' strength summed over the world, recruits
// included, and the most it can be: every squad full at its type's force.
std::pair<int64_t, int64_t> WorldStrength(const CGameWorld& w)
{
    int64_t strength = 0;
    int64_t most = 0;
    const auto add = [&](const CArmy& army, const CArmy& types) {
        for (int k = 0; k < army.Count() && k < types.Count(); ++k) {
            const int64_t force = types.Item(k)->type ? types.Item(k)->type->forceCoefficient : 0;
            strength += (int64_t(army.Item(k)->count) + army.Item(k)->pending) * force;
            most += 2 * int64_t(kMaxSquadUnits) * force;
        }
    };
    for (int i = 0; i < w.PlayerCount(); ++i) {
        const PlayerRecord& p = w.Player(i);
        if (!p.controller)
            continue;
        add(p.army, p.army);
        // A garrison's squads are of its owner's slots.
        for (int k = 0; k < w.ProvinceCount(); ++k)
            if (w.Province(k).owner == &p)
                add(w.Province(k).garrison, p.army);
    }
    return {strength, most};
}

int FillEverySquad(CGameWorld& w)
{
    return FillArmies(w) + FillGarrisons(w);
}

bool StrengthAtTheMost(const CGameWorld& w)
{
    const auto [strength, most] = WorldStrength(w);
    return most > 0 && strength == most;
}

// A hero at the most experience, with as much more waiting for its next turn.
int MostExperience(CGameWorld& w)
{
    int changed = 0;
    for (int i = 0; i < w.PlayerCount(); ++i)
        if (CPlayerController* c = w.Player(i).controller) {
            w.Player(i).hero.AddExperience(kMaxAmount);
            c->pendingExperience.Gain(kMaxAmount);
            ++changed;
        }
    return changed;
}

bool HeroesAtTheMostExperience(const CGameWorld& w)
{
    for (int i = 0; i < w.PlayerCount(); ++i)
        if (const CPlayerController* c = w.Player(i).controller)
            if (w.Player(i).hero.experience != kMaxAmount || c->pendingExperience != kMaxAmount)
                return false;
    return true;
}

// A battle's experience is 16-bit: the greatest battle gives the most it
// holds, where it once wrapped round and lowered the winner's experience.
constexpr int32_t kMostBattleExperience = INT16_MAX;

// The player whose turn it is attacks a rival's province, every army and
// garrison full: the greatest battle a game can fight. Answers whether the
// winner's hero gained the most a battle gives.
int AGreatBattle(CGameWorld& w)
{
    FillEverySquad(w);
    PlayerRecord& attacker = w.Player(w.currentPlayer);
    CPlayerController* c = attacker.controller;
    for (int i = 0; c && i < w.ProvinceCount(); ++i) {
        ProvinceRecord& target = w.Province(i);
        PlayerRecord* defender = target.owner;
        if (!defender || defender == &attacker || !defender->controller || !c->IsReachable(&target))
            continue;
        const int32_t attackerBefore = attacker.hero.experience;
        const int32_t defenderBefore = defender->hero.experience;
        c->AttackProvince(&target, 1, 0);
        const int32_t gained =
            std::max(attacker.hero.experience - attackerBefore, defender->hero.experience - defenderBefore);
        return gained == kMostBattleExperience ? 1 : 0;
    }
    return 0;
}

// No hero comes near a great battle's experience in the few rounds played.
bool AHeroOfAGreatBattle(const CGameWorld& w)
{
    for (int i = 0; i < w.PlayerCount(); ++i)
        if (w.Player(i).hero.experience >= kMostBattleExperience)
            return true;
    return false;
}

int LastTurn(CGameWorld&)
{
    Game().turn = kMaxTurn;
    return 1;
}

bool AtTheLastTurn(const CGameWorld&)
{
    return Game().turn == kMaxTurn;
}

int EverythingAtOnce(CGameWorld& w)
{
    return FillEverySquad(w) + MostExperience(w) + LastTurn(w);
}

bool EverythingHeld(const CGameWorld& w)
{
    return ArmiesFull(w) && GarrisonsFull(w) && HeroesAtTheMostExperience(w) && AtTheLastTurn(w);
}

// Long games between computer players once grew numbers past what the reader
// took (a squad, a garrison, the armies' strength summed, a hero's experience
// lowered by a great battle, a round counter far past 20,000). Rather than
// play a game for that long, each number is pushed to its extreme in a game a
// few rounds old, at the turn's save point: the save must hold it there, load,
// play on and save again after each of the next rounds.
TEST_F(SimTest, GamesWithEveryNumberAtItsExtremeSaveAndLoadAgain)
{
    // A push answers how many numbers it pushed; a check, whether the loaded
    // game holds every one of them at its extreme.
    using Push = int (*)(CGameWorld&);
    using Held = bool (*)(const CGameWorld&);
    struct Case {
        const char* what;
        int mission;
        int32_t difficulty;
        uint32_t seed;
        int32_t rounds;
        Push push;
        Held held;
    };
    const Case cases[] = {
        {"every army's squads full", 2, 1, 42, 8, FillArmies, ArmiesFull},
        {"every garrison's squads full", 1, 2, 394, 8, FillGarrisons, GarrisonsFull},
        {"the armies' strength summed at the most", 2, 2, 136, 6, FillEverySquad, StrengthAtTheMost},
        {"heroes at the most experience", 2, 0, 166, 6, MostExperience, HeroesAtTheMostExperience},
        {"a great battle", 2, 1, 42, 5, AGreatBattle, AHeroOfAGreatBattle},
        {"the last turn", 1, 2, 394, 5, LastTurn, AtTheLastTurn},
        {"everything at once", 2, 3, 7, 5, EverythingAtOnce, EverythingHeld},
    };
    const std::string file = TempFile("sim_extremes.sav");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        ASSERT_TRUE(SimNewGame(c.mission, c.difficulty, c.seed, error)) << error;
        SimPlay(c.rounds);
        // Opens the next round to its save point, where the numbers are pushed.
        std::vector<uint8_t> atSavePoint;
        ASSERT_TRUE(SimSaveBytes(atSavePoint));
        ASSERT_GT(c.push(*Game().world), 0) << "the push finds what it pushes";
        ASSERT_TRUE(SimSaveFile(file, error)) << error;
        bool taken = SimLoadGame(file, c.seed, error);
        EXPECT_TRUE(taken) << "the save at the extreme is taken: " << error;
        if (taken) {
            EXPECT_TRUE(c.held(*Game().world)) << "the save holds the numbers at their extreme";
        }
        for (int32_t round = 1; taken && round <= 3; ++round) {
            const SimOutcome outcome = SimPlay(1);
            EXPECT_TRUE(outcome.roundsPlayedNow == 1 || outcome.winner >= 0) << "round " << round;
            ASSERT_TRUE(SimSaveFile(file, error)) << error;
            taken = SimLoadGame(file, c.seed, error);
            EXPECT_TRUE(taken) << "after round " << round << ": " << error;
        }
    }
    std::remove(file.c_str());
}

TEST_F(SimTest, EveryMissionEndsWithAWinnerAtEveryDifficulty)
{
    const int missions = int(SimMissionPaths().size());
    for (int m = 0; m < missions; ++m) {
        for (int32_t d = 0; d <= 3; ++d) {
            std::string error;
            ASSERT_TRUE(SimNewGame(m, d, 2000 + uint32_t(m * 4 + d), error)) << error;
            const SimOutcome outcome = SimPlay(kRoundLimit);
            EXPECT_GE(outcome.winner, 0)
                << "mission " << m << " difficulty " << d << " after " << outcome.rounds;
            EXPECT_LE(outcome.rounds, kRoundLimit);
        }
    }
}

// Games that once ran on without end (two lords each waiting for the other
// to strike, or armies standing in front of the neutral land they meant to
// cross) or took longest; the numbering of a mission's provinces decides
// which side of a border the planner looks across.
TEST_F(SimTest, TheHardestGamesOfTheBigMissionsEnd)
{
    struct Case {
        int mission;  // counted back from the largest
        int32_t difficulty;
        uint32_t seed;
    };
    const Case cases[] = {{0, 0, 71}, {0, 3, 35}, {0, 2, 32}, {0, 1, 3},
                          {0, 3, 39}, {1, 2, 37}, {0, 0, 9},  {0, 0, 11}};
    const int largest = int(SimMissionPaths().size()) - 1;
    for (const Case& c : cases) {
        std::string error;
        ASSERT_TRUE(SimNewGame(largest - c.mission, c.difficulty, c.seed, error)) << error;
        const SimOutcome outcome = SimPlay(kRoundLimit);
        EXPECT_GE(outcome.winner, 0) << "mission " << largest - c.mission << " difficulty " << c.difficulty
                                     << " seed " << c.seed << " after " << outcome.rounds;
    }
}

// No seat is a sure winner: over the games of a few seeds at every
// difficulty no lord takes the crown in more than his share allows. The
// largest mission's six lords are held to half the games; the first
// mission's two lords, each to three games in five, over the seeds that
// once gave the second lord three in five and more.
TEST_F(SimTest, NoSeatWinsMostGames)
{
    struct Case {
        int mission;  // counted back from the largest
        uint32_t seeds;
        int mostPercent;
    };
    const int largest = int(SimMissionPaths().size()) - 1;
    const Case cases[] = {{0, 4, 50}, {largest, 20, 60}};
    for (const Case& c : cases) {
        const int mission = largest - c.mission;
        std::vector<int> wins(8, 0);
        int games = 0;
        for (int32_t d = 0; d <= 3; ++d) {
            for (uint32_t seed = 1; seed <= c.seeds; ++seed) {
                std::string error;
                ASSERT_TRUE(SimNewGame(mission, d, seed, error)) << error;
                const SimOutcome outcome = SimPlay(kRoundLimit);
                ASSERT_GE(outcome.winner, 0)
                    << "mission " << mission << " difficulty " << d << " seed " << seed;
                ASSERT_LT(outcome.winner, 8);
                ++wins[size_t(outcome.winner)];
                ++games;
            }
        }
        const auto most = std::max_element(wins.begin(), wins.end());
        EXPECT_LE(*most * 100, games * c.mostPercent)
            << "mission " << mission << ": seat " << most - wins.begin() + 1 << " won " << *most << " of "
            << games;
    }
}

int RunSim(const std::string& arguments, std::string& output)
{
    const std::string out = TempFile("sim_output.txt");
    const std::string command = BuildDir() + "/sim " + arguments + " >" + out + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(out);
    output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::remove(out.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The program's last line names the winner and the rounds of the game it
// played, as the same game played here ends: cut short with no winner yet,
// and played to its end.
TEST(SimProgram, EndsWithTheWinnerLine)
{
    const struct {
        int32_t rounds;
        bool won;
    } cases[] = {{3, false}, {kRoundLimit, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rounds);
        std::string error;
        ASSERT_TRUE(SimStartEngine(BuildDir() + "/Data/", error)) << error;
        ASSERT_TRUE(SimNewGame(0, 1, 5, error)) << error;
        const SimOutcome outcome = SimPlay(c.rounds);
        SimStopEngine();
        ASSERT_EQ(outcome.winner >= 0, c.won);
        const std::string expected =
            "winner=" + (c.won ? std::to_string(outcome.winner) : std::string("none")) +
            " rounds=" + std::to_string(outcome.rounds) + "\n";

        std::string output;
        ASSERT_EQ(RunSim("--mission 0 --difficulty 1 --seed 5 --rounds " + std::to_string(c.rounds), output),
                  0)
            << output;
        const size_t last = output.rfind("winner=");
        ASSERT_NE(last, std::string::npos) << output;
        EXPECT_EQ(output.substr(last), expected);
        EXPECT_TRUE(last == 0 || output[last - 1] == '\n') << output;
    }
}

std::vector<uint8_t> FileBytes(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A refused save ends the run with one line: the file and the game's own
// message for a save it will not offer ("InvalidSlotM") or cannot load
// ("LoadFailM").
TEST(SimProgram, RefusesSavedGamesItCannotTake)
{
    // A good save to damage in several ways.
    const std::string good = TempFile("sim_good.sav");
    std::string output;
    ASSERT_EQ(RunSim("--mission 0 --difficulty 1 --seed 9 --rounds 2 --save " + good, output), 0) << output;
    const std::vector<uint8_t> bytes = FileBytes(good);
    ASSERT_GT(bytes.size(), 64u);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // A byte the check byte covers (every fourth of the body) raised by one.
    std::vector<uint8_t> flipped = bytes;
    flipped[2 + (((bytes.size() - 2) / 2) & ~size_t(3))] += 1;
    std::vector<uint8_t> huge = bytes;
    // Every count field of a hostile file set to its largest value.
    // The check byte is sealed again, so that the readers themselves must
    // refuse what they find.
    for (size_t i = 8; i + 4 < huge.size(); i += 37)
        huge[i] = 0xFF;
    SealSaveCheckByte(huge.data() + 2, uint32_t(huge.size() - 2));
    // The same behind a whole header and mission path, which the slot
    // check passes: the reader refuses the world.
    const std::string firstMission = "/Scenarios/scenario01/Mission001";
    const auto path = std::search(bytes.begin(), bytes.end(), firstMission.begin(), firstMission.end());
    ASSERT_NE(path, bytes.end()) << "the save names the first mission";
    // The path ends with a zero byte; the world follows.
    const size_t world = size_t(path - bytes.begin()) + firstMission.size() + 1;
    std::vector<uint8_t> hostileWorld = bytes;
    for (size_t i = world; i + 4 < hostileWorld.size(); i += 37)
        hostileWorld[i] = 0xFF;
    SealSaveCheckByte(hostileWorld.data() + 2, uint32_t(hostileWorld.size() - 2));
    // The game of the first mission named as a game of the second, which
    // has other players and provinces, and sealed again: only the mission's
    // checksum in the header tells.
    std::vector<uint8_t> otherMission = bytes;
    otherMission[size_t(path - bytes.begin()) + firstMission.size() - 1] = '2';
    SealSaveCheckByte(otherMission.data() + 2, uint32_t(otherMission.size() - 2));
    std::string error;
    ASSERT_TRUE(SimStartEngine(BuildDir() + "/Data/", error)) << error;
    // The same game saved by the game itself as a game of the largest
    // mission: its path, its checksum and its seal all name that mission,
    // which has other provinces than the game's world.
    ASSERT_TRUE(SimLoadGame(good, 1, error)) << error;
    const CStr largestMission = SimMissionPaths().back();
    ASSERT_NE(largestMission, CStr(firstMission.c_str()));
    Game().missionPath = largestMission;
    std::vector<uint8_t> largerMission;
    ASSERT_TRUE(SimSaveBytes(largerMission));
    SimEndGame();
    // The good game padded to the largest file a save may be (the version
    // word and the size limit) and one byte more: the first is read, and only
    // the bytes left over behind its session refuse it; the second is not
    // read at all.
    const auto padded = [&](size_t fileSize) {
        std::vector<uint8_t> v(bytes.begin(), bytes.end() - 1);
        v.resize(fileSize, 0);
        SealSaveCheckByte(v.data() + 2, uint32_t(v.size() - 2));
        return v;
    };
    const std::vector<Case> cases = {
        {"empty", {}, "InvalidSlotM"},
        {"truncated", std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(bytes.size() / 3)),
         "InvalidSlotM"},
        {"one byte changed", flipped, "InvalidSlotM"},
        {"hostile counts", huge, "InvalidSlotM"},
        {"hostile world", hostileWorld, "LoadFailM"},
        {"named another mission", otherMission, "InvalidSlotM"},
        {"saved as a game of another mission", largerMission, "LoadFailM"},
        {"as large as a save may be, with bytes left over", padded(size_t(kMaxSaveFileBytes) + 2),
         "LoadFailM"},
        {"larger than any save", padded(size_t(kMaxSaveFileBytes) + 3), "InvalidSlotM"},
        {"wrong version",
         [&] {
             std::vector<uint8_t> v = bytes;
             v[0] = 3;
             return v;
         }(),
         "InvalidSlotM"},
    };
    const std::string bad = TempFile("sim_bad.sav");
    for (const Case& c : cases) {
        {
            std::ofstream out(bad, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        }
        ASSERT_EQ(RunSim("--load " + bad + " --rounds 2", output), 2) << c.what << ": " << output;
        EXPECT_EQ(output, "sim: " + bad + ": " + LocaleText(c.message).Chars() + "\n") << c.what;
    }
    SimStopEngine();
    EXPECT_EQ(RunSim("--load " + TempFile("no_such_file.sav"), output), 2);
    std::remove(bad.c_str());
    std::remove(good.c_str());
}

// A save of each shipped mission, taken as it was written, is refused with
// each field of its head but its title damaged alone and the check byte
// sealed again: the header end one off (where once the mission path was read
// without its leading slash, the map drawn black and the hall entry filed
// under no mission), every other field not that of the game, and the mission path
// spelt as the mission list does not spell it; and with bytes left over
// between its session and its check byte.
TEST_F(SimTest, EachMissionsSaveIsRefusedWithAnyFieldOfItsHeadDamagedOrBytesLeftOver)
{
    const std::string file = TempFile("sim_head.sav");
    const auto load = [&](const std::vector<uint8_t>& body, std::string& error) {
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            const uint8_t version[2] = {uint8_t(kSavedGameVersion & 0xFF), uint8_t(kSavedGameVersion >> 8)};
            out.write(reinterpret_cast<const char*>(version), 2);
            out.write(reinterpret_cast<const char*>(body.data()), std::streamsize(body.size()));
        }
        return SimLoadGame(file, 1, error);
    };
    const std::string notOffered = LocaleText("InvalidSlotM").Chars();
    const std::string notLoaded = LocaleText("LoadFailM").Chars();
    int refused = 0;
    const int missions = int(SimMissionPaths().size());
    for (int m = 0; m < missions; ++m) {
        SCOPED_TRACE(SimMissionPaths()[size_t(m)].Chars());
        std::string error;
        ASSERT_TRUE(SimNewGame(m, m % 4, 60 + uint32_t(m), error)) << error;
        SimPlay(3);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(SimSaveBytes(bytes));
        const std::vector<uint8_t> body(bytes.begin() + 2, bytes.end());
        ASSERT_TRUE(load(body, error)) << "the save as written is taken: " << error;
        // Taken, it is saved again as it was, and taken again.
        std::vector<uint8_t> again;
        ASSERT_TRUE(SimSaveBytes(again));
        EXPECT_TRUE(again == bytes);
        EXPECT_TRUE(load(std::vector<uint8_t>(again.begin() + 2, again.end()), error)) << error;
        std::vector<SaveHeadDamage> damages = SaveHeadDamages(body);
        ASSERT_GE(damages.size(), 25u);
        for (SaveHeadDamage& leftOver : BytesLeftOver(body))
            damages.push_back(std::move(leftOver));
        for (const SaveHeadDamage& damage : damages) {
            const bool taken = load(damage.body, error);
            EXPECT_FALSE(taken) << damage.what;
            const std::string message = error.substr(error.find(": ") + 2);
            EXPECT_TRUE(message == notOffered || message == notLoaded) << damage.what << ": " << error;
            refused += taken ? 0 : 1;
        }
        // The title the header keeps is only what the mission was called:
        // a pack that retitles it costs nobody his game.
        for (const SaveHeadDamage& title : StaleTitles(body)) {
            EXPECT_TRUE(load(title.body, error)) << title.what << ": " << error;
            std::vector<uint8_t> resaved;
            ASSERT_TRUE(SimSaveBytes(resaved));
            EXPECT_TRUE(resaved == bytes) << title.what << ": saved again under the mission's title";
        }
    }
    RecordProperty("refused", refused);
    std::remove(file.c_str());
}

// A game played to its end is loaded as it ended: no turn of it is played
// again, and saved again it is the same file.
TEST(SimProgram, AFinishedGameIsLeftAsItEnded)
{
    const std::string ended = TempFile("sim_ended.sav");
    std::string output;
    ASSERT_EQ(RunSim("--mission 0 --difficulty 1 --seed 5 --rounds " + std::to_string(kRoundLimit) +
                         " --save " + ended,
                     output),
              0)
        << output;
    const std::string endLine = output.substr(output.rfind("winner="));
    ASSERT_EQ(endLine.find("winner=none"), std::string::npos) << "the game was played to its end: " << output;
    const std::vector<uint8_t> asEnded = FileBytes(ended);

    const std::string again = TempFile("sim_ended_again.sav");
    ASSERT_EQ(RunSim("--load " + ended + " --rounds 5 --save " + again, output), 0) << output;
    EXPECT_EQ(output.substr(output.rfind("winner=")), endLine);
    EXPECT_TRUE(FileBytes(again) == asEnded) << "the finished game's save changed";
    std::remove(ended.c_str());
    std::remove(again.c_str());
}

TEST(SimProgram, SaveReplacesTheOldFileInsteadOfWritingOverIt)
{
    // A second name for the old file sees every byte written into it in
    // place; a save that replaces the file leaves it untouched.
    const std::string save = TempFile("sim_replaced.sav");
    const std::string link = TempFile("sim_replaced_link.sav");
    std::remove(link.c_str());
    std::ofstream(save, std::ios::binary | std::ios::trunc) << "the old save";
    ASSERT_EQ(::link(save.c_str(), link.c_str()), 0);
    std::string output;
    ASSERT_EQ(RunSim("--mission 0 --difficulty 1 --seed 3 --rounds 1 --save " + save, output), 0) << output;
    std::ifstream old(link, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), std::istreambuf_iterator<char>()),
              "the old save");
    EXPECT_NE(::access((save + "_new").c_str(), F_OK), 0) << "the temporary file is left";
    EXPECT_EQ(RunSim("--load " + save + " --rounds 1", output), 0) << output;
    std::remove(save.c_str());
    std::remove(link.c_str());
}

}  // namespace
