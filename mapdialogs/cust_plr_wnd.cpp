/*
 * Two modal windows for setting up a human player before play. CCustSkillsWnd splits a fixed pool
 * of skill points among a hero's three skills, and OK is enabled only when none are left.
 * CCustPlrWnd lets the player pick a flag colour, a start position and a custom hero, and shows
 * the player's army and a mini-map. Picking a start position swaps the whole content of this
 * player's record (capital, name, slot types, army, hero skills and provinces) with the chosen
 * position's record, and first swaps back the position held before. Colour changes are traded with
 * other players, and the mini-map's colour hook marks the provinces of other owners.
 */
#include "mapdialogs/cust_plr_wnd.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/game_world.h"
#include "game/player_colour.h"
#include "game/player_record.h"
#include "game/province_record.h"
#include "game/running_game.h"
#include "game/squad_type.h"
#include "mapdialogs/item_list_wnd.h"
#include "mapdialogs/mini_map.h"
#include "ui/child_path.h"
#include "ui/label.h"
#include "ui/layout_box.h"
#include "ui/markup_wnd.h"
#include "ui/text_format.h"
#include "ui/value_scroller.h"
#include "ui/window_mgr.h"

namespace {

// Flag colours run from 0 to 5; the flag picture number is the colour plus one.
constexpr int32_t kColours = 6;

// A record counts as a start position when its assignment is 0 or at least 128.
bool IsStartPosition(const PlayerRecord& player)
{
    return player.assignment == 0 || player.assignment >= 128;
}

// Records are matched by address; the result is -1 with no world or when the record is not in it.
int IndexOf(const CGameWorld* world, const PlayerRecord* player)
{
    for (int i = 0; world && i < world->PlayerCount(); ++i)
        if (&world->Player(i) == player)
            return i;
    return -1;
}

// The owner's flag number for a province of a player, 6 for a neutral one.
uint8_t ProvinceFlagColour(const CGameWorld& world, int index)
{
    const ProvinceRecord& province = world.Province(index);
    // Neutral provinces, and provinces whose owner id matches no player, return the neutral id
    // instead of a flag number.
    if (province.ownerId >= ProvinceRecord::kNeutralId)
        return ProvinceRecord::kNeutralId;
    for (int i = 0; i < world.PlayerCount(); ++i)
        if (world.Player(i).playerId == province.ownerId)
            return world.Player(i).flagNumber;
    return ProvinceRecord::kNeutralId;
}

CStr CapitalName(const CGameWorld* world, const PlayerRecord& player)
{
    // An out-of-range capital index or a missing world gives an empty name.
    if (!world || player.capital >= world->ProvinceCount())
        return CStr();
    return world->Province(player.capital).name;
}

}  // namespace

// ---- CCustSkillsWnd ----

CCustSkillsWnd::CCustSkillsWnd(CWindow* parent, const CStr& path) : CFrameWnd(parent, path, true)
{
    m_lblName = new CLabel(this, ChildPath(path, "LblName"), true);
    new CLabel(this, ChildPath(path, "LblHero"), true);
    new CLabel(this, ChildPath(path, "LblSkills"), true);
    new CTextWnd(this, ChildPath(path, "RtBattle"), true);
    new CTextWnd(this, ChildPath(path, "RtBuilder"), true);
    new CTextWnd(this, ChildPath(path, "RtStealth"), true);
    static const char* const kScrollers[] = {"ScrBattle", "ScrBuilder", "ScrStealth"};
    // The scrollers, like m_skills, are ordered battle, builder, stealth.
    for (int32_t i = 0; i < 3; ++i) {
        m_scrollers[i] = new CValueScroller(this, ChildPath(path, kScrollers[i]), true);
        m_scrollers[i]->valueChanged.Bind(this, &CCustSkillsWnd::OnSkillChanged);
    }
    m_rtPointsLeft = new CTextWnd(this, ChildPath(path, "RtPtLeft"), true);
    m_btnOk = new CPushButton(this, ChildPath(path, "BtnOk"));
    m_btnCancel = new CPushButton(this, ChildPath(path, "BtnCancel"));
    m_btnOk->BindHandler(HandlerClick, this, &CCustSkillsWnd::OnOk);
    m_btnCancel->BindHandler(HandlerClick, this, &CCustSkillsWnd::OnCancel);
}

