// The map window itself: construction, its panels, the screen modes and
// their layout, the map frame's province events and the map hold.

#include "mapscreen/map_wnd.h"

#include <algorithm>

#include "core/core_main.h"
#include "core/device_mgr.h"
#include "core/raster.h"
#include "core/ui_mgr.h"
#include "core/ui_tree.h"
#include "game/army.h"
#include "game/game_signals.h"
#include "game/game_world.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/running_game.h"
#include "mapscreen/map_wnd_parts.h"
#include "mapscreen/panel_contents.h"
#include "ui/button.h"
#include "ui/frame_wnd.h"
#include "ui/label.h"
#include "ui/markup_wnd.h"
#include "ui/res_wnd.h"
#include "ui/scroll_bar.h"
#include "ui/ui_link.h"
#include "ui/value_scroller.h"
#include "ui/window_mgr.h"

namespace {

// Black in every palette the map screen uses.
constexpr uint8_t kGroundColour = 0;

// Builds a control of the layout node <parent path>/<name>.
template <typename T>
T* MakeControl(CWindow* parent, const CStr& parentPath, const char* name)
{
    return new T(parent, MapWndPath(parentPath, name), true);
}

CFrameWnd* MakePanel(CWindow* parent, const CStr& windowPath, const char* name)
{
    CFrameWnd* panel = new CFrameWnd(parent, MapWndPath(windowPath, name), false);
    panel->LoadLayout(true);
    panel->UpdateMargins();
    return panel;
}

uint8_t PlayerIndexOf(const PlayerRecord* player)
{
    CGameWorld* world = GameWorld();
    for (int i = 0; world && player && i < world->PlayerCount(); ++i)
        if (&world->Player(i) == player)
            return uint8_t(i);
    return 255;
}

}  // namespace

CStr MapWndPath(const CStr& parentPath, const char* name)
{
    return CStr::ConcatChars(CStr::ConcatChars(parentPath, "/"), name);
}

CStr LocalizedText(const char* key)
{
    CStr text;
    GetLocaleText(key, text);
    return text;
}

int16_t SelectedProvinceIndex()
{
    if (!GameWorld())
        return -1;
    return int16_t(Game().selectedProvince);
}

bool IsShown(const CWindow* window)
{
    return window && window->IsVisible();
}

bool IsDrawnDown(const CButton* button)
{
    return button && button->IsDrawnDown();
}

void ShowWindow(CWindow* window, bool show)
{
    if (window && window->IsVisible() != show)
        window->Show(show, false);
}

CMapWnd::CMapWnd(CWindow* parent, const CStr& layoutPath) : CCompositeWnd(parent, layoutPath, true)
{
    m_window->SetFlag(WndSeeThrough, false);
    m_window->SetEventFlag(WndEventTakesChars, true);
    m_window->BindHandler(HandlerChar, &m_inputs, &MapWndInputs::OnCharEvent);
    RecruitMode::Host recruitHost;
    recruitHost.window = m_window;
    recruitHost.layoutPath = m_link.Path();
    recruitHost.panels = &m_panels;
    recruitHost.frame = &m_mapFrame;
    recruitHost.leave = [this] { SetMode(kModeMap, false); };
    recruitHost.treasuryChanged = [this](const CResourceBundle* treasury) { OnPlayerResources(treasury); };
    m_recruit = std::make_unique<RecruitMode>(std::move(recruitHost));
    {
        TreeNodeScope scope;
        if (scope.Saved())
            CUIMgr::Tree().GoToPath(layoutPath.Chars());
        m_menu.Create();
    }
    m_panels = Panels{};
    CreatePanels();
    m_infoLayout.TakeSectionSizes(m_panels);
    CreateMapFrame();
    for (uint32_t mode = kModeMap; mode <= kModeRecruit; ++mode) {
        m_mode = mode;
        HideModePanels();
    }
    m_mode = kModeMap;
    CCallback::Bind(m_actionTimer.Callback(), this, &CMapWnd::OnActionTimer);
    CCallback::Bind(m_commandTimer.Callback(), this, &CMapWnd::OnCommandTimer);
}

