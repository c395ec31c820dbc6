// The road of the PLC address tools through the started program: each
// command of Edit > Circuit Batch Alteration opens its dialog on the open
// drawing and changes the drawing file as the user asked.
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadSupport.h"
#include "document/LentraxDoc.h"
#include "files/ProjectBar.h"
#include "files/tests/DrawingFixture.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Text.h"
#include "outside/entcore/Symbol.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"
#include "plc/CircuitChangeAutoAddress.h"
#include "plc/CircuitchgFunctionOperand.h"
#include "plc/CreateIODrawings.h"
#include "plc/IONamedSets.h"
#include "resources/ids/tablegen.h"
#include "files/CreatePageMethodDialog.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "outside/streamer/SymHeaderImage.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "common/AppShell.h"
#include "platform/core/system/AppProfile.h"

#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

// The tests send these numbers as raw WM_COMMAND ids, so each must equal the id in the program's
// menu resource. A stale number would send a command nobody handles, which is why most tests first
// look the id up with MenuHasCommand.
constexpr UINT ID_PLC_ROAD_FILE_OPEN = 57601;
constexpr UINT ID_ROAD_ALLOCATE_ADDRESSES = 33402;
constexpr UINT ID_ROAD_ALLOCATE_OPERANDS = 33792;
constexpr UINT ID_ROAD_DELETE_SOFT_ADDRESSES = 33831;
constexpr UINT ID_ROAD_OUTPUT_TO_SOFT_COILS = 33570;
constexpr UINT ID_ROAD_EXPORT_IO_ALLOCATION = 33571;
constexpr UINT ID_ROAD_EXPORT_IO_DRAWINGS = 33637;
constexpr UINT ID_ROAD_IMPORT_IO_DRAWINGS = 33638;
constexpr UINT ID_ROAD_CREATE_IO_DRAWINGS = 33625;
constexpr UINT ID_ROAD_IMPORT_IO_ALLOCATION = 33307;

// Builds a symbol on the heap and hands it to the caller as a raw pointer; it goes into a test
// page or into a CObList that the caller empties. The x position is fixed at 500, so symbols on
// one page differ in place by y alone.
CSymbol* Symbol(std::vector<std::pair<const wchar_t*, const wchar_t*>> atts, double y)
{
    auto* symbol = new CSymbol;
    symbol->m_nSymNo = 1;
    symbol->m_ptOrigin = CDoublePoint(500, y);
    // Attributes are appended in the order given and a code may occur twice. The MOV symbols rely
    // on this: their two *fs entries are the first and the second operand.
    for (auto [code, value] : atts)
        symbol->m_AttList.AddTail(new CSymAttText(code, value));
    return symbol;
}

// The values of one attribute code on page n of the file, in list order.
std::vector<CString> FileValues(const CString& path, int page, const wchar_t* code)
{
    // Reads the page back from disk, so a test sees what a command really saved and not what the
    // open document holds. Pages count from 1. An attribute with an empty value still adds one
    // empty string, while a page without the code gives an empty vector; the tests tell the two
    // apart.
    std::vector<CString> values;
    KvReadFilePage(path, page, [&](CEntity* e) {
        if (auto* s = dynamic_cast<CSymbol*>(e))
            for (POSITION pos = s->m_AttList.GetHeadPosition(); pos;) {
                // The cast is unchecked: it relies on the attribute list holding nothing but
                // CSymAttText, as Symbol builds it.
                auto* a = static_cast<CSymAttText*>(s->m_AttList.GetNext(pos));
                // An exact, case-sensitive match of the code.
                if (CString(a->m_Code) == code)
                    values.push_back(CString(a->m_Value));
            }
    });
    return values;
}

// A template page of the kind with one symbol per row (y) holding an empty
// address text of the code; the folder becomes the chooser's start.
bool WriteIOTemplate(const CString& folder, const wchar_t* name, WORD kind, const wchar_t* code,
                     std::vector<double> rows, const wchar_t* formatName = L"")
{
    // Makes missing parent folders too and accepts a folder that already exists, so several
    // templates can share one.
    std::filesystem::create_directories(KvNativePath(folder));
    CObList list;
    for (double y : rows)
        list.AddTail(Symbol({{code, L""}}, y));
    // The writer works on the list it is given by pointer, so the symbols have to stay alive until
    // WriteTemplate has returned.
    CDLL_Rawfile writer(&list);
    CPageInfo info = KvPageRecord(name, kind);
    info.m_strFormatName = formatName;
    const bool written = writer.WriteTemplate(folder + L"/" + name + L".TLW", info) != 0;
    // A CObList does not delete the objects it points to, so the symbols are freed here one by one
    // after the writing.
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
    // The profile entry is set even when the writing failed; callers have to check the returned
    // flag before they rely on the template.
    KvAppShell().GetProfile().WriteProfileString(L"CREATE_IO", L"TEMPLATE_PATH", folder);
    return written;
}

// Searches the menu depth first. An invalid menu has an item count of -1, so the loop does not run
// and the answer is false.
bool MenuHasCommand(HMENU menu, UINT id)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        // For an item that opens a submenu GetMenuItemID gives -1, which matches none of the ids
        // asked for; such an item is searched through GetSubMenu below.
        if (GetMenuItemID(menu, i) == id)
            return true;
        if (HMENU sub = GetSubMenu(menu, i); sub != nullptr && MenuHasCommand(sub, id))
            return true;
    }
    return false;
}

