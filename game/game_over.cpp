#include "game/game_over.h"

#include "game/player_record.h"
#include "game/running_game.h"
#include "game/ui_request.h"

namespace {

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
    return victory || HumanPlayersRemain() <= holdsOne;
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

HallOfFameGame RunningHallOfFameGame()
{
    HallOfFameGame game;
    game.world = Game().world;
    game.missionPath = Game().missionPath;
    game.turn = Game().turn;
    game.difficulty = Game().difficulty;
    return game;
}

bool EntersHallOfFame(uint8_t victory, const PlayerRecord* player)
{
    return victory && player != nullptr && player->IsHuman() && CountHumanPlayers() < 2 &&
           QualifiesForHallOfFame(*player, RunningHallOfFameGame());
}

void EnterFinishedGame(const PlayerRecord& player)
{
    NoteFinishedResult(AddFinishedGameToHallOfFame(player, RunningHallOfFameGame()));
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
    NoteFinishedResult(RenameFinishedGameEntry(player, RunningHallOfFameGame(), name));
}
