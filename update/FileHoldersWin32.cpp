/*
 * Asks Restart Manager which processes hold given files and turns the answer into trace text.
 * RestartManagerHolders resolves the four functions once, widens the names and passes them to
 * AskRestartManager, which opens a session, registers the files, lists the holders and ends the
 * session it started. ListHolders grows its buffer while the system reports more data. Any refused
 * step gives no list rather than an empty one.
 */
#include "update/FileHoldersWin32.h"

#include <windows.h>

#include <restartmanager.h>

#include "common/SystemFunctionWin32.h"
#include "common/WideTextWin32.h"

namespace {

const char kLibrary[] = "rstrtmgr.dll";
// Asking again when more holders came along between the count and the list.
const int kListAttempts = 3;

struct RestartManager {
    decltype(RmStartSession)* start = SystemFunction<decltype(RmStartSession)>(kLibrary, "RmStartSession");
    decltype(RmRegisterResources)* registerFiles =
        SystemFunction<decltype(RmRegisterResources)>(kLibrary, "RmRegisterResources");
    decltype(RmGetList)* list = SystemFunction<decltype(RmGetList)>(kLibrary, "RmGetList");
    decltype(RmEndSession)* end = SystemFunction<decltype(RmEndSession)>(kLibrary, "RmEndSession");

    // All four functions are needed; any one missing makes a session impossible, so the caller
    // gives up.
    bool Present() const { return start && registerFiles && list && end; }
};

std::optional<std::vector<RM_PROCESS_INFO>> ListHolders(const RestartManager& rm, DWORD session)
{
    std::vector<RM_PROCESS_INFO> found;
    for (int attempt = 0; attempt < kListAttempts; ++attempt) {
        UINT needed = 0;
        // The first call passes an empty buffer: with no holders it succeeds at once, otherwise it
        // answers ERROR_MORE_DATA with the needed count. With 2 holders, the first attempt sizes
        // the buffer to 2 and the second fills it; a newcomer between them costs the third
        // attempt, and after that no list is given.
        UINT count = static_cast<UINT>(found.size());
        DWORD reasons = 0;
        const DWORD result = rm.list(session, &needed, &count, found.data(), &reasons);
        if (result == ERROR_SUCCESS) {
            // The count may be smaller than the buffer when holders ended meanwhile.
            found.resize(count);
            return found;
        }
        if (result != ERROR_MORE_DATA)
            return std::nullopt;
        found.resize(needed);
    }
    return std::nullopt;
}

std::optional<std::vector<RM_PROCESS_INFO>> AskRestartManager(const RestartManager& rm,
                                                              const std::vector<std::wstring>& files)
{
    DWORD session = 0;
    // One extra character for the session key's terminating null.
    WCHAR key[CCH_RM_SESSION_KEY + 1] = {};
    if (rm.start(&session, 0, key) != ERROR_SUCCESS)
        return std::nullopt;
    std::vector<LPCWSTR> names;
    for (const std::wstring& file : files)
        names.push_back(file.c_str());
    std::optional<std::vector<RM_PROCESS_INFO>> found;
    if (rm.registerFiles(session, static_cast<UINT>(names.size()), names.data(), 0, nullptr, 0, nullptr) ==
        ERROR_SUCCESS)
        found = ListHolders(rm, session);
    // The session is ended whether registration and listing worked or not, once it was started.
    rm.end(session);
    return found;
}

} // namespace

std::optional<std::vector<FileHolder>> RestartManagerHolders(const std::vector<std::string>& files)
{
    // Resolved on the first call only; later calls reuse the same pointers.
    static const RestartManager rm;
    if (!rm.Present())
        return std::nullopt;
    std::vector<std::wstring> wide;
    for (const std::string& file : files)
        wide.push_back(WideText(file, CP_ACP));
    const auto found = AskRestartManager(rm, wide);
    if (!found)
        return std::nullopt;
    std::vector<FileHolder> holders;
    for (const RM_PROCESS_INFO& info : *found)
        holders.push_back({NarrowText(info.strAppName, CP_ACP), info.Process.dwProcessId});
    return holders;
}

std::string HoldersText(const std::optional<std::vector<FileHolder>>& holders)
{
    if (!holders || holders->empty())
        return "no holder could be named";
    std::string text = "held by ";
    for (const FileHolder& holder : *holders) {
        // The separator goes before every holder but the first, found by address.
        if (&holder != &holders->front())
            text += ", ";
        text += holder.name + " (process " + std::to_string(holder.processId) + ")";
    }
    return text;
}
