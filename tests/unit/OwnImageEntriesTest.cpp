#include "update/OwnImageEntries.h"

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
    for (const auto& c : cases)
        EXPECT_EQ(ReplacesOwnImage(c.entry, "Update.exe"), c.replaces) << c.entry;
    EXPECT_TRUE(ReplacesOwnImage("upd2.EXE", "Upd2.exe")) << "the program under another name";
    EXPECT_FALSE(ReplacesOwnImage("Update.exe", "Upd2.exe"));
}

TEST(OwnImageEntries, AnyEntryOfTheManifest)
{
    TextList manifest;
    manifest.SetText("a.txt\r\nb_dat.zip\r\n");
    EXPECT_FALSE(AnyReplacesOwnImage(manifest, "Update.exe"));
    manifest.SetText("a.txt\r\nb_dat.zip\r\nTkZip.dll\r\n");
    EXPECT_TRUE(AnyReplacesOwnImage(manifest, "Update.exe"));
}
