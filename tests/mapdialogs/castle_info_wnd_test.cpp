// The castle panel shows the offer it is given: the state line, the operation
// buttons, the look of its work buttons (built, affordable or not), and taps
// that start castle operations through the human player's controller.
#include <vector>

#include "game/pack_access.h"
#include "mapdialogs/castle_info_wnd.h"
#include "players/human_controller.h"
#include "players/request_records.h"
#include "tests/mapdialogs/dialog_rig.h"
#include "ui/button.h"
#include "ui/markup_wnd.h"
#include "ui/skin.h"

namespace dialog_test {
namespace {

// Fixture for the castle panel: the player is human, owns province 0, and has an idle, fully built
// castle. Every work costs 100 gold against an empty treasury, so nothing is affordable until a
// test adds gold.
class CastleInfoTest : public DialogRig {
protected:
    void SetUp() override
    {
        DialogRig::SetUp();
        // A human controller is installed so that taps on the panel turn into UI requests, which
        // the signal below records.
        Player().human = 1;
        Player().controller = new CHumanController(&Player());
        Player().capital = 1;
        ProvinceRecord& p = Province(0);
        p.owner = &Player();
        p.ownerId = 0;
        p.castleFlag = 1;
        // kWorkNone with percent 100 is the idle, undamaged castle. The tap test varies both to
        // get busy and damaged states.
        castle().work = kWorkNone;
        castle().percent = 100;
        Game().selectedProvince = 0;
        m_request.province = &p;
        m_request.index = 0;
        GameRules& rules = Rules();
        rules.catapultLimit = 2;
        // Zero before each set, so every listed cost is exactly 100 gold and nothing else.
        for (CResourceBundle* cost :
             {&rules.moatCost, &rules.catapultCost, &rules.wallsCost, &rules.marketCost, &rules.bankCost,
              &rules.metalMineCost, &rules.stoneMineCost, &rules.tavernCost}) {
            cost->Zero();
            cost->SetByChars("gold", 100);
        }
        for (CResourceBundle& cost : rules.guildCost) {
            cost.Zero();
            cost.SetByChars("gold", 100);
        }
        Player().treasury.Zero();
        // Each posted request is stored as its kind's integer value. Tests compare that list with
        // the kinds they expect and clear it before the tap they check.
        SigUiRequest.Connect([this](UiRequestKind kind, void*) -> uint32_t {
            m_posted.push_back(static_cast<int>(kind));
            return 0;
        });
        ToolkitHooks hooks;
        // Records each hint as its text plus "@button" or "@none", depending on whether a window
        // was given. Tests count these entries.
        hooks.showHintFor = [](CWindow* window, const CStr& text, const void*) {
            s_hints.push_back(std::string(text.Chars()) + "@" + (window ? "button" : "none"));
        };
        SetToolkitHooks(hooks);
        // s_hints is static so the captureless hook can reach it, and it is cleared here so each
        // test starts empty.
        s_hints.clear();
    }
    void TearDown() override
    {
        // Disconnected before the rig tears down, because the slot captures this fixture.
        SigUiRequest.Disconnect();
        DialogRig::TearDown();
    }
    CastleState& castle() { return Province(0).castle; }
    // As the launcher does: the offer the rules work out, then the window.
    void ShowOffer(CCastleInfoWnd& wnd)
    {
        m_request.offer = OfferCastleWorks(m_request.province, m_request.index, &Player());
        wnd.Setup(&m_request);
    }
    // Compares skin identity against the named button skin, not the look of the button.
    bool IsSkin(CHintButton* b, const char* name) { return b->Skin() == GetButtonSkin(CStr(name)); }

