// The map window's save slot through whole games on a full disk: whoever
// sits at the device, each person hears once in each of his turns that his
// game was not saved, after the notice that hands him the device.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/game_signals.h"
#include "game/game_world.h"
#include "game/map_commands.h"
#include "game/player_record.h"
#include "game/running_game.h"
#include "game/saved_game.h"
#include "tests/support/windows/map_window_rig.h"

namespace mapwnd_test {
namespace {

class GameSaveSlotTest : public MapWindowRig {};

// Each person's turn saves twice (as it is begun and at its save point),
// and a round holds one turn of each player: neither is a measure of how
// often a person is told. With a computer the person is alone at the
// device, is told as soon as his turn is begun and sees his notice only as
// the game starts; at a hot seat every person's turn begins with his
// notice, and only then is he told.
TEST_F(GameSaveSlotTest, AFullDiskIsToldToEachPersonOnceInEachOfHisTurns)
{
    constexpr int32_t kRounds = 3;
    for (const uint8_t humans : {uint8_t(1), uint8_t(2)}) {
        SCOPED_TRACE(humans == 1 ? "one person against a computer" : "a hot seat of two");
        delete m_map;
        MakeMap();
        ASSERT_TRUE(SaveSlots::Select(4));
        m_map->SetNewGameOptions(Options(humans));
        m_headless->RefuseFileWrites(true);
        // What the persons read, in order: "notice of 0" for the notice of
        // player 0's turn, "not saved in 2 for 0" for the not-saved message
        // in player 0's turn of round 2.
        std::vector<std::string> read;
        std::vector<int> persons;
        std::set<std::pair<int32_t, int>> turnsPlayed;
        m_hook->before = [&] {
            const std::string text = TopMessageText();
            const std::string current = GameWorld() ? std::to_string(GameWorld()->currentPlayer) : "?";
            if (text.find("it is your turn") != std::string::npos)
                read.push_back("notice of " + current);
            else if (text.find("could not be saved") != std::string::npos)
                read.push_back("not saved in " + std::to_string(Game().turn) + " for " + current);
            if (AnswerTopWindow() || !GameWorld())
                return;
            if (persons.empty())
                for (int i = 0; i < GameWorld()->PlayerCount(); ++i)
                    if (GameWorld()->Player(i).IsHuman())
                        persons.push_back(i);
            if (!Game().humanTurnActive || (CurrentMapUiState().bits & kMapUiHumanTurn) == 0 ||
                !turnsPlayed.emplace(Game().turn, GameWorld()->currentPlayer).second)
                return;
            const bool last = turnsPlayed.size() == size_t(kRounds) * humans;
            MapGameCommand(last ? MapMenuItem::LeaveGame : MapMenuItem::EndTurn);
        };
        ASSERT_EQ(m_map->RunGame(0), 1);
        RunModal(m_map->Window());
        m_hook->before = nullptr;
        m_headless->RefuseFileWrites(false);
        ASSERT_EQ(persons.size(), size_t(humans));
        ASSERT_EQ(turnsPlayed.size(), size_t(kRounds) * humans);
        std::vector<std::string> expected;
        for (int32_t round = 1; round <= kRounds; ++round)
            for (const int person : persons) {
                const std::string notice = "notice of " + std::to_string(person);
                if (humans > 1)
                    expected.push_back(notice);
                expected.push_back("not saved in " + std::to_string(round) + " for " +
                                   std::to_string(person));
                if (humans == 1 && round == 1)
                    expected.push_back(notice);
            }
        EXPECT_EQ(read, expected);
    }
}

}  // namespace
}  // namespace mapwnd_test
