// The map window's panels: which group each mode shows, the info panel's
// sections, and what the game signals write into the controls.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/core_main.h"
#include "core/display_surface.h"
#include "core/path_mgr.h"
#include "core/raster.h"
#include "core/resource_mgr.h"
#include "core/ui_mgr.h"
#include "game/army.h"
#include "game/game_signals.h"
#include "game/game_world.h"
#include "game/pack_access.h"
#include "game/player_colour.h"
#include "game/player_controller.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/resource_bundle.h"
#include "game/running_game.h"
#include "game/scenario_mgr.h"
#include "game/squad_type.h"
#include "mapdialogs/castle_wnd.h"
#include "mapdialogs/item_list_wnd.h"
#include "mapscreen/map_frame.h"
#include "mapscreen/map_view.h"
#include "tests/support/colour_hue.h"
#include "tests/support/windows/map_window_rig.h"
#include "ui/button.h"
#include "ui/frame_wnd.h"
#include "ui/hint_mgr.h"
#include "ui/label.h"
#include "ui/markup_wnd.h"
#include "ui/res_wnd.h"
#include "ui/side_colours.h"
#include "ui/text_element.h"
#include "ui/ui_link.h"
#include "ui/window_mgr.h"

namespace mapwnd_test {
namespace {

class MapPanels : public MapWindowRig {
protected:
    void SetUp() override
    {
        MapWindowRig::SetUp();
        if (HasFatalFailure())
            return;
        MakeMap();
    }

    // A game of the first shipped mission with one person, without the
    // custom-player windows of the game start.
    void NewGame(uint8_t humans = 1) { ASSERT_TRUE(StartFirstMission(humans, 1)); }
    // The map shown in its map mode over a new game, its panels built anew
    // with the hint balloons (they take their hints when they are built).
    void NewGameWithHints()
    {
        delete m_map;
        m_map = nullptr;
        ASSERT_EQ(CHintMgr::Init(), 1u);
        MakeMap();
        ShowMapWithoutGame();
        NewGame();
        m_map->SetMode(CMapWnd::kModeMap, false);
    }
    // Taps through `tap`, hands the hint balloon that opens to `read`, then
    // closes it with a tap on it.
    void ReadBalloonOf(const std::function<void()>& tap, const std::function<void(CHintWnd*)>& read)
    {
        bool tapped = false;
        m_hook->before = [&] {
            CHintWnd* balloon = CHintMgr::Balloon();
            if (!tapped) {
                tapped = true;
                tap();
            } else if (balloon->IsVisible()) {
                read(balloon);
                Tap(balloon);
            } else {
                QuitFlag = 1;
            }
        };
        while (!QuitFlag && m_hook->frames < m_hook->frameLimit)
            FrameStep();
        QuitFlag = 0;
        m_hook->before = nullptr;
    }

