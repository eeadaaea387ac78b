#pragma once
// What the two covert-operation questions that send raiders share (the
// assassination's and the robbery's): the player chooses how many raiders to
// send and sees the chance, the cost and the treasury that would be left.

#include <cstdint>

#include "ui/button.h"
#include "ui/frame_wnd.h"
#include "ui/value_scroller.h"

class CIconWnd;
class CLabel;
class CResWnd;
class CTextWnd;
struct RaidersOfferArgs;

class CRaidersWnd : public CFrameWnd {
public:
    ~CRaidersWnd() override;

    CTextWnd* Player() const { return m_player; }
    CValueScroller* Raiders() const { return m_raiders; }
    CTextWnd* Chance() const { return m_chance; }
    CLabel* ChanceLabel() const { return m_chanceLabel; }
    CTextWnd* Cost() const { return m_cost; }
    CResWnd* Treasury() const { return m_treasury; }
    CPushButton* OkButton() const { return m_ok; }
    CPushButton* CancelButton() const { return m_cancel; }

    // The chance, the cost and the treasury left for the raiders chosen.
    void OnRaidersChanged(CValueScroller* scroller);
    // The question ends unconfirmed.
    void OnCancel(CWindow*, intptr_t);

protected:
    // With namesProvince the question names the province fought over too.
    CRaidersWnd(CWindow* parent, const CStr& path, bool load, bool namesProvince);

    // Ok reaches the window's own handler, which writes the raiders chosen
    // where its request keeps them; Cancel and the scroller reach the ones
    // here.
    template <typename T>
    void BindHandlers(T* window)
    {
        if (m_ok)
            m_ok->BindHandler(HandlerClick, window, &T::OnOk);
        if (m_cancel)
            m_cancel->BindHandler(HandlerClick, this, &CRaidersWnd::OnCancel);
        if (m_raiders)
            m_raiders->valueChanged.Bind(this, &CRaidersWnd::OnRaidersChanged);
    }

    // The request asked (null: none). Of one, the chance of one raider, and
    // the scroller from one raider to the most offered, set to one with its
    // change notified.
    void Offer(RaidersOfferArgs* offer);
    int16_t ChosenRaiders() const;
    // Ends the question with the answer's result word.
    void Answer(bool confirmed);

    CTextWnd* m_province = nullptr;

private:
    RaidersOfferArgs* m_offer = nullptr;
    CIconWnd* m_background = nullptr;
    CTextWnd* m_player = nullptr;
    CLabel* m_raidersLabel = nullptr;
    CIconWnd* m_raidersIcon = nullptr;
    CValueScroller* m_raiders = nullptr;
    CLabel* m_chanceLabel = nullptr;
    CTextWnd* m_chance = nullptr;
    CLabel* m_costLabel = nullptr;
    CTextWnd* m_cost = nullptr;
    CLabel* m_treasuryLabel = nullptr;
    CResWnd* m_treasury = nullptr;
    CPushButton* m_ok = nullptr;
    CPushButton* m_cancel = nullptr;
};
