/*
 * Starts, runs and stops the program's core. CoreStartup resets the flags, opens the log and
 * checks a crash marker file, starts the core managers in table order, then calls the
 * application's init hook. MainLoop repeats FrameStep until QuitFlag is set, and CoreShutdown
 * calls the application's shutdown hook before stopping the managers in reverse order. The marker
 * is created before the managers start and deleted only once all of them have started, so finding
 * it at the next start means that an earlier start-up stopped partway. The frame hook is owned
 * here: replacing it deletes the old one.
 */
#include "core/core_main.h"

#include <iterator>

#include "core/data_file.h"
#include "core/device_mgr.h"
#include "core/display_surface.h"
#include "core/error_code_stack.h"
#include "core/log.h"
#include "core/ref_string.h"
#include "core/sound_mgr.h"
#include "core/task_mgr.h"
#include "platform/platform.h"

// Ends MainLoop and makes IsAppRunning false; LeaveRequestFlag only makes IsStopRequested true.
uint8_t QuitFlag = 0;
// While set, FrameStep only pumps messages and sleeps; CoreStartup clears it.
uint8_t InactiveFlag = 0;
uint8_t LeaveRequestFlag = 0;

namespace {

// A hook still installed at process exit is deleted with the program.
struct FrameHookSlot {
    FrameHook* hook = nullptr;
    ~FrameHookSlot() { delete hook; }
} g_frameHook;

ApplicationHooks g_application;

// The time manager has no start work; its table entry only gets it logged as started.
bool StartTimeMgr()
{
    return true;
}

// The core managers in start-up order; the shutdown runs them backwards, and
// the frame step ticks them in this order after the display flush.
struct CoreManager {
    const char* name;
    bool (*start)();
    void (*stop)();
    void (*tick)();
};
// CoreStartup calls start on every entry without a null check, so start may never be null; a null
// stop or tick is skipped.
const CoreManager kCoreManagers[] = {
    {"CDeviceMgr", DeviceInit, DeviceShutdown, nullptr},
    {"CTimeMgr", StartTimeMgr, nullptr, nullptr},
    {"CSoundMgr", CSoundMgr::Init, CSoundMgr::Shutdown, CSoundMgr::Tick},
    {"CTaskMgr", CTaskMgr::Init, CTaskMgr::Shutdown, CTaskMgr::Tick},
};

void Log(const char* text)
{
    LogWrite(CStr::ConcatCharsLeft("MAIN: ", CStr(text)));
}

void LogManager(const char* name, const char* before, const char* after)
{
    CStr line = CStr::ConcatCharsLeft("MAIN: ", CStr(before));
    line.AppendChars(name);
    line.AppendChars(after);
    LogWrite(line);
}

}  // namespace

void SetFrameHook(FrameHook* hook)
{
    // Setting the hook that is already installed must not delete it, or the slot would keep a
    // deleted pointer.
    if (g_frameHook.hook != hook) {
        delete g_frameHook.hook;
    }
    g_frameHook.hook = hook;
}

void SetApplicationHooks(const ApplicationHooks& hooks)
{
    g_application = hooks;
}

bool GetDataFolder()
{
    SetDataFolder(CStr(GetDataFolderPath().c_str()));
    return true;
}

void RequestQuit()
{
    QuitFlag = 1;
}

bool IsStopRequested()
{
    return QuitFlag != 0 || LeaveRequestFlag != 0;
}

bool IsAppRunning()
{
    return QuitFlag == 0;
}

bool CoreStartup()
{
    QuitFlag = 0;
    InactiveFlag = 0;
    ResetErrorCodes();
    SetQuitRequestHandler(RequestQuit);
    GetDataFolder();
    LogOpen();

    // A marker left by an earlier run shows a box; if there is none, a new one is created and
    // removed once the core has started.
    if (FILE* marker = OpenDataFile(CrashMarkerName, DataFileRead)) {
        ShowErrorBox("Previous load was failed. Log enabled, press 'OK' to continue.");
        FileClose(marker);
    } else if (FILE* created = OpenDataFile(CrashMarkerName, DataFileCreate)) {
        FileWrite("Error", 1, 5, created);
        FileClose(created);
    }

    Log("Starting core...");
    LogEnter();
    CStr memory;
    // The memory figures are always logged as zero.
    memory.Format("Memory info: Free: %Lu; Max chunk: %Lu ", uint32_t{0}, uint32_t{0});
    Log(memory);

    bool ok = true;
    // After the first manager that fails, no later manager is started.
    for (const CoreManager& m : kCoreManagers) {
        if (!ok) {
            break;
        }
        LogManager(m.name, "Initializing ", "...");
        LogEnter();
        ok = m.start() && ok;
        LogLeave();
        LogManager(m.name, "", ok ? " initialization ok." : " initialization failed.");
    }
    LogLeave();

    if (!ok) {
        Log("Core initialization failed.");
        ShowErrorBox("Core initialization failed. See log file for details.");
        return false;
    }
    Log("Core initialized.");
    DeleteDataFile(CrashMarkerName);

    Log("Initializing application...");
    LogEnter();
    const uint32_t boxesBefore = ErrorBoxesShown();
    // A missing init hook counts as a failed initialization.
    bool appOk = g_application.init && g_application.init();
    LogLeave();
    if (!appOk) {
        Log("Application initialization failed.");
        // A step that said what went wrong has said enough: a second box
        // would only tell the person to look elsewhere.
        if (ErrorBoxesShown() == boxesBefore)
            ShowErrorBox("Application initialization failed. See log file for details.");
        return false;
    }
    Log("Application initialization ok.");
    Log("All main initialization complete.");
    return true;
}

void MainLoop()
{
    while (!QuitFlag) {
        FrameStep();
    }
}

void FrameStep()
{
    PumpMessage();
    // Each frame waits, even while inactive, so the loop does not spin.
    Sleep(50);
    if (InactiveFlag) {
        return;
    }
    if (FrameHook* hook = g_frameHook.hook) {
        hook->OnFrame();
    }
    if (CDisplaySurface* display = GetDisplaySurface()) {
        display->Flush();
    }
    for (const CoreManager& m : kCoreManagers) {
        if (m.tick) {
            m.tick();
        }
    }
}

void CoreShutdown()
{
    if (g_application.shutdown) {
        g_application.shutdown();
    }
    // Stops run in the reverse of start order, so a manager stops before the ones it was started
    // after.
    for (int32_t i = static_cast<int32_t>(std::size(kCoreManagers)) - 1; i >= 0; --i) {
        if (kCoreManagers[i].stop) {
            kCoreManagers[i].stop();
        }
    }
    LogStop();
}
