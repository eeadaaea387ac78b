// The contract of platform.h, checked against every backend that can run
// here: headless always, SDL2 (with its dummy video driver) when built.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "platform/platform_backend.h"
#include "platform/wave_out.h"
#include "tests/support/missing_tool.h"
#ifdef THARN_HAVE_SDL
#include "platform/sdl/sdl_backend.h"
#endif

namespace {

// One call seen by RecordingProc, kept so tests can check which window, message and parameters
// dispatch delivered.
struct Seen {
    WindowHandle window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};
// Every call to RecordingProc in the current test, in order; SetUp clears it, and the orientation
// cases clear it again before each fresh backend.
std::vector<Seen> g_seen;

// Window procedure for the test class: it records the call and returns 77, a value DispatchMessage
// must hand back unchanged, as the message test checks.
intptr_t RecordingProc(WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp)
{
    g_seen.push_back({w, m, wp, lp});
    return 77;
}

// A 320x240 screen with the given orientation; the default 2 is what SetUp installs and what the
// metrics test expects QueryDisplayOrientation to report.
PlatformSettings TestSettings(int orientation = 2)
{
    PlatformSettings s;
    s.screenWidth = 320;
    s.screenHeight = 240;
    s.orientation = orientation;
    return s;
}

// Each test runs once per backend name given to INSTANTIATE_TEST_SUITE_P, with that backend
// installed fresh by SetUp and closed by TearDown.
class PlatformContract : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // Cleared before the backend is installed, so no record from an earlier test or backend
        // leaks into this test's checks.
        g_seen.clear();
        Install(TestSettings());
    }
    // Puts the backend of the parameter in place; skips the test when it cannot run here.
    void Install(const PlatformSettings& settings)
    {
        std::string which = GetParam();
        if (which == "headless") {
            HeadlessOptions o;
            o.settings = settings;
            o.closeAfterSteps = 0;
            UseHeadlessPlatform(o);
            return;
        }
#ifdef THARN_HAVE_SDL
        // The dummy driver lets SDL start video without a real display; it is set before the
        // backend is made so that SDL sees it.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        PlatformClose();
        auto backend = MakeSdlBackend(settings);
        // A null backend means SDL video could not start here; the test is skipped rather than
        // failed.
        if (!backend) {
            THARN_SKIP_FOR_MISSING_TOOL("SDL video cannot start here");
        }
        InstallPlatform(std::move(backend));
#else
        // Without SDL2 built in, every sdl instance of these tests is skipped.
        THARN_SKIP_FOR_MISSING_TOOL("built without SDL2");
#endif
    }
    void TearDown() override
    {
        // Closes the backend after each test, so the next test, possibly for the other backend,
        // starts from nothing.
        PlatformClose();
    }

    WindowHandle OpenWindow()
    {
        // A failed registration is reported but window creation is still attempted; creation
        // answers handle 0 on failure, which callers assert against.
        EXPECT_TRUE(RegisterWindowClass("QRVKWnd", CS_HREDRAW | CS_VREDRAW, RecordingProc));
        return CreateMainWindow("QRVKWnd", "Tharnmoor", WS_VISIBLE, 0, 0, 320, 240);
    }
};

TEST_P(PlatformContract, WindowClassAndTheOneMainWindow)
{
    // Before the class exists, creating a window must fail with handle 0.
    EXPECT_EQ(CreateMainWindow("QRVKWnd", "Tharnmoor", WS_VISIBLE, 0, 0, 1, 1), 0u)
        << "class not registered yet";
    // An empty class name and a null procedure are both refused.
    EXPECT_FALSE(RegisterWindowClass("", 0, RecordingProc));
    EXPECT_FALSE(RegisterWindowClass("Other", 0, nullptr));
    WindowHandle w = OpenWindow();
    ASSERT_NE(w, 0u);
    // Once registered, the same class name cannot be registered again, and a second main window is
    // refused even under the same class.
    EXPECT_FALSE(RegisterWindowClass("QRVKWnd", 0, RecordingProc)) << "registered twice";
    EXPECT_EQ(CreateMainWindow("QRVKWnd", "Again", WS_VISIBLE, 0, 0, 1, 1), 0u) << "only one main window";
}

