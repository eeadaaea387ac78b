// Windows built from the UI tree: layout records, labels and icons, frame
// titles and margins, skins, buttons, dialogs run modally, screens and their
// palette, and one screen compared pixel by pixel.
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "core/raster.h"
#include "core/sound_mgr.h"
#include "platform/headless/headless_wave_out.h"
#include "platform/wave_out.h"
#include "tests/support/text_contrast.h"
#include "tests/ui/ui_pack.h"
#include "ui/button.h"
#include "ui/dialog.h"
#include "ui/frame_wnd.h"
#include "ui/greyed_picture.h"
#include "ui/screen_wnd.h"

namespace {

using ui_test::UiDataRig;

// A stand-in for the label control: binds to the selected node and reads its layout.
class LabelStub : public CWindow, public LayoutReader {
public:
    // Binds the link to whatever node the UI tree has selected at construction, so a label made
    // while its frame reads a child node takes that node's layout; Reload(false) then reads it
    // straight away rather than waiting for the frame.
    explicit LabelStub(CWindow* parent)
        : CWindow(parent, UndefinedRect, CStr(), false), link(true, CStr(), this)
    {
        link.BindSelectedNode();
        link.Reload(false);
    }
    // Forwards to the link, so re-reading a frame's layout re-reads each label from the node it
    // bound to when it was made, instead of from the node selected at that moment.
    bool LoadLayout(bool keep) override { return link.ReloadLink(keep); }
    CHintHelpLink link;
};

// Every window the createLabel hook has made, in order of creation. The frame assertions index it
// by position and compare its size before and after a re-read to catch a second set of labels.
std::vector<CWindow*> g_labels;
// Hint text attached to each window. Keyed by window, so a second attach to the same window
// overwrites the first.
std::map<CWindow*, std::string> g_hints;

// Installed as the createLabel hook, so each label the toolkit asks for from the tree is a
// LabelStub and is recorded in g_labels.
CWindow* MakeLabel(CWindow* parent)
{
    CWindow* label = new LabelStub(parent);
    g_labels.push_back(label);
    return label;
}
// Copies the hint's characters at the moment of attaching, so a later change to that hint object
// does not show in g_hints.
void AttachHint(CWindow* window, CHintText* hint)
{
    g_hints[window] = hint->Text().Chars();
}
// Help attached to each window, stored as title and text joined by ": ", for example "Help me: The
// whole help text.".
std::map<CWindow*, std::string> g_helps;
void AttachHelp(CWindow* window, CHelpText* help)
{
    g_helps[window] = std::string(help->Title().Chars()) + ": " + help->Text().Chars();
}

// Each test starts with the three records empty and the recording hooks installed, after the base
// rig has done its own setup.
class TreeWindowsTest : public UiDataRig {
protected:
    void SetUp() override
    {
        UiDataRig::SetUp();
        g_labels.clear();
        g_hints.clear();
        g_helps.clear();
        // A default-constructed ToolkitHooks, so any hook not assigned below keeps its default
        // value; SetToolkitHooks replaces the whole set at once.
        ToolkitHooks hooks;
        hooks.attachHelp = AttachHelp;
        hooks.createLabel = MakeLabel;
        hooks.attachHint = AttachHint;
        SetToolkitHooks(hooks);
    }
};

// The node's layout overrides what code set before the link was made, and re-reading with keep
// restores the rectangle but leaves visibility alone.
TEST_F(TreeWindowsTest, LayoutRecordAnchorsAndKeepsVisibilityOnRequest)
{
    CWindow window(nullptr, UndefinedRect, CStr(), true);
    // AnchorFill is set first so the AnchorBottom asserted below can only have come from the node.
    window.SetAnchorMode(AnchorFill);
    CHintHelpLink link(false, CStr("/Main/Anchored"), &window, true);
    EXPECT_FALSE(window.IsVisible());
    EXPECT_EQ(window.AnchorMode(), AnchorBottom);
    EXPECT_EQ(window.WindowRect(), PackedRect(0, 280, 99, 299)) << "20 pixels stay free below it";
    // Shown and moved by code, so the Reload(true) below can show that visibility survives while
    // the rectangle is put back.
    window.Show(true, false);
    window.SetRect(PackedRect(1, 1, 2, 2), false);
    ASSERT_TRUE(link.Reload(true));
    EXPECT_TRUE(window.IsVisible());
    EXPECT_EQ(window.WindowRect(), PackedRect(0, 280, 99, 299));
    // A path to a missing node and an empty path both make Reload return false.
    CHintHelpLink missing(false, CStr("/Main/Nothing"), &window);
    EXPECT_FALSE(missing.Reload(false));
    CHintHelpLink empty(false, CStr(), &window);
    EXPECT_FALSE(empty.Reload(false));
}

// The frame's title, margins, labels and icon all come from the /Main/Dlg node.
TEST_F(TreeWindowsTest, FrameWindowLaysOutItsTitleMarginsLabelsAndIcons)
{
    CFrameWnd frame(nullptr, CStr("/Main/Dlg"), true);
    EXPECT_EQ(frame.Text(), CStr("abcde"));
    EXPECT_EQ(frame.WindowRect(), PackedRect(20, 100, 219, 219));
    // Title images 20 + 20 wide around a 50-pixel text, 16 high, on an 8-pixel top border.
    EXPECT_EQ(frame.TitleRect(), PackedRect(55, 8, 144, 23));
    // Text x is the title's left edge plus the left title image: 55 + 20 = 75; the title is
    // centred in the 200-wide frame as (200 - 90) / 2 = 55, with 90 = 20 + 50 + 20.
    EXPECT_EQ(frame.TitleTextPosition(), PackedPoint(75, 11));
    // Top margin 24 is the 8-pixel border plus the 16-pixel title; the sides and bottom keep the
    // 4-pixel border.
    EXPECT_EQ(frame.Margins(), PackedRect(4, 24, 4, 4));
    EXPECT_EQ(frame.titleColour, 3);

    // Two labels, each from its own node, and one icon that takes its picture's size.
    ASSERT_EQ(g_labels.size(), 2u);
    EXPECT_EQ(g_labels[0]->WindowRect(), PackedRect(5, 25, 14, 34));
    EXPECT_EQ(g_labels[1]->WindowRect(), PackedRect(6, 26, 15, 35));
    CIconWnd* icon = nullptr;
    int children = 0;
    // Walks the direct children only, counting them and picking out the one that answers the icon
    // interface.
    for (CWindow* c = frame.GetFirstChild(); c; c = c->GetNextSibling(), ++children) {
        if (c->QueryInterface(IidIconWnd))
            icon = static_cast<CIconWnd*>(c->QueryInterface(IidIconWnd));
    }
    EXPECT_EQ(children, 3) << "the button node is left to the class";
    ASSERT_NE(icon, nullptr);
    // 16 wide and 14 high: the picture's own size, as the heading above says.
    EXPECT_EQ(icon->WindowRect(), PackedRect(9, 64, 24, 77));
    EXPECT_TRUE(icon->HasFlag(WndSeeThrough)) << "a transparent picture lets the parent paint first";

    // An empty title gives its height back to the client area.
    frame.SetText(CStr(), false);
    EXPECT_EQ(frame.TitleRect().Height(), 0);
    // With no title the top margin drops from 24 to the bare 8-pixel border.
    EXPECT_EQ(frame.Margins(), PackedRect(4, 8, 4, 4));
    // Re-reading with keep visibility keeps a title that code has set.
    frame.SetText(CStr("xyz"), false);
    // Keep mode leaves the title code set instead of reading "abcde" back from the node.
    ASSERT_TRUE(frame.LoadLayout(true));
    EXPECT_EQ(frame.Text(), CStr("xyz"));
    // The nested reloads of a layout refresh once, at the outermost level.
    struct Counter : LinkListener {
        void OnLinkRefreshed(CUiTreeLink*) override { ++count; }
        int count = 0;
    } counter;
    frame.Link().SetListener(&counter);
    ASSERT_TRUE(frame.LoadLayout(true));
    EXPECT_EQ(counter.count, 1);
    frame.Link().SetListener(nullptr);
    EXPECT_EQ(g_labels.size(), 2u) << "re-reading makes no second set of labels";
    int after = 0;
    for (CWindow* c = frame.GetFirstChild(); c; c = c->GetNextSibling())
        ++after;
    EXPECT_EQ(after, 3);
    // noMargins takes effect only once UpdateMargins is called, and then zeroes every side.
    frame.noMargins = 1;
    frame.UpdateMargins();
    EXPECT_EQ(frame.Margins(), PackedRect(0, 0, 0, 0));
}

// Lookups ignore case, an absolute name is a separate entry, a name already cached under another
// skin kind yields nothing, and the current resource folder is restored after loading.
TEST_F(TreeWindowsTest, SkinsAreCachedByNameWithoutCaseAndRestoreTheFolder)
{
    // A folder different from the skin folder, so the assertion below shows the lookup put it
    // back.
    CResourceMgr::SetCurrentFolder("/Images");
    CButtonSkin* first = GetButtonSkin(CStr("btn"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CResourceMgr::CurrentFolder(), CStr("/Images"));
    EXPECT_EQ(GetButtonSkin(CStr("BTN")), first);
    // Returns null rather than a frame skin because "btn" is already cached as a button skin.
    EXPECT_EQ(GetFrameWndSkin(CStr("Btn")), nullptr) << "the name is taken by a button skin";
    EXPECT_EQ(GetButtonSkin(CStr()), nullptr);
    EXPECT_NE(GetButtonSkin(CStr("/Skin/btn")), first) << "an absolute name is its own entry";
    EXPECT_TRUE(GetButtonSkin(CStr("/Skin/btn"))->normal.IsLoaded());

    // Row form: height fixed by the images, insets only at the sides.
    EXPECT_TRUE(first->normal.IsLoaded());
    EXPECT_TRUE(first->pushed.IsLoaded());
    EXPECT_FALSE(first->disabled.IsLoaded());
    // Row form: the insets cover only the left and right ends, so the client spans the full
    // height.
    EXPECT_EQ(first->normal.ClientInsets(), PackedRect(8, 0, 8, 0));
    // FitRect keeps the top and sets the height from the images: 10..29 is 20 rows, while the
    // width stays as asked.
    EXPECT_EQ(first->normal.FitRect(PackedRect(10, 10, 99, 99)), PackedRect(10, 10, 99, 29));
    // Column form from a lone middle piece; nine-part form for an empty folder.
    CButtonSkin* column = GetButtonSkin(CStr("col"));
    EXPECT_TRUE(column->normal.IsLoaded());
    EXPECT_TRUE(column->normal.leftEdge.HasHeader());
    // Column form fixes the width instead: 10..29 across, full height kept.
    EXPECT_EQ(column->normal.FitRect(PackedRect(10, 10, 99, 99)), PackedRect(10, 10, 29, 99));
    CButtonSkin* none = GetButtonSkin(CStr("none"));
    EXPECT_FALSE(none->normal.IsLoaded());
    // A skin with no images leaves the rectangle unchanged.
    EXPECT_EQ(none->normal.FitRect(PackedRect(10, 10, 99, 99)), PackedRect(10, 10, 99, 99));
    // Four entries: "btn", "/Skin/btn", "col" and "none"; "BTN" reused "btn", and the failed frame
    // and empty-name lookups added none.
    EXPECT_EQ(SkinCacheCount(), 4);
}

// With both stacks full, loading must neither move the current folder or node nor leave them
// changed.
TEST_F(TreeWindowsTest, FullStacksLeaveTheFolderAndTheTreeAsTheyWere)
{
    CResourceMgr::SetCurrentFolder("/Images");
    // Fills the folder stack, so the skin load below can't push; it still loads and the folder is
    // unchanged.
    for (int i = 0; i < kResourceFolderStackSize; ++i)
        ASSERT_TRUE(PushResourceFolder());
    EXPECT_TRUE(GetButtonSkin(CStr("btn"))->normal.IsLoaded());
    EXPECT_EQ(CResourceMgr::CurrentFolder(), CStr("/Images"));
    while (ResourceFolderDepth() > 0)
        PopResourceFolder();

    CUiTree& tree = CUIMgr::Tree();
    // Whichever of the two nodes exists becomes current, giving a known node to compare against.
    ASSERT_TRUE(tree.GoToPath("/Map") || tree.GoToPath("/Main"));
    const int current = tree.CurrentNode();
    // Fills the node stack, so the dialog can't save the current node and must not move off it;
    // with nothing read, no labels are made.
    for (int i = 0; i < CUiTree::kStackSize; ++i)
        ASSERT_TRUE(tree.PushNode());
    CDialog dialog(nullptr, CStr("/Main/Dlg"), true);
    EXPECT_EQ(tree.CurrentNode(), current) << "no save, no move";
    EXPECT_TRUE(g_labels.empty());
    // Pops until PopNode reports the stack empty.
    while (tree.PopNode()) {
    }
    EXPECT_EQ(tree.CurrentNode(), current);
}

// Caching "btn" as a button skin first makes a frame naming that skin fall back to the default
// one.
TEST_F(TreeWindowsTest, AWindowWhoseSkinNameIsTakenKeepsTheDefaultSkin)
{
    GetButtonSkin(CStr("btn"));
    CFrameWnd plain(nullptr, CStr("/Main/Plain"), true);
    EXPECT_EQ(plain.Skin(), &DefaultFrameWndSkin());
    plain.Show(true, false);
    CWindowMgr::ProcessEvents();  // paints with the default skin: draws nothing, fails nothing
    EXPECT_EQ(plain.Margins(), PackedRect(0, 0, 0, 0));
}

// The 100-pixel client is split 25 to the picture and 75 to the caption; without text the picture
// takes all 100.
TEST_F(TreeWindowsTest, ButtonSplitsItsClientBetweenPictureAndCaption)
{
    CButton button(nullptr, CStr("/Main/Caption"), true);
    EXPECT_EQ(button.Text(), CStr("abcdefghi"));
    EXPECT_EQ(button.Caption().foreground, 9);
    EXPECT_EQ(button.WindowRect(), PackedRect(0, 0, 99, 19));
    EXPECT_EQ(button.ClientRect().Width(), 100);
    EXPECT_EQ(button.Picture().OuterWidth(), 25);
    EXPECT_EQ(button.Caption().OuterWidth(), 75);
    // Without a caption the picture takes the whole width.
    button.SetText(CStr(), false);
    EXPECT_EQ(button.Picture().OuterWidth(), 100);
}

TEST_F(TreeWindowsTest, PushButtonFromTheTreeFitsItsSkinAndGetsItsHint)
{
    CFrameWnd frame(nullptr, CStr("/Main/Dlg"), true);
    CPushButton button(&frame, CStr("/Main/Dlg/Btn"));
    // Rows 84..103 are 20 high, from the row skin, whatever height the node gives.
    EXPECT_EQ(button.WindowRect(), PackedRect(24, 84, 103, 103)) << "the row skin fixes the height to 20";
    EXPECT_EQ(button.Skin(), GetButtonSkin(CStr("btn")));
    EXPECT_EQ(g_hints[&button], "tip");
    EXPECT_EQ(g_helps[&button], "Help me: The whole help text.") << "a key with a slash names a whole text";
    // The frame's node has no hint, so AttachHint was never called for it.
    EXPECT_EQ(g_hints.count(&frame), 0u) << "no hint node, no hint";
}

// The palette of the greyed-picture test: a grey ramp at `rampFirst`, the
// disabled face's greys under the skin's indexes 3-5, the word picture's
// colours, and tinted colours everywhere else, none of them grey.
std::vector<uint8_t> GreyTestPalette(int rampFirst)
{
    // 256 entries of three bytes, red, green and blue, as set() writes them from a hex value.
    std::vector<uint8_t> rgb(768);
    auto set = [&](int i, uint32_t hex) {
        rgb[3 * i] = uint8_t(hex >> 16);
        rgb[3 * i + 1] = uint8_t(hex >> 8);
        rgb[3 * i + 2] = uint8_t(hex);
    };
    // Filler colours have red i and green 255 - i, which can't be equal for an integer i, so none
    // of them is grey.
    for (int i = 1; i < 256; ++i)
        set(i, uint32_t(i) << 16 | uint32_t(255 - i) << 8 | 200);
    // Sixteen greys from 16 up to 255 in steps of about 16: k = 0 gives 16, k = 1 gives 16 + 239 /
    // 15 = 31, k = 15 gives 255. With rampFirst at 40 or 60 the ramp misses every index set after
    // it.
    for (int k = 0; k < 16; ++k) {
        const uint32_t level = 16 + k * 239 / 15;
        set(rampFirst + k, level * 0x010101);
    }
    set(0, 0x000000);
    set(3, 0x2a2a2e);
    set(4, 0x4a4a4e);
    set(5, 0x2a2a2e);
    set(16, 0x70e070);
    set(20, 0x100804);
    set(27, 0xf06050);
    set(32, 0xf4e4b8);
    return rgb;
}

// A disabled button must not look like one to tap, yet the word baked into
// its picture must still read: every opaque pixel of the picture is greyed
// in place (none dropped, none turned black), the face around and between
// its strokes stays as the skin drew it, and the greys follow the palette.
TEST_F(TreeWindowsTest, ADisabledButtonGreysItsPictureInPlace)
{
    CFrameWnd frame(nullptr, CStr("/Main/Dlg"), true);
    CPushButton button(&frame, CStr("/Main/Dlg/Btn"));
    button.SetImage(CStr("/Images/Btn/word"), false);
    frame.Show(true, false);
    const SurfaceDesc& surface = m_display.ScreenContext()->Surface();
    ASSERT_NE(surface.pixels, nullptr);
    // The button's rectangle on screen, so each capture reads exactly its pixels.
    const PackedRect r = button.GetNode()->screenRect;
    // Lets the window manager paint, then copies the button's pixels row by row; rows are pitch
    // bytes apart, so the row offset uses pitch rather than the width.
    auto shot = [&] {
        CWindowMgr::ProcessEvents();
        std::vector<uint8_t> pixels;
        for (int y = r.Top(); y <= r.Bottom(); ++y)
            for (int x = r.Left(); x <= r.Right(); ++x)
                pixels.push_back(surface.pixels[y * surface.pitch + x]);
        return pixels;
    };
    // The palette indexes the word picture is drawn with; every other pixel of the button belongs
    // to the face.
    const std::set<uint8_t> pictureColours = {16, 20, 27, 32};

    // Two ramp positions, so greyed pixels pass only if they follow wherever the palette keeps its
    // greys.
    for (int rampFirst : {40, 60}) {
        SCOPED_TRACE(rampFirst);
        const std::vector<uint8_t> palette = GreyTestPalette(rampFirst);
        m_display.SetPalette(0, 256, palette.data());
        button.Enable(true, true);
        const std::vector<uint8_t> enabled = shot();
        ASSERT_EQ(std::count_if(enabled.begin(), enabled.end(),
                                [&](uint8_t c) { return pictureColours.count(c) != 0; }),
                  22)
            << "the whole word picture shows on the live button";
        button.Enable(false, true);
        const std::vector<uint8_t> disabled = shot();
        // A table from each palette index to the index of its grey, built from the palette now on
        // the display.
        const uint8_t* greys = GreyedColours(m_display.RawPalette());
        // Face pixels must not change; picture pixels must become exactly their table grey, must
        // differ from the live colour and must fall inside the 16-entry ramp.
        for (size_t i = 0; i < enabled.size(); ++i) {
            if (pictureColours.count(enabled[i]) == 0) {
                EXPECT_EQ(disabled[i], enabled[i]) << "the face stays as drawn at " << i;
                continue;
            }
            EXPECT_EQ(disabled[i], greys[enabled[i]]) << "greyed in place at " << i;
            EXPECT_NE(disabled[i], enabled[i]) << i;
            EXPECT_GE(disabled[i], rampFirst) << "a grey of the ramp, never black, at " << i;
            EXPECT_LT(disabled[i], rampFirst + 16) << i;
        }
        // Duller than the live picture, yet the word still reads on the face.
        const uint8_t* face = m_display.RawPalette() + 3 * 4;
        // For each picture colour the grey must be darker and contrast less with the face than the
        // live colour does.
        for (uint8_t colour : {uint8_t(16), uint8_t(27), uint8_t(32)}) {
            const uint8_t* live = m_display.RawPalette() + 3 * colour;
            const uint8_t* grey = m_display.RawPalette() + 3 * greys[colour];
            EXPECT_LT(RelativeLuminance(grey), RelativeLuminance(live)) << int(colour);
            EXPECT_LT(ContrastRatio(grey, face), ContrastRatio(live, face)) << int(colour);
        }
        const uint8_t* word = m_display.RawPalette() + 3 * greys[32];
        EXPECT_GE(ContrastRatio(word, face), 3.0) << "the greyed word against the disabled face";
        EXPECT_LT(greys[20], greys[32]) << "the dark outline stays darker than the strokes";
    }
    button.Enable(true, true);
    const std::vector<uint8_t> again = shot();
    // Colour 32 counted on its own: 15 of the 22 word pixels seen on the live button.
    EXPECT_EQ(std::count(again.begin(), again.end(), uint8_t(32)), 15) << "enabled again, live again";
}

std::vector<std::string> g_balloons;
// Records the balloon text together with the hint the button's link holds during the call, or "?"
// when the window is not a hint button.
void ShowBalloon(CWindow* window, const CStr& text, const void*)
{
    auto* button = static_cast<CHintButton*>(window->QueryInterface(IidHintButton));
    g_balloons.push_back(std::string(text.Chars()) + "/" +
                         (button ? button->Link().Hint()->Text().Chars() : "?"));
}

// The link keeps a hint only when asked to, yet a requested hint still shows either way.
TEST_F(TreeWindowsTest, HintButtonShowsItsHintOnlyOnRequestUnlessItKeepsIt)
{
    ToolkitHooks hooks = GetToolkitHooks();
    hooks.showHintFor = ShowBalloon;
    SetToolkitHooks(hooks);
    g_balloons.clear();
    CFrameWnd frame(nullptr, CStr("/Main/Dlg"), true);
    for (bool keep : {false, true}) {
        CHintButton button(&frame, CStr("/Main/Dlg/Btn"), keep);
        // The text comes from the node for both cases, kept or not.
        EXPECT_EQ(button.HintText(), CStr("tip"));
        EXPECT_EQ(button.Link().Hint()->Text(), keep ? CStr("tip") : CStr())
            << "no automatic hint unless kept";
        const PackedPoint at(3, 3);
        button.ShowHint(&at);
        // Without keep the hint is empty again after ShowHint, while the balloon recorded
        // "tip/tip" for it, so the hint is held only during the call.
        EXPECT_EQ(button.Link().Hint()->Text(), keep ? CStr("tip") : CStr());
    }
    EXPECT_EQ(g_balloons, (std::vector<std::string>{"tip/tip", "tip/tip"}));
}

// Records the look after every state change and every click.
struct PressJournal {
    // Logs "down" or "up" from how the button is drawn, with " quiet" when the change asked for no
    // sound.
    void OnState(CWindow* w, intptr_t sound)
    {
        auto* b = static_cast<CPressable*>(w);
        lines.push_back(std::string(b->IsDrawnDown() ? "down" : "up") + (sound ? "" : " quiet"));
    }
    void OnClick(CWindow*, intptr_t) { lines.push_back("click"); }
    std::vector<std::string> lines;
};

// Each case taps inside or slides off a fresh button and checks the logged looks, the click, the
// final checked state and that the pen capture was released.
TEST_F(TreeWindowsTest, PressableModesFollowThePen)
{
    struct Case {
        const char* what;
        int32_t mode;
        bool checked;
        uint8_t extra;
        bool slideOff;
        std::vector<std::string> expected;
        bool endChecked;
    } cases[] = {
        {"push tap", PressPush, false, 0, false, {"down", "up", "click"}, false},
        {"push slid off", PressPush, false, 0, true, {"down", "up"}, false},
        {"push slid off, release anywhere",
         PressPush,
         false,
         PressReleaseAnywhere,
         true,
         {"down", "up", "click"},
         false},
        {"toggle checked", PressToggle, true, 0, false, {"up", "click"}, false},
        {"toggle unchecked", PressToggle, false, 0, false, {"down", "click"}, true},
        {"radio checked", PressRadio, true, 0, false, {}, true},
        {"radio unchecked", PressRadio, false, 0, false, {"down", "click"}, true},
    };
    for (const Case& c : cases) {
        // A fresh button per case, so no flags or handlers carry over.
        CButton button(nullptr, CStr("/Main/Caption"), true);
        PressJournal journal;
        button.mode = c.mode;
        // The checked flag and any extra press flag are set straight into pressFlags before the
        // press.
        button.pressFlags = static_cast<uint8_t>((c.checked ? PressChecked : 0) | c.extra);
        button.SetStateHandler(new WindowMemberHandler<PressJournal>(&journal, &PressJournal::OnState));
        button.BindHandler(HandlerClick, &journal, &PressJournal::OnClick);
        button.OnPenDown(PackedPoint(5, 5));
        if (c.slideOff)
            button.OnPenMove(PackedPoint(500, 5));
        button.OnPenUp(c.slideOff ? PackedPoint(500, 5) : PackedPoint(5, 5));
        EXPECT_EQ(journal.lines, c.expected) << c.what;
        EXPECT_EQ(button.IsChecked(), c.endChecked) << c.what;
        EXPECT_EQ(CWindowMgr::CaptureCount(), 0) << c.what;
    }
}

// A control greyed while the pen holds it (the screen behind it moved on
// meanwhile) is let go without acting: no click, and a toggle keeps its
// state; whoever follows its presses (an arrow that repeats while held, a
// dragged thumb) hears that the press and the pen are over.
TEST_F(TreeWindowsTest, AButtonGreyedWhileHeldDoesNotActWhenLetGo)
{
    // Greying a button while held lets the pen go, draws it up quietly and skips the click;
    // enabled again, it clicks.
    CFrameWnd frame(nullptr, CStr("/Main/Dlg"), true);
    CPushButton button(&frame, CStr("/Main/Dlg/Btn"));
    frame.Show(true, false);
    struct Journal : PressJournal {
        void OnPenUp(CWindow*, intptr_t) { lines.push_back("pen up"); }
    } journal;
    button.SetStateHandler(new WindowMemberHandler<PressJournal>(&journal, &PressJournal::OnState));
    // Cast to the base so the bound member belongs to the same class as the object.
    button.BindHandler(HandlerClick, static_cast<PressJournal*>(&journal), &PressJournal::OnClick);
    button.BindHandler(HandlerPenUp, &journal, &Journal::OnPenUp);
    const PackedRect r = button.GetNode()->screenRect;
    // Middle of the button on screen, so the signals hit it through the window manager.
    const PackedPoint centre((r.Left() + r.Right()) / 2, (r.Top() + r.Bottom()) / 2);
    // Sends real pen signals through the event loop, optionally disabling the button between press
    // and release.
    auto press = [&](bool greyWhileHeld) {
        CWindowMgr::ProcessEvents();
        journal.lines.clear();
        PenDownSignal.FirePoint(centre);
        CWindowMgr::ProcessEvents();
        if (greyWhileHeld)
            button.Enable(false, true);
        PenUpSignal.FirePoint(centre);
        CWindowMgr::ProcessEvents();
    };
    for (const PressMode mode : {PressPush, PressToggle}) {
        SCOPED_TRACE(mode == PressPush ? "push" : "toggle");
        button.mode = mode;
        button.Enable(true, true);
        press(true);
        // No "click": the release after disabling only draws the button up without a sound and
        // reports the pen up.
        EXPECT_EQ(journal.lines, (std::vector<std::string>{"down", "up quiet", "pen up"}));
        EXPECT_FALSE(button.IsChecked());
        EXPECT_FALSE(button.IsDrawnDown());
        EXPECT_EQ(button.Look(), &button.Skin()->disabled);
        EXPECT_EQ(CWindowMgr::CaptureCount(), 0) << "the pen is let go";
        // Live again, the next tap acts.
        button.Enable(true, true);
        press(false);
        EXPECT_NE(std::find(journal.lines.begin(), journal.lines.end(), "click"), journal.lines.end());
        EXPECT_EQ(button.IsChecked(), mode == PressToggle);
        // Unchecked quietly so the next mode starts from the same state.
        button.SetChecked(false, false);
    }
}

// SetChecked to the current value does nothing at all; a real change redraws with no sound.
TEST_F(TreeWindowsTest, SetCheckedChangesTheLookQuietlyAndOnlyOnChange)
{
    CButton button(nullptr, CStr("/Main/Caption"), true);
    PressJournal journal;
    button.mode = PressToggle;
    button.SetStateHandler(new WindowMemberHandler<PressJournal>(&journal, &PressJournal::OnState));
    CWindowMgr::ProcessEvents();
    button.SetChecked(false, true);
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_EQ(CWindowMgr::QueuedCount(), 0) << "not even a repaint";
    button.SetChecked(true, true);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"down quiet"}));
    EXPECT_EQ(button.Look(), &button.Skin()->pushed);
    // Disabled and checked: the disabled look, until the state changes again.
    button.Enable(false, false);
    button.SetSkin(CStr("btn"), false);
    EXPECT_EQ(button.Look(), &button.Skin()->disabled);
    button.OnStateChanged(false);
    EXPECT_EQ(button.Look(), &button.Skin()->pushed);
}

