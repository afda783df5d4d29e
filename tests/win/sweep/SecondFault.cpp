/*
 * Picks which fault cases also get a second fault, and judges the runs after them. The next run is
 * killed at an operation drawn by hash from the clean run's list, and then a plain run is judged.
 * Each reason is prefixed with where that kill fell.
 */
#include "SecondFault.h"

#include "KeyHash.h"
#include "SweepRun.h"

namespace {

const unsigned kEvery = 10;

// The key of the clean run's operation drawn for the case's second fault.
std::string DrawnOperation(const CleanRun& clean, const std::string& point)
{
    const std::vector<std::string>& operations = clean.outcome.operations;
    // The "|then" suffix makes this draw differ from the selection hash; the operation line's
    // trailing admits field is cut at its last space.
    const std::string& line = operations[KeyHash(point + "|then") % operations.size()];
    return line.substr(0, line.rfind(' '));
}

void Append(std::vector<std::string>& reasons, const std::string& prefix, const std::vector<std::string>& more)
{
    for (const std::string& reason : more)
        reasons.push_back(prefix + reason);
}

} // namespace

bool FollowedByASecondFault(const std::string& point, FaultKind kind)
{
    // The same point and kind always give the same answer, so the same cases recur in every run.
    return KeyHash(point + "|" + FaultKindName(kind)) % kEvery == 0;
}

std::vector<std::string> JudgeRunsAfterASecondFault(const CleanRun& clean, const UpdaterFixture& app,
                                                    const std::string& point, const std::string& trace)
{
    const std::string at = DrawnOperation(clean, point);
    std::vector<std::string> reasons;
    const RunOutcome second = RunInjected(app, {FaultKind::Kill, at}, trace);
    Append(reasons, "the next run killed at " + at + ": ", JudgeKilled(clean, second));
    Append(reasons, "after the next run killed at " + at + ", the third run: ", JudgeNextRun(clean, RunPlain(app)));
    return reasons;
}
