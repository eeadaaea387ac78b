#pragma once
// The assassination windows: the question, in which the player chooses how
// many raiders to send and sees the chance and the cost, and the two notices
// of the outcome.

#include <cstdint>

#include "mapdialogs/covert_notice_wnd.h"
#include "mapdialogs/raiders_wnd.h"

struct DeceaseRequestArgs;
struct DeceaseResultArgs;

class CDeceaseWnd : public CRaidersWnd {
public:
    CDeceaseWnd(CWindow* parent, const CStr& path, bool load = true);

    void Setup(DeceaseRequestArgs* request);
    void OnOk(CWindow*, intptr_t);

    DeceaseRequestArgs* Request() const { return m_request; }
    CTextWnd* Province() const { return m_province; }

private:
    DeceaseRequestArgs* m_request = nullptr;
};

class CDeceaseFailureWnd : public CCovertNoticeWnd {
public:
    CDeceaseFailureWnd(CWindow* parent, const CStr& path, bool load = true);
};

class CDeceaseSuccessWnd : public CCovertNoticeWnd {
public:
    CDeceaseSuccessWnd(CWindow* parent, const CStr& path, bool load = true);
    void Setup(DeceaseResultArgs* result);
};
