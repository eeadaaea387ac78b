// Every mission our data ships loads into a sound world through the game's
// own readers, and the data around it (squad types, hall of fame) loads too.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/byte_stream.h"
#include "core/image_data.h"
#include "core/resource_mgr.h"
#include "core/ui_mgr.h"
#include "game/game_world.h"
#include "game/hall_of_fame.h"
#include "game/pack_access.h"
#include "game/report_list.h"
#include "game/saved_game.h"
#include "game/squad_type.h"
#include "tests/support/build_folder.h"

namespace {
// Folder of the data the build produced, as the test support reports it.
std::string DataFolderOfTheBuild()
{
    return TestDataFolder();
}

class ShippedData : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resources come from the build's data folder, and the squad types are loaded from them
        // for every test.
        ASSERT_TRUE(CResourceMgr::InitFromFolder(DataFolderOfTheBuild().c_str()));
        LoadSquadTypes();
    }
    void TearDown() override
    {
        // Teardown releases in reverse order, with the resource manager shut down last since the
        // rest was loaded through it.
        FreeSquadTypes();
        FreeHallOfFame();
        SetActiveWorld(nullptr);
        CResourceMgr::Shutdown();
    }
};

TEST_F(ShippedData, SquadTypesAndHallOfFameConfiguration)
{
    // At least ten types, each with a loaded name and a cost that is not all zero, which tells a
    // type read from data apart from a placeholder.
    EXPECT_GE(SquadTypeRegistry().size(), 10u);
    for (const CSquadType* type : SquadTypeRegistry()) {
        EXPECT_NE(CStr("Unknown squad"), type->name) << type->typeId.Chars();
        EXPECT_FALSE(type->cost.IsZero()) << type->typeId.Chars();
    }
    const CSquadType* spear = FindSquadType(CStr("spearman"));
    ASSERT_NE(spear, nullptr);
    // The shipped spearman has a positive melee bonus against the Horseman type.
    EXPECT_GT(spear->MeleeBonusAgainst(FindSquadType(CStr("Horseman"))), 0);
    EXPECT_TRUE(LoadGameConfig());
    EXPECT_EQ(HallOfFameConfig().placesPerMission, 5);
    // The shipped config gives five places per mission and a base of 42000 for the fourth score
    // block.
    EXPECT_EQ(HallOfFameConfig().blocks[3].base, 42000);
}

TEST_F(ShippedData, TheIconsTheReportsNameArePictures)
{
    std::vector<CStr> paths = {CStr("/Images/Icons/golds"), CStr("/Images/Icons/metls"),
                               CStr("/Images/Icons/stons")};
    // Each squad type's large icon is found under its type id, beside the three resource icons.
    for (const CSquadType* type : SquadTypeRegistry())
        paths.push_back(CStr("/Objects/Units/") + type->typeId + "/icon_l");
    for (const CStr& path : paths) {
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        ASSERT_TRUE(LoadPackData(path, "img", data, size)) << path.Chars();
        ImageData image;
        // Each path must both load from a pack and decode as an image.
        EXPECT_TRUE(image.Assign(data, size)) << path.Chars();
    }
}

TEST_F(ShippedData, ReportTitlesTakeTheirValuesFromTheShippedTexts)
{
    TextLines text;
    // The locale texts are built before the reports are made, so their titles are filled from the
    // shipped lines.
    ASSERT_TRUE(CResourceMgr::LoadTextLines("/Locale/locale", pack_format::kTextType, text));
    CUIMgr::Locale().Build(std::move(text.lines));
    CReportList list;
    list.AddRobberyReport(RobberyRecord{CStr("Borun"), 120});
    list.AddTheftReport(RobberyRecord{CStr("Borun"), 35});
    CStr title;
    ReportTitle(kReportTaxes, title);
    // The taxes title is fetched before the UI manager is shut down, while the locale is still
    // loaded.
    CUIMgr::Shutdown();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(CStr("Your raiders took 120 gold from Borun."), list.Entry(0).title);
    EXPECT_EQ(CStr("Raiders stole 35 gold."), list.Entry(1).title);
    // The title must come back as something other than the string "RepTaxes".
    EXPECT_NE(CStr("RepTaxes"), title);
}

