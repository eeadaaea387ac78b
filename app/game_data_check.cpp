#include "app/game_data_check.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <initializer_list>
#include <iterator>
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
#include "core/pack_at_fault.h"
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
#include "ui/skin.h"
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
// missions' previews alone is none. The scenario listed first is known by
// its folder's name: a copy of that folder without its name is what is
// left of it where another pack's copy was renamed.
bool AScenarioIsThere()
{
    bool named = false;
    for (int scenario = 0; scenario < Map::CSrenarionMgr::ScenarioCount(); ++scenario) {
        const Map::ScenarioEntry* entry = Map::CSrenarionMgr::Scenario(scenario);
        const bool first = entry->path == CStr("/Scenarios/") + Map::kFirstScenarioFolder;
        if (first && !ScenarioNamed(*entry))
            return false;
        named = named || (entry->missions > 0 && ScenarioNamed(*entry));
    }
    return named;
}

// What a start without a scenario lost: the name of the first scenario
// listed with missions, when there is one (that listed first leads).
CStr ScenarioPartLost()
{
    for (int scenario = 0; scenario < Map::CSrenarionMgr::ScenarioCount(); ++scenario) {
        const Map::ScenarioEntry* entry = Map::CSrenarionMgr::Scenario(scenario);
        if (entry->missions > 0)
            return entry->path + "/name";
    }
    return CStr("/Scenarios");
}

struct RequiredData {
    const char* path;  // what the log and the message name
    bool (*check)();
    CStr (*lost)() = nullptr;  // what it names instead, when it can tell
};

// In the order the game first needs them.
const RequiredData kRequired[] = {
    {"/Rules/hof", [] { return LoadGameConfig(); }},
    {"/Rules/Map/map", [] { return GameRules::Load(); }},
    {"/Rules/Battle/battle", BattleRulesRead},
    {"/Scenarios", AScenarioIsThere, ScenarioPartLost},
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

// What the game reads by a name within a folder, or for each squad type and
// mission it lists itself, from the lists its loaders read by: a damage to
// one such name would otherwise change a screen later with nothing said.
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
    // A field's own top picture falls back to the first one; those there
    // are read too, so that each accounts for its neighbours' names.
    reads.Add(battleImages, "TopImg1", kImageType);
    const CStr palettes = CPathMgr::Path(CPathMgr::kPalettes);
    for (int n = 2; n <= (kMaxProvinces - 1) / 5 + 1; ++n) {
        CStr name;
        name.Format("TopImg%ld", long(n));
        if (CResourceMgr::FindResource((battleImages + name).Chars(), kImageType).IsFound())
            reads.Add(battleImages, name.Chars(), kImageType);
        name.Format("BattleTopImg%ld", long(n));
        if (CResourceMgr::FindResource((palettes + name).Chars(), kPaletteType).IsFound())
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
    // pack's copy of a folder renamed (its previews): the first scenario's
    // was refused by its name already; for another, which spelling is the
    // damage is left to the screens that read it.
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

// Whether two names stand one byte apart, letter case aside.
bool OneByteApart(const char* a, const char* b)
{
    if (strlen(a) != strlen(b))
        return false;
    int apart = 0;
    for (; *a != '\0'; ++a, ++b)
        apart += tolower(static_cast<unsigned char>(*a)) != tolower(static_cast<unsigned char>(*b)) ? 1 : 0;
    return apart == 1;
}

// Of a folder read only by the names given, and of every folder below it,
// the path of the first name read there that a pack holds one byte away
// from under a name no reader knows: the name it lost. Empty when none.
CStr NameLostIn(const CStr& folder, const std::vector<CStr>& read)
{
    std::vector<CStr> held;
    CResourceMgr::ListFolder(folder.Chars(), "", 0, held);
    for (const CStr& name : held) {
        const bool known = std::any_of(read.begin(), read.end(), [&](const CStr& wanted) {
            return strcasecmp(wanted.Chars(), name.Chars()) == 0;
        });
        if (known)
            continue;
        for (const CStr& wanted : read)
            if (OneByteApart(wanted.Chars(), name.Chars()))
                return folder + "/" + wanted;
    }
    std::vector<CStr> below;
    ListPackFolders(folder, below);
    for (const CStr& sub : below) {
        const CStr lost = NameLostIn(folder + "/" + sub, read);
        if (!lost.IsEmpty())
            return lost;
    }
    return {};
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

bool AmongNames(const std::vector<CStr>& names, const CStr& name)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const CStr& each) { return strcasecmp(each.Chars(), name.Chars()) == 0; });
}

// The names the layout gives bare, each a picture, a skin, a sound or a
// keyboard read within the folder its kind of window takes them from.
std::vector<CStr> LayoutBareNames()
{
    // The names of the nodes share the pool with their values, but name
    // no resource.
    const CUiTree& tree = CUIMgr::Tree();
    std::vector<CStr> nodes;
    for (int i = 0; i < tree.NodeCount(); ++i)
        nodes.push_back(tree.NodeName(i));
    const auto among = AmongNames;
    std::vector<CStr> bare;
    for (const CStr& text : tree.Strings())
        if (text.Length() > 0 && size_t(text.Length()) <= pack_format::kNameSize &&
            strchr(text.Chars(), '/') == nullptr && !among(nodes, text))
            bare.push_back(text);
    return bare;
}

