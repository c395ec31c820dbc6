// The text numbering dialog and its named sets through the scripted user.

#include "devices/NumberingDialog.h"
#include "devices/WireNoSetDialogs.h"

#include "common/NumberingText.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/FileSystem.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/NamedSettingSets.h"
#include "settings/NumberingSet.h"
#include "settings/ProgramSettings.h"

#include <gtest/gtest.h>

namespace {

using N = CNumberingDialog;

// The dialog works on process-wide settings and on a file of named sets, so both are put back to
// their defaults before and after each test. Without that, a set saved by one test or a changed
// part would show up in the next.
class NumberingSettings : public ::testing::Test {
protected:
    CScriptedUser user;
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        KvSetResourceLanguage(1033);
        DeleteFile(GetNamedSetFilePath(NamedSetKind::Numbering));
        TheProgramSettings().numbering = CProgramSettings::Numbering();
        TheTextNumbering() = TextNumbering();
    }
    void TearDown() override
    {
        TheProgramSettings().numbering = CProgramSettings::Numbering();
        TheTextNumbering() = TextNumbering();
        DeleteFile(GetNamedSetFilePath(NamedSetKind::Numbering));
        KvSetResourceLanguage(0);
    }
};

}  // namespace

// Sets the dialog's members directly and never opens it. FirstInvalidPart answers with the control
// ID of the refused part, or 0 when all parts pass, so a 0 here also means that the untouched
// default parts are valid. The hex(0-15) cases stand on either side of the limit: 115 passes and
// 116 is refused.
TEST_F(NumberingSettings, PartsAreCheckedByTheirMethodOnlyWhileNumberingIsOn)
{
    struct Case {
        const char* what;
        BOOL on;
        const wchar_t* mid;
        int method;
        int refused;
    };
    const Case cases[] = {
        {"alphabet AB", TRUE, L"AB", 5, N::IDC_MID},
        {"alphabet 5", TRUE, L"5", 5, N::IDC_MID},
        {"hex(0-15) 116", TRUE, L"116", 4, N::IDC_MID},
        {"hex(0-15) 115", TRUE, L"115", 4, 0},
        {"hex(0-F) 00F", TRUE, L"00F", 3, 0},
        {"alphabet AB while off", FALSE, L"AB", 5, 0},
    };
    for (const Case& c : cases) {
        N dialog;
        dialog.m_bEnable = c.on;
        dialog.m_strMid = c.mid;
        dialog.m_nMidMethod = c.method;
        EXPECT_EQ(dialog.FirstInvalidPart(), c.refused) << c.what;
    }
}

TEST_F(NumberingSettings, OkWithNumberingOnComposesTheCurrentTextAndTheActionIsKept)
{
    CString preview;
    // The script is registered first and runs inside DoModal, when the dialog with this ID opens.
    user.OnDialog(N::IDD, [&](CDialogDriver& d) {
        EXPECT_FALSE(d.IsEnabled(N::IDC_MID));
        d.Check(N::IDC_ENABLE);
        EXPECT_TRUE(d.IsEnabled(N::IDC_MID));
        d.Select(N::IDC_LF, 1);
        d.SetText(N::IDC_SEP1, L"-");
        // Copied while the dialog is still open, so that it can be compared with the stored text
        // afterwards.
        preview = d.Text(N::IDC_PREVIEW);
        // This button closes the dialog with IDOK just as OK does; m_nAction tells the caller
        // which way it was closed.
        d.Click(N::IDC_HRZ_WRITE);
    });
    N dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // "X" is the default head and "-" the separator typed above.
    EXPECT_EQ(preview, CString(L"X^-000"));
    EXPECT_EQ(dialog.m_nAction, N::HorizontalWriting);
    EXPECT_TRUE(TheTextNumbering().countUp);
    EXPECT_EQ(TheTextNumbering().currentText, CString(L"X^-000"));
    EXPECT_EQ(TheProgramSettings().numbering.sep1, CString(L"-"));
}

TEST_F(NumberingSettings, OkWithNumberingOffStoresUncheckedPartsAndComposesNothing)
{
    // Parts the user cannot edit while numbering is off are not checked.
    TheProgramSettings().numbering.mid = L"AB";
    // "AB" with method 5 is the pair that is refused while numbering is on. Here it has to pass
    // without a message box and be stored unchanged.
    TheProgramSettings().numbering.midMethod = 5;
    user.OnDialog(N::IDD, [&](CDialogDriver& d) {
        EXPECT_FALSE(d.IsEnabled(N::IDC_MID));
        d.Click(IDOK);
    });
    N dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(user.MessageBoxes().empty());
    EXPECT_EQ(TheProgramSettings().numbering.mid, CString(L"AB"));
    EXPECT_EQ(TheProgramSettings().numbering.midMethod, 5);
    EXPECT_FALSE(TheTextNumbering().countUp);
    EXPECT_TRUE(TheTextNumbering().currentText.IsEmpty());
}

// The save and load buttons open their own dialogs from within the outer script, so all three
// scripts must be registered before DoModal. The head is changed to "Q" between saving and
// loading, so the "T" read back can only come from the stored set.
TEST_F(NumberingSettings, ASetStoredAndLoadedBackKeepsTheEnabledCheck)
{
    user.OnDialog(N::IDD, [&](CDialogDriver& d) {
        d.Check(N::IDC_ENABLE);
        d.SetText(N::IDC_HEAD, L"T");
        d.Click(N::IDC_SAVE);
        d.SetText(N::IDC_HEAD, L"Q");
        d.Click(N::IDC_LOAD);
        EXPECT_EQ(d.Text(N::IDC_HEAD), CString(L"T"));
        EXPECT_EQ(d.CheckState(N::IDC_ENABLE), BST_CHECKED);
        d.Click(IDCANCEL);
    });
    user.OnDialog(CNumberingSave::IDD, [](CDialogDriver& d) {
        d.SetText(CNumberingSave::IDC_NAME, L"Panel");
        d.Click(IDOK);
    });
    user.OnDialog(CNumberingLoad::IDD, [](CDialogDriver& d) {
        // Index 0 is the set just saved, as SetUp deleted the file of earlier sets.
        d.Select(CNumberingLoad::IDC_LIST, 0);
        d.Click(IDOK);
    });
    N dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    CStringArray names;
    GetNumberingSetNames(names);
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_EQ(names[0], CString(L"Panel"));
    // Cancel stored nothing of the dialog's own settings.
    EXPECT_EQ(TheProgramSettings().numbering.head, CString(L"X"));
}
