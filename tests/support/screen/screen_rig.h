#pragma once
// The screen rig every test folder's window tests stand on, compiled once:
// a headless display of 240 x 320, the window manager started over a root
// window, and a frame hook that runs a script of the user's steps and then
// delivers the queued events, as the application's does. A rig for a
// screen adds its data (LoadData) and its root window (MakeRootWindow).

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/core_main.h"
#include "core/display_surface.h"
#include "core/packed_geometry.h"
#include "platform/headless/headless_backend.h"
#include "tests/support/fixture_packs.h"
#include "ui/window.h"
#include "ui/window_mgr.h"

class PackWriter;

namespace screen_rig {

// A root window that keeps the rectangles it was asked to paint.
class PaintRecordingRoot : public CWindow {
public:
    void Paint(const PackedRect& rect) override { paints.push_back(rect); }
    std::vector<PackedRect> paints;
};
CWindow* MakePaintRecordingRoot();
CWindow* MakePlainRoot();

// Runs `before` first in every frame step (a script of the user's steps),
// then delivers the queued events. A run that goes on past the frame limit
// is a test that waits for ever: it is ended by quitting.
class ScriptHook : public FrameHook {
public:
    void OnFrame() override;
    std::function<void()> before;
    uint64_t frames = 0;
    uint64_t frameLimit = 0;  // 0: no limit
};

// How many steps a script was given and how many of them ran.
struct ScriptRecord {
    size_t steps = 0;
    size_t ran = 0;
};

// Whether a window's screen rectangle lies wholly on the 240 x 320 screen.
bool OnScreen(const CWindow* window);
// The layout paths of the shown windows below `window` that reach out of
// their parent's client area, each followed by a space: empty when every
// one of them lies inside.
std::string ShownOutside(CWindow* window);
// Both: the window on the screen and everything it shows inside it.
testing::AssertionResult LiesWhole(CWindow* window);
// The screen's pixels in a rectangle (in screen coordinates), row by row,
// cut to the screen: what a test holds the screen to before and after.
std::vector<uint8_t> ScreenPixels(const PackedRect& area);
// The whole screen as drawn, row by row.
std::vector<uint8_t> ScreenPixels();
// Whether the window is drawn: the screen under it, brought up to date by
// `frames`, differs with the window shown and hidden. It is left shown.
testing::AssertionResult DrawsOver(CWindow* window, const std::function<void()>& frames);

// The dialog of a kind open above `parent`: its first shown child that is a
// T, or null.
template <typename T>
T* OpenDialog(CWindow* parent)
{
    for (CWindow* child = parent != nullptr ? parent->GetFirstChild() : nullptr; child != nullptr;
         child = child->GetNextSibling()) {
        if (auto* found = dynamic_cast<T*>(child); found != nullptr && found->IsVisible())
            return found;
    }
    return nullptr;
}

// A tap at a screen point: the stylus down and up again, left in the queue
// for the window manager to deliver.
void FireTap(const PackedPoint& at);

class ScreenRig : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Called before the window manager starts: mount packs, load fonts.
    virtual void LoadData() {}
    // The factory of the root screen window.
    virtual RootWindowFactory RootWindow() const { return &MakePaintRecordingRoot; }
    // The headless platform's options (the screen, the steps before it closes).
    virtual HeadlessOptions PlatformOptions() const;

    // Mounts the pack (with those added to m_data before) and starts the
    // path and UI managers on the UI tree of that name.
    void MountPack(const std::string& name, const PackWriter& pack, const char* tree);
    // Registers a font whose glyphs are all of one size (height x width).
    void AddPatternFont(uint8_t height, uint8_t width, uint8_t first = 32, uint8_t count = 224);

    CWindow* Root() { return CWindowMgr::Root(); }
    static PackedPoint CentreOf(const CWindow* window);
    // A tap at a screen point, delivered at once.
    void Tap(int x, int y);
    void TapOn(const CWindow* window);
    void PenDown(int x, int y);
    void PenMove(int x, int y);
    void PenUp(int x, int y);
    // The next frame steps run these actions, one a frame; a step after the
    // last quits, so a modal run never hangs. A step that never ran fails the
    // test when it ends: a run that closed too early is a fault, not a pass.
    void Script(std::vector<std::function<void()>> steps);
    // A record for a script hook of a rig's own to count its steps in; every
    // step it counts must have run by the end of the test.
    ScriptRecord* TrackScript(size_t steps);
    // A script step that taps a window (looked up when the step runs).
    std::function<void()> TapStep(std::function<CWindow*()> window);
    std::function<void()> Idle();
    // Moves the virtual clock on one millisecond at a time, ticking the
    // tasks after each, as frame steps would.
    void RunClock(uint32_t milliseconds);
    std::vector<PackedRect> QueuedPaints(const CWindow* window);
    void Drain();
    // A palette in which the test pictures' colours tell apart: text colours
    // 8 and 15 light, the background dark. Test packs carry no palette.
    static void UseSpreadPalette();

    HeadlessBackend* m_headless = nullptr;
    CDisplaySurface m_display;
    FixtureData m_data;
    ScriptHook* m_hook = nullptr;
    std::deque<ScriptRecord> m_scripts;        // stable addresses for the hooks
    std::deque<std::vector<uint8_t>> m_fonts;  // stable addresses for the views
    bool m_mounted = false;
};

// A rig on the screen its test parameter names: Screen holds the width and
// height (and whatever else the test varies), and the program picks the
// layout, skin and fonts of that size as it does on the device.
template <typename Rig, typename Screen>
class SizedRig : public Rig, public testing::WithParamInterface<Screen> {
protected:
    HeadlessOptions PlatformOptions() const override
    {
        HeadlessOptions options = Rig::PlatformOptions();
        options.settings.screenWidth = this->GetParam().width;
        options.settings.screenHeight = this->GetParam().height;
        return options;
    }
};

}  // namespace screen_rig
