/*
 * Builds the program-wide run trace. The constructor records the program's path and version, the
 * switches, the folder and Windows' version, then makes the trace the target of traced steps. End
 * records the exit code, detaches the trace and saves it. The destructor only detaches it, so a
 * trace that is never ended is not saved.
 */
#include "app/ProgramTraceWin32.h"

#include <windows.h>

#include <cstdio>

#include "UpdaterVersion.h"
#include "app/CommandLine.h"
#include "common/ApplicationFolder.h"
#include "common/TemporariesWin32.h"
#include "update/FileStoreWin32.h"

namespace {

std::string StartTime()
{
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    char text[32];
    // Each field is zero-padded, so the start time keeps one width, and 32 bytes hold its 23
    // characters.
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond, now.wMilliseconds);
    return text;
}

std::string Switches()
{
    const std::vector<std::string> arguments = SplitCommandLine(GetCommandLineA());
    std::string text;
    // Index 0 is the program itself, so only the switches are joined, with a blank between each;
    // an empty list reads as none.
    for (std::size_t i = 1; i < arguments.size(); ++i)
        text += (i > 1 ? " " : "") + arguments[i];
    return text.empty() ? "none" : text;
}

// As the program sees it: its manifest names the versions it was written for, so Windows tells its own.
std::string WindowsVersion()
{
    OSVERSIONINFOEXA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&version)))
        return "not told, error " + std::to_string(GetLastError());
    return std::to_string(version.dwMajorVersion) + "." + std::to_string(version.dwMinorVersion) + "." +
           std::to_string(version.dwBuildNumber) + " " + version.szCSDVersion + " (product type " +
           std::to_string(version.wProductType) + ")";
}

} // namespace

ProgramTrace::ProgramTrace(const std::string& applicationFolder)
    : folder_(applicationFolder), text_(StartTime(), [] { return GetTickCount64(); })
{
    text_.Step(ProgramPath() + " version " UPDATER_VERSION_TEXT);
    text_.Step("switches: " + Switches());
    text_.Step("application folder: " + folder_);
    text_.Step("Windows " + WindowsVersion());
    SetRunTrace(&text_);
}

ProgramTrace::~ProgramTrace()
{
    SetRunTrace(nullptr);
}

// Saved the way the log is, through a replacement in our temporaries folder, which the scope removes again.
void ProgramTrace::End(int exitCode)
{
    text_.Step("end, exit code " + std::to_string(exitCode));
    // Tracing stops before the save, so the saved text holds the whole trace; any failure of the
    // save is swallowed.
    SetRunTrace(nullptr);
    try {
        const TemporariesScope temporaries;
        FileStoreWin32 store;
        SaveRunTrace(store, folder_ + kTraceFileName, text_.Text());
    } catch (...) {
    }
}
