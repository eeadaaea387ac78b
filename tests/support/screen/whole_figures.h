#pragma once
// Whether the pictures a window drew show whole on the screen: while a
// recorder lives, every picture drawn on the screen is noted with the
// pixels it drew there (the picture's own opaque pixels, in the colours
// they took). After the drawing, a picture is whole when each of its
// opaque pixels was drawn (no clip or window edge cut it) and still shows
// what the picture drew (nothing drawn later covered it).

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/packed_geometry.h"

struct DrawnPicture;
struct ImageData;

namespace screen_check {

struct SeenFigure {
    PackedRect picture;   // where the whole picture stood on the screen
    PackedRect window;    // the area of the window that drew it
    int32_t opaque = 0;   // its own pixels
    int32_t cut = 0;      // of them never drawn: outside its window or clip
    int32_t covered = 0;  // of them drawn over afterwards
    bool Whole() const { return opaque > 0 && cut == 0 && covered == 0; }
};

class FigureRecorder {
public:
    FigureRecorder();
    ~FigureRecorder();
    FigureRecorder(const FigureRecorder&) = delete;
    FigureRecorder& operator=(const FigureRecorder&) = delete;

    // The pictures drawn by windows lying inside `area` (screen
    // coordinates), each once, held against the screen as it is now.
    std::vector<SeenFigure> FiguresIn(const PackedRect& area) const;
    // One line per figure that is not whole ("" when all are).
    static std::string Describe(const std::vector<SeenFigure>& figures);

    void Note(const DrawnPicture& drawn);

private:
    struct Figure {
        PackedRect picture, window;
        std::vector<int16_t> shown;   // per opaque pixel: the colour it was drawn in, -1 never drawn
        std::vector<PackedPoint> at;  // per opaque pixel: where it stands on the screen
    };
    // A picture drawn at one place by one window is one figure, however
    // many pieces of the screen it was painted in.
    std::map<std::tuple<const ImageData*, int32_t, int32_t, int32_t, int32_t>, Figure> m_figures;
};

}  // namespace screen_check
