/*
 * While a FigureRecorder lives, it turns each whole-picture draw that the drawing observer reports
 * into a Figure. The picture is decoded once into a mask of the pixels the decoder writes, and
 * those pixels' screen positions are stored. Every later draw of the same figure records the
 * colour each visible position received. FiguresIn compares those colours with the current screen,
 * counting pixels never drawn as cut and changed ones as covered, and Describe words the figures
 * that are not whole. A single global pointer links the context-free observer callback to the
 * recorder, so a second recorder replaces the first, and either destructor unhooks both.
 */
#include "tests/support/screen/whole_figures.h"

#include <cstddef>
#include <cstring>

#include "core/display_surface.h"
#include "core/draw_context.h"
#include "core/image_rows.h"
#include "core/raster.h"

namespace screen_check {
namespace {

// The observer callback carries no context, so the live recorder is reached through this pointer,
// which the constructor sets and the destructor clears.
FigureRecorder* g_recorder = nullptr;

void Observe(const DrawnPicture& drawn)
{
    if (g_recorder != nullptr)
        g_recorder->Note(drawn);
}

// The decode callbacks ignore colours: each run the decoder fills or copies writes 1 over its
// count of mask bytes, so pixels it skips stay 0.
void MarkFill(uint8_t* dest, uint8_t, int count, int, int)
{
    std::memset(dest, 1, static_cast<size_t>(count));
}
void MarkCopy(uint8_t* dest, const uint8_t*, int count, int, int)
{
    std::memset(dest, 1, static_cast<size_t>(count));
}

// Both rectangles must be defined, and edges count as inside, so a rectangle equal to `outer`
// passes.
bool Inside(const PackedRect& inner, const PackedRect& outer)
{
    return inner.IsDefined() && outer.IsDefined() && inner.Left() >= outer.Left() &&
           inner.Top() >= outer.Top() && inner.Right() <= outer.Right() && inner.Bottom() <= outer.Bottom();
}

// Right and bottom are inclusive: a rectangle spanning 0..9 holds x = 9.
bool Holds(const PackedRect& r, int32_t x, int32_t y)
{
    return r.IsDefined() && x >= r.Left() && x <= r.Right() && y >= r.Top() && y <= r.Bottom();
}

}  // namespace

FigureRecorder::FigureRecorder()
{
    g_recorder = this;
    SetDrawnPictureObserver(Observe);
}

FigureRecorder::~FigureRecorder()
{
    SetDrawnPictureObserver(nullptr);
    g_recorder = nullptr;
}

void FigureRecorder::Note(const DrawnPicture& drawn)
{
    // A part cut out of a picture on purpose (tiles, strips) is no figure.
    if (drawn.image == nullptr || drawn.cutOut.IsDefined() || !drawn.picture.IsDefined() ||
        drawn.pixels == nullptr)
        return;
    const ImageData& image = *drawn.image;
    const PackedRect& p = drawn.picture;
    // The key has no clip in it, so draws of the same image at the same place by the same window,
    // painted in several clipped pieces, merge into one Figure.
    const auto key = std::make_tuple(&image, int32_t{p.Left()}, int32_t{p.Top()},
                                     int32_t{drawn.window.Left()}, int32_t{drawn.window.Top()});
    Figure& figure = m_figures[key];
    // Only the first note of a key decodes the mask; an image that yields no marked pixels leaves
    // `at` empty and is decoded again on every note.
    if (figure.at.empty()) {
        const int32_t w = image.BlockWidth(), h = image.BlockHeight();
        std::vector<uint8_t> mask(static_cast<size_t>(w) * h, 0);
        // Decodes the whole image rectangle, from (0,0) to (w-1,h-1), into the mask, using w as
        // its row pitch.
        DecodeImageRows(0, 0, PackedRect(0, 0, w - 1, h - 1), image.pixels, image.TableSize(),
                        image.WideLengths(), (image.Flags() & kImageTransparent) != 0, MarkFill, MarkCopy,
                        static_cast<uint16_t>(w), mask.data());
        figure.picture = p;
        figure.window = drawn.window;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                if (mask[static_cast<size_t>(y) * w + x] != 0) {
                    // Mask positions are shifted by the picture's top-left: with the picture at
                    // (100,50), mask pixel (3,2) is stored at (103,52), with its colour at -1
                    // until a draw reaches it.
                    figure.at.push_back(
                        PackedPoint(static_cast<int16_t>(p.Left() + x), static_cast<int16_t>(p.Top() + y)));
                    figure.shown.push_back(-1);
                }
    }
    // Only positions inside clip ∩ window ∩ screen get a colour; a later draw of another piece can
    // fill the rest, and repeated draws overwrite earlier colours.
    PackedRect visible = drawn.clip;
    visible.Intersect(drawn.window);
    visible.Intersect(drawn.screen);
    for (size_t i = 0; i < figure.at.size(); ++i) {
        const int32_t x = figure.at[i].X(), y = figure.at[i].Y();
        if (Holds(visible, x, y))
            figure.shown[i] = drawn.pixels[static_cast<std::ptrdiff_t>(y) * drawn.pitch + x];
    }
}

std::vector<SeenFigure> FigureRecorder::FiguresIn(const PackedRect& area) const
{
    std::vector<SeenFigure> seen;
    const CDisplaySurface* display = GetDisplaySurface();
    if (display == nullptr)
        return seen;
    // ScreenContext is called through a non-const pointer, hence the const_cast.
    const SurfaceDesc& screen = const_cast<CDisplaySurface*>(display)->ScreenContext()->Surface();
    for (const auto& [key, figure] : m_figures) {
        // A figure is chosen by where its window lies, which must lie wholly inside `area`; the
        // picture's own position is not tested.
        if (!Inside(figure.window, area))
            continue;
        SeenFigure f{figure.picture, figure.window, static_cast<int32_t>(figure.at.size())};
        for (size_t i = 0; i < figure.at.size(); ++i) {
            // A pixel never drawn counts only as cut, never as covered. For example, 20 opaque
            // pixels with 3 never drawn and 2 now showing another colour give cut 3 and covered 2.
            if (figure.shown[i] < 0)
                ++f.cut;
            else if (*screen.At(figure.at[i].X(), figure.at[i].Y()) != figure.shown[i])
                ++f.covered;
        }
        seen.push_back(f);
    }
    return seen;
}

// Produces lines such as "figure at 10,20 (16x16): 3 of 20 pixels cut off, 2 of 20 pixels drawn
// over". A figure with no opaque pixels is never whole, and it only gets "draws nothing".
std::string FigureRecorder::Describe(const std::vector<SeenFigure>& figures)
{
    std::string text;
    for (const SeenFigure& f : figures) {
        if (f.Whole())
            continue;
        const PackedRect& r = f.picture;
        text += "figure at " + std::to_string(r.Left()) + "," + std::to_string(r.Top()) + " (" +
                std::to_string(r.Width()) + "x" + std::to_string(r.Height()) + "): ";
        if (f.opaque == 0)
            text += "draws nothing";
        if (f.cut > 0)
            text += std::to_string(f.cut) + " of " + std::to_string(f.opaque) + " pixels cut off";
        if (f.cut > 0 && f.covered > 0)
            text += ", ";
        if (f.covered > 0)
            text += std::to_string(f.covered) + " of " + std::to_string(f.opaque) + " pixels drawn over";
        text += "\n";
    }
    return text;
}

}  // namespace screen_check
