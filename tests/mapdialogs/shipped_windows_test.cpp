// The operation windows over the built data, in the application started in
// this process: every window finds its layout, skins, pictures and texts, is
// drawn, and lies whole on the screen with every control inside its parent.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/application.h"
#include "core/core_main.h"
#include "core/display_surface.h"
#include "core/preferences.h"
#include "core/ui_mgr.h"
#include "game/army.h"
#include "game/game_object.h"
#include "game/game_rules.h"
#include "game/game_world.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/report_list.h"
#include "game/running_game.h"
#include "game/scenario_mgr.h"
#include "game/squad_type.h"
#include "mapdialogs/castle_info_wnd.h"
#include "mapdialogs/castle_wnd.h"
#include "mapdialogs/castle_work_wnd.h"
#include "mapdialogs/decease_wnd.h"
#include "mapdialogs/item_list_wnd.h"
#include "mapdialogs/prefs_wnds.h"
#include "mapdialogs/random_event_wnd.h"
#include "mapdialogs/report_wnd.h"
#include "mapdialogs/robbery_wnd.h"
#include "mapdialogs/scout_wnd.h"
#include "mapdialogs/skills_wnd.h"
#include "mapdialogs/squad_descr_wnd.h"
#include "mapdialogs/taxes_wnd.h"
#include "mapdialogs/trading_wnd.h"
#include "mapdialogs/transfer_wnd.h"
#include "mapdialogs/victory_wnd.h"
#include "mapdialogs/volunteers_wnd.h"
#include "platform/headless/headless_backend.h"
#include "players/request_records.h"
#include "tests/mapdialogs/test_squads.h"
#include "tests/support/build_folder.h"
#include "tests/support/screen/screen_rig.h"
#include "tests/support/windows/shipped_mission_rig.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/help_mgr.h"
#include "ui/label.h"
#include "ui/markup_wnd.h"
#include "ui/res_wnd.h"
#include "ui/scroll_bar.h"
#include "ui/value_scroller.h"
#include "ui/window_mgr.h"

namespace fs = std::filesystem;

