/*
 * Builds the operation windows' UI tree and locale text in code, and a fixture that serves them
 * together with the skins, icons, unit pictures and sounds. L makes the common front of every
 * layout record, and AddStatRows and AddColumnButtons generate the repeated rows.
 * OperationWindowsTree then lists every node in order with a depth each, mixing hand-written
 * batches with the helpers' output. SetUp runs the base rig, fills its pack and mounts the tree
 * and the locale last. After SetUp, StepScroller and Open drive single windows.
 */
#pragma once
// The rig of the operation windows: the controls rig with a small UI
// tree holding the layouts of the windows (under "/Map/MapWnd" as the game
// has them), their skins, icons, unit pictures, sounds and locale texts, all
// written in code. Windows are driven through the pen as a player would,
// and modal runs through a step script.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui_mgr.h"
#include "tests/support/screen/controls_rig.h"
#include "ui/value_scroller.h"
#include "ui/window.h"
#include "ui/window_mgr.h"

namespace operation_windows_test {

using controls_test::TreeNode;
using controls_test::TreeValue;

// A layout record: visible, anchor, x, y, width, height.
inline std::vector<TreeValue> L(int x, int y, int w, int h, std::vector<TreeValue> rest = {}, int visible = 1,
                                int anchor = 0)
{
    // The six common values always come first in this order, so each control's own fields start at
    // index 6. For example, L(10, 4, 180, 12, {"x"}) gives {1, 0, 10, 4, 180, 12, "x"}.
    std::vector<TreeValue> v{visible, anchor, x, y, w, h};
    // `rest` is appended unchanged, so its order must match what the control's kind expects, as
    // listed above OperationWindowsTree.
    v.insert(v.end(), rest.begin(), rest.end());
    return v;
}

// Adds where a squad description puts its four values (melee, ranged, hit points,
// speed): a row each from `top`, `pitch` apart, an icon, a caption named
// with `captionPrefix` and the value's label.
struct StatColumns {
    // Only the caption nodes take this prefix: "Rt" gives "RtMelee", "RtHP" and so on. The icon
    // and value nodes are named the same under every prefix.
    const char* captionPrefix;
    // Row i sits at y = top + i * pitch, so top 4 with pitch 16 gives rows at 4, 20, 36 and 52.
    int top;
    int pitch;
    // The height applies to the caption and value rows only. Icons are always 12 by 12.
    int height;
    int iconX;
    int captionX;
    int captionWidth;
    int valueX;
    int valueWidth;
};

// Appends twelve nodes, all at `depth`, grouped by kind rather than by row: four captions, then
// four icons, then four value labels. Row i of each group shares the same y, so the three columns
// line up.
inline void AddStatRows(std::vector<TreeNode>& rows, int depth, const StatColumns& c)
{
    struct Stat {
        const char* name;
        const char* captionKey;
        const char* icon;
    };
    // Each entry holds the node name, the locale key of the caption and the icon picture name. The
    // hit-points row is the one where the caption key ("HitPoints") differs from the name ("HP").
    static const Stat kStats[] = {{"Melee", "Melee", "melee"},
                                  {"Ranged", "Ranged", "ranged"},
                                  {"HP", "HitPoints", "hp"},
                                  {"MoveSpeed", "MoveSpeed", "speed"}};
    // A caption is a one-string text control: count 1, key, alignment 1, colour 8.
    for (int i = 0; i < 4; ++i)
        rows.push_back(
            {depth, c.captionPrefix + std::string(kStats[i].name),
             L(c.captionX, c.top + i * c.pitch, c.captionWidth, c.height, {1, kStats[i].captionKey, 1, 8})});
    for (int i = 0; i < 4; ++i)
        rows.push_back({depth, std::string("Ico") + kStats[i].name,
                        L(c.iconX, c.top + i * c.pitch, 12, 12, {kStats[i].icon, 1, 1})});
    // Value labels start with empty text, to be filled in by whatever shows the squad.
    for (int i = 0; i < 4; ++i)
        rows.push_back({depth, std::string("Lbl") + kStats[i].name + "Val",
                        L(c.valueX, c.top + i * c.pitch, c.valueWidth, c.height, {"", 1, 1, 8})});
}

// Two columns of `count` buttons, left ("<prefix>L1"..) and right
// ("<prefix>R1"..), at the two x positions, `pitch` apart from `top`.
inline void AddColumnButtons(std::vector<TreeNode>& tree, const std::string& prefix, int count,
                             const int (&x)[2], int top, int pitch, int w, int h)
{
    // All left buttons come before all right ones, numbered from 1 and always at depth 3. For
    // example, "BtnRes" with count 3 gives BtnResL1..BtnResL3 and then BtnResR1..BtnResR3, at y
    // 30, 54 and 78.
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < count; ++i)
            tree.push_back({3, prefix + (side == 0 ? "L" : "R") + std::to_string(i + 1),
                            L(x[side], top + i * pitch, w, h, {"", "", "btn"})});
}

