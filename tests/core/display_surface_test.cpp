// The display device: screen modes in all four rotations and both pixel
// formats, the dirty list, the palette with brightness and contrast, and the
// palette stack of the screens; and the same screen reached through the game
// library's display on a device without raw access.

#include "core/display_surface.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/device_mgr.h"
#include "core/draw_context.h"
#include "platform/headless/headless_backend.h"

namespace {

// Factory for the display's drawing contexts; Open fails when none is installed.
CDrawContext* NewDrawContext()
{
    return new CDrawContext;
}

class DisplayTest : public ::testing::Test {
protected:
    // A small screen keeps whole-screen checks cheap; 6 x 4 is not square, so
    // a swapped axis cannot hide.
    void Open(int w = 6, int h = 4, uint16_t format = RAW_FORMAT_565, int32_t xs = 0, int32_t ys = 0)
    {
        // Builds the headless platform with this size, pixel format and panel strides, where 0
        // means plain rows. It then installs a new display surface as the current one and opens
        // it. TearDown undoes all of this, so tests that reopen call TearDown first.
        HeadlessOptions o;
        o.settings.screenWidth = w;
        o.settings.screenHeight = h;
        o.format = format;
        o.xStride = xs;
        o.yStride = ys;
        o.closeAfterSteps = 0;
        platform = &UseHeadlessPlatform(o);
        SetDrawContextFactory(NewDrawContext);
        display = new CDisplaySurface;
        SetDisplaySurface(display);
        ASSERT_TRUE(display->Open());
    }
    // Unregisters the display before deleting it.
    void TearDown() override
    {
        SetDisplaySurface(nullptr);
        delete display;
        display = nullptr;
        PlatformClose();
    }
    // Palette entry i: a colour that differs for every index in both formats.
    void LoadDistinctPalette()
    {
        // Red takes index bits 0 to 4 and green takes bits 5 to 7, both shifted into the top of
        // the channel where 565 and 555 keep them. All 256 entries therefore stay distinct after
        // conversion. For example, entry 37 gets red 40, green 32 and blue 0x18.
        std::vector<uint8_t> rgb(768);
        for (int i = 0; i < 256; ++i) {
            rgb[i * 3] = static_cast<uint8_t>((i & 0x1F) << 3);
            rgb[i * 3 + 1] = static_cast<uint8_t>((i >> 5) << 5);
            rgb[i * 3 + 2] = 0x18;
        }
        display->SetPalette(0, 256, rgb.data());
    }
    void FillBackBuffer()
    {
        // Writes 1 + x + y * width, cut to a byte, into each back-buffer pixel, so neighbouring
        // pixels differ and the origin holds 1.
        const SurfaceDesc& s = display->ScreenContext()->Surface();
        for (int y = 0; y < display->Height(); ++y) {
            for (int x = 0; x < display->Width(); ++x) {
                *s.At(x, y) = static_cast<uint8_t>(1 + x + y * display->Width());
            }
        }
    }
    // Index held by the back-buffer pixel at p; paired with MapPoint, it gives the index a
    // physical point should show.
    uint8_t BackPixel(PackedPoint p) { return *display->ScreenContext()->Surface().At(p.X(), p.Y()); }