CCustSkillsWnd::~CCustSkillsWnd()
{
    PrepareDestroy();
}

void CCustSkillsWnd::Setup(HeroRecord* hero)
{
    m_hero = hero;
    if (hero == nullptr)
        return;
    m_lblName->SetText(hero->owner ? hero->owner->name : hero->name, true);
    m_skills[0] = hero->battle;
    m_skills[1] = hero->builder;
    m_skills[2] = hero->stealth;
    // Points left are the pool minus the three values; it goes negative when the hero already
    // holds more than the pool.
    m_pointsLeft = kSkillPoints - (m_skills[0] + m_skills[1] + m_skills[2]);
    for (int32_t i = 0; i < 3; ++i) {
        // Each skill is at least 1 and at most its own value plus the points still free, so
        // raising one skill cannot overspend the pool.
        m_scrollers[i]->SetMin(1, false);
        m_scrollers[i]->SetMax(m_skills[i] + (m_pointsLeft > 0 ? m_pointsLeft : 0), false);
    }
    // Values are set only after all limits are set, so no value is clamped against a stale
    // maximum.
    for (int32_t i = 0; i < 3; ++i)
        m_scrollers[i]->SetValue(m_skills[i], true, true);
}

void CCustSkillsWnd::OnSkillChanged(CValueScroller* scroller)
{
    // Only the scroller that changed updates its skill; the others keep their stored values.
    for (int32_t i = 0; i < 3; ++i)
        if (m_scrollers[i] == scroller)
            m_skills[i] = static_cast<uint8_t>(scroller->Value());
    m_pointsLeft = kSkillPoints - (m_skills[0] + m_skills[1] + m_skills[2]);
    // A hero given more points than the window hands out keeps its values
    // until the user lowers them; no maximum is set below a value.
    for (int32_t i = 0; i < 3; ++i)
        m_scrollers[i]->SetMax(m_skills[i] + (m_pointsLeft > 0 ? m_pointsLeft : 0), true);
    FormatTextControl(m_rtPointsLeft, m_pointsLeft);
    // OK is enabled only when every point is spent, neither more nor fewer.
    m_btnOk->Enable(m_pointsLeft == 0, true);
}

void CCustSkillsWnd::OnOk(CWindow*, intptr_t)
{
    if (m_hero != nullptr) {
        m_hero->battle = m_skills[0];
        m_hero->builder = m_skills[1];
        m_hero->stealth = m_skills[2];
        // The name label's text is written back to the owning player; Setup took that text from
        // the owner when there is one.
        if (m_hero->owner != nullptr)
            m_hero->owner->name = m_lblName->Text();
    }
    SetModalResult(ResultOk);
    EndModal(this);
}

void CCustSkillsWnd::OnCancel(CWindow*, intptr_t)
{
    SetModalResult(ResultCancel);
    EndModal(this);
}

// ---- CCustPlrWnd ----

