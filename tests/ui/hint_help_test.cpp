// Hint balloons, the help window and help buttons, and the skin manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/display_surface.h"
#include "core/draw_context.h"
#include "tests/support/screen/controls_rig.h"
#include "ui/help_mgr.h"
#include "ui/hint_mgr.h"
#include "ui/label.h"
#include "ui/skin_mgr.h"

namespace {

using controls_test::ControlsRig;
using controls_test::StepScript;

// Each test starts with a pack holding a help text, frame skins, four hint arrows and fixed button
// skins. On top of that come a mounted tree of windows with hint and help children, and the skin,
// hint and help managers started in that order.
class HintHelpTest : public ControlsRig {
protected:
    void SetUp() override
    {
        // The rig's SetUp runs first, because `pack` and Mount belong to it.
        ControlsRig::SetUp();
        ASSERT_TRUE(pack.AddText("Texts/dlghelp", "txt", "Dialog help\r\nbody text"));
        controls_test::AddFrameSkin(pack, "Hint", 2);
        controls_test::AddFrameSkin(pack, "frm", 3);
        const char* arrows[] = {"arrow_ul", "arrow_ur", "arrow_dl", "arrow_dr"};
        // One arrow picture for each corner the balloon can point from.
        for (const char* arrow : arrows) {
            ASSERT_TRUE(
                pack.AddFile(std::string("Skin/Hint/") + arrow, "img", controls_test::Picture(8, 6, 7, 2)));
        }
        // "close" serves both the help window's close button and HintBtn.
        for (const char* name : {"BtnHelp", "ValueScroller/Btn_LL", "ValueScroller/Btn_L",
                                 "ValueScroller/Btn_R", "ValueScroller/Btn_RR", "close"}) {
            controls_test::AddFixedButtonSkin(pack, name, 12, 12, 4);
        }
        // Tip sits at (10,150) and is 50 by 50, so its centre is (35,175). Bare has the same label
        // but no Hint_ child. Dlg's Help_ names the text path and a title key. The string table
        // supplies the default help texts "No help" and "Help".
        Mount({{0, "Main", {}},
               {1, "HelpWnd", {0, 0, 20, 20, 200, 104, "", "frm", 3}},
               {2, "HelpText", {1, 0, 0, 0, 192, 50, ""}},
               {2, "PageScroller", {1, 0, 0, 52, 192, 12, "%d/%d", 1, 1, 1, 1, 1}},
               {2, "BtnClose", {1, 0, 0, 66, 12, 12, "", "close"}},
               {1, "Tip", {1, 0, 10, 150, 50, 50, "TipLabel", 2, 2, 1}},
               {2, "Hint_", {"TipKey"}},
               {1, "Bare", {1, 0, 100, 150, 50, 50, "TipLabel", 2, 2, 1}},
               {1, "LongTip", {1, 0, 150, 30, 50, 50, "TipLabel", 2, 2, 1}},
               {2, "Hint_", {"LongTipKey"}},
               {1, "HintBtn", {1, 0, 10, 250, 12, 12, "", "close"}},
               {2, "Hint_", {"TipKey"}},
               {1, "Dlg", {1, 0, 100, 20, 120, 60, "", "frm", 3}},
               {2, "Help_", {"/Texts/dlghelp", "DlgHelpTitle"}}},
              "TipLabel=tip\r\nTipKey=a short hint\r\nLongTipKey=a hint twice as long as the other\r\n"
              "HelpNEM=No help\r\nHelpNEMTitle=Help\r\nTKey=Title\r\nXKey=The text\r\n");
        // Each Init is expected to return 1. The managers start only once the pack and tree are in
        // place.
        ASSERT_EQ(CSkinMgr::Init(), 1u);
        ASSERT_EQ(CHintMgr::Init(), 1u);
        ASSERT_EQ(CHelpMgr::Init(), 1u);
    }
    void TearDown() override
    {
        // Shutdown runs in the reverse order of Init, before the rig's own teardown.
        CHelpMgr::Shutdown();
        CHintMgr::Shutdown();
        CSkinMgr::Shutdown();
        ControlsRig::TearDown();
    }
};

TEST_F(HintHelpTest, TappingAWindowWithAHintOpensTheBalloonUntilItIsTapped)
{
    CLabel tip(Root(), CStr("/Main/Tip"), true);
    CLabel bare(Root(), CStr("/Main/Bare"), true);
    // The balloon already exists after Init, as the log line shows.
    CHintWnd* balloon = CHintMgr::Balloon();
    ASSERT_NE(balloon, nullptr);
    EXPECT_NE(m_data.Log().find("HINT_MGR: Creating hint window..."), std::string::npos);
    // Step 2 samples the balloon while its loop runs. Step 3 taps elsewhere to end it.
    StepScript* script = Script();
    bool shown = false;
    PackedRect rect;
    HintArrow arrow = HintArrowNone;
    CWindow* captor = nullptr;
    script->At(2, [&] {
        shown = balloon->IsVisible();
        rect = balloon->WindowRect();
        arrow = balloon->CurrentArrow();
        captor =
            CWindowMgr::CaptureCount() > 0 ? CWindowMgr::CaptureAt(CWindowMgr::CaptureCount() - 1) : nullptr;
    });
    script->TapAt(3, 200, 10);  // anywhere: the balloon holds the pen
    // A tap near the label's corner: the balloon points at its centre (35, 175).
    Tap(12, 152);
    EXPECT_TRUE(shown);
    EXPECT_EQ(captor, balloon);
    EXPECT_FALSE(balloon->IsVisible());
    // Staying under the limit shows that the tap at step 3, not the script's cap, closed the loop.
    EXPECT_LT(script->steps, script->limit);
    EXPECT_STREQ(balloon->TextWindow()->Text().Chars(), "a short hint");
    // Lower half: above the point, bottom row on it; left half: "arrow_dl".
    EXPECT_EQ(arrow, HintArrowDownLeft);
    EXPECT_EQ(rect.Bottom(), 175);
    // 12 characters of 6 in a frame 4 + 4 wide.
    EXPECT_EQ(rect.Width(), 72 + 8);
    // The centre 35, minus half the width (40), plus 4, minus 2 gives -3. That is off screen, so
    // the left edge is clamped to 0.
    EXPECT_EQ(rect.Left(), 35 - 40 + 4 - 2 < 0 ? 0 : 35 - 40 + 4 - 2);
    // A window without a hint does not open it.
    const int before = script->steps;
    Tap(110, 160);
    // An unchanged step count means no modal loop ran at all.
    EXPECT_EQ(script->steps, before);
}

// Every balloon is drawn whole, however many came before it: the screen
// under it never shows through, and its arrow is there. Balloons of two sizes
// take turns, the small one first, six times in all.
TEST_F(HintHelpTest, EveryBalloonIsDrawnWholeHoweverManyCameBefore)
{
    CLabel tip(Root(), CStr("/Main/Tip"), true);
    CLabel longTip(Root(), CStr("/Main/LongTip"), true);
    CHintWnd* balloon = CHintMgr::Balloon();
    // The whole screen is refilled with this colour before each balloon, so any of it left inside
    // the balloon's rectangle counts as show-through.
    constexpr uint8_t kBeneath = 99;  // no colour of the balloon's skin
    constexpr uint8_t kArrowColour = 7;
    const SurfaceDesc& screen = GetDisplaySurface()->ScreenContext()->Surface();
    int firstArrow[2] = {0, 0};
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE("balloon " + std::to_string(n + 1));
        // Even rounds use the short hint and odd rounds the long one.
        CLabel& label = n % 2 == 0 ? tip : longTip;
        for (int32_t y = screen.area.Top(); y <= screen.area.Bottom(); ++y)
            for (int32_t x = screen.area.Left(); x <= screen.area.Right(); ++x)
                *screen.At(x, y) = kBeneath;
        int beneath = -1, arrow = -1;
        PackedRect rect;
        StepScript* script = Script();
        // The pixels are counted while the balloon is shown, inside its window rectangle.
        script->At(2, [&] {
            rect = balloon->WindowRect();
            beneath = arrow = 0;
            for (int32_t y = rect.Top(); y <= rect.Bottom(); ++y)
                for (int32_t x = rect.Left(); x <= rect.Right(); ++x) {
                    beneath += *screen.At(x, y) == kBeneath;
                    arrow += *screen.At(x, y) == kArrowColour;
                }
        });
        script->TapAt(3, 200, 300);
        TapOn(&label);
        // `rect` stays undefined if step 2 never ran.
        ASSERT_TRUE(rect.IsDefined()) << "the balloon never opened";
        EXPECT_EQ(beneath, 0) << "pixels of the screen beneath show through the balloon";
        // As much of the arrow as the first time this balloon came.
        EXPECT_GT(arrow, 0) << "the arrow";
        // Rounds 0 and 1 record each size's arrow count. Every later round must match the count
        // for its own size.
        if (n < 2)
            firstArrow[n] = arrow;
        else
            EXPECT_EQ(arrow, firstArrow[n % 2]) << "the arrow";
        EXPECT_FALSE(balloon->IsVisible());
    }
}

