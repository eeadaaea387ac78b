/*
 * Shows the hall of fame one mission at a time, in pages of rows. The constructor clones one row
 * of template nodes RowsPerPage times, moving each copy down a fixed step below the mission
 * scroller. Choosing a mission stores its path, sets its title and resets the page scroller. Rows
 * are refilled only through that scroller's valueChanged. A row's details button runs a statistics
 * screen over the whole hall, and clearing removes the mission's entries, saves the file, reloads
 * it and shows the mission again.
 */
#include "mapdialogs/hall_of_fame_wnd.h"

#include "core/data_file.h"
#include "core/pack_format.h"
#include "core/text_section_reader.h"
#include "game/hall_of_fame.h"
#include "game/scenario_mgr.h"
#include "mapdialogs/game_statistics_wnd.h"
#include "ui/child_path.h"
#include "ui/inks.h"
#include "ui/layout_box.h"
#include "ui/markup_wnd.h"
#include "ui/message_wnd.h"
#include "ui/text_format.h"
#include "ui/value_scroller.h"
#include "ui/window_mgr.h"

namespace {

// A row control takes its node's rectangle moved down by the row's offset.
template <typename T>
T* MoveDown(T* control, int32_t offset)
{
    PackedRect rect = control->RequestedRect();
    // A node with no rectangle is left where the layout puts it.
    if (rect.IsDefined()) {
        rect.Offset(0, offset);
        control->SetRect(rect, false);
    }
    return control;
}

// A screen opened over another takes its whole rectangle, title bar included:
// the layout places it inside the client area, which would leave the title
// and the help button of the screen behind above it, dead while it runs.
void CoverWhole(CWindow* screen, CWindow* over)
{
    const PackedRect& margins = over->Margins();
    screen->SetAnchorMode(AnchorNone);
    // Example: with margins left 4 and top 20 on a 320 by 240 window, the rectangle is (-4, -20,
    // 315, 219), which is 320 by 240 measured from the window's own corner.
    screen->SetRect(PackedRect(-margins.Left(), -margins.Top(), over->Width() - 1 - margins.Left(),
                               over->Height() - 1 - margins.Top()),
                    false);
}

int32_t RowsPerPage()
{
    const int32_t n = HallOfFameConfig().placesPerMission;
    // A zero or negative setting still gives one row, so there is always at least one row and the
    // page arithmetic never divides by zero.
    return n > 0 ? n : 1;
}

}  // namespace

CHallOfFameWnd::CHallOfFameWnd(CWindow* parent, const CStr& path) : CScreenWnd(parent, path, true)
{
    m_scrMission = new CValueScroller(Window(), ChildPath(path, "ScrDifficulty"), true);
    m_scrMission->flags |= ScrollerTextSuspended;
    // The toolkit's grey reads too faint on the dark face behind the name.
    m_scrMission->ValueLabel()->Caption().foreground = kInkOnDark;
    m_scrPage = new CValueScroller(Window(), ChildPath(path, "ScrPage"), true);
    m_btnReturn = new CPushButton(Window(), ChildPath(path, "BtnReturn"));
    m_btnClear = new CPushButton(Window(), ChildPath(path, "BtnClearResults"));
    BuildRows();
    m_scrMission->valueChanged.Bind(this, &CHallOfFameWnd::OnMissionChanged);
    m_btnReturn->BindHandler(HandlerClick, this, &CHallOfFameWnd::OnReturn);
    m_btnClear->BindHandler(HandlerClick, this, &CHallOfFameWnd::OnClearResults);
    m_scrPage->valueChanged.Bind(this, &CHallOfFameWnd::FillRows);
}

CHallOfFameWnd::~CHallOfFameWnd() = default;