    HeadlessBackend* platform = nullptr;
    CDisplaySurface* display = nullptr;
};

TEST_F(DisplayTest, OpenListsTheFourRotationsOfThePhysicalScreen)
{
    Open(6, 4);
    // The four modes are the panel as it is, with width and height swapped, and the two with
    // negated sizes. Opening selects mode 0 and clips to the whole screen, inclusive at (5, 3).
    ASSERT_EQ(display->ModeCount(), 4);
    EXPECT_EQ(display->Mode(0), DisplayMode(6, 4));
    EXPECT_EQ(display->Mode(1), DisplayMode(4, 6));
    EXPECT_EQ(display->Mode(2), DisplayMode(-6, -4));
    EXPECT_EQ(display->Mode(3), DisplayMode(-4, -6));
    EXPECT_EQ(display->CurrentMode(), DisplayMode(6, 4));
    EXPECT_EQ(display->ScreenContext()->GetClipRect(), PackedRect(0, 0, 5, 3));
    EXPECT_FALSE(display->SetMode(DisplayMode(6, 5))) << "not in the list";
    EXPECT_FALSE(display->SetMode(DisplayMode(6, 4, PixelFormat{16, 1, 0}))) << "format differs";
}

TEST_F(DisplayTest, OpenRefusesAMissingScreenOrAnUnknownFormat)
{
    // Three refusals, each tried with a new surface: no display, pixel format 3, and no
    // drawing-context factory.
    HeadlessOptions o;
    o.refuseDisplay = true;
    UseHeadlessPlatform(o);
    SetDrawContextFactory(NewDrawContext);
    CDisplaySurface d1;
    EXPECT_FALSE(d1.Open());
    o.refuseDisplay = false;
    o.format = 3;
    UseHeadlessPlatform(o);
    CDisplaySurface d2;
    EXPECT_FALSE(d2.Open());
    SetDrawContextFactory(nullptr);
    UseHeadlessPlatform(HeadlessOptions{});
    CDisplaySurface d3;
    EXPECT_FALSE(d3.Open()) << "no drawing-context factory";
    // The factory is put back so later tests find it installed.
    SetDrawContextFactory(NewDrawContext);
}

TEST_F(DisplayTest, FlushShowsEveryBackBufferPixelWhereTheStylusFindsItInAllModesAndFormats)
{
    // Whatever the mode, the pixel shown at a physical point must be the
    // back-buffer pixel that a tap at that point is mapped to.
    struct Panel {
        int32_t xs, ys;  // in pixel units of the width (W) and height (H): see below
        const char* what;
    } panels[] = {{0, 0, "plain panel"}, {-1, -1, "upside-down panel"}, {2, 2, "turned panel"}};
    // 6 x 4 is small; 21 x 5 has rows long enough for the wide copy, plus an
    // odd tail; 19 x 17 has whole 8 x 8 tiles and partial ones in both turns.
    const int sizes[3][2] = {{6, 4}, {21, 5}, {19, 17}};
    for (const auto& size : sizes) {
        const int w = size[0], h = size[1];
        for (uint16_t format : {RAW_FORMAT_565, RAW_FORMAT_555}) {
            for (const auto& panel : panels) {
                // Strides by panel kind. Plain rows use 0. The upside-down panel steps back one
                // 16-bit pixel per column (-2) and a row of w pixels per row (-2w). The turned
                // panel steps a column of h pixels per x (2h) and back one pixel per y (-2).
                int32_t xs = panel.xs == 0 ? 0 : (panel.xs < 0 ? -2 : 2 * h);
                int32_t ys = panel.ys == 0 ? 0 : (panel.ys < 0 ? -2 * w : -2);
                for (int m = 0; m < 4; ++m) {
                    SCOPED_TRACE(testing::Message() << w << "x" << h << ", format " << format << ", "
                                                    << panel.what << ", mode " << m);
                    // TearDown then Open gives every combination a new platform and display, so
                    // nothing carries over from the previous mode or format.
                    TearDown();
                    Open(w, h, format, xs, ys);
                    LoadDistinctPalette();
                    ASSERT_TRUE(display->SetMode(display->Mode(m)));
                    FillBackBuffer();
                    display->Flush();
                    EXPECT_EQ(display->DirtyCount(), 0);
                    const FrameBuffer& screen = platform->Screen();
                    for (int y = 0; y < h; ++y) {
                        for (int x = 0; x < w; ++x) {
                            // MapPoint is the stylus mapping. The colour at physical (x, y) must
                            // be the palette colour of the back-buffer pixel that the mapping
                            // names.
                            uint8_t index = BackPixel(display->MapPoint(PackedPoint(x, y)));
                            ASSERT_EQ(screen.Pixel(x, y), display->ColourOf(index)) << "at " << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

TEST_F(DisplayTest, PartialFlushTouchesOnlyItsRectangle)
{
    Open(40, 8);
    LoadDistinctPalette();
    FillBackBuffer();
    display->Flush();
    // After the full flush the screen shows 1 + x + y * 40 everywhere. The back buffer is then
    // rewritten completely, but only columns 3 to 22 of rows 2 to 4 are dirty, so only they may
    // change on screen.
    display->AddDirtyRect(PackedRect(3, 2, 22, 4));  // 20 wide, starting at an odd column
    const SurfaceDesc& s = display->ScreenContext()->Surface();
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 40; ++x) {
            *s.At(x, y) = static_cast<uint8_t>(200 + (x + y) % 50);
        }
    }
    display->Flush();
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 40; ++x) {
            bool inside = x >= 3 && x <= 22 && y >= 2 && y <= 4;
            uint8_t expected =
                inside ? static_cast<uint8_t>(200 + (x + y) % 50) : static_cast<uint8_t>(1 + x + y * 40);
            ASSERT_EQ(platform->Screen().Pixel(x, y), display->ColourOf(expected)) << x << "," << y;
        }
    }
}

TEST_F(DisplayTest, RotatedModesPutTheBackBufferOriginInTheRightCorner)
{
    Open(6, 4);
    LoadDistinctPalette();
    struct Case {
        int mode;
        int physicalX, physicalY;  // where back-buffer pixel (0, 0) lands
    } cases[] = {{0, 0, 0}, {1, 5, 0}, {2, 5, 3}, {3, 0, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(display->SetMode(display->Mode(c.mode)));
        FillBackBuffer();
        display->Flush();
        EXPECT_EQ(platform->Screen().Pixel(c.physicalX, c.physicalY), display->ColourOf(1));
    }
}

TEST_F(DisplayTest, PixelFormatsConvertAsTheScreenExpects)
{
    struct Case {
        uint16_t format;
        uint8_t r, g, b;
        uint16_t pixel;
    } cases[] = {{RAW_FORMAT_565, 255, 255, 255, 0xFFFF}, {RAW_FORMAT_565, 255, 128, 64, 0xFC08},
                 {RAW_FORMAT_565, 7, 3, 7, 0x0000},       {RAW_FORMAT_555, 255, 255, 255, 0x7FFF},
                 {RAW_FORMAT_555, 255, 128, 64, 0x7E08},  {RAW_FORMAT_555, 0, 8, 0, 0x0020}};
    // Conversion keeps the top bits of each channel. In 565, (255, 128, 64) gives 31 << 11 | 32 <<
    // 5 | 8 = 0xFC08; in 555 it gives 31 << 10 | 16 << 5 | 8 = 0x7E08. In 565, (7, 3, 7) loses
    // every bit, and in 555, green 8 is the lowest step, 0x0020.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << int(c.r) << "," << int(c.g) << "," << int(c.b));
        TearDown();
        // Reopened for each case because the pixel format is an option of Open.
        Open(6, 4, c.format);
        uint8_t rgb[3] = {c.r, c.g, c.b};
        display->SetPalette(9, 1, rgb);
        EXPECT_EQ(display->ColourOf(9), c.pixel);
    }
}

TEST_F(DisplayTest, DirtyRectanglesMergeClipAndDropWhatIsOffScreen)
{
    Open(240, 320);
    display->Flush();
    struct Case {
        const char* what;
        std::vector<PackedRect> added;
        std::vector<PackedRect> expected;
    } cases[] = {
        {"adjacent columns merge", {{0, 0, 9, 9}, {10, 0, 20, 9}}, {{0, 0, 20, 9}}},
        {"two pixels apart stay apart", {{0, 0, 9, 9}, {11, 0, 20, 9}}, {{0, 0, 9, 9}, {11, 0, 20, 9}}},
        {"overlap merges", {{0, 0, 9, 9}, {5, 5, 30, 30}}, {{0, 0, 30, 30}}},
        {"partly off-screen is clipped", {{-5, 300, 10, 400}}, {{0, 300, 10, 319}}},
        {"wholly off-screen is dropped", {{-50, -50, -1, -1}, {240, 0, 300, 10}}, {}},
        {"undefined is dropped", {UndefinedRect}, {}},
        {"the grown entry is not merged again",
         {{0, 0, 9, 9}, {50, 0, 59, 9}, {10, 0, 20, 9}, {21, 0, 49, 9}},
         {{0, 0, 49, 9}, {50, 0, 59, 9}}},
    };
    // Each case starts from an empty list, since a flush empties it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        display->Flush();
        // In the last case, {10..20} merges into the first entry and {21..49} then merges into
        // that, giving {0..49}. That entry now touches {50..59} but stays separate, because the
        // grown entry is not compared again.
        for (const auto& r : c.added) {
            display->AddDirtyRect(r);
        }
        ASSERT_EQ(display->DirtyCount(), static_cast<int32_t>(c.expected.size()));
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(display->DirtyRect(static_cast<int32_t>(i)), c.expected[i]) << i;
        }
    }
}

TEST_F(DisplayTest, ThirtyFirstSeparateRectangleGrowsTheThirtieth)
{
    Open(240, 320);
    display->Flush();
    // Thirty-one rectangles, three rows tall and ten rows apart, so none of them touch. The list
    // holds 30, so the 31st (rows 300 to 302) is merged into the 30th, which grows from rows
    // 290-292 to 290-302.
    for (int i = 0; i < 31; ++i) {
        display->AddDirtyRect(PackedRect(0, i * 10, 3, i * 10 + 2));
    }
    ASSERT_EQ(display->DirtyCount(), 30);
    EXPECT_EQ(display->DirtyRect(28), PackedRect(0, 280, 3, 282));
    EXPECT_EQ(display->DirtyRect(29), PackedRect(0, 290, 3, 302));
}

TEST_F(DisplayTest, SetModeEmptiesTheListThenMarksTheWholeScreen)
{
    Open(240, 320);
    display->Flush();
    display->AddDirtyRect(PackedRect(1, 1, 2, 2));
    display->AddDirtyRect(PackedRect(100, 100, 102, 102));
    // (320, 240) is the swapped mode of the 240 x 320 screen. The two earlier rectangles are
    // dropped and one rectangle covers the new 320 x 240 screen.
    ASSERT_TRUE(display->SetMode(DisplayMode(320, 240)));
    ASSERT_EQ(display->DirtyCount(), 1);
    EXPECT_EQ(display->DirtyRect(0), PackedRect(0, 0, 319, 239));
    EXPECT_TRUE(display->IsSwapped());
    EXPECT_EQ(display->ScreenContext()->GetClipRect(), PackedRect(0, 0, 319, 239));
}

TEST_F(DisplayTest, BrightnessAndContrastAdjustEachChannel)
{
    struct Case {
        uint8_t value, brightness, contrast, result;
    } cases[] = {{0, 128, 128, 0},  {200, 128, 128, 200}, {37, 128, 128, 37}, {200, 128, 0, 128},
                 {10, 100, 0, 100}, {255, 200, 128, 255}, {0, 10, 128, 0},    {100, 128, 64, 114},
                 {27, 128, 64, 78}, {250, 128, 255, 255}};
    // 128 for both leaves a value unchanged. Contrast 0 gives the brightness value itself, so 200
    // becomes 128 and 10 becomes 100. Contrast 64 pulls about halfway toward 128, so 100 becomes
    // 114 and 27 becomes 78. Results clamp to 0 and 255.
    for (const auto& c : cases) {
        EXPECT_EQ(DisplayBase::AdjustChannel(c.value, c.brightness, c.contrast), c.result)
            << int(c.value) << " b" << int(c.brightness) << " c" << int(c.contrast);
    }
}

TEST_F(DisplayTest, PaletteChangeFillsTheScreenWithColourSevenAndMarksItDirty)
{
    Open(6, 4);
    display->Flush();
    std::vector<uint8_t> rgb(768, 0);
    rgb[7 * 3] = 255;  // entry 7 red
    // With both at 128 the channels are unchanged, so entry 7 converts to pure 565 red, 0xF800.
    display->brightness = 128;
    display->contrast = 128;
    // Setting the palette fills the whole screen with entry 7's colour at once and keeps the
    // unadjusted RGB; entry 7's red is byte 21. It also marks the whole screen dirty.
    display->SetPalette(0, 256, rgb.data());
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            ASSERT_EQ(platform->Screen().Pixel(x, y), 0xF800);
        }
    }
    EXPECT_EQ(display->RawPalette()[21], 255);
    ASSERT_EQ(display->DirtyCount(), 1);
    EXPECT_EQ(display->DirtyRect(0), display->FullScreenRect());
    int presents = platform->Presents();
    // The flush presents once and replaces the fill with the back buffer, whose pixel (0, 0) shows
    // index 0.
    display->Flush();
    EXPECT_EQ(platform->Presents(), presents + 1) << "presented once, after the repaint";
    EXPECT_EQ(platform->Screen().Pixel(0, 0), display->ColourOf(0));
}

