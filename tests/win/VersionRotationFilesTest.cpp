// The version file rotation on real files, through the Win32 file operations.
#include <windows.h>

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "support/ScratchFolder.h"
#include "update/FileStoreWin32.h"
#include "update/UpdateLog.h"
#include "update/UpdateFilesWin32.h"
#include "update/VersionRotation.h"

namespace {

using Files = std::map<std::string, std::string>;

// A clock that always returns the same local time, so that nothing the rotation does with the time
// depends on when the test runs.
class NoonClock : public Clock {
public:
    LocalTime Now() override { return LocalTime{2008, 5, 7, 3, 12, 0, 0, 0}; }
};

// Maps each name in the folder to its bytes. Comparing two such maps checks both which files exist
// and what each holds, and a file that is gone simply has no entry.
Files Contents(const ScratchFolder& folder)
{
    Files files;
    for (const std::string& name : folder.Names())
        files[name] = ScratchFolder::Read(folder.Path() + name);
    return files;
}

} // namespace

TEST(VersionRotationFiles, StagedFileBecomesCurrentAndCurrentBecomesBackup)
{
    // Each case gives the folder's files before the rotation and after it. In "all three", the old
    // backup's "bak" is dropped, "dat" moves to QeltoUp.bak, "u2" moves to QeltoUp.dat, and
    // QeltoU2.dat is gone.
    const struct {
        const char* name;
        Files before;
        bool backupReadOnly;
        Files after;
    } cases[] = {
        {"all three", {{"QeltoUp.bak", "bak"}, {"QeltoUp.dat", "dat"}, {"QeltoU2.dat", "u2"}}, false,
         {{"QeltoUp.bak", "dat"}, {"QeltoUp.dat", "u2"}}},
        {"only the staged one", {{"QeltoU2.dat", "u2"}}, false, {{"QeltoUp.dat", "u2"}}},
        {"none", {}, false, {}},
        {"cut between its renames", {{"QeltoUp.bak", "dat"}, {"QeltoU2.dat", "u2"}}, false,
         {{"QeltoUp.bak", "dat"}, {"QeltoUp.dat", "u2"}}},
        {"backup undeletable", {{"QeltoUp.bak", "bak"}, {"QeltoUp.dat", "dat"}, {"QeltoU2.dat", "u2"}}, true,
         {{"QeltoUp.bak", "bak"}, {"QeltoUp.dat", "dat"}, {"QeltoU2.dat", "u2"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds its own ScratchFolder, and only the files in its own `before` are
        // written into it.
        ScratchFolder folder("VersionRotationFiles");
        for (const auto& [name, bytes] : c.before)
            ASSERT_TRUE(ScratchFolder::Write(folder.Path() + name, bytes));
        if (c.backupReadOnly) {
            // A read-only file cannot be deleted through DeleteFile, so the old backup cannot be
            // dropped. The expected `after` of this case equals its `before`: no file moves.
            ASSERT_TRUE(SetFileAttributesA((folder.Path() + "QeltoUp.bak").c_str(), FILE_ATTRIBUTE_READONLY));
        }
        FileStoreWin32 store;
        UpdateFilesWin32 files;
        NoonClock clock;
        LogText log;

        // The real Win32 store and file operations, so the renames and deletes act on the scratch
        // folder's files.
        RotateVersionFiles(folder.Path(), log, {store, files, clock});

        EXPECT_EQ(Contents(folder), c.after);
        // The log must stay empty in every case, including the one whose backup cannot be deleted.
        EXPECT_EQ(log.records, "");
    }
}
