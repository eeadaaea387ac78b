/*
 * A dialog that starts a new game: it shows the chosen mission's title and preview and sets the
 * difficulty, the number of humans and the play mode. A hidden scenario selection runs modally to
 * change the mission. Each showing makes a fresh game world, and hiding drops it. Refresh reads
 * the selection's scenario and mission and sets the humans' range from that world. Start ends the
 * modal run with ResultOk after storing the difficulty; the menu button ends it with ResultCancel.
 */
#include "app/new_game_wnd.h"

#include "app/sel_scenario_wnd.h"
#include "core/core_main.h"
#include "core/preference_names.h"
#include "game/game_world.h"
#include "game/running_game.h"
#include "game/scenario_mgr.h"
#include "mapdialogs/mini_map.h"
#include "ui/child_path.h"
#include "ui/help_mgr.h"
#include "ui/label.h"
#include "ui/layout_box.h"
#include "ui/markup_wnd.h"
#include "ui/text_format.h"
#include "ui/value_scroller.h"
#include "ui/window_mgr.h"

namespace {

// The own-text flag: the scroller shows the text this window gives it.
void SetOwnText(CValueScroller* scroller, const CStr& text)
{
    scroller->ValueLabel()->SetText(text, true);
}

}  // namespace

CNewGameWnd::CNewGameWnd(CWindow* parent, const CStr& path) : CDialog(parent, path, true)
{
    m_miniMap = new CMiniMap(this, ChildPath(path, "MiniMap"), true);
    m_lblMission = new CLabel(this, ChildPath(path, "LblMission"), true);
    m_missionName = new CMarkupWnd(this, ChildPath(path, "RtMissionName"), true);
    m_lblDifficulty = new CLabel(this, ChildPath(path, "LblDifficulty"), true);
    m_lblHumans = new CLabel(this, ChildPath(path, "LblHumans"), true);
    m_lblMode = new CLabel(this, ChildPath(path, "LblMPMode"), true);
    m_btnSelect = new CPushButton(this, ChildPath(path, "BtnSelMiss"));
    m_btnStart = new CButton(this, ChildPath(path, "BtnStart"), true);
    m_btnMenu = new CButton(this, ChildPath(path, "BtnMenu"), true);
    m_scrDifficulty = new CValueScroller(this, ChildPath(path, "ScrDiff"), true);
    m_scrHumans = new CValueScroller(this, ChildPath(path, "ScrHumans"), true);
    m_scrMode = new CValueScroller(this, ChildPath(path, "ScrMPMode"), true);
    m_selection = new CSelScenarioWnd(this, ChildPath(path, "SelScenarioWnd"));
    m_selection->Show(false, false);

    // Mission selection is enabled only when some scenario has a mission.
    m_btnSelect->Enable(Map::CSrenarionMgr::TotalMissions() > 0, false);
    MiniMapColourHook.Bind(this, &CNewGameWnd::ProvinceColour);
    // Difficulty and mode show the words their handlers set rather than the bare value; the humans
    // scroller has no such flag.
    m_scrDifficulty->flags |= ScrollerTextSuspended;
    m_scrMode->flags |= ScrollerTextSuspended;
    m_scenario = static_cast<uint16_t>(PrefLastScenario);
    m_mission = static_cast<uint16_t>(PrefLastMission);
    m_btnStart->BindHandler(HandlerClick, this, &CNewGameWnd::OnStart);
    m_btnMenu->BindHandler(HandlerClick, this, &CNewGameWnd::OnMenu);
    m_btnSelect->BindHandler(HandlerClick, this, &CNewGameWnd::OnSelectMission);
    m_scrDifficulty->valueChanged.Bind(this, &CNewGameWnd::OnDifficultyChanged);
    m_scrHumans->valueChanged.Bind(this, &CNewGameWnd::OnHumansChanged);
    m_scrMode->valueChanged.Bind(this, &CNewGameWnd::OnPlayModeChanged);
    m_scrDifficulty->SetMin(0, false);
    m_scrDifficulty->SetMax(3, false);
    m_scrDifficulty->SetValue(PrefLastDifficulty, false, false);
    OnDifficultyChanged(m_scrDifficulty);
}

CNewGameWnd::~CNewGameWnd()
{
    PrepareDestroy();
    // Released so the mini map no longer calls into this window once it is gone.
    MiniMapColourHook.Release(this);
}

uint32_t CNewGameWnd::GetDifficulty() const
{
    const int32_t value = m_scrDifficulty->Value();
    // Outside the 0 to 3 range the scroller was given, the value falls back to 1, so 5 and -1 both
    // give 1.
    return value >= 0 && value <= 3 ? static_cast<uint32_t>(value) : 1;
}

