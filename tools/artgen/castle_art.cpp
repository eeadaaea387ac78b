// The castle windows' own art (pack "skins"), below its staging folder:
//   Skin240/Images/Icons/<part>      the castle control's pictures: the four
//                                    castle kinds and the unknown castle, one
//                                    to four catapults, fortified walls,
//                                    market, tavern, bank, guild levels, mines
//   Skin240/Images/Icons/<part>Big   the same, large: built works on the panel
//   Skin240/Images/Btn/<part>        the panel's work button faces
//   Skin240/Images/Btn/Casl*         the panel's operation buttons (captions)
//   Skin240/Images/Icons/Assassin, Robber, Scout, Raider, Trebuchet
//                                    emblems of the covert and siege windows
//   Skin240/Images/Icons/Build<part> the six buildings, large, for the window
//                                    that offers to build one
//   Skin240/Skin/CastleBtn/, CastleBtnDis/
//                                    the work buttons' bronze frame, and the
//                                    grey frame of a work the player cannot pay
// Pictures are painted straight in indices of the "base" palette; index 0
// is transparent.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "tools/artgen/art_screens.h"
#include "tools/artgen/canvas.h"
#include "tools/artgen/palette_ramps.h"

namespace fs = std::filesystem;

namespace {

// ---- The castle parts, painted to any size ----

// A tower or wall block of stone with crenellations along its top.
void Stone(Canvas& f, int x0, int y0, int x1, int y1, int merlon)
{
    // The body starts below the crenellation row, and the merlons are cut into columns that
    // alternate in runs of merlon pixels: (x - x0) / merlon even draws a merlon, odd leaves a gap.
    // With x0 = 0 and merlon = 2, columns 0-1 and 4-5 get merlons and 2-3 stay open. merlon must
    // be at least 1, which every caller ensures with std::max.
    f.Fill(x0, y0 + merlon, x1, y1, GreyShade(9));
    for (int x = x0; x <= x1; ++x) {
        if (((x - x0) / merlon) % 2 == 0)
            f.Fill(x, y0, x, y0 + merlon - 1, GreyShade(10));
    }
    // Light from the left: a bright edge, a shaded right side, mortar rows.
    f.Fill(x0, y0 + merlon, x0, y1, GreyShade(12));
    // The dark right edge is drawn after the bright left one, so on a one-pixel-wide block the
    // right shade wins.
    f.Fill(x1, y0 + merlon, x1, y1, GreyShade(6));
    // Mortar dots go on every third row, starting three rows below the merlons and stopping before
    // y1. The starting column shifts by 0 or 2 with (y / 3) % 2, using the absolute y, so
    // neighbouring rows stagger like brickwork.
    for (int y = y0 + merlon + 3; y < y1; y += 3)
        for (int x = x0 + 1 + ((y / 3) % 2) * 2; x < x1; x += 4)
            f.Set(x, y, GreyShade(7));
}

// Every measure comes from the canvas size, so one painter serves the small, big and face
// pictures. The ghost pass recolours whatever was painted before it, so it must come after the
// gate, banner and moat.
void Castle(Canvas& f, bool capital, bool moat, bool ghost)
{
    const int w = f.W(), h = f.H();
    // On a 20 by 18 canvas: merlon = 2, tower width = 5, wall top = 9. Ground is 17 without a moat
    // and 18 - 1 - max(2, 3) = 14 with one.
    const int merlon = std::max(1, w / 10);
    const int ground = moat ? h - 1 - std::max(2, h / 6) : h - 1;
    const int tw = std::max(4, w / 4);
    const int wallTop = h / 2;
    // Two full-height towers start at h / 5 (row 3 at h = 18), and the lower wall between them
    // fills columns tw to w - tw - 1, 5 to 14 at w = 20.
    Stone(f, 0, h / 5, tw - 1, ground, merlon);
    Stone(f, w - tw, h / 5, w - 1, ground, merlon);
    Stone(f, tw, wallTop, w - tw - 1, ground, merlon);
    // The gate, and arrow slits in the towers.
    const int gw = std::max(2, w / 6);
    // At w = 20 the gate is max(2, 3) = 3 wide, starting at column 10 - 1 = 9.
    const int gx = w / 2 - gw / 2;
    // The gate rises max(3, h / 4) rows above the ground, 4 at h = 18. The next fill uses the same
    // row at both ends, so it darkens only the gate's top row.
    f.Fill(gx, ground - std::max(3, h / 4), gx + gw - 1, ground, Shade(kBrown, 2));
    f.Fill(gx, ground - std::max(3, h / 4), gx + gw - 1, ground - std::max(3, h / 4), GreyShade(4));
    // One slit sits at each tower's centre column: 2 and 17 when tw = 5 and w = 20.
    for (int t : {tw / 2, w - tw + tw / 2})
        f.Fill(t, h / 5 + merlon + 2, t, h / 5 + merlon + 2 + h / 8, GreyShade(2));
    if (capital) {
        // A gold banner over the keep.
        const int px = w / 2;
        // The pole runs from the top row down to the wall top. The flag reaches to px + max(3, w /
        // 5), columns 11-14 at w = 20, and its bottom row is redrawn in a darker yellow.
        f.Fill(px, 0, px, wallTop, Shade(kBrown, 4));
        f.Fill(px + 1, 0, px + std::max(3, w / 5), std::max(2, h / 6), Shade(kYellow, 12));
        f.Fill(px + 1, std::max(2, h / 6), px + std::max(3, w / 5), std::max(2, h / 6), Shade(kYellow, 7));
    }
    if (moat) {
        // Water fills everything below the ground row, and a ripple dot goes on every fourth
        // column two rows below ground.
        f.Fill(0, ground + 1, w - 1, h - 1, Shade(kBlue, 8));
        for (int x = 1; x < w; x += 4)
            f.Set(x, ground + 2, Shade(kWater, 13));
    }
    // A pixel counts as painted when its index is not 0, the transparent index, so the castle
    // keeps its outline while every colour inside turns to one grey.
    if (ghost) {
        // The castle no one has seen: only its outline, in grey.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (f.Get(x, y) != 0)
                    f.Set(x, y, GreyShade(5));
        // The light bar and the dot below it are drawn after the greying, so they keep their own
        // shade. At 20 by 18 the bar covers columns 9-10, rows 6-9, and the dot sits at column 10,
        // row 12.
        f.Fill(w / 2 - 1, h / 3, w / 2, h / 3 + h / 5, GreyShade(13));
        f.Set(w / 2, h / 3 + h / 5 + 2, GreyShade(13));
    }
    // Outline is called after all other drawing on this canvas.
    f.Outline(GreyShade(0));
}

void Catapult(Canvas& f, int x0, int y0, int w, int h)
{
    const uint8_t wood = Shade(kBrown, 9), dark = Shade(kBrown, 5);
    // The base beam sits max(2, h / 5) rows above the box bottom, so the wheels drawn on base + 1
    // stay inside the box. For h = 14 that is row y0 + 12.
    const int base = y0 + h - std::max(2, h / 5);
    f.Fill(x0, base - 1, x0 + w - 1, base, wood);
    // The wheels sit at 20% and 80% of the box width. Their radius is at least 1.2, so they show
    // even in the 16-pixel-high icons.
    f.Disc(x0 + w * 0.2f, float(base + 1), std::max(1.2f, h / 7.0f), dark);
    f.Disc(x0 + w * 0.8f, float(base + 1), std::max(1.2f, h / 7.0f), dark);
    f.Line(x0 + w / 2, base - 1, x0 + w / 2, y0 + h / 3, dark);
    // The arm crosses the box from lower left to upper right, and the stone disc is placed near
    // its upper end.
    f.Line(x0 + 1, base - 2, x0 + w - 2, y0 + 1, wood);
    f.Disc(float(x0 + w - 2), float(y0 + 2), std::max(1.0f, h / 8.0f), GreyShade(8));
}

void Catapults(Canvas& f, int n)
{
    // n must be at least 1, since the width is divided by it. Each box gets a slot of W / n,
    // widened by one column when n > 1 so that neighbours overlap. Odd-numbered catapults drop by
    // H / 8 and are H - H / 8 high, so they reach the bottom. For n = 3 on 26 columns, the slots
    // start at 0, 8 and 16, each 9 wide.
    const int each = f.W() / n;
    for (int i = 0; i < n; ++i)
        Catapult(f, i * each, (i % 2) * (f.H() / 8), std::max(4, each + (n > 1 ? 1 : 0)), f.H() - f.H() / 8);
    f.Outline(GreyShade(0));
}

void FortWalls(Canvas& f)
{
    // The wall starts a quarter down the canvas, and its merlons are W / 8 wide.
    const int merlon = std::max(1, f.W() / 8);
    Stone(f, 0, f.H() / 4, f.W() - 1, f.H() - 1, merlon);
    // Buttresses of darker steel-grey stone.
    for (int x : {f.W() / 4, 3 * f.W() / 4}) {
        // Buttresses are centred at a quarter and three quarters of the width, with a half-width
        // of max(1, W / 12), and run from mid-height down. Their left column is lighter, matching
        // the left light in Stone.
        f.Fill(x - std::max(1, f.W() / 12), f.H() / 2, x + std::max(1, f.W() / 12), f.H() - 1,
               Shade(kSteel, 6));
        f.Fill(x - std::max(1, f.W() / 12), f.H() / 2, x - std::max(1, f.W() / 12), f.H() - 1,
               Shade(kSteel, 10));
    }
    f.Outline(GreyShade(0));
}

void Market(Canvas& f)
{
    // The awning stripes alternate between sand and red in bands max(2, W / 6) columns wide, 2
    // columns at W = 16. They fill rows H / 8 to H / 3, between and over the two posts at columns
    // 1 and W - 2.
    const int awning = f.H() / 3;
    f.Fill(1, awning, 1, f.H() - 1, Shade(kBrown, 6));
    f.Fill(f.W() - 2, awning, f.W() - 2, f.H() - 1, Shade(kBrown, 6));
    for (int x = 0; x < f.W(); ++x)
        f.Fill(x, f.H() / 8, x, awning,
               ((x / std::max(2, f.W() / 6)) % 2) ? Shade(kSand, 15) : Shade(kRed, 10));
    // The counter fills the lower third inside the posts. The two goods discs are centred on its
    // top edge.
    f.Fill(2, f.H() - f.H() / 3, f.W() - 3, f.H() - 1, Shade(kBrown, 9));
    f.Disc(f.W() * 0.35f, f.H() - f.H() / 3.0f, f.H() / 8.0f, Shade(kGreen, 11));
    f.Disc(f.W() * 0.65f, f.H() - f.H() / 3.0f, f.H() / 8.0f, Shade(kRed, 12));
    f.Outline(GreyShade(0));
}

void Tavern(Canvas& f)
{
    // At 14 by 16: the body spans columns 2 to 10 from row 4. The hollow frame to its right runs
    // from column 11 to 12, and the sand band covers rows 2 to 4, one column wider on each side.
    const int x0 = f.W() / 5, x1 = f.W() - f.W() / 3, y0 = f.H() / 4;
    f.Fill(x0, y0, x1, f.H() - 2, Shade(kYellow, 9));
    f.Fill(x0, y0, x0, f.H() - 2, Shade(kYellow, 13));
    f.Frame(x1 + 1, y0 + f.H() / 8, f.W() - 2, f.H() - f.H() / 4, Shade(kYellow, 7));
    f.Fill(x0 - 1, y0 - f.H() / 8, x1 + 1, y0, Shade(kSand, 15));
    f.Outline(GreyShade(0));
}

void Bank(Canvas& f)
{
    // Stacks of gold coins.
    const int cw = std::max(4, f.W() / 2 - 1), ch = std::max(2, f.H() / 8);
    for (int s = 0; s < 2; ++s) {
        const int x = s == 0 ? 0 : f.W() - cw;
        const int stack = s == 0 ? 5 : 3;
        for (int i = 0; i < stack; ++i) {
            const int y = f.H() - 1 - (i + 1) * ch;
            f.Fill(x, y, x + cw - 1, y + ch - 1, Shade(kYellow, 10));
            f.Fill(x, y, x + cw - 1, y, Shade(kYellow, 14));
        }
    }
    f.Outline(GreyShade(0));
}

void Guild(Canvas& f, int level)
{
    // A dagger, and one star per level.
    const uint8_t blade = Shade(kSteel, 13);
    // The blade is two parallel lines one column apart. The yellow line crosses it, and the brown
    // block sits at its lower end.
    f.Line(f.W() / 4, f.H() - f.H() / 4, f.W() - f.W() / 4, f.H() / 6, blade);
    f.Line(f.W() / 4 + 1, f.H() - f.H() / 4, f.W() - f.W() / 4 + 1, f.H() / 6, Shade(kSteel, 9));
    f.Line(f.W() / 6, f.H() - f.H() / 2, f.W() / 2 - 1, f.H() - f.H() / 6, Shade(kYellow, 10));
    f.Fill(f.W() / 8, f.H() - f.H() / 5, f.W() / 4, f.H() - 2, Shade(kBrown, 6));
    // The stars are squares max(1, W / 12) + 1 pixels wide, spaced W / 5 apart along the top. At W
    // = 16 they are 2 by 2 and start at columns 1, 4, 7 and 10, so levels up to 4 fit.
    for (int i = 0; i < level; ++i)
        f.Fill(1 + i * (f.W() / 5), 1, 1 + i * (f.W() / 5) + std::max(1, f.W() / 12),
               1 + std::max(1, f.W() / 12), Shade(kYellow, 14));
    f.Outline(GreyShade(0));
}

void MetalMine(Canvas& f)
{
    // The lower half is dark earth, with four ore discs at 20% steps across the width, alternating
    // between 65% and 75% of the height.
    f.Fill(0, f.H() / 2, f.W() - 1, f.H() - 1, Shade(kBrown, 3));
    for (int i = 0; i < 4; ++i)
        f.Disc(f.W() * (0.2f + 0.2f * i), f.H() * (0.65f + 0.1f * (i % 2)), std::max(1.0f, f.H() / 10.0f),
               Shade(kSteel, 13));
    // A pickaxe.
    f.Line(f.W() / 5, f.H() / 8, f.W() - f.W() / 4, f.H() / 2, Shade(kBrown, 10));
    f.Line(f.W() / 2, 1, f.W() / 8, f.H() / 3, Shade(kSteel, 11));
    f.Outline(GreyShade(0));
}

void StoneMine(Canvas& f)
{
    // The rows table holds {column, course} pairs: three blocks in course 0, two in course 1 and
    // one in course 2. Each course shifts right by course * bw / 2 and is darker by one grey step.
    // At 16 by 16, bw = 5 and bh = 4, so course 0 starts at row 11. Each block is drawn one pixel
    // short in each direction to leave a gap.
    const int bw = std::max(3, f.W() / 3), bh = std::max(2, f.H() / 4);
    const int rows[][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}};
    for (const auto& r : rows) {
        const int x = r[0] * bw + r[1] * bw / 2;
        const int y = f.H() - 1 - (r[1] + 1) * bh;
        f.Fill(x, y, x + bw - 2, y + bh - 2, GreyShade(10 - r[1]));
        f.Fill(x, y, x + bw - 2, y, GreyShade(13));
    }
    f.Outline(GreyShade(0));
}

