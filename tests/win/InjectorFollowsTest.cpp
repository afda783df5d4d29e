// The fault injector follows a run into the copy that it hands over to (inject/FollowWin32.h), shown on
// HandOver.exe (tests/win/handover), which hands over the way the applier does without the applier's run:
// it writes "parent" into shared.txt, copies itself into Update\~upd\<id>-copy-1\, starts the copy and
// ends; the copy appends "child" a moment later. Each case starts it under a plan, waits for every process
// of the run (support/ProcessFamily.h), and reads shared.txt and the trace of each generation.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "support/PlannedStart.h"
#include "support/ProcessFamily.h"
#include "support/ScratchFolder.h"
#include "support/UpdaterRun.h"

namespace {

const DWORD kRunTimeoutMs = 30000;
const char kCopyStart[] = "op CreateProcess|update\\~upd\\copy\\handover.exe|1 4\n";
const char kCopyWrite[] = "op 2:CreateFile|shared.txt|1 5\n";

struct Case {
    const char* name;
    const char* arguments;
    const char* copyImage; // the copy's file name, which the run's processes have
    const char* kind;
    const char* at;
    const char* shared;      // shared.txt once the run has ended
    bool copyTraced;         // whether the copy was followed and left its own trace
    const char* traceHolds;  // a line that the first generation's trace holds
    const char* copyHolds;   // a line that the copy's trace holds, where it has one
};

const Case Cases[] = {
    {"counted in both", "", "HandOver.exe", "none", "", "parent\r\nchild\r\n", true, kCopyStart, kCopyWrite},
    {"a copy asked suspended is left suspended", "--suspended", "HandOver.exe", "none", "",
     "parent\r\nsuspended\r\nchild\r\n", true, kCopyStart, kCopyWrite},
    {"another program is not followed", "--as Other.exe", "Other.exe", "none", "", "parent\r\nchild\r\n", false,
     "op CopyFile|update\\~upd\\copy\\other.exe|handover.exe|1 7/5\n", ""},
    {"the copy's own operation refused", "", "HandOver.exe", "refusal", "2:CreateFile|shared.txt|1", "parent\r\n",
     true, kCopyStart, "fault refusal 2:CreateFile|shared.txt|1\n"},
    {"the copy killed at its operation", "", "HandOver.exe", "kill", "2:CreateFile|shared.txt|1", "parent\r\n", true,
     kCopyStart, "fault kill 2:CreateFile|shared.txt|1\n"},
    {"a hold for good met by the parent outlasts it", "", "HandOver.exe", "hold", "CreateFile|shared.txt|1",
     "<unreadable>", true, "fault hold CreateFile|shared.txt|1\n", kCopyWrite},
    {"the hand-over refused", "", "HandOver.exe", "refusal", "CreateProcess|update\\~upd\\copy\\handover.exe|1",
     "parent\r\n", false, "fault refusal CreateProcess|update\\~upd\\copy\\handover.exe|1\n", ""},
};

void PrintTo(const Case& given, std::ostream* out)
{
    *out << given.name;
}

class InjectorFollows : public testing::TestWithParam<Case> {};

TEST_P(InjectorFollows, IntoTheCopy)
{
    const Case& given = GetParam();
    const ScratchFolder scratch("follow");
    const std::string app = scratch.Path() + "app\\";
    ASSERT_TRUE(CreateDirectoryA(app.c_str(), nullptr));
    ASSERT_TRUE(CopyFileA((ProgramsFolder() + "HandOver.exe").c_str(), (app + "HandOver.exe").c_str(), FALSE));
    const std::string trace = scratch.Path() + "trace.txt";
    {
        const StartedProcess run(StartPlanned("\"" + app + "HandOver.exe\" " + given.arguments, app, trace,
                                              given.kind, given.at));
        ProcessFamily family(run.Id(), given.copyImage);
        for (const ULONGLONG start = GetTickCount64(); !family.Ended() && GetTickCount64() - start < kRunTimeoutMs;)
            Sleep(20);
        ASSERT_TRUE(family.Ended());
    }
    EXPECT_EQ(ScratchFolder::Read(app + "shared.txt"), given.shared);
    const std::string first = ScratchFolder::Read(TraceOfGeneration(trace, 1));
    EXPECT_NE(first.find(given.traceHolds), std::string::npos) << first;
    const std::string copy = ScratchFolder::Read(TraceOfGeneration(trace, 2));
    if (!given.copyTraced) {
        EXPECT_EQ(copy, "<unreadable>");
        return;
    }
    EXPECT_NE(copy.find(given.copyHolds), std::string::npos) << copy;
    EXPECT_EQ(copy.find("op CreateProcess"), std::string::npos) << "the copy hands over no further";
    EXPECT_EQ(copy.find("error "), std::string::npos) << copy;
}

INSTANTIATE_TEST_SUITE_P(Cases, InjectorFollows, testing::ValuesIn(Cases), [](const auto& info) {
    std::string name;
    for (const char* at = info.param.name; *at != '\0'; ++at)
        name += std::isalnum(static_cast<unsigned char>(*at)) ? *at : '_';
    return name;
});

} // namespace