TEST_P(PlatformContract, MessagesComeOutOneAtATimeInOrderAndDispatchSynchronously)
{
    WindowHandle w = OpenWindow();
    ASSERT_NE(w, 0u);
    // Three messages are posted before any peek, so the loop below can see that they come back in
    // posting order.
    PostMessage(w, WM_KEYDOWN, VK_SELECT, 1);
    PostMessage(w, WM_LBUTTONDOWN, 1, MakePointParam(5, 7));
    PostMessage(w, WM_CLOSE, 0, 0);
    std::vector<uint32_t> order;
    WindowMessage msg;
    // Each peek takes out one message; after the third the queue is empty and the loop ends.
    while (PeekMessage(msg)) {
        TranslateMessage(msg);
        EXPECT_EQ(DispatchMessage(msg), 77);
        order.push_back(msg.message);
        // Counts are compared after every dispatch, so a backend that queued the call for later
        // fails here, not only at the end.
        ASSERT_EQ(g_seen.size(), order.size()) << "dispatch must call the procedure before it returns";
    }
    EXPECT_EQ(order, (std::vector<uint32_t>{WM_KEYDOWN, WM_LBUTTONDOWN, WM_CLOSE}));
    EXPECT_EQ(g_seen[0].wParam, VK_SELECT);
    // The checks read x = 5 from the low 12 bits and y = 7 from bit 16 up; the masks ignore any
    // higher bits.
    EXPECT_EQ(g_seen[1].lParam & 0xFFF, 5);
    EXPECT_EQ((g_seen[1].lParam >> 16) & 0xFFF, 7);
    EXPECT_EQ(g_seen[2].window, w);
    EXPECT_FALSE(PeekMessage(msg));
}

TEST_P(PlatformContract, ScreenMetricsOrientationAndInput)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 240);
    // An unknown metric index answers 0 rather than failing.
    EXPECT_EQ(GetSystemMetrics(99), 0);
    EXPECT_EQ(QueryDisplayOrientation(), 2);
    EXPECT_TRUE(GXOpenInput());
    GXCloseInput();
    // Bit 15 of GetKeyState marks a key held down; with no input yet it must be clear.
    EXPECT_EQ(GetKeyState(VK_UP) & 0x8000, 0) << "nothing is held";
}

TEST_P(PlatformContract, RawFrameBufferCoversTheScreenAndPresents)
{
    ASSERT_NE(OpenWindow(), 0u);
    RawFrameBufferInfo info;
    // A positive result means the buffer is available; the writes below go through its strides
    // rather than assuming a row layout.
    ASSERT_GT(GetRawFrameBuffer(info), 0);
    EXPECT_TRUE(info.format == RAW_FORMAT_565 || info.format == RAW_FORMAT_555);
    EXPECT_EQ(info.bitsPerPixel, 16);
    ASSERT_EQ(info.width, 320);
    ASSERT_EQ(info.height, 240);
    // Writes every pixel through the strides; a stride or size too small for 320x240 would write
    // outside the buffer or land on the wrong pixel.
    for (int y = 0; y < info.height; ++y) {
        for (int x = 0; x < info.width; ++x) {
            *reinterpret_cast<uint16_t*>(info.frame + x * info.xStride + y * info.yStride) =
                static_cast<uint16_t>(x * 7 + y * 13);
        }
    }
    // The last pixel, (319, 239), must hold 319*7 + 239*13 = 5340 in 16 bits, which shows the
    // strides reach the far corner.
    EXPECT_EQ(*reinterpret_cast<uint16_t*>(info.frame + 319 * info.xStride + 239 * info.yStride),
              static_cast<uint16_t>(319 * 7 + 239 * 13));
    // Presenting must go through without trouble; what it shows is checked by the screenshot test.
    PresentScreen();
}

