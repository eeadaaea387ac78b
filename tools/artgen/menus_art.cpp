// The pictures of the set-up and end-of-game windows (pack "menus"), below
// its staging folder:
//   Skin/awdialog, awpanel        frame skins of the dialogs and their panels
//   Skin/awbutton                 the buttons' nine-part skin (normal, pushed, disabled)
//   Skin/awminimap                the frame around a mini-map
//   Skin/awcheck                  the check box pictures
//   Skin/awkey                    the on-screen keyboard's keys
//   Skin/awscreen, awscreendark   the full-screen windows' wallpapers and title bars
//   Images/Btn/aw*                button pictures (ok, cancel, arrows, ...)
//   Images/Icons/Flag1..Flag6     the six flag colours; aw* separators and headlines
//   Scenarios/<scenario>/<Mission>/preview   the mission's map, one pixel value
//                                 per province index, 250 on borders, 254 off the map
//                                 ("previewhi" at twice the size for large screens)
// Pictures use the base palette's ramps ("draw with the current palette").

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tools/artgen/art_screens.h"
#include "tools/artgen/canvas.h"
#include "tools/artgen/palette_ramps.h"
#include "tools/encode/generated_files.h"

namespace fs = std::filesystem;

namespace {

// Rows of characters: '.' leaves the pixel, '#' dark, '+' light, 'o' mid.
void Pattern(Canvas& c, int x0, int y0, const std::vector<std::string>& rows, uint8_t dark, uint8_t mid,
             uint8_t light)
{
    // The key string "#o+" lists the characters in the same order as the three colours passed
    // after it; callers whose rows hold only '#' pass 0 for mid and light.
    c.Pattern(x0, y0, rows, "#o+", {dark, mid, light});
}

// A deterministic grain for surfaces.
int Grain(int x, int y, int seed)
{
    // The multiplications wrap in unsigned 32-bit arithmetic, which is well defined, so the same
    // x, y and seed always give the same grain on every run.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Only bits 28 and 29 survive, so the result is always 0, 1, 2 or 3: callers test it against 0
    // to fleck a few pixels, or subtract it to vary a shade by up to three steps.
    return static_cast<int>((h >> 28) & 3);
}

// ---- Frames ----

// A frame skin: bevelled border `b` pixels wide in a ramp, a client tile,
// and, with a title, title bar pieces 16 high.
void FrameSkin(ArtWriter& out, const std::string& name, uint8_t ramp, uint8_t clientRamp, int clientShade,
               int b, bool title)
{
    // The trailing slash lets each piece's name be appended directly.
    const std::string dir = "Skin/" + name + "/";
    // d is a pixel's distance from the window's outer side: `far` flips the count for the bottom
    // and right pieces, so row 0 of frame_d is the inner edge and its last row the outer one.
    auto edge = [&](int w, int h, bool horizontal, bool far) {
        Canvas c(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int d = horizontal ? (far ? h - 1 - y : y) : (far ? w - 1 - x : x);
                // With b = 4, d = 0 gives shade 3, d = 1 and 2 give 10 minus grain (7 to 10), and
                // d = 3 gives 5; with b = 2 there is no grained middle, only 3 then 5.
                const int shade = d == 0 ? 3 : d == b - 1 ? 5 : 10 - Grain(x, y, 1);
                c.Set(x, y, Shade(ramp, far ? shade - 2 : shade));
            }
        return c;
    };
    // Edge pieces are 8 pixels long along the border and b pixels across it.
    out.Image(dir + "frame_u", edge(8, b, true, false), false);
    out.Image(dir + "frame_d", edge(8, b, true, true), false);
    out.Image(dir + "frame_l", edge(b, 8, false, false), false);
    out.Image(dir + "frame_r", edge(b, 8, false, true), false);
    // d is the distance to the nearer outer side, so each corner repeats the edges' outer and
    // inner lines around the bend; any corner touching the right or bottom is darkened by only one
    // shade, not two.
    auto corner = [&](bool right, bool bottom) {
        Canvas c(b, b);
        for (int y = 0; y < b; ++y)
            for (int x = 0; x < b; ++x) {
                const int dx = right ? b - 1 - x : x, dy = bottom ? b - 1 - y : y;
                const int d = std::min(dx, dy);
                // Corners carry no grain: every pixel between the two lines is shade 11.
                const int shade = d == 0 ? 3 : d == b - 1 ? 5 : 11;
                c.Set(x, y, Shade(ramp, (right || bottom) ? shade - 1 : shade));
            }
        return c;
    };
    out.Image(dir + "frame_ul", corner(false, false), false);
    out.Image(dir + "frame_ur", corner(true, false), false);
    out.Image(dir + "frame_dl", corner(false, true), false);
    out.Image(dir + "frame_dr", corner(true, true), false);
    // A 16 x 16 tile at clientShade, one shade lighter where the grain is 0.
    Canvas client(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            client.Set(x, y, Shade(clientRamp, clientShade + (Grain(x, y, 7) == 0 ? 1 : 0)));
    out.Image(dir + "client", client, false);
    // Without a title only the border and the client tile are written, as for awpanel and
    // awminimap.
    if (!title)
        return;
    // The title pieces are 16 high and always red with yellow ends, whatever ramp was passed: the
    // 10-wide caps carry a 2-pixel yellow strip on their outer sides and the 4-wide centre carries
    // only the band.
    Canvas left(10, 16), right(10, 16), centre(4, 16);
    for (int y = 0; y < 16; ++y) {
        // Rows 0-1 and 14-15 get shade 4, rows 2-7 shade 7 and rows 8-13 shade 6; for example y =
        // 5 gives 6 + 1 = 7.
        const uint8_t band = Shade(kRed, y < 2 || y > 13 ? 4 : 6 + (y < 8 ? 1 : 0));
        for (int x = 0; x < 4; ++x)
            centre.Set(x, y, band);
        for (int x = 0; x < 10; ++x) {
            left.Set(x, y, x < 2 ? Shade(kYellow, 9) : band);
            right.Set(x, y, x > 7 ? Shade(kYellow, 9) : band);
        }
    }
    out.Image(dir + "title_l", left, false);
    out.Image(dir + "title_r", right, false);
    out.Image(dir + "title_c", centre, false);
}

// Writes nine pieces for each of three looks, named with the suffixes "", "_push" and "_dis".
void ButtonSkin(ArtWriter& out)
{
    const std::string dir = "Skin/awbutton/";
    const char* suffixes[] = {"", "_push", "_dis"};
    for (int look = 0; look < 3; ++look) {
        const std::string s = suffixes[look];
        // The disabled look uses the grey ramp and, at the final Set, squeezes every shade into
        // shade / 2 + 2, so 13 becomes 8 and 4 stays 4.
        const uint8_t ramp = look == 2 ? kGrey : kBrown;
        // Pushing swaps light and dark, so the top and left lines turn dark and the button looks
        // sunk.
        const int light = look == 1 ? 4 : 13, dark = look == 1 ? 13 : 4;
        // Later tests overwrite earlier ones, which builds the corners: in "ur" the top rule
        // lights row 0, then the right rule darkens column 2, so its top-right pixel ends dark; in
        // "dl" the left rule wins and its bottom-left pixel ends light.
        auto piece = [&](int w, int h, int kind) {
            // kind: 0 top, 1 bottom, 2 left, 3 right, 4 client, 5-8 corners ul ur dl dr
            Canvas c(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    int shade = 8;
                    if (kind == 0 || kind == 5 || kind == 6)
                        shade = y == 0 ? light : 9;
                    if (kind == 1 || kind == 7 || kind == 8)
                        shade = y == h - 1 ? dark : 7;
                    if (kind == 2 || ((kind == 5 || kind == 7) && x == 0))
                        shade = x == 0 ? light : 9;
                    if (kind == 3 || ((kind == 6 || kind == 8) && x == w - 1))
                        shade = x == w - 1 ? dark : 7;
                    // The client ignores the border rules: shade 8, or 6 when pushed, plus 1 where
                    // the grain is 0.
                    if (kind == 4)
                        shade = (look == 1 ? 6 : 8) + (Grain(x, y, 3) == 0 ? 1 : 0);
                    c.Set(x, y, Shade(ramp, look == 2 ? shade / 2 + 2 : shade));
                }
            return c;
        };
        // Borders are 3 pixels thick and 4 long, corners 3 x 3 and the client 8 x 8.
        out.Image(dir + "btnfrm_u" + s, piece(4, 3, 0), false);
        out.Image(dir + "btnfrm_d" + s, piece(4, 3, 1), false);
        out.Image(dir + "btnfrm_l" + s, piece(3, 4, 2), false);
        out.Image(dir + "btnfrm_r" + s, piece(3, 4, 3), false);
        out.Image(dir + "client" + s, piece(8, 8, 4), false);
        out.Image(dir + "btnfrm_ul" + s, piece(3, 3, 5), false);
        out.Image(dir + "btnfrm_ur" + s, piece(3, 3, 6), false);
        out.Image(dir + "btnfrm_dl" + s, piece(3, 3, 7), false);
        out.Image(dir + "btnfrm_dr" + s, piece(3, 3, 8), false);
    }
}

// The on-screen keyboard's keys: each skin is one picture, which fixes the
// key's size; the special keys carry their symbol.
void Keyboard(ArtWriter& out)
{
    // width is the key's width in pixels; every key is 20 high, and symbol rows use '#' only.
    struct Key {
        const char* name;
        int width;
        std::vector<std::string> symbol;
    };
    const std::vector<Key> keys = {
        {"Symbol", 18, {}},
        {"Backsp", 24, {"...#....", "..##....", ".#######", "########", ".#######", "..##....", "...#...."}},
        {"Enter", 26, {"......#", "......#", "..#...#", ".##...#", "#######", ".##....", "..#...."}},
        {"Caps",
         26,
         {"...#...", "..###..", ".#####.", "#######", "..###..", "..###..", ".......", "#######"}},
        {"Shift", 30, {"...#...", "..###..", ".#####.", "#######", "..###..", "..###..", "..###.."}},
        {"Space", 120, {}},
        {"Layout", 26, {}},
    };
    for (const Key& key : keys) {
        for (int pushed = 0; pushed < 2; ++pushed) {
            Canvas c(key.width, 20);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < key.width; ++x) {
                    const bool edge = x == 0 || y == 0 || x == key.width - 1 || y == 19;
                    // The XOR with pushed flips the lighting: unpushed keys light row 0 and column
                    // 0 (shade 13) and shade the far sides 3, pushed keys the reverse; the
                    // top-right pixel counts as top and follows row 0.
                    const bool lit = (x == 0 || y == 0) != (pushed != 0);
                    c.Set(x, y, edge ? Shade(kBrown, lit ? 13 : 3) : Shade(kBrown, pushed ? 6 : 8));
                }
            // The symbol is centred by its first row's width and starts at row 6: Backsp's 8-wide
            // rows on a 24-wide key start at x = 8.
            if (!key.symbol.empty())
                Pattern(c, (key.width - static_cast<int>(key.symbol[0].size())) / 2, 6, key.symbol,
                        Shade(kGrey, 15), 0, 0);
            // Each key is written as one "btn_l" picture, with "_push" for the pushed state, under
            // Skin/awkey/<name>/.
            out.Image(std::string("Skin/awkey/") + key.name + "/btn_l" + (pushed ? "_push" : ""), c, false);
        }
    }
}

void CheckBox(ArtWriter& out)
{
    // Draws an unchecked then a checked box on the same 14 x 14 base.
    for (int checked = 0; checked < 2; ++checked) {
        Canvas c(14, 14);
        c.Fill(0, 0, 13, 13, Shade(kBrown, 3));
        c.Fill(1, 1, 12, 12, Shade(kSand, 13));
        // The tick is drawn at (2, 2) in dark green; its two trailing rows are empty strings.
        if (checked)
            Pattern(c, 2, 2,
                    {"........##", ".......##.", "......##..", "#....##...", "##..##....", ".####.....",
                     "..##......", "..........", "", ""},
                    Shade(kGreen, 4), 0, 0);
        out.Image(std::string("Skin/awcheck/") + (checked ? "checked" : "unchecked"), c, false);
    }
}

void Screen(ArtWriter& out, const std::string& name, uint8_t ramp, int base)
{
    // A 240 x 320 wallpaper in the given ramp, starting from `base` shades.
    Canvas wall(240, 320);
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 240; ++x) {
            // Soft vertical light and a faint weave.
            const int light = base + (y < 160 ? y / 40 : (320 - y) / 40) - ((x + y) % 7 == 0 ? 1 : 0);
            // Rows brighten toward the middle: y = 0 adds 0, y = 159 adds 3, y = 160 adds 4, y =
            // 319 adds 0 again; the weave (every seventh diagonal) and a grain of 0 each take one
            // shade off, so awscreendark (base 2) runs from shade 0 to 6.
            wall.Set(x, y, Shade(ramp, light - (Grain(x, y, 11) == 0 ? 1 : 0)));
        }
    // The top and bottom rows are overwritten with yellow lines, lighter at the top.
    for (int x = 0; x < 240; ++x) {
        wall.Set(x, 0, Shade(kYellow, 8));
        wall.Set(x, 319, Shade(kYellow, 6));
    }
    out.Image("Skin/" + name + "/wallpaper", wall, false);
    // The caps are 12 wide with 3-pixel red outer ends; the yellow band is shade 5 on rows 0 and
    // 15, otherwise 3 + y / 4, so rows 1-3 give 3 and rows 12-14 give 6.
    Canvas left(12, 16), right(12, 16), centre(4, 16);
    for (int y = 0; y < 16; ++y) {
        const uint8_t band = Shade(kYellow, y == 0 || y == 15 ? 5 : 3 + y / 4);
        for (int x = 0; x < 12; ++x) {
            left.Set(x, y, x < 3 ? Shade(kRed, 8) : band);
            right.Set(x, y, x > 8 ? Shade(kRed, 8) : band);
        }
        for (int x = 0; x < 4; ++x)
            centre.Set(x, y, band);
    }
    out.Image("Skin/" + name + "/title_l", left, false);
    out.Image("Skin/" + name + "/title_r", right, false);
    out.Image("Skin/" + name + "/title_c", centre, false);
}

