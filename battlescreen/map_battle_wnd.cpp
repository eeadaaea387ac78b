/*
 * The window that hosts a map battle and the only place it runs. The constructor loads the units
 * palette, builds the bottom command panel from the UI tree, loads the battle rules and binds the
 * engine's screen hooks. OnShow does the rest in order: it begins the battle, sets up the palette
 * with each side's colours, runs FightSetUpBattle, calls the battle-over handler and ends the
 * modal loop. While the battle runs, engine hooks call back into this window: state words enable,
 * check and show the command buttons, selection and strength fill the squad labels, and the
 * embedded field view's repaint reports become window invalidations shifted by the field origin.
 * Button clicks go the other way: they set g_battleStateWords and then call BattleCommand.
 */
#include "battlescreen/map_battle_wnd.h"

#include <cstring>

#include "battle/battle_flow.h"
#include "battle/battle_hooks.h"
#include "battle/battle_input.h"
#include "battle/battle_rules.h"
#include "battle/quick_battle.h"
#include "core/core_main.h"
#include "core/device_mgr.h"
#include "core/display_surface.h"
#include "core/error_code_stack.h"
#include "core/log.h"
#include "core/path_mgr.h"
#include "core/raster.h"
#include "core/refused_packs.h"
#include "core/resource_mgr.h"
#include "core/sound_mgr.h"
#include "core/ui_mgr.h"
#include "core/ui_tree.h"
#include "game/army.h"
#include "game/player_colour.h"
#include "game/player_record.h"
#include "game/squad_type.h"
#include "ui/button.h"
#include "ui/frame_wnd.h"
#include "ui/label.h"
#include "ui/window_mgr.h"

namespace {

// Palette entries in one player colour group. Each side's group fills 18 screen palette slots,
// 220–237 for the attacker and 238–255 for the defender.
constexpr int kSideShades = 18;

// Pops the top error code and pushes back only its low byte, so 0x1234 comes back as 0x34. A zero
// code is dropped and not pushed again.
void RepushResourceError()
{
    const uint32_t code = PopErrorCode();
    if (code != 0)
        PushErrorCode(code & 0xFF);
}

}  // namespace