TEST_P(PlatformContract, TicksStartFarFromZeroAndMoveOnWithSleep)
{
    uint32_t before = GetTickCount();
    // 0x100000 is 1,048,576 ms, about seventeen minutes, so a timer whose last tick is 0 sees that
    // much time as already passed.
    EXPECT_GE(before, 0x100000u) << "a new timer's last tick 0 must lie far in the past";
    // The headless clock is virtual and moves at once; the window's clock is
    // the system's, and two milliseconds of real sleep are all this costs.
    Sleep(2);
    uint32_t after = GetTickCount();
    // Elapsed time by unsigned difference: at least the 2 ms slept, and under a minute, so a clock
    // jumping far ahead is caught.
    EXPECT_GE(after - before, 2u) << "a sleep must move the clock on by at least its length";
    EXPECT_LT(after - before, 60000u);
    // The clock must also not have moved backwards between the two reads.
    EXPECT_GE(after, before);
}

// Reads back a PNG of our own writer (stored deflate blocks only) as RGB rows.
bool ReadOwnPng(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgb)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Files under 45 bytes are refused before any of the fixed offsets below is read.
    if (png.size() < 45)
        return false;
    // Big-endian 32-bit read, the byte order PNG uses; width and height sit at offsets 16 and 20,
    // inside IHDR's data.
    auto u32 = [&](size_t at) {
        return uint32_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    };
    w = static_cast<int>(u32(16));
    h = static_cast<int>(u32(20));
    // Skips the signature (8), the IHDR chunk (25), the IDAT length and type (8) and the 2-byte
    // zlib header, to reach the first stored deflate block.
    size_t p = 8 + 25 + 8 + 2;
    std::vector<uint8_t> raw;
    for (bool last = false; !last;) {
        if (p + 5 > png.size())
            return false;
        // Each stored block starts with a byte whose low bit marks the last block, then a
        // little-endian 16-bit length; the complement after it is skipped with the 5-byte header.
        last = png[p] & 1;
        size_t len = png[p + 1] | png[p + 2] << 8;
        raw.insert(raw.end(), png.begin() + p + 5, png.begin() + p + 5 + len);
        p += 5 + len;
    }
    rgb.clear();
    for (int y = 0; y < h; ++y) {
        // Each scanline is one filter byte followed by w*3 RGB bytes; the filter byte is skipped
        // and the rest is taken as raw RGB, which holds for unfiltered rows.
        auto row = raw.begin() + y * (w * 3 + 1) + 1;
        rgb.insert(rgb.end(), row, row + w * 3);
    }
    return rgb.size() == static_cast<size_t>(w * h * 3);
}

