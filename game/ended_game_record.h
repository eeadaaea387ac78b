#pragma once
// The record that ties a finished game's save slot to the hall of fame that
// takes its result. The entry and the slot's removal are two files, and the
// program may be killed between them: while the record stands, the hall of
// fame's file decides. When it holds the very bytes the record names, the
// result is in and the slot goes; otherwise the result never went in, and the
// slot stays, to be played to its end again. A start thus finds either the
// game to resume or its entry, never both and never neither.

#include <cstdint>
#include <vector>

// The data file of the record, without folder and extension.
constexpr const char* kEndedGameFile = "zkvended";

// Written before the hall of fame's new file replaces the old one: the slot
// of the finished game and the body (after the version word) that the hall
// of fame's file is about to hold. False when it could not be written; the
// hall of fame's file must then be left as it is.
bool WriteEndedGameRecord(int16_t slot, const std::vector<uint8_t>& hallOfFameBody);
// Once the slot is gone, or once the hall of fame's file could not take the
// result.
void DeleteEndedGameRecord();
// At the start, before the save slots are counted and the hall of fame is
// read: finishes what a record left standing says (removes the slot whose
// result the hall of fame's file holds) and removes the record.
void SettleEndedGame();