// ---- Pictures ----

void ButtonPictures(ArtWriter& out)
{
    struct Icon {
        const char* name;
        uint8_t ramp;
        std::vector<std::string> rows;
    };
    // Rows use '#' and 'o', drawn in shades 13 and 8 of the icon's ramp; no row uses '+'.
    const std::vector<Icon> icons = {
        {"awok",
         kGreen,
         {"..........##", ".........###", "........###.", "#......###..", "##....###...", "###..###....",
          ".######.....", "..####......", "...##......."}},
        {"awcancel",
         kRed,
         {"##......##", "###....###", ".###..###.", "..######..", "...####...", "..######..", ".###..###.",
          "###....###", "##......##"}},
        {"awup",
         kYellow,
         {"....##....", "...####...", "..######..", ".########.", "##########", "...####...", "...####...",
          "...####..."}},
        {"awdown",
         kYellow,
         {"...####...", "...####...", "...####...", "##########", ".########.", "..######..", "...####...",
          "....##...."}},
        {"awback",
         kYellow,
         {"...##.....", "..##......", ".#########", "##########", ".#########", "..##......", "...##....."}},
        {"awclear",
         kRed,
         {"...########", "..#o.o.o.o#", ".#o#.o.#.o#", "#o.o###.o.#", ".#o#.o.#.o#", "..#o.o.o.o#",
          "...########"}},
        {"awdelete",
         kRed,
         {"..######..", "##########", ".#o#o#o#o.", ".#o#o#o#o.", ".#o#o#o#o.", ".#o#o#o#o.", ".#o#o#o#o.",
          "..######.."}},
        {"awinfo",
         kWater,
         {"...##...", "...##...", "........", "..###...", "...##...", "...##...", "...##...", "..####.."}},
        {"awdescr",
         kSand,
         {"########.", "#oooooo##", "#o####o.#", "#oooooo.#", "#o####o.#", "#oooooo.#", "#o###oo.#",
          "#oooooo.#", "#########"}},
        // The game information window shows these over the map, whose
        // palette repaints the purple and orange ramps.
        {"awauthor",
         kSkin,
         {".......##", "......##.", ".....##..", "....##...", "...##....", "..##.....", ".o#......",
          "oo.......", "........."}},
        {"awhero",
         kSteel,
         {"..#####..", ".#ooooo#.", "#ooooooo#", "#o#####o#", "#o#...#o#", "#o#...#o#", ".#.....#.",
          "........."}},
        {"awmap",
         kSand,
         {"#########", "#oo#ooo##", "#o###oo.#", "#oo#ooo.#", "#ooo##o.#", "#oooo#o.#", "#########"}},
    };
    for (const Icon& icon : icons) {
        // The canvas is as wide as the longest row, plus one pixel of margin on each side for the
        // outline.
        int w = 0;
        for (const std::string& row : icon.rows)
            w = std::max<int>(w, static_cast<int>(row.size()));
        Canvas c(w + 2, static_cast<int>(icon.rows.size()) + 2);
        // A dark outline one pixel around the shape keeps it readable on any face.
        for (size_t y = 0; y < icon.rows.size(); ++y)
            for (size_t x = 0; x < icon.rows[y].size(); ++x)
                if (icon.rows[y][x] != '.')
                    for (int dy = 0; dy <= 2; ++dy)
                        for (int dx = 0; dx <= 2; ++dx)
                            c.Set(int(x) + dx, int(y) + dy, Shade(kGrey, 2));
        // Drawn at (1, 1) after the outline: each shape pixel then sits at the centre of the 3 x 3
        // grey square its loop painted and overwrites it, so only the ring around the shape stays
        // grey.
        Pattern(c, 1, 1, icon.rows, Shade(icon.ramp, 13), Shade(icon.ramp, 8), Shade(icon.ramp, 15));
        out.Image(std::string("Images/Btn/") + icon.name, c, true);
    }
}

