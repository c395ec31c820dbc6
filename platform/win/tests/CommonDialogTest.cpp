// File, folder and colour dialogs answered by the scripted user, and the
// unattended Cancel when nobody can answer.
#include <gtest/gtest.h>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include "platform/win/WinImpl.h"
#include "platform/win/commdlg/PrintSetupForm.h"
#include "resources/ids/platform.h"

#include "platform/core/CodePage.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScriptedAttendance.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ColorDialog.h"
#include "platform/win/CommDlg.h"
#include "platform/win/FileDialog.h"
#include "platform/win/PrintDialog.h"
#include "platform/win/WinApi.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Pairs of label and patterns, closed by a double bar. Filter indexes count from 1: 1 is Text, 2
// is CSV with two patterns, 3 is any file.
const wchar_t* const kFilter = L"Text (*.txt)|*.txt|CSV (*.csv)|*.csv;*.tsv|All (*.*)|*.*||";

class CommonDialogTest : public ::testing::Test {
protected:
    // The tests compare English message texts, so the language is fixed before any dialog runs.
    // The folder is removed before it is created, so files left by an earlier test cannot change
    // an existence check.
    void SetUp() override
    {
        KvSetResourceLanguage(1033);
        m_dir = KvPathCombine(KvProgramFolder(), L"dialogs");
        fs::remove_all(KvNativePath(m_dir));
        fs::create_directories(KvNativePath(m_dir));
    }
    void TearDown() override { KvSetResourceLanguage(0); }

    // Puts a real one-byte file in the test folder, for cases that depend on the file being there.
    // Path only builds the name and creates nothing.
    CString Make(const CString& name) const
    {
        const CString p = KvPathCombine(m_dir, name);
        std::ofstream(KvNativePath(p)) << "x";
        return p;
    }
    CString Path(const CString& name) const { return KvPathCombine(m_dir, name); }

    CString m_dir;
};

// Adds a scripted user that lives as long as each test. It is kept out of the base fixture because
// the unattended test needs nobody there to answer.
class ScriptedDialogTest : public CommonDialogTest {
protected:
    std::unique_ptr<CScriptedUser> user = std::make_unique<CScriptedUser>();
};

TEST_F(ScriptedDialogTest, AnswerComesBackWithItsPathPartsFilterAndDefaultExtension)
{
    Make(L"parts.csv");
    // Each case gives the starting filter and the user's answer, then the expected path, extension
    // and filter. A name with an extension can move the filter: "parts.csv" under filter 1 ends at
    // 2, while "a.csv" under 3 stays, since *.* already shows it. A name without one takes the
    // filter's first pattern, so "new" becomes "new.csv"; *.* has none to give, so "plain" gets
    // the constructor's "txt".
    struct Case {
        const char* what;
        BOOL open;
        DWORD filterIndex;
        CString answer;
        CString path;
        CString ext;
        DWORD filterAfter;
    } cases[] = {
        {"chosen file shows under the CSV filter", TRUE, 1, Path(L"parts.csv"), Path(L"parts.csv"), L"csv", 2},
        {"second pattern of a filter", TRUE, 1, Path(L"sheet.tsv"), Path(L"sheet.tsv"), L"tsv", 2},
        {"current filter kept when it shows the file", FALSE, 3, Path(L"a.csv"), Path(L"a.csv"), L"csv", 3},
        {"name without extension takes the filter's", FALSE, 2, Path(L"new"), Path(L"new.csv"), L"csv", 2},
        {"filter of any file: the default extension", FALSE, 3, Path(L"plain"), Path(L"plain.txt"), L"txt", 3},
        {"bare name lands in the initial folder", FALSE, 1, L"report.txt", Path(L"report.txt"), L"txt", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFileDialog dlg(c.open, L"txt", nullptr, OFN_HIDEREADONLY, kFilter);
        dlg.m_ofn.nFilterIndex = c.filterIndex;
        dlg.m_ofn.lpstrInitialDir = m_dir;
        // Answers are queued before DoModal, which takes them instead of waiting for a user.
        user->QueueFileDialogAnswer(c.answer);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetPathName(), c.path);
        EXPECT_EQ(dlg.GetFolderPath(), m_dir);
        EXPECT_EQ(dlg.GetFileExt(), c.ext);
        // Skips the folder and the separator after it.
        EXPECT_EQ(dlg.GetFileName(), c.path.Mid(m_dir.GetLength() + 1));
        EXPECT_EQ(dlg.GetFileTitle() + L"." + c.ext, dlg.GetFileName());
        EXPECT_EQ(dlg.m_ofn.nFilterIndex, c.filterAfter);
        // The offsets point into the buffer as the API gives them.
        EXPECT_STREQ(dlg.m_ofn.lpstrFile + dlg.m_ofn.nFileOffset, dlg.GetFileName().GetString());
        // The extension offset points past the dot, at "csv" in "parts.csv".
        EXPECT_STREQ(dlg.m_ofn.lpstrFile + dlg.m_ofn.nFileExtension, c.ext.GetString());
    }
}

