#include "mapscreen/game_save_slot.h"

#include "core/data_file.h"
#include "core/log.h"
#include "core/ui_mgr.h"
#include "game/game_over.h"
#include "game/game_world.h"
#include "game/player_record.h"
#include "game/running_game.h"
#include "game/saved_game.h"
#include "ui/message_wnd.h"
#include "ui/window_mgr.h"

namespace {
// Which of two texts says why a save failed: a folder that takes no files
// will not take one however much space is freed.
CStr NotSavedText(const char* diskKey, const char* folderKey)
{
    return LocaleFormat(DataFolderTakesNewFiles() ? diskKey : folderKey, long(SaveSlots::Current() + 1));
}
}  // namespace

CStr GameSaveSlot::FileName()
{
    const int16_t slot = SaveSlots::Current();
    if (slot < 0)
        return CStr();
    return SaveSlotFileName(slot);
}

void GameSaveSlot::Forget()
{
    const int16_t slot = SaveSlots::Current();
    if (slot >= 0)
        SaveSlots::Delete(slot);
    m_saving = 0;
}

void GameSaveSlot::DeleteIfFinished()
{
    if (!Game().gameFinished && !m_ended)
        return;
    m_saving = 0;
    // While the hall of fame lacks the result, the save is all that holds it.
    if (Game().resultUnwritten)
        return;
    // While a person who was not at the device is owed what he was to be
    // shown of the end, the slot holds the game with what is still owed.
    if (OwesAnEnd()) {
        if (!WriteSlot())
            TellEndNotSaved();
        return;
    }
    const int16_t slot = SaveSlots::Current();
    if (slot >= 0)
        SaveSlots::Delete(slot);
}

void GameSaveSlot::TellEndNotSaved()
{
    LogWrite(CStr("MAIN: what the ended game still owes could not be saved into ") + FileName());
    // The file keeps the game as it was last saved; whoever is at the device
    // learns that a close before every notice is read loses them, once for
    // this end however many notices fail after it.
    if (m_endNotSavedTold || GameStopRequested())
        return;
    m_endNotSavedTold = 1;
    ShowNotSavedMessage(m_window->IsVisible() ? m_window : CWindowMgr::Root(),
                        NotSavedText("NotSavedEndM", "NotSavedEndFolderM"));
}

bool GameSaveSlot::WriteSlot()
{
    const CStr name = FileName();
    return name.IsEmpty() || Game().battleInProgress || SaveGame(name);
}

bool GameSaveSlot::SaveIntoSlot()
{
    // Without a slot there is no file to save into, and a battle half fought
    // is never saved.
    if (!m_saving || WriteSlot())
        return true;
    const CStr name = FileName();
    LogWrite(CStr("MAIN: the game could not be saved into ") + name);
    if (!DataFolderTakesNewFiles())
        LogWrite(CStr("MAIN: the folder ") + DataFolder() + " cannot be written");
    return false;
}

void GameSaveSlot::Autosave()
{
    // A game being left was saved when the person chose to leave, and a
    // close request cannot wait for an answer: the log line is all.
    if (SaveIntoSlot() || GameStopRequested())
        return;
    // The message is for the person whose turn it is. A computer's turn has
    // nobody to tell, and at a hot seat the device stays with the person
    // before until the notice of this one's turn hands it on: either way
    // the person's save point, after his notice, fails too on a disk that
    // stays full.
    const CGameWorld* world = GameWorld();
    const PlayerRecord* current = CurrentPlayer();
    if (current && !current->IsHuman())
        return;
    if (CountHumanPlayers() >= 2 && !Game().humanTurnActive)
        return;
    // Once in each person's turn is enough for a disk that stays full,
    // however often the turn is saved; a round of a hot seat holds several
    // persons' turns.
    const uint8_t player = world ? world->currentPlayer : 0;
    if (m_notSavedTurn == Game().turn && m_notSavedPlayer == player)
        return;
    m_notSavedTurn = Game().turn;
    m_notSavedPlayer = player;
    ShowNotSavedMessage(m_window->IsVisible() ? m_window : CWindowMgr::Root(),
                        NotSavedText("NotSavedGameM", "NotSavedGameFolderM"));
}

bool GameSaveSlot::SavedBeforeLeaving()
{
    if (SaveIntoSlot())
        return true;
    ShowNotSavedMessage(m_window, NotSavedText("NotSavedLeaveM", "NotSavedLeaveFolderM"));
    return false;
}
