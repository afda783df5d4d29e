#pragma once
// What the name of a file or folder in our temporaries folder "Update\~upd\" (TemporariesWin32.h) tells.
// Its forms, each starting with the id of the process that made it:
//   "<process>-<serial>.tmp"                 a temporary being written
//   "<process>-kept-<serial>.tmp"            a name its process keeps for the length of a run
//   "<process>-aside-<serial>-<origin>.tmp"  an image put aside (below)
//   "<process>-copy-<serial>"                a folder holding a copy of our images (CopyFolder.h)
// Each form is made and read here only: the program's clearing, the test injector's operation keys and the
// fault sweep's judge all read names through ReadTemporaryName.
#include <string>

enum class TemporaryForm { Other, Written, Kept, Aside, CopyFolder };

struct TemporaryNameParts {
    TemporaryForm form = TemporaryForm::Other;
    unsigned long process = 0; // 0 for a name of another form
    unsigned long serial = 0;
    std::wstring origin; // an aside's: the image's path relative to the application folder
};

TemporaryNameParts ReadTemporaryName(const std::wstring& name);

// The name of a process's serial-th temporary.
std::wstring TemporaryName(unsigned long processId, unsigned serial);

// The name of a process's kept temporary of that serial.
std::wstring KeptName(unsigned long processId, unsigned serial);

// The name under which a process puts aside an image it has in use (its own program, a library bound to
// it) when a new file takes that image's place: "<process id>-aside-<serial>-<origin>.tmp" in our
// temporaries folder, where origin is the image's path relative to the application folder, each UTF-16
// unit written as four lower-case hex digits. The process id lets a later clearing tell whether the image
// may still be mapped; the origin tells it where the image belongs, so that an image whose target went
// missing (the process was killed between the two renames) is put back instead of deleted.

// Whether an aside name can carry the origin: a relative path of 1 to 55 units (so that every name keeps
// within the 255 units a file name may have) that names no drive and leaves no folder: no ":", no "\" or
// "/" at its start, no ".." part.
bool FitsAsideName(const std::wstring& origin);

// The aside name of `origin` for a process's serial-th temporary; empty when the origin does not fit.
std::wstring AsideName(unsigned long processId, unsigned serial, const std::wstring& origin);

// Whether the name has the aside form: "<digits>-aside-" at its start.
bool IsAsideName(const std::wstring& name);

// The origin carried by an aside name. False when the name has another form or its origin does not fit.
bool AsideOrigin(const std::wstring& name, std::wstring& origin);
