/*
 * Checks how Windows paths become native ones and how the path functions take them apart and join
 * them. The first tests need real files, because letter case is settled by what is on disk, and
 * they steer the drive letters through environment variables. The later ones work on path text
 * alone. The environment belongs to the whole process, so a test that changes it has to undo that
 * for those that follow.
 */
#include "FilesFixture.h"

#include "platform/core/files/FileSystem.h"
#include "platform/core/files/File.h"

#include <cstdlib>

using PathTest = FilesTest;

TEST_F(PathTest, BackslashesAndWrongCaseOpenTheRealFile)
{
    Put("Data/Sub/Drawing.SSW", "abc");
    const CString wrong = Win("DATA/sub/drawing.ssw");
    // The result carries the spelling found on disk, component by component, not the one asked
    // for.
    EXPECT_EQ(KvNativePath(wrong), Native("Data/Sub/Drawing.SSW"));
    CFile f;
    ASSERT_TRUE(f.Open(wrong, CFile::modeRead | CFile::shareDenyNone));
    char buf[4] = {};
    EXPECT_EQ(f.Read(buf, 3), 3u);
    EXPECT_STREQ(buf, "abc");
}

TEST_F(PathTest, NewFileInAFolderOfAnotherCaseGoesIntoThatFolder)
{
    Put("Out/keep.txt", "");
    // The folder exists as "Out" and is matched; new.txt matches nothing and keeps its spelling.
    EXPECT_EQ(KvNativePath(Win("OUT/new.txt")), Native("Out/new.txt"));
    // A component that matches nothing ends the matching.
    EXPECT_EQ(KvNativePath(Win("missing/x/y")), Native("missing/x/y"));
}

TEST_F(PathTest, DriveLettersResolveOnlyThroughTheTable)
{
    Put("cdrive/Folder/a.txt", "x");
    // Set but empty is not the same as unset: empty leaves no drives at all, while unset falls
    // back to the machine's own places.
    setenv("KORVANE_DRIVES", "", 1);  // configured with no drives
    EXPECT_TRUE(KvNativePath(L"C:\\Folder\\a.txt").empty());
    EXPECT_EQ(GetDriveType(L"C:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
    // The lower-case letter in the entry serves C: as well, and matching by case goes on below the
    // drive's folder.
    setenv("KORVANE_DRIVES", ("c=" + Native("cdrive")).c_str(), 1);
    EXPECT_EQ(KvNativePath(L"C:\\FOLDER\\A.TXT"), Native("cdrive/Folder/a.txt"));
    EXPECT_EQ(GetDriveType(L"C:\\"), static_cast<UINT>(DRIVE_FIXED));
    wchar_t drives[16];
    // One root, "C:\", is three characters and its terminator, which makes 4; the terminator that
    // closes the list is not counted.
    EXPECT_EQ(GetLogicalDriveStrings(16, drives), 4u);
    EXPECT_STREQ(drives, L"C:\\");
    // Network paths stay unreachable without an entry.
    EXPECT_TRUE(KvNativePath(L"\\\\server\\share\\a.txt").empty());
    // Starting from "x" shows that the call empties the buffer when there is no connection.
    wchar_t remote[64] = L"x";
    DWORD len = 64;
    EXPECT_EQ(WNetGetConnection(L"C:", remote, &len), ERROR_NOT_CONNECTED);
    EXPECT_STREQ(remote, L"");
    unsetenv("KORVANE_DRIVES");
}

TEST_F(PathTest, WithoutATableTheDrivesAreTheMachinesPlaces)
{
    Put("media/usb stick/a.txt", "x");
    Put("mnt/data/b.txt", "x");
    Put("home/c.txt", "x");
    const std::string mounts = Native("mounts");
    // The file has the form of the system's mount table, where a space in a path is written as
    // \040. The proc entry lies outside the two folders passed in, and "gone" is never created, so
    // neither gets a letter.
    Put("mounts", "/dev/vda / ext4 rw 0 0\n"
                  "proc /proc proc rw 0 0\n"
                  "/dev/sdb1 " + Native("media") + "/usb\\040stick vfat rw 0 0\n"
                  "/dev/sdc1 " + Native("mnt") + "/data ext4 rw 0 0\n"
                  "/dev/sdd1 " + Native("mnt") + "/gone ext4 rw 0 0\n");
    const char* oldHome = std::getenv("HOME");
    // The value is copied because setenv may invalidate the pointer from getenv. It is put back
    // before the first assertion, so a failing one cannot leave HOME changed.
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", Native("home").c_str(), 1);
    const std::vector<KvDriveMapping> table = KvMachineDriveTable(mounts.c_str(), {Native("media"), Native("mnt")});
    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    // Only the places that are really there count, and H stays the home folder.
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0].root, CString(L"C:"));
    EXPECT_EQ(table[0].folder, "/");
    EXPECT_EQ(table[1].root, CString(L"H:"));
    EXPECT_EQ(table[1].folder, Native("home"));
    // Letters for mounts start at D: and follow the order of the mount table.
    EXPECT_EQ(table[2].root, CString(L"D:"));
    EXPECT_EQ(table[2].folder, Native("media") + "/usb stick");
    EXPECT_EQ(table[3].root, CString(L"E:"));
    EXPECT_EQ(table[3].folder, Native("mnt") + "/data");
    // With no configured table, C: is the root of the machine.
    unsetenv("KORVANE_DRIVES");
    EXPECT_EQ(KvNativePath(L"C:\\"), "/");
}