// ---- Emblems ----

void Trebuchet(Canvas& f)
{
    // Unlike the icon painters, this one uses fixed pixel offsets sized for its 44 by 40 canvas.
    const uint8_t wood = Shade(kBrown, 9), dark = Shade(kBrown, 5);
    f.Fill(2, f.H() - 6, f.W() - 3, f.H() - 4, wood);
    f.Disc(7, float(f.H() - 3), 3, dark);
    f.Disc(float(f.W() - 8), float(f.H() - 3), 3, dark);
    f.Line(f.W() / 2 - 6, f.H() - 6, f.W() / 2, f.H() / 3, dark);
    f.Line(f.W() / 2 + 6, f.H() - 6, f.W() / 2, f.H() / 3, dark);
    // The arm runs from near the top left to the middle right. The grey box at its lower end and
    // the sand line ending in a disc at its upper end are drawn after it, so they lie over it.
    f.Line(4, 6, f.W() - 6, f.H() / 2, wood);
    f.Fill(f.W() - 9, f.H() / 2 - 1, f.W() - 4, f.H() / 2 + 5, GreyShade(6));
    f.Line(4, 6, 6, 14, Shade(kSand, 10));
    f.Disc(6, 15, 2.5f, GreyShade(9));
    f.Outline(GreyShade(0));
}