namespace {

class ShippedWindowsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder name carries the process id, so test processes running side by side get
        // separate folders. TearDown removes it.
        m_folder = fs::temp_directory_path() / ("tharn_operation_windows_" + std::to_string(::getpid()));
        const fs::path data = FreshDataFolder(m_folder);
        HeadlessOptions options;
        options.closeAfterSteps = 0;
        // The data folder is handed to the platform with a trailing slash added to the path
        // FreshDataFolder returns.
        options.settings.dataFolder = data.string() + "/";
        UseHeadlessPlatform(options);
        // The draw context factory and the application hooks are set before CoreStartup. Every
        // test relies on that startup having succeeded.
        SetDrawContextFactory(CreateDrawContext);
        SetApplicationHooks(ApplicationHooks{InitApplication, ShutdownApplication});
        ASSERT_TRUE(CoreStartup());
    }
    void TearDown() override
    {
        // Shuts the core down, then clears the hooks and QuitFlag, so the next test's SetUp starts
        // from the same state.
        CoreShutdown();
        SetApplicationHooks(ApplicationHooks{});
        QuitFlag = 0;
        fs::remove_all(m_folder);
    }
    // Clears the game's world, its mission path and the active world. A test calls this after
    // running a shipped mission into a world that is local to the test.
    static void EndMission()
    {
        Game().world = nullptr;
        Game().missionPath = CStr();
        SetActiveWorld(nullptr);
    }
    // Shows the window and lets the frame steps paint it: it is drawn, and
    // it and every control it shows lie on the screen inside their parents.
    static void ExpectShown(CWindow* window, const std::string& name)
    {
        ExpectLaidOut(window, name);
        // DrawsOver runs the four frame steps and reports whether the window was painted during
        // them.
        EXPECT_TRUE(screen_rig::DrawsOver(window, [] {
            for (int i = 0; i < 4; ++i)
                FrameStep();
        })) << name;
        EXPECT_TRUE(screen_rig::LiesWhole(window)) << name;
    }
    // Every control found its node: a control whose node is missing from
    // the layout has no rectangle.
    static void ExpectLaidOut(CWindow* window, const std::string& name, bool inner = false)
    {
        int controls = 0;
        for (CWindow* child = window->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
            ++controls;
            EXPECT_TRUE(child->RequestedRect().IsDefined())
                << name << ": control " << controls << " from the top";
            if (child->QueryInterface(IidFrameWnd) != nullptr)
                ExpectLaidOut(child, name + " (inner frame)", true);
        }
        EXPECT_TRUE(inner || controls > 0) << name;
    }
    // A window of the map dialogs: centred across, and down the screen
    // centred or, when too tall to leave the map's top bar whole, starting
    // just below the bar's help button.
    static void ExpectPlaced(const CWindow* window)
    {
        // Edges are inclusive. A window centred across has Left + Right = 239, for example
        // 20..219. The tolerance of 1 lets an odd leftover split unevenly, as in 19..219.
        const PackedRect& r = window->WindowRect();
        ASSERT_TRUE(r.IsDefined());
        EXPECT_NEAR(r.Left() + r.Right(), 239, 1);
        EXPECT_GE(r.Top(), 0);
        EXPECT_LE(r.Bottom(), 319);
        // Centred down means Top + Bottom = 319, for example a window 300 tall at 10..309. A
        // taller window passes only if it starts at row 16.
        const bool centred = std::abs(r.Top() + r.Bottom() - 319) <= 1;
        EXPECT_TRUE(centred || r.Top() == 16) << r.Top() << ".." << r.Bottom();
        ExpectHelpButtonClear(window);
    }
    // The help button stands in the window's top right corner, reaching
    // below the title into the window: no control of the window lies under
    // it, where the button would hide a part of it.
    static void ExpectHelpButtonClear(const CWindow* window)
    {
        // When several children are help buttons, the last one found is the one checked.
        const CWindow* help = nullptr;
        for (const CWindow* c = window->GetFirstChild(); c != nullptr; c = c->GetNextSibling())
            if (dynamic_cast<const CHelpButton*>(c) != nullptr)
                help = c;
        if (help == nullptr || !help->IsVisible())
            return;
        const PackedRect& h = help->WindowRect();
        for (const CWindow* c = window->GetFirstChild(); c != nullptr; c = c->GetNextSibling()) {
            if (c == help || !c->IsVisible() || !c->WindowRect().IsDefined())
                continue;
            const PackedRect& o = c->WindowRect();
            // Two inclusive rectangles meet when they overlap on both axes. A control whose right
            // edge lies on the button's left column already counts as covered.
            const bool meets = o.Left() <= h.Right() && h.Left() <= o.Right() && o.Top() <= h.Bottom() &&
                               h.Top() <= o.Bottom();
            EXPECT_FALSE(meets) << window->Text().Chars() << ": the help button at " << h.Left() << ","
                                << h.Top() << " covers a control at " << o.Left() << "," << o.Top() << ".."
                                << o.Right() << "," << o.Bottom();
        }
    }
    // Builds an army from (type id, soldier count) pairs, one squad for each pair, in the order
    // given. A count of 0 gives a squad with no soldiers.
    static CArmy Army(std::initializer_list<std::pair<const char*, int32_t>> squads)
    {
        CArmy army;
        for (const auto& [id, count] : squads) {
            CSquad squad;
            squad.SetType(FindSquadType(CStr(id)));
            squad.count = count;
            army.AddSquadCopy(squad);
        }
        return army;
    }

    // The per-process temporary folder that holds the fresh data. SetUp creates it and TearDown
    // removes it.
    fs::path m_folder;
};

