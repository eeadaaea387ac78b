/*
 * A modal dialog edits the battle options in PrefBattleOptions through five check boxes. Every
 * show copies the options into the boxes. Ok writes the boxes back, hands them to KeepOptions, and
 * ends the dialog with ResultOk. Cancel ends it with ResultCancel and writes nothing. Two of the
 * boxes do not map one to one onto an option: the numbers box is inverted, and the trebuchet box
 * covers two options.
 */
#include <new>

#include "core/preferences.h"
#include "mapdialogs/dialog_controls.h"
#include "mapdialogs/kept_options.h"
#include "mapdialogs/prefs_wnds.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/child_path.h"
#include "ui/window_mgr.h"

namespace {

// A box missing from the layout reads as unchecked, so Ok writes 0 for its option, or 1 for the
// inverted numbers option.
bool IsChecked(const CCheckBox* box)
{
    return box != nullptr && box->IsDrawnDown();
}

// A missing box is skipped, so showing the dialog does not need every box in the layout.
void Check(CCheckBox* box, bool on)
{
    if (box != nullptr)
        box->SetChecked(on, true);
}

}  // namespace

CBattlePrefsWnd::CBattlePrefsWnd(CWindow* parent, const CStr& layoutPath)
    : CDialog(parent, DialogLayoutPath(layoutPath), true)
{
    const CStr& path = m_link.Path();
    auto box = [&](const char* name) { return new CCheckBox(this, ChildPath(path, name), true); };
    m_cbGrid = box("CbGrid");
    m_cbNumbers = box("CbNumbers");
    m_cbAutoTrebs = box("CbAutoTrebs");
    m_cbAllowSplit = box("CbAllowSplit");
    m_cbExpertMode = box("CbExpertMode");
    m_btnOk = new CPushButton(this, ChildPath(path, "BtnOk"), true);
    m_btnCancel = new CPushButton(this, ChildPath(path, "BtnCancel"), true);
    m_btnOk->BindHandler(HandlerClick, this, &CBattlePrefsWnd::OnOk);
    m_btnCancel->BindHandler(HandlerClick, this, &CBattlePrefsWnd::OnCancel);
}

CBattlePrefsWnd::~CBattlePrefsWnd()
{
    PrepareDestroy();
}

void CBattlePrefsWnd::OnShow()
{
    // Filled from the preferences on every show; the dialog's show sound is
    // not wanted here.
    Check(m_cbGrid, PrefBattleOptions[kPrefShowGrid] != 0);
    // The box asks to hide the numbers, the option says to show them.
    Check(m_cbNumbers, PrefBattleOptions[kPrefShowSquadNumbers] == 0);
    // One box stands for both trebuchet options: it is checked if either one is set. Ok writes the
    // same value to both, so a mixed pair becomes equal.
    Check(m_cbAutoTrebs, PrefBattleOptions[kPrefAutoTrebs1] != 0 || PrefBattleOptions[kPrefAutoTrebs2] != 0);
    Check(m_cbAllowSplit, PrefBattleOptions[kPrefAllowSplit] != 0);
    Check(m_cbExpertMode, PrefBattleOptions[kPrefExpertMode] != 0);
    CWindow::OnShow();
}

void CBattlePrefsWnd::OnOk(CWindow*, intptr_t)
{
    // KeepOptions may destroy this window, so the guard is tested before the modal result is set.
    WindowGuard guard(this);
    PrefBattleOptions[kPrefShowGrid] = IsChecked(m_cbGrid) ? 1 : 0;
    PrefBattleOptions[kPrefShowSquadNumbers] = IsChecked(m_cbNumbers) ? 0 : 1;
    const uint8_t trebs = IsChecked(m_cbAutoTrebs) ? 1 : 0;
    PrefBattleOptions[kPrefAutoTrebs1] = trebs;
    PrefBattleOptions[kPrefAutoTrebs2] = trebs;
    PrefBattleOptions[kPrefAllowSplit] = IsChecked(m_cbAllowSplit) ? 1 : 0;
    PrefBattleOptions[kPrefExpertMode] = IsChecked(m_cbExpertMode) ? 1 : 0;
    KeepOptions(this);
    if (!guard.Alive())
        return;
    SetModalResult(ResultOk);
    EndModal(this);
}

void CBattlePrefsWnd::OnCancel(CWindow*, intptr_t)
{
    SetModalResult(ResultCancel);
    EndModal(this);
}