CMapBattleWnd::CMapBattleWnd(CWindow* parent, const CStr& path) : CCompositeWnd(parent, path, true)
{
    m_window->SetFlag(WndRaiseOnPenDown, true);
    m_window->SetEventFlag(WndEventDoubleClick, true);
    m_window->SetFlag(WndSeeThrough, false);
    m_window->BindHandler(HandlerClick, this, &CMapBattleWnd::OnClickHandler);
    m_window->BindHandler(HandlerDoubleClick, this, &CMapBattleWnd::OnDoubleClickHandler);
    m_window->BindHandler(HandlerChar, this, &CMapBattleWnd::OnCharHandler);

    // The resource folder is pushed and popped around the load, so the caller's current folder
    // comes back. On failure the constructor returns at once: no controls are made, m_rulesLoaded
    // stays false and no hooks are bound.
    RawResource units;
    PushResourceFolder();
    CResourceMgr::SetCurrentFolder(CPathMgr::Path(CPathMgr::kPalettes).Chars());
    const bool unitsLoaded = CResourceMgr::LoadPalette("BattleUnits", units);
    PopResourceFolder();
    if (!unitsLoaded) {
        ShowResourceFault(CStr("Cannot load units palette"));
        RepushResourceError();
        return;
    }
    m_unitsPalette = units.data;
    m_unitsPaletteSize = units.size;

    // Controls are made only when both the window's path and its BottomPanel node exist. Each
    // PushNode has a matching PopNode, so the tree position is restored whatever the outcome.
    // CreatePanels still runs when only the BottomPanel node is missing.
    CUiTree& tree = CUIMgr::Tree();
    tree.PushNode();
    if (tree.GoToPath(path.Chars())) {
        m_bottomPanel = new CFrameWnd(m_window, CStr("BottomPanel"), true);
        m_bottomPanel->UpdateMargins();
        tree.PushNode();
        if (tree.GoToPath("BottomPanel")) {
            CWindow* panel = m_bottomPanel;
            m_menu = new CIconWnd(panel, CStr("Menu"), true);
            m_split = new CPushButton(panel, CStr("Split"), true);
            m_join = new CPushButton(panel, CStr("Join"), true);
            m_start = new CPushButton(panel, CStr("Start"), true);
            m_auto = new CPushButton(panel, CStr("Auto"), true);
            m_bridge = new CPushButton(panel, CStr("Bridge"), true);
            m_guard = new CPushButton(panel, CStr("Guard"), true);
            m_turn = new CPushButton(panel, CStr("Turn"), true);
            m_squadName = new CLabel(panel, CStr("LblSquadName"), true);
            m_squadIcon = new CIconWnd(panel, CStr("IcoSquad"), true);
            m_squadCount = new CLabel(panel, CStr("LblSquad"), true);
            m_hpIcon = new CIconWnd(panel, CStr("IcoHP"), true);
            m_hp = new CLabel(panel, CStr("LblHP"), true);
            m_info = new CPushButton(panel, CStr("BtnInfo"), true);
        }
        tree.PopNode();
        CreatePanels();
    }
    tree.PopNode();

    // All panel controls are created in the same block, so a non-null m_auto means every one of
    // them exists. The field starts at the panel's left edge when its rect is defined, and at 0
    // otherwise.
    if (m_auto) {
        m_auto->BringToFront(false);
        const PackedRect placed = m_bottomPanel->WindowRect();
        m_fieldOrigin = PackedPoint(placed.IsDefined() ? placed.Left() : 0, 0);
        // These four are the toggles that OnCommandState checks and OnCommandButton reads back
        // through IsDrawnDown.
        for (CPushButton* toggle : {m_split, m_join, m_auto, m_bridge})
            toggle->mode = PressToggle;
        FitBottomPanel();
        m_menu->BindHandler(HandlerClick, this, &CMapBattleWnd::OnMenuHandler);
        m_split->BindHandler(HandlerClick, this, &CMapBattleWnd::OnSplitHandler);
        m_join->BindHandler(HandlerClick, this, &CMapBattleWnd::OnJoinHandler);
        m_start->BindHandler(HandlerClick, this, &CMapBattleWnd::OnStartHandler);
        m_auto->BindHandler(HandlerClick, this, &CMapBattleWnd::OnAutoHandler);
        m_bridge->BindHandler(HandlerClick, this, &CMapBattleWnd::OnBridgeHandler);
        m_guard->BindHandler(HandlerClick, this, &CMapBattleWnd::OnGuardHandler);
        m_turn->BindHandler(HandlerClick, this, &CMapBattleWnd::OnTurnHandler);
        m_info->BindHandler(HandlerClick, this, &CMapBattleWnd::OnInfoHandler);
        m_bottomPanel->BindHandler(HandlerSize, this, &CMapBattleWnd::OnPanelSizeHandler);
    }
    // The engine keeps its defaults when the rules text is missing.
    LoadBattleRules("/rules/battle/battle");
    // Set even when the rules text was missing, so the destructor always pairs this load with
    // UnloadBattleRules.
    m_rulesLoaded = true;
    BindBattleHooks();
}

CMapBattleWnd::~CMapBattleWnd()
{
    // Hooks are unbound before the rules unload, so the engine cannot call back into a window that
    // is being torn down.
    UnbindBattleHooks();
    if (m_rulesLoaded)
        UnloadBattleRules();
    DisconnectSignals();
    battleOverHandler = nullptr;
}

// Maps a single button bit to its control. It returns null for any other value, for combined bits,
// and for every bit when the panel was never built.
CWindow* CMapBattleWnd::CommandControl(uint32_t bit) const
{
    switch (bit) {
    case kButtonMenu:
        return m_menu;
    case kButtonSplit:
        return m_split;
    case kButtonJoin:
        return m_join;
    case kButtonStart:
        return m_start;
    case kButtonTurn:
        return m_turn;
    case kButtonBridge:
        return m_bridge;
    case kButtonGuard:
        return m_guard;
    case kButtonAuto:
        return m_auto;
    default:
        return nullptr;
    }
}

// Looks up a control by the same UI tree names the constructor used. Unknown names, or controls
// that were never created, give null.
CWindow* CMapBattleWnd::Control(const char* name) const
{
    const CStr n(name);
    if (n == "BottomPanel")
        return m_bottomPanel;
    if (n == "Menu")
        return m_menu;
    if (n == "Split")
        return m_split;
    if (n == "Join")
        return m_join;
    if (n == "Start")
        return m_start;
    if (n == "Auto")
        return m_auto;
    if (n == "Bridge")
        return m_bridge;
    if (n == "Guard")
        return m_guard;
    if (n == "Turn")
        return m_turn;
    if (n == "LblSquadName")
        return m_squadName;
    if (n == "IcoSquad")
        return m_squadIcon;
    if (n == "LblSquad")
        return m_squadCount;
    if (n == "IcoHP")
        return m_hpIcon;
    if (n == "LblHP")
        return m_hp;
    if (n == "BtnInfo")
        return m_info;
    return nullptr;
}

