/*
 * Loads the battle field's pictures, works out the grid geometry from the cell and top pictures,
 * and draws the field. Drawing goes in order: background, sprites in layer passes around the
 * cells, squad number plates, title bar, pointer and command marks. Every change is reported as a
 * rectangle to repaintHandler instead of being drawn at once. Everything is gated by m_ready,
 * which is set only when all required pictures load; an unready view binds no hooks, draws nothing
 * and ignores taps. Taps are matched against command marks first, then sprites, and handed to the
 * battle input functions in grid coordinates.
 */
#include "battlescreen/battle_field_view.h"

#include <algorithm>

#include "battle/battle_flow.h"
#include "battle/battle_grid.h"
#include "battle/battle_hooks.h"
#include "battle/battle_input.h"
#include "battle/battle_rules.h"
#include "battle/turn_mode.h"
#include "battlescreen/image_metrics.h"
#include "core/error_code_stack.h"
#include "core/font.h"
#include "core/image_rows.h"
#include "core/log.h"
#include "core/path_mgr.h"
#include "core/preferences.h"
#include "core/raster.h"
#include "core/resource_mgr.h"
#include "core/timer.h"
#include "core/ui_mgr.h"
#include "game/province_record.h"

namespace {

// Cell numbers are row * 11 + column, and only rows and columns 1 to 9 are drawn. Cell 23 is row
// 2, column 1; border cells like 10 or 11 have no position.
constexpr int kInnerCells = 9;
constexpr int kGridColumns = 11;
constexpr uint8_t kTitleColour = 15;

// Indexed by icon slot. An empty name leaves that slot without a picture.
const char* const kIconNames[kBattleIconCount] = {
    "CmdCell",     "",           "CmdMove",    "CmdSplit",     "StateAtk",   "CmdAtkCatap", "CmdAtkTreb",
    "CmdAtkRtDn",  "CmdAtkLfDn", "CmdAtkRt",   "CmdAtkLf",     "CmdAtkRtUp", "CmdAtkLfUp",  "CmdRngAtk",
    "CmdRngAtkHf", "CmdJoin",    "StateGuard", "StateEndTurn", "StateInfo",
};

bool ShowGridOption()
{
    return PrefBattleOptions[0] != 0;
}

// Keeps only the low byte of the popped code and pushes it back; a zero code pushes nothing.
void RepushResourceError()
{
    const uint32_t code = PopErrorCode();
    if (code != 0)
        PushErrorCode(code & 0xFF);
}

uint16_t Word(const ImageData& image, int offset)
{
    return HeaderWord(image, offset);
}

}  // namespace

bool BattleNumbersOption()
{
    return PrefBattleOptions[1] != 0;
}

// The first six names must stay in the order of the constructor's field array, which takes them by
// position.
std::vector<const char*> BattleFieldPictureNames()
{
    std::vector<const char*> names = {"moat", "grass", "masonry", "topimg", "cell", "cell_sel"};
    for (const char* icon : kIconNames)
        if (icon[0] != '\0')
            names.push_back(icon);
    return names;
}

