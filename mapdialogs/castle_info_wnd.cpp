/*
 * A castle's window, built from its layout node, shows three kinds of button. The first kind is
 * the operations (complete, fast repair, demolish). The second is the works (moat, catapults, fort
 * walls). The third is the six building buttons listed in kBuildings. Setup keeps a pointer to the
 * request record, and Refresh draws everything from that record's offer: which operations show,
 * each work button's picture and skin, the bank hint and the state text. Operation buttons show
 * their hint when the pen comes down and run on a click. Work and building buttons run their
 * operation only while the offer is idle and the button has a frame; otherwise they show their
 * hint. Exit only hides the window.
 */
#include "mapdialogs/castle_info_wnd.h"

#include <algorithm>
#include <new>

#include "core/core_main.h"
#include "core/path_mgr.h"
#include "core/ui_mgr.h"
#include "game/running_game.h"
#include "mapdialogs/bank_words.h"
#include "mapdialogs/castle_wnd.h"
#include "mapdialogs/dialog_children.h"
#include "players/request_records.h"
#include "ui/button.h"
#include "ui/label.h"
#include "ui/markup_wnd.h"

namespace {

// Ties a building button's layout name to the operation a click runs and to the work whose state
// sets its look.
struct BuildingButton {
    const char* name;
    uint32_t operation;
    CastleWork work;
};
// The constructor, Refresh and OnWorkClick all walk this table by the same index as m_buildings,
// so a row's place pairs it with its button.
const BuildingButton kBuildings[CCastleInfoWnd::kBuildingButtons] = {
    {"BtnMarkt", CastleOpMarket, WorkMarket},
    {"BtnTavrn", CastleOpTavern, WorkTavern},
    {"BtnBank", CastleOpBank, WorkBank},
    {"BtnGuild", CastleOpGuild, WorkGuild},
    {"BtnMetlMine", CastleOpMetalMine, WorkMetalMine},
    {"BtnStonMine", CastleOpStoneMine, WorkStoneMine},
};

// A nothrow allocation yields null when it fails, and every later use of these buttons tests for
// null.
CHintButton* MakeHintButton(CWindow* parent, const char* name)
{
    return new (std::nothrow) CHintButton(parent, CStr(name), false, true);
}

// Joins the folder of a path slot with a name, so that the images and icons folders give different
// pictures for the same name.
CStr Under(int slot, const CStr& name)
{
    return CStr::ConcatChars(CPathMgr::Path(slot), name.Chars());
}

}  // namespace

CCastleInfoWnd::CCastleInfoWnd(CWindow* parent, const CStr& path, bool load) : CFrameWnd(parent, path, load)
{
    // The array is value-initialised to nulls, so any button that is never created stays null.
    // Being nothrow, the array itself may be null, and every loop over it tests for that.
    m_buildings = new (std::nothrow) CHintButton*[kBuildingButtons]();
    {
        // Controls are created only when the layout node can be entered. If it cannot, every
        // pointer stays null and each binding below is skipped.
        DialogNodeScope scope(path);
        if (scope.Entered()) {
            m_state = static_cast<CTextWnd*>(CreateNamedControl(this, "RtState"));
            m_upgrades = static_cast<CLabel*>(CreateNamedControl(this, "LblUpgrades"));
            m_complete = MakeHintButton(this, "BtnComplete");
            m_fastRepair = MakeHintButton(this, "BtnFastRpr");
            m_demolish = MakeHintButton(this, "BtnDemolish");
            m_moat = MakeHintButton(this, "BtnMoat");
            m_catapult = MakeHintButton(this, "BtnCatapult");
            m_fortWalls = MakeHintButton(this, "BtnFWalls");
            for (int32_t i = 0; i < kBuildingButtons && m_buildings != nullptr; ++i) {
                m_buildings[i] = MakeHintButton(this, kBuildings[i].name);
            }
            m_exit = static_cast<CPushButton*>(CreateNamedControl(this, "BtnExit"));
        }
    }
    if (m_complete)
        m_complete->BindHandler(HandlerClick, this, &CCastleInfoWnd::OnComplete);
    if (m_fastRepair)
        m_fastRepair->BindHandler(HandlerClick, this, &CCastleInfoWnd::OnFastRepair);
    if (m_demolish)
        m_demolish->BindHandler(HandlerClick, this, &CCastleInfoWnd::OnDemolish);
    // An operation costs or destroys something, so its button says what it
    // does as the pen comes down; the operation follows when the pen comes up
    // on it.
    for (CHintButton* b : {m_complete, m_fastRepair, m_demolish}) {
        if (b)
            b->BindHandler(HandlerPenDown, this, &CCastleInfoWnd::OnOperationPenDown);
    }
    // Work and building buttons share one click handler, which tells them apart by the sender.
    CHintButton* works[] = {m_moat, m_catapult, m_fortWalls};
    for (CHintButton* b : works) {
        if (b)
            b->BindHandler(HandlerClick, this, &CCastleInfoWnd::OnWorkClick);
    }
    for (int32_t i = 0; i < kBuildingButtons && m_buildings != nullptr; ++i) {
        if (m_buildings[i])
            m_buildings[i]->BindHandler(HandlerClick, this, &CCastleInfoWnd::OnWorkClick);
    }
    if (m_exit)
        m_exit->BindHandler(HandlerClick, this, &CCastleInfoWnd::OnExit);
}

