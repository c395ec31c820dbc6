// The mark size, batch mark size and point mark dialogs, and the frame
// commands that fill them from the settings and store their answers.
#include <gtest/gtest.h>

#include "platform/afx/WinApp.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/win/Help.h"
#include "platform/core/ResourceTable.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/MarkSettingCommands.h"
#include "settings/MarkSizeDialog.h"
#include "settings/MarkSizeIkkatuDialog.h"
#include "settings/PositionMarkDialog.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsHost.h"
#include "settings/tests/MessageLogWnd.h"

namespace {

// Drives the mark dialogs through a scripted user and checks what reaches the program settings. A
// handler registered with OnDialog acts on the open dialog and records what it sees, and the
// assertions on the outcome follow once the call that opened the dialog has returned. The fixture
// starts from default settings and a logging main window, so redraw commands can be counted, and
// puts the shared values back afterwards.
constexpr int kSymbol = 1050, kText = 1014, kDim = 1188, kCircuit = 1318, kCircle = 1182;

class MarkSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvSetResourceLanguage(1033);
        ASSERT_TRUE(m_owner.CreateTop());
        SetSettingsMainWindow(m_owner.m_hWnd);
        // The settings record is shared by the whole program, so it is copied before the defaults
        // replace it. The mark size in CEntity lives outside that record and needs a copy of its
        // own.
        m_saved = TheProgramSettings();
        m_savedMark2R = CEntity::GetCurrentMark2R();
        TheProgramSettings() = CProgramSettings();
    }
    void TearDown() override
    {
        // The settings code lets go of the window before it is destroyed, so no dead handle stays
        // behind.
        SetSettingsMainWindow(nullptr);
        m_owner.DestroyWindow();
        TheProgramSettings() = m_saved;
        CEntity::SetCurrentMark2R(m_savedMark2R);
        KvSetResourceLanguage(0);
    }
    // The log is never emptied within a test, so the count adds up over several dialog runs.
    // Callers pump messages first, so that a posted command has arrived.
    size_t Redraws() const
    {
        size_t n = 0;
        for (const LoggedMessage& m : m_owner.log)
            if (m.message == WM_COMMAND && LOWORD(m.wParam) == ID_REDRAW_ALL_WINDOWS)
                ++n;
        return n;
    }

    CMessageLogWnd m_owner;
    CProgramSettings m_saved;
    WORD m_savedMark2R = 0;
};

TEST_F(MarkSettingsTest, MarkSizeAcceptsOneTo255AndStoresBothCopies)
{
    const struct {
        const wchar_t* typed;
        bool accepted;
        // 0 and 256 lie just outside the range, 1 and 255 on its ends. A null text leaves the box
        // as it was filled, and a refused entry must leave the 10 in place.
        int stored;
    } cases[] = {{L"0", false, 10}, {L"256", false, 10}, {L"x", false, 10},
                 {L"1", true, 1},   {L"255", true, 255}, {nullptr, true, 10}};
    for (const auto& c : cases) {
        // Both copies go back to 10 for each case, otherwise the 1 stored by one case would be
        // shown by the next.
        TheProgramSettings().circuit.dot2r = 10;
        TheProgramSettings().circuit.dot2r16 = 10;
        CScriptedUser user;
        CString shown;
        bool stayed = false;
        user.OnDialog(CMarkSizeDialog::IDD, [&](CDialogDriver& d) {
            shown = d.Text(IDC_MARK_SIZE);
            if (c.typed != nullptr)
                d.SetText(IDC_MARK_SIZE, c.typed);
            d.Click(IDOK);
            // ContinueModal stays true while the dialog has not been ended. After a refused OK the
            // handler has to cancel, or the modal call would not return.
            stayed = d.Dialog()->ContinueModal() != FALSE;
            if (stayed)
                d.Click(IDCANCEL);
        });
        RunMarkSizeSetting(nullptr);
        const CStringA label(c.typed != nullptr ? c.typed : L"(untouched)");
        EXPECT_EQ(shown, L"10") << label.GetString();
        EXPECT_EQ(stayed, !c.accepted) << label.GetString();
        EXPECT_EQ(user.MessageBoxes().empty(), c.accepted) << label.GetString();
        EXPECT_EQ(TheProgramSettings().circuit.dot2r, c.stored) << label.GetString();
        EXPECT_EQ(TheProgramSettings().circuit.dot2r16, c.stored) << label.GetString();
        // The loop does not reset the copy in CEntity, so it is compared only where a new size was
        // typed and accepted.
        if (c.accepted && c.typed != nullptr) {
            EXPECT_EQ(CEntity::GetCurrentMark2R(), c.stored) << label.GetString();
        }
    }
}

