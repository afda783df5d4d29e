#include "update/UpdateFilesWin32.h"

#include <windows.h>

#include <utility>

#include "common/Errors.h"
#include "common/HoldsWin32.h"
#include "common/RunTrace.h"
#include "common/StreamCopyWin32.h"
#include "common/SystemError.h"

namespace {

std::string ErrorText(DWORD error)
{
    return "error " + std::to_string(error) + " " + SystemErrorText(error);
}

// What a step's result says in the trace; the last error is kept.
std::string Outcome(BOOL done)
{
    const DWORD error = GetLastError();
    std::string text = done ? "done" : "failed, " + ErrorText(error);
    SetLastError(error);
    return text;
}

} // namespace

bool UpdateFilesWin32::FolderExists(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool UpdateFilesWin32::CreateFolder(const std::string& path)
{
    return CreateDirectoryA(path.c_str(), nullptr) != FALSE;
}

UpdateFilesWin32::UpdateFilesWin32(CopiesAhead::Writer writeAhead, HolderList holders)
    : ahead_(std::move(writeAhead)), holders_(std::move(holders))
{
}

// The copy traced with its bytes and time, or its failure with the error and, for a hold, the holders.
bool UpdateFilesWin32::CopyFileByStream(const std::string& source, const std::string& target)
{
    unsigned long long bytes = 0;
    if (!Tracing())
        return InstallCopy(source, target, bytes);
    const ULONGLONG startMs = GetTickCount64();
    try {
        const bool done = InstallCopy(source, target, bytes);
        const DWORD error = GetLastError();
        const std::string time = std::to_string(GetTickCount64() - startMs) + " ms";
        TraceCopy(source, target, done ? ERROR_SUCCESS : error,
                  done ? std::to_string(bytes) + " bytes, " + time : "copy failure after " + time);
        SetLastError(error);
        return done;
    } catch (const EFOpenError& error) {
        TraceCopy(source, target, error.Code(), "source not opened");
        throw;
    }
}

// A copy that failed ahead is made again in turn, after every other copy ahead is dropped: one of ours may
// have held the same file (another spelling of its name), or taken the disk space it needed; what fails
// then is the copy's outcome. A copy that could not be written ahead stops the copies ahead for the rest
// of the run, so that a disk that suffices for one file after the other suffices for the run.
bool UpdateFilesWin32::InstallCopy(const std::string& source, const std::string& target, unsigned long long& bytes)
{
    std::optional<CopyAhead> ahead = ahead_.Take(source, target);
    if (ahead && ahead->copy) {
        bytes = ahead->copy->Written();
        return ahead->copy->Commit();
    }
    if (ahead && ahead->error)
        ahead_.DropAll();
    else if (ahead)
        ahead_.StopAhead();
    return InstallStreamCopy(source, target, bytes);
}

void UpdateFilesWin32::TraceCopy(const std::string& source, const std::string& target, DWORD error,
                                 const std::string& outcome)
{
    std::string line = "copy " + source + " -> " + target + ": " + outcome;
    if (error != ERROR_SUCCESS)
        line += ", " + ErrorText(error);
    const bool held = IsHold(error) || (error == ERROR_ACCESS_DENIED && GetFileAttributesA(target.c_str()) !=
                                                                            INVALID_FILE_ATTRIBUTES);
    if (held)
        line += "; " + HoldersText(holders_({source, target}));
    TraceStep(line);
}

bool UpdateFilesWin32::AnnounceCopy(const std::string& source, const std::string& target)
{
    return ahead_.Announce(source, target);
}

void UpdateFilesWin32::DropAnnouncedCopies()
{
    ahead_.DropAll();
}

std::size_t UpdateFilesWin32::AnnouncedCopies()
{
    return ahead_.Queued();
}

// Both outlast another program's moment's hold on the file; a new name that exists fails at once.
bool UpdateFilesWin32::RemoveFile(const std::string& path)
{
    const BOOL done = OutlastHolds(path, [&] { return DeleteFileA(path.c_str()); });
    if (Tracing())
        TraceStep("remove " + path + ": " + Outcome(done));
    return done != FALSE;
}

bool UpdateFilesWin32::RenameFile(const std::string& from, const std::string& to)
{
    const BOOL done = OutlastHolds(from, [&] { return MoveFileA(from.c_str(), to.c_str()); });
    if (Tracing())
        TraceStep("rename " + from + " -> " + to + ": " + Outcome(done));
    return done != FALSE;
}