CBattleFieldView::CBattleFieldView()
{
    PushResourceFolder();
    CResourceMgr::SetCurrentFolder(CPathMgr::Path(CPathMgr::kImagesBattle).Chars());
    // The icons follow the field's own pictures in the list, in slot order.
    const std::vector<const char*> names = BattleFieldPictureNames();
    const char* missing = nullptr;
    ImageData* const field[] = {&m_moat, &m_grass, &m_masonry, &m_topImage, &m_cell, &m_cellSelected};
    size_t next = 0;
    // Loading stops at the first failure, whose name is kept for the log. The short-circuit also
    // stops next from advancing past it.
    for (ImageData* image : field)
        if (missing == nullptr && !LoadImage(names[next++], *image))
            missing = names[next - 1];
    for (int i = 0; missing == nullptr && i < kBattleIconCount; ++i)
        if (kIconNames[i][0] != '\0' && !LoadImage(kIconNames[i], m_icons[i]))
            missing = kIconNames[i];
    if (missing == nullptr && !LoadAnimation(kBattlePointerName, m_pointerAnimation))
        missing = kBattlePointerName;
    const bool loaded = missing == nullptr;
    // The title caps are optional: without them the bar is the bare text.
    if (loaded) {
        LoadImage("title_l", m_titleLeft);
        LoadImage("title_r", m_titleRight);
        LoadImage("title_c", m_titleCentre);
    }
    // The folder is restored on both the failure and success paths.
    PopResourceFolder();
    if (!loaded) {
        // The field is then never drawn: the log says which picture kept it.
        LogWrite(CStr("BATTLE: the battle field's picture ") + CPathMgr::Path(CPathMgr::kImagesBattle) +
                 missing + " is missing or cannot be read");
        RepushResourceError();
        return;
    }

    // The pointer's area is reported before each frame change and after it is shown.
    m_pointer.SetAnimation(m_pointerAnimation);
    CCallback::Bind(
        m_pointer.BeforeFrame(), this, +[](void* view, intptr_t, CCallback*) -> intptr_t {
            static_cast<CBattleFieldView*>(view)->RepaintPointer();
            return 0;
        });
    CCallback::Bind(
        m_pointer.FrameShown(), this, +[](void* view, intptr_t, CCallback*) -> intptr_t {
            static_cast<CBattleFieldView*>(view)->RepaintPointer();
            return 0;
        });

    // For a 40x30 cell and a 480x100 top picture: halfCell is (20,15), rowPitch is 23, gridSize is
    // (380,210), gridOrigin is (49,96), fieldRect runs from (0,96) to (479,306), and fieldHeight
    // is 307. The half-cell width rounds down to even, so a 41-pixel cell also gives 20.
    const int16_t w = int16_t(m_cell.Width());
    const int16_t h = int16_t(m_cell.Height());
    const int16_t tw = int16_t(m_topImage.Width());
    const int16_t th = int16_t(m_topImage.Height());
    cellSize = PackedPoint(w, h);
    halfCell = PackedPoint((w & ~1) / 2, h / 2);
    rowPitch = int16_t(h - h / 4);
    // The engine is handed the same cell size the view uses.
    g_battle.cellSize = cellSize;
    gridSize = PackedPoint(9 * w + w / 2, 7 * h);
    fieldWidth = tw;
    gridOrigin = PackedPoint((tw - gridSize.X()) / 2 - 1, th - 4);
    fieldRect = PackedRect(0, gridOrigin.Y(), tw - 1, gridOrigin.Y() + gridSize.Y());
    fieldHeight = int16_t(fieldRect.Bottom() + 1);
    m_ready = true;
    BindEngineHooks();
}

CBattleFieldView::~CBattleFieldView()
{
    // Hooks are dropped first, so the engine cannot call into the view while it is being cleared.
    UnbindEngineHooks();
    Clear();
    repaintHandler = nullptr;
}

PackedRect CBattleFieldView::GetFieldRect() const
{
    // Covers the whole view from (0,0), the top picture above the grid included.
    return PackedRect(0, 0, fieldWidth - 1, fieldHeight - 1);
}

void CBattleFieldView::Report(const PackedRect& rect)
{
    // Undefined rectangles and a missing handler are ignored, so callers can report
    // unconditionally.
    if (rect.IsDefined() && repaintHandler)
        repaintHandler(rect);
}

bool CBattleFieldView::CellPosition(uint8_t cell, PackedPoint& point) const
{
    const int row = cell / kGridColumns;
    const int column = cell % kGridColumns;
    if (!m_ready || row < 1 || row > kInnerCells || column < 1 || column > kInnerCells)
        return false;
    const int16_t w = cellSize.X();
    // Odd rows are shifted right by a further half cell. With the geometry above, cell 23 (row 2,
    // column 1) gives x = 49 + 20 = 69 and y = 96 + 15 + 23 = 134.
    const int x = gridOrigin.X() + ((row & 1) ? w : w / 2) + (column - 1) * w;
    const int y = gridOrigin.Y() + halfCell.Y() + (row - 1) * rowPitch;
    point = PackedPoint(x, y);
    return true;
}