// The six flag colours the map's flag numbers 0-5 stand for.
const uint8_t kFlagRamps[6] = {kRed, kBlue, kGreen, kYellow, kPurple, kOrange};

void Flags(ArtWriter& out)
{
    for (int i = 0; i < 6; ++i) {
        // The pole fills column 1; the banner spans columns 2-14 and rows 1-9.
        Canvas c(16, 14);
        c.Fill(1, 0, 1, 13, Shade(kBrown, 5));  // the pole
        for (int y = 1; y < 10; ++y)
            for (int x = 2; x < 15; ++x) {
                // The wave is the sine rounded to -1, 0 or 1: x = 2 gives round(0.97 * 1.2) = 1, x
                // = 4 gives 0, x = 6 gives -1.
                const int wave = static_cast<int>(std::lround(std::sin((x + 1) * 0.6) * 1.2));
                // Rows pushed outside 1-9 are dropped, so the banner never leaves its band; the
                // shade follows the source row, brighter for rows 1-3.
                if (y + wave >= 1 && y + wave < 10)
                    c.Set(x, y + wave, Shade(kFlagRamps[i], 9 + (y < 4 ? 3 : 0)));
            }
        // Flag i + 1 takes ramp kFlagRamps[i].
        out.Image("Images/Icons/Flag" + std::to_string(i + 1), c, true);
    }
}

