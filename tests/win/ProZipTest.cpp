/*
 * Checks the extraction of one archive member onto a target file, through the CallProZip wrapper
 * and through a second loaded copy of TkZip.dll's ProZip. Each test stages a fixture archive into
 * a scratch folder and calls with mode 1. It then compares the target's bytes and attributes with
 * what it expects, and compares the folder's file names against a snapshot taken just before the
 * call, so nothing else may appear. On failure the call must return -1 and leave the target and
 * the folder as they were. When the library replaces its own loaded file, the old image is
 * expected to be put aside under Update\~upd\.
 */
#include "archive/ProZipBinding.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <type_traits>

#include "common/TemporaryName.h"
#include "common/HandlesWin32.h"
#include "common/WideTextWin32.h"
#include "support/FixturePath.h"
#include "support/ScratchFolder.h"
#include "support/UpdaterRun.h"
#include "tkzip/ProZip.h"

namespace {

const std::string ExamTxt = "\xBF\xBC\xCA\xD4.txt";                 // 考试.txt
const std::string ExamZip = "\xBF\xBC\xCA\xD4\xD7\xCA\xC1\xCF.zip"; // 考试资料.zip
const std::string ExamText = "\xBF\xBC\xCA\xD4\xD7\xCA\xC1\xCF\r\n"; // 考试资料
const std::string OldContent = "old content\r\n";

// Builds the expected member contents by concatenation, for example Repeat("ab", 3) gives
// "ababab"; a count of zero or less gives an empty string.
std::string Repeat(const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// The names of the files in the folder.
std::vector<std::wstring> NamesIn(const std::string& folder)
{
    // Lists only plain files, skipping "." and ".." and every subfolder; folder must end in a
    // backslash for the "*.*" pattern to search inside it.
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const FindHandle find(FindFirstFileW(WideText(folder + "*.*", CP_ACP).c_str(), &found));
    // When the search handle is not Valid(), such as for a folder that does not exist, the loop
    // never runs and the list is empty, which the "nothing put aside" check relies on.
    for (bool more = find.Valid(); more; more = FindNextFileW(find.Get(), &found) != 0)
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            names.push_back(found.cFileName);
    return names;
}

// Adds the name, sorts and drops duplicates, so the expected list is the same whether or not the
// target already existed: {"a.zip", "readme.txt"} with "readme.txt" stays two names. Since the
// result is sorted, the later equality holds only if folder.Names() is sorted the same way.
std::vector<std::string> With(std::vector<std::string> names, const std::string& name)
{
    names.push_back(name);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// An application-like folder, and one whose name is GBK (升级-...) for the Chinese paths.
class ProZipTest : public testing::Test {
protected:
    // Copies a fixture archive into the folder; gives its full path.
    static std::string Stage(const ScratchFolder& folder, const char* fixture, const std::string& name)
    {
        const std::string path = folder.Path() + name;
        // EXPECT rather than ASSERT: a fixture that fails to copy is reported, but the path is
        // still returned and the case goes on to fail at the call.
        EXPECT_TRUE(CopyFileA(FixturePath(std::string("zip/") + fixture).c_str(), path.c_str(), FALSE)) << fixture;
        return path;
    }

    // Both folders live for the whole test, so the table's cases share them and see the archives
    // and targets that earlier cases left behind.
    ScratchFolder folder_{"ProZip"};
    ScratchFolder chineseFolder_{"\xC9\xFD\xBC\xB6"}; // 升级
};

TEST_F(ProZipTest, ExtractsTheMemberAndReplacesTheTarget)
{
    const struct {
        const char* fixture;
        bool chinese;
        std::string archive;
        std::string target;
        bool targetExists;
        std::string expected;
    } cases[] = {
        {"Stored.zip", false, "readmetxt.zip", "readme.txt", false, "stored member\r\n"},
        {"Stored.zip", false, "readmetxt.zip", "readme.txt", true, "stored member\r\n"},
        {"Deflated.zip", false, "QeltoExamexe.zip", "QeltoExam.exe", true, Repeat("exam client build 2\n", 400)},
        {"Several.zip", false, "data_mdb.zip", "data.mdb", false, Repeat("database bytes ", 50)},
        {"ChineseUtf8.zip", true, ExamZip, ExamTxt, true, Repeat(ExamText, 40)},
        {"ChineseGbk.zip", true, ExamZip, ExamTxt, false, Repeat(ExamText, 40)},
    };
    for (const auto& c : cases) {
        const ScratchFolder& folder = c.chinese ? chineseFolder_ : folder_;
        const std::string target = folder.Path() + c.target;
        // Removes any target left by an earlier case, so targetExists alone decides whether the
        // extraction creates or replaces it.
        DeleteFileA(target.c_str());
        if (c.targetExists)
            ScratchFolder::Write(target, OldContent);
        const std::string archive = Stage(folder, c.fixture, c.archive);
        // Taken after staging, so the staged archive and older leftovers count as expected, and
        // only the target may be added.
        const std::vector<std::string> expectedNames = With(folder.Names(), c.target);

        EXPECT_NE(CallProZip(archive, target, 1), -1) << c.fixture;
        EXPECT_EQ(ScratchFolder::Read(target), c.expected) << c.fixture;
        EXPECT_EQ(folder.Names(), expectedNames) << c.fixture << ": nothing left beside the target";
    }
}

TEST_F(ProZipTest, KeepsTheReplacedTargetsAttributes)
{
    const std::string target = folder_.Path() + "readme.txt";
    ScratchFolder::Write(target, OldContent);
    // The hidden bit set here must still be set after replacement, as the bitwise check below
    // tests.
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_HIDDEN);

    EXPECT_NE(CallProZip(Stage(folder_, "Stored.zip", "readmetxt.zip"), target, 1), -1);
    EXPECT_EQ(ScratchFolder::Read(target), "stored member\r\n");
    EXPECT_EQ(GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_HIDDEN, DWORD{FILE_ATTRIBUTE_HIDDEN});
}

TEST_F(ProZipTest, LeavesTheTargetUntouchedOnFailure)
{
    const std::string target = folder_.Path() + "readme.txt";
    const struct {
        const char* why;
        const char* fixture;
        int mode;
        DWORD targetAttributes;
    } cases[] = {
        {"missing archive", nullptr, 1, FILE_ATTRIBUTE_NORMAL},
        {"not an archive", "NotAnArchive.zip", 1, FILE_ATTRIBUTE_NORMAL},
        {"CRC mismatch", "BadCrc.zip", 1, FILE_ATTRIBUTE_NORMAL},
        {"several members, none named readme.txt", "NoMatch.zip", 1, FILE_ATTRIBUTE_NORMAL},
        {"mode 2", "Stored.zip", 2, FILE_ATTRIBUTE_NORMAL},
        {"mode 0", "Stored.zip", 0, FILE_ATTRIBUTE_NORMAL},
        {"read-only target", "Stored.zip", 1, FILE_ATTRIBUTE_READONLY},
    };
    for (const auto& c : cases) {
        // Attributes are cleared before rewriting, because the read-only case leaves a target the
        // next Write could not overwrite.
        SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        ScratchFolder::Write(target, OldContent);
        SetFileAttributesA(target.c_str(), c.targetAttributes);
        const std::string archive =
            c.fixture ? Stage(folder_, c.fixture, "readmetxt.zip") : folder_.Path() + "absent.zip";
        // This snapshot includes the archive just staged, so any temporary file the failed call
        // leaves shows up as an extra name.
        const std::vector<std::string> before = folder_.Names();

        EXPECT_EQ(CallProZip(archive, target, c.mode), -1) << c.why;
        EXPECT_EQ(ScratchFolder::Read(target), OldContent) << c.why;
        EXPECT_EQ(folder_.Names(), before) << c.why << ": no temporary file left";
        // Deleting the archive after each case keeps it out of the next case's snapshot.
        DeleteFileA(archive.c_str());
    }
}

// Windows refuses to rename onto a file that another program holds open; under Wine our own check does.
TEST_F(ProZipTest, LeavesATargetHeldOpenByAnotherProgramUntouched)
{
    const std::string archive = Stage(folder_, "Stored.zip", "readmetxt.zip");
    const std::string target = folder_.Path() + "readme.txt";
    ScratchFolder::Write(target, OldContent);
    const std::vector<std::string> before = folder_.Names();
    {
        // Share mode 0 opens the target with no sharing, and the handle stays open only for the
        // call; the inner scope closes it before the read-back.
        const FileHandle held(
            CreateFileA(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(held);
        EXPECT_EQ(CallProZip(archive, target, 1), -1);
    }
    EXPECT_EQ(ScratchFolder::Read(target), OldContent);
    EXPECT_EQ(folder_.Names(), before) << "no temporary file left";
}

TEST_F(ProZipTest, FailsWhenTheTargetCannotBeWritten)
{
    const std::string archive = Stage(folder_, "Stored.zip", "readmetxt.zip");
    const std::string folderTarget = folder_.Path() + "readme.txt";
    // A folder where the target file should be; it must be left empty.
    ASSERT_TRUE(CreateDirectoryA(folderTarget.c_str(), nullptr));
    const std::vector<std::string> before = folder_.Names();

    EXPECT_EQ(CallProZip(archive, folderTarget, 1), -1) << "target is a folder";
    // A target whose parent folder does not exist must fail too, without creating that folder.
    EXPECT_EQ(CallProZip(archive, folder_.Path() + "missing\\readme.txt", 1), -1) << "target's folder is missing";
    EXPECT_EQ(folder_.Names(), before);
    // RemoveDirectoryA succeeds only on an empty folder, so this shows nothing was written inside
    // the folder.
    EXPECT_TRUE(RemoveDirectoryA(folderTarget.c_str())) << "the folder stays empty";
}

// A new TkZip.dll extracted by the TkZip.dll in use: a copy loaded from an application folder replaces its
// own file, is renamed aside into the temporaries folder there, and goes on working from that image. A
// read-only one is refused as any read-only target is.
TEST_F(ProZipTest, ReplacesItsOwnLoadedFileUnlessReadOnlyAndGoesOnWorking)
{
    ScratchFolder application("ProZipSelf");
    const std::string library = application.Path() + "TkZip.dll";
    ASSERT_TRUE(CopyFileA((ProgramsFolder() + "TkZip.dll").c_str(), library.c_str(), FALSE));
    const std::string oldBytes = ScratchFolder::Read(library);
    // The FreeLibrary deleter unloads this second image on every exit path, including a failed
    // ASSERT.
    const std::unique_ptr<std::remove_pointer_t<HMODULE>, decltype(&FreeLibrary)> loaded(LoadLibraryA(library.c_str()),
                                                                                        FreeLibrary);
    ASSERT_NE(loaded, nullptr);
    // A distinct module handle shows the library was loaded again from the scratch folder rather
    // than reused from the test program.
    ASSERT_NE(loaded.get(), GetModuleHandleA("TkZip.dll")) << "a second image, not the test program's own";
    const auto proZip =
        reinterpret_cast<decltype(&ProZip)>(reinterpret_cast<void*>(GetProcAddress(loaded.get(), "ProZip")));
    const std::wstring archive = WideText(Stage(application, "Stored.zip", "TkZip_dll.zip"), CP_ACP);
    const std::string temporaries = application.Path() + "Update\\~upd\\";

    // The read-only attempt runs first, and the attribute is put back to normal before the
    // successful call, which would otherwise be refused as well.
    SetFileAttributesA(library.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(proZip(archive.c_str(), WideText(library, CP_ACP).c_str(), 1), -1) << "read-only";
    EXPECT_TRUE(ScratchFolder::Read(library) == oldBytes);
    EXPECT_TRUE(NamesIn(temporaries).empty()) << "nothing put aside";
    SetFileAttributesA(library.c_str(), FILE_ATTRIBUTE_NORMAL);

    EXPECT_EQ(proZip(archive.c_str(), WideText(library, CP_ACP).c_str(), 1), 0);
    EXPECT_EQ(ScratchFolder::Read(library), "stored member\r\n");
    const std::string readme = application.Path() + "readme.txt";
    // The same function pointer is called again after its file was replaced on disk, so it runs
    // from the image that was put aside.
    EXPECT_EQ(proZip(archive.c_str(), WideText(readme, CP_ACP).c_str(), 1), 0) << "the image aside goes on extracting";
    EXPECT_EQ(ScratchFolder::Read(readme), "stored member\r\n");
    const std::vector<std::wstring> asides = NamesIn(temporaries);
    ASSERT_EQ(asides.size(), 1u);
    std::wstring origin;
    EXPECT_TRUE(AsideOrigin(asides[0], origin));
    EXPECT_EQ(origin, L"TkZip.dll");
    // rfind with position 0 matches only at the start, so this checks that the name begins with
    // the process id followed by "-".
    EXPECT_EQ(asides[0].rfind(std::to_wstring(GetCurrentProcessId()) + L"-", 0), 0u) << "named for its process";
    EXPECT_TRUE(ScratchFolder::Read(temporaries + std::string(asides[0].begin(), asides[0].end())) == oldBytes);
}

} // namespace
