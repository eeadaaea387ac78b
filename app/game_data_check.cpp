#include "app/game_data_check.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "app/fixed_resources.h"

#include "battle/battle_rules.h"
#include "battlescreen/batl_ani_cache_mgr.h"
#include "battlescreen/battle_field_view.h"
#include "battlescreen/squad_number_display.h"
#include "core/device_mgr.h"
#include "core/log.h"
#include "core/pack_format.h"
#include "core/path_mgr.h"
#include "core/raster.h"
#include "core/refused_packs.h"
#include "core/resource_mgr.h"
#include "core/ui_mgr.h"
#include "game/game_rules.h"
#include "game/game_world.h"
#include "game/hall_of_fame.h"
#include "game/pack_access.h"
#include "game/scenario_mgr.h"
#include "game/squad_type.h"
#include "mapdialogs/mini_map.h"
#include "mapscreen/map_view.h"
#include "ui/window_mgr.h"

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

bool ScenarioNamed(const Map::ScenarioEntry& entry)
{
    return CResourceMgr::FindResource((entry.path + "/name").Chars(), pack_format::kTextType).IsFound();
}

// A scenario with its name and a mission: another pack's folder of the
// missions' previews alone is none.
bool AScenarioIsThere()
{
    for (int scenario = 0; scenario < Map::CSrenarionMgr::ScenarioCount(); ++scenario) {
        const Map::ScenarioEntry* entry = Map::CSrenarionMgr::Scenario(scenario);
        if (entry->missions > 0 && ScenarioNamed(*entry))
            return true;
    }
    return false;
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
    {"/Scenarios", AScenarioIsThere},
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
// draws a stand-in or nothing, so each must be there.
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
// names, by type.
std::map<ResourceType, std::vector<CStr>> ResourcesReadByName()
{
    std::map<ResourceType, std::vector<CStr>> byType;
    for (const FixedResource& resource : FixedResources())
        byType[resource.type].push_back(CStr(resource.path));
    for (uint16_t id = 0; id < GetPaletteList().count && id < kNoPalette; ++id)
        byType[pack_format::kPaletteType].push_back(ListedPalettePath(uint8_t(id)));
    return byType;
}

// What the game reads by a name within a folder, or for each squad type and
// mission it lists itself, from the lists its loaders read by: a pack left
// out of the data folder would otherwise change a screen later with nothing
// said.
class FolderReads {
public:
    void Add(const CStr& folder, const char* name, ResourceType type)
    {
        m_byType[type].push_back(folder + (folder.Chars()[folder.Length() - 1] == '/' ? "" : "/") + name);
    }
    std::map<ResourceType, std::vector<CStr>>& ByType() { return m_byType; }

private:
    std::map<ResourceType, std::vector<CStr>> m_byType;
};

// An animation set's slots of the kind, pictures and sounds alike, but
// those `leftOut` names, which no such set has; `sounds` false: none of its
// sounds.
void AddAnimationSet(FolderReads& reads, const CStr& folder, uint32_t kind, bool sounds,
                     std::initializer_list<const char*> leftOut = {})
{
    auto wanted = [&](const char* name) {
        return name[0] != '\0' && std::none_of(leftOut.begin(), leftOut.end(),
                                               [&](const char* out) { return strcmp(out, name) == 0; });
    };
    for (int32_t i = 0; i < AnimationSlotCount(kind); ++i)
        if (wanted(AnimationSlotName(kind, i)))
            reads.Add(folder, AnimationSlotName(kind, i), pack_format::kAnimationType);
    if (!sounds)
        return;
    for (int32_t i = 0; i < SoundSlotCount(kind); ++i)
        if (wanted(SoundSlotName(kind, i)))
            reads.Add(folder, SoundSlotName(kind, i), pack_format::kSoundType);
}

// A mission's pictures: the blocks of its map, as many as its map names
// (a map that does not read is refused by its own name), and the preview
// the mission pickers draw at this screen's size.
void AddMissionPictures(FolderReads& reads, const CStr& mission)
{
    RawResource raw;
    MapDescriptor map;
    if (CResourceMgr::LoadData((mission + "/map").Chars(), pack_format::kDataType, raw) &&
        map.Read(raw.data, raw.size))
        for (const CStr& block : MapBlockNames(map.strips.size()))
            reads.Add(mission, block.Chars(), pack_format::kImageType);
    const CStr preview =
        MiniMapPreviewPath(mission, std::max(CWindowMgr::DisplayWidth(), CWindowMgr::DisplayHeight()));
    reads.Add(mission, preview.Chars() + mission.Length() + 1, pack_format::kImageType);
}

std::map<ResourceType, std::vector<CStr>> ResourcesReadInFolders()
{
    using namespace pack_format;
    FolderReads reads;
    // Every squad type a pack holds a folder for, as the squad list and the
    // battle's animation cache list them: its rules, texts and battle art.
    const CStr units = CPathMgr::Path(CPathMgr::kObjectsUnits);
    std::vector<CStr> types;
    ListPackFolders(units, types);
    for (const CStr& id : types) {
        const CStr folder = units + id;
        reads.Add(folder, kSquadDescrName, kTextTableType);
        reads.Add(folder, kSquadTextsName, kTextType);
        reads.Add(folder, kSquadBonusName, kTextTableType);
        const CSquadType* type = FindSquadType(id);
        const bool ranged = type != nullptr && type->rangedAttack != 0;
        // A squad has no sound of its own standing still, and only a
        // ranged one is heard shooting.
        if (ranged) {
            reads.Add(folder, kSquadMissileName, kTextTableType);
            AddAnimationSet(reads, folder, kAnimSetSquad, true, {"idle"});
            AddAnimationSet(reads, folder, kAnimSetMissile, true, {"miss_idle"});
        } else {
            AddAnimationSet(reads, folder, kAnimSetSquad, true, {"idle", "rngatk_beg", "rngatk_end"});
        }
    }
    // The battle's objects, each with the animations it plays: the siege
    // engines and their shots, the walls, gates and towers, the bridge and
    // the field's obstacles. Nothing makes a sound standing idle.
    const CStr objects = CPathMgr::Path(CPathMgr::kObjectsBattle);
    for (const char* engine : {"Catapult", "Trebuchet"}) {
        reads.Add(objects + engine, "descr", kTextTableType);
        AddAnimationSet(reads, objects + engine, kAnimSetObject, false, {"destr_half", "raise"});
        for (const char* sound : {"attack_beg", "attack_end", "kicked", "destr", "destr_half", "raise"})
            reads.Add(objects + engine, sound, kSoundType);
        AddAnimationSet(reads, objects + engine, kAnimSetMissile, true);
    }
    for (const char* wall : {"Wall", "FortWall", "Gates"})
        reads.Add(objects + wall, "descr", kTextTableType);
    reads.Add(objects + "Bridge", "descr", kTextTableType);
    for (const char* wall :
         {"Wall/Up", "Wall/Dn", "FortWall/Up", "FortWall/Dn", "Gates", "Tower", "Bridge"}) {
        const bool bridge = strcmp(wall, "Bridge") == 0;
        AddAnimationSet(reads, objects + wall, kAnimSetObject, false,
                        bridge ? std::initializer_list<const char*>{"attack_beg", "attack_end", "kicked",
                                                                    "destr", "destr_half"}
                               : std::initializer_list<const char*>{"attack_beg", "attack_end", "raise"});
        for (const char* sound : {"attack_beg", "attack_end", "kicked", "destr", "destr_half", "raise"})
            reads.Add(objects + wall, sound, kSoundType);
    }
    for (const char* obstacle : {"BlockedCell", "Stone1", "Stone2", "Tree1"})
        AddAnimationSet(reads, objects + obstacle, kAnimSetObstacle, false);
    // The battle field's pictures.
    const CStr battleImages = CPathMgr::Path(CPathMgr::kImagesBattle);
    for (const char* name : BattleFieldPictureNames())
        reads.Add(battleImages, name, kImageType);
    reads.Add(battleImages, kBattlePointerName, kAnimationType);
    for (const CStr& name : SquadNumberPictureNames())
        reads.Add(battleImages, name.Chars(), kImageType);
    // A field without a top picture of its own takes the first; its palette
    // it does not do without: each layout a battle can be given, a byte, has
    // one.
    reads.Add(battleImages, "TopImg1", kImageType);
    const CStr palettes = CPathMgr::Path(CPathMgr::kPalettes);
    for (int n = 1; n <= UINT8_MAX / 5 + 1; ++n) {
        CStr name;
        name.Format("BattleTopImg%ld", long(n));
        reads.Add(palettes, name.Chars(), kPaletteType);
    }
    // The map's pictures.
    const CStr mapImages = CPathMgr::Path(CPathMgr::kImagesMap);
    for (const char* name : kMapGroundNames)
        reads.Add(mapImages, name, kImageType);
    for (const char* name : kMapSpriteNames)
        reads.Add(mapImages, name, kImageType);
    // Every mission of every scenario the mission list counts: its rules,
    // map, texts and pictures. A scenario folder without its name is another
    // pack's folder of the missions' previews, no scenario.
    for (int scenario = 0; scenario < Map::CSrenarionMgr::ScenarioCount(); ++scenario) {
        const Map::ScenarioEntry* entry = Map::CSrenarionMgr::Scenario(scenario);
        if (!CResourceMgr::FindResource((entry->path + "/name").Chars(), kTextType).IsFound())
            continue;
        reads.Add(entry->path, "shortdescr", kTextType);
        for (int mission = 0; mission < entry->missions; ++mission) {
            const CStr path = Map::CSrenarionMgr::MissionPath(scenario, mission);
            reads.Add(path, "mission", kDataType);
            reads.Add(path, "mission", kTextType);
            reads.Add(path, "map", kDataType);
            for (const char* text : {"shortdescr", "victory", "defeat"})
                reads.Add(path, text, kTextType);
            AddMissionPictures(reads, path);
        }
    }
    return std::move(reads.ByType());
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

// The folders the layout's bare names are read in.
std::vector<CStr> FoldersOfBareNames()
{
    return {CPathMgr::Path(CPathMgr::kImagesButtons), CPathMgr::Path(CPathMgr::kImagesIcons),
            CPathMgr::Path(CPathMgr::kSkin), CPathMgr::Path(CPathMgr::kLocaleKeyboards),
            CPathMgr::Path(CPathMgr::kSounds)};
}

// The first folder a bare name is read in that no pack holds; empty when
// every one is there.
CStr FolderOfBareNamesMissing()
{
    for (const CStr& folder : FoldersOfBareNames()) {
        const CStr path = folder.Mid(0, folder.Length() - 1);
        if (!FolderThere(path.Chars()))
            return path;
    }
    return {};
}

bool Refuse(const CStr& path)
{
    LogWrite(CStr("MAIN: the game data ") + path + " is missing or cannot be read");
    ShowResourceFault(CStr("The game data ") + path +
                      " is missing or damaged. Please install the game again.");
    return false;
}

// The first of the paths no pack holds a resource of the type at; empty
// when every one is there.
CStr FirstMissing(const std::vector<CStr>& paths, ResourceType type)
{
    for (const CStr& path : paths)
        if (!CResourceMgr::FindResource(path.Chars(), type).IsFound())
            return path;
    return {};
}

}  // namespace

bool CheckGameData()
{
    for (const RequiredData& data : kRequired) {
        if (!data.check())
            return Refuse(CStr(data.path));
    }
    CStr missing = FirstMissing(PicturesDrawnByName(), pack_format::kImageType);
    for (const auto& [type, paths] : ResourcesReadByName())
        if (missing.IsEmpty())
            missing = FirstMissing(paths, type);
    for (const auto& [type, paths] : ResourcesReadInFolders())
        if (missing.IsEmpty())
            missing = FirstMissing(paths, type);
    if (missing.IsEmpty())
        missing = FolderOfBareNamesMissing();
    for (const CStr& path : ResourcesTheLayoutNames())
        if (missing.IsEmpty() && !CResourceMgr::HoldsAnyType(path.Chars()))
            missing = path;
    return missing.IsEmpty() || Refuse(missing);
}
