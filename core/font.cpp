/*
 * Reads glyphs out of font resources and draws single text lines into a draw context's surface.
 * FontData is a view that Assign or LoadFont lays over the resource bytes; GetGlyph finds a glyph
 * by code, and GlyphView::Row turns its bytes into a bit row for the measuring functions and
 * DrawText. DrawText clips the line, writes only visible columns, marks them dirty and reports the
 * line to the observer, if one is set. Registered fonts live in one list and are selected by
 * index.
 */
#include "core/font.h"

#include <bit>

#include "core/draw_context.h"
#include "core/pack_format.h"
#include "core/resource_mgr.h"
#include "core/screen_view.h"

// Joins the bytes little-endian. Example, 2 bytes 0x81 0x01: 0x0181, so columns 0, 7 and 8 are
// set. Rows outside the glyph give 0.
uint32_t GlyphView::Row(int y) const
{
    if (rows == nullptr || y < 0 || y >= height)
        return 0;
    const uint8_t* p = rows + y * bytesPerRow;
    uint32_t v = 0;
    for (int b = 0; b < bytesPerRow; ++b)
        v |= uint32_t{p[b]} << (8 * b);
    return v;
}

// Clears the view first, so every failing path leaves it empty. Example, height 12 and 2 bytes per
// row: each glyph takes 12 x 2 + 1 = 25 bytes.
bool FontData::Assign(const uint8_t* data, uint32_t resourceSize)
{
    *this = FontData{};
    if (data == nullptr || resourceSize < kFontHeaderSize)
        return false;
    uint8_t b = data[4];
    if (b != 1 && b != 2 && b != 4)
        return false;
    header = data;
    glyphs = data + kFontHeaderSize;
    size = resourceSize;
    glyphSize = static_cast<uint16_t>(data[0] * b + 1);
    return true;
}

// A partial glyph at the end is not counted. Example: 5 + 3 x 25 + 10 bytes gives 3 glyphs.
uint32_t FontData::GlyphCount() const
{
    if (header == nullptr || glyphSize == 0)
        return 0;
    return (size - kFontHeaderSize) / glyphSize;
}

// The null check comes before FirstCode, which reads the header. Example, first code 32: 'A' (65)
// is glyph 33.
GlyphView FontData::GetGlyph(uint8_t code) const
{
    GlyphView g;
    if (header == nullptr || code < FirstCode())
        return g;
    uint32_t index = code - FirstCode();
    if (index >= GlyphCount())
        return g;
    const uint8_t* p = glyphs + index * glyphSize;
    g.width = p[0];
    g.rows = p + 1;
    g.bytesPerRow = BytesPerRow();
    g.height = Height();
    return g;
}

int16_t MeasureTextWidth(const char* text, int32_t length, const FontData& font)
{
    int32_t total = 0;
    for (int32_t i = 0; i < length; ++i)
        total += font.GetGlyph(static_cast<uint8_t>(text[i])).width;
    return static_cast<int16_t>(total);
}

// Only CR directly followed by LF counts as a break. Example: ab CR LF cd gives 2 lines.
uint16_t MeasureTextHeight(const char* text, int32_t length, const FontData& font)
{
    if (length <= 0)
        return 0;
    int32_t lines = 1;
    for (int32_t i = 0; i + 1 < length; ++i)
        if (text[i] == '\r' && text[i + 1] == '\n')
            ++lines;
    return static_cast<uint16_t>(lines * font.Height());
}

namespace {

DrawnTextObserver g_drawnTextObserver = nullptr;

// Reports the whole line, pen wide and one font height tall, in screen coordinates, not only its
// visible part.
void ReportDrawnText(const CDrawContext& dc, int32_t x, int32_t y, int32_t width, int32_t height,
                     const char* text, int32_t length, uint8_t foreground)
{
    DrawnTextLine drawn;
    static_cast<ScreenView&>(drawn) = ViewOnScreen(dc);
    drawn.text = text;
    drawn.length = length;
    drawn.line = drawn.OnScreen(PackedRect(x, y, x + width - 1, y + height - 1));
    drawn.foreground = foreground;
    g_drawnTextObserver(drawn);
}

}  // namespace

void SetDrawnTextObserver(DrawnTextObserver observer)
{
    g_drawnTextObserver = observer;
}

