#pragma once
// How the sweep judges a faulted run, against the clean run of its scenario:
// - a moment's hold: the outcome equals the clean run's (the same files with the same bytes, the same log
//   records, the same boxes, the rotation and the relaunch);
// - a hold for good, a full disk, a refusal: a sound outcome: the run ended within its bounds (its waits at
//   most each image's budget), every target holds its old or its new bytes, the earlier run's record is
//   still in the log, a target left old where the clean run installs it has a record naming it or the
//   version files were not rotated, and both our images are in place; then the next clean run ends, leaves
//   the clean run's targets and files and nothing of ours (no Update\~upd\), and the earlier record stays;
// - a kill, and a power cut (judged on the disk as the cut leaves it): every target old or new after it;
//   then the next clean run as above.
// Each judgement gives the reasons it is not sound; none: sound.
#include <string>
#include <vector>

#include "SweepRun.h"
#include "SweepScenarios.h"

struct CleanRun {
    RunOutcome outcome;
    std::vector<SweepTarget> targets;
};

std::vector<std::string> JudgeMomentsHold(const CleanRun& clean, const RunOutcome& faulted);
std::vector<std::string> JudgeFaulted(const CleanRun& clean, const RunOutcome& faulted);
std::vector<std::string> JudgeKilled(const CleanRun& clean, const RunOutcome& killed);
std::vector<std::string> JudgeNextRun(const CleanRun& clean, const RunOutcome& next);
