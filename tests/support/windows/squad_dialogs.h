#pragma once
// The dialogs over the map that show squads, built as the map's requests
// build them, each showing one army, all hidden until a test shows one.

#include <string>
#include <utility>
#include <vector>

#include "players/request_records.h"

class CArmy;
class CItemListWnd;
class CMapWnd;
class CWindow;
class PlayerRecord;

namespace mapwnd_test {

class SquadDialogs {
public:
    SquadDialogs() = default;
    SquadDialogs(const SquadDialogs&) = delete;
    SquadDialogs& operator=(const SquadDialogs&) = delete;
    ~SquadDialogs();

    // The battle questions, the battle results and the scouting and
    // assassination results; with offers also the volunteers' offer and the
    // random event. The army is the person's on both sides. False when the
    // layouts of the map window cannot be reached.
    bool Build(CMapWnd& map, const CArmy& army, PlayerRecord* own, PlayerRecord* enemy, bool withOffers);
    // The squad lists among a dialog's children, named after it.
    static std::vector<std::pair<std::string, CItemListWnd*>> ListsOf(const std::string& name,
                                                                      CWindow* dialog);

    std::vector<std::pair<std::string, CWindow*>> windows;

private:
    // What the dialogs show: they keep pointers to it.
    BattleResultArgs m_results;
    VolunteersRequest m_volunteers;
    RandomEventRequest m_event;
    ScoutResultArgs m_scouted;
    DeceaseResultArgs m_deceased;
};

}  // namespace mapwnd_test