int16_t DrawText(CDrawContext& dc, int32_t x, int32_t y, const char* text, int32_t length, uint8_t foreground,
                 uint8_t background, bool transparent, const FontData& font)
{
    if (!font.HasHeader() || length <= 0)
        return 0;
    // From here on, x and y serve as surface coordinates.
    dc.ApplyOrigin(x, y);
    const int32_t height = font.Height();
    // The line runs to the right edge of the base clip, which starts at column 0.
    const int32_t baseRight = dc.Surface().area.IsDefined() ? dc.Surface().area.Right() : -1;
    // One font height from x to the base clip's right edge, then cut by the context's clip; a zero
    // height or a start past that edge leaves nothing to draw.
    PackedRect line(x, y, baseRight, y + height - 1);
    if (height == 0 || baseRight < x)
        line.SetUndefined();
    line.Intersect(dc.GetClipRect());
    if (!line.IsDefined())
        return 0;

    const int32_t visLeft = line.Left() - x, visRight = line.Right() - x;
    const int32_t visTop = line.Top() - y, visBottom = line.Bottom() - y;
    const SurfaceDesc& surface = dc.Surface();
    int32_t pen = 0;
    for (int32_t i = 0; i < length; ++i) {
        GlyphView glyph = font.GetGlyph(static_cast<uint8_t>(text[i]));
        const int32_t w = glyph.width;
        // The glyph's visible columns in text coordinates; zero-width or fully clipped glyphs draw
        // nothing but still advance.
        const int32_t first = pen > visLeft ? pen : visLeft;
        const int32_t last = pen + w - 1 < visRight ? pen + w - 1 : visRight;
        if (w > 0 && first <= last) {
            const int32_t firstColumn = first - pen, lastColumn = last - pen;
            const int32_t drawable = glyph.DrawableColumns();
            for (int32_t gy = visTop; gy <= visBottom; ++gy) {
                // Columns past the row's bits are blank; shifting by 32 or
                // more would be undefined, so they are never shifted in.
                uint32_t bits = firstColumn < drawable ? glyph.Row(gy) >> firstColumn : 0;
                uint8_t* out = surface.At(x + first, y + gy);
                if (bits == 0) {
                    if (!transparent)
                        for (int32_t c = firstColumn; c <= lastColumn; ++c)
                            *out++ = background;
                    continue;
                }
                if (transparent) {
                    // Only the set bits matter: visit them and nothing else.
                    const int32_t span = lastColumn - firstColumn;
                    // Each pass takes the lowest set column; once one lies past the span, all
                    // later ones do too.
                    while (bits != 0) {
                        const int32_t k = std::countr_zero(bits);
                        if (k > span)
                            break;
                        out[k] = foreground;
                        bits &= bits - 1;
                    }
                    continue;
                }
                for (int32_t c = firstColumn; c <= lastColumn; ++c, ++out, bits >>= 1)
                    *out = (bits & 1) ? foreground : background;
            }
        }
        // Every character advances the pen, so the return value is the full advance.
        pen += w;
    }
    if (g_drawnTextObserver != nullptr && pen > 0 && dc.IsOnScreen())
        ReportDrawnText(dc, x, y, pen, height, text, length, foreground);
    // Narrows the dirty rectangle to pen columns from the visible left edge. Example: visible
    // 10-239, pen 40 gives 10-49.
    int32_t right = line.Left() + pen - 1;
    if (right < line.Right())
        line.SetRight(right);
    if (pen > 0 && line.Right() >= line.Left())
        dc.MarkDirty(line);
    return static_cast<int16_t>(pen);
}

CCursorList<FontData>& FontList()
{
    static CCursorList<FontData> list;
    return list;
}

uint8_t RegisterFont(const FontData& font)
{
    FontList().AddTail(font);
    return static_cast<uint8_t>(FontList().Count() - 1);
}

// An unknown id gets a static empty view, which measures and draws nothing.
const FontData& SelectFont(uint8_t id)
{
    static const FontData none;
    const FontData* font = FontList().GetAt(id);
    return font ? *font : none;
}

// Ids handed out earlier then select the empty view.
void ClearFontList()
{
    FontList().RemoveAll();
}

bool LoadFont(const char* path, FontData& font)
{
    font = FontData{};
    ChunkedBlock block;
    if (!CResourceMgr::GetResourceBlock(path, pack_format::kFontType, block))
        return false;
    return font.Assign(block.Current(), block.TotalSize());
}
