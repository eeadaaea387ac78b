/*
 * Forwards each step the map window takes on its map frame to the frame or to the frame's view.
 * The frame pointer is held by reference and read again on every call, so a frame built or torn
 * down later is seen at once. While that pointer is null, each step returns without acting, and
 * IsShown answers false. Steps that take a province index check it before use: ScrollTo checks it
 * against the world's province count, and SetViewMark refuses negative values.
 */
#include "mapscreen/map_frame_steps.h"

#include "game/game_world.h"
#include "game/province_record.h"
#include "game/running_game.h"
#include "mapscreen/map_frame.h"
#include "mapscreen/map_view.h"
#include "mapscreen/map_wnd_parts.h"

void MapFrameSteps::SetViewHold(bool held) const
{
    if (m_frame)
        m_frame->View().HoldBlink(held);
}

void MapFrameSteps::Invalidate() const
{
    if (m_frame)
        m_frame->Window()->Invalidate();
}

void MapFrameSteps::SetDragScroll(bool on) const
{
    if (m_frame)
        m_frame->dragScrollEnabled = on ? 1 : 0;
}

void MapFrameSteps::SetViewSelection(int16_t province) const
{
    if (m_frame)
        m_frame->View().SelectProvince(province);
}

void MapFrameSteps::SetViewMapMode(bool on) const
{
    if (!m_frame)
        return;
    // markersShown is set first because OnActionMarkers reads it to decide whether to repaint the
    // marker anchors.
    m_frame->View().markersShown = on ? 1 : 0;
    m_frame->View().OnActionMarkers();
}

void MapFrameSteps::SetViewFlagsHidden(bool hidden) const
{
    if (!m_frame)
        return;
    // FlagSpriteOf reads flagsHidden; OnRefresh then repaints every province's flag spots so the
    // change shows.
    m_frame->View().flagsHidden = hidden ? 1 : 0;
    m_frame->View().OnRefresh();
}

void MapFrameSteps::ClearViewMarks(bool notify) const
{
    // The world is fetched before the frame check; both must exist, or nothing is cleared.
    CGameWorld* world = GameWorld();
    if (!m_frame || !world)
        return;
    // Level -1 removes each province's highlight; SetHighlight ignores indices at or past
    // kMaxMapProvinces and returns early for provinces already unhighlighted.
    for (int i = 0; i < world->ProvinceCount(); ++i)
        m_frame->View().SetHighlight(-1, i, notify);
}

void MapFrameSteps::SetViewMark(int16_t province, int16_t mark, bool notify) const
{
    // -1 would name the selected province in the view.
    if (m_frame && province >= 0)
        m_frame->View().SetHighlight(mark, province, notify);
}

void MapFrameSteps::SetHalfScale(bool half) const
{
    if (m_frame)
        m_frame->SetHalfScale(half, true);
}

void MapFrameSteps::ScrollTo(int16_t province, uint8_t mark) const
{
    CGameWorld* world = GameWorld();
    // The index is checked against the world's count before Province() is indexed by it; a nonzero
    // mark makes the centring redraw.
    if (!m_frame || !world || province < 0 || province >= world->ProvinceCount())
        return;
    m_frame->CenterOnProvince(&world->Province(province), mark != 0);
}

void MapFrameSteps::Place(const PackedRect& area, bool relayout, bool keepCurrentInView) const
{
    if (!m_frame)
        return;
    // relayoutRepaint is raised only for the SetRect call and dropped right after, so the frame's
    // size handling sees it for this placement alone.
    m_frame->relayoutRepaint = relayout ? 1 : 0;
    m_frame->Window()->SetRect(area, false);
    m_frame->relayoutRepaint = 0;
    // The current province is centred after the new area is set, with the same relayout flag
    // deciding the redraw; nothing happens when there is no current province.
    if (keepCurrentInView) {
        if (ProvinceRecord* province = CurrentProvince())
            m_frame->CenterOnProvince(province, relayout);
    }
}

void MapFrameSteps::LoadMapBlocks(const CStr& missionPath) const
{
    if (m_frame)
        m_frame->LoadMapBlocks(missionPath);
}

void MapFrameSteps::ReleaseMapBlocks() const
{
    if (m_frame)
        m_frame->View().ReleaseBlocks();
}

void MapFrameSteps::SetPaletteActive(bool on) const
{
    if (m_frame)
        m_frame->SetMapPaletteActive(on);
}

void MapFrameSteps::Show(bool show) const
{
    if (m_frame)
        ShowWindow(m_frame->Window(), show);
}

bool MapFrameSteps::IsShown() const
{
    return m_frame && m_frame->Window()->IsVisible();
}