void CBattleFieldView::Rebuild()
{
    if (!m_ready || g_battle.noScreen)
        return;
    // Scene kind 1 is a siege; it selects the paved ground and the single top picture.
    sceneKind = IsSiege() ? 1 : 0;
    LoadTopImage();
    ShowPointer(nullptr);
    moatVisible = 0;
    if (sceneKind == 1 && g_battle.castle && g_battle.castle->moat && !g_siegeLayout.moatCells.empty() &&
        g_battle.grid) {
        // The moat picture is laid along the whole moat line; it is anchored
        // on the middle cell of that line.
        const uint8_t cell = g_siegeLayout.moatCells[g_siegeLayout.moatCells.size() / 2];
        PackedPoint centre;
        if (g_battle.grid->CellToPoint(cell, centre)) {
            centre.Add(gridOrigin);
            moatPosition = centre;
            moatVisible = 1;
        }
    }
    // Leftover command marks are removed and the whole field is reported for redraw.
    HideCommandCells();
    Report(GetFieldRect());
}

void CBattleFieldView::LoadTopImage()
{
    PushResourceFolder();
    CResourceMgr::SetCurrentFolder(CPathMgr::Path(CPathMgr::kImagesBattle).Chars());
    ImageData image;
    if (sceneKind == 1) {
        LoadImage("TopImg", image);
    } else {
        CStr name;
        // Open battles choose a top picture by obstacleLayout / 5 + 1, so layout 7 gives TopImg2.
        // If that picture is missing, TopImg1 is used.
        name.Format("TopImg%ld", long(g_battle.obstacleLayout / 5 + 1));
        if (!LoadImage(name.Chars(), image))
            LoadImage("TopImg1", image);
    }
    PopResourceFolder();
    // The view keeps its last top picture when the battle's is missing.
    if (image.HasHeader())
        m_topImage = image;
}

void CBattleFieldView::Clear()
{
    // Walks from the end. Each sprite the engine still waits on has its event released before
    // deletion. Nothing is reported for redraw.
    for (int32_t i = m_sprites.Count() - 1; i >= 0; --i) {
        CBattleSprite* sprite = *m_sprites.At(i);
        if (sprite->pending)
            RemoveQueuedBattleEvent(sprite->battleId);
        delete sprite;
    }
    m_sprites.Clear();
    m_commandCells.clear();
    m_commandCellsShown = false;
    m_pointer.Stop();
    pointerVisible = 0;
    m_pointerSprite = nullptr;
    m_instantDone.clear();
}

// Only the timers are suspended; the players keep their frame and position.
void CBattleFieldView::PauseAnimations()
{
    for (int32_t i = 0; i < m_sprites.Count(); ++i)
        (*m_sprites.At(i))->player.Timer().suspended = 1;
    m_pointer.Timer().suspended = 1;
}

void CBattleFieldView::ResumeAnimations()
{
    for (int32_t i = 0; i < m_sprites.Count(); ++i)
        (*m_sprites.At(i))->player.Timer().suspended = 0;
    m_pointer.Timer().suspended = 0;
}

// Drawing.

void CBattleFieldView::Draw(CDrawContext& dc)
{
    if (!m_ready)
        return;
    // Command marks are drawn last, over the pointer and the title.
    DrawLayers(dc);
    DrawTitle(dc);
    if (pointerVisible)
        m_pointer.Draw(dc);
    if (m_commandCellsShown)
        DrawCommandCells(dc);
}

void CBattleFieldView::DrawLayers(CDrawContext& dc)
{
    DrawBackground(dc);
    // The first pass starts from the list's end and draws layers up to 4, which lie under the
    // cells. The second continues up to layer 7.
    int32_t at = DrawSpritePass(dc, -1, 4);
    DrawCells(dc);
    at = DrawSpritePass(dc, at, 7);
    // Skips anything still below layer 8. The number plates are drawn only for sprites from this
    // point on, and up to layer 15.
    at = FindLayerStart(at, 8);
    const int32_t dynamicStart = at;
    DrawSpritePass(dc, at, 14);
    if (BattleNumbersOption())
        DrawSquadNumbers(dc, dynamicStart, 15);
}