void CHallOfFameWnd::BuildRows()
{
    const CStr path = m_link.Path();
    CWindow* window = Window();
    // The first row starts one pixel below the mission scroller.
    int32_t offset = m_scrMission->Window()->RequestedRect().Bottom() + 1;
    int32_t step = 0;
    for (int32_t r = 0; r < RowsPerPage(); ++r) {
        Row row;
        row.line = new CIconWnd(window, ChildPath(path, "EHorzLine"));
        row.playerName = new CMarkupWnd(window, ChildPath(path, "EPlrName"), true);
        row.playerName->SetAlign(AlignStart, AlignCentre, false);
        row.mapName = new CMarkupWnd(window, ChildPath(path, "EMapName"), true);
        row.mapName->SetAlign(AlignStart, AlignCentre, false);
        row.score = new CMarkupWnd(window, ChildPath(path, "EScore"), true);
        row.turns = new CMarkupWnd(window, ChildPath(path, "ETurns"), true);
        for (CMarkupWnd* text : {row.playerName, row.mapName, row.score, row.turns})
            text->foreground = kInkOnDark;
        row.details = new CPushButton(window, ChildPath(path, "EBtnDetails"));
        row.details->BindHandler(HandlerClick, this, &CHallOfFameWnd::OnDetails);
        const std::vector<CWindow*> controls = {row.line,  row.playerName, row.mapName,
                                                row.score, row.turns,      row.details};
        // The step is measured once, from the first row's nodes before they are moved, and then
        // used for every row.
        if (r == 0) {
            std::vector<PackedRect> nodes;
            for (CWindow* control : controls)
                nodes.push_back(control->RequestedRect());
            step = HallOfFameRowStep(nodes, row.details->RequestedRect());
        }
        for (CWindow* control : controls)
            MoveDown(control, offset);
        offset += step;
        m_rows.push_back(row);
    }
}

// The step is the details node's bottom edge, or 0 when it has none. If any node moved down by
// that much still meets any node, one pixel is added, with no second check. Example: details
// bottom 30 with a node that still overlaps when moved 30 gives 31.
int32_t HallOfFameRowStep(const std::vector<PackedRect>& rowNodes, const PackedRect& details)
{
    const int32_t step = details.IsDefined() ? details.Bottom() : 0;
    for (const PackedRect& lower : rowNodes) {
        PackedRect next = lower;
        next.Offset(0, static_cast<int16_t>(step));
        for (const PackedRect& upper : rowNodes) {
            PackedRect shared = next;
            shared.Intersect(upper);
            if (shared.IsDefined())
                return step + 1;
        }
    }
    return step;
}

void CHallOfFameWnd::OnShow()
{
    // The palette and animations stay as the opener had them.
    CWindow* window = Window();
    window->CWindow::OnShow();
    LoadHallOfFameFile();
    const int32_t n = RowsPerPage();
    m_scrPage->SetMin(1, false);
    m_scrPage->SetMax((n + n - 1) / n, false);
    m_scrPage->Window()->Show(m_scrPage->Min() != m_scrPage->Max(), false);
    m_scrMission->SetMin(0, false);
    m_scrMission->SetMax(Map::CSrenarionMgr::TotalMissions() - 1, false);
    // OnMissionChanged is bound to this scroller, and it sets the mission path that FillRows,
    // ShowDetails and clearing all read.
    m_scrMission->SetValue(m_startMission, true, true);
    // A damaged file left where it is keeps the hall (near) empty at every
    // opening: each says why.
    CStr damage;
    // At most one message per opening: a fresh damage notice wins over the standing one.
    if (TakeHallOfFameDamageNotice())
        damage = LocaleFormat("HOFDamagedM", DamagedHallOfFameCopyName());
    else if (HallOfFameFileLeftDamaged())
        damage = LocaleText(DataFolderTakesNewFiles() ? "HOFDamagedStaysM" : "HOFDamagedStaysFolderM");
    if (!damage.IsEmpty()) {
        auto* box = new CMessageWnd(window);
        box->Setup(damage, CStr("HOFDamagedT"), MessageTapToClose, CStr(), true);
        // Setup runs the box to its end, as ClearResults relies on when it reads the result, so
        // the box can be deleted at once.
        delete box;
    }
}

void CHallOfFameWnd::OnMissionChanged(CValueScroller* scroller)
{
    int scenario = 0, mission = 0;
    Map::CSrenarionMgr::MissionFromIndex(scroller->Value(), &scenario, &mission);
    m_missionPath = Map::CSrenarionMgr::MissionPath(scenario, mission);
    CStr title;
    TextSectionReader reader;
    const CStr textPath = ChildPath(m_missionPath, "mission");
    if (!reader.Open(textPath.Chars(), pack_format::kTextType, TextSectionReader::kAllOptions) ||
        !reader.ReadLine(title)) {
        // The title is the first line of the mission's text section. If the section cannot be
        // opened or read, the localized error text is shown instead.
        title = LocaleText("Error");
    }
    scroller->ValueLabel()->SetText(title, true);
    // Every change of mission starts again at page 1. Nothing else here calls FillRows, so this is
    // how the rows get refilled.
    m_scrPage->SetValue(1, true, true);
    // The clear button is shown only when the mission has entries.
    m_btnClear->Show(HallOfFameCount(m_missionPath) > 0, false);
    Window()->Invalidate(UndefinedRect, true);
}

