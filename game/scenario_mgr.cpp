/*
 * Builds, in a static list, one entry per scenario folder the packs list under "/Scenarios/", each
 * with its count of subfolders whose names begin with "Mission", and maps between one running
 * mission index and (scenario, mission) pairs. Init or InitFromNames must run first; until then
 * the list is empty and the index and path methods find nothing. Mission paths are built from the
 * scenario path and a 1-based three-digit number, not taken from the listed folder names. Each
 * text is read whole from the packs on every call. ListsMissionPath alone reads the packs afresh
 * instead of the list.
 */
#include "game/scenario_mgr.h"

#include <strings.h>

#include <cstring>

#include "game/pack_access.h"

namespace Map {

namespace {

CStr WholeText(const CStr& path)
{
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    // A failed load and a load that yields no data both read as an empty text.
    if (!LoadPackData(path, "txt", data, size) || !data)
        return CStr();
    return CStr(reinterpret_cast<const char*>(data), int32_t(size));
}

bool TextExists(const CStr& path)
{
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    // Only the load result counts here, so a text that loads with no data still exists.
    return LoadPackData(path, "txt", data, size);
}

CStr FirstLine(const CStr& text)
{
    // Only "\r\n" ends the first line; a text with a lone "\n" or no break at all is returned
    // whole.
    const int32_t end = text.Find("\r\n");
    return end < 0 ? text : text.Mid(0, end);
}

CStr Join(const CStr& a, const char* b)
{
    return CStr::ConcatChars(a, b);
}

// The scenario folders in list order: as listed, but "scenario01" first.
std::vector<CStr> OrderedScenarioNames(const std::vector<CStr>& listed)
{
    std::vector<CStr> names = listed;
    // Starts at 1 because a match at index 0 is already first; only the first match is moved.
    for (size_t i = 1; i < names.size(); ++i) {
        if (strcasecmp(names[i].Chars(), kFirstScenarioFolder) == 0) {
            names.erase(names.begin() + long(i));
            // The constant's spelling is inserted, so a folder listed as "Scenario01" gets the
            // path "/Scenarios/scenario01".
            names.insert(names.begin(), CStr(kFirstScenarioFolder));
            break;
        }
    }
    return names;
}

CStr ScenarioPath(const CStr& name)
{
    return CStr::ConcatChars(CStr("/Scenarios/"), name.Chars());
}

CStr MissionPathOf(const CStr& scenarioPath, int mission)
{
    CStr path;
    // Mission numbers are 0-based here and 1-based in the folder: mission 4 of
    // "/Scenarios/scenario01" is "/Scenarios/scenario01/Mission005".
    path.Format("%s/Mission%03ld", scenarioPath.Chars(), long(mission + 1));
    return path;
}

}  // namespace

std::vector<std::unique_ptr<ScenarioEntry>>& CSrenarionMgr::Entries()
{
    // Built on first use, so the list exists whenever any static method reaches it.
    static std::vector<std::unique_ptr<ScenarioEntry>> entries;
    return entries;
}

void CSrenarionMgr::Clear()
{
    Entries().clear();
}

void CSrenarionMgr::InitFromNames(const std::vector<CStr>& listed)
{
    Clear();
    for (const CStr& name : OrderedScenarioNames(listed)) {
        auto entry = std::make_unique<ScenarioEntry>();
        entry->path = ScenarioPath(name);
        entry->missions = CountMissions(*entry);
        Entries().push_back(std::move(entry));
    }
}

bool CSrenarionMgr::Init()
{
    std::vector<CStr> names;
    ListPackFolders(CStr("/Scenarios/"), names);
    InitFromNames(names);
    // Always true; an empty listing just leaves no scenarios.
    return true;
}

int CSrenarionMgr::ScenarioCount()
{
    return int(Entries().size());
}

const ScenarioEntry* CSrenarionMgr::Scenario(int scenario)
{
    if (scenario < 0 || scenario >= ScenarioCount())
        return nullptr;
    return Entries()[size_t(scenario)].get();
}

uint16_t CSrenarionMgr::TotalMissions()
{
    uint16_t n = 0;
    // The sum is kept in 16 bits, like each scenario's count.
    for (const auto& e : Entries())
        n = uint16_t(n + e->missions);
    return n;
}

bool CSrenarionMgr::MissionFromIndex(int n, int* scenario, int* mission)
{
    if (n < 0 || n >= TotalMissions())
        return false;
    for (int s = 0; s < ScenarioCount(); ++s) {
        const int count = Entries()[size_t(s)]->missions;
        // With counts 3 and 5, n = 4 is not below 3, becomes 1, and lands on scenario 1, mission
        // 1. On false the outputs are not written.
        if (n < count) {
            *scenario = s;
            *mission = n;
            return true;
        }
        n -= count;
    }
    return false;
}

int CSrenarionMgr::IndexOfMission(int scenario, int mission)
{
    int index = 0;
    // The inverse of MissionFromIndex: (1, 1) with counts 3 and 5 gives 3 + 1 = 4. A scenario past
    // the end adds every count, and the mission is not checked.
    for (int s = 0; s < scenario && s < ScenarioCount(); ++s)
        index += Entries()[size_t(s)]->missions;
    return index + mission;
}

CStr CSrenarionMgr::MissionPath(int scenario, int mission)
{
    const ScenarioEntry* e = Scenario(scenario);
    // An unknown scenario still yields a path, built on an empty prefix, such as "/Mission001".
    return MissionPathOf(e ? e->path : CStr(), mission);
}

uint16_t CSrenarionMgr::CountMissions(const ScenarioEntry& entry)
{
    std::vector<CStr> folders;
    ListPackFolders(entry.path, folders);
    // Counts names only, so the numbered paths assume the mission folders run from Mission001
    // upward without gaps.
    uint16_t n = 0;
    for (const CStr& f : folders)
        if (strncasecmp(f.Chars(), "Mission", 7) == 0)
            ++n;
    return n;
}

CStr CSrenarionMgr::ScenarioName(int scenario)
{
    const ScenarioEntry* e = Scenario(scenario);
    return e ? WholeText(Join(e->path, "/name")) : CStr();
}

CStr CSrenarionMgr::MissionTitle(int scenario, int mission)
{
    return MissionTitleOfPath(MissionPath(scenario, mission));
}

CStr CSrenarionMgr::MissionTitleOfPath(const CStr& missionPath)
{
    return FirstLine(WholeText(Join(missionPath, "/mission")));
}

bool CSrenarionMgr::HasAuthor(int scenario, int mission)
{
    return TextExists(Join(MissionPath(scenario, mission), "/author"));
}

CStr CSrenarionMgr::Author(int scenario, int mission)
{
    return WholeText(Join(MissionPath(scenario, mission), "/author"));
}

bool CSrenarionMgr::HasAuthorNotes(int scenario, int mission)
{
    return TextExists(Join(MissionPath(scenario, mission), "/authnotes"));
}

CStr CSrenarionMgr::AuthorNotes(int scenario, int mission)
{
    return WholeText(Join(MissionPath(scenario, mission), "/authnotes"));
}

CStr CSrenarionMgr::ScenarioShortDescrPath(int scenario)
{
    const ScenarioEntry* e = Scenario(scenario);
    return e ? Join(e->path, "/shortdescr") : CStr();
}

CStr CSrenarionMgr::ShortDescrPath(int scenario, int mission)
{
    return Join(MissionPath(scenario, mission), "/shortdescr");
}

CStr CSrenarionMgr::ScenarioShortDescr(int scenario)
{
    return WholeText(ScenarioShortDescrPath(scenario));
}

CStr CSrenarionMgr::MissionShortDescr(int scenario, int mission)
{
    return WholeText(ShortDescrPath(scenario, mission));
}

bool CSrenarionMgr::FindMission(const CStr& missionPath, int* scenario, int* mission)
{
    for (int s = 0; s < ScenarioCount(); ++s) {
        for (int m = 0; m < Entries()[size_t(s)]->missions; ++m) {
            // Case is ignored here, unlike in ListsMissionPath; the first match wins.
            if (strcasecmp(MissionPath(s, m).Chars(), missionPath.Chars()) == 0) {
                *scenario = s;
                *mission = m;
                return true;
            }
        }
    }
    return false;
}

bool CSrenarionMgr::ListsMissionPath(const CStr& missionPath)
{
    std::vector<CStr> listed;
    ListPackFolders(CStr("/Scenarios/"), listed);
    // Orders the names as Init does, so paths are spelled as the list spells them.
    for (const CStr& name : OrderedScenarioNames(listed)) {
        ScenarioEntry entry;
        entry.path = ScenarioPath(name);
        // A case-sensitive prefix test skips scenarios the path cannot belong to; a longer folder
        // name sharing the prefix is weeded out by the exact comparison below.
        if (strncmp(missionPath.Chars(), entry.path.Chars(), size_t(entry.path.Length())) != 0)
            continue;
        const int missions = CountMissions(entry);
        for (int m = 0; m < missions; ++m)
            if (strcmp(MissionPathOf(entry.path, m).Chars(), missionPath.Chars()) == 0)
                return true;
    }
    return false;
}

}  // namespace Map