TEST_F(ShippedWindowsTest, TaxesTradingAndSkills)
{
    CWindow* root = CWindowMgr::Root();
    {
        TaxesRequest record;
        record.taxLevel = 1;
        record.incomeBase = 250;
        // Tax level 1 shows a 70% rate, and 70% of the 250 income base is the 175 gold checked
        // below.
        CTaxesWnd wnd(root, CStr("/Map/MapWnd/TaxesWnd"), true);
        wnd.Setup(&record);
        ExpectPlaced(&wnd);
        EXPECT_EQ(wnd.Text(), CStr("Taxes"));
        EXPECT_STREQ(wnd.TotalIncomeText()->Text().Chars(), "175 gold");
        EXPECT_STREQ(wnd.TaxRateScroller()->ValueLabel()->Text().Chars(), "70%");
        EXPECT_TRUE(wnd.OkButton()->Picture().Image().HasHeader());
        ExpectShown(&wnd, "taxes");
    }
    {
        TradingRequest record;
        // The treasury holds 14 metal. Moving the slider to 10 below shows 24, the 14 held plus
        // the 10 traded.
        record.treasury.SetByChars("gold", 120);
        record.treasury.SetByChars("metl", 14);
        record.treasury.SetByChars("ston", 3);
        CTradingWnd wnd(root, CStr("/Map/MapWnd/TradingWnd"), true);
        wnd.Setup(&record);
        ExpectPlaced(&wnd);
        EXPECT_STREQ(wnd.LeftButton(0)->Caption2().Text().Chars(), "Gold");
        EXPECT_TRUE(wnd.LeftButton(1)->ExtraPicture().HasHeader()) << "the metal icon";
        EXPECT_TRUE(wnd.AcceptButton()->Picture().Image().HasHeader());
        // The exchange's frame is drawn around its controls without pushing
        // them inwards: they stand where the layout puts them.
        const CWindow* frame = wnd.AcceptButton()->GetParent();
        ASSERT_NE(frame, nullptr);
        // The client rectangle equals the window rectangle, so the frame takes no inset from its
        // controls.
        EXPECT_EQ(frame->ClientRect().Width(), frame->WindowRect().Width());
        EXPECT_EQ(frame->ClientRect().Height(), frame->WindowRect().Height());
        wnd.Slider()->SetPos(10, true, true);
        EXPECT_EQ(wnd.Shown().GetByChars("metl"), 24);
        ExpectShown(&wnd, "trading");
    }
    {
        // The hero record is only a source for NextLevelThreshold. Its skills and experience match
        // the request's.
        HeroRecord hero;
        hero.battle = 3;
        hero.builder = 2;
        hero.stealth = 4;
        hero.experience.StreamedValue() = 2100;
        SkillsRequest record;
        record.name = CStr("Edrin of the Marsh");
        record.skills[0] = 3;
        record.skills[1] = 2;
        record.skills[2] = 4;
        record.level = 4;
        record.experience = 2100;
        record.nextLevelAt = NextLevelThreshold(&hero);
        record.pendingLevelUps = 2;
        CSkillsWnd wnd(root, CStr("/Map/MapWnd/SkillsWnd"), true);
        wnd.Setup(&record);
        ExpectPlaced(&wnd);
        // The request's two pending level-ups show as the points still to spend.
        EXPECT_STREQ(wnd.PointsText()->Text().Chars(), "Points left: 2");
        ExpectShown(&wnd, "skills");
    }
}

TEST_F(ShippedWindowsTest, TransferOfAFarGarrison)
{
    ASSERT_NE(FindSquadType(CStr("Spearman")), nullptr);
    ASSERT_NE(FindSquadType(CStr("Archer")), nullptr);
    SmallWorld game(1, 10);
    game.Line().OwnAll(0).Capital(0, 0).Human(0).SlotTypes("Spearman", "Archer").FinishForScreens();
    game.SetArmy(0, 12, 5);
    game.SetGarrison(9, 2, 0);
    game.Player(0).armyLocation = 9;
    ProvinceRecord& far = game.Province(9);
    TransferRequest record;
    record.army = &game.Player(0).army;
    record.garrison = &far.garrison;
    record.province = &far;
    // One delta per row. Both rows start at 0, matching the two slot types that give RowCount 2.
    record.deltas.assign(2, 0);
    CTransferWnd wnd(CWindowMgr::Root(), CStr("/Map/MapWnd/TransferWnd"), true);
    wnd.Setup(&record);
    ExpectPlaced(&wnd);
    EXPECT_EQ(wnd.RowCount(), 2);
    EXPECT_TRUE(wnd.LeftButton(0)->ExtraPicture().HasHeader()) << "the spearmen's icon";
    // The garrison's thumb must be visible before the bar is moved to 0.
    EXPECT_TRUE(wnd.Bar(0)->Thumb()->IsVisible());
    wnd.Bar(0)->SetPos(0, true, true);  // the garrison joins the army
    // With its garrison moved out, the province shows the revolt warning, and the warning's
    // picture is loaded.
    EXPECT_TRUE(wnd.RevoltImage()->IsVisible());
    EXPECT_TRUE(wnd.RevoltImage()->Picture().Image().HasHeader());
    ExpectShown(&wnd, "transfer");
}