    const CMapWnd::Panels& P() const { return m_map->PanelControls(); }
};

TEST_F(MapPanels, EveryPanelIsBuiltHiddenAndEachModeShowsExactlyItsGroup)
{
    const CMapWnd::Panels& p = P();
    CFrameWnd* all[] = {p.mapTop,     p.campArmy, p.info,       p.domainTop,
                        p.domainInfo, p.aiInfo,   p.recruitTop, p.recruitAction};
    for (CFrameWnd* panel : all) {
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->IsVisible());
    }
    EXPECT_EQ(m_map->Mode(), CMapWnd::kModeMap);
    NewGame();
    struct Case {
        uint32_t mode;
        std::vector<CFrameWnd*> shown;
    };
    // The camp army toggle starts down, so the map mode shows the camp army.
    const Case cases[] = {
        {CMapWnd::kModeDomain, {p.domainTop, p.domainInfo}},
        {CMapWnd::kModeComputer, {p.aiInfo}},
        {CMapWnd::kModeMap, {p.mapTop, p.info, p.campArmy}},
        {CMapWnd::kModeRecruit, {p.recruitTop, p.recruitAction}},
        {CMapWnd::kModeMap, {p.mapTop, p.info, p.campArmy}},
    };
    for (const Case& c : cases) {
        m_map->SetMode(c.mode, false);
        EXPECT_EQ(m_map->Mode(), c.mode);
        for (CFrameWnd* panel : all) {
            const bool expected = std::find(c.shown.begin(), c.shown.end(), panel) != c.shown.end();
            EXPECT_EQ(panel->IsVisible(), expected)
                << "mode " << c.mode << " panel " << panel->Link().Path().Chars();
        }
    }
}

TEST_F(MapPanels, SettingTheCurrentModeAgainChangesNothingUnlessForced)
{
    NewGame();
    m_map->SetMode(CMapWnd::kModeComputer, false);
    CFrameWnd* ai = P().aiInfo;
    ai->Show(false, false);
    m_map->SetMode(CMapWnd::kModeComputer, false);
    SigMapMode.Fire(CMapWnd::kModeComputer);
    EXPECT_FALSE(ai->IsVisible());
    m_map->SetMode(CMapWnd::kModeComputer, true);
    EXPECT_TRUE(ai->IsVisible());
}

TEST_F(MapPanels, InfoPanelStacksTheSectionsTheTogglesAskFor)
{
    NewGame();
    m_map->SetMode(CMapWnd::kModeMap, false);
    const CMapWnd::Panels& p = P();
    const int16_t provinceH = p.provinceDetails->Window()->Height();
    const int16_t armyH = p.armyDetails->Window()->Height();
    const int16_t castleH = p.castleDetails->Window()->Height();
    const int32_t margins = p.info->Margins().Top() + p.info->Margins().Bottom();
    const int16_t minimum = p.info->ClientRect().Height();
    struct Case {
        bool provArmyDown;
        bool campArmyDown;
        bool sections;
        bool camp;
    };
    const Case cases[] = {
        {true, true, true, true},
        {false, true, false, true},
        {true, false, true, false},
        {false, false, false, false},
    };
    for (const Case& c : cases) {
        p.provArmyToggle->SetChecked(c.provArmyDown, false);
        p.campArmyToggle->SetChecked(c.campArmyDown, false);
        m_map->LayoutInfoPanel();
        EXPECT_EQ(p.armyDetails->Window()->IsVisible(), c.sections);
        EXPECT_EQ(p.castleDetails->Window()->IsVisible(), c.sections);
        EXPECT_EQ(p.campArmy->IsVisible(), c.camp);
        EXPECT_TRUE(p.info->IsVisible());
        const int32_t content = c.sections ? provinceH + armyH + castleH : provinceH;
        EXPECT_EQ(p.info->Height(), std::max<int32_t>(content, minimum) + margins);
        if (c.sections) {
            // The sections follow one another below the province line.
            EXPECT_EQ(p.armyDetails->Window()->WindowRect().Top(), p.info->ClientRect().Top() + provinceH);
            EXPECT_EQ(p.castleDetails->Window()->WindowRect().Top(),
                      p.info->ClientRect().Top() + provinceH + armyH);
        }
        // With the camp army shown the info panel sits right above it.
        if (c.camp) {
            EXPECT_EQ(p.info->WindowRect().Bottom() + 1, p.campArmy->WindowRect().Top());
        }
        EXPECT_FALSE(m_map->IsMapFrameHeld());
    }
}

TEST_F(MapPanels, TreasuryAndMovePointsFollowTheirSignals)
{
    NewGame();
    m_map->SetMode(CMapWnd::kModeMap, false);
    CResourceBundle bundle;
    bundle.SetByChars("gold", 1234);
    bundle.SetByChars("metl", 56);
    bundle.SetByChars("ston", 7);
    SigPlayerResources.Fire(&bundle);
    CResWnd* treasury = P().mapTopTreasury;
    ASSERT_EQ(treasury->ItemCount(), 3);
    EXPECT_STREQ(treasury->Amount(0)->Text().Chars(), "1234");
    EXPECT_STREQ(treasury->Amount(2)->Text().Chars(), "7");

    PlayerRecord* player = CurrentPlayer();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->army.HasUnits());
    player->controller->movePoints = 3;
    SigMovePointsChanged.Fire();
    EXPECT_TRUE(P().campTurns->IsVisible());
    EXPECT_TRUE(P().campTurnsIcon->IsVisible());
    EXPECT_STREQ(P().campTurns->Text().Chars(), "3");
    // A hero without units in the field has no move points to show.
    for (int i = 0; i < player->army.Count(); ++i)
        player->army.Item(i)->count = 0;
    SigMovePointsChanged.Fire();
    EXPECT_FALSE(P().campTurns->IsVisible());
    EXPECT_FALSE(P().campTurnsIcon->IsVisible());
}

