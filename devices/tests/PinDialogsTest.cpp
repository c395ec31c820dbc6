// The pin master, parts list, allocation and result dialogs through the
// scripted user, on a MasterPin.dat and a catalogue made here.

#include "devices/pins/PartsListDlg.h"
#include "devices/pins/PinCoilSetDlg.h"
#include "devices/pins/PinMasterDlg.h"

#include "common/AppShell.h"
#include "platform/afx/WinApp.h"
#include "platform/core/CodePage.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/ProgramSettings.h"
#include "uitools/MtxWnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Runs the pin dialogs against real files, with a scripted user in place of a person. A test
// registers a callback for a dialog id with OnDialog before the dialog opens; the callback runs
// while DoModal has the dialog open, and the test then checks the result and the files left
// behind. The master file lies at its default path, which the tests here share, so the fixture
// removes it before and after each of them.
class PinDialogs : public ::testing::Test {
protected:
    CScriptedUser user;
    CWinApp app{L"PinDialogTest"};
    std::string masterPath;
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        // 1033 is the Windows id of US English, the language of the message and caption texts
        // compared below.
        KvSetResourceLanguage(1033);
        masterPath = KvNativePath(CPinMasterList::DefaultPath());
        std::filesystem::remove(masterPath);
    }
    void TearDown() override
    {
        std::filesystem::remove(masterPath);
        KvSetResourceLanguage(0);
    }
    std::string MasterBytes() const
    {
        std::string bytes;
        KvReadWholeFile(masterPath, bytes);
        return bytes;
    }
    // Each record gets one contact with all three pins set, so the dialogs show its contacts as
    // 1C.
    static void SaveMaster(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> specs)
    {
        CPinMasterList list;
        for (const auto& [spec, rating] : specs) {
            auto* r = new CPinMaster;
            r->m_strSpec = spec;
            r->m_strRating = rating;
            r->m_nContacts = 1;
            r->m_SetCoil[0] = PinNo::FromText(L"A1");
            r->m_SetCoil[1] = PinNo::FromText(L"A2");
            r->m_Pins[0][0] = PinNo::FromText(L"11");
            r->m_Pins[0][1] = PinNo::FromText(L"14");
            r->m_Pins[0][2] = PinNo::FromText(L"12");
            list.AddTail(r);
        }
        ASSERT_EQ(list.Save(), 1);
    }
    static std::vector<CString> Column(CListCtrl& list, int column)
    {
        std::vector<CString> texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(list.GetItemText(row, column));
        return texts;
    }
};