uint8_t CNewGameWnd::GetHumanCount() const
{
    return static_cast<uint8_t>(m_scrHumans->Value());
}

void CNewGameWnd::ProvinceColour(uint8_t* pixel)
{
    // The pixel holds a province index, left as it is without a world or past the provinces.
    // Province 3, owned by player 1 whose playerId is 4, becomes 4; an owner index not below the
    // player count becomes 6.
    if (!m_world || *pixel >= m_world->ProvinceCount())
        return;
    const uint8_t owner = m_world->Province(*pixel).ownerId;
    *pixel = owner < m_world->PlayerCount() ? m_world->Player(owner).playerId : 6;
}

void CNewGameWnd::OnShow()
{
    ShowSound().Sound().Play();
    CWindow::OnShow();
    // The selection fills its list from this world and Refresh sets the players' ranges from it,
    // so both follow the world made here.
    m_world = std::make_unique<CGameWorld>();
    m_selection->Fill(m_world.get());
    Refresh();
}

void CNewGameWnd::OnHide()
{
    m_world.reset();
    HideSound().Sound().Play();
    CWindow::OnHide();
}

void CNewGameWnd::Refresh()
{
    MiniMapColourHook.Bind(this, &CNewGameWnd::ProvinceColour);
    m_scenario = static_cast<uint16_t>(m_selection->ScenarioIndex());
    m_mission = static_cast<uint16_t>(m_selection->MissionIndex());
    m_missionName->SetHAlign(AlignCentre, false);
    m_missionName->SetText(Map::CSrenarionMgr::MissionTitle(m_scenario, m_mission), true);
    m_miniMap->SetMissionPreview(Map::CSrenarionMgr::MissionPath(m_scenario, m_mission));
    // Humans range from CountAssignablePlayers to CountFixedComputerPlayers and start at the
    // minimum; the mode scroller is held at 0, its one mode.
    const int32_t minimum = CountAssignablePlayers(m_world.get());
    m_scrHumans->SetMin(minimum, false);
    m_scrHumans->SetMax(CountFixedComputerPlayers(m_world.get()), false);
    m_scrHumans->SetValue(minimum, true, true);
    m_scrMode->SetMin(0, false);
    m_scrMode->SetMax(0, false);
    m_scrMode->SetValue(0, true, true);
    // Without a mission that loads there is no game to start.
    m_btnStart->Enable(m_world && m_world->PlayerCount() > 0, true);
}

void CNewGameWnd::OnDifficultyChanged(CValueScroller* scroller)
{
    SetOwnText(scroller, LocaleText(DifficultyKey(scroller->Value(), "Normal")));
}

void CNewGameWnd::OnHumansChanged(CValueScroller* scroller)
{
    // The mode choice only shows with more than one human.
    const bool several = scroller->Value() > 1;
    m_scrMode->Window()->Show(several, false);
    m_lblMode->Show(several, false);
    // The difficulty hides only when every player of the world is human; without a world it stays
    // shown.
    const bool computersLeft = !m_world || scroller->Value() != m_world->PlayerCount();
    m_lblDifficulty->Show(computersLeft, false);
    m_scrDifficulty->Window()->Show(computersLeft, false);
    Invalidate(UndefinedRect, true);
}

void CNewGameWnd::OnPlayModeChanged(CValueScroller* scroller)
{
    if (scroller->Value() == 0)
        SetOwnText(scroller, LocaleText("Hotseat"));
}

void CNewGameWnd::OnSelectMission(CWindow*, intptr_t)
{
    WindowGuard guard(this);
    // The choice covers this window up to its title: this window's help
    // button would stand over the choice's own, and tell of another window.
    CHelpButton* ownHelp = CHelpMgr::HelpButtonOf(this);
    if (ownHelp != nullptr)
        ownHelp->Show(false, true);
    const uint16_t result = RunModal(m_selection);
    // The modal run may have destroyed this window or asked to quit; then nothing of it is
    // touched, not even the help button.
    if (!guard.Alive() || QuitFlag)
        return;
    if (ownHelp != nullptr)
        ownHelp->Show(true, true);
    // Only a confirmed choice refreshes; a cancelled one keeps the former mission.
    if (result == ResultOk) {
        Refresh();
        Invalidate(UndefinedRect, true);
    }
}

void CNewGameWnd::OnStart(CWindow*, intptr_t)
{
    // Only a start stores the difficulty for next time; the menu button leaves the preference as
    // it was.
    PrefLastDifficulty = static_cast<int16_t>(m_scrDifficulty->Value());
    SetModalResult(ResultOk);
    EndModal(this);
}

void CNewGameWnd::OnMenu(CWindow*, intptr_t)
{
    SetModalResult(ResultCancel);
    EndModal(this);
}