// The device shows its panel turned by the display orientation, and reports
// its screen turned: the window and the screenshot are the screen as shown.
TEST_P(PlatformContract, ScreenshotShowsThePanelTurnedScaledWithSquarePixels)
{
    // For each orientation: the shown screen size and where panel pixel (0, 0) lands. Orientations
    // 1 and 4 swap width and height, and with 2 the pixel lands at the opposite corner, (319,
    // 239).
    const struct {
        int orientation;
        int width, height;  // the screen as shown
        int redX, redY;     // where panel pixel (0, 0) is shown
    } cases[] = {
        {0, 320, 240, 0, 0},
        {1, 240, 320, 239, 0},
        {2, 320, 240, 319, 239},
        {4, 240, 320, 0, 319},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "orientation " << c.orientation);
        // Each case needs a fresh backend with its own orientation, so the previous backend is
        // closed and its records cleared first.
        PlatformClose();
        g_seen.clear();
        Install(TestSettings(c.orientation));
        // Install skips rather than fails when the backend cannot run; the loop stops there.
        if (IsSkipped())
            return;
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.width);
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), c.height);
        ASSERT_NE(OpenWindow(), 0u);
        RawFrameBufferInfo info;
        ASSERT_GT(GetRawFrameBuffer(info), 0);
        // The frame buffer stays the 320x240 panel whatever the orientation; only the shown screen
        // turns.
        ASSERT_EQ(info.width, 320) << "the panel stands as it is";
        ASSERT_EQ(info.height, 240);
        auto put = [&](int x, int y, uint16_t v) {
            *reinterpret_cast<uint16_t*>(info.frame + x * info.xStride + y * info.yStride) = v;
        };
        // The two formats place red in different bits, so the red value depends on the format;
        // blue sits in the low five bits in both.
        const uint16_t red = info.format == RAW_FORMAT_565 ? 0xF800 : 0x7C00;
        const uint16_t blue = 0x001F;
        put(0, 0, red);
        put(319, 239, blue);
        PresentScreen();
        std::string path =
            ::testing::TempDir() + "contract_" + std::to_string(::getpid()) + "_" + GetParam() + ".png";
        ASSERT_TRUE(CurrentPlatform().Screenshot(path));
        int w = 0, h = 0;
        std::vector<uint8_t> rgb;
        ASSERT_TRUE(ReadOwnPng(path, w, h, rgb));
        // Removed as soon as it is read, so the checks that follow leave no file behind.
        std::remove(path.c_str());
        // The screenshot may be enlarged by a whole factor: for example, a 240x320 screen saved at
        // 480x640 gives scale = 480 / 240 = 2.
        ASSERT_EQ(w % c.width, 0);
        const int scale = w / c.width;
        ASSERT_GE(scale, 1);
        ASSERT_EQ(h, c.height * scale);
        auto at = [&](int x, int y) {
            return std::vector<uint8_t>(rgb.begin() + (y * w + x) * 3, rgb.begin() + (y * w + x) * 3 + 3);
        };
        // Top-left of the block for the red device pixel; orientation 1 at scale 2 puts it at
        // (239*2, 0) = (478, 0).
        const int redLeft = c.redX * scale, redTop = c.redY * scale;
        EXPECT_EQ(at(redLeft, redTop), (std::vector<uint8_t>{255, 0, 0}));
        // The far corner of that block must still be red, so each device pixel fills a whole
        // scale-by-scale square.
        EXPECT_EQ(at(redLeft + scale - 1, redTop + scale - 1), (std::vector<uint8_t>{255, 0, 0}))
            << "one device pixel covers scale x scale";
        // The far corner of the panel is shown diagonally opposite.
        const int blueX = c.width - 1 - c.redX, blueY = c.height - 1 - c.redY;
        EXPECT_EQ(at(blueX * scale, blueY * scale), (std::vector<uint8_t>{0, 0, 255}));
        // A neighbour in the same row must be black: the pixel right of the block when red is at
        // the left edge, otherwise the one just left of it.
        const int besideX = c.redX == 0 ? scale : redLeft - 1;
        EXPECT_EQ(at(besideX, redTop), (std::vector<uint8_t>{0, 0, 0}));
    }
}

// Runs every PlatformContract test twice, named headless and sdl after the parameter; the sdl run
// skips when SDL2 is missing or cannot start.
INSTANTIATE_TEST_SUITE_P(Backends, PlatformContract, ::testing::Values("headless", "sdl"),
                         [](const auto& info) { return std::string(info.param); });

bool SdlLoaded()
{
    // RTLD_NOLOAD only asks whether the library is already in the process and does not load it, so
    // calling this changes nothing.
    return dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD) != nullptr;
}

// A headless run, with its screen, its script clock and its sound, does not
// load SDL2 and what SDL2 pulls in; the window loads it when it is chosen.
TEST(PlatformLibraries, SdlIsLoadedOnlyWhenTheWindowOrItsSoundIsUsed)
{
    // Each case in a process of its own: other tests here have loaded SDL2.
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // Child process: choosing headless through the environment and then opening a sound voice must
    // leave SDL2 unloaded. The child exits 0 only if the backend is named headless, the voice
    // opened and SDL2 is absent.
    EXPECT_EXIT(
        {
            setenv("THARNMOOR_VIDEO", "headless", 1);
            const bool named = std::string(PlatformBackendName()) == "headless";
            WaveOutFormat format{};
            format.channels = 1;
            format.samplesPerSecond = 22050;
            format.bitsPerSample = 8;
            format.avgBytesPerSecond = 22050;
            format.blockAlign = 1;
            const WaveOutHandle voice = GetWaveOut().Open(format);
            const bool silentVoice = voice != kNoWaveOut;
            std::exit(named && silentVoice && !SdlLoaded() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
#ifdef THARN_HAVE_SDL
    // Child process: making the SDL backend with the dummy driver must succeed and leave SDL2
    // loaded.
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            auto backend = MakeSdlBackend(TestSettings());
            std::exit(backend != nullptr && SdlLoaded() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