// The dialog blocks in RunModal until a tap on its button ends it with ResultOk.
TEST_F(TreeWindowsTest, ADialogFromTheTreeRunsModallyUntilItsButtonIsTapped)
{
    struct Hook : FrameHook {
        void OnFrame() override
        {
            // The tap lands on the button: the frame is at (20, 100) and the button at 24..103 by
            // 84..103 inside it, so the screen range is 44..123 by 184..203, which holds (60,
            // 190).
            if (++steps == 3) {
                PenDownSignal.FirePoint(PackedPoint(60, 190));
                PenUpSignal.FirePoint(PackedPoint(60, 190));
            }
            // Sets QuitFlag after 50 frames so a run the tap never ends still stops.
            if (steps > 50)
                QuitFlag = 1;  // a broken run ends the test instead of hanging it
            CWindowMgr::ProcessEvents();
        }
        int steps = 0;
    };
    SetFrameHook(new Hook);
    struct OkDialog : CDialog {
        OkDialog() : CDialog(nullptr, CStr("/Main/Dlg"), true), ok(this, CStr("/Main/Dlg/Btn"))
        {
            ok.BindHandler(HandlerClick, this, &OkDialog::OnOk);
        }
        // Sets the result before ending the modal loop, which returns that result.
        void OnOk(CWindow*, intptr_t)
        {
            SetModalResult(ResultOk);
            EndModal(this);
        }
        CPushButton ok;
    } dialog;
    EXPECT_TRUE(dialog.ShowSound().Sound().Sample().HasHeader()) << "the dialog's own show sound";
    EXPECT_FALSE(dialog.HideSound().Sound().Sample().HasHeader());
    EXPECT_EQ(RunModal(&dialog), ResultOk);
    EXPECT_FALSE(dialog.IsVisible());
}

