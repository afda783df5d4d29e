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
// - every injected run, a moment's hold included: within the program's bounds, in its own time (below);
// - always: the version files in a state that keeps every release's file (not rotated, the backup
//   deleted, cut between the two renames, rotated), and after the next run rotated where the clean run
//   rotates them; an empty folder counts as a file left.
// Each judgement gives the reasons it is not sound; none: sound.
#include <string>
#include <vector>

#include "SweepRun.h"
#include "SweepScenarios.h"

// The program's bounds in its own time (docs/decisions.md, "Holds outlasted"): a call refused by a hold is
// tried again until it has waited about 3 s (the last attempt at 3 s, then the attempts' own time); the
// pauses of one image draw on a budget of 10 s; a run, both budgets spent, ends within 30 s.
const unsigned long long kOperationWaitBoundMs = 3500;
const unsigned long long kImageWaitBoundMs = 10000;
const unsigned long long kRunBoundMs = 30000;

struct CleanRun {
    RunOutcome outcome;
    std::vector<SweepTarget> targets;
};

std::vector<std::string> JudgeMomentsHold(const CleanRun& clean, const RunOutcome& faulted);
std::vector<std::string> JudgeFaulted(const CleanRun& clean, const RunOutcome& faulted);
std::vector<std::string> JudgeKilled(const CleanRun& clean, const RunOutcome& killed);
std::vector<std::string> JudgeNextRun(const CleanRun& clean, const RunOutcome& next);
