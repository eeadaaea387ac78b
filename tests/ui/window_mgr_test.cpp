// The window manager: the event ring, paint merging, pen routing under
// capture and modality, character routing, and modal runs.
#include "tests/support/screen/ui_rig.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using ui_test::JournalWnd;
using ui_test::UiRig;

// Adds nothing to the rig; every test below works through the rig's journal of window calls and
// its queue helpers.
class WindowMgrTest : public UiRig {};

// The root covers the whole 240 x 320 display (0..239 by 0..319). After a shutdown with no root
// factory, Init fails and leaves Root null; putting the factory back and starting again leaves the
// manager running as the test found it.
TEST_F(WindowMgrTest, InitGivesTheRootTheWholeDisplayAndFailsWithoutFactory)
{
    CWindow* root = Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->WindowRect(), PackedRect(0, 0, 239, 319));
    EXPECT_EQ(root->GetNode()->screenRect, PackedRect(0, 0, 239, 319));
    EXPECT_TRUE(root->IsVisible());
    EXPECT_TRUE(root->IsActive());
    CWindowMgr::Shutdown();
    SetRootScreenWndFactory(nullptr);
    EXPECT_FALSE(CWindowMgr::Init());
    EXPECT_EQ(CWindowMgr::Root(), nullptr);
    SetRootScreenWndFactory(ui_test::MakeRoot);
    ASSERT_TRUE(CWindowMgr::Init());
}

TEST_F(WindowMgrTest, InvalidationsOfOneWindowMergeByTheAreaRule)
{
    // Each case queues two paints of one window and lists the rects left queued. For adjacent
    // squares the union is 20 x 10 = 200 pixels, under 225, so they merge; for squares touching at
    // a corner the union is 20 x 20 = 400, so both stay.
    struct Case {
        PackedRect first, second;
        std::vector<PackedRect> queued;
    } cases[] = {
        {{0, 0, 9, 9}, {10, 0, 19, 9}, {{0, 0, 19, 9}}},                     // adjacent: 200 < 225
        {{0, 0, 9, 9}, {20, 20, 29, 29}, {{0, 0, 9, 9}, {20, 20, 29, 29}}},  // apart
        {{0, 0, 9, 9}, {10, 10, 19, 19}, {{0, 0, 9, 9}, {10, 10, 19, 19}}},  // corner: 400 not under 225
        {{0, 0, 9, 9}, {2, 2, 5, 5}, {{0, 0, 9, 9}}},                        // inside
    };
    JournalWnd w(&m_journal, "w", nullptr, PackedRect(0, 0, 49, 49));
    for (const Case& c : cases) {
        // Drained first so the queue holds only this case's two paints.
        Drain();
        w.Invalidate(c.first, true);
        w.Invalidate(c.second, true);
        EXPECT_EQ(QueuedPaints(&w), c.queued);
    }
    // With merging off a new event is always queued.
    Drain();
    w.Invalidate(PackedRect(0, 0, 9, 9), true);
    // The false argument turns merging off for this call only, so an identical rect is still
    // queued a second time.
    w.Invalidate(PackedRect(0, 0, 9, 9), false);
    EXPECT_EQ(QueuedPaints(&w).size(), 2u);
    EXPECT_EQ(PaintMerge, 1) << "the switch is restored";
}

// The two rects of a would merge by area (200 < 225), but b's paint queued between them ends the
// backward scan, so both of a's stay.
TEST_F(WindowMgrTest, AnotherWindowsPaintStopsTheMergeScan)
{
    JournalWnd a(&m_journal, "a", nullptr, PackedRect(0, 0, 49, 49));
    JournalWnd b(&m_journal, "b", nullptr, PackedRect(100, 100, 149, 149));
    Drain();
    a.Invalidate(PackedRect(0, 0, 9, 9), true);
    b.Invalidate(PackedRect(0, 0, 9, 9), true);
    a.Invalidate(PackedRect(10, 0, 19, 9), true);
    EXPECT_EQ(QueuedPaints(&a), (std::vector<PackedRect>{{0, 0, 9, 9}, {10, 0, 19, 9}}));
}

