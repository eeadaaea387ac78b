/*
 * Runs the market dialog over a trade request. The constructor builds three give buttons, three
 * get buttons and a frame with the exchange line, slider, rate line and accept button, and binds
 * every handler. Setup must come before use: it copies the request's treasury into the committed
 * and shown bundles, limits the kinds and builds one rate pair for each ordered pair of distinct
 * kinds. A choice flows SelectFrom to SelectTo to UpdateExchange to OnSliderChanged, each
 * resetting the shown treasury from the committed one. Accept folds the slider's exchange into the
 * committed treasury; OK writes the shown treasury and the exchanges to the request, and Cancel
 * only clears its confirmation.
 */
#include "mapdialogs/trading_wnd.h"

#include <algorithm>
#include <new>

#include "core/font.h"
#include "core/path_mgr.h"
#include "core/resource_mgr.h"
#include "core/ui_mgr.h"
#include "game/game_rules.h"
#include "game/game_world.h"
#include "mapdialogs/dialog_controls.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/child_path.h"
#include "ui/label.h"
#include "ui/markup_wnd.h"
#include "ui/res_wnd.h"
#include "ui/scroll_bar.h"
#include "ui/text_format.h"
#include "ui/ui_link.h"
#include "ui/window_mgr.h"

namespace {

// Indexed by kind; each table needs kMaxKinds names.
const char* const kLeftNames[CTradingWnd::kMaxKinds] = {"BtnResL1", "BtnResL2", "BtnResL3"};
const char* const kRightNames[CTradingWnd::kMaxKinds] = {"BtnResR1", "BtnResR2", "BtnResR3"};

// An index outside the bundle reads as 0, so kind 2 of a two-entry bundle counts as none held.
int32_t AmountAt(const CResourceBundle& bundle, int32_t index)
{
    return index >= 0 && index < bundle.Count() ? int32_t(bundle[index]) : 0;
}

CStr IconPath(int32_t kind)
{
    return CStr::Concat(CPathMgr::Path(CPathMgr::kImagesIcons), ResourceKindName(kind));
}

// Without an active world the button count is the only limit, leaving the treasury's own length to
// narrow it in Setup.
int32_t WorldKindCount()
{
    if (const CGameWorld* world = ActiveWorld())
        return static_cast<int32_t>(world->kinds.size());
    return CTradingWnd::kMaxKinds;
}

}  // namespace

CTradingWnd::CTradingWnd(CWindow* parent, const CStr& layoutName, bool load)
    : CFrameWnd(parent, DialogLayoutPath(layoutName), load)
{
    const CStr& path = m_link.Path();
    m_left.assign(kMaxKinds, nullptr);
    m_right.assign(kMaxKinds, nullptr);
    m_lblYou = new CLabel(this, ChildPath(path, "LblYou"), true);
    m_lblTrade = new CLabel(this, ChildPath(path, "LblTrade"), true);
    m_lblMarket = new CLabel(this, ChildPath(path, "LblMarket"), true);
    const int32_t blank = SelectFont(0).GetGlyph(' ').width;
    // Four and a half blanks of font 0 in integer arithmetic: a blank 6 wide gives 24 + 3 = 27.
    const int16_t column = static_cast<int16_t>(blank * 4 + blank / 2);
    for (int i = 0; i < kMaxKinds; ++i)
        m_left[static_cast<size_t>(i)] = new CButtonEx(this, ChildPath(path, kLeftNames[i]));
    for (int i = 0; i < kMaxKinds; ++i)
        m_right[static_cast<size_t>(i)] = new CButtonEx(this, ChildPath(path, kRightNames[i]));
    for (std::vector<CButtonEx*>* side : {&m_left, &m_right}) {
        for (CButtonEx* button : *side) {
            button->mode = PressRadio;
            button->columnWidth = column;
        }
    }
    const CStr framePath = ChildPath(path, "FrameWnd");
    m_frame = new CFrameWnd(this, framePath, true);
    // The flag is set before UpdateMargins so the margins are recomputed with it.
    m_frame->noMargins = 1;
    m_frame->UpdateMargins();
    m_rtTradingIcon = new CTextWnd(m_frame, ChildPath(framePath, "RtTradingIcon"), true);
    m_scrTrading = new CScrollBar(m_frame, ChildPath(framePath, "ScrTrading"), true);
    m_rtTradingCost = new CTextWnd(m_frame, ChildPath(framePath, "RtTradingCost"), true);
    m_btnAccept = new CPushButton(m_frame, ChildPath(framePath, "BtnAccept"), true);
    m_resTreasury = new CResWnd(this, ChildPath(path, "ResTreasury"), true);
    m_btnOk = new CPushButton(this, ChildPath(path, "BtnOk"), true);
    m_btnCancel = new CPushButton(this, ChildPath(path, "BtnCancel"), true);

    m_btnAccept->BindHandler(HandlerClick, this, &CTradingWnd::OnAccept);
    m_btnOk->BindHandler(HandlerClick, this, &CTradingWnd::OnOk);
    m_btnCancel->BindHandler(HandlerClick, this, &CTradingWnd::OnCancel);
    for (CButtonEx* button : m_left)
        button->BindHandler(HandlerClick, this, &CTradingWnd::OnFromClick);
    for (CButtonEx* button : m_right)
        button->BindHandler(HandlerClick, this, &CTradingWnd::OnToClick);
    m_scrTrading->scrolled.Bind(this, &CTradingWnd::OnSliderChanged);
}

