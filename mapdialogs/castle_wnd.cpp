/*
 * Draws one province's castle as a row of small pictures and explains a tapped picture in the hint
 * balloon. CollectRow turns the castle state into a list of row items: status picture, percent
 * text, catapult picture, fortified walls and standing buildings, each with its width and hint
 * key. Layout sizes the content box from that list, DrawParts paints it and ShowPartHint hit-tests
 * it; all three rebuild the list from the same state, so what is drawn, measured and hit always
 * agree. The layout tree supplies the no-castle text and the row-break flag. When the flag is set,
 * buildings move to a second row whose height equals the first row's.
 */
#include "mapdialogs/castle_wnd.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/core_main.h"
#include "core/draw_context.h"
#include "core/font.h"
#include "core/path_mgr.h"
#include "core/raster.h"
#include "core/ui_mgr.h"
#include "game/province_record.h"
#include "mapdialogs/bank_words.h"
#include "ui/hint_mgr.h"
#include "ui/inks.h"
#include "ui/link_layout.h"
#include "ui/markup_wnd.h"

namespace {

// Indexed by catapult count minus one, so one catapult shows the first picture and four or more
// show the last.
const char* const kCatapultNames[CCastleWnd::kCatapultPictures] = {"CastleCatap1", "CastleCatap2",
                                                                   "CastleCatap3", "CastleCatap4"};
// Order must match the Part enum, because m_parts is indexed by Part values.
const char* const kPartNames[CCastleWnd::PartCount] = {
    "CastleFWall",  "CastleMarket", "CastleTavern", "CastleBank",  "CastleGuard1",
    "CastleGuard2", "CastleGuard3", "CastleGuard4", "CaslMtlMine", "CaslStnMine"};
constexpr uint8_t kStatusColour = kInkOnPale;

CStr IconPath(const char* name)
{
    return CStr::ConcatChars(CPathMgr::Path(CPathMgr::kImagesIcons), name);
}

// A picture whose image has no header measures 0 by 0, so a missing icon takes no room in the row
// and no area in the hit test.
int32_t W(const CImageElement& e)
{
    return e.Image().HasHeader() ? e.Image().Width() : 0;
}
int32_t H(const CImageElement& e)
{
    return e.Image().HasHeader() ? e.Image().Height() : 0;
}

void LoadIcon(CImageElement& element, const char* name)
{
    const CStr path = IconPath(name);
    element.SetImage(path.Chars(), false);
}

// One picture of the castle row, as drawn and as hit.
struct RowItem {
    // Non-null items are drawn as images; the null item is drawn as m_statusText.
    const CImageElement* picture;  // null for the status text
    // Layout sums these widths, and both drawing and hit testing advance the x position by them,
    // so the gap is part of the picture's hit area.
    int32_t width;                 // its own width plus the gap after it
    const char* hint;
    // Only building items set this, and only when the layout's row-break value is non-zero.
    bool secondRow;
};

}  // namespace

CCastleWnd::CCastleWnd(CWindow* parent, const CStr& path, bool load)
    : CWindow(parent, UndefinedRect, CStr(), false),
      m_box(kUnknownSize, kUnknownSize, AlignStart, AlignStart, 0, kUnknownSize),
      m_link(false, path, this),
      m_status("", kUnknownSize, kUnknownSize),
      m_statusText(CStr(), kUnknownSize, kUnknownSize, kStatusColour, 0, true, 0)
{
    SetFlag(WndSeeThrough, true);
    m_link.SetLayoutReader(this);
    // Allocation may fail; every later use of m_noCastle checks for null first.
    m_noCastle = new (std::nothrow) CMarkupWnd(this, CStr(), false);
    if (m_noCastle != nullptr) {
        m_noCastle->foreground = kInkOnPale;
        // The control draws the text's page itself.
        m_noCastle->Show(false, false);
        m_noCastle->Enable(false, false);
    }
    // The status picture starts with this icon; UpdateStatus replaces it once a castle is known.
    LoadIcon(m_status, "CastleOps");
    m_statusText.SetAlign(AlignStart, AlignCentre);
    for (int32_t i = 0; i < kCatapultPictures; ++i) {
        m_catapults[i] = new (std::nothrow) CImageElement("", kUnknownSize, kUnknownSize);
        if (m_catapults[i] != nullptr)
            LoadIcon(*m_catapults[i], kCatapultNames[i]);
    }
    for (int32_t i = 0; i < PartCount; ++i) {
        m_parts[i] = new (std::nothrow) CImageElement("", kUnknownSize, kUnknownSize);
        if (m_parts[i] != nullptr)
            LoadIcon(*m_parts[i], kPartNames[i]);
    }
    // With load false, the caller must call LoadLayout later, or the row-break flag, alignment and
    // no-castle text are never set.
    if (load)
        LoadLayout(false);
}

