/*
 * Brings the device up and down, and turns window messages into the process-wide input signals.
 * DeviceInit registers the window class, creates the full-screen window, opens a new display
 * surface and the input, builds the key tables and only then marks the device up. DeviceShutdown
 * closes the input and the display. PumpMessage hands messages one at a time to MainWndProc.
 * There, keys pass through the slot tables to KeySignal, characters pass through the code page to
 * CharSignal, and pen positions are turned by the screen orientation and mapped by the display
 * surface. OnKeyDown, IsKeyDown and SetKeyOrientation share the key tables, which InitKeyTables
 * must fill first.
 */
#include "core/device_mgr.h"

#include "core/core_main.h"
#include "core/display_surface.h"
#include "platform/code_page.h"

Signal CharSignal;
Signal PenDownSignal;
Signal PenUpSignal;
Signal PenMoveSignal;
Signal KeySignal;
Signal CloseSignal;
Signal SpareButtonSignal;

uintptr_t ProgramInstance = 0;

namespace {

WindowHandle g_window = 0;
// True only between a DeviceInit that succeeded and DeviceShutdown; activation handling checks it
// before touching the display.
bool g_deviceUp = false;
// The screen orientation turns pen points and is read once in DeviceInit; the key orientation only
// remaps the arrow keys.
int32_t g_screenOrientation = 0;
int32_t g_keyOrientation = 0;

// Per slot 0-13: the logical key the slot produces, its virtual key (0 for none), whether
// OnKeyDown may fire it, and, indexed by a logical key's low byte, the logical key of the physical
// slot that now produces it.
uint32_t g_keyCode[KeySlotCount];
uint32_t g_keyVirtual[KeySlotCount];
uint8_t g_keyEnabled[KeySlotCount];
uint32_t g_keyReverse[KeySlotCount];

// Each slot starts producing the key whose low byte is its own index. Slots with virtual key 0
// start disabled, so the four application keys and the two extras never fire.
constexpr uint32_t kInitialCodes[KeySlotCount] = {KeyNone,   KeyApp1,     KeyApp2,   KeyApp3,  KeyApp4,
                                                  KeyPageUp, KeyPageDown, KeyUp,     KeyDown,  KeyLeft,
                                                  KeyRight,  KeyAction,   KeyExtra1, KeyExtra2};
constexpr uint32_t kVirtualKeys[KeySlotCount] = {
    0, 0, 0, 0, 0, VK_PRIOR, VK_NEXT, VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_SELECT, 0, 0};
// The codes the physical up, down, left and right keys produce, by key orientation.
constexpr uint32_t kDirectionRemap[4][4] = {{KeyUp, KeyDown, KeyLeft, KeyRight},
                                            {KeyLeft, KeyRight, KeyDown, KeyUp},
                                            {KeyDown, KeyUp, KeyRight, KeyLeft},
                                            {KeyRight, KeyLeft, KeyUp, KeyDown}};

void Fire(Signal& signal, PackedPoint point)
{
    signal.FirePoint(point);
}

}  // namespace

bool IsDeviceUp()
{
    return g_deviceUp;
}
WindowHandle MainWindow()
{
    return g_window;
}
int32_t GetKeyOrientation()
{
    return g_keyOrientation;
}

bool DeviceInit()
{
    g_deviceUp = false;
    if (!RegisterWindowClass("QRVKWnd", CS_HREDRAW | CS_VREDRAW, MainWndProc)) {
        return false;
    }
    g_window = CreateMainWindow("QRVKWnd", "Tharnmoor", WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                GetSystemMetrics(SM_CYSCREEN));
    if (!g_window) {
        return false;
    }
    auto* display = new CDisplaySurface;
    SetDisplaySurface(display);
    if (!display->Open()) {
        return false;
    }
    if (!GXOpenInput()) {
        return false;
    }
    // The tables are filled before the orientation is set, so SetKeyOrientation(0) writes over
    // fresh direction slots and reverse entries.
    InitKeyTables();
    SetKeyOrientation(0);
    g_screenOrientation = QueryDisplayOrientation();
    g_deviceUp = true;
    ShowMainWindow(g_window);
    UpdateMainWindow(g_window);
    SetFullScreen(g_window, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON);
    return true;
}

// Clears the flag first so that activation no longer reaches the display, and detaches the surface
// before deleting it, so GetDisplaySurface never returns the deleted object.
void DeviceShutdown()
{
    g_deviceUp = false;
    GXCloseInput();
    if (CDisplaySurface* display = GetDisplaySurface()) {
        display->Close();
        SetDisplaySurface(nullptr);
        delete display;
    }
}

void PumpMessage()
{
    WindowMessage msg;
    if (PeekMessage(msg)) {
        TranslateMessage(msg);
        DispatchMessage(msg);
    }
}

namespace {
uint32_t g_errorBoxes = 0;
}  // namespace

uint32_t ErrorBoxesShown()
{
    return g_errorBoxes;
}

// Counted before the box is shown, so a box still on screen is already included. The text goes by
// its length and need not end in a terminator.
void ShowErrorBox(const CStr& text)
{
    ++g_errorBoxes;
    ShowMessageBox("Error!", std::string(text.Chars(), text.Length()), MB_ICONSTOP);
}

