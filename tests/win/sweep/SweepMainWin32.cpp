// sweep.exe: every file operation of the real Update.exe faulted in turn, in each scenario
// (SweepScenarios.h), through the fault injector (tests/win/inject). For each scenario its clean run is
// counted first; then for each of its K operations every kind of fault that operation can meet is
// injected in a fresh folder and judged (SweepJudge.h); a run that hands over to a copy of Update.exe is
// followed into it, whose operations are keyed "2:<key>" (inject/OperationLedgerWin32.h). Prints one line
// per unsound case with its reasons and the command that replays it, and a table of cases and sound ones;
// exits with 1 when any case is unsound.
//   sweep.exe [--scenario NAME] [--kind KIND] [--every K [--offset R]] [--also FILE] [--replay KEY] [--list 1]
// --list 1 prints each scenario's operations, numbered, and runs no case;
// --every K keeps the operations whose key hashes to R modulo K (the same ones in every run);
// --also FILE runs the cases that FILE keeps (KeptCases.h) besides, and fails when one names no case;
// --replay runs the one case of that key, with --scenario and --kind.
#include <windows.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "KeptCases.h"
#include "KeyHash.h"
#include "SecondFault.h"
#include "SweepJudge.h"
#include "support/ScratchFolder.h"
#include "support/UpdaterRun.h"

namespace {

const FaultKind Kinds[] = {FaultKind::HoldOnce, FaultKind::Hold, FaultKind::DiskFull, FaultKind::Refusal,
                           FaultKind::Kill, FaultKind::PowerCut};

struct Options {
    std::string scenario;
    std::string kind;
    unsigned every = 1;
    unsigned offset = 0;
    std::string replay;
    bool list = false;
    std::set<KeptCase> kept;
};

struct Tally {
    int cases = 0;
    int sound = 0;
};

Options Parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--scenario")
            options.scenario = value;
        else if (name == "--kind")
            options.kind = value;
        else if (name == "--every")
            options.every = static_cast<unsigned>(std::stoul(value));
        else if (name == "--offset")
            options.offset = static_cast<unsigned>(std::stoul(value));
        else if (name == "--replay")
            options.replay = value;
        else if (name == "--list")
            options.list = value == "1";
        else if (name == "--also")
            options.kept = ReadKeptCases(ScratchFolder::Read(value));
        else
            throw std::runtime_error("unknown option " + name);
    }
    return options;
}

std::string TraceOf(const UpdaterFixture& app)
{
    return app.Folder() + "..\\fault-trace.txt";
}

CleanRun Clean(const SweepScenario& scenario)
{
    UpdaterFixture app;
    CleanRun clean;
    clean.targets = scenario.stage(app);
    clean.outcome = RunInjected(app, {}, TraceOf(app), 1);
    if (!clean.outcome.traced || !clean.outcome.ended)
        throw std::runtime_error("the clean run of " + scenario.name + " did not end with its trace");
    return clean;
}

std::vector<std::string> Reasons(const CleanRun& clean, FaultKind kind, const std::string& point, UpdaterFixture& app,
                                 const RunOutcome& faulted)
{
    std::vector<std::string> reasons;
    for (const std::string& error : faulted.injectorErrors)
        reasons.push_back("the injector: " + error);
    if (faulted.faultLine.empty())
        reasons.push_back("the run never reached the operation");
    if (kind == FaultKind::HoldOnce) {
        const std::vector<std::string> more = JudgeMomentsHold(clean, faulted);
        reasons.insert(reasons.end(), more.begin(), more.end());
        return reasons;
    }
    const std::vector<std::string> more = EndsRun(kind) ? JudgeKilled(clean, faulted) : JudgeFaulted(clean, faulted);
    reasons.insert(reasons.end(), more.begin(), more.end());
    try {
        const std::vector<std::string> next = FollowedByASecondFault(point, kind)
                                                  ? JudgeRunsAfterASecondFault(clean, app, point, TraceOf(app))
                                                  : JudgeNextRun(clean, RunPlain(app));
        reasons.insert(reasons.end(), next.begin(), next.end());
    } catch (const std::exception& error) {
        reasons.push_back(std::string("the next run could not start: ") + error.what());
    }
    return reasons;
}

// The reasons the case is unsound; none: sound.
std::vector<std::string> RunCase(const SweepScenario& scenario, const CleanRun& clean, FaultKind kind,
                                 const std::string& key)
{
    UpdaterFixture app;
    scenario.stage(app);
    try {
        const RunOutcome faulted =
            RunInjected(app, {kind, key}, TraceOf(app), kind == FaultKind::HoldOnce ? clean.outcome.relaunches : 0);
        return Reasons(clean, kind, key, app, faulted);
    } catch (const std::exception& error) {
        // A case the sweep could not run is not sound, and the cases after it still run.
        return {std::string("the sweep could not run the case: ") + error.what()};
    }
}

void PrintUnsound(const SweepScenario& scenario, FaultKind kind, std::size_t n, const std::string& key,
                  const std::vector<std::string>& reasons)
{
    std::printf("UNSOUND %s %s at operation %zu %s\n", scenario.name.c_str(), FaultKindName(kind), n, key.c_str());
    for (const std::string& reason : reasons)
        std::printf("    %s\n", reason.c_str());
    std::printf("    replay: scripts/sweep --scenario %s --kind %s --replay '%s'\n", scenario.name.c_str(),
                FaultKindName(kind), key.c_str());
    std::fflush(stdout);
}

struct Operation {
    std::string key;
    unsigned admits = 0;
    unsigned secondAdmits = 0; // of its second file, where it touches two
};

