// The Auto Count-up dialog and the named wire-number set dialogs through
// the scripted user.

#include "devices/AutoCountupDialog.h"
#include "devices/WireNoSetDialogs.h"

#include "common/AutoAttributes.h"
#include "common/CountupDevice.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/NamedSettingSets.h"
#include "settings/WireNoSet.h"

#include <gtest/gtest.h>

namespace {

using D = CAutoCountupDialog;

// The dialogs work on program-wide settings and on a file of named wire-number sets, both of which
// outlive a test. SetUp and TearDown therefore clear them, so the order of the tests does not
// matter.
class CountupSettings : public ::testing::Test {
protected:
    CScriptedUser user;
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        KvSetResourceLanguage(1033);
        DeleteFile(GetNamedSetFilePath(NamedSetKind::WireNumber));
        TheCountupDevices().Clear();
    }
    void TearDown() override
    {
        TheCountupDevices().Clear();
        // A dialog closed with OK writes into these settings. They go back to fixed values here so
        // that a later test does not start from what this one stored.
        TheAutoAttributeSettings() = AutoAttributeSettings();
        TheCountupDevices().startNumber = L"1";
        TheCountupDevices().numberKind = 2;
        DeleteFile(GetNamedSetFilePath(NamedSetKind::WireNumber));
        KvSetResourceLanguage(0);
    }
    // Lists the prefixes from the head of the list, because the order itself is what the tests
    // compare.
    static std::vector<CString> Prefixes()
    {
        std::vector<CString> out;
        for (POSITION pos = TheCountupDevices().devices.GetHeadPosition(); pos;)
            out.push_back(static_cast<CCountupDevice*>(TheCountupDevices().devices.GetNext(pos))->m_strPrefix);
        return out;
    }
    // Returns the one shared member with a new head text. The next call overwrites it, so the
    // result must be used up before calling again.
    const CWireNoSet& Wire(const wchar_t* head)
    {
        m_wire.m_strHead1 = head;
        return m_wire;
    }
    CWireNoSet m_wire;
    static std::vector<CString> StoredNames()
    {
        CStringArray names;
        GetWireNumberSetNames(names);
        std::vector<CString> out;
        for (int i = 0; i < names.GetSize(); ++i)
            out.push_back(names[i]);
        return out;
    }
};

}  // namespace

TEST_F(CountupSettings, EachPartInUseIsCheckedAgainstItsCountingMethod)
{
    struct Case {
        const char* what;
        std::function<void(D&)> set;
        // The control that holds the first wrong text, or 0 when all parts in use are right.
        int refused;
    };
    // Method numbers mean different things in different parts: 2 is decimal for the PLC center but
    // hexadecimal for the device start. In the hex(0-15) pair the last two digits may reach 15 and
    // no further. An empty device start is refused only while its part is on.
    const Case cases[] = {
        {"front Fix, center 00G decimal", [](D& d) { d.m_bPlcOn = TRUE; d.m_strPlcHead = L"X"; d.m_strPlcMid = L"00G"; d.m_nPlcMidMethod = 2; }, D::IDC_PLC_MID},
        {"the same with the PLC part off", [](D& d) { d.m_strPlcMid = L"00G"; d.m_nPlcMidMethod = 2; }, 0},
        {"hex(0-15) 116", [](D& d) { d.m_bPlcOn = TRUE; d.m_strPlcMid = L"116"; d.m_nPlcMidMethod = 4; }, D::IDC_PLC_MID},
        {"hex(0-15) 115", [](D& d) { d.m_bPlcOn = TRUE; d.m_strPlcMid = L"115"; d.m_nPlcMidMethod = 4; }, 0},
        {"device start 0F hex", [](D& d) { d.m_bDeviceOn = TRUE; d.m_strStart = L"0F"; d.m_nDeviceMethod = 2; }, 0},
        {"device start 0G hex", [](D& d) { d.m_bDeviceOn = TRUE; d.m_strStart = L"0G"; d.m_nDeviceMethod = 2; }, D::IDC_START},
        {"device start empty", [](D& d) { d.m_bDeviceOn = TRUE; d.m_strStart = L""; }, D::IDC_START},
        {"device start empty, part off", [](D& d) { d.m_strStart = L""; }, 0},
        {"counted wire, center Q octal", [](D& d) { d.m_bWireOn = TRUE; d.m_nWireKind = 1; d.m_strWireMid = L"Q"; d.m_nWireMidMethod = 1; }, D::IDC_WIRE_MID},
        // Numbers by reference: the count-up texts are disabled but checked still.
        {"wire by reference, center Q octal", [](D& d) { d.m_bWireOn = TRUE; d.m_nWireKind = 0; d.m_strWireMid = L"Q"; d.m_nWireMidMethod = 1; }, D::IDC_WIRE_MID},
    };
    // A fresh dialog per case keeps one case's settings out of the next. No window is opened, as
    // the check reads the members directly.
    for (const Case& c : cases) {
        D dialog;
        c.set(dialog);
        EXPECT_EQ(dialog.FirstInvalidPart(), c.refused) << c.what;
    }
}

