// The applier installing its own files: a release that ships a new Update.exe and TkZip.dll runs from a
// copy of both, which replaces them as it replaces any other file, with nothing renamed aside; the next
// run, by the new programs, runs in place and clears the copy. Two such runs started at once never
// interleave. And the state a kill between the two renames of an image put aside (a run in place, where
// no copy could be made) leaves: the next run puts the image back where nothing took its place.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/TemporaryName.h"
#include "common/HandlesWin32.h"
#include "common/WideTextWin32.h"
#include "support/FixturePath.h"
#include "support/UpdaterRun.h"

namespace {

const char Temporaries[] = "Update\\~upd\\";

std::string Narrow(const std::wstring& name)
{
    return std::string(name.begin(), name.end());
}

// The images put aside by any process, by the origins their names carry, sorted.
std::vector<std::wstring> Asides(const UpdaterFixture& app)
{
    std::vector<std::wstring> origins;
    WIN32_FIND_DATAW found{};
    const FindHandle find(FindFirstFileW(WideText(app.Folder() + Temporaries + "*", CP_ACP).c_str(), &found));
    std::wstring origin;
    for (bool more = find.Valid(); more; more = FindNextFileW(find.Get(), &found) != 0)
        if (AsideOrigin(found.cFileName, origin))
            origins.push_back(origin);
    std::sort(origins.begin(), origins.end());
    return origins;
}

class UpdateExeImagesTest : public testing::Test {
protected:
    void StageArchive(const char* fixture, const std::string& entry) const
    {
        ASSERT_TRUE(CopyFileA(FixturePath(std::string("zip/") + fixture).c_str(),
                              (app.Folder() + "Update\\" + entry).c_str(), FALSE));
    }

    UpdaterFixture app;
};

// The staged programs are the real ones with bytes appended, which they still run with and which show
// that the new files are in place.
class UpdateExeOwnImagesTest : public UpdateExeImagesTest {
protected:
    void StageRelease()
    {
        oldProgram = app.Read("Update.exe");
        oldLibrary = app.Read("TkZip.dll");
        newProgram = oldProgram + "new Update.exe";
        newLibrary = oldLibrary + "new TkZip.dll";
        app.WriteManifest({"a_dat.zip", "TkZip.dll", "Update.exe", "b_dat.zip"});
        StageArchive("Stored.zip", "a_dat.zip");
        StageArchive("Deflated.zip", "b_dat.zip");
        app.Write("Update\\TkZip.dll", newLibrary);
        app.Write("Update\\Update.exe", newProgram);
        app.Write("QeltoUp.dat", "current");
        app.Write("QeltoU2.dat", "staged");
        DeleteFileA((app.Folder() + "QeltoUp.bak").c_str());
    }

    void ExpectReleaseInstalled() const
    {
        EXPECT_FALSE(app.Exists("UpLog.dat")) << app.Read("UpLog.dat");
        EXPECT_EQ(app.Read("a.dat"), "stored member\r\n");
        std::string built;
        for (int line = 0; line < 400; ++line)
            built += "exam client build 2\n"; // the one member of Deflated.zip (tools/MakeZipFixtures.py)
        EXPECT_EQ(app.Read("b.dat"), built) << "extracted by the copy's library, after the library was replaced";
        EXPECT_TRUE(app.Read("TkZip.dll") == newLibrary) << "the new library is in place";
        EXPECT_TRUE(app.Read("Update.exe") == newProgram) << "the new program is in place";
        EXPECT_EQ(Asides(app), std::vector<std::wstring>{}) << "nothing was renamed aside";
    }

