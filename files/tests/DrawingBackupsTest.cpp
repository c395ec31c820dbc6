// Dated copies of the files behind open documents, and their pruning.

#include "files/DrawingBackups.h"
#include "files/DocumentHeaderServices.h"
#include "files/tests/FrameFixture.h"

#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/ProgramSettings.h"

#include <climits>
#include <filesystem>

namespace {

// Tests of the dated copies made of a document's file and of the removal of surplus ones. A test
// gives a document a path and a kind, sets the free-space limit through a scope that restores it,
// asks for a backup and then looks at the folder. The kind selects the folder, the file's write
// time gives the name and decides whether a new copy is due, and the last argument is the number
// of copies to keep. Result 0 covers both a copy made and none needed; -1 means failure.
struct BkLimitScope {
    int saved = TheProgramSettings().backup.limitHdd;
    explicit BkLimitScope(int mib) { TheProgramSettings().backup.limitHdd = mib; }
    ~BkLimitScope() { TheProgramSettings().backup.limitHdd = saved; }
};

// The error_code form makes a missing folder count as empty instead of throwing, so 0 can also
// mean that the folder was never made.
int BkCopiesIn(const CString& folder)
{
    int n = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(KvNativePath(folder), ec)) {
        (void)entry;
        ++n;
    }
    return n;
}

void BkSetFileTime(const CString& path, long long seconds)
{
    ASSERT_TRUE(KvSetFileWriteTime(path, KvFileTimeFromUnix(seconds)));
}

}  // namespace

// Kinds 3, 4 and 5 have folders of their own; the other two kinds tried, 0 and 1, share the
// drawing folder.
TEST(DrawingBackups, KindFolders)
{
    EXPECT_EQ(BackupKindFolder(3), L"Format_Backup");
    EXPECT_EQ(BackupKindFolder(4), L"Symbol_Backup");
    EXPECT_EQ(BackupKindFolder(5), L"SignSymbol_Backup");
    EXPECT_EQ(BackupKindFolder(1), L"Drawing_Backup");
    EXPECT_EQ(BackupKindFolder(0), L"Drawing_Backup");
}

TEST(DrawingBackups, ADrawingKeepsItsNewestCopies)
{
    BkLimitScope limit(1);
    KvOpenDrawing open({{KvPageRecord(L"a"), {}}}, false, "Plant1.PDW");
    ASSERT_TRUE(open.Open());
    CScriptedUser user;
    const CString copies = open.folder.File("Drawing_Backup/Plant1");
    for (int save = 0; save < 4; ++save) {
        // Moving the write time on by an hour stands for a save: it makes the file count as
        // modified and gives each copy a different name.
        BkSetFileTime(open.path, 1700000000LL + 3600LL * save);
        EXPECT_TRUE(IsModifiedSinceBackup(open.doc));
        // With an empty root the copies go into a folder beside the drawing itself.
        ASSERT_EQ(WriteBackupCopy(open.doc, CString(), 3), 0);
        EXPECT_FALSE(IsModifiedSinceBackup(open.doc));
    }
    // Four copies were written and three may stay, so the fourth save pushed out the first.
    EXPECT_EQ(BkCopiesIn(copies), 3);
    // An unchanged file gives no further copy.
    ASSERT_EQ(WriteBackupCopy(open.doc, CString(), 3), 0);
    EXPECT_EQ(BkCopiesIn(copies), 3);
    // The copy is named by the file's time, 14 digits.
    const CTime stamp(1700000000LL + 3600LL * 3);
    // The expected name is formatted from the time instead of being spelled out, so it does not
    // depend on the time zone of the machine.
    const CString newest = copies + L"\\Plant1_" + stamp.Format(L"%Y%m%d%H%M%S") + L".PDW";
    EXPECT_TRUE(PathFileExists(newest));
    // The oldest went.
    const CString oldest = copies + L"\\Plant1_" + CTime(1700000000LL).Format(L"%Y%m%d%H%M%S") + L".PDW";
    EXPECT_FALSE(PathFileExists(oldest));
    // The document kept its file all along.
    EXPECT_TRUE(open.doc.m_File.IsOpen());
    EXPECT_TRUE(user.MessageBoxes().empty());
}