CTradingWnd::~CTradingWnd()
{
    PrepareDestroy();
}

void CTradingWnd::Setup(TradingRequest* record)
{
    m_record = record;
    m_pairs.clear();
    m_made.clear();
    // The slider exchange is cleared before the null check, so even a null record leaves no stale
    // exchange; the treasury bundles then keep their earlier contents.
    m_onSlider = MarketExchange();
    if (m_record == nullptr)
        return;
    m_shown = m_record->treasury;
    // Example for the kind count below: with kMaxKinds 3, a world of 4 kinds and a treasury of 2
    // entries, two kinds can trade.
    m_committed = m_shown;
    // A bundle shorter than the world's kinds cannot trade what it does not hold.
    m_kindCount = static_cast<int16_t>(std::min<int32_t>({kMaxKinds, WorldKindCount(), m_shown.Count()}));
    {
        ResourceFolderScope folder;
        // The pictures set in this block are named by kind alone, so they are looked up with the
        // icon folder as the current resource folder.
        CResourceMgr::SetCurrentFolder(CPathMgr::Path(CPathMgr::kImagesIcons).Chars());
        for (int i = 0; i < kMaxKinds; ++i) {
            CButtonEx* left = m_left[static_cast<size_t>(i)];
            CButtonEx* right = m_right[static_cast<size_t>(i)];
            if (i < m_kindCount) {
                const CStr name = ResourceKindName(i);
                const CStr caption = LocaleText(name.Chars());
                for (CButtonEx* button : {left, right}) {
                    button->SetPicture(name, false);
                    button->SetText2(caption, false);
                }
            } else {
                // Buttons past the kind count are hidden here and never shown again, since the
                // loop below and both click searches stop at m_kindCount.
                left->Show(false, false);
                right->Show(false, false);
            }
        }
    }
    // n kinds give n times n-1 pairs, 6 for three kinds; a negative b from the rates is raised to
    // 0, which the rate line and slider treat as no rate.
    for (int16_t from = 0; from < m_kindCount; ++from) {
        for (int16_t to = 0; to < m_kindCount; ++to) {
            if (to == from)
                continue;
            auto pair = std::make_unique<TradingPair>();
            pair->from = static_cast<uint16_t>(from);
            pair->to = static_cast<uint16_t>(to);
            TradingRates(m_record->player, from, to, &pair->a, &pair->b);
            pair->b = std::max(pair->b, 0);
            m_pairs.push_back(std::move(pair));
        }
    }
    for (int i = 0; i < m_kindCount; ++i) {
        for (CButtonEx* button : {m_left[static_cast<size_t>(i)], m_right[static_cast<size_t>(i)]}) {
            button->SetChecked(false, true);
            button->Show(true, false);
        }
    }
    m_to = 0;
    if (m_kindCount < 2) {
        // One kind has nothing to trade with: no exchange, OK hands the
        // treasury back unchanged.
        m_from = 0;
        ShowBundle(m_resTreasury, m_shown, true);
        m_scrTrading->Window()->Show(false, false);
        m_btnAccept->Show(false, false);
        return;
    }
    // With m_to at 0, SelectFrom(0) moves the get kind to 1.
    SelectFrom(0);
}

