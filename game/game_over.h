#pragma once
// The end of a game for one player, as the game decides it: whether the
// people who play on are told of a person's defeat, whether the game goes on
// for anybody, and whether the result enters the hall of fame, where it is
// written and renamed with the game's globals noting whether the file took it.

#include <cstdint>
#include <vector>

#include "core/ref_string.h"
#include "game/hall_of_fame.h"
#include "game/ui_request.h"

class PlayerRecord;

// A game is finished when one player is left or no person holds a controller.
bool IsGameFinished();

// A victory ends the game, and so does the defeat of the last person who
// still holds a controller, or any end once the game is ended for every
// seat; a person knocked out while another plays on leaves a game that goes
// on.
bool EndsTheGame(uint8_t victory, const PlayerRecord& player);

// The game ends at once for every seat, as its end-of-game keys end it: the
// end of the one whose turn it is is then nobody's knock-out.
void EndTheGameForEverySeat();
// The notices that tell each other person who still holds a controller that
// the one who ended the game for every seat has ended it, and how; none
// while the game is not ended so, or where no other person plays.
std::vector<PlayerTurnNotice> NoticesOfTheEndForEverySeat(uint8_t victory, const PlayerRecord* endedBy);

// The notice that tells the people who play on of a person's defeat: shown
// when two or more people still hold a controller, or when the defeated one
// has lost his and one person still holds one. False when none is shown.
bool DefeatNotice(uint8_t victory, PlayerRecord* player, PlayerTurnNotice& notice);

// What of the game's end is owed to the people who were not at the device
// when it came, kept with the game until each has been shown his. A person
// knocked out while others play on is owed his end (noted once, with the turn
// it came in); each person told that another ended the game for every seat is
// owed that notice.
void OweTheKnockOut(const PlayerRecord& player);
void OweTheEndForEverySeat(const std::vector<PlayerTurnNotice>& notices);
// He has been shown the whole of what he was owed.
void PaidTheEnd(const PlayerRecord& player);
bool OwesAnEnd();
// The turn a player's end came in, as he is told it: the one owed to him,
// else the turn in play.
int32_t TurnOfTheEnd(const PlayerRecord& player);
// A resumed game first tells, in order, what its save owed: each knock-out
// through the game-over signal, each end for every seat as its notice; the
// game is saved again once each is paid. A stop on the way leaves the rest
// owed.
void TellWhatIsOwed();

// The game is won when a turn ends with one player left, and ends only when
// the next round comes to him, after that turn's end has readied a turn
// nobody plays (its income, its recruits, a round counted). Noted as the
// winning turn ends, before all that, the winner's entry is the game as it
// was won: the turn in which his last rival fell, as the loser's end tells
// it, and the figures his top bar showed. A later call keeps the first note.
void NoteTheGameAsWon();
// A new or loaded game has not been won.
void ForgetTheGameAsWon();

// The running game as the hall of fame records the player's end of it: as
// it was won, for its winner.
HallOfFameGame RunningHallOfFameGame(const PlayerRecord& player);
// The result of a person's victory in a game of at most one person enters the
// hall of fame when it is good enough for the mission's table.
bool EntersHallOfFame(uint8_t victory, const PlayerRecord* player);
// Writes the result under the player's name as it is.
void EnterFinishedGame(const PlayerRecord& player);
// The end of a game for a player, entered into the hall of fame when it
// qualifies (EntersHallOfFame): true when it was.
bool EnterTheEndedGame(uint8_t victory, const PlayerRecord* player);
// The winner's chosen name replaces the player's on that entry; the player
// record itself is left to the caller.
void RenameFinishedGame(const PlayerRecord& player, const CStr& name);