void CHallOfFameWnd::FillRows(CValueScroller*)
{
    const int32_t n = RowsPerPage();
    const int32_t count = HallOfFameCount(m_missionPath);
    for (int32_t r = 0; r < RowCount(); ++r) {
        const Row& row = m_rows[static_cast<size_t>(r)];
        // Example: 5 rows per page, page 2, row 3 gives entry 8, which is shown as "9.".
        const int32_t i = (m_scrPage->Value() - 1) * n + r;
        CHallOfFameEntry entry;
        // Entries past the count are not read at all.
        const bool filled = i < count && HallOfFameGetEntry(m_missionPath, i, entry);
        if (filled) {
            CStr name;
            name.Format("%ld. %s", i + 1, entry.playerName);
            row.playerName->SetText(name, true);
            // This control shows the difficulty, falling back to the "Normal" key.
            row.mapName->SetText(LocaleText(DifficultyKey(entry.difficulty, "Normal")), true);
            row.score->SetText(LocaleFormat("HOFScore", entry.score), true);
            row.turns->SetText(LocaleFormat("HOFTurns", entry.turns), true);
        } else {
            // An empty place shows only its number. The other texts keep their old contents but
            // are hidden below.
            row.playerName->SetText(LocaleFormat("NoHOFEntry", i + 1), true);
        }
        row.mapName->Show(filled, false);
        row.score->Show(filled, false);
        row.turns->Show(filled, false);
        row.details->Show(filled, false);
    }
    Window()->Invalidate(UndefinedRect, true);
}

void CHallOfFameWnd::ShowDetails(int32_t row)
{
    if (row < 0 || row >= RowCount())
        return;
    CHallOfFameEntry entry;
    // The entry index is worked out the same way as in FillRows: the row plus the rows of the
    // earlier pages.
    if (!HallOfFameGetEntry(m_missionPath, row + (m_scrPage->Value() - 1) * RowsPerPage(), entry))
        return;
    // Animations stay stopped while the statistics run and restart only if the hall still exists
    // afterwards.
    StopAnimations();
    auto* statistics = new CGameStatisticsWnd(Window(), CStr("/Map/MapWnd/VictoryWnd"));
    statistics->Fill(entry);
    CoverWhole(statistics->Window(), Window());
    // Their title stands where the hall's stands: the hall's is taken down
    // meanwhile, so that no word of it lies under theirs (the hall keeps its
    // layout: an empty title leaves its margins as they were).
    const CStr title = Window()->Text();
    SetTitle(CStr(), false);
    statistics->Window()->BringToFront(true);
    WindowGuard guard(Window());
    // RunModal returns when the statistics screen closes, so it is deleted here and not by its
    // parent.
    RunModal(statistics->Window());
    delete statistics;
    // If the hall was destroyed during the modal run, nothing of it may be touched, including its
    // title and animations.
    if (!guard.Alive())
        return;
    SetTitle(title, false);
    Window()->Invalidate(UndefinedRect, true);
    StartAnimations();
}

void CHallOfFameWnd::OnDetails(CWindow* button, intptr_t)
{
    // The button is found by identity among the rows' details buttons. A button that is not found
    // does nothing.
    for (int32_t r = 0; r < RowCount(); ++r) {
        if (m_rows[static_cast<size_t>(r)].details == button) {
            ShowDetails(r);
            return;
        }
    }
}

void CHallOfFameWnd::ClearResults()
{
    auto* box = new CMessageWnd(Window());
    WindowGuard guard(Window());
    box->Setup(LocaleText("ResetHighScoresMsg"), CStr("ResetHighScores"), MessageQuestion,
               CStr("/Sounds/msg_qst"), true);
    // The answer is read before the box is deleted.
    const bool yes = box->ModalResult() == MessageResultYes;
    delete box;
    if (!guard.Alive() || !yes)
        return;
    // The file is saved and then reloaded, so the rows show what was written. OnMissionChanged
    // then refreshes the title, the page and the clear button.
    RemoveHallOfFameEntries(m_missionPath);
    SaveHallOfFameFile();
    LoadHallOfFameFile();
    OnMissionChanged(m_scrMission);
}

void CHallOfFameWnd::OnReturn(CWindow*, intptr_t)
{
    EndModal(Window());
}

void CHallOfFameWnd::OnClearResults(CWindow*, intptr_t)
{
    ClearResults();
}