    // One request record is reused by every Setup in a test; only its offer and index change
    // between cases.
    CastleInfoRequestArgs m_request;
    std::vector<int> m_posted;
    static std::vector<std::string> s_hints;
};
std::vector<std::string> CastleInfoTest::s_hints;

TEST_F(CastleInfoTest, TheStateLineAndTheOperationsAreTheOnesOffered)
{
    const struct {
        int line, number;
        const char* text;
        bool complete, fastRepair, demolish;
    } cases[] = {
        {0, 40, "Building 40%", false, false, true},
        {1, 60, "Repairing 60%", false, false, false},
        {2, 70, "Completing 70%", false, true, false},
        {3, 35, "Damaged 35%", true, false, true},
        {4, 75, "Standing 75%", false, false, false},
        {5, 3, "Works 3 turns", false, false, false},
        {-1, 9, "", false, false, false},
    };
    // One window serves every case, so each Setup must show or hide the three buttons again, not
    // just turn them on.
    CCastleInfoWnd wnd(nullptr, CStr("/Map/MapWnd/CastleInfoWnd"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh offer per case, marked known, so only the fields set below differ from the
        // default.
        m_request.offer = CastleWorksOffer();
        m_request.offer.known = true;
        m_request.offer.stateLine = c.line;
        m_request.offer.stateNumber = c.number;
        m_request.offer.complete = c.complete;
        m_request.offer.fastRepair = c.fastRepair;
        m_request.offer.demolish = c.demolish;
        wnd.Setup(&m_request);
        // Line -1 in the last case gives an empty state text with all three buttons hidden.
        EXPECT_EQ(wnd.StateLine(), c.line);
        EXPECT_EQ(TextOf(wnd.State()), c.text);
        EXPECT_EQ(wnd.CompleteButton()->IsVisible(), c.complete);
        EXPECT_EQ(wnd.FastRepairButton()->IsVisible(), c.fastRepair);
        EXPECT_EQ(wnd.DemolishButton()->IsVisible(), c.demolish);
    }
    // Without a castle the line stays as it was.
    m_request.offer.stateLine = 4;
    m_request.offer.stateNumber = 75;
    wnd.Setup(&m_request);
    // The second Setup gets a default offer, and the line and text set by the first Setup stay.
    m_request.offer = CastleWorksOffer();
    wnd.Setup(&m_request);
    EXPECT_EQ(wnd.StateLine(), 4);
    EXPECT_EQ(TextOf(wnd.State()), "Standing 75%");
    EXPECT_FALSE(wnd.DemolishButton()->IsVisible());
}

TEST_F(CastleInfoTest, WorkButtonsLookAsTheirOfferedState)
{
    const struct {
        CastleWorkState state;
        const char* skin;
        bool frame;
        int32_t width;  // a built work shows its big picture
    } cases[] = {
        {WorkAffordable, "CastleBtn", true, 24},
        {WorkUnaffordable, "CastleBtnDis", true, 24},
        {WorkBuilt, nullptr, false, 30},
    };
    CCastleInfoWnd wnd(nullptr, CStr("/Map/MapWnd/CastleInfoWnd"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        m_request.offer = CastleWorksOffer();
        m_request.offer.known = true;
        // Every work gets the same state, so the three buttons checked below must agree.
        for (CastleWorkState& state : m_request.offer.works)
            state = c.state;
        wnd.Setup(&m_request);
        // Moat, catapult and building button 2 stand in for all the work buttons. A built work
        // drops its frame and widens to the 30-wide big picture.
        for (CHintButton* b : {wnd.MoatButton(), wnd.CatapultButton(), wnd.BuildingButton(2)}) {
            EXPECT_EQ(b->frameDrawn != 0, c.frame);
            if (c.skin) {
                EXPECT_TRUE(IsSkin(b, c.skin));
            }
            EXPECT_EQ(b->Picture().Image().Width(), c.width);
        }
    }
    // A work offered as laid out keeps the look it had.
    m_request.offer.works[WorkMoat] = WorkAsLaidOut;
    m_request.offer.works[WorkCatapult] = WorkAffordable;
    wnd.Setup(&m_request);
    EXPECT_EQ(wnd.MoatButton()->frameDrawn, 0);
    EXPECT_EQ(wnd.MoatButton()->Picture().Image().Width(), 30);
    EXPECT_EQ(wnd.CatapultButton()->frameDrawn, 1);
}

// The catapult button shows the next catapult's picture, up to the limit:
// two in a castle, four in a capital's, whose third and fourth are offered.
TEST_F(CastleInfoTest, ACapitalsCastleShowsItsThirdAndFourthCatapult)
{
    // 500 gold covers the 100-gold catapult, so each offered catapult is shown as affordable.
    Player().treasury.SetByChars("gold", 500);
    // Index 1 equals the capital value set in SetUp, which lifts the limit from two catapults to
    // four.
    const uint8_t capital = 1;
    const struct {
        uint8_t index;
        uint8_t catapults;
        const char* picture;
        bool frame;
    } cases[] = {
        {0, 1, "/Images/Btn/CastleCatap2", true},
        {0, 2, "/Images/Icons/CastleCatap2Big", false},
        {capital, 2, "/Images/Btn/CastleCatap3", true},
        {capital, 3, "/Images/Btn/CastleCatap4", true},
        {capital, 4, "/Images/Icons/CastleCatap4Big", false},
    };
    CCastleInfoWnd wnd(nullptr, CStr("/Map/MapWnd/CastleInfoWnd"));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.index) << " " << int(c.catapults));
        castle().catapults = c.catapults;
        m_request.index = c.index;
        ShowOffer(wnd);
        // The button's image header must be the very pointer the pack hands out for that picture,
        // so the test checks identity, not look.
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        ASSERT_TRUE(LoadPackData(CStr(c.picture), "img", data, size));
        EXPECT_EQ(wnd.CatapultButton()->Picture().Image().header, data);
        EXPECT_EQ(wnd.CatapultButton()->frameDrawn != 0, c.frame);
    }
    // A tap on the offered catapult of the capital starts the work.
    castle().catapults = 3;
    m_request.index = capital;
    ShowOffer(wnd);
    // Shown and processed before the tap, so the button has its screen place when TapOn hits it.
    wnd.Show(true, false);
    CWindowMgr::ProcessEvents();
    // Cleared so that only the request from this tap is compared.
    m_posted.clear();
    TapOn(wnd.CatapultButton());
    EXPECT_EQ(m_posted, std::vector<int>{static_cast<int>(UiRequestKind::AddCatapult)});
}

// The enum order matches the buttons array built in the loop. The posted numbers are UiRequestKind
// values as the signal hook stores them, and hints counts the hook's calls.
TEST_F(CastleInfoTest, TapsStartOperationsOnlyOnAnIdleCastle)
{
    enum Button {
        Moat,
        Catapult,
        Guild,
        Demolish,
        Complete,
        FastRepair
    };
    const struct {
        uint32_t work;
        uint8_t percent;
        Button button;
        std::vector<int> posted;
        size_t hints;
    } cases[] = {
        {kWorkNone, 100, Moat, {6}, 0},
        {kWorkNone, 100, Catapult, {7}, 0},
        // The guild keeps its layout look and frame: a tap always asks.
        {kWorkNone, 100, Guild, {9}, 0},
        // An operation says what it does as the pen comes down, then starts.
        {kWorkNone, 100, Demolish, {3}, 1},
        // Busy or damaged: the work buttons only explain themselves.
        {16, 100, Moat, {}, 1},
        {kWorkNone, 90, Guild, {}, 1},
        {kWorkNone, 50, Complete, {4}, 1},
        {kWorkCompleteCastle, 50, FastRepair, {5}, 1},
    };
    // A builder and 1000 gold, so cost never blocks a work and only the castle's work and percent
    // decide the outcome.
    Player().hero.builder = 2;
    Player().treasury.SetByChars("gold", 1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.work << " " << int(c.percent) << " " << int(c.button));
        castle().work = c.work;
        castle().percent = c.percent;
        m_posted.clear();
        s_hints.clear();
        // A new window per case, so no look or state from an earlier tap carries over.
        CCastleInfoWnd wnd(nullptr, CStr("/Map/MapWnd/CastleInfoWnd"));
        ShowOffer(wnd);
        wnd.Show(true, false);
        CWindowMgr::ProcessEvents();
        // Indexed by Button; BuildingButton(3) is the Guild entry.
        CHintButton* buttons[] = {wnd.MoatButton(),     wnd.CatapultButton(), wnd.BuildingButton(3),
                                  wnd.DemolishButton(), wnd.CompleteButton(), wnd.FastRepairButton()};
        TapOn(buttons[c.button]);
        EXPECT_EQ(m_posted, c.posted);
        EXPECT_EQ(s_hints.size(), c.hints);
    }
}