void Icons(ArtWriter& out)
{
    // A 232-wide separator: a light row over a dark one.
    Canvas line(232, 2);
    for (int x = 0; x < 232; ++x) {
        line.Set(x, 0, Shade(kYellow, 9));
        line.Set(x, 1, Shade(kYellow, 4));
    }
    out.Image("Images/Icons/awline", line, false);
    const struct {
        const char* name;
        uint8_t ramp;
        std::vector<std::string> rows;
    } heads[] = {
        {"awhlgame",
         kYellow,
         {"..######..", ".#oooooo#.", "#oo#oo#oo#", "#oooooooo#", "#o#oooo#o#", "#oo####oo#", ".#oooooo#.",
          "..######.."}},
        {"awhlres",
         kYellow,
         {"...####...", ".##oooo##.", "#oo####oo#", "#oooooooo#", ".##oooo##.", "#o.####.o#", "#oo....oo#",
          ".########."}},
        {"awhlarmy",
         kSteel,
         {"#.......#", "##.....##", ".##...##.", "..##.##..", "...###...", "..##.##..", ".##...##.",
          "##.....##"}},
        {"awhlbattle",
         kRed,
         {"....##....", "...####...", "..######..", ".########.", "##########", ".########.", "..######..",
          "...####..."}},
    };
    for (const auto& head : heads) {
        Canvas c(16, 12);
        // Unlike the button pictures, '#' here takes the ramp's dark shade 6 and 'o' the light
        // shade 12; every row set is at most 10 wide and 8 high, so at (3, 2) it fits the 16 x 12
        // canvas.
        Pattern(c, 3, 2, head.rows, Shade(head.ramp, 6), Shade(head.ramp, 12), Shade(head.ramp, 15));
        out.Image(std::string("Images/Icons/") + head.name, c, true);
    }
}

