// Sibling frames shown together must not overlap. A frame window comes to
// the front of its siblings when the pen touches it, so the part of another
// frame it overlaps disappears under it until that one is touched in turn:
// a panel lying inside another is lost for good once its host is tapped.
// Bars the full width or height of their window, and screens filling it,
// are stacked and swapped by that window's code (the map's panels of each
// mode, the title's screens), so two of them are left to it; a frame the
// data places where it stands keeps clear of every shown sibling frame.
//
// Buttons shown side by side in one window keep a clear gap between them,
// so that a stylus aimed at one does not land on its neighbour and each
// reads as a button of its own: one that stands in the same row as another
// (their heights overlap) keeps at least kButtonGap pixels of the small
// screen from it. Buttons of one height and top at most kStripGap apart
// make a tool strip (the map's tool bars, the battle's command buttons),
// which reads as one row of tools, and are left as they are; so are two
// buttons in the very same place, which their window shows one at a time.
//
// A window laid on the screen over another covers the help button in the
// screen's top right corner (where every bar and screen keeps its own)
// whole, or leaves it whole: a button cut in two peeks out from under the
// window above it, and a tap on what shows of it opens the help of the
// window below.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tools/uitc/ui_tree_source.h"

namespace {

constexpr int32_t kButtonGap = 4;
constexpr int32_t kStripGap = 2;

struct Box {
    int32_t left = 0, top = 0, right = 0, bottom = 0;  // right and bottom excluded
    bool Meets(const Box& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

// One axis of an anchored rect: the whole parent, the far end (right or
// bottom), or where the offset puts it.
void PlaceOnAxis(bool whole, bool farEnd, int32_t at, int32_t size, int32_t parentSize, int32_t* start,
                 int32_t* end)
{
    if (whole) {
        *start = 0;
        *end = parentSize;
    } else if (farEnd) {
        *start = parentSize - size + at;
        *end = *start + size;
    }
}

// The anchor modes of the window head, as the toolkit applies them to a
// rect inside a parent of that size.
Box Anchored(int32_t mode, int32_t x, int32_t y, int32_t width, int32_t height, int32_t parentWidth,
             int32_t parentHeight)
{
    Box box{x, y, x + width, y + height};
    const bool fullWidth = mode == 4 || mode == 8 || mode == 12;
    const bool fullHeight = mode == 1 || mode == 2 || mode == 12;
    const bool right = mode == 2 || mode == 6 || mode == 10;
    const bool bottom = mode == 8 || mode == 9 || mode == 10;
    PlaceOnAxis(fullWidth, right, x, width, parentWidth, &box.left, &box.right);
    PlaceOnAxis(fullHeight, bottom, y, height, parentHeight, &box.top, &box.bottom);
    if (mode == 11) {
        box.left = (parentWidth - width) / 2 + x;
        box.right = box.left + width;
        box.top = (parentHeight - height) / 2 + y;
        box.bottom = box.top + height;
    }
    return box;
}

}  // namespace

bool UiTreeSource::ShownFramesApart(size_t parent, int width, int height, std::string* error,
                                    bool inFrame) const
{
    struct Placed {
        size_t node;
        Box box;
        bool bar;
    };
    std::vector<Placed> frames;
    struct PlacedButton {
        size_t node;
        Box box;
    };
    std::vector<PlacedButton> buttons;
    for (size_t child : m_nodes[parent].children) {
        const Node& n = m_nodes[child];
        const auto number = [&n](size_t at) { return at < n.numbers.size() && n.numbers[at] >= 0; };
        const auto value = [&n](size_t at) { return n.numbers[at] - 0x10000; };
        // A node of no values is a folder of windows the size of its parent;
        // a window starts with its head of six numbers; anything else holds
        // no windows.
        if (n.numbers.empty()) {
            if (!ShownFramesApart(child, width, height, error, inFrame))
                return false;
            continue;
        }
        if (!std::all_of(n.numbers.begin(), n.numbers.begin() + std::min<size_t>(6, n.numbers.size()),
                         [](int32_t v) { return v >= 0; }) ||
            n.numbers.size() < 6)
            continue;
        const Box box = Anchored(value(1), value(2), value(3), value(4), value(5), width, height);
        // A frame's head goes on with its title and its skin, then a colour.
        const bool frame = n.numbers.size() >= 9 && !number(6) && !number(7) && number(8);
        if (!ShownFramesApart(child, box.right - box.left, box.bottom - box.top, error, inFrame || frame))
            return false;
        if (value(0) != 0 && m_buttons.IsButton(n.name, n.strings)) {
            const int32_t factor = std::max(1, m_scaling.Factor());
            const int32_t gap = kButtonGap * factor;
            for (const PlacedButton& other : buttons) {
                const Box& o = other.box;
                const bool samePlace =
                    box.left == o.left && box.top == o.top && box.right == o.right && box.bottom == o.bottom;
                if (samePlace || !(box.top < o.bottom && o.top < box.bottom))
                    continue;
                const int32_t apart = std::max(box.left - o.right, o.left - box.right);
                const bool strip =
                    apart >= 0 && apart <= kStripGap * factor && box.top == o.top && box.bottom == o.bottom;
                if (apart < gap && !strip) {
                    *error = n.where + ": the button \"" + n.name + "\" stands " +
                             (apart < 0 ? "over" : std::to_string(apart) + " pixels from") +
                             " the button \"" + m_nodes[other.node].name + "\" (" +
                             m_nodes[other.node].where + ") in its row; " + "buttons side by side keep " +
                             std::to_string(gap) + " pixels apart";
                    return false;
                }
            }
            buttons.push_back(PlacedButton{child, box});
        }
        // Shown or not: the windows that open over others start hidden.
        if (frame && !inFrame && width == m_screenWidth && height == m_screenHeight &&
            m_buttons.HelpWidth() > 0) {
            const int32_t factor = std::max(1, m_scaling.Factor());
            const Box help{width - m_buttons.HelpWidth() * factor, 0, width, m_buttons.HelpHeight() * factor};
            const bool whole = box.left <= help.left && box.right >= help.right && box.top <= help.top &&
                               box.bottom >= help.bottom;
            if (box.Meets(help) && !whole) {
                *error = n.where + ": \"" + n.name +
                         "\" cuts the help button in the screen's top right corner (" +
                         std::to_string(help.left) + "," + std::to_string(help.top) + " to " +
                         std::to_string(help.right) + "," + std::to_string(help.bottom) +
                         ") in two: it covers it whole or leaves it whole";
                return false;
            }
        }
        if (!frame || value(0) == 0)
            continue;
        const int32_t anchor = value(1);
        const bool bar = anchor == 1 || anchor == 2 || anchor == 4 || anchor == 8 || anchor == 12;
        for (const Placed& other : frames) {
            if (other.box.Meets(box) && !(bar && other.bar)) {
                *error = n.where + ": \"" + n.name + "\" overlaps its sibling \"" + m_nodes[other.node].name +
                         "\" (" + m_nodes[other.node].where +
                         "), both shown: a tap on either raises it over the other";
                return false;
            }
        }
        frames.push_back(Placed{child, box, bar});
    }
    return true;
}