// The member's signature fits BindHandler, which counts one per click.
struct ClickCounter {
    void OnClick(CWindow*, intptr_t) { ++clicks; }
    int clicks = 0;
};

// A hint button keeps its hint off its hint object: a tap does what the
// button does, however long the pen stays, and no balloon opens of itself.
TEST_F(HintHelpTest, AHintButtonActsOnEveryTapAndOpensNoBalloonOfItself)
{
    const struct {
        const char* what;
        int32_t mode;
        uint32_t held;
        bool checked;
    } cases[] = {
        {"a tap", PressPush, 100, false},
        {"a long press", PressPush, 1500, false},
        {"a tap on a toggle", PressToggle, 100, true},
        {"a long press on a toggle", PressToggle, 1500, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh button for each case starts unchecked, so one toggle tap must leave it checked.
        CHintButton button(Root(), CStr("/Main/HintBtn"), false);
        EXPECT_STREQ(button.HintText().Chars(), "a short hint");
        button.mode = c.mode;
        ClickCounter counter;
        button.BindHandler(HandlerClick, &counter, &ClickCounter::OnClick);
        CHintWnd* balloon = CHintMgr::Balloon();
        // (14,254) lies inside HintBtn, which spans 10..21 by 250..261.
        PenDown(14, 254);
        RunClock(c.held);
        // No balloon while the pen rests on the button, however long.
        const bool shown = balloon->IsVisible();
        PenUp(14, 254);
        EXPECT_FALSE(shown);
        EXPECT_FALSE(balloon->IsVisible());
        EXPECT_EQ(counter.clicks, 1);
        EXPECT_EQ(button.IsChecked(), c.checked);
        // No capture remains, so nothing is left holding the pen.
        EXPECT_EQ(CWindowMgr::CaptureCount(), 0);
    }
}

// The balloon of a hint button is its owner's to open (ShowHint, from the
// owner's pen-down handler): it shows the button's own text, and the hint
// object is emptied again afterwards.
TEST_F(HintHelpTest, AHintButtonShowsItsOwnTextWhenItsOwnerAsks)
{
    CHintButton button(Root(), CStr("/Main/HintBtn"), false);
    struct Owner {
        void OnPenDown(CWindow*, intptr_t point)
        {
            // The pen-down payload carries the address of the tapped point.
            button->ShowHint(reinterpret_cast<const PackedPoint*>(point));
        }
        CHintButton* button = nullptr;
    } owner{&button};
    button.BindHandler(HandlerPenDown, &owner, &Owner::OnPenDown);
    CHintWnd* balloon = CHintMgr::Balloon();
    StepScript* script = Script();
    bool shown = false;
    std::string text;
    script->At(2, [&] {
        shown = balloon->IsVisible();
        text = balloon->TextWindow()->Text().Chars();
    });
    script->TapAt(3, 200, 10);
    Tap(14, 254);
    EXPECT_TRUE(shown);
    EXPECT_EQ(text, "a short hint");
    EXPECT_FALSE(balloon->IsVisible());
    // The link's hint object still exists after the balloon closes, but ShowHint has emptied its
    // text again.
    ASSERT_NE(button.Link().Hint(), nullptr);
    EXPECT_TRUE(button.Link().Hint()->Text().IsEmpty());
}

TEST_F(HintHelpTest, BalloonPlacementAndSize)
{
    CHintWnd* balloon = CHintMgr::Balloon();
    balloon->SetText(CStr("abc"), false);
    const int width = balloon->Width();
    // This point is in the lower left. The balloon goes above it with its bottom on the point, and
    // its left edge is clamped to 0.
    balloon->Place(PackedPoint(10, 200));
    EXPECT_EQ(balloon->WindowRect().Bottom(), 200);
    EXPECT_EQ(balloon->WindowRect().Left(), 0);
    EXPECT_EQ(balloon->CurrentArrow(), HintArrowDownLeft);
    // This point is in the upper right. The balloon goes below it with its top on the point, and
    // its right edge is held at 239, the last column.
    balloon->Place(PackedPoint(230, 20));
    EXPECT_EQ(balloon->WindowRect().Top(), 20);
    EXPECT_EQ(balloon->WindowRect().Right(), 239);
    EXPECT_EQ(balloon->CurrentArrow(), HintArrowUpRight);
    // With the right edge at 239 the balloon's left is 240 - width, so the arrow's x is measured
    // from that left edge.
    EXPECT_EQ(balloon->ArrowPosition().X(), 230 - (240 - width));
    // A long text is laid out in two thirds of the screen (160 wide: 26
    // characters) and the balloon takes its first page's size.
    std::string words;
    // 200 words of 5 characters each, far more than one page holds.
    for (int i = 0; i < 200; ++i)
        words += "word ";
    balloon->SetText(CStr(words.c_str()), false);
    EXPECT_LE(balloon->TextWindow()->PageWidth(), 160);
    // 213 is two thirds of the 320-pixel screen height, rounded down.
    EXPECT_LE(balloon->TextWindow()->PageHeight(), 213);
    EXPECT_GT(balloon->TextWindow()->PageCount(), 1);
    EXPECT_EQ(balloon->Width(), balloon->TextWindow()->PageWidth() + 8);
    // The frame adds 8 to the page width and 12 to its height.
    EXPECT_EQ(balloon->Height(), balloon->TextWindow()->PageHeight() + 12);
    // An empty text shows nothing (and runs no loop).
    balloon->SetText(CStr(), false);
    balloon->ShowAt(PackedPoint(50, 50));
    EXPECT_FALSE(balloon->IsVisible());
}

// The title is the text before the first CRLF, and the body keeps that CRLF. The result is true
// only when a CRLF is present, even with an empty title. Without one, the whole text is the body.
TEST(HelpText, TitleLineAndBody)
{
    struct Case {
        const char* text;
        const char* title;
        const char* body;
        bool found;
    };
    const Case cases[] = {
        {"Title\r\nbody", "Title", "\r\nbody", true},
        {"no title", "", "no title", false},
        {"\r\nbody", "", "\r\nbody", true},
        {"", "", "", false},
    };
    for (const Case& c : cases) {
        CStr title, body;
        EXPECT_EQ(SplitHelpText(CStr(c.text), title, body), c.found) << c.text;
        EXPECT_STREQ(title.Chars(), c.title);
        EXPECT_STREQ(body.Chars(), c.body);
    }
}

TEST_F(HintHelpTest, HelpPagesAndTheirScroller)
{
    CHelpWnd* help = CHelpMgr::Window();
    ASSERT_NE(help, nullptr);
    CHelpText one{CStr()};
    one.SetText(CStr("Short\r\none line"));
    help->SetPage(one, false);
    // The window's own text is the page's title line.
    EXPECT_STREQ(help->Text().Chars(), "Short");
    EXPECT_EQ(help->TextWindow()->PageCount(), 1);
    EXPECT_FALSE(help->PageScroller()->Window()->IsVisible());
    // Five lines a page (50 high): 15 lines make three pages.
    CHelpText three{CStr()};
    three.SetText(CStr("Long\r\na{br}b{br}c{br}d{br}e{br}f{br}g{br}h{br}i{br}j{br}k{br}l{br}m{br}n{br}o"));
    help->SetPage(three, false);
    ASSERT_EQ(help->TextWindow()->PageCount(), 3);
    EXPECT_TRUE(help->PageScroller()->Window()->IsVisible());
    EXPECT_EQ(help->PageScroller()->Min(), 1);
    EXPECT_EQ(help->PageScroller()->Max(), 3);
    // The scroller counts pages from 1, the text window from 0.
    help->PageScroller()->SetValue(3, false, true);
    EXPECT_EQ(help->TextWindow()->CurrentPage(), 2);
    // Reset clears the pages and puts the scroller back to 1.
    help->Reset(CStr(), false);
    EXPECT_EQ(help->TextWindow()->PageCount(), 0);
    EXPECT_EQ(help->PageScroller()->Value(), 1);
}

TEST_F(HintHelpTest, HelpButtonShowsTheHelpOfItsWindow)
{
    // The Help_ child of Dlg is what gives the frame its help button.
    CFrameWnd dialog(Root(), CStr("/Main/Dlg"), true);
    CHelpButton* button = nullptr;
    int buttons = 0;
    for (CWindow* child = dialog.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (auto* found = dynamic_cast<CHelpButton*>(child)) {
            button = found;
            ++buttons;
        }
    }
    ASSERT_NE(button, nullptr);
    // A reload refreshes the link again and keeps one button.
    dialog.Link().Reload(true);
    CHelpMgr::AttachHelp(&dialog);
    int again = 0;
    for (CWindow* child = dialog.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (dynamic_cast<CHelpButton*>(child))
            ++again;
    }
    EXPECT_EQ(buttons, 1);
    EXPECT_EQ(again, 1);
    // At the right end of the title band.
    EXPECT_EQ(button->Width(), 12);
    // The button sits 4 pixels inside the dialog's right edge, level with its top.
    EXPECT_EQ(button->GetNode()->screenRect.Right(), dialog.GetNode()->screenRect.Right() - 4);
    EXPECT_EQ(button->GetNode()->screenRect.Top(), dialog.GetNode()->screenRect.Top());

    CHelpWnd* help = CHelpMgr::Window();
    StepScript* script = Script();
    CStr title, text;
    bool visible = false;
    script->At(2, [&] {
        visible = help->IsVisible();
        title = help->Text();
        text = help->TextWindow()->Text();
    });
    // Step 3 presses and releases the close button at its corner through the raw pen signals.
    script->At(3, [&] {
        const PackedRect& close = help->CloseButton()->GetNode()->screenRect;
        PenDownSignal.FirePoint(PackedPoint(close.Left() + 2, close.Top() + 2));
        PenUpSignal.FirePoint(PackedPoint(close.Left() + 2, close.Top() + 2));
    });
    const PackedRect& screen = button->GetNode()->screenRect;
    Tap(screen.Left() + 2, screen.Top() + 2);
    EXPECT_TRUE(visible);
    // The title is the first line of /Texts/dlghelp; the body keeps the CRLF that followed it.
    EXPECT_STREQ(title.Chars(), "Dialog help");
    EXPECT_STREQ(text.Chars(), "\r\nbody text");
    EXPECT_FALSE(help->IsVisible());
    EXPECT_LT(script->steps, script->limit);
    EXPECT_EQ(help->TextWindow()->PageCount(), 0);  // reset after closing
}

TEST_F(HintHelpTest, ShowHelpFromKeysAndTheDefaultHelp)
{
    // The default help comes from the HelpNEM and HelpNEMTitle strings mounted in SetUp.
    ASSERT_NE(CHelpMgr::DefaultHelp(), nullptr);
    EXPECT_STREQ(CHelpMgr::DefaultHelp()->Text().Chars(), "No help");
    EXPECT_STREQ(CHelpMgr::DefaultHelp()->Title().Chars(), "Help");
    CHelpWnd* help = CHelpMgr::Window();
    StepScript* script = Script();
    CStr text;
    // Step 1 samples the text and step 2 closes the window by invoking its click handler.
    script->At(1, [&] { text = help->TextWindow()->Text(); });
    script->At(2, [&] { help->CloseButton()->InvokeHandler(HandlerClick); });
    // Both arguments are string keys: the title's, then the text's.
    CHelpMgr::ShowHelp("TKey", "XKey");
    EXPECT_STREQ(text.Chars(), "The text");
    EXPECT_STREQ(help->Text().Chars(), "");  // no title line
    EXPECT_LT(script->steps, script->limit);
}

TEST_F(HintHelpTest, SkinManagerFreesTheCache)
{
    // Asking for a skin fills the cache.
    EXPECT_NE(GetButtonSkin(CStr("close")), nullptr);
    EXPECT_GT(SkinCacheCount(), 0);
    CSkinMgr::Shutdown();
    EXPECT_EQ(SkinCacheCount(), 0);
    // A second Shutdown must be harmless, because TearDown calls it again after this test.
    CSkinMgr::Shutdown();  // an empty cache stays empty
    EXPECT_EQ(SkinCacheCount(), 0);
    EXPECT_EQ(CSkinMgr::Init(), 1u);
    // A restarted manager sets the toolkit's label hook again.
    EXPECT_NE(GetToolkitHooks().createLabel, nullptr);
}

}  // namespace