TEST_F(PinDialogs, RegistrationAddsInOrderRefusesRepeatsAndSavesOnClose)
{
    SaveMaster({{L"B-1", L"AC100V"}, {L"D-1", L"AC100V"}});
    user.OnDialog(CPinMasterDlg::IDD, [&](CDialogDriver& d) {
        auto* dlg = static_cast<CPinMasterDlg*>(d.Dialog());
        EXPECT_FALSE(d.IsEnabled(CPinMasterDlg::IDC_OVERWRITE));
        PinMasterFields f;
        f.spec = L"C-1";
        f.rating = L"DC24V";
        f.setCoil[0] = L"A1";
        f.setCoil[1] = L"A2";
        f.contacts = 1;
        f.cells[0] = {L"13", L"14", L""};
        dlg->ShowFields(f);
        EXPECT_TRUE(d.Click(CPinMasterDlg::IDC_ADD));
        // The new record goes to its sorted place, not to the end, and becomes the chosen one,
        // which is what enables overwriting.
        EXPECT_EQ(Column(dlg->m_List, 0), (std::vector<CString>{L"B-1", L"C-1", L"D-1"}));
        EXPECT_TRUE(d.IsEnabled(CPinMasterDlg::IDC_OVERWRITE));
        // The same key again is refused; another rating is a new record.
        EXPECT_TRUE(d.Click(CPinMasterDlg::IDC_ADD));
        EXPECT_EQ(user.LastMessageBoxText(), L"C-1DC24V has already been registered.");
        d.SetText(CPinMasterDlg::IDC_RATING, L"AC200V");
        EXPECT_TRUE(d.Click(CPinMasterDlg::IDC_ADD));
        EXPECT_EQ(dlg->m_List.GetItemCount(), 4);
        // A contact count out of its range is refused by the data exchange.
        d.SetText(CPinMasterDlg::IDC_CONTACTS, L"9");
        // Gives a key not yet in the list, so that the refusal can come only from the count 9 and
        // not from a repeat.
        d.SetText(CPinMasterDlg::IDC_RATING, L"X");
        const size_t boxes = user.MessageBoxes().size();
        EXPECT_TRUE(d.Click(CPinMasterDlg::IDC_ADD));
        EXPECT_EQ(user.MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(dlg->m_List.GetItemCount(), 4);
        // Deleting asks first.
        dlg->ChooseRow(0);
        EXPECT_EQ(d.Text(CPinMasterDlg::IDC_SPEC), L"B-1");
        // The answer has to be queued first, because the question opens and is answered inside the
        // click.
        user.QueueMessageBoxAnswer(IDYES);
        EXPECT_TRUE(d.Click(CPinMasterDlg::IDC_DELETE));
        EXPECT_EQ(dlg->m_List.GetItemCount(), 3);
        EXPECT_FALSE(d.IsEnabled(CPinMasterDlg::IDC_OVERWRITE));
        // Cancel just closes the window here: the three remaining records are saved all the same.
        d.Click(IDCANCEL);
    });
    CPinMasterDlg dialog;
    dialog.DoModal();
    EXPECT_TRUE(dialog.IsChanged());
    CPinMasterList saved;
    saved.Load();
    saved.SortBySpecification();
    std::wstring keys;
    for (POSITION pos = saved.GetHeadPosition(); pos;) {
        const auto* r = static_cast<CPinMaster*>(saved.GetNext(pos));
        keys += (r->m_strSpec + L"/" + r->m_strRating + L" ").GetString();
    }
    // B-1 was deleted. The two C-1 keep DC24V before AC200V, so the sort goes by model alone and
    // leaves equal models in file order; sorting by rating as well would put AC200V first.
    EXPECT_EQ(keys, L"C-1/DC24V C-1/AC200V D-1/AC100V ");
}

TEST_F(PinDialogs, OverwriteWithAMatrixRowDuplicateIsRefused)
{
    SaveMaster({{L"B-1", L"AC100V"}});
    user.OnDialog(CPinMasterDlg::IDD, [&](CDialogDriver& d) {
        auto* dlg = static_cast<CPinMasterDlg*>(d.Dialog());
        dlg->ChooseRow(0);
        EXPECT_EQ(d.Text(CPinMasterDlg::IDC_SET1), L"A1");
        // Row 1, column 1 of the matrix is the first pin of the first contact.
        EXPECT_EQ(CString(dlg->m_pMatrix->GetCellTextPtr(1, 1)), L"11");
        // A2 is already the second set coil pin. The check also reads matrix rows past the
        // record's one contact, so this cell is enough to refuse the overwrite.
        dlg->m_pMatrix->SetCellText(5, 3, L"A2");   // beyond the contact count
        EXPECT_TRUE(d.Click(CPinMasterDlg::IDC_OVERWRITE));
        EXPECT_EQ(user.LastMessageBoxText(), L"Pin number A2 overlaps.");
        d.Click(IDCANCEL);
    });
    CPinMasterDlg dialog;
    dialog.DoModal();
    EXPECT_FALSE(dialog.IsChanged());
}

TEST_F(PinDialogs, OverwriteChangesTheChosenRecordsRowAfterTheListMoved)
{
    SaveMaster({{L"B-1", L"AC100V"}, {L"C-1", L"AC200V"}});
    // Filled inside the callback, since the list control can be read only while the dialog is
    // open.
    std::vector<CString> makers, specs;
    user.OnDialog(CPinMasterDlg::IDD, [&](CDialogDriver& d) {
        auto* dlg = static_cast<CPinMasterDlg*>(d.Dialog());
        dlg->ChooseRow(0);
        // A re-sort moves the chosen record to another row.
        const int moved = dlg->m_List.InsertItem(0, L"A-0");
        dlg->m_List.SetItemText(moved, 1, L"DC24V");
        d.SetText(CPinMasterDlg::IDC_MAKER, L"Maker");
        EXPECT_TRUE(d.Click(CPinMasterDlg::IDC_OVERWRITE));
        specs = Column(dlg->m_List, 0);
        makers = Column(dlg->m_List, 2);
        d.Click(IDCANCEL);
    });
    CPinMasterDlg dialog;
    dialog.DoModal();
    EXPECT_EQ(specs, (std::vector<CString>{L"A-0", L"B-1", L"C-1"}));
    EXPECT_EQ(makers, (std::vector<CString>{L"", L"Maker", L""}));
}

TEST_F(PinDialogs, DeletingEveryRecordLeavesTheFileAsItWas)
{
    SaveMaster({{L"B-1", L"AC100V"}});
    user.OnDialog(CPinMasterDlg::IDD, [&](CDialogDriver& d) {
        static_cast<CPinMasterDlg*>(d.Dialog())->ChooseRow(0);
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(CPinMasterDlg::IDC_DELETE);
        d.Click(IDCANCEL);
    });
    CPinMasterDlg dialog;
    dialog.DoModal();
    EXPECT_TRUE(std::filesystem::exists(masterPath));
    // The emptied list writes nothing on close, so the 156-byte record of B-1 is still there at
    // the next load.
    EXPECT_EQ(MasterBytes().size(), 156u);
}

TEST_F(PinDialogs, ReferringAPartFillsTheKeyFields)
{
    const CString folder = KvAppShell().GetPartsClassFolder();
    const std::string dir = KvNativePath(folder);
    std::filesystem::create_directories(dir);
    // The index is 5 leading bytes followed by a 54-byte record, with the class code at 0 and its
    // name at 21.
    std::string index(5, '\0');
    std::string record(54, '\0');
    record.replace(0, 4, "CR-O");
    record.replace(21, 5, "Relay");
    index += record;
    KvWriteFileAtomic(dir + "/kubun.idx", index.data(), index.size());
    // One part, blank-filled to 342 bytes, with the model at 93 and the maker at 134. The rest
    // stays blank, which is why IDC_RATING comes out empty below.
    std::string kbn(342, ' ');
    kbn.replace(93, 5, "MY4N ");
    kbn.replace(134, 5, "Maker");
    KvWriteFileAtomic(dir + "/CR-O.KBN", kbn.data(), kbn.size());
    // The parts list opens on this class, so its name and its one part show without a choice.
    TheProgramSettings().pin.class_ = L"CR-O";

    // Registered before the dialog that leads to it: the parts list comes up during the click on
    // IDC_REFER, while the pin master dialog is still open.
    user.OnDialog(CPartsListDlg::IDD, [&](CDialogDriver& d) {
        auto* dlg = static_cast<CPartsListDlg*>(d.Dialog());
        EXPECT_EQ(d.Text(CPartsListDlg::IDC_CLASS_NAME), L"Relay");
        ASSERT_EQ(dlg->m_Parts.GetItemCount(), 1);
        dlg->ChoosePart(0);
    });
    user.OnDialog(CPinMasterDlg::IDD, [&](CDialogDriver& d) {
        // These values are there to be cleared: with the check box set, referring a part empties
        // the coil pin and sets the symbol to 0.
        d.SetText(CPinMasterDlg::IDC_SET1, L"X1");
        d.SetText(CPinMasterDlg::IDC_SYMBOL, L"12");
        d.Check(CPinMasterDlg::IDC_CLEAR_ON_REFER);
        d.Click(CPinMasterDlg::IDC_REFER);
        EXPECT_EQ(d.Text(CPinMasterDlg::IDC_SPEC), L"MY4N");
        EXPECT_EQ(d.Text(CPinMasterDlg::IDC_RATING), L"");
        EXPECT_EQ(d.Text(CPinMasterDlg::IDC_MAKER), L"Maker");
        EXPECT_EQ(d.Text(CPinMasterDlg::IDC_SYMBOL), L"0");
        EXPECT_EQ(d.Text(CPinMasterDlg::IDC_SET1), L"");
        d.Click(IDCANCEL);
    });
    CPinMasterDlg dialog;
    dialog.DoModal();
    std::filesystem::remove_all(dir);
}

TEST_F(PinDialogs, CoilListAssignmentsGoToTheSideFileOnlyWhenChanged)
{
    SaveMaster({{L"MY4", L"DC24V"}, {L"MY2", L"DC24V"}});
    KvScratchFolder scratch;
    const CString drawing = scratch.File("X.ZMW");
    const std::string csr = scratch.Native("X.csr");
    auto fill = [](CPinCoilSetDlg& dialog) {
        // K2 goes in before K1, so that the sorted order in the dialog shows.
        for (const wchar_t* name : {L"K2", L"K1"}) {
            auto* c = new CCoilPin;
            c->m_strCoil = name;
            dialog.m_CoilPins.m_CoilPins.AddTail(c);
        }
    };
    // Closing untouched writes nothing.
    user.OnDialog(CPinCoilSetDlg::IDD, [&](CDialogDriver& d) {
        EXPECT_FALSE(d.IsEnabled(CPinCoilSetDlg::IDC_ASSIGN));
        EXPECT_TRUE(d.IsEnabled(CPinCoilSetDlg::IDC_EXECUTE));
        d.Click(IDCANCEL);
    });
    {
        CPinCoilSetDlg dialog;
        dialog.m_strPath = drawing;
        fill(dialog);
        dialog.DoModal();
    }
    EXPECT_FALSE(std::filesystem::exists(csr));

    user.OnDialog(CPinCoilSetDlg::IDD, [&](CDialogDriver& d) {
        auto* dlg = static_cast<CPinCoilSetDlg*>(d.Dialog());
        EXPECT_EQ(Column(dlg->m_Coils, 0), (std::vector<CString>{L"K1", L"K2"}));
        EXPECT_EQ(Column(dlg->m_Specs, 2), (std::vector<CString>{L"1C", L"1C"}));
        EXPECT_FALSE(d.IsVisible(CPinCoilSetDlg::IDC_EXECUTE));
        EXPECT_EQ(d.Caption(), L"Coil Specification Setup");
        // SaveMaster was given MY4 before MY2, but the list shows them sorted, so row 1 is MY4.
        // Coil row 1 is K2.
        dlg->ClickSpecRow(1);
        dlg->ClickCoilRow(1);
        EXPECT_TRUE(d.IsEnabled(CPinCoilSetDlg::IDC_ASSIGN));
        d.Click(CPinCoilSetDlg::IDC_ASSIGN);
        EXPECT_EQ(Column(dlg->m_Coils, 1), (std::vector<CString>{L"", L"MY4"}));
        EXPECT_EQ(Column(dlg->m_Coils, 3), (std::vector<CString>{L"", L"1C"}));
        d.Click(IDCANCEL);
    });
    {
        CPinCoilSetDlg dialog;
        dialog.m_strPath = drawing;
        // This mode hides IDC_EXECUTE and changes the caption. The assignment made in it reaches
        // X.csr by the time the dialog has closed.
        dialog.m_bCoilSpecMode = 1;
        fill(dialog);
        dialog.DoModal();
    }
    CPinData back;
    back.ReadCsrFile(drawing);
    // Both coils are written, K1 without a model too, and in the sorted order of the dialog.
    ASSERT_EQ(back.m_Staging.GetCount(), 2);
    EXPECT_EQ(static_cast<CCoilPin*>(back.m_Staging.GetTail())->m_strCoil, L"K2");
    EXPECT_EQ(static_cast<CCoilPin*>(back.m_Staging.GetTail())->m_strSpec, L"MY4");
    back.MergeCoilPins(CObList());
}

TEST_F(PinDialogs, ResultListsShowTheirRows)
{
    CPinLayout a, b;
    a.device = L"K1";
    a.page = 3;
    a.line = 12;
    b.device = L"K\x3042";
    b.page = 4;
    b.line = 10065;
    // Holds pointers only, so a and b have to outlive the dialog that shows them.
    const std::vector<const CPinLayout*> overflow = {&a, &b};
    EXPECT_EQ(COverPinDlg::LineText(10000), L"10000");
    // 10065 - 10000 = 65 is the code of the letter A, so the line shows as that letter. 10000
    // itself still shows as a number.
    EXPECT_EQ(COverPinDlg::LineText(10065), L"A");
    EXPECT_EQ(COverPinDlg::OutputText(overflow), L"K1,3,12\r\nK\x3042,4,A\r\n");

    KvScratchFolder scratch;
    // Answers the file dialog that IDC_OUTPUT opens, so it must be queued before that click.
    user.QueueFileDialogAnswer(scratch.File("over.TXT"));
    user.OnDialog(COverPinDlg::IDD, [&](CDialogDriver& d) {
        auto* dlg = static_cast<COverPinDlg*>(d.Dialog());
        EXPECT_EQ(Column(dlg->m_List, 2), (std::vector<CString>{L"12", L"A"}));
        d.Click(COverPinDlg::IDC_OUTPUT);
    });
    COverPinDlg list(overflow);
    // Writing the output also ends the dialog with IDOK; no other button is clicked.
    EXPECT_EQ(list.DoModal(), IDOK);
    std::string bytes;
    KvReadWholeFile(scratch.Native("over.TXT"), bytes);
    // The file is in code page 932, where \x3042 takes two bytes.
    EXPECT_EQ(bytes, WideToCp932(L"K1,3,12\r\nK\x3042,4,A\r\n"));

    // Error 1 and 4 have their own texts; the other kinds show the list's title.
    CDevicePinJoho e1, e2, e3, e4;
    e1.device = L"K1";
    e1.error = 1;
    e2.device = L"K2";
    e2.error = 2;
    e3.device = L"K3";
    e3.error = 3;
    e4.device = L"K4";
    e4.error = 4;
    const std::vector<CDevicePinJoho*> wrong = {&e1, &e2, &e3, &e4};
    user.OnDialog(CIllegalPinDialog::IDD, [&](CDialogDriver& d) {
        auto* dlg = static_cast<CIllegalPinDialog*>(d.Dialog());
        EXPECT_EQ(Column(dlg->m_List, 3),
                  (std::vector<CString>{L"The pin number does not exist in one side", L"The error list of a pin number",
                                        L"The error list of a pin number", L"The overlapping pin number exists"}));
        // OK asks before it closes. No keeps the list open, so a second click answered with Yes is
        // needed before DoModal returns.
        user.QueueMessageBoxAnswer(IDNO);
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    CIllegalPinDialog errors(wrong);
    EXPECT_EQ(errors.DoModal(), IDOK);
}

}  // namespace