TEST(DrawingBackups, AFormatGoesUnderARootOfItsOwn)
{
    BkLimitScope limit(1);
    ResourceScope resources;
    KvScratchFolder folder;
    const CString path = folder.File("A.FMW");
    KvWriteBytes(path, "format");
    CLentraxDoc doc;
    // The document lives on the stack, so it must not delete itself when it closes.
    doc.m_bAutoDelete = FALSE;
    doc.m_nDocKind = 3;
    doc.SetPathName(path, FALSE);
    const CString root = folder.File("root");
    ASSERT_TRUE(CreateDirectory(root, nullptr));
    // The file holds only a few plain bytes and the document was never opened on it, yet the copy
    // succeeds: the path and the kind are enough.
    ASSERT_EQ(WriteBackupCopy(doc, root, 10), 0);
    EXPECT_EQ(BkCopiesIn(root + L"\\Format_Backup\\A"), 1);
}

TEST(DrawingBackups, ReadOnlyFilesAndFailures)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString path = folder.File("B.PDW");
    KvWriteBytes(path, "drawing");
    CLentraxDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.m_nDocKind = 1;
    doc.SetPathName(path, FALSE);
    CScriptedUser user;
    {
        // A read-only file is never copied.
        BkLimitScope limit(1);
        ASSERT_TRUE(SetFileAttributes(path, FILE_ATTRIBUTE_READONLY));
        // The answer is 0, not -1: leaving out a read-only file is no failure, and not even the
        // folder is made.
        EXPECT_EQ(WriteBackupCopy(doc, CString(), 3), 0);
        EXPECT_FALSE(PathIsDirectory(folder.File("Drawing_Backup")));
        // The attribute is taken back so that the later steps fail or pass for their own reasons.
        ASSERT_TRUE(SetFileAttributes(path, FILE_ATTRIBUTE_NORMAL));
        // Nor is a document opened read-only, whatever its file allows.
        doc.m_bReadOnly = 1;
        EXPECT_EQ(WriteBackupCopy(doc, CString(), 3), 0);
        EXPECT_FALSE(PathIsDirectory(folder.File("Drawing_Backup")));
        doc.m_bReadOnly = 0;
    }
    {
        // Too little free space: the message names it, no copy.
        BkLimitScope limit(INT_MAX);
        EXPECT_EQ(WriteBackupCopy(doc, CString(), 3), -1);
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_NE(user.MessageBoxes()[0].text.Find(L"MB"), -1);
        EXPECT_EQ(BkCopiesIn(folder.File("Drawing_Backup/B")), 0);
    }
    {
        // A root where no folder can be made.
        BkLimitScope limit(1);
        user.ClearMessageBoxes();
        const CString blocker = folder.File("file");
        KvWriteBytes(blocker, "x");
        // The root given is an ordinary file, so creating a folder below it fails and one message
        // appears.
        EXPECT_EQ(WriteBackupCopy(doc, blocker, 3), -1);
        EXPECT_EQ(user.MessageBoxes().size(), 1u);
    }
}

TEST(DrawingBackups, PruningTakesTheOldestNames)
{
    KvScratchFolder folder;
    CString dir = folder.File("");
    // The folder is handed over without its trailing slash.
    dir.TrimRight(L'/');
    for (const char* name : {"X_20240101000000.PDW", "X_20230101000000.PDW", "X_20250101000000.PDW",
                             "X_2025.PDW", "Y_20200101000000.PDW"})
        KvWriteBytes(folder.File(name), "c");
    // Three names carry X and a 14-digit stamp and two may stay, so the one of 2023 goes. X_2025
    // has too few digits and Y belongs to another drawing; neither is counted nor removed. Age
    // comes from the name, as all the files were written just now.
    EXPECT_EQ(PruneBackupCopies(dir, L"X", L"PDW", 2), 1);
    EXPECT_FALSE(PathFileExists(folder.File("X_20230101000000.PDW")));
    EXPECT_TRUE(PathFileExists(folder.File("X_2025.PDW")));
    EXPECT_TRUE(PathFileExists(folder.File("Y_20200101000000.PDW")));
}
