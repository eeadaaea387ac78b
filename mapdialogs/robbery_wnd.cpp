/*
 * Runs the robbery question and its three outcome notices. CRobberyWnd builds on the raiders
 * window: Setup keeps the request, writes the victim's name into the player text, offers the
 * request and runs the raider-change handler once; OK writes the chosen raiders and the
 * confirmation back into the request before answering. The notices share two child tables and fill
 * their texts from a result record.
 */
#include "mapdialogs/robbery_wnd.h"

#include "mapdialogs/dialog_children.h"
#include "players/request_records.h"
#include "ui/markup_wnd.h"
#include "ui/text_format.h"

CRobberyWnd::CRobberyWnd(CWindow* parent, const CStr& path, bool load)
    : CRaidersWnd(parent, path, load, false)
{
    BindHandlers(this);
}

void CRobberyWnd::Setup(RobberyRequestArgs* request)
{
    m_request = request;
    if (request != nullptr)
        FormatTextControl(Player(), request->victimName);
    Offer(request);
    if (request != nullptr && Raiders() != nullptr)
        OnRaidersChanged(Raiders());
}

void CRobberyWnd::OnOk(CWindow*, intptr_t)
{
    if (m_request != nullptr) {
        const int16_t n = ChosenRaiders();
        // Only a positive choice is cast: a negative int16 such as -1 would turn into 4294967295
        // tries as uint32, so zero and below both become 0.
        m_request->tries = n > 0 ? static_cast<uint32_t>(n) : 0;
        m_request->confirmed = 1;
    }
    Answer(true);
}

namespace {
// The counts passed to the notice constructors below, 2 and 3, must match the lengths of these
// tables.
const NoticeChild kMessage[] = {{"IcoBg", NoticeIcon}, {"RtMessage", NoticeText}};
const NoticeChild kSuccess[] = {{"IcoBg", NoticeIcon}, {"RtMessage", NoticeText}, {"RtExp", NoticeText}};
}  // namespace

CRobberyEmptyWnd::CRobberyEmptyWnd(CWindow* parent, const CStr& path, bool)
    : CCovertNoticeWnd(parent, path, kMessage, 2, "RtMessage")
{}

void CRobberyEmptyWnd::Setup(RobberyResultArgs* result)
{
    if (result != nullptr)
        FormatTextControl(Text("RtMessage"), result->victimName);
}

CRobberyFailureWnd::CRobberyFailureWnd(CWindow* parent, const CStr& path, bool)
    : CCovertNoticeWnd(parent, path, kMessage, 2, "RtMessage")
{}

CRobberySuccessWnd::CRobberySuccessWnd(CWindow* parent, const CStr& path, bool)
    : CCovertNoticeWnd(parent, path, kSuccess, 3, "RtMessage")
{}

void CRobberySuccessWnd::Setup(RobberyResultArgs* result)
{
    if (result == nullptr)
        return;
    FormatTextControl(Text("RtMessage"), result->amount, result->victimName);
    FormatTextControl(Text("RtExp"), result->experience);
}