// Shared ground of the tests: Start writes a drawing into a scratch folder, launches the program
// and opens the drawing through the File Open command. A test then queues its answers and dialog
// scripts on user, sends a command, pumps the messages and compares the file at path. Start has to
// come first, since program is null and path is empty until then.
class AppRoadPlc : public KvRoadTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;
    // Declared after link and user, so it would also be destroyed before them; TearDown normally
    // releases it earlier.
    std::unique_ptr<CLentraxApp> program;
    KvScratchFolder dir;
    CString path;

    // Two pages of kind 1 whose differences matter to the tests: CR1 already has the address M7
    // while CR2 has an empty one, and the function name is MOV on the first page and mov on the
    // second. Commands must therefore overwrite, fill in and match without regard to case.
    static std::vector<KvTestPage> SoftPages()
    {
        return {KvTestPage{KvPageRecord(L"P1", 1),
                           {Symbol({{L"*cs", L"CR1"}, {L"*fw", L"M7"}}, 2000),
                            Symbol({{L"*cf", L"MOV"}, {L"*fs", L"K0"}, {L"*fs", L"D0"}}, 1500)}},
                KvTestPage{KvPageRecord(L"P2", 1),
                           {Symbol({{L"*cs", L"CR2"}, {L"*fw", L""}}, 2000),
                            Symbol({{L"*cf", L"mov"}, {L"*fs", L"K0"}, {L"*fs", L"D0"}}, 1500)}}};
    }
    // Returns null when the program does not start, its main window is not a CMainFrame or no view
    // is active after the opening. Callers assert on the result before they use the frame.
    CMainFrame* Start(std::vector<KvTestPage> pages = SoftPages(), bool expanded = false)
    {
        std::filesystem::create_directories(home.Native("Symbol"));
        std::filesystem::create_directories(home.Native("Format"));
        path = dir.File("plc.PDW");
        KvWriteTestDrawing(path, std::move(pages), expanded);
        link.reallyOpen = true;
        program = std::make_unique<CLentraxApp>();
        // The member is a pointer to writable text, so it gets a copy of the literal. The command
        // line is empty, which leaves the opening of the drawing to the menu command below.
        program->m_lpCmdLine = wcsdup(L"");
        if (!program->InitInstance())
            return nullptr;
        CScriptedUser::Pump();
        // Gives null both for a missing main window and for one of another class.
        auto* frame = dynamic_cast<CMainFrame*>(program->m_pMainWnd);
        if (frame == nullptr)
            return nullptr;
        // The answer is queued before the command because the file dialog runs inside SendMessage;
        // queued afterwards it would come too late.
        user.QueueFileDialogAnswer(path);
        frame->SendMessage(WM_COMMAND, ID_PLC_ROAD_FILE_OPEN, 0);
        CScriptedUser::Pump();
        // An active view is taken as the proof that the drawing was opened.
        return program->GetActiveView() != nullptr ? frame : nullptr;
    }
    void TearDown() override
    {
        // Program is still null when a test ended before Start created it. When InitInstance
        // failed the object exists and is shut down like a running one.
        if (program != nullptr)
            Shutdown(*program);
        // The application object goes before the base class tears down the surroundings it ran in.
        program.reset();
        KvRoadTest::TearDown();
    }
};

}  // namespace

// Runs each test of the fixture once per user interface language. Where a test compares texts, the
// parameter 2 stands for English and the other value for Japanese.
KV_ROAD_IN_BOTH_LANGUAGES(AppRoadPlc);

// The three commands run one after another on the same file, and each builds on what the last one
// saved. The *fw values go from M7 and empty to M100 and M101 and then to two empty strings, so
// the delete step needs the first step to have written its M addresses.
TEST_P(AppRoadPlc, TheEditMenuCommandsChangeTheDrawingFile)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    HMENU bar = frame->GetMenu()->GetSafeHmenu();
    for (UINT id : {ID_ROAD_ALLOCATE_ADDRESSES, ID_ROAD_ALLOCATE_OPERANDS, ID_ROAD_DELETE_SOFT_ADDRESSES})
        EXPECT_TRUE(MenuHasCommand(bar, id)) << id;

    // Allocate PLC Address Automatically: CR mapped to M100, decimal.
    bool listed = false;
    // The script is registered before the command is sent, because the modal dialog opens and
    // closes inside SendMessage. An ASSERT in the script leaves just the script, so results are
    // carried out in variables such as listed, whose starting value false also makes the test fail
    // when the dialog did not open.
    user.OnDialog(CCircuitChangeAutoAddress::IDD, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CCircuitChangeAutoAddress*>(d.Dialog());
        // CR1 on page 1 and CR2 on page 2 share one row: the list holds device letters, not single
        // coils.
        ASSERT_EQ(dialog->m_KindList.GetItemCount(), 1);
        listed = dialog->m_KindList.GetItemText(0, 0) == L"CR";
        EXPECT_EQ(dialog->m_CoilList.GetItemCount(), 0);  // no row is checked without an address
        // Device and start number go in before the check mark, so the row has an address by the
        // time it is checked.
        dialog->m_KindList.SetItemText(0, 1, L"M");
        dialog->m_KindList.SetItemText(0, 2, L"100");
        dialog->m_KindList.SetCheck(0, TRUE);
        d.Select(CCircuitChangeAutoAddress::IDC_STEP_TYPE, 1);
        // The question comes up while the click on OK is being handled, so its answer has to be
        // waiting already.
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
        // This dialog stays open after it has done its work, so the script must close it with
        // Cancel or the modal loop would go on.
        EXPECT_TRUE(d.Dialog()->ContinueModal());
        d.Click(IDCANCEL);
    });
    frame->SendMessage(WM_COMMAND, ID_ROAD_ALLOCATE_ADDRESSES, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(listed);
    // The numbers run on across pages: CR1 takes the start value and loses its old M7, and CR2 on
    // page 2 takes the next one, M101.
    EXPECT_EQ(FileValues(path, 1, L"*fw"), std::vector<CString>{L"M100"});
    EXPECT_EQ(FileValues(path, 2, L"*fw"), std::vector<CString>{L"M101"});
    EXPECT_TRUE(std::filesystem::exists(dir.Native("plc.AAA")));

    // Allocate PLC Function Operand Automatically: the second operand of MOV.
    user.OnDialog(CCircuitchgFunctionOperand::IDD, [&](CDialogDriver& d) {
        // The name is put straight into the list box by message, which passes over the dialog's
        // own way of adding names. It is in capitals and still has to find the mov of page 2.
        d.Dialog()->SendDlgItemMessage(CCircuitchgFunctionOperand::IDC_NAME_LIST, LB_ADDSTRING, 0,
                                       reinterpret_cast<LPARAM>(L"MOV"));
        // Operands count from 1, so 2 means the D0 entry and K0 stays as it is.
        d.SetText(CCircuitchgFunctionOperand::IDC_OPERAND_NUMBER, L"2");
        d.SetText(CCircuitchgFunctionOperand::IDC_START_VALUE, L"10");
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
        // Unlike the address dialog, this one ends by itself after Execute, so no Cancel follows.
        EXPECT_FALSE(d.Dialog()->ContinueModal());
    });
    frame->SendMessage(WM_COMMAND, ID_ROAD_ALLOCATE_OPERANDS, 0);
    CScriptedUser::Pump();
    // D0 becomes 10 on page 1 and 11 on page 2. The start value was given without a device letter,
    // so the results have none either.
    EXPECT_EQ(FileValues(path, 1, L"*fs"), (std::vector<CString>{L"K0", L"10"}));
    EXPECT_EQ(FileValues(path, 2, L"*fs"), (std::vector<CString>{L"K0", L"11"}));

    // Delete All Specified Device Address of PLC Soft Coil: every M address.
    // The group box "Device Name" frames the list, its button bar under the
    // title and above the list.
    CRect group, strip, list;
    CString groupTitle;
    // The span counts the pixel rows looked at and the ink count those with a drawn left edge; the
    // two must be equal at the end.
    int frameInk = 0, frameSpan = 0;
    // In this dialog 2363 is the group box, 1733 the list of device names and 2365 the button bar
    // above it.
    user.OnDialog(716, [&](CDialogDriver& d) {
        CWnd* box = d.Dialog()->GetDlgItem(2363);
        ASSERT_NE(box, nullptr);
        box->GetWindowText(groupTitle);
        box->GetWindowRect(&group);
        d.Dialog()->GetDlgItem(1733)->GetWindowRect(&list);
        // A missing button bar leaves the rectangle empty, which the IsRectEmpty check after the
        // dialog reports.
        if (CWnd* stripWnd = d.Dialog()->GetDlgItem(2365))
            stripWnd->GetWindowRect(&strip);
        std::vector<COLORREF> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(KvScriptedWindowPixels(box->GetSafeHwnd(), pixels, w, h));
        // The pixels lie row after row, w to a row. The pixel in the middle of the box serves as
        // the background colour, so the test assumes that nothing is drawn in that spot.
        const COLORREF back = pixels[static_cast<size_t>(h / 2) * w + w / 2];
        // Looks at the lower half, clear of the title, and stops four rows above the bottom so
        // that the frame's bottom edge cannot pass for its side. With h = 100 the rows 50 to 95
        // are read, a span of 46.
        for (int y = h / 2; y < h - 4; ++y) {
            ++frameSpan;
            bool ink = false;
            // A row has ink when one of its four leftmost pixels differs from the background,
            // which leaves room for a frame that is drawn slightly inside the window's edge.
            for (int x = 0; x < std::min(4, w); ++x)
                ink = ink || pixels[static_cast<size_t>(y) * w + x] != back;
            frameInk += ink ? 1 : 0;
        }
        // The lower-case m has to match the M addresses.
        d.Dialog()->SendDlgItemMessage(1733, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"m"));
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
        EXPECT_FALSE(d.Dialog()->ContinueModal());
    });
    frame->SendMessage(WM_COMMAND, ID_ROAD_DELETE_SOFT_ADDRESSES, 0);
    CScriptedUser::Pump();
    // The title is compared after the dialog has closed; had the script not run, it would still be
    // empty and fail here.
    EXPECT_EQ(groupTitle, GetParam() == 2 ? CString(L"Device Name") : CString(L"デバイス名"));
    // The right and bottom edges of a rectangle lie just outside it, so the list's last inner
    // point is at right - 1 and bottom - 1.
    EXPECT_TRUE(group.PtInRect(list.TopLeft()) && group.PtInRect(CPoint(list.right - 1, list.bottom - 1)));
    EXPECT_FALSE(strip.IsRectEmpty());
    EXPECT_TRUE(group.PtInRect(strip.TopLeft()));
    EXPECT_LE(strip.bottom, list.top);
    // Without a minimum span a tiny box would pass the next check with 0 of 0 rows.
    EXPECT_GT(frameSpan, 20);
    EXPECT_EQ(frameInk, frameSpan) << "the frame's left side runs down beside the list";
    // Deleting empties the value but keeps the attribute: the result is one empty string, not an
    // empty vector.
    EXPECT_EQ(FileValues(path, 1, L"*fw"), std::vector<CString>{L""});
    EXPECT_EQ(FileValues(path, 2, L"*fw"), std::vector<CString>{L""});
}

