#include "app/fixed_resources.h"

#include <iterator>

namespace {

using namespace pack_format;

// By class. The rules read through the game's own loaders (the map's, the
// battle's, the hall of fame's) are checked by loading them as well.
constexpr FixedResource kAll[] = {
    kPaletteList,
    kStartUpFonts[0],
    kStartUpFonts[1],
    kStartUpFonts[2],
    {"/Locale/locale", kTextType},

    {"/Rules/hof", kTextTableType},
    {"/Rules/Map/map", kTextTableType},
    {"/Rules/Map/events", kTextTableType},
    {"/Rules/Battle/battle", kTextTableType},
    {"/Rules/Battle/obstacles", kTextTableType},

    {"/Palettes/Map", kPaletteType},
    {"/Palettes/BattleUnits", kPaletteType},
    {"/Palettes/BattleSiege", kPaletteType},
    // The open field's palette when its terrain has none of its own.
    {"/Palettes/BattleTopImg1", kPaletteType},

    {"/Images/Btn/BtlAtk", kImageType},
    {"/Images/Btn/BtlAtkRng", kImageType},
    {"/Images/Btn/BtlMove", kImageType},
    {"/Objects/Battle/Catapult", kFolderType},
    {"/Objects/Battle/Trebuchet", kFolderType},

    {"/Texts/Help/gameout", kTextType},

    {"/Sounds/msg_info", kSoundType},
    {"/Sounds/msg_qst", kSoundType},
    {"/Sounds/msg_good", kSoundType},
    {"/Sounds/msg_bad", kSoundType},
    {"/Sounds/new_level", kSoundType},
    {"/Sounds/game_victory", kSoundType},
    {"/Sounds/game_lose", kSoundType},
    {"/Sounds/new_turn", kSoundType},
    {"/Sounds/battle_begin", kSoundType},
    {"/Sounds/battle_new_turn", kSoundType},
    {"/Sounds/battle_victory", kSoundType},
    {"/Sounds/battle_lose", kSoundType},
    {"/Sounds/vol_check", kSoundType},
    {"/Sounds/ProvOur", kSoundType},
    {"/Sounds/ProvNeutral", kSoundType},
    {"/Sounds/ProvEnemy", kSoundType},
    {"/Sounds/CampArmyMove", kSoundType},
};

}  // namespace

std::span<const FixedResource> FixedResources()
{
    return {std::begin(kAll), std::end(kAll)};
}