CMapWnd::~CMapWnd()
{
    m_dialogs.HideCastleInfo();
    EndSession();
    m_inputs.DisconnectMenuKey();
    m_actionTimer.SetRate(0);
    m_commandTimer.SetRate(0);
    CCallback::Clear(m_actionTimer.Callback());
    CCallback::Clear(m_commandTimer.Callback());
    DestroyDialogs();
    DestroyMapFrame();
    DestroyPanels();
    m_menu.Destroy();
    delete m_armyCopy;
    m_armyCopy = nullptr;
    // The session leaves the game-over slot bound for the end-of-game
    // windows; a deleted window must not stay in it.
    SigGameOver.Disconnect();
}

// Once the end of a game has taken the map screen down, the window shows
// through wherever no window is left: without a ground of its own, a closed
// window's last picture would stay on the screen behind the next one.
void CMapWnd::Paint(const PackedRect& rect)
{
    if (!m_canvas.IsBound() || !m_canvas.PushClip(rect))
        return;
    FillRect(m_canvas, rect, kGroundColour);
    // A fill reports nothing to the display: without this the screen keeps
    // showing what was there.
    PackedRect filled = rect;
    filled.OffsetBy(m_canvas.CurrentOrigin());
    filled.Intersect(m_canvas.GetClipRect());
    if (filled.IsDefined())
        m_canvas.MarkDirty(filled);
    m_canvas.PopClip();
}

// ---- Panels ----------------------------------------------------------------

void CMapWnd::CreatePanels()
{
    TreeNodeScope scope;
    if (scope.Saved())
        CUIMgr::Tree().GoToPath(m_link.Path().Chars());
    CreateMapPanels();
    CreateDomainPanels();
    CreateComputerPanel();
    CreateRecruitPanels();
}