void CBattleFieldView::DrawBackground(CDrawContext& dc)
{
    DrawImage(dc, 0, 0, m_topImage, UndefinedRect);
    if (sceneKind == 1)
        DrawSiegeGround(dc, fieldRect);
    else
        TileImage(dc, fieldRect, m_grass);
}

void CBattleFieldView::DrawSiegeGround(CDrawContext& dc, const PackedRect& rect)
{
    // The castle side (right) is paved; the paving steps in toward the
    // middle rows, where the castle stands out furthest.
    const int32_t step = cellSize.X() / 2;
    // The field is split into nine bands. Each of the four outer pairs moves the grass/masonry
    // boundary half a cell further left. With 40-pixel cells and right edge 479 the boundary runs
    // 379, 359, 339, 319, and 299 for the middle band.
    const int32_t h = rect.Height() / 9;
    int32_t top = rect.Top();
    int32_t bottom = rect.Bottom();
    int32_t b = rect.Right() - 5 * step;
    auto band = [&](int32_t y0, int32_t y1) {
        if (y1 < y0)
            return;
        TileImage(dc, PackedRect(0, y0, b - 1, y1), m_grass);
        TileImage(dc, PackedRect(b, y0, rect.Right(), y1), m_masonry);
    };
    // A field under nine pixels high skips the loop, leaving one band with the boundary at its
    // first place.
    for (int i = 0; i < 4 && h > 0; ++i) {
        band(top, top + h - 1);
        band(bottom - h + 1, bottom);
        top += h;
        bottom -= h;
        b -= step;
    }
    band(top, bottom);
    // The moat lies over the ground, under everything else.
    if (moatVisible)
        DrawImage(dc, moatPosition.X(), moatPosition.Y(), m_moat, UndefinedRect);
}

void CBattleFieldView::DrawCells(CDrawContext& dc)
{
    const bool grid = ShowGridOption();
    for (int row = 1; row <= kInnerCells; ++row) {
        for (int column = 1; column <= kInnerCells; ++column) {
            const uint8_t cell = uint8_t(column + kGridColumns * row);
            PackedPoint p;
            if (!CellPosition(cell, p))
                continue;
            // Highlighted cells (value 2) always show; plain cells only when the grid option is
            // on.
            const bool selected = cell < g_battle.highlight.size() && g_battle.highlight[cell] == 2;
            if (selected)
                DrawImage(dc, p.X(), p.Y(), m_cellSelected, UndefinedRect);
            else if (grid)
                DrawImage(dc, p.X(), p.Y(), m_cell, UndefinedRect);
        }
    }
}

// A pass walks from `start` toward index 0 (the sprite drawn last) and stops
// at the first sprite above the layer limit, returning its index. A pass
// that ran through returns kPassDone, so the passes behind it draw nothing
// again.
int32_t CBattleFieldView::DrawSpritePass(CDrawContext& dc, int32_t start, int32_t maxLayer)
{
    // Once a pass has run through, later passes draw nothing.
    if (start == kPassDone)
        return kPassDone;
    // An out-of-range start, such as -1, means the last slot.
    if (start < 0 || start >= m_sprites.Count())
        start = m_sprites.Count() - 1;
    for (int32_t i = start; i >= 0; --i) {
        CBattleSprite* sprite = *m_sprites.At(i);
        // The index is returned, so the next pass carries on from this sprite.
        if (sprite->layer > maxLayer)
            return i;
        DrawSprite(dc, *sprite);
    }
    return kPassDone;
}

// Like a sprite pass, but draws nothing: it only skips sprites below the layer.
int32_t CBattleFieldView::FindLayerStart(int32_t start, int32_t layer)
{
    if (start == kPassDone)
        return kPassDone;
    if (start < 0 || start >= m_sprites.Count())
        start = m_sprites.Count() - 1;
    for (int32_t i = start; i >= 0; --i)
        if ((*m_sprites.At(i))->layer >= layer)
            return i;
    return kPassDone;
}