TEST_F(WindowMgrTest, ParentRepaintReachesTheChildrenBeneathInOrder)
{
    JournalWnd parent(&m_journal, "p", nullptr, PackedRect(10, 10, 109, 109));
    JournalWnd low(&m_journal, "low", &parent, PackedRect(0, 0, 19, 19));
    JournalWnd high(&m_journal, "high", &parent, PackedRect(10, 10, 29, 29));
    JournalWnd away(&m_journal, "away", &parent, PackedRect(60, 60, 69, 69));
    CWindowMgr::ProcessEvents();
    m_journal.clear();
    // The parent's area 0..39 covers all of low (0..19) and high's local 0..19 (parent 10..29);
    // away at 60..69 lies outside and gets nothing. The parent paints first, then its children in
    // the order they were made, each in its own coordinates.
    parent.Invalidate(PackedRect(0, 0, 39, 39), true);
    CWindowMgr::ProcessEvents();
    EXPECT_EQ(m_journal,
              (std::vector<std::string>{"p paint 0,0,39,39", "low paint 0,0,19,19", "high paint 0,0,19,19"}));
}

// The observer hears of every repaint handed out, with the screen area the
// window is asked to paint.
TEST_F(WindowMgrTest, ThePaintObserverHearsEveryRepaintAsItsScreenArea)
{
    // Static so the lambda, which captures nothing, can still reach it; cleared because it
    // outlives each run.
    static std::vector<std::pair<const CWindow*, PackedRect>> heard;
    heard.clear();
    JournalWnd parent(&m_journal, "p", nullptr, PackedRect(10, 10, 109, 109));
    JournalWnd child(&m_journal, "c", &parent, PackedRect(20, 30, 39, 49));
    CWindowMgr::ProcessEvents();
    SetPaintObserver([](const CWindow* window, const PackedRect& area) { heard.push_back({window, area}); });
    child.Invalidate(PackedRect(0, 0, 9, 9), true);
    CWindowMgr::ProcessEvents();
    SetPaintObserver(nullptr);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, &child);
    // The child's screen origin is the parent's (10,10) plus its own (20,30) = (30,40), so its
    // local 0..9 square is asked for as (30,40,39,49).
    EXPECT_EQ(heard[0].second, PackedRect(30, 40, 39, 49));
}

TEST_F(WindowMgrTest, RepaintsReachWindowsAboveAndOpaqueAncestors)
{
    JournalWnd parent(&m_journal, "p", nullptr, PackedRect(0, 0, 99, 99));
    JournalWnd low(&m_journal, "low", &parent, PackedRect(0, 0, 39, 39));
    JournalWnd high(&m_journal, "high", &parent, PackedRect(20, 20, 59, 59));
    // Only the window made earlier is marked overlapped: high lies over low's 20..39 corner.
    EXPECT_TRUE(low.GetNode()->overlapped);
    EXPECT_FALSE(high.GetNode()->overlapped);
    CWindowMgr::ProcessEvents();
    m_journal.clear();
    // The lower window is overlapped: the window above repaints the shared part after it.
    low.Invalidate(PackedRect(10, 10, 39, 39), true);
    CWindowMgr::ProcessEvents();
    EXPECT_EQ(m_journal, (std::vector<std::string>{"low paint 10,10,39,39", "high paint 0,0,19,19"}));
    // A see-through window has its area repainted by its parent, then itself.
    m_journal.clear();
    // The area is high's local 0..9, which is 20..29 in the parent; the parent and low repaint it
    // there before high paints its own.
    high.InvalidateThrough(PackedRect(0, 0, 9, 9));
    CWindowMgr::ProcessEvents();
    EXPECT_EQ(m_journal, (std::vector<std::string>{"p paint 20,20,29,29", "low paint 20,20,29,29",
                                                   "high paint 0,0,9,9"}));
    EXPECT_FALSE(high.HasFlag(WndSeeThrough)) << "restored";
    // Moving the upper window away ends the overlap; moving it back makes it again.
    high.SetRect(PackedRect(60, 60, 79, 79), false);
    EXPECT_FALSE(low.GetNode()->overlapped);
    high.SetRect(PackedRect(30, 30, 49, 49), false);
    EXPECT_TRUE(low.GetNode()->overlapped);
}