TEST_F(MapPanels, ActionButtonsShowTheirActionOrHide)
{
    NewGame();
    m_map->SetMode(CMapWnd::kModeMap, false);
    struct Case {
        const char* name;
        GameSignal<void(uint16_t)>* signal;
        CButton* button;
        uint16_t flags;
        bool visible;
        bool enabled;
    };
    const CMapWnd::Panels& p = P();
    const Case cases[] = {
        {"move", &SigArmyActions, p.campAction, 1, true, true},
        {"attack, not now", &SigArmyActions, p.campAction, 2 | 0x80, true, false},
        {"army 8", &SigArmyActions, p.campAction, 8, false, true},
        {"army none", &SigArmyActions, p.campAction, 0, false, true},
        {"operation 1", &SigOperationActions, p.operationAction, 1, false, true},
        {"scout", &SigOperationActions, p.operationAction, 2, true, true},
        {"full transfer", &SigOperationActions, p.operationAction, 8, true, true},
        {"scout, not now", &SigOperationActions, p.operationAction, 2 | 0x80, false, true},
        {"castle works", &SigCastleActions, p.castleAction, 1, true, true},
        {"robbery, not now", &SigCastleActions, p.castleAction, 2 | 0x80, true, false},
        {"castle 4", &SigCastleActions, p.castleAction, 4, false, true},
    };
    for (const Case& c : cases) {
        c.button->Enable(true, false);
        c.button->Show(!c.visible, false);
        c.signal->Fire(c.flags);
        EXPECT_EQ(c.button->IsVisible(), c.visible) << c.name;
        if (c.visible) {
            EXPECT_EQ(c.button->IsEnabled(), c.enabled) << c.name;
        }
    }
}