// "<key> <admits>[/<second file's admits>]".
Operation ParseOperation(const std::string& line)
{
    const std::size_t space = line.rfind(' ');
    const std::string admits = line.substr(space + 1);
    const std::size_t slash = admits.find('/');
    return {line.substr(0, space), static_cast<unsigned>(std::stoul(admits)),
            slash == std::string::npos ? 0u : static_cast<unsigned>(std::stoul(admits.substr(slash + 1)))};
}

// Where a fault of the kind can begin at the operation: its file ("<key>"), and for a hold its second file
// too ("<key>#2"), where another program may have it open.
std::vector<std::string> FaultPoints(const Operation& operation, FaultKind kind)
{
    std::vector<std::string> points;
    if (Admits(operation.admits, kind))
        points.push_back(operation.key);
    if ((kind == FaultKind::HoldOnce || kind == FaultKind::Hold) && Admits(operation.secondAdmits, kind))
        points.push_back(operation.key + "#2");
    return points;
}

// Two operations of one run under one key would make a case stand for both.
void ExpectDistinctKeys(const SweepScenario& scenario, const RunOutcome& clean)
{
    std::set<std::string> keys;
    for (const std::string& line : clean.operations)
        if (!keys.insert(ParseOperation(line).key).second)
            throw std::runtime_error("two operations of the clean run of " + scenario.name + " share the key " +
                                     ParseOperation(line).key);
}

bool Wanted(const Options& options, const KeptCase& point, const std::string& key)
{
    if (!options.replay.empty())
        return point.point == options.replay;
    return KeyHash(key) % options.every == options.offset % options.every || options.kept.count(point) != 0;
}

// The kept cases that the options select but no clean run offered: each is printed, and fails the sweep.
int KeptCasesNotFound(const Options& options, const std::set<KeptCase>& run)
{
    int missing = 0;
    for (const KeptCase& kept : options.kept) {
        if ((!options.scenario.empty() && kept.scenario != options.scenario) ||
            (!options.kind.empty() && kept.kind != options.kind) || run.count(kept) != 0)
            continue;
        std::printf("KEPT CASE NOT FOUND %s %s %s\n", kept.scenario.c_str(), kept.kind.c_str(), kept.point.c_str());
        ++missing;
    }
    return missing;
}

std::map<FaultKind, Tally> Sweep(const SweepScenario& scenario, const Options& options, std::size_t& operations,
                                 std::set<KeptCase>& run)
{
    const CleanRun clean = Clean(scenario);
    ExpectDistinctKeys(scenario, clean.outcome);
    operations = clean.outcome.operations.size();
    std::printf("%s: %s; %zu operations in its clean run\n", scenario.name.c_str(), scenario.what.c_str(), operations);
    std::fflush(stdout);
    std::map<FaultKind, Tally> tallies;
    for (std::size_t n = 1; options.list && n <= operations; ++n)
        std::printf("%4zu %s\n", n, clean.outcome.operations[n - 1].c_str());
    for (std::size_t n = 1; !options.list && n <= operations; ++n) {
        const Operation operation = ParseOperation(clean.outcome.operations[n - 1]);
        for (const FaultKind kind : Kinds) {
            if (!options.kind.empty() && options.kind != FaultKindName(kind))
                continue;
            for (const std::string& point : FaultPoints(operation, kind)) {
                const KeptCase named = {scenario.name, FaultKindName(kind), point};
                if (!Wanted(options, named, operation.key))
                    continue;
                run.insert(named);
                const std::vector<std::string> reasons = RunCase(scenario, clean, kind, point);
                Tally& tally = tallies[kind];
                ++tally.cases;
                tally.sound += reasons.empty();
                if (!reasons.empty())
                    PrintUnsound(scenario, kind, n, point, reasons);
                else if (!options.replay.empty())
                    std::printf("sound: %s %s at %s\n", scenario.name.c_str(), FaultKindName(kind), point.c_str());
            }
        }
    }
    return tallies;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        const Options options = Parse(argc, argv);
        const ULONGLONG start = GetTickCount64();
        int scenarios = 0;
        std::size_t allOperations = 0;
        Tally all;
        std::string table;
        std::set<KeptCase> run;
        for (const SweepScenario& scenario : SweepScenarios()) {
            if (!options.scenario.empty() && scenario.name != options.scenario)
                continue;
            std::size_t operations = 0;
            const std::map<FaultKind, Tally> tallies = Sweep(scenario, options, operations, run);
            ++scenarios;
            allOperations += operations;
            for (const auto& [kind, tally] : tallies) {
                char row[160];
                std::snprintf(row, sizeof row, "%-13s %10zu  %-10s %6d %6d\n", scenario.name.c_str(), operations,
                              FaultKindName(kind), tally.cases, tally.sound);
                table += row;
                all.cases += tally.cases;
                all.sound += tally.sound;
            }
        }
        const int keptNotFound = KeptCasesNotFound(options, run);
        std::printf("%-13s %10s  %-10s %6s %6s\n%s", "scenario", "operations", "kind", "cases", "sound", table.c_str());
        std::printf("sweep of the %s images: %d scenarios x %zu operations x %zu kinds (every %u-th by key, and %zu "
                    "kept cases): %d cases, %d sound, %d unsound, in %llu s\n",
                    sizeof(void*) == 4 ? "i686" : "x86_64", scenarios, allOperations, std::size(Kinds), options.every,
                    options.kept.size(), all.cases, all.sound, all.cases - all.sound,
                    (GetTickCount64() - start) / 1000);
        return all.cases > 0 && all.sound == all.cases && keptNotFound == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::printf("sweep: %s\n", error.what());
        return 2;
    }
}
