/*
 * The base window of the questions that send raiders. It creates its named children from the
 * layout node, and Offer ties it to a request record and sets up the raider scroller. Each
 * scroller change recomputes the chance, the gold cost and the remaining treasury from that
 * record. Subclasses bind the handlers through BindHandlers, read ChosenRaiders in their own OK
 * handler, and end through Answer. Cancel clears the record's confirmed byte before ending.
 */
#include "mapdialogs/raiders_wnd.h"

#include "game/game_rules.h"
#include "game/resource_bundle.h"
#include "mapdialogs/castle_work_wnd.h"
#include "mapdialogs/dialog_children.h"
#include "players/request_records.h"
#include "ui/label.h"
#include "ui/markup_wnd.h"
#include "ui/res_wnd.h"
#include "ui/text_format.h"
#include "ui/window_mgr.h"

CRaidersWnd::CRaidersWnd(CWindow* parent, const CStr& path, bool load, bool namesProvince)
    : CFrameWnd(parent, path, load)
{
    DialogNodeScope scope(path);
    // If the layout node cannot be entered, no child is created and every child pointer stays
    // null.
    if (!scope.Entered())
        return;
    m_background = static_cast<CIconWnd*>(CreateNamedControl(this, "IcoBg"));
    if (namesProvince)
        m_province = static_cast<CTextWnd*>(CreateNamedControl(this, "RtProvince"));
    m_player = static_cast<CTextWnd*>(CreateNamedControl(this, "RtPlayer"));
    m_raidersLabel = static_cast<CLabel*>(CreateNamedControl(this, "LblRaiders"));
    m_raidersIcon = static_cast<CIconWnd*>(CreateNamedControl(this, "IcoRaiders"));
    // The scroller is reached through its interface rather than by casting the created control.
    if (CWindow* scroller = CreateNamedControl(this, "ScrRaiders"))
        m_raiders = static_cast<CValueScroller*>(scroller->QueryInterface(IidValueScroller));
    m_chanceLabel = static_cast<CLabel*>(CreateNamedControl(this, "LblChance"));
    m_chance = static_cast<CTextWnd*>(CreateNamedControl(this, "RtChance"));
    m_costLabel = static_cast<CLabel*>(CreateNamedControl(this, "LblCost"));
    m_cost = static_cast<CTextWnd*>(CreateNamedControl(this, "RtCost"));
    m_treasuryLabel = static_cast<CLabel*>(CreateNamedControl(this, "LblTreasury"));
    m_treasury = static_cast<CResWnd*>(CreateNamedControl(this, "ResTreasury"));
    m_ok = static_cast<CPushButton*>(CreateNamedControl(this, "BtnOk"));
    m_cancel = static_cast<CPushButton*>(CreateNamedControl(this, "BtnCancel"));
}

CRaidersWnd::~CRaidersWnd()
{
    // The binding to OnRaidersChanged is cleared before teardown begins.
    if (m_raiders)
        m_raiders->valueChanged.Clear();
    PrepareDestroy();
}

void CRaidersWnd::Offer(RaidersOfferArgs* offer)
{
    m_offer = offer;
    if (offer == nullptr)
        return;
    FormatTextControl(m_chance, offer->chance, 1);
    if (m_raiders != nullptr) {
        m_raiders->SetMin(1, false);
        m_raiders->SetMax(offer->maxRaiders, false);
        // Setting the value with notification runs OnRaidersChanged once, when it is bound. The
        // chance, cost and treasury then show one raider from the start.
        m_raiders->SetValue(1, true, true);
    }
}

void CRaidersWnd::OnRaidersChanged(CValueScroller* scroller)
{
    if (m_offer == nullptr || scroller == nullptr)
        return;
    const int32_t n = scroller->Value();
    // For example, with n = 3 the cost is that of three raiders at the offer's raider cost. The
    // treasury shows the offer's treasury minus that bundle.
    const CResourceBundle cost = GameRules::RaidersCost(m_offer->raiderCost, n);
    FormatTextControl(m_chance, m_offer->chance, n);
    FormatTextControl(m_cost, cost.GetByChars("gold"));
    ShowResourceAmounts(m_treasury, CResourceBundle::SubtractedCopy(m_offer->treasury, cost), true);
}

void CRaidersWnd::OnCancel(CWindow*, intptr_t)
{
    if (m_offer != nullptr)
        m_offer->confirmed = 0;
    Answer(false);
}

int16_t CRaidersWnd::ChosenRaiders() const
{
    // Without a scroller the count of raiders chosen is 0.
    return static_cast<int16_t>(m_raiders != nullptr ? m_raiders->Value() : 0);
}

void CRaidersWnd::Answer(bool confirmed)
{
    SetModalResult(confirmed ? ResultOk : ResultCancel);
    EndModal(this);
}