// A window that fills its rect on the screen with one colour; a panel's
// look leaves the pixel at each corner alone, as a skin with rounded corners
// does on a window that is not see-through.
class FilledWnd : public CWindow {
public:
    FilledWnd(CWindow* parent, const PackedRect& rect, uint8_t colour, bool roundCorners = false)
        : CWindow(parent, rect, CStr(), true), m_colour(colour), m_roundCorners(roundCorners)
    {}
    ~FilledWnd() override { PrepareDestroy(); }
    // The rect arrives in local coordinates; it is turned into screen coordinates and clipped to
    // the window's screen rect, and the pixels are written straight into the display surface.
    void Paint(const PackedRect& rect) override
    {
        const SurfaceDesc& screen = GetDisplaySurface()->ScreenContext()->Surface();
        const PackedRect whole = GetNode()->screenRect;
        PackedRect area = LocalToScreen(this, rect);
        area.Intersect(whole);
        // A rect wholly outside the window leaves nothing to fill.
        if (!area.IsDefined())
            return;
        for (int y = area.Top(); y <= area.Bottom(); ++y)
            for (int x = area.Left(); x <= area.Right(); ++x) {
                // A corner is a pixel on both a vertical and a horizontal edge of the window, so
                // there are exactly four; with rounded corners they keep whatever lay beneath.
                const bool corner =
                    (x == whole.Left() || x == whole.Right()) && (y == whole.Top() || y == whole.Bottom());
                if (!(corner && m_roundCorners))
                    *screen.At(x, y) = m_colour;
            }
    }

private:
    uint8_t m_colour;
    bool m_roundCorners;
};

using screen_rig::ScreenPixels;