TEST_F(ShippedWindowsTest, DescriptionOfEveryShippedSquadType)
{
    const std::vector<CSquadType*>& types = SquadTypeRegistry();
    ASSERT_FALSE(types.empty());
    for (const CSquadType* type : types) {
        SCOPED_TRACE(type->typeId.Chars());
        // A fresh window is built for each type, but only the first type and the Knight are
        // painted and measured on screen.
        CSquadDescrWnd wnd(CWindowMgr::Root(), CStr(kSquadDescrLayout));
        wnd.Setup(type);
        ExpectPlaced(&wnd);
        EXPECT_EQ(wnd.Text(), type->name);
        EXPECT_TRUE(wnd.UnitImage()->Picture().Image().HasHeader()) << "a portrait";
        EXPECT_TRUE(wnd.BackgroundImage()->Picture().Image().HasHeader());
        // The type's own words, whole on the one page the window has.
        EXPECT_FALSE(type->extras.IsEmpty());
        EXPECT_EQ(wnd.ExtrasText()->Text(), type->extras);
        // The page count is read after one frame step.
        FrameStep();
        EXPECT_EQ(wnd.ExtrasText()->PageCount(), 1);
        if (type == types.front())
            ExpectShown(&wnd, "squad_descr");
        if (type->typeId == CStr("Knight"))
            ExpectShown(&wnd, "squad_descr_knight");
    }
    // What the words claim is held against the numbers and the battles in
    // tests/battle/squad_descriptions_test.cpp.
    const CSquadType* archer = FindSquadType(CStr("Archer"));
    ASSERT_NE(archer, nullptr);
    CSquadDescrWnd wnd(CWindowMgr::Root(), CStr(kSquadDescrLayout));
    wnd.Setup(archer);
    // The archer's ranged figure reads "3".
    EXPECT_STREQ(wnd.RangedValue()->Text().Chars(), "3");
    ExpectShown(&wnd, "squad_descr_archer");
}

TEST_F(ShippedWindowsTest, VolunteersEventsAndReport)
{
    CWindow* root = CWindowMgr::Root();
    {
        VolunteersRequest record;
        record.provinceName = CStr("Fenwick");
        record.price.SetByChars("gold", 60);
        record.price.SetByChars("metl", 4);
        record.squad = Army({{"Archer", 8}});
        CVolunteersWnd wnd(root, CStr("/Map/MapWnd/VolunteersWnd"), true);
        wnd.Setup(&record);
        ExpectPlaced(&wnd);
        // The army list answers the item-list interface with itself.
        EXPECT_EQ(wnd.ArmyList()->QueryInterface(IidItemListWnd), wnd.ArmyList());
        EXPECT_TRUE(wnd.YesButton()->Picture().Image().HasHeader());
        ExpectShown(&wnd, "volunteers");
    }
    // Kinds 1, 2 and 4 are shown. Kind 2 carries lost units and kind 4 carries gold amounts, and
    // each is drawn under its own name.
    for (const uint32_t event : {1u, 2u, 4u}) {
        RandomEventRequest record;
        record.playerName = CStr("Aldreth");
        record.provinceName = CStr("Greymere");
        record.kind = event;
        if (event == 2)
            record.units = Army({{"Spearman", 6}});
        if (event == 4)
            record.amounts.SetByChars("gold", 35);
        CRandomEventWnd wnd(root, CStr("/Map/MapWnd/RandomEventWnd"), true);
        wnd.Setup(&record);
        EXPECT_EQ(wnd.PlayerLabel()->Text(), CStr("Player: Aldreth"));
        EXPECT_NE(wnd.EventSound(), nullptr);
        EXPECT_TRUE(wnd.EventSound()->Sample().HasSamples()) << "the event's sound loaded";
        ExpectShown(&wnd, "random_event" + std::to_string(event));
    }
    {
        // Eleven entries, one with an empty body, are enough to need a second page and the
        // scroller.
        CReportList list;
        list.AddCopy(1, CStr("Taxes"), CStr("The provinces paid 84 gold."));
        list.AddCopy(2, CStr("Recruitment"), CStr("Spearmen joined the army of Greymere."));
        list.AddCopy(3, CStr("Victory at Fenwick"), CStr());
        for (int i = 0; i < 8; ++i)
            list.AddCopy(4, CStr("Scouts report"), CStr("The enemy gathers in the hills."));
        CReportWnd wnd(root, CStr("/Map/MapWnd/ReportWnd"), true);
        wnd.BuildPages(list);
        ExpectPlaced(&wnd);
        // The shipped layout names "ReportFrame" as its frame folder.
        EXPECT_EQ(wnd.FrameFolder(), CStr("ReportFrame"));
        EXPECT_GE(wnd.Messages()->PageCount(), 2);
        EXPECT_TRUE(wnd.PageScroller()->Window()->IsVisible());
        ExpectShown(&wnd, "report");
    }
}