// These settings live in the page record and not in an entity, so the test reads the records of
// both pages back from the file.
TEST_P(AppRoadPlc, LineRowAddressesReachEverySelectedPageRecord)
{
    constexpr UINT ID_ROAD_LINE_ROW_ADDRESSES = 33514;
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(MenuHasCommand(frame->GetMenu()->GetSafeHmenu(), ID_ROAD_LINE_ROW_ADDRESSES));
    int rows = 0;
    // Controls 1089 and 1087 set the values that end up at index 0 of the record, and 1093 and
    // 1091 those at index 1. The script works with raw control ids, so a renumbered dialog
    // resource breaks it.
    user.OnDialog(515, [&](CDialogDriver& d) {
        rows = static_cast<int>(d.Dialog()->SendDlgItemMessage(1427, LVM_GETITEMCOUNT, 0, 0));
        d.Click(1431);  // Select All
        d.Select(1089, 1);
        d.SetText(1087, L"5");
        d.Select(1093, 0);
        d.SetText(1091, L"D");
        user.QueueMessageBoxAnswer(IDYES);
        // Executes the change after the question queued above; the dialog stays open and is closed
        // with Cancel.
        d.Click(1607);
        EXPECT_TRUE(d.Dialog()->ContinueModal());
        d.Click(IDCANCEL);
    });
    frame->SendMessage(WM_COMMAND, ID_ROAD_LINE_ROW_ADDRESSES, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(rows, 2);
    for (int page : {1, 2}) {
        // The callback ignores the entities because just the returned page record is wanted.
        const CPageInfo record = KvReadFilePage(path, page, [](CEntity*) {});
        EXPECT_EQ(record.labelStart[0], 5) << page;
        EXPECT_EQ(record.labelShown[1], 1) << page;
        // The start letter is kept as its character code, so D is compared as a character and not
        // as text.
        EXPECT_EQ(record.labelStart[1], 'D') << page;
    }
}

// A drawing without a circuit page (every page of kind 7 or above) greys
// the line/row address change as it greys the circuit offset change.
TEST_P(AppRoadPlc, LineRowAddressesNeedACircuitPage)
{
    // The single page has kind 7 and no entities, so the drawing has no circuit page at all.
    CMainFrame* frame = Start({KvTestPage{KvPageRecord(L"L1", 7), {}}});
    ASSERT_NE(frame, nullptr);
    // The scripted menu returns false for a greyed item, so both commands must be unavailable
    // here.
    EXPECT_FALSE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 33514));
    EXPECT_FALSE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 33512));
    // Sends the command past the greyed menu item; even then no dialog may open.
    frame->SendMessage(WM_COMMAND, 33514, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(user.DialogsRun().empty());
}