TEST_F(ScriptedDialogTest, MultiSelectListsEveryFileAndABufferTooSmallIsReported)
{
    const std::vector<CString> chosen = {Make(L"a.txt"), Make(L"b.txt"), Make(L"日本語.txt")};
    std::vector<wchar_t> buffer(10240, 0);
    {
        CFileDialog dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST, kFilter);
        // The caller's buffer takes the place of the dialog's own; nMaxFile counts characters, not
        // bytes. The buffer has to outlive the dialog's use of it.
        dlg.m_ofn.lpstrFile = buffer.data();
        dlg.m_ofn.nMaxFile = static_cast<DWORD>(buffer.size());
        user->QueueFileDialogAnswer(chosen);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        // Folder first, then the names.
        EXPECT_EQ(CString(buffer.data()), m_dir);
        // A zero ends the folder and each name, so the first name starts right after the folder's
        // terminator, where nFileOffset points.
        EXPECT_EQ(CString(buffer.data() + dlg.m_ofn.nFileOffset), L"a.txt");
        std::vector<CString> walked;
        // GetNextPathName joins the folder to each name and moves the position on, which becomes
        // null after the last file.
        for (POSITION pos = dlg.GetStartPosition(); pos != nullptr;)
            walked.push_back(dlg.GetNextPathName(pos));
        EXPECT_EQ(walked, chosen);
    }
    {
        CFileDialog dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT, kFilter);
        dlg.m_ofn.lpstrFile = buffer.data();
        // Twelve characters cannot hold the folder and three names, although the vector itself is
        // large enough.
        dlg.m_ofn.nMaxFile = 12;
        user->QueueFileDialogAnswer(chosen);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // DoModal returns IDCANCEL here too, so only the extended error tells this failure from a
        // user's Cancel, which leaves 0.
        EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
        // After this error the first element holds the size needed, so the buffer must not be read
        // as a path.
        EXPECT_GT(static_cast<DWORD>(buffer[0]), 12u);
    }
}

TEST_F(ScriptedDialogTest, OverwriteQuestionDefaultsToNoAndAskesAgain)
{
    const CString existing = Make(L"old.txt");
    CFileDialog dlg(FALSE, L"txt", nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, kFilter);
    user->QueueFileDialogAnswer(existing);
    // No sends the dialog back for another answer. "fresh.txt" does not exist, so it is accepted
    // without a second question.
    user->QueueMessageBoxAnswer(IDNO);
    user->QueueFileDialogAnswer(Path(L"fresh.txt"));
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), Path(L"fresh.txt"));
    ASSERT_EQ(user->MessageBoxes().size(), 1u);
    EXPECT_EQ(user->LastMessageBoxText(), existing + L" already exists.\nDo you want to replace it?");
    // The second button, No, is the default, so a hasty Enter does not replace the file.
    EXPECT_EQ(user->MessageBoxes()[0].type & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));

    // Yes keeps the answer; without the flag nobody is asked.
    CFileDialog yes(FALSE, nullptr, nullptr, OFN_OVERWRITEPROMPT, kFilter);
    user->QueueFileDialogAnswer(existing);
    user->QueueMessageBoxAnswer(IDYES);
    ASSERT_EQ(yes.DoModal(), IDOK);
    EXPECT_EQ(yes.GetPathName(), existing);
    CFileDialog quiet(FALSE, nullptr, nullptr, 0, kFilter);
    user->QueueFileDialogAnswer(existing);
    ASSERT_EQ(quiet.DoModal(), IDOK);
    // One question from the first dialog and one from the second; the dialog without the flag
    // added none.
    EXPECT_EQ(user->MessageBoxes().size(), 2u);
}