TEST_F(ShippedWindowsTest, PreferenceWindows)
{
    CWindow* root = CWindowMgr::Root();
    {
        CGamePrefsWnd wnd(root, CStr(kGamePrefsLayout));
        // The slider must have a maximum before anything else is checked.
        ASSERT_GT(wnd.VolumeSlider()->Max(), 0) << "the layout gives the slider a maximum";
        EXPECT_GE(wnd.OrientationCount(), 1);
        EXPECT_TRUE(wnd.CheckSound() != nullptr && wnd.CheckSound()->Sample().HasSamples());
        // The window is drawn before its placement is checked. The boxes and scrollers must then
        // show the current preferences.
        ExpectShown(&wnd, "game_prefs");
        ExpectPlaced(&wnd);
        // The sounds box is drawn down exactly when PrefSoundOn is non-zero.
        EXPECT_EQ(wnd.SoundsBox()->IsDrawnDown(), PrefSoundOn != 0);
        EXPECT_EQ(wnd.BrightnessScroller()->Value(), PrefBrightness);
    }
    {
        CBattlePrefsWnd wnd(root, CStr(kBattlePrefsLayout));
        ExpectShown(&wnd, "battle_prefs");
        ExpectPlaced(&wnd);
        EXPECT_FALSE(wnd.GridBox()->Text().IsEmpty());
        EXPECT_TRUE(wnd.GridBox()->CheckedImage().HasHeader());
    }
}

// A squad that has no soldiers left (its front unit still has its hit
// points) is not news: the scouts' report, the assassins' toll and the
// losses of a random event list only the squads with soldiers in them.
TEST_F(ShippedWindowsTest, NoticesLeaveOutSquadsWithoutSoldiers)
{
    CWindow* root = CWindowMgr::Root();
    // Of the three squads, only the six spearmen have soldiers, so each list must hold exactly one
    // item.
    const CArmy army = Army({{"Militia", 0}, {"Spearman", 6}, {"Archer", 0}});
    // The empty militia still has hit points, so it is left out only because it has no soldiers.
    ASSERT_GT(army.Item(0)->hitPoints, 0);
    {
        ScoutResultArgs record;
        record.provinceName = CStr("Greymere");
        record.garrison = army;
        CScoutSuccessWnd wnd(root, CStr("/Map/MapWnd/ScoutSuccessWnd"));
        wnd.Setup(&record);
        auto* list = static_cast<CItemListWnd*>(wnd.Child("GuardianArmy")->QueryInterface(IidItemListWnd));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->ItemCount(), 1);
        ExpectShown(&wnd, "scout_success");
    }
    {
        DeceaseResultArgs record;
        record.provinceName = CStr("Greymere");
        record.killed = army;
        CDeceaseSuccessWnd wnd(root, CStr("/Map/MapWnd/DeceaseSuccessWnd"));
        wnd.Setup(&record);
        auto* list = static_cast<CItemListWnd*>(wnd.Child("EnemyArmy")->QueryInterface(IidItemListWnd));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->ItemCount(), 1);
        ExpectShown(&wnd, "decease_success");
    }
    {
        RandomEventRequest record;
        record.playerName = CStr("Aldreth");
        record.provinceName = CStr("Greymere");
        record.kind = 8;
        record.units = army;
        CRandomEventWnd wnd(root, CStr("/Map/MapWnd/RandomEventWnd"), true);
        wnd.Setup(&record);
        EXPECT_EQ(wnd.LostArmy()->ItemCount(), 1);
        ExpectShown(&wnd, "random_event8");
    }
}