CCustPlrWnd::CCustPlrWnd(CWindow* parent, const CStr& path) : CFrameWnd(parent, path, true)
{
    m_miniMap = new CMiniMap(this, ChildPath(path, "MiniMap"), true);
    m_lblColour = new CLabel(this, ChildPath(path, "LblColor"), true);
    m_lblCapital = new CLabel(this, ChildPath(path, "LblCapital"), true);
    m_lblHero = new CLabel(this, ChildPath(path, "LblHero"), true);
    m_lblHeroName = new CLabel(this, ChildPath(path, "LblHeroName"), true);
    m_rtArmyUnits = new CTextWnd(this, ChildPath(path, "RtArmyUnits"), true);
    m_rtArmyUnits->SetVAlign(AlignCentre, true);
    m_scrColour = new CValueScroller(this, ChildPath(path, "ScrColor"), true);
    m_icoColour = new CIconWnd(this, ChildPath(path, "IcoColor"));
    m_scrCapital = new CValueScroller(this, ChildPath(path, "ScrCapital"), true);
    m_scrCapital->flags |= ScrollerTextSuspended;
    m_rtSkills = new CTextWnd(this, ChildPath(path, "RtSkills"), true);
    m_army = new CItemListWnd(this, ChildPath(path, "Army"), true);
    m_army->SetDisplayFlags(false, false, false);
    m_army->options |= ItemListOpenDescr;
    static const char* const kArmyButtons[] = {"BtnArmy1", "BtnArmy2", "BtnArmy3", "BtnArmy4"};
    for (int32_t i = 0; i < 4; ++i) {
        m_btnArmy[i] = new CPushButton(this, ChildPath(path, kArmyButtons[i]));
        m_btnArmy[i]->BindHandler(HandlerClick, this, &CCustPlrWnd::OnArmyButton);
    }
    m_btnHero = new CPushButton(this, ChildPath(path, "BtnCustHero"));
    m_btnStart = new CButton(this, ChildPath(path, "BtnStart"), true);
    m_skillsWnd = new CCustSkillsWnd(this, ChildPath(path, "CustSkillsWnd"));
    m_skillsWnd->Show(false, false);
    m_scrColour->valueChanged.Bind(this, &CCustPlrWnd::OnColourChanged);
    m_scrCapital->valueChanged.Bind(this, &CCustPlrWnd::OnCapitalChanged);
    m_btnHero->BindHandler(HandlerClick, this, &CCustPlrWnd::OnCustomHero);
    m_btnStart->BindHandler(HandlerClick, this, &CCustPlrWnd::OnStart);
    MiniMapColourHook.Bind(this, &CCustPlrWnd::ProvinceColour);
}

CCustPlrWnd::~CCustPlrWnd()
{
    PrepareDestroy();
    MiniMapColourHook.Release(this);
}

CGameWorld* CCustPlrWnd::World() const
{
    return GameWorld();
}

void CCustPlrWnd::OnShow()
{
    // Capture is pushed on show and removed on hide, so the pair stays balanced as the window
    // opens and closes.
    CWindowMgr::PushCapture(this);
    CFrameWnd::OnShow();
}

void CCustPlrWnd::OnHide()
{
    CWindowMgr::RemoveCapture(this);
    CFrameWnd::OnHide();
}

void CCustPlrWnd::Setup(PlayerRecord* player)
{
    CGameWorld* world = World();
    m_player = player;
    if (world == nullptr || player == nullptr)
        return;
    SetSideColour(PlayerColour(player), false);
    // Rebinds the hook on each Setup; the destructor releases it.
    MiniMapColourHook.Bind(this, &CCustPlrWnd::ProvinceColour);
    m_miniMap->SetMissionPreview(Game().missionPath);
    SetText(LocaleFormat("PlrWndTitle", HumanSeat(player)), true);
    // Both indices start at the player's own record; m_heldIndex then tracks which record's
    // position is currently swapped in.
    m_originalIndex = m_heldIndex = static_cast<uint8_t>(IndexOf(world, player));

    m_scrColour->SetMin(0, false);
    m_scrColour->SetMax(kColours - 1, false);
    // Colour 0 is applied upward, so it moves up past any colour that an earlier human holds.
    ApplyColour(0, true);
    m_scrColour->SetValue(0, true, true);
    // The colour scroller is disabled when earlier humans hold all six colours.
    m_scrColour->Window()->Enable(FreeColourCount() > 0, true);

    // Only start positions at or after this player's index can be chosen. With start positions at
    // indices 0, 2 and 5 and the player at 2, the scroller runs from 1 to 2.
    int32_t before = 0, positions = 0;
    for (int i = 0; i < world->PlayerCount(); ++i) {
        if (!IsStartPosition(world->Player(i)))
            continue;
        ++positions;
        if (i < m_originalIndex)
            ++before;
    }
    m_scrCapital->SetMin(before, false);
    m_scrCapital->SetMax(positions - 1, false);
    m_scrCapital->ValueLabel()->SetText(CapitalName(world, *player), true);
    m_scrCapital->SetValue(before, true, true);
    RefreshHero();
    RefreshArmy();
}

void CCustPlrWnd::RefreshHero()
{
    if (m_player == nullptr)
        return;
    m_lblHeroName->SetText(m_player->name, true);
    FormatTextControl(m_rtSkills, m_player->hero.battle, m_player->hero.builder, m_player->hero.stealth);
}

