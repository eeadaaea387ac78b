// The castle and covert windows built from the shipped data: every control
// the windows name stands in the layout, the texts the windows choose from
// are there in the numbers they need, and the windows look right: every
// window that offers a work or a building shows that work's picture, at
// every screen size.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/core_main.h"
#include "core/display_surface.h"
#include "core/draw_context.h"
#include "core/font.h"
#include "core/image_data.h"
#include "core/image_rows.h"
#include "core/path_mgr.h"
#include "core/raster.h"
#include "core/resource_mgr.h"
#include "core/ui_mgr.h"
#include "game/game_world.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/running_game.h"
#include "mapdialogs/castle_info_wnd.h"
#include "mapdialogs/castle_wnd.h"
#include "mapdialogs/castle_work_wnd.h"
#include "mapdialogs/decease_wnd.h"
#include "mapdialogs/ner_wnd.h"
#include "mapdialogs/prep_treb_wnd.h"
#include "mapdialogs/robbery_wnd.h"
#include "mapdialogs/scout_wnd.h"
#include "platform/headless/headless_backend.h"
#include "players/request_records.h"
#include "tests/support/build_folder.h"
#include "tests/support/fixture_packs.h"
#include "tests/support/screen/screen_rig.h"
#include "ui/button.h"
#include "ui/markup_layout.h"
#include "ui/markup_wnd.h"
#include "ui/res_wnd.h"
#include "ui/skin.h"
#include "ui/ui_link.h"
#include "ui/ui_resolution.h"
#include "ui/value_scroller.h"
#include "ui/window_mgr.h"

namespace {

// The castle windows on the built data set, over a plain root.
class CastleLayoutTest : public screen_rig::ScreenRig {
protected:
    // The managers start in order: paths, then resources from the test data folder, then the UI,
    // then the resolution. One font is loaded from the locale fonts path, and the base palette is
    // applied only if it loaded with at least 768 bytes.
    void LoadData() override
    {
        ASSERT_TRUE(CPathMgr::Init());
        ASSERT_TRUE(CResourceMgr::InitFromFolder(TestDataFolder().c_str()));
        ASSERT_TRUE(CUIMgr::Init());
        // Set as soon as the three managers are up, before the later steps that may still fail.
        m_mounted = true;
        ASSERT_TRUE(SelectUIResolution());
        FontData font;
        {
            ResourceFolderScope folder;
            CResourceMgr::SetCurrentFolder(CPathMgr::Path(CPathMgr::kLocaleFonts).Chars());
            ASSERT_TRUE(LoadFont("font", font));
        }
        // The font list is emptied first, so the one font loaded above is the only one the windows
        // can use.
        ClearFontList();
        RegisterFont(font);
        RawResource palette;
        const CStr base = CStr::ConcatChars(CPathMgr::Path(CPathMgr::kPalettes), "base");
        if (CResourceMgr::LoadPalette(base.Chars(), palette) && palette.size >= 768)
            SetDisplayPalette(palette.data);
    }
    RootWindowFactory RootWindow() const override { return &screen_rig::MakePlainRoot; }
    // The root is 240 by 320, because the right and bottom edges are inclusive. A session with two
    // players, two provinces and three goods gives the windows something to show.
    void SetUp() override
    {
        ScreenRig::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        CWindowMgr::Root()->SetRect(PackedRect(0, 0, 239, 319), false);
        SessionInit(0);
        Game().world->kinds = {FourCC("gold"), FourCC("metl"), FourCC("ston")};
        Game().world->SetPlayerCount(2);
        Game().world->SetProvinceCount(2);
    }
    // The session ends before the rig tears down, and the resource manager, started in LoadData,
    // is shut down last.
    void TearDown() override
    {
        EndSession();
        ScreenRig::TearDown();
        CResourceMgr::Shutdown();
    }
    // Hides the window again after the check, so the next window is checked on its own.
    static void ShowAndCheck(CWindow* window, const std::string& name)
    {
        window->Show(true, true);
        EXPECT_TRUE(screen_rig::LiesWhole(window)) << name;
        window->Show(false, false);
    }
    // All three goods are always set, with zeros by default, so a bundle names every good even
    // when its amount is nothing.
    static CResourceBundle Gold(int32_t g, int32_t m = 0, int32_t s = 0)
    {
        CResourceBundle b;
        b.SetByChars("gold", g);
        b.SetByChars("metl", m);
        b.SetByChars("ston", s);
        return b;
    }

