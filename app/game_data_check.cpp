#include "app/game_data_check.h"

#include <strings.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/fixed_resources.h"

#include "battle/battle_rules.h"
#include "core/device_mgr.h"
#include "core/log.h"
#include "core/pack_at_fault.h"
#include "core/pack_format.h"
#include "core/raster.h"
#include "core/refused_packs.h"
#include "core/resource_mgr.h"
#include "core/ui_mgr.h"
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

// Every resource read by a fixed name, with the palettes the palette list
// names, by type: a pack that lost any of them is named as with the
// pictures.
std::map<ResourceType, std::vector<CStr>> ResourcesReadByName()
{
    std::map<ResourceType, std::vector<CStr>> byType;
    for (const FixedResource& resource : FixedResources())
        byType[resource.type].push_back(CStr(resource.path));
    for (uint16_t id = 0; id < GetPaletteList().count && id < kNoPalette; ++id)
        byType[pack_format::kPaletteType].push_back(ListedPalettePath(uint8_t(id)));
    return byType;
}

// The resources the layout names by their whole path (the help texts of the
// windows, pictures and sounds outside the folders its nodes take names
// from), of any type.
std::vector<CStr> ResourcesTheLayoutNames()
{
    std::vector<CStr> paths;
    for (const CStr& text : CUIMgr::Tree().Strings())
        if (text.Length() > 1 && text.Chars()[0] == '/')
            paths.push_back(text);
    return paths;
}

bool AnyTypeThere(const CStr& path)
{
    const std::string whole = path.Chars();
    const size_t slash = whole.rfind('/');
    const std::string name = whole.substr(slash + 1);
    std::vector<CStr> names;
    CResourceMgr::ListFolder(whole.substr(0, slash).c_str(), name.c_str(), 0, names);
    return std::any_of(names.begin(), names.end(),
                       [&](const CStr& held) { return strcasecmp(held.Chars(), name.c_str()) == 0; });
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
    for (const auto& [type, paths] : ResourcesReadByName()) {
        const int missed = RecordFirstResourceLost(paths, type);
        if (missed >= 0)
            return Refuse(paths[size_t(missed)], type);
    }
    for (const CStr& path : ResourcesTheLayoutNames())
        if (!AnyTypeThere(path))
            return Refuse(path, 0);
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
