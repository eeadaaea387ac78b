#pragma once
// The robbery windows: the question, in which the player chooses how many
// raiders to send against a victim's treasury, and the three notices of the
// outcome (nothing to take, failure, success).

#include <cstdint>

#include "mapdialogs/covert_notice_wnd.h"
#include "mapdialogs/raiders_wnd.h"

struct RobberyRequestArgs;
struct RobberyResultArgs;

class CRobberyWnd : public CRaidersWnd {
public:
    CRobberyWnd(CWindow* parent, const CStr& path, bool load = true);

    void Setup(RobberyRequestArgs* request);
    void OnOk(CWindow*, intptr_t);

    RobberyRequestArgs* Request() const { return m_request; }

private:
    RobberyRequestArgs* m_request = nullptr;
};

class CRobberyEmptyWnd : public CCovertNoticeWnd {
public:
    CRobberyEmptyWnd(CWindow* parent, const CStr& path, bool load = true);
    void Setup(RobberyResultArgs* result);
};

class CRobberyFailureWnd : public CCovertNoticeWnd {
public:
    CRobberyFailureWnd(CWindow* parent, const CStr& path, bool load = true);
};

class CRobberySuccessWnd : public CCovertNoticeWnd {
public:
    CRobberySuccessWnd(CWindow* parent, const CStr& path, bool load = true);
    void Setup(RobberyResultArgs* result);
};