// The windows' layouts. Frame windows: title key, skin, title colour.
// Labels: text key, alignments, colour. Value scrollers: format and the
// five parts. Text controls: count, strings, alignment, colour. Buttons:
// picture, skin. Extended buttons: picture, caption, skin. Scroll bars:
// skin, orientation, button mode, ticks, min, max, step, page. Resource
// rows: caption, alignments, colour, zero amounts shown. Icons: picture,
// alignments. Check boxes: skin, caption, alignment, colour.
inline std::vector<TreeNode> OperationWindowsTree()
{
    // This is a frame with no title key, used for the inner frames that group controls inside a
    // window.
    const std::vector<TreeValue> kFrame{"", "frm", 1};
    auto frame = [](const char* title) { return std::vector<TreeValue>{title, "frm", 1}; };
    auto label = [](const char* key) { return std::vector<TreeValue>{key, 1, 1, 8}; };
    // This is a text control with one string. Unlike `label`, the count comes before the key.
    auto rt1 = [](const char* key) { return std::vector<TreeValue>{1, key, 1, 8}; };
    // This is a value scroller showing its value with "%d", with all five part flags set to 1.
    const std::vector<TreeValue> kScroller{"%d", 1, 1, 1, 1, 1};
    // Read in the order given above: skin "sbh", orientation 1, button mode 3, ticks 0, minimum 0,
    // maximum 10, step 1, page 1.
    const std::vector<TreeValue> kBar{"sbh", 1, 3, 0, 0, 10, 1, 1};
    // This button has no picture and uses the "btn" skin that SetUp adds.
    const std::vector<TreeValue> kOk{"", "btn"};
    std::vector<TreeNode> tree;
    // Rows keep the order they are given in, and they interleave with the rows the helpers push
    // between the batches.
    auto add = [&tree](std::initializer_list<TreeNode> rows) { tree.insert(tree.end(), rows); };
    // A question's two answer buttons side by side, the first at x 20.
    auto answers = [&tree, &kOk](int depth, int y, int secondX, const char* first = "BtnOk",
                                 const char* second = "BtnCancel") {
        // Both buttons are 60 by 20 at the same y. Only the second one's x varies per window.
        tree.push_back({depth, first, L(20, y, 60, 20, kOk)});
        tree.push_back({depth, second, L(secondX, y, 60, 20, kOk)});
    };
    // MessageWnd carries four bare values rather than an L record. Its button is anchored 9
    // instead of the usual 0.
    add({
        {0, "Main", {}},
        {1, "MessageWnd", {70, 120, 150, 50}},
        {2, "Btn", L(0, 0, 60, 24, kOk, 1, 9)},
        {0, "Map", {}},
        {1, "MapWnd", {}},
        {2, "TaxesWnd", L(20, 60, 200, 150, frame("TaxesT"))},
        {3, "LblTaxRate", L(10, 4, 180, 12, label("TaxRate"))},
        {3, "ScrTaxRate", L(10, 18, 180, 16, kScroller)},
        {3, "LblTotalIncome", L(10, 40, 90, 12, label("TotalIncome"))},
        {3, "RtTotalIncome", L(100, 40, 90, 12, rt1("fmtIncome"))},
        {3, "LblSatisfRate", L(10, 56, 90, 12, label("Satisfaction"))},
        {3, "RtSatisfRate", L(100, 56, 90, 12, rt1("fmtSatisf"))},
    });
    // The taxes window's OK and Cancel sit at y 100, with Cancel at x 110.
    answers(3, 100, 110);

    add({
        {2, "TradingWnd", L(10, 20, 220, 280, frame("TradingT"))},
        {3, "LblYou", L(4, 2, 100, 12, label("You"))},
        {3, "LblTrade", L(104, 2, 100, 12, label("Trade"))},
        {3, "LblMarket", L(4, 16, 200, 12, label("Market"))},
    });
    // Makes BtnResL1..BtnResL3 at x 4 and BtnResR1..BtnResR3 at x 108, at y 30, 54 and 78, each
    // 100 by 22.
    AddColumnButtons(tree, "BtnRes", 3, {4, 108}, 30, 24, 100, 22);
    // The depth-4 rows go under FrameWnd. ResTreasury returns to depth 3, and its last value 1
    // shows amounts of zero.
    add({
        {3, "FrameWnd", L(4, 104, 204, 100, kFrame)},
        {4, "RtTradingIcon", L(4, 4, 196, 14, rt1("fmtTradeNow"))},
        {4, "ScrTrading", L(4, 24, 196, 16, kBar)},
        {4, "RtTradingCost", L(4, 46, 196, 14, rt1("fmtTradeRate"))},
        {4, "BtnAccept", L(60, 70, 80, 20, kOk)},
        {3, "ResTreasury", L(4, 210, 204, 14, {"", 1, 1, 8, 1})},
    });
    answers(3, 232, 120);

    add({
        {2, "TransferWnd", L(10, 20, 220, 280, frame("TransferT"))},
        {3, "RtCampaign", L(4, 2, 100, 14, rt1("fmtCampaign"))},
        {3, "RtGuardian", L(110, 2, 100, 14, rt1("Guardian"))},
    });
    // Makes BtnSquadL1..BtnSquadL4 at x 4 and BtnSquadR1..BtnSquadR4 at x 146, at y 20, 60, 100
    // and 140.
    AddColumnButtons(tree, "BtnSquad", 4, {4, 146}, 20, 40, 60, 30);
    // A scroll bar a row of squads, between its two buttons, in a frame of their own.
    tree.push_back({3, "FrameWnd", L(66, 18, 78, 156, kFrame)});
    // ScrTransfer1..ScrTransfer4 sit at y 28, 68, 108 and 148, 8 below each button row's top. They
    // are pushed at depth 3, the same depth as FrameWnd.
    for (int i = 0; i < 4; ++i)
        tree.push_back({3, "ScrTransfer" + std::to_string(i + 1), L(68, 28 + 40 * i, 74, 16, kBar)});
    answers(3, 232, 120);
    // The name "ScrPages" appears again under ReportWnd. Names repeat only across different
    // windows.
    add({
        {3, "ImgRevolt", L(96, 200, 16, 16, {"revolt", 1, 1})},
        {3, "ScrPages", L(120, 200, 90, 16, kScroller)},

        {2, "SkillsWnd", L(20, 40, 200, 240, frame("SkillsT"))},
        {3, "RtHero", L(4, 2, 180, 14, rt1("fmtHero"))},
        {3, "RtLevel", L(4, 18, 180, 14, rt1("fmtLevel"))},
        {3, "RtExp", L(4, 34, 180, 14, rt1("fmtExp"))},
        {3, "RtBattle", L(4, 52, 180, 14, rt1("Battle"))},
        {3, "ScrBattle", L(4, 68, 180, 16, kScroller)},
        {3, "RtBuilder", L(4, 88, 180, 14, rt1("Builder"))},
        {3, "ScrBuilder", L(4, 104, 180, 16, kScroller)},
        {3, "RtStealth", L(4, 124, 180, 14, rt1("Stealth"))},
        {3, "ScrStealth", L(4, 140, 180, 16, kScroller)},
        {3, "RtPtLeft", L(4, 160, 180, 14, rt1("fmtPoints"))},
    });
    answers(3, 190, 110);

    // The "rep" skin of Messages is the one whose frame_ul, frame_u and frame_ur pictures SetUp
    // adds.
    add({
        {2, "ReportWnd", L(10, 10, 220, 300, frame("ReportT"))},
        {3, "ScrPages", L(10, 250, 120, 16, kScroller)},
        {3, "BtnOk", L(140, 250, 60, 20, kOk)},
        {3, "Messages", L(4, 4, 200, 236, {"rep"})},

        {2, "GamePrefsWnd", L(20, 40, 200, 240, frame("GamePrefsT"))},
        {3, "CbSounds", L(4, 4, 180, 14, {"cb", "Sounds", 1, 8})},
        {3, "LblVolume", L(4, 22, 180, 12, label("Volume"))},
        {3, "SliderVolume", L(4, 36, 180, 16, kBar)},
        {3, "LblScrMode", L(4, 58, 180, 12, label("ScreenMode"))},
        {3, "ScrModes", L(4, 72, 180, 16, {"", 1, 1, 1, 1, 1})},
        {3, "LblBrightness", L(4, 94, 180, 12, label("Brightness"))},
        {3, "ScrBrightness", L(4, 108, 180, 16, kScroller)},
        {3, "LblContrast", L(4, 130, 180, 12, label("Contrast"))},
        {3, "ScrContrast", L(4, 144, 180, 16, kScroller)},
    });
    answers(3, 190, 110);

    // ResCost ends in 0 and hides zero amounts. ResTreasury ends in 1 and shows them.
    add({
        {2, "VolunteersWnd", L(10, 40, 220, 220, frame("VolT"))},
        {3, "RtMessage", L(4, 2, 200, 28, rt1("fmtVolunteers"))},
        {3, "ResCost", L(4, 32, 200, 14, {"", 1, 1, 8, 0})},
        {3, "ResTreasury", L(4, 48, 200, 14, {"", 1, 1, 8, 1})},
        {3, "ArmyIncom", L(4, 64, 200, 40, {"", 1, 1, 40, 0})},
    });
    // The volunteers question names its answers BtnYes and BtnNo instead of the defaults.
    answers(3, 150, 110, "BtnYes", "BtnNo");

    // RtMessage holds ten strings (evt1..evt9 and evt1held), but the locale defines only evt2 and
    // evt8 of them.
    add({
        {2, "RandomEventWnd", L(10, 40, 220, 200, frame(""))},
        {3, "LblPlayer", L(4, 2, 200, 12, label(""))},
        {3, "LblProvince", L(4, 16, 200, 12, label(""))},
        {3, "RtMessage",
         L(4, 30, 200, 40,
           {10, "evt1", "evt2", "evt3", "evt4", "evt5", "evt6", "evt7", "evt8", "evt9", "evt1held", 1, 8})},
        {3, "LblLosts", L(4, 72, 200, 12, label(""))},
        {3, "ResLost", L(4, 86, 200, 14, {"", 1, 1, 8, 1})},
        {3, "ArmyLost", L(4, 102, 200, 40, {"", 1, 1, 40, 0})},

        {2, "MapBattleWnd", {}},
        {3, "BattlePrefsWnd", L(20, 60, 200, 180, frame("BattlePrefsT"))},
        {4, "CbGrid", L(4, 4, 180, 14, {"cb", "ShowGrid", 1, 8})},
        {4, "CbNumbers", L(4, 22, 180, 14, {"cb", "HideNumbers", 1, 8})},
        {4, "CbAutoTrebs", L(4, 40, 180, 14, {"cb", "AutoTrebs", 1, 8})},
        {4, "CbAllowSplit", L(4, 58, 180, 14, {"cb", "AllowSplit", 1, 8})},
        {4, "CbExpertMode", L(4, 76, 180, 14, {"cb", "ExpertMode", 1, 8})},
    });
    // These answers are at depth 4 because BattlePrefsWnd sits one level lower, under
    // MapBattleWnd.
    answers(4, 130, 110);

    add({
        {2, "RecruitWnd", {}},
        {3, "SquadDescrWnd", L(20, 40, 200, 240, frame(""))},
    });
    // Stat rows under SquadDescrWnd: top 4 and pitch 16 put them at y 4, 20, 36 and 52, with
    // captions at x 60, icons at x 44 and values at x 150.
    AddStatRows(tree, 4, {"Rt", 4, 16, 14, 44, 60, 80, 150, 30});
    add({
        {4, "RtExtras", L(4, 120, 180, 80, rt1(""))},
        {4, "BgImage", L(0, 0, 192, 220, {"bg", 1, 1})},
        {4, "UnitImage", L(4, 4, 36, 60, {"", 1, 1})},

        {0, "Battle", {}},
        {1, "RightPanel", L(160, 0, 80, 200, kFrame)},
        {2, "LblName", L(2, 2, 76, 12, label(""))},
    });
    // The right panel's rows use prefix "Lbl" at y 16, 30, 44 and 58. The last row ends at 70,
    // just above RtExtras at 74.
    AddStatRows(tree, 2, {"Lbl", 16, 14, 12, 2, 16, 40, 58, 20});
    tree.push_back({2, "RtExtras", L(2, 74, 76, 100, {""})});
    return tree;
}

