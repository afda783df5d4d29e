// The sweep's judge on outcomes made by hand: each fault it is for gives its reason, and the outcome of a
// sound run none.
#include <gtest/gtest.h>

#include <functional>

#include "sweep/SweepJudge.h"

namespace {

// One plain target installed over its old bytes, the versions rotated, as the clean run leaves them.
CleanRun Clean()
{
    // The baseline that every case copies and changes; judges read both the unchanged CleanRun
    // (its targets) and the changed outcome.
    CleanRun clean;
    clean.targets = {{"a.txt", "old", "new", ""}};
    clean.outcome.ended = true;
    clean.outcome.files = {{"a.txt", "new"},           {"UpLog.dat", kEarlierRecord}, {"QeltoUp.bak", "current"},
                           {"QeltoUp.dat", "staged"},  {"Update.exe", "program"},     {"TkZip.dll", "library"}};
    return clean;
}

using Judge = std::vector<std::string> (*)(const CleanRun&, const RunOutcome&);

struct JudgeCase {
    const char* what;
    Judge judge;
    // Applied to a fresh copy of the clean outcome, so no case sees another case's changes.
    std::function<void(RunOutcome&)> change; // made to the clean run's outcome
    // Only a substring is matched, so a reason may carry more text, such as the measured number of
    // milliseconds.
    const char* reason;                      // a part of the one reason expected; empty: sound
};

const JudgeCase Cases[] = {
    {"the clean run's outcome", JudgeFaulted, [](RunOutcome&) {}, ""},
    {"a wait on one operation at its bound", JudgeFaulted,
     [](RunOutcome& run) { run.longestWait = kOperationWaitBoundMs; }, ""},
    {"a wait on one operation past its bound", JudgeFaulted,
     [](RunOutcome& run) {
         // One millisecond past the bound must give a reason, while the case just above, exactly
         // at kOperationWaitBoundMs, must not: the bound itself is allowed.
         run.longestWait = kOperationWaitBoundMs + 1;
         run.longestWaitAt = "CreateFile|a.txt|1";
     },
     "ms on one operation (from CreateFile|a.txt|1)"},
    {"a moment's hold waited past the bound", JudgeMomentsHold,
     [](RunOutcome& run) { run.longestWait = kOperationWaitBoundMs + 1; }, "on one operation"},
    {"an image's waits past its budget", JudgeFaulted,
     [](RunOutcome& run) { run.waitedLibrary = kImageWaitBoundMs + 1; }, "ms in TkZip.dll"},
    {"a run past its bound", JudgeFaulted, [](RunOutcome& run) { run.ran = kRunBoundMs + 1; },
     "in the program's time"},
    {"the rotation cut between its renames", JudgeKilled,
     [](RunOutcome& run) {
         // Under JudgeKilled this state, with the staged file renamed but not yet rotated into
         // place, must give no reason.
         run.files.erase("QeltoUp.dat");
         run.files["QeltoU2.dat"] = "staged";
     },
     ""},
    {"the previous release's version file lost", JudgeKilled,
     [](RunOutcome& run) { run.files.erase("QeltoUp.bak"); }, "a release's version file is lost"},
    {"the staged version file lost before its rotation", JudgeFaulted,
     [](RunOutcome& run) {
         // Here .bak and .dat each hold the value one step older than in the clean run, and the
         // outcome has no "staged" file left.
         run.files["QeltoUp.bak"] = "backup";
         run.files["QeltoUp.dat"] = "current";
     },
     "a release's version file is lost"},
    {"the next run leaves the versions unrotated", JudgeNextRun,
     [](RunOutcome& run) {
         run.files["QeltoUp.bak"] = "backup";
         run.files["QeltoUp.dat"] = "current";
         run.files["QeltoU2.dat"] = "staged";
     },
     "not rotated"},
    {"the next run leaves an empty folder of ours", JudgeNextRun,
     [](RunOutcome& run) { run.files["Update\\~upd\\"] = "<empty folder>"; }, "Update\\~upd\\"},
};

TEST(SweepJudge, GivesTheReasonOfEachFaultAndNoneForASoundOutcome)
{
    for (const JudgeCase& judged : Cases) {
        const CleanRun clean = Clean();
        RunOutcome outcome = clean.outcome;
        judged.change(outcome);
        const std::vector<std::string> reasons = judged.judge(clean, outcome);
        // An empty reason string means the outcome must be judged sound, with no reasons at all.
        if (*judged.reason == '\0') {
            EXPECT_TRUE(reasons.empty()) << judged.what << ": " << (reasons.empty() ? "" : reasons.front());
            continue;
        }
        // A fault must give exactly one reason; the message shows the last one, or says that none
        // was given.
        EXPECT_EQ(reasons.size(), 1u) << judged.what << ": " << (reasons.empty() ? "no reason" : reasons.back());
        if (!reasons.empty()) {
            // Guarded, so an empty list reports only the size failure instead of reading front()
            // of nothing.
            EXPECT_NE(reasons.front().find(judged.reason), std::string::npos) << judged.what << ": " << reasons.front();
        }
    }
}

} // namespace