// A click is matched against the visible give buttons only; an unknown sender changes nothing.
void CTradingWnd::OnFromClick(CWindow* button, intptr_t)
{
    for (int16_t i = 0; i < m_kindCount; ++i) {
        if (m_left[static_cast<size_t>(i)] == button) {
            SelectFrom(i);
            return;
        }
    }
}

void CTradingWnd::OnToClick(CWindow* button, intptr_t)
{
    for (int16_t i = 0; i < m_kindCount; ++i) {
        if (m_right[static_cast<size_t>(i)] == button) {
            SelectTo(i);
            return;
        }
    }
}

// When the new give kind equals the get kind, the get kind moves to 1 if giving kind 0, else to 0:
// from 2 with to 2 becomes to 0. With at least two kinds the pair always differs.
void CTradingWnd::SelectFrom(int16_t index)
{
    m_from = index;
    for (int16_t k = 0; k < m_kindCount; ++k)
        m_left[static_cast<size_t>(k)]->SetCheckedRelease(k == index, true);
    if (m_to == m_from)
        m_to = m_from == 0 ? 1 : 0;
    SelectTo(m_to);
}

void CTradingWnd::SelectTo(int16_t index)
{
    // The kind given is never the kind got; its right button is disabled,
    // so only a caller outside the buttons could ask for it.
    if (index == m_from)
        return;
    m_to = index;
    // Changing the get kind drops any exchange left on the slider unaccepted, by going back to the
    // committed treasury.
    m_shown = m_committed;
    ShowBundle(m_resTreasury, m_shown, true);
    for (int16_t k = 0; k < m_kindCount; ++k) {
        CButtonEx* button = m_right[static_cast<size_t>(k)];
        button->SetChecked(k == index, false);
        button->Enable(k != m_from, false);
        button->Invalidate();
    }
    UpdateExchange();
}

const TradingPair* CTradingWnd::FindPair(int32_t from, int32_t to) const
{
    for (auto it = m_pairs.rbegin(); it != m_pairs.rend(); ++it) {
        if ((*it)->from == from && (*it)->to == to)
            return it->get();
    }
    return nullptr;
}

void CTradingWnd::UpdateExchange()
{
    ShowBundle(m_resTreasury, m_shown, true);
    const CStr fromIcon = IconPath(m_from);
    const CStr toIcon = IconPath(m_to);
    const TradingPair* pair = FindPair(m_from, m_to);
    const int32_t a = pair != nullptr ? pair->a : 0;
    const int32_t b = pair != nullptr ? pair->b : 0;
    ShowRate(fromIcon, toIcon, a, b);
    const int32_t have = AmountAt(m_shown, m_from);
    // The slider's top follows both what is held of the give kind and the room left under
    // kMaxAmount in the get kind.
    const int32_t max = TradingSliderMax(have, kMaxAmount - AmountAt(m_shown, m_to), a, b);
    m_scrTrading->SetMin(0, false);
    m_scrTrading->SetMax(max, false);
    // The page step is a twentieth of the range, at least 1: a max of 50 steps by 2, a max of 10
    // by 1.
    m_scrTrading->SetPage(std::max(1, max / 20), false);
    m_scrTrading->SetPos(0, true, true);
    m_scrTrading->Window()->Show(max > 0, false);
    m_btnAccept->Show(max > 0, false);
    // The handler is run directly so the exchange line, treasury and accept button match position
    // 0 before any drag.
    OnSliderChanged(m_scrTrading);
    // With a range to slide, the line written by OnSliderChanged stays; otherwise it is replaced
    // by a reason below.
    if (max > 0)
        return;
    // No exchange to slide: the line of the exchange says why.
    CStr reason;
    // Three cases: no rate at all; enough given for the smallest trade, so only room in the get
    // kind is lacking; or too little held, which names the smallest trade's amounts.
    if (b <= 0) {
        reason.Format(LocaleText("TradeNoRate").Chars(), fromIcon.Chars(), toIcon.Chars());
    } else if (const TradingExchange least = TradingAtPosition(1, a, b); have >= least.give) {
        // What is given could pay: it is what is got that has nowhere to go.
        reason.Format(LocaleText("TradeNoRoom").Chars(), toIcon.Chars());
    } else {
        reason.Format(LocaleText("TradeTooLittle").Chars(), fromIcon.Chars(), static_cast<long>(least.give),
                      toIcon.Chars(), static_cast<long>(least.get));
    }
    m_rtTradingIcon->SetText(reason, true);
}

