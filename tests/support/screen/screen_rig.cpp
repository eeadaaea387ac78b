/*
 * Builds the screen rig. SetUp installs the headless platform, opens the display, loads the test's
 * data and starts the window manager with a ScriptHook. TearDown checks that each tracked script
 * ran all its steps, then shuts down in reverse. Free helpers check window placement, read screen
 * pixels and fire stylus signals. Script steps run one per frame through the hook's `before`
 * callback.
 */
#include "tests/support/screen/screen_rig.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

#include "core/device_mgr.h"
#include "core/draw_context.h"
#include "core/font.h"
#include "core/path_mgr.h"
#include "core/raster.h"
#include "core/task_mgr.h"
#include "core/ui_mgr.h"
#include "tests/support/art_fixtures.h"
#include "tools/pack/pack_writer.h"
#include "ui/help_mgr.h"
#include "ui/skin.h"
#include "ui/ui_link.h"

namespace screen_rig {

namespace {
// Handed to SetDrawContextFactory; a failed allocation yields null instead of throwing.
CDrawContext* NewScreenContext()
{
    return new (std::nothrow) CDrawContext;
}
}  // namespace

CWindow* MakePaintRecordingRoot()
{
    return new (std::nothrow) PaintRecordingRoot;
}

CWindow* MakePlainRoot()
{
    return new (std::nothrow) CWindow;
}

void ScriptHook::OnFrame()
{
    // The test is equality, not >=, so a frameLimit of 0 never matches once frames reaches 1. With
    // a limit of 5, the fifth frame requests the quit and its script step still runs.
    if (++frames == frameLimit)
        RequestQuit();
    // The step runs before events are delivered, so a tap it fires is handled in the same frame.
    if (before)
        before();
    if (CWindowMgr::IsUp())
        CWindowMgr::ProcessEvents();
}

HeadlessOptions ScreenRig::PlatformOptions() const
{
    HeadlessOptions options;
    options.closeAfterSteps = 0;
    return options;
}

void ScreenRig::SetUp()
{
    m_headless = &UseHeadlessPlatform(PlatformOptions());
    SetDrawContextFactory(NewScreenContext);
    ASSERT_TRUE(m_display.Open());
    SetDisplaySurface(&m_display);
    InitRasterOps();
    ResetPaletteStack();
    QuitFlag = 0;
    PaintMerge = 1;
    // LoadData mounts through ASSERTs, and a fatal failure there stops SetUp before the window
    // manager starts.
    LoadData();
    if (HasFatalFailure())
        return;
    SetRootScreenWndFactory(RootWindow());
    m_hook = new ScriptHook;
    SetFrameHook(m_hook);
    ASSERT_TRUE(CWindowMgr::Init());
    CWindowMgr::ProcessEvents();
}

void ScreenRig::TearDown()
{
    // A script fails when fewer steps ran than it was given; the message numbers scripts from 1.
    for (size_t i = 0; i < m_scripts.size(); ++i) {
        const ScriptRecord& script = m_scripts[i];
        EXPECT_EQ(script.ran, script.steps)
            << "script " << i + 1 << ": " << script.ran << " of its " << script.steps << " steps ran";
    }
    CWindowMgr::Shutdown();
    SetFrameHook(nullptr);
    SetRootScreenWndFactory(nullptr);
    ClearSkinCache();
    ClearFontList();
    SetToolkitHooks({});
    // Only MountPack starts the path and UI managers, so only then are they shut down.
    if (m_mounted) {
        CUIMgr::Shutdown();
        CPathMgr::Shutdown();
    }
    SetDisplaySurface(nullptr);
    m_display.Close();
    QuitFlag = 0;
}

void ScreenRig::MountPack(const std::string& name, const PackWriter& pack, const char* tree)
{
    m_data.AddPack(name, pack);
    ASSERT_TRUE(m_data.Mount());
    ASSERT_TRUE(CPathMgr::Init());
    ASSERT_TRUE(CUIMgr::Init());
    // This is set before the tree loads, so TearDown shuts the managers down even when LoadUiTree
    // fails.
    m_mounted = true;
    ASSERT_TRUE(CUIMgr::LoadUiTree(tree));
}

void ScreenRig::AddPatternFont(uint8_t height, uint8_t width, uint8_t first, uint8_t count)
{
    // The encoded bytes stay in m_fonts, a deque, so the registered font keeps pointing at them as
    // more fonts are added.
    m_fonts.push_back(MustEncode(EncodeFont(PatternFont(height, first, count, width, 1))));
    FontData font;
    ASSERT_TRUE(font.Assign(m_fonts.back().data(), static_cast<uint32_t>(m_fonts.back().size())));
    RegisterFont(font);
}

PackedPoint ScreenRig::CentreOf(const CWindow* window)
{
    const PackedRect& r = window->GetNode()->screenRect;
    return PackedPoint((r.Left() + r.Right()) / 2, (r.Top() + r.Bottom()) / 2);
}

bool OnScreen(const CWindow* window)
{
    const PackedRect r = window->GetNode()->screenRect;
    // Right and Bottom are inclusive, so the limits are 239 and 319; an undefined rect counts as
    // off screen.
    return r.IsDefined() && r.Left() >= 0 && r.Top() >= 0 && r.Right() < 240 && r.Bottom() < 320;
}

namespace {
void CollectOutside(CWindow* parent, std::string& faults)
{
    const PackedRect ps = parent->GetNode()->screenRect;
    const PackedRect c = parent->ClientRect();
    for (CWindow* child = parent->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        if (!child->IsVisible())
            continue;
        const PackedRect r = child->GetNode()->screenRect;
        // A window's help button stands in its title bar, above the client
        // area, on purpose: it is held to the window's whole rectangle.
        const bool titleBar = dynamic_cast<CHelpButton*>(child) != nullptr;
        const PackedRect inside = titleBar ? ps
                                           : PackedRect(ps.Left() + c.Left(), ps.Top() + c.Top(),
                                                        ps.Left() + c.Right(), ps.Top() + c.Bottom());
        // Empty or undefined rects are never reported. The client rect is relative to the parent,
        // so `inside` adds the parent's screen origin to it.
        if (r.IsDefined() && ps.IsDefined() && c.IsDefined() && r.Width() > 0 && r.Height() > 0 &&
            (r.Left() < inside.Left() || r.Top() < inside.Top() || r.Right() > inside.Right() ||
             r.Bottom() > inside.Bottom())) {
            auto* link = static_cast<CUiTreeLink*>(child->QueryInterface(IidUiTreeLink));
            const bool named = link != nullptr && !link->Path().IsEmpty();
            faults += (named ? std::string(link->Path().Chars()) : "(a window without layout)") + " ";
        }
        // Recurses into each visible child even after reporting it, so nested faults are listed
        // too; hidden subtrees are skipped.
        CollectOutside(child, faults);
    }
}
}  // namespace

std::string ShownOutside(CWindow* window)
{
    std::string faults;
    CollectOutside(window, faults);
    return faults;
}

testing::AssertionResult LiesWhole(CWindow* window)
{
    if (!OnScreen(window))
        return testing::AssertionFailure() << "the window reaches off the screen";
    const std::string outside = ShownOutside(window);
    if (!outside.empty())
        return testing::AssertionFailure() << "out of their parents: " << outside;
    return testing::AssertionSuccess();
}

std::vector<uint8_t> ScreenPixels(const PackedRect& r)
{
    std::vector<uint8_t> bytes;
    const CDisplaySurface* display = GetDisplaySurface();
    if (display == nullptr || display->ScreenContext() == nullptr || !r.IsDefined())
        return bytes;
    const SurfaceDesc& s = display->ScreenContext()->Surface();
    // Both ranges are clamped to the surface area, so a rect partly off screen yields only its
    // on-screen pixels, row by row.
    for (int32_t y = std::max<int32_t>(r.Top(), s.area.Top());
         y <= std::min<int32_t>(r.Bottom(), s.area.Bottom()); ++y)
        for (int32_t x = std::max<int32_t>(r.Left(), s.area.Left());
             x <= std::min<int32_t>(r.Right(), s.area.Right()); ++x)
            bytes.push_back(*s.At(x, y));
    return bytes;
}

std::vector<uint8_t> ScreenPixels()
{
    return ScreenPixels(
        PackedRect(0, 0, int16_t(CWindowMgr::DisplayWidth() - 1), int16_t(CWindowMgr::DisplayHeight() - 1)));
}

testing::AssertionResult DrawsOver(CWindow* window, const std::function<void()>& frames)
{
    // Each show or hide is followed by `frames`, so the screen is repainted before it is read. The
    // rect is taken once, while shown, and reused for the hidden read.
    window->Show(true, true);
    frames();
    const PackedRect r = window->GetNode()->screenRect;
    const std::vector<uint8_t> shown = ScreenPixels(r);
    window->Show(false, true);
    frames();
    const std::vector<uint8_t> behind = ScreenPixels(r);
    window->Show(true, true);
    frames();
    // Checked only after the window is shown again, so it is left shown on every outcome.
    if (shown.empty())
        return testing::AssertionFailure() << "the window has no place on the screen";
    if (shown == behind)
        return testing::AssertionFailure() << "the screen under the window is the same without it";
    return testing::AssertionSuccess();
}

void FireTap(const PackedPoint& at)
{
    PenDownSignal.FirePoint(at);
    PenUpSignal.FirePoint(at);
}

void ScreenRig::Tap(int x, int y)
{
    FireTap(PackedPoint(x, y));
    CWindowMgr::ProcessEvents();
}

void ScreenRig::TapOn(const CWindow* window)
{
    const PackedPoint p = CentreOf(window);
    Tap(p.X(), p.Y());
}

void ScreenRig::PenDown(int x, int y)
{
    PenDownSignal.FirePoint(PackedPoint(x, y));
    CWindowMgr::ProcessEvents();
}

void ScreenRig::PenMove(int x, int y)
{
    PenMoveSignal.FirePoint(PackedPoint(x, y));
    CWindowMgr::ProcessEvents();
}

void ScreenRig::PenUp(int x, int y)
{
    PenUpSignal.FirePoint(PackedPoint(x, y));
    CWindowMgr::ProcessEvents();
}

void ScreenRig::Script(std::vector<std::function<void()>> steps)
{
    // The record is taken before the steps are moved out, while size() still counts them.
    ScriptRecord* record = TrackScript(steps.size());
    auto shared = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
    m_hook->before = [shared, record] {
        if (record->ran < shared->size()) {
            // The step is copied out and counted before it runs. A step that opens a modal loop
            // re-enters this callback from that loop's frames, and moves on to the next step
            // instead of rerunning itself.
            auto step = (*shared)[record->ran++];
            step();
        } else {
            // Every frame after the last step requests a quit, which ends any modal run still
            // open.
            RequestQuit();
        }
    };
}

ScriptRecord* ScreenRig::TrackScript(size_t steps)
{
    // A deque's push_back keeps the earlier elements in place, so the pointers already returned
    // stay valid.
    m_scripts.push_back(ScriptRecord{steps, 0});
    return &m_scripts.back();
}

std::function<void()> ScreenRig::TapStep(std::function<CWindow*()> window)
{
    return [this, window] {
        // A null window skips the tap, but the step still counts as ran.
        if (CWindow* w = window())
            TapOn(w);
    };
}

std::function<void()> ScreenRig::Idle()
{
    return [] {};
}

void ScreenRig::RunClock(uint32_t milliseconds)
{
    // For example, 3 ms gives three 1 ms advances, each followed by one tick.
    for (uint32_t i = 0; i < milliseconds; ++i) {
        m_headless->AdvanceClock(1);
        CTaskMgr::Tick();
    }
}

std::vector<PackedRect> ScreenRig::QueuedPaints(const CWindow* window)
{
    std::vector<PackedRect> rects;
    for (int i = 0; i < CWindowMgr::QueuedCount(); ++i) {
        const WindowEvent& e = CWindowMgr::QueuedEvent(i);
        if (e.type == EventPaint && e.target == window)
            rects.push_back(e.Rect());
    }
    return rects;
}

void ScreenRig::Drain()
{
    while (CWindowMgr::QueuedCount() > 0)
        CWindowMgr::PopEvent();
}

void ScreenRig::UseSpreadPalette()
{
    uint8_t rgb[768];
    for (int i = 0; i < 256; ++i) {
        // Each channel falls in 60..249; entry 1, for instance, gets 97, 151 and 113 before the
        // fixed entries overwrite it.
        rgb[i * 3] = static_cast<uint8_t>(60 + (i * 37) % 190);
        rgb[i * 3 + 1] = static_cast<uint8_t>(60 + (i * 91) % 190);
        rgb[i * 3 + 2] = static_cast<uint8_t>(60 + (i * 53) % 190);
    }
    // Each row holds a palette entry followed by its red, green and blue.
    const uint8_t fixed[][4] = {{0, 24, 24, 48}, {1, 50, 50, 90}, {8, 255, 255, 255}, {15, 255, 230, 120}};
    for (const auto& f : fixed) {
        rgb[f[0] * 3] = f[1];
        rgb[f[0] * 3 + 1] = f[2];
        rgb[f[0] * 3 + 2] = f[3];
    }
    SetDisplayPalette(rgb);
}

}  // namespace screen_rig