// One drawing goes through four commands in turn, and the later ones depend on the earlier: the
// coil gets its address, two files are exported, and at last a sheet changes the page layout, so
// page numbers in the checks shift from there on.
TEST_P(AppRoadPlc, OutputCardAddressesReachTheSoftCoilsAndTheExportFiles)
{
    // The output point on page 1 and the coil on page 2 are joined by their common name Y1; the
    // coil starts with an empty address so that the Y010 it receives can be seen.
    CMainFrame* frame = Start({KvTestPage{KvPageRecord(L"P1", 4), {Symbol({{L"*es", L"Y1"}, {L"*fw", L"Y010"}}, 2000)}},
                               KvTestPage{KvPageRecord(L"P2", 1), {Symbol({{L"*cs", L"Y1"}, {L"*fw", L""}}, 2000)}}});
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(MenuHasCommand(frame->GetMenu()->GetSafeHmenu(), ID_ROAD_OUTPUT_TO_SOFT_COILS));
    // No at the question changes nothing; Yes gives the coil the address.
    user.QueueMessageBoxAnswer(IDNO);
    frame->SendMessage(WM_COMMAND, ID_ROAD_OUTPUT_TO_SOFT_COILS, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(FileValues(path, 2, L"*fw"), std::vector<CString>{L""});
    user.QueueMessageBoxAnswer(IDYES);
    frame->SendMessage(WM_COMMAND, ID_ROAD_OUTPUT_TO_SOFT_COILS, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(FileValues(path, 2, L"*fw"), std::vector<CString>{L"Y010"});
    // At least three boxes: the question answered with No, the one answered with Yes, and the
    // report of the result, whose text is checked next.
    ASSERT_GE(user.MessageBoxes().size(), 3u);
    EXPECT_EQ(user.LastMessageBoxText(), GetParam() == 2 ? CString(L"Addresses were set to 1 soft coils.")
                                                         : CString(L"1 個のソフトコイルにアドレスを設定しました。"));

    // Convert I/O Allocation into CSV: the output point in the file named.
    const CString out = dir.File("io.txt");
    user.QueueFileDialogAnswer(out);
    frame->SendMessage(WM_COMMAND, ID_ROAD_EXPORT_IO_ALLOCATION, 0);
    CScriptedUser::Pump();
    std::string bytes;
    ASSERT_TRUE(KvReadWholeFile(KvNativePath(out), bytes));
    // FF FE is the byte order mark of UTF-16 in little-endian order, so the allocation is written
    // as wide text.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    // Searches for Y1 in UTF-16, the four bytes Y, 0, 1, 0. The length is given because the text
    // contains zero bytes, and the literal is split because \01 would otherwise be read as one
    // octal escape.
    EXPECT_NE(bytes.find(std::string("Y\0" "1\0", 4)), std::string::npos);

    // Create CSV from I/O Drawings: the spreadsheet library's file.
    const CString sheet = dir.File("io.csv");
    user.QueueFileDialogAnswer(sheet);
    frame->SendMessage(WM_COMMAND, ID_ROAD_EXPORT_IO_DRAWINGS, 0);
    CScriptedUser::Pump();
    bytes.clear();
    ASSERT_TRUE(KvReadWholeFile(KvNativePath(sheet), bytes));
    EXPECT_FALSE(bytes.empty());

    // Create I/O Drawings from CSV, on the output page: the first sheet page
    // goes over it, the second is inserted behind it and the soft page moves.
    EXPECT_TRUE(MenuHasCommand(frame->GetMenu()->GetSafeHmenu(), ID_ROAD_IMPORT_IO_DRAWINGS));
    CProjectBar& bar = frame->Bars()->m_wndProjectBar;
    // The check of the page names at the end needs the drawing in the project tree, so it is added
    // when it is not there yet.
    if (bar.FindDrawingItem(bar.GetRootTreeItem(), path) == nullptr) {
        ASSERT_TRUE(bar.AddToProjectBar(path, TRUE));
    }
    const CString twoPages = dir.File("two.csv");
    // The text starts with the UTF-8 byte order mark. A hex escape runs on as long as hex digits
    // follow, and it ends correctly here because the P of Page is not one. Each data row is a page
    // of its own with a single output address.
    const std::string text = "\xEF\xBB\xBFPage,Type,Page name,Device code,No.,Address,Comment,Sub comment\r\n"
                             "1,Output,Q1,,1,Y20,,\r\n2,Output,Q2,,1,Y30,,\r\n";
    ASSERT_TRUE(KvWriteFileAtomic(KvNativePath(twoPages), text.data(), text.size()));
    user.QueueFileDialogAnswer(twoPages);
    frame->SendMessage(WM_COMMAND, ID_ROAD_IMPORT_IO_DRAWINGS, 0);
    CScriptedUser::Pump();
    // Page 1 now holds the first sheet page in place of Y010, page 2 the inserted one, and the
    // coil page has moved from 2 to 3.
    EXPECT_EQ(FileValues(path, 1, L"*es"), std::vector<CString>{L"Y20"});
    EXPECT_EQ(FileValues(path, 2, L"*es"), std::vector<CString>{L"Y30"});
    EXPECT_EQ(FileValues(path, 3, L"*cs"), std::vector<CString>{L"Y1"});
    auto* doc = dynamic_cast<CLentraxDoc*>(program->GetActiveView()->GetDocument());
    ASSERT_NE(doc, nullptr);
    // The open document has to follow the file: both its page count and its list of reference
    // managers grow by the one inserted page.
    EXPECT_EQ(doc->m_ZbnHeader.pageCount, 3);
    EXPECT_EQ(doc->m_RefManagers.GetCount(), 3);
    // The project tree names both pages as the sheet named them (the
    // inserted one showed as an empty page, the first kept its old name).
    for (const auto& [page, text] : {std::pair{1, L"1.Q1"}, std::pair{2, L"2.Q2"}}) {
        // Tree items are looked up by page number and show the number and the name together, such
        // as 1.Q1.
        HTREEITEM item = bar.FindPageItem(bar.GetRootTreeItem(), path, page);
        ASSERT_NE(item, nullptr);
        // The blank after the name stands for the second text, none here.
        CString shown = bar.m_wndTree.GetItemText(item);
        shown.TrimRight();
        EXPECT_STREQ(CStringA(shown).GetString(), CStringA(text).GetString());
    }
}

// New pages go in behind page 1 on every run, so earlier ones move back: the X pages start at 2
// and 3 and are at 4 and 5 after the Y run.
TEST_P(AppRoadPlc, IOCardsBecomePagesBehindTheActivePage)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(MenuHasCommand(frame->GetMenu()->GetSafeHmenu(), ID_ROAD_CREATE_IO_DRAWINGS));
    // An output template with two address symbols.
    const CString folder = dir.File("tpl");
    // Two symbols mean two addresses a page, so a card with two templates uses four addresses.
    ASSERT_TRUE(WriteIOTemplate(folder, L"OUT", 4, L"*es", {2000, 1500}));

    // One card (X, decimal centre 0, octal rear 0) over two template pages,
    // then one (Y, octal rear 6, fixed digits) whose count starts again
    // after Y7.
    struct Card {
        // The three parts make up the start address: X, 0 and 6 give X06. An empty centre leaves
        // the rear part without anything to carry into.
        const wchar_t *front, *centre, *rear;
        // The steps are the positions chosen in the two step lists. Position 1 for the rear counts
        // in octal: after X07 the centre goes up by one and X10 follows.
        int centreStep, rearStep, templates;
    };
    std::vector<CString> checked;  // the Prior Check's rows
    // Drives the whole chain of dialogs for one card. The texts of the card's row go to rows and
    // those of the Prior Check to checked; both are appended to, so the caller empties them
    // between runs. An authenticationAnswer of 0 means that no such question is expected.
    auto run = [&](const Card& card, int pageName, std::vector<CString>& rows, int authenticationAnswer = 0) {
        user.OnDialog(CCreateIOCard::IDD, [&](CDialogDriver& d) {
            auto* dialog = static_cast<CCreateIOCard*>(d.Dialog());
            // Each inner script is registered while the outer dialog is open, just before the
            // click that opens the inner one.
            user.OnDialog(CCreateIOSet::IDD, [&](CDialogDriver& e) {
                e.SetText(CCreateIOSet::IDC_FRONT, card.front);
                e.SetText(CCreateIOSet::IDC_CENTRE, card.centre);
                e.SetText(CCreateIOSet::IDC_REAR, card.rear);
                e.Select(CCreateIOSet::IDC_CENTRE_STEP, card.centreStep);
                e.Select(CCreateIOSet::IDC_REAR_STEP, card.rearStep);
                e.Check(CCreateIOSet::IDC_FIXED_DIGITS, BST_CHECKED);
                e.Click(IDOK);  // no template yet: refused
                EXPECT_TRUE(e.Dialog()->ContinueModal());
                // Each click on Add opens the template chooser once, so its script is registered
                // anew on every pass.
                for (int i = 0; i < card.templates; ++i) {
                    user.OnDialog(CCreatePageMethodDialog::IDD, [&](CDialogDriver& c) {
                        c.Select(CCreatePageMethodDialog::IDC_TEMPLATES, L"OUT");
                        c.Click(IDOK);
                    });
                    e.Click(CCreateIOSet::IDC_ADD);
                }
                e.Click(IDOK);
            });
            d.Click(CCreateIOCard::IDC_ADD);
            for (int col = 0; col < 3; ++col)
                rows.push_back(dialog->m_list.GetItemText(0, col));
            d.Select(CCreateIOCard::IDC_PAGE_NAME, pageName);
            // The Prior Check shows one row for each page to be made, with its number, its kind
            // and its address range, and closes with OK without making the pages.
            user.OnDialog(CCreateIOTest::IDD, [&](CDialogDriver& t) {
                auto* result = static_cast<CCreateIOTest*>(t.Dialog());
                for (int r = 0; r < result->m_list.GetItemCount(); ++r)
                    for (int col = 0; col < 3; ++col)
                        checked.push_back(result->m_list.GetItemText(r, col));
                t.Click(IDOK);
            });
            d.Click(CCreateIOCard::IDC_PRIOR_CHECK);
            user.QueueMessageBoxAnswer(IDNO);
            d.Click(IDOK);  // No at the question stays
            EXPECT_TRUE(d.Dialog()->ContinueModal());
            user.QueueMessageBoxAnswer(IDYES);
            // The authentication question follows the Yes to the create question, so its answer is
            // queued second.
            if (authenticationAnswer != 0)
                user.QueueMessageBoxAnswer(authenticationAnswer);
            d.Click(IDOK);
        });
        frame->SendMessage(WM_COMMAND, ID_ROAD_CREATE_IO_DRAWINGS, 0);
        CScriptedUser::Pump();
    };
    // The order in which the symbols lie in the file is not under test, so the values are sorted
    // before the comparison.
    auto sorted = [&](int page) {
        std::vector<CString> v = FileValues(path, page, L"*es");
        std::sort(v.begin(), v.end());
        return v;
    };

    std::vector<CString> rows;
    run(Card{L"X", L"0", L"6", 2, 1, 2}, 1, rows);
    // The card's row shows the start address, the number of templates and their names.
    EXPECT_EQ(rows, (std::vector<CString>{L"X06", L"2", L"OUT,OUT"}));
    const CString output = GetParam() == 2 ? CString(L"Output") : CString(L"出力");
    EXPECT_EQ(checked, (std::vector<CString>{L"1", output, L"X06-X07", L"2", output, L"X10-X11"}));
    checked.clear();
    // The two addresses of each page continue the octal count: 06 and 07, then 10 and 11.
    EXPECT_EQ(sorted(2), (std::vector<CString>{L"X06", L"X07"}));
    EXPECT_EQ(sorted(3), (std::vector<CString>{L"X10", L"X11"}));
    EXPECT_EQ(FileValues(path, 4, L"*cs"), std::vector<CString>{L"CR2"});
    const CPageInfo second = KvReadFilePage(path, 2, [](CEntity*) {});
    // Find gives -1 when the text is missing and 0 when the name begins with it; greater than 0
    // therefore asks for some other text in front of the range.
    EXPECT_TRUE(CString(second.m_strPageName).Find(L"(X06-X07)") > 0) << CStringA(second.m_strPageName).GetString();

    rows.clear();
    user.ClearMessageBoxes();
    run(Card{L"Y", L"", L"6", 0, 1, 2}, 0, rows);
    // Without a centre part the count cannot carry, so after Y7 the second page starts again at
    // Y0.
    EXPECT_EQ(sorted(2), (std::vector<CString>{L"Y6", L"Y7"}));
    EXPECT_EQ(sorted(3), (std::vector<CString>{L"Y0", L"Y1"}));
    EXPECT_EQ(sorted(4), (std::vector<CString>{L"X06", L"X07"}));
    EXPECT_EQ(checked, (std::vector<CString>{L"1", output, L"Y6-Y7", L"2", output, L"Y0-Y1"}));
    auto* doc = dynamic_cast<CLentraxDoc*>(program->GetActiveView()->GetDocument());
    ASSERT_NE(doc, nullptr);
    // Two pages at the start and two from each of the two runs.
    EXPECT_EQ(doc->m_ZbnHeader.pageCount, 6);

    // An authenticated drawing whose user keeps the stamp refuses the first
    // insert: nothing is written, no page is overwritten.
    rows.clear();
    checked.clear();
    // Set in the open document's header and not in the file, which is enough for the insert to ask
    // its question.
    doc->m_ZbnHeader.authenticated = 1;
    run(Card{L"Z", L"0", L"0", 2, 1, 1}, 0, rows, IDNO);
    // No answer left over proves that the authentication question was really asked; had it been
    // skipped, the No would still be waiting.
    EXPECT_EQ(user.PendingMessageBoxAnswers(), 0u);
    EXPECT_EQ(user.LastMessageBoxText(),
              RoadLanguage() == 1033
                  ? L"This drawing file is already authenticated. Does it save, after canceling authentication?"
                  : L"この図面は認証されています。認証を解除して変更を有効にしますか？");
    EXPECT_EQ(doc->m_ZbnHeader.pageCount, 6);
    EXPECT_EQ(sorted(2), (std::vector<CString>{L"Y6", L"Y7"}));
    EXPECT_EQ(sorted(3), (std::vector<CString>{L"Y0", L"Y1"}));
    doc->m_ZbnHeader.authenticated = 0;
}

// A Prior Check whose only template can no longer be read still shows its
// result, empty.
TEST_P(AppRoadPlc, APriorCheckOfUnreadableTemplatesShowsAnEmptyResult)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    const CString folder = dir.File("tpl");
    ASSERT_TRUE(WriteIOTemplate(folder, L"GONE", 4, L"*es", {2000}));
    // The starting values differ from the expected ones, so a script that did not run cannot pass:
    // -1 rows against 0, and 0 openings against 1.
    int shown = 0, rows = -1, cards = 0;
    bool checkable = false;
    user.OnDialog(CCreateIOCard::IDD, [&](CDialogDriver& d) {
        user.OnDialog(CCreateIOSet::IDD, [&](CDialogDriver& e) {
            e.SetText(CCreateIOSet::IDC_FRONT, L"X");
            e.SetText(CCreateIOSet::IDC_CENTRE, L"0");
            e.SetText(CCreateIOSet::IDC_REAR, L"0");
            e.Select(CCreateIOSet::IDC_CENTRE_STEP, 2);
            e.Select(CCreateIOSet::IDC_REAR_STEP, 1);
            user.OnDialog(CCreatePageMethodDialog::IDD, [&](CDialogDriver& c) {
                c.Select(CCreatePageMethodDialog::IDC_TEMPLATES, L"GONE");
                c.Click(IDOK);
            });
            e.Click(CCreateIOSet::IDC_ADD);
            e.Click(IDOK);
        });
        d.Click(CCreateIOCard::IDC_ADD);
        // The card is counted and the button looked at while the template still exists, which
        // separates a card that was not made from one whose template vanished later.
        cards = static_cast<CCreateIOCard*>(d.Dialog())->m_list.GetItemCount();
        checkable = d.IsEnabled(CCreateIOCard::IDC_PRIOR_CHECK);
        // The file goes after the card has taken it and before the check, so the check meets a
        // path that used to be valid.
        std::filesystem::remove(KvNativePath(folder + L"/GONE.TLW"));
        user.OnDialog(CCreateIOTest::IDD, [&](CDialogDriver& t) {
            ++shown;
            rows = static_cast<CCreateIOTest*>(t.Dialog())->m_list.GetItemCount();
            t.Click(IDOK);
        });
        d.Click(CCreateIOCard::IDC_PRIOR_CHECK);
        d.Click(IDCANCEL);
    });
    frame->SendMessage(WM_COMMAND, ID_ROAD_CREATE_IO_DRAWINGS, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(cards, 1);
    EXPECT_TRUE(checkable);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(rows, 0);
}

// Follows the two kinds of named sets through one session of the card editor: an address setting
// is registered, changed on screen and read back, and then the same is done for a unit with its
// template. Both dialogs end with Cancel, so the drawing gets no pages, yet the registered sets
// must remain.
TEST_P(AppRoadPlc, TheCardEditorReadsAndRegistersAddressSettingsAndUnits)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    // Sets left by an earlier run would change the list positions and the counts of names below.
    // Deleting a file that is not there just fails, which does no harm.
    DeleteFile(GetNamedSetFilePath(NamedSetKind::Address));
    DeleteFile(GetNamedSetFilePath(NamedSetKind::Unit));
    const CString folder = dir.File("tpl");
    ASSERT_TRUE(WriteIOTemplate(folder, L"IN", 3, L"*ds", {2000}));

    int rowsAfterRead = 0;
    CString frontAfterRead, previewAfterRead;
    user.OnDialog(CCreateIOCard::IDD, [&](CDialogDriver& d) {
        user.OnDialog(CCreateIOSet::IDD, [&](CDialogDriver& e) {
            auto* editor = static_cast<CCreateIOSet*>(e.Dialog());
            e.SetText(CCreateIOSet::IDC_FRONT, L"X");
            e.SetText(CCreateIOSet::IDC_REAR, L"00");
            e.Select(CCreateIOSet::IDC_REAR_STEP, 1);
            e.SetText(CCreateIOSet::IDC_DELIMITER1, L"-");
            user.OnDialog(CCreateIOSaveAddress::IDD, [](CDialogDriver& s) {
                s.SetText(CCreateIOSaveAddress::IDC_NAME, L"Input card");
                s.Click(IDOK);
            });
            e.Click(CCreateIOSet::IDC_REGISTER_ADDRESS);
            // Front and step are changed after the registering, so finding X and position 1 again
            // shows that the values come from the stored set and not from the fields left as they
            // were.
            e.SetText(CCreateIOSet::IDC_FRONT, L"Y");
            e.Select(CCreateIOSet::IDC_REAR_STEP, 0);
            user.OnDialog(CCreateIOLoadAddress::IDD, [](CDialogDriver& l) {
                // Position 0 is the set just registered, since the file was deleted at the start.
                l.Select(CCreateIOLoadAddress::IDC_LIST, 0);
                l.Click(IDOK);
            });
            e.Click(CCreateIOSet::IDC_READ_ADDRESS);
            frontAfterRead = e.Text(CCreateIOSet::IDC_FRONT);
            previewAfterRead = e.Text(CCreateIOSet::IDC_PREVIEW);
            EXPECT_EQ(e.Selection(CCreateIOSet::IDC_REAR_STEP), 1);

            e.Click(CCreateIOSet::IDC_REGISTER_UNIT);  // no template yet: refused
            // The single message is the refusal; registering and reading the address setting
            // before it raised none.
            EXPECT_EQ(user.MessageBoxes().size(), 1u);
            user.OnDialog(CCreatePageMethodDialog::IDD, [](CDialogDriver& c) {
                c.Select(CCreatePageMethodDialog::IDC_TEMPLATES, L"IN");
                c.Click(IDOK);
            });
            e.Click(CCreateIOSet::IDC_ADD);
            user.OnDialog(CCreateIOSaveUnit::IDD, [](CDialogDriver& s) {
                s.SetText(CCreateIOSaveUnit::IDC_NAME, L"DI16");
                s.SetText(CCreateIOSaveUnit::IDC_QUANTITY, L"16");
                s.Click(IDOK);
            });
            e.Click(CCreateIOSet::IDC_REGISTER_UNIT);
            user.OnDialog(CCreateIOLoadUnit::IDD, [](CDialogDriver& l) {
                auto* units = static_cast<CCreateIOLoadUnit*>(l.Dialog());
                units->m_units.SelectItem(0);
                // A count of 2 adds the unit's template twice to the one already in the list: 1 +
                // 2 = 3 rows.
                l.SetText(CCreateIOLoadUnit::IDC_COUNT, L"2");
                l.Click(IDOK);
            });
            e.Click(CCreateIOSet::IDC_READ_UNIT);
            rowsAfterRead = editor->m_list.GetItemCount();
            e.Click(IDCANCEL);
        });
        d.Click(CCreateIOCard::IDC_ADD);
        d.Click(IDCANCEL);
    });
    frame->SendMessage(WM_COMMAND, ID_ROAD_CREATE_IO_DRAWINGS, 0);
    CScriptedUser::Pump();

    EXPECT_EQ(frontAfterRead, CString(L"X"));
    // The delimiter stands between front and rear here because the centre part is empty.
    EXPECT_EQ(previewAfterRead, CString(L"X-00"));
    EXPECT_EQ(rowsAfterRead, 3);  // the template, then the unit's twice
    CStringArray names;
    GetAddressSetNames(names);
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_EQ(names[0], CString(L"Input card"));
    // Emptied so that the address name cannot count among the unit names.
    names.RemoveAll();
    GetUnitSetNames(names);
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_EQ(names[0], CString(L"DI16"));
    // A failed ASSERT above skips this clean-up; the deletion at the start of the test covers that
    // case.
    DeleteFile(GetNamedSetFilePath(NamedSetKind::Address));
    DeleteFile(GetNamedSetFilePath(NamedSetKind::Unit));
}

