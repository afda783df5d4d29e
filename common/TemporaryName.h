#pragma once
// What the name of a file or folder in our temporaries folder "Update\~upd\" (TemporariesWin32.h) tells.
// Its forms, each starting with the id of the process that made it:
//   "<process>-<serial>.tmp"                 a temporary being written
//   "<process>-kept-<serial>.tmp"            a name its process keeps for the length of a run
//   "<process>-aside-<serial>-<origin>.tmp"  an image put aside (AsideName.h)
//   "<process>-copy-<serial>"                a folder holding a copy of our images (CopyFolder.h)
// The program's clearing, the test injector's operation keys and the fault sweep's judge all read names
// through this one reader.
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