void CMapWnd::CreateMapPanels()
{
    const CStr& path = m_link.Path();
    Panels& p = m_panels;
    {
        p.mapTop = MakePanel(m_window, path, "MapTopPanel");
        const CStr at = MapWndPath(path, "MapTopPanel");
        p.mapTopMenu = MakeControl<CIconWnd>(p.mapTop, at, "IcoMenu");
        p.mapTopTreasury = MakeControl<CResWnd>(p.mapTop, at, "ResTreasury");
        p.mapTopRecruit = MakeControl<CPushButton>(p.mapTop, at, "BtnRecruit");
        p.mapTopTurn = MakeControl<CPushButton>(p.mapTop, at, "BtnTurn");
        p.mapTopDomain = MakeControl<CButton>(p.mapTop, at, "BtnDomain");
        p.mapTopMenu->BindHandler(HandlerClick, &m_inputs, &MapWndInputs::OnMenuTap);
        p.mapTopRecruit->BindHandler(HandlerClick, &m_inputs, &MapWndInputs::OnRecruitTap);
        p.mapTopTurn->BindHandler(HandlerClick, &m_inputs, &MapWndInputs::OnTurnTap);
        p.mapTopDomain->BindHandler(HandlerClick, &m_inputs, &MapWndInputs::OnDomainTap);
    }
    {
        p.campArmy = MakePanel(m_window, path, "MapCampArmy");
        const CStr at = MapWndPath(path, "MapCampArmy");
        p.campStyle = MakeControl<CIconWnd>(p.campArmy, at, "StyleIcon");
        p.campArmyList = PanelContents::CreateArmyList(p.campArmy, MapWndPath(at, "ArmyCtrl"));
        p.campAction = MakeControl<CPushButton>(p.campArmy, at, "BtnAction");
        p.campTurnsIcon = MakeControl<CIconWnd>(p.campArmy, at, "IcoTurns");
        p.campTurns = MakeControl<CLabel>(p.campArmy, at, "LblTurns");
        p.campAction->BindHandler(HandlerClick, &m_inputs, &MapWndInputs::OnActionTap);
    }
    {
        p.info = MakePanel(m_window, path, "MapInfoPanel");
        const CStr at = MapWndPath(path, "MapInfoPanel");
        p.infoLine1 = MakeControl<CIconWnd>(p.info, at, "HorzLine1");
        p.infoLine2 = MakeControl<CIconWnd>(p.info, at, "HorzLine2");

        const CStr prov = MapWndPath(at, "ProvinceDetails");
        p.provinceDetails = new CCompositeWnd(p.info, prov, true);
        CWindow* provWnd = p.provinceDetails->Window();
        p.provinceName = MakeControl<CTextWnd>(provWnd, prov, "RtProvince");
        p.provinceIncome = MakeControl<CResWnd>(provWnd, prov, "ResProvince");
        p.provinceIncome->flags &= static_cast<uint8_t>(~ResPluralIcons);
        p.provArmyToggle = MakeControl<CPushButton>(provWnd, prov, "BtnProvArmy");
        p.campArmyToggle = MakeControl<CPushButton>(provWnd, prov, "BtnCampArmy");
        p.provArmyToggle->mode = PressToggle;
        p.campArmyToggle->mode = PressToggle;
        p.campArmyToggle->SetChecked(true, false);
        p.provArmyToggle->BindHandler(HandlerClick, &m_inputs, &MapWndInputs::OnInfoToggleTap);
        p.campArmyToggle->BindHandler(HandlerClick, &m_inputs, &MapWndInputs::OnInfoToggleTap);

        const CStr army = MapWndPath(at, "ArmyDetails");
        p.armyDetails = new CCompositeWnd(p.info, army, true);
        CWindow* armyWnd = p.armyDetails->Window();
        p.armyStyle = MakeControl<CIconWnd>(armyWnd, army, "StyleIcon");
        p.garrisonList = PanelContents::CreateArmyList(armyWnd, MapWndPath(army, "ArmyCtrl"));
        p.operationAction = MakeControl<CPushButton>(armyWnd, army, "BtnRecruit");
        p.operationAction->BindHandler(HandlerClick, &m_inputs, &MapWndInputs::OnOperationTap);

        const CStr castle = MapWndPath(at, "CastleDetails");
        p.castleDetails = new CCompositeWnd(p.info, castle, true);
        CWindow* castleWnd = p.castleDetails->Window();
        p.castleCtrl = PanelContents::CreateCastleControl(castleWnd, MapWndPath(castle, "CastleCtrl"));
        p.castleAction = MakeControl<CPushButton>(castleWnd, castle, "BtnCastleCtrl");
        p.castleAction->BindHandler(HandlerClick, &m_inputs, &MapWndInputs::OnCastleTap);

        m_infoLayout.TakeMinimumHeight(p);
    }
}

void CMapWnd::CreateDomainPanels()
{
    const CStr& path = m_link.Path();
    Panels& p = m_panels;
    {
        p.domainTop = MakePanel(m_window, path, "DomainTopPanel");
        const CStr at = MapWndPath(path, "DomainTopPanel");
        p.domainTopMenu = MakeControl<CIconWnd>(p.domainTop, at, "IcoMenu");
        p.domainCaption = MakeControl<CTextWnd>(p.domainTop, at, "RtDomains");
        p.domainReturn = MakeControl<CPushButton>(p.domainTop, at, "BtnReturn");
        p.domainTopMenu->BindHandler(HandlerClick, &m_inputs, &MapWndInputs::OnMenuTap);
        p.domainReturn->BindHandler(HandlerClick, &m_inputs, &MapWndInputs::OnReturnTap);
    }
    {
        p.domainInfo = MakePanel(m_window, path, "DomainInfoPanel");
        const CStr at = MapWndPath(path, "DomainInfoPanel");
        p.domainSkillsLabel = MakeControl<CLabel>(p.domainInfo, at, "LblSkills");
        p.domainFameLabel = MakeControl<CLabel>(p.domainInfo, at, "LblFame");
        p.domainDomainLabel = MakeControl<CLabel>(p.domainInfo, at, "LblDomain");
        p.domainRelsLabel = MakeControl<CLabel>(p.domainInfo, at, "LblRels");
        p.domainPlayer = MakeControl<CTextWnd>(p.domainInfo, at, "RtPlayer");
        p.domainSkills = MakeControl<CTextWnd>(p.domainInfo, at, "RtSkills");
        p.domainProvCasl = MakeControl<CTextWnd>(p.domainInfo, at, "RtProvCasl");
        p.domainRelsIcon = MakeControl<CIconWnd>(p.domainInfo, at, "IcoRels");
        p.domainArrow = MakeControl<CIconWnd>(p.domainInfo, at, "IcoArrow");
        p.domainFameIcon = MakeControl<CIconWnd>(p.domainInfo, at, "IcoFame");
        p.domainRels = MakeControl<CPushButton>(p.domainInfo, at, "BtnRels");
        p.domainIncome = MakeControl<CResWnd>(p.domainInfo, at, "ResTreasury");
        p.domainRels->BindHandler(HandlerClick, &m_inputs, &MapWndInputs::OnRelsTap);
    }
}