CCastleWnd::~CCastleWnd()
{
    // Runs before the pictures are freed, while the window's own members are still intact.
    PrepareDestroy();
    for (CImageElement*& picture : m_catapults) {
        delete picture;
        picture = nullptr;
    }
    for (CImageElement*& picture : m_parts) {
        delete picture;
        picture = nullptr;
    }
}

// Interface ids map to the window itself or to its embedded helpers; the link answers two ids.
// Unknown ids yield null.
void* CCastleWnd::QueryInterface(int32_t id)
{
    switch (id) {
    case IidCastleWnd:
    case IidWindow:
        return static_cast<CWindow*>(this);
    case IidAlignedBox:
        return &m_box;
    case IidUiTreeLink:
    case IidHintHelpLink:
        return &m_link;
    case IidWindowCanvas:
        return &m_canvas;
    default:
        return nullptr;
    }
}

bool CCastleWnd::LoadLayout(bool keepVisibility)
{
    bool refreshWas;
    // If the link cannot start a layout read, nothing is read and false is returned; otherwise
    // EndLinkLayout gets back the saved refresh state.
    if (!BeginLinkLayout(m_link, keepVisibility, refreshWas))
        return false;
    CUiTree& tree = CUIMgr::Tree();
    // The values are read in this order: no-castle text, row-break value, then horizontal and
    // vertical alignment.
    const CStr text = tree.ReadText();
    m_rowBreak = static_cast<uint8_t>(tree.ReadValue());
    const uint8_t alignH = static_cast<uint8_t>(CUIMgr::NextAlignH());
    const uint8_t alignV = static_cast<uint8_t>(CUIMgr::NextAlignV());
    m_box.SetAlign(alignH, alignV);
    // When visibility is kept, the no-castle text, its rectangle and its alignment stay as they
    // were.
    if (!keepVisibility && m_noCastle != nullptr) {
        m_noCastle->SetAlign(alignH, alignV, false);
        if (ClientRect().IsDefined())
            m_noCastle->SetRect(ClientRect(), false);
        m_noCastle->SetText(text, false);
    }
    EndLinkLayout(m_link, refreshWas);
    Layout();
    return true;
}

int32_t CCastleWnd::BlankWidth() const
{
    const FontData& font = SelectFont(0);
    const int32_t width = font.HasHeader() ? font.GetGlyph(' ').width : 0;
    // The glyph width is scaled by LayoutScaleH/16, so a 4-pixel blank at scale 24 becomes 6
    // pixels.
    return width * LayoutScaleH / 16;
}

int32_t CCastleWnd::FirstRowHeight() const
{
    // The second row starts this far down, and each row's hit area is this tall: the walls picture
    // height plus a 3-pixel gap.
    return H(*m_parts[PartFortWalls]) + 3;
}

void CCastleWnd::UpdateStatus(const CastleState* castle)
{
    m_castle = castle;
    if (castle != nullptr) {
        // The picture depends on two flags: capital or not, with moat or without.
        const char* name = castle->capital ? (castle->moat ? "CapitalMoat" : "Capital")
                                           : (castle->moat ? "CastleMoat" : "Castle");
        const CStr path = IconPath(name);
        // The picture is refitted only when the new image loads; on failure it keeps its earlier
        // size.
        if (m_status.SetImage(path.Chars(), false))
            m_status.FitToContent();
        CStr text;
        // The leading space separates the text from the picture, so 75 percent reads " 75%".
        text.Format(" %ld%%", static_cast<int32_t>(castle->percent));
        m_statusText.SetText(text, false);
        m_statusText.FitToContent();
        FitStatusText();
        Layout();
    }
    // With a null castle, layout is skipped and only a repaint is requested, after which Paint
    // draws the no-castle text.
    Invalidate();
}

void CCastleWnd::ShowNoCastle(const CStr& text, const char* hintKey)
{
    if (m_noCastle != nullptr)
        m_noCastle->SetText(text, false);
    // Stored as a pointer, not copied; ShowPartHint passes it to GetLocaleText when there is no
    // castle.
    m_noCastleHint = hintKey;
    UpdateStatus(nullptr);
}