void CCustPlrWnd::RefreshArmy()
{
    if (m_player == nullptr)
        return;
    m_army->Fill(m_player->army, SquadFaceLeft, true, true, false);
    for (int32_t i = 0; i < 4; ++i) {
        CStr picture;
        // Slots beyond the player's slot types leave their button with an empty picture path.
        if (static_cast<size_t>(i) < m_player->slotTypes.size())
            picture.Format("/Objects/Units/%s/Icon_l", m_player->slotTypes[static_cast<size_t>(i)]);
        m_btnArmy[i]->SetImage(picture, true);
    }
}

void CCustPlrWnd::ApplyColour(uint8_t colour, bool upward)
{
    CGameWorld* world = World();
    if (world == nullptr || m_player == nullptr)
        return;
    const int self = IndexOf(world, m_player);
    const uint8_t old = m_player->flagNumber;
    uint8_t c = colour;
    // Earlier humans keep their colours; the passes end at a free one (at
    // most five humans come before).
    for (int pass = 0; pass <= kColours; ++pass) {
        bool changed = false;
        for (int i = 0; i < self; ++i) {
            const PlayerRecord& other = world->Player(i);
            if (other.IsHuman() && other.flagNumber == c) {
                c = upward ? static_cast<uint8_t>((c + 1) % kColours)
                           : static_cast<uint8_t>((c + kColours - 1) % kColours);
                changed = true;
            }
        }
        if (!changed)
            break;
    }
    // Colours are traded, never shared.
    for (int i = 0; i < world->PlayerCount(); ++i) {
        PlayerRecord& other = world->Player(i);
        // Earlier humans and the player himself are skipped; any other player holding the new
        // colour receives the player's old one.
        if (&other == m_player || (other.IsHuman() && i <= self))
            continue;
        if (other.flagNumber == c)
            other.flagNumber = old;
    }
    m_scrColour->SetValue(c, true, false);
    m_player->flagNumber = c;
    // His squads change colour with his flag.
    SetSideColour(PlayerColour(m_player), true);
    CStr picture;
    // The flag picture for colour c is number c + 1, so colour 2 shows Flag3.
    picture.Format("%sFlag%ld", "/Images/Icons/", c + 1);
    m_icoColour->SetImage(picture, true);
    // The mini-map is repainted because the colour hook reads flag numbers.
    m_miniMap->Invalidate(UndefinedRect, true);
}

int32_t CCustPlrWnd::FreeColourCount() const
{
    const CGameWorld* world = World();
    const int self = IndexOf(world, m_player);
    int32_t earlier = 0;
    for (int i = 0; i < self; ++i)
        earlier += world->Player(i).IsHuman() ? 1 : 0;
    // Counts only humans before this player; those after are skipped because their colours give
    // way instead.
    return kColours - earlier;
}

void CCustPlrWnd::OnColourChanged(CValueScroller* scroller)
{
    if (m_player == nullptr)
        return;
    const int32_t value = scroller->Value();
    // The direction is upward when the scroller moved above the current flag, so skipping
    // continues the way the user scrolled.
    ApplyColour(static_cast<uint8_t>(value), value > m_player->flagNumber);
}

uint8_t CCustPlrWnd::NthStartPosition(int32_t n) const
{
    const CGameWorld* world = World();
    for (int i = 0; world && i < world->PlayerCount(); ++i) {
        if (!IsStartPosition(world->Player(i)))
            continue;
        // n is zero-based; if there are fewer start positions than n + 1, record 0 is returned.
        if (n-- == 0)
            return static_cast<uint8_t>(i);
    }
    return 0;
}

void CCustPlrWnd::OnCapitalChanged(CValueScroller* scroller)
{
    CGameWorld* world = World();
    if (world == nullptr || m_player == nullptr)
        return;
    // The held position is swapped back first, restoring the records to their state before the
    // last choice; at the start the held record is the player's own, and a swap with itself does
    // nothing.
    if (m_heldIndex < world->PlayerCount())
        SwapStartPosition(&world->Player(m_heldIndex));
    const uint8_t chosen = NthStartPosition(scroller->Value());
    PlayerRecord& record = world->Player(chosen);
    scroller->ValueLabel()->SetText(CapitalName(world, record), true);
    m_miniMap->SetBlinkProvince(record.capital);
    // The swap runs after the name and blink are read from the chosen record, while it still holds
    // that position's content.
    SwapStartPosition(&record);
    m_heldIndex = chosen;
    RefreshArmy();
}