// A revolt's window says which way it went: the province held by its
// soldiers, or lost with the soldiers driven out listed or with nobody there.
TEST_F(ShippedWindowsTest, ARevoltSaysWhetherTheProvinceIsStillThePlayers)
{
    const struct {
        const char* what;
        uint8_t heldOff;
        int drivenOut;
        const char* said;
        const char* notSaid;
    } cases[] = {{"held", 1, 0, "still yours", "no longer"},
                 {"lost, soldiers driven out", 0, 6, "no longer yours", "still"},
                 {"lost, nobody there", 0, 0, "no longer yours", "still"}};
    // For each case the message must hold the phrase it expects and never the other. The list of
    // lost units is visible only when soldiers were driven out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RandomEventRequest record;
        record.playerName = CStr("Aldreth");
        record.provinceName = CStr("Greymere");
        record.kind = 1;
        record.heldOff = c.heldOff;
        if (c.drivenOut > 0)
            record.units = Army({{"Spearman", c.drivenOut}});
        CRandomEventWnd wnd(CWindowMgr::Root(), CStr("/Map/MapWnd/RandomEventWnd"), true);
        wnd.Setup(&record);
        const std::string message = wnd.MessageText()->Text().Chars();
        EXPECT_NE(message.find(c.said), std::string::npos) << message;
        EXPECT_EQ(message.find(c.notSaid), std::string::npos) << message;
        EXPECT_EQ(wnd.LostArmy()->IsVisible(), c.drivenOut > 0);
        ExpectShown(&wnd, std::string("revolt ") + c.what);
    }
}

// The chance the covert questions show is each agent's own, as the game
// rolls it for each in turn: the figure stays while more of them go and the
// cost grows, and its caption says whose chance it is.
TEST_F(ShippedWindowsTest, TheCovertOddsAreEachAgentsOwnAndSaySo)
{
    CWindow* root = CWindowMgr::Root();
    DeceaseRequestArgs decease;
    RobberyRequestArgs robbery;
    // Both requests share the offer base and are filled through it with the same treasury, chance,
    // limit and per-agent cost.
    for (RaidersOfferArgs* offer :
         {static_cast<RaidersOfferArgs*>(&decease), static_cast<RaidersOfferArgs*>(&robbery)}) {
        offer->treasury.SetByChars("gold", 500);
        offer->chance = 47;
        offer->maxRaiders = 5;
        offer->raiderCost.SetByChars("gold", 60);
    }
    CDeceaseWnd assassins(root, CStr("/Map/MapWnd/DeceaseWnd"));
    assassins.Setup(&decease);
    CRobberyWnd raiders(root, CStr("/Map/MapWnd/RobberyWnd"));
    raiders.Setup(&robbery);
    const struct {
        const char* name;
        CRaidersWnd* window;
    } windows[] = {{"assassination", &assassins}, {"robbery", &raiders}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        // The caption above the figure must contain "each".
        CLabel* caption = w.window->ChanceLabel();
        ASSERT_NE(caption, nullptr);
        EXPECT_NE(std::string(caption->Text().Chars()).find("each"), std::string::npos)
            << caption->Text().Chars();
        // For 1, 2 and 5 agents the chance stays 47 while the cost grows to 60, 120 and 300 gold.
        for (const int sent : {1, 2, 5}) {
            w.window->Raiders()->SetValue(sent, true, true);
            const std::string chance = w.window->Chance()->Text().Chars();
            // Only the part before the '%' sign is compared.
            EXPECT_EQ(chance.substr(0, chance.find('%')), "47") << sent << " sent: " << chance;
            EXPECT_EQ(std::string(w.window->Cost()->Text().Chars()), std::to_string(60 * sent) + " gold");
        }
    }
}