    FixtureData m_log;  // keeps the mount's log out of the build's data folder
};

// Gives -1 for a missing control or one that is not a text window, so a wrong layout fails the
// equality check instead of crashing.
int32_t StringsOf(CWindow* w)
{
    auto* text = w != nullptr ? static_cast<CTextWnd*>(w->QueryInterface(IidTextWnd)) : nullptr;
    return text != nullptr ? text->StringCount() : -1;
}

TEST_F(CastleLayoutTest, TheCastleWorkWindowsFindAllTheirControls)
{
    // Each member's layout lists its controls up to a null entry, and every listed name must be
    // found in the built window.
    for (int m = 0; m < MemberCount; ++m) {
        const CastleWorkLayout& layout = CastleWorkLayoutOf(static_cast<CastleWorkMember>(m));
        SCOPED_TRACE(layout.layoutName);
        CCastleWorkWnd wnd(nullptr, CStr::ConcatChars(CStr("/Map/MapWnd/"), layout.layoutName),
                           static_cast<CastleWorkMember>(m));
        for (int i = 0; layout.controls[i] != nullptr; ++i) {
            EXPECT_NE(wnd.Control(layout.controls[i]), nullptr) << layout.controls[i];
        }
        // The refusal needs one string per building in the building window.
        if (m != MemberDemolishCastle) {
            // The demolish window is skipped. The building window needs 7 strings, and each other
            // window needs 2.
            EXPECT_EQ(StringsOf(wnd.Control("RtResLeft")), m == MemberAddBuilding ? 7 : 2);
        }
        if (m == MemberAddBuilding) {
            EXPECT_EQ(StringsOf(wnd.Control("RtDescr")), 6);
        }
        // Every work window must carry a non-empty title from its layout.
        EXPECT_FALSE(wnd.Text().IsEmpty());
    }
}

TEST_F(CastleLayoutTest, TheOtherWindowsFindTheirControls)
{
    CCastleInfoWnd info(nullptr, CStr("/Map/MapWnd/CastleInfoWnd"));
    // Six strings match the six state lines, 0 to 5, that the castle panel tests use.
    EXPECT_EQ(info.State()->StringCount(), 6);
    // The casts give the initializer list a single element type, CWindow*.
    for (CWindow* w :
         {static_cast<CWindow*>(info.CompleteButton()), static_cast<CWindow*>(info.FastRepairButton()),
          static_cast<CWindow*>(info.DemolishButton()), static_cast<CWindow*>(info.MoatButton()),
          static_cast<CWindow*>(info.CatapultButton()), static_cast<CWindow*>(info.FortWallsButton()),
          static_cast<CWindow*>(info.ExitButton()), static_cast<CWindow*>(info.Upgrades())}) {
        EXPECT_NE(w, nullptr);
    }
    for (int i = 0; i < CCastleInfoWnd::kBuildingButtons; ++i) {
        ASSERT_NE(info.BuildingButton(i), nullptr);
        // Every work button explains itself.
        EXPECT_FALSE(info.BuildingButton(i)->HintText().IsEmpty()) << i;
    }
    CNERWnd ner(nullptr, CStr("/Map/MapWnd/NERWnd"));
    EXPECT_EQ(ner.Message()->StringCount(), 3);
    EXPECT_NE(ner.CloseButton(), nullptr);
    CPrepTrebWnd treb(nullptr, CStr("/Map/MapWnd/PrepTrebWnd"));
    EXPECT_EQ(treb.ResourcesLeftText()->StringCount(), 2);
    EXPECT_NE(treb.OkButton(), nullptr);
    CDeceaseWnd decease(nullptr, CStr("/Map/MapWnd/DeceaseWnd"));
    EXPECT_NE(decease.Raiders(), nullptr);
    EXPECT_NE(decease.Treasury(), nullptr);
    CRobberyWnd robbery(nullptr, CStr("/Map/MapWnd/RobberyWnd"));
    EXPECT_NE(robbery.Raiders(), nullptr);
    CScoutWnd scout(nullptr, CStr("/Map/MapWnd/ScoutWnd"));
    EXPECT_NE(scout.Cost(), nullptr);
    CScoutSuccessWnd seen(nullptr, CStr("/Map/MapWnd/ScoutSuccessWnd"));
    EXPECT_NE(seen.CastleControl(), nullptr);
    EXPECT_NE(seen.Child("GuardianArmy"), nullptr);
    CDeceaseSuccessWnd killed(nullptr, CStr("/Map/MapWnd/DeceaseSuccessWnd"));
    EXPECT_NE(killed.Child("EnemyArmy"), nullptr);
}

// A work that spends every stone leaves none: "You will have left" names
// all three goods, the one brought down to nothing too.
TEST_F(CastleLayoutTest, WhatAWorkLeavesNamesEveryGood)
{
    // Player 0 is current, so the windows count what is left from that player's view.
    Game().world->currentPlayer = 0;
    CastleWorkRequestArgs work;
    work.affordable = 1;
    work.turns = 2;
    // 0x20 is the bit the picture test below pairs with the stone mine picture.
    work.building = 0x20;
    work.price = Gold(100, 0, 40);
    // After the price, stone is left at 0, but ResLeft must still list all three goods.
    work.remaining = Gold(500, 40, 0);
    for (int m = 0; m < MemberCount; ++m) {
        // The demolish window has no ResLeft control, so it is skipped here.
        if (m == MemberDemolishCastle)
            continue;
        const CastleWorkLayout& layout = CastleWorkLayoutOf(static_cast<CastleWorkMember>(m));
        SCOPED_TRACE(layout.layoutName);
        CCastleWorkWnd wnd(nullptr, CStr::ConcatChars(CStr("/Map/MapWnd/"), layout.layoutName),
                           static_cast<CastleWorkMember>(m));
        wnd.Setup(&work);
        ASSERT_NE(wnd.ResControl("ResLeft"), nullptr);
        EXPECT_EQ(wnd.ResControl("ResLeft")->ItemCount(), 3);
        ShowAndCheck(&wnd, "what a work leaves");
    }
    // The siege window gets the same price and remainder and must also list three goods.
    SiegeRequestArgs siege;
    siege.affordable = 1;
    siege.price = Gold(100, 0, 40);
    siege.remaining = Gold(500, 40, 0);
    CPrepTrebWnd treb(nullptr, CStr("/Map/MapWnd/PrepTrebWnd"));
    treb.Setup(&siege);
    EXPECT_EQ(treb.ResourcesLeft()->ItemCount(), 3);
}

// The siege window asks whether to build the trebuchet only when the
// treasury can pay for it; otherwise it says that the attack is off and
// asks nothing that Ok, grey, could answer.
TEST_F(CastleLayoutTest, TheSiegeAsksOnlyWhatTheTreasuryCanAnswer)
{
    for (const uint8_t affordable : {uint8_t(1), uint8_t(0)}) {
        SCOPED_TRACE(affordable ? "affordable" : "beyond the treasury");
        SiegeRequestArgs siege;
        siege.affordable = affordable;
        // A price of 4 metal against 40 left: affordability comes only from the flag, not from
        // these numbers.
        siege.price = Gold(0, 4, 0);
        siege.remaining = Gold(500, 40, 0);
        CPrepTrebWnd treb(nullptr, CStr("/Map/MapWnd/PrepTrebWnd"));
        treb.Setup(&siege);
        // The question mark and the "attack is off" phrase are looked for in the description and
        // the resources-left text together.
        const std::string shown =
            std::string(treb.Description()->Text().Chars()) + " " + treb.ResourcesLeftText()->Text().Chars();
        EXPECT_EQ(shown.find('?') != std::string::npos, affordable == 1) << shown;
        EXPECT_EQ(shown.find("attack is off") != std::string::npos, affordable == 0) << shown;
        EXPECT_EQ(treb.OkButton()->IsEnabled(), affordable == 1);
        ShowAndCheck(&treb, "the siege");
    }
}

TEST_F(CastleLayoutTest, TheShippedWindowsLieWholeOnTheScreen)
{
    PlayerRecord& player = Game().world->Player(0);
    player.hero.builder = 2;
    // 600 gold, 40 metal and 90 stone, with a builder and capital 1, so the castle panel offers
    // works in their affordable look.
    player.treasury = Gold(600, 40, 90);
    Game().world->currentPlayer = 0;
    ProvinceRecord& p = Game().world->Province(0);
    p.owner = &player;
    p.castleFlag = 1;
    p.castle.percent = 100;
    p.castle.work = kWorkNone;
    p.castle.buildings = 0x11;
    p.castle.catapults = 1;
    player.capital = 1;
    CastleInfoRequestArgs infoRequest;
    infoRequest.province = &p;
    // The offer is for CurrentPlayer(), which is player 0 through currentPlayer set above.
    infoRequest.offer = OfferCastleWorks(&p, infoRequest.index, CurrentPlayer());
    CCastleInfoWnd info(nullptr, CStr("/Map/MapWnd/CastleInfoWnd"));
    info.Setup(&infoRequest);
    ShowAndCheck(&info, "castle info");

    CastleWorkRequestArgs work;
    work.affordable = 1;
    work.turns = 2;
    work.building = 0x02;
    work.price = Gold(300, 0, 50);
    work.remaining = Gold(300, 40, 40);
    CAddBuildingWnd building(nullptr, CStr("/Map/MapWnd/AddBuildingWnd"));
    building.Setup(&work);
    ShowAndCheck(&building, "add building");

    DeceaseRequestArgs decease;
    decease.provinceName = "Ashford";
    decease.ownerName = "Morwen";
    decease.treasury = player.treasury;
    // The chance is worked out from player 0's hero against player 1's hero, with null as the
    // third argument.
    decease.chance = Rules().DeceaseChance(&player.hero, &Game().world->Player(1).hero, nullptr);
    decease.maxRaiders = Rules().DeceaseRaidersOffered(player.treasury);
    decease.raiderCost = Rules().deceaseCost;
    CDeceaseWnd question(nullptr, CStr("/Map/MapWnd/DeceaseWnd"));
    question.Setup(&decease);
    ShowAndCheck(&question, "decease");

    ScoutResultArgs scouted;
    scouted.provinceName = "Ashford";
    // The scout window gets a pointer into province 0's castle, which lives in the world until the
    // session ends in TearDown.
    scouted.castle = &p.castle;
    CScoutSuccessWnd seen(nullptr, CStr("/Map/MapWnd/ScoutSuccessWnd"));
    seen.Setup(&scouted);
    ShowAndCheck(&seen, "scout success");
}

// The same windows on each screen the data set is laid out for.
struct ScreenSize {
    int width, height;
};
// Lets gtest print a parameter as "240x320" in failure messages.
void PrintTo(const ScreenSize& size, std::ostream* out)
{
    *out << size.width << "x" << size.height;
}

// Runs each test once per ScreenSize, on the same data set and session as CastleLayoutTest.
class CastlePicturesTest : public screen_rig::SizedRig<CastleLayoutTest, ScreenSize> {
protected:
    // The base SetUp sizes the root to 240 by 320. It is then resized to the parameter, with edges
    // inclusive as before.
    void SetUp() override
    {
        CastleLayoutTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        CWindowMgr::Root()->SetRect(PackedRect(0, 0, GetParam().width - 1, GetParam().height - 1), false);
    }
    static std::string Name(CWindow* window)
    {
        // A window without a tree link has no layout path, so a fixed phrase names it.
        auto* link = static_cast<CUiTreeLink*>(window->QueryInterface(IidUiTreeLink));
        return link != nullptr ? link->Path().Chars() : "(a window without layout)";
    }
    // The pairs of shown controls of a window that lie over each other: a
    // taller text pushed into the buttons hides both.
    static std::string Overlapping(CWindow* window)
    {
        // Only visible direct children are compared, so nested controls are not checked against
        // each other.
        std::vector<CWindow*> shown;
        for (CWindow* c = window->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
            if (c->IsVisible())
                shown.push_back(c);
        std::string pairs;
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const PackedRect a = shown[i]->GetNode()->screenRect, b = shown[j]->GetNode()->screenRect;
                // The edges are inclusive, so two controls that share one pixel column, such as a
                // right edge of 100 and a left edge of 100, count as overlapping.
                if (a.Left() <= b.Right() && b.Left() <= a.Right() && a.Top() <= b.Bottom() &&
                    b.Top() <= a.Bottom())
                    pairs += Name(shown[i]) + " over " + Name(shown[j]) + "; ";
            }
        return pairs;
    }
    // True when the screen shows the whole picture, every pixel of it that
    // is not see-through, somewhere inside the rectangle.
    bool ShowsPicture(const std::string& path, const PackedRect& inside)
    {
        ImageData image;
        if (!LoadImage(path.c_str(), image) || image.Width() == 0)
            return false;
        const SurfaceDesc& screen = m_display.ScreenContext()->Surface();
        const int w = image.Width(), h = image.Height();
        for (int top = inside.Top(); top + h - 1 <= inside.Bottom(); ++top) {
            for (int left = inside.Left(); left + w - 1 <= inside.Right(); ++left) {
                bool all = true;
                for (int y = 0; y < h && all; ++y)
                    for (int x = 0; x < w && all; ++x) {
                        const uint8_t colour = ImageHitTest(x, y, image);
                        // Colour 0 from ImageHitTest is skipped as see-through. Every other pixel
                        // must equal the screen pixel at the same offset, found by row times pitch
                        // plus column.
                        all = colour == 0 || screen.pixels[(top + y) * screen.pitch + left + x] == colour;
                    }
                if (all)
                    return true;
            }
        }
        return false;
    }
};

// Nine offers, each shown as affordable and as too dear, at both screen sizes. Each one must fit
// on the screen, have no control outside the window and no overlapping controls, and show its
// picture.
TEST_P(CastlePicturesTest, EveryWorkAndBuildingOfferShowsItsPicture)
{
    const struct {
        CastleWorkMember member;
        uint32_t building;
        const char* picture;
    } cases[] = {
        {MemberDigMoat, 0, "CastleMoatBig"},        {MemberAddCatapult, 0, "CastleCatap1Big"},
        {MemberAddWalls, 0, "CastleFWallBig"},      {MemberAddBuilding, 0x01, "BuildMarket"},
        {MemberAddBuilding, 0x04, "BuildTavern"},   {MemberAddBuilding, 0x02, "BuildBank"},
        {MemberAddBuilding, 0x08, "BuildGuild"},    {MemberAddBuilding, 0x10, "BuildMetlMine"},
        {MemberAddBuilding, 0x20, "BuildStonMine"},
    };
    for (const auto& c : cases) {
        for (const bool affordable : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.picture << (affordable ? " affordable" : " too dear"));
            const CastleWorkLayout& layout = CastleWorkLayoutOf(c.member);
            CCastleWorkWnd wnd(nullptr, CStr::ConcatChars(CStr("/Map/MapWnd/"), layout.layoutName), c.member);
            CastleWorkRequestArgs work;
            work.affordable = affordable ? 1 : 0;
            work.turns = 1;
            work.building = c.building;
            work.price = Gold(300, 0, 50);
            work.remaining = Gold(300, 40, 40);
            wnd.Setup(&work);
            wnd.Show(true, true);
            CWindowMgr::ProcessEvents();
            const PackedRect r = wnd.GetNode()->screenRect;
            // The right and bottom edges are inclusive, so they must stay below the width and
            // height.
            EXPECT_TRUE(r.Left() >= 0 && r.Top() >= 0 && r.Right() < GetParam().width &&
                        r.Bottom() < GetParam().height);
            // An empty string means no control is drawn outside the window.
            EXPECT_EQ(screen_rig::ShownOutside(&wnd), "");
            EXPECT_EQ(Overlapping(&wnd), "");
            // The picture and the words below it fit their box whole.
            if (auto* descr = dynamic_cast<CMarkupWnd*>(wnd.Control("RtDescr"))) {
                EXPECT_EQ(descr->PageCount(), 1);
                for (int32_t i = 0; i < descr->PageCount(); ++i)
                    EXPECT_LE(descr->Page(i)->OwnHeight(), descr->Page(i)->OuterHeight());
            }
            // The picture is looked for under /Images/Icons/ inside the window's own screen
            // rectangle, not over the whole screen.
            EXPECT_TRUE(ShowsPicture(std::string("/Images/Icons/") + c.picture, wnd.GetNode()->screenRect));
            wnd.Show(false, false);
        }
    }
}

// The name generator gives suffixes such as "240x320", made of characters gtest accepts in test
// names.
INSTANTIATE_TEST_SUITE_P(Screens, CastlePicturesTest,
                         testing::Values(ScreenSize{240, 320}, ScreenSize{480, 640}),
                         [](const testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
