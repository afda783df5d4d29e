#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FakeFileStore.h"
#include "app/RunTraceText.h"

namespace {

// A run's trace of `steps` lines, each naming the run, as RunTraceText writes it.
std::string RunOf(int run, int steps)
{
    std::uint64_t now = 0;
    RunTraceText trace("run " + std::to_string(run), [&] { return now; });
    for (int step = 0; step < steps; ++step) {
        now += 7;
        trace.Step("step " + std::to_string(step) + " of run " + std::to_string(run));
    }
    return trace.Text();
}

// The runs the text holds, by their first line's number, oldest first; -1 for bytes before the first run.
std::vector<int> RunsIn(const std::string& text)
{
    std::vector<int> runs;
    if (text.compare(0, 7, "== run ") != 0 && !text.empty())
        runs.push_back(-1);
    for (std::size_t at = text.find("== run run "); at != std::string::npos; at = text.find("== run run ", at + 1))
        runs.push_back(std::stoi(text.substr(at + 11)));
    return runs;
}

} // namespace

TEST(RunTraceText, EachStepIsOneLineWithTheMillisecondsSinceTheStart)
{
    std::uint64_t now = 1000;
    RunTraceText trace("2026-12-13 05:30:00.000", [&] { return now; });
    now = 1042;
    trace.Step("copy a\r\nb\tc");
    EXPECT_EQ(trace.Text(), "== run 2026-12-13 05:30:00.000\r\n     42 ms  copy a  b c\r\n");
}

// Saved after run after run, the file never passes its bound and always holds the newest runs, as many as
// fit, in order; a run that could not fit alone keeps its start and its end.
TEST(RunTraceText, TheFileKeepsTheNewestRunsWithinItsBoundOverManyRuns)
{
    const std::size_t bound = 2000;
    std::string file;
    for (int run = 0; run < 200; ++run) {
        const std::string next = RunOf(run, run % 13);
        const std::string before = file;
        file = BoundedTrace(file, next, bound);
        ASSERT_LE(file.size(), bound) << "run " << run;
        ASSERT_EQ(file.substr(file.size() - next.size()), next) << "run " << run;
        const std::vector<int> runs = RunsIn(file);
        for (std::size_t i = 0; i < runs.size(); ++i)
            ASSERT_EQ(runs[i], run - static_cast<int>(runs.size() - 1 - i)) << "run " << run;
        const std::size_t dropped = before.size() + next.size() - file.size();
        if (dropped != 0) {
            EXPECT_GT(file.size() + RunOf(runs.front() - 1, (runs.front() - 1) % 13).size(), bound)
                << "an older run was dropped that fitted, run " << run;
        }
    }
}

TEST(RunTraceText, BoundedTraceDropsWhatIsNoRunAndCutsARunTooLargeAlone)
{
    struct Case {
        const char* name;
        std::string earlier;
        std::string run;
        std::size_t bound;
        std::vector<int> runs;
    };
    const std::string large = RunOf(9, 400);
    const std::vector<Case> cases = {
        {"foreign bytes before the runs go first", "not a trace\r\n" + RunOf(1, 2), RunOf(2, 2), 500, {1, 2}},
        {"foreign bytes alone go", "garbage", RunOf(2, 2), 500, {2}},
        {"all earlier runs go for a run that just fits", RunOf(1, 2), RunOf(2, 20), RunOf(2, 20).size(), {2}},
        {"a run too large alone is cut", RunOf(1, 2), large, 1000, {9}},
    };
    for (const Case& c : cases) {
        const std::string file = BoundedTrace(c.earlier, c.run, c.bound);
        EXPECT_LE(file.size(), c.bound) << c.name;
        EXPECT_EQ(RunsIn(file), c.runs) << c.name;
    }
    const std::string cut = BoundedTrace("", large, 1000);
    EXPECT_EQ(cut.compare(0, 18, "== run run 9\r\n    "), 0) << cut;
    EXPECT_NE(cut.find(" bytes of this run left out\r\n"), std::string::npos) << cut;
    EXPECT_EQ(cut.substr(cut.size() - 19), "step 399 of run 9\r\n") << cut;
}

// A trace that cannot be saved or read leaves the file as it was and raises nothing.
TEST(RunTraceText, ASaveThatFailsLeavesTheFileAndRaisesNothing)
{
    FakeFileStore store;
    store.files["UpTrace.txt"] = RunOf(1, 1);
    EXPECT_TRUE(SaveRunTrace(store, "UpTrace.txt", RunOf(2, 1)));
    EXPECT_EQ(store.files["UpTrace.txt"], RunOf(1, 1) + RunOf(2, 1));
    store.failCreateReason = "Access is denied.";
    EXPECT_FALSE(SaveRunTrace(store, "UpTrace.txt", RunOf(3, 1)));
    EXPECT_EQ(store.files["UpTrace.txt"], RunOf(1, 1) + RunOf(2, 1));
}