// A panel with rounded corners over its parent and a window under a corner
// of it that is laid out again (as a map gives up the room a bar over it
// takes), or the panel itself moved: the pixels the move uncovers show at
// once what lies beneath them now (the parent's ground), so a window opened
// over them all and closed any way leaves the screen as it found it.
TEST_F(WindowMgrTest, WhatAMoveUncoversShowsWhatLiesBeneathBeforeAndAfterAWindowOverIt)
{
    // Four distinct colours, so one screen pixel tells which window painted it last.
    constexpr uint8_t kGround = 1, kPanel = 2, kUnder = 3, kOver = 4;
    struct Case {
        const char* what;
        std::function<void(FilledWnd& under, FilledWnd& panel)> layOut;
        PackedPoint probe;  // on the screen: a corner of the panel, or where it stood
        uint8_t beneath;
    };
    // With the parent at screen (10,10), the panel's corners are at x 10 or 109 and y 10 or 29.
    // Shrinking under to local y 20..99 (screen 30..109) bares the corner (10,29); moving it to
    // screen y 130..209 bares (109,29); moving the panel to screen y 120..139 leaves (50,20),
    // where it stood, over under.
    const Case cases[] = {
        {"the window under the corner made smaller",
         [](FilledWnd& under, FilledWnd&) { under.SetRect(PackedRect(0, 20, 99, 99), true); },
         {10, 29},
         kGround},
        {"the window under the corner moved away",
         [](FilledWnd& under, FilledWnd&) { under.SetRect(PackedRect(0, 120, 99, 199), true); },
         {109, 29},
         kGround},
        {"the panel moved off the window under it",
         [](FilledWnd&, FilledWnd& panel) { panel.SetRect(PackedRect(0, 110, 99, 129), true); },
         {50, 20},
         kUnder},
    };
    // The parent is a top-level window, so its screen rect equals its own rect; the window over it
    // covers exactly this area.
    const PackedRect screenArea(10, 10, 109, 209);  // the parent's
    // Reads one screen pixel as a one-pixel rect.
    auto pixelAt = [](const PackedPoint& at) {
        return ScreenPixels(PackedRect(at.X(), at.Y(), at.X(), at.Y()))[0];
    };
    for (const Case& c : cases) {
        // Destroying and hiding are checked apart, as both remove the window over the others.
        for (const bool destroy : {false, true}) {
            SCOPED_TRACE(std::string(c.what) +
                         (destroy ? ", the window over destroyed" : ", the window over hidden"));
            // Made anew for each pass so every pass starts from the same screen.
            FilledWnd parent(nullptr, PackedRect(10, 10, 109, 209), kGround);
            FilledWnd under(&parent, PackedRect(0, 0, 99, 99), kUnder);
            FilledWnd panel(&parent, PackedRect(0, 0, 99, 19), kPanel, true);
            CWindowMgr::ProcessEvents();
            c.layOut(under, panel);
            CWindowMgr::ProcessEvents();
            // Taken once the layout's repaints are done, as the picture the window over must give
            // back.
            const std::vector<uint8_t> before = ScreenPixels(screenArea);
            EXPECT_EQ(pixelAt(c.probe), c.beneath) << "as the move leaves it";
            auto over = std::make_unique<FilledWnd>(nullptr, screenArea, kOver);
            CWindowMgr::ProcessEvents();
            if (destroy)
                over.reset();
            else
                over->Show(false, false);
            CWindowMgr::ProcessEvents();
            EXPECT_EQ(pixelAt(c.probe), c.beneath) << "once the window over it has gone";
            EXPECT_EQ(ScreenPixels(screenArea), before)
                << "the screen after the window is the screen before it";
        }
    }
}

// Rows of controls under a window with columns of its own: each row's repaint
// brings the upper window's and every column's after it, more than the ring
// holds.
TEST_F(WindowMgrTest, RepaintsTheRingCannotHoldLeaveTheWindowAboveInFront)
{
    // Each low row is 9 pixels high at y = i*9 and each high column 9 wide at x = i*9, so every
    // column crosses every row. Twenty row repaints each bring high and its 20 columns: 20 * 21 =
    // 420 repaints, more than the ring's 300.
    constexpr int kControls = 20;
    JournalWnd low(&m_journal, "low", nullptr, PackedRect(0, 0, 199, 199));
    JournalWnd high(&m_journal, "high", nullptr, PackedRect(0, 0, 199, 199));
    std::vector<CWindow*> lowControls;
    for (int i = 0; i < kControls; ++i) {
        const auto at = static_cast<int16_t>(i * 9);
        lowControls.push_back(new JournalWnd(&m_journal, "lowc", &low, PackedRect(0, at, 199, at + 8)));
        new JournalWnd(&m_journal, "highc", &high, PackedRect(at, 0, at + 8, 199));
    }
    CWindowMgr::ProcessEvents();
    m_journal.clear();
    for (CWindow* control : lowControls)
        control->Invalidate(UndefinedRect, true);
    CWindowMgr::ProcessEvents();
    // After the last paint of anything below, the upper window and every
    // one of its controls paint again.
    const auto lastLow = std::find_if(m_journal.rbegin(), m_journal.rend(),
                                      [](const std::string& line) { return line.rfind("low", 0) == 0; });
    ASSERT_NE(lastLow, m_journal.rend());
    const auto since = lastLow.base();
    // "high " with its space leaves out the "highc" column lines counted next.
    EXPECT_EQ(
        std::count_if(since, m_journal.end(), [](const std::string& l) { return l.rfind("high ", 0) == 0; }),
        1);
    EXPECT_EQ(
        std::count_if(since, m_journal.end(), [](const std::string& l) { return l.rfind("highc ", 0) == 0; }),
        kControls);
    // Nothing is left queued once every repaint has been handed out.
    EXPECT_EQ(CWindowMgr::QueuedCount(), 0);
}

