// The small file dialogs: New Creation, File property, the basic drawing
// number and the data-area warning.

#include "common/AppShell.h"
#include "document/ClipSaveDialog.h"
#include "document/DocumentAppState.h"
#include "document/EmptyDataAreaDialog.h"
#include "document/FileInfomation.h"
#include "document/FileNewDialog.h"
#include "document/FilePropertyDialog.h"
#include "document/InputBaseNameDialog.h"
#include "platform/core/system/AppProfile.h"
#include "platform/testing/ScriptedUser.h"

#include "document/tests/ResourceScope.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

// Runs the small file dialogs modally through a scripted user and checks what each leaves in its
// members, in the profile and among the message boxes. A handler is registered with OnDialog
// before DoModal and works on the controls while the dialog is open; the checks after DoModal see
// the final result. The profile behind this helper belongs to the application and outlives a
// single dialog, so tests that depend on a key write it first. The last test needs no user and
// checks ownership between file entries.
CAppProfile& Profile() { return KvAppShell().GetProfile(); }

TEST(FileNewDialog, StartsFromTheRememberedTargetAndRemembersOnlyProjectsAndDrawings)
{
    ResourceScope resources;
    struct Case {
        int stored;
        int permission;
        int shown;          // the target selected when the dialog opens
        int chosen;         // the radio the user picks
        int remembered;     // CREATE_TARGET afterwards
        bool libraryRadios; // symbol, format and sign radios enabled
    } cases[] = {
        {3, 0, 1, 1, 1, false},   // no library editing: a library target becomes a drawing
        {3, 1, 3, 2, 3, true},    // a library choice is not remembered
        {1, 1, 1, 0, 0, true},
        {0, 0, 0, 1, 1, false},
    };
    // Both arrays are indexed by the target, so shown and chosen select a radio and its
    // description alike: target 3 is radio 1033 with string 24359.
    const int radios[] = {1179, 1031, 1032, 1033, 1710};
    const UINT descriptions[] = {24356, 24357, 24358, 24359, 24912};
    for (const Case& k : cases) {
        // Written anew for each row, because OK in the row before may have changed the stored
        // target.
        Profile().WriteProfileInt(L"PARAMS", L"CREATE_TARGET", k.stored);
        TheDocumentAppState().libraryEditPermission = k.permission;
        CScriptedUser user;
        user.OnDialog(IDD_FILE_NEW, [&](CDialogDriver& d) {
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(d.CheckState(radios[i]), i == k.shown ? BST_CHECKED : BST_UNCHECKED) << i;
            // These are the radios of targets 2 to 4; those of 0 and 1 do not depend on the
            // permission.
            for (int id : {1032, 1033, 1710})
                EXPECT_EQ(d.IsEnabled(id), k.libraryRadios);
            CString text;
            text.LoadString(descriptions[k.shown]);
            EXPECT_EQ(d.Text(1180), text);
            d.Click(radios[k.chosen]);
            // The description has to follow the click at once, before OK.
            text.LoadString(descriptions[k.chosen]);
            EXPECT_EQ(d.Text(1180), text);
            d.Click(IDOK);
        });
        CFileNewDialog dialog;
        EXPECT_EQ(dialog.DoModal(), IDOK);
        // The choice is returned even when it is not remembered: the second row picks 2 and gets
        // 2, while the profile keeps 3.
        EXPECT_EQ(dialog.m_nTarget, k.chosen);
        EXPECT_EQ(static_cast<int>(Profile().GetProfileInt(L"PARAMS", L"CREATE_TARGET", -1)), k.remembered);
    }
    // This state is shared by the whole program and the last row leaves it at 0, so it is set to 1
    // for whatever runs next.
    TheDocumentAppState().libraryEditPermission = 1;
}

TEST(FilePropertyDialog, SizeAndDatesOfTheFile)
{
    ResourceScope resources;
    const std::string folder = (std::filesystem::temp_directory_path() / "fileprop_test").string();
    std::filesystem::create_directories(folder);
    const std::string empty = folder + "/empty.pdw";
    const std::string some = folder + "/some.pdw";
    // Opening the stream for output creates the file, and nothing is written, so its size is 0.
    std::ofstream(empty, std::ios::binary).flush();
    std::ofstream(some, std::ios::binary) << std::string(1234, 'x');
    // There are two spaces between date and time, and regex_match accepts no text before or after
    // the pattern.
    const std::wregex date(L"\\d{4}/\\d{2}/\\d{2}  \\d{2}:\\d{2}:\\d{2}");

    // An empty size text marks the file that does not exist: ReadFileStatus then has to return
    // FALSE and leave the size and both dates empty.
    struct Case {
        std::string path;
        const wchar_t* size;
    } cases[] = {{empty, L"0 bytes"}, {some, L"1234 bytes"}, {folder + "/missing.pdw", L""}};
    for (const Case& k : cases) {
        CFilePropertyDialog dialog;
        dialog.m_strPath = CString(k.path.c_str());
        EXPECT_EQ(dialog.ReadFileStatus(), *k.size ? TRUE : FALSE);
        EXPECT_EQ(dialog.m_strSize, k.size);
        const std::wstring created(static_cast<const wchar_t*>(dialog.m_strCreated));
        const std::wstring edited(static_cast<const wchar_t*>(dialog.m_strEdited));
        if (*k.size) {
            EXPECT_TRUE(std::regex_match(created, date)) << CStringA(dialog.m_strCreated).GetString();
            EXPECT_TRUE(std::regex_match(edited, date));
        } else {
            EXPECT_TRUE(created.empty() && edited.empty());
        }
    }
    // The dialog shows them.
    CScriptedUser user;
    user.OnDialog(IDD_FILE_PROPERTY, [&](CDialogDriver& d) {
        EXPECT_EQ(d.Text(1119), CString(some.c_str()));
        EXPECT_EQ(d.Text(1341), L"1234 bytes");
        d.Click(IDOK);
    });
    // Only the path is set here, so the size seen by the handler has to be read by the dialog
    // itself.
    CFilePropertyDialog dialog;
    dialog.m_strPath = CString(some.c_str());
    EXPECT_EQ(dialog.DoModal(), IDOK);
    std::filesystem::remove_all(folder);
}