// The folders the layout's bare names are read in.
std::vector<CStr> FoldersOfBareNames()
{
    return {CPathMgr::Path(CPathMgr::kImagesButtons), CPathMgr::Path(CPathMgr::kImagesIcons),
            CPathMgr::Path(CPathMgr::kSkin), CPathMgr::Path(CPathMgr::kLocaleKeyboards),
            CPathMgr::Path(CPathMgr::kSounds)};
}

// Of the pictures, skins, sounds and keyboards the layout names bare, each
// read within the folder its kind of window takes them from (a button's, an
// icon's, a skin's, a sound's, a keyboard's): of a name found in none of
// them, the path in the folder that holds a name one byte away from it which
// the layout does not name: the name that folder lost. Empty when none.
CStr LayoutNameLost()
{
    const std::vector<CStr> bare = LayoutBareNames();
    const auto among = AmongNames;
    auto named = [&](const CStr& name) { return among(bare, name); };
    const std::vector<CStr> folders = FoldersOfBareNames();
    std::vector<std::vector<CStr>> held(folders.size());
    for (size_t f = 0; f < folders.size(); ++f)
        CResourceMgr::ListFolder(folders[f].Chars(), "", 0, held[f]);
    for (const CStr& text : bare) {
        if (std::any_of(held.begin(), held.end(), [&](const auto& names) { return among(names, text); }))
            continue;
        for (size_t f = 0; f < folders.size(); ++f)
            for (const CStr& name : held[f])
                if (OneByteApart(name.Chars(), text.Chars()) && !named(name))
                    return folders[f] + text;
    }
    return {};
}

// Of the folders whose copies the packs share and a skin overlays, the
// path of the first name one copy lost: the top folders of the pictures and
// the keyboards, the buttons' and icons' pictures, and the skins with every
// folder below them. An older copy,
// or none, would be read in its place with nothing said.
CStr NameLostInASharedFolder()
{
    const std::pair<const char*, std::vector<std::string>> folders[] = {
        {"", {"Images", "Locale"}},
        {"/Images", {"Btn", "Icons"}},
        {"/Images/Btn", {}},
        {"/Images/Icons", {}},
    };
    // What the layout names, each name of its paths too, tells which of two
    // spellings is the right one.
    std::vector<std::string> known;
    const CUiTree& tree = CUIMgr::Tree();
    for (int i = 0; i < tree.NodeCount(); ++i)
        known.push_back(tree.NodeName(i).Chars());
    for (const CStr& text : tree.Strings()) {
        std::string name;
        for (const char* c = text.Chars();; ++c) {
            if (*c != '/' && *c != '\0') {
                name += *c;
                continue;
            }
            if (!name.empty())
                known.push_back(name);
            name.clear();
            if (*c == '\0')
                break;
        }
    }
    for (const CStr& part : SkinPartNames())
        known.push_back(part.Chars());
    for (const auto& [folder, only] : folders) {
        const CStr lost = RecordNameLostInACopy(folder, only, false, known);
        if (!lost.IsEmpty())
            return lost;
    }
    return RecordNameLostInACopy("/Skin", {}, true, known);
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
            return Refuse(data.lost != nullptr ? data.lost() : CStr(data.path), 0);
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
    for (const auto& [type, paths] : ResourcesReadInFolders()) {
        const int missed = RecordFirstResourceLost(paths, type);
        if (missed >= 0)
            return Refuse(paths[size_t(missed)], type);
    }
    // The skins' folders, whose parts are each read only when there.
    std::vector<CStr> skins;
    const CStr skinFolder = CPathMgr::Path(CPathMgr::kSkin);
    ListPackFolders(skinFolder, skins);
    const std::vector<CStr> parts = SkinPartNames();
    for (const CStr& skin : skins) {
        const CStr lost = NameLostIn(skinFolder + skin, parts);
        if (!lost.IsEmpty())
            return Refuse(lost, 0);
    }
    const CStr folderMissing = FolderOfBareNamesMissing();
    if (!folderMissing.IsEmpty())
        return Refuse(folderMissing, 0);
    const CStr lostInACopy = NameLostInASharedFolder();
    if (!lostInACopy.IsEmpty())
        return Refuse(lostInACopy, 0);
    const CStr lostByTheLayout = LayoutNameLost();
    if (!lostByTheLayout.IsEmpty())
        return Refuse(lostByTheLayout, 0);
    // The map's folder, whose pictures of its marks are each read only when there.
    std::vector<CStr> mapPictures(std::begin(kMapGroundNames), std::end(kMapGroundNames));
    mapPictures.insert(mapPictures.end(), std::begin(kMapSpriteNames), std::end(kMapSpriteNames));
    const CStr lostOnTheMap = NameLostIn(CPathMgr::Path(CPathMgr::kImagesMap), mapPictures);
    if (!lostOnTheMap.IsEmpty())
        return Refuse(lostOnTheMap, 0);
    for (const CStr& path : ResourcesTheLayoutNames())
        if (!CResourceMgr::HoldsAnyType(path.Chars()))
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