CCastleInfoWnd::~CCastleInfoWnd()
{
    // The child windows are released through PrepareDestroy before the pointer array is freed.
    PrepareDestroy();
    // The buttons are children; only the array is ours.
    delete[] m_buildings;
    m_buildings = nullptr;
}

void CCastleInfoWnd::Setup(CastleInfoRequestArgs* request)
{
    // Only the pointer is kept. Clicks read m_request->offer later, so the record must stay valid
    // while the window can be used.
    m_request = request;
    Refresh();
}

void CCastleInfoWnd::SetButtonLook(CHintButton* button, CastleWork work, CastleWorkState state)
{
    // A work whose state is WorkAsLaidOut keeps its layout look, and nothing is done without a
    // request.
    if (button == nullptr || state == WorkAsLaidOut || m_request == nullptr)
        return;
    const CastleWorksOffer& offer = m_request->offer;
    CStr name;
    switch (work) {
    case WorkMoat:
        name = "CastleMoat";
        break;
    case WorkCatapult:
        // Pictures are drawn for up to four catapults; a limit raised by the
        // rules beyond that shows the fourth.
        name.Format("CastleCatap%ld", std::min(offer.catapultPicture, CCastleWnd::kCatapultPictures));
        break;
    case WorkFortWalls:
        name = "CastleFWall";
        break;
    case WorkMarket:
        name = "CastleMarket";
        break;
    case WorkBank:
        name = "CastleBank";
        break;
    case WorkGuild:
        name.Format("CastleGuard%ld", offer.guildPicture);
        break;
    case WorkMetalMine:
        name = "CaslMtlMine";
        break;
    case WorkStoneMine:
        name = "CaslStnMine";
        break;
    case WorkTavern:
    case WorkCount:
        break;  // no picture of its own: the button keeps its look
    }
    if (!name.IsEmpty()) {
        // A built work shows its "Big" picture from the icons folder: a built market becomes
        // CastleMarketBig. Any other state takes the plain name from the buttons folder.
        if (state == WorkBuilt) {
            name.AppendChars("Big");
            button->SetImage(Under(CPathMgr::kImagesIcons, name), false);
        } else {
            button->SetImage(Under(CPathMgr::kImagesButtons, name), false);
        }
    }
    // Affordable and unaffordable works are both framed and differ only in skin. Other states lose
    // the frame, and TryWork reads the frame as the sign that the work can be ordered.
    if (state == WorkAffordable) {
        button->frameDrawn = 1;
        button->SetSkin(CStr("CastleBtn"), false);
    } else if (state == WorkUnaffordable) {
        button->frameDrawn = 1;
        button->SetSkin(CStr("CastleBtnDis"), false);
    } else {
        button->frameDrawn = 0;
    }
    button->Invalidate();
}