namespace {

// Side colours: the second side's squads are drawn with their shade indexes
// moved by 18, from the first side's 18 shades to the second side's.
uint8_t ShiftShade(uint8_t index)
{
    // Only indexes from 220 up move: 220 becomes 238 and 225 becomes 243.
    return index >= 220 ? uint8_t(index + 18) : index;
}

void ShiftedFill(uint8_t* dest, uint8_t colour, int count, int, int)
{
    const uint8_t shifted = ShiftShade(colour);
    for (int i = 0; i < count; ++i)
        dest[i] = shifted;
}

void ShiftedCopy(uint8_t* dest, const uint8_t* source, int count, int, int)
{
    for (int i = 0; i < count; ++i)
        dest[i] = ShiftShade(source[i]);
}

// Passes everything through to DecodeImageRows but replaces the caller's fill and copy operations
// with the shifting ones.
void DrawShiftedImage(int x, int y, const PackedRect& clip, PixelBlock block, uint32_t tableSize,
                      bool wideLengths, bool transparent, ImageFillOpFn, ImageCopyOpFn, uint16_t pitch,
                      uint8_t* dest)
{
    DecodeImageRows(x, y, clip, block, tableSize, wideLengths, transparent, ShiftedFill, ShiftedCopy, pitch,
                    dest);
}

}  // namespace

void CBattleFieldView::DrawSprite(CDrawContext& dc, CBattleSprite& sprite)
{
    if (!sprite.IsVisible())
        return;
    // The row hook is installed only around this one draw and reset afterwards, so only squads
    // without the left-side flag get shifted shades.
    if (sprite.IsSquad() && (sprite.flags & kSpriteSideLeft) == 0) {
        g_imageRowHook = &DrawShiftedImage;
        sprite.player.Draw(dc);
        g_imageRowHook = nullptr;
    } else {
        sprite.player.Draw(dc);
    }
    // The state icon is drawn over the figure, its hot spot on the sprite's position.
    if (sprite.stateIcon) {
        const PackedPoint p = sprite.PixelPosition();
        DrawImage(dc, p.X(), p.Y(), *sprite.stateIcon, UndefinedRect);
    }
}

void CBattleFieldView::DrawSquadNumbers(CDrawContext& dc, int32_t start, int32_t maxLayer)
{
    if (start == kPassDone)
        return;
    if (start < 0 || start >= m_sprites.Count())
        start = m_sprites.Count() - 1;
    for (int32_t i = start; i >= 0; --i) {
        CBattleSprite* sprite = *m_sprites.At(i);
        // SquadNumberPoint filters out sprites that are not visible squads with digits, so only
        // those get plates.
        if (sprite->layer > maxLayer)
            return;
        const PackedPoint at = SquadNumberPoint(*sprite);
        if (at.IsDefined())
            m_numbers.Draw(sprite->digits, dc, at.X(), at.Y(), (sprite->flags & kSpriteSideLeft) != 0);
    }
}

PackedPoint CBattleFieldView::SquadNumberPoint(const CBattleSprite& sprite) const
{
    if (!sprite.IsVisible() || !sprite.IsSquad() || sprite.digits.Count() == 0)
        return UndefinedPoint;
    const PackedRect& frame = sprite.player.FrameRect();
    if (!frame.IsDefined())
        return UndefinedPoint;
    // A squad's figure is wider than its cell, so a plate beside the figure
    // lies over the squad next to it. The plate keeps to its own cell: on the
    // cell's left or right edge by the side, within the band where the hexagon
    // is full width, so that squads side by side in a row, whatever their
    // sides, never cover each other's figures or plates.
    const PackedPoint at = sprite.PixelPosition();
    // With the squad at (100,150), 40x30 cells and a 12-pixel plate, the cell's left edge is 80. A
    // left-side plate goes at x 81, a right-side plate at 80 + 40 - 1 - 12 = 107, and y is 150 - 7
    // + 1 = 144.
    const int32_t cellLeft = at.X() - halfCell.X();
    int32_t x;
    if ((sprite.flags & kSpriteSideLeft) != 0)
        x = cellLeft + 1;
    else
        x = cellLeft + cellSize.X() - 1 - sprite.numberWidth;
    // The clamp keeps the whole plate inside the field's width.
    x = std::clamp<int32_t>(x, 0, std::max<int32_t>(0, fieldWidth - sprite.numberWidth));
    const int32_t y = at.Y() - cellSize.Y() / 4 + 1;
    return PackedPoint(int16_t(x), int16_t(y));
}

