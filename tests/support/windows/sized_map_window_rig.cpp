/*
 * Shows the map screen of a mission for the sized rigs. The hint and help managers start first,
 * then the map is shown without its game and the mission is started. Finally the map mode is set,
 * and the frame is kept in m_frame and shown.
 */
#include "tests/support/windows/sized_map_window_rig.h"

#include "game/running_game.h"
#include "mapscreen/map_frame.h"
#include "ui/help_mgr.h"
#include "ui/hint_mgr.h"

namespace mapwnd_test {

void SizedMapWindowRig::ShowMapScreenOfMission(int mission, MapBlocks blocks)
{
    // Each manager's Init must return exactly 1.
    ASSERT_EQ(CHintMgr::Init(), 1u);
    ASSERT_EQ(CHelpMgr::Init(), 1u);
    MakeMap();
    ShowMapWithoutGame();
    ASSERT_TRUE(StartMission(mission));
    m_map->SetMode(CMapWnd::kModeMap, true);
    m_frame = m_map->MapFrame();
    ASSERT_NE(m_frame, nullptr);
    if (blocks == MapBlocks::kRead) {
        // The blocks are read from the running game's mission path.
        ASSERT_TRUE(m_frame->LoadMapBlocks(Game().missionPath));
    }
    m_frame->Window()->Show(true, false);
}

}  // namespace mapwnd_test
