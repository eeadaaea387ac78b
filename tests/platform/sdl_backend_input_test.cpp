// The window's input as a person gives it: real SDL events (a tap, a key, a
// letter, the window's close) pushed into SDL's own queue, through the SDL
// backend's gathering, to the messages the game reads. SDL runs on its dummy
// video driver, so no display is needed.

#ifdef THARN_HAVE_SDL

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_backend.h"
#include "platform/sdl/sdl_backend.h"
#include "tests/support/missing_tool.h"

namespace {

intptr_t IgnoringProc(WindowHandle, uint32_t, uintptr_t, intptr_t)
{
    return 0;
}

struct Point {
    int x;
    int y;
    bool operator==(const Point&) const = default;
};

Point PointOf(intptr_t lParam)
{
    return {int(lParam & 0xFFFF), int((lParam >> 16) & 0xFFFF)};
}

// The library the backend opened, reached as the backend reaches it: the test
// program does not link SDL2, whose loading is the window's business.
struct SdlCalls {
    decltype(&SDL_PushEvent) pushEvent = nullptr;
    decltype(&SDL_GetWindowFromID) windowFromId = nullptr;
    decltype(&SDL_GetWindowID) windowId = nullptr;
    decltype(&SDL_GetWindowSize) windowSize = nullptr;
};

class SdlBackendInputTest : public testing::Test {
protected:
    void TearDown() override { PlatformClose(); }

    // Opens the window of a 320 x 240 panel shown at this orientation and
    // scale; false (the test skipped) when SDL's video cannot start here.
    bool Open(int orientation, int scale)
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        PlatformClose();
        PlatformSettings settings;
        settings.screenWidth = 320;
        settings.screenHeight = 240;
        settings.orientation = orientation;
        settings.scale = scale;
        std::string why;
        auto backend = MakeSdlBackend(settings, &why);
        if (!backend) {
            SkipForMissingVideo(why);
            return false;
        }
        InstallPlatform(std::move(backend));
        EXPECT_TRUE(RegisterWindowClass("SdlInputWnd", 0, IgnoringProc));
        m_window = CreateMainWindow("SdlInputWnd", "Tharnmoor", WS_VISIBLE, 0, 0, 0, 0);
        if (m_window == 0) {
            ADD_FAILURE() << "the window did not open";
            return false;
        }
        void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
        if (library == nullptr) {
            ADD_FAILURE() << "the backend runs without SDL2 loaded";
            return false;
        }
        m_sdl.pushEvent = reinterpret_cast<decltype(&SDL_PushEvent)>(dlsym(library, "SDL_PushEvent"));
        m_sdl.windowFromId =
            reinterpret_cast<decltype(&SDL_GetWindowFromID)>(dlsym(library, "SDL_GetWindowFromID"));
        m_sdl.windowId = reinterpret_cast<decltype(&SDL_GetWindowID)>(dlsym(library, "SDL_GetWindowID"));
        m_sdl.windowSize =
            reinterpret_cast<decltype(&SDL_GetWindowSize)>(dlsym(library, "SDL_GetWindowSize"));
        if (!m_sdl.pushEvent || !m_sdl.windowFromId || !m_sdl.windowId || !m_sdl.windowSize) {
            ADD_FAILURE() << "SDL2 lacks a function the test pushes events with";
            return false;
        }
        m_sdlWindow = nullptr;
        // The backend's window is the only one open: the earlier tests' closed
        // with their backends, and SDL numbers windows on from 1.
        for (Uint32 id = 1; id < 100000 && m_sdlWindow == nullptr; ++id)
            m_sdlWindow = m_sdl.windowFromId(id);
        if (m_sdlWindow == nullptr) {
            ADD_FAILURE() << "no SDL window";
            return false;
        }
        // What the window said of itself on opening is not what is tested.
        Messages();
        return true;
    }

    // Everything the game's message loop takes now, each fetch gathering
    // SDL's queue first as the game's loop does.
    std::vector<WindowMessage> Messages()
    {
        std::vector<WindowMessage> taken;
        WindowMessage msg;
        while (PeekMessage(msg))
            taken.push_back(msg);
        return taken;
    }

    void Push(SDL_Event e) { ASSERT_EQ(m_sdl.pushEvent(&e), 1) << "SDL refused the event"; }
    // A left or right button at a point of the window, in the window's own pixels.
    void PushButton(Uint32 type, Uint8 button, int x, int y)
    {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = m_sdl.windowId(m_sdlWindow);
        e.button.which = 0;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    void PushMotion(int x, int y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = m_sdl.windowId(m_sdlWindow);
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = x;
        e.motion.y = y;
        Push(e);
    }
    void PushKey(SDL_Keycode key, bool repeat)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = m_sdl.windowId(m_sdlWindow);
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = key;
        Push(e);
    }