// A bank brings the rules' gold a turn, whatever the treasury holds: a tap
// on the bank of the map's castle, the castle window's bank button and the
// offer to build one all name the figure the rules give.
TEST_F(ShippedWindowsTest, TheBankNamesTheGoldTheRulesGiveIt)
{
    const int32_t shipped = Rules().bankGold;
    ASSERT_GT(shipped, 0);
    CWindow* root = CWindowMgr::Root();
    // The shipped figure and the shipped figure plus 7 are both tried. A text that takes its
    // figure from the rules passes both, while one fixed at the shipped figure fails the second.
    for (const int32_t gold : {shipped, shipped + 7}) {
        SCOPED_TRACE(gold);
        Rules().bankGold = gold;
        std::vector<std::pair<const char*, std::string>> said;
        {
            // The castle control is drawn with full completion and only the bank built.
            CCastleWnd panel(root, CStr("/Map/MapWnd/ScoutSuccessWnd/CastleCtrl"), true);
            CastleState castle;
            castle.percent = 100;
            castle.buildings = kBuildingBank;
            panel.UpdateStatus(&castle);
            // The pen goes over the control until it is on the bank.
            bool onTheBank = false;
            // Every other pixel of the control is tried, row by row, until the hint of the part
            // under the tap is "DescBank".
            for (int16_t y = 0; y < panel.Height() && !onTheBank; y += 2) {
                for (int16_t x = 0; x < panel.Width() && !onTheBank; x += 2) {
                    PackedPoint tap(x, y);
                    onTheBank = std::string(panel.ShowPartHint(tap)) == "DescBank";
                }
            }
            ASSERT_TRUE(onTheBank);
            said.emplace_back("the castle's bank", panel.Link().Hint()->Text().Chars());
        }
        {
            CastleInfoRequestArgs request;
            request.offer.known = true;
            request.offer.works[WorkBank] = WorkAffordable;
            CCastleInfoWnd wnd(root, CStr("/Map/MapWnd/CastleInfoWnd"));
            wnd.Setup(&request);
            // Button 2 is the bank's. The loop below requires it to be the only button whose hint
            // mentions gold a turn.
            said.emplace_back("the castle window's button", wnd.BuildingButton(2)->HintText().Chars());
            // The other buildings keep their own words.
            for (int32_t i = 0; i < CCastleInfoWnd::kBuildingButtons; ++i) {
                const std::string hint = wnd.BuildingButton(i)->HintText().Chars();
                EXPECT_EQ(i != 2, hint.find("gold a turn") == std::string::npos)
                    << "button " << i << ": " << hint;
            }
        }
        {
            CastleWorkRequestArgs request;
            request.building = kBuildingBank;
            request.affordable = 1;
            // The building offer is the bank, marked affordable, and its description control is
            // read.
            CCastleWorkWnd wnd(root, CStr("/Map/MapWnd/AddBuildingWnd"), MemberAddBuilding);
            wnd.Setup(&request);
            said.emplace_back("the offer to build one", wnd.TextControl("RtDescr")->Text().Chars());
        }
        // Each of the three texts must contain the figure followed by " gold a turn".
        for (const auto& [where, text] : said)
            EXPECT_NE(text.find(std::to_string(gold) + " gold a turn"), std::string::npos)
                << where << ": " << text;
    }
    // Puts back the figure that was read at the start of the test.
    Rules().bankGold = shipped;
}