// ---- Mission previews ----

struct Cell {
    // A province's position on the mission's grid, counted from 0.
    int column, row;
};

// The provinces' grid cells of a mission source, in index order.
bool ReadCells(const fs::path& source, std::vector<Cell>& cells)
{
    // Cells are appended in file order, so a province's index is its position among the "province"
    // lines; the caller passes an empty vector.
    std::string text;
    if (!ReadWholeFile(source, text))
        return false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word, key;
        Cell cell{};
        // Lines whose first word is not "province", blank lines included, are skipped; the word
        // after it is read and discarded.
        if (!(words >> word) || word != "province")
            continue;
        // A province line without both grid numbers fails the whole file rather than being
        // skipped.
        if (!(words >> key >> cell.column >> cell.row))
            return false;
        cells.push_back(cell);
    }
    // A file with no province lines reports failure, which the caller turns into an error message.
    return !cells.empty();
}

// Each grid cell becomes a block of the preview; province outlines wander a
// little, as a coast or a river would, and borders are drawn in 250.
Canvas Preview(const std::vector<Cell>& cells)
{
    // The grid spans from 0 to the largest column and row seen, plus one.
    int columns = 0, rows = 0;
    for (const Cell& c : cells) {
        columns = std::max(columns, c.column + 1);
        rows = std::max(rows, c.row + 1);
    }
    // The largest block that keeps the map within 112 x 72 pixels.
    const int block = std::max(6, std::min(112 / std::max(1, columns), 72 * 6 / 5 / std::max(1, rows)));
    // Blocks are 6 wide for every 5 high; with 8 columns and 6 rows, block = min(112 / 8, 86 / 6)
    // = 14, bh = 11 and the canvas is 114 x 68 including the 1-pixel margin; block never drops
    // below 6, so grids of 19 or more columns come out wider.
    const int bw = block, bh = block * 5 / 6;
    const int w = columns * bw + 2, h = rows * bh + 2;
    // -1 marks a pixel that no province claims.
    std::vector<int> owner(static_cast<size_t>(w) * h, -1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Each sample point is shifted by up to 18% of a block before it is assigned to a
            // cell: about 2.5 pixels for a 14-wide block.
            const double jx = std::sin(y * 0.7 + x * 0.13) * bw * 0.18;
            const double jy = std::sin(x * 0.6 + y * 0.11) * bh * 0.18;
            // The -1 removes the margin; floor sends points left of or above the grid to -1, which
            // matches no cell.
            const int column = static_cast<int>(std::floor((x - 1 + jx) / bw));
            const int row = static_cast<int>(std::floor((y - 1 + jy) / bh));
            // All cells are searched, so if two provinces share a grid cell the later index claims
            // it.
            for (size_t i = 0; i < cells.size(); ++i)
                if (cells[i].column == column && cells[i].row == row)
                    owner[static_cast<size_t>(y) * w + x] = int(i);
        }
    // 254 is the off-map value the header names.
    Canvas c(w, h, 254);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int o = owner[static_cast<size_t>(y) * w + x];
            if (o < 0)
                continue;
            // A pixel becomes a border (250) when its right or lower neighbour belongs to another
            // province, is off the map or lies past the canvas, so borders run along each
            // province's right and bottom sides.
            const int right = x + 1 < w ? owner[static_cast<size_t>(y) * w + x + 1] : -1;
            const int down = y + 1 < h ? owner[static_cast<size_t>(y + 1) * w + x] : -1;
            c.Set(x, y, (right != o || down != o) ? 250 : static_cast<uint8_t>(o));
        }
    return c;
}