TEST_F(WindowMgrTest, APenDownRaisesTheFlaggedChain)
{
    JournalWnd a(&m_journal, "a", nullptr, PackedRect(0, 0, 49, 49));
    JournalWnd b(&m_journal, "b", nullptr, PackedRect(100, 100, 149, 149));
    a.SetFlag(WndRaiseOnPenDown, true);
    // The window made later stands first; the press on a brings it to the front.
    ASSERT_EQ(Root()->GetFirstChild(), &b);
    Tap(10, 10);
    EXPECT_EQ(Root()->GetFirstChild(), &a);
}

TEST_F(WindowMgrTest, TheRingHolds300Events)
{
    JournalWnd w(&m_journal, "w", nullptr, PackedRect(0, 0, 49, 49));
    Drain();
    WindowEvent event;
    event.target = &w;
    event.type = EventPenMove;
    // Each of the RingSize dispatches is accepted; the ring is then full.
    for (int i = 0; i < CWindowMgr::RingSize; ++i)
        EXPECT_TRUE(CWindowMgr::Dispatch(event));
    EXPECT_FALSE(CWindowMgr::Dispatch(event)) << "the 301st is lost";
    EXPECT_EQ(CWindowMgr::QueuedCount(), 300);
    CWindowMgr::ProcessEvents();
    EXPECT_EQ(CWindowMgr::QueuedCount(), 0);
    // Each queued pen move is delivered and journaled once.
    EXPECT_EQ(m_journal.size(), 300u);
}

TEST_F(WindowMgrTest, PenEventsGoToTheDeepestWindowInLocalCoordinates)
{
    JournalWnd parent(&m_journal, "p", nullptr, PackedRect(10, 10, 109, 109));
    JournalWnd child(&m_journal, "c", &parent, PackedRect(20, 20, 39, 39));
    CWindowMgr::ProcessEvents();
    m_journal.clear();
    // The child stands at screen 30..49, so (35,35) reaches it as 5,5; (15,15) misses the child
    // and reaches the parent as 5,5. Each tap gives down, up and click.
    Tap(35, 35);
    Tap(15, 15);
    Tap(200, 200);  // nothing but the root there: no target
    EXPECT_EQ(m_journal,
              (std::vector<std::string>{"c down 5,5", "c up", "c click", "p down 5,5", "p up", "p click"}));
}

TEST_F(WindowMgrTest, UnderCaptureAPenOutsideStillGoesToTheCapturedWindow)
{
    JournalWnd a(&m_journal, "a", nullptr, PackedRect(0, 0, 49, 49));
    JournalWnd b(&m_journal, "b", nullptr, PackedRect(100, 100, 149, 149));
    CWindowMgr::ProcessEvents();
    m_journal.clear();
    ASSERT_TRUE(CWindowMgr::PushCapture(&a));
    PenDownSignal.FirePoint(PackedPoint(120, 130));
    CWindowMgr::ProcessEvents();
    // a stands at the origin, so its local point equals the screen point.
    EXPECT_EQ(m_journal, (std::vector<std::string>{"a down 120,130"}));
    CWindowMgr::RemoveCapture(&a);
}

TEST_F(WindowMgrTest, APenOnADisabledWindowGoesToItsParent)
{
    JournalWnd parent(&m_journal, "p", nullptr, PackedRect(0, 0, 99, 99));
    JournalWnd button(&m_journal, "b", &parent, PackedRect(10, 10, 29, 29));
    button.Enable(false, false);
    CWindowMgr::ProcessEvents();
    m_journal.clear();
    // The disabled button lies under the pen, but the press goes to the parent, which at the
    // origin sees it as 15,15.
    PenDownSignal.FirePoint(PackedPoint(15, 15));
    CWindowMgr::ProcessEvents();
    EXPECT_EQ(m_journal, (std::vector<std::string>{"p down 15,15"}));
}

