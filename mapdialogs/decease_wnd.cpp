/*
 * Asks how many raiders to send for an assassination and reports how it ended. The question keeps
 * the request record it is given and writes the province and owner names into the window. On OK it
 * writes the chosen raiders and a confirmation back into that same record before answering. The
 * two notices are built from tables of named child controls, and only the success notice fills its
 * children, from a result record.
 */
#include "mapdialogs/decease_wnd.h"

#include "mapdialogs/dialog_children.h"
#include "players/request_records.h"
#include "ui/markup_wnd.h"
#include "ui/text_format.h"

// ---- The question ------------------------------------------------------------

CDeceaseWnd::CDeceaseWnd(CWindow* parent, const CStr& path, bool load) : CRaidersWnd(parent, path, load, true)
{
    BindHandlers(this);
}

void CDeceaseWnd::Setup(DeceaseRequestArgs* request)
{
    // Kept so that OnOk can write the answer back into the caller's record.
    m_request = request;
    if (request != nullptr) {
        if (!request->provinceName.IsEmpty())
            FormatTextControl(m_province, request->provinceName);
        if (!request->ownerName.IsEmpty())
            FormatTextControl(Player(), request->ownerName);
    }
    // Reached with a null request too; only the name filling above is skipped.
    Offer(request);
}

void CDeceaseWnd::OnOk(CWindow*, intptr_t)
{
    if (m_request != nullptr) {
        // Written before Answer, so the record already holds the choice when the answer is given.
        m_request->raiders = ChosenRaiders();
        m_request->confirmed = 1;
    }
    Answer(true);
}

// ---- The notices ---------------------------------------------------------------

namespace {
const NoticeChild kFailure[] = {{"IcoBg", NoticeIcon}, {"RtMessage", NoticeText}};
const NoticeChild kSuccess[] = {{"IcoBg", NoticeIcon},         {"RtDeceaseProvince", NoticeText},
                                {"LblEnemyLost", NoticeLabel}, {"EnemyArmy", NoticeArmyList},
                                {"RtIncomeMsg", NoticeText},   {"RtExp", NoticeText}};
}  // namespace

CDeceaseFailureWnd::CDeceaseFailureWnd(CWindow* parent, const CStr& path, bool)
    : CCovertNoticeWnd(parent, path, kFailure, 2, "RtMessage")
{}

// The count passed with each table must equal that table's length: 6 here and 2 for the failure
// table.
CDeceaseSuccessWnd::CDeceaseSuccessWnd(CWindow* parent, const CStr& path, bool)
    : CCovertNoticeWnd(parent, path, kSuccess, 6, nullptr)
{}

void CDeceaseSuccessWnd::Setup(DeceaseResultArgs* result)
{
    if (result == nullptr)
        return;
    FormatTextControl(Text("RtDeceaseProvince"), result->provinceName);
    FillArmyListControl(Child("EnemyArmy"), &result->killed, result->owner);
    FormatTextControl(Text("RtExp"), result->experience);
}