void CMapWnd::CreateComputerPanel()
{
    const CStr& path = m_link.Path();
    m_panels.aiInfo = MakePanel(m_window, path, "AIInfoPanel");
    m_panels.aiPlayer = MakeControl<CTextWnd>(m_panels.aiInfo, MapWndPath(path, "AIInfoPanel"), "RtPlayer");
}

void CMapWnd::CreateRecruitPanels()
{
    const CStr& path = m_link.Path();
    Panels& p = m_panels;
    {
        p.recruitTop = MakePanel(m_window, path, "RecruitTopPanel");
        const CStr at = MapWndPath(path, "RecruitTopPanel");
        p.recruitTopMenu = MakeControl<CIconWnd>(p.recruitTop, at, "IcoMenu");
        p.recruitTreasury = MakeControl<CResWnd>(p.recruitTop, at, "ResTreasury");
        p.recruitTurn = MakeControl<CPushButton>(p.recruitTop, at, "BtnTurn");
        p.recruitMarket = MakeControl<CPushButton>(p.recruitTop, at, "BtnMarket");
        p.recruitTopMenu->BindHandler(HandlerClick, &m_inputs, &MapWndInputs::OnMenuTap);
    }
    {
        p.recruitAction = MakePanel(m_window, path, "RecruitActionPanel");
        const CStr at = MapWndPath(path, "RecruitActionPanel");
        p.recruitProvince = MakeControl<CTextWnd>(p.recruitAction, at, "RtProvince");
        p.recruitApply = MakeControl<CPushButton>(p.recruitAction, at, "BtnApply");
        p.recruitClear = MakeControl<CPushButton>(p.recruitAction, at, "BtnClear");
        p.recruitSquadName = MakeControl<CLabel>(p.recruitAction, at, "LblSquadName");
        p.recruitCost = MakeControl<CResWnd>(p.recruitAction, at, "ResCost");
        p.recruitCost->flags &= static_cast<uint8_t>(~ResPluralIcons);
        p.recruitInfo = MakeControl<CPushButton>(p.recruitAction, at, "BtnInfo");
        p.recruitSquadIcon = MakeControl<CIconWnd>(p.recruitAction, at, "IcoSquad");
        p.recruitScroller = MakeControl<CScrollBar>(p.recruitAction, at, "ScrRecruit");
        p.recruitValue = MakeControl<CLabel>(p.recruitAction, at, "LblRecrVal");
        // The counter's numbers are not what a person guesses (the first
        // counts the garrison already there), so they carry their names.
        p.recruitValueCaption = MakeControl<CLabel>(p.recruitAction, at, "LblRecrCap");
        p.recruitPages = MakeControl<CValueScroller>(p.recruitAction, at, "ScrSquads");
    }
    m_recruit->BindControls();
}

void CMapWnd::DestroyPanels()
{
    // A panel owns its controls and sections: deleting it deletes them.
    Panels& p = m_panels;
    CFrameWnd* panels[] = {p.mapTop,     p.campArmy, p.info,       p.domainTop,
                           p.domainInfo, p.aiInfo,   p.recruitTop, p.recruitAction};
    m_panels = Panels{};
    for (CFrameWnd* panel : panels)
        delete panel;
}