TEST(InputBaseNameDialog, AnEmptyNumberNeedsConfirmation)
{
    ResourceScope resources;
    CScriptedUser user;
    bool stayedOpen = false;
    user.OnDialog(IDD_INPUT_BASE_NAME, [&](CDialogDriver& d) {
        d.SetText(2036, L"");
        // The answer is queued before the click because the question opens while Click is still
        // running. No keeps the dialog open, Yes lets it close.
        user.QueueMessageBoxAnswer(IDNO);
        d.Click(IDOK);
        stayedOpen = d.IsOpen();
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    CInputBaseNameDialog dialog;
    // A preset name shows that the confirmed empty text really replaces the old value.
    dialog.m_strBaseName = L"keep?";
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(dialog.m_strBaseName.IsEmpty());
    // One question for each of the two clicks on OK.
    ASSERT_EQ(user.MessageBoxes().size(), 2u);
    CString question;
    question.LoadString(24941);
    EXPECT_EQ(user.MessageBoxes()[0].text, question);

    // A number closes at once, cut to the field's 40 characters.
    user.ClearMessageBoxes();
    user.OnDialog(IDD_INPUT_BASE_NAME, [&](CDialogDriver& d) {
        // This types 43 characters; the first 40 are kept and XYZ is dropped.
        d.SetText(2036, L"0123456789012345678901234567890123456789XYZ");
        d.Click(IDOK);
    });
    CInputBaseNameDialog second;
    EXPECT_EQ(second.DoModal(), IDOK);
    EXPECT_EQ(second.m_strBaseName, L"0123456789012345678901234567890123456789");
    EXPECT_TRUE(user.MessageBoxes().empty());
}

TEST(EmptyDataAreaDialog, OkWritesTheSwitchEscapeWritesNothing)
{
    ResourceScope resources;
    // 7 is neither checked nor unchecked, so finding it after Escape proves that nothing was
    // written.
    Profile().WriteProfileInt(L"ALERT", L"DISABLE_DATAAREA", 7);
    CScriptedUser user;
    user.OnDialog(IDD_EMPTY_DATAAREA, [&](CDialogDriver& d) {
        EXPECT_EQ(d.CheckState(2121), BST_CHECKED);
        // Changes a control first, so that Escape has something to discard.
        d.Check(1810);
        d.Key(VK_ESCAPE);
    });
    CEmptyDataAreaDialog cancelled;
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(Profile().GetProfileInt(L"ALERT", L"DISABLE_DATAAREA", 0), 7u);

    user.OnDialog(IDD_EMPTY_DATAAREA, [&](CDialogDriver& d) {
        d.Check(2121, BST_UNCHECKED);
        d.Click(IDOK);
    });
    CEmptyDataAreaDialog dialog;
    dialog.m_strPath = L"/some/where/long/drawing.pdw";
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_bOptimize, 0);
    // The default given here is 7, so a missing key could not pass for the 0 that has to be
    // stored.
    EXPECT_EQ(Profile().GetProfileInt(L"ALERT", L"DISABLE_DATAAREA", 7), 0u);
}

TEST(ClipSaveDialog, BrowseChangesThePath)
{
    ResourceScope resources;
    const std::string folder = (std::filesystem::temp_directory_path() / "clipsave_test").string();
    std::filesystem::create_directories(folder);
    const CString a = CString((folder + "/A.CLP").c_str());
    const CString b = CString((folder + "/B.CLP").c_str());
    CScriptedUser user;
    // Queued ahead because the file dialog opens inside the click on the browse button, 1300.
    user.QueueFileDialogAnswer(b);
    user.OnDialog(IDD_CLIP_SAVE, [&](CDialogDriver& d) {
        EXPECT_EQ(d.Text(1119), a);
        d.Click(1300);
        // The new path shows in the dialog before OK is pressed.
        EXPECT_EQ(d.Text(1119), b) << CStringA(d.Text(1119)).GetString();
        d.Click(IDOK);
    });
    CClipSaveDialog dialog;
    dialog.m_strClipPath = a;
    dialog.m_strFolder = CString(folder.c_str());
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_strClipPath, b);

    // Cancelled browsing keeps the name.
    user.QueueFileDialogCancel();
    user.OnDialog(IDD_CLIP_SAVE, [&](CDialogDriver& d) {
        d.Click(1300);
        d.Click(IDOK);
    });
    CClipSaveDialog second;
    second.m_strClipPath = a;
    EXPECT_EQ(second.DoModal(), IDOK);
    EXPECT_EQ(second.m_strClipPath, a);
    std::filesystem::remove_all(folder);
}

TEST(FileInfomation, OwnsItsHeaderCopyNotItsChildren)
{
    ResourceScope resources;
    // The child lives on the stack, so an entry that deleted its children would break here.
    CFileInfomation child;
    {
        CFileInfomation entry;
        // The entry takes over this allocation; the test never deletes it.
        entry.m_pHeader = new ZbnHeaderED{};
        entry.m_Children.AddTail(&child);
        EXPECT_EQ(entry.m_tmLastWrite, 0);
    }
    EXPECT_TRUE(child.m_strPath.IsEmpty());  // still alive
}

} // namespace