// Entries are key=value pairs ended by CRLF. The values are printf formats with %s and %ld (one
// uses %+ld), and the "{img src=%s}" markup is in the trade line.
inline std::string OperationWindowsLocale()
{
    return "TaxesT=Taxes\r\nfmtIncome=Income %ld\r\nfmtSatisf=Mood %+ld\r\n"
           "fmtTradeNow={img src=%s} %ld -> {img src=%s} %ld\r\n"
           "fmtTradeRate=%s %ld = %s %ld\r\nTradeRateNone=no rate\r\nTradeRoundedFmt=up %s %ld = %s %ld\r\n"
           "TradeTooLittle=need %s %ld for %s %ld\r\nTradeNoRoom=%s is "
           "full\r\nTradeNoRate=%s buys no "
           "%s\r\n"
           "fmtCampaign=Army of %ld\r\nGuardian=Garrison\r\n"
           "fmtHero=Hero %s\r\nfmtLevel=Level %ld\r\nfmtExp=Exp %ld of %ld\r\nfmtPoints=Points %ld\r\n"
           "gold=Gold\r\nmetl=Metal\r\nston=Stone\r\n"
           "NoExtras=Nothing special\r\nPortrait=Portrait\r\nLandscape=Landscape\r\n"
           "RestartScreen=Restart to turn the screen\r\n"
           "fmtVolunteers=Volunteers in %s\r\nPlayerStr=Player %s\r\nProvinceStr=Province %s\r\n"
           "Losts=Lost\r\nArrivals=Arrived\r\nrtRndEvt2T=Volunteers came\r\nrtRndEvt8T=Deserters\r\n"
           "evt2=They came\r\nevt8=They left\r\n";
}