// ---- Hold ------------------------------------------------------------------

void CMapWnd::LockMapFrame()
{
    m_held = true;
    m_frameSteps.SetViewHold(true);
}

void CMapWnd::UnlockMapFrame()
{
    m_held = false;
    m_frameSteps.SetViewHold(false);
}

// The view's blink timer is also held while nothing is selected, so the
// window's own record of the hold is the one that counts.
bool CMapWnd::IsMapFrameHeld() const
{
    return m_held;
}

// ---- Modes -----------------------------------------------------------------

namespace {

// Cuts the rest of the client rectangle by a top panel (anchor 4: below it;
// anchors 2 and 6: left of it).
void CutByTopPanel(const CFrameWnd* panel, int32_t& top, int32_t& right)
{
    if (!panel || !panel->WindowRect().IsDefined())
        return;
    const int32_t anchor = panel->AnchorMode();
    if (anchor == AnchorFullWidth)
        top = panel->WindowRect().Bottom() + 1;
    if (anchor == AnchorRightFullHeight || anchor == AnchorRight)
        right = panel->WindowRect().Left() - 1;
}

// Cuts it by a bottom panel of anchor 8: above it.
void CutByBottomPanel(const CFrameWnd* panel, int32_t& bottom)
{
    if (!panel || !panel->WindowRect().IsDefined())
        return;
    if (panel->AnchorMode() == AnchorBottomFullWidth)
        bottom = panel->WindowRect().Top() - 1;
}

void SelectTappedProvince(CMapWnd&, int16_t province)
{
    if (province >= 0)
        CurrentControllerSelectProvince(uint8_t(province));
}

void TapAgain(CMapWnd& map, int16_t province)
{
    map.OnProvincePenDown(province);
}

void ShowComputerTurnTitle(CMapWnd& map)
{
    PanelContents::ShowComputerTurnTitle(map.PanelControls().aiPlayer, CurrentPlayer());
}

}  // namespace

// One row per mode, in the order of the modes' numbers: its two panels, the
// scale of a map too large for the frame, and what it does as it is left
// and entered and when a province is tapped. The map mode alone has more:
// the camp army's panel, which the player shows and hides, and the view's
// own marks; its frame is cut only by those of its panels that are shown.
struct CMapWnd::ModeSteps {
    CFrameWnd* MapPanels::*top;     // the frame lies below it (or beside it)
    CFrameWnd* MapPanels::*bottom;  // the frame lies above it
    bool halfScale;
    void (*leave)(CMapWnd& map);
    void (*enter)(CMapWnd& map);
    void (*showMore)(CMapWnd& map, bool show);
    void (*cutMore)(const MapPanels& panels, int32_t& top, int32_t& right, int32_t& bottom);
    void (*penDown)(CMapWnd& map, int16_t province);
    void (*actionTimer)(CMapWnd& map, int16_t province);
    void (*drag)(CMapWnd& map, int16_t province);
};

