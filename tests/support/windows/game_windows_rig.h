#pragma once
// The test rig of the set-up, slot, statistics and hall-of-fame windows: a
// headless 240 x 320 screen with the window manager, and a small data set
// written in code: the windows' layout tree, locale texts, a font, mini-map
// pictures, flags, and two scenarios with four missions (one of them broken)
// whose worlds, titles, descriptions and preview pictures the windows read.
//
// Missions (global numbers):
//   0 scenario01/Mission001 "Reedwater": players Aldra (may be human,
//     counts towards the minimum), Borun (may be human), Corvin (always a
//     computer player); six provinces 0-5 owned 0, 0, 1, -, 2, 1.
//   1 scenario01/Mission002 "Twin Fords": two players, both may be human.
//   2 scenario01/Mission003 "Broken": its world does not load.
//   3 scenario02/Mission001 "Far Shore": one player and a neutral province.
// Each mission's short description is "About <title>."; Far Shore's goes on
// with kFarShoreMore, more than its box holds.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/ref_string.h"
#include "tests/support/fixture_packs.h"
#include "tests/support/screen/ui_rig.h"
#include "ui/composite_wnd.h"
#include "ui/window.h"

class CGameWorld;

namespace game_windows_test {

// The preview picture of the missions: 24 x 16, columns of four pixels per
// province 0-5, a top row of map border (250) and one pixel of 254 and 255.
inline const std::string kFarShoreMore =
    " A thin strip of dunes and salt marsh between the cliffs and the grey sea, where the tide comes in"
    " faster than a horse can run and the fishing villages pay their taxes in dried cod. Its lord holds"
    " the only harbour for a hundred miles, and every merchant ship of the north must put in there.";

constexpr int kPreviewWidth = 24;
constexpr int kPreviewHeight = 16;
uint8_t PreviewPixel(int x, int y);

// The first child of a window that is a T, or null.
template <typename T>
T* FindChild(CWindow* parent)
{
    for (CWindow* child = parent->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    return nullptr;
}

// The composite (screen window) whose member window is a child of parent.
template <typename T>
T* FindScreen(CWindow* parent)
{
    for (CWindow* child = parent->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
        auto* composite = static_cast<CCompositeWnd*>(child->QueryInterface(IidCompositeWnd));
        if (auto* found = dynamic_cast<T*>(composite))
            return found;
    }
    return nullptr;
}

class GameWindowsRig : public ui_test::UiRig {
protected:
    void SetUp() override;
    void TearDown() override;
    // More data of a test's own, written into the rig's pack.
    virtual void AddData(PackWriter&) {}

    // Runs `script` one step per frame while a modal run is in progress
    // (step i runs at frame i + 1), after the queued events were delivered.
    // A step that never ran fails the test when it ends.
    void Script(std::vector<std::function<void()>> steps);
    // A tap in the middle of a window, delivered at once.
    void TapWindow(CWindow* window);
    // A tap on a control of the window of kind T open under parent (a child
    // window, or a screen whose member window is one); when none is open the
    // test fails and nothing is tapped.
    template <typename T, typename Control>
    void TapIn(CWindow* parent, Control* (T::*control)() const)
    {
        T* found = FindChild<T>(parent);
        if (found == nullptr)
            found = FindScreen<T>(parent);
        ASSERT_NE(found, nullptr) << "the window to tap in is not open";
        TapWindow((found->*control)());
    }
    // Loads a mission's world as the running game would (after-load pass
    // included) into the world given.
    bool LoadMissionWorld(int scenario, int mission, CGameWorld& world);
    // The pixel of the screen at a point (8-bit back buffer).
    uint8_t ScreenPixel(int x, int y);
    // An empty hall of fame whose score is 1000 less one point per turn at
    // every difficulty; the rig's end puts the shipped weights back.
    static void UseTurnScoredHallOfFame();
    static std::string Text(CWindow* window) { return window->Text().Chars(); }

    FixtureData m_data;
    std::vector<uint8_t> m_font;
    int m_frames = 0;
};

}  // namespace game_windows_test
