// What the run's trace says of each copy UpdateFilesWin32 makes, on real files under Wine: bytes for a copy
// made, the system's error for a failure, and for a file that stays held the programs holding it, named
// through a list of the test's own (Restart Manager is asked only through that seam here).
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/Errors.h"
#include "common/TemporariesWin32.h"
#include "support/FileHold.h"
#include "support/ScratchFolder.h"
#include "support/TraceLines.h"
#include "app/RunTraceText.h"
#include "update/UpdateFilesWin32.h"

namespace {

const std::vector<FileHolder> kHolders = {{"Scanner.exe", 4242}, {"\xCB\xD1\xCB\xF7.exe", 77}}; // 搜索.exe

// Traces into a text of its own while it lives.
class TraceScope {
public:
    TraceScope() : text_("test", [] { return GetTickCount64(); }) { SetRunTrace(&text_); }
    ~TraceScope() { SetRunTrace(nullptr); }
    std::string Text() const { return text_.Text(); }

private:
    RunTraceText text_;
};

enum class Held { Nothing, Source, Target };

struct Case {
    const char* name;
    Held held;
    bool sourceMissing;
    std::vector<std::string> parts; // the copy's line holds each
    bool holdersAsked;
};

} // namespace

TEST(TracedCopies, EachCopyIsTracedWithItsOutcomeAndAHoldThatStaysNamesItsHolders)
{
    const std::vector<Case> cases = {
        {"a copy made", Held::Nothing, false, {": 5 bytes, "}, false},
        {"a missing source", Held::Nothing, true, {": source not opened, error 2 "}, false},
        {"a source held for good", Held::Source, false,
         {": source not opened, error 32 ", "; held by Scanner.exe (process 4242), \xCB\xD1\xCB\xF7.exe (process 77)"},
         true},
        {"a target held for good", Held::Target, false,
         {": copy failure after ", ", error 32 ", "; held by Scanner.exe (process 4242)"}, true},
    };
    for (const Case& c : cases) {
        const ScratchFolder folder("traced");
        const TemporariesScope temporaries;
        const std::string source = folder.Path() + "Update\\a.txt";
        const std::string target = folder.Path() + "a.txt";
        CreateDirectoryA((folder.Path() + "Update").c_str(), nullptr);
        if (!c.sourceMissing) {
            ASSERT_TRUE(ScratchFolder::Write(source, "new a")) << c.name;
        }
        ASSERT_TRUE(ScratchFolder::Write(target, "old a")) << c.name;
        std::optional<FileHold> hold;
        if (c.held != Held::Nothing)
            hold.emplace(c.held == Held::Source ? source : target);
        std::vector<std::string> asked;
        UpdateFilesWin32 files(CopiesAhead::WriteAhead, [&](const std::vector<std::string>& names) {
            asked = names;
            return std::optional<std::vector<FileHolder>>(kHolders);
        });
        const TraceScope trace;
        try {
            files.CopyFileByStream(source, target);
        } catch (const EFOpenError&) {
        }

        std::vector<std::string> parts = c.parts;
        parts.insert(parts.begin(), "copy " + source + " -> " + target);
        EXPECT_NE(TraceLineWith(trace.Text(), parts), "") << c.name << ":\n" << trace.Text();
        const std::vector<std::string> wanted =
            c.holdersAsked ? std::vector<std::string>{source, target} : std::vector<std::string>();
        EXPECT_EQ(asked, wanted) << c.name;
        if (c.held != Held::Nothing) {
            EXPECT_NE(TraceLineWith(trace.Text(), {"hold on ", ": error 32 ", " ms, not outlasted"}), "")
                << c.name << ":\n" << trace.Text();
        }
    }
}

// Without a list of holders the trace says so, and the failure stays the failure.
TEST(TracedCopies, AHoldWhoseHoldersCannotBeNamedSaysSo)
{
    const ScratchFolder folder("traced");
    const TemporariesScope temporaries;
    const std::string source = folder.Path() + "a.new";
    const std::string target = folder.Path() + "a.txt";
    ASSERT_TRUE(ScratchFolder::Write(source, "new a"));
    ASSERT_TRUE(ScratchFolder::Write(target, "old a"));
    const FileHold hold(target);
    UpdateFilesWin32 files(CopiesAhead::WriteAhead,
                           [](const std::vector<std::string>&) { return std::optional<std::vector<FileHolder>>(); });
    const TraceScope trace;
    EXPECT_FALSE(files.CopyFileByStream(source, target));
    EXPECT_NE(TraceLineWith(trace.Text(), {"copy " + source, ", error 32 ", "; no holder could be named"}), "")
        << trace.Text();
}
