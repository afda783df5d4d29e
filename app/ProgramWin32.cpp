// Program entry of Update.exe: sets up the application and the update window, takes the run mode from the
// command line, and runs the message loop. An update run is asked for by the switch "-UR"; without it
// the quit request is queued at once, so the loop shows the window (ending the client's processes) and
// ends.
//
// Decisions: before anything else the program takes its folder's applier lock (update/ApplierLockWin32.h);
// when another applier holds it, the program ends at once with exit code 0, having made no window, ended
// no process and touched no file: the update is in the other applier's hands, and a client that starts
// the applier twice sees nothing go wrong. An update run that will replace our own images hands itself
// over to a copy of them, which takes the lock over, and ends with exit code 0 (app/RunFromCopyWin32.h).
// The window releases the lock when its show handler ends. Each run's steps, the hand-over's among them,
// are traced for support into the trace file beside the log (app/ProgramTraceWin32.h). The
// show command of the first showing is the one in the process's STARTUPINFO (normal when
// it gives none). Should the application or its window fail to be built, the failure is shown when the
// application exists, and the program ends with exit code 1.
#include <windows.h>

#include <memory>

#include "app/CommandLine.h"
#include "app/PlaybackHostWin32.h"
#include "app/ProgramTraceWin32.h"
#include "app/RunFromCopyWin32.h"
#include "app/fUpDateMain.h"
#include "common/ApplicationFolder.h"
#include "common/TemporariesWin32.h"
#include "imaging/gif/playback/GIFPictureWin32.h"
#include "imaging/jpeg/JPEGPictureWin32.h"
#include "imaging/surface/PaletteDisplayWin32.h"
#include "imaging/surface/PictureRegistry.h"
#include "update/ApplierLockWin32.h"

namespace {

int StartupShowCommand()
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : SW_SHOWNORMAL;
}

int RunProgram(Application& application, ApplierLock& lock, const std::string& runMode)
{
    const bool paletteDisplay = IsPaletteDisplay();
    RegisterJPEGImage(PictureClasses(), paletteDisplay);
    PlaybackHost playback(application); // outlives the window, whose strip plays on it
    RegisterGIFImage(PictureClasses(), playback.Platform(), paletteDisplay);
    TFrmMain frmMain(application);
    frmMain.RunMode = runMode;
    frmMain.WorkLock = &lock;
    if (frmMain.RunMode.empty())
        application.RequestQuit();
    application.Run([&frmMain] { frmMain.ShowFirstTime(StartupShowCommand()); });
    return 0;
}

// The folder's applier lock: taken, or handed over by the applier that started this copy.
std::unique_ptr<ApplierLock> TakeLock(const HandOver& handOver)
{
    const std::string folder = ApplicationFolder();
    if (handOver.Present())
        return std::make_unique<ApplierLock>(folder, handOver.Signal());
    return std::make_unique<ApplierLock>(folder);
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    try {
        HandOver handOver;
        const std::unique_ptr<ApplierLock> lock = TakeLock(handOver);
        if (lock->HeldByAnother())
            return 0;
        handOver.WaitForStarter();
        const std::string runMode = RunModeFor(SplitCommandLine(GetCommandLineA()));
        // The trace begins once the folder is ours, so that one applier's run follows another's in it; an
        // applier that hands over saves its part before the copy, which waits for it to end, goes on.
        ProgramTrace trace(ApplicationFolder());
        if (HandedOverToCopy(runMode, *lock)) {
            trace.End(0);
            return 0;
        }
        Application application;
        int exitCode = 1;
        RunReportingErrors([&] { exitCode = RunProgram(application, *lock, runMode); });
        trace.End(exitCode);
        RemoveTemporariesLeftToEnd();
        return exitCode;
    } catch (...) {
        return 1;
    }
}
