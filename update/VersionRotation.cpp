#include "update/VersionRotation.h"

#include <exception>

#include "common/RunTrace.h"
#include "update/UpdateLog.h"

namespace {

const char kVersionFile[] = "QeltoUp.dat";
const char kStagedVersionFile[] = "QeltoU2.dat";
const char kBackupVersionFile[] = "QeltoUp.bak";

void RotateSteps(const std::string& folder, FileStore& store, UpdateFiles& files)
{
    const std::string current = folder + kVersionFile;
    const std::string backup = folder + kBackupVersionFile;
    const std::string staged = folder + kStagedVersionFile;
    // Nothing staged: nothing to make current, and the current and previous releases' files stay (a run
    // again after a finished update would otherwise lose both).
    if (!store.FileExists(staged))
        return;
    const bool hasCurrent = store.FileExists(current);
    // Without a current file beside a staged one, a rotation was cut between its renames: the backup is
    // the previous release's file and stays.
    if (store.FileExists(backup) && hasCurrent)
        files.RemoveFile(backup);
    if (hasCurrent)
        files.RenameFile(current, backup);
    files.RenameFile(staged, current);
}

} // namespace

void RotateVersionFiles(const std::string& applicationFolder, LogText& log, const RotationServices& services)
{
    TraceStep("rotation of the version files");
    try {
        RotateSteps(applicationFolder, services.store, services.files);
    } catch (const std::exception& error) {
        TraceStep(std::string("rotation error recorded: ") + error.what());
        AddRecord(log, RotationErrorRecord(services.clock), services.store, applicationFolder);
    }
}