PackedRect CBattleFieldView::SquadNumberRect(const CBattleSprite& sprite) const
{
    const PackedPoint at = SquadNumberPoint(sprite);
    if (!at.IsDefined())
        return UndefinedRect;
    return m_numbers.Area(sprite.digits, at.X(), at.Y(), (sprite.flags & kSpriteSideLeft) != 0);
}

// Title bar.

void CBattleFieldView::SetTitle(const CStr& text, bool lookUp)
{
    if (lookUp && !text.IsEmpty())
        GetLocaleText(text.Chars(), title);
    else
        title = text;
    LayoutTitle();
}

void CBattleFieldView::LayoutTitle()
{
    // The old bar is reported before it is reset to an empty rectangle, so it is erased even when
    // the new title is empty.
    Report(titleRect);
    titleRect = PackedRect(0, 0, -1, -1);
    if (title.IsEmpty())
        return;
    const FontData& font = SelectFont(0);
    const int32_t tw = MeasureTextWidth(title, font);
    const int32_t th = MeasureTextHeight(title, font);
    int32_t bw = 0, bh = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    // Each picture present adds to the bar's width and can raise its height and the margins read
    // from its header words. The centre piece adds the text width.
    if (m_titleCentre.HasHeader()) {
        const int32_t h = Word(m_titleCentre, 4), t = Word(m_titleCentre, 12), b = Word(m_titleCentre, 16);
        top = std::max(top, t);
        bottom = std::max(bottom, h - t - b);
        bw += tw;
        bh = std::max(bh, h);
    }
    if (m_titleLeft.HasHeader()) {
        const int32_t w = Word(m_titleLeft, 2), h = Word(m_titleLeft, 4);
        const int32_t l = Word(m_titleLeft, 10), t = Word(m_titleLeft, 12), b = Word(m_titleLeft, 16);
        left = std::max(left, l);
        top = std::max(top, t);
        bottom = std::max(bottom, h - t - b);
        bw += w;
        bh = std::max(bh, h);
    }
    if (m_titleRight.HasHeader()) {
        const int32_t w = Word(m_titleRight, 2), h = Word(m_titleRight, 4);
        const int32_t l = Word(m_titleRight, 10), r = Word(m_titleRight, 14);
        const int32_t t = Word(m_titleRight, 12), b = Word(m_titleRight, 16);
        right = std::max(right, w - l - r);
        top = std::max(top, t);
        bottom = std::max(bottom, h - t - b);
        bw += w;
        bh = std::max(bh, h);
    }
    // Without any caps the bar is the bare text. For 100x12 text on a 480-wide field the bar is
    // (190,0) to (289,11), and the text starts at 190.
    if (bw == 0)
        bw = tw;
    if (bh == 0)
        bh = th;
    right = bw - right;
    bottom = bh - bottom;
    const int32_t innerWidth = right - left + 1;
    const int32_t innerHeight = bottom - top + 1;
    // The bar is centred across the field, and the text is centred within the inner area between
    // the margins.
    const int32_t barLeft = (fieldRect.Width() - bw) / 2;
    titleTextPosition = PackedPoint(barLeft + left + (innerWidth - tw) / 2, top + (innerHeight - th) / 2);
    titleRect = PackedRect(barLeft, 0, barLeft + bw - 1, bh - 1);
    Report(titleRect);
}

