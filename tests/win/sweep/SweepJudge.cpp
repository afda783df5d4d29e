/*
 * Judges a run's outcome against the clean run of its scenario. Files are kept as relative paths
 * mapped to bytes, alongside the log, waits, boxes and relaunch counts, and each breach adds one
 * reason. Small Expect helpers each check one property and are combined per kind of fault. A
 * moment's hold must match the clean run; a lasting fault must leave a sound state; a killed run
 * is judged only on its targets and version files; the run after a fault must reach what the clean
 * run reaches.
 */
#include "SweepJudge.h"

#include "support/LogRecords.h"

namespace {

const char kMissing[] = "<missing>";
// The order backup, current, staged is shared by VersionState, the allowed patterns and the
// message's labels; reordering one without the others misjudges states.
const VersionFile VersionFiles[] = {kBackupVersion, kCurrentVersion, kStagedVersion};

// The caller picks the placeholder, so a missing file can compare as empty or as a marker.
std::string FileOr(const RunOutcome& outcome, const std::string& relative, const std::string& missing)
{
    const auto found = outcome.files.find(relative);
    return found != outcome.files.end() ? found->second : missing;
}

bool Rotated(const RunOutcome& outcome)
{
    // The run counts as rotated once the staged version file is gone, whatever the other two hold.
    return outcome.files.count(kStagedVersion.name) == 0;
}

// The bytes of the backup, current and staged version files, each kMissing where it is missing.
std::vector<std::string> VersionState(const RunOutcome& outcome)
{
    std::vector<std::string> state;
    for (const VersionFile& file : VersionFiles)
        state.push_back(FileOr(outcome, file.name, kMissing));
    return state;
}

// The version files as a run may leave them: not rotated, the backup deleted, cut between the two renames,
// rotated. In any other state a release's version file is lost, or the staged one taken for current early.
void ExpectVersionFilesKept(const RunOutcome& outcome, const std::string& when, std::vector<std::string>& reasons)
{
    const std::string backup = kBackupVersion.bytes, current = kCurrentVersion.bytes, staged = kStagedVersion.bytes;
    const std::vector<std::vector<std::string>> kept = {
        {backup, current, staged}, {kMissing, current, staged}, {current, kMissing, staged}, {current, staged, kMissing}};
    const std::vector<std::string> state = VersionState(outcome);
    for (const std::vector<std::string>& allowed : kept)
        if (state == allowed)
            return;
    std::string text;
    for (std::size_t i = 0; i < state.size(); ++i)
        text += std::string(i == 0 ? "" : ", ") + VersionFiles[i].name + " " + state[i];
    reasons.push_back(when + "the version files are left as " + text + ": a release's version file is lost");
}

void ExpectTargetsOldOrNew(const CleanRun& clean, const RunOutcome& outcome, std::vector<std::string>& reasons)
{
    for (const SweepTarget& target : clean.targets) {
        // A missing target reads as the marker, so it counts as neither and is reported as 9
        // bytes.
        const std::string bytes = FileOr(outcome, target.relative, "<missing>");
        if (bytes != target.oldBytes && bytes != target.newBytes)
            reasons.push_back(target.relative + " is neither old nor new (" + std::to_string(bytes.size()) + " bytes)");
    }
}

void ExpectEarlierRecord(const RunOutcome& outcome, std::vector<std::string>& reasons)
{
    // A missing log reads as empty, so the record counts as lost.
    if (FileOr(outcome, "UpLog.dat", "").find(kEarlierRecord) == std::string::npos)
        reasons.push_back("the earlier run's record is lost from the log");
}

void ExpectOurImages(const RunOutcome& outcome, std::vector<std::string>& reasons)
{
    for (const char* image : {"Update.exe", "TkZip.dll"})
        if (outcome.files.count(image) == 0)
            reasons.push_back(std::string(image) + " is missing from the application folder");
}

// A target left old where the clean run installs it is recorded, or the release is not taken as installed.
void ExpectNoSilentSuccess(const CleanRun& clean, const RunOutcome& faulted, std::vector<std::string>& reasons)
{
    // Without rotation the release is not taken as installed, so a target left old needs no
    // record.
    if (!Rotated(faulted))
        return;
    const std::string log = FileOr(faulted, "UpLog.dat", "");
    for (const SweepTarget& target : clean.targets) {
        const bool cleanInstalls = FileOr(clean.outcome, target.relative, "") == target.newBytes;
        const std::string entry = target.entry.empty() ? target.relative : target.entry;
        // The log is searched for the bare file name: "a\b.dll" gives "b.dll". A name without a
        // backslash is kept whole because npos plus one wraps to 0.
        const std::string name = entry.substr(entry.find_last_of('\\') + 1);
        if (cleanInstalls && FileOr(faulted, target.relative, "") == target.oldBytes &&
            log.find(name) == std::string::npos)
            reasons.push_back(target.relative + " left old without a record, and the versions rotated");
    }
}

void ExpectWithinBounds(const RunOutcome& outcome, std::vector<std::string>& reasons)
{
    // Each image's waits are held to their own budget, and the operation and run bounds are
    // checked separately, each breach adding its own reason.
    if (outcome.waitedProgram > kImageWaitBoundMs || outcome.waitedLibrary > kImageWaitBoundMs)
        reasons.push_back("waited " + std::to_string(outcome.waitedProgram) + " ms in Update.exe and " +
                          std::to_string(outcome.waitedLibrary) + " ms in TkZip.dll");
    if (outcome.longestWait > kOperationWaitBoundMs)
        reasons.push_back("waited " + std::to_string(outcome.longestWait) + " ms on one operation (from " +
                          outcome.longestWaitAt + ")");
    if (outcome.ran > kRunBoundMs)
        reasons.push_back("ran " + std::to_string(outcome.ran) + " ms in the program's time");
}

// Version files are left out because their allowed states may differ from the clean run's;
// ExpectVersionFilesKept judges them instead.
std::vector<std::string> NamesOutsideVersionFiles(const RunOutcome& outcome)
{
    std::vector<std::string> names;
    for (const auto& file : outcome.files) {
        bool version = false;
        for (const VersionFile& versionFile : VersionFiles)
            version = version || file.first == versionFile.name;
        if (!version)
            names.push_back(file.first);
    }
    return names;
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

} // namespace

std::vector<std::string> JudgeMomentsHold(const CleanRun& clean, const RunOutcome& faulted)
{
    std::vector<std::string> reasons;
    if (!faulted.ended)
        reasons.push_back("the run did not end");
    ExpectWithinBounds(faulted, reasons);
    // Every file of the clean run must be present with the same bytes; the log alone is compared
    // by its records below.
    for (const auto& file : clean.outcome.files)
        if (file.first != "UpLog.dat" && FileOr(faulted, file.first, "<missing>") != file.second)
            reasons.push_back(file.first + " differs from the clean run's");
    // This reverse pass catches files the faulted run leaves beyond the clean run's.
    for (const auto& file : faulted.files)
        if (clean.outcome.files.count(file.first) == 0)
            reasons.push_back(file.first + " is left, which the clean run does not leave");
    if (RecordsAfterStamps(FileOr(faulted, "UpLog.dat", "")) != RecordsAfterStamps(FileOr(clean.outcome, "UpLog.dat", "")))
        reasons.push_back("the log's records differ from the clean run's");
    // Boxes must match in number and order; only the faulted run's boxes are printed.
    if (faulted.boxes != clean.outcome.boxes)
        reasons.push_back("boxes differ from the clean run's: " + Joined(faulted.boxes));
    if (faulted.relaunches != clean.outcome.relaunches)
        reasons.push_back(std::to_string(faulted.relaunches) + " relaunches, the clean run " +
                          std::to_string(clean.outcome.relaunches));
    return reasons;
}

// For a lasting fault every sound-outcome check applies, including that the run ended.
std::vector<std::string> JudgeFaulted(const CleanRun& clean, const RunOutcome& faulted)
{
    std::vector<std::string> reasons;
    if (!faulted.ended)
        reasons.push_back("the run did not end");
    ExpectWithinBounds(faulted, reasons);
    ExpectTargetsOldOrNew(clean, faulted, reasons);
    ExpectEarlierRecord(faulted, reasons);
    ExpectNoSilentSuccess(clean, faulted, reasons);
    ExpectOurImages(faulted, reasons);
    ExpectVersionFilesKept(faulted, "", reasons);
    return reasons;
}

// A killed run is not required to end, keep its bounds, log or images; only its targets and
// version files are judged.
std::vector<std::string> JudgeKilled(const CleanRun& clean, const RunOutcome& killed)
{
    std::vector<std::string> reasons;
    ExpectTargetsOldOrNew(clean, killed, reasons);
    ExpectVersionFilesKept(killed, "", reasons);
    return reasons;
}

std::vector<std::string> JudgeNextRun(const CleanRun& clean, const RunOutcome& next)
{
    std::vector<std::string> reasons;
    if (!next.ended)
        reasons.push_back("the next run did not end");
    // What the clean run installs, the next one must leave installed. A target that the clean run leaves old
    // (past the copy failure that ends it) may have been installed by the faulted run, whose fault changed
    // its course: it stays old or new.
    for (const SweepTarget& target : clean.targets) {
        const std::string after = FileOr(next, target.relative, "<missing>");
        const std::string cleanBytes = FileOr(clean.outcome, target.relative, "");
        // reached means the clean run changed the target. If the clean run leaves it new, the next
        // run must leave it new; if the clean run leaves it old, old or new both pass.
        const bool reached = cleanBytes != target.oldBytes;
        if (reached ? after != cleanBytes : after != target.oldBytes && after != target.newBytes)
            reasons.push_back("after the next run " + target.relative + " differs from the clean run's");
    }
    ExpectEarlierRecord(next, reasons);
    ExpectOurImages(next, reasons);
    ExpectVersionFilesKept(next, "after the next run ", reasons);
    // Rotation is required only where the clean run rotates.
    if (Rotated(clean.outcome) && !Rotated(next))
        reasons.push_back("after the next run the version files are not rotated, which the clean run rotates");
    const std::vector<std::string> names = NamesOutsideVersionFiles(next);
    const std::vector<std::string> expected = NamesOutsideVersionFiles(clean.outcome);
    // Names other than version files must match exactly, so a leftover scratch file or folder
    // fails.
    if (names != expected)
        reasons.push_back("after the next run the folder holds " + Joined(names) + "; the clean run leaves " +
                          Joined(expected));
    return reasons;
}