// A dialog is heard as its own node says, not as its frame skin: the one
// that names a show sound plays that sound alone, and one that names none
// shows in silence, though the skin of both has a show sound of its own.
TEST_F(TreeWindowsTest, ADialogPlaysItsOwnShowSoundAndNotItsFrames)
{
    // The headless output reads time from this variable, so nothing depends on the real clock.
    uint32_t now = 1000;
    HeadlessWaveOut out([&now] { return now; });
    SetWaveOut(&out);
    CSoundMgr::Init();
    struct Case {
        const char* path;
        bool ownSound;
    } cases[] = {{"/Main/Dlg", true}, {"/Main/Quiet", false}};
    for (const Case& c : cases) {
        CDialog dialog(nullptr, CStr(c.path), true);
        ASSERT_TRUE(dialog.Skin());
        ASSERT_TRUE(dialog.Skin()->showSound.HasHeader()) << "the frame skin has a show sound";
        // Hidden first so the following Show is a real change that plays the show sound.
        dialog.Show(false, false);
        dialog.Show(true, false);
        std::vector<const CSound*> playing;
        // Collects the sound on every busy channel, to show exactly which sounds started.
        for (int i = 0; i < kSoundChannels; ++i)
            if (!CSoundMgr::Channel(i).IsFree())
                playing.push_back(CSoundMgr::Channel(i).Sound());
        const std::vector<const CSound*> expected =
            c.ownSound ? std::vector<const CSound*>{&dialog.ShowSound().Sound()}
                       : std::vector<const CSound*>{};
        EXPECT_EQ(playing, expected) << c.path;
        // Stops everything and ticks once so the next case begins with every channel free.
        CSoundMgr::StopAll();
        CSoundMgr::Tick();
    }
    CSoundMgr::Shutdown();
    SetWaveOut(nullptr);
}