TEST_F(ScriptedDialogTest, MissingFileIsRefusedWithTheMessageAndNothingMoreCancels)
{
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, kFilter);
    // The missing file is refused with a message and the dialog asks again. The queue is then
    // empty, so the scripted user reports that on stderr and the dialog ends as cancelled.
    user->QueueFileDialogAnswer(Path(L"gone.txt"));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no scripted answer"), std::string::npos);
    EXPECT_EQ(user->LastMessageBoxText(), Path(L"gone.txt") + L"\nFile not found.\nCheck the file name and try again.");

    CFileDialog cancelled(TRUE, nullptr, nullptr, 0, kFilter);
    user->QueueFileDialogCancel();
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // A plain Cancel is no error.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(CommonDialogTest, NobodyToAnswerCancelsAndSaysSo)
{
    CScriptedAttendance nobody(KvAttendance::Unattended);
    // A scripted user would answer in place of the missing one, so the test first makes sure that
    // none is installed.
    ASSERT_EQ(CScriptedUserHook::Current(), nullptr);
    CFileDialog open(TRUE, nullptr, nullptr, 0, kFilter);
    // The notice names the dialog by its title; the other two set none and appear under their
    // default names.
    open.m_ofn.lpstrTitle = L"Open Drawing";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(open.DoModal(), IDCANCEL);
    CColorDialog color(RGB(1, 2, 3));
    EXPECT_EQ(color.DoModal(), IDCANCEL);
    BROWSEINFO bi{};
    EXPECT_EQ(SHBrowseForFolder(&bi), nullptr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("\"Open Drawing\" needs a user and nobody is there to answer; cancelled"), std::string::npos);
    EXPECT_NE(err.find("\"Color\""), std::string::npos);
    EXPECT_NE(err.find("\"Browse for Folder\""), std::string::npos);
}