void CMapBattleWnd::FitBottomPanel()
{
    if (!m_bottomPanel)
        return;
    // The panel fills what the field leaves free below it.
    const PackedRect requested = m_bottomPanel->RequestedRect();
    const PackedRect placed = m_bottomPanel->WindowRect();
    if (!requested.IsDefined() || !placed.IsDefined())
        return;
    // The panel keeps its requested left, top and right. Its height is the placed bottom minus the
    // field height. Example: requested top 200, placed bottom 320, field height 240 gives a bottom
    // of 280. A negative height leaves the panel as it was.
    const int32_t height = m_fieldView.fieldHeight;
    PackedRect rect(requested.Left(), requested.Top(), requested.Right(),
                    requested.Top() + placed.Bottom() - height);
    if (rect.Bottom() < rect.Top())
        return;
    m_bottomPanel->SetRect(rect, false);
}

// Show: the whole battle runs here.

bool CMapBattleWnd::HasScreen() const
{
    // A window with no battle parameters counts as having no screen.
    return m_params && m_params->noScreen == 0;
}

void CMapBattleWnd::OnShow()
{
    // The split and join buttons start hidden and the bridge starts unchecked, whether or not
    // there is a screen. Split reappears only below, once a screen is set up.
    if (m_split)
        m_split->Show(false, false);
    if (m_join)
        m_join->Show(false, false);
    if (m_bridge)
        m_bridge->SetChecked(false, true);
    CSound* startSound = nullptr;
    // Kept so that OnHide pops the palette only when this call pushed it, even if the parameters
    // change in between.
    m_hadScreen = HasScreen();
    // A battle is begun only when this is not a resume. Without a screen, the hooks are unbound so
    // the engine runs the battle without calling into this window.
    if (resumeFlag == 0 && m_params) {
        BeginBattle(m_params);
        if (m_hadScreen) {
            BindBattleHooks();
            startSound = new CSound("/Sounds/battle_begin");
            startSound->Play();
        } else {
            UnbindBattleHooks();
        }
    }
    if (m_hadScreen) {
        // Order matters: the battle palette fills m_screenPalette, the side colours then overwrite
        // slots 220–255, and only after that is the result set on the display, with the previous
        // palette saved by PushPalette.
        LoadBattlePalette();
        ApplySideColours();
        CCompositeWnd::OnShow();
        SetPaletteLock(true);
        PushPalette();
        SetDisplayPalette(m_screenPalette);
        if (m_split)
            m_split->Show(true, false);
        if (m_start)
            m_start->Enable(true, true);
    }
    // Returns only when the battle is over. The start sound is deleted after it, and the
    // battle-over handler and EndModal run after it too.
    if (m_params)
        FightSetUpBattle(resumeFlag);
    delete startSound;
    if (battleOverHandler)
        battleOverHandler();
    EndModal(m_window);
}

void CMapBattleWnd::OnHide()
{
    // Undoes OnShow's palette lock and push, and only when OnShow made them.
    if (m_hadScreen) {
        CCompositeWnd::OnHide();
        SetPaletteLock(false);
        PopPalette();
    }
    if (m_params)
        EndBattle();
    // The field view's sprites and the current squad pointer are dropped, so nothing from the
    // finished battle is used by the next one.
    m_fieldView.Clear();
    m_currentSquad = nullptr;
}

void CMapBattleWnd::LoadBattlePalette()
{
    RawResource palette;
    CStr name;
    // Non-siege battles share a palette between each five obstacle layouts. Layouts 0–4 use
    // BattleTopImg1 and 5–9 use BattleTopImg2.
    if (IsSiege())
        name = "BattleSiege";
    else
        name.Format("BattleTopImg%ld", long(g_battle.obstacleLayout / 5 + 1));
    PushResourceFolder();
    CResourceMgr::SetCurrentFolder(CPathMgr::Path(CPathMgr::kPalettes).Chars());
    // A palette shorter than m_screenPalette counts as a failure. The screen palette then keeps
    // its earlier contents.
    const bool loaded =
        CResourceMgr::LoadPalette(name.Chars(), palette) && palette.size >= sizeof m_screenPalette;
    PopResourceFolder();
    if (!loaded) {
        ShowResourceFault(CStr("Cannot load battle palette"));
        RepushResourceError();
        return;
    }
    m_battlePalette = palette.data;
    m_battlePaletteSize = palette.size;
    std::memcpy(m_screenPalette, palette.data, sizeof m_screenPalette);
}