    static void SkipForMissingVideo(const std::string& why) { THARN_SKIP_FOR_MISSING_TOOL(why); }

    WindowHandle m_window = 0;
    SdlCalls m_sdl;
    SDL_Window* m_sdlWindow = nullptr;
};

// The window shows the screen turned and scaled; a tap comes to the game at
// the point of the screen as shown, whatever the scale. A stylus only moves
// while it touches, and only the left button is one.
TEST_F(SdlBackendInputTest, ATapReachesTheGameAtThePointOfTheScreenAsShown)
{
    const struct {
        int orientation;
        int scale;
        int shownWidth, shownHeight;
        Point down, moved, up;  // in the game's screen
    } cases[] = {
        {0, 2, 320, 240, {100, 50}, {120, 60}, {121, 61}},
        {0, 3, 320, 240, {319, 239}, {0, 0}, {7, 5}},
        // Turned, the shown screen is taller than wide: y 300 lies on it.
        {1, 2, 240, 320, {200, 300}, {10, 310}, {239, 319}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << ", scale " << c.scale);
        if (!Open(c.orientation, c.scale))
            return;
        int w = 0, h = 0;
        m_sdl.windowSize(m_sdlWindow, &w, &h);
        ASSERT_EQ(w, c.shownWidth * c.scale);
        ASSERT_EQ(h, c.shownHeight * c.scale);
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), c.shownWidth);
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), c.shownHeight);
        // Moves with no button down, and the right button, are no stylus.
        PushMotion(5, 5);
        PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 9, 9);
        PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 9, 9);
        // Inside the window pixel that shows each screen pixel, not at its corner.
        const int in = c.scale - 1;
        PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, c.down.x * c.scale + in, c.down.y * c.scale + in);
        PushMotion(c.moved.x * c.scale, c.moved.y * c.scale + in);
        PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, c.up.x * c.scale + in, c.up.y * c.scale);
        PushMotion(c.moved.x * c.scale, c.moved.y * c.scale);  // lifted: no move
        const std::vector<WindowMessage> taken = Messages();
        ASSERT_EQ(taken.size(), 3u);
        EXPECT_EQ(taken[0].message, WM_LBUTTONDOWN);
        EXPECT_EQ(PointOf(taken[0].lParam), c.down);
        EXPECT_EQ(taken[1].message, WM_MOUSEMOVE);
        EXPECT_EQ(PointOf(taken[1].lParam), c.moved);
        EXPECT_EQ(taken[2].message, WM_LBUTTONUP);
        EXPECT_EQ(PointOf(taken[2].lParam), c.up);
        for (const WindowMessage& m : taken)
            EXPECT_EQ(m.window, m_window);
    }
}

// The keys that stand in for the device's buttons come as its keys, a held
// key's repeats marked as the device marks them; other keys are not the
// device's. A letter typed comes as a character, and closing the window asks
// the game to close.
TEST_F(SdlBackendInputTest, KeysLettersAndTheWindowsCloseReachTheGame)
{
    if (!Open(0, 2))
        return;
    PushKey(SDLK_RETURN, false);
    PushKey(SDLK_UP, true);
    PushKey(SDLK_a, false);  // not a device key: only its letter counts
    PushKey(SDLK_PAGEDOWN, false);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = m_sdl.windowId(m_sdlWindow);
    // "a", e with an acute accent and the euro sign: each as its code point,
    // which the game turns into its code page.
    const char typed[] = "a\xC3\xA9\xE2\x82\xAC";
    std::copy(std::begin(typed), std::end(typed), text.text.text);
    Push(text);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    const std::vector<WindowMessage> taken = Messages();
    struct Seen {
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    for (const WindowMessage& m : taken)
        seen.push_back({m.message, m.wParam, m.lParam});
    const std::vector<Seen> expected = {
        {WM_KEYDOWN, VK_SELECT, 1}, {WM_KEYDOWN, VK_UP, 0x40000001},
        {WM_KEYDOWN, VK_NEXT, 1},   {WM_CHAR, 'a', 1},
        {WM_CHAR, 0xE9, 1},         {WM_CHAR, 0x20AC, 1},
        {WM_CLOSE, 0, 0},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].message, expected[i].message) << "message " << i;
        EXPECT_EQ(seen[i].wParam, expected[i].wParam) << "message " << i;
        EXPECT_EQ(seen[i].lParam, expected[i].lParam) << "message " << i;
    }
}

}  // namespace

#endif  // THARN_HAVE_SDL