TEST_F(CountupSettings, OkRefusesAWrongPartAndStoresTheSettingsWhenRight)
{
    TheCountupDevices().devices.AddTail(new CCountupDevice(L"A", L"3"));
    TheCountupDevices().devices.AddTail(new CCountupDevice(L"B", L"7"));
    TheCountupDevices().devices.AddTail(new CCountupDevice(L"C", L"1"));
    bool stayedOpen = false;
    bool syntaxDisabled = false;
    // The script runs inside DoModal. What it sees is kept in local flags and checked after the
    // dialog has closed.
    user.OnDialog(D::IDD, [&](CDialogDriver& d) {
        d.Check(D::IDC_PLC_ON);
        d.SetText(D::IDC_PLC_MID, L"00G");
        d.Select(D::IDC_PLC_MID_METHOD, 2);
        syntaxDisabled = !d.IsEnabled(D::IDC_WIRE_SYNTAX);
        d.Click(IDOK);
        // The refused OK must leave the dialog open with the focus on the wrong field. The script
        // then corrects that field and presses OK again.
        stayedOpen = d.IsOpen() && d.FocusId() == D::IDC_PLC_MID;
        d.SetText(D::IDC_PLC_MID, L"010");
        d.SetText(D::IDC_PLC_HEAD, L"Y");
        d.Click(IDOK);
    });
    D dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(syntaxDisabled);
    // Stops the test here when no message came, because front() on an empty list is undefined.
    ASSERT_FALSE(user.MessageBoxes().empty());
    EXPECT_EQ(user.MessageBoxes().front().text, CString(L"Input a right value."));
    EXPECT_TRUE(TheAutoAttributeSettings().address.countUp);
    EXPECT_EQ(TheAutoAttributeSettings().address.parts.head, CString(L"Y"));
    EXPECT_EQ(TheAutoAttributeSettings().address.parts.middle, CString(L"010"));
    // The processed prefixes are stored last row first; a second OK turns them back.
    EXPECT_EQ(Prefixes(), (std::vector<CString>{L"C", L"B", L"A"}));
    // Presses OK with nothing changed. The list is reversed once more, which brings A back to the
    // front.
    user.AnswerDialog(D::IDD, IDOK);
    D again;
    EXPECT_EQ(again.DoModal(), IDOK);
    EXPECT_EQ(Prefixes(), (std::vector<CString>{L"A", L"B", L"C"}));
}

TEST_F(CountupSettings, ResetEmptiesTheProcessedListEvenWhenCancelled)
{
    TheCountupDevices().devices.AddTail(new CCountupDevice(L"A", L"3"));
    user.OnDialog(D::IDD, [&](CDialogDriver& d) {
        d.Check(D::IDC_DEVICE_ON);
        // Reset empties the stored list at once, so Cancel cannot bring it back. The check mark
        // set before it is still dropped by Cancel.
        d.Click(D::IDC_RESET);
        d.Click(IDCANCEL);
    });
    D dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(Prefixes().empty());
    EXPECT_FALSE(TheAutoAttributeSettings().deviceCountUp);
}

TEST_F(CountupSettings, AWireSetIsStoredUnderANameAndLoadedBack)
{
    user.OnDialog(D::IDD, [&](CDialogDriver& d) {
        d.Check(D::IDC_WIRE_ON);
        d.SetText(D::IDC_WIRE_HEAD_R, L"R-");
        d.SetText(D::IDC_WIRE_MID, L"100");
        // Opens the name dialog inside this click. Its script, registered below but before
        // DoModal, answers it, and the set is stored when the click returns.
        d.Click(D::IDC_SAVE_WIRE);
        // Emptied so that the text expected next can come only from the loaded set.
        d.SetText(D::IDC_WIRE_HEAD_R, L"");
        d.Click(D::IDC_LOAD_WIRE);
        EXPECT_EQ(d.Text(D::IDC_WIRE_HEAD_R), CString(L"R-"));
        EXPECT_EQ(d.Text(D::IDC_WIRE_PREVIEW), CString(L"R-100"));
        // Cancel drops the settings of this dialog, but the named set is already in its file, as
        // the last check shows.
        d.Click(IDCANCEL);
    });
    user.OnDialog(CWireNoSave::IDD, [](CDialogDriver& d) {
        EXPECT_FALSE(d.IsEnabled(IDOK));
        d.SetText(CWireNoSave::IDC_NAME, L"Main");
        d.Click(IDOK);
    });
    user.OnDialog(CWireNoLoad::IDD, [](CDialogDriver& d) {
        // OK stays disabled until a set is selected, so there is no loading without a choice.
        EXPECT_FALSE(d.IsEnabled(IDOK));
        d.Select(CWireNoLoad::IDC_LIST, 0);
        d.Click(IDOK);
    });
    D dialog;
    dialog.DoModal();
    EXPECT_EQ(StoredNames(), std::vector<CString>{L"Main"});
}