    std::string oldProgram, oldLibrary, newProgram, newLibrary;
};

TEST_F(UpdateExeOwnImagesTest, RunsFromACopyThatReplacesBothImagesAndTheNextRunClearsTheCopy)
{
    StageRelease();
    {
        StartedProcess run = app.Start("-UR");
        ASSERT_TRUE(run.Ended());
        EXPECT_TRUE(run.RanACopy()) << "the run was handed over to a copy";
        EXPECT_EQ(run.ExitCode(), 0u);
        ExpectReleaseInstalled();
        EXPECT_EQ(app.Read("QeltoUp.dat"), "staged");
        EXPECT_EQ(app.ClientStartsOnceThereAre(1).size(), 1u) << "the copy relaunches the client";
        const std::string copy = Temporaries + std::to_string(run.Id()) + "-copy-1\\";
        EXPECT_TRUE(app.Read(copy + "Update.exe") == oldProgram) << "the copy ran from its own folder";
        EXPECT_TRUE(app.Read(copy + "TkZip.dll") == oldLibrary);
    }

    app.WriteManifest({"c.txt"});
    app.Write("Update\\c.txt", "new c");
    app.Write("QeltoU2.dat", "staged 2");
    StartedProcess next = app.Start("-UR");
    ASSERT_TRUE(next.Ended());
    EXPECT_FALSE(next.RanACopy()) << "a run that replaces no image of ours makes no copy";
    EXPECT_EQ(next.ExitCode(), 0u);
    EXPECT_FALSE(app.Exists("UpLog.dat")) << app.Read("UpLog.dat");
    EXPECT_EQ(app.Read("c.txt"), "new c");
    EXPECT_EQ(app.Read("QeltoUp.dat"), "staged 2");
    EXPECT_EQ(app.ClientStartsOnceThereAre(2).size(), 2u) << "the new program relaunches the client";
    EXPECT_FALSE(app.Exists(Temporaries)) << "the copy is gone, and with it the folder";
}

// Started a few milliseconds apart, round after round: the lock passes from each applier to its copy, so
// that the other applier either ends at once or starts once the first run is over, and never runs beside
// it (it would find the images of the copy's run in use, or end the client the copy relaunched).
TEST_F(UpdateExeOwnImagesTest, TwoRunsStartedAtOnceNeverInterleaveAcrossTheHandOver)
{
    const DWORD gaps[] = {0, 5, 20, 40};
    std::size_t clientStarts = 0;
    for (const DWORD gap : gaps) {
        SCOPED_TRACE("started " + std::to_string(gap) + " ms apart");
        StageRelease();
        {
            StartedProcess first = app.Start("-UR");
            Sleep(gap);
            StartedProcess second = app.Start("-UR");
            ASSERT_TRUE(first.Ended(60000) && second.Ended(60000));
            EXPECT_EQ(first.ExitCode(), 0u);
            EXPECT_EQ(second.ExitCode(), 0u);
        }
        ExpectReleaseInstalled();
        const std::size_t relaunched = app.ClientStartsOnceThereAre(clientStarts + 1).size() - clientStarts;
        EXPECT_TRUE(relaunched == 1 || relaunched == 2) << relaunched;
        // One rotation, or two one after the other: the second finds no staged version file and leaves them.
        EXPECT_EQ(app.Read("QeltoUp.dat"), "staged");
        EXPECT_EQ(app.Read("QeltoUp.bak"), "current");
        clientStarts += relaunched;
        // Each round starts from the old images again.
        app.Write("Update.exe", oldProgram);
        app.Write("TkZip.dll", oldLibrary);
    }
}

// A kill between renaming an image aside and renaming its new file in leaves the image only under its
// aside name; the next run puts it back. An aside whose place is taken goes.
TEST_F(UpdateExeImagesTest, TheNextRunPutsBackAnImageThatAKillLeftAsideAndRemovesOneWhosePlaceIsTaken)
{
    DWORD killed = 0;
    {
        const StartedProcess client = app.StartClient("QeltoExam.exe");
        killed = client.Id();
    }
    CreateDirectoryA((app.Folder() + "Sub").c_str(), nullptr);
    CreateDirectoryA((app.Folder() + Temporaries).c_str(), nullptr);
    const std::string missing = Temporaries + Narrow(AsideName(killed, 1, L"Sub\\Lib.dll"));
    const std::string replaced = Temporaries + Narrow(AsideName(killed, 2, L"Plugin.dll"));
    app.Write(missing, "old library");
    app.Write(replaced, "old plugin");
    app.Write("Plugin.dll", "new plugin");
    app.WriteManifest({});

    StartedProcess run = app.Start("-UR");
    ASSERT_TRUE(run.Ended());
    EXPECT_EQ(app.Read("Sub\\Lib.dll"), "old library") << "put back where it came from";
    EXPECT_EQ(app.Read("Plugin.dll"), "new plugin");
    EXPECT_FALSE(app.Exists(missing));
    EXPECT_FALSE(app.Exists(replaced));
    EXPECT_FALSE(app.Exists(Temporaries));
}

} // namespace
