/*
 * A modal dialog for picking a save slot, either to save into (PickSlotSave) or to resume from.
 * The scroller holds a 1-based value that SlotOfValue turns into a slot. In save mode any slot can
 * be chosen, and in the other mode the value counts only the valid slots. OnShow sets the
 * scroller's range, and each change of the scroller runs ShowSlot, which reads the slot's state
 * and saved header to fill the info text and enable Delete and Ok. OnOk and OnCancel end the modal
 * loop with m_chosen set, and OnDelete removes a slot after asking, then moves the scroller to a
 * value that still exists.
 */
#include "app/pick_slot_wnd.h"

#include <vector>

#include "core/byte_stream.h"
#include "core/core_main.h"
#include "game/data_file_io.h"
#include "game/saved_game.h"
#include "game/scenario_mgr.h"
#include "game/stream_util.h"
#include "ui/child_path.h"
#include "ui/markup_wnd.h"
#include "ui/message_wnd.h"
#include "ui/text_format.h"
#include "ui/value_scroller.h"
#include "ui/window_mgr.h"

namespace {

// Asks a question in a message box; true when the user answered Ok.
bool Ask(CWindow* parent, const char* titleKey, const char* textKey)
{
    CMessageWnd* box = new CMessageWnd(parent);
    box->Setup(LocaleText(textKey), CStr(titleKey), MessageQuestion, CStr("/Sounds/msg_qst"), true);
    // ModalResult runs the box's own loop and returns only once the user has answered, so the box
    // can be deleted right after.
    const bool yes = box->ModalResult() == MessageResultYes;
    delete box;
    return yes;
}

}  // namespace

CPickSlotWnd::CPickSlotWnd(uint8_t mode, CWindow* parent, const CStr& path)
    : CDialog(parent, path, true), m_mode(mode)
{
    m_rtName = new CMarkupWnd(this, ChildPath(path, "RtSlotName"), true);
    m_line = new CIconWnd(this, ChildPath(path, "ImgLine"));
    m_rtInfo = new CMarkupWnd(this, ChildPath(path, "RtSlotInfo"), true);
    m_btnDelete = new CPushButton(this, ChildPath(path, "BtnDelete"));
    m_scroller = new CValueScroller(this, ChildPath(path, "ScrSlot"), true);
    m_btnOk = new CPushButton(this, ChildPath(path, "BtnOk"));
    m_btnCancel = new CPushButton(this, ChildPath(path, "BtnCancel"));
    m_btnOk->BindHandler(HandlerClick, this, &CPickSlotWnd::OnOk);
    m_btnCancel->BindHandler(HandlerClick, this, &CPickSlotWnd::OnCancel);
    m_btnDelete->BindHandler(HandlerClick, this, &CPickSlotWnd::OnDelete);
    m_scroller->valueChanged.Bind(this, &CPickSlotWnd::OnSlotChanged);
}

CPickSlotWnd::~CPickSlotWnd()
{
    PrepareDestroy();
}

int16_t CPickSlotWnd::SlotOfValue(int32_t value) const
{
    // Save mode maps values 1..kCount straight to slots 0..kCount-1, and any other value gives -1.
    if (m_mode == PickSlotSave)
        return value >= 1 && value <= SaveSlots::kCount ? static_cast<int16_t>(value - 1) : -1;
    // Resume mode returns the value-th valid slot. For example, with slots 0 and 3 valid, value 2
    // sets wanted to 1, slot 0 lowers it to 0, slots 1 and 2 are skipped, and slot 3 is returned.
    int32_t wanted = value - 1;
    for (int slot = 0; slot < SaveSlots::kCount; ++slot) {
        if (SaveSlots::Check(slot) != SaveSlots::kValid)
            continue;
        if (wanted == 0)
            return static_cast<int16_t>(slot);
        --wanted;
    }
    // The value is past the number of valid slots.
    return -1;
}

int16_t CPickSlotWnd::CurrentSlot() const
{
    return SlotOfValue(m_scroller->Value());
}

void CPickSlotWnd::OnShow()
{
    if (m_mode == PickSlotSave) {
        SetText(LocaleText("NewGame"), true);
        m_scroller->SetMin(1, false);
        m_scroller->SetMax(SaveSlots::kCount, false);
        // The scroller starts on the first free slot, plus one because scroller values are
        // 1-based.
        m_scroller->SetValue(SaveSlots::FirstFree() + 1, true, true);
    } else {
        SetText(LocaleText("ResumeGame"), true);
        // The count is refreshed before ValidCount sets the top of the range.
        SaveSlots::Recount();
        m_scroller->SetMin(1, false);
        m_scroller->SetMax(SaveSlots::ValidCount(), false);
        m_scroller->SetValue(1, true, true);
    }
    CDialog::OnShow();
}

void CPickSlotWnd::OnSlotChanged(CValueScroller*)
{
    ShowSlot();
}