// Each action a button stands for has its own picture from the button folder.
TEST_F(MapPanels, EachActionButtonShowsThePictureOfItsAction)
{
    NewGame();
    m_map->SetMode(CMapWnd::kModeMap, false);
    const CMapWnd::Panels& p = P();
    const struct {
        GameSignal<void(uint16_t)>* signal;
        CButton* button;
        uint16_t flags;
        const char* picture;
    } cases[] = {
        {&SigArmyActions, p.campAction, 1, "Move"},
        {&SigArmyActions, p.campAction, 2, "Attack"},
        {&SigArmyActions, p.campAction, 4 | 0x80, "Transfer"},
        {&SigOperationActions, p.operationAction, 2, "Scout"},
        {&SigOperationActions, p.operationAction, 4, "Decease"},
        {&SigOperationActions, p.operationAction, 8, "FullTransfer"},
        {&SigCastleActions, p.castleAction, 1, "CastleOps"},
        {&SigCastleActions, p.castleAction, 2, "Robbery"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        c.signal->Fire(c.flags);
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        ASSERT_TRUE(LoadPackData(CStr("/Images/Btn/") + c.picture, "img", data, size));
        EXPECT_TRUE(c.button->IsVisible());
        EXPECT_EQ(c.button->Picture().Image().header, data);
    }
}

// What the panel says of a province whose garrison and castle it does not
// know: neutral land, or another's province not scouted this turn; a tap on
// the castle's place says it too, and a tap on the garrison's words opens the
// garrison's hint, which tells how it becomes known. The person's own and a
// scouted one show their own, which may be empty.
TEST_F(MapPanels, AGarrisonAndACastleNotKnownAreSaidToBeUnknown)
{
    ASSERT_NO_FATAL_FAILURE(NewGameWithHints());
    P().provArmyToggle->SetChecked(true, false);
    m_map->LayoutInfoPanel();
    CGameWorld* world = GameWorld();
    PlayerRecord* me = CurrentPlayer();
    PlayerRecord& enemy = world->Player(1);
    ProvinceRecord* own = nullptr;
    ProvinceRecord* other = nullptr;
    ProvinceRecord* neutral = nullptr;
    for (int i = 0; i < world->ProvinceCount(); ++i) {
        ProvinceRecord& q = world->Province(i);
        if (!q.HasCastle() && !q.garrison.HasUnits())
            continue;
        if (q.owner == me && !own)
            own = &q;
        else if (q.owner == nullptr && !neutral)
            neutral = &q;
        else if (q.owner == &enemy && !other)
            other = &q;
    }
    ASSERT_NE(own, nullptr);
    ASSERT_NE(other, nullptr);
    if (!neutral) {
        for (int i = 0; i < world->ProvinceCount() && !neutral; ++i) {
            if (&world->Province(i) != own && &world->Province(i) != other)
                neutral = &world->Province(i);
        }
        ASSERT_NE(neutral, nullptr);
        neutral->SetOwner(nullptr);
    }
    for (ProvinceRecord* q : {own, other, neutral}) {
        q->castleFlag = 0;
        q->garrison.Clear();
    }
    const struct {
        const char* what;
        ProvinceRecord* province;
        bool scouted;
        const char* garrisonKey;
        const char* castleKey;
        const char* castleHint;  // what a tap on the castle's place says
    } cases[] = {
        // Each row says other words than the row before, so a panel left as
        // the last province had it fails.
        {"another's, not scouted", other, false, "NoGrdArmyInfo", "NoCastleInfo", "HintCaslUnknown"},
        {"own", own, false, "NoGrdArmy", "NoCastle", "HintCaslNone"},
        {"neutral", neutral, false, "NoGrdArmyInfo", "NoCastleInfo", "HintCaslUnknown"},
        {"another's, scouted", other, true, "NoGrdArmy", "NoCastle", "HintCaslNone"},
        {"neutral, scouted", neutral, true, "NoGrdArmyInfo", "NoCastleInfo", "HintCaslUnknown"},
    };
    ASSERT_NE(LocaleText("NoGrdArmy"), LocaleText("NoGrdArmyInfo"));
    ASSERT_NE(LocaleText("NoCastle"), LocaleText("NoCastleInfo"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CurrentController()->scoutedProvinces.clear();
        if (c.scouted)
            CurrentController()->scoutedProvinces.push_back(c.province->index);
        SigProvinceInfo.Fire(c.province);
        EXPECT_EQ(P().garrisonList->ItemCount(), 0);
        ASSERT_NE(P().garrisonList->EmptyTextWnd(), nullptr);
        EXPECT_EQ(P().garrisonList->EmptyTextWnd()->Text(), LocaleText(c.garrisonKey));
        ASSERT_NE(P().castleCtrl->NoCastleText(), nullptr);
        EXPECT_EQ(P().castleCtrl->NoCastleText()->Text(), LocaleText(c.castleKey));
        PackedPoint tap(2, 2);
        EXPECT_STREQ(P().castleCtrl->ShowPartHint(tap), c.castleHint);
        EXPECT_EQ(P().castleCtrl->Link().Hint()->Text(), LocaleText(c.castleHint));
        ASSERT_TRUE(P().garrisonList->IsReallyVisible());
        std::string shown;
        ReadBalloonOf([&] { Tap(P().garrisonList); },
                      [&](CHintWnd* balloon) { shown = balloon->TextWindow()->Text().Chars(); });
        EXPECT_EQ(shown, LocaleText("HintGarrison").Chars());
    }
}

// A greyed button passes a tap to its panel, and the panel says why the
// button is grey; an enabled button does what it shows instead.
TEST_F(MapPanels, ATapOnAGreyedButtonTellsWhyItIsGrey)
{
    ASSERT_NO_FATAL_FAILURE(NewGameWithHints());
    const CMapWnd::Panels& p = P();
    p.provArmyToggle->SetChecked(true, false);
    m_map->LayoutInfoPanel();
    struct Case {
        const char* name;
        GameSignal<void(uint16_t)>* signal;
        CButton* button;
        const char* hintKey;
    };
    const Case cases[] = {
        {"attack out of reach", &SigArmyActions, p.campAction, "HintCampPanel"},
        {"robbery not now", &SigCastleActions, p.castleAction, "HintCastlePanel"},
    };
    for (const Case& c : cases) {
        c.signal->Fire(2 | 0x80);
        ASSERT_TRUE(c.button->IsReallyVisible()) << c.name;
        ASSERT_FALSE(c.button->IsEnabled()) << c.name;
        std::string shown;
        ReadBalloonOf([&] { Tap(c.button); },
                      [&](CHintWnd* balloon) { shown = balloon->TextWindow()->Text().Chars(); });
        EXPECT_EQ(shown, LocaleText(c.hintKey).Chars()) << c.name;
    }
}

// A tap on a squad of the army strip names it in the hint balloon, whose
// arrow points at that squad, not at the middle of the strip.
TEST_F(MapPanels, TheSquadNameBalloonPointsAtTheTappedSquad)
{
    ASSERT_NO_FATAL_FAILURE(NewGameWithHints());
    SigPlayerTitle.Fire(CurrentPlayer());
    P().campArmy->Show(true, false);
    m_map->LayoutInfoPanel();
    FrameStep();
    CItemListWnd* list = P().campArmyList;
    ASSERT_TRUE(list->IsReallyVisible());
    ASSERT_GE(list->ItemCount(), 3);
    ASSERT_NE(list->Squad(0)->type, list->Squad(2)->type);
    std::vector<int32_t> centres, arrows;
    for (int32_t squad : {0, 2}) {
        // The cell's centre, found by probing the list across its first row.
        PackedPoint at = UndefinedPoint;
        for (int32_t x = 0; x < list->Width() && !at.IsDefined(); ++x) {
            PackedPoint probe(x, list->ContentBox().Position().Y() + 2);
            if (list->ItemAt(probe) == squad)
                at = probe;
        }
        ASSERT_TRUE(at.IsDefined()) << "squad " << squad;
        int32_t arrow = -1;
        std::string named;
        ReadBalloonOf(
            [&] {
                const PackedRect p = CWindow::LocalToScreen(list, PackedRect(at.X(), at.Y(), at.X(), at.Y()));
                screen_rig::FireTap(p.TopLeft());
            },
            [&](CHintWnd* balloon) {
                arrow = balloon->WindowRect().Left() + balloon->ArrowPosition().X();
                named = balloon->TextWindow()->Text().Chars();
            });
        ASSERT_GE(arrow, 0) << "no balloon for squad " << squad;
        EXPECT_EQ(named, list->Squad(squad)->type->name.Chars()) << "squad " << squad;
        centres.push_back(at.X());
        arrows.push_back(arrow);
    }
    EXPECT_NE(centres[1], centres[0]);
    EXPECT_EQ(arrows[1] - arrows[0], centres[1] - centres[0]);
}

TEST_F(MapPanels, ProvinceLineAndDomainTextsAreFormattedFromTheirOwnStrings)
{
    NewGame();
    m_map->SetMode(CMapWnd::kModeMap, false);
    CGameWorld* world = GameWorld();
    PlayerRecord* player = CurrentPlayer();
    ProvinceRecord& capital = world->Province(player->capital);
    SigProvinceInfo.Fire(&capital);
    EXPECT_STREQ(P().provinceName->Text().Chars(), capital.name.Chars());
    EXPECT_GT(P().provinceIncome->ItemCount(), 0);

    player->hero.battle = 4;
    player->hero.builder = 1;
    player->hero.stealth = 3;
    m_map->SetMode(CMapWnd::kModeDomain, false);
    EXPECT_EQ(m_map->DomainPlayer(), 0);
    EXPECT_STREQ(P().domainPlayer->Text().Chars(), player->name.Chars());
    EXPECT_STREQ(P().domainSkills->Text().Chars(), "Battle 4, builder 1, stealth 3");
    CStr counts;
    counts.Format("Provinces: %ld, castles: %ld", long(player->controller->CountProvinces()),
                  long(player->controller->CountCastles()));
    EXPECT_STREQ(P().domainProvCasl->Text().Chars(), counts.Chars());
    EXPECT_FALSE(P().domainRels->IsVisible());
    EXPECT_FALSE(P().domainFameIcon->IsVisible());

    // The domain of a player who is out of the game changes no text.
    PlayerRecord& other = world->Player(1);
    other.DeleteController();
    m_map->ShowDomain(1, 0);
    EXPECT_EQ(m_map->DomainPlayer(), 1);
    EXPECT_STREQ(P().domainPlayer->Text().Chars(), player->name.Chars());
    // An index beyond the players is ignored.
    m_map->ShowDomain(uint8_t(world->PlayerCount()), 0);
    EXPECT_EQ(m_map->DomainPlayer(), 1);
}

TEST_F(MapPanels, ComputerTurnPanelNamesTheCurrentPlayer)
{
    NewGame(0);
    m_map->SetMode(CMapWnd::kModeComputer, false);
    SigPlayerTitle.Fire(CurrentPlayer());
    CStr expected;
    expected.Format("%s is planning...", CurrentPlayer()->name);
    EXPECT_STREQ(P().aiPlayer->Text().Chars(), expected.Chars());
}

TEST_F(MapPanels, DomainModeFollowsTheOwnerOfATappedProvinceAndIgnoresNeutralOnes)
{
    NewGame();
    m_map->SetMode(CMapWnd::kModeDomain, false);
    CGameWorld* world = GameWorld();
    int neutral = -1, foreign = -1;
    for (int i = 0; i < world->ProvinceCount(); ++i) {
        const ProvinceRecord& pr = world->Province(i);
        if (pr.ownerId >= world->PlayerCount() && neutral < 0)
            neutral = i;
        if (pr.ownerId == 1 && foreign < 0)
            foreign = i;
    }
    ASSERT_GE(foreign, 0);
    m_map->OnProvincePenDown(int16_t(foreign));
    EXPECT_EQ(m_map->DomainPlayer(), 1);
    if (neutral >= 0) {
        m_map->OnProvincePenDown(int16_t(neutral));
        EXPECT_EQ(m_map->DomainPlayer(), 1);
    }
}

TEST_F(MapPanels, AScoutedProvinceShowsTheOwnersArmyWhereItStandsAndNowhereElse)
{
    NewGame();
    m_map->SetMode(CMapWnd::kModeMap, false);
    CGameWorld* world = GameWorld();
    PlayerRecord& enemy = world->Player(1);
    ASSERT_LT(enemy.capital, world->ProvinceCount());
    ProvinceRecord& capital = world->Province(enemy.capital);
    ProvinceRecord* field = nullptr;
    for (int i = 0; i < world->ProvinceCount() && !field; ++i) {
        if (i != enemy.capital && world->Province(i).owner != CurrentPlayer())
            field = &world->Province(i);
    }
    ASSERT_NE(field, nullptr);
    field->owner = &enemy;
    ASSERT_TRUE(capital.garrison.HasUnits());
    ASSERT_TRUE(enemy.army.HasUnits());
    field->garrison.Clear();
    // A squad that has lost its units but not its hit points is not a squad
    // the panel lists.
    capital.garrison.Item(0)->count = 0;
    capital.garrison.Item(0)->hitPoints = 5;
    enemy.armyLocation = field->index;
    CurrentController()->scoutedProvinces = {uint8_t(capital.index), uint8_t(field->index)};

    // Unit counts, sorted: merging may order the squads its own way.
    auto shown = [&](ProvinceRecord& province) {
        SigProvinceInfo.Fire(&province);
        std::vector<int32_t> counts;
        for (int32_t i = 0; i < P().garrisonList->ItemCount(); ++i)
            counts.push_back(P().garrisonList->Squad(i)->count);
        std::sort(counts.begin(), counts.end());
        return counts;
    };
    auto counts = [](const CArmy& army) {
        std::vector<int32_t> out;
        for (int i = 0; i < army.Count(); ++i) {
            if (army.Item(i)->count > 0)
                out.push_back(army.Item(i)->count);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(shown(capital), counts(capital.garrison));
    EXPECT_EQ(shown(*field), counts(enemy.army));

    // Back home, the army is shown with the capital's garrison.
    enemy.armyLocation = capital.index;
    CArmy both(capital.garrison);
    both.Merge(enemy.army);
    EXPECT_EQ(shown(capital), counts(both));
    EXPECT_TRUE(shown(*field).empty());
}

TEST_F(MapPanels, AProvincesThreeResourcesStandClearOfThePanelButtons)
{
    NewGame();
    m_map->SetMode(CMapWnd::kModeMap, false);
    CResWnd* income = P().provinceIncome;
    const CStr codes[] = {CStr("gold"), CStr("metl"), CStr("ston")};
    const int32_t amounts[] = {99, 99, 99};
    income->SetAmounts(codes, amounts, 3, false);
    ASSERT_EQ(income->ItemCount(), 3);
    EXPECT_LE(income->Row().GetRect().Width(), income->Width()) << "the row fits its window";
    const PackedRect& incomeRect = income->GetNode()->screenRect;
    for (CWindow* button :
         {static_cast<CWindow*>(P().provArmyToggle), static_cast<CWindow*>(P().campArmyToggle)})
        EXPECT_LT(incomeRect.Right(), button->GetNode()->screenRect.Left());
}

// The flag is the camp army's: the garrison panel beside a province keeps
// the picture its layout gives, whoever holds the province.
TEST_F(MapPanels, OnlyTheCampArmyShowsAFlagAndTheGarrisonPanelKeepsItsOwnPicture)
{
    NewGame();
    m_map->SetMode(CMapWnd::kModeMap, false);
    CGameWorld* world = GameWorld();
    PlayerRecord* player = CurrentPlayer();
    ASSERT_EQ(P().armyStyle->Picture().Image().header, nullptr) << "the layout gives no picture";
    const bool shownByLayout = P().armyStyle->IsVisible();
    SigPlayerTitle.Fire(player);
    EXPECT_NE(P().campStyle->Picture().Image().header, nullptr);
    int neutral = -1;
    for (int i = 0; i < world->ProvinceCount() && neutral < 0; ++i)
        neutral = world->Province(i).owner == nullptr ? i : -1;
    ASSERT_GE(neutral, 0);
    const struct {
        const char* whose;
        int province;
    } cases[] = {{"own", player->capital}, {"enemy", world->Player(1).capital}, {"nobody's", neutral}};
    for (const auto& c : cases) {
        SigProvinceInfo.Fire(&world->Province(c.province));
        EXPECT_EQ(P().armyStyle->Picture().Image().header, nullptr) << c.whose;
        EXPECT_EQ(P().armyStyle->IsVisible(), shownByLayout) << c.whose;
    }
}

// The camp army's flag, for every colour a lord can choose, is his colour as
// the map screen shows it, under the map's palette: no pixel of it changes
// colour with that palette, and its cloth (what the six flags paint
// differently) is nearer in hue to his squads' shades and to his lands'
// ramp than to any other colour's.
TEST_F(MapPanels, TheCampArmysFlagIsInThePlayersColour)
{
    NewGame();
    m_map->SetMode(CMapWnd::kModeMap, false);
    PlayerRecord* player = CurrentPlayer();
    const uint8_t* screenPalette = GetDisplaySurface()->RawPalette();
    std::vector<std::vector<uint8_t>> flags;
    for (int c = 0; c < kPlayerColourCount; ++c) {
        player->flagNumber = static_cast<uint8_t>(c);
        SigPlayerTitle.Fire(player);
        ASSERT_TRUE(P().campStyle->IsVisible());
        const ImageData& image = P().campStyle->Picture().Image();
        ASSERT_NE(image.header, nullptr) << c;
        CDrawContext dc;
        ASSERT_TRUE(dc.CreateSurface(image.Width(), image.Height()));
        DrawImage(dc, 0, 0, image, UndefinedRect);
        std::vector<uint8_t> pixels;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                pixels.push_back(*dc.Surface().At(x, y));
        flags.push_back(pixels);
    }
    RawResource mapPalette;
    {
        ResourceFolderScope folder;
        CResourceMgr::SetCurrentFolder(CPathMgr::Path(CPathMgr::kPalettes).Chars());
        ASSERT_TRUE(CResourceMgr::LoadPalette("Map", mapPalette));
    }
    std::vector<double> flagHue, squadHue, landHue;
    for (int c = 0; c < kPlayerColourCount; ++c) {
        std::vector<Rgb3> cloth;
        int repainted = 0;
        for (size_t i = 0; i < flags[0].size(); ++i) {
            const uint8_t entry = flags[static_cast<size_t>(c)][i];
            if (entry != 0 && PaletteColour(mapPalette.data, entry) != PaletteColour(screenPalette, entry))
                ++repainted;
            bool differs = false;
            for (const std::vector<uint8_t>& other : flags)
                differs = differs || other[i] != flags[0][i];
            if (differs)
                cloth.push_back(PaletteColour(mapPalette.data, entry));
        }
        EXPECT_EQ(repainted, 0) << "flag " << c << ": pixels the map's palette shows in other colours";
        flagHue.push_back(MeanHue(cloth));
        SideColourScope scope(static_cast<uint8_t>(c));
        ASSERT_TRUE(scope.Active());
        std::vector<Rgb3> shades, ramp;
        for (int k = 4; k < kSideShadeCount - 4; ++k)
            shades.push_back(PaletteColour(
                screenPalette, SideColourScope::DrawnIndex(static_cast<uint8_t>(kFirstSideShade + k))));
        squadHue.push_back(MeanHue(shades));
        for (int e = 2; e <= 6; ++e)
            ramp.push_back(PaletteColour(mapPalette.data, MapRampColour(c, e)));
        landHue.push_back(MeanHue(ramp));
    }
    for (int c = 0; c < kPlayerColourCount; ++c) {
        EXPECT_EQ(NearestHue(flagHue[static_cast<size_t>(c)], squadHue), c) << "flag hue " << flagHue[c];
        EXPECT_EQ(NearestHue(flagHue[static_cast<size_t>(c)], landHue), c) << "flag hue " << flagHue[c];
    }
}

// The garrison panel and the tent move the info panel over the map; the map
// gives up the room while the garrison panel is open and takes it all back
// when it closes, and the place a bar of the smaller map held (the third
// mission's map scrolls) is painted again once the map reaches there.
TEST_F(MapPanels, TheMapTakesBackItsRoomAndRepaintsWhereItsBarsWere)
{
    ShowMapWithoutGame();
    SessionInit(0);
    ASSERT_TRUE(NewGameFromMission(Map::CSrenarionMgr::MissionPath(0, 2)));
    NewGameSettings settings;
    settings.humans = 1;
    ApplyNewGameSettings(settings);
    m_map->SetMode(CMapWnd::kModeMap, true);
    const CMapWnd::Panels& p = P();
    CMapFrame* frame = m_map->MapFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->LoadMapBlocks(Game().missionPath));
    // The game's start shows the map; this game was not started.
    frame->Window()->Show(true, false);
    // The person's capital lies in the map's corner: a relayout does not
    // scroll, so only what the relayout itself asks for is painted again.
    SelectProvince(CurrentPlayer()->capital, 1);
    p.provArmyToggle->SetChecked(false, false);
    m_map->LayoutInfoPanel();
    CWindowMgr::ProcessEvents();
    ASSERT_TRUE(frame->HorzBar()->Window()->IsVisible()) << "the map scrolls";
    const PackedRect before = frame->Window()->WindowRect();
    const PackedRect areaBefore = frame->MapArea();

    constexpr uint8_t kScribble = 5;
    auto tap = [&](CWindow* toggle, const char* what) {
        GetDisplaySurface()->Flush();
        const PackedRect bar = frame->HorzBar()->Window()->GetNode()->screenRect;
        const SurfaceDesc& screen = GetDisplaySurface()->ScreenContext()->Surface();
        for (int y = bar.Top(); y <= bar.Bottom(); ++y)
            for (int x = bar.Left(); x <= bar.Right(); ++x)
                *screen.At(x, y) = kScribble;
        TapOn(toggle);
        CWindowMgr::ProcessEvents();
        GetDisplaySurface()->Flush();
        PackedRect stale = bar;
        stale.Intersect(frame->Window()->GetNode()->screenRect);
        int left = 0;
        for (int y = stale.Top(); stale.IsDefined() && y <= stale.Bottom(); ++y)
            for (int x = stale.Left(); x <= stale.Right(); ++x)
                left += *screen.At(x, y) == kScribble;
        EXPECT_EQ(left, 0) << "after " << what << " the bar's old place inside the map is painted again";
    };
    tap(p.provArmyToggle, "opening the garrison panel");
    EXPECT_LT(frame->Window()->WindowRect().Height(), before.Height())
        << "the open panel covers part of the map";
    tap(p.campArmyToggle, "hiding the camp army");
    tap(p.provArmyToggle, "closing the garrison panel");
    tap(p.campArmyToggle, "showing the camp army");
    EXPECT_EQ(frame->Window()->WindowRect(), before);
    EXPECT_EQ(frame->MapArea(), areaBefore);
}

}  // namespace
}  // namespace mapwnd_test