// This draws no outline, so each caller outlines after adding its own details.
void Hooded(Canvas& f, uint8_t cloak)
{
    f.Disc(f.W() / 2.0f, f.H() * 0.33f, f.W() * 0.22f, cloak);
    f.Fill(f.W() / 4, f.H() / 3, f.W() - f.W() / 4 - 1, f.H() - 1, cloak);
    f.Disc(f.W() / 2.0f, f.H() * 0.36f, f.W() * 0.12f, GreyShade(1));
    // The height is multiplied before dividing to keep integer precision: H = 38 puts the eyes on
    // row 13.
    f.Set(f.W() / 2 - 2, f.H() * 36 / 100, Shade(kYellow, 14));
    f.Set(f.W() / 2 + 1, f.H() * 36 / 100, Shade(kYellow, 14));
}

void Assassin(Canvas& f)
{
    Hooded(f, Shade(kBlue, 3));
    f.Line(f.W() - f.W() / 4, f.H() / 2, f.W() - 3, f.H() / 5, Shade(kSteel, 14));
    f.Outline(GreyShade(0));
}

void Robber(Canvas& f)
{
    Hooded(f, Shade(kGreen, 4));
    f.Disc(f.W() * 0.75f, f.H() * 0.75f, f.W() * 0.18f, Shade(kSkin, 8));
    f.Disc(f.W() * 0.75f, f.H() * 0.72f, f.W() * 0.06f, Shade(kYellow, 14));
    f.Outline(GreyShade(0));
}

