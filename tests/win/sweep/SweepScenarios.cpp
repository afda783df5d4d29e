/*
 * Builds the fixed list of sweep scenarios, each a lambda that stages a fresh application folder
 * through the fixture and returns its targets with their expected old and new bytes. Each lambda
 * first calls StageCommon for the earlier log record and the three version files, then writes the
 * old targets, the staged files under "Update\" and the manifest. SweepScenarios hands out that
 * one list by reference.
 */
#include "SweepScenarios.h"

#include <windows.h>

#include "support/FixturePath.h"
#include "support/UpdaterRun.h"

const char kEarlierRecord[] = "earlier run\r\n";
const VersionFile kBackupVersion = {"QeltoUp.bak", "backup"};
const VersionFile kCurrentVersion = {"QeltoUp.dat", "current"};
const VersionFile kStagedVersion = {"QeltoU2.dat", "staged"};

namespace {

void StageCommon(const UpdaterFixture& app)
{
    app.Write("UpLog.dat", kEarlierRecord);
    for (const VersionFile& file : {kBackupVersion, kCurrentVersion, kStagedVersion})
        app.Write(file.name, file.bytes);
}

// Writes each target's old bytes and its staged new ones.
std::vector<SweepTarget> StagePlain(const UpdaterFixture& app, const std::vector<SweepTarget>& targets)
{
    for (const SweepTarget& target : targets) {
        app.Write(target.relative, target.oldBytes);
        // The staged copy sits under "Update\" at the same relative path as its target.
        app.Write("Update\\" + target.relative, target.newBytes);
    }
    return targets;
}

SweepTarget Plain(const std::string& relative)
{
    // The new bytes are longer than the old, e.g. "a.txt" gives 11 old bytes and 5011 new ones
    // ("new a.txt", 5000 '+', CRLF); the entry is empty because the target is its own manifest
    // entry.
    return {relative, "old " + relative + "\r\n", "new " + relative + std::string(5000, '+') + "\r\n", ""};
}

std::string ArchiveMember()
{
    std::string bytes;
    for (int line = 0; line < 400; ++line)
        bytes += "exam client build 2\n"; // the one member of Deflated.zip (tools/MakeZipFixtures.py)
    return bytes;
}

const std::vector<SweepScenario> Scenarios = {
    {"plain", "two plain copies over an existing log, and a missing staged file recorded",
     [](const UpdaterFixture& app) {
         StageCommon(app);
         // "missing.txt" is named in the manifest but no file is staged for it, so the run meets a
         // missing staged file between the two copies.
         app.WriteManifest({"a.txt", "missing.txt", "b.txt"});
         return StagePlain(app, {Plain("a.txt"), Plain("b.txt")});
     }},
    {"sub-folder", "an entry in a sub-folder of the application folder",
     [](const UpdaterFixture& app) {
         StageCommon(app);
         // Both the target's and the staged copy's sub-folders are made before StagePlain writes
         // into them.
         CreateDirectoryA((app.Folder() + "sub").c_str(), nullptr);
         CreateDirectoryA((app.Folder() + "Update\\sub").c_str(), nullptr);
         app.WriteManifest({"sub\\c.txt"});
         return StagePlain(app, {Plain("sub\\c.txt")});
     }},
    {"archive", "an archive entry extracted by the archive library",
     [](const UpdaterFixture& app) {
         StageCommon(app);
         CopyFileA(FixturePath("zip/Deflated.zip").c_str(), (app.Folder() + "Update\\data_mdb.zip").c_str(), FALSE);
         app.Write("data.mdb", "old data\r\n");
         app.WriteManifest({"data_mdb.zip"});
         // The target data.mdb is not the manifest entry, so the entry field names the archive,
         // and its new bytes are the archive's one member.
         return std::vector<SweepTarget>{{"data.mdb", "old data\r\n", ArchiveMember(), "data_mdb.zip"}};
     }},
    {"own-images", "the applier's own Update.exe and TkZip.dll, both in use",
     [](const UpdaterFixture& app) {
         StageCommon(app);
         std::vector<SweepTarget> targets;
         for (const char* image : {"TkZip.dll", "Update.exe"}) {
             const std::string old = app.Read(image);
             // Each new image starts with the current image's bytes, followed by 64 zero bytes and
             // a marker, so it differs from the old one and is longer.
             targets.push_back({image, old, old + std::string(64, '\0') + "new build", ""});
             app.Write(std::string("Update\\") + image, targets.back().newBytes);
         }
         app.WriteManifest({"TkZip.dll", "Update.exe"});
         return targets;
     }},
    {"staged-log", "a staged UpLog.dat installed over the log, and a missing staged file recorded",
     [](const UpdaterFixture& app) {
         StageCommon(app);
         app.Write("Update\\UpLog.dat", "staged record\r\n");
         app.WriteManifest({"UpLog.dat", "missing.txt"});
         // No targets are returned: the only staged file is the log itself.
         return std::vector<SweepTarget>{};
     }},
    {"copy-failure", "a run that ends on a copy failure: a read-only target, then a plain copy",
     [](const UpdaterFixture& app) {
         StageCommon(app);
         const std::vector<SweepTarget> targets = StagePlain(app, {Plain("ro.txt"), Plain("a.txt")});
         // The read-only flag is set only after StagePlain has written the old bytes, so staging
         // succeeds while the run's copy over ro.txt fails.
         SetFileAttributesA((app.Folder() + "ro.txt").c_str(), FILE_ATTRIBUTE_READONLY);
         app.WriteManifest({"ro.txt", "a.txt"});
         return targets;
     }},
};

} // namespace

const std::vector<SweepScenario>& SweepScenarios()
{
    return Scenarios;
}
