#include "SweepRun.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>

#include "LostDataWin32.h"
#include "common/TemporaryName.h"
#include "common/WideTextWin32.h"
#include "support/MessageBoxWatcher.h"
#include "support/PlannedStart.h"
#include "support/ProcessFamily.h"
#include "support/ScratchFolder.h"
#include "support/UpdaterRun.h"

namespace {

const DWORD kRunTimeoutMs = 40000;
const DWORD kWindowLeftOpenMs = 800; // after the last box, the window is taken as left open

// Our temporaries, images put aside and copy folders start with their process's id, which changes from run
// to run; an image put aside also carries the serial of its temporary, which a fault that costs a
// temporary moves on: both are left out.
std::string WithoutProcess(const std::string& name)
{
    const TemporaryNameParts parts = ReadTemporaryName(WideText(name, CP_ACP));
    const std::string serial = std::to_string(parts.serial);
    switch (parts.form) {
    case TemporaryForm::Written:
        return "<process>-" + serial + ".tmp";
    case TemporaryForm::Kept:
        return "<process>-kept-" + serial + ".tmp";
    case TemporaryForm::Aside:
        return "<process>-aside(" + NarrowText(parts.origin, CP_ACP) + ")";
    case TemporaryForm::CopyFolder:
        return "<process>-copy-" + serial;
    default:
        return name;
    }
}

// Every file under the application folder by its relative path, and every empty folder ("<path>\\", a
// leftover like any file), our own (and our folders, the copy's) named without their process.
void CollectFiles(const std::string& folder, std::map<std::string, std::string>& files)
{
    for (const std::string& relative : ScratchFolder::EntriesBelow(folder)) {
        std::string key;
        for (std::size_t from = 0, to; from <= relative.size(); from = to + 1) {
            to = std::min(relative.find('\\', from), relative.size());
            key += (from == 0 ? "" : "\\") + WithoutProcess(relative.substr(from, to - from));
        }
        files[key] = relative.back() == '\\' ? "<empty folder>" : ScratchFolder::Read(folder + relative);
    }
}

// The scratch folder's name changes from case to case; records and boxes that name a file say "<app>\".
std::string WithoutFolder(std::string text, const std::string& folder)
{
    for (std::size_t at; (at = text.find(folder)) != std::string::npos;)
        text.replace(at, folder.size(), "<app>\\");
    return text;
}

// Boxes are answered in every process of the run, as each appears.
class RunAnswers {
public:
    void Follow(const std::vector<DWORD>& ids)
    {
        while (watchers_.size() < ids.size())
            watchers_.push_back(std::make_unique<MessageBoxWatcher>(IDOK, MessageBoxWatcher::WhileUp{},
                                                                    ids[watchers_.size()]));
    }
    std::vector<SeenMessageBox> Seen() const
    {
        std::vector<SeenMessageBox> seen;
        for (const auto& watcher : watchers_) {
            const std::vector<SeenMessageBox> more = watcher->Seen();
            seen.insert(seen.end(), more.begin(), more.end());
        }
        return seen;
    }

private:
    std::vector<std::unique_ptr<MessageBoxWatcher>> watchers_;
};

void CloseWindowsLeftOpen(const std::vector<DWORD>& ids)
{
    for (const DWORD id : ids)
        if (const HWND window = UpdaterFixture::VisibleWindow(id, 0))
            PostMessageA(window, WM_CLOSE, 0, 0);
}

// What the run left in the folder, named and read as the judge compares it.
void ReadFolder(const UpdaterFixture& app, RunOutcome& outcome)
{
    outcome.files.clear();
    CollectFiles(app.Folder(), outcome.files);
    if (outcome.files.count("UpLog.dat") != 0)
        outcome.files["UpLog.dat"] = WithoutFolder(outcome.files["UpLog.dat"], app.Folder());
    // The run's trace is ours and tells its times and waits, which differ from case to case: where it is, is
    // judged, never what it says, so a fault in writing it is sound when the rest of the outcome is unchanged.
    if (outcome.files.count("UpTrace.txt") != 0)
        outcome.files["UpTrace.txt"] = "<the run's trace>";
}

// Waits for the end of every process of the run (the copy it hands over to too), answering their boxes
// and closing a window left open after them.
RunOutcome Finish(const UpdaterFixture& app, StartedProcess run, std::size_t relaunches)
{
    const std::size_t startsBefore = app.ClientStarts().size();
    RunOutcome outcome;
    {
        ProcessFamily family(run.Id(), "Update.exe");
        RunAnswers answers;
        const ULONGLONG start = GetTickCount64();
        std::size_t boxes = 0;
        ULONGLONG lastBox = start;
        while (!family.Ended() && GetTickCount64() - start < kRunTimeoutMs) {
            answers.Follow(family.Ids());
            Sleep(20);
            const std::size_t seen = answers.Seen().size();
            if (seen != boxes) {
                boxes = seen;
                lastBox = GetTickCount64();
            } else if (boxes > 0 && GetTickCount64() - lastBox > kWindowLeftOpenMs) {
                CloseWindowsLeftOpen(family.Ids());
                lastBox = GetTickCount64();
            }
        }
        outcome.ended = family.Ended();
        for (const SeenMessageBox& box : answers.Seen())
            outcome.boxes.push_back(WithoutFolder(box.caption + ": " + box.text, app.Folder()));
    }
    for (int wait = 0; wait < 30 && app.ClientStarts().size() < startsBefore + relaunches; ++wait)
        Sleep(100);
    outcome.relaunches = app.ClientStarts().size() - startsBefore;
    ReadFolder(app, outcome);
    return outcome;
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// "<ms> <key>": the longer of it and the outcome's longest wait so far.
void LongestWait(const std::string& text, RunOutcome& outcome)
{
    const std::size_t space = text.find(' ');
    const unsigned long long wait = std::stoull(text.substr(0, space));
    if (wait > outcome.longestWait) {
        outcome.longestWait = wait;
        outcome.longestWaitAt = space == std::string::npos ? "" : text.substr(space + 1);
    }
}

void ReadTrace(const std::string& path, RunOutcome& outcome)
{
    std::istringstream lines(ScratchFolder::Read(path));
    bool ended = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("op ", 0) == 0)
            outcome.operations.push_back(line.substr(3));
        else if (line.rfind("fault ", 0) == 0)
            outcome.faultLine = line;
        else if (line.rfind("error ", 0) == 0)
            outcome.injectorErrors.push_back(line.substr(6));
        else if (line.rfind("waited Update.exe ", 0) == 0)
            outcome.waitedProgram += std::stoull(line.substr(18));
        else if (line.rfind("waited TkZip.dll ", 0) == 0)
            outcome.waitedLibrary += std::stoull(line.substr(17));
        else if (line.rfind("dirty ", 0) == 0)
            outcome.dirty.insert(line.substr(6));
        else if (line.rfind("ran ", 0) == 0)
            outcome.ran += std::stoull(line.substr(4));
        else if (line.rfind("longest ", 0) == 0)
            LongestWait(line.substr(8), outcome);
        else if (line == "end")
            ended = true;
    }
    outcome.traced = outcome.traced && ended;
}

} // namespace

RunOutcome RunInjected(const UpdaterFixture& app, const SweepFault& fault, const std::string& trace,
                       std::size_t relaunches)
{
    for (int generation = 1; Exists(TraceOfGeneration(trace, generation)); ++generation)
        DeleteFileA(TraceOfGeneration(trace, generation).c_str());
    const PROCESS_INFORMATION started = StartPlanned("\"" + app.Folder() + "Update.exe\" -UR", app.Folder(), trace,
                                                     FaultKindName(fault.kind), fault.at);
    RunOutcome outcome = Finish(app, StartedProcess(started), relaunches);
    outcome.traced = true;
    for (int generation = 1; generation == 1 || Exists(TraceOfGeneration(trace, generation)); ++generation)
        ReadTrace(TraceOfGeneration(trace, generation), outcome);
    if (fault.kind == FaultKind::PowerCut) {
        for (const std::string& file : LoseUnflushedData(app.Folder(), outcome.dirty))
            outcome.injectorErrors.push_back("cannot zero the unflushed " + file);
        ReadFolder(app, outcome);
    }
    return outcome;
}

RunOutcome RunPlain(const UpdaterFixture& app)
{
    return Finish(app, app.Start("-UR"), 0);
}