// Showing again while shown must not push the palette a second time, and deleting the screen
// directly or through its parent must pop it.
TEST_F(TreeWindowsTest, ScreenPlacesItsWallpaperAndPairsItsPalettePushes)
{
    CScreenWnd* screen = new CScreenWnd(nullptr, CStr("/Main/ScreenWnd"), true);
    EXPECT_EQ(screen->WallpaperPosition(), PackedPoint(40, 220))
        << "a small wallpaper goes to the bottom-right";
    EXPECT_EQ(screen->Animations().size(), 2u) << "numbers 1 and 2; 4 is never reached";
    EXPECT_EQ(screen->PaletteName(), CStr("blue"));
    EXPECT_TRUE(screen->Music()->Sound().IsLooping());
    EXPECT_EQ(screen->Music()->SoundName(), CStr("/Sounds/music"))
        << "a bare name is taken from the sound folder";
    EXPECT_TRUE(screen->Music()->Sound().Sample().HasHeader());
    EXPECT_EQ(screen->TitleRect(), PackedRect(80, 0, 159, 9));
    EXPECT_EQ(screen->Window()->Margins(), PackedRect(0, 9, 0, 0));
    EXPECT_EQ(screen->titleColour, 7);
    ASSERT_TRUE(screen->Window()->IsVisible());
    EXPECT_EQ(PaletteStackDepth(), 1);
    EXPECT_EQ(m_display.RawPalette()[3 * 10 + 1], 245) << "the screen's palette is on the display";
    // Each round hides once and shows twice; the second Show must not push, or the depth would
    // grow by one per round.
    for (int i = 0; i < 20; ++i) {
        screen->Window()->Show(false, false);
        EXPECT_TRUE(screen->Animations()[0]->IsPaused());
        screen->Window()->Show(true, false);
        screen->Window()->Show(true, false);
        EXPECT_FALSE(screen->Animations()[0]->IsPaused());
    }
    EXPECT_EQ(PaletteStackDepth(), 1) << "shown and hidden many times, the stack stays balanced";
    delete screen;
    EXPECT_EQ(PaletteStackDepth(), 0);
    // A screen destroyed with its parent gives its palette back too.
    CWindow* parent = new CWindow(nullptr, PackedRect(0, 0, 239, 319), CStr(), true);
    // Owned by the parent only; deleting the parent destroys it and must pop its palette.
    new CScreenWnd(parent, CStr("/Main/ScreenWnd"), true);
    EXPECT_EQ(PaletteStackDepth(), 1);
    delete parent;
    EXPECT_EQ(PaletteStackDepth(), 0);
}