void Scout(Canvas& f)
{
    // An eye behind a spyglass.
    f.Disc(f.W() / 2.0f, f.H() / 2.0f, f.W() * 0.4f, Shade(kSand, 14));
    // The discs are drawn from largest to smallest, so each lies inside the one before it.
    f.Disc(f.W() / 2.0f, f.H() / 2.0f, f.W() * 0.2f, Shade(kWater, 8));
    f.Disc(f.W() / 2.0f, f.H() / 2.0f, f.W() * 0.09f, GreyShade(0));
    f.Line(f.W() - 6, f.H() - 6, f.W() - 2, f.H() - 2, Shade(kYellow, 10));
    f.Outline(GreyShade(0));
}

// ---- Text button faces ----

Canvas Caption(const FontSource& font, const std::string& text)
{
    // The canvas is two pixels larger than the text in each direction. The shadow is drawn first
    // at offset 2 and the sand text over it at offset 1, so the text covers its shadow.
    Canvas f(Canvas::TextWidth(font, text) + 2, font.height + 2);
    f.Text(font, 2, 2, text, GreyShade(0));
    f.Text(font, 1, 1, text, Shade(kSand, 15));
    return f;
}

// ---- Button skins: nine parts, any size ----

bool WriteSkin(ArtWriter& out, const fs::path& folder, uint8_t ramp, bool grey)
{
    // Three looks are written: normal, pushed and disabled. Each look's suffix is appended to all
    // nine part names, for example btnfrm_ul_push.
    const char* suffixes[] = {"", "_push", "_dis"};
    for (int look = 0; look < 3; ++look) {
        const bool dim = grey || look == 2;
        // A dimmed look maps each step two lower on the grey ramp. Passing grey = true dims all
        // three looks.
        auto c = [&](int step) { return dim ? GreyShade(step - 2) : Shade(ramp, step); };
        // The pushed look swaps the bevel: light steps 5 and 13 become dark steps 13 and 4 in
        // reverse, and its face is darker (6 instead of 8).
        const uint8_t light = look == 1 ? c(5) : c(13), dark = look == 1 ? c(13) : c(4),
                      face = look == 1 ? c(6) : c(8);
        const std::string s = suffixes[look];
        Canvas ul(4, 4, face), u(4, 4, face), ur(4, 4, face), l(4, 4, face), client(4, 4, face),
            r(4, 4, face), dl(4, 4, face), d(4, 4, face), dr(4, 4, face);
        // Sets within one pass overwrite earlier ones at the same pixel, so the order of these
        // calls decides which shade a shared pixel gets.
        for (int i = 0; i < 4; ++i) {
            ul.Set(i, 0, GreyShade(0)), ul.Set(0, i, GreyShade(0)), ul.Set(i, 1, light), ul.Set(1, i, light);
            u.Set(i, 0, GreyShade(0)), u.Set(i, 1, light);
            ur.Set(i, 0, GreyShade(0)), ur.Set(3, i, GreyShade(0)), ur.Set(2, i, dark), ur.Set(i, 1, light);
            l.Set(0, i, GreyShade(0)), l.Set(1, i, light);
            r.Set(3, i, GreyShade(0)), r.Set(2, i, dark);
            dl.Set(0, i, GreyShade(0)), dl.Set(i, 3, GreyShade(0)), dl.Set(1, i, light), dl.Set(i, 2, dark);
            d.Set(i, 3, GreyShade(0)), d.Set(i, 2, dark);
            dr.Set(3, i, GreyShade(0)), dr.Set(i, 3, GreyShade(0)), dr.Set(2, i, dark), dr.Set(i, 2, dark);
        }
        // The four outer corners are set to index 0, so they stay transparent.
        ul.Set(0, 0, 0), ur.Set(3, 0, 0), dl.Set(0, 3, 0), dr.Set(3, 3, 0);
        const std::pair<const char*, Canvas*> parts[] = {
            {"btnfrm_ul", &ul}, {"btnfrm_u", &u},    {"btnfrm_ur", &ur},
            {"btnfrm_l", &l},   {"client", &client}, {"btnfrm_r", &r},
            {"btnfrm_dl", &dl}, {"btnfrm_d", &d},    {"btnfrm_dr", &dr}};
        // Writing stops at the first failure. Parts already written stay on disk.
        for (const auto& [name, part] : parts) {
            if (!out.Image(folder / (std::string(name) + s), *part))
                return false;
        }
    }
    return true;
}

