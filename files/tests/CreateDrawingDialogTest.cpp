// The create-drawing dialog and its details: the checks of OK in their
// order, the CPU-mode controls by PLC model, the name limits of the Ver4.0
// mode, the property mode, and the details written back.

#include "common/DesignerList.h"
#include "files/CreateDrawingDialog.h"
#include "files/tests/DrawingFixture.h"
#include "files/tests/FrameFixture.h"
#include "files/tests/ProjectBarFixture.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/afx/FrameWnd.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/AppSettingValues.h"

#include <ctime>

namespace {

// A main window that answers the Ver4.0 mode question.
class CVer40Frame : public CFrameWnd {
public:
    BOOL oldFormat = FALSE;

protected:
    // Only message 0x82CF is answered here. Everything else has to reach CFrameWnd, or creating
    // and destroying the window would no longer work as usual.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == 0x82CF)
            return oldFormat;
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

// The header is zeroed, then given its defaults by ZbnHeaderInit. The PLC type is set last so that
// the initialisation cannot overwrite it.
ZbnHeaderED NewHeader()
{
    ZbnHeaderED h{};
    CDLL_Rawfile::ZbnHeaderInit(&h);
    h.plcType = 11;
    return h;
}

CString Tail(const CScriptedUser& user)
{
    return user.MessageBoxes().empty() ? CString() : user.MessageBoxes().back().text;
}

// Each row runs the dialog afresh with its own header and user, on the same scratch folder. The
// table walks through the name, the workspace entry, the existing file and the directions, and
// ends with a plain success that shows no message at all.
TEST(CreateDrawingDialog, OkChecksNameThenExistingFileThenTheDirections)
{
    ResourceScope resources;
    KvInstallPlcTable();
    KvScratchFolder folder;
    const CString location(folder.path.c_str());
    KvWriteBytes(folder.File("Taken.PDN"), "x");
    KvWriteBytes(folder.File("steps.csv"), "1,A\n");
    ProjectBarWindow w;
    CTestFrameHost host;
    host.bar = &w.bar;
    // Listed.PDN is both on disk and in the project bar. Its row expects the workspace message and
    // queues no answer, so that check must come before the question about an existing file.
    const CString rooted = location + L"\\Listed.PDN";
    KvWriteTestDrawing(rooted, {KvTestPage{}});
    ASSERT_TRUE(w.bar.AddToProjectBar(rooted, FALSE));

    struct Step {
        const wchar_t* name;
        int combine;
        const wchar_t* directions;
        int answer;            // to the question, 0 when none is expected
        const wchar_t* shown;  // the text shown last (a part of it)
        bool closes;
    } steps[] = {
        {L"", 0, L"", 0, L"Input a right file name.", false},
        {L"a\\b", 0, L"", 0, L"Input a right file name.", false},
        {L"Listed", 0, L"", 0, L"The workspace is stored in the drawing of the same name.", false},
        {L"Taken", 0, L"", IDNO, L"This file already exists.", false},
        {L"Taken", 0, L"", IDYES, L"This file already exists.", true},
        {L"Fresh", 1, L"", 0, L"Please specify the directions file", false},
        {L"Fresh", 1, L"missing.csv", 0, L"is not found!", false},
        {L"Fresh", 1, L"steps.csv", IDNO, L"A basic drawing is created by the contents", false},
        {L"Fresh", 1, L"steps.csv", IDYES, L"A basic drawing is created by the contents", true},
        {L"Fresh", 0, L"", 0, L"", true},
    };
    for (const Step& s : steps) {
        ZbnHeaderED header = NewHeader();
        CScriptedUser user;
        if (s.answer != 0)
            user.QueueMessageBoxAnswer(s.answer);
        bool closed = false;
        user.OnDialog(274, [&](CDialogDriver& d) {
            d.SetText(CCreateDrawingDialog::IDC_FILE_NAME, s.name);
            d.SetText(CCreateDrawingDialog::IDC_DRAWING_NAME, L"Pump house");
            d.Check(CCreateDrawingDialog::IDC_COMBINE, s.combine ? BST_CHECKED : BST_UNCHECKED);
            CString directions = s.directions;
            // steps.csv becomes a full path in the scratch folder, while missing.csv stays a bare
            // name and leads to the not-found message. An empty text stays empty, so its row is
            // asked to specify a file.
            if (!directions.IsEmpty() && directions != L"missing.csv")
                directions = folder.File(CStringA(directions).GetString());
            d.SetText(CCreateDrawingDialog::IDC_DIRECTIONS, directions);
            const size_t before = user.MessageBoxes().size();
            d.Click(IDOK);
            // Every queued answer must be used up, and a refused OK must have added a message box.
            // For a closing row only the queue is checked here; the IDOK result of DoModal proves
            // the closing.
            closed = user.PendingMessageBoxAnswers() == 0 && (s.closes ? true : user.MessageBoxes().size() > before);
            if (!s.closes)
                d.Click(IDCANCEL);
        });
        CCreateDrawingDialog dialog(0);
        dialog.m_pHeader = &header;
        dialog.m_strLocation = location;
        const INT_PTR result = dialog.DoModal();
        EXPECT_EQ(result, s.closes ? IDOK : IDCANCEL) << CStringA(s.name).GetString() << " " << s.answer;
        EXPECT_TRUE(closed);
        if (*s.shown != 0)
            EXPECT_NE(Tail(user).Find(s.shown), -1) << CStringA(Tail(user)).GetString();
        else
            EXPECT_TRUE(user.MessageBoxes().empty());
        // The names reach the header as soon as the name check passed.
        const bool named = *s.name != 0 && CString(s.name).Find(L'\\') < 0;
        // The header is changed even when the dialog is cancelled afterwards: Listed is refused,
        // yet drawingName holds Pump house. With an empty name or a\b the name check fails first
        // and the drawing name is not written.
        EXPECT_EQ(ZbnText(header.drawingName) == L"Pump house", named) << CStringA(s.name).GetString();
    }
}

// One dialog run makes five model changes and takes a snapshot at the start and after each, giving
// seen[0] to seen[5]. It begins and ends on the PC3J model, so the last snapshot must match the
// first.
TEST(CreateDrawingDialog, CpuModeControlsFollowThePlcModel)
{
    ResourceScope resources;
    KvInstallPlcTable();
    ZbnHeaderED header = NewHeader();
    header.plcType = 25;
    header.plcSubCode = 4;
    struct Seen {
        bool visible;
        CString caption;
        std::vector<CString> entries;
    };
    std::vector<Seen> seen;
    CScriptedUser user;
    user.OnDialog(274, [&](CDialogDriver& d) {
        auto look = [&] {
            seen.push_back({d.IsVisible(CCreateDrawingDialog::IDC_CPU_MODE), d.Text(CCreateDrawingDialog::IDC_CPU_CAPTION),
                            d.Items(CCreateDrawingDialog::IDC_CPU_MODE)});
        };
        look();
        // The sub code serves directly as the index in the list: 4 in the header selects entry 4,
        // and choosing entry 7 below is written back as 7.
        EXPECT_EQ(d.Selection(CCreateDrawingDialog::IDC_CPU_MODE), 4);
        for (const wchar_t* model : {L"TOYOPUC PC10", L"MELSEC Q/L/FX", L"MELSEC iQ-R/Q/L/iQ-F/FX"}) {
            EXPECT_TRUE(d.Select(CCreateDrawingDialog::IDC_PLC, model)) << CStringA(model).GetString();
            look();
        }
        // Entry 1 is a model without a CPU mode, so seen[4] expects the list hidden. Going back to
        // PC3J then shows that the hidden controls return with their caption and entries.
        d.Select(CCreateDrawingDialog::IDC_PLC, 1);
        look();
        d.Select(CCreateDrawingDialog::IDC_PLC, L"TOYOPUC PC3J");
        look();
        d.Select(CCreateDrawingDialog::IDC_CPU_MODE, 7);
        d.SetText(CCreateDrawingDialog::IDC_FILE_NAME, L"Plant");
        d.Click(IDOK);
    });
    KvScratchFolder folder;
    CCreateDrawingDialog dialog(0);
    dialog.m_pHeader = &header;
    dialog.m_strLocation = folder.File("");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // This has to be an assertion, because the lines below index up to seen[5] and would read past
    // the end of a shorter vector.
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_TRUE(seen[0].visible);
    EXPECT_EQ(seen[0].caption, L"PC3 J-CPU Operation Mode :");
    EXPECT_EQ(seen[0].entries.size(), 11u);
    EXPECT_EQ(seen[1].caption, L"TOYOPUC data-area");
    EXPECT_EQ(seen[1].entries, (std::vector<CString>{L"Division data-area", L"Commonness data-area"}));
    EXPECT_EQ(seen[2].caption, L"CPU :");
    EXPECT_EQ(seen[2].entries, (std::vector<CString>{L"(Q,L) CPU", L"FX CPU"}));
    EXPECT_EQ(seen[3].entries, (std::vector<CString>{L"(R,Q,L) CPU", L"(FX5,FX) CPU"}));
    EXPECT_FALSE(seen[4].visible);
    EXPECT_TRUE(seen[5].visible);
    EXPECT_EQ(seen[5].caption, L"PC3 J-CPU Operation Mode :");
    EXPECT_EQ(seen[5].entries, seen[0].entries);
    EXPECT_EQ(header.plcType, 25);
    EXPECT_EQ(header.plcSubCode, 7);
}

// Both passes use property mode with texts longer than either limit: 70 characters against 64 or
// 30, and 95 against 90 or 30. What arrives in the header therefore shows which limit was applied.
TEST(CreateDrawingDialog, NameLimitsAreShorterInVer40ModeAndPropertyModeHidesCombining)
{
    ResourceScope resources;
    KvInstallPlcTable();
    // A frame window deletes itself when it is destroyed, as usual in MFC, so it is made with new
    // and ended by DestroyWindow without a delete.
    auto* frame = new CVer40Frame;
    ASSERT_TRUE(frame->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    CTestFrameHost host;
    host.mainWindow = frame;
    const CString long70(L'n', 70);
    const CString long95(L'c', 95);
    for (const BOOL old : {FALSE, TRUE}) {
        frame->oldFormat = old;
        ZbnHeaderED header = NewHeader();
        CScriptedUser user;
        bool combineVisible = true, nameEnabled = true;
        CString caption;
        user.OnDialog(274, [&](CDialogDriver& d) {
            combineVisible = d.IsVisible(CCreateDrawingDialog::IDC_COMBINE);
            nameEnabled = d.IsEnabled(CCreateDrawingDialog::IDC_FILE_NAME);
            caption = d.Caption();
            d.SetText(CCreateDrawingDialog::IDC_DRAWING_NAME, long70);
            d.SetText(CCreateDrawingDialog::IDC_CUSTOMER, long95);
            d.Click(IDOK);
            // A message box means that OK was refused. Cancel then ends the dialog, and the
            // assertion on DoModal reports the failure.
            if (!user.MessageBoxes().empty())
                d.Click(IDCANCEL);
        });
        CCreateDrawingDialog dialog(1);
        dialog.m_pHeader = &header;
        dialog.m_strLocation = L"C:\\Plans";
        dialog.m_strFileName = L"Plant";
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_FALSE(combineVisible);
        EXPECT_FALSE(nameEnabled);
        EXPECT_EQ(caption, L"Drawing File Property");
        const int nameLimit = old ? 30 : 64, customerLimit = old ? 30 : 90;
        EXPECT_EQ(ZbnText(header.drawingName), long70.Left(nameLimit)) << old;
        EXPECT_EQ(ZbnText(header.customer), long95.Left(customerLimit)) << old;
    }
    frame->DestroyWindow();
}

TEST(CreateDrawingDetailDialog, WritesIdsDatesSignatureAndRemembersTheDesigner)
{
    ResourceScope resources;
    KvScratchFolder folder;
    const CString signs = folder.File("signs");
    std::filesystem::create_directory(folder.Native("signs"));
    // The names cover the filter: the extension matches in either case, while a file with nothing
    // before the extension and one with another extension are left out. Of the five files three
    // are listed.
    for (const char* name : {"signs/Seal.SSW", "signs/Stamp.ssw", "signs/A.SSW", "signs/.SSW", "signs/Other.TXT"})
        KvWriteBytes(folder.File(name), "x");
    const CString savedSigns = TheAppSettingValues().pathSignsymbol;
    TheAppSettingValues().pathSignsymbol = signs;
    ZbnHeaderED header = NewHeader();
    // Stored in capitals while the file is Stamp.ssw, so the preselection has to ignore case to
    // land on entry 3.
    ZbnSetText(header.signatureSymbolFile, L"STAMP");
    header.createdTime = MakeLocalTimeValue(2020, 5, 6, 7, 8, 9);
    // The byte after the one-byte number kind is not the dialog's.
    reinterpret_cast<BYTE*>(&header)[10309] = 0x5A;
    CScriptedUser user;
    std::vector<CString> signatures;
    int selectedSignature = -1;
    user.OnDialog(275, [&](CDialogDriver& d) {
        signatures = d.Items(CCreateDrawingDetailDialog::IDC_SIGNATURE);
        selectedSignature = d.Selection(CCreateDrawingDetailDialog::IDC_SIGNATURE);
        d.SetText(CCreateDrawingDetailDialog::IDC_MANAGEMENT, L"M-1");
        d.SetText(CCreateDrawingDetailDialog::IDC_PRODUCT, L"P-9");
        EXPECT_TRUE(d.SetText(CCreateDrawingDetailDialog::IDC_DESIGNER, L"Sato"));
        EXPECT_EQ(d.Text(CCreateDrawingDetailDialog::IDC_DESIGNER), L"Sato");
        d.SetText(CCreateDrawingDetailDialog::IDC_COMMENT3, L"third");
        d.SetText(CCreateDrawingDetailDialog::IDC_PLC_NUMBER, L"7");
        d.Select(CCreateDrawingDetailDialog::IDC_NUMBER_KIND, 1);
        d.Select(CCreateDrawingDetailDialog::IDC_SIGNATURE, L"Seal");
        auto* dialog = static_cast<CCreateDrawingDetailDialog*>(d.Dialog());
        const CTime date(2024, 2, 29, 0, 0, 0);
        const CTime time(2000, 1, 1, 23, 59, 58);
        // Picker 2 gives the date and picker 3 the time of day. The unused halves differ from the
        // expected result, midnight here and 1 January 2000 in the other, so mixing them up would
        // show in editedTime.
        dialog->m_pickers[2].SetTime(&date);
        EXPECT_TRUE(CCreateDrawingDetailDialog::SetTimeOfDay(dialog->m_pickers[3], time));
        d.Click(IDOK);
    });
    CCreateDrawingDetailDialog dialog;
    dialog.m_pHeader = &header;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    TheAppSettingValues().pathSignsymbol = savedSigns;
    EXPECT_EQ(signatures, (std::vector<CString>{L"Nothing", L"A", L"Seal", L"Stamp"}));
    EXPECT_EQ(selectedSignature, 3);
    EXPECT_EQ(ZbnText(header.managementId), L"M-1");
    EXPECT_EQ(ZbnText(header.productNumber), L"P-9");
    EXPECT_EQ(ZbnText(header.designer), L"Sato");
    EXPECT_EQ(ZbnText(header.comment[2]), L"third");
    EXPECT_EQ(ZbnText(header.plcNumber), L"7");
    EXPECT_EQ(header.changingNumberKind, 1);
    // Storing the kind as more than one byte would overwrite this marker, as the next byte of the
    // value 1 is zero.
    EXPECT_EQ(reinterpret_cast<const BYTE*>(&header)[10309], 0x5A);
    EXPECT_EQ(ZbnText(header.signatureSymbolFile), L"Seal");
    EXPECT_EQ(header.createdTime, MakeLocalTimeValue(2020, 5, 6, 7, 8, 9));
    std::tm expected{};
    // std::tm counts years from 1900 and months from 0, so 124 and 1 mean February 2024. The -1
    // below lets mktime decide whether daylight saving time applies.
    expected.tm_year = 124;
    expected.tm_mon = 1;
    expected.tm_mday = 29;
    expected.tm_hour = 23;
    expected.tm_min = 59;
    expected.tm_sec = 58;
    expected.tm_isdst = -1;
    EXPECT_EQ(header.editedTime, static_cast<std::int64_t>(std::mktime(&expected)));
    CStringArray names;
    GetDesignerNames(names);
    ASSERT_GE(names.GetSize(), 1);
    EXPECT_EQ(names[0], L"Sato");
}

// The stored name Gone matches no listed symbol, so the dialog falls back to entry 0, Nothing, and
// OK then writes an empty name over the old one.
TEST(CreateDrawingDetailDialog, NothingClearsTheSignatureSymbol)
{
    ResourceScope resources;
    ZbnHeaderED header = NewHeader();
    ZbnSetText(header.signatureSymbolFile, L"Gone");
    CScriptedUser user;
    int selected = -1;
    user.OnDialog(275, [&](CDialogDriver& d) {
        selected = d.Selection(CCreateDrawingDetailDialog::IDC_SIGNATURE);
        d.Click(IDOK);
    });
    CCreateDrawingDetailDialog dialog;
    dialog.m_pHeader = &header;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(ZbnText(header.signatureSymbolFile), L"");
}

}  // namespace