void CCastleInfoWnd::Refresh()
{
    // Nothing is redrawn while the program is quitting.
    if (QuitFlag)
        return;
    // The offer is copied. Without a request, a default-built offer decides which operation
    // buttons show.
    const CastleWorksOffer offer = m_request != nullptr ? m_request->offer : CastleWorksOffer();
    if (m_demolish != nullptr)
        m_demolish->Show(offer.demolish, false);
    if (m_complete != nullptr)
        m_complete->Show(offer.complete, false);
    if (m_fastRepair != nullptr)
        m_fastRepair->Show(offer.fastRepair, false);
    // An unknown offer leaves the work buttons, the bank hint and the state text as they were.
    if (!offer.known)
        return;
    SetButtonLook(m_moat, WorkMoat, offer.works[WorkMoat]);
    SetButtonLook(m_catapult, WorkCatapult, offer.works[WorkCatapult]);
    SetButtonLook(m_fortWalls, WorkFortWalls, offer.works[WorkFortWalls]);
    for (int32_t i = 0; i < kBuildingButtons && m_buildings != nullptr; ++i) {
        SetButtonLook(m_buildings[i], kBuildings[i].work, offer.works[kBuildings[i].work]);
        if (kBuildings[i].work == WorkBank && m_buildings[i] != nullptr)
            m_buildings[i]->SetHintText(BankWords(LocaleText("DescBank")));
    }
    const int32_t line = offer.stateLine;
    m_stateLine = line;
    CStr text;
    // A negative line, or a string the text window cannot find, gives an empty text that clears
    // the state box.
    if (line >= 0 && m_state != nullptr) {
        CStr format;
        if (m_state->GetString(line, format))
            text.Format(format.Chars(), static_cast<int32_t>(offer.stateNumber & 0xFF));
    }
    if (m_state != nullptr)
        m_state->SetText(text, true);
    Invalidate();
}

void CCastleInfoWnd::OnComplete(CWindow*, intptr_t)
{
    RunCastleOperation(CastleOpComplete);
}
void CCastleInfoWnd::OnFastRepair(CWindow*, intptr_t)
{
    RunCastleOperation(CastleOpFastRepair);
}
void CCastleInfoWnd::OnDemolish(CWindow*, intptr_t)
{
    RunCastleOperation(CastleOpDemolish);
}

// The point arrives as an integer that holds a PackedPoint address. Only the operation button that
// was pressed shows its hint.
void CCastleInfoWnd::OnOperationPenDown(CWindow* window, intptr_t point)
{
    for (CHintButton* b : {m_complete, m_fastRepair, m_demolish}) {
        if (b != nullptr && window == b)
            b->ShowHint(reinterpret_cast<const PackedPoint*>(point));
    }
}

void CCastleInfoWnd::TryWork(CHintButton* button, uint32_t operation, intptr_t point)
{
    if (button == nullptr)
        return;
    // The operation runs only while the offer is idle and the button is framed, that is affordable
    // or unaffordable. Without a request, or with any other state, the click just shows the hint.
    if (m_request != nullptr && m_request->offer.idle && button->frameDrawn) {
        RunCastleOperation(operation);
        return;
    }
    button->ShowHint(reinterpret_cast<const PackedPoint*>(point));
}

void CCastleInfoWnd::OnWorkClick(CWindow* window, intptr_t point)
{
    if (window == m_moat)
        return TryWork(m_moat, CastleOpMoat, point);
    if (window == m_catapult)
        return TryWork(m_catapult, CastleOpCatapult, point);
    if (window == m_fortWalls)
        return TryWork(m_fortWalls, CastleOpFortWalls, point);
    // A sender that matches no work or building button is ignored.
    for (int32_t i = 0; i < kBuildingButtons && m_buildings != nullptr; ++i) {
        if (window == m_buildings[i])
            return TryWork(m_buildings[i], kBuildings[i].operation, point);
    }
}

void CCastleInfoWnd::OnExit(CWindow*, intptr_t)
{
    // The window is only hidden, not ended or destroyed, so it keeps its children and request for
    // a later show.
    Show(false, false);
}