// Places the tables twice on one drawing: first behind the last page, then over the active page.
// The second set of page numbers is worked out from the page count after the first placing.
TEST_P(AppRoadPlc, TheIOAllocationImportPlacesItsTablesAtTheEndOrOverTheActivePage)
{
    CPageInfo input = KvPageRecord(L"IN", 3);
    CPageInfo output = KvPageRecord(L"OUT", 4);
    CMainFrame* frame = Start({KvTestPage{input, {Symbol({{L"*ds", L"X00"}}, 2000), Symbol({{L"*ds", L"X01"}}, 1500)}},
                               KvTestPage{output, {Symbol({{L"*es", L"Y00"}}, 2000)}}});
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(MenuHasCommand(frame->GetMenu()->GetSafeHmenu(), ID_ROAD_IMPORT_IO_ALLOCATION));
    auto* doc = dynamic_cast<CLentraxDoc*>(program->GetActiveView()->GetDocument());
    ASSERT_NE(doc, nullptr);
    // Without a PLC type the command does nothing.
    doc->m_ZbnHeader.plcType = 0;
    frame->SendMessage(WM_COMMAND, ID_ROAD_IMPORT_IO_ALLOCATION, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(user.DialogsRun().empty());
    doc->m_ZbnHeader.plcType = 1;

    // One import with the given placing button chosen; the script is registered on each call
    // because each import opens the dialog anew.
    auto place = [&](int modeButton) {
        user.OnDialog(IDD_TABLEGEN_CREATE, [&](CDialogDriver& d) {
            d.Check(modeButton);
            d.Click(IDOK);
        });
        frame->SendMessage(WM_COMMAND, ID_ROAD_IMPORT_IO_ALLOCATION, 0);
        CScriptedUser::Pump();
    };
    // The drawing's own fonts go to the table texts.
    doc->m_ZbnHeader.drawingFontsOn = 1;
    const std::u16string face = u"TableFace";
    std::copy(face.begin(), face.end(), doc->m_ZbnHeader.fontName[0]);
    // The copy takes the characters without a terminator, so the zero is added by hand behind the
    // last one.
    doc->m_ZbnHeader.fontName[0][face.size()] = 0;
    doc->m_ZbnHeader.fontName[1][0] = 0;  // the titles take the first font too
    place(IDC_TABLEGEN_AT_END);
    // Switched off again, so the second placing runs without the drawing's fonts.
    doc->m_ZbnHeader.drawingFontsOn = 0;
    const int count = doc->m_ZbnHeader.pageCount;
    // Has to end the test when no page was added: the loop below would otherwise not run and check
    // nothing.
    ASSERT_GT(count, 2);
    // Pages 1 and 2 are the original I/O pages, so the tables begin at page 3.
    for (int page = 3; page <= count; ++page) {
        int texts = 0, inFace = 0;
        const CPageInfo info = KvReadFilePage(path, page, [&](CEntity* e) {
            if (e->m_nType != ENTITY_TEXT)
                return;
            ++texts;
            inFace += static_cast<CText*>(e)->m_FontName == CString(L"TableFace") ? 1 : 0;
        });
        EXPECT_EQ(info.pageKind, 7);
        EXPECT_FALSE(CString(info.m_strPageName).IsEmpty());
        // Guards the next comparison, which a page without texts would pass with 0 equal to 0.
        EXPECT_GT(texts, 0);
        EXPECT_EQ(inFace, texts);
    }
    EXPECT_EQ(FileValues(path, 1, L"*ds").size(), 2u);

    // Over the active page (page 1), the rest behind it.
    place(IDC_TABLEGEN_REPLACE);
    // The first placing added count - 2 tables. The second places as many again, but one of them
    // takes the place of page 1. With count = 4 that is 4 + 2 - 1 = 5 pages.
    EXPECT_EQ(doc->m_ZbnHeader.pageCount, count + (count - 2) - 1);
    EXPECT_TRUE(FileValues(path, 1, L"*ds").empty());
    const CPageInfo first = KvReadFilePage(path, 1, [](CEntity*) {});
    EXPECT_EQ(first.pageKind, 3);  // the active page's record, renamed
    EXPECT_NE(CString(first.m_strPageName), CString(L"IN"));
    // The output page moves back by the inserted tables, one fewer than were placed: from page 2
    // to 2 + (count - 2) - 1, which is count - 1.
    EXPECT_EQ(FileValues(path, count - 1, L"*es"), std::vector<CString>{L"Y00"});
}

TEST_P(AppRoadPlc, AnIOAllocationImportWhoseInsertIsRefusedLeavesEveryPageAsItWas)
{
    CPageInfo input = KvPageRecord(L"IN", 3);
    CPageInfo output = KvPageRecord(L"OUT", 4);
    CMainFrame* frame = Start({KvTestPage{input, {Symbol({{L"*ds", L"X00"}}, 2000)}},
                               KvTestPage{output, {Symbol({{L"*es", L"Y00"}}, 2000)}}});
    ASSERT_NE(frame, nullptr);
    auto* doc = dynamic_cast<CLentraxDoc*>(program->GetActiveView()->GetDocument());
    ASSERT_NE(doc, nullptr);
    doc->m_ZbnHeader.plcType = 1;
    // An authenticated drawing whose user keeps the stamp refuses the insert:
    // no table goes over the page behind the active one.
    doc->m_ZbnHeader.authenticated = 1;
    // Answers the authentication question; that none is left over at the end shows it was asked.
    user.QueueMessageBoxAnswer(IDNO);
    user.OnDialog(IDD_TABLEGEN_CREATE, [](CDialogDriver& d) {
        d.Check(IDC_TABLEGEN_AFTER);
        d.Click(IDOK);
    });
    frame->SendMessage(WM_COMMAND, ID_ROAD_IMPORT_IO_ALLOCATION, 0);
    CScriptedUser::Pump();
    EXPECT_EQ(user.PendingMessageBoxAnswers(), 0u);
    EXPECT_EQ(doc->m_ZbnHeader.pageCount, 2);
    // Contents, page count and the name of page 2 are all compared, since a table written over
    // that page could leave the count unchanged.
    EXPECT_EQ(FileValues(path, 1, L"*ds"), std::vector<CString>{L"X00"});
    EXPECT_EQ(FileValues(path, 2, L"*es"), std::vector<CString>{L"Y00"});
    EXPECT_EQ(CString(KvReadFilePage(path, 2, [](CEntity*) {}).m_strPageName), CString(L"OUT"));
    doc->m_ZbnHeader.authenticated = 0;
}

// The drawing is written in the expanded form while the template is not, so the page has to be
// converted on its way in and must bring its format along.
TEST_P(AppRoadPlc, AnOlderTemplateGoesIntoADrawingThatCarriesItsSymbolsInItsOwnCoding)
{
    CMainFrame* frame = Start(SoftPages(), true);
    ASSERT_NE(frame, nullptr);
    // The format the template names, in both families' libraries.
    for (const auto& [ext, type] : {std::pair{L"FTW", int(kDrawingTypeV70)}, std::pair{L"FMT", 5}}) {
        CObList frameLines;
        frameLines.AddTail(new CMovePen(CDoublePoint(0, 0)));
        // The line holds its end point alone and takes its start from the entity m_pStart points
        // to, here the pen move put into the list just before it.
        auto* line = new CLine(CDoublePoint(4000, 0));
        line->m_pStart = static_cast<CEntity*>(frameLines.GetTail());
        frameLines.AddTail(line);
        CDLL_Rawfile formatWriter(&frameLines);
        SymHeader header;
        CSymHeaderImage::Defaults(header);
        // The same small format is written once per extension with the matching type, so the name
        // IOF can be found in either library.
        const CString formatPath = CString(home.Native("Format").c_str()) + L"/IOF." + ext;
        EXPECT_EQ(formatWriter.FmtDataWrite(formatPath, &header, nullptr, nullptr, type), 1);
        while (!frameLines.IsEmpty())
            delete static_cast<CObject*>(frameLines.RemoveHead());
    }
    const CString folder = dir.File("tpl");
    ASSERT_TRUE(WriteIOTemplate(folder, L"OUT", 4, L"*es", {2000, 1500}, L"IOF"));
    user.OnDialog(CCreateIOCard::IDD, [&](CDialogDriver& d) {
        user.OnDialog(CCreateIOSet::IDD, [&](CDialogDriver& e) {
            e.SetText(CCreateIOSet::IDC_FRONT, L"Y");
            e.SetText(CCreateIOSet::IDC_REAR, L"0");
            e.Select(CCreateIOSet::IDC_REAR_STEP, 1);
            user.OnDialog(CCreatePageMethodDialog::IDD, [&](CDialogDriver& c) {
                // The chooser lists the expanded templates of an expanded drawing.
                c.Click(IDCANCEL);
            });
            e.Click(CCreateIOSet::IDC_ADD);
            // The older template, as a card of an older drawing holds it.
            auto* editor = static_cast<CCreateIOSet*>(e.Dialog());
            // The cancelled chooser added no row, so one is put into the list directly: the number
            // in column 0 and the template's path in column 1. With that row OK accepts the card.
            const int row = editor->m_list.InsertItem(0, L"1");
            editor->m_list.SetItemText(row, 1, folder + L"/OUT.TLW");
            e.Click(IDOK);
        });
        d.Click(CCreateIOCard::IDC_ADD);
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    frame->SendMessage(WM_COMMAND, ID_ROAD_CREATE_IO_DRAWINGS, 0);
    CScriptedUser::Pump();
    std::vector<CString> values = FileValues(path, 2, L"*es");
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<CString>{L"Y0", L"Y1"}));
    // The page carries its format, as every page of such a drawing does.
    {
        CFile file;
        // The program still has the drawing open, so the file is opened for reading without
        // denying access to others.
        ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
        CObList list;
        CDLL_Rawfile reader(&list);
        ZbnHeaderED header;
        UINT count = 0;
        CPageInfo info;
        // Read with the raw reader instead of KvReadFilePage, because the reader itself holds the
        // flag that tells whether the page includes its format.
        ASSERT_TRUE(reader.OpenedZbnDataRead(file, &header, 2, count, &info));
        EXPECT_EQ(CString(info.m_strFormatName), CString(L"IOF"));
        EXPECT_NE(reader.m_bIncludeFormat, 0);
        while (!list.IsEmpty())
            delete static_cast<CObject*>(list.RemoveHead());
    }
    EXPECT_EQ(FileValues(path, 3, L"*cs"), std::vector<CString>{L"CR2"});
}

// A drawing without I/O pages or coils: Create CSV from I/O Drawings says so
// before it asks for a file; the automatic allocation opens with empty lists,
// Execute and the upper All On/All Off grey and no message; Create I/O
// Drawings from CSV stays grey off an I/O page.
TEST_P(AppRoadPlc, CommandsWithNothingToWorkOnSayWhyFirst)
{
    CMainFrame* frame = Start({KvTestPage{KvPageRecord(L"D1", 7), {}}});
    ASSERT_NE(frame, nullptr);
    const bool english = GetParam() == 2;

    // A cancelled file dialog would show no message: the text is the proof
    // that the pages were looked at before the question.
    user.QueueFileDialogCancel();
    // Chosen through the menu and not by a bare WM_COMMAND, so a greyed item would fail the test:
    // this command has to be available and explain itself.
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_EXPORT_IO_DRAWINGS));
    CScriptedUser::Pump();
    EXPECT_EQ(user.LastMessageBoxText(), english ? CString(L"There is no input or output circuit page in the drawing.")
                                                 : CString(L"図面に入力回路または出力回路のページがありません。"));
    // Emptied so that the counts below cover the allocation command alone.
    user.ClearMessageBoxes();

    // All four start with the opposite of what is expected, so a dialog that did not open cannot
    // pass.
    bool executeEnabled = true;
    bool allOnEnabled = true;
    bool allOffEnabled = true;
    size_t boxesBeforeScript = 1;
    user.OnDialog(453, [&](CDialogDriver& d) {
        executeEnabled = d.IsEnabled(IDOK);
        allOnEnabled = d.IsEnabled(CCircuitChangeAutoAddress::IDC_KIND_ALL_ON);
        allOffEnabled = d.IsEnabled(CCircuitChangeAutoAddress::IDC_KIND_ALL_OFF);
        boxesBeforeScript = user.MessageBoxes().size();
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_ALLOCATE_ADDRESSES));
    CScriptedUser::Pump();
    // Exactly one dialog ran, so the command opened its own and no other.
    EXPECT_EQ(user.DialogsRun(), std::vector<UINT>{453});
    EXPECT_FALSE(executeEnabled);
    EXPECT_FALSE(allOnEnabled);
    EXPECT_FALSE(allOffEnabled);
    EXPECT_EQ(boxesBeforeScript, 0u);
    EXPECT_TRUE(user.MessageBoxes().empty());

    // The active page has kind 7 and is no I/O page, so this item must be greyed.
    EXPECT_FALSE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_ROAD_IMPORT_IO_DRAWINGS));
}
