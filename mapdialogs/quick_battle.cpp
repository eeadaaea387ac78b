#include "mapdialogs/quick_battle.h"

#include "battle/battle_hooks.h"
#include "battle/battle_rules.h"
#include "battle/quick_battle.h"
#include "core/device_mgr.h"

namespace {

// The path the trainer and the map battles pass too; the engine reads its one
// rules text whatever it is given.
constexpr const char* kBattleRulesPath = "/rules/battle/battle";

}  // namespace

CQuickBattle::CQuickBattle()
{
    LoadBattleRules(kBattleRulesPath);
}

CQuickBattle::~CQuickBattle()
{
    DetachHooks();
    UnloadBattleRules();
    if (m_closeGuard.IsConnected())
        m_closeGuard.Disconnect();
    CCallback::Clear(m_finished);
}

void CQuickBattle::RefuseClose(intptr_t vetoByte, SignalDelegate*)
{
    if (vetoByte != 0)
        *reinterpret_cast<uint8_t*>(vetoByte) = 0;
}

void CQuickBattle::DetachHooks()
{
    if (m_closeGuard.IsConnected())
        m_closeGuard.Disconnect();
    CloseSignal.Connect(&CQuickBattle::RefuseClose, m_closeGuard);
    // Every slot, the two the battle screen keeps across battles included:
    // nothing of a screen may be reached while no screen is shown.
    DeleteBattleHooks();
    g_battleHooks.penFilter.Delete();
    g_battleHooks.turnStart.Delete();
}

void CQuickBattle::Run(uint8_t resume)
{
    DetachHooks();
    m_resume = resume;
    if (m_battle == nullptr)
        return;
    RunBattleWithoutScreen(*m_battle, resume, [this] {
        if (m_finished != nullptr)
            m_finished->Invoke(0);
    });
}