namespace {

// The castle's present parts in drawing order, each with the room it takes.
int32_t CollectRow(const CCastleWnd& wnd, const CastleState& castle, int32_t blank, RowItem* items)
{
    int32_t n = 0;
    const int32_t half = blank / 2;
    // The status picture takes half a blank after it and the percent text a whole blank, so the
    // text sits close to its picture.
    items[n++] = RowItem{&wnd.StatusPicture(), W(wnd.StatusPicture()) + half, "HintCaslType", false};
    items[n++] = RowItem{nullptr, wnd.StatusText().OwnWidth() + blank, "HintCaslStatus", false};
    // The count is clamped to the number of pictures, so 6 catapults select picture index 3.
    const int32_t catapults = std::min<int32_t>(castle.catapults, CCastleWnd::kCatapultPictures);
    if (catapults > 0) {
        const CImageElement& p = wnd.CatapultPicture(catapults - 1);
        items[n++] = RowItem{&p, W(p), "DescCatapult", false};
    }
    if (castle.fortWalls) {
        const CImageElement& p = wnd.PartPicture(CCastleWnd::PartFortWalls);
        items[n++] = RowItem{&p, W(p), "DescWalls", false};
    }
    struct Building {
        uint8_t bit;
        int32_t part;
        const char* hint;
    };
    // Only market, bank, metal mine and stone mine are drawn; other building bits add no item. Two
    // fixed items, one catapult, the walls and four buildings total at most 8, which is
    // kMaxRowItems.
    static const Building kBuildings[] = {{0x01, CCastleWnd::PartMarket, "DescMarket"},
                                          {0x02, CCastleWnd::PartBank, "DescBank"},
                                          {0x10, CCastleWnd::PartMetalMine, "DescMetlMine"},
                                          {0x20, CCastleWnd::PartStoneMine, "DescStonMine"}};
    for (const Building& b : kBuildings) {
        if ((castle.buildings & b.bit) == 0)
            continue;
        const CImageElement& p = wnd.PartPicture(b.part);
        items[n++] = RowItem{&p, W(p), b.hint, wnd.RowBreak() != 0};
    }
    return n;
}

constexpr int32_t kMaxRowItems = 8;

}  // namespace

// Without a castle, Layout only repaints and leaves the box size as it was.
void CCastleWnd::Layout()
{
    if (m_castle == nullptr) {
        Invalidate();
        return;
    }
    RowItem items[kMaxRowItems];
    const int32_t count = CollectRow(*this, *m_castle, BlankWidth(), items);
    int32_t first = 0, second = 0;
    // Sums the width of each row; for example, status 20, text 30 and walls 16 give a first row of
    // 66.
    for (int32_t i = 0; i < count; ++i)
        (items[i].secondRow ? second : first) += items[i].width;
    if (!m_rowBreak) {
        // In single-row mode only the width follows the parts; OnSize sets the height from the
        // client rectangle.
        m_box.SetOwnSize(static_cast<int16_t>(first), m_box.OwnHeight());
    } else {
        // The box never narrows below a width it already has: rows of 66 and 40 with a box of 80
        // keep 80.
        const int32_t width = std::max<int32_t>({first, second, m_box.OwnWidth() > 0 ? m_box.OwnWidth() : 0});
        // Two rows of the fortified walls' height and its gap.
        m_box.SetOwnSize(static_cast<int16_t>(width), static_cast<int16_t>(2 * FirstRowHeight()));
    }
    Invalidate();
}

void CCastleWnd::OnSize()
{
    CWindow::OnSize();
    // Reattaches the canvas on every resize, before Paint can draw on it.
    m_canvas.Attach(this);
    const PackedRect& client = ClientRect();
    if (client.IsDefined()) {
        // In two-row mode the height set by Layout is kept, not overwritten by the client height.
        if (!m_rowBreak)
            m_box.SetOwnSize(m_box.OwnWidth(), client.Height());
        m_box.SetOuterSize(client.Width(), client.Height());
        if (m_noCastle != nullptr)
            m_noCastle->SetRect(client, false);
    }
    Layout();
    // Runs after Layout because the text's outer height depends on the row-break mode and the
    // current client height.
    FitStatusText();
}

void CCastleWnd::FitStatusText()
{
    // The text stands beside the status picture: centred in the control, or
    // in the first row when the buildings take a second one.
    const int32_t height = ClientRect().IsDefined() ? ClientRect().Height() : 0;
    m_statusText.SetOuterSize(m_statusText.OwnWidth(),
                              static_cast<int16_t>(m_rowBreak ? std::min(height, FirstRowHeight()) : height));
    m_statusText.SetAlign(AlignStart, AlignCentre);
}

void CCastleWnd::DrawParts(CDrawContext& dc, int32_t x, int32_t y)
{
    if (m_castle == nullptr)
        return;
    RowItem items[kMaxRowItems];
    const int32_t count = CollectRow(*this, *m_castle, BlankWidth(), items);
    int32_t cx = x, cy = y;
    bool onSecond = false;
    for (int32_t i = 0; i < count; ++i) {
        const RowItem& item = items[i];
        // The first second-row item resets x to the start and moves y down one row; later items
        // stay on that row.
        if (item.secondRow && !onSecond) {
            onSecond = true;
            cx = x;
            cy = y + FirstRowHeight();
        }
        if (item.picture != nullptr) {
            DrawImage(dc, cx, cy, item.picture->Image(), UndefinedRect);
        } else {
            // The text element's own vertical position centres the percent text against the
            // picture.
            const int32_t textY = m_statusText.Position().IsDefined() ? m_statusText.Position().Y() : 0;
            ::DrawText(dc, cx, cy + textY, m_statusText.Text(), kStatusColour, 0, true, SelectFont(0));
        }
        cx += item.width;
    }
}

