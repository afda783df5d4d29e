#include "support/ProcessFamily.h"

#include "common/TlHelp32.h"

namespace {

std::vector<PROCESSENTRY32> ListedProcesses()
{
    std::vector<PROCESSENTRY32> listed;
    const FileHandle snapshot(TlHelp32::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = TlHelp32::Process32First(snapshot.Get(), &entry); more;
         more = TlHelp32::Process32Next(snapshot.Get(), &entry))
        listed.push_back(entry);
    return listed;
}

KernelHandle Opened(DWORD id)
{
    return KernelHandle(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
}

} // namespace

ProcessFamily::ProcessFamily(DWORD firstId, const std::string& image) : image_(image)
{
    ids_.push_back(firstId);
    processes_.push_back(Opened(firstId));
}

ProcessFamily::~ProcessFamily()
{
    for (const KernelHandle& process : processes_) {
        TerminateProcess(process.Get(), 1);
        WaitForSingleObject(process.Get(), 10000);
    }
}

bool ProcessFamily::Member(DWORD id) const
{
    for (const DWORD known : ids_)
        if (known == id)
            return true;
    return false;
}

const std::vector<DWORD>& ProcessFamily::Ids()
{
    const std::vector<PROCESSENTRY32> listed = ListedProcesses();
    for (bool more = true; more;) {
        more = false;
        for (const PROCESSENTRY32& entry : listed)
            if (!Member(entry.th32ProcessID) && Member(entry.th32ParentProcessID) &&
                lstrcmpiA(entry.szExeFile, image_.c_str()) == 0) {
                ids_.push_back(entry.th32ProcessID);
                processes_.push_back(Opened(entry.th32ProcessID));
                more = true;
            }
    }
    return ids_;
}

bool ProcessFamily::Ended()
{
    for (const KernelHandle& process : processes_)
        if (WaitForSingleObject(process.Get(), 0) != WAIT_OBJECT_0)
            return false;
    const std::size_t found = ids_.size();
    return Ids().size() == found;
}
