#include "game/ended_game_record.h"

#include <algorithm>

#include "core/data_file.h"
#include "core/log.h"
#include "game/data_file_io.h"
#include "game/hall_of_fame.h"
#include "game/saved_game.h"

namespace {

bool DataFileMissing(const CStr& name)
{
    DataFileOpening opening = DataFileOpening::kOpened;
    if (FILE* file = OpenDataFileForReading(name.Chars(), opening))
        FileClose(file);
    return opening == DataFileOpening::kMissing;
}

// True when the hall of fame's file is the one the record was written for.
bool HallOfFameHolds(const std::vector<uint8_t>& record)
{
    uint16_t version = 0;
    std::vector<uint8_t> body;
    return ReadVersionedBody(CStr(kHallOfFameFile), version, body, kMaxHallOfFameFileBytes) ==
               VersionedRead::kOk &&
           version == DataFileVersionWritten && body.size() + 1 == record.size() &&
           std::equal(body.begin(), body.end(), record.begin() + 1);
}

}  // namespace

bool WriteEndedGameRecord(int16_t slot, const std::vector<uint8_t>& hallOfFameBody)
{
    if (slot < 0 || slot >= SaveSlots::kCount)
        return false;
    std::vector<uint8_t> record;
    record.reserve(hallOfFameBody.size() + 1);
    record.push_back(uint8_t(slot));
    record.insert(record.end(), hallOfFameBody.begin(), hallOfFameBody.end());
    return WriteVersionedFileSafely(CStr(kEndedGameFile), record.data(), record.size());
}

void DeleteEndedGameRecord()
{
    DeleteDataFile(kEndedGameFile);
}

void SettleEndedGame()
{
    const CStr name(kEndedGameFile);
    DeleteDataFile(TemporaryName(name).Chars());
    uint16_t version = 0;
    std::vector<uint8_t> record;
    const VersionedRead read = ReadVersionedBody(name, version, record, kMaxHallOfFameFileBytes + 1);
    if (read == VersionedRead::kAbsent)
        return;
    // Written whole or not at all: one that does not read names nothing we
    // could act on, and the slot, if any, stays.
    if (read != VersionedRead::kOk || record.empty() || record[0] >= SaveSlots::kCount) {
        LogWrite(CStr("MAIN: the record of a finished game cannot be read; it is removed"));
        DeleteDataFile(name.Chars());
        return;
    }
    const CStr slot = SaveSlotFileName(record[0]);
    if (!HallOfFameHolds(record)) {
        LogWrite(CStr("MAIN: a finished game's result never reached the hall of fame; its save stays in ") +
                 slot);
        DeleteDataFile(name.Chars());
        return;
    }
    // A slot that would not go keeps the record, for the next start to try again.
    if (!DeleteDataFile(slot.Chars()) && !DataFileMissing(slot))
        return;
    LogWrite(CStr("MAIN: a finished game's result is in the hall of fame; its save is removed from ") + slot);
    DeleteDataFile(name.Chars());
}