// The raster's side of the palette switch, as the stack sees it.
uint8_t g_currentPalette = NoPaletteId;
// Each id passed to SelectForTest, in order. SelectForTest also makes that id the current one,
// which the stack reads through the installed PaletteSwitch.
std::vector<int> g_selected;
void SelectForTest(uint8_t id)
{
    g_selected.push_back(id);
    g_currentPalette = id;
}

TEST(PaletteStack, PopRestoresThePaletteOfThePushAndIsBoundedAtBothEnds)
{
    // Starts from an empty stack with this file's switch installed and palette 3 current.
    ResetPaletteStack();
    InstallPaletteSwitch(PaletteSwitch{&g_currentPalette, SelectForTest});
    g_selected.clear();
    g_currentPalette = 3;

    EXPECT_FALSE(PopPalette()) << "a screen that never showed";
    EXPECT_TRUE(g_selected.empty());
    EXPECT_EQ(g_currentPalette, 3);

    // Nine screens show, each with its own palette 10 + i.
    int refused = 0;
    // Each push saves the current palette before the screen sets its own 10 + i. The stack holds
    // eight, so the ninth push is refused.
    for (int i = 0; i < 9; ++i) {
        if (!PushPalette()) {
            ++refused;
        }
        g_currentPalette = static_cast<uint8_t>(10 + i);
    }
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(PaletteStackDepth(), PaletteStackSize);
    // They hide in reverse order; the ninth's pop takes nothing from the others.
    for (int i = 8; i >= 0; --i) {
        PopPalette();
    }
    EXPECT_EQ(g_selected, (std::vector<int>{16, 15, 14, 13, 12, 11, 10, 3}));
    EXPECT_EQ(g_currentPalette, 3);
    EXPECT_EQ(PaletteStackDepth(), 0);
    // Uninstalls the switch so that later code does not reach this file's globals.
    InstallPaletteSwitch(PaletteSwitch{});
}

}  // namespace