// The rig with the tree mounted and the resources the windows load.
class OperationWindowsRig : public controls_test::ControlsRig {
protected:
    void SetUp() override
    {
        // The base SetUp comes first because it provides the `pack` that the lines below fill.
        ControlsRig::SetUp();
        using controls_test::Picture;
        // The "frm" frame skin is the one every frame record in the tree names.
        controls_test::AddFrameSkin(pack, "frm", 2);
        controls_test::AddButtonSkin(pack, "btn", 8, 20, 3);
        // Each of the four button names is added twice: 16 by 16 for the value scrollers and 12 by
        // 16 for the "sbh" scroll bars.
        for (const char* name : {"Btn_LL", "Btn_L", "Btn_R", "Btn_RR"}) {
            controls_test::AddFixedButtonSkin(pack, std::string("ValueScroller/") + name, 16, 16, 3);
            controls_test::AddFixedButtonSkin(pack, std::string("sbh/") + name, 12, 16, 3);
        }
        controls_test::AddButtonSkin(pack, "sbh/Btn_Horz", 8, 16, 4);
        ASSERT_TRUE(pack.AddFile("Skin/sbh/client_h", "img", Picture(8, 16, 5)));
        ASSERT_TRUE(pack.AddFile("Skin/cb/checked", "img", Picture(10, 10, 6)));
        ASSERT_TRUE(pack.AddFile("Skin/cb/unchecked", "img", Picture(10, 10, 7)));
        for (const char* part : {"frame_ul", "frame_u", "frame_ur"}) {
            ASSERT_TRUE(pack.AddFile(std::string("Skin/rep/") + part, "img", Picture(60, 6, 9)));
        }
        // Every icon is a 12 by 12 picture, including the "golds"/"metls"/"stons" variants and the
        // "bg" background.
        for (const char* icon : {"gold", "metl", "ston", "golds", "metls", "stons", "revolt", "melee",
                                 "ranged", "hp", "speed", "bg"}) {
            ASSERT_TRUE(pack.AddFile(std::string("Images/Icons/") + icon, "img", Picture(12, 12, 10)));
        }
        // Adds two unit types with three pictures each, 20 by 24.
        for (const char* unit : {"Pike", "Bow"}) {
            for (const char* picture : {"UnitInfo", "Icon_l", "Icon_r"}) {
                ASSERT_TRUE(pack.AddFile(std::string("Objects/Units/") + unit + "/" + picture, "img",
                                         Picture(20, 24, 11)));
            }
        }
        // The "Bare" unit folder exists but holds no pictures.
        ASSERT_TRUE(pack.AddFolder("Objects/Units/Bare"));
        for (const char* sound : {"vol_check", "msg_bad", "msg_good"}) {
            ASSERT_TRUE(pack.AddFile(std::string("Sounds/") + sound, "wav", ToneWav(200)));
        }
        // Mounting comes last, after every resource is in the pack.
        Mount(OperationWindowsTree(), OperationWindowsLocale());
    }

    // Holds a value scroller's button for one repeat step and lets go.
    void StepScroller(CValueScroller* scroller, bool forward)
    {
        // The centre is taken before the clock runs. The pen then goes down and up at that one
        // point, one clock unit apart.
        const PackedPoint p = CentreOf(forward ? scroller->ForwardButton() : scroller->BackButton());
        RunClock(200);
        PenDown(p.X(), p.Y());
        RunClock(1);
        PenUp(p.X(), p.Y());
    }
    // Shows a window as its modal run would, without running frame steps.
    static void Open(CWindow* window)
    {
        // Capture is pushed before the window is shown. Pending events are processed once and no
        // frame step runs, so the test drives everything after this.
        CWindowMgr::PushCapture(window);
        window->Show(true, true);
        CWindowMgr::ProcessEvents();
    }
};

}  // namespace operation_windows_test
