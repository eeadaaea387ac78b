#include "app/game_data_check.h"

#include <vector>

#include "battle/battle_rules.h"
#include "core/device_mgr.h"
#include "core/log.h"
#include "core/pack_at_fault.h"
#include "core/pack_format.h"
#include "core/refused_packs.h"
#include "core/resource_mgr.h"
#include "game/game_rules.h"
#include "game/hall_of_fame.h"
#include "game/scenario_mgr.h"
#include "game/squad_type.h"

namespace {

bool BattleRulesRead()
{
    const bool read = LoadBattleRules("/Rules/Battle/battle");
    UnloadBattleRules();
    return read;
}

bool FolderThere(const char* path)
{
    return CResourceMgr::FindResource(path, pack_format::kFolderType).IsFound();
}

struct RequiredData {
    const char* path;  // what the log and the message name
    bool (*check)();
};

// In the order the game first needs them.
const RequiredData kRequired[] = {
    {"/Rules/hof", [] { return LoadGameConfig(); }},
    {"/Rules/Map/map", [] { return GameRules::Load(); }},
    {"/Rules/Battle/battle", BattleRulesRead},
    {"/Scenarios", [] { return Map::CSrenarionMgr::TotalMissions() > 0; }},
    {"/Objects/Units", [] { return !SquadTypeRegistry().empty(); }},
    {"/Skin/awbutton", [] { return FolderThere("/Skin/awbutton"); }},
    {"/Skin/ReportFrame", [] { return FolderThere("/Skin/ReportFrame"); }},
    {"/Objects/Battle", [] { return FolderThere("/Objects/Battle"); }},
    {"/Skin/mapframe", [] { return FolderThere("/Skin/mapframe"); }},
    {"/Images/Battle", [] { return FolderThere("/Images/Battle"); }},
};

// The pictures the screens draw by name wherever a game goes: every squad
// type's icons and portrait, the resources' icons, the figures of the squad
// description and the answers of the dialogs. A screen that misses one
// draws a stand-in or nothing, so each must be there, and be the copy of the
// newest pack that holds it.
std::vector<CStr> PicturesDrawnByName()
{
    std::vector<CStr> pictures;
    for (const CSquadType* type : SquadTypeRegistry())
        for (const char* picture : {"/icon_l", "/icon_r", "/UnitInfo"})
            pictures.push_back(CStr("/Objects/Units/") + type->typeId + picture);
    for (const char* kind : {"gold", "metl", "ston"}) {
        pictures.push_back(CStr("/Images/Icons/") + kind);
        pictures.push_back(CStr("/Images/Icons/") + kind + "s");
    }
    for (const char* icon : {"melee", "ranged", "hp", "speed", "DescrBg", "Revolt"})
        pictures.push_back(CStr("/Images/Icons/") + icon);
    for (const char* button : {"Accept", "Yes", "No"})
        pictures.push_back(CStr("/Images/Btn/") + button);
    return pictures;
}

bool Refuse(const CStr& path, ResourceType type)
{
    LogWrite(CStr("MAIN: the game data ") + path + " is missing or cannot be read");
    RecordPackAtFault(path.Chars(), type);
    if (!ShowRefusedPacksOnce())
        ShowErrorBox(CStr("The game data ") + path +
                     " is missing or damaged. Please install the game again.");
    return false;
}

}  // namespace

bool CheckGameData()
{
    for (const RequiredData& data : kRequired) {
        if (!data.check())
            return Refuse(CStr(data.path), 0);
    }
    const std::vector<CStr> pictures = PicturesDrawnByName();
    const int lost = RecordFirstResourceLost(pictures, pack_format::kImageType);
    if (lost >= 0)
        return Refuse(pictures[size_t(lost)], pack_format::kImageType);
    // A pack found damaged at mount may still hold everything the start
    // reads; playing on would show whatever the damage left, so it stops
    // the start here, named.
    if (AnyRefusedPackUntold()) {
        LogWrite("MAIN: a game data file cannot be used");
        ShowRefusedPacksOnce();
        return false;
    }
    return true;
}