void CMapBattleWnd::ApplySideColours()
{
    if (!m_unitsPalette || !m_params)
        return;
    // A colour number whose 18 shades would run past the units palette
    // takes the last group that fits.
    const int32_t groups = m_unitsPaletteSize / 3 / kSideShades;
    if (groups <= 0)
        return;
    auto group = [groups](const PlayerRecord* player) {
        const int32_t colour = PlayerColour(player);
        return (colour < groups ? colour : groups - 1) * kSideShades;
    };
    const int32_t a = group(m_params->attacker);
    const int32_t d = group(m_params->defender);
    for (int32_t i = 0; i < kSideShades; ++i) {
        // Each entry is one RGB triple of 3 bytes. The attacker's shades go to entries 220–237 and
        // the defender's to entries 238–255.
        std::memcpy(m_screenPalette + 3 * (220 + i), m_unitsPalette + 3 * (a + i), 3);
        std::memcpy(m_screenPalette + 3 * (238 + i), m_unitsPalette + 3 * (d + i), 3);
    }
}

// Painting and input.

void CMapBattleWnd::Paint(const PackedRect& rect)
{
    // Nothing is drawn without a bound canvas or when the clip push fails. The origin shift lets
    // the field view draw in its own field pixels. The pops mirror the pushes in reverse order.
    if (!m_canvas.IsBound() || !m_canvas.PushClip(rect))
        return;
    if (m_canvas.PushOrigin(m_fieldOrigin)) {
        m_fieldView.Draw(m_canvas);
        m_canvas.PopOrigin();
    }
    m_canvas.PopClip();
}

void CMapBattleWnd::OnClick(const PackedPoint& point)
{
    PackedPoint p = point;
    // Turns window pixels into field pixels. This is the inverse of the offset that OnFieldDirty
    // applies.
    p.Subtract(m_fieldOrigin);
    m_fieldView.OnTap(p);
}

void CMapBattleWnd::OnDoubleClick(const PackedPoint& point)
{
    PackedPoint p = point;
    p.Subtract(m_fieldOrigin);
    m_fieldView.OnAltTap(p);
}

void CMapBattleWnd::OnChar(uint16_t code)
{
    BattleKeyInput(code);
}

void CMapBattleWnd::OnClickHandler(CWindow*, intptr_t argument)
{
    // The argument carries a pointer to the click point. A zero argument is ignored.
    if (argument)
        OnClick(*reinterpret_cast<const PackedPoint*>(argument));
}

void CMapBattleWnd::OnDoubleClickHandler(CWindow*, intptr_t argument)
{
    if (argument)
        OnDoubleClick(*reinterpret_cast<const PackedPoint*>(argument));
}

void CMapBattleWnd::OnCharHandler(CWindow*, intptr_t argument)
{
    OnChar(uint16_t(argument));
}

void CMapBattleWnd::OnFieldDirty(const PackedRect& rect)
{
    // Undefined rects are dropped. Defined ones are moved from field pixels into window pixels
    // before invalidation.
    if (!rect.IsDefined())
        return;
    PackedRect r = rect;
    r.OffsetBy(m_fieldOrigin);
    m_window->Invalidate(r, true);
}

// Hooks.

void CMapBattleWnd::BindBattleHooks()
{
    // Without the panel nothing is bound, and the engine runs with no screen hooks from this
    // window. The constructor calls this, and OnShow calls it again for a fresh battle that has a
    // screen.
    if (!m_bottomPanel)
        return;
    BattleScreenHooks& h = g_battleHooks;
    h.sideTurn.Bind(this, &CMapBattleWnd::ShowSideBanner);
    h.splitAmount.Bind(this, &CMapBattleWnd::AskSplitCount);
    h.redraw.Bind(this, &CMapBattleWnd::OnFieldRebuild);
    h.waitStep.Bind(this, &CMapBattleWnd::OnFramePump);
    h.strength.Bind(this, &CMapBattleWnd::OnStrength);
    h.selection.Bind(this, &CMapBattleWnd::ShowSquadInfo);
    h.stateWords.Bind(this, &CMapBattleWnd::OnCommandState);
    h.orderInfo.Bind(this, &CMapBattleWnd::SetActionMode);
    m_fieldView.BindEngineHooks();
    m_fieldView.repaintHandler = [this](const PackedRect& rect) { OnFieldDirty(rect); };
    ConnectSignals();
}

