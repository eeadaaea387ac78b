#pragma once
// The map window's rig on a screen of either size the data is laid out for,
// held at any of the device's orientations: the program picks the layout,
// skin and fonts of that size as it does on the device.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/windows/map_window_rig.h"

namespace mapwnd_test {

struct ScreenSize {
    int width, height;
    int orientation;  // 0, 1 = 90 degrees, 2 = 180, 4 = 270
    const char* name;
};

// Both sizes at each of the four orientations.
inline constexpr ScreenSize kEveryScreen[] = {
    {240, 320, 0, "240x320"},       {480, 640, 0, "480x640"},       {240, 320, 1, "240x320_at90"},
    {480, 640, 1, "480x640_at90"},  {240, 320, 2, "240x320_at180"}, {480, 640, 2, "480x640_at180"},
    {240, 320, 4, "240x320_at270"}, {480, 640, 4, "480x640_at270"},
};

inline std::string ScreenSizeName(const ::testing::TestParamInfo<ScreenSize>& info)
{
    return info.param.name;
}

class SizedMapWindowRig : public MapWindowRig, public ::testing::WithParamInterface<ScreenSize> {
protected:
    HeadlessOptions PlatformOptions() const override
    {
        HeadlessOptions options = MapWindowRig::PlatformOptions();
        options.settings.screenWidth = GetParam().width;
        options.settings.screenHeight = GetParam().height;
        options.settings.orientation = GetParam().orientation;
        return options;
    }
    // Pixels of the screen per pixel of the small one.
    int Scale() const { return GetParam().width / 240; }

    // Whether the map's frame reads its mission's map blocks before it shows.
    enum class MapBlocks {
        kUnread,
        kRead
    };
    // The map screen over a new game of the first scenario's mission for one
    // person, in the map's mode, its frame in m_frame and shown: the game's
    // start would show it, and this game was not started. The controls take
    // their hints and help buttons as they are built, so those start first.
    void ShowMapScreenOfMission(int mission, MapBlocks blocks);

    CMapFrame* m_frame = nullptr;
};

}  // namespace mapwnd_test