TEST(PathFunctions, SplitPath)
{
    // Only a dot in the last component starts the extension, and the last such dot counts:
    // file.tar.gz gives .gz, while the dot in dir.x is ignored. A closing dot is itself the
    // extension.
    struct Case {
        const wchar_t* path;
        const wchar_t *drive, *dir, *name, *ext;
    } cases[] = {
        {L"C:\\data\\proj\\page.SSW", L"C:", L"\\data\\proj\\", L"page", L".SSW"},
        {L"rel/dir/file.tar.gz", L"", L"rel/dir/", L"file.tar", L".gz"},
        {L"noext", L"", L"", L"noext", L""},
        {L"D:name.", L"D:", L"", L"name", L"."},
        {L"\\dir.x\\file", L"", L"\\dir.x\\", L"file", L""},
    };
    for (const auto& c : cases) {
        wchar_t d[_MAX_DRIVE], dir[_MAX_DIR], n[_MAX_FNAME], e[_MAX_EXT];
        _wsplitpath(c.path, d, dir, n, e);
        EXPECT_STREQ(d, c.drive) << c.path;
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(n, c.name) << c.path;
        EXPECT_STREQ(e, c.ext) << c.path;
    }
}

TEST(PathFunctions, CombineAndRelative)
{
    wchar_t out[MAX_PATH];
    EXPECT_STREQ(PathCombine(out, L"C:\\a\\b", L"..\\c\\d.txt"), L"C:\\a\\c\\d.txt");
    // A second path with its own drive replaces the first.
    EXPECT_STREQ(PathCombine(out, L"C:\\a", L"D:\\x"), L"D:\\x");
    EXPECT_STREQ(PathCombine(out, L"C:\\a\\", L".\\x"), L"C:\\a\\x");
    // The attribute says the start is a folder, so all of it counts. With 0 it is a file, and
    // x.prj is dropped before comparing, which gives ".\a.ssw".
    EXPECT_TRUE(PathRelativePathTo(out, L"C:\\proj\\sub", FILE_ATTRIBUTE_DIRECTORY, L"C:\\proj\\lib\\a.ssw", 0));
    EXPECT_STREQ(out, L"..\\lib\\a.ssw");
    EXPECT_TRUE(PathRelativePathTo(out, L"C:\\Proj\\x.prj", 0, L"c:\\proj\\a.ssw", 0));
    EXPECT_STREQ(out, L".\\a.ssw");
    // No relative path leads from one drive to another.
    EXPECT_FALSE(PathRelativePathTo(out, L"C:\\proj", FILE_ATTRIBUTE_DIRECTORY, L"D:\\a", 0));
    // Resolution against a folder leaves the process folder alone.
    wchar_t before[4096], after[4096];
    GetCurrentDirectory(4096, before);
    EXPECT_EQ(KvResolvePath(L"C:\\proj\\sub", L"..\\lib\\a.ssw"), CString(L"C:\\proj\\lib\\a.ssw"));
    GetCurrentDirectory(4096, after);
    EXPECT_STREQ(before, after);
    // A result longer than MAX_PATH fails instead of overrunning.
    const CString longName(L'x', MAX_PATH);
    EXPECT_EQ(PathCombine(out, L"C:\\a", longName), nullptr);
}

TEST(PathFunctions, NameParts)
{
    wchar_t p[MAX_PATH] = L"C:\\dir\\file.ext";
    EXPECT_STREQ(PathFindFileName(p), L"file.ext");
    EXPECT_STREQ(PathFindExtension(p), L".ext");
    PathRemoveExtension(p);
    EXPECT_STREQ(p, L"C:\\dir\\file");
    EXPECT_TRUE(PathRemoveFileSpec(p));
    EXPECT_STREQ(p, L"C:\\dir");
    // The root keeps its backslash, since "C:" alone would not name the root folder.
    EXPECT_TRUE(PathRemoveFileSpec(p));
    EXPECT_STREQ(p, L"C:\\");
    EXPECT_TRUE(PathIsRelative(L"a\\b"));
    EXPECT_FALSE(PathIsRelative(L"C:\\a"));
    EXPECT_FALSE(PathIsRelative(L"/tmp"));
}