// ---- The whole set ----

struct Part {
    const char* name;
    void (*paint)(Canvas&);
};

// These wrappers fix the flags, counts or levels so the painters match the void(Canvas&) pointer
// the tables hold.
void PaintCastle(Canvas& f)
{
    Castle(f, false, false, false);
}
void PaintCapital(Canvas& f)
{
    Castle(f, true, false, false);
}
void PaintCastleMoat(Canvas& f)
{
    Castle(f, false, true, false);
}
void PaintCapitalMoat(Canvas& f)
{
    Castle(f, true, true, false);
}
void PaintCastleOps(Canvas& f)
{
    Castle(f, false, false, true);
}
void PaintCatap1(Canvas& f)
{
    Catapults(f, 1);
}
void PaintCatap2(Canvas& f)
{
    Catapults(f, 2);
}
void PaintCatap3(Canvas& f)
{
    Catapults(f, 3);
}
void PaintCatap4(Canvas& f)
{
    Catapults(f, 4);
}
void PaintGuard1(Canvas& f)
{
    Guild(f, 1);
}
void PaintGuard2(Canvas& f)
{
    Guild(f, 2);
}
void PaintGuard3(Canvas& f)
{
    Guild(f, 3);
}
void PaintGuard4(Canvas& f)
{
    Guild(f, 4);
}

}  // namespace