void Previews(ArtWriter& out, const fs::path& missions)
{
    // A missing missions folder writes no previews and reports nothing.
    if (!fs::is_directory(missions))
        return;
    std::vector<fs::path> sources;
    for (const auto& e : fs::recursive_directory_iterator(missions))
        if (e.is_regular_file() && e.path().extension() == ".mission")
            sources.push_back(e.path());
    // Sorting fixes the order in which previews are written and failures reported.
    std::sort(sources.begin(), sources.end());
    for (const fs::path& source : sources) {
        std::vector<Cell> cells;
        if (!ReadCells(source, cells)) {
            out.Fail(source.string() + ": no provinces to draw");
            continue;
        }
        // A failing mission is reported and skipped; the others are still drawn.
        if (cells.size() > 99) {
            out.Fail(source.string() + ": more provinces than a preview can index");
            continue;
        }
        // A source at missions/<scenario>/<name>.mission writes to Scenarios/<scenario>/<name>/
        // followed by the preview name.
        const std::string scenario = source.parent_path().filename().string();
        const std::string mission = source.stem().string();
        // A large screen asks for the "hi" preview first.
        const char* name = out.Scale() == 2 ? "/previewhi" : "/preview";
        // Each run writes one of the two names, chosen by the writer's scale.
        out.Image("Scenarios/" + scenario + "/" + mission + name, Preview(cells), false);
    }
}

}  // namespace

bool DrawMenusArt(const ArtInput& in, ArtWriter& out)
{
    // Dialogs get a 4-pixel border and a title bar, panels a 2-pixel border and a lighter client,
    // mini-maps a yellow border around a dark grey client.
    FrameSkin(out, "awdialog", kBrown, kBrown, 2, 4, true);
    FrameSkin(out, "awpanel", kBrown, kBrown, 3, 2, false);
    FrameSkin(out, "awminimap", kYellow, kGrey, 1, 2, false);
    ButtonSkin(out);
    CheckBox(out);
    Keyboard(out);
    Screen(out, "awscreen", kBrown, 3);
    Screen(out, "awscreendark", kGrey, 2);
    ButtonPictures(out);
    Flags(out);
    Icons(out);
    Previews(out, in.data / "missions");
    // The Image results are not checked one by one; the result is whatever out.Ok() reports after
    // all drawing, including the Fail calls made by Previews.
    return out.Ok();
}