void CBattleFieldView::DrawTitle(CDrawContext& dc)
{
    if (title.IsEmpty() || !titleRect.IsDefined() || titleRect.Width() <= 0)
        return;
    const int32_t lw = WidthOf(m_titleLeft);
    const int32_t rw = WidthOf(m_titleRight);
    // The centre piece is tiled between the two caps, at its own picture's height.
    if (m_titleCentre.HasHeader()) {
        const PackedRect middle(titleRect.Left() + lw, 0, titleRect.Right() - rw,
                                HeightOf(m_titleCentre) - 1);
        if (middle.Width() > 0)
            TileImage(dc, middle, m_titleCentre);
    }
    DrawImage(dc, titleRect.Left() + HotXOf(m_titleLeft), HotYOf(m_titleLeft), m_titleLeft, UndefinedRect);
    DrawImage(dc, titleRect.Right() + 1 - rw + HotXOf(m_titleRight), HotYOf(m_titleRight), m_titleRight,
              UndefinedRect);
    DrawText(dc, titleTextPosition.X(), titleTextPosition.Y(), title, kTitleColour, 0, true, SelectFont(0));
}

// Command cells.

PackedRect CBattleFieldView::IconArea(const ImageData& image, const PackedPoint& at) const
{
    // The rectangle an image covers when its hot spot is placed on the point. A missing image
    // gives an undefined rectangle, which Report ignores.
    if (!image.HasHeader())
        return UndefinedRect;
    const int32_t x = at.X() - image.HotX();
    const int32_t y = at.Y() - image.HotY();
    return PackedRect(x, y, x + image.Width() - 1, y + image.Height() - 1);
}

void CBattleFieldView::RepaintCommandCells()
{
    for (size_t i = m_commandCells.size(); i > 0; --i) {
        const CommandCell& entry = m_commandCells[i - 1];
        // Enabled marks report the command-cell picture's area, the others their icon's. Marks
        // with an icon number outside the slots report nothing.
        const ImageData* image = entry.enabled                   ? &m_icons[kIconCmdCell]
                                 : entry.icon < kBattleIconCount ? &m_icons[entry.icon]
                                                                 : nullptr;
        if (image)
            Report(IconArea(*image, entry.position));
    }
}

void CBattleFieldView::ShowCommandCells(const std::vector<ScreenMark*>* marks)
{
    // The old marks' areas are reported before they are dropped. A null list only hides.
    if (m_commandCellsShown)
        RepaintCommandCells();
    m_commandCells.clear();
    m_commandCellsShown = marks != nullptr;
    if (!marks)
        return;
    // The engine keeps its marks and may show the same list again: the view
    // places its own copies, so positions are never moved twice.
    for (const ScreenMark* mark : *marks) {
        if (!mark)
            continue;
        CommandCell entry;
        entry.enabled = mark->wait;
        entry.cell = mark->cell;
        entry.icon = mark->kind;
        entry.position = mark->point;
        // Cell 0 has no grid place; its mark sits half a cell right of and above the trebuchet's
        // remembered position.
        if (entry.cell == 0) {
            entry.position = trebuchetPosition.IsDefined() ? trebuchetPosition : PackedPoint(0, 0);
            entry.position.Offset(halfCell.X(), int16_t(-halfCell.Y()));
        }
        // Mark positions are grid-relative and become view pixels here.
        entry.position.Add(gridOrigin);
        m_commandCells.push_back(entry);
    }
    RepaintCommandCells();
}

void CBattleFieldView::HideCommandCells()
{
    if (m_commandCellsShown)
        RepaintCommandCells();
    m_commandCells.clear();
    m_commandCellsShown = false;
}

void CBattleFieldView::DrawCommandCells(CDrawContext& dc)
{
    for (const CommandCell& entry : m_commandCells) {
        // An enabled mark draws the cell frame first, with its icon over it.
        if (entry.enabled)
            DrawImage(dc, entry.position.X(), entry.position.Y(), m_icons[kIconCmdCell], UndefinedRect);
        if (entry.icon < kBattleIconCount)
            DrawImage(dc, entry.position.X(), entry.position.Y(), m_icons[entry.icon], UndefinedRect);
    }
}