void InitKeyTables()
{
    for (int32_t i = 0; i < KeySlotCount; ++i) {
        g_keyCode[i] = kInitialCodes[i];
        g_keyVirtual[i] = kVirtualKeys[i];
        g_keyEnabled[i] = kVirtualKeys[i] != 0;
        g_keyReverse[i] = kInitialCodes[i];
    }
}

// Each row of kDirectionRemap holds the four direction keys once, so slots 7-10 and all four
// reverse entries are rewritten. Example, orientation 1: VK_UP (slot 7) now produces KeyLeft, and
// g_keyReverse[9] becomes KeyUp, so IsKeyDown(KeyLeft) asks about VK_UP.
void SetKeyOrientation(int32_t orientation)
{
    if (orientation < 0 || orientation > 3) {
        return;
    }
    g_keyOrientation = orientation;
    for (int32_t i = 0; i < 4; ++i) {
        uint32_t code = kDirectionRemap[orientation][i];
        g_keyCode[7 + i] = code;
        g_keyReverse[code & 0xFF] = KeyUp + i;
    }
}

// The code fired is the slot's current one, so an arrow key fires the direction that the key
// orientation maps it to.
bool OnKeyDown(uint32_t message, uint32_t virtualKey)
{
    if (message != WM_KEYDOWN || virtualKey == 0) {
        return false;
    }
    for (int32_t i = 0; i < KeySlotCount; ++i) {
        if (g_keyVirtual[i] == virtualKey && g_keyEnabled[i]) {
            KeySignal.FireKey(g_keyCode[i]);
            return true;
        }
    }
    return false;
}

// Goes back from the logical key to its physical slot, then tests the high bit of that virtual
// key's state. Keys without a virtual key read as not held.
bool IsKeyDown(uint32_t code)
{
    uint32_t slot = code & 0xFF;
    if (slot >= KeySlotCount) {
        return false;
    }
    uint32_t physical = g_keyReverse[slot] & 0xFF;
    if (physical >= KeySlotCount || g_keyVirtual[physical] == 0) {
        return false;
    }
    return (GetKeyState(g_keyVirtual[physical]) & 0x8000) != 0;
}

// Orientations other than 1, 2 and 4 leave the point unchanged. Example, orientation 1 with cx
// 240: (10, 20) becomes (20, 229).
PackedPoint RotatePenPoint(PackedPoint p, int32_t orientation, int32_t cx, int32_t cy)
{
    int32_t x = p.X();
    int32_t y = p.Y();
    switch (orientation) {
    case 1:
        return PackedPoint(y, cx - x - 1);
    case 2:
        return PackedPoint(cx - x - 1, cy - y - 1);
    case 4:
        return PackedPoint(cy - y - 1, x);
    default:
        return PackedPoint(x, y);
    }
}

intptr_t MainWndProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        // A low word of 0 means the window was deactivated; only the flag is set.
        if ((wParam & 0xFFFF) == 0) {
            InactiveFlag = 1;
            return 0;
        }
        InactiveFlag = 0;
        // Reactivation restores full screen and, once the device is up, marks the whole screen
        // dirty so that all of it is drawn again.
        SetFullScreen(window, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON);
        if (g_deviceUp) {
            if (CDisplaySurface* display = GetDisplaySurface()) {
                display->AddDirtyRect(display->FullScreenRect());
            }
        }
        return 0;
    case WM_PAINT:
        return 0;
    case WM_CLOSE: {
        // Listeners get 1 and may write 0 to keep the program. The message never reaches
        // DefWindowProc, so the program quits only through RequestQuit.
        uint8_t veto = 1;
        CloseSignal.FirePointer(&veto);
        if (veto) {
            RequestQuit();
        }
        return 0;
    }
    case WM_KEYDOWN:
        OnKeyDown(message, static_cast<uint32_t>(wParam));
        return 0;
    case WM_CHAR: {
        // The low 16 bits are taken as a UTF-16 unit, and the code-page byte is sign-extended:
        // 0xE9 arrives as -23.
        uint8_t byte = UnicodeToCodePage(static_cast<uint32_t>(wParam & 0xFFFF));
        CharSignal.FireChar(static_cast<int16_t>(static_cast<int8_t>(byte)));
        return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
        PackedPoint point;
        // x comes from the low word and y from the high word, each kept to 12 bits. The point is
        // turned before the display maps it into back-buffer coordinates.
        point.xWord = static_cast<uint16_t>(lParam & 0xFFF);
        point.yWord = static_cast<uint16_t>((lParam >> 16) & 0xFFF);
        point = RotatePenPoint(point, g_screenOrientation, GetSystemMetrics(SM_CXSCREEN),
                               GetSystemMetrics(SM_CYSCREEN));
        if (CDisplaySurface* display = GetDisplaySurface()) {
            point = display->MapPoint(point);
        }
        Signal& signal = message == WM_MOUSEMOVE     ? PenMoveSignal
                         : message == WM_LBUTTONDOWN ? PenDownSignal
                                                     : PenUpSignal;
        Fire(signal, point);
        return 0;
    }
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}
