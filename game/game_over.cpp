#include "game/game_over.h"

#include <memory>

#include "game/game_world.h"
#include "game/player_record.h"
#include "game/running_game.h"
#include "game/ui_request.h"

namespace {

// The winner and his entry as the game was won; none before.
struct GameAsWon {
    const PlayerRecord* winner = nullptr;
    std::unique_ptr<CHallOfFameEntry> entry;
};
GameAsWon g_won;

// The map screen keeps the finished game's save while its result is not on disk.
void NoteFinishedResult(FinishedResult result)
{
    if (result != FinishedResult::kNotEntered)
        Game().resultUnwritten = result == FinishedResult::kUnwritten ? 1 : 0;
}

}  // namespace

bool IsGameFinished()
{
    return OnlyOnePlayerLeft() || HumanPlayersRemain() == 0;
}

bool EndsTheGame(uint8_t victory, const PlayerRecord& player)
{
    const int holdsOne = player.IsHuman() && player.controller ? 1 : 0;
    return victory || Game().endedForEverySeat || HumanPlayersRemain() <= holdsOne;
}

void EndTheGameForEverySeat()
{
    Game().endedForEverySeat = 1;
}

std::vector<PlayerTurnNotice> NoticesOfTheEndForEverySeat(uint8_t victory, const PlayerRecord* endedBy)
{
    std::vector<PlayerTurnNotice> notices;
    CGameWorld* world = GameWorld();
    if (!Game().endedForEverySeat || world == nullptr)
        return notices;
    for (int i = 0; i < world->PlayerCount(); ++i) {
        PlayerRecord& person = world->Player(i);
        if (&person == endedBy || !person.IsHuman() || person.controller == nullptr)
            continue;
        PlayerTurnNotice& notice = notices.emplace_back();
        notice.hotSeat = 1;
        notice.player = &person;
        notice.gameFinished = 1;
        notice.endedBy = endedBy;
        notice.endedAsVictory = victory ? 1 : 0;
    }
    return notices;
}

bool DefeatNotice(uint8_t victory, PlayerRecord* player, PlayerTurnNotice& notice)
{
    if (victory || player == nullptr || !player->IsHuman())
        return false;
    const uint8_t remain = HumanPlayersRemain();
    if (remain < 2 && (player->controller || remain < 1))
        return false;
    notice.hotSeat = 1;
    notice.player = player;
    notice.gameFinished = 1;
    return true;
}

namespace {

HallOfFameGame RunningGameAsItStands()
{
    HallOfFameGame game;
    game.world = Game().world;
    game.missionPath = Game().missionPath;
    game.turn = Game().turn;
    game.difficulty = Game().difficulty;
    return game;
}

}  // namespace

void NoteTheGameAsWon()
{
    if (g_won.winner != nullptr || !OnlyOnePlayerLeft() || GameWorld() == nullptr)
        return;
    const CGameWorld& world = *GameWorld();
    for (int i = 0; i < world.PlayerCount() && g_won.winner == nullptr; ++i)
        if (world.Player(i).controller)
            g_won.winner = &world.Player(i);
    if (g_won.winner == nullptr)
        return;
    g_won.entry = std::make_unique<CHallOfFameEntry>();
    g_won.entry->FillFromPlayer(*g_won.winner, RunningGameAsItStands());
}

void ForgetTheGameAsWon()
{
    g_won = GameAsWon{};
}

HallOfFameGame RunningHallOfFameGame(const PlayerRecord& player)
{
    HallOfFameGame game = RunningGameAsItStands();
    if (g_won.winner == &player && g_won.entry) {
        game.turn = g_won.entry->turns;
        game.asWon = g_won.entry.get();
    }
    return game;
}

bool EntersHallOfFame(uint8_t victory, const PlayerRecord* player)
{
    return victory && player != nullptr && player->IsHuman() && CountHumanPlayers() < 2 &&
           QualifiesForHallOfFame(*player, RunningHallOfFameGame(*player));
}

void EnterFinishedGame(const PlayerRecord& player)
{
    NoteFinishedResult(AddFinishedGameToHallOfFame(player, RunningHallOfFameGame(player)));
}

bool EnterTheEndedGame(uint8_t victory, const PlayerRecord* player)
{
    if (!EntersHallOfFame(victory, player))
        return false;
    EnterFinishedGame(*player);
    return true;
}

void RenameFinishedGame(const PlayerRecord& player, const CStr& name)
{
    NoteFinishedResult(RenameFinishedGameEntry(player, RunningHallOfFameGame(player), name));
}