TEST_F(WindowMgrTest, AModalChildShieldsItsSiblings)
{
    JournalWnd parent(&m_journal, "p", nullptr, PackedRect(0, 0, 199, 199));
    JournalWnd other(&m_journal, "o", &parent, PackedRect(0, 0, 49, 49));
    JournalWnd dialog(&m_journal, "d", &parent, PackedRect(100, 100, 149, 149));
    // Set by hand, so the press on the sibling o is handed to the dialog.
    parent.GetNode()->modalChild = dialog.GetNode();
    CWindowMgr::ProcessEvents();
    m_journal.clear();
    PenDownSignal.FirePoint(PackedPoint(10, 10));
    PenDownSignal.FirePoint(PackedPoint(110, 110));
    CWindowMgr::ProcessEvents();
    EXPECT_EQ(m_journal, (std::vector<std::string>{"d down 10,10"}));
    // Cleared by hand before the dialog is destroyed, so the parent is not left pointing at it.
    parent.GetNode()->modalChild = nullptr;
}

TEST_F(WindowMgrTest, CharactersGoToTheDeepestActiveWindowThatTakesThem)
{
    JournalWnd frame(&m_journal, "f", nullptr, PackedRect(0, 0, 99, 99));
    JournalWnd edit(&m_journal, "e", &frame, PackedRect(0, 0, 9, 9));
    frame.SetActive();
    CWindowMgr::ProcessEvents();
    m_journal.clear();

    // Routing is decided when a character is fired, not when it is processed: by ProcessEvents
    // edit takes no characters and is not modal, yet 'b' (98) and 'c' (99) went where the flags of
    // their own moment sent them and 'd' went nowhere.
    CharSignal.FireChar('a');  // nobody takes characters: dropped
    frame.SetEventFlag(WndEventTakesChars, true);
    CharSignal.FireChar('b');  // edit is deepest; goes up to the frame
    edit.SetEventFlag(WndEventTakesChars, true);
    CharSignal.FireChar('c');
    edit.SetEventFlag(WndEventTakesChars, false);
    edit.SetFlag(WndModal, true);  // a modal window that takes no characters swallows them
    CharSignal.FireChar('d');
    edit.SetFlag(WndModal, false);
    CWindowMgr::ProcessEvents();
    EXPECT_EQ(m_journal, (std::vector<std::string>{"f char 98", "e char 99"}));

    // With a key focus, the walk starts below the focused window.
    m_journal.clear();
    edit.SetEventFlag(WndEventTakesChars, true);
    JournalWnd side(&m_journal, "s", nullptr, PackedRect(0, 0, 9, 9));
    side.SetEventFlag(WndEventTakesChars, true);
    // Clears the events of side's creation before the journal is reset.
    CWindowMgr::ProcessEvents();
    m_journal.clear();
    ASSERT_TRUE(CWindowMgr::PushKeyFocus(&side));
    // With side focused, 'x' (120) goes to it; once the focus is popped, 'y' (121) goes back to
    // edit, which takes characters again.
    CharSignal.FireChar('x');
    CWindowMgr::PopKeyFocus(&side);
    CharSignal.FireChar('y');
    CWindowMgr::ProcessEvents();
    EXPECT_EQ(m_journal, (std::vector<std::string>{"s char 120", "e char 121"}));
}