// A device without raw frame-buffer access: the screen is reached through
// the game library's display, whose pixel address is only good during a draw.
class GameDisplayTest : public ::testing::Test {
protected:
    // Starts the whole device with raw frame-buffer access refused, so the display has to go
    // through the game library; returns DeviceInit's result.
    bool Start(HeadlessOptions o)
    {
        o.refuseRawAccess = true;
        o.closeAfterSteps = 0;
        platform = &UseHeadlessPlatform(o);
        SetDrawContextFactory(NewDrawContext);
        return DeviceInit();
    }
    void TearDown() override
    {
        DeviceShutdown();
        PlatformClose();
    }
    HeadlessBackend* platform = nullptr;
};

TEST_F(GameDisplayTest, FlushAndPaletteDrawThroughTheLibraryInEveryModeAndFormat)
{
    struct Case {
        uint16_t format;
        int32_t xs, ys;  // strides of the panel; 0 = plain rows
        const char* what;
    };
    const int w = 21, h = 9;
    const Case cases[] = {{RAW_FORMAT_565, 0, 0, "plain 565"},
                          {RAW_FORMAT_555, 0, 0, "plain 555"},
                          {RAW_FORMAT_565, -2, -2 * w, "upside-down 565"},
                          {RAW_FORMAT_555, 2 * h, -2, "turned 555"}};
    for (const Case& c : cases) {
        for (int m = 0; m < 4; ++m) {
            SCOPED_TRACE(testing::Message() << c.what << ", mode " << m);
            HeadlessOptions o;
            o.settings.screenWidth = w;
            o.settings.screenHeight = h;
            o.format = c.format;
            o.xStride = c.xs;
            o.yStride = c.ys;
            ASSERT_TRUE(Start(o));
            CDisplaySurface* display = GetDisplaySurface();
            ASSERT_NE(display, nullptr);
            EXPECT_TRUE(display->UsesGameDisplay());
            // The converter follows the panel format: Rgb565 for RAW_FORMAT_565 and Rgb555 for the
            // 555 cases.
            EXPECT_EQ(display->PixelConverter(), c.format == RAW_FORMAT_565
                                                     ? CDisplaySurface::Converter::Rgb565
                                                     : CDisplaySurface::Converter::Rgb555);

            // The same distinct palette as LoadDistinctPalette, which belongs to the other
            // fixture.
            std::vector<uint8_t> rgb(768);
            for (int i = 0; i < 256; ++i) {
                rgb[i * 3] = static_cast<uint8_t>((i & 0x1F) << 3);
                rgb[i * 3 + 1] = static_cast<uint8_t>((i >> 5) << 5);
                rgb[i * 3 + 2] = 0x18;
            }
            // A palette change draws its fill through the library and must end that draw before
            // returning. The far corner showing colour 7 shows that the fill reached the screen.
            display->SetPalette(0, 256, rgb.data());
            EXPECT_FALSE(platform->GameDisplayDrawing()) << "the palette's fill ends its draw";
            EXPECT_EQ(platform->Screen().Pixel(w - 1, h - 1), display->ColourOf(7))
                << "the fill reached the screen";

            ASSERT_TRUE(display->SetMode(display->Mode(m)));
            const SurfaceDesc& back = display->ScreenContext()->Surface();
            // Fills the back buffer in the mode's own width and height, which modes 1 and 3 swap.
            for (int y = 0; y < display->Height(); ++y) {
                for (int x = 0; x < display->Width(); ++x)
                    *back.At(x, y) = static_cast<uint8_t>(1 + x + y * 13);
            }
            display->Flush();
            EXPECT_FALSE(platform->GameDisplayDrawing()) << "every blit ends its draw";
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // Every physical pixel is checked against the back-buffer pixel that the
                    // stylus mapping names, as in the raw-access test.
                    const PackedPoint p = display->MapPoint(PackedPoint(x, y));
                    ASSERT_EQ(platform->Screen().Pixel(x, y), display->ColourOf(*back.At(p.X(), p.Y())))
                        << "at " << x << "," << y;
                }
            }
            // Shut down inside the loop so each mode starts with a new device; shutting down must
            // also close the library's display.
            DeviceShutdown();
            EXPECT_FALSE(platform->GameDisplayOpen()) << "closing the device closes the library's display";
            PlatformClose();
        }
    }
}

TEST_F(GameDisplayTest, AnUnusableLibraryDisplayFailsTheStartAndIsClosed)
{
    struct Case {
        bool refuseDisplay;
        uint16_t format;
        const char* what;
    };
    const Case cases[] = {{true, RAW_FORMAT_565, "no display at all"},
                          {false, 3, "a pixel format of neither kind"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessOptions o;
        o.refuseDisplay = c.refuseDisplay;
        o.format = c.format;
        // Both unusable displays must fail the start and leave the library's display closed.
        EXPECT_FALSE(Start(o));
        EXPECT_FALSE(platform->GameDisplayOpen());
        DeviceShutdown();
        PlatformClose();
    }
}
