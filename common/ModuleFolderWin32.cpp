/*
 * Finds the executable's path and this module's path with GetModuleFileName, and derives their
 * application folders through ApplicationFolderOf.
 */
#include "common/ModuleFolderWin32.h"

#include "common/ApplicationFolder.h"
#include "common/CopyFolder.h"
#include "common/FolderPart.h"

// Read into a buffer that grows until the whole path fits.
std::string ProgramPath()
{
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        // A length equal to the buffer size means the path was cut short, so the buffer doubles
        // and the call repeats; a failure (0) gives an empty path.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::string ApplicationFolder()
{
    return ApplicationFolderOf(FolderPartOf(ProgramPath()));
}

bool RunsFromCopy()
{
    // True only when the program folder has the copy-folder form.
    return ApplicationFolder() != FolderPartOf(ProgramPath());
}

std::wstring ModulePath(HMODULE module)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return L"";
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring ThisModulePath()
{
    HMODULE module = nullptr;
    // The address of this function finds the module holding this code, the executable or the
    // library; the reference count is not raised, so nothing needs freeing.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&ThisModulePath), &module))
        return L"";
    return ModulePath(module);
}

std::wstring ThisModuleFolder()
{
    const std::wstring module = ThisModulePath();
    const std::size_t cut = module.find_last_of(L"\\/");
    return cut == std::wstring::npos ? L"" : module.substr(0, cut + 1);
}

std::wstring ThisApplicationFolder()
{
    const std::wstring folder = ThisModuleFolder();
    return folder.empty() ? L"" : ApplicationFolderOf(folder);
}
