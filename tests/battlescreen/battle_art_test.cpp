// The battle screen's own art as a battle shows it: every obstacle layout a
// battle can be given draws a terrain (none leaves the field black), and
// the strength plates read as their numbers at both screen sizes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/battle_flow.h"
#include "battle/battle_input.h"
#include "battlescreen/image_metrics.h"
#include "battlescreen/map_battle_wnd.h"
#include "battlescreen/squad_number_display.h"
#include "core/draw_context.h"
#include "core/raster.h"
#include "platform/platform.h"
#include "tests/battlescreen/battle_window_rig.h"
#include "tools/artgen/palette_ramps.h"
#include "ui/window_mgr.h"

namespace battlescreen_test {
namespace {

class BattleArtTest : public BattleWindowRig {
protected:
    // Pixels of the physical screen's rows [top, bottom] that are not black.
    int LitPixels(int top, int bottom)
    {
        m_display.Flush();
        RawFrameBufferInfo info;
        if (GetRawFrameBuffer(info) <= 0 || info.bitsPerPixel != 16) {
            ADD_FAILURE() << "no raw screen";
            return 0;
        }
        int lit = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < info.width; ++x) {
                const uint8_t* p = info.frame + y * info.yStride + x * info.xStride;
                if ((p[0] | p[1]) != 0)
                    ++lit;
            }
        return lit;
    }
};

TEST_F(BattleArtTest, EveryObstacleLayoutDrawsATerrain)
{
    AddUnits(m_attacker, "Swordsman", 5);
    AddUnits(m_defender, "Spearman", 5);
    constexpr int kFieldTop = 0, kFieldBottom = 250;  // the field above the bottom panel
    for (int layout = 0; layout <= 255; ++layout) {
        SCOPED_TRACE("layout " + std::to_string(layout));
        m_params.obstacleLayout = uint8_t(layout);
        auto* wnd = new CMapBattleWnd(nullptr, CStr("Map/MapWnd/MapBattleWnd"));
        wnd->SetBattleParams(&m_params);
        int lit = -1, shownFrames = 0;
        m_hook->before = [&]() {
            // A look once the shown battle has painted its field.
            if (lit < 0 && wnd->Window()->IsVisible() && g_battle.phase != kPhaseNone && ++shownFrames == 3) {
                lit = LitPixels(kFieldTop, kFieldBottom);
                BattleCommand(kCommandStop);
            }
        };
        RunModal(wnd->Window());
        delete wnd;
        ASSERT_GE(lit, 0) << "the battle was never shown";
        EXPECT_GT(lit, 240 * (kFieldBottom - kFieldTop + 1) * 9 / 10) << "the field is not black";
        EXPECT_TRUE(m_headless->MessageBoxes().empty()) << m_headless->MessageBoxes().front();
        if (HasFailure())
            break;
        m_attacker.army.Item(0)->count = 5;
        m_defender.army.Item(0)->count = 5;
    }
}

// The 3 x 5 glyph of a plate picture: the pixels that differ from the
// plate's colour (its rightmost column is plate only).
std::vector<std::string> Glyph(const CDrawContext& dc, int left)
{
    const uint8_t plate = *dc.Surface().At(left + 3, 3);
    std::vector<std::string> rows;
    for (int y = 1; y <= 5; ++y) {
        std::string row;
        for (int x = left; x < left + 3; ++x)
            row += *dc.Surface().At(x, y) != plate ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST_F(BattleArtTest, StrengthPlatesReadAsTheirNumbers)
{
    // The sign of a missing glyph: a box with a cross in it.
    const std::vector<std::string> missing = {"###", ".#.", "#.#", ".#.", "###"};
    const std::vector<std::string> ring = {"###", "#.#", "#.#", "#.#", "###"};
    CSquadNumberDisplay numbers;
    for (bool leftSet : {true, false}) {
        SCOPED_TRACE(leftSet ? "left plates" : "right plates");
        const int border = WidthOf(numbers.Picture(leftSet, 0));
        std::vector<std::vector<std::string>> glyphs;
        for (int d = 0; d < 10; ++d) {
            ASSERT_EQ(WidthOf(numbers.Picture(leftSet, 2 + d)), 4) << d;
            CDrawContext dc;
            ASSERT_TRUE(dc.CreateSurface(16, 7));
            FillRect(dc, PackedRect(0, 0, 15, 6), 0);
            // Drawn where its hot spot puts its top at row 0: the sides'
            // plates hang at different heights beside their squads.
            DrawImage(dc, 0, HotYOf(numbers.Picture(leftSet, 2 + d)), numbers.Picture(leftSet, 2 + d),
                      UndefinedRect);
            glyphs.push_back(Glyph(dc, 0));
            EXPECT_NE(glyphs.back(), missing) << "digit " << d;
            for (int e = 0; e < d; ++e)
                EXPECT_NE(glyphs[size_t(e)], glyphs.back())
                    << "digits " << e << " and " << d << " look alike";
        }
        EXPECT_EQ(glyphs[0], ring) << "a 0 is a ring";

        // "10" as a squad shows it: the 1, then the ring.
        CDrawContext dc;
        ASSERT_TRUE(dc.CreateSurface(16, 7));
        FillRect(dc, PackedRect(0, 0, 15, 6), 0);
        SquadDigits digits;
        CSquadNumberDisplay::SetDigits(10, digits);
        numbers.Draw(digits, dc, 0, HotYOf(numbers.Picture(leftSet, 0)), leftSet);
        EXPECT_EQ(Glyph(dc, border), glyphs[1]);
        EXPECT_EQ(Glyph(dc, border + 4), ring);

        // A full squad's plate: the thousands, then a K no digit looks like.
        CDrawContext full;
        ASSERT_TRUE(full.CreateSurface(32, 7));
        FillRect(full, PackedRect(0, 0, 31, 6), 0);
        CSquadNumberDisplay::SetPlateDigits(131586, digits);
        numbers.Draw(digits, full, 0, HotYOf(numbers.Picture(leftSet, 0)), leftSet);
        EXPECT_EQ(Glyph(full, border), glyphs[1]);
        EXPECT_EQ(Glyph(full, border + 4), glyphs[3]);
        EXPECT_EQ(Glyph(full, border + 8), glyphs[1]);
        EXPECT_EQ(Glyph(full, border + 12), (std::vector<std::string>{"#.#", "#.#", "##.", "#.#", "#.#"}));
        EXPECT_EQ(numbers.MeasureWidth(digits, leftSet), 2 * border + 16);
    }
}

// The ink of a picture (the pixels unlike its top-left one, the plate's
// colour), cut to the ink's bounding box.
std::vector<std::string> Ink(const ImageData& picture)
{
    CDrawContext dc;
    const int w = WidthOf(picture), h = picture.Height();
    if (w <= 0 || !dc.CreateSurface(w, h))
        return {};
    FillRect(dc, PackedRect(0, 0, int16_t(w - 1), int16_t(h - 1)), 0);
    DrawImage(dc, 0, HotYOf(picture), picture, UndefinedRect);
    const uint8_t plate = *dc.Surface().At(0, 0);
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (*dc.Surface().At(x, y) != plate) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    std::vector<std::string> rows;
    for (int y = top; y <= bottom; ++y) {
        std::string row;
        for (int x = left; x <= right; ++x)
            row += *dc.Surface().At(x, y) != plate ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

bool Mirrored(const std::vector<std::string>& ink)
{
    return std::all_of(ink.begin(), ink.end(), [](const std::string& row) {
        return std::equal(row.begin(), row.end(), row.rbegin());
    });
}

TEST_F(BattleArtTest, StrengthPlateDigitsReadApartFromLetters)
{
    // A 0 whose corners round on one side reads as a D, an 8 so as a B; a 1
    // without its flag, a bare or serifed bar, reads as an I.
    const struct {
        int digit;
        bool mirrored;
    } cases[] = {{0, true}, {8, true}, {1, false}};
    for (const char* folder : {"/Images/Battle/", "/Skin480/Images/Battle/"}) {
        for (const char* side : {"L", "R"}) {
            for (const auto& c : cases) {
                const std::string path = folder + std::string(side) + "Num" + char('0' + c.digit);
                SCOPED_TRACE(path);
                ImageData picture;
                ASSERT_TRUE(LoadImage(path.c_str(), picture));
                const std::vector<std::string> ink = Ink(picture);
                ASSERT_FALSE(ink.empty());
                std::string drawn;
                for (const std::string& row : ink)
                    drawn += row + "\n";
                EXPECT_EQ(Mirrored(ink), c.mirrored) << drawn;
            }
        }
    }
}

// A plate's rim is one pixel wide on the small screen, as one row of its
// seven is high, and grows with the screen as its digits do: the plates of
// neighbouring squads stay apart.
TEST_F(BattleArtTest, APlatesRimIsOnePixelOfItsDigitsWide)
{
    for (const char* folder : {"/Images/Battle/", "/Skin480/Images/Battle/"}) {
        for (const char* side : {"L", "R"}) {
            ImageData digit;
            const std::string digitPath = folder + std::string(side) + "Num0";
            ASSERT_TRUE(LoadImage(digitPath.c_str(), digit)) << digitPath;
            const int pixel = HeightOf(digit) / 7;
            ASSERT_GE(pixel, 1) << digitPath;
            for (const char* edge : {"L", "R"}) {
                const std::string path = folder + std::string(side) + "NumBorder" + edge;
                ImageData rim;
                ASSERT_TRUE(LoadImage(path.c_str(), rim)) << path;
                EXPECT_EQ(WidthOf(rim), pixel) << path;
                EXPECT_EQ(HeightOf(rim), HeightOf(digit)) << path;
            }
        }
    }
}

// The frames of an animation, each drawn with its hot spot at (50, 50) on
// 100 x 100 pixels, row by row.
using Frame = std::vector<uint8_t>;
std::vector<Frame> DrawnFrames(const char* path)
{
    std::vector<Frame> frames;
    AnimData anim;
    if (!LoadAnimation(path, anim)) {
        ADD_FAILURE() << "no animation " << path;
        return frames;
    }
    for (uint8_t i = 0; i < anim.FrameCount(); ++i) {
        ImageData frame;
        CDrawContext dc;
        if (!GetFrame(anim, i, frame) || !dc.CreateSurface(100, 100)) {
            ADD_FAILURE() << "no frame " << int(i) << " of " << path;
            continue;
        }
        FillRect(dc, PackedRect(0, 0, 99, 99), 0);
        DrawImage(dc, 50, 50, frame, UndefinedRect);
        Frame pixels;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                pixels.push_back(*dc.Surface().At(x, y));
        frames.push_back(pixels);
    }
    return frames;
}

// How far back (leftward, facing right) a figure reaches in the frames of
// an animation: the least column drawn.
int BackmostColumn(const char* path)
{
    int backmost = 1000;
    for (const Frame& frame : DrawnFrames(path))
        for (size_t i = 0; i < frame.size(); ++i)
            if (frame[i] != 0)
                backmost = std::min(backmost, int(i % 100));
    return backmost;
}

// The lowest row of a frame that holds the colour; -1 when none does.
int LowestRowOf(const Frame& frame, uint8_t colour)
{
    for (size_t i = frame.size(); i-- > 0;)
        if (frame[i] == colour)
            return int(i / 100);
    return -1;
}

// A slinger begins his shot whirling the sling round behind his back; a
// bowman and a crossbowman raise theirs in front of them, reaching no
// further back than a step of their stance does.
TEST_F(BattleArtTest, EachShooterBeginsHisShotAsHisWeaponIsShot)
{
    const struct {
        const char* type;
        bool behind;
    } cases[] = {{"Slinger", true}, {"Ranger", false}, {"Crossbowman", false}};
    for (const auto& c : cases) {
        const std::string folder = std::string("/Objects/Units/") + c.type + "/";
        const int atRest = BackmostColumn((folder + "idle_rt").c_str());
        const int shooting = BackmostColumn((folder + "rngatk_beg_rt").c_str());
        EXPECT_EQ(atRest - shooting > 2, c.behind)
            << c.type << ": at rest back to " << atRest << ", shooting to " << shooting;
    }
}

// The stone gone, the sling swings on down in front of the slinger: its
// cord ends well below where it was as the stone left.
TEST_F(BattleArtTest, TheSlingSwingsDownAfterTheThrow)
{
    const uint8_t cord = Shade(kBrown, 10);
    for (const char* side : {"rt", "lf"}) {
        const std::string path = std::string("/Objects/Units/Slinger/rngatk_end_") + side;
        const std::vector<Frame> frames = DrawnFrames(path.c_str());
        ASSERT_GE(frames.size(), 2u) << path;
        const int thrown = LowestRowOf(frames.front(), cord), after = LowestRowOf(frames.back(), cord);
        ASSERT_GE(thrown, 0) << path;
        EXPECT_GE(after - thrown, 4) << path;
    }
}

}  // namespace
}  // namespace battlescreen_test