// 64-bit FNV-1a: each byte is XORed in and then multiplied by the FNV prime.
uint64_t Fnv(uint64_t hash, const uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// The exact pixels: the wallpaper below the title, the title bar itself, and a hash of screen and
// palette.
TEST_F(TreeWindowsTest, AScreenPaintsExactlyItsWallpaperTitleAndPalette)
{
    CScreenWnd screen(nullptr, CStr("/Main/Shot"), true);
    CWindowMgr::ProcessEvents();
    const SurfaceDesc& surface = m_display.ScreenContext()->Surface();
    ASSERT_NE(surface.pixels, nullptr);
    const IndexedPicture wallpaper = RandomPicture(7, 240, 320, 10);
    // Below the title the wallpaper is copied pixel for pixel.
    int mismatches = 0;
    // Starts at row 20, below the title bar, since the bar covers part of the top rows.
    for (int y = 20; y < 320; ++y) {
        for (int x = 0; x < 240; ++x)
            mismatches += surface.pixels[y * surface.pitch + x] != wallpaper.At(x, y);
    }
    EXPECT_EQ(mismatches, 0);
    // The title bar: "abc" (30 wide, 10 high) centred on a 14-high bar of colour 50.
    EXPECT_EQ(screen.TitleRect(), PackedRect(105, 0, 134, 13));
    // Bottom-left pixel of the bar, row 13, left of the text, shows the bar colour 50.
    EXPECT_EQ(surface.pixels[13 * surface.pitch + 105], 50);
    // The pixel just left of the title rectangle is still wallpaper, so the bar covers only that
    // rectangle.
    EXPECT_EQ(surface.pixels[0 * surface.pitch + 104], wallpaper.At(104, 0));
    // The FNV-1a 64-bit offset basis.
    uint64_t hash = 1469598103934665603ull;
    // Hashes 240 bytes of each row, so any padding past the width in the pitch is left out, then
    // the 768 palette bytes.
    for (int y = 0; y < 320; ++y)
        hash = Fnv(hash, surface.pixels + y * surface.pitch, 240);
    hash = Fnv(hash, m_display.RawPalette(), 768);
    // The whole screen and palette, as first checked by the assertions above.
    EXPECT_EQ(hash, 12916874610862356599ull);
}

}  // namespace