TEST_F(WindowMgrTest, CaptureEntriesAreRemovedWhereverTheyStand)
{
    CWindow a(nullptr, PackedRect(0, 0, 9, 9), CStr(), true);
    CWindow b(nullptr, PackedRect(0, 0, 9, 9), CStr(), true);
    CWindow c(nullptr, PackedRect(0, 0, 9, 9), CStr(), true);
    CWindow stranger(nullptr, PackedRect(0, 0, 9, 9), CStr(), true);
    CWindowMgr::PushCapture(&a);
    CWindowMgr::PushCapture(&b);
    CWindowMgr::PushCapture(&c);
    // Removing b from the middle keeps a and c in order; removing a window never pushed changes
    // nothing.
    CWindowMgr::RemoveCapture(&b);
    CWindowMgr::RemoveCapture(&stranger);
    ASSERT_EQ(CWindowMgr::CaptureCount(), 2);
    EXPECT_EQ(CWindowMgr::CaptureAt(0), &a);
    EXPECT_EQ(CWindowMgr::CaptureAt(1), &c);
    // A window that goes away leaves the stack with it.
    {
        CWindow d(nullptr, PackedRect(0, 0, 9, 9), CStr(), true);
        CWindowMgr::PushCapture(&d);
        CWindowMgr::PushKeyFocus(&d);
    }
    // d's destruction takes it off both the capture and the key focus stack.
    EXPECT_EQ(CWindowMgr::CaptureCount(), 2);
    EXPECT_EQ(CWindowMgr::KeyFocusCount(), 0);
    CWindowMgr::RemoveCapture(&a);
    CWindowMgr::RemoveCapture(&c);
    // The same window may be pushed repeatedly; only the count of StackSize limits it.
    for (int i = 0; i < CWindowMgr::StackSize; ++i)
        EXPECT_TRUE(CWindowMgr::PushCapture(&a));
    EXPECT_FALSE(CWindowMgr::PushCapture(&a)) << "the stack holds 15";
}

// A modal dialog with an OK button: the button's click writes the result and ends the run.
class OkDialog : public JournalWnd {
public:
    // ok is a member built after the base, so the dialog already exists as its parent; at dialog
    // local (10,10) it covers screen 30..59 by 30..49.
    OkDialog(std::vector<std::string>* journal)
        : JournalWnd(journal, "dlg", nullptr, PackedRect(20, 20, 119, 119), false),
          ok(journal, "ok", this, PackedRect(10, 10, 39, 29))
    {
        ok.BindHandler(HandlerClick, this, &OkDialog::OnOk);
    }
    void OnOk(CWindow*, intptr_t)
    {
        // The result is set before EndModal, so the run returns ResultOk.
        SetModalResult(ResultOk);
        EndModal(this);
    }
    JournalWnd ok;
};

// A frame hook that plays a scripted tap at a given frame step.
class ScriptHook : public FrameHook {
public:
    // Frames count from 1; at the tap frame the press and release both fire, and ProcessEvents
    // delivers them within the same frame.
    void OnFrame() override
    {
        ++steps;
        if (steps == tapAt) {
            PenDownSignal.FirePoint(point);
            PenUpSignal.FirePoint(point);
        }
        if (steps == quitAt)
            QuitFlag = 1;
        if (steps == actionAt && action)
            action();
        CWindowMgr::ProcessEvents();
    }
    // -1 never matches a step count, so an unset action never fires.
    int steps = 0, tapAt = -1, quitAt = -1, actionAt = -1;
    PackedPoint point;
    std::function<void()> action;
};

TEST_F(WindowMgrTest, AModalRunEndsWhenItsButtonIsTapped)
{
    ScriptHook* hook = new ScriptHook;
    hook->tapAt = 3;
    // The tap reaches ok as 35 - 30 = 5, so ok journals "ok down 5,5".
    hook->point = PackedPoint(35, 35);  // inside "ok": dialog (20,20) + (10,10)
    SetFrameHook(hook);
    OkDialog dialog(&m_journal);
    JournalWnd behind(&m_journal, "behind", nullptr, PackedRect(0, 0, 239, 319));
    // Once the run ends, the dialog is hidden, no longer modal, the root's modal child is cleared
    // and no capture remains.
    EXPECT_EQ(RunModal(&dialog), ResultOk);
    EXPECT_FALSE(dialog.IsVisible());
    EXPECT_FALSE(dialog.HasFlag(WndModal));
    EXPECT_EQ(Root()->GetNode()->modalChild, nullptr);
    EXPECT_EQ(CWindowMgr::CaptureCount(), 0);
    EXPECT_NE(std::find(m_journal.begin(), m_journal.end(), "ok down 5,5"), m_journal.end());
    // The full-screen window behind the dialog never receives a press while the run lasts.
    for (const std::string& line : m_journal)
        EXPECT_EQ(line.find("behind down"), std::string::npos) << line;
}