TEST_F(ShippedData, EveryMissionLoads)
{
    std::vector<CStr> scenarios;
    ASSERT_TRUE(ListPackFolders(CStr("/Scenarios/"), scenarios));
    int missions = 0;
    int largestProvinces = 0;
    int largestPlayers = 0;
    for (const CStr& scenario : scenarios) {
        std::vector<CStr> folders;
        // Every scenario folder is listed for its missions; each mission is checked on its own
        // under a trace of its path.
        ListPackFolders(CStr("/Scenarios/") + scenario, folders);
        for (const CStr& folder : folders) {
            const CStr path = CStr("/Scenarios/") + scenario + "/" + folder;
            SCOPED_TRACE(path.Chars());
            const uint8_t* data = nullptr;
            uint32_t size = 0;
            ASSERT_TRUE(LoadPackData(path + "/mission", "dat", data, size));
            CGameWorld world;
            SetActiveWorld(&world);
            CStreamReader reader(data, size);
            ASSERT_TRUE(LoadWorldFromStream(reader, world));
            // The reader must end exactly at the data's size, so the whole mission is used and
            // nothing is left over.
            EXPECT_EQ(reader.Position(), size);
            ASSERT_TRUE(LoadMissionTexts(world, path));
            EXPECT_FALSE(world.name.IsEmpty());
            for (int i = 0; i < world.ProvinceCount(); ++i)
                EXPECT_FALSE(world.Province(i).name.IsEmpty());
            for (int i = 0; i < world.PlayerCount(); ++i) {
                const PlayerRecord& p = world.Player(i);
                // Each player's capital province must be owned by that same player record.
                EXPECT_EQ(world.Province(p.capital).owner, &p);
                for (int j = 0; j < p.army.Count(); ++j)
                    EXPECT_NE(p.army.Item(j)->type, nullptr);
            }
            EXPECT_NE(ComputeMissionChecksum(path), 0u);
            CGameWorld preview;
            // The preview read of the same mission must agree with the full load on the province
            // count.
            EXPECT_TRUE(preview.LoadPreview(path + "/mission"));
            EXPECT_EQ(preview.ProvinceCount(), world.ProvinceCount());
            // The full world is made active again before the map blocks are streamed into it.
            SetActiveWorld(&world);

            const uint8_t* map = nullptr;
            uint32_t mapSize = 0;
            ASSERT_TRUE(LoadPackData(path + "/map", "dat", map, mapSize));
            MapBlockList blocks;
            CStreamReader mapReader(map, mapSize);
            world.StreamBlockList(blocks, mapReader);
            EXPECT_FALSE(mapReader.HasError());
            // The map blocks read without error and use every byte of the map data.
            EXPECT_EQ(mapReader.Position(), mapSize);

            ++missions;
            largestProvinces = std::max(largestProvinces, world.ProvinceCount());
            largestPlayers = std::max(largestPlayers, world.PlayerCount());
        }
    }
    // The data must ship at least three missions, one of at least 40 provinces, and none with more
    // or fewer than six players at most.
    EXPECT_GE(missions, 3);
    EXPECT_GE(largestProvinces, 40);
    EXPECT_EQ(largestPlayers, 6);
}

// A mission whose texts are missing is not offered as playable: the new game
// from it fails instead of starting with nameless lords and provinces.
TEST_F(ShippedData, AMissionWithoutItsTextsDoesNotLoad)
{
    std::vector<CStr> scenarios, missions;
    ASSERT_TRUE(ListPackFolders(CStr("/Scenarios/"), scenarios));
    ASSERT_FALSE(scenarios.empty());
    ListPackFolders(CStr("/Scenarios/") + scenarios[0], missions);
    ASSERT_FALSE(missions.empty());
    const CStr path = CStr("/Scenarios/") + scenarios[0] + "/" + missions[0];
    CGameWorld world;
    SetActiveWorld(&world);
    ASSERT_TRUE(LoadMissionTexts(world, path));
    // A path with no mission texts fails, so a new game from it cannot start with nameless lords
    // and provinces.
    EXPECT_FALSE(LoadMissionTexts(world, path + "NoSuchMission"));
    SetActiveWorld(nullptr);
}
}  // namespace