void CMapBattleWnd::UnbindBattleHooks()
{
    BattleScreenHooks& h = g_battleHooks;
    h.sideTurn.Delete();
    h.splitAmount.Delete();
    h.redraw.Delete();
    h.waitStep.Delete();
    h.strength.Delete();
    h.selection.Delete();
    h.stateWords.Delete();
    h.orderInfo.Delete();
    // Once the handler is cleared, field view repaints stop reaching the window.
    m_fieldView.repaintHandler = nullptr;
    DisconnectSignals();
}

void CMapBattleWnd::ConnectSignals()
{
    // A close request is not refused here: the quit it raises stops the
    // battle as left unfinished (never saved), and the program shuts down;
    // the next start resumes from the save made before the battle.
    SpareButtonSignal.ConnectVoid(this, &CMapBattleWnd::OnMenuKey, m_spareConnection);
}

void CMapBattleWnd::DisconnectSignals()
{
    SpareButtonSignal.Disconnect(m_spareConnection);
}

void CMapBattleWnd::OnFieldRebuild()
{
    m_fieldView.Rebuild();
}

void CMapBattleWnd::OnFramePump()
{
    // Sprites that had nothing to play are reported done first, and only then is one frame
    // stepped.
    m_fieldView.ReleaseInstantEvents();
    FrameStep();
}

void CMapBattleWnd::OnStrength(uint32_t battleId, int32_t count)
{
    // A strength above zero is passed on as the flag. An unknown battle id finds no sprite, and
    // OnSquadChanged then does nothing.
    OnSquadChanged(m_fieldView.FindSprite(battleId), count > 0);
}

void CMapBattleWnd::OnSquadChanged(CBattleSprite* sprite, bool flag)
{
    if (!sprite)
        return;
    // Only the squad shown in the panel updates its labels. When its strength reaches zero, the
    // squad info is hidden.
    if (m_currentSquad && sprite->object == m_currentSquad) {
        if (flag) {
            const CSquad* squad = m_currentSquad;
            CStr text;
            text.Format("%ld", long(squad->count));
            m_squadCount->SetText(text, true);
            text.Format("%ld(%ld)", long(squad->hitPoints), long(squad->type ? squad->type->hp : 0));
            m_hp->SetText(text, true);
        } else {
            ShowSquadInfo(nullptr, false);
        }
    }
    m_fieldView.OnSquadChanged(sprite, flag);
}

void CMapBattleWnd::ShowSquadInfo(CSquad* squad, bool sideFlag)
{
    if (!m_bottomPanel)
        return;
    // The count and HP widgets follow whether a squad is given. The info button shows only when
    // its requested rect starts right of x 0. The name label is hidden even though its text is set
    // below.
    m_currentSquad = squad;
    const bool shown = squad != nullptr;
    m_squadIcon->Show(shown, false);
    m_squadCount->Show(shown, false);
    m_hpIcon->Show(shown, false);
    m_hp->Show(shown, false);
    const PackedRect infoRect = m_info->RequestedRect();
    m_info->Show(infoRect.IsDefined() && infoRect.Left() > 0, false);
    m_squadName->Show(false, false);
    if (!squad)
        return;
    const CSquadType* type = squad->type;
    m_squadName->SetText(type ? type->name : CStr(), false);
    PushResourceFolder();
    // The squad icon is loaded from the unit type's own folder. The side flag picks icon_r or
    // icon_l.
    CResourceMgr::SetCurrentFolder(
        CStr::Concat(CPathMgr::Path(CPathMgr::kObjectsUnits), type ? type->typeId : CStr()).Chars());
    m_squadIcon->SetImage(CStr(sideFlag ? "icon_r" : "icon_l"), true);
    PopResourceFolder();
    CStr text;
    text.Format("%ld", long(squad->count));
    m_squadCount->SetText(text, true);
    // Hit points under 2 show as 1, so a squad at 0 reads "1(max)".
    const int32_t hp = squad->hitPoints < 2 ? 1 : squad->hitPoints;
    text.Format("%ld(%ld)", long(hp), long(type ? type->hp : 0));
    m_hp->SetText(text, true);
    UpdateStatsPanel(type);
}