void CTradingWnd::ShowRate(const CStr& fromIcon, const CStr& toIcon, int32_t a, int32_t b)
{
    // A rate that buys nothing is no rate: a figure of 0 would read as a
    // price.
    if (b <= 0) {
        m_rtTradingCost->SetText(LocaleText("TradeRateNone"), true);
        return;
    }
    FormatTextControl(m_rtTradingCost, fromIcon, static_cast<long>(a), toIcon, static_cast<long>(b));
    // Each trade rounds its amount up: where the rate does not divide into
    // single units, the smallest trade says what one unit fetches or costs.
    const TradingExchange least = TradingAtPosition(1, a, b);
    // Cross-multiplying tests whether the smallest trade has exactly the ratio a to b without
    // dividing; when it does, the figures alone say it all and no second line is added.
    if (int64_t(least.give) * b == int64_t(least.get) * a)
        return;
    // The rounding line is appended to the rate just written, after a {br} line break.
    CStr text = m_rtTradingCost->Text();
    text.AppendChars("{br}");
    text.Append(LocaleFormat("TradeRoundedFmt", fromIcon.Chars(), static_cast<long>(least.give),
                             toIcon.Chars(), static_cast<long>(least.get)));
    m_rtTradingCost->SetText(text, true);
}

void CTradingWnd::OnSliderChanged(CScrollBar* bar)
{
    const TradingPair* pair = FindPair(m_from, m_to);
    // A negative position counts as 0, and a null bar gives 0 as well.
    const int32_t v = bar != nullptr ? std::max(bar->Pos(), 0) : 0;
    // The exchange on the slider, by the rule the taker of the result holds
    // it to; one the rule refuses leaves the committed treasury shown.
    m_shown = m_committed;
    m_onSlider = MarketExchange{m_from, m_to, v};
    TradingExchange exchange;
    if (pair == nullptr || !ApplyMarketExchange(m_shown, m_onSlider, pair->a, pair->b, &exchange))
        m_onSlider.position = 0;
    FormatTextControl(m_rtTradingIcon, IconPath(m_from), static_cast<long>(exchange.give), IconPath(m_to),
                      static_cast<long>(exchange.get));
    ShowBundle(m_resTreasury, m_shown, true);
    m_btnAccept->Enable(v > 0, true);
}

void CTradingWnd::OnAccept(CWindow*, intptr_t)
{
    // Only a positive exchange is recorded; the committed treasury then takes the shown one, and
    // UpdateExchange sets a new range with the slider back at 0.
    if (m_onSlider.position > 0)
        m_made.push_back(m_onSlider);
    m_onSlider.position = 0;
    m_committed = m_shown;
    UpdateExchange();
}

void CTradingWnd::OnOk(CWindow*, intptr_t)
{
    if (m_record != nullptr) {
        // An exchange left on the slider counts too.
        m_record->treasury = m_shown;
        // The list is copied and the slider's exchange appended to the copy, so m_made itself is
        // left as it was.
        m_record->exchanges = m_made;
        if (m_onSlider.position > 0)
            m_record->exchanges.push_back(m_onSlider);
        // Confirmed is set before the modal run ends, so the request already carries it when the
        // poster reads the result.
        m_record->confirmed = 1;
    }
    SetModalResult(ResultOk);
    EndModal(this);
}

void CTradingWnd::OnCancel(CWindow*, intptr_t)
{
    // Cancel leaves the record's treasury and exchanges as they were and only clears the
    // confirmation.
    if (m_record != nullptr)
        m_record->confirmed = 0;
    SetModalResult(ResultCancel);
    EndModal(this);
}