void CBattleFieldView::RepaintHighlights()
{
    PackedRect area = UndefinedRect;
    // Collects the union of all highlighted cells' areas into one report; with none the area stays
    // undefined and nothing is reported.
    for (uint8_t cell = 0; cell < g_battle.highlight.size(); ++cell) {
        PackedPoint p;
        if (g_battle.highlight[cell] != 2 || !CellPosition(cell, p))
            continue;
        const PackedRect r = IconArea(m_cell, p);
        if (!area.IsDefined())
            area = r;
        else
            area.Union(r);
    }
    Report(area);
}

// Pointer.

void CBattleFieldView::RepaintPointer()
{
    if (pointerVisible)
        Report(m_pointer.FrameRect());
}

void CBattleFieldView::ShowPointer(CBattleSprite* sprite)
{
    // The old area is reported before the pointer moves or disappears.
    RepaintPointer();
    m_pointer.Stop();
    pointerVisible = sprite ? 1 : 0;
    m_pointerSprite = sprite;
    if (!sprite)
        return;
    const PackedRect& frame = sprite->player.FrameRect();
    PackedPoint at = sprite->PixelPosition();
    // The pointer sits on the top edge of the sprite's frame, and is centred horizontally for a
    // trebuchet. Without a frame it sits on the sprite's position.
    if (frame.IsDefined()) {
        at.SetY(frame.Top());
        if (sprite->kind == kSpriteTrebuchet)
            at.SetX(at.X() + frame.Width() / 2);
    }
    // The pointer's player is given coordinates four times the pixel values: (100,50) becomes
    // (400,200).
    const PackedPoint quarter(at.X() * 4, at.Y() * 4);
    m_pointer.SetPosition(quarter);
    m_pointer.SetTarget(quarter);
    m_pointer.SetPasses(0);
    m_pointer.Play(0);
    RepaintPointer();
}

// Taps.

void CBattleFieldView::OnTap(const PackedPoint& point)
{
    Tap(point, false);
}
void CBattleFieldView::OnAltTap(const PackedPoint& point)
{
    Tap(point, true);
}

void CBattleFieldView::Tap(const PackedPoint& point, bool alternate)
{
    if (!m_ready)
        return;
    if (m_commandCellsShown) {
        // Only enabled marks take taps. The tap is made relative to the cell picture's top-left
        // corner before hit testing, so the picture's own shape decides the hit.
        for (size_t i = m_commandCells.size(); i > 0; --i) {
            const CommandCell& entry = m_commandCells[i - 1];
            if (!entry.enabled)
                continue;
            const int32_t x = point.X() - entry.position.X() + halfCell.X();
            const int32_t y = point.Y() - entry.position.Y() + halfCell.Y();
            if (ImageHitTest(x, y, m_icons[kIconCmdCell]) != 0) {
                if (alternate)
                    BattleAltTapAtCell(entry.cell);
                else
                    BattleTapAtCell(entry.cell);
                return;
            }
        }
    }
    CBattleSprite* hit = nullptr;
    // Sprites are tried from index 0, the one drawn last, so the topmost picture under the tap
    // wins. A filter kind of 0xFFFF accepts every kind.
    for (int32_t i = 0; i < m_sprites.Count() && !hit; ++i) {
        CBattleSprite* sprite = *m_sprites.At(i);
        if (!sprite->IsVisible())
            continue;
        if (tapFilterKind != 0xFFFF && tapFilterKind != sprite->kind)
            continue;
        if (sprite->player.HitTest(point))
            hit = sprite;
    }
    PackedPoint target = point;
    if (hit) {
        if (hit->kind == kSpriteTrebuchet) {
            // A tap on the trebuchet goes to the engine as input 1, not as a point.
            SendBattleInput(1);
            return;
        }
        // A tap anywhere on a squad's picture picks the squad's own cell.
        target = hit->PixelPosition();
    }
    // The engine takes tap points relative to the grid.
    target.Subtract(gridOrigin);
    if (alternate)
        BattleAltTapAtPoint(target);
    else
        BattleTapAtPoint(target);
}