TEST_F(CountupSettings, ASavedNameDifferingOnlyInCaseAsksBeforeOverwriting)
{
    ASSERT_TRUE(SaveWireNumberSet(L"Main", Wire(L"a"), FALSE));
    // Answers are used in the order queued. The first OK meets No and leaves the dialog open, the
    // second meets Yes and closes it, which makes two questions and one count in asked.
    user.QueueMessageBoxAnswer(IDNO);
    user.QueueMessageBoxAnswer(IDYES);
    int asked = 0;
    user.OnDialog(CWireNoSave::IDD, [&](CDialogDriver& d) {
        d.SetText(CWireNoSave::IDC_NAME, L"MAIN");
        d.Click(IDOK);
        asked += d.IsOpen() ? 1 : 0;
        d.Click(IDOK);
    });
    CWireNoSave save;
    EXPECT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(user.MessageBoxes().size(), 2u);
    EXPECT_EQ(save.m_strName, CString(L"MAIN"));
}

TEST_F(CountupSettings, MovesAndDeletesOfTheLoadListReachTheFileAlsoOnCancel)
{
    // The name also goes into the set's head text, so a set that got separated from its name by a
    // move could be told apart later.
    for (const wchar_t* name : {L"One", L"Two", L"Three"})
        ASSERT_TRUE(SaveWireNumberSet(name, Wire(name), FALSE));
    user.OnDialog(CWireNoLoad::IDD, [](CDialogDriver& d) {
        d.Select(CWireNoLoad::IDC_LIST, 0);
        EXPECT_FALSE(d.IsEnabled(CWireNoLoad::IDC_UP));
        d.Click(CWireNoLoad::IDC_DOWN);  // Two, One, Three
        d.Select(CWireNoLoad::IDC_LIST, 2);
        EXPECT_FALSE(d.IsEnabled(CWireNoLoad::IDC_DOWN));
        // Deleting the last row moves the selection to the new last row, index 1.
        d.Click(CWireNoLoad::IDC_DELETE);  // Two, One; One selected
        EXPECT_EQ(d.Selection(CWireNoLoad::IDC_LIST), 1);
        d.Click(IDCANCEL);
    });
    CWireNoLoad load;
    EXPECT_EQ(load.DoModal(), IDCANCEL);
    EXPECT_EQ(StoredNames(), (std::vector<CString>{L"Two", L"One"}));
    // Each set stayed with its name.
    CWireNoSet one;
    LoadWireNumberSet(L"One", one);
    EXPECT_EQ(one.m_strHead1, CString(L"One"));

    // Deleting every set leaves no file.
    user.OnDialog(CWireNoLoad::IDD, [](CDialogDriver& d) {
        // One selection serves two deletions, since the row that remains becomes the selected one.
        d.Select(CWireNoLoad::IDC_LIST, 0);
        d.Click(CWireNoLoad::IDC_DELETE);
        d.Click(CWireNoLoad::IDC_DELETE);
        d.Click(IDCANCEL);
    });
    CWireNoLoad empty;
    empty.DoModal();
    EXPECT_EQ(GetFileAttributes(GetNamedSetFilePath(NamedSetKind::WireNumber)), INVALID_FILE_ATTRIBUTES);
}

TEST_F(CountupSettings, AFailedRewriteKeepsTheStoredSetsAndSaysSo)
{
    for (const wchar_t* name : {L"One", L"Two"})
        ASSERT_TRUE(SaveWireNumberSet(name, Wire(name), FALSE));
    const CString path = GetNamedSetFilePath(NamedSetKind::WireNumber);
    // The new file cannot be put beside the old one.
    ASSERT_TRUE(CreateDirectory(path + L".new", nullptr));
    user.OnDialog(CWireNoLoad::IDD, [](CDialogDriver& d) {
        d.Select(CWireNoLoad::IDC_LIST, 0);
        d.Click(CWireNoLoad::IDC_DELETE);
        d.Click(IDCANCEL);
    });
    CWireNoLoad load;
    load.DoModal();
    // Removed before the checks. A leftover folder of this name would block rewriting in the tests
    // that follow.
    RemoveDirectory(path + L".new");
    EXPECT_FALSE(load.Rewritten());
    // The row was deleted in the dialog's list, but the old file was not replaced and still holds
    // both sets in their order.
    EXPECT_EQ(StoredNames(), (std::vector<CString>{L"One", L"Two"}));
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    // Find gives -1 when the text is absent, so this asks that the message names the file.
    EXPECT_NE(user.MessageBoxes()[0].text.Find(L"awns.dat"), -1);
}
