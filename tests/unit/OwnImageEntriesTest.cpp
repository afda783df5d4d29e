/*
 * Checks ReplacesOwnImage, which tells whether a manifest entry would overwrite one of the named
 * images of the running program, and AnyReplacesOwnImage, which applies it to every entry of a
 * TextList manifest. Entries are read as the system resolves names: case, a ".\" prefix, trailing
 * dots and blanks, and "::$DATA" do not matter, and an archive counts by the name it installs to.
 */
#include "app/OwnImageEntries.h"

#include <gtest/gtest.h>

TEST(OwnImageEntries, TargetsNamedAsTheSystemResolvesThem)
{
    const struct {
        const char* entry;
        bool replaces;
    } cases[] = {
        {"Update.exe", true},
        {"TkZip.dll", true},
        {"UPDATE.EXE", true},
        {".\\tkzip.dll", true},
        {"Update.exe. .", true},
        {"TkZip.dll::$DATA", true},
        {"TkZip_dll.zip", true},   // the archive installs to TkZip.dll
        {"Updateexe.zip", true},   // "Update" + "." + "exe"
        {"Sub\\Update.exe", false}, // another folder's file
        {"Update.exe.bak", false},
        {"TkZip.dll.zip", false},   // installs to "Tk.Zip"
        {"Sub\\..\\Update.exe", false}, // refused by the run: replaces nothing
        {"\\Update.exe", false},
        {"a.txt", false},
        {"", false},
    };
    // The images to protect: the program's file name and the archive library's.
    const std::vector<std::string> own = {"Update.exe", kArchiveLibraryName};
    for (const auto& c : cases)
        EXPECT_EQ(ReplacesOwnImage(c.entry, own), c.replaces) << c.entry;
    // Only the names given count: a renamed program matches by its long and its short name, and
    // the default name no longer matches.
    const std::vector<std::string> renamed = {"Update program.exe", "UPDATE~1.EXE", kArchiveLibraryName};
    EXPECT_TRUE(ReplacesOwnImage("update program.EXE", renamed)) << "the program under another name";
    EXPECT_TRUE(ReplacesOwnImage("update~1.exe", renamed)) << "and by its short name";
    EXPECT_FALSE(ReplacesOwnImage("Update.exe", renamed));
}

TEST(OwnImageEntries, AnyEntryOfTheManifest)
{
    TextList manifest;
    manifest.SetText("a.txt\r\nb_dat.zip\r\n");
    const std::vector<std::string> own = {"Update.exe", kArchiveLibraryName};
    EXPECT_FALSE(AnyReplacesOwnImage(manifest, own));
    manifest.SetText("a.txt\r\nb_dat.zip\r\nTkZip.dll\r\n");
    EXPECT_TRUE(AnyReplacesOwnImage(manifest, own));
}