void CCustPlrWnd::SwapStartPosition(PlayerRecord* other)
{
    CGameWorld* world = World();
    if (world == nullptr || m_player == nullptr || other == nullptr || other == m_player)
        return;
    PlayerRecord& p = *m_player;
    PlayerRecord& o = *other;
    std::swap(p.capital, o.capital);
    std::swap(p.name, o.name);
    std::swap(p.slotTypes, o.slotTypes);
    // The army is exchanged through a temporary copy, using CopyFrom on each side.
    CArmy army(p.army);
    p.army.CopyFrom(o.army);
    o.army.CopyFrom(army);
    std::swap(p.hero.battle, o.hero.battle);
    std::swap(p.hero.builder, o.hero.builder);
    std::swap(p.hero.stealth, o.hero.stealth);
    RefreshHero();
    // The lists are taken first: each province changes hands once.
    std::vector<ProvinceRecord*> ofP, ofO;
    for (int i = 0; i < world->ProvinceCount(); ++i) {
        ProvinceRecord& province = world->Province(i);
        if (province.owner == &p)
            ofP.push_back(&province);
        if (province.owner == &o)
            ofO.push_back(&province);
    }
    for (ProvinceRecord* province : ofP)
        AssignProvince(province, &o);
    for (ProvinceRecord* province : ofO)
        AssignProvince(province, &p);
}

void CCustPlrWnd::AssignProvince(ProvinceRecord* province, PlayerRecord* player)
{
    if (province == nullptr)
        return;
    province->owner = player;
    // Any existing garrison is cleared first; a null owner leaves the province without a garrison
    // and with its flag at 0.
    province->garrison.Clear();
    if (player == nullptr) {
        province->garrisonFlag = 0;
        return;
    }
    province->ownerId = player->playerId;
    // The province of the old capital is an ordinary one for its new owner.
    province->castle.capital = player->capital == province->index ? 1 : 0;
    const CValueArray& counts = province->garrison.definitionCounts;
    // One squad is built per slot type, up to the number of definition counts; negative counts
    // become 0.
    const int n = std::min<int>(static_cast<int>(player->slotTypes.size()), counts.Count());
    for (int i = 0; i < n; ++i) {
        CSquad squad;
        squad.SetType(FindSquadType(player->slotTypes[static_cast<size_t>(i)]));
        squad.count = counts[i] < 0 ? 0 : counts[i];
        province->garrison.AddSquadCopy(squad);
    }
    province->garrisonFlag = 1;
}

void CCustPlrWnd::ProvinceColour(uint8_t* pixel)
{
    const CGameWorld* world = World();
    // The pixel holds a province index; values beyond the province count are left unchanged.
    if (world == nullptr || *pixel >= world->ProvinceCount())
        return;
    const ProvinceRecord& province = world->Province(*pixel);
    *pixel = province.owner != nullptr && province.owner != m_player ? 7 : ProvinceFlagColour(*world, *pixel);
}

void CCustPlrWnd::OnArmyButton(CWindow* button, intptr_t)
{
    for (int32_t i = 0; i < 4; ++i)
        if (m_btnArmy[i] == button)
            ShowSquadType(i);
}

void CCustPlrWnd::OnCustomHero(CWindow*, intptr_t)
{
    if (m_player == nullptr)
        return;
    // 255 is passed while the skills window is open; afterwards the player's capital blinks again.
    m_miniMap->SetBlinkProvince(255);
    m_skillsWnd->Setup(&m_player->hero);
    // The guard reports whether this window still exists after the modal run; if not, no member is
    // touched.
    WindowGuard guard(this);
    RunModal(m_skillsWnd);
    if (!guard.Alive())
        return;
    RefreshHero();
    m_miniMap->SetBlinkProvince(m_player->capital);
}

void CCustPlrWnd::OnStart(CWindow*, intptr_t)
{
    SetModalResult(ResultOk);
    EndModal(this);
}