const CMapWnd::ModeSteps CMapWnd::kModeSteps[] = {
    {
        // kModeMap
        nullptr,
        nullptr,
        false,
        [](CMapWnd& map) {
            map.m_frameSteps.SetDragScroll(true);
            map.m_frameSteps.SetViewSelection(-1);
        },
        [](CMapWnd& map) {
            map.LayoutInfoPanel();
            map.OnProvinceSelected(SelectedProvinceIndex(), 1, 0);
        },
        [](CMapWnd& map, bool show) {
            const MapPanels& p = map.m_panels;
            ShowWindow(p.mapTop, show);
            ShowWindow(p.info, show);
            ShowWindow(p.campArmy, show && IsDrawnDown(p.campArmyToggle));
            map.m_frameSteps.SetViewMapMode(show);
        },
        [](const MapPanels& p, int32_t& top, int32_t& right, int32_t& bottom) {
            if (IsShown(p.mapTop))
                CutByTopPanel(p.mapTop, top, right);
            if (IsShown(p.info))
                CutByBottomPanel(p.info, bottom);
            if (IsShown(p.campArmy) && p.campArmy->WindowRect().IsDefined() &&
                (p.campArmy->AnchorMode() == AnchorBottomFullWidth ||
                 p.campArmy->AnchorMode() == AnchorBottom)) {
                bottom = std::min<int32_t>(bottom, p.campArmy->WindowRect().Top() - 1);
            }
        },
        &SelectTappedProvince,
        [](CMapWnd&, int16_t province) {
            if (province >= 0)
                CurrentControllerProvinceAction(uint8_t(province));
        },
        nullptr,
    },
    {
        // kModeDomain
        &MapPanels::domainTop,
        &MapPanels::domainInfo,
        true,
        [](CMapWnd& map) { map.m_frameSteps.ClearViewMarks(false); },
        [](CMapWnd& map) {
            map.m_domainPlayer = 255;
            if (PlayerRecord* player = CurrentPlayer())
                map.ShowDomain(PlayerIndexOf(player), 0);
        },
        nullptr,
        nullptr,
        [](CMapWnd& map, int16_t province) {
            CGameWorld* world = GameWorld();
            if (!world || province < 0 || province >= world->ProvinceCount())
                return;
            const ProvinceRecord& record = world->Province(province);
            if (record.ownerId < world->PlayerCount())
                map.ShowDomain(record.ownerId, 1);
        },
        &TapAgain,
        nullptr,
    },
    {
        // kModeComputer
        nullptr,
        &MapPanels::aiInfo,
        true,
        &ShowComputerTurnTitle,
        &ShowComputerTurnTitle,
        nullptr,
        nullptr,
        &SelectTappedProvince,
        nullptr,
        nullptr,
    },
    {
        // kModeRecruit
        &MapPanels::recruitTop,
        &MapPanels::recruitAction,
        false,
        [](CMapWnd& map) { map.LeaveRecruitMode(); },
        [](CMapWnd& map) {
            map.m_frameSteps.SetDragScroll(false);
            map.EnterRecruitMode();
        },
        nullptr,
        nullptr,
        [](CMapWnd& map, int16_t province) { map.m_recruit->PenDown(province); },
        &TapAgain,
        [](CMapWnd& map, int16_t province) { map.m_recruit->Drag(province); },
    },
};

void CMapWnd::LeaveMode()
{
    kModeSteps[m_mode].leave(*this);
}

namespace {

// A mode's panels shown or hidden: its two, and the map mode's more.
template <typename Steps>
void ShowPanelsOf(CMapWnd& map, const MapPanels& panels, const Steps& steps, bool show)
{
    if (steps.top)
        ShowWindow(panels.*steps.top, show);
    if (steps.bottom)
        ShowWindow(panels.*steps.bottom, show);
    if (steps.showMore)
        steps.showMore(map, show);
}

}  // namespace

void CMapWnd::HideModePanels()
{
    ShowPanelsOf(*this, m_panels, kModeSteps[m_mode], false);
}

void CMapWnd::ShowModePanels()
{
    ShowPanelsOf(*this, m_panels, kModeSteps[m_mode], true);
    m_frameSteps.SetHalfScale(kModeSteps[m_mode].halfScale);
}

void CMapWnd::EnterMode()
{
    kModeSteps[m_mode].enter(*this);
}

void CMapWnd::SetMode(uint32_t mode, bool force)
{
    if (mode > kModeRecruit)
        return;
    if (!force && mode == m_mode) {
        // A turn handed on without a change of mode, a computer lord's to
        // the next lord's or to a person's notice, must not leave the
        // finished turn's lord planning on the status bar.
        if (mode == kModeComputer)
            PanelContents::ShowComputerTurnTitle(m_panels.aiPlayer, CurrentPlayer());
        return;
    }
    LeaveMode();
    HideModePanels();
    m_mode = mode;
    ShowModePanels();
    LayoutModePanels(false);
    // The scale was chosen for the frame's area before the switch, which a
    // window not yet laid out does not have: a map too large for the
    // mode's own area would otherwise be shown large in a mode that draws it
    // small, as in the first screen of a resumed game.
    m_frameSteps.SetHalfScale(kModeSteps[m_mode].halfScale);
    EnterMode();
    m_frameSteps.Invalidate();
}