TEST_F(MarkSettingsTest, BatchDialogTakesSizeAndScopeWithTheSameCheck)
{
    CScriptedUser user;
    user.OnDialog(CMarkSizeIkkatuDialog::IDD, [&](CDialogDriver& d) {
        // The refused 0 and the accepted 12 go through the same open dialog, which is why exactly
        // one message box is expected at the end.
        d.SetText(IDC_MARK_SIZE, L"0");
        d.Click(IDOK);
        EXPECT_TRUE(d.Dialog()->ContinueModal() != FALSE);
        d.SetText(IDC_MARK_SIZE, L"12");
        d.Check(1682);
        d.Click(IDOK);
    });
    CMarkSizeIkkatuDialog dialog;
    dialog.m_nSize = 10;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_nSize, 12);
    EXPECT_EQ(dialog.m_nScope, 1);
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
}

TEST_F(MarkSettingsTest, PointMarksAreStoredAndRedrawnOnlyWhenChanged)
{
    // A reference into the live settings, so the later checks read what the command stored there.
    CProgramSettings::Posmark& p = TheProgramSettings().posmark;
    p = {0, 0, 0, 0, 0};
    TheProgramSettings().color.positionMark = 0x123456;  // not in the colour table
    {
        CScriptedUser user;
        // -1 means the handler did not run, which the check below can tell from a wrong selection
        // (0).
        int lastIsOthers = -1;
        user.OnDialog(CPositionMarkDialog::IDD, [&](CDialogDriver& d) {
            lastIsOthers = d.Selection(1319) == static_cast<int>(d.Items(1319).size()) - 1 ? 1 : 0;
            // All five marks are already off and this click must leave them so; OK then finds no
            // change and sends no redraw.
            d.Click(1199);
            d.Click(IDOK);
        });
        RunPointMarkSetting(nullptr);
        CScriptedUser::Pump();
        EXPECT_EQ(lastIsOthers, 1);
    }
    EXPECT_EQ(Redraws(), 0u);
    // The list cannot show this colour, so OK must keep the stored value instead of taking one
    // from the selected entry.
    EXPECT_EQ(TheProgramSettings().color.positionMark, 0x123456);

    {
        CScriptedUser user;
        std::vector<int> states;
        user.OnDialog(CPositionMarkDialog::IDD, [&](CDialogDriver& d) {
            d.Click(1198);
            for (int id : {kSymbol, kText, kDim, kCircuit, kCircle})
                states.push_back(d.CheckState(id));
            // One box is cleared after all were set, so a mix-up between boxes and fields would
            // show in the stored 1, 1, 0, 1, 1.
            d.Check(kDim, BST_UNCHECKED);
            d.Click(IDOK);
        });
        RunPointMarkSetting(nullptr);
        CScriptedUser::Pump();
        EXPECT_EQ(states, std::vector<int>(5, BST_CHECKED));
    }
    // Four fields changed in one OK, yet only one redraw is sent.
    EXPECT_EQ(Redraws(), 1u);
    EXPECT_EQ(p.symbol, 1);
    EXPECT_EQ(p.text, 1);
    EXPECT_EQ(p.dim, 0);
    EXPECT_EQ(p.circuit, 1);
    EXPECT_EQ(p.circle, 1);
    EXPECT_EQ(TheProgramSettings().color.positionMark, 0x123456);

    // Cancel after changes stores nothing.
    {
        CScriptedUser user;
        user.OnDialog(CPositionMarkDialog::IDD, [&](CDialogDriver& d) {
            d.Click(1199);
            d.Click(IDCANCEL);
        });
        RunPointMarkSetting(nullptr);
        CScriptedUser::Pump();
    }
    // Still the one redraw from the run before.
    EXPECT_EQ(Redraws(), 1u);
    EXPECT_EQ(p.symbol, 1);
}

TEST_F(MarkSettingsTest, HelpButtonsOpenTheirTopics)
{
    const CString folder = KvProgramFolder() + L"\\Help\\KorvaneG";
    // CreateDirectory makes one level at a time, so the parent comes first. Its result is ignored
    // because the folder may already exist; the Open below reports a folder that is really absent.
    CreateDirectory(KvProgramFolder() + L"\\Help", nullptr);
    CreateDirectory(folder, nullptr);
    for (const wchar_t* name : {L"\\65995.htm", L"\\98703.htm"}) {
        CFile page;
        ASSERT_TRUE(page.Open(folder + name, CFile::modeCreate | CFile::modeWrite));
        page.Write("<html></html>", 13);
    }
    CScriptedUser user;
    CString batch, point;
    user.OnDialog(CMarkSizeIkkatuDialog::IDD, [&](CDialogDriver& d) {
        d.Click(1388);
        // Read straight after the click, before the second dialog opens a page of its own.
        batch = KvLastHelpPage();
        d.Click(IDCANCEL);
    });
    user.OnDialog(CPositionMarkDialog::IDD, [&](CDialogDriver& d) {
        d.Click(1388);
        point = KvLastHelpPage();
        d.Click(IDCANCEL);
    });
    CMarkSizeIkkatuDialog batchDialog;
    batchDialog.m_nSize = 10;
    batchDialog.DoModal();
    CPositionMarkDialog pointDialog;
    pointDialog.DoModal();
    EXPECT_NE(batch.Find(L"65995.htm"), -1) << batch.GetString();
    EXPECT_NE(point.Find(L"98703.htm"), -1) << point.GetString();
}

}  // namespace
