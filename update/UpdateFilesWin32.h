#pragma once
// The update run's file operations on the real Win32 file system. Windows only. Announced copies are
// written and flushed ahead by a few worker threads (CopiesAheadWin32.h) and put in place, in turn, by
// CopyFileByStream on the caller's thread. Another program's moment's hold on a file is outlasted, bounded
// (common/HoldsWin32.h), by the copy made in turn, the removal and the rename, never on a worker.
//
// Each copy, removal and rename is traced (common/RunTrace.h) with its outcome: a copy with its bytes and
// time, a failure with the system's error. When a copy fails because another program holds a file (a
// sharing violation, or access denied on a target that exists), the programs holding its source or target
// are named beside it.
#include "update/FileHoldersWin32.h"
#include "update/CopiesAheadWin32.h"
#include "update/UpdateFiles.h"

class UpdateFilesWin32 : public UpdateFiles {
public:
    // writeAhead: how copies are written ahead (tests make it fail); holders: who holds files (Restart
    // Manager; tests give a list of their own).
    explicit UpdateFilesWin32(CopiesAhead::Writer writeAhead = CopiesAhead::WriteAhead,
                              HolderList holders = RestartManagerHolders);

    bool FolderExists(const std::string& path) override;
    bool CreateFolder(const std::string& path) override;
    bool CopyFileByStream(const std::string& source, const std::string& target) override;
    bool AnnounceCopy(const std::string& source, const std::string& target) override;
    void DropAnnouncedCopies() override;
    std::size_t AnnouncedCopies() override;
    bool RemoveFile(const std::string& path) override;
    bool RenameFile(const std::string& from, const std::string& to) override;

private:
    bool InstallCopy(const std::string& source, const std::string& target, unsigned long long& bytes);
    void TraceCopy(const std::string& source, const std::string& target, DWORD error, const std::string& outcome);

    CopiesAhead ahead_;
    const HolderList holders_;
};