void CMapBattleWnd::OnCommandState(const BattleStateWords* words, uint32_t changed)
{
    if (!words || !m_bottomPanel)
        return;
    struct Entry {
        uint32_t bit;
        bool toggle;
    };
    static const Entry kEntries[] = {{kButtonMenu, false},  {kButtonSplit, true}, {kButtonJoin, true},
                                     {kButtonStart, false}, {kButtonAuto, true},  {kButtonBridge, true},
                                     {kButtonGuard, false}, {kButtonTurn, false}};
    // The engine changes several bits at once at times ("Split" and "Join"
    // together): every control whose bit changed follows.
    for (const Entry& e : kEntries) {
        // A changed mask of zero refreshes every control. Otherwise only controls whose bit
        // changed are touched. Word b enables, word c checks toggles and word a shows.
        if (changed != 0 && (changed & e.bit) == 0)
            continue;
        CWindow* control = CommandControl(e.bit);
        control->Enable((words->b & e.bit) != 0, true);
        if (e.toggle) {
            auto* button = static_cast<CButton*>(control);
            const bool checked = (words->c & e.bit) != 0;
            // Auto is set only when its drawn state differs from the engine's. The other toggles
            // are always set.
            if (e.bit != kButtonAuto || button->IsDrawnDown() != checked)
                button->SetChecked(checked, false);
        }
        control->Show((words->a & e.bit) != 0, false);
    }
}

void CMapBattleWnd::SetActionMode(uint32_t mode)
{
    if (!m_turn)
        return;
    static const char* const kPictures[4] = {"", "/Images/Btn/BtlAtk", "/Images/Btn/BtlAtkRng",
                                             "/Images/Btn/BtlMove"};
    // Mode 0 hides the button and modes 1–3 pick its picture. Any higher mode leaves it unchanged,
    // and the empty picture at index 0 is never used.
    if (mode == 0) {
        m_turn->Show(false, false);
    } else if (mode <= 3) {
        m_turn->SetImage(CStr(kPictures[mode]), true);
        m_turn->Show(true, false);
    }
}

void CMapBattleWnd::OnCommandButton(uint32_t code)
{
    // The toggles tell the engine how they look before the command goes.
    if (CWindow* control = CommandControl(code)) {
        // Before the command goes out, each toggle's drawn state is copied into word c, so the
        // engine reads the state the user sees. Other codes go straight to BattleCommand.
        if (code == kButtonSplit || code == kButtonJoin || code == kButtonAuto || code == kButtonBridge) {
            const bool down = static_cast<CButton*>(control)->IsDrawnDown();
            if (down)
                g_battleStateWords.c |= code;
            else
                g_battleStateWords.c &= ~code;
        }
    }
    BattleCommand(code);
}

void CMapBattleWnd::OnSplitHandler(CWindow*, intptr_t)
{
    OnCommandButton(kButtonSplit);
}
void CMapBattleWnd::OnJoinHandler(CWindow*, intptr_t)
{
    OnCommandButton(kButtonJoin);
}
void CMapBattleWnd::OnStartHandler(CWindow*, intptr_t)
{
    OnCommandButton(kButtonStart);
}
void CMapBattleWnd::OnAutoHandler(CWindow*, intptr_t)
{
    OnCommandButton(kButtonAuto);
}
void CMapBattleWnd::OnBridgeHandler(CWindow*, intptr_t)
{
    OnCommandButton(kButtonBridge);
}
void CMapBattleWnd::OnGuardHandler(CWindow*, intptr_t)
{
    OnCommandButton(kButtonGuard);
}
void CMapBattleWnd::OnTurnHandler(CWindow*, intptr_t)
{
    OnCommandButton(kButtonTurn);
}
void CMapBattleWnd::OnMenuHandler(CWindow*, intptr_t)
{
    OnMenu();
}
void CMapBattleWnd::OnInfoHandler(CWindow*, intptr_t)
{
    OnSquadInfoButton();
}
// The panel is refitted on every resize, so it keeps filling the space the field leaves.
void CMapBattleWnd::OnPanelSizeHandler(CWindow*, intptr_t)
{
    FitBottomPanel();
}
// The spare button signal opens the same menu as the menu icon.
void CMapBattleWnd::OnMenuKey()
{
    OnMenu();
}