TEST_F(WindowMgrTest, ModalRunsRefuseASecondModalSiblingAndAnswer255OnQuit)
{
    ScriptHook* hook = new ScriptHook;
    SetFrameHook(hook);
    OkDialog first(&m_journal);
    OkDialog second(&m_journal);
    hook->actionAt = 2;
    uint16_t nested = 99;
    // Run at frame 2 inside the first run; the root already has a modal child, so it returns 0 at
    // once.
    hook->action = [&] { nested = RunModal(&second); };
    hook->quitAt = 4;
    // The quit flag set at frame 4 ends the outer run with ResultQuit.
    EXPECT_EQ(RunModal(&first), ResultQuit);
    EXPECT_EQ(nested, 0) << "the root already has a modal child";
    EXPECT_EQ(Root()->GetNode()->modalChild, nullptr) << "a run left by quitting leaves no modal child";
}

// A window's help button is made before the window's own controls; a
// dialog run over the window is raised in front of both.
TEST_F(WindowMgrTest, AHelpButtonStaysBeforeLaterChildrenAndAModalRunGoesBeforeIt)
{
    JournalWnd frame(&m_journal, "frame", nullptr, PackedRect(0, 0, 199, 199));
    JournalWnd help(&m_journal, "help", &frame, PackedRect(180, 0, 199, 19));
    help.SetEventFlag(WndStaysInFront, true);
    JournalWnd table(&m_journal, "table", &frame, PackedRect(0, 0, 199, 99));
    // Although made first, help stays first among the children because it stays in front, and
    // table goes after it.
    EXPECT_EQ(frame.GetFirstChild(), &help);
    EXPECT_EQ(help.GetNextSibling(), &table);
    CWindowMgr::ProcessEvents();
    m_journal.clear();
    frame.Invalidate(PackedRect(180, 0, 199, 19), true);
    CWindowMgr::ProcessEvents();
    // help, first and so frontmost, paints after the table beneath it.
    EXPECT_EQ(m_journal.back(), "help paint 0,0,19,19") << "drawn last, over the table";

    ScriptHook* hook = new ScriptHook;
    SetFrameHook(hook);
    JournalWnd dialog(&m_journal, "dialog", &frame, PackedRect(0, 0, 199, 199), false);
    // A window made later is placed right after the help button, not before it.
    EXPECT_EQ(dialog.GetPrevSibling(), &help);
    CWindow* front = nullptr;
    hook->actionAt = 2;
    // Records which child is frontmost while the run lasts, then ends the run.
    hook->action = [&] {
        front = frame.GetFirstChild();
        EndModal(&dialog);
    };
    RunModal(&dialog);
    EXPECT_EQ(front, &dialog);
}

TEST_F(WindowMgrTest, AWindowDestroyedInsideItsOwnModalRunEndsTheRun)
{
    ScriptHook* hook = new ScriptHook;
    SetFrameHook(hook);
    OkDialog* dialog = new OkDialog(&m_journal);
    hook->actionAt = 2;
    hook->action = [&] { delete dialog; };
    // Deleting the dialog at frame 2 ends its run there with ResultNone, leaving no modal child
    // and no capture.
    EXPECT_EQ(RunModal(dialog), ResultNone);
    EXPECT_EQ(hook->steps, 2);
    EXPECT_EQ(Root()->GetNode()->modalChild, nullptr);
    EXPECT_EQ(CWindowMgr::CaptureCount(), 0);
}

}  // namespace