TEST_F(CastleInfoTest, ExitHidesThePanelAndRunsItsHideHandler)
{
    CCastleInfoWnd wnd(nullptr, CStr("/Map/MapWnd/CastleInfoWnd"));
    struct Watcher {
        int hides = 0;
        void OnHide(CWindow*, intptr_t) { ++hides; }
    } watcher;
    // The hide handler is bound before the panel is shown, so the single hide caused by Exit is
    // counted.
    wnd.BindHandler(HandlerHide, &watcher, &Watcher::OnHide);
    ShowOffer(wnd);
    wnd.Show(true, false);
    CWindowMgr::ProcessEvents();
    TapOn(wnd.ExitButton());
    EXPECT_FALSE(wnd.IsVisible());
    EXPECT_EQ(watcher.hides, 1);
}

TEST_F(CastleInfoTest, NothingIsRefreshedWhileQuitting)
{
    CCastleInfoWnd wnd(nullptr, CStr("/Map/MapWnd/CastleInfoWnd"));
    castle().percent = 60;
    ShowOffer(wnd);
    const std::string before = TextOf(wnd.State());
    castle().percent = 20;
    // The offer now describes 20 percent, but with QuitFlag set, Refresh must keep the 60-percent
    // text. The flag is reset before the check so later tests run normally.
    m_request.offer = OfferCastleWorks(m_request.province, m_request.index, &Player());
    QuitFlag = 1;
    wnd.Refresh();
    QuitFlag = 0;
    EXPECT_EQ(TextOf(wnd.State()), before);
}

TEST_F(CastleInfoTest, TheIdlePanelLiesWhole)
{
    Player().hero.builder = 2;
    // 150 gold with some buildings and a catapult already in place gives a panel with a mix of
    // button looks. The check is only that it fits on the screen.
    Player().treasury.SetByChars("gold", 150);
    castle().buildings = 0x11;
    castle().catapults = 1;
    CCastleInfoWnd wnd(nullptr, CStr("/Map/MapWnd/CastleInfoWnd"));
    ShowOffer(wnd);
    wnd.Show(true, true);
    EXPECT_TRUE(screen_rig::LiesWhole(&wnd));
}

}  // namespace
}  // namespace dialog_test