// The menus of the map, the battle and the title name the game's options
// window by its own title.
TEST_F(ShippedWindowsTest, EveryMenuNamesTheGameOptionsByTheirTitle)
{
    CGamePrefsWnd wnd(CWindowMgr::Root(), CStr(kGamePrefsLayout));
    // Compares without regard to case.
    auto lower = [](std::string text) {
        for (char& c : text)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    // The map menu, the battle menu and the title menu entries are each checked against the
    // options window's title.
    for (const char* entry : {"MapMenuGamePrefs", "BtlMenuGameOptions", "MenuPreferences"}) {
        CStr text;
        GetLocaleText(entry, text);
        EXPECT_EQ(lower(text.Chars()), lower(wnd.Text().Chars())) << entry;
    }
}

// The end of a game tells it in the mission's words, and a province is
// named there as the map names it, without an article. The land's own name
// may begin with one ("the Reedwater valley" of "The Reedwater Valley").
TEST_F(ShippedWindowsTest, TheEndsOfEveryMissionNameItsProvincesWithoutAnArticle)
{
    const int missions = Map::CSrenarionMgr::TotalMissions();
    ASSERT_GT(missions, 0);
    auto lower = [](std::string text) {
        for (char& c : text)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    for (int n = 0; n < missions; ++n) {
        int scenario = 0, mission = 0;
        // Turns the running index into a scenario and mission pair, from which the mission path is
        // built.
        ASSERT_TRUE(Map::CSrenarionMgr::MissionFromIndex(n, &scenario, &mission));
        const CStr path = Map::CSrenarionMgr::MissionPath(scenario, mission);
        SCOPED_TRACE(path.Chars());
        CGameWorld world;
        ASSERT_TRUE(game_windows_test::RunShippedMission(world, path));
        const std::string land = lower(world.name.Chars());
        // 1 opens the victory layout and 0 the defeat layout, and both are filled for the first
        // player.
        for (const uint8_t victory : {uint8_t(0), uint8_t(1)}) {
            CVictoryWnd wnd(CWindowMgr::Root(),
                            CStr(victory ? "/Map/MapWnd/VictoryWnd" : "/Map/MapWnd/DefeatWnd"));
            wnd.Fill(victory, &world.Player(0));
            const std::string text = lower(wnd.Message()->Text().Chars());
            EXPECT_FALSE(text.empty()) << int(victory);
            for (int i = 0; i < world.ProvinceCount(); ++i) {
                // Every "the " followed by a province name must be where the land's name begins.
                // The province "Reedwater" may appear inside "the reedwater valley", but not on
                // its own after an article.
                const std::string named = "the " + lower(world.Province(i).name.Chars());
                for (size_t at = text.find(named); at != std::string::npos; at = text.find(named, at + 1))
                    EXPECT_EQ(text.compare(at, land.size(), land), 0)
                        << (victory ? "victory" : "defeat") << ": \"" << wnd.Message()->Text().Chars()
                        << "\"";
            }
        }
        // Clears the finished mission before the next one is run.
        EndMission();
    }
}

// The statistics' army lists run from the lightest squad kind to the
// heaviest, by what one soldier weighs in an army's strength, as their help
// says: the shipped archers come before the swordsmen that the army lists
// first.
TEST_F(ShippedWindowsTest, TheStatisticsListEverySquadKindLightestFirst)
{
    int scenario = 0, mission = 0;
    ASSERT_TRUE(Map::CSrenarionMgr::MissionFromIndex(0, &scenario, &mission));
    const CStr path = Map::CSrenarionMgr::MissionPath(scenario, mission);
    CGameWorld world;
    ASSERT_TRUE(game_windows_test::RunShippedMission(world, path));
    PlayerRecord& lord = world.Player(0);
    // All five statistics lists get a copy of the army, so every list, along with the army at the
    // end, holds the same squads in the army's order.
    for (CArmy* list : {&lord.stats.recruited, &lord.stats.joined, &lord.stats.assassinated,
                        &lord.stats.killed, &lord.stats.lost})
        *list = lord.army;
    CVictoryWnd wnd(CWindowMgr::Root(), CStr("/Map/MapWnd/DefeatWnd"));
    wnd.Fill(0, &lord);
    StatisticsPages& pages = wnd.Pages();
    const struct {
        const char* name;
        CItemListWnd* list;
    } lists[] = {
        {"recruited", pages.recruited},  {"joined", pages.joined}, {"assassinated", pages.assassinated},
        {"at the end", pages.finalArmy}, {"killed", pages.killed}, {"lost", pages.lost}};
    // Records the index of the last archer squad and the last swordsman squad in the army.
    int archers = -1, swordsmen = -1;
    for (int i = 0; i < lord.army.Count(); ++i) {
        const std::string id = lord.army.Item(i)->type->typeId.Chars();
        archers = id == "Archer" ? i : archers;
        swordsmen = id == "Swordsman" ? i : swordsmen;
    }
    // The swordsmen must come before the archers in the army, so a list that kept the army's order
    // would fail the check below.
    ASSERT_TRUE(swordsmen >= 0 && swordsmen < archers) << "the army lists the swordsmen first";
    for (const auto& l : lists) {
        SCOPED_TRACE(l.name);
        ASSERT_EQ(l.list->ItemCount(), lord.army.Count());
        std::string order;
        for (int32_t i = 0; i < l.list->ItemCount(); ++i) {
            order += std::string(l.list->Squad(i)->type->typeId.Chars()) + " ";
            // Along each list, one soldier's weight (forceCoefficient) may never drop from one
            // squad to the next.
            if (i > 0) {
                EXPECT_LE(l.list->Squad(i - 1)->type->forceCoefficient,
                          l.list->Squad(i)->type->forceCoefficient)
                    << order;
            }
        }
        // The order string, built one type id after another, must show the archers before the
        // swordsmen.
        EXPECT_LT(order.find("Archer"), order.find("Swordsman")) << order;
    }
    // Clears the mission before TearDown shuts the core down.
    EndMission();
}

}  // namespace