// The chooser calls this with the lParam of BROWSEINFO as data. The selection can be set only once
// the window is initialised, and TRUE says that data is a path string, not an item list.
int PreselectFolder(HWND hwnd, UINT msg, LPARAM, LPARAM data)
{
    if (msg == BFFM_INITIALIZED)
        SendMessage(hwnd, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}

TEST_F(ScriptedDialogTest, FolderChooserStartsAtTheCallbacksFolder)
{
    fs::create_directories(KvNativePath(Path(L"sub")));
    wchar_t name[MAX_PATH] = {};
    BROWSEINFO bi{};
    bi.ulFlags = BIF_RETURNONLYFSDIRS;
    bi.lpfn = PreselectFolder;
    // Points into m_dir's own buffer, so m_dir must not change while bi is in use.
    bi.lParam = reinterpret_cast<LPARAM>(m_dir.GetString());
    bi.pszDisplayName = name;

    // An empty answer takes the preselected folder; a bare name is inside it.
    user->QueueFileDialogAnswer(CString());
    // The queue serves the three calls below in order: the first gives the preselected folder, the
    // second "sub" inside it, and the third a folder that is not there.
    user->QueueFileDialogAnswer(L"sub");
    user->QueueFileDialogAnswer(Path(L"missing"));
    wchar_t path[MAX_PATH] = {};
    LPITEMIDLIST pidl = SHBrowseForFolder(&bi);
    ASSERT_NE(pidl, nullptr);
    ASSERT_TRUE(SHGetPathFromIDList(pidl, path));
    EXPECT_EQ(CString(path), m_dir);
    // The returned item list belongs to the caller, who frees it with CoTaskMemFree.
    CoTaskMemFree(pidl);
    pidl = SHBrowseForFolder(&bi);
    ASSERT_NE(pidl, nullptr);
    EXPECT_EQ(KvPathFromIDList(pidl), Path(L"sub"));
    // The display name is the last part only, not the path.
    EXPECT_STREQ(name, L"sub");
    CoTaskMemFree(pidl);
    // A folder that is not there is refused; with no answer left, Cancel.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(SHBrowseForFolder(&bi), nullptr);
    ::testing::internal::GetCapturedStderr();
    EXPECT_NE(user->LastMessageBoxText().Find(L"Path does not exist."), -1);
}

TEST_F(ScriptedDialogTest, ColourDialogTakesTheQueuedColour)
{
    CColorDialog dlg(RGB(255, 0, 0), CC_FULLOPEN | CC_ANYCOLOR);
    // Differs from the red the dialog starts with, so returning the initial colour would fail.
    user->QueueColorDialogAnswer(RGB(12, 34, 56));
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetColor(), RGB(12, 34, 56));
    user->QueueColorDialogCancel();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(PrinterAvailability, OnlyPrintersThePrintSystemKnowsNowAreAvailable)
{
    EXPECT_TRUE(KvIsPrinterAvailable(L"PDF"));
    // Printer names are matched without regard to case.
    EXPECT_TRUE(KvIsPrinterAvailable(L"pdf"));
    // A printer removed since it was chosen, and no name at all.
    EXPECT_FALSE(KvIsPrinterAvailable(L"KorvaneG test printer that was removed"));
    EXPECT_FALSE(KvIsPrinterAvailable(L""));
    EXPECT_FALSE(KvIsPrinterAvailable(nullptr));
    EXPECT_TRUE(KvIsPrinterAvailable(KvDefaultPrinterName()));
}

TEST_F(ScriptedDialogTest, PrintSetupGivesTheChosenPrinterAndKeepsTheSettings)
{
    // TRUE asks for the set-up form instead of the print form.
    CPrintDialog dlg(TRUE);
    // Fills in the default printer and its settings without showing a dialog.
    ASSERT_TRUE(dlg.GetDefaults());
    EXPECT_EQ(dlg.GetDeviceName(), KvDefaultPrinterName());
    EXPECT_EQ(dlg.GetDriverName(), L"winspool");
    DEVMODE* dm = dlg.GetDevMode();
    ASSERT_NE(dm, nullptr);
    // The device name is stored as UTF-16 units, so it is converted before the comparison.
    EXPECT_EQ(CString(Utf16ToWide(std::u16string(dm->dmDeviceName))), KvDefaultPrinterName());
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(dm->dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(dlg.GetCopies(), 1);

    // The user's choice of printer; the settings made before stay.
    dm->dmOrientation = DMORIENT_LANDSCAPE;
    // Written straight into the dialog's settings block; DoModal must carry these values over to
    // the newly chosen printer.
    dm->dmCopies = 3;
    user->QueuePrintDialogAnswer(L"PDF");
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetDeviceName(), L"PDF");
    EXPECT_EQ(dlg.GetDevMode()->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(dlg.GetCopies(), 3);

    ::testing::internal::CaptureStderr();
    user->QueuePrintDialogCancel();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // An unknown printer ends as Cancel with a notice on stderr, and the earlier choice of "PDF"
    // stays.
    user->QueuePrintDialogAnswer(L"No Such Printer");
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("no printer \"No Such Printer\""), std::string::npos);
    EXPECT_EQ(dlg.GetDeviceName(), L"PDF");
    // The dialog leaves both global blocks to the caller, so the test frees them.
    GlobalFree(dlg.m_pd.hDevMode);
    GlobalFree(dlg.m_pd.hDevNames);
}

}  // namespace

// The toolkit's print dialog in its set-up form says OK, not Print, under
// the set-up title of the interface language.
TEST(PrintSetupForm, TheToolkitsDialogSaysOkUnderItsOwnTitle)
{
    // Qt needs its application object before any widget is created.
    kvwin::EnsureApp();
    QPrinter printer;
    QPrintDialog dialog(&printer);
    kvwin::MakePrintSetup(dialog);
    CString title;
    // Read from the resources, so the check holds in whichever interface language is active.
    title.LoadString(IDS_KV_PRINT_SETUP_TITLE);
    EXPECT_FALSE(title.IsEmpty());
    EXPECT_EQ(dialog.windowTitle().toStdWString(), std::wstring(title.GetString()));
    // Counted because the loop alone would also pass if no box had an OK button.
    int oks = 0;
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) {
            EXPECT_EQ(ok->text().toStdWString(), L"OK");
            ++oks;
        }
    EXPECT_EQ(oks, 1);
}