void CCastleWnd::Paint(const PackedRect& rect)
{
    const PackedRect& client = ClientRect();
    if (!client.IsDefined())
        return;
    // Every push here is matched by the pop at the end, whichever branch draws.
    m_canvas.PushClip(rect);
    if (m_castle == nullptr) {
        if (m_noCastle != nullptr)
            m_noCastle->DrawPage(m_canvas, client.Left(), client.Top());
    } else {
        // Parts are drawn at the content box's position inside the client area, the same offset
        // ShowPartHint subtracts.
        const PackedPoint& at = m_box.Position();
        DrawParts(m_canvas, client.Left() + (at.IsDefined() ? at.X() : 0),
                  client.Top() + (at.IsDefined() ? at.Y() : 0));
    }
    m_canvas.PopClip();
}

void CCastleWnd::SetHint(const CStr& text)
{
    if (m_link.Hint() != nullptr)
        m_link.Hint()->SetText(text);
}

const char* CCastleWnd::ShowPartHint(PackedPoint& point)
{
    const char* key = "HintCaslType";
    // With no castle, or while the program is stopping, the hint is the no-castle key and points
    // at the control's centre.
    if (m_castle == nullptr || IsStopRequested()) {
        key = m_noCastleHint;
        point = PackedPoint(static_cast<int16_t>(Width() / 2), static_cast<int16_t>(Height() / 2));
    } else {
        // The parts are where they are drawn: inside the content box.
        const PackedPoint& at = m_box.Position();
        const int32_t ox = ClientRect().IsDefined() ? ClientRect().Left() : 0;
        const int32_t oy = ClientRect().IsDefined() ? ClientRect().Top() : 0;
        // px and py are the pen point relative to the content box's top-left corner, matching
        // DrawParts coordinates.
        const int32_t px = point.X() - ox - (at.IsDefined() ? at.X() : 0);
        const int32_t py = point.Y() - oy - (at.IsDefined() ? at.Y() : 0);
        const int32_t rowHeight = FirstRowHeight();
        RowItem items[kMaxRowItems];
        const int32_t count = CollectRow(*this, *m_castle, BlankWidth(), items);
        int32_t left = 0, top = 0;
        bool onSecond = false, hit = false;
        for (int32_t i = 0; i < count && !hit; ++i) {
            const RowItem& item = items[i];
            if (item.secondRow && !onSecond) {
                onSecond = true;
                left = 0;
                top = rowHeight;
            }
            const int32_t right = left + item.width;
            const int32_t bottom = top + rowHeight;
            // The bounds are exclusive, so a point exactly on a border between two items hits
            // neither.
            if (px > left && px < right && py > top && py < bottom) {
                key = item.hint;
                // The hint is anchored at the hit item's centre in control coordinates.
                point = PackedPoint(
                    static_cast<int16_t>(ox + (at.IsDefined() ? at.X() : 0) + (left + right) / 2),
                    static_cast<int16_t>(oy + (at.IsDefined() ? at.Y() : 0) + (top + bottom) / 2));
                hit = true;
            }
            left = right;
        }
        if (!hit) {
            // A miss keeps the castle-type key and points at the middle of the status picture in
            // the first row.
            point = PackedPoint(static_cast<int16_t>(ox + (at.IsDefined() ? at.X() : 0) + W(m_status) / 2),
                                static_cast<int16_t>(oy + (at.IsDefined() ? at.Y() : 0) + rowHeight / 2));
        }
    }
    CStr text;
    GetLocaleText(key, text);
    // The bank's text is passed through BankWords before it becomes the hint; the returned key is
    // the unchanged locale key.
    SetHint(std::strcmp(key, "DescBank") == 0 ? BankWords(text) : text);
    return key;
}

void CCastleWnd::OnPenDown(const PackedPoint& point)
{
    // A copy is used because ShowPartHint moves the point, while the base handler must receive the
    // original tap.
    PackedPoint at = point;
    ShowPartHint(at);
    CWindow::OnPenDown(point);
    // The balloon appears only if the hint manager has one and the link has a hint.
    if (CHintMgr::Balloon() != nullptr && m_link.Hint() != nullptr) {
        CHintMgr::ShowHintText(this, m_link.Hint()->Text(), &at, HintAtTapPoint);
    }
}