void CPickSlotWnd::ShowSlot()
{
    const int16_t slot = CurrentSlot();
    // The name shows slot + 1, so an unmapped value (-1) shows as 0.
    m_rtName->SetText(LocaleFormat("SlotName", slot + 1), true);
    // A negative slot falls to the default case, which shows the error text and leaves both
    // buttons disabled.
    const uint32_t state = slot < 0 ? SaveSlots::kNone : SaveSlots::Check(slot);
    const bool save = m_mode == PickSlotSave;
    CStr info;
    bool canDelete = false, canTake = false;
    switch (state) {
    case SaveSlots::kAbsent:
        info = LocaleText("SlotEmpty");
        // An empty slot has nothing to delete and can only be written, so Ok works only when
        // saving.
        canTake = save;
        break;
    case SaveSlots::kDamaged:
        info = LocaleText("SlotInvalid");
        // A damaged slot can be deleted in either mode but only saved over, never resumed.
        canDelete = true;
        canTake = save;
        break;
    case SaveSlots::kValid:
        // A valid slot stays deletable and takable even when its header cannot be shown.
        if (!FormatSlotInfo(slot, info))
            info = LocaleText("SlotError");
        canDelete = true;
        canTake = true;
        break;
    default:
        info = LocaleText("SlotError");
        break;
    }
    m_rtInfo->SetText(info, true);
    m_btnDelete->Enable(canDelete, true);
    m_btnOk->Enable(canTake, true);
}

bool CPickSlotWnd::FormatSlotInfo(int slot, CStr& text)
{
    uint16_t version = 0;
    std::vector<uint8_t> body;
    // Any read failure, or a body with no bytes, counts as unreadable.
    if (ReadVersionedBody(SaveSlotFileName(slot), version, body, kMaxSaveFileBytes) != VersionedRead::kOk ||
        body.empty())
        return false;
    if (!VerifySaveCheckByte(body.data(), static_cast<uint32_t>(body.size())))
        return false;
    // The sealed last byte is not part of the data.
    CStreamReader reader(body.data(), static_cast<uint32_t>(body.size() - 1));
    reader.SetVersion(version);
    SaveHeader header;
    CStr missionPath;
    // Numbers no game reaches are never shown.
    if (!ReadSaveHead(reader, header, missionPath).IsEmpty())
        return false;
    // The world name stands in when the mission path gives no title.
    CStr title = Map::CSrenarionMgr::MissionTitleOfPath(missionPath);
    if (title.IsEmpty())
        title = header.worldName;
    CStr result = LocaleFormat("SIMission", title);
    result.Append(LocaleFormat("SIDifficulty", LocaleText(DifficultyKey(header.difficulty, "Normal"))));
    result.Append(LocaleFormat("SITurn", header.turn));
    // A game with one human shows that hero's name and three skills. Other games show how many
    // players have a controller.
    if (header.singleHuman) {
        result.Append(LocaleFormat("SIHeroName", header.humanName));
        result.Append(LocaleFormat("SIHeroSkills", header.skills[0], header.skills[1], header.skills[2]));
    } else {
        result.Append(LocaleFormat("SIPlayers", header.playersWithController));
    }
    text = result;
    return true;
}

void CPickSlotWnd::OnOk(CWindow*, intptr_t)
{
    const int16_t slot = CurrentSlot();
    if (slot < 0)
        return;
    // m_chosen is set before the overwrite question.
    m_chosen = slot;
    const uint32_t state = SaveSlots::Check(slot);
    // Only save mode over a slot that holds data asks first, with a different text for a damaged
    // slot.
    if (m_mode == PickSlotSave && (state == SaveSlots::kValid || state == SaveSlots::kDamaged)) {
        // The question runs a modal loop in which this dialog may be destroyed, so Alive is
        // checked before any member is touched again. A quit request also abandons the choice.
        WindowGuard guard(this);
        const bool overwrite = Ask(this, "OverwriteSlotT",
                                   state == SaveSlots::kValid ? "OverwriteSlotM" : "OverwriteDamagedSlotM");
        if (!guard.Alive() || QuitFlag)
            return;
        if (!overwrite)
            return;
    }
    SetModalResult(ResultOk);
    EndModal(this);
}

void CPickSlotWnd::OnCancel(CWindow*, intptr_t)
{
    // -1 marks that no slot was chosen.
    m_chosen = -1;
    SetModalResult(ResultCancel);
    EndModal(this);
}

void CPickSlotWnd::OnDelete(CWindow*, intptr_t)
{
    const int16_t slot = CurrentSlot();
    if (slot < 0)
        return;
    WindowGuard guard(this);
    const bool yes = Ask(this, "DeleteSlotT", "DeleteSlotM");
    if (!guard.Alive() || QuitFlag || !yes)
        return;
    // In save mode the slot numbers do not shift, so the scroller stays on the same slot to show
    // its new state.
    SaveSlots::Delete(slot);
    if (m_mode == PickSlotSave) {
        m_scroller->SetValue(slot + 1, true, true);
        return;
    }
    // In resume mode the list of valid slots has shrunk, so the range and position are clamped.
    // For example, with 3 valid slots and value 3 (position 2), deleting leaves count 2, position
    // 1 and value 2.
    const int32_t count = SaveSlots::ValidCount();
    m_scroller->SetMax(count, false);
    int32_t position = m_scroller->Value() - 1;
    if (position > count - 1)
        position = count - 1;
    // With no valid slot left, the user is told and the dialog ends as cancelled. The guard is
    // checked again after the message box.
    if (count <= 0) {
        CMessageWnd* box = new CMessageWnd(this);
        box->Setup(LocaleText("NoSavedGamesM"), CStr("NoSavedGamesT"), MessageTapToClose,
                   CStr("/Sounds/msg_info"), true);
        delete box;
        if (!guard.Alive())
            return;
        m_chosen = -1;
        SetModalResult(ResultCancel);
        EndModal(this);
        return;
    }
    m_scroller->SetValue(position + 1, true, true);
}
