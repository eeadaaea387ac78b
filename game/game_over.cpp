/*
 * Decides how a game ends for each player and keeps what is still to be shown in the running
 * game's state. Ends not shown at once are queued in Game().owedEnds, one entry per player, and
 * TellWhatIsOwed replays them on resume, clearing each with PaidTheEnd and autosaving between.
 * NoteTheGameAsWon freezes the winner and his hall-of-fame entry in a file-scope GameAsWon, which
 * ForgetTheGameAsWon clears. RunningHallOfFameGame hands the hall of fame that frozen turn and
 * entry instead of the live game. Writing and renaming results report through NoteFinishedResult
 * into Game().resultUnwritten.
 */
#include "game/game_over.h"

#include <algorithm>
#include <memory>

#include "game/game_signals.h"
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
    // kNotEntered leaves the flag as it is; otherwise 1 means the file did not take the result, 0
    // that it did.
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
    // A human who still holds a controller counts himself among those remaining. With one
    // remaining, his defeat ends the game (1 <= 1); if he has already lost his controller, it does
    // not (1 <= 0).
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
        // Skips the one who ended it, computer players and people without a controller.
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

namespace {

int PlayerIndex(const PlayerRecord& player)
{
    const CGameWorld* world = GameWorld();
    // Matched by address; -1 when there is no world or the player is not in it.
    for (int i = 0; world != nullptr && i < world->PlayerCount(); ++i)
        if (&world->Player(i) == &player)
            return i;
    return -1;
}

OwedEnd* OwedTo(const PlayerRecord& player)
{
    const int index = PlayerIndex(player);
    for (OwedEnd& end : Game().owedEnds)
        if (end.player == index)
            return &end;
    return nullptr;
}

void Owe(const PlayerRecord& player, OwedEnd end)
{
    const int index = PlayerIndex(player);
    // Unknown and computer players are never owed. A player already owed keeps his first entry,
    // and a second end is dropped.
    if (index < 0 || !player.IsHuman() || OwedTo(player) != nullptr)
        return;
    end.player = uint8_t(index);
    end.turn = Game().turn;
    Game().owedEnds.push_back(end);
}

}  // namespace

void OweTheKnockOut(const PlayerRecord& player)
{
    Owe(player, OwedEnd{});
}

void OweTheEndForEverySeat(const std::vector<PlayerTurnNotice>& notices)
{
    for (const PlayerTurnNotice& notice : notices) {
        if (notice.player == nullptr || notice.endedBy == nullptr)
            continue;
        OwedEnd end;
        end.kind = OwedEndKind::kEndedForEverySeat;
        // An ender not found in the world is stored as player 0, not as a wrapped index.
        end.endedBy = uint8_t(std::max(PlayerIndex(*notice.endedBy), 0));
        end.victory = notice.endedAsVictory;
        Owe(*notice.player, end);
    }
}

void PaidTheEnd(const PlayerRecord& player)
{
    std::vector<OwedEnd>& owed = Game().owedEnds;
    const int index = PlayerIndex(player);
    // Removes every entry for the player.
    std::erase_if(owed, [index](const OwedEnd& end) { return end.player == index; });
}

bool OwesAnEnd()
{
    return !Game().owedEnds.empty();
}

int32_t TurnOfTheEnd(const PlayerRecord& player)
{
    const OwedEnd* end = OwedTo(player);
    return end != nullptr ? end->turn : Game().turn;
}

void TellWhatIsOwed()
{
    CGameWorld* world = GameWorld();
    // A copy: each end paid leaves the list.
    const std::vector<OwedEnd> owed = Game().owedEnds;
    for (const OwedEnd& end : owed) {
        // A stop or a missing world returns at once. Nothing further is erased, so the rest stays
        // owed.
        if (world == nullptr || GameStopRequested())
            return;
        PlayerRecord& player = world->Player(end.player);
        if (end.kind == OwedEndKind::kKnockedOut) {
            // Unlike a notice, a knock-out is not paid here.
            SigGameOver.Fire(0, &player);
        } else {
            PlayerTurnNotice notice;
            notice.hotSeat = 1;
            notice.player = &player;
            notice.gameFinished = 1;
            notice.endedBy = &world->Player(end.endedBy);
            notice.endedAsVictory = end.victory;
            PostUiRequest(notice);
            // Paid only when no stop came while the notice was shown.
            if (!GameStopRequested())
                PaidTheEnd(player);
        }
        // Saved again without what was paid; a game ended for every seat
        // that owes nothing more is not saved again, but let go.
        if (!GameStopRequested() && !(Game().endedForEverySeat && !OwesAnEnd()))
            SigAutosave.Fire();
    }
}

bool DefeatNotice(uint8_t victory, PlayerRecord* player, PlayerTurnNotice& notice)
{
    if (victory || player == nullptr || !player->IsHuman())
        return false;
    const uint8_t remain = HumanPlayersRemain();
    // With 2 or more people remaining, the notice is shown. With 1, it is shown only if the
    // defeated one has already lost his controller. With 0, it is never shown.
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

// The turn the last rival fell in: the latest knock-out still owed, which a
// game resumed after its winning turn was handed on keeps; else the turn in
// play, as the winning turn ends.
int32_t TurnTheGameWasWon()
{
    // Owed knock-outs at turns 12 and 15 give 15; with none owed, the turn in play.
    int32_t turn = -1;
    for (const OwedEnd& end : Game().owedEnds)
        if (end.kind == OwedEndKind::kKnockedOut && end.turn > turn)
            turn = end.turn;
    return turn >= 0 ? turn : Game().turn;
}

}  // namespace

void NoteTheGameAsWon()
{
    // The first note stands, and none is taken before one player is left.
    if (g_won.winner != nullptr || !OnlyOnePlayerLeft() || GameWorld() == nullptr)
        return;
    const CGameWorld& world = *GameWorld();
    // The first player in the world's order who holds a controller.
    for (int i = 0; i < world.PlayerCount() && g_won.winner == nullptr; ++i)
        if (world.Player(i).controller)
            g_won.winner = &world.Player(i);
    if (g_won.winner == nullptr)
        return;
    g_won.entry = std::make_unique<CHallOfFameEntry>();
    HallOfFameGame game = RunningGameAsItStands();
    game.turn = TurnTheGameWasWon();
    g_won.entry->FillFromPlayer(*g_won.winner, game);
}

void ForgetTheGameAsWon()
{
    g_won = GameAsWon{};
}

HallOfFameGame RunningHallOfFameGame(const PlayerRecord& player)
{
    HallOfFameGame game = RunningGameAsItStands();
    game.turn = TurnOfTheEnd(player);
    // Only the noted winner gets the frozen turn. asWon points into g_won, so it lasts until
    // ForgetTheGameAsWon.
    if (g_won.winner == &player && g_won.entry) {
        game.turn = g_won.entry->turns;
        game.asWon = g_won.entry.get();
    }
    return game;
}

bool EntersHallOfFame(uint8_t victory, const PlayerRecord* player)
{
    // The single-person check and the cheap tests run before QualifiesForHallOfFame builds the
    // game's record.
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
