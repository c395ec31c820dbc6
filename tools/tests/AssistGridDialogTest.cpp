// The auxiliary grid dialog's OK: negative pitches beep, a lone X pitch is
// copied to Y for confirmation, a grid needs one pitch and dots need both.

#include "commands/tests/CommandTestKit.h"

#include "platform/win/WinApi.h"
#include "tools/ArcToolSupport.h"
#include "tools/AssistGridDialog.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

namespace {

// One row of the table below: the texts put into the two pitch fields, the type chosen, and what
// OK must do with them. In these rows a dialog that stays open also beeps; the case that stays
// open so that a filled-in Y can be confirmed has its own test.
struct GridDialogCase {
    const wchar_t* x;
    const wchar_t* y;
    int type;
    bool closes;
    bool beeps;
};

} // namespace

TEST(AssistGridDialog, OkChecksThePitchesForTheType)
{
    CommandResourceScope resources;
    const GridDialogCase cases[] = {
        {L"0", L"5", CAssistGridDialog::TypeGrid, true, false},
        {L"0", L"5", CAssistGridDialog::TypeDot, false, true},
        {L"4", L"5", CAssistGridDialog::TypeDot, true, false},
        {L"-1", L"5", CAssistGridDialog::TypeGrid, false, true},
        {L"-1", L"5", CAssistGridDialog::TypeDot, false, true},
        {L"5", L"-1", CAssistGridDialog::TypeGrid, false, true},
        {L"0", L"0", CAssistGridDialog::TypeGrid, false, true},
        {L"0", L"0", CAssistGridDialog::TypeDot, false, true},
    };
    for (const GridDialogCase& c : cases) {
        CAssistGridDialog dlg;
        ASSERT_TRUE(dlg.Create(CAssistGridDialog::IDD));
        dlg.ShowWindow(SW_SHOW);
        dlg.SetDlgItemText(CAssistGridDialog::IDC_X_PITCH, c.x);
        dlg.SetDlgItemText(CAssistGridDialog::IDC_Y_PITCH, c.y);
        // The type constant is sent as the list index, so the constants must keep the order of the
        // list's entries.
        dlg.SendDlgItemMessage(CAssistGridDialog::IDC_GRID_TYPE, CB_SETCURSEL, c.type, 0);
        // The beep counter runs on from row to row, so it is read just before OK and the
        // difference is compared.
        const int beeps = kvtools::ToolBeepCount();
        dlg.OnOK();
        // Acceptance is seen as a hidden window, which is why the dialog is shown explicitly
        // before OK.
        EXPECT_EQ(!dlg.IsWindowVisible(), c.closes) << c.x << " " << c.y << " " << c.type;
        EXPECT_EQ(kvtools::ToolBeepCount() - beeps, c.beeps ? 1 : 0) << c.x << " " << c.y << " " << c.type;
        dlg.DestroyWindow();
    }
}

TEST(AssistGridDialog, ALoneXPitchIsCopiedToYForASecondOk)
{
    CommandResourceScope resources;
    CAssistGridDialog dlg;
    ASSERT_TRUE(dlg.Create(CAssistGridDialog::IDD));
    dlg.ShowWindow(SW_SHOW);
    EXPECT_EQ(dlg.SendDlgItemMessage(CAssistGridDialog::IDC_GRID_TYPE, CB_GETCOUNT, 0, 0), 2);
    CString text;
    dlg.GetDlgItemText(CAssistGridDialog::IDC_X_PITCH, text);
    EXPECT_DOUBLE_EQ(std::wcstod(text.GetString(), nullptr), 0.0);
    dlg.SetDlgItemText(CAssistGridDialog::IDC_X_PITCH, L"10");
    dlg.SetDlgItemText(CAssistGridDialog::IDC_Y_PITCH, L"0");
    // With X at 10 and Y at 0, the first OK writes 10 into Y and stays open. The second finds two
    // positive pitches and closes, so the members are checked after it.
    dlg.OnOK();
    EXPECT_TRUE(dlg.IsWindowVisible());
    dlg.GetDlgItemText(CAssistGridDialog::IDC_Y_PITCH, text);
    EXPECT_DOUBLE_EQ(std::wcstod(text.GetString(), nullptr), 10.0);
    dlg.OnOK();
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_DOUBLE_EQ(dlg.m_dXPitch, 10.0);
    EXPECT_DOUBLE_EQ(dlg.m_dYPitch, 10.0);
    EXPECT_EQ(dlg.m_nType, CAssistGridDialog::TypeGrid);
    dlg.DestroyWindow();
}
