#pragma once
// Faults that follow faults. For every tenth case (by its fault point and kind), the run after the faulted
// one is killed too, at an operation drawn from the case's key among the clean run's, and a third run, clean,
// must still reach a sound state: a machine that lost power once may well lose it again while the update
// is tried anew. One case in ten keeps the whole sweep within about half an hour.
#include <string>
#include <vector>

#include "SweepJudge.h"

class UpdaterFixture;

// Whether the case is one of them.
bool FollowedByASecondFault(const std::string& point, FaultKind kind);

// The runs after the faulted one in `app`, judged: the next, killed at the drawn operation, then a clean one.
// `trace` is the injector's scratch file.
std::vector<std::string> JudgeRunsAfterASecondFault(const CleanRun& clean, const UpdaterFixture& app,
                                                    const std::string& point, const std::string& trace);