CMapWnd::HandOverScreen CMapWnd::ShowHandOverScreen()
{
    const HandOverScreen replaced{m_mode, m_frameSteps.IsShown()};
    SetMode(kModeComputer, false);
    // Nobody plans while the device changes hands, neither the person
    // before nor a computer lord whose turn it is.
    PanelContents::ShowComputerTurnTitle(m_panels.aiPlayer, nullptr);
    m_frameSteps.Show(true);
    m_frameSteps.SetViewFlagsHidden(true);
    m_frameSteps.ClearViewMarks(true);
    return replaced;
}

void CMapWnd::OnTurnMode(uint32_t mode)
{
    if (m_handOverAfterAnEnd) {
        m_handOverAfterAnEnd = false;
        m_frameSteps.SetViewFlagsHidden(false);
    }
    SetMode(mode, false);
}

void CMapWnd::EndHandOverScreen(const HandOverScreen& replaced)
{
    m_frameSteps.SetViewFlagsHidden(false);
    SetMode(replaced.mode, false);
    m_frameSteps.Show(replaced.frameShown);
}

void CMapWnd::LayoutModePanels(bool relayout)
{
    // What the mode's panels leave of the window's client area.
    const PackedRect client = m_window->ClientRect();
    if (!client.IsDefined())
        return;
    const ModeSteps& steps = kModeSteps[m_mode];
    int32_t top = client.Top(), right = client.Right(), bottom = client.Bottom();
    if (steps.top)
        CutByTopPanel(m_panels.*steps.top, top, right);
    if (steps.bottom)
        CutByBottomPanel(m_panels.*steps.bottom, bottom);
    if (steps.cutMore)
        steps.cutMore(m_panels, top, right, bottom);
    // The frame's rectangle is requested relative to the client's origin.
    const PackedRect area(0, top - client.Top(), right - client.Left(), bottom - client.Top());
    if (!area.IsDefined())
        return;
    m_frameSteps.Place(area, relayout, m_mode == kModeMap);
}

void CMapWnd::LayoutInfoPanel()
{
    Panels& p = m_panels;
    if (!p.info || !p.provArmyToggle)
        return;
    if (!p.provArmyToggle->IsVisible() && p.provArmyToggle->AnchorMode() == 0)
        return;
    const bool wasHeld = IsMapFrameHeld();
    LockMapFrame();
    m_infoLayout.Place(p);
    LayoutModePanels(true);
    if (!wasHeld)
        UnlockMapFrame();
}

// ---- Province events -------------------------------------------------------

void CMapWnd::OnProvincePenDown(int16_t province)
{
    kModeSteps[m_mode].penDown(*this, province);
}

void CMapWnd::OnProvinceDoubleTap(int16_t province)
{
    m_pendingProvince = province;
    m_actionTimer.SetRate(200);
}

void CMapWnd::OnActionTimer()
{
    m_actionTimer.SetRate(0);
    if (auto action = kModeSteps[m_mode].actionTimer)
        action(*this, m_pendingProvince);
}

void CMapWnd::OnProvinceDrag(int16_t province)
{
    if (auto drag = kModeSteps[m_mode].drag)
        drag(*this, province);
}

void CMapWnd::OnProvinceSelected(int16_t province, uint8_t scroll, uint8_t mark)
{
    if (scroll && province != -1)
        m_frameSteps.ScrollTo(province, mark);
    m_frameSteps.SetViewSelection(province);
}

// ---- Panel controls (their taps arrive through MapWndInputs) ---------------

void CMapWnd::OnCommandTimer()
{
    m_commandTimer.SetRate(0);
    MapMenuCommand(MapCommand::ArmyAction);
}

void CMapWnd::OnMenuKey()
{
    if (m_dialogs.IsCastleInfoShown())
        return;
    if (m_menu.IsShown()) {
        m_menu.Close();
        return;
    }
    OnMenu();
}