bool DrawCastleArt(const ArtInput& in, ArtWriter& out)
{
    const fs::path skin = "Skin240";
    const fs::path icons = skin / "Images" / "Icons";
    const fs::path buttons = skin / "Images" / "Btn";
    const struct {
        const char* name;
        void (*paint)(Canvas&);
        int w, h;
    } parts[] = {
        {"Castle", PaintCastle, 20, 18},
        {"Capital", PaintCapital, 20, 18},
        {"CastleMoat", PaintCastleMoat, 20, 18},
        {"CapitalMoat", PaintCapitalMoat, 20, 18},
        {"CastleOps", PaintCastleOps, 20, 18},
        {"CastleCatap1", PaintCatap1, 12, 16},
        {"CastleCatap2", PaintCatap2, 20, 16},
        {"CastleCatap3", PaintCatap3, 26, 16},
        {"CastleCatap4", PaintCatap4, 32, 16},
        {"CastleFWall", FortWalls, 18, 16},
        {"CastleMarket", Market, 16, 16},
        {"CastleTavern", Tavern, 14, 16},
        {"CastleBank", Bank, 16, 16},
        {"CastleGuard1", PaintGuard1, 16, 16},
        {"CastleGuard2", PaintGuard2, 16, 16},
        {"CastleGuard3", PaintGuard3, 16, 16},
        {"CastleGuard4", PaintGuard4, 16, 16},
        {"CaslMtlMine", MetalMine, 16, 16},
        {"CaslStnMine", StoneMine, 16, 16},
    };
    // Each part is painted three times, at its own small size, at 32 by 30 and at 30 by 26. This
    // works because every painter scales from the canvas size.
    for (const auto& p : parts) {
        Canvas small(p.w, p.h);
        p.paint(small);
        Canvas big(32, 30);
        p.paint(big);
        Canvas face(30, 26);
        p.paint(face);
        // Because of short-circuiting, the big picture is not attempted once the small one fails.
        if (!out.Image(icons / (std::string(p.name)), small) ||
            !out.Image(icons / (std::string(p.name) + "Big"), big)) {
            return false;
        }
        // The status picture is no work of the panel; its button face is
        // the map window's castle action button, painted with that window.
        if (std::string(p.name) != "CastleOps" && !out.Image(buttons / (std::string(p.name)), face)) {
            return false;
        }
    }
    // The large emblem reuses the capital painter at 44 by 40.
    Canvas castleBig(44, 40);
    PaintCapital(castleBig);
    Canvas treb(44, 40), assassin(36, 38), robber(36, 38), scout(36, 36), raider(18, 18);
    Trebuchet(treb);
    Assassin(assassin);
    Robber(robber);
    // The raider emblem is a bare hooded figure, so it needs the outline that Hooded does not
    // draw.
    Hooded(raider, Shade(kBlue, 5));
    raider.Outline(GreyShade(0));
    Scout(scout);
    const std::pair<const char*, Canvas*> emblems[] = {{"CastleBig", &castleBig}, {"Trebuchet", &treb},
                                                       {"Assassin", &assassin},   {"Robber", &robber},
                                                       {"Scout", &scout},         {"Raider", &raider}};
    for (const auto& [name, face] : emblems) {
        if (!out.Image(icons / (std::string(name)), *face))
            return false;
    }
    // The buildings' own pictures for the window that offers to build one
    // (its text names the picture), as large as the works' pictures of the
    // other offers, so that the offer keeps their size on the smallest screen.
    const struct {
        const char* name;
        void (*paint)(Canvas&);
    } buildings[] = {{"BuildMarket", Market},     {"BuildTavern", Tavern},      {"BuildBank", Bank},
                     {"BuildGuild", PaintGuard1}, {"BuildMetlMine", MetalMine}, {"BuildStonMine", StoneMine}};
    for (const auto& b : buildings) {
        Canvas face(32, 32);
        b.paint(face);
        if (!out.Image(icons / b.name, face))
            return false;
    }
    // Captions of the panel's operation buttons, in the game's font.
    const FontSource& font = in.font;
    // Each caption text is painted into its own canvas, named by the left-hand entry.
    const std::pair<const char*, const char*> captions[] = {{"CaslComplete", "Restore"},
                                                            {"CaslFastRpr", "Fast repair"},
                                                            {"CaslDemolish", "Demolish"},
                                                            {"CaslClose", "Close"}};
    for (const auto& [name, text] : captions) {
        if (!out.Image(buttons / (std::string(name)), Caption(font, text)))
            return false;
    }
    // The disabled skin is written only if the normal one succeeds. Its grey flag makes every look
    // grey.
    return WriteSkin(out, skin / "Skin" / "CastleBtn", kBrown, false) &&
           WriteSkin(out, skin / "Skin" / "CastleBtnDis", kBrown, true);
}
