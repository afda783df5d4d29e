#include "archive/ProZipBinding.h"

#include <windows.h>

#include <oleauto.h>

#include <new>

#include "common/Errors.h"
#include "common/SystemError.h"
#include "common/SystemFunctionWin32.h"
#include "common/WideTextWin32.h"
#include "tkzip/ProZip.h"

namespace {

// The OLE string functions, loaded with the first archive entry: no other path needs their library. Where
// it cannot be loaded, the error that the load gave.
struct OleStrings {
    decltype(SysAllocStringLen)* const allocate =
        SystemFunction<decltype(SysAllocStringLen)>("oleaut32.dll", "SysAllocStringLen");
    decltype(SysFreeString)* const free = SystemFunction<decltype(SysFreeString)>("oleaut32.dll", "SysFreeString");
    const DWORD loadError = allocate != nullptr && free != nullptr ? ERROR_SUCCESS : GetLastError();
};

const OleStrings& Ole()
{
    static const OleStrings ole;
    return ole;
}

// Without the OLE library no BSTR can be made: the archive cannot be extracted, and the error says which and
// why.
void ExpectOleStrings(const std::string& archiveAnsi)
{
    if (Ole().loadError != ERROR_SUCCESS)
        throw EAppError("Cannot extract \"" + archiveAnsi + "\": oleaut32.dll cannot be loaded. " +
                        SystemErrorText(Ole().loadError));
}

// Owns one BSTR made from an ANSI text, freed with SysFreeString (ExpectOleStrings first).
class AnsiBstr {
public:
    explicit AnsiBstr(const std::string& ansi)
    {
        const std::wstring wide = WideText(ansi, CP_THREAD_ACP);
        text_ = Ole().allocate(wide.data(), static_cast<UINT>(wide.size()));
        if (text_ == nullptr)
            throw std::bad_alloc();
    }
    ~AnsiBstr() { Ole().free(text_); }
    AnsiBstr(const AnsiBstr&) = delete;
    AnsiBstr& operator=(const AnsiBstr&) = delete;

    BSTR Get() const { return text_; }

private:
    BSTR text_;
};

} // namespace

int CallProZip(const std::string& archiveAnsi, const std::string& targetAnsi, int mode)
{
    ExpectOleStrings(archiveAnsi);
    const AnsiBstr archive(archiveAnsi);
    const AnsiBstr target(targetAnsi);
    return ProZip(archive.Get(), target.Get(), mode);
}
